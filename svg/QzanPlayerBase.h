#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanKeywordAttributes.h"
#include "foundation/QzanNumber.h"
#include "svg/QzanPathPoints.h"
#include "svg/QzanSvgAttribute.h"
#include "svg/QzanTextState.h"

#include <QHash>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QzanMarker;
class QzanPath;
class QzanPreserveAspectRatio;
class QzanQuadBase;
class QzanStyle;
class QzanSvg;
class QzanSvgBase;
class QzanText;
class QzanTextPath;
class QzanTransforms;
class QzanTref;
class QzanTspan;
class QzanUse;

// One entry of the player's state stack: the matrix from the element's user units to device pixels.
struct QzanPlayerState
{
    QTransform matrix;
};

// The device-independent half of the SVG player. It walks nothing itself: a back end calls
// enterElement before drawing an element and leaveElement after it, and asks the base for lengths in
// user units, the cascaded presentation properties, referenced elements, marker placement, path
// outlines and text glyph positions. The id table and the style override are forgotten whenever a
// paint starts from an empty state stack, so they never outlive the tree they point into.
class QzanPlayerBase
{
public:
    // For a node: the node of its chain that gives each property looked up so far (null when none
    // does), a bit of known per property.
    struct CascadeNode
    {
        uint32_t known = 0;
        std::array<const QzanSvgBase *, 16> givers{};
    };
    // Per node; its entries stay in place while others are added.
    using Cascade = std::unordered_map<const QzanSvgBase *, CascadeNode>;

    enum Flag : uint32_t {
        PaintingMarker = 0x1, // the content of a marker is being painted
        MeasuringText = 0x2,  // text is measured instead of drawn
    };

    QzanPlayerBase();
    virtual ~QzanPlayerBase();

    QzanPlayerBase(const QzanPlayerBase &) = delete;
    QzanPlayerBase &operator=(const QzanPlayerBase &) = delete;

    // Pushes a state that places a marker at the point at, turned along from-to (or the bisector
    // through third) when it orients itself automatically.
    virtual bool enterMarker(const QzanMarker &marker, const QPoint &from, const QPoint &to, const QPoint *third,
                             const QPoint &at);
    // Pushes the state of an element that sets up a coordinate system; returns whether it did.
    virtual bool enterElement(QzanSvgBase &element);
    // Pops the state enterElement pushed, when pushed; returns whether one was popped.
    virtual bool leaveElement(bool pushed);

    // Text layout: x shifted by the current text state's text-anchor.
    virtual double anchorX(double x);
    virtual QzanTextState *enterTref(const QzanTref &tref);
    virtual QzanTextState *enterTspan(const QzanTspan &tspan);
    virtual QzanTextState *enterText(const QzanText &text);
    // Position of the first and of each next glyph of the current text state; true while glyphs are
    // placed one by one.
    virtual bool firstGlyphPosition(double distance, double &x, double &y, double &angle);
    virtual bool nextGlyphPosition(double distance, double &x, double &y, double &angle);

    // The path's data as integer point lists in its user units.
    virtual int32_t pathToPolygons(const QzanPath &path, QzanPathPoints &out);
    // The same into the path's own point cache.
    int32_t pathToPolygons(QzanPath &path);
    // The path's data flattened into its own point cache as this base flattens it, without a player:
    // the outlines a drawing keeps for picking.
    static int32_t flattenIntoCache(QzanPath &path);

    // A state for the current element on top of the current one (the root's zoom and margins when
    // root is given and the stack is empty); the caller pushes it.
    std::unique_ptr<QzanPlayerState> pushState(const QzanSvg *root = nullptr);
    QzanPlayerState *currentState() const;
    QzanTextState *currentTextState() const;
    void popTextState();
    // The zoom of the root when it has one, else 0.
    double currentScale() const;

    // Lengths in user units: toUserX with the horizontal bases, toUserY with the vertical ones and
    // toUserLength (radii, widths, font sizes) with the horizontal ones.
    double toUserUnits(int32_t unit, double value, double dpi, double percentBase) const;
    double toUserX(const QzanCoordinate &length) const;
    double toUserY(const QzanCoordinate &length) const;
    double toUserLength(const QzanCoordinate &length) const;

    // Registers the children of a defs element by id (an empty or repeated id is passed over and
    // reported: 1064, 1062) and makes it the style override; 1063 for none.
    int32_t registerDefs(QzanSvgBase *defs);
    // Registers a marker met outside any defs; the first element of an id wins. Returns 0.
    int32_t registerMarker(QzanSvgBase *marker);
    // Forgets the id table, the style override and the text layout of an earlier paint.
    void forgetReferences();
    QzanMarker *findMarker(const QString &reference) const;
    // A linear or radial gradient.
    QzanSvgBase *findGradient(const QString &reference) const;
    QzanSvgBase *findUseTarget(const QzanUse &use) const;
    QzanPath *findTextPathTarget(const QzanTextPath &textPath) const;
    QzanText *findTrefTarget(const QzanTref &tref) const;

    // Fits a viewBox into the viewport of the given size by preserveAspectRatio (xMidYMid meet when
    // it has no value); a viewBox without area leaves the matrix unchanged.
    void fitViewBox(QTransform &matrix, double width, double height, const QzanQuadBase &viewBox,
                    const QzanPreserveAspectRatio &aspect) const;
    void setViewport(QzanPlayerState &state, double width, double height, const QzanQuadBase &viewBox,
                     const QzanPreserveAspectRatio &aspect) const;
    // Composes the transform list into the state, the list's last item acting first on a point.
    void applyTransforms(QzanPlayerState &state, const QzanTransforms &transforms) const;

    // Presentation properties from the style override, the element's class rule and the element's
    // parent chain, the first that has a value; false when none has.
    bool resolveColor(const QzanSvgBase &element, QzanColor &color) const;
    bool resolveFill(const QzanSvgBase &element, QzanColor &fill) const;
    bool resolveStroke(const QzanSvgBase &element, QzanColor &stroke) const;
    bool resolveFillOpacity(const QzanSvgBase &element, QzanRangedNumber &opacity) const;
    bool resolveStrokeOpacity(const QzanSvgBase &element, QzanRangedNumber &opacity) const;
    // Also keeps the stroke width for markers scaled to it: the value found, else 1.
    bool resolveStrokeWidth(const QzanSvgBase &element, QzanLength &width);
    bool resolveStrokeLinecap(const QzanSvgBase &element, QzanStroke_linecap &cap) const;
    bool resolveStrokeLinejoin(const QzanSvgBase &element, QzanStroke_linejoin &join) const;
    bool resolveStrokeDasharray(const QzanSvgBase &element, QzanDashArray &dashes) const;
    bool resolveFontFamily(const QzanSvgBase &element, QString &family) const;
    bool resolveFontSize(const QzanSvgBase &element, QzanLength &size) const;
    bool resolveFontStyle(const QzanSvgBase &element, QzanFont_style &style) const;
    bool resolveFontWeight(const QzanSvgBase &element, QzanFont_weight &weight) const;
    bool resolveMarkerStart(const QzanSvgBase &element, QString &reference) const;
    bool resolveMarkerMid(const QzanSvgBase &element, QString &reference) const;
    bool resolveMarkerEnd(const QzanSvgBase &element, QString &reference) const;
    // The class rule that the element or its nearest ancestor offers for the element's class.
    const QzanStyle *findClassStyle(const QzanSvgBase &element) const;

    // The bounding rectangle of a circle, ellipse, polygon or rect with area, in user units.
    bool elementBounds(const QzanSvgBase &element, QRectF &rect) const;

    void setFlags(uint32_t bits) { m_flags |= bits; }
    void clearFlags(uint32_t bits) { m_flags &= ~bits; }
    bool testFlags(uint32_t bits) const { return (m_flags & bits) != 0; }
    bool isPaintingMarker() const { return testFlags(PaintingMarker); }

    // Adds to the width of the chunk measured last.
    void addMeasuredWidth(double width);
    // y moved by the current text state's baseline-shift.
    double baselineShiftY(double y) const;

    double dpiX() const { return m_dpiX; }
    double dpiY() const { return m_dpiY; }
    double deviceWidth() const { return m_deviceWidth; }
    double deviceHeight() const { return m_deviceHeight; }
    double percentWidth() const { return m_percentWidth; }
    double percentHeight() const { return m_percentHeight; }
    double emSize() const { return m_emSize; }
    double exSize() const { return m_exSize; }
    double marginX() const { return m_marginX; }
    double marginY() const { return m_marginY; }
    const QzanLength &strokeWidth() const { return m_strokeWidth; }
    int chunkIndex() const { return m_chunkIndex; }
    const std::vector<QzanTextChunk> &chunks() const { return m_chunkList; }

protected:
    // The device the states map to: its resolution, drawable size and the height of its font.
    void setDevice(double dpiX, double dpiY, double width, double height, double fontHeight);
    void setMargins(double marginX, double marginY);
    void setChunkIndex(int index) { m_chunkIndex = index; }
    void setStrokeWidth(const QzanLength &width) { m_strokeWidth = width; }
    void clearChunks() { m_chunkList.clear(); }
    void pushState(std::unique_ptr<QzanPlayerState> state);
    QzanTextState *pushTextState(std::unique_ptr<QzanTextState> state);
    // While a paint of a tree runs (the tree unchanged meanwhile), each node's inherited properties
    // are looked up once and shared by its children; forgotten at the end, and when a node is painted
    // under another parent.
    void keepCascade(bool on);
    bool keepsCascade() const { return m_keepCascade; }
    // Counts the cascades kept and forgotten: what was taken from one holds while this stays.
    quint64 cascadeGeneration() const { return m_cascadeGeneration; }
    // The defs whose properties go before every element's, once registered; null before.
    const QzanSvgBase *styleOverride() const { return m_styleOverride; }
    // The image element's picture, loaded and fitted into its rectangle.
    void placeImage(QzanSvgBase &image) const;

private:
    bool enterSvg(QzanSvg &svg);
    bool enterUse(const QzanUse &use);
    bool pushTransformed(const QzanSvgBase &element);
    // Starts a chunk while measuring, counts one while drawing.
    void beginChunk(bool newY);
    std::unique_ptr<QzanTextState> newSpanState(const QzanSvgBase &span) const;
    bool pointOnTextPath(const QzanTextState &state, double distance, double &x, double &y, double &angle) const;
    double zoomedFontHeight() const;
    // The kept cascade while a paint runs, else null.
    Cascade *cascade() const;

    double m_dpiX = 0;
    double m_dpiY = 0;
    double m_deviceWidth = 0;
    double m_deviceHeight = 0;
    double m_percentWidth = 0;
    double m_percentHeight = 0;
    double m_emSize = 0;
    double m_exSize = 0;
    double m_fontHeight = 0;
    std::vector<std::unique_ptr<QzanPlayerState>> m_stateStack;
    const QzanSvgBase *m_styleOverride = nullptr;
    bool m_keepCascade = false;
    quint64 m_cascadeGeneration = 0;
    mutable Cascade m_cascade;
    QHash<QString, QzanSvgBase *> m_idTable;
    std::vector<std::unique_ptr<QzanTextState>> m_textStack;
    std::vector<QzanTextChunk> m_chunkList;
    QzanLength m_strokeWidth;
    uint32_t m_flags = 0;
    int m_chunkIndex = -1;
    QzanNumber m_zoomScale;
    QzanNumber m_zoomX;
    QzanNumber m_zoomY;
    double m_marginX = 0;
    double m_marginY = 0;
};
