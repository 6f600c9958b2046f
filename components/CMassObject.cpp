#include "components/CMassObject.h"

#include "foundation/KeywordNames.h"
#include "foundation/QzanElementSpecTable.h"
#include "motors/CPartsDatabase.h"

namespace {

const QzanElementSpec kElements[] = {
    {"TypeCode", QzanElementKind::Element, QzanValueType::Integer},
    {"Len", QzanElementKind::Element, QzanValueType::Length},
};

const char *const kDatabaseKey = "MassObjectDatabase";
constexpr int kPartsDatabaseKind = 10;

// Fields of a mass-object record after the manufacturer, part number and description.
enum RecordField : int {
    LengthUnitField = 3,
    NameField = 4,
    TypeField = 5,
    LengthField = 6,
    MaterialField = 7,
    MassUnitField = 8,
    MassField = 9,
};
constexpr int kRecordDecimals = 4;

struct TypeKeyword
{
    int32_t code;
    const char *keyword;
};

// The type keywords a record is written with.
const TypeKeyword kTypeKeywords[] = {
    {MassObjectType::General, "general"},
    {MassObjectType::ShockCord, "shockcord"},
};

int32_t typeFromRecord(const QString &text)
{
    for (const TypeKeyword &entry : kTypeKeywords) {
        if (text.compare(QLatin1String(entry.keyword), Qt::CaseInsensitive) == 0)
            return entry.code;
    }
    return parseMassObjectType(text);
}

QString recordKeyword(int32_t code)
{
    for (const TypeKeyword &entry : kTypeKeywords) {
        if (entry.code == code)
            return QLatin1String(entry.keyword);
    }
    return QLatin1String(kTypeKeywords[0].keyword);
}

} // namespace

const char *const CMassObject::kXmlName = "MassObject";

const QzanElementSpecTable &CMassObject::specTable()
{
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CMassObject::CMassObject()
{
    initialise();
}

CMassObject::CMassObject(CRocket *rocket) : CRocketPartOf(rocket)
{
    initialise();
}

void CMassObject::initialise()
{
    resetToDefaults(true);
    setPartType(PartType::MassObject);
    setName(tr("Mass object"));
    setUseKnownCG(true);
}

QzanElementMember CMassObject::ownMember(int index) const
{
    auto *self = const_cast<CMassObject *>(this);
    switch (index - CRocketPart::elementCount()) {
    case 0:
        return &self->m_typeCode;
    case 1:
        return &self->m_len;
    default:
        return {};
    }
}

void CMassObject::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

bool CMassObject::validate()
{
    CRocketPart::validate();
    if (m_typeCode == MassObjectType::ShockCord && !useKnownCG())
        checkCondition(densityType() == DensityType::Linear, QStringLiteral("Density"),
                       tr("A shock cord needs a material with a linear density."), 0);
    return !hasValidationErrors();
}

bool CMassObject::scaleBy(double factor)
{
    CRocketPart::scaleBy(factor);
    m_len *= factor;
    return true;
}

void CMassObject::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_typeCode = MassObjectType::General;
    m_len = 0;
}

double CMassObject::cg(int) const
{
    return 0;
}

int CMassObject::partsDatabaseKind() const
{
    return kPartsDatabaseKind;
}

void CMassObject::databaseFileName(QString &text) const
{
    text = programDatabaseName(kDatabaseKey);
}

bool CMassObject::calculateMass(bool alsoInertia)
{
    if (recalculate()) {
        if (m_typeCode == MassObjectType::ShockCord) {
            // A cord's mass follows from its length only with a mass per length.
            setCalcMass(densityType() == DensityType::Linear ? density() * m_len : 0);
            setCalcCG(0);
        }
        if (alsoInertia) {
            setTransverseGyrationRadius(0);
            setAxialGyrationRadius(0);
        }
    }
    return CRocketPart::calculateMass(false);
}

bool CMassObject::readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord)
{
    if (!CRocketPart::readDatabaseRecord(database, useCurrentRecord))
        return false;
    QString text;
    if (database.fieldText(MaterialField, text))
        changeMaterial(text, true);
    if (database.fieldText(NameField, text))
        setName(text);
    database.dimensionValue(LengthUnitField, LengthField, m_len, kRecordDecimals, LengthUnit::Millimeter);
    if (database.fieldText(TypeField, text))
        m_typeCode = typeFromRecord(text.trimmed());
    double massG = 0;
    if (database.massValue(MassUnitField, MassField, massG, kRecordDecimals, MassUnit::Gram))
        setKnownMass(massG);
    return true;
}

bool CMassObject::writeDatabaseRecord(CPartsDatabase &database) const
{
    CRocketPart::writeDatabaseRecord(database);
    database.setLengthUnits(LengthUnitField, LengthUnit::Millimeter);
    database.setFieldDouble(LengthField, m_len, kRecordDecimals);
    database.setFieldText(NameField, name());
    database.setFieldText(TypeField, recordKeyword(m_typeCode));
    database.setFieldText(MaterialField, material());
    database.setMassUnits(MassUnitField, MassUnit::Gram);
    database.setFieldDouble(MassField, knownMass(), kRecordDecimals);
    return database.savePart();
}

double CMassObject::len(int unit) const
{
    return fromMm(m_len, unit);
}

void CMassObject::setLen(double value, int unit)
{
    m_len = toMm(value, unit);
    markChanged();
}
