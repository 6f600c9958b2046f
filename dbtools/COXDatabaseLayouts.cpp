/*
 * Holds the constant tables that describe part, material and graph records as table columns, and
 * hands them out through small accessors. A ColumnSpec ties a field number of the record to a
 * title, a cell kind, a value type and a value kind; a Layout joins a database key with its
 * columns and, for the editable tables, the header line of new files. Field numbers count the
 * header's names from 0, while the specs stand in an order of their own. A field number changed in
 * one place therefore has to be matched in the header text.
 */
#include "dbtools/COXDatabaseLayouts.h"

#include "motors/COXDatabaseColumn.h"
#include "motors/PartRecordLayouts.h"

#include <QtGlobal>

#include <iterator>

namespace COXDatabaseLayouts {
namespace {

constexpr int RO = COXDatabaseColumn::TextCell;
// Also the cell kind of text() columns, so it is the value type, not the cell kind, that tells
// text from numbers.
constexpr int E = COXDatabaseColumn::NumberCell;
constexpr int C = COXDatabaseColumn::ChoiceCell;
constexpr int B = COXDatabaseColumn::FlagCell;

// Editable columns.
constexpr ColumnSpec length(int field, const char *title)
{
    // LengthKind marks the value as a length, which sets these columns apart from the unitless
    // numbers of plainReal().
    return {field, title, E, RealValue, LengthKind, false};
}
constexpr ColumnSpec text(int field, const char *title)
{
    return {field, title, E, TextValue, NoKind, false};
}
constexpr ColumnSpec plainReal(int field, const char *title)
{
    return {field, title, E, RealValue, NoKind, false};
}
constexpr ColumnSpec plainInteger(int field, const char *title)
{
    return {field, title, E, IntegerValue, NoKind, false};
}
constexpr ColumnSpec choice(int field, const char *title, int valueType, int valueKind)
{
    // The value type follows what the record holds: TextValue for unit and material names,
    // IntegerValue for codes such as the nose cone shape.
    return {field, title, C, valueType, valueKind, false};
}
constexpr ColumnSpec material(int field, const char *title)
{
    return choice(field, title, TextValue, MaterialKind);
}
constexpr ColumnSpec flag(int field, const char *title)
{
    return {field, title, B, YesNoValue, NoKind, false};
}
// Read-only columns.
constexpr ColumnSpec shown(int field, const char *title, int valueType, int valueKind)
{
    // The only builder that uses RO; the summary and graph tables are made from it.
    return {field, title, RO, valueType, valueKind, false};
}

// The mass group: units u, mass m, CG c.
#define MASS_GROUP(c, u, m)                                                                                  \
    choice(u, QT_TRANSLATE_NOOP("COXDatabaseTable", "Mass\nUnits"), TextValue, MassKind),                    \
        {m, QT_TRANSLATE_NOOP("COXDatabaseTable", "Mass"), E, RealValue, MassKind, false},                   \
        length(c, QT_TRANSLATE_NOOP("COXDatabaseTable", "CG"))

// Marks a title for translation in the COXDatabaseTable context but leaves the literal
// untranslated, so it can stand in a constant table. The translation has to be looked up where the
// title is shown.
#define TR(text) QT_TRANSLATE_NOOP("COXDatabaseTable", text)

// The four columns common to the parts files. They match the names in PART_HEAD, fields 0 to 3, so
// a part's own fields start at 4.
const ColumnSpec kPartsHead[] = {
    text(PartRecord::Manufacturer, TR("Manufacturer\nname")),
    text(PartRecord::PartNumber, TR("Part\nNumber")),
    text(PartRecord::Description, TR("Part\nDescription")),
    choice(PartRecord::DimensionUnits, TR("Dimension\nunits"), TextValue, LengthKind),
};

// The mass columns are written out instead of using MASS_GROUP because this record has no CG. The
// header's Reserved name, between Material and MassUnits, has no column here.
const ColumnSpec kBodyTube[] = {
    length(BodyTubeRecord::InnerDiameter, TR("ID")),
    length(BodyTubeRecord::OuterDiameter, TR("OD")),
    length(BodyTubeRecord::Length, TR("Length")),
    material(BodyTubeRecord::Material, TR("Material\nname")),
    choice(BodyTubeRecord::MassUnits, TR("Mass\nunits"), TextValue, MassKind),
    {BodyTubeRecord::Mass, TR("Mass"), E, RealValue, MassKind, false},
};

// MASS_GROUP takes its fields in the order CG, units, mass but lays the columns out as units,
// mass, CG. Here CG is field 13, the units 14 and the mass 15, just as the header counts them. The
// base extension comes after the mass in the file, as field 16, but is shown next to the diameter.
const ColumnSpec kNoseCone[] = {
    length(4, TR("Len")),
    length(5, TR("Dia")),
    length(16, TR("Base Ext.\nLength")),
    length(7, TR("Shoulder\nlength")),
    length(8, TR("Shoulder\ndiameter")),
    choice(10, TR("Shape\ncode"), IntegerValue, ShapeKind),
    plainReal(6, TR("Shape\nparam")),
    choice(11, TR("Construction\ntype"), IntegerValue, ConstructionKind),
    length(9, TR("Wall\nthickness")),
    material(12, TR("Material\nname")),
    MASS_GROUP(13, 14, 15),
};

// Shape and its parameter are the last two names of the header, fields 18 and 19, but are shown
// before the material. The front shoulder opens the part's own fields at 4 and 5, yet follows the
// main sizes here.
const ColumnSpec kTransition[] = {
    length(6, TR("Front\nDia.")),
    length(7, TR("Length")),
    length(8, TR("Read\nDia.")),
    length(4, TR("Front\nShoulder Len.")),
    length(5, TR("Front\nShoulder Dia.")),
    length(10, TR("Rear\nShoulder Len.")),
    length(11, TR("Rear\nShoulder Dia.")),
    choice(18, TR("Shape\ncode"), IntegerValue, ShapeKind),
    plainReal(19, TR("Shape\nparam")),
    material(14, TR("Material\nname")),
    choice(13, TR("Construction\ntype"), IntegerValue, ConstructionKind),
    length(12, TR("Wall\nthickness")),
    length(9, TR("Core\ndiameter")),
    MASS_GROUP(15, 16, 17),
};

// Follows the header's order from field 4 to 10, apart from the turn of the mass columns in
// MASS_GROUP.
const ColumnSpec kLaunchLug[] = {
    length(4, TR("Inner Dia.")),
    length(5, TR("Outer Dia.")),
    length(6, TR("Length")),
    material(7, TR("Material")),
    MASS_GROUP(8, 9, 10),
};

// The header goes on after SweepMode, field 12, with five more names from ConstThickness to
// TabDepth, fields 13 to 17. These have no column here, and neither the table nor the header has a
// mass.
const ColumnSpec kFinSet[] = {
    length(4, TR("Root cord\nCr ")),
    length(5, TR("Top cord\nCt")),
    length(6, TR("Semi span\nS")),
    length(7, TR("Sweep Len.\nXr")),
    length(8, TR("Thickness")),
    choice(9, TR("Plan\nshape"), IntegerValue, PlanShapeKind),
    choice(10, TR("Tip\nshape"), IntegerValue, TipShapeKind),
    material(11, TR("Material\nname")),
    choice(12, TR("Sweep\nmode"), IntegerValue, SweepModeKind),
};

// Bulkheads and centering rings.
const ColumnSpec kRing[] = {
    length(4, TR("Inner\nDia.")),
    length(5, TR("Outer\nDia.")),
    length(6, TR("Thickness")),
    material(7, TR("Material\nname")),
    MASS_GROUP(8, 9, 10),
    flag(11, TR("Auto\nsize")),
};

// Engine blocks, sleeves and tube couplers.
const ColumnSpec kInnerTube[] = {
    length(4, TR("Inner\nDia.")),
    length(5, TR("Outer\nDia.")),
    length(6, TR("Length")),
    material(7, TR("Material\nname")),
    MASS_GROUP(8, 9, 10),
    flag(11, TR("Auto\nsize")),
};

// Has a mass but no CG, so the two mass columns are written out by hand.
const ColumnSpec kMassObject[] = {
    text(4, TR("Name")),
    choice(5, TR("Mass\ntype"), IntegerValue, MassObjectKind),
    length(6, TR("Length")),
    material(7, TR("Material\nname")),
    choice(8, TR("Mass\nUnits"), TextValue, MassKind),
    {9, TR("Mass"), E, RealValue, MassKind, false},
};

// The sides column is written out because choice() sets the last member to false and this column
// needs true. In this file the CG follows the mass instead of leading the group, hence
// MASS_GROUP(14, 12, 13). The shroud lines and the canopy have separate material fields, 9 and 11.
const ColumnSpec kParachute[] = {
    {4, TR("Number of\nsides"), C, TextValue, NoKind, true},
    length(5, TR("Canopy\nDia.")),
    length(6, TR("Spill hole\nDia.")),
    plainInteger(7, TR("Shroud line\ncount")),
    length(8, TR("Shroud line\nlength")),
    material(9, TR("Shroud line\nMaterial")),
    length(10, TR("Canopy\nthickness")),
    material(11, TR("Canopy\nMaterial")),
    plainReal(15, TR("Cd")),
    MASS_GROUP(14, 12, 13),
};

const ColumnSpec kStreamer[] = {
    length(4, TR("Length")),
    length(5, TR("Width")),
    length(6, TR("Thickness")),
    plainInteger(7, TR("Streamer\ncount")),
    material(8, TR("Material")),
    MASS_GROUP(9, 10, 11),
};

// The outer diameter is shown first although the header puts ID, field 4, before OD, field 5.
const ColumnSpec kTubeFin[] = {
    length(5, TR("Tube outer\nDia.")),
    length(4, TR("Tube inner\nDia.")),
    length(6, TR("Tube\nLen.")),
    material(7, TR("Material")),
    plainInteger(8, TR("Tube\ncount")),
    MASS_GROUP(9, 10, 11),
};

// Two materials are kept: field 7 for the tube and field 9, which the header places between the
// pylon's thickness and count.
const ColumnSpec kRingTail[] = {
    length(4, TR("Inner\nDia.")),
    length(5, TR("Outer\nDia.")),
    length(6, TR("Length")),
    material(7, TR("Tube\nmaterial")),
    length(8, TR("Pylon\nthickness")),
    material(9, TR("Material")),
    plainInteger(10, TR("Pylon\ncount")),
    MASS_GROUP(11, 12, 13),
};

// The field numbers jump because the header has unnamed places: three after Density put the first
// use flag at 6, and seven after TubeCoupler, field 19, put the fixed dimension at 27. The flags
// run without a gap from 6 to 19.
const ColumnSpec kMaterial[] = {
    text(0, TR("Material\nname")),
    choice(1, TR("Density\nunits"), TextValue, DensityUnitKind),
    {2, TR("Density"), E, RealValue, DensityUnitKind, false},
    choice(27, TR("Fixed\ndimension"), TextValue, FixedDimensionKind),
    choice(28, TR("Fixed dimension\nunits"), TextValue, LengthKind),
    length(29, TR("Fixed dimension\nvalue")),
    flag(6, TR("Rocketry use")),
    flag(7, TR("Body\ntube")),
    flag(8, TR("Fin\nset")),
    flag(9, TR("Launch\nlug")),
    flag(10, TR("Shock\ncord")),
    flag(11, TR("Nose\ncone")),
    flag(12, TR("Parachute")),
    flag(13, TR("Streamer")),
    flag(14, TR("Transition")),
    flag(15, TR("Ring")),
    flag(16, TR("Bulkhead")),
    flag(17, TR("Engine\nblock")),
    flag(18, TR("Sleeve")),
    flag(19, TR("Tube\ncoupler")),
};

// Counts the columns with std::size, so the argument has to be the array itself and not a pointer
// to it.
#define LAYOUT(key, columns, useField, header) {key, columns, std::size(columns), useField, header}
// For a database without grid columns. The material field is passed by number because there is no
// column spec to carry it.
#define EMPTY_LAYOUT(key, useField, header, materialField) {key, nullptr, 0, useField, header, materialField}

// The column names of new files, as the shipped files name them.
#define PART_HEAD "Mfg,PartNo,Description,Units,"
// Gives the order CG, units, mass. Body tubes, mass objects and parachutes differ from it and
// spell out their own names.
#define MASS_HEAD "CG,MassUnits,Mass"

// These two equal the field numbers of the Rocketry use and Body tube flags in kMaterial, so they
// have to change together with that table.
constexpr int kRocketryUse = 6;
constexpr int kBodyTubeUse = 7;

// The adjoining literals form one header line, and PART_HEAD brings its own closing comma.
// Databases with the same fields share a column table: kRing serves bulkheads and centering rings,
// kInnerTube engine blocks, sleeves and couplers. For custom fin sets the 11 is the place of
// Material: Root is field 4, and seven names further on comes Material. Body tubes are the only
// entry with kBodyTubeUse.
const Layout kPartsLayouts[] = {
    LAYOUT("BodyTubeDatabase", kBodyTube, kBodyTubeUse, PART_HEAD "ID,OD,Length,Material,Reserved,MassUnits,Mass"),
    LAYOUT("NoseConeDatabase", kNoseCone, kRocketryUse,
           PART_HEAD "Length,Diameter,ShapeParam,ShoulderLength,ShoulderOD,Wall,Shape,Construction,Material,"
                     MASS_HEAD ",BaseExtension"),
    LAYOUT("TransitionDatabase", kTransition, kRocketryUse,
           PART_HEAD "FrontShoulderLength,FrontShoulderDia,FrontDia,Length,RearDia,CoreDia,RearShoulderLength,"
                     "RearShoulderDia,Wall,Construction,Material," MASS_HEAD ",Shape,ShapeParam"),
    LAYOUT("LaunchLugDatabase", kLaunchLug, kRocketryUse, PART_HEAD "ID,OD,Length,Material," MASS_HEAD),
    LAYOUT("FinSetDatabase", kFinSet, kRocketryUse,
           PART_HEAD "Root,Tip,Span,Sweep,Thickness,Shape,Edge,Material,SweepMode,ConstThickness,MaxThickAt,"
                     "TabOffset,TabLength,TabDepth"),
    EMPTY_LAYOUT("CustomFinSetDatabase", kRocketryUse,
                 PART_HEAD "Root,Tip,Span,Sweep,Thickness,Reserved,Edge,Material,PointCount", 11),
    LAYOUT("BulkheadDatabase", kRing, kRocketryUse, PART_HEAD "ID,OD,Length,Material," MASS_HEAD ",AutoSize"),
    LAYOUT("CRingDatabase", kRing, kRocketryUse, PART_HEAD "ID,OD,Length,Material," MASS_HEAD ",AutoSize"),
    LAYOUT("EngineBlockDatabase", kInnerTube, kRocketryUse, PART_HEAD "ID,OD,Length,Material," MASS_HEAD ",AutoSize"),
    LAYOUT("MassObjectDatabase", kMassObject, kRocketryUse, PART_HEAD "Name,Type,Length,Material,MassUnits,Mass"),
    LAYOUT("ParachuteDatabase", kParachute, kRocketryUse,
           PART_HEAD "Sides,Diameter,SpillHole,Lines,LineLength,LineMaterial,Thickness,Material,MassUnits,Mass,CG,Cd"),
    LAYOUT("StreamerDatabase", kStreamer, kRocketryUse, PART_HEAD "Length,Width,Thickness,Count,Material," MASS_HEAD),
    LAYOUT("SleeveDatabase", kInnerTube, kRocketryUse, PART_HEAD "ID,OD,Length,Material," MASS_HEAD ",AutoSize"),
    LAYOUT("TubeFinDatabase", kTubeFin, kRocketryUse, PART_HEAD "ID,OD,Length,Material,Count," MASS_HEAD),
    LAYOUT("RingTailDatabase", kRingTail, kRocketryUse,
           PART_HEAD "ID,OD,Length,TubeMaterial,PylonThickness,Material,PylonCount," MASS_HEAD),
    LAYOUT("TubeCouplerDatabase", kInnerTube, kRocketryUse, PART_HEAD "ID,OD,Length,Material," MASS_HEAD ",AutoSize"),
};

// The key is null because these columns belong to no single database. The header is spelt out
// since PART_HEAD would leave a comma at the end.
const Layout kPartsHeadLayout = LAYOUT(nullptr, kPartsHead, kRocketryUse, "Mfg,PartNo,Description,Units");
// The runs of commas hold the places of unnamed fields. Dropping one would shift the names after
// it away from the field numbers in kMaterial.
const Layout kMaterialLayout =
    LAYOUT("MaterialsDatabase", kMaterial, kRocketryUse,
           "Name,Units,Density,,,,Rocketry,BodyTube,FinSet,LaunchLug,ShockCord,NoseCone,Parachute,Streamer,"
           "Transition,Ring,Bulkhead,EngineBlock,Sleeve,TubeCoupler,,,,,,,,FixedDimension,FixedUnits,FixedValue");

// The summary tables are read-only and use the same field numbers as the editable ones, so a
// renumbered record has to be changed in both.
const ColumnSpec kSummaryHead[] = {
    shown(PartRecord::Manufacturer, TR("Mfg."), TextValue, NoKind),
    shown(PartRecord::PartNumber, TR("Part No."), TextValue, NoKind),
    shown(PartRecord::Description, TR("Description"), TextValue, NoKind),
};
const ColumnSpec kBodyTubeSummary[] = {
    shown(BodyTubeRecord::InnerDiameter, TR("ID"), RealValue, LengthKind),
    shown(BodyTubeRecord::OuterDiameter, TR("OD"), RealValue, LengthKind),
    shown(BodyTubeRecord::Material, TR("Material"), TextValue, NoKind),
};
// The shape keeps ShapeKind with its integer code, while the material is plain text here and needs
// no MaterialKind.
const ColumnSpec kNoseConeSummary[] = {
    shown(4, TR("Len"), RealValue, LengthKind),
    shown(5, TR("Dia"), RealValue, LengthKind),
    shown(10, TR("Shape"), IntegerValue, ShapeKind),
    shown(12, TR("Material"), TextValue, NoKind),
};
const ColumnSpec kTransitionSummary[] = {
    shown(6, TR("Front Dia."), RealValue, LengthKind),
    shown(7, TR("Length"), RealValue, LengthKind),
    shown(8, TR("Rear Dia."), RealValue, LengthKind),
    shown(14, TR("Material"), TextValue, NoKind),
};
const ColumnSpec kLaunchLugSummary[] = {
    shown(4, TR("Innder Dia."), RealValue, LengthKind),
    shown(5, TR("Outer Dia."), RealValue, LengthKind),
    shown(7, TR("Material"), TextValue, NoKind),
};

// Four of the part databases have a summary of their own. The header is null, as these layouts
// only show records.
const Layout kSummaryLayouts[] = {
    LAYOUT("BodyTubeDatabase", kBodyTubeSummary, kRocketryUse, nullptr),
    LAYOUT("NoseConeDatabase", kNoseConeSummary, kRocketryUse, nullptr),
    LAYOUT("TransitionDatabase", kTransitionSummary, kRocketryUse, nullptr),
    LAYOUT("LaunchLugDatabase", kLaunchLugSummary, kRocketryUse, nullptr),
};
const Layout kSummaryHeadLayout = LAYOUT(nullptr, kSummaryHead, kRocketryUse, nullptr);

// The five integer columns are the axis fields, and the same numbers are listed in
// kGraphVariableFields. A new axis column has to be added to both.
const ColumnSpec kGraph[] = {
    shown(0, TR("Graph name"), TextValue, NoKind),
    shown(1, TR("X axis"), IntegerValue, NoKind),
    shown(3, TR("Y 1"), IntegerValue, NoKind),
    shown(6, TR("Y 2"), IntegerValue, NoKind),
    shown(9, TR("Y 3"), IntegerValue, NoKind),
    shown(12, TR("Y 4"), IntegerValue, NoKind),
};
const Layout kGraphLayout = LAYOUT("GraphDatabase", kGraph, kRocketryUse, nullptr);

const PresetsKind kPresetsKinds[] = {
    {"WindDatabase", TR("Wind preset name")},
    {"LaunchSiteDatabase", TR("Launch site name")},
    {"UncertaintyDatabase", TR("Uncertainty name")},
};

const int kGraphVariableFields[] = {1, 3, 6, 9, 12};

} // namespace

// Returns the first entry of a constant array that lives as long as the program. The caller must
// not free it and must stay below the count, which is overwritten whatever it held before.
const Layout *partsLayouts(std::size_t &count)
{
    count = std::size(kPartsLayouts);
    return kPartsLayouts;
}

const Layout &partsHeadColumns()
{
    return kPartsHeadLayout;
}

const Layout &materialLayout()
{
    return kMaterialLayout;
}

// Used like partsLayouts(), but the count is smaller, so an index into one array does not fit the
// other; entries are matched by key.
const Layout *summaryLayouts(std::size_t &count)
{
    count = std::size(kSummaryLayouts);
    return kSummaryLayouts;
}

const Layout &summaryHeadColumns()
{
    return kSummaryHeadLayout;
}

const Layout &graphLayout()
{
    return kGraphLayout;
}

const PresetsKind *presetsKinds(std::size_t &count)
{
    count = std::size(kPresetsKinds);
    return kPresetsKinds;
}

// True for the X axis and the four Y axes of a graph record. Field 3 gives true, while 0, the
// graph name, and the fields between the axes, such as 4, give false.
bool isGraphVariableField(int field)
{
    for (int variableField : kGraphVariableFields) {
        if (variableField == field)
            return true;
    }
    return false;
}

} // namespace COXDatabaseLayouts
