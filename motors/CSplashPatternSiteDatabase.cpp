/*
 * Creates the per-run launch-site table, which is set to append-only on construction. The titles
 * must keep the order of the Field enum, because a title's position is its column number.
 */
#include "motors/CSplashPatternSiteDatabase.h"

#include <iterator>

namespace {

// Titles of the header line, in field order.
const char *const kSplashSiteTitles[] = {
    "Apogee (m)",
    "Time to apogee (s)",
    "Velocity at landing (m/s)",
    "Max velocity (m/s)",
    "Max acceleration (m/s^2)",
    "dAz (Deg.)",
    "dEl (Deg.)",
    "dWind (dV|dDir per Alt.)",
};

} // namespace

CSplashPatternSiteDatabase::CSplashPatternSiteDatabase()
{
    setAppendOnly();
}

CSplashPatternSiteDatabase::~CSplashPatternSiteDatabase() = default;

bool CSplashPatternSiteDatabase::create()
{
    return createWithTitles(kSplashSiteTitles, int(std::size(kSplashSiteTitles)));
}
