// Record databases (line-record CSV files): each input read field by field and unit by unit as the
// materials, the motor makers or a parts catalogue, whose records every component class reads.
#include "fuzz/FuzzSupport.h"
#include "foundation/QzanColor.h"
#include "foundation/UnitConversion.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "motors/CEngineVendorDatabase.h"
#include "motors/CMaterialDatabase.h"
#include "motors/CPartsDatabase.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// As in the program, a file is read as one kind of database: the materials, the motor makers or a
// parts catalogue, which the input's length picks, so that the mutations of one seed reach every
// reader while each input pays for one.
constexpr size_t kReaderCount = 3;
// A record holds at most this many fields the readers look at; the rest only cost time.
constexpr int kFieldsRead = 40;
// The fields where a material or catalogue record keeps a unit: units, and the values after them,
// are read there only. Every unit text meets the same parsers at these fields, and reading a unit
// from every field cost more than the rest of the reading (a density unit that does not read is a
// message).
constexpr int kUnitFields[] = {1, 3, 8, 9, 10, 12, 14, 16, 28};

bool isUnitField(int field)
{
    return std::find(std::begin(kUnitFields), std::end(kUnitFields), field) != std::end(kUnitFields);
}

const int32_t kPartTypes[] = {PartType::NoseCone,   PartType::BodyTube,  PartType::Transition,
                              PartType::FinSet,     PartType::LaunchLug, PartType::Ring,
                              PartType::Parachute,  PartType::Streamer,  PartType::MassObject,
                              PartType::CustomFinSet, PartType::TubeFinSet, PartType::RingTail};

// Every typed read of every field of every record, and the unit reads at the unit fields.
void readEveryField(COXDatabase &database)
{
    database.open(true);
    for (int n = 0; n < database.recordCount(); ++n) {
        if (!database.ReadRecord(n, true))
            continue;
        const int fields = qMin(database.fieldCount(), kFieldsRead);
        for (int field = 0; field < fields; ++field) {
            QString text;
            double first = 0, second = 0, value = 0;
            bool flag = false;
            int number = 0, unit = 0;
            char buffer[16];
            QzanColor color;
            database.fieldText(field, text);
            database.fieldPair(field, first, second);
            database.fieldDouble(field, value);
            database.fieldBool(field, flag);
            database.fieldInt(field, number);
            database.fieldFlag(field);
            database.fieldChars(field, buffer, sizeof buffer);
            database.fieldColor(field, color);
            if (!isUnitField(field))
                continue;
            database.densityUnits(field, unit);
            database.linearDensityUnits(field, unit);
            // The values in units read the unit field first and stop where it names no unit, so
            // they are read only after the unit field has read.
            const bool lengthUnit = database.dimensionUnits(field, unit);
            const bool massUnit = database.massUnits(field, unit);
            if (field + 1 < fields && lengthUnit) {
                database.dimensionPair(field, field + 1, first, second, 3, LengthUnit::Inch);
                database.dimensionValue(field, field + 1, value, -1, LengthUnit::Millimeter);
            }
            if (field + 1 < fields && massUnit)
                database.massValue(field, field + 1, value, 2, MassUnit::Ounce);
        }
    }
    database.findRecord(0, QStringLiteral("Balsa"));
}

void readMaterials(const QString &path)
{
    CMaterialDatabase materials;
    materials.setFileName(path);
    readEveryField(materials);
    for (int field : {-1, int(CMaterialDatabase::BodyTubeField), int(CMaterialDatabase::ShockCordField)}) {
        for (int n = materials.beginScan(field, field == CMaterialDatabase::ShockCordField); n >= 0;
             n = materials.nextMatch()) {
            int kind = 0;
            double value = 0;
            materials.density(kind, value);
            materials.fixedDimension(kind, value, LengthUnit::Inch);
        }
    }
    int kind = 0;
    double value = 0;
    materials.densityOf(QStringLiteral("Cardboard"), kind, value);
}

void readVendors(const QString &path)
{
    CEngineVendorDatabase vendors;
    vendors.setFileName(path);
    vendors.buildVendorMap();
    vendors.vendorsMatch(QStringLiteral("Maker X"), QStringLiteral("MX"), false);
}

// A rocket with one part of every kind, made once: building them per input costs more than reading
// the input. Each record is read into parts put back to their defaults first.
struct PartsOfEveryKind
{
    CRocket rocket;
    std::vector<std::unique_ptr<CRocketPart>> parts;

    PartsOfEveryKind()
    {
        for (int32_t type : kPartTypes)
            parts.emplace_back(rocket.createPart(type, false));
    }
};

PartsOfEveryKind &partsOfEveryKind()
{
    static auto *kinds = new PartsOfEveryKind;
    return *kinds;
}

// Each part record read into a part of one kind, whose mass is then computed from it. As in the
// program, a catalogue is read as the catalogue of one kind; the input's length picks the kind too.
void readPartRecords(const QString &path, size_t inputSize)
{
    CPartsDatabase parts(path);
    parts.open(true);
    PartsOfEveryKind &kinds = partsOfEveryKind();
    CRocketPart *part = kinds.parts[inputSize / kReaderCount % kinds.parts.size()].get();
    for (int n = parts.beginScan(); n >= 0; n = parts.nextMatch()) {
        parts.partDescription();
        if (!part)
            continue;
        part->resetToDefaults();
        if (part->readDatabaseRecord(parts, true))
            kinds.rocket.updatePart(part, UpdateStep::Recalculate);
    }
    parts.findPart(QStringLiteral("Acme"), QStringLiteral("HB-T248"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    partsOfEveryKind();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = orvexfuzz::inputFile(data, size, QStringLiteral("DATA.CSV"));
    switch (size % kReaderCount) {
    case 0:
        readMaterials(path);
        break;
    case 1:
        readVendors(path);
        break;
    default:
        readPartRecords(path, size);
        break;
    }
    return 0;
}
