/*
 * Sizes, weighs, describes and draws ring-shaped parts, from centering rings to sleeves and
 * couplers, told apart by m_usageCode. With autosizing on, calculateMass first lets the
 * surroundings set the dimensions: the enclosing tube or transition gives the OD, tubes passing
 * through a centering ring give its holes, and a sleeve takes its ID from its parent tube.
 * computeHoles leaves the search limits in members, collectHoles reads them, and addHole fills
 * m_holes. Mass, template, description and hole iteration read that array, so they reflect the
 * last search.
 */
#include "components/CRing.h"

#include "components/CTransition.h"
#include "foundation/NumericHelpers.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/SolidGeometry.h"
#include "foundation/UnitFormat.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"
#include "svg/QzanCircle.h"
#include "svg/QzanGroup.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// The order must match the member list in ownMember, which is indexed the same way.
const QzanElementSpec kElements[] = {
    {"OD", QzanElementKind::Element, QzanValueType::Length},
    {"ID", QzanElementKind::Element, QzanValueType::Length},
    {"Len", QzanElementKind::Element, QzanValueType::Length},
    {"FinishCode", QzanElementKind::Element, QzanValueType::Integer},
    {"UsageCode", QzanElementKind::Element, QzanValueType::Integer},
    {"AutoSize", QzanElementKind::Element, QzanValueType::None},
};

// One row ties a usage code to its display name, part name suffix, database and kind number. A new
// usage needs a row here, and a case in calculateMass if it is to be autosized.
struct Usage
{
    int32_t code;
    const char *name;
    const char *suffix;
    const char *databaseKey;
    int databaseKind;
};

// QT_TRANSLATE_NOOP just marks the names for translation in the CRing context; appendUsageName
// translates them when they are shown.
const Usage kUsages[] = {
    {RingUsage::CenteringRing, QT_TRANSLATE_NOOP("CRing", "Centering ring"), "-centering", "CRingDatabase", 15},
    {RingUsage::Bulkhead, QT_TRANSLATE_NOOP("CRing", "Bulkhead"), "-bulkhead", "BulkheadDatabase", 16},
    {RingUsage::EngineBlock, QT_TRANSLATE_NOOP("CRing", "Engine block"), "-engineblock", "EngineBlockDatabase", 17},
    {RingUsage::Sleeve, QT_TRANSLATE_NOOP("CRing", "Sleeve"), "-sleeve", "SleeveDatabase", 18},
    {RingUsage::TubeCoupler, QT_TRANSLATE_NOOP("CRing", "Tube coupler"), "-coupler", "TubeCouplerDatabase", 19},
};

// The row of a usage code; null for another code.
const Usage *usageOf(int32_t code)
{
    // Callers must handle the null of an unknown code. Here it leads to a database kind of -1, an
    // empty database name, and no suffix or usage name.
    const auto row = std::find_if(std::begin(kUsages), std::end(kUsages),
                                  [code](const Usage &usage) { return usage.code == code; });
    return row == std::end(kUsages) ? nullptr : row;
}

// Fields of a ring record after the manufacturer, part number and description.
enum RecordField : int {
    // The numbers are positions in a stored record, shared by reading and writing, so they cannot
    // be renumbered without breaking existing databases. Note that the ID comes before the OD.
    LengthUnitField = 3,
    IDField = 4,
    ODField = 5,
    LengthField = 6,
    MaterialField = 7,
    KnownCGField = 8,
    MassUnitField = 9,
    KnownMassField = 10,
    AutoSizeField = 11,
};
constexpr int kWriteDecimals = 4;
constexpr int kReadDecimals = 3;
const CRocketPart::KnownMassFields kKnownMassFields = {LengthUnitField, KnownCGField, MassUnitField, KnownMassField};
// holesArea works in mm² and calculateMass in m²: 314 mm² becomes 0.000314 m².
constexpr double kM2PerMm2 = 1e-6;

const char *const kOutlineGroupId = "NosePlanPoints";
const char *const kDiscId = "ring";
const char *const kHoleGroupId = "holes";

// The printing settings of template pages; white fills nothing.
struct TemplateStyle
{
    QzanColor outline{QStringLiteral("black")};
    QzanColor fill{QStringLiteral("gray")};
    QzanColor holeFill{QStringLiteral("white")};
    double registrationMm = 6.35;

    // Without design settings the member initialisers stand. White is turned into no fill after
    // either source has been read, so it applies to the default hole fill as well.
    TemplateStyle()
    {
        if (theDesignSettings) {
            outline = theDesignSettings->templateOutlineColor;
            fill = theDesignSettings->templateFillColor;
            holeFill = theDesignSettings->templateHoleFillColor;
            registrationMm = theDesignSettings->templateRegistrationSize;
        }
        fill.setNoneIfWhite();
        holeFill.setNoneIfWhite();
    }
};

// A cross mark of half arm a at (x, y).
void addCross(QzanPath &path, double x, double y, double a)
{
    // Two strokes of length 2a. The second moveTo lifts the pen, so no line joins them.
    path.moveTo(x - a, y, true);
    path.lineTo(x + a, y, true);
    path.moveTo(x, y - a, true);
    path.lineTo(x, y + a, true);
}

} // namespace

const char *const CRing::kXmlName = "Ring";

const QzanElementSpecTable &CRing::specTable()
{
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CRing::CRing()
{
    initRing();
}

CRing::CRing(CRocket *rocket) : CRocketPartOf(rocket)
{
    initRing();
}

CRing::~CRing() = default;

// Shared by both constructors. resetToDefaults covers the stored elements alone, so the working
// state, meaning the holes, cached neighbours and search limits, has to be cleared here.
void CRing::initRing()
{
    resetToDefaults(true);
    setPartType(PartType::Ring);
    setName(QString());
    m_usageCode = RingUsage::CenteringRing;
    m_holeCount = 0;
    m_holeIndex = 0;
    m_refusedHoles = 0;
    m_neighboursValid = false;
    m_neighbourParent = nullptr;
    m_neighbourList = nullptr;
    m_searchFront = 0;
    m_searchBack = 0;
    m_searchRadius = 0;
    m_offsetX = 0;
    m_offsetY = 0;
}

QzanElementMember CRing::ownMember(int index) const
{
    auto *self = const_cast<CRing *>(this);
    const QzanElementMember members[] = {
        &self->m_od, &self->m_id, &self->m_len, &self->m_finishCode, &self->m_usageCode, &self->m_autoSize,
    };
    // Compares the counts, not the order: two swapped members would compile and exchange their
    // values.
    static_assert(std::size(members) == std::size(kElements), "one member per ring element");
    return ownEntry(members, index);
}

// Replaces the text: a bulkhead gives "Ring-bulkhead", an unknown usage code plain "Ring".
void CRing::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
    if (const Usage *usage = usageOf(m_usageCode))
        text += QLatin1String(usage->suffix);
}

bool CRing::validate()
{
    CRocketPart::validate();
    const QString od = QStringLiteral("OD");
    checkCondition(m_od > 0, od, tr("The OD must be greater than zero."), 0);
    checkCondition(m_od > m_id, od, tr("The OD must be greater than the ID."), 0);
    // Chooses the wording of the message; the test on m_len is the same for each usage.
    const bool isDisc = m_usageCode == RingUsage::CenteringRing || m_usageCode == RingUsage::Bulkhead
        || m_usageCode == RingUsage::EngineBlock;
    const QString lenMessage =
        isDisc ? tr("The thickness must be greater than zero.") : tr("The length must be greater than zero.");
    checkCondition(m_len > 0, QStringLiteral("Len"), lenMessage, 0);
    // The count comes from the last computeHoles. A refused tube is not stored, so two refused
    // tubes on one axis count as two.
    checkCondition(m_refusedHoles == 0, QStringLiteral("ID"),
                   tr("%1 inner tubes pass through the ring beyond the %2 holes it can hold; they have no holes.")
                       .arg(m_refusedHoles)
                       .arg(MaxHoles),
                   0);
    return !hasValidationErrors();
}

// The page is sized in physical units and the viewbox in drawing units, M to each physical one: an
// OD of 50 with M = 10 gives a 500 by 500 box with its centre at 250. A null page from the base is
// passed on as it is.
std::unique_ptr<QzanSvg> CRing::createTemplateSvg()
{
    std::unique_ptr<QzanSvg> page = CRocketPart::createTemplateSvg();
    if (!page)
        return page;
    const int unit = oxTemplateUnits();
    const double M = templateUnitMultiplier();
    const double D = od(unit);
    page->setX(0, templateUnits());
    page->setY(0, templateUnits());
    page->setWidth(D, templateUnits());
    page->setHeight(D, templateUnits());
    page->setViewbox(0, 0, D * M, D * M);
    const double c = D * M / 2;

    const TemplateStyle style;
    QzanGroup *group = page->createNamedGroup(QLatin1String(kOutlineGroupId));
    group->setStroke(style.outline);
    group->setFill(style.fill);
    group->getStrokeWidth().setValueSet(false);
    group->createNamedCircle(QLatin1String(kDiscId), c, c, c);

    // SVG paints in document order, so the disc comes first, then the holes, then the crosses.
    // Creating this group before the cross path keeps the marks visible over the holes.
    QzanGroup *holes = group->createNamedGroup(QLatin1String(kHoleGroupId));
    holes->setStroke(style.outline);
    holes->setFill(style.holeFill);
    holes->getStrokeWidth().setValueSet(false);

    // Half the registration size in drawing units, because addCross takes the half arm.
    const double a = fromMm(style.registrationMm, unit) * M / 2;
    QzanPath *crosses = group->createPath();
    crosses->setFill(QzanColor(QStringLiteral("none")));
    addCross(*crosses, c, c, a);

    if (m_usageCode == RingUsage::CenteringRing) {
        // Hole centres are found in the rocket's cross-section; the ring's own centre is the origin.
        const double ringX = fromMm(m_offsetX, unit);
        const double ringY = fromMm(m_offsetY, unit);
        DrilledHole hole;
        for (int index = 0; holeAt(index, hole, unit); ++index) {
            // Subtracting the ring's own offset puts the hole relative to the disc. A ring 10 mm
            // off the rocket's axis with a tube at 14 mm gets its hole 4 mm from the centre.
            const double x = c + (hole.x - ringX) * M;
            const double y = c + (hole.y - ringY) * M;
            holes->createCircleAt(x, y, hole.diameter * M / 2);
            addCross(*crosses, x, y, a);
        }
    } else if (m_id != 0) {
        holes->createCircleAt(c, c, id(unit) * M / 2);
    }
    return page;
}

// Holes found earlier are not scaled; with autosizing a centering ring finds them again at its
// next recalculation, which may also replace the scaled OD and ID.
bool CRing::scaleBy(double factor)
{
    CRocketPart::scaleBy(factor);
    m_od *= factor;
    m_id *= factor;
    m_len *= factor;
    return true;
}

// The usage goes back to centering ring, so another usage must be set after the reset.
void CRing::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_od = 0;
    m_id = 0;
    m_len = 0;
    m_finishCode = 0;
    m_usageCode = RingUsage::CenteringRing;
    m_autoSize = true;
}

// -1 stands for a usage code without a row in kUsages.
int CRing::partsDatabaseKind() const
{
    const Usage *usage = usageOf(m_usageCode);
    return usage ? usage->databaseKind : -1;
}

bool CRing::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    QString text;
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    const int mm = LengthUnit::Millimeter;
    database.dimensionValue(LengthUnitField, IDField, m_id, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, ODField, m_od, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, LengthField, m_len, kReadDecimals, mm);
    readKnownMass(database, kKnownMassFields, kReadDecimals, kReadDecimals);
    // A non-zero flag means on, and a missing field keeps the present setting. With autosizing on,
    // the diameters just read can be replaced at the next recalculation.
    int autoSizeFlag = 0;
    if (database.fieldInt(AutoSizeField, autoSizeFlag))
        m_autoSize = autoSizeFlag != 0;
    return true;
}

bool CRing::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    // The members are in millimetres and go out unconverted, so the record must name that unit;
    // readDatabaseRecord converts by this field.
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldDouble(IDField, m_id, kWriteDecimals);
    database.setFieldDouble(ODField, m_od, kWriteDecimals);
    database.setFieldDouble(LengthField, m_len, kWriteDecimals);
    database.setFieldText(MaterialField, material());
    writeKnownMass(database, kKnownMassFields, kWriteDecimals);
    database.setFieldInt(AutoSizeField, m_autoSize ? 1 : 0);
    return database.savePart();
}

void CRing::databaseFileName(QString &text) const
{
    const Usage *usage = usageOf(m_usageCode);
    text = usage ? programDatabaseName(usage->databaseKey) : QString();
}

double CRing::axialLength(int unit) const
{
    return len(unit);
}

int CRing::appendDescription(QString &text) const
{
    const int unit = displayLengthUnit();
    appendUsageName(text);
    QString field;
    formatLength(field, m_od, LengthUnit::Millimeter, unit, tr("OD"), true);
    text += field + QLatin1String(", ");
    // With exactly one hole, calculateMass has already put its diameter in m_id, so the ring is
    // described by its ID. Several holes are listed one by one instead.
    if (m_autoSize && m_holeCount != 1) {
        DrilledHole hole;
        for (int index = 0; holeAt(index, hole, unit); ++index) {
            // holeAt has already converted the diameter to the display unit, so that unit is given
            // as the source too, unlike the members, which are in millimetres.
            formatLength(field, hole.diameter, unit, unit, tr("Hole #%1").arg(index + 1), true);
            text += field + QLatin1String("\r\n");
        }
    } else if (m_id != 0) {
        formatLength(field, m_id, LengthUnit::Millimeter, unit, tr("ID"), true);
        text += field + QLatin1String(", ");
    }
    formatLength(field, m_len, LengthUnit::Millimeter, unit, tr("Len"), true);
    text += field + QLatin1String("\r\n");
    locationText(text);
    text += QLatin1String("\r\n");
    return text.size();
}

// Sizing must come before the mass, CG and radii, which are all worked out from the resulting OD,
// ID and length. Without Recalculate neither happens, and the stored values stand.
bool CRing::calculateMass(bool alsoInertia)
{
    if (recalculate()) {
        if (m_autoSize) {
            switch (m_usageCode) {
            case RingUsage::CenteringRing:
                computeHoles();
                autoSizeOuterDiameter();
                // The first hole found, not the largest, stands for the ID. The radii of gyration
                // use it, while the mass takes every kept hole into account through holesArea.
                m_id = m_holeCount != 0 ? m_holes[0].diameter : 0;
                break;
            // These usages take just the OD from their surroundings; the ID stays as entered.
            case RingUsage::Bulkhead:
            case RingUsage::EngineBlock:
            case RingUsage::TubeCoupler:
                autoSizeOuterDiameter();
                break;
            case RingUsage::Sleeve:
                autoSizeSleeve();
                break;
            default:
                break;
            }
        }
        // Read after the switch, because the sizing methods write m_od and m_id.
        const double odM = od(LengthUnit::Meter);
        const double idM = id(LengthUnit::Meter);
        const double lenM = len(LengthUnit::Meter);
        // Overlapping or oversized holes take away no more than the whole face.
        const double faceM2 = std::max(0.0, circleArea(odM) - holesArea() * kM2PerMm2);
        // A ring of 50 mm OD with one 20 mm hole has a face of 1963.5 - 314.2 = 1649.3 mm²; at 3
        // mm thickness that is about 4.95e-6 m³.
        setCalcMass(materialMassKg(faceM2 * lenM, faceM2, lenM), MassUnit::Kilogram);
        setCalcCG(m_len / 2);
        if (alsoInertia) {
            // A centering ring without holes has an ID of 0 and counts as a solid disc. Otherwise
            // the radii assume one concentric hole, so the place and number of further holes do
            // not enter them.
            const bool solid = m_id == 0;
            setTransverseGyrationRadius(solid ? cylinderTransverseGyration(odM, lenM)
                                              : tubeTransverseGyration(odM, idM, lenM));
            setAxialGyrationRadius(solid ? cylinderAxialGyration(odM) : tubeAxialGyration(odM, idM));
        }
    }
    // The base gets false whatever the caller asked for, since any radii wanted are set above.
    return CRocketPart::calculateMass(false);
}

// The result is in mm². A ring of another usage, or one without autosizing, goes by its ID even if
// m_holes still has entries from an earlier search. Holes are summed as full circles, so an
// overlap counts twice.
double CRing::holesArea() const
{
    if (m_usageCode != RingUsage::CenteringRing || !m_autoSize || m_holeCount == 0)
        return circleArea(m_id);
    double area = 0;
    for (int i = 0; i < m_holeCount; ++i)
        area += circleArea(m_holes[i].diameter);
    return area;
}

int CRing::finishCode() const
{
    return m_finishCode;
}

double CRing::od(int unit) const
{
    return fromMm(m_od, unit);
}

// With autosizing on, a value set here lasts until a recalculation finds an enclosing tube or
// transition.
void CRing::setOD(double value, int unit)
{
    m_od = toMm(value, unit);
    markChanged();
}

double CRing::id(int unit) const
{
    return fromMm(m_id, unit);
}

void CRing::setID(double value, int unit)
{
    m_id = toMm(value, unit);
    markChanged();
}

double CRing::len(int unit) const
{
    return fromMm(m_len, unit);
}

void CRing::setLen(double value, int unit)
{
    m_len = toMm(value, unit);
    markChanged();
}

// firstHole and nextHole share m_holeIndex, so two walks cannot run at once, and computeHoles sets
// it back to 0. The const methods call holeAt with an index of their own and leave a caller's walk
// undisturbed.
bool CRing::firstHole(DrilledHole &hole, int unit)
{
    m_holeIndex = 0;
    return nextHole(hole, unit);
}

bool CRing::nextHole(DrilledHole &hole, int unit)
{
    // At the end the index stays where it is and the caller's hole is left unchanged, so further
    // calls keep returning false.
    if (!holeAt(m_holeIndex, hole, unit))
        return false;
    ++m_holeIndex;
    return true;
}

// Centering ring holes are placed in the rocket's cross-section, not relative to the ring. Other
// usages have at most one hole, concentric and as wide as the ID, reported at (0, 0).
bool CRing::holeAt(int index, DrilledHole &hole, int unit) const
{
    if (m_usageCode == RingUsage::CenteringRing) {
        if (index < 0 || index >= m_holeCount)
            return false;
        const DrilledHole &found = m_holes[index];
        hole = DrilledHole(fromMm(found.x, unit), fromMm(found.y, unit), fromMm(found.diameter, unit));
        return true;
    }
    // The negated test refuses a NaN ID along with zero and negative ones.
    if (index != 0 || !(m_id > 0))
        return false;
    hole = DrilledHole(0, 0, id(unit));
    return true;
}

// Counts what the last computeHoles kept. The single ID hole that holeAt reports for other usages
// is not included.
int CRing::holeCount() const
{
    return m_holeCount;
}

int CRing::appendUsageName(QString &text) const
{
    if (const Usage *usage = usageOf(m_usageCode))
        text += tr(usage->name);
    return text.size();
}

// The old result is cleared before the rocket is looked up, so a ring without a rocket ends with
// no holes instead of stale ones.
void CRing::computeHoles()
{
    m_holeCount = 0;
    m_holeIndex = 0;
    m_refusedHoles = 0;
    CRocket *owner = rocket();
    if (!owner)
        return;
    // Every tube's place is read, found once for all rings of a recalculation.
    const CRocket::StationPass stations(*owner);
    // The station is computed before the extent is asked for. collectHoles takes no arguments and
    // reads the members filled here, so they must be complete before it runs; the pass object
    // above lives to the end of the method and covers that call.
    owner->computeStation(this);
    owner->partExtent(this, m_searchFront, m_searchBack, LengthUnit::Millimeter);
    owner->radialOffsetOf(this, m_offsetX, m_offsetY, LengthUnit::Millimeter);
    m_searchRadius = m_od / 2;
    collectHoles();
}

void CRing::collectHoles()
{
    CRocket *owner = rocket();
    if (!owner)
        return;
    std::vector<const CRocket::TubePlace *> near;
    // Narrows the candidates by axial position; the loop still applies the exact tests to each
    // one.
    owner->tubePlacesNear(m_searchFront, m_searchBack, near);
    for (const CRocket::TubePlace *place : near) {
        // The cast is unchecked and relies on the places holding body tubes.
        const auto *tube = static_cast<const CBodyTube *>(place->tube);
        // Touching ends overlap.
        const bool overlaps = !(m_searchFront > place->back || place->front > m_searchBack);
        // The tube must be narrower than the ring, which leaves out the tube around it, and its
        // axis must lie within the ring's radius. For a 50 mm ring, a 24 mm tube 20 mm off centre
        // counts, since 20 < 25, although its edge reaches 32 mm.
        if (m_od > tube->od() && overlaps && std::hypot(place->x - m_offsetX, place->y - m_offsetY) < m_searchRadius)
            addHole(place->x, place->y, tube->od());
    }
}

void CRing::addHole(double xMm, double yMm, double diameterMm)
{
    // Entries past m_holeCount are leftovers of earlier searches, so the comparison stops here.
    DrilledHole *const end = m_holes.data() + m_holeCount;
    // Tubes on exactly one axis share a hole.
    const auto sameAxis = [xMm, yMm](const DrilledHole &hole) { return hole.x == xMm && hole.y == yMm; };
    DrilledHole *same = std::find_if(m_holes.data(), end, sameAxis);
    if (same != end) {
        // Nested tubes need one hole for the outermost: 18 mm inside 24 mm leaves a single 24 mm
        // hole, whichever is found first.
        same->diameter = std::max(same->diameter, diameterMm);
        return;
    }
    // Tested after the shared axis, so a tube on the axis of a stored hole can still widen it when
    // the array is full.
    if (m_holeCount >= MaxHoles) {
        ++m_refusedHoles;
        return;
    }
    m_holes[m_holeCount++] = DrilledHole(xMm, yMm, diameterMm);
}

// Finds the parts beside the ring's parent and caches their front and back stations in the parts
// themselves. Without force a valid cache is kept as it is, so a caller that needs current
// positions must pass true.
bool CRing::refreshNeighbourExtents(bool force)
{
    if (!force && m_neighboursValid)
        return true;
    // Cleared before the work starts, so that an early return cannot leave an outdated cache
    // marked valid.
    m_neighboursValid = false;
    CRocket *owner = rocket();
    if (!owner)
        return false;
    // The neighbours' stations are read, computed once for all rings of a recalculation.
    const CRocket::StationPass stations(*owner);
    m_neighbourParent = owner->parentOf(this, true);
    CRocketPart *above = m_neighbourParent ? owner->parentOf(m_neighbourParent, false) : nullptr;
    // The parent's siblings are the parts attached to its own parent, or, when it has none, the
    // rocket's list that contains it. A ring without a parent gets a null list and the method
    // fails.
    m_neighbourList = above ? &above->attachedParts()
        : m_neighbourParent ? owner->listContaining(m_neighbourParent)
                            : nullptr;
    if (!m_neighbourList)
        return false;
    // A copy, so that appending the parent does not alter the rocket's own list.
    CRocketPartList parts = *m_neighbourList;
    parts.append(m_neighbourParent);
    for (CRocketPart *part : parts) {
        double front = 0;
        double back = 0;
        owner->partExtent(part, front, back, LengthUnit::Millimeter);
        part->setCachedStations(front, back);
    }
    m_neighboursValid = true;
    return true;
}

// Sets the OD to the inside diameter of the neighbour that surrounds the ring's station. When none
// does, or it is neither a body tube nor a transition, the OD stays as it was.
void CRing::autoSizeOuterDiameter()
{
    // Forced, so that the stations are current. Success also shows that there is a rocket and a
    // list, which the lines below use without testing.
    if (!refreshNeighbourExtents(true))
        return;
    rocket()->computeStation(this);
    const double position = station();
    for (CRocketPart *part : *m_neighbourList) {
        // The range includes the front and excludes the back, so a ring exactly on a joint belongs
        // to one part: between tubes at 0–100 and 100–200, a ring at 100 takes the second.
        if (!(part->cachedFrontStation() <= position && position < part->cachedBackStation()))
            continue;
        if (const auto *tube = dynamic_cast<const CBodyTube *>(part)) {
            m_od = tube->id();
        } else if (auto *transition = dynamic_cast<CTransition *>(part)) {
            // Called before innerDiameterAt, which is then given the distance from the
            // transition's front, not the rocket station. A result that is not finite and positive
            // is ignored, so the OD keeps its value.
            transition->findEquivalentNose();
            const double inside = transition->innerDiameterAt(position - part->cachedFrontStation(),
                                                              LengthUnit::Millimeter);
            if (std::isfinite(inside) && inside > 0)
                m_od = inside;
        }
        // The search ends at the first part containing the station, whether or not it changed the
        // OD.
        return;
    }
}

void CRing::autoSizeSleeve()
{
    if (m_usageCode != RingUsage::Sleeve || !rocket())
        return;
    // The sleeve goes over its parent tube, so the tube's OD becomes its ID with no clearance
    // added: 24.8 mm gives 24.8 mm. The sleeve's own OD is left as entered, and with another kind
    // of parent nothing changes.
    if (const auto *tube = dynamic_cast<const CBodyTube *>(rocket()->parentOf(this, false)))
        m_id = tube->od();
}
