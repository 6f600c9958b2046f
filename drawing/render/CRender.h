#pragma once

#include "app/global/CRenderOptions.h"
#include "foundation/QzanCoordinate.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>

class CRocket;
class CRocketPart;
class QzanGroup;
class QzanPath;
class QzanSvg;
class QzanSvgBase;
class QzanText;

using CRocketPartList = QList<CRocketPart *>;

// The 2-D drawing of a rocket: composes its side, top or base view into an SVG document at 100
// drawing units per model millimetre, the rocket axis at the middle of the view box, x along the
// axis and y downwards. One drawing serves one window, job or dialog; it remembers which elements
// outline which part so that clicks on the painted document find the part again.
class CRender : public QObject
{
    Q_OBJECT
public:
    // Model millimetres per drawing unit: 1/100.
    static constexpr double Scale = 100;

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

public slots:
    // A click at view pixels.
    void viewClicked(double x, double y, bool fEditWindow);

signals:
    void render2DPartSelected(CRocketPart *pPart, bool fEditWindow);
    void render2DNoPartSelected();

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
    virtual void addFilledCircle(double cx, double cy, double diameter, const QzanColor &color);
    virtual void addCircle(double cx, double cy, double diameter, bool useDrawingFill);
    virtual void addOutlineCircle(double cx, double cy, double diameter, const QzanColor &color);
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

    // The part walk and the outlines of each kind of part.
    virtual void drawPartList(const CRocketPartList &parts);
    virtual void drawPartSideOrTop(CRocketPart *part);
    virtual void drawPartBase(CRocketPart *part);
    virtual void drawFinSetSide(CRocketPart *part);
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

    // The part's offset from the axis in the cross-section plane (mm), turned by -90 degrees in the
    // top view.
    void partOffset(const CRocketPart *part, double &h, double &v) const;
    // A group for the part in the drawing group, stroked for the selection and, with translate and
    // outside the base view, moved to the part's station.
    QzanGroup *createPartGroup(CRocketPart *part, bool translate);
    QzanPath *newPartPath();
    // The part's circle is the element added last to its group.
    void registerLastElement(CRocketPart *part);
    // The part answers clicks inside the path (flattened now); it adds to the part's paths.
    void registerOutline(CRocketPart *part, QzanPath *path);
    // The item mask of the view drawn.
    uint32_t viewItems() const;
    // The region of the ejection charge and the measuring marks drawn over a body tube.
    virtual void drawBodyTubeOverlays(CRocketPart *part);

    CRocket *m_rocket = nullptr; // not owned
    CRenderOptions m_options;
    QString m_titleText;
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
    CRocketPartList m_deferredParts; // not owned

    // Valid during a composition only; the elements belong to the document.
    QzanSvg *m_document = nullptr;
    QzanSvg *m_currentSvg = nullptr;
    QzanGroup *m_partGroup = nullptr;
    QzanGroup *m_drawingGroup = nullptr;
    QzanText *m_currentText = nullptr;
    QzanPath *m_currentPath = nullptr;
    // The ids given in the document so far.
    QSet<QString> m_usedIds;

    QMap<CRocketPart *, QList<QzanPath *>> m_partOutlines;
    QMap<CRocketPart *, QList<QzanSvgBase *>> m_partCircles;

private:
    void reset();
    QzanSvg *render(bool editWindow, QzanSvg *document);
    // The first stage lists to draw, from the top.
    QList<const CRocketPartList *> stageListsToDraw() const;
    // An id no element of the document carries yet: the text with white space as "_", else that
    // followed by "_" and the serial number.
    QString uniqueId(const QString &text, int32_t serialNo);
    // The stroke of the part group of a part selected in the 3-D view of the main drawing.
    void markSelectedIn3D(CRocketPart *part, QzanGroup *group) const;
    // Registers the path drawn last as the part's outline (body tubes register their own paths).
    void registerTubeOrPartOutline(CRocketPart *part);
    // The open rectangle of a tube, lug or ring from the part's front, centred at v.
    void drawTubeOutline(double len, double diameter, double v);
};
