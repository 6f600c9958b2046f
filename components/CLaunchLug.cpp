#include "components/CLaunchLug.h"

#include "foundation/QzanElementSpecTable.h"
#include "foundation/SolidGeometry.h"
#include "foundation/UnitFormat.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"

#include <iterator>

namespace {

const QzanElementSpec kElements[] = {
    {"OD", QzanElementKind::Element, QzanValueType::Length},
    {"ID", QzanElementKind::Element, QzanValueType::Length},
    {"Len", QzanElementKind::Element, QzanValueType::Length},
    {"FinishCode", QzanElementKind::Element, QzanValueType::Integer},
};

const char *const kDatabaseKey = "LaunchLugDatabase";
constexpr int kPartsDatabaseKind = 9;

// Fields of a launch-lug record after the manufacturer, part number and description.
enum RecordField : int {
    LengthUnitField = 3,
    IDField = 4,
    ODField = 5,
    LengthField = 6,
    MaterialField = 7,
    KnownCGField = 8,
    MassUnitField = 9,
    KnownMassField = 10,
};
constexpr int kWriteDecimals = 4;
constexpr int kReadDecimals = 3;
const CRocketPart::KnownMassFields kKnownMassFields = {LengthUnitField, KnownCGField, MassUnitField, KnownMassField};

} // namespace

const char *const CLaunchLug::kXmlName = "LaunchLug";

const QzanElementSpecTable &CLaunchLug::specTable()
{
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CLaunchLug::CLaunchLug()
{
    initLaunchLug();
}

CLaunchLug::CLaunchLug(CRocket *rocket) : CRocketPartOf(rocket)
{
    initLaunchLug();
}

void CLaunchLug::initLaunchLug()
{
    resetToDefaults(true);
    setPartType(PartType::LaunchLug);
    setName(tr("Launch lug"));
}

QzanElementMember CLaunchLug::ownMember(int index) const
{
    auto *self = const_cast<CLaunchLug *>(this);
    const QzanElementMember members[] = {
        &self->m_od,
        &self->m_id,
        &self->m_len,
        &self->m_finishCode,
    };
    static_assert(std::size(members) == std::size(kElements), "one member per launch lug element");
    return ownEntry(members, index);
}

void CLaunchLug::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

bool CLaunchLug::validate()
{
    CRocketPart::validate();
    const QString od = QStringLiteral("OD");
    checkCondition(m_od > 0, od, tr("The OD must be greater than zero."), 0);
    checkCondition(m_id > 0, QStringLiteral("ID"), tr("The ID must be greater than zero."), 0);
    checkCondition(m_od > m_id, od, tr("The OD must be greater than the ID."), 0);
    checkCondition(m_len > 0, QStringLiteral("Len"), tr("The length must be greater than zero."), 0);
    return !hasValidationErrors();
}

bool CLaunchLug::scaleBy(double factor)
{
    CRocketPart::scaleBy(factor);
    m_id *= factor;
    m_od *= factor;
    m_len *= factor;
    return true;
}

void CLaunchLug::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_finishCode = 0;
    m_od = 0;
    m_id = 0;
    m_len = 0;
}

int CLaunchLug::partsDatabaseKind() const
{
    return kPartsDatabaseKind;
}

bool CLaunchLug::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    const int mm = LengthUnit::Millimeter;
    database.dimensionValue(LengthUnitField, IDField, m_id, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, ODField, m_od, kReadDecimals, mm);
    database.dimensionValue(LengthUnitField, LengthField, m_len, kReadDecimals, mm);
    QString text;
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    readKnownMass(database, kKnownMassFields, kReadDecimals, kReadDecimals);
    return true;
}

bool CLaunchLug::writeDatabaseRecord(CPartsDatabase &database) const
{
    if (!CRocketPart::writeDatabaseRecord(database))
        return false;
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldDouble(IDField, m_id, kWriteDecimals);
    database.setFieldDouble(ODField, m_od, kWriteDecimals);
    database.setFieldDouble(LengthField, m_len, kWriteDecimals);
    database.setFieldText(MaterialField, material());
    writeKnownMass(database, kKnownMassFields, kWriteDecimals);
    return database.savePart();
}

void CLaunchLug::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

double CLaunchLug::axialLength(int unit) const
{
    return len(unit);
}

int CLaunchLug::appendDescription(QString &text) const
{
    const int unit = displayLengthUnit();
    const struct
    {
        double valueMm;
        const char *label;
    } fields[] = {
        {m_od, QT_TRANSLATE_NOOP("CLaunchLug", "OD")},
        {m_id, QT_TRANSLATE_NOOP("CLaunchLug", "ID")},
        {m_len, QT_TRANSLATE_NOOP("CLaunchLug", "Len")},
        {xb(), QT_TRANSLATE_NOOP("CLaunchLug", "Loc")},
    };
    QStringList texts;
    for (const auto &entry : fields) {
        QString field;
        formatLength(field, entry.valueMm, LengthUnit::Millimeter, unit, tr(entry.label), true);
        texts << field;
    }
    text += texts.join(QLatin1String(", ")) + QLatin1String("\r\n");
    return text.size();
}

bool CLaunchLug::calculateMass(bool alsoInertia)
{
    if (recalculate()) {
        const double odM = od(LengthUnit::Meter);
        const double idM = id(LengthUnit::Meter);
        const double lenM = len(LengthUnit::Meter);
        const double paintedM2 = tubeLateralArea(odM, idM, lenM);
        setCalcCG(m_len / 2);
        setCalcMass(materialMassKg(tubeVolume(odM, idM, lenM), paintedM2, lenM), MassUnit::Kilogram);
        setPaintedSurface(paintedM2);
        setWettedSurface(tubeSurfaceArea(odM, idM, lenM));
        if (alsoInertia) {
            setTransverseGyrationRadius(tubeTransverseGyration(odM, idM, lenM));
            setAxialGyrationRadius(tubeAxialGyration(odM, idM));
        }
        // On a body tube the lug's axis lies one lug radius off the tube's surface.
        if (const auto *tube = dynamic_cast<const CBodyTube *>(parentPart(true)))
            setRadialLoc(tube->od() / 2 + m_od / 2);
    }
    return CRocketPart::calculateMass(false);
}

int CLaunchLug::finishCode() const
{
    return m_finishCode;
}

double CLaunchLug::od(int unit) const
{
    return fromMm(m_od, unit);
}

void CLaunchLug::setOD(double value, int unit)
{
    m_od = toMm(value, unit);
    markChanged();
}

double CLaunchLug::id(int unit) const
{
    return fromMm(m_id, unit);
}

void CLaunchLug::setID(double value, int unit)
{
    m_id = toMm(value, unit);
    markChanged();
}

double CLaunchLug::len(int unit) const
{
    return fromMm(m_len, unit);
}

void CLaunchLug::setLen(double value, int unit)
{
    m_len = toMm(value, unit);
    markChanged();
}
