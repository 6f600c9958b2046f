/*
 * Maps a kind code to the functions, display table and units that belong to it. unitKindInfo finds
 * the static record, and displaySpec then follows its table pointer; both answer null when there
 * is nothing to give, so callers must test the result.
 */
#include "foundation/UnitKind.h"

#include "foundation/KeywordNames.h"

namespace {

using namespace UnitDisplayTables;

// offeredUnits holds unit indices in offering order: for Distance, position 1 is unit 4, miles.
// offeredCount must match the listed entries, because the unused ones are 0, itself a valid unit.
const UnitKindInfo kUnitKinds[] = {
    {UnitKind::Length, convertLength, lengthUnitName, &length, {0, 1, 2, 6}, 4},
    {UnitKind::FineLength, convertLength, lengthUnitName, &fineLength, {0, 1, 2, 6}, 4},
    {UnitKind::Distance, convertLength, lengthUnitName, &fineLength, {2, 4, 3}, 3},
    {UnitKind::Mass, convertMass, massUnitName, &mass, {0, 1, 2, 3}, 4},
    {UnitKind::Velocity, convertVelocity, velocityUnitName, &velocity, {0, 1, 2, 3, 4}, 5},
    {UnitKind::Temperature, convertTemperature, temperatureUnitName, &temperature, {0, 1, 2}, 3},
    {UnitKind::Pressure, convertPressure, pressureUnitName, &pressure, {0, 1, 2, 3, 4}, 5},
    {UnitKind::Acceleration, convertAcceleration, accelerationUnitName, &fineLength, {0, 2, 4, 6, 3, 5, 7}, 7},
    {UnitKind::Angle, convertAngle, angleUnitName, &angle, {0, 1}, 2},
    {UnitKind::Force, convertForce, forceUnitName, &force, {0, 1}, 2},
    {UnitKind::SvgLength, nullptr, svgLengthUnitName, nullptr, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11},
    {UnitKind::NoseShapeParameter, nullptr, noseShapeName, &noseShape, {0, 1, 2, 3, 4, 5, 6}, 7},
    {UnitKind::PlainNumber, nullptr, nullptr, &plainNumber, {}, 0},
    {UnitKind::None, nullptr, nullptr, nullptr, {}, 0},
};

} // namespace

const UnitDisplaySpec *UnitKindInfo::displaySpec(int unit) const
{
    return display ? display->row(unit) : nullptr;
}

const UnitKindInfo *unitKindInfo(int kind)
{
    // Searched by code, not indexed, because the codes start at 3 and have gaps.
    for (const UnitKindInfo &info : kUnitKinds) {
        if (info.kind == kind)
            return &info;
    }
    return nullptr;
}
