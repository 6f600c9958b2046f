#include "simulation/DesignChecks.h"

#include "foundation/MessageText.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "simulation/CSimulation.h"

#include <QCoreApplication>
#include <QSet>

#include <functional>

namespace {

// Characters of an editor's message a line shows at most, and the items a warning names: a long name
// takes a few lines of its box.
constexpr int kLineLength = 200;
constexpr int kNamedItems = 5;

// Recovery devices keep their checks to their editors: a canopy of no size flies as none.
constexpr int32_t kLeftOut = PartType::Parachute | PartType::Streamer;

QSet<int32_t> recoveryDeviceSerials(CRocket &rocket)
{
    CRocketPartList devices;
    for (int stage = 1; stage <= rocket.stageCount(); ++stage)
        rocket.collectStagePartsToList(stage, devices, PartSelection::RecoveryDevices, false);
    QSet<int32_t> serials;
    for (const CRocketPart *device : qAsConst(devices))
        serials.insert(device->serialNo());
    return serials;
}

// Each event list of the document with its name in a message: the design's, then each simulation's.
void forEachEventList(COrvexDoc &document, const std::function<void(CSimulationEventList &, const QString &)> &visit)
{
    visit(document.rocket().simulationEventList(), QCoreApplication::translate("DesignChecks", "The design's events"));
    for (CDesignSimulation *item : document.simulations()) {
        if (auto *simulation = dynamic_cast<CSimulation *>(item))
            visit(simulation->simulationEvents(), QCoreApplication::translate("DesignChecks", "Simulation \"%1\"")
                                                      .arg(quotedText(simulation->simulationName())));
    }
}

using PartVisit = std::function<void(CRocketPart &)>;

// Every part of every stage of the design.
void forEachPart(CRocket &rocket, const PartVisit &visit)
{
    for (int stage = 1; stage <= rocket.stageCount(); ++stage) {
        CRocketPartList parts;
        rocket.collectStagePartsToList(stage, parts, PartSelection::All, true);
        for (CRocketPart *part : qAsConst(parts))
            visit(*part);
    }
}

// Every part of the trees of the list.
void forEachPart(const CRocketPartList &parts, const PartVisit &visit)
{
    for (CRocketPart *part : parts) {
        visit(*part);
        forEachPart(part->attachedParts(), visit);
    }
}

using PartWalk = std::function<void(const PartVisit &)>;

// The lines of a list, each ended by a line break; empty for none.
QString listLines(const NamedList &list)
{
    return list.isEmpty() ? QString() : list.text() + QLatin1Char('\n');
}

// One line per refusal of the parts walked (refusedPartsText).
QString refusedPartsOf(const PartWalk &walk)
{
    NamedList refused(kNamedItems);
    walk([&refused](CRocketPart &part) {
        if ((part.partType() & kLeftOut) || part.validate())
            return;
        for (const CDataChecker::Entry &entry : part.validationErrors().entries()) {
            if (entry.elementName == QLatin1String("Material"))
                continue;
            if (refused.namesNext())
                refused.add(QStringLiteral("%1: %2").arg(quotedText(part.name()), quotedText(entry.message, kLineLength)));
            else
                refused.addUnnamed();
        }
    });
    return listLines(refused);
}

// One line per count the parts walked held at their bound (boundedCountsText).
QString boundedCountsOf(const PartWalk &walk)
{
    NamedList bounded(kNamedItems);
    walk([&bounded](CRocketPart &part) {
        for (const QString &line : part.boundedCounts()) {
            if (bounded.namesNext())
                bounded.add(quotedText(line, kLineLength));
            else
                bounded.addUnnamed();
        }
    });
    return listLines(bounded);
}

} // namespace

QString refusedPartsText(CRocket &rocket)
{
    return refusedPartsOf([&rocket](const PartVisit &visit) { forEachPart(rocket, visit); });
}

QString boundedCountsText(CRocket &rocket)
{
    return boundedCountsOf([&rocket](const PartVisit &visit) { forEachPart(rocket, visit); });
}

QString refusedIncomingPartsText(const CRocketPartList &parts)
{
    const PartWalk walk = [&parts](const PartVisit &visit) { forEachPart(parts, visit); };
    QStringList problems;
    const QString refused = refusedPartsOf(walk);
    if (!refused.isEmpty())
        problems << QCoreApplication::translate("DesignChecks", "They hold values that their editors refuse:\n%1")
                        .arg(refused);
    const QString bounded = boundedCountsOf(walk);
    if (!bounded.isEmpty())
        problems << QCoreApplication::translate("DesignChecks", "They hold more than a part can:\n%1").arg(bounded);
    return problems.join(QLatin1Char('\n'));
}

QString eventsWithoutDeviceText(COrvexDoc &document)
{
    const QSet<int32_t> devices = recoveryDeviceSerials(document.rocket());
    NamedList events(kNamedItems);
    forEachEventList(document, [&](CSimulationEventList &list, const QString &owner) {
        for (const CSimulationEvent *event : qAsConst(list)) {
            if (devices.contains(event->partSerialNo()))
                continue;
            if (events.namesNext())
                events.add(QCoreApplication::translate("DesignChecks", "%1: the event of part S/N %2")
                               .arg(owner, quotedText(event->partSerialText())));
            else
                events.addUnnamed();
        }
    });
    return listLines(events);
}

void dropEventsWithoutDevice(COrvexDoc &document)
{
    const QSet<int32_t> devices = recoveryDeviceSerials(document.rocket());
    forEachEventList(document, [&](CSimulationEventList &events, const QString &) {
        for (auto it = events.begin(); it != events.end();) {
            if (devices.contains((*it)->partSerialNo())) {
                ++it;
                continue;
            }
            delete *it;
            it = events.erase(it);
        }
    });
}
