#pragma once

#include "foundation/UnitConversion.h"
#include "foundation/UnitDisplaySpec.h"
#include "foundation/UnitNames.h"

// The quantity a binder shows: it selects the conversion, the unit names, the display records and the
// units offered in the units box.
namespace UnitKind {
enum : int {
    Length = 3,
    FineLength = 4,
    Distance = 5,
    Mass = 6,
    Velocity = 7,
    Temperature = 8,
    Pressure = 9,
    Acceleration = 10,
    Angle = 11,
    Force = 12,
    SvgLength = 13,
    NoseShapeParameter = 14, // the offered "units" are the nose shapes
    PlainNumber = 18,
    None = 24 // the binder's initial kind
};
}

struct UnitKindInfo
{
    static constexpr int maxOfferedUnits = 11;

    int kind;
    UnitConvertFunction convert;    // null: the value is shown as stored
    UnitNameFunction unitName;      // null: no unit names
    const UnitDisplayTable *display; // null: no display records
    int offeredUnits[maxOfferedUnits];
    int offeredCount;

    // The display record of a unit; null when the kind has none for it.
    const UnitDisplaySpec *displaySpec(int unit) const;
};

// The record of a kind; null for the kinds that select nothing.
const UnitKindInfo *unitKindInfo(int kind);
