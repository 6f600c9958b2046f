/*
 * Holds the fixed table of record databases and answers lookups in it. Callers either walk the
 * whole table or fetch one entry by its setting key, then use the entry's kind to learn how many
 * leading fields identify a record. The entries are constant and live as long as the program, so
 * the returned pointers need no release.
 */
#include "motors/DatabaseCatalogues.h"

#include <QtGlobal>

#include <iterator>

namespace {

// Marks a title for translation but stores it untranslated; whoever shows it has to translate it
// in the same context.
#define TITLE(text) QT_TRANSLATE_NOOP("QObject", text)

// The order matters to callers that walk the table, so a new merged catalogue belongs before the
// entries of kind Other. Those have a null title, which must be checked for before the title is
// used.
const DatabaseCatalogue kCatalogues[] = {
    {"MaterialsDatabase", "MATERIAL.CSV", DatabaseCatalogue::Material, TITLE("Material")},
    {"BodyTubeDatabase", "BTDATA.CSV", DatabaseCatalogue::Part, TITLE("Body tube")},
    {"NoseConeDatabase", "NCDATA.CSV", DatabaseCatalogue::Part, TITLE("Nose cone")},
    {"TransitionDatabase", "TRDATA.CSV", DatabaseCatalogue::Part, TITLE("Transition")},
    {"LaunchLugDatabase", "LLDATA.CSV", DatabaseCatalogue::Part, TITLE("Launch lug")},
    {"CRingDatabase", "CRDATA.CSV", DatabaseCatalogue::Part, TITLE("Ring")},
    {"ParachuteDatabase", "PCDATA.CSV", DatabaseCatalogue::Part, TITLE("Parachute")},
    {"FinSetDatabase", "FSDATA.CSV", DatabaseCatalogue::Part, TITLE("Fin")},
    {"CustomFinSetDatabase", "CFDATA.CSV", DatabaseCatalogue::Part, TITLE("Freeform fin")},
    {"MassObjectDatabase", "MODATA.CSV", DatabaseCatalogue::Part, TITLE("Mass object")},
    {"StreamerDatabase", "STDATA.CSV", DatabaseCatalogue::Part, TITLE("Streamer")},
    {"BulkheadDatabase", "BHDATA.CSV", DatabaseCatalogue::Part, TITLE("Bulkhead")},
    {"EngineBlockDatabase", "EBDATA.CSV", DatabaseCatalogue::Part, TITLE("Engine block")},
    {"SleeveDatabase", "SLDATA.CSV", DatabaseCatalogue::Part, TITLE("Sleeve")},
    {"TubeCouplerDatabase", "TCDATA.CSV", DatabaseCatalogue::Part, TITLE("Tube coupler")},
    {"TubeFinDatabase", "TFDATA.CSV", DatabaseCatalogue::Part, TITLE("Tube fin")},
    {"RingTailDatabase", "RTDATA.CSV", DatabaseCatalogue::Part, TITLE("Ring tail")},
    {"GraphDatabase", "GRAPHS.CSV", DatabaseCatalogue::Graph, TITLE("Graph types")},
    {"MotorMountDatabase", "MMDATA.CSV", DatabaseCatalogue::Other, nullptr},
    {"EngineDatabase", "OXENGINE.DBS", DatabaseCatalogue::Other, nullptr},
    {"LightDatabase", "GLIGHTS.DBS", DatabaseCatalogue::Other, nullptr},
    {"WindDatabase", "WINDDATA.CSV", DatabaseCatalogue::Other, nullptr},
    {"LaunchSiteDatabase", "SITEDATA.CSV", DatabaseCatalogue::Other, nullptr},
    {"UncertaintyDatabase", "UNCDATA.CSV", DatabaseCatalogue::Other, nullptr},
};

} // namespace

namespace DatabaseCatalogues {

const DatabaseCatalogue *all(std::size_t &count)
{
    // Taken from the array itself, so a new entry is counted without further change.
    count = std::size(kCatalogues);
    return kCatalogues;
}

const DatabaseCatalogue *find(const QString &settingKey)
{
    for (const DatabaseCatalogue &catalogue : kCatalogues) {
        // The comparison is exact and case-sensitive: "FinSetDatabase" is found, "finsetdatabase"
        // gives null.
        if (settingKey == QLatin1String(catalogue.settingKey))
            return &catalogue;
    }
    return nullptr;
}

int matchKeyCount(DatabaseCatalogue::Kind kind)
{
    // Every kind but Material gets 3, Other included. For example, the entry of "SleeveDatabase"
    // is a Part, so its records are matched by three fields.
    return kind == DatabaseCatalogue::Material ? 1 : 3;
}

} // namespace DatabaseCatalogues
