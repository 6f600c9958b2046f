/*
 * Turns the recovery events of a simulation into the device lists of the visualizer JSON. Events
 * on stage parts and on pod parts are collected separately, and both paths use recoveryDevice to
 * turn an event and its part into a RecoveryDeviceInfo stored in the stage or pod.
 * addRecoveryDevices then reads such a list, so collecting has to come first; it groups devices by
 * deploy time and writes at most one per group.
 */
#include "reports/visualizerDataExporter.h"

#include "reports/VisualizerScene.h"

#include "components/CParachute.h"
#include "components/CStreamer.h"
#include "foundation/UnitConversion.h"
#include "model/CRocket.h"
#include "model/CSimulationEvent.h"
#include "simulation/CSimulation.h"

#include <QJsonArray>
#include <QSet>

namespace {

// A set, because the collectors test membership once per event.
QSet<int> serialNumbers(const CRocketPartList &parts)
{
    QSet<int> numbers;
    for (const CRocketPart *part : parts)
        numbers.insert(part->serialNo());
    return numbers;
}

// Gives the three channels as space-separated numbers on a 0 to 255 scale. They are not rounded to
// integers: 1, 0.5, 0 becomes "255 127.5 0".
QString colourText(const CRocketPart &part)
{
    double red = 0, green = 0, blue = 0;
    part.diffuseColor().getRgbF(red, green, blue);
    QStringList channels;
    for (const double channel : {red, green, blue})
        channels << QString::number(channel * 255, 'g', 6);
    return channels.join(QLatin1Char(' '));
}

// The device a group of devices opening at one time shows: the opened one of the kind that comes
// first (parachutes before streamers) with the largest size above 0, the first of equal ones.
const RecoveryDeviceInfo *shownDevice(const QList<const RecoveryDeviceInfo *> &group)
{
    // A lone device is shown even if it never opened or has no size; the tests below just settle a
    // choice between several.
    if (group.size() == 1)
        return group.first();
    // Table order is the priority, and each kind names the member its devices are compared by:
    // parachutes by diameter, streamers by length.
    const struct
    {
        int type;
        double RecoveryDeviceInfo::*size;
    } kinds[] = {{RecoveryDeviceInfo::Parachute, &RecoveryDeviceInfo::diameterIn},
                 {RecoveryDeviceInfo::Streamer, &RecoveryDeviceInfo::lengthIn}};
    // A streamer gets its turn only when no parachute qualified, however long it is. Within a kind
    // the strict comparison keeps the earlier of equals: opened parachutes of 12, 18 and 18 inches
    // give the first 18.
    for (const auto &kind : kinds) {
        const RecoveryDeviceInfo *best = nullptr;
        for (const RecoveryDeviceInfo *device : group) {
            if (device->deployed && device->type == kind.type && device->*kind.size > 0
                && (!best || device->*kind.size > best->*kind.size))
                best = device;
        }
        if (best)
            return best;
    }
    // Several devices, none of them opened with a size above 0: the caller writes no entry for
    // this deploy time.
    return nullptr;
}

} // namespace

// Returns false, with device untouched, when the serial number is not found in this rocket or the
// part is neither a parachute nor a streamer. The collectors rely on that to skip other events.
bool visualizerDataExporter::recoveryDevice(const CRocket &rocket, const CSimulationEvent &event,
                                            RecoveryDeviceInfo &device)
{
    const CRocketPart *part = rocket.findBySerialNo(event.partSerialNo());
    if (!part)
        return false;
    if (const auto *parachute = dynamic_cast<const CParachute *>(part)) {
        device.type = RecoveryDeviceInfo::Parachute;
        device.diameterIn = parachute->dia(LengthUnit::Inch);
    } else if (const auto *streamer = dynamic_cast<const CStreamer *>(part)) {
        device.type = RecoveryDeviceInfo::Streamer;
        device.widthIn = streamer->width(LengthUnit::Inch);
        device.lengthIn = streamer->len(LengthUnit::Inch);
    } else {
        return false;
    }
    device.colour = colourText(*part);
    // A recorded time of 0 is exported as -1, so such devices form a group of their own that sorts
    // before the positive times.
    device.deployTimeS = event.deployedAtTime() == 0 ? -1 : event.deployedAtTime();
    device.deployed = event.hasDeployed();
    return true;
}

void visualizerDataExporter::collectStageRecoveryDevices(const CSimulation &simulation, const CRocket &rocket,
                                                         const CRocketPartList &podParts)
{
    // The events are only read: the simulation keeps them for its reports and later exports.
    const QSet<int> inPods = serialNumbers(podParts);
    // Runs across the stages and advances for accepted devices alone, so the numbers within one
    // stage can have gaps: stage 1 may receive 0 and 2 while stage 2 receives 1.
    int index = 0;
    for (const CSimulationEvent *event : simulation.simulationEvents()) {
        const int s = visualizerscene::stageOfSerialNo(rocket, event->partSerialNo());
        RecoveryDeviceInfo device;
        // Pod parts are left to collectPodRecoveryDevices; taking them here too would list them
        // twice. recoveryDevice stands last because it fills device.
        if (s > 0 && !inPods.contains(event->partSerialNo()) && recoveryDevice(rocket, *event, device))
            stage(s).devices.insert(index++, device);
    }
}

// Pods are numbered from 1, and m_podEntries[k - 1] gives the position of pod k in both the pod
// rocket and the pod simulation list. Events are looked up in the pod's own rocket, not the main
// one.
void visualizerDataExporter::collectPodRecoveryDevices(const CSimulation &simulation, const CRocketPartList &podParts)
{
    const QSet<int> inPods = serialNumbers(podParts);
    const auto &rockets = simulation.podRockets();
    const auto &simulations = simulation.podSimulations();
    for (int k = 1; k <= m_podEntries.size(); ++k) {
        const size_t entry = size_t(m_podEntries[k - 1]);
        // The entry has to exist in both lists; otherwise this pod gets no devices and the loop
        // goes on with the next.
        if (entry >= rockets.size() || entry >= simulations.size())
            continue;
        // Starts again at 0 for every pod, unlike the number shared by the stages.
        int index = 0;
        for (const CSimulationEvent *event : simulations[entry]->simulationEvents()) {
            RecoveryDeviceInfo device;
            if (inPods.contains(event->partSerialNo()) && recoveryDevice(*rockets[entry], *event, device))
                pod(k).devices.insert(index++, device);
        }
    }
}

void visualizerDataExporter::addRecoveryDevices(const VisualizerBodyInfo &body, QJsonObject &object)
{
    // Grouped by deploy time, ascending; a group keeps the devices' event order.
    QMap<double, QList<const RecoveryDeviceInfo *>> groups;
    // The groups hold pointers into body.devices, which stays unchanged while they are in use.
    // Times must be exactly equal to share a group.
    for (const RecoveryDeviceInfo &device : body.devices)
        groups[device.deployTimeS].append(&device);
    QJsonArray devices;
    for (const auto &group : qAsConst(groups)) {
        if (const RecoveryDeviceInfo *shown = shownDevice(group))
            devices.append(recoveryDeviceJson(*shown));
    }
    // Counted after the choice, so it matches the array and not the number of collected devices: a
    // streamer at -1 and two opened parachutes of 12 and 24 inches at 5 give 2 entries, the
    // streamer and the larger parachute.
    object.insert(QStringLiteral("NumRecoveryDevices"), devices.size());
    object.insert(QStringLiteral("RecoveryDevices"), devices);
}

// Any type other than Parachute is written as a streamer, which fits recoveryDevice setting just
// these two. Sizes are in inches.
QJsonObject visualizerDataExporter::recoveryDeviceJson(const RecoveryDeviceInfo &device)
{
    QJsonObject object;
    object.insert(QStringLiteral("Color"), device.colour);
    object.insert(QStringLiteral("DeployTime"), device.deployTimeS);
    if (device.type == RecoveryDeviceInfo::Parachute) {
        object.insert(QStringLiteral("Type"), QStringLiteral("Parachute"));
        object.insert(QStringLiteral("Diameter"), device.diameterIn);
    } else {
        object.insert(QStringLiteral("Type"), QStringLiteral("Streamer"));
        object.insert(QStringLiteral("Length"), device.lengthIn);
        object.insert(QStringLiteral("Width"), device.widthIn);
    }
    return object;
}
