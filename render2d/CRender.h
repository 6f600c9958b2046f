#pragma once

#include "appstate/CRenderOptions.h"
#include "foundation/QzanCoordinate.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QTransform>
#include <QVector>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

class CFinSet;
class CRocket;
class CRocketPart;
class QzanGroup;
class QzanRangedNumber;
class QzanPath;
class QzanSvg;
class QzanSvgBase;
class QzanText;
class QFontMetricsF;
class QWidget;

using CRocketPartList = QList<CRocketPart *>;

// The 2-D drawing of a rocket: composes its side, top or base view into an SVG document at 100
// drawing units per model millimetre, the rocket axis at the middle of the view box, x along the
// axis and y downwards. One drawing serves one window, job or dialog; it remembers which elements
// outline which part so that clicks on the painted document find the part again.
class CRender : public QObject
{
    Q_OBJECT
    // What a part's drawing would hold, taken while the part is sketched instead of drawn: a key that
    // changes with anything drawn into its group, and the box of its points in drawing units.
    struct PartSketch
    {
        quint64 key = 0;
        double left = std::numeric_limits<double>::infinity();
        double top = std::numeric_limits<double>::infinity();
        double right = -std::numeric_limits<double>::infinity();
        double bottom = -std::numeric_limits<double>::infinity();
        double shiftX = 0;
        double shiftY = 0;

        void add(quint64 word);
        void add(double value);
        void add(const QString &text);
        void add(const QzanColor &color);
        // A point drawn, and a point with the room around it that a circle or a text takes.
        void point(double x, double y);
        void reach(double x, double y, double halfWidth, double halfHeight);
        // The box of the points, moved as the group is; null when nothing is drawn.
        QRectF bounds() const;
    };
    // The group kept for a part: in the drawing group of the document composed last, or taken out of
    // it (owned) while the next composition runs.
    struct KeptGroup
    {
        quint64 key = 0;
        QzanGroup *group = nullptr;
        std::unique_ptr<QzanSvgBase> owned;
        bool hasOutlines = false;
        QList<QzanPath *> outlines;
        bool hasCircles = false;
        QList<QzanSvgBase *> circles;
        bool used = false;
        // The box of its points (drawing units, before the move to its station) and that move; its
        // place among the part groups; whether the last composition made, restyled, moved or
        // reordered it.
        QRectF box;
        double stationX = 0;
        int index = -1;
        bool changed = true;
    };

public:
    // Model millimetres per drawing unit: 1/100.
    static constexpr double Scale = 100;
    // The parts a preview (an editor's, the cluster wizard's) draws at most, so that composing and
    // painting it stay quick whatever the design's size: the selected parts and the kept ones first,
    // then the others in the order the drawing walks them (the upper stage first, each part before
    // its attached parts); the rest are left out, and the text block says so in red
    // (PartsLeftOutText). Other drawings draw every part.
    static constexpr int MostPreviewParts = 500;
    static const char *const PartsLeftOutText; // "The preview shows %1 of the %2 parts of the design: ..."
    // The drawing group's left margin (mm).
    static constexpr double LeftMarginMm = 2;

    // The options as CRenderOptions has them, but for the colours of a drawing made without options.
    CRender();
    // Takes a copy of the options with the given display units.
    CRender(CRocket *rocket, const CRenderOptions &options, int32_t lengthUnit, int32_t massUnit);
    ~CRender() override;

    // Each composes its view into the document (a new one, owned by the caller, when null) and
    // returns it. The caller keeps the document while clicks are resolved against it.
    QzanSvg *renderSideView(bool editWindow, QzanSvg *document);
    QzanSvg *renderTopView(bool editWindow, QzanSvg *document);
    QzanSvg *renderBaseView(bool editWindow, QzanSvg *document);

    virtual void setRocket(CRocket *rocket);
    CRocket *rocket() const { return m_rocket; }
    virtual void setOptions(const CRenderOptions &options);
    const CRenderOptions &options() const { return m_options; }
    virtual void setMassUnits(int32_t unit);
    virtual void setLengthUnits(int32_t unit);
    void setUnits(int32_t lengthUnit, int32_t massUnit);
    int32_t lengthUnit() const { return m_options.lengthUnits; }
    int32_t massUnit() const { return m_options.massUnits; }

    // With the base view on, withFins sizes the drawing to the diameter with fins.
    virtual void setBaseView(bool on, bool withFins);
    virtual void setTopView(bool on);
    bool isBaseView() const { return m_baseView; }
    bool isTopView() const { return m_topView; }
    // 1 to 3 stages; any other number is ignored.
    void setStageSelection(int stages);
    // The selection, else the rocket's stage count of the editors' or of the main views.
    virtual int stagesToDraw() const;
    void setTitleText(const QString &text) { m_titleText = text; }
    // The picture of the icon item and where it goes; an empty path removes it.
    void setIcon(const QString &path, const QzanLength &x, const QzanLength &y, const QzanLength &height,
                 const QzanLength &width);

    // The view the drawing is fitted to, in pixels at the resolution (dots per inch) of its device.
    // With a size, the rocket fills the room the text block and the icon leave below or beside
    // them, and a text block larger than the view is scaled down; without one the rocket fills the
    // whole page.
    void setViewSize(const QSize &pixels, double dotsPerInch = 96);
    // The view size of a widget that shows the drawing: its size at its resolution; none without one.
    void fitToView(const QWidget *view);
    QSize viewSize() const { return m_viewSize; }
    // Room kept clear inside the view's edges (pixels): the text block and the rocket stay that far
    // from them, as on a printed page inside its frame.
    void setViewInset(double pixels) { m_viewInset = pixels; }
    // A drawing for a file carries what other viewers need: a page of the view's size (when there is
    // one) and the default pen as a width, one pixel at the drawing's scale (five for the parts
    // selected in 3-D), where the program's player draws a hairline.
    void setForFile(bool on) { m_forFile = on; }

    // The text block: the title and, as the view's items ask, the dimension, mass, stability and
    // loadout lines, one per line.
    virtual void composeTextBlock(QString &text);
    // The stability line by the rocket's CP method; empty unless the view shows stability data.
    virtual void stabilityText(QString &text);
    // Appends the CG, the CP and, with a reference length, the margin in calibres and its verdict.
    virtual void stabilityMarginText(QString &text, double cg, double cp, double cna, int flag);

    // A preview draws at most MostPreviewParts parts.
    void setPreview(bool on) { m_preview = on; }
    bool isPreview() const { return m_preview; }
    // Parts a preview draws before the others, after the selected ones; not owned.
    void setKeptParts(const CRocketPartList &parts) { m_keptParts = parts; }
    // The parts of the shown stages the last composition met, and those of them it drew.
    int shownPartCount() const { return m_shownParts; }
    int drawnPartCount() const { return m_drawnParts; }
    // The text naming the bound when a preview left parts out; empty when every part is drawn.
    QString partsLeftOutText() const;

    // The drawing of a window. It keeps the groups it composed for the parts and composes again only
    // the parts whose outlines changed: a part that only moved along the axis, or whose selection
    // changed, keeps its group, moved or restyled. Composed into the same document, a window's view
    // that is no preview leaves out a part smaller than a pixel of the view (at its zoom) where a part
    // drawn before it already covers that pixel, and says so in red as the last line of the text
    // block (PartsUnderAPixelText); a part with nothing to draw gets no group there. A drawing for a
    // file, and one that shows the ejection charge's region or a measurement, composes and draws
    // every part.
    void setKeepsParts(bool on) { m_keepsParts = on; }
    bool keepsParts() const { return m_keepsParts; }
    static const char *const PartsUnderAPixelText; // "The view shows %1 of the %2 parts of the design: ..."
    // The parts whose groups the last composition made, rather than kept from the one before.
    int composedPartCount() const { return m_composedParts; }
    // The compositions made since the drawing was made.
    qint64 compositionCount() const { return m_compositions; }
    // What the last composition of a drawing that keeps its parts changed in the view, once the view
    // painted the composition before: the whole view, or the region (view pixels) of the part groups
    // made, restyled, moved, reordered or dropped, the rest of the document being the same.
    bool damagedWhole() const { return m_damagedWhole; }
    const QRegion &damagedRegion() const { return m_damagedRegion; }
    // Runs the paint with the part groups that did not change and lie outside the region taken out
    // of the document for its time, so that a paint clipped to the region paints what it needs.
    void paintWithin(const QRegion &region, const std::function<void()> &paint);
    // The parts whose kept groups the last composition drew selected: with the wide pen of a part
    // selected in the 3-D view, or in their own colour while the drawing has a selection.
    CRocketPartList partsDrawnSelected() const;

    // Selection: parts drawn in their own colour while the others take the highlight colour.
    virtual bool isPartSelected(const CRocketPart *part) const;
    virtual bool hasSelection() const;
    virtual void clearSelection();
    // A sub-assembly selects its attached parts, any other part itself.
    virtual void selectPart(CRocketPart *part);
    virtual void addPartsToSelection(const CRocketPartList &parts, bool recursive);
    const CRocketPartList &selectedParts() const { return m_selectedParts; }

    // Coordinates: model millimetres to drawing units and back.
    virtual double toDrawingLength(double length) const;
    virtual void toDrawingPoint(double x, double y, double &drawingX, double &drawingY) const;
    virtual double fromDrawingLength(double length) const;
    virtual void fromDrawingPoint(double drawingX, double drawingY, double &x, double &y) const;
    virtual double toDrawingX(double x) const;
    virtual double toDrawingY(double y) const;
    virtual double fromDrawingX(double drawingX) const;
    virtual double fromDrawingY(double drawingY) const;

    // The geometry of the last composition (model millimetres).
    double diameterExtent() const { return m_diameterExtent; }
    double viewWidth() const { return m_viewWidth; }
    double rocketLength() const { return m_rocketLength; }
    double xOffset() const { return m_xOffset; }
    double yOffset() const { return m_yOffset; }
    double drawingWidth() const { return m_drawingWidth; }
    double drawingHeight() const { return m_drawingHeight; }
    double halfHeight() const { return m_halfHeight; }
    bool hasNoRocket() const { return m_noRocket; }

    // What each part of the last drawing left for picking: its outline paths (flattened) and its
    // circles. The elements belong to the document drawn last.
    const QMap<CRocketPart *, QList<QzanPath *>> &partOutlines() const { return m_partOutlines; }
    const QMap<CRocketPart *, QList<QzanSvgBase *>> &partCircles() const { return m_partCircles; }

    // The region of the ejection charge over the picked tube: shares of its length and the x of its
    // two lines in view pixels.
    double regionStartFraction() const { return m_regionStartFraction; }
    double regionEndFraction() const { return m_regionEndFraction; }
    double regionStartPx() const { return m_regionStartPx; }
    double regionEndPx() const { return m_regionEndPx; }
    bool regionReset() const { return m_regionReset; }
    // The part the last click picked while the calculator is open.
    CRocketPart *selectedPart() const { return m_selectedPart; }

public slots:
    // A click at view pixels picks the part under it (the body tube to measure in measuring mode);
    // nothing happens while picking in the 2-D drawing is off.
    void viewClicked(double x, double y, bool fEditWindow);
    // A drag of the view ended; the next drawing applies it to the region.
    void dragCompleted(QPoint startPoint, QPoint endPoint);
    // Which handle of the region the pointer is over, while the calculator tracks the mouse.
    void mouseMoved(QPoint currentPoint);
    void refreshForZoomLevels();
    void ejectCCzoomLevelChanged(int zoomLevel);
    // The view's width in pixels.
    void lastSize(int width);

signals:
    void render2DPartSelected(CRocketPart *pPart, bool fEditWindow);
    void render2DNoPartSelected();
    // A click took a measuring point: the view is drawn again to show it and its distance.
    void measuringClicked();
    // The region of the ejection charge was drawn anew.
    void refreshForEjectCC();

protected:
    virtual void compose();
    virtual void composeSideOrTopView();
    virtual void composeBaseView();
    virtual void computeExtents();

    // Drawing primitives in model millimetres, into the current group and path.
    virtual void translatePartGroup(double dx, double dy);
    virtual void pathMoveTo(double x, double y);
    virtual void pathLineTo(double x, double y);
    virtual void pathClose();
    virtual void addLabel(double x1, double y1, double x2, double y2, const QString &text);
    virtual void pathRectangle(double x1, double y1, double x2, double y2);
    // The circles return the element made, null while the part is sketched.
    virtual QzanSvgBase *addFilledCircle(double cx, double cy, double diameter, const QzanColor &color);
    virtual QzanSvgBase *addCircle(double cx, double cy, double diameter, bool useDrawingFill);
    virtual QzanSvgBase *addOutlineCircle(double cx, double cy, double diameter, const QzanColor &color);
    virtual void pathSegment(double x1, double y1, double x2, double y2);
    virtual void addTextSpan(double x, double y, const QString &text);
    virtual void addCentredTextSpan(double x, double y, const QString &text);
    virtual void pathArcTo(double rx, double ry, bool largeArc, bool sweep, double x, double y);

    // Annotations and decorations of the composition.
    virtual void drawHeader();
    virtual void drawIcon();
    virtual void drawNoRocket();
    virtual void drawCGIfEnabled();
    virtual void drawCPMarkers();
    virtual void drawStabilityGraph();
    virtual void drawGuideGrid();
    virtual void collectStabilityData();
    virtual void drawCGMarker(double x);
    virtual void drawCPMarker(double x, const QzanColor &color);
    virtual void drawCP90Marker(double cp, double cp90, const QzanColor &color);

    // The part walk and the outlines of each kind of part.
    virtual void drawPartList(const CRocketPartList &parts);
    virtual void drawPartSideOrTop(CRocketPart *part);
    virtual void drawPartBase(CRocketPart *part);
    virtual void drawFinSetSide(CRocketPart *part);
    virtual void drawFinSetBase(CRocketPart *part);
    virtual void drawTransitionBase(CRocketPart *part);
    virtual void drawBodyTubeBase(CRocketPart *part);
    virtual void drawPodBase(CRocketPart *part);
    virtual void drawNoseConeBase(CRocketPart *part);
    virtual void drawRingBase(CRocketPart *part);
    virtual void drawLaunchLugBase(CRocketPart *part);
    virtual void drawRingTailBase(CRocketPart *part);
    virtual void drawTubeFinsBase(CRocketPart *part);
    virtual void drawTransitionSide(CRocketPart *part);
    virtual void drawBodyTubeSide(CRocketPart *part);
    virtual void drawPodSide(CRocketPart *part);
    virtual void drawNoseConeSide(CRocketPart *part);
    virtual void drawConicalNose(CRocketPart *part);
    virtual void drawCurvedNose(CRocketPart *part);
    virtual void drawMassObjectSide(CRocketPart *part);
    virtual void drawStreamerSide(CRocketPart *part);
    virtual void drawParachuteSide(CRocketPart *part);
    virtual void drawRingSide(CRocketPart *part);
    virtual void drawLaunchLugSide(CRocketPart *part);
    virtual void drawRingTailSide(CRocketPart *part);
    virtual void drawTubeFinsSide(CRocketPart *part);
    // Marker size of the view (mm) and its half.
    virtual void markerSize(double &size, double &half) const;
    // One fin of a set in the side or top view, at its roll angle, into a new current path; false when
    // the fin has no outline.
    struct FinSetView;
    virtual bool drawFinView(const FinSetView &view, double angleDegrees);

    // The part's offset from the axis in the cross-section plane (mm), turned by -90 degrees in the
    // top view.
    void partOffset(const CRocketPart *part, double &h, double &v) const;
    // A group for the part in the drawing group, stroked for the selection and, with translate and
    // outside the base view, moved to the part's station.
    QzanGroup *createPartGroup(CRocketPart *part, bool translate);
    // The stroke for the selection (its labels filled alike), the wide pen of a part selected in the
    // 3-D view and, with translate and outside the base view, the place at the part's station.
    void stylePartGroup(CRocketPart *part, QzanGroup &group, bool translate);
    // A new path in the part's group, which becomes the current path; null while the part is sketched.
    QzanPath *newPartPath();
    // Fills the current path.
    void setPathFill(const QzanColor &color);
    // The part's circle is the element added last to its group.
    void registerLastElement(CRocketPart *part);
    // The part answers clicks inside the path (flattened now); it adds to the part's paths.
    void registerOutline(CRocketPart *part, QzanPath *path);
    // The item mask of the view drawn.
    uint32_t viewItems() const;
    // The text block and the icon; their box in view pixels (empty without a view size).
    QRectF composeHeading();
    // The box of the icon just drawn in view pixels, with a margin; empty without a view size.
    QRectF iconBoxInView() const;
    // The box of the header just drawn in view pixels, the header scaled down to fit the view.
    QRectF fitHeaderToView();
    // Places the rocket's document in the room of the view that the text block leaves, below it or
    // to its right, whichever shows the rocket larger. Without a view a base view with a heading
    // keeps to the corner away from it.
    void placeInView(QzanSvg &drawing, const QRectF &textBox) const;
    void keepBaseViewOffHeading(QzanSvg &drawing) const;
    // The default pen of a drawing for a file: the widths the player's hairlines have in the view.
    void widenDefaultPen(QzanSvg &drawing) const;
    // Widens the view box of the rocket's document so that the box (drawing units) lies inside it
    // with the margin around it.
    void widenViewBox(const QRectF &box, double margin);
    // The region of the ejection charge and the measuring marks drawn over a body tube.
    virtual void drawBodyTubeOverlays(CRocketPart *part);

    CRocket *m_rocket = nullptr; // not owned
    CRenderOptions m_options;
    QString m_titleText;
    // The text block drawn last.
    QString m_headerText;
    QSize m_viewSize;
    double m_viewDotsPerInch = 96;
    double m_viewInset = 0;
    bool m_forFile = false;
    QString m_iconPath;
    QzanLength m_iconX;
    QzanLength m_iconY;
    QzanLength m_iconHeight;
    QzanLength m_iconWidth;

    // Geometry of the composition (mm).
    double m_cgX = 0;
    double m_barrowmanXN = 0;
    double m_diameterExtent = 0;
    double m_viewWidth = 0;
    double m_rocketLength = 0;
    double m_minX = 0;
    double m_maxX = 0;
    double m_orvexXN = 0;
    double m_orvexXN90 = 0;
    double m_cutoutXN = 0;
    double m_barrowmanCNa = 0;
    double m_orvexCNa = 0;
    double m_orvexCNa90 = 0;
    double m_xOffset = 0;
    double m_yOffset = 0;
    double m_drawingHeight = 0;
    double m_drawingWidth = 0;
    double m_halfHeight = 0;
    double m_scale = Scale;

    bool m_noRocket = true;
    bool m_baseView = false;
    bool m_editWindow = false;
    bool m_topView = false;
    int m_stageSelection = -1;

    CRocketPartList m_selectedParts; // not owned
    QSet<const CRocketPart *> m_selectedSet; // the same, to look them up
    CRocketPartList m_deferredParts; // not owned
    bool m_preview = false;
    CRocketPartList m_keptParts; // not owned
    // The last composition: the parts shown and drawn, and the parts a preview past its bound draws.
    int m_shownParts = 0;
    int m_drawnParts = 0;
    bool m_boundReached = false;
    QSet<const CRocketPart *> m_partsToDraw;
    // Keeping the parts' groups: asked for, done by the last composition, the groups it made.
    bool m_keepsParts = false;
    bool m_keepingParts = false;
    bool m_leavingOutUnderPixel = false;
    int m_composedParts = 0;
    // The part being sketched, null while parts are drawn.
    PartSketch *m_sketch = nullptr;
    // The keys of the parts the composition draws.
    QHash<const CRocketPart *, quint64> m_partKeys;
    std::unordered_map<const CRocketPart *, KeptGroup> m_keptGroups;
    // The kept groups in the drawing group of the document composed last.
    QHash<const QzanSvgBase *, const CRocketPart *> m_keptGroupParts;
    QzanSvg *m_keptIn = nullptr;
    QzanGroup *m_keptDrawingGroup = nullptr;
    // The boxes of the parts sketched (drawing units, before the move to the station).
    QHash<const CRocketPart *, QRectF> m_sketchBoxes;
    // The damage of the last composition: the document without its part groups, the view's size and
    // zoom it was composed for, and the painted transformation of its drawing group.
    std::unique_ptr<QzanSvgBase> m_frame;
    // The figures of the design in the view: the heading's box (view pixels) and the stations of the
    // CG and CP markers with their reach (drawing units), of this composition and of the last one;
    // and the last frame without them.
    struct Figures
    {
        QRectF headingBox;
        QVector<double> markerXs;
        double markerReach = 0;
    };
    Figures m_figures;
    Figures m_frameFigures;
    std::unique_ptr<QzanSvgBase> m_frameWithoutFigures;
    QSize m_frameViewSize;
    QTransform m_frameZoom;
    QTransform m_drawingMatrix;
    bool m_drawingMatrixKnown = false;
    QVector<QRectF> m_damagedBoxes;
    bool m_damagedWhole = true;
    qint64 m_compositions = 0;
    QRegion m_damagedRegion;

    // Valid during a composition only; the elements belong to the document.
    QzanSvg *m_document = nullptr;
    QzanSvg *m_currentSvg = nullptr;
    QzanGroup *m_partGroup = nullptr;
    QzanGroup *m_drawingGroup = nullptr;
    QzanText *m_currentText = nullptr;
    QzanPath *m_currentPath = nullptr;
    // The group of the CP method whose marker is being drawn.
    QzanGroup *m_methodGroup = nullptr;

    QMap<CRocketPart *, QList<QzanPath *>> m_partOutlines;
    QMap<CRocketPart *, QList<QzanSvgBase *>> m_partCircles;

    // Interaction state (view pixels unless said otherwise).
    int m_dragStartX = 0;
    int m_dragStartY = 0;
    int m_dragEndX = 0;
    int m_dragEndY = 0;
    double m_regionStartPx = 0;
    double m_regionEndPx = 0;
    CRocketPart *m_selectedPart = nullptr; // not owned
    bool m_regionReset = false;
    int m_zoomLevel = 0;
    bool m_zoomChangedSinceClick = false;
    int m_pickClickX = 0;
    int m_pickClickY = 0;
    int m_lastViewWidth = 0;
    bool m_zoomLevelSet = false;
    // The measured tube: left, top, right, bottom of its outline; in the base view the centre of
    // its circle, the centre's x and the circle's radius.
    int m_pickValues[4] = {0, 0, 0, 0};
    int m_clickX = 0;
    int m_clickY = 0;
    // The region as shares of the tube's length and in millimetres from its front.
    double m_regionStartFraction = 0;
    double m_regionEndFraction = 1;
    double m_regionStartMm = 0;
    double m_regionEndMm = 0;
    // The measured points: shares of the tube's length and diameter (side view) or millimetres.
    QPointF m_measureFirst;
    QPointF m_measureSecond;

private:
    void reset();
    QzanSvg *render(bool editWindow, QzanSvg *document);
    // The first stage lists to draw, from the top.
    QList<const CRocketPartList *> stageListsToDraw() const;
    // The lists the view draws: in the base view with LowestStageOnly the lowest shown stage's.
    QList<const CRocketPartList *> listsOfView() const;
    // Counts the parts the view shows and, for a preview past its bound, chooses those it draws; a
    // drawing that keeps its parts sketches them and chooses those larger than a pixel or in a pixel
    // of their own.
    void choosePartsToDraw();
    // The part is drawn: always, but for the parts a preview or a window leaves out.
    bool drawsPart(const CRocketPart *part) const
    {
        return m_keepingParts ? m_partKeys.contains(part) : !m_boundReached || m_partsToDraw.contains(part);
    }
    // The keys of the parts drawn, a preview's bound applied.
    void sketchDrawnParts(const std::vector<CRocketPart *> &shown);
    // This composition keeps the parts' groups and leaves out those under a pixel.
    bool keepsPartsNow() const;
    // The key and the box of what the part's drawing would hold.
    quint64 sketchPart(CRocketPart *part, QRectF &box);
    void sketchShownParts(const std::vector<CRocketPart *> &shown);
    // Drawing units to view pixels, at most (the drawing fitted to the whole view, at its zoom).
    double pixelsPerDrawingUnit() const;
    // The part's group: the one kept when its key is the same, else made anew.
    void drawPart(CRocketPart *part);
    bool drawKeptGroup(CRocketPart *part);
    // Before the document is cleared: the kept groups are taken out of it.
    void takeKeptGroups();
    // After a composition that keeps its parts: the groups it drew are kept, the others dropped.
    void keepGroupsDrawn();
    // The damage of the composition that kept its parts: the boxes of the groups it changed, or the
    // whole view when anything else changed.
    void noteDamage();
    // A kept group's box in view pixels, as the drawing group was last painted.
    void damageBox(const KeptGroup &kept);
    // Where the figures of the design showed and show now: the heading's boxes and full-height bands
    // over the markers, in view pixels, as the drawing group was last painted; false when a heading's
    // box is unknown.
    bool damageFigures(QRegion &region, double margin) const;
    // A marker of the CG or CP drawn at the x (drawing units, in the drawing group).
    void noteMarker(double x);
    // Takes the part groups the test passes out of the drawing group while the action runs.
    void withPartGroupsOut(const std::function<bool(const KeptGroup &)> &takenOut, const std::function<void()> &action);
    // The zoom and pan of the document as a transformation.
    QTransform documentZoom() const;
    // The move of a part's group to the part's station (drawing units); none in the base view.
    double partStationX(const CRocketPart *part) const;
    // How far (view pixels) a group's paint may reach outside the box of its points.
    double damageMargin() const;
    // A circle in the part's group; taken into the sketch (null) while the part is sketched.
    QzanSvgBase *partCircle(char kind, double cx, double cy, double diameter, const QzanColor *color);
    // The part is selected in the 3-D view, as the main drawing shows it.
    bool isSelectedIn3D(const CRocketPart *part) const;
    // The id of a part's group: its name with white space as "_", "_" and its serial number, unique in
    // a design without a search; the drawing's own ids never end so.
    static QString partGroupId(const CRocketPart &part);
    // The id of the rocket's document: its name with white space as "_", and "_" more when the name
    // is empty or reads as a part group's id or one of the drawing's own.
    QString rocketDrawingId() const;
    // The stroke of the part group of a part selected in the 3-D view of the main drawing.
    void markSelectedIn3D(CRocketPart *part, QzanGroup *group) const;
    // Registers the path drawn last as the part's outline (body tubes register their own paths).
    void registerTubeOrPartOutline(CRocketPart *part);
    // The open rectangle of a tube, lug or ring from the part's front, centred at v.
    void drawTubeOutline(double len, double diameter, double v);
    // The fin edge-on: the strip, its section's ends and its tab.
    void drawFinEdgeOn(const FinSetView &view, bool withTab, double theta, double pivot);
    // The outline index of the fins' root leading edge.
    static int rootLeadingEdgeIndex(const CFinSet &fins, int count);
    // The spokes and labels of the stability graph.
    void drawStabilityGrid(double radius, const QzanRangedNumber &opacity);
    // Picking and measuring.
    CRocketPart *pickAt(QPointF click) const;
    static bool paintedCircle(const QzanSvgBase &element, QPointF &centre, double &radius);
    bool tubeEnds(CRocketPart *part, double &left, double &right) const;
    void takeMeasuringClick(QPointF click);
    // The overlays of a body tube.
    void drawPressurizedRegion(CRocketPart *part);
    void applyRegionDrag(double tubePixels);
    bool measuredShares(QPointF &shares) const;
    void drawMeasuringMark(QPointF point);
    void drawSideMeasurement(CRocketPart *part);
    void drawBaseMeasurement(CRocketPart *part);
    // The title, cut where the view's heading needs; the heading's lines under it count in the cut.
    QString titleLine(const QStringList &linesBelow) const;
    // The title cut to the room of the view's heading, a note naming the whole's characters after it.
    QString titleCutToView(const QString &title, int wholeCharacters, const QStringList &linesBelow) const;
    // The width a title line too wide for the view is cut to: the widest that leaves the drawing the
    // scale it has beside the heading's other lines, the view's width where the drawing goes below.
    double titleRoom(const QFontMetricsF &metrics, double emPixels, int lines, const QStringList &linesBelow) const;
    // The lines of the text block as the view's items ask for them, and the preview's note.
    QString headerText();
    QString dimensionLine() const;
    QString massLine() const;
    QString loadoutLine() const;
};
