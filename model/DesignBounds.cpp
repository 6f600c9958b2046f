/*
 * Counts the bounded contents of a design and turns the first count over its limit into a
 * translated message. One table gives each kind its element name, limit and message. Checks made
 * ahead of a change start from what the document holds, add the change, and raise the event count
 * to what flying all simulations again would need. The size of the file is limited separately,
 * while it is written.
 */
#include "model/DesignBounds.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/RegularFile.h"
#include "model/CDesignSimulation.h"
#include "model/COrvexDoc.h"
#include "model/PartTreeWalk.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

struct Bound
{
    DesignBounds::Kind kind;
    const char *element;
    int most;
    // "%1 parts, more than the %2 a design file may hold"
    const char *text;
};

// The order matters, as problem reports the first row exceeded. The macro only marks a text for
// translation, so its context must match the one passed to translate.
const Bound kBounds[] = {
    {DesignBounds::Parts, "part", DesignBounds::MostParts,
     QT_TRANSLATE_NOOP("DesignBounds", "%1 parts, more than the %2 a design file may hold")},
    {DesignBounds::Simulations, "SimulationResults", DesignBounds::MostSimulations,
     QT_TRANSLATE_NOOP("DesignBounds", "%1 simulations, more than the %2 a design file may hold")},
    {DesignBounds::Events, "SimulationEvent", DesignBounds::MostEvents,
     QT_TRANSLATE_NOOP("DesignBounds", "%1 recovery events (the design and each of its simulations hold one for "
                                       "every parachute and streamer), more than the %2 a design file may hold")},
    {DesignBounds::Loadouts, "EngineSet", DesignBounds::MostLoadouts,
     QT_TRANSLATE_NOOP("DesignBounds", "%1 motor loadouts in its simulations, more than the %2 a design file may "
                                       "hold")},
    {DesignBounds::DroppedItems, "CSimulationDroppedItem", DesignBounds::MostDroppedItems,
     QT_TRANSLATE_NOOP("DesignBounds", "%1 dropped pods in its simulations, more than the %2 a design file may "
                                       "hold")},
    {DesignBounds::Markers, "DimensionMarker", DesignBounds::MostMarkers,
     QT_TRANSLATE_NOOP("DesignBounds", "%1 dimension markers, more than the %2 a design file may hold")},
};

// Each kind needs a row in kBounds, because the search result is dereferenced without a test for
// the end.
const Bound &boundOf(DesignBounds::Kind kind)
{
    return *std::find_if(std::begin(kBounds), std::end(kBounds), [kind](const Bound &bound) { return bound.kind == kind; });
}

// Parts, and the recovery devices among them, of the parts' trees.
struct PartCount
{
    int parts = 0;
    int devices = 0;

    // A sign of 1 adds the trees and -1 takes them away, so one count can hold a net change, even
    // a negative one.
    void add(const CRocketPartList &list, int sign)
    {
        parttree::forEach(list, [this, sign](const CRocketPart *part) {
            parts += sign;
            if (part->partType() == PartType::Parachute || part->partType() == PartType::Streamer)
                devices += sign;
        });
    }
};

PartCount designParts(const CRocket &rocket)
{
    PartCount count;
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
        count.add(*list, 1);
    return count;
}

// A simulation flown again takes an event for every recovery device of the design, as the design's
// own list does.
int eventsOnceFlown(int devices, int simulations)
{
    // The 1 is for the design's own list: 2 devices and 3 simulations give 2 * (3 + 1) = 8 events.
    return devices * (simulations + 1);
}

} // namespace

namespace DesignBounds {

const char *elementName(Kind kind)
{
    return boundOf(kind).element;
}

int most(Kind kind)
{
    return boundOf(kind).most;
}

Counts held(const COrvexDoc &document)
{
    const CRocket &rocket = document.rocket();
    Counts counts;
    counts[Parts] = designParts(rocket).parts;
    counts[Simulations] = document.simulations().size();
    // Set before the loop, because each simulation adds its own events to this number.
    counts[Events] = rocket.simulationEventList().size();
    counts[Markers] = rocket.sideViewDims().size() + rocket.baseViewDims().size() + rocket.vertViewDims().size();
    for (const CDesignSimulation *simulation : document.simulations())
        simulation->countBoundedElements(counts);
    return counts;
}

// The text is empty when nothing is over; a count equal to its limit still passes.
QString problem(const Counts &counts)
{
    for (const Bound &bound : kBounds) {
        if (counts[bound.kind] > bound.most)
            return QCoreApplication::translate("DesignBounds", bound.text).arg(counts[bound.kind]).arg(bound.most);
    }
    return QString();
}

QString writeProblem(const COrvexDoc &document)
{
    return problem(held(document));
}

// The recovery devices are counted in parts as well, and both numbers may be negative. With 1
// device in the design, 4 simulations and 2 devices added, the projection is 3 * 5 = 15 events,
// which counts only if more than that are not already held.
QString partsProblem(const COrvexDoc &document, int parts, int recoveryDevices)
{
    Counts counts = held(document);
    const PartCount design = designParts(document.rocket());
    counts[Parts] = design.parts + parts;
    counts[Events] =
        std::max(counts[Events], eventsOnceFlown(design.devices + recoveryDevices, counts[Simulations]));
    return problem(counts);
}

// Must be called before the change is made: the document's own parts are counted too, so removed
// parts must still be in it and added ones not yet.
QString partsProblem(const COrvexDoc &document, const CRocketPartList &added, const CRocketPartList &removed)
{
    PartCount change;
    change.add(added, 1);
    change.add(removed, -1);
    return partsProblem(document, change.parts, change.devices);
}

QString simulationsProblem(const COrvexDoc &document, const QList<const CDesignSimulation *> &added)
{
    Counts counts = held(document);
    for (const CDesignSimulation *simulation : added)
        simulation->countBoundedElements(counts);
    counts[Simulations] += added.size();
    // Uses the number of simulations after the addition, so the line above must come first.
    counts[Events] = std::max(counts[Events], eventsOnceFlown(designParts(document.rocket()).devices,
                                                              counts[Simulations]));
    return problem(counts);
}

int32_t writeWithinBounds(QzanXmlFile &file, const std::function<int32_t()> &writeElement)
{
    file.setMostWrittenText(MostTextLength);
    return file.writeDocument([&file, &writeElement] {
        const int32_t written = writeElement();
        // A failed write keeps its own result; the size is tested only after a successful one, and
        // exactly MostFileBytes passes.
        if (written != QzanResult::Ok || file.writtenBytes() <= MostFileBytes)
            return written;
        file.setErrorString(QCoreApplication::translate("DesignBounds", "The file would be larger than %1, the most "
                                                                       "that is read.")
                                .arg(byteCountText(MostFileBytes)));
        // The cast gives both returns the same type, as the lambda's deduced return type requires.
        return int32_t(QzanResult::OutOfRange);
    });
}

} // namespace DesignBounds
