/*
 * Checks the export that gives a visualizer its JSON description, flight data and models. Small
 * hand-made rockets test single steps such as choosing recovery devices, sizing the launch pad and
 * writing wind rows. Example designs that have been loaded and flown then go through
 * buildFlightData, and the tests compare the returned object, the files in the data folder and the
 * state left in the simulation, rocket, scene and global settings. The failure tests hold the
 * export to an all-or-nothing rule: an earlier export stays as it was unless the new files can all
 * be written.
 */
#include "FlownDesign.h"

#include "common/LanguageSetting.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CExternalPod.h"
#include "components/CParachute.h"
#include "components/CStreamer.h"
#include "model/CRocketPartClasses.h"
#include "reports/visualizerDataExporter.h"
#include "simulation/SimulationVariables.h"

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

// The setters take millimetres unless a unit is given, while the exported lengths and diameters
// are in inches.
const double kMmPerInch = 25.4;

// A file that cannot be opened or parsed gives an empty object, so the caller's comparison fails
// with a readable difference instead of a crash.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Used to compare the exact set of keys whatever their order: both a missing key and an unexpected
// one make the test fail.
QSet<QString> keysOf(const QJsonObject &object)
{
    const QStringList keys = object.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

// Keeps the order of the array, so comparing the result also checks the order in which stages and
// pods are listed. An entry without a name gives an empty string.
QStringList namesOf(const QJsonArray &entries)
{
    QStringList names;
    for (const QJsonValue &entry : entries)
        names << entry.toObject().value(QStringLiteral("Name")).toString();
    return names;
}

// Returns the first match, or an empty object. Reading a value from an empty object gives an
// undefined value, which differs from false and from an empty string, so a missing entry does not
// slip through the checks on its fields.
QJsonObject entryNamed(const QJsonArray &entries, const QString &name)
{
    for (const QJsonValue &entry : entries) {
        if (entry.toObject().value(QStringLiteral("Name")).toString() == name)
            return entry.toObject();
    }
    return {};
}

// The length of the stack from the nose tip without fins: the nose cones, body tubes and
// transitions of the stage lists' top levels lie end to end.
double stackLengthMm(CRocket &rocket)
{
    // The part types are bit flags, so one mask picks the three kinds that add to the length. Only
    // the lists' own entries are visited; parts attached to a tube lie beside or inside it and
    // would be counted twice. The sum is computed apart from the exporter and serves as the
    // expected RocketLength.
    double length = 0;
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()}) {
        for (const CRocketPart *part : *list) {
            if (part->partType() & (PartType::NoseCone | PartType::BodyTube | PartType::Transition))
                length += part->len(LengthUnit::Millimeter);
        }
    }
    return length;
}

// What an event list holds, to see it unchanged.
QStringList eventsText(const CSimulationEventList &events)
{
    // A copy as text stays as it was when the events are changed later, so a list taken before a
    // call can be compared with one taken after it.
    QStringList lines;
    for (const CSimulationEvent *event : events)
        lines << QStringLiteral("%1 %2 %3").arg(event->partSerialNo()).arg(event->hasDeployed()).arg(event->deployedAtTime());
    return lines;
}

// A one-stage design of hand-made recovery devices with one event each.
struct RecoveryFixture
{
    // kind "P" parachute or "S" streamer, size in inches, colour, opened at a time (0 never).
    struct Device
    {
        // The order of the fields matters, because the rows fill them by position: {"P", 18, 0,
        // red} is an 18 inch parachute that never opened.
        QString kind;
        double sizeIn;
        double openedAtS;
        QColor colour;
    };

    // Device number i becomes entry i of the upper stage's part list and also event i of the
    // simulation; the two are tied by the part's serial number. Tests rely on this when they reach
    // for a part or an event by index.
    explicit RecoveryFixture(const QList<Device> &devices)
    {
        rocket.setStageCount(1);
        simulation.setDesignRocket(&rocket);
        CSimulationEventList events;
        for (const Device &device : devices) {
            CRocketPart *part = nullptr;
            if (device.kind == QLatin1String("P")) {
                auto *parachute = static_cast<CParachute *>(rocket.createPart(PartType::Parachute, true));
                parachute->setDia(device.sizeIn, LengthUnit::Inch);
                part = parachute;
            } else {
                auto *streamer = static_cast<CStreamer *>(rocket.createPart(PartType::Streamer, true));
                streamer->setLen(device.sizeIn, LengthUnit::Inch);
                // A streamer has a single size in the rows, its length; the width follows as a
                // tenth of it, so 40 inches gives 4 inches.
                streamer->setWidth(device.sizeIn / 10, LengthUnit::Inch);
                part = streamer;
            }
            QzanColor colour;
            colour.setRgbF(device.colour.redF(), device.colour.greenF(), device.colour.blueF());
            part->setDiffuseColor(colour);
            rocket.stage3Parts().append(part);
            auto *event = new CSimulationEvent;
            event->setPartSerialNo(part->serialNo());
            // A time of 0 stands for a device that never opened, so the flag is derived from the
            // time and the two agree at the start.
            event->setHasDeployed(device.openedAtS > 0);
            event->setDeployedAtTime(device.openedAtS);
            events.append(event);
        }
        simulation.setSimulationEvents(events);
        // A run leaves the upper stage's recovery events in its block as well.
        simulation.stageBlock(2).events = simulation.simulationEvents();
    }

    // Declared before the simulation, which is given this rocket's address. Members are destroyed
    // in reverse order, so the rocket outlives the simulation that refers to it.
    CRocket rocket;
    CSimulation simulation;
};

using Devices = QList<RecoveryFixture::Device>;

// The files of an earlier export in the folder, each holding a line of its own; their contents by name.
QMap<QString, QByteArray> previousExport(const QString &folder)
{
    // An empty map tells the caller that a file could not be written, which is why the callers
    // check for it first. The map keeps its keys sorted, so they can be compared with a folder
    // listing sorted by name. 1_pod.csv is among them although a design without a pod does not
    // produce it: a failed export must not clear away such a leftover either.
    QMap<QString, QByteArray> files;
    for (const char *name : {"visualizerData.json", "sustainer.obj", "sustainer.mtl", "sustainer.csv", "1_pod.csv"}) {
        const QByteArray bytes = QByteArray("previous ") + name + "\n";
        if (!orvextest::putFileBytes(folder + QLatin1Char('/') + QLatin1String(name), bytes))
            return {};
        files.insert(QLatin1String(name), bytes);
    }
    return files;
}

// The middle stage of the three-stage design gets a motor mount of its own, so that it separates
// and lights the sustainer.
void mountInTheMiddleStage(CRocket &rocket)
{
    parttree::findNamed<CBodyTube>(rocket.stage2Parts(), QStringLiteral("Middle tube"))->setIsMotorMount(true);
}

} // namespace

Q_DECLARE_METATYPE(Devices)

class TestVisualizerDataExporter : public QObject
{
    Q_OBJECT
private slots:
    // An expected text is the kind, the opening time and the size, so "Parachute 4.25 30" is a 30
    // inch chute opened at 4.25 seconds. Devices that open at the same time are reduced to one
    // entry, and the entries are sorted by time whatever the order in the design.
    void recoveryDevicesShowOnePerOpening_data()
    {
        QTest::addColumn<Devices>("devices");
        QTest::addColumn<int>("inPod"); // index of a device inside a pod, or -1
        QTest::addColumn<QStringList>("expected");
        const QColor red(255, 0, 0);
        // A single device that never opened is still listed, with the time -1. With two of them
        // there is no telling which to show, and none is listed.
        QTest::newRow("one chute never opened") << Devices{{"P", 18, 0, red}} << -1 << QStringList{"Parachute -1 18"};
        QTest::newRow("two never opened") << Devices{{"P", 18, 0, red}, {"P", 24, 0, red}} << -1 << QStringList{};
        // The kind is decided before the size: the 12 inch parachute wins over the 40 inch
        // streamer, though the streamer comes first in the list and has the larger number.
        QTest::newRow("parachute and streamer at once")
            << Devices{{"S", 40, 3.5, red}, {"P", 12, 3.5, red}} << -1 << QStringList{"Parachute 3.5 12"};
        QTest::newRow("two chutes at once, the larger")
            << Devices{{"P", 12, 4.25, red}, {"P", 30, 4.25, red}, {"P", 20, 4.25, red}} << -1
            << QStringList{"Parachute 4.25 30"};
        QTest::newRow("drogue and main by time")
            << Devices{{"P", 36, 9.5, red}, {"P", 12, 4, red}} << -1
            << QStringList{"Parachute 4 12", "Parachute 9.5 36"};
        QTest::newRow("streamers at once, the longer")
            << Devices{{"S", 20, 2, red}, {"S", 50, 2, red}} << -1 << QStringList{"Streamer 2 50"};
        // Once a device has opened, the unopened ones are dropped, even the 40 inch chute that is
        // larger than the one shown.
        QTest::newRow("unopened ones beside an opened one")
            << Devices{{"P", 40, 0, red}, {"P", 10, 0, red}, {"P", 8, 6, red}} << -1
            << QStringList{"Parachute 6 8"};
        QTest::newRow("a pod's chute is not the stage's")
            << Devices{{"P", 12, 4, red}, {"P", 30, 5, red}} << 1 << QStringList{"Parachute 4 12"};
    }

    void recoveryDevicesShowOnePerOpening()
    {
        QFETCH(Devices, devices);
        QFETCH(int, inPod);
        QFETCH(QStringList, expected);
        RecoveryFixture f(devices);
        const QStringList eventsBefore = eventsText(f.simulation.simulationEvents());
        const QStringList blockBefore = eventsText(f.simulation.stageBlock(2).events);
        CRocketPartList podParts;
        // The pod's part stays in the stage's own list as well. Passing it in podParts is what
        // keeps it out of the stage's devices.
        if (inPod >= 0)
            podParts << f.rocket.stage3Parts().at(inPod);

        visualizerDataExporter exporter;
        // The devices have to be collected first, since addRecoveryDevices only turns what
        // stage(1) holds into JSON. Stage 1 of the exporter is the one whose parts stand in
        // stage3Parts of this one-stage design.
        exporter.collectStageRecoveryDevices(f.simulation, f.rocket, podParts);
        QJsonObject stage;
        visualizerDataExporter::addRecoveryDevices(exporter.stage(1), stage);

        QStringList shown;
        for (const QJsonValue &value : stage.value("RecoveryDevices").toArray()) {
            const QJsonObject device = value.toObject();
            const QString size = device.value("Type").toString() == "Parachute" ? "Diameter" : "Length";
            // Rounding to six decimals keeps the noise of converting between inches and
            // millimetres out of the text comparison.
            shown << QStringLiteral("%1 %2 %3")
                         .arg(device.value("Type").toString())
                         .arg(device.value("DeployTime").toDouble())
                         .arg(std::round(device.value(size).toDouble() * 1e6) / 1e6);
        }
        QCOMPARE(shown, expected);
        QCOMPARE(stage.value("NumRecoveryDevices").toInt(), expected.size());
        // The simulation's events are only read.
        QCOMPARE(eventsText(f.simulation.simulationEvents()), eventsBefore);
        QCOMPARE(eventsText(f.simulation.stageBlock(2).events), blockBefore);
    }

    void deviceObjectsCarryTheirKindsSizesAndUnroundedColours()
    {
        // The sizes are left at 0 here and set below in millimetres, so this test also covers the
        // conversion: 2 * 25.4 = 50.8 mm has to come out as a diameter of 2.
        RecoveryFixture f({{"P", 0, 0, QColor()}, {"S", 0, 0, QColor()}});
        QzanColor darkRed;
        // Half of the full 255 is 127.5, and the exported colour has to read "127.5 0 0": a whole
        // number there would mean that the value had been rounded on the way.
        darkRed.setRgbF(0.5, 0, 0);
        f.rocket.stage3Parts().at(0)->setDiffuseColor(darkRed);
        static_cast<CParachute *>(f.rocket.stage3Parts().at(0))->setDia(2 * kMmPerInch);
        auto *streamer = static_cast<CStreamer *>(f.rocket.stage3Parts().at(1));
        streamer->setLen(30 * kMmPerInch);
        streamer->setWidth(1.5 * kMmPerInch);
        // Only the times are set. The fixture was given 0 for both devices and so set their
        // deployed flags to false, yet both are expected in the output: the time decides whether a
        // device counts as opened.
        f.simulation.simulationEvents().at(0)->setDeployedAtTime(7.25);
        f.simulation.simulationEvents().at(1)->setDeployedAtTime(8);

        visualizerDataExporter exporter;
        exporter.collectStageRecoveryDevices(f.simulation, f.rocket, {});
        QJsonObject stage;
        visualizerDataExporter::addRecoveryDevices(exporter.stage(1), stage);
        const QJsonArray devices = stage.value("RecoveryDevices").toArray();
        QCOMPARE(devices.size(), 2);
        const QJsonObject parachute = devices.at(0).toObject();
        QCOMPARE(keysOf(parachute), (QSet<QString>{"Type", "Color", "DeployTime", "Diameter"}));
        QCOMPARE(parachute.value("Color").toString(), QStringLiteral("127.5 0 0"));
        QCOMPARE(parachute.value("DeployTime").toDouble(), 7.25);
        QVERIFY(std::fabs(parachute.value("Diameter").toDouble() - 2) < 1e-6);
        const QJsonObject streamerObject = devices.at(1).toObject();
        QCOMPARE(keysOf(streamerObject), (QSet<QString>{"Type", "Color", "DeployTime", "Length", "Width"}));
        QCOMPARE(streamerObject.value("Type").toString(), QStringLiteral("Streamer"));
        QVERIFY(std::fabs(streamerObject.value("Length").toDouble() - 30) < 1e-6);
        QVERIFY(std::fabs(streamerObject.value("Width").toDouble() - 1.5) < 1e-6);
    }

    // The rows hold one diameter for each of the three sizes and do not pin the exact limits,
    // which lie somewhere between 1.9 and 2.6 inches and between 2.6 and 4 inches. A rocket
    // without a body tube gets the smallest size.
    void launchPadSizeFollowsTheWidestBodyTube_data()
    {
        QTest::addColumn<double>("outerDiameterIn");
        QTest::addColumn<int>("size");
        QTest::newRow("1.9 in") << 1.9 << 0;
        QTest::newRow("2.6 in") << 2.6 << 1;
        QTest::newRow("4 in") << 4.0 << 2;
        QTest::newRow("no body tube") << 0.0 << 0;
    }

    void launchPadSizeFollowsTheWidestBodyTube()
    {
        QFETCH(double, outerDiameterIn);
        QFETCH(int, size);
        CRocket rocket;
        rocket.setStageCount(2);
        auto *narrow = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
        narrow->setOD(1.0 * kMmPerInch);
        rocket.stage3Parts().append(rocket.createPart(PartType::NoseCone, true));
        if (outerDiameterIn > 0) {
            rocket.stage3Parts().append(narrow);
            // The wide tube goes into another stage than the 1 inch one, so the size comes out
            // right only if the tubes of both stages are compared and the widest is taken.
            auto *wide = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
            wide->setOD(outerDiameterIn * kMmPerInch);
            rocket.stage2Parts().append(wide);
        } else {
            // In this case the tube was not put into a part list, so the test deletes it itself.
            delete narrow;
        }
        visualizerDataExporter exporter;
        exporter.computeLaunchPadSize(rocket);
        QCOMPARE(exporter.launchPadSize(), size);
    }

    void windDataLeavesOutAllZeroRows()
    {
        WindTable table;
        table.clear();
        // Rows 1, 3 and 24 are filled, and the last two lie outside this count but are expected
        // all the same. Row 0 lies inside it and is left out because its three values are zero.
        // One value other than zero is enough to keep a row, as the altitude of row 3 and the
        // speed of row 24 show. Numbers are written with six significant digits, so 1234.5678
        // becomes 1234.57.
        table.setCount(2); // the count is not what decides
        table.altitudeM[1] = 150;
        table.directionDeg[1] = 270;
        table.speedMs[1] = 4.5;
        table.altitudeM[3] = 1234.5678;
        table.directionDeg[3] = 0;
        table.speedMs[3] = 0;
        table.speedMs[24] = 0.125;
        visualizerDataExporter exporter;
        exporter.buildWindData(table);
        QCOMPARE(exporter.windData(), QStringLiteral("Wind Altitude,Wind Direction,Wind Speed\n"
                                                     "150,270,4.5\n"
                                                     "1234.57,0,0\n"
                                                     "0,0,0.125\n"));
        // Building again from an empty table must leave the heading only: the text starts afresh
        // and is not added to the earlier one.
        table.clear();
        exporter.buildWindData(table);
        QCOMPARE(exporter.windData(), QStringLiteral("Wind Altitude,Wind Direction,Wind Speed\n"));
    }

    void oneStageDesignGivesTheSustainerOnly()
    {
        FlownDesign f(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(f.loaded);
        visualizerDataExporter exporter;
        exporter.setDataFolder(f.folder.path());
        QJsonObject built;
        QVERIFY2(exporter.buildFlightData(built, f.simulation.get(), &f.rocket(), &f.scene),
                 qPrintable(exporter.errorText()));
        QCOMPARE(exporter.jsonFilePath(), f.folder.filePath("visualizerData.json"));

        const QJsonObject json = readJson(exporter.jsonFilePath());
        // The object handed back and the one read from disk must be the same, so a caller may use
        // either.
        QCOMPARE(json, built);
        QCOMPARE(keysOf(json), (QSet<QString>{"LaunchPadSize", "WindData", "RocketLength", "NumberOfStages", "Stages"}));
        QCOMPARE(json.value("NumberOfStages").toInt(), 1);
        QCOMPARE(json.value("WindData").toString(), QStringLiteral("Wind Altitude,Wind Direction,Wind Speed\n0,250,2.5\n"));
        // The tolerance is relative to the length, because the value has been converted to inches
        // and has gone through the text of the JSON file.
        const double lengthIn = stackLengthMm(f.rocket()) / kMmPerInch;
        QVERIFY2(std::fabs(json.value("RocketLength").toDouble() - lengthIn) < 1e-6 * lengthIn,
                 qPrintable(QStringLiteral("%1 against %2").arg(json.value("RocketLength").toDouble()).arg(lengthIn)));
        const QJsonArray stages = json.value("Stages").toArray();
        QCOMPARE(namesOf(stages), QStringList{"Sustainer"});
        const QJsonObject sustainer = stages.at(0).toObject();
        QCOMPARE(keysOf(sustainer), (QSet<QString>{"Name", "Model", "SimData", "NumRecoveryDevices", "RecoveryDevices"}));
        QCOMPARE(sustainer.value("Model").toString(), QStringLiteral("sustainer.obj"));
        QCOMPARE(sustainer.value("SimData").toString(), QStringLiteral("sustainer.csv"));
        QCOMPARE(sustainer.value("NumRecoveryDevices").toInt(), 1);
        const QJsonObject chute = sustainer.value("RecoveryDevices").toArray().at(0).toObject();
        QCOMPARE(chute.value("Type").toString(), QStringLiteral("Parachute"));
        QVERIFY(chute.value("DeployTime").toDouble() > 1);

        // More than 100 bytes tells a file with real content from one that was merely created.
        for (const char *name : {"sustainer.csv", "sustainer.obj", "sustainer.mtl"})
            QVERIFY2(QFileInfo(f.folder.filePath(name)).size() > 100, name);
        QFile csv(f.folder.filePath("sustainer.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        // The heading line has one comma fewer than it has columns.
        QVERIFY(lines.size() > 10);
        // Every variable is a column.
        QCOMPARE(lines.at(0).count(',') + 1, simulationVariableCount());
    }

    // A data folder in a home named in Japanese letters gets the models and the flight data there.
    void aFolderOfJapaneseLettersGetsTheModels()
    {
        // This object has to live until the end of the test, so that the flight, the export and
        // the checks all run under the same setting for file names.
        const FileNamesInUtf8 utf8;
        FlownDesign f(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(f.loaded);
        const QString folder = f.folder.filePath(QStringLiteral("山田/profile-データ"));
        QVERIFY(QDir().mkpath(folder));
        visualizerDataExporter exporter;
        exporter.setDataFolder(folder);
        QJsonObject built;
        QVERIFY2(exporter.buildFlightData(built, f.simulation.get(), &f.rocket(), &f.scene),
                 qPrintable(exporter.errorText()));
        for (const char *name : {"visualizerData.json", "sustainer.csv", "sustainer.obj", "sustainer.mtl"})
            QVERIFY2(QFileInfo(folder + QLatin1Char('/') + QLatin1String(name)).size() > 100, name);
        QVERIFY(!QFileInfo::exists(f.folder.filePath(QString(2, QLatin1Char('?')))));
    }

    void threeStageDesignListsBoostersAndItsPod()
    {
        // The pod carries a chute of its own.
        const auto podChute = [](CRocket &rocket) {
            // This runs before the design is flown, so the pod already carries its chute in the
            // flight. The loop keeps the last external pod found in stage 2, and the design must
            // have one there, since the pointer is used without a check.
            CRocketPart *pod = nullptr;
            CRocketPartList parts;
            rocket.collectStagePartsToList(2, parts, PartSelection::All, true);
            for (CRocketPart *part : qAsConst(parts))
                pod = part->partType() == PartType::ExternalPod ? part : pod;
            auto *chute = static_cast<CParachute *>(rocket.createPart(PartType::Parachute, true));
            chute->setName(QStringLiteral("Pod chute"));
            chute->setDia(300);
            pod->attachedParts().append(chute);
            rocket.updateParts(UpdateStep::AssignOwner);
            mountInTheMiddleStage(rocket);
        };
        FlownDesign f(QStringLiteral("three_stage_pod_ring_tail.rkt"),
                      {{"Sustainer mount", "OX-D6", 5}, {"Bottom mount", "OX-C5", 0}, {"Middle tube", "OX-C5", 0},
                       {"Pod tube", "OX-C5", 2}},
                      podChute);
        QVERIFY(f.loaded);
        QCOMPARE(f.simulation->podSimulations().size(), size_t(1));
        // Booster 2 (stage 2) flew nothing of its own.
        QFile booster2(f.simulation->outputFiles().stageSamples[1].fileName());
        // The stage's sample file is overwritten with 200 zero bytes, which the exporter has to
        // read as a stage without a flight of its own. The entry for booster2 then keeps its own
        // model but takes its flight data from sustainer.csv, and NeverDeploy is true.
        QVERIFY(booster2.open(QIODevice::WriteOnly | QIODevice::Truncate));
        booster2.write(QByteArray(200, '\0'));
        booster2.close();
        // An earlier export's flight of booster 2 goes.
        QVERIFY(orvextest::putFileBytes(f.folder.filePath("booster2.csv"), "an earlier flight\n"));
        visualizerDataExporter exporter;
        exporter.setDataFolder(f.folder.path());
        QJsonObject built;
        QVERIFY2(exporter.buildFlightData(built, f.simulation.get(), &f.rocket(), &f.scene),
                 qPrintable(exporter.errorText()));

        const QJsonObject json = readJson(exporter.jsonFilePath());
        QCOMPARE(keysOf(json),
                 (QSet<QString>{"LaunchPadSize", "WindData", "RocketLength", "NumberOfStages", "Stages", "Pods"}));
        QCOMPARE(json.value("NumberOfStages").toInt(), 3);
        const double lengthIn = stackLengthMm(f.rocket()) / kMmPerInch;
        QVERIFY2(std::fabs(json.value("RocketLength").toDouble() - lengthIn) < 1e-6 * lengthIn,
                 qPrintable(QStringLiteral("%1 against %2").arg(json.value("RocketLength").toDouble()).arg(lengthIn)));
        const QJsonArray stages = json.value("Stages").toArray();
        QCOMPARE(namesOf(stages), (QStringList{"Sustainer", "booster1", "booster2"}));
        const QJsonObject booster1 = entryNamed(stages, "booster1");
        QCOMPARE(booster1.value("Model").toString(), QStringLiteral("booster1.obj"));
        QCOMPARE(booster1.value("SimData").toString(), QStringLiteral("booster1.csv"));
        // Compared as a JSON value and not with toBool(), which would also give false for a
        // missing key.
        QCOMPARE(booster1.value("NeverDeploy"), QJsonValue(false));
        const QJsonObject booster2Entry = entryNamed(stages, "booster2");
        QCOMPARE(booster2Entry.value("Model").toString(), QStringLiteral("booster2.obj"));
        QCOMPARE(booster2Entry.value("SimData").toString(), QStringLiteral("sustainer.csv"));
        QCOMPARE(booster2Entry.value("NeverDeploy"), QJsonValue(true));
        QVERIFY(!QFile::exists(f.folder.filePath("booster2.csv")));

        const QJsonArray pods = json.value("Pods").toArray();
        QCOMPARE(pods.size(), 1);
        const QJsonObject pod = pods.at(0).toObject();
        QCOMPARE(keysOf(pod),
                 (QSet<QString>{"Name", "StageName", "Model", "SimData", "NumRecoveryDevices", "RecoveryDevices"}));
        QCOMPARE(pod.value("Name").toString(), QStringLiteral("Pod 1"));
        QCOMPARE(pod.value("StageName").toString(), QStringLiteral("booster2"));
        QCOMPARE(pod.value("Model").toString(), QStringLiteral("1_pod_booster2.obj"));
        QCOMPARE(pod.value("SimData").toString(), QStringLiteral("1_pod.csv"));
        // The pod's chute is the pod's only: 300 mm.
        const QJsonArray podDevices = pod.value("RecoveryDevices").toArray();
        QCOMPARE(podDevices.size(), 1);
        // 300 mm is about 11.81 inches. The loop further down looks for the same diameter among
        // the stages' devices and must not find it, so the chute is listed once, with its pod.
        QVERIFY(std::fabs(podDevices.at(0).toObject().value("Diameter").toDouble() - 300 / kMmPerInch) < 1e-6);
        for (const QJsonValue &stage : stages) {
            for (const QJsonValue &device : stage.toObject().value("RecoveryDevices").toArray())
                QVERIFY(std::fabs(device.toObject().value("Diameter").toDouble() - 300 / kMmPerInch) > 1e-3);
        }
        for (const char *name : {"sustainer.obj", "booster1.obj", "booster2.obj", "1_pod_booster2.obj",
                                 "booster1.csv", "1_pod.csv"})
            QVERIFY2(QFileInfo(f.folder.filePath(name)).size() > 100, name);
    }

    void aPodFlownAgainIsListedOnce()
    {
        FlownDesign f(QStringLiteral("three_stage_pod_ring_tail.rkt"),
                      {{"Sustainer mount", "OX-D6", 5}, {"Bottom mount", "OX-C5", 0}, {"Middle tube", "OX-C5", 0},
                       {"Pod tube", "OX-C5", 2}},
                      mountInTheMiddleStage);
        QVERIFY(f.loaded);
        // Flying the same simulation a second time adds another pod simulation to the one already
        // there, which makes two for a single pod. Only entry 0 may be exported, so no second pod
        // is listed and no 2_pod.csv is written.
        QCOMPARE(f.simulation->run({f.simulation.get(), &f.rocket(), f.global.engineDatabase()}), 0);
        QCOMPARE(f.simulation->podSimulations().size(), size_t(2));
        visualizerDataExporter exporter;
        exporter.setDataFolder(f.folder.path());
        QJsonObject built;
        QVERIFY2(exporter.buildFlightData(built, f.simulation.get(), &f.rocket(), &f.scene),
                 qPrintable(exporter.errorText()));
        QCOMPARE(exporter.podEntries(), QVector<int>{0});
        const QJsonArray pods = readJson(exporter.jsonFilePath()).value("Pods").toArray();
        QCOMPARE(namesOf(pods), QStringList{"Pod 1"});
        QVERIFY(!QFile::exists(f.folder.filePath("2_pod.csv")));
    }

    void settingsComeBackAndOldFilesAreReplaced()
    {
        FlownDesign f(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(f.loaded);
        // These settings belong to the user: a limited choice of export columns and a view of the
        // rocket. The export may change them while it works, but they must have their old values
        // again when it returns.
        f.global.exportSelectedColumnsOnly = 1;
        f.global.exportSelectedData = QStringLiteral("0|1");
        f.rocket().setViewStageCount(1);
        f.rocket().setViewStageCountEdit(1);
        // If a file were only written over from its start, the rest of the old 20000 bytes would
        // remain, and a run of x characters would give it away.
        const QByteArray old(20000, 'x');
        for (const char *name : {"visualizerData.json", "sustainer.csv", "sustainer.obj"}) {
            QFile file(f.folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        visualizerDataExporter exporter;
        exporter.setDataFolder(f.folder.path());
        QJsonObject built;
        QVERIFY2(exporter.buildFlightData(built, f.simulation.get(), &f.rocket(), &f.scene),
                 qPrintable(exporter.errorText()));
        QCOMPARE(f.global.exportSelectedColumnsOnly, 1);
        QCOMPARE(f.rocket().viewStageCount(), 1);
        QCOMPARE(f.rocket().viewStageCountEdit(), 1);
        QCOMPARE(readJson(exporter.jsonFilePath()), built);
        for (const char *name : {"visualizerData.json", "sustainer.csv", "sustainer.obj"}) {
            QFile file(f.folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("xxx"), name);
        }
    }

    void anUnwritableFileStopsTheExportAndIsNamed()
    {
        FlownDesign f(QStringLiteral("three_stage_pod_ring_tail.rkt"),
                      {{"Sustainer mount", "OX-D6", 5}, {"Bottom mount", "OX-C5", 0}, {"Middle tube", "OX-C5", 0}},
                      mountInTheMiddleStage);
        QVERIFY(f.loaded);
        f.global.exportSelectedColumnsOnly = 1;
        // The two view counts differ from each other and from the three stages of the design, so a
        // value that was not put back, or was put into the wrong field, shows up in the checks.
        f.rocket().setViewStageCount(2);
        f.rocket().setViewStageCountEdit(1);
        const QStringList eventsBefore = eventsText(f.simulation->simulationEvents());
        // A folder stands where the booster's CSV file goes.
        QVERIFY(QDir().mkpath(f.folder.filePath("booster1.csv/inside")));
        visualizerDataExporter exporter;
        exporter.setDataFolder(f.folder.path());
        QJsonObject built;
        QVERIFY(!exporter.buildFlightData(built, f.simulation.get(), &f.rocket(), &f.scene));
        QVERIFY2(exporter.errorText().contains(f.folder.filePath("booster1.csv")), qPrintable(exporter.errorText()));
        // An empty path is the sign that no usable export exists. The JSON file must be missing
        // too, since it would refer to flight data that was not written.
        QVERIFY(exporter.jsonFilePath().isEmpty());
        QVERIFY(!QFile::exists(f.folder.filePath("visualizerData.json")));
        QCOMPARE(f.global.exportSelectedColumnsOnly, 1);
        QCOMPARE(f.rocket().viewStageCount(), 2);
        QCOMPARE(f.rocket().viewStageCountEdit(), 1);
        QCOMPARE(eventsText(f.simulation->simulationEvents()), eventsBefore);
        // The scene shows the two stages of the view again.
        QVERIFY(!f.scene.stageActors(2).empty());
        QVERIFY(f.scene.stageActors(3).empty());
    }

    void aFullDiskKeepsThePreviousExport_data()
    {
        orvextest::addWriteFailureRows();
    }
    // No file of the previous export changes or goes, and no new file stays, when the new files
    // cannot reach the disk.
    void aFullDiskKeepsThePreviousExport()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        // The design is loaded and flown before the failure is switched on and keeps its files in
        // a folder of its own, so only the export meets the failing folder.
        FlownDesign f(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(f.loaded);
        const QMap<QString, QByteArray> previous = previousExport(folder.path());
        QVERIFY(!previous.isEmpty());
        visualizerDataExporter exporter;
        exporter.setDataFolder(folder.path());
        QJsonObject built;
        // whileFailing hands back the result of the export, which has to be false. The listing
        // afterwards is exact, so a temporary file left behind would fail the test as well as a
        // missing old one.
        QVERIFY(!folder.whileFailing([&] { return exporter.buildFlightData(built, f.simulation.get(), &f.rocket(), &f.scene); }));
        QVERIFY2(exporter.errorText().contains(orvextest::systemReason(failure)), qPrintable(exporter.errorText()));
        QVERIFY(exporter.jsonFilePath().isEmpty());
        QCOMPARE(folder.fileNames(), QStringList(previous.keys()));
        for (auto file = previous.cbegin(); file != previous.cend(); ++file)
            QCOMPARE(orvextest::fileBytes(folder.filePath(file.key())), file.value());
    }

    // A file that fails after others were written: none of them replaces a file of the previous export.
    void aLaterFileThatFailsReplacesNoEarlierOne()
    {
        FlownDesign f(QStringLiteral("three_stage_pod_ring_tail.rkt"),
                      {{"Sustainer mount", "OX-D6", 5}, {"Bottom mount", "OX-C5", 0}, {"Middle tube", "OX-C5", 0}},
                      mountInTheMiddleStage);
        QVERIFY(f.loaded);
        // The export goes to a folder apart from the design's own, which holds the files of the
        // flight and would upset the comparison of the listing.
        QTemporaryDir data;
        const QMap<QString, QByteArray> previous = previousExport(data.path());
        QVERIFY(!previous.isEmpty());
        // A folder stands where the booster's CSV file goes, which is written after the models and
        // the sustainer's CSV file.
        QVERIFY(QDir(data.path()).mkdir("booster1.csv"));
        visualizerDataExporter exporter;
        exporter.setDataFolder(data.path());
        QJsonObject built;
        QVERIFY(!exporter.buildFlightData(built, f.simulation.get(), &f.rocket(), &f.scene));
        QVERIFY2(exporter.errorText().contains(data.filePath("booster1.csv")), qPrintable(exporter.errorText()));
        // Only plain files are listed, which leaves out the folder booster1.csv that the test made
        // itself. New models such as booster1.obj must not appear, though they were written before
        // the failure.
        QCOMPARE(QDir(data.path()).entryList(QDir::Files), QStringList(previous.keys()));
        for (auto file = previous.cbegin(); file != previous.cend(); ++file)
            QCOMPARE(orvextest::fileBytes(data.filePath(file.key())), file.value());
    }

    void aDataFolderThatCannotBeMadeIsNamed()
    {
        FlownDesign f(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(f.loaded);
        // A plain file takes the place of the parent folder, so taken/visualiser cannot be made.
        // The error has to name the data folder, because the export fails before it gets to a file
        // inside it.
        QFile blocker(f.folder.filePath("taken"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        visualizerDataExporter exporter;
        exporter.setDataFolder(f.folder.filePath("taken/visualiser"));
        QJsonObject built;
        QVERIFY(!exporter.buildFlightData(built, f.simulation.get(), &f.rocket(), &f.scene));
        QVERIFY2(exporter.errorText().contains(f.folder.filePath("taken/visualiser")), qPrintable(exporter.errorText()));
    }
};

ORVEX_TEST(TestVisualizerDataExporter)
#include "tst_visualizerDataExporter.moc"
