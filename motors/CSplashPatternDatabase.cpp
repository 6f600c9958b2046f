#include "motors/CSplashPatternDatabase.h"

#include <iterator>

namespace {

// Titles of the header line, in field order.
const char *const kColumnTitles[] = {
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

CSplashPatternDatabase::CSplashPatternDatabase()
{
    setAppendOnly();
}

CSplashPatternDatabase::~CSplashPatternDatabase() = default;

bool CSplashPatternDatabase::create()
{
    return createWithTitles(kColumnTitles, int(std::size(kColumnTitles)));
}
