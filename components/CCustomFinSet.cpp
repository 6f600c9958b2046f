/*
 * Keeps a fin plan drawn as a list of corner points and derives mass, centre of gravity and an
 * equivalent trapezoid from it. The points are in millimetres, from the root trailing edge round
 * to the root leading edge, with y counted from the body surface; the object owns them as raw
 * pointers. They arrive as element text, a database record or a caller's list, and calculateMass
 * then builds and measures the outline before taking the mass. That calculation also overwrites
 * the root chord, tip chord, span and sweep with the trapezoid's. Grid settings are kept
 * separately for each axis and length unit.
 */
#include "components/CCustomFinSet.h"

#include "components/FinAirfoil.h"
#include "components/FinPlanGeometry.h"
#include "foundation/KeywordNames.h"
#include "foundation/NumericHelpers.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/PolygonGeometry.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"
#include "foundation/UnitFormat.h"
#include "motors/CPartsDatabase.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>

using FinPlanGeometry::crossingOfLines;
using FinPlanGeometry::polygonAreaAndCentroid;

namespace {

// The order is the index order that OwnElement and the grid arithmetic rely on: the five X entries
// stay together, followed by the same five for Y.
const QzanElementSpec kElements[] = {
    {"AverageChord", QzanElementKind::Element, QzanValueType::Length},
    {"EffectiveTipChord", QzanElementKind::Element, QzanValueType::Length},
    {"PointList", QzanElementKind::Element, QzanValueType::None},
    {"AutoCalcGridStepX", QzanElementKind::Element, QzanValueType::None},
    {"GridStepCountX", QzanElementKind::Element, QzanValueType::Integer},
    {"UseAbsoluteGridStepsX", QzanElementKind::Element, QzanValueType::None},
    {"GridStepSizeX", QzanElementKind::Element, QzanValueType::Number},
    {"SnapToSizeX", QzanElementKind::Element, QzanValueType::Number},
    {"AutoCalcGridStepY", QzanElementKind::Element, QzanValueType::None},
    {"GridStepCountY", QzanElementKind::Element, QzanValueType::Integer},
    {"UseAbsoluteGridStepsY", QzanElementKind::Element, QzanValueType::None},
    {"GridStepSizeY", QzanElementKind::Element, QzanValueType::Number},
    {"SnapToSizeY", QzanElementKind::Element, QzanValueType::Number},
};

// Own elements by position in the table.
enum OwnElement : int {
    AverageChordElement = 0,
    EffectiveTipChordElement = 1,
    PointListElement = 2,
    FirstGridElement = 3,
};
// The five per-unit settings of an axis, in table order, X then Y.
enum GridField : int {
    // Axis and field come from own - FirstGridElement by division and remainder. GridStepCountY is
    // own element 9: 9 - 3 = 6, so the axis is 6 / 5 = 1 (Y) and the field 6 % 5 = 1
    // (StepCountField).
    AutoStepField,
    StepCountField,
    AbsoluteStepsField,
    StepSizeField,
    SnapSizeField,
    GridFieldCount,
};

// Step and snap sizes of a new custom fin set, by length unit.
const struct
{
    // Rows are indexed by length unit code, so their order must follow the codes; a row missing at
    // the end would silently be zeros.
    double step;
    double snap;
} kNewGridSizes[CCustomFinSet::GridUnitCount] = {
    {0.5, 0.25}, {10, 5}, {0.5, 0.1}, {0.5, 0.1}, {0.00018939, 0.00018939}, {0.001, 0.001}, {1, 1},
};

static_assert(std::size(kElements) == FirstGridElement + 2 * GridFieldCount, "five grid elements per axis");

const char *const kDatabaseKey = "CustomFinSetDatabase";

// Fields of a custom fin-set record after the manufacturer, part number and description.
enum RecordField : int {
    LengthUnitField = 3,
    RootChordField = 4,
    TipChordField = 5,
    SemiSpanField = 6,
    SweepField = 7,
    ThicknessField = 8,
    // Field 9, between thickness and edge, is neither read nor written here.
    EdgeField = 10,
    MaterialField = 11,
    PointCountField = 12,
    // A point takes one field holding its x and y, so a plan of four points fills fields 13 to 16.
    FirstPointField = 13,
};
constexpr int kWriteDecimals = 4;
constexpr int kReadDecimals = 3;

// Indexed by tip shape code in writeDatabaseRecord, so the order must match the FinEdge codes.
const char *const kEdgeKeywords[] = {"square", "rounded", "airfoil"};

// Lines of the average chord: the span is divided into this many steps; the scan gives up after
// kMaxChordLines lines whatever the points (a plan reaching far below its root).
constexpr int kChordSteps = 100;
constexpr int kMaxChordLines = 100000;
constexpr int kChordDecimals = 2;
constexpr int kQuarterChordDecimals = 3;
constexpr int kTrapezoidDecimals = 2;

// Sizes read and written without a trailing point.
QString sizeText(double value)
{
    // The shortest text that reads back as the same double: 10 gives "10" and 0.25 gives "0.25".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A C-locale number at the start of the text, 0 when it has none.
double leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0;
}

bool isGridUnit(int unit)
{
    return unit >= 0 && unit < CCustomFinSet::GridUnitCount;
}

} // namespace

const char *const CCustomFinSet::kXmlName = "CustomFinSet";

const QzanElementSpecTable &CCustomFinSet::specTable()
{
    // Built on the first call and linked to the base table, whose elements come first; ownIndex
    // subtracts their count.
    static const QzanElementSpecTable table(kElements, &CFinSet::specTable());
    return table;
}

CCustomFinSet::CCustomFinSet()
{
    initialise();
}

CCustomFinSet::CCustomFinSet(CRocket *rocket) : CRocketPartOf(rocket)
{
    initialise();
    // The reset empties the rocket reference; the new part keeps its owner.
    setRocket(rocket);
}

CCustomFinSet::~CCustomFinSet()
{
    deletePoints(m_points);
}

void CCustomFinSet::initialise()
{
    // Must come first: the reset deletes the points and puts zero sizes in the grid, which the
    // loop below replaces with a new part's steps and snaps.
    resetToDefaults(true);
    setPartType(PartType::CustomFinSet);
    setName(tr("Custom Fin set"));
    setFinCount(3);
    setShapeCode(FinShape::Custom);
    for (auto &axis : m_grid) {
        for (int unit = 0; unit < GridUnitCount; ++unit)
            axis[unit] = GridSettings{false, 10, false, kNewGridSizes[unit].step, kNewGridSizes[unit].snap};
    }
}

void CCustomFinSet::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

void CCustomFinSet::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

// Only x is compared, so the first and last points are taken to lie on the root. An empty plan and
// a single point both give 0, which validate reports.
double CCustomFinSet::rootEdge() const
{
    return m_points.isEmpty() ? 0 : std::fabs(m_points.first()->x - m_points.last()->x);
}

bool CCustomFinSet::validate()
{
    // The fin set's checks cover the thickness and the airfoil's location of maximum thickness.
    CFinSet::validate();
    const QString element = QStringLiteral("Thickness");
    // No check returns early, so a plan with several faults gets each of them recorded before the
    // result is read from the collected errors.
    checkCondition(rootEdge() > 0, element, tr("The root edge of the fin plan must be greater than zero."), 0);
    checkCondition(m_points.size() <= MaxPlanPoints, element, tr("A fin plan can only contain 128 data points."), 0);
    checkCondition(m_points.size() >= 3, element, tr("The fin plan must contain at least 3 points."), 0);
    checkCondition(hasNoCrossedEdges(), element, tr("The fin plan contains one or more crossed lines."), 0);
    return !hasValidationErrors();
}

bool CCustomFinSet::scaleBy(double factor)
{
    CFinSet::scaleBy(factor);
    // The points scale about the origin, which keeps a root leading edge at x = 0 in place: with
    // factor 1.5 the point (100, 40) becomes (150, 60).
    for (GPoint *point : m_points) {
        point->x *= factor;
        point->y *= factor;
    }
    return true;
}

int CCustomFinSet::ownIndex(int index) const
{
    // Base elements and indexes past the table both give -1. Callers test own < PointListElement,
    // so these go to ElementTable together with the two chords.
    const int own = index - CFinSet::elementCount();
    return own >= 0 && own < static_cast<int>(std::size(kElements)) ? own : -1;
}

QzanElementMember CCustomFinSet::ownMember(int index) const
{
    // One function serves both reading and writing, so it hands out writable addresses even from a
    // const object.
    auto *self = const_cast<CCustomFinSet *>(this);
    switch (ownIndex(index)) {
    case AverageChordElement:
        return &self->m_averageChord;
    case EffectiveTipChordElement:
        return &self->m_effectiveTipChord;
    // The point list and the grid elements have no single plain member; the text functions below
    // handle them themselves.
    default:
        return {};
    }
}

bool CCustomFinSet::elementTextAt(int index, QString &text) const
{
    const int own = ownIndex(index);
    if (own < PointListElement)
        return ElementTable::elementTextAt(index, text);
    if (own == PointListElement) {
        // An empty plan reports that there is no text, instead of giving an empty one.
        if (m_points.isEmpty())
            return false;
        text.clear();
        // The last point is followed by a bar too; the readers skip empty parts, so it does not
        // add a point.
        for (const GPoint *point : m_points)
            text += point->toString() + QLatin1Char('|');
        return true;
    }
    const int axis = (own - FirstGridElement) / GridFieldCount;
    const int field = (own - FirstGridElement) % GridFieldCount;
    QStringList values;
    // One element holds the values of all length units for one axis, joined by commas in unit code
    // order.
    for (const GridSettings &grid : m_grid[axis]) {
        switch (field) {
        case AutoStepField:
            values << QzanElementText::fromBool(grid.autoStep);
            break;
        case StepCountField:
            values << QzanElementText::fromInt(grid.stepCount);
            break;
        case AbsoluteStepsField:
            values << QzanElementText::fromBool(grid.absoluteSteps);
            break;
        case StepSizeField:
            values << sizeText(grid.stepSize);
            break;
        default:
            values << sizeText(grid.snapSize);
            break;
        }
    }
    text = values.join(QLatin1Char(','));
    return true;
}

int32_t CCustomFinSet::setElementTextAt(int index, const QString &text)
{
    const int own = ownIndex(index);
    if (own < PointListElement)
        return ElementTable::setElementTextAt(index, text);
    if (own == PointListElement) {
        // The old points go before the new text is read, so a text without points leaves an empty
        // plan.
        deletePoints(m_points);
        const QStringList pieces = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        const int count = boundedCount(pieces.size(), MaxPlanPoints, "points");
        for (int i = 0; i < count; ++i) {
            auto *point = new GPoint;
            point->fromString(pieces[i]);
            m_points.append(point);
        }
        return QzanResult::Ok;
    }
    const int axis = (own - FirstGridElement) / GridFieldCount;
    const int field = (own - FirstGridElement) % GridFieldCount;
    static const QRegularExpression separators(QStringLiteral("[ ,]"));
    // Skipping empty parts lets "0.5, 10" read as two values, although both the comma and the
    // space separate.
    const QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
    // A short list leaves the settings of the later units as they were, and extra pieces are
    // ignored. A piece that is not a number sets 0.
    for (int unit = 0; unit < GridUnitCount && unit < pieces.size(); ++unit) {
        GridSettings &grid = m_grid[axis][unit];
        const QString &piece = pieces[unit];
        switch (field) {
        case AutoStepField:
            grid.autoStep = QzanElementText::toBool(piece);
            break;
        case StepCountField:
            grid.stepCount = piece.toInt();
            break;
        case AbsoluteStepsField:
            grid.absoluteSteps = QzanElementText::toBool(piece);
            break;
        case StepSizeField:
            grid.stepSize = piece.toDouble();
            break;
        default:
            grid.snapSize = piece.toDouble();
            break;
        }
    }
    return QzanResult::Ok;
}

void *CCustomFinSet::elementAddress(int index)
{
    const int own = ownIndex(index);
    if (own < PointListElement)
        return ElementTable::elementAddress(index);
    if (own == PointListElement)
        return &m_points;
    // The five grid elements of an axis share one address, that of the axis's whole row of units.
    return &m_grid[(own - FirstGridElement) / GridFieldCount];
}

void CCustomFinSet::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CFinSet::resetToDefaults(true);
    m_averageChord = 0;
    m_effectiveTipChord = 0;
    deletePoints(m_points);
    for (auto &axis : m_grid) {
        // These are not the settings of a new part: automatic steps are on and the sizes are zero.
        // initialise sets its own afterwards.
        for (GridSettings &grid : axis)
            grid = GridSettings{true, 10, true, 0, 0};
    }
}

CRocketPart *CCustomFinSet::clone(CRocketPart *target) const
{
    target = CRocketPartOf::clone(target);
    // The points are cloned, so the copies can be changed or destroyed separately. A target that
    // is another kind of part, or this part itself, is left alone here.
    if (auto *fins = dynamic_cast<CCustomFinSet *>(target); fins && fins != this) {
        copyPoints(m_points, fins->m_points);
        // Copies both axes as one run, since the rows of the two-dimensional array lie next to
        // each other.
        std::copy(&m_grid[0][0], &m_grid[0][0] + 2 * GridUnitCount, &fins->m_grid[0][0]);
    }
    return target;
}

bool CCustomFinSet::isEqual(const CRocketPart &other) const
{
    if (!CRocketPartOf::isEqual(other))
        return false;
    // The cast relies on the base comparison above having turned away a part of another type.
    const auto *fins = static_cast<const CCustomFinSet *>(&other);
    if (m_points.size() != fins->m_points.size())
        return false;
    // Points are compared by value and in order, so the same shape listed from another corner
    // counts as different.
    for (int i = 0; i < m_points.size(); ++i) {
        if (*m_points[i] != *fins->m_points[i])
            return false;
    }
    constexpr double tolerance = 0.000001;
    for (int axis = 0; axis < 2; ++axis) {
        for (int unit = 0; unit < GridUnitCount; ++unit) {
            const GridSettings &a = m_grid[axis][unit];
            const GridSettings &b = fins->m_grid[axis][unit];
            if (a.autoStep != b.autoStep || a.stepCount != b.stepCount || a.absoluteSteps != b.absoluteSteps
                || !nearlyEqual(a.stepSize, b.stepSize, tolerance) || !nearlyEqual(a.snapSize, b.snapSize, tolerance))
                return false;
        }
    }
    return true;
}

bool CCustomFinSet::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    // Goes to CRocketPart directly, not through CFinSet; the fin's own fields are read by position
    // below.
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    const int mm = LengthUnit::Millimeter;
    const struct
    {
        int field;
        void (CFinSet::*set)(double, int);
    } lengths[] = {
        {RootChordField, &CFinSet::setRootChord}, {TipChordField, &CFinSet::setTipChord},
        {SemiSpanField, &CFinSet::setSemiSpan},   {SweepField, &CFinSet::setSweepDistance},
        {ThicknessField, &CFinSet::setThickness},
    };
    for (const auto &length : lengths) {
        double valueMm = 0;
        // A dimension that cannot be read leaves the part's present value in place.
        if (database.dimensionValue(LengthUnitField, length.field, valueMm, kReadDecimals, mm))
            (this->*length.set)(valueMm, mm);
    }
    QString text;
    if (database.fieldText(EdgeField, text))
        setTipShapeCode(parseFinEdge(text.trimmed()));
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    int count = 0;
    // The present points are replaced only when the record has a readable point count.
    if (database.fieldInt(PointCountField, count)) {
        deletePoints(m_points);
        count = boundedCount(count, MaxPlanPoints, "points");
        for (int i = 0; i < count; ++i) {
            double x = 0;
            double y = 0;
            // Reading stops at the first unreadable pair, so the plan may hold fewer points than
            // the record's count says.
            if (!database.dimensionPair(LengthUnitField, FirstPointField + i, x, y, kReadDecimals, mm))
                break;
            appendPoint(x, y);
        }
    }
    return true;
}

bool CCustomFinSet::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    // The lengths and points written below are in millimetres, and this field tells a reader so;
    // readDatabaseRecord passes it with each dimension.
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldDouble(RootChordField, rootChord(), kWriteDecimals);
    database.setFieldDouble(TipChordField, tipChord(), kWriteDecimals);
    database.setFieldDouble(SemiSpanField, semiSpan(), kWriteDecimals);
    database.setFieldDouble(SweepField, sweepDistance(), kWriteDecimals);
    database.setFieldDouble(ThicknessField, thickness(), kWriteDecimals);
    const int edge = tipShapeCode();
    // An edge code outside the keyword table is written as empty text instead of indexing past its
    // end.
    const bool knownEdge = edge >= 0 && edge < static_cast<int>(std::size(kEdgeKeywords));
    database.setFieldText(EdgeField, knownEdge ? QLatin1String(kEdgeKeywords[edge]) : QString());
    database.setFieldText(MaterialField, material());
    database.setFieldInt(PointCountField, m_points.size());
    for (int i = 0; i < m_points.size(); ++i)
        database.setFieldPair(FirstPointField + i, m_points[i]->x, m_points[i]->y);
    return database.savePart();
}

double CCustomFinSet::axialLength(int unit) const
{
    // Measured from x = 0 to the root trailing edge only. For the plan (100, 0), (140, 50), (40,
    // 50), (0, 0) this is 100, while axialExtent gives 140 because the tip reaches further aft.
    return m_points.isEmpty() ? 0 : fromMm(m_points.first()->x, unit);
}

int CCustomFinSet::appendDescription(QString &) const
{
    return 0;
}

int CCustomFinSet::appendShapeName(QString &) const
{
    return 0;
}

int CCustomFinSet::appendTipShapeName(QString &) const
{
    return 0;
}

void CCustomFinSet::buildPlanform(QVector<QPointF> &points, int unit) const
{
    // Plan heights start at the body surface, so the body radius is added to count them from the
    // body's axis. Points are appended, and whatever the vector already holds stays.
    const double R = bodyRadius(unit);
    for (const GPoint *point : m_points)
        points.append(QPointF(fromMm(point->x, unit), fromMm(point->y, unit) + R));
}

void CCustomFinSet::trailingEdgeLine(QPointF &tipPoint, QPointF &rootPoint, int unit) const
{
    const double R = bodyRadius(unit);
    // Without two points there is no edge to take, so a line one unit high is made up at the root;
    // its ends stay distinct for callers that need a direction.
    if (m_points.isEmpty()) {
        rootPoint = QPointF(rootChord(unit), R);
        tipPoint = QPointF(rootChord(unit), R + 1);
        return;
    }
    const GPoint *root = m_points[0];
    rootPoint = QPointF(fromMm(root->x, unit), fromMm(root->y, unit) + R);
    if (m_points.size() == 1) {
        tipPoint = rootPoint + QPointF(0, 1);
        return;
    }
    // The first two points of the plan are the ends of the trailing edge, which is why the list
    // must start at the root trailing edge.
    tipPoint = QPointF(fromMm(m_points[1]->x, unit), fromMm(m_points[1]->y, unit) + R);
}

double CCustomFinSet::axialExtent(int unit) const
{
    return fromMm(maxPointX(), unit);
}

bool CCustomFinSet::hasNoCrossedEdges() const
{
    const int n = m_points.size();
    // In a triangle every edge shares a corner with each of the others, so there is no pair to
    // test.
    if (n <= 3)
        return true;
    const int edges = std::min(n, MaxPlanPoints);
    // The modulo makes the last edge run from the last point back to the first, so the root edge
    // is tested as well.
    const auto start = [this, n](int edge) { return m_points[edge % n]; };
    const auto end = [this, n](int edge) { return m_points[(edge + 1) % n]; };
    for (int i = 0; i < edges; ++i) {
        // Steps 2 to n - 2 leave out the edge itself and its two neighbours, which touch it at a
        // shared corner. With 5 points, edge 0 is tested against edges 2 and 3 only.
        for (int step = 2; step <= n - 2; ++step) {
            const int j = (i + step) % n;
            if (j >= edges)
                continue;
            // The pair whose corner point lines up with the other edge's ends is not tested.
            if (end(i)->x == start(j)->x && end(i)->y == end(j)->y)
                continue;
            double crossing[2];
            if (segmentIntersection(start(i)->x, start(i)->y, end(i)->x, end(i)->y, start(j)->x, start(j)->y,
                                    end(j)->x, end(j)->y, crossing))
                return false;
        }
    }
    return true;
}

// Takes over the caller's pointers without cloning, so the caller must not delete them afterwards.
void CCustomFinSet::adoptPoints(const QList<GPoint *> &points)
{
    if (&points == &m_points)
        return;
    for (GPoint *point : m_points) {
        // A point found in both lists is kept, because the new list still refers to it.
        if (!points.contains(point))
            delete point;
    }
    m_points = points;
}

int CCustomFinSet::gridUnit()
{
    // A display unit without a grid row falls back to millimetres, which keeps the index into
    // m_grid in range for the grid getters below.
    const int unit = displayLengthUnit();
    return isGridUnit(unit) ? unit : LengthUnit::Millimeter;
}

double CCustomFinSet::gridStep(const GridSettings &grid, double minMm, double maxMm, double extentMm, double &start,
                               double &end) const
{
    const int unit = gridUnit();
    start = fromMm(minMm, unit);
    end = fromMm(maxMm, unit);
    // Either a round step is worked out from the extent and the wanted count, or the stored size
    // is used as it stands.
    const double step = grid.autoStep ? niceGridStep(fromMm(extentMm, unit), grid.stepCount) : grid.stepSize;
    // With absolute steps the grid's end follows the count, not the plan: a start of 0 with 10
    // steps of 5 ends at 50 whatever the plan's size.
    if (grid.absoluteSteps)
        end = start + grid.stepCount * step;
    return step;
}

double CCustomFinSet::gridStepX(double &start, double &end) const
{
    return gridStep(m_grid[AxisX][gridUnit()], xMin(), xMax(), xExtent(), start, end);
}

double CCustomFinSet::gridStepY(double &start, double &end) const
{
    return gridStep(m_grid[AxisY][gridUnit()], yMin(), yMax(), effectiveSpan(), start, end);
}

double CCustomFinSet::snapSizeX() const
{
    return m_grid[AxisX][gridUnit()].snapSize;
}

double CCustomFinSet::snapSizeY() const
{
    return m_grid[AxisY][gridUnit()].snapSize;
}

bool CCustomFinSet::useAbsoluteGridStepX() const
{
    return m_grid[AxisX][gridUnit()].absoluteSteps;
}

bool CCustomFinSet::useAbsoluteGridStepY() const
{
    return m_grid[AxisY][gridUnit()].absoluteSteps;
}

double CCustomFinSet::maxPointX() const
{
    // Starting from 0 means that an empty plan, or one lying wholly at negative x, gives 0.
    double largest = 0;
    for (const GPoint *point : m_points)
        largest = std::max(largest, point->x);
    return largest;
}

double CCustomFinSet::maxPointY(int unit) const
{
    double largest = 0;
    for (const GPoint *point : m_points)
        largest = std::max(largest, point->y);
    return fromMm(largest, unit);
}

// Cuts the plan with lines parallel to the root, a hundredth of the span apart, and averages their
// chords and quarter-chord positions. For (100, 0), (140, 50), (40, 50), (0, 0) each chord is 100
// and the leading edge averages x = 20, so the results are 100 and 20 + 25 = 45.
bool CCustomFinSet::computeAverageChord(const QList<GPoint *> &points, int count, double spanMm)
{
    count = std::min(count, static_cast<int>(points.size()));
    const double step = spanMm / kChordSteps;
    // Refuses a plan without height, without an edge, or whose first point lies above the span;
    // the stored chord then stays unchanged.
    if (step <= 0 || count < 2 || points[0]->y > spanMm)
        return false;
    const QPointF first(points[0]->x, points[0]->y);
    double chordSum = 0;
    double quarterChordSum = 0;
    int lines = 0;
    // Lines above the tip cross no edge; half a step of slack keeps the tip line itself.
    for (int k = 0; k < kMaxChordLines; ++k) {
        const double y = first.y() + k * step;
        if (y > spanMm + step / 2)
            break;
        const QPointF lineStart(first.x(), y);
        // Any second point at the same height will do: only the direction of the line matters, not
        // its length.
        const QPointF lineEnd(first.x() + 10, y);
        double smallest = 0;
        double largest = 0;
        int crossings = 0;
        // The closing edge from the last point to the first is left out; it is the root, along
        // which the lines run.
        for (int i = 0; i + 1 < count; ++i) {
            const QPointF a(points[i]->x, points[i]->y);
            const QPointF b(points[i + 1]->x, points[i + 1]->y);
            QPointF crossing;
            // The crossing is that of two endless lines, so the box test is needed to drop those
            // beyond the ends of the edge.
            if (!crossingOfLines(lineStart, lineEnd, a, b, crossing)
                || !pointInSegmentBox(a.x(), a.y(), b.x(), b.y(), crossing.x(), crossing.y()))
                continue;
            smallest = crossings == 0 ? crossing.x() : std::min(smallest, crossing.x());
            largest = crossings == 0 ? crossing.x() : std::max(largest, crossing.x());
            ++crossings;
        }
        // A line that meets fewer than two edges has no chord and does not count in the averages.
        if (crossings < 2)
            continue;
        // With more than two crossings, as in a notched plan, the chord runs from the foremost to
        // the rearmost and includes the gaps.
        const double chord = largest - smallest;
        chordSum += chord;
        quarterChordSum += smallest + chord / 4;
        ++lines;
    }
    if (lines == 0)
        return false;
    m_averageChord = roundToDecimals(chordSum / lines, kChordDecimals);
    setQuarterChord(roundToDecimals(quarterChordSum / lines, kQuarterChordDecimals));
    return true;
}

// Finds a trapezoid with the plan's root and span from its average chord and centroid. For (100,
// 0), (140, 50), (40, 50), (0, 0) the chord is 100 and the centroid (70, 25). The front line
// through (20, 25) reaches the tip at x = 40 and the rear line through (120, 25) at 140, so the
// tip chord is 100. The middle line reaches 90, giving a sweep of 90 - 50 = 40.
bool CCustomFinSet::computeEquivalentTrapezoid()
{
    // Copies the pointers only; the points still belong to m_points and must not be deleted
    // through this list.
    const QList<GPoint *> points = m_points.mid(0, MaxPlanPoints);
    const double span = maxPointY(LengthUnit::Millimeter);
    if (!computeAverageChord(points, points.size(), span))
        return false;
    QVector<QPointF> polygon;
    for (const GPoint *point : points)
        polygon.append(QPointF(point->x, point->y));
    QPointF centroid;
    polygonAreaAndCentroid(polygon, centroid);
    const double halfChord = m_averageChord / 2;
    // The root is taken to run from x = 0 to the first point.
    const double rootX = points[0]->x;
    const QPointF tipLineStart(0, span);
    const QPointF tipLineEnd(1, span);
    QPointF front;
    QPointF rear;
    // If either line never meets the tip line, the earlier trapezoid sizes stay, but the average
    // chord is already updated and the result is still true.
    if (!crossingOfLines(QPointF(0, 0), centroid - QPointF(halfChord, 0), tipLineStart, tipLineEnd, front)
        || !crossingOfLines(QPointF(rootX, 0), centroid + QPointF(halfChord, 0), tipLineStart, tipLineEnd, rear))
        return true;
    const double tipChordMm = std::fabs(rear.x() - front.x());
    m_effectiveTipChord = tipChordMm;
    QPointF midLine;
    const double sweepMm = crossingOfLines(QPointF(rootX / 2, 0), centroid, tipLineStart, tipLineEnd, midLine)
        ? midLine.x() - tipChordMm / 2
        : 0;
    setRootChord(roundToDecimals(rootX, kTrapezoidDecimals));
    setTipChord(roundToDecimals(tipChordMm, kTrapezoidDecimals));
    setSemiSpan(roundToDecimals(span, kTrapezoidDecimals));
    setSweepDistance(roundToDecimals(sweepMm, kTrapezoidDecimals));
    updateMidChordLen();
    return true;
}

void CCustomFinSet::copyPoints(const QList<GPoint *> &from, QList<GPoint *> &to)
{
    // Without this test, deleting the target's points would destroy the source.
    if (&from == &to)
        return;
    // The target must own what it holds, because its old points are deleted and clones take their
    // place.
    deletePoints(to);
    for (const GPoint *point : from)
        to.append(point->clone());
}

// The caller owns the returned copies; points already in its list are deleted first.
int CCustomFinSet::pointsInUnits(QList<GPoint *> &points, int unit) const
{
    copyPoints(m_points, points);
    for (GPoint *point : points) {
        point->x = fromMm(point->x, unit);
        point->y = fromMm(point->y, unit);
    }
    return points.size();
}

int CCustomFinSet::appendPoint(double xMm, double yMm)
{
    // No limit is checked here; the readers that call this stop at MaxPlanPoints themselves.
    m_points.append(new GPoint(xMm, yMm));
    return m_points.size();
}

void CCustomFinSet::deletePoints(QList<GPoint *> &points)
{
    qDeleteAll(points);
    // qDeleteAll leaves the dead pointers in the list, so it must be emptied before anyone uses it
    // again.
    points.clear();
}

void CCustomFinSet::setPointsFromText(const QString &text)
{
    // Empty text keeps the present plan and does not mark the part as changed.
    if (text.isEmpty())
        return;
    deletePoints(m_points);
    const QStringList pieces = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    boundedCount(pieces.size(), MaxPlanPoints, "points");
    for (const QString &piece : pieces) {
        // The limit is tested against points kept, not pieces read, because pieces starting with a
        // comma are skipped and use up no place.
        if (m_points.size() == MaxPlanPoints)
            break;
        const int comma = piece.indexOf(QLatin1Char(','));
        if (comma == 0)
            continue;
        // A piece without a comma sets both coordinates, so "5" becomes (5, 5).
        if (comma < 0) {
            const double value = leadingNumber(piece);
            appendPoint(value, value);
            continue;
        }
        appendPoint(leadingNumber(piece.left(comma)), leadingNumber(piece.mid(comma + 1)));
    }
    markChanged();
}

bool CCustomFinSet::setPointsInUnits(const QList<GPoint *> &points, int unit)
{
    markChanged();
    copyPoints(points, m_points);
    // The conversion works on the part's own copies, so the caller's points keep their unit.
    if (unit != LengthUnit::Millimeter) {
        for (GPoint *point : m_points) {
            point->x = toMm(point->x, unit);
            point->y = toMm(point->y, unit);
        }
    }
    return true;
}

CCustomFinSet::GridSettings CCustomFinSet::gridSettings(int axis, int unit) const
{
    if ((axis != AxisX && axis != AxisY) || !isGridUnit(unit))
        return GridSettings();
    return m_grid[axis][unit];
}

void CCustomFinSet::setGridSettings(int axis, int unit, const GridSettings &settings)
{
    if ((axis == AxisX || axis == AxisY) && isGridUnit(unit))
        m_grid[axis][unit] = settings;
}

// Expects the outline to be built already, as the rounded case walks it.
double CCustomFinSet::finVolume(double areaMm2) const
{
    const double t = thickness();
    switch (tipShapeCode()) {
    case FinEdge::Rounded: {
        // A half-round rim along the exposed edges, from the root trailing edge to the leading edge.
        double perimeterMm = 0;
        const QVector<QPointF> &points = outline();
        for (int i = 0; i < rootLeadingEdgeIndex(); ++i)
            perimeterMm += pointDistance(points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y());
        // The rim is half a circle of radius t / 2 added outside the full plate. With t = 4, an
        // area of 5000 and a perimeter of 200, it is 20000 + 1.5708 * 4 * 200, about 21257 cubic
        // millimetres.
        return t * areaMm2 + QzanConst::halfPi * square(t / 2) * perimeterMm;
    }
    case FinEdge::Airfoil: {
        QVector<QPointF> plan;
        for (const GPoint *point : m_points)
            plan.append(QPointF(point->x, point->y));
        return FinAirfoil::planformFinVolume(FinAirfoil::trapezoidSection(sectionMaxThicknessLocation()), plan, t,
                                             rootEdge(), useConstThickness());
    }
    default:
        return t * areaMm2;
    }
}

void CCustomFinSet::computeMassAndCG(const QPointF &centroid, double areaMm2, bool alsoInertia)
{
    const double finKg = finMaterialMassKg(finVolume(areaMm2), areaMm2, rootEdge());
    const double finsKg = finCount() * finKg;
    double tabKg = 0;
    double tabGyrationMm = 0;
    double tabDistanceMm = 0;
    QPointF set = centroid;
    double totalKg = finsKg;
    if (hasTab() && tabOutline().size() >= 3) {
        QPointF tab;
        const double tabAreaMm2 = polygonAreaAndCentroid(tabOutline(), tab);
        tabKg = finMaterialMassKg(tabAreaMm2 * thickness(), tabAreaMm2, tabLength());
        totalKg += finCount() * tabKg;
        // Mass-weighted mean of fins and tabs: 0.3 kg of fins at x = 70 and 0.1 kg of tabs at x =
        // 50 give x = 65. Zero total mass gives the origin instead of a division by zero.
        set = totalKg > 0 ? (centroid * finsKg + tab * (finCount() * tabKg)) / totalKg : QPointF(0, 0);
        const std::vector<double> flat = FinPlanGeometry::flatPoints(tabOutline());
        tabGyrationMm = polygonSectionProperties(flat.data(), tabOutline().size());
        tabDistanceMm = pointDistance(centroid.x(), centroid.y(), tab.x(), tab.y());
    }
    setCalcMass(totalKg, MassUnit::Kilogram);
    setCalcCG(set.x());
    setSingleFinCentroidX(set.x());
    setSingleFinCentroidY(set.y());
    // Changes the part's stored chords, span and sweep, so a mass calculation is not a read-only
    // step. The result is ignored: without a usable chord the earlier sizes stay.
    computeEquivalentTrapezoid();
    if (alsoInertia) {
        const std::vector<double> flat = FinPlanGeometry::flatPoints(outline());
        // The masses passed are those of one fin and one tab, not of the whole set; without a tab
        // its values are 0.
        storeGyrationRadii(finKg, tabKg, polygonSectionProperties(flat.data(), outline().size()), tabGyrationMm,
                           tabDistanceMm);
    }
}

bool CCustomFinSet::calculateMass(bool alsoInertia)
{
    // When recalculation is off, the general part's calculation runs instead, without inertia
    // whatever was asked for.
    if (!recalculate())
        return CRocketPart::calculateMass(false);
    clearMassResults();
    double areaMm2 = 0;
    // The outline must be built before it is measured, and both come before the mass. Zero
    // thickness or an empty outline skips all this and finishes with zero area on the cleared
    // results.
    if (thickness() > 0 && buildOutline() > 0) {
        QPointF centroid;
        areaMm2 = measureOutline(centroid);
        setXExtent(std::fabs(xMax() - xMin()));
        computeMassAndCG(centroid, areaMm2, alsoInertia);
    }
    return finishMassCalculation(areaMm2);
}
