#pragma once

#include "foundation/UnitKind.h"

// The quantity of a number shown by a line-edit or table-cell binder: its kind, the unit of the
// variable, the unit shown, and the kind's conversion, unit names and display records.
struct UIUnitKindBinding
{
    int kind = 0;
    int storedUnit = 0;
    int displayUnit = 0;
    UnitConvertFunction conversion = nullptr;
    UnitNameFunction unitName = nullptr;
    const UnitDisplayTable *displayTable = nullptr;

    // Stores the three ints and takes the kind's functions and display table (null where the kind
    // has none); a kind that selects nothing keeps the earlier ones.
    void set(int newKind, int newStoredUnit, int newDisplayUnit);

    // The stored value in the display unit, and back; unchanged without a conversion.
    double toDisplay(double stored) const;
    double toStored(double display) const;
};
