/*
 * Creates the landing table with its column titles, and turns the first four fields of a record
 * back into a landing point.
 */
#include "motors/CSplashPatternDatabase.h"

#include <cmath>
#include <iterator>

namespace {

// Titles of the header line, in field order.
const char *const kSplashPatternTitles[] = {
    "Lon (Deg.)",
    "Lat (Deg.)",
    "Dist (m)",
    "Hdg (Deg.)",
    "dMass (*)",
    "dIxy (*)",
    "dIyy (*)",
    "dIxx (*)",
    "dCG (+)",
    "dCA (*)",
    "dCN (*)",
    "dCP (+)",
    "Engines",
    "Fins",
    "Recovery",
};

} // namespace

bool CSplashPatternDatabase::landingPointOf(const COXDatabase &database, LandingPoint &point)
{
    double values[HeadingField + 1] = {};
    for (int field = LongitudeField; field <= HeadingField; ++field) {
        QString text;
        bool number = false;
        // The flag stays false for a missing field and for text that is no number, such as an
        // empty one; "nan" does convert and is caught by the finite test.
        values[field] = database.fieldText(field, text) ? text.toDouble(&number) : 0;
        if (!number || !std::isfinite(values[field]))
            return false;
    }
    // Assigned only after all four fields have passed, so a false result leaves the caller's point
    // unchanged.
    point = {values[LongitudeField], values[LatitudeField], values[DistanceField], values[HeadingField]};
    return true;
}

CSplashPatternDatabase::CSplashPatternDatabase()
{
    setAppendOnly();
}

CSplashPatternDatabase::~CSplashPatternDatabase() = default;

bool CSplashPatternDatabase::create()
{
    return createWithTitles(kSplashPatternTitles, int(std::size(kSplashPatternTitles)));
}
