/*
 * Looks up a unit kind once in set and keeps its conversion function, so that later conversions
 * between stored and display unit need no further lookup.
 */
#include "foundation/widgets/UIUnitKindBinding.h"

void UIUnitKindBinding::set(int newKind, int newStoredUnit, int newDisplayUnit)
{
    kind = newKind;
    storedUnit = newStoredUnit;
    displayUnit = newDisplayUnit;
    const UnitKindInfo *info = unitKindInfo(newKind);
    if (!info)
        return;
    conversion = info->convert;
    unitName = info->unitName;
    displayTable = info->display;
}

double UIUnitKindBinding::toDisplay(double stored) const
{
    return conversion ? conversion(stored, storedUnit, displayUnit, -1) : stored;
}

double UIUnitKindBinding::toStored(double display) const
{
    // Same function as toDisplay with the units swapped.
    return conversion ? conversion(display, displayUnit, storedUnit, -1) : display;
}
