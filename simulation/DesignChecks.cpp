#include "simulation/DesignChecks.h"

#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "simulation/CSimulation.h"

#include <QCoreApplication>
#include <QSet>

#include <functional>

namespace {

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
            visit(simulation->simulationEvents(),
                  QCoreApplication::translate("DesignChecks", "Simulation \"%1\"").arg(simulation->simulationName()));
    }
}

// Every part of every stage of the design.
void forEachPart(CRocket &rocket, const std::function<void(CRocketPart &)> &visit)
{
    for (int stage = 1; stage <= rocket.stageCount(); ++stage) {
        CRocketPartList parts;
        rocket.collectStagePartsToList(stage, parts, PartSelection::All, true);
        for (CRocketPart *part : qAsConst(parts))
            visit(*part);
    }
}

} // namespace

QString refusedPartsText(CRocket &rocket)
{
    QString text;
    forEachPart(rocket, [&text](CRocketPart &part) {
        if ((part.partType() & kLeftOut) || part.validate())
            return;
        for (const CDataChecker::Entry &entry : part.validationErrors().entries()) {
            if (entry.elementName != QLatin1String("Material"))
                text += QStringLiteral("%1: %2\n").arg(part.name(), entry.message);
        }
    });
    return text;
}

QString boundedCountsText(CRocket &rocket)
{
    QString text;
    forEachPart(rocket, [&text](CRocketPart &part) {
        for (const QString &line : part.boundedCounts())
            text += line + QLatin1Char('\n');
    });
    return text;
}

QString eventsWithoutDeviceText(COrvexDoc &document)
{
    const QSet<int32_t> devices = recoveryDeviceSerials(document.rocket());
    QString text;
    forEachEventList(document, [&](CSimulationEventList &events, const QString &owner) {
        for (const CSimulationEvent *event : qAsConst(events)) {
            if (!devices.contains(event->partSerialNo()))
                text += QCoreApplication::translate("DesignChecks", "%1: the event of part S/N %2\n")
                            .arg(owner)
                            .arg(event->partSerialNo());
        }
    });
    return text;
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
