#pragma once

// How a value is shown in one display unit: decimals and the slider scale of the form binders.
struct UnitDisplaySpec
{
    int decimals;
    double sliderStep;     // value change per slider position; 0: no slider scale
    int pageStep;
    double sliderRangeMin; // a fixed slider range when sliderRangeMax is not 0
    double sliderRangeMax;
};

// The display records of one quantity, one row per unit index.
struct UnitDisplayTable
{
    const UnitDisplaySpec *rows;
    int count;

    // The record of a unit; null for an index outside the table.
    const UnitDisplaySpec *row(int unit) const;
    // The decimals of a unit, or fallback for an index outside the table.
    int decimals(int unit, int fallback) const;
};

namespace UnitDisplayTables {
extern const UnitDisplayTable length;      // rows 0..6 and 7 (g)
extern const UnitDisplayTable fineLength;  // rows 0..6 and 7 (g, for accelerations)
extern const UnitDisplayTable mass;
extern const UnitDisplayTable angle;
extern const UnitDisplayTable velocity;
extern const UnitDisplayTable temperature;
extern const UnitDisplayTable pressure;
extern const UnitDisplayTable force;
extern const UnitDisplayTable noseShape;   // row = nose shape code
extern const UnitDisplayTable plainNumber;
} // namespace UnitDisplayTables
