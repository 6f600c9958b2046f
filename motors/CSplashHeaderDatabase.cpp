/*
 * Creates the run-series header file with fixed column titles; a title's position in the array is
 * its field number, so array and Field enum must change together.
 */
#include "motors/CSplashHeaderDatabase.h"

#include <iterator>

namespace {

// Titles of the header line, in field order.
const char *const kSplashHeaderTitles[] = {
    "Local date",
    "UTC",
    "Engine loadout",
    "Run count",
    "Original design file",
};

} // namespace

CSplashHeaderDatabase::CSplashHeaderDatabase() = default;

CSplashHeaderDatabase::~CSplashHeaderDatabase() = default;

bool CSplashHeaderDatabase::create()
{
    return createWithTitles(kSplashHeaderTitles, int(std::size(kSplashHeaderTitles)));
}
