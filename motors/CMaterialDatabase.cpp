/*
 * Stores materials as records of a text file, finds them by name or by a filtered scan, and hands
 * a density out in one fixed unit per density kind. Density reads work on the current record, so a
 * lookup or a scan step has to come first. A scan is a cursor kept in members: beginScan() sets
 * the tests and nextMatch() moves on from there. insertSorted() finds a place by name and leaves
 * the writing, with its check for duplicates, to WriteRecord().
 */
#include "motors/CMaterialDatabase.h"

#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"

namespace {

// Stored unit of each density kind, as written into field 1.
const char *const kStoredDensityUnits[] = {"kg/m3", "g/cm2", "g/mm"};

const char kDuplicateMaterial[] = QT_TRANSLATE_NOOP(
    "CMaterialDatabase", "There is already a material in the database with the same name. \n Duplicate material "
                         "records are not allowed.\nPlease select a new  material name.");

// Texts of field 27 for fixed dimension kinds 1 and 2.
const char kThickness[] = "Thickness";
const char kDiameter[] = "Diameter";

} // namespace

CMaterialDatabase::CMaterialDatabase() = default;

CMaterialDatabase::~CMaterialDatabase() = default;

void CMaterialDatabase::setDensityKindUnits(int kind)
{
    // The kind is also the index into kStoredDensityUnits, so the range test must come before the
    // access.
    const bool known = kind >= DensityKind::Bulk && kind <= DensityKind::Linear;
    setFieldText(DensityUnitsField, known ? QLatin1String(kStoredDensityUnits[kind]) : QString());
}

void CMaterialDatabase::setFilterField(int field)
{
    m_filterField = field;
}

bool CMaterialDatabase::density(int &kind, double &value)
{
    QString unitText;
    double stored = 0;
    int densityKind = DensityKind::None;
    int unit = -1;
    if (!fieldText(DensityUnitsField, unitText) || !fieldDouble(DensityField, stored)
        || !parseDensityUnit(unitText.trimmed(), densityKind, unit))
        return false;
    switch (densityKind) {
    case DensityKind::Bulk:
        value = convertDensity(stored, unit, DensityUnit::KilogramPerCubicMeter, -1);
        break;
    case DensityKind::Surface:
        value = convertSurfaceDensity(stored, unit, SurfaceDensityUnit::GramPerSquareCentimeter, -1);
        break;
    default:
        value = convertLinearDensity(stored, unit, LinearDensityUnit::GramPerMillimeter, -1);
        break;
    }
    kind = densityKind;
    return true;
}

bool CMaterialDatabase::densityOf(const QString &name, int &kind, double &value)
{
    // A successful containsValue() leaves the found record current, and that is the record
    // density() then reads.
    return containsValue(NameField, name) && density(kind, value);
}

int CMaterialDatabase::densityKind()
{
    QString unitText;
    if (!fieldText(DensityUnitsField, unitText))
        return DensityKind::Bulk;
    int kind = DensityKind::None;
    int unit = -1;
    if (!parseDensityUnit(unitText.trimmed(), kind, unit))
        showMessage(COXDatabase::tr("Unknown database density units (%1).").arg(unitText));
    return kind;
}

int CMaterialDatabase::filterField() const
{
    return m_filterField;
}

bool CMaterialDatabase::fixedDimension(int &kind, double &value, int lengthUnit)
{
    kind = fixedDimensionKind();
    if (kind == NoFixedDimension) {
        value = 0;
        return false;
    }
    // From here on kind stays set even when the result is false, as happens with an unknown length
    // unit.
    return dimensionValue(FixedDimensionUnitsField, FixedDimensionValueField, value, -1, lengthUnit);
}

int CMaterialDatabase::fixedDimensionKind() const
{
    QString text;
    if (!fieldText(FixedDimensionField, text))
        return NoFixedDimension;
    if (text == QLatin1String(kThickness))
        return Thickness;
    if (text == QLatin1String(kDiameter))
        return Diameter;
    return NoFixedDimension;
}

bool CMaterialDatabase::insertSorted()
{
    // The overwrite flag is ignored: each attempt searches the place afresh, so reload and
    // overwrite lead to the same lookup.
    return writeLocatedRecord([this](bool, bool &replace) { return sortedPosition(replace); });
}

int CMaterialDatabase::sortedPosition(bool &replace)
{
    replace = false;
    if (!prepareRewrite())
        return -1;
    const QString name = writeField(NameField);
    if (recordCount() < 2)
        return 1;
    // The record count stands both for "none found yet" and for "append at the end". The loop goes
    // on past the first larger name, because an equal name further down still wins: with Balsa and
    // Pine on file, Oak gets place 2, while PINE replaces record 2.
    int firstAfter = recordCount();
    for (int n = 1; n < recordCount(); ++n) {
        if (!readRecordForUpdate(n))
            return -1;
        const QString existing = fieldOrEmpty(NameField);
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            replace = true;
            return n;
        }
        if (firstAfter == recordCount() && existing > name)
            firstAfter = n;
    }
    return firstAfter;
}

bool CMaterialDatabase::passesFilter() const
{
    return m_filterField < 0 || fieldFlag(m_filterField);
}

int CMaterialDatabase::beginScan(int filterField, bool linearOnly)
{
    m_filterField = filterField;
    m_linearOnly = linearOnly;
    m_nextScanRecord = 1;
    return nextMatch();
}

int CMaterialDatabase::nextMatch()
{
    // The cursor moves before the tests, so the next call starts behind this record whether it
    // matched or not. Without an index the count is 0 and the scan ends at once, so the file has
    // to be opened beforehand.
    while (m_nextScanRecord < recordCount()) {
        const int n = m_nextScanRecord++;
        if (!ReadRecord(n, true))
            continue;
        if (m_rocketryOnly && !fieldFlag(RocketryUseField))
            continue;
        if (m_linearOnly && densityKind() != DensityKind::Linear)
            continue;
        if (passesFilter())
            return n;
    }
    return -1;
}

bool CMaterialDatabase::WriteRecord(int n, bool replace)
{
    if (!prepareRewrite())
        return false;
    const QString name = writeField(NameField);
    // The comparison is exact here, while sortedPosition() ignores case. The record being replaced
    // is left out, since otherwise a material could not be saved again under its own name.
    for (int i = 1; i < recordCount(); ++i) {
        if (replace && i == n)
            continue;
        if (!readRecordForUpdate(i))
            return false;
        if (fieldCount() > NameField && fieldOrEmpty(NameField) == name) {
            showMessage(tr(kDuplicateMaterial));
            return false;
        }
    }
    return COXDatabase::WriteRecord(n, replace);
}
