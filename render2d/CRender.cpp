#include "render2d/CRender.h"

#include "appstate/COrvexGlobal.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "svg/QzanCircle.h"
#include "svg/QzanGroup.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanPlayerBase.h"
#include "svg/QzanPath.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The share of the view box around the rocket: 5 % more than its length and its diameter.
constexpr double kMargin = 1.05;

// Ids the composition gives itself; a part group never takes one of them, nor the rocket's drawing.
const char *const kFixedIds[] = {"CG",         "barrowmanCP",  "orvexCP",       "cuoutCP",     "CPWorstCase",
                                 "CPCGdecorations", "textBlock1", "DrawingGroup", "header",     "icon",
                                 "norocket",   "guideGrid",    "stabilityGrid", "gridLabels",  "CGReference",
                                 "StabilityPlot"};

} // namespace

const char *const CRender::PartsLeftOutText =
    QT_TRANSLATE_NOOP("CRender", "The preview shows %1 of the %2 parts of the design: it draws at most %3.");
const char *const CRender::PartsUnderAPixelText =
    QT_TRANSLATE_NOOP("CRender", "The view shows %1 of the %2 parts of the design: parts smaller than a pixel are "
                                 "left out where another covers the pixel. Zoom in to see them; exports and prints "
                                 "draw every part.");

CRender::CRender()
{
    reset();
}

CRender::CRender(CRocket *rocket, const CRenderOptions &options, int32_t lengthUnit, int32_t massUnit)
{
    reset();
    m_rocket = rocket;
    m_options.copyFrom(options);
    m_options.lengthUnits = lengthUnit;
    m_options.massUnits = massUnit;
    m_noRocket = false;
}

CRender::~CRender() = default;

// Every number 0 but the scale, no rocket, no view chosen, no selection; the colours of a drawing
// without options of its own.
void CRender::reset()
{
    m_options = CRenderOptions();
    m_options.rgbBackground = QzanColor(QStringLiteral("cyan"));
    m_options.rgbOrvex = QzanColor(QStringLiteral("black"));
    m_options.rgbSpare2 = QzanColor(QStringLiteral("red"));
    m_scale = Scale;
    m_noRocket = true;
    m_baseView = m_topView = m_editWindow = false;
    m_stageSelection = -1;
    m_selectedParts.clear();
    m_selectedSet.clear();
    m_deferredParts.clear();
    m_partOutlines.clear();
    m_partCircles.clear();
    m_regionReset = m_zoomLevelSet = false;
    m_regionStartFraction = 0;
    m_regionEndFraction = 1;
    std::fill(std::begin(m_pickValues), std::end(m_pickValues), 0);
    m_clickX = m_clickY = 0;
    m_measureFirst = m_measureSecond = QPointF();
    if (theOrvexGlobal)
        theOrvexGlobal->measureMode = false;
}

// --- Settings

void CRender::setRocket(CRocket *rocket)
{
    m_rocket = rocket;
}

void CRender::setOptions(const CRenderOptions &options)
{
    m_options.copyFrom(options);
}

void CRender::setMassUnits(int32_t unit)
{
    m_options.massUnits = unit;
}

void CRender::setLengthUnits(int32_t unit)
{
    m_options.lengthUnits = unit;
}

void CRender::setUnits(int32_t lengthUnit, int32_t massUnit)
{
    setLengthUnits(lengthUnit);
    setMassUnits(massUnit);
}

void CRender::setBaseView(bool on, bool withFins)
{
    m_baseView = on;
    if (!on)
        return;
    m_topView = false;
    if (withFins)
        m_options.baseViewItems |= CRenderOptions::BaseViewWithFins;
    else
        m_options.baseViewItems &= ~uint32_t(CRenderOptions::BaseViewWithFins);
}

void CRender::setTopView(bool on)
{
    m_topView = on;
    if (on)
        m_baseView = false;
}

void CRender::setStageSelection(int stages)
{
    if (stages >= 1 && stages <= 3)
        m_stageSelection = stages;
}

int CRender::stagesToDraw() const
{
    if (m_stageSelection >= 1 && m_stageSelection <= 3)
        return m_stageSelection;
    if (!m_rocket)
        return 1;
    return m_editWindow ? m_rocket->viewStageCountEdit() : m_rocket->viewStageCount();
}

uint32_t CRender::viewItems() const
{
    return m_baseView ? m_options.baseViewItems : m_options.sideViewItems;
}

// --- Selection

bool CRender::isPartSelected(const CRocketPart *part) const
{
    return m_selectedSet.contains(part);
}

bool CRender::hasSelection() const
{
    return !m_selectedParts.isEmpty();
}

void CRender::clearSelection()
{
    m_selectedParts.clear();
    m_selectedSet.clear();
}

void CRender::selectPart(CRocketPart *part)
{
    clearSelection();
    if (!part)
        return;
    if (part->partType() == PartType::SubAssembly) {
        addPartsToSelection(part->attachedParts(), true);
    } else {
        m_selectedParts.append(part);
        m_selectedSet.insert(part);
    }
}

void CRender::addPartsToSelection(const CRocketPartList &parts, bool recursive)
{
    for (CRocketPart *part : parts) {
        m_selectedParts.append(part);
        m_selectedSet.insert(part);
        if (recursive)
            addPartsToSelection(part->attachedParts(), true);
    }
}

QString CRender::partsLeftOutText() const
{
    if (m_drawnParts >= m_shownParts)
        return QString();
    if (m_leavingOutUnderPixel)
        return tr(PartsUnderAPixelText).arg(m_drawnParts).arg(m_shownParts);
    return tr(PartsLeftOutText).arg(m_drawnParts).arg(m_shownParts).arg(MostPreviewParts);
}

// --- Coordinates

double CRender::toDrawingLength(double length) const
{
    return m_scale * length;
}

double CRender::fromDrawingLength(double length) const
{
    return length / m_scale;
}

double CRender::toDrawingX(double x) const
{
    return (m_xOffset + x) * m_scale;
}

double CRender::toDrawingY(double y) const
{
    return (m_yOffset + y + m_halfHeight) * m_scale;
}

double CRender::fromDrawingX(double drawingX) const
{
    return drawingX / m_scale - m_xOffset;
}

double CRender::fromDrawingY(double drawingY) const
{
    return drawingY / m_scale - m_yOffset - m_halfHeight;
}

void CRender::toDrawingPoint(double x, double y, double &drawingX, double &drawingY) const
{
    drawingX = toDrawingX(x);
    drawingY = toDrawingY(y);
}

void CRender::fromDrawingPoint(double drawingX, double drawingY, double &x, double &y) const
{
    x = fromDrawingX(drawingX);
    y = fromDrawingY(drawingY);
}

// --- Rendering

QzanSvg *CRender::renderSideView(bool editWindow, QzanSvg *document)
{
    setBaseView(false, true);
    setTopView(false);
    return render(editWindow, document);
}

QzanSvg *CRender::renderTopView(bool editWindow, QzanSvg *document)
{
    setBaseView(false, true);
    setTopView(true);
    return render(editWindow, document);
}

QzanSvg *CRender::renderBaseView(bool editWindow, QzanSvg *document)
{
    setBaseView(true, true);
    setTopView(false);
    return render(editWindow, document);
}

QzanSvg *CRender::render(bool editWindow, QzanSvg *document)
{
    if (!document)
        document = new QzanSvg;
    m_editWindow = editWindow;
    m_document = m_currentSvg = document;
    m_partGroup = nullptr;
    m_drawingGroup = nullptr;
    m_currentText = nullptr;
    m_currentPath = nullptr;
    m_partOutlines.clear();
    m_partCircles.clear();
    ++m_compositions;
    compose();
    m_document = m_currentSvg = nullptr;
    m_partGroup = m_drawingGroup = nullptr;
    m_currentText = nullptr;
    m_currentPath = nullptr;
    return document;
}

void CRender::compose()
{
    QzanLength size(100, QzanCoordinate::UnitPercent);
    QzanCoordinate origin(0, QzanCoordinate::UnitPercent);
    if (theOrvexGlobal && theOrvexGlobal->realScaleExport && m_rocket) {
        size = QzanLength(kMargin * (m_rocket->maxXExtent() - m_rocket->minXExtent()), QzanCoordinate::UnitMm);
        origin = QzanCoordinate(0, QzanCoordinate::UnitMm);
    }
    takeKeptGroups();
    m_document->clear(true);
    m_document->setX(0);
    m_document->setY(0);
    m_document->setWidth(size);
    m_document->setHeight(size);
    if (m_forFile && size.unit() == QzanCoordinate::UnitPercent && !m_viewSize.isEmpty()) {
        m_document->setWidth(QzanLength(m_viewSize.width(), QzanCoordinate::UnitPx));
        m_document->setHeight(QzanLength(m_viewSize.height(), QzanCoordinate::UnitPx));
    }

    QzanRect *background = m_document->createRect();
    background->setX(origin);
    background->setY(origin);
    background->setWidth(size);
    background->setHeight(size);
    background->setFill(m_options.rgbBackground);

    computeExtents();
    m_deferredParts.clear();
    m_shownParts = m_drawnParts = m_composedParts = 0;
    m_boundReached = false;
    m_partsToDraw.clear();
    m_partKeys.clear();
    m_sketchBoxes.clear();
    m_keepingParts = m_leavingOutUnderPixel = false;
    m_damagedWhole = true;
    m_damagedRegion = QRegion();
    m_figures = Figures();
    if (m_noRocket) {
        m_keptGroups.clear();
        m_frame.reset();
        drawNoRocket();
        return;
    }
    m_keepingParts = keepsPartsNow();
    m_leavingOutUnderPixel = m_keepingParts && !m_preview && !m_viewSize.isEmpty();
    const CRocket::ParentIndexScope parents(*m_rocket);
    choosePartsToDraw();
    collectStabilityData();
    QzanPainterPlayer::setAntialiasing(m_options.enableAntiAlias);
    if (m_baseView)
        composeBaseView();
    else
        composeSideOrTopView();
    if (m_keepingParts) {
        keepGroupsDrawn();
        noteDamage();
    } else {
        m_frame.reset();
    }
}

void CRender::computeExtents()
{
    if (!m_rocket) {
        m_noRocket = true;
        return;
    }
    const bool withFins = !m_baseView || (m_options.baseViewItems & CRenderOptions::BaseViewWithFins);
    m_diameterExtent = withFins ? m_rocket->maxDiaWithFins() : m_rocket->maxDiaWithoutFins();
    m_minX = m_rocket->minXExtent();
    m_maxX = m_rocket->maxXExtent();
    m_viewWidth = m_rocketLength = m_maxX - m_minX;
    if (m_diameterExtent <= 0 || m_rocketLength <= 0) {
        m_noRocket = true;
        return;
    }
    m_xOffset = m_yOffset = 0;
    if (m_baseView)
        m_viewWidth = m_diameterExtent;
    m_noRocket = false;
    m_drawingHeight = kMargin * m_diameterExtent;
    m_halfHeight = m_drawingHeight / 2;
    m_drawingWidth = kMargin * m_viewWidth;
    if (m_baseView)
        m_xOffset = m_drawingWidth / 2;
}

QList<const CRocketPartList *> CRender::stageListsToDraw() const
{
    const int stages = m_rocket->stageCount();
    const int shown = stagesToDraw();
    QList<const CRocketPartList *> lists{&m_rocket->stage3Parts()};
    if (stages >= 2 && shown >= 2)
        lists.append(&m_rocket->stage2Parts());
    if (stages >= 3 && shown >= 3)
        lists.append(&m_rocket->stage1Parts());
    return lists;
}

QList<const CRocketPartList *> CRender::listsOfView() const
{
    if (!m_baseView || !(viewItems() & CRenderOptions::LowestStageOnly))
        return stageListsToDraw();
    const int shown = stagesToDraw();
    const int stages = m_rocket->stageCount();
    if (shown == 1)
        return {&m_rocket->stage3Parts()};
    if (shown == 2 && stages >= 2)
        return {&m_rocket->stage2Parts()};
    if (shown == 3 && stages >= 3)
        return {&m_rocket->stage1Parts()};
    return {};
}

void CRender::choosePartsToDraw()
{
    std::vector<CRocketPart *> shown;
    const std::function<void(const CRocketPartList &)> walk = [&](const CRocketPartList &parts) {
        for (CRocketPart *part : parts) {
            shown.push_back(part);
            walk(part->attachedParts());
        }
    };
    for (const CRocketPartList *parts : listsOfView())
        walk(*parts);
    m_shownParts = m_drawnParts = int(shown.size());
    if (m_leavingOutUnderPixel) {
        sketchShownParts(shown);
        return;
    }
    if (m_preview && m_shownParts > MostPreviewParts) {
        m_boundReached = true;
        m_partsToDraw.reserve(MostPreviewParts);
        const QSet<const CRocketPart *> kept(m_keptParts.begin(), m_keptParts.end());
        for (const QSet<const CRocketPart *> *first : {&std::as_const(m_selectedSet), &kept}) {
            for (const CRocketPart *part : shown) {
                if (m_partsToDraw.size() < MostPreviewParts && first->contains(part))
                    m_partsToDraw.insert(part);
            }
        }
        for (auto part = shown.begin(); part != shown.end() && m_partsToDraw.size() < MostPreviewParts; ++part)
            m_partsToDraw.insert(*part);
        m_drawnParts = int(m_partsToDraw.size());
    }
    if (m_keepingParts)
        sketchDrawnParts(shown);
}

void CRender::composeSideOrTopView()
{
    const uint32_t items = viewItems();
    const QRectF textBox = composeHeading();

    QzanSvg *drawing = m_currentSvg = m_document->createNamedSvg(rocketDrawingId());
    if (m_options.useDefaultPen)
        m_currentSvg->getStrokeWidth().setValueSet(false);
    else
        m_currentSvg->setStrokeWidth(QzanLength(10 * m_options.penWidth.doubleValue(), m_options.penWidth.unit()));
    m_currentSvg->setFill(QzanColor(QStringLiteral("none")));
    m_currentSvg->setFont(m_options.dimensionTextFont);
    m_currentSvg->setStroke(m_options.rgbDrawing);
    m_currentSvg->setViewbox(0, 0, toDrawingLength(m_drawingWidth), toDrawingLength(m_drawingHeight));

    m_drawingGroup = m_currentSvg->createNamedGroup(QStringLiteral("DrawingGroup"));
    m_drawingGroup->getTransform().appendTranslate(toDrawingLength(LeftMarginMm), 0);

    drawGuideGrid();
    for (const CRocketPartList *parts : listsOfView())
        drawPartList(*parts);
    for (CRocketPart *part : std::as_const(m_deferredParts))
        drawPart(part);
    if (items & (CRenderOptions::CGMarker | CRenderOptions::CPMarker)) {
        m_document->createNamedGroup(QStringLiteral("CPCGdecorations"));
        drawCPMarkers();
        drawCGIfEnabled();
    }
    placeInView(*drawing, textBox);
    widenDefaultPen(*drawing);
}

void CRender::composeBaseView()
{
    const uint32_t items = viewItems();
    const QRectF textBox = composeHeading();

    QzanSvg *drawing = m_currentSvg = m_document->createNamedSvg(rocketDrawingId());
    if (m_options.useDefaultPen)
        m_currentSvg->getStrokeWidth().setValueSet(false);
    else
        m_currentSvg->setStrokeWidth(m_options.penWidth);
    m_currentSvg->setFill(QzanColor(QStringLiteral("none")));
    m_currentSvg->setFont(m_options.dimensionTextFont);
    m_currentSvg->setStroke(m_options.rgbDrawing);
    m_currentSvg->setViewbox(0, 0, toDrawingLength(m_drawingWidth), toDrawingLength(m_drawingHeight));

    m_drawingGroup = m_currentSvg->createNamedGroup(QStringLiteral("DrawingGroup"));
    m_drawingGroup->getTransform().appendTranslate(toDrawingLength(LeftMarginMm), 0);

    if (items & CRenderOptions::StabilityGraph)
        drawStabilityGraph();
    drawGuideGrid();
    for (const CRocketPartList *parts : listsOfView())
        drawPartList(*parts);
    for (CRocketPart *part : std::as_const(m_deferredParts))
        drawPart(part);
    placeInView(*drawing, textBox);
    widenDefaultPen(*drawing);
}

// The text block and the icon; their box in view pixels.
QRectF CRender::composeHeading()
{
    const uint32_t items = viewItems();
    QRectF textBox;
    // A text block without a line takes no room.
    if (!headerText().isEmpty()) {
        m_currentSvg = m_document->createNamedSvg(QStringLiteral("textBlock1"));
        drawHeader();
        textBox = fitHeaderToView();
    }
    if (items & CRenderOptions::Icon) {
        drawIcon();
        textBox |= iconBoxInView();
    }
    m_figures.headingBox = textBox;
    return textBox;
}

namespace {

// The text with white space as "_".
QString withoutBlanks(const QString &text)
{
    QString id = text.trimmed();
    for (QChar &c : id) {
        if (c.isSpace())
            c = QLatin1Char('_');
    }
    return id;
}

// "_" and a whole number (a serial number) at the end, as every part group's id ends.
bool endsAsPartId(const QString &id)
{
    int digits = 0;
    int at = id.size() - 1;
    for (; at >= 0 && id.at(at).isDigit(); --at)
        ++digits;
    if (at >= 0 && id.at(at) == QLatin1Char('-'))
        --at;
    return digits > 0 && at >= 0 && id.at(at) == QLatin1Char('_');
}

bool isFixedId(const QString &id)
{
    return std::any_of(std::begin(kFixedIds), std::end(kFixedIds),
                       [&id](const char *fixed) { return id == QLatin1String(fixed); });
}

} // namespace

QString CRender::partGroupId(const CRocketPart &part)
{
    return withoutBlanks(part.name()) + QLatin1Char('_') + QString::number(part.serialNo());
}

QString CRender::rocketDrawingId() const
{
    // An id of the form of a part's or the drawing's own gets a "_" more, which no other id ends in.
    const QString id = withoutBlanks(m_rocket->name());
    return id.isEmpty() || isFixedId(id) || endsAsPartId(id) ? id + QLatin1Char('_') : id;
}

// --- Groups, paths and registries

QzanGroup *CRender::createPartGroup(CRocketPart *part, bool translate)
{
    if (!m_currentSvg || !m_drawingGroup)
        return nullptr;
    m_partGroup = m_drawingGroup->createNamedGroup(partGroupId(*part));
    stylePartGroup(part, *m_partGroup, translate);
    return m_partGroup;
}

void CRender::stylePartGroup(CRocketPart *part, QzanGroup &group, bool translate)
{
    const QzanColor &stroke = isPartSelected(part) || !hasSelection() ? part->color() : m_options.rgbHighlight;
    if (group.getStroke() != stroke) {
        group.setStroke(stroke);
        // A label is filled with its group's stroke.
        for (const auto &child : group.getChildren()) {
            if (auto *label = dynamic_cast<QzanText *>(child.get()))
                label->setFill(stroke);
        }
    }
    group.setRuntimeFlag(false);
    group.setStrokeWidth(QzanLength());
    markSelectedIn3D(part, &group);
    group.getTransform().clear();
    if (translate && !m_baseView)
        group.getTransform().appendTranslate(toDrawingX(part->station()), 0);
}

bool CRender::isSelectedIn3D(const CRocketPart *part) const
{
    return theOrvexGlobal && theOrvexGlobal->option(OrvexOption::Enable2DSelect) && part->highlight() == 1
        && objectName() == QLatin1String("main");
}

void CRender::markSelectedIn3D(CRocketPart *part, QzanGroup *group) const
{
    if (!isSelectedIn3D(part))
        return;
    if (m_options.useDefaultPen) {
        group->setRuntimeFlag(true);
        return;
    }
    const QzanLength &width = m_currentSvg->getStrokeWidth();
    group->setStrokeWidth(QzanLength(10 * width.doubleValue(), width.unit()));
}

QzanPath *CRender::newPartPath()
{
    if (m_sketch) {
        m_sketch->add(quint64('P'));
        m_currentPath = nullptr;
    } else if (m_partGroup) {
        m_currentPath = m_partGroup->createPath();
    }
    return m_currentPath;
}

void CRender::setPathFill(const QzanColor &color)
{
    if (m_sketch) {
        m_sketch->add(quint64('F'));
        m_sketch->add(color);
    } else if (m_currentPath) {
        m_currentPath->setFill(color);
    }
}

void CRender::registerLastElement(CRocketPart *part)
{
    if (!m_partGroup || m_partGroup->getChildren().empty())
        return;
    m_partCircles.insert(part, {m_partGroup->getChildren().back().get()});
}

void CRender::registerOutline(CRocketPart *part, QzanPath *path)
{
    if (!path)
        return;
    QzanPlayerBase::flattenIntoCache(*path);
    m_partOutlines[part].append(path);
}

void CRender::partOffset(const CRocketPart *part, double &h, double &v) const
{
    h = v = 0;
    if (m_rocket)
        m_rocket->radialOffsetOf(part, h, v, LengthUnit::Millimeter);
    if (!m_topView)
        return;
    // Turned by -90 degrees.
    const double turnedH = v;
    v = -h;
    h = turnedH;
}

// --- Drawing primitives

void CRender::translatePartGroup(double dx, double dy)
{
    if (m_sketch) {
        m_sketch->add(quint64('G'));
        m_sketch->add(toDrawingLength(dx));
        m_sketch->add(toDrawingLength(dy));
        m_sketch->shiftX += toDrawingLength(dx);
        m_sketch->shiftY += toDrawingLength(dy);
        return;
    }
    if (m_partGroup)
        m_partGroup->getTransform().appendTranslate(toDrawingLength(dx), toDrawingLength(dy));
}

void CRender::pathMoveTo(double x, double y)
{
    if (m_sketch) {
        m_sketch->add(quint64('M'));
        m_sketch->point(toDrawingX(x), toDrawingY(y));
        return;
    }
    if (m_currentPath)
        m_currentPath->moveTo(toDrawingX(x), toDrawingY(y), true);
}

void CRender::pathLineTo(double x, double y)
{
    if (m_sketch) {
        m_sketch->add(quint64('L'));
        m_sketch->point(toDrawingX(x), toDrawingY(y));
        return;
    }
    if (m_currentPath)
        m_currentPath->lineTo(toDrawingX(x), toDrawingY(y), true);
}

void CRender::pathClose()
{
    if (m_sketch)
        m_sketch->add(quint64('Z'));
    else if (m_currentPath)
        m_currentPath->closePath();
}

void CRender::pathSegment(double x1, double y1, double x2, double y2)
{
    pathMoveTo(x1, y1);
    pathLineTo(x2, y2);
}

void CRender::pathRectangle(double x1, double y1, double x2, double y2)
{
    pathMoveTo(x1, y1);
    pathLineTo(x2, y1);
    pathLineTo(x2, y2);
    pathLineTo(x1, y2);
    pathClose();
}

void CRender::pathArcTo(double rx, double ry, bool largeArc, bool sweep, double x, double y)
{
    if (m_sketch) {
        m_sketch->add(quint64('A') | quint64(largeArc) << 8 | quint64(sweep) << 9);
        m_sketch->add(toDrawingLength(rx));
        m_sketch->add(toDrawingLength(ry));
        // The arc stays within its radii of its end.
        m_sketch->reach(toDrawingX(x), toDrawingY(y), 2 * toDrawingLength(rx), 2 * toDrawingLength(ry));
        return;
    }
    if (m_currentPath)
        m_currentPath->arcTo(toDrawingLength(rx), toDrawingLength(ry), largeArc, sweep, toDrawingX(x), toDrawingY(y),
                             true);
}

QzanSvgBase *CRender::partCircle(char kind, double cx, double cy, double diameter, const QzanColor *color)
{
    const double r = toDrawingLength(diameter / 2);
    if (m_sketch) {
        m_sketch->add(quint64(kind));
        m_sketch->add(r);
        if (color)
            m_sketch->add(*color);
        m_sketch->reach(toDrawingX(cx), toDrawingY(cy), std::abs(r), std::abs(r));
        return nullptr;
    }
    return m_partGroup ? m_partGroup->createCircleAt(toDrawingX(cx), toDrawingY(cy), r) : nullptr;
}

QzanSvgBase *CRender::addCircle(double cx, double cy, double diameter, bool useDrawingFill)
{
    const QzanColor *fill = useDrawingFill ? &m_options.rgbDrawing : nullptr;
    QzanSvgBase *circle = partCircle(useDrawingFill ? 'D' : 'C', cx, cy, diameter, fill);
    if (circle && fill)
        circle->setFill(*fill);
    return circle;
}

QzanSvgBase *CRender::addFilledCircle(double cx, double cy, double diameter, const QzanColor &color)
{
    QzanSvgBase *circle = partCircle('f', cx, cy, diameter, &color);
    if (circle) {
        circle->setStroke(color);
        circle->setFill(color);
    }
    return circle;
}

QzanSvgBase *CRender::addOutlineCircle(double cx, double cy, double diameter, const QzanColor &color)
{
    QzanSvgBase *circle = partCircle('o', cx, cy, diameter, &color);
    if (circle)
        circle->setStroke(color);
    return circle;
}
