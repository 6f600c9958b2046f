// CFinSet: element table, defaults, copies and comparison, validation, parts-list description,
// parts-database record and the sweep helpers.

#include "components/CFinSet.h"

#include "foundation/KeywordNames.h"
#include "foundation/NumericHelpers.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/UnitFormat.h"
#include "motors/CPartsDatabase.h"

#include <cmath>
#include <iterator>

namespace {

// The rows pair by position with the members in ownMember, so a new element needs an entry at the
// same place in both lists. FinCount has to stay the first row, because setElementTextAt
// recognises it by the number of base elements alone.
const QzanElementSpec kElements[] = {
    {"FinCount", QzanElementKind::Element, QzanValueType::Integer},
    {"RootChord", QzanElementKind::Element, QzanValueType::Length},
    {"TipChord", QzanElementKind::Element, QzanValueType::Length},
    {"SemiSpan", QzanElementKind::Element, QzanValueType::Length},
    {"MidChordLen", QzanElementKind::Element, QzanValueType::Length},
    {"SweepDistance", QzanElementKind::Element, QzanValueType::Length},
    {"Thickness", QzanElementKind::Element, QzanValueType::Length},
    {"ShapeCode", QzanElementKind::Element, QzanValueType::Integer},
    {"FinishCode", QzanElementKind::Element, QzanValueType::Integer},
    {"TipShapeCode", QzanElementKind::Element, QzanValueType::Integer},
    {"TabLength", QzanElementKind::Element, QzanValueType::Length},
    {"TabDepth", QzanElementKind::Element, QzanValueType::Length},
    {"TabOffset", QzanElementKind::Element, QzanValueType::Length},
    {"SweepMode", QzanElementKind::Element, QzanValueType::Integer},
    {"SweepAngle", QzanElementKind::Element, QzanValueType::Angle},
    {"OrvexXNPerFin", QzanElementKind::Element, QzanValueType::Length},
    {"OrvexRadialXNPerFin", QzanElementKind::Element, QzanValueType::Length},
    {"OrvexCNaPerFin", QzanElementKind::Element, QzanValueType::Number},
    {"TaperRatio", QzanElementKind::Element, QzanValueType::Number},
    {"CantAngle", QzanElementKind::Element, QzanValueType::Angle},
    {"CantPivotPoint", QzanElementKind::Element, QzanValueType::Length},
    {"CantError", QzanElementKind::RuntimeOnly, QzanValueType::Angle},
    {"QuarterChord", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"AR", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"EffectiveSpan", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"XExtent", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"XMin", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"XMax", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"YMin", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"YMax", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"SingleFinArea", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"SingleFinCentroidX", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"SingleFinCentroidY", QzanElementKind::RuntimeOnly, QzanValueType::Length},
    {"UseConstThickness", QzanElementKind::Element, QzanValueType::Integer},
    {"LocMaxThick", QzanElementKind::Element, QzanValueType::Length},
};

const char *const kDatabaseKey = "FinSetDatabase";
constexpr int kPartsDatabaseKind = 8;

// Fields of a fin-set record after the manufacturer, part number and description.
enum RecordField : int {
    // These numbers are the field positions in a stored record and are shared by reading and
    // writing; renumbering one would make existing records read wrongly. The unit in this field
    // goes with the record's lengths, not with the sweep when it is an angle, nor with the
    // location of maximum thickness.
    LengthUnitField = 3,
    RootChordField = 4,
    TipChordField = 5,
    SemiSpanField = 6,
    // Holds a distance or an angle, depending on SweepModeField.
    SweepField = 7,
    ThicknessField = 8,
    ShapeField = 9,
    EdgeField = 10,
    MaterialField = 11,
    SweepModeField = 12,
    ConstThicknessField = 13,
    LocMaxThickField = 14,
    TabOffsetField = 15,
    TabLengthField = 16,
    TabDepthField = 17,
};
constexpr int kWriteDecimals = 4;
// The planform lengths and the thickness are read with this precision, although they are written
// with four decimals; the tab sizes and the thickness location use the finer one.
constexpr int kReadDecimals = 3;
constexpr int kFineReadDecimals = 4;
constexpr int kSweepAngleDecimals = 2;

// The location of the maximum thickness of an airfoil edge, as a fraction of the chord.
constexpr double kLocMaxThickLow = 0.1499;
// The upper bound is inclusive and the lower one exclusive. The lower one lies just under 0.15, so
// that an entered 0.15 passes even if its binary value is slightly smaller.
constexpr double kLocMaxThickHigh = 0.5;

// Edge keywords of a record, by TipShapeCode.
const char *const kEdgeKeywords[] = {"square", "rounded", "airfoil"};

// atan(distance / span) rounded to 2 decimals; 0 without a span.
double sweepAngleOf(double distanceMm, double spanMm)
{
    // The result is in radians, so two decimals are steps of about 0.57 degrees. A distance of 50
    // over a span of 50 gives 0.7854, stored as 0.79. The test for a zero span avoids a division
    // by zero.
    return spanMm != 0 ? roundToDecimals(std::atan(distanceMm / spanMm), kSweepAngleDecimals) : 0;
}

} // namespace

const char *const CFinSet::kXmlName = "FinSet";

const QzanElementSpecTable &CFinSet::specTable()
{
    // Built once, at the first call. The base elements come first, so the base table's count is
    // the index of the first own element.
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CFinSet::CFinSet()
{
    // Although initialise is virtual, this call runs the CFinSet version even when a derived fin
    // set is being built; a derived class has to do its own set-up in its own constructor.
    initialise();
}

CFinSet::CFinSet(CRocket *rocket) : CRocketPartOf(rocket)
{
    initialise();
    // The reset empties the rocket reference; the new part keeps its owner.
    setRocket(rocket);
}

void CFinSet::initialise()
{
    // The reset includes the base class, so it has to come before the type and the name are set.
    resetToDefaults(true);
    setPartType(PartType::FinSet);
    setName(tr("Fin set"));
    // The outlines and the index are not elements of the table, so the reset loop does not reach
    // them and they are cleared here. An index of -1 means that no root leading edge has been
    // found.
    m_outline.clear();
    m_tabOutline.clear();
    m_rootLeadingEdgeIndex = -1;
}

QzanElementMember CFinSet::ownMember(int index) const
{
    // The cast lets one list serve both const readers and code that writes through the pointers,
    // such as resetToDefaults. Callers holding a const fin set must not write through the result.
    auto *self = const_cast<CFinSet *>(this);
    const QzanElementMember members[] = {
        &self->m_finCount,
        &self->m_rootChord,
        &self->m_tipChord,
        &self->m_semiSpan,
        &self->m_midChordLen,
        &self->m_sweepDistance,
        &self->m_thickness,
        &self->m_shapeCode,
        &self->m_finishCode,
        &self->m_tipShapeCode,
        &self->m_tabLength,
        &self->m_tabDepth,
        &self->m_tabOffset,
        &self->m_sweepMode,
        &self->m_sweepAngle,
        &self->m_orvexXNPerFin,
        &self->m_orvexRadialXNPerFin,
        &self->m_orvexCNaPerFin,
        &self->m_taperRatio,
        &self->m_cantAngle,
        &self->m_cantPivotPoint,
        &self->m_cantError,
        &self->m_quarterChord,
        &self->m_aspectRatio,
        &self->m_effectiveSpan,
        &self->m_xExtent,
        &self->m_xMin,
        &self->m_xMax,
        &self->m_yMin,
        &self->m_yMax,
        &self->m_singleFinArea,
        &self->m_singleFinCentroidX,
        &self->m_singleFinCentroidY,
        &self->m_useConstThickness,
        &self->m_locMaxThick,
    };
    // Only the counts are compared; a wrong order or a member of the wrong type for its row is not
    // noticed here.
    static_assert(std::size(members) == std::size(kElements), "one member per fin-set element");
    return ownEntry(members, index);
}

int32_t CFinSet::setElementTextAt(int index, const QString &text)
{
    // FinCount is the first own element.
    if (index == CRocketPart::specTable().count()) {
        // The count goes through boundedCount with MaxFinCount instead of the general conversion,
        // and the current count is passed along. The result is Ok whatever the text was.
        m_finCount = boundedCount(text, m_finCount, MaxFinCount, "fins");
        return QzanResult::Ok;
    }
    return ElementTable::setElementTextAt(index, text);
}

void CFinSet::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

bool CFinSet::validate()
{
    // The base result is not used, and no check ends the method early, so one call covers all the
    // conditions. The answer comes from hasValidationErrors at the end, which takes in the base
    // checks too. A tip chord of 0 is not tested, as a pointed fin has none.
    CRocketPart::validate();
    checkCondition(m_rootChord > 0, QStringLiteral("RootChord"), tr("The root chord length must be greater than zero."),
                   0);
    checkCondition(m_semiSpan > 0, QStringLiteral("SemiSpan"), tr("The fin span must be greater than zero."), 0);
    checkCondition(m_thickness > 0, QStringLiteral("Thickness"), tr("The thickness must be greater than zero."), 0);
    // The member is in radians, while the message speaks of degrees.
    checkCondition(std::fabs(m_cantAngle) <= MostCantRad, QStringLiteral("CantAngle"),
                   tr("The fin cant angle must lie between -89.99 and 89.99 degrees."), 0);
    // The location of maximum thickness matters only for an airfoil edge; with other edges a value
    // out of range is accepted.
    if (m_tipShapeCode == FinEdge::Airfoil)
        checkCondition(m_locMaxThick > kLocMaxThickLow && m_locMaxThick <= kLocMaxThickHigh,
                       QStringLiteral("locMaxThick"),
                       tr("The location of maximum thickness must be between 0.15 to 0.5 only."), 0);
    return !hasValidationErrors();
}

bool CFinSet::scaleBy(double factor)
{
    CRocketPart::scaleBy(factor);
    // The sweep angle is left out because it does not change when span and sweep grow alike: 30
    // over 60 and, doubled, 60 over 120 have the same ratio. LocMaxThick is a fraction of the
    // chord and stays as well.
    for (double *length : {&m_thickness, &m_rootChord, &m_tipChord, &m_semiSpan, &m_sweepDistance, &m_tabOffset,
                           &m_tabLength, &m_tabDepth})
        *length *= factor;
    return true;
}

void CFinSet::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    // The qualified counts limit the loop to the elements of this class, even when the object is a
    // derived fin set with more of them. Each member is cleared according to the pointer type it
    // is listed with, so an element of a further type would need its own branch.
    for (int i = CRocketPart::elementCount(); i < CFinSet::elementCount(); ++i) {
        const QzanElementMember member = ownMember(i);
        if (double *const *value = std::get_if<double *>(&member))
            **value = 0;
        else if (int32_t *const *value = std::get_if<int32_t *>(&member))
            **value = 0;
        else if (bool *const *value = std::get_if<bool *>(&member))
            **value = false;
    }
    // The defaults that are not zero must follow the loop, which would clear them: three fins,
    // sweep given as a distance and the greatest thickness at a quarter of the chord.
    m_finCount = 3;
    m_sweepMode = MeasureType::Distance;
    m_locMaxThick = 0.25;
}

bool CFinSet::lookUpMaterialDimension()
{
    // The base lookup has to run first, since knownDimType and knownDim are read after it. A
    // dimension of another kind leaves the thickness alone, but the method still reports that the
    // material was found.
    const bool found = CRocketPart::lookUpMaterialDimension();
    if (found && knownDimType() == KnownDimType::Thickness)
        m_thickness = knownDim();
    return found;
}

int CFinSet::partsDatabaseKind() const
{
    return kPartsDatabaseKind;
}

void CFinSet::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

bool CFinSet::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    // When the base class cannot read the record, the fin set's own values stay as they were.
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    const int mm = LengthUnit::Millimeter;
    database.dimensionValue(LengthUnitField, RootChordField, m_rootChord, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, TipChordField, m_tipChord, kReadDecimals, mm);
    // The span must be read before the sweep, because both conversions between sweep distance and
    // angle below use it.
    database.dimensionValue(LengthUnitField, SemiSpanField, m_semiSpan, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, ThicknessField, m_thickness, kReadDecimals, mm);
    QString text;
    // The mode has to be known before the sweep field is interpreted. If the record has no mode,
    // the one the fin set already has applies.
    if (database.fieldText(SweepModeField, text))
        m_sweepMode = parseMeasureType(text.trimmed());
    if (m_sweepMode == MeasureType::Distance) {
        // A distance gives the angle as well: 30 mm over a span of 60 mm gives atan(0.5) = 0.4636,
        // stored as 0.46.
        if (database.dimensionValue(LengthUnitField, SweepField, m_sweepDistance, kReadDecimals, mm))
            m_sweepAngle = sweepAngleOf(m_sweepDistance, m_semiSpan);
    } else if (database.fieldDouble(SweepField, m_sweepAngle)) {
        // The angle is taken from the record without a unit conversion and used as radians; the
        // distance follows from it and the span.
        updateSweepDistance();
    }
    if (database.fieldText(ShapeField, text))
        m_shapeCode = parseFinShape(text.trimmed());
    if (database.fieldText(EdgeField, text))
        m_tipShapeCode = parseFinEdge(text.trimmed());
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    int flag = 0;
    if (database.fieldInt(ConstThicknessField, flag))
        setUseConstThickness(flag);
    // A fraction of the chord: no length unit applies.
    double fraction = 0;
    if (database.fieldDouble(LocMaxThickField, fraction))
        m_locMaxThick = roundToDecimals(fraction, kFineReadDecimals);
    database.dimensionValue(LengthUnitField, TabOffsetField, m_tabOffset, kFineReadDecimals, mm);
    database.dimensionValue(LengthUnitField, TabLengthField, m_tabLength, kFineReadDecimals, mm);
    database.dimensionValue(LengthUnitField, TabDepthField, m_tabDepth, kFineReadDecimals, mm);
    return true;
}

bool CFinSet::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    // The members are held in mm, so declaring mm here lets the lengths below be written without
    // conversion.
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldDouble(RootChordField, m_rootChord, kWriteDecimals);
    database.setFieldDouble(TipChordField, m_tipChord, kWriteDecimals);
    database.setFieldDouble(SemiSpanField, m_semiSpan, kWriteDecimals);
    database.setFieldDouble(SweepField, m_sweepDistance, kWriteDecimals);
    database.setFieldDouble(ThicknessField, m_thickness, kWriteDecimals);
    // A shape code other than the elliptical one is recorded as a trapezoid.
    database.setFieldText(ShapeField, QLatin1String(m_shapeCode == FinShape::Elliptical ? "elliptical" : "trapezoid"));
    // The range test protects the array access; a code without a keyword is written as an empty
    // text.
    const bool knownEdge = m_tipShapeCode >= 0 && m_tipShapeCode < static_cast<int>(std::size(kEdgeKeywords));
    database.setFieldText(EdgeField, knownEdge ? QLatin1String(kEdgeKeywords[m_tipShapeCode]) : QString());
    database.setFieldText(MaterialField, material());
    // This must agree with the sweep field above, which gets the distance whatever the fin set's
    // own mode is. A fin set defined by its angle therefore comes back from the record in distance
    // mode, with the angle worked out again.
    database.setFieldInt(SweepModeField, MeasureType::Distance);
    database.setFieldInt(ConstThicknessField, m_useConstThickness ? 1 : 0);
    database.setFieldDouble(LocMaxThickField, m_locMaxThick, kWriteDecimals);
    database.setFieldDouble(TabOffsetField, m_tabOffset, kWriteDecimals);
    database.setFieldDouble(TabLengthField, m_tabLength, kWriteDecimals);
    database.setFieldDouble(TabDepthField, m_tabDepth, kWriteDecimals);
    return database.savePart();
}

double CFinSet::axialLength(int unit) const
{
    // Only the root counts. With a root chord of 100, a tip chord of 50 and a sweep of 80 the tip
    // ends at 130, yet the length is 100; extendToOutline serves callers that need the whole
    // outline.
    return rootChord(unit);
}

void CFinSet::extendToOutline(double &frontMm, double &rearMm) const
{
    // On entry frontMm is the station of the fin set's front, and the rear must be worked out
    // before it is moved. With a front of 500, XMin -10 and XMax 80 the results are 490 and 580;
    // in the other order the rear would come out as 570.
    rearMm = frontMm + m_xMax;
    frontMm += m_xMin;
}

int CFinSet::finishCode() const
{
    return m_finishCode;
}

int CFinSet::appendDescription(QString &text) const
{
    const int unit = displayLengthUnit();
    const int mm = LengthUnit::Millimeter;
    QString field;
    text += tr("Planform: ");
    appendShapeName(text);
    text += QLatin1String(", ");
    // QT_TRANSLATE_NOOP only marks the labels for the translation tools; the translation itself
    // happens in the loop through tr, which must look in the same context, CFinSet.
    const struct
    {
        const char *label;
        double valueMm;
    } lengths[] = {
        {QT_TRANSLATE_NOOP("CFinSet", "Root chord"), m_rootChord},
        {QT_TRANSLATE_NOOP("CFinSet", "Tip chord"), m_tipChord},
        {QT_TRANSLATE_NOOP("CFinSet", "Semi-span"), m_semiSpan},
        {QT_TRANSLATE_NOOP("CFinSet", "Sweep"), m_sweepDistance},
        {QT_TRANSLATE_NOOP("CFinSet", "Mid-Chord"), m_midChordLen},
    };
    for (const auto &length : lengths) {
        // The first entry is recognised by its address, which works only because the loop variable
        // is a reference; a copy would put a comma before the first length.
        if (&length != lengths)
            text += QLatin1String(", ");
        formatLength(field, length.valueMm, mm, unit, tr(length.label), true);
        text += field;
    }
    text += QLatin1String("\r\n");
    text += tr("Misc: \r\n");
    locationText(text);
    formatLength(field, m_thickness, mm, unit, tr("Thickness"), true);
    text += field + QLatin1String("\r\n");
    text += tr("Profile: ");
    appendTipShapeName(text);
    text += QLatin1String("\r\n");
    // This is the length of the whole text, including what the caller had in it before, not the
    // number of characters added.
    return text.size();
}

void CFinSet::updateSweepAngle()
{
    // To be called after the sweep distance or the span has changed; SweepMode is not touched.
    m_sweepAngle = sweepAngleOf(m_sweepDistance, m_semiSpan);
}

void CFinSet::updateSweepDistance()
{
    // The counterpart for a changed angle, in radians. It is not an exact inverse, since
    // updateSweepAngle rounds: a distance of 50 over a span of 50 is stored as 0.79, and tan(0.79)
    // × 50 gives about 50.46. With a span of 0 the distance becomes 0.
    m_sweepDistance = std::tan(m_sweepAngle) * m_semiSpan;
}
