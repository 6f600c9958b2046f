#pragma once

#include <cstddef>

// The column layouts of the database grid, as data: which field each column shows, its title, its
// cell kind (COXDatabaseColumn::CellKind), its value type and its value kind.
namespace COXDatabaseLayouts {

// What a cell's text is.
enum ValueType : int { TextValue = 1, RealValue = 2, IntegerValue = 3, YesNoValue = 5 };

// What a value is, in the numbering of UnitKind extended by the grid's choice lists.
enum ValueKind : int {
    LengthKind = 3,
    MassKind = 6,
    ShapeKind = 14,
    DensityUnitKind = 15,
    FixedDimensionKind = 16,
    MaterialKind = 17,
    ConstructionKind = 19,
    PlanShapeKind = 20,
    TipShapeKind = 21,
    SweepModeKind = 22,
    MassObjectKind = 23,
    NoKind = 24,
};

struct ColumnSpec
{
    int field;
    const char *title; // untranslated, context "COXDatabaseTable"
    int cellKind;
    int valueType;
    int valueKind;
    bool sideChoices; // the parachute's number of sides: "0", then "3" to "24"
};

struct Layout
{
    const char *settingKey; // of section "Databases"; null for none
    const ColumnSpec *columns;
    std::size_t count;
    int materialUseField; // the material flag that filters the material choices
    const char *header;   // the column names of a new file of the kind; null for none
    int materialField = -1; // of a kind without columns, the field that names its material
};

// The editable layouts of the parts databases, in the order their kinds are tested; count gets their
// number. Each continues the columns of partsHeadColumns.
const Layout *partsLayouts(std::size_t &count);
// The four columns that every editable parts layout starts with.
const Layout &partsHeadColumns();
const Layout &materialLayout();

// The read-only summaries of the parts databases, in the order their kinds are tested; each
// continues the columns of summaryHeadColumns.
const Layout *summaryLayouts(std::size_t &count);
const Layout &summaryHeadColumns();
const Layout &graphLayout();

// The presets kinds: setting key and the title of the grid's one column.
struct PresetsKind
{
    const char *settingKey;
    const char *title; // untranslated, context "COXDatabaseTable"
};
const PresetsKind *presetsKinds(std::size_t &count);

// The record fields of a graph that hold variable indices.
bool isGraphVariableField(int field);

} // namespace COXDatabaseLayouts
