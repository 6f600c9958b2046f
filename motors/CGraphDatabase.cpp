/*
 * Creates an empty file of graph definitions: the 23 column titles are handed to the base class,
 * which joins them into the header line that replaces whatever the file held before.
 */
#include "motors/CGraphDatabase.h"

#include <iterator>

namespace {

// Titles of the header line, in field order.
const char *const kGraphTitles[] = {
    "Graph name", "X axis",     "X color",    "Y 1",        "Y 1 color", "Y 1 style",  "Y 2",       "Y 2 color",
    "Y 2 style",  "Y 3",        "Y 3 color",  "Y 3 style",  "Y 4",       "Y 4 color",  "Y 4 style", "Reserved 1",
    "Reserved 2", "Reserved 3", "Start code", "Start time", "End code",  "End time",   "Single grid",
};

} // namespace

CGraphDatabase::CGraphDatabase() = default;

CGraphDatabase::~CGraphDatabase() = default;

bool CGraphDatabase::create()
{
    return createWithTitles(kGraphTitles, int(std::size(kGraphTitles)));
}
