#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class COrvexDoc;
class QzanXmlFile;
class CDesignSimulation;
class CRocketPart;

using CRocketPartList = QList<CRocketPart *>;

// The bounds of a design file, one table for what the program reads and what it writes: the reader
// refuses a file that holds more of a kind (counting its elements by name), an add that would pass
// a bound is refused naming it, and Save writes no file past one. The bounds agree with each other:
// a design at the simulation bound may hold nine recovery devices, whose events the design and
// every simulation hold, and in every simulation the loadouts and dropped pods of the flight
// engine's three bodies of sixteen motors each.
namespace DesignBounds {

enum Kind { Parts, Simulations, Events, Loadouts, DroppedItems, Markers, KindCount };

constexpr int MostParts = 10000;
constexpr int MostSimulations = 1000;
constexpr int MostEvents = 10000;
constexpr int EventsPerSimulation = 9;
static_assert(EventsPerSimulation * (MostSimulations + 1) <= MostEvents, "the design's events and its simulations'");
constexpr int LoadoutsPerSimulation = 3 * 16;
constexpr int MostLoadouts = LoadoutsPerSimulation * MostSimulations;
constexpr int DropsPerSimulation = 3 * 16;
constexpr int MostDroppedItems = DropsPerSimulation * MostSimulations;
constexpr int MostMarkers = 10000;
// The largest design file that is read, clearly above a design at every bound above, and the longest
// text between two of its element tags (an element's value, a tag with its attributes), far above
// any value the program writes.
constexpr qint64 MostFileBytes = qint64(512) * 1024 * 1024;
constexpr int MostTextLength = 1024 * 1024;

// The element the reader counts for a kind ("part" for every part element), and its bound.
const char *elementName(Kind kind);
int most(Kind kind);

// How many of each kind a design holds, or would hold.
struct Counts
{
    std::array<int, KindCount> of{};

    int &operator[](Kind kind) { return of[kind]; }
    int operator[](Kind kind) const { return of[kind]; }
};

// What the design's file holds: its parts, simulations and markers, and the events, loadouts and
// dropped items of the design and its simulations.
Counts held(const COrvexDoc &document);

// The first bound the counts pass, as "10001 parts, more than the 10000 a design file may hold";
// empty when they pass none.
QString problem(const Counts &counts);

// Why the document may not be written: the first bound it passes; empty when it passes none.
QString writeProblem(const COrvexDoc &document);

// Writes the element (a design, a sub-assembly) as its reader reads it back: no value longer than
// MostTextLength as written, and no file past MostFileBytes (the error text names the bound and the
// result is 1031).
int32_t writeWithinBounds(QzanXmlFile &file, const std::function<int32_t()> &writeElement);

// Why the parts, of which recoveryDevices are parachutes or streamers, may not be added to the
// design: the bound the design would pass, now or once its simulations are flown again, when each
// takes an event per recovery device; empty when they may. Negative counts are parts that leave.
QString partsProblem(const COrvexDoc &document, int parts, int recoveryDevices);
// The same for the parts of the added lists' trees, replacing those of the removed ones.
QString partsProblem(const COrvexDoc &document, const CRocketPartList &added, const CRocketPartList &removed = {});

// Why the simulations may not be added to the design; empty when they may.
QString simulationsProblem(const COrvexDoc &document, const QList<const CDesignSimulation *> &added);

} // namespace DesignBounds
