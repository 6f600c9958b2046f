#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class SimulationDefinition;

// A launch condition or set-up value of a simulation definition that has a range: the set-up's
// binding key, the field's name, the quantity (a UnitKind, or UnitKind::PlainNumber for a number
// without units), the unit it is stored in and its range in that unit.
struct LaunchConditionRange
{
    const char *key;
    const char *label;
    int kind;
    int storedUnit;
    double minimum;
    double maximum;
    double (*value)(const SimulationDefinition &);

    // The field's name, translated.
    QString name() const;
    // Whether the value lies in the range (a value that is no number does not).
    bool holds(double value) const;
};

// A value outside its range.
struct LaunchConditionRefusal
{
    const LaunchConditionRange *range;
    double value;
};

// How a refusal is shown: the unit (-1 for the default: the stored unit, degrees for an angle stored
// in radians) and the value as a field shows it in that unit (none: converted from the stored value).
struct RefusalDisplay
{
    int unit = -1;
    std::optional<double> shownValue;
};
using RefusalDisplayFor = std::function<RefusalDisplay(const LaunchConditionRange &)>;

// Every range, in the order of the set-up's fields.
const std::vector<LaunchConditionRange> &launchConditionRanges();
// The range of a set-up binding key, or null.
const LaunchConditionRange *launchConditionRange(const QString &key);

// The values of the definition outside their ranges, in the order of the ranges.
std::vector<LaunchConditionRefusal> launchConditionRefusals(const SimulationDefinition &definition);
// One line per refusal ("Longitude: 400 Deg. is outside its range, -180 to 180 Deg."); empty when
// every value is in its range.
QString launchConditionRefusalText(const SimulationDefinition &definition, const RefusalDisplayFor &display = {});
QString launchConditionRefusalText(const std::vector<LaunchConditionRefusal> &refusals,
                                   const RefusalDisplayFor &display = {});
