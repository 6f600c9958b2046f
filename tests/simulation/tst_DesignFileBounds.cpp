#include "common/TestMain.h"
#include "components/CCustomFinSet.h"
#include "foundation/GPoint.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlStream.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/COrvexDoc_ParseState.h"
#include "model/CRocketPartClasses.h"
#include "model/CRocketPart_ParseState.h"
#include "model/CRocketDimensionMarker.h"
#include "model/CSimulationEvent.h"
#include "model/CSimulationXml.h"
#include "model/DesignBounds.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulation.h"
#include "simulation/CSimulationDroppedItem.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The bounds as the README gives them.
constexpr int kParts = 10000;
constexpr int kSimulations = 1000;
constexpr int kEvents = 10000;
constexpr int kMarkers = 10000;

QByteArray repeated(const QByteArray &element, int count)
{
    return element.repeated(count);
}

// A design file of the design's events and simulations, each simulation holding its events.
QByteArray designFile(int designEvents, int simulations, int eventsEach)
{
    return "<OrvexDocument>\n<DesignInformation>\n<RocketDesign>\n<SimulationEventList>\n"
        + repeated("<SimulationEvent/>\n", designEvents) + "</SimulationEventList>\n</RocketDesign>\n"
        + "</DesignInformation>\n<SimulationResultsList>\n"
        + repeated("<SimulationResults>\n<SimulationEvents>\n" + repeated("<SimulationEvent/>\n", eventsEach)
                       + "</SimulationEvents>\n</SimulationResults>\n",
                   simulations)
        + "</SimulationResultsList>\n</OrvexDocument>\n";
}

QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A list element of the simulation of that many children of the name.
CSimulationXml::Node listOf(const QString &name, const QString &childName, int count)
{
    CSimulationXml::Node list;
    list.name = name;
    list.children.resize(size_t(count));
    for (CSimulationXml::Node &child : list.children)
        child.name = childName;
    return list;
}

// A simulation kept as its element, holding the events, the motor loadouts (spread over the three
// stages' lists) and the dropped pods.
CSimulationXml *keptSimulation(int events, int loadouts = 0, int pods = 0)
{
    auto *simulation = new CSimulationXml;
    simulation->element().name = QStringLiteral("SimulationResults");
    std::vector<CSimulationXml::Node> &lists = simulation->element().children;
    lists.push_back(listOf(QStringLiteral("SimulationEvents"), QStringLiteral("SimulationEvent"), events));
    for (int stage = 1; stage <= 3; ++stage)
        lists.push_back(listOf(QStringLiteral("Stage%1Engines").arg(stage), QStringLiteral("EngineSet"),
                               loadouts / 3 + (stage <= loadouts % 3 ? 1 : 0)));
    lists.push_back(listOf(QStringLiteral("DropItems"), QStringLiteral("CSimulationDroppedItem"), pods));
    return simulation;
}

// Simulations kept as their elements, as many loadouts and pods in all, spread evenly (the first
// ones take what is left over).
void addKeptSimulations(COrvexDoc &document, int simulations, int loadouts, int pods)
{
    for (int n = 0; n < simulations; ++n)
        document.addSimulation(keptSimulation(0, loadouts / simulations + (n < loadouts % simulations ? 1 : 0),
                                              pods / simulations + (n < pods % simulations ? 1 : 0)));
}

// A design of the parts: a body tube, then mass objects (the part with the fewest values to write
// and read), and the parachutes on the tube (parts counts them), with an event each; simulations
// each holding the events of the design's parachutes; dimension markers.
void buildDesign(COrvexDoc &document, int parts, int parachutes, int simulations, int markers)
{
    CRocket &rocket = document.rocket();
    for (int n = 0; n < parts - parachutes; ++n)
        rocket.stage3Parts().append(rocket.createPart(n == 0 ? PartType::BodyTube : PartType::MassObject, true));
    for (int n = 0; n < parachutes; ++n) {
        rocket.stage3Parts().first()->attachedParts().append(rocket.createPart(PartType::Parachute, true));
        rocket.simulationEventList().append(new CSimulationEvent);
    }
    for (int n = 0; n < simulations; ++n)
        document.addSimulation(keptSimulation(parachutes));
    for (int n = 0; n < markers; ++n)
        rocket.sideViewDims().append(new CRocketDimensionMarker);
}

// The bytes of the element as the program writes it.
qint64 writtenSize(const QzanElementTable &element)
{
    QByteArray bytes;
    QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
    element.writeXmlB(stream);
    stream.flush();
    return bytes.size();
}

} // namespace

// The bounds of a design file hold for what the program writes as for what it reads, and agree with
// each other: a design at each bound is written and read again, one past a bound is neither written
// nor added to, and the refusal names the bound.
class TestDesignFileBounds : public QObject
{
    Q_OBJECT
private slots:
    // The file bound lies clearly above a design at every bound: the bytes each element takes as the
    // program writes it (the largest part, a fin outline of 128 points with every digit of a double,
    // names of 100 characters; a simulation; a loadout, a dropped pod, an event and a marker) times
    // its bound come to less than half of it.
    void theFileBoundHoldsADesignAtEveryBound()
    {
        CRocket rocket;
        qint64 largestPart = 0;
        for (const int32_t type : {PartType::NoseCone, PartType::BodyTube, PartType::Transition, PartType::FinSet,
                                   PartType::LaunchLug, PartType::Ring, PartType::Parachute, PartType::Streamer,
                                   PartType::MassObject, PartType::CustomFinSet, PartType::SubAssembly,
                                   PartType::TubeFinSet, PartType::RingTail, PartType::ExternalPod}) {
            const CRocketPartClass *partClass = rocketPartClassOfType(type);
            QVERIFY(partClass);
            const std::unique_ptr<CRocketPart> part(partClass->create(&rocket));
            part->setName(QString(100, QLatin1Char('n')));
            if (auto *fins = dynamic_cast<CCustomFinSet *>(part.get())) {
                QList<GPoint *> outline;
                for (int n = 0; n < CCustomFinSet::MaxPlanPoints; ++n)
                    outline.append(new GPoint(1.0 / 3 + n, 2.0 / 3 + n));
                fins->adoptPoints(outline);
            }
            largestPart = std::max(largestPart, writtenSize(*part));
        }
        COrvexDoc empty;
        COrvexDoc withSimulation;
        withSimulation.addSimulation(new CSimulation);
        QTemporaryDir folder;
        QString errorText;
        const QString emptyPath = folder.filePath("empty.rkt");
        const QString simulationPath = folder.filePath("simulation.rkt");
        QCOMPARE(empty.saveFile(emptyPath, errorText), QzanResult::Ok);
        QCOMPARE(withSimulation.saveFile(simulationPath, errorText), QzanResult::Ok);
        const qint64 simulation = QFileInfo(simulationPath).size() - QFileInfo(emptyPath).size();
        const qint64 design = kParts * largestPart + kSimulations * simulation
            + DesignBounds::MostLoadouts * writtenSize(CEngineSet())
            + DesignBounds::MostDroppedItems * writtenSize(CSimulationDroppedItem())
            + kEvents * writtenSize(CSimulationEvent()) + kMarkers * writtenSize(CRocketDimensionMarker());
        qInfo("a design at every bound: %lld bytes (largest part %lld, simulation %lld)", design, largestPart,
              simulation);
        QVERIFY2(2 * design < DesignBounds::MostFileBytes, qPrintable(QString::number(design)));
    }

    // Save writes no text the reader would refuse: a value at the text bound as written is saved and
    // reads back; one past it, also one that CDATA takes past it, is not saved, the bound named, and
    // the file stays as it was.
    void saveWritesNoTextPastTheTextBound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        QTest::newRow("at the bound") << QString(DesignBounds::MostTextLength, QLatin1Char('n')) << true;
        QTest::newRow("a character past the bound") << QString(DesignBounds::MostTextLength + 1, QLatin1Char('n'))
                                                    << false;
        // Each "]]>" is written as "]]]]><![CDATA[>".
        QTest::newRow("past the bound in CDATA") << QString("]]>").repeated(DesignBounds::MostTextLength / 5) << false;
    }
    void saveWritesNoTextPastTheTextBound()
    {
        QFETCH(QString, name);
        QFETCH(bool, saved);
        COrvexDoc document;
        document.rocket().setName(name);
        QTemporaryDir folder;
        const QByteArray before = "<OrvexDocument/>\n";
        const QString path = writeFile(folder, "design.rkt", before);
        QString errorText;
        const int32_t result = document.saveFile(path, errorText);
        if (!saved) {
            QCOMPARE(result, QzanResult::OutOfRange);
            QVERIFY2(errorText.endsWith(QString(" characters is longer than the %1 the file may hold.")
                                            .arg(DesignBounds::MostTextLength)),
                     qPrintable(errorText));
            QCOMPARE(readFile(path), before);
            return;
        }
        QVERIFY2(result == QzanResult::Ok, qPrintable(errorText));
        COrvexDoc read;
        QVERIFY2(read.loadFile(path, errorText) == QzanResult::Ok, qPrintable(errorText.left(500)));
        QCOMPARE(read.rocket().name(), name);
    }

    // The reader refuses a file past the bounds the adders and Save hold.
    void theReaderHoldsTheBoundsOfTheTable()
    {
        QCOMPARE(COrvexDoc_Simulations_ParseState::MaxSimulations, kSimulations);
        QCOMPARE(CRocketPart_Parts_ParseState::MaxParts, kParts);
        QCOMPARE(DesignBounds::most(DesignBounds::Events), kEvents);
    }

    // The simulation bound is reached by designs with recovery devices: the events of the design and
    // of its simulations count against a bound that holds nine devices' events in each simulation
    // at the simulation bound.
    void aFileAtEachBoundOpens_data()
    {
        QTest::addColumn<int>("designEvents");
        QTest::addColumn<int>("simulations");
        QTest::addColumn<int>("eventsEach");
        QTest::addColumn<QString>("refusal"); // empty: it opens
        const int bound = COrvexDoc_Simulations_ParseState::MaxSimulations;
        QTest::newRow("the simulation bound, nine parachutes") << 9 << bound << 9 << QString();
        QTest::newRow("10,000 events") << 10 << kSimulations - 1 << 10 << QString();
        QTest::newRow("an event more than the bound")
            << 11 << kSimulations - 1 << 10 << QString("The file holds more than 10000 SimulationEvent elements.");
        QTest::newRow("1,001 simulations")
            << 0 << kSimulations + 1 << 0 << QString("The file holds more than 1000 SimulationResults elements.");
    }
    void aFileAtEachBoundOpens()
    {
        QFETCH(int, designEvents);
        QFETCH(int, simulations);
        QFETCH(int, eventsEach);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        const QString path = writeFile(folder, "bound.rkt", designFile(designEvents, simulations, eventsEach));
        QVERIFY(!path.isEmpty());
        COrvexDoc document;
        QString errorText;
        const int32_t result = document.loadFile(path, errorText);
        if (!refusal.isEmpty()) {
            QCOMPARE(result, QzanResult::XmlParse);
            QVERIFY2(errorText.contains(refusal), qPrintable(errorText));
            return;
        }
        QVERIFY2(result == QzanResult::Ok, qPrintable(errorText));
        QCOMPARE(document.simulations().size(), simulations);
        QCOMPARE(DesignBounds::held(document)[DesignBounds::Events], designEvents + simulations * eventsEach);
        QVERIFY(dynamic_cast<CSimulation *>(document.simulations().first()));
    }

    // Save writes no design the reader would refuse: past a bound it writes nothing, names the bound,
    // and the file stays as it was. At every bound it writes the design, which reads back whole. A
    // function per bound, over one table.
    void saveWritesNoDesignBeyondThePartBound_data() { saveRows(Bound::Parts); }
    void saveWritesNoDesignBeyondThePartBound() { saveAndReadBack(); }
    void saveWritesNoDesignBeyondTheSimulationBounds_data() { saveRows(Bound::Simulations); }
    void saveWritesNoDesignBeyondTheSimulationBounds() { saveAndReadBack(); }
    void saveWritesNoDesignBeyondTheMarkerBound_data() { saveRows(Bound::Markers); }
    void saveWritesNoDesignBeyondTheMarkerBound() { saveAndReadBack(); }

    // The motor loadouts and dropped pods of simulations kept as their elements count against their
    // bounds, Save's and an add's: at each bound the design is written and reads back whole (one
    // simulation added to 999 brings it there); one past it is neither written nor added.
    void keptSimulationsHoldTheLoadoutAndPodBounds_data()
    {
        QTest::addColumn<int>("loadouts");
        QTest::addColumn<int>("pods");
        QTest::addColumn<bool>("added"); // the last simulation is added to the others
        QTest::addColumn<QString>("refusal"); // empty: written, or added
        const QString tooManyLoadouts = "48001 motor loadouts in its simulations, more than the 48000 a design file "
                                        "may hold";
        const QString tooManyPods = "48001 dropped pods in its simulations, more than the 48000 a design file may "
                                    "hold";
        for (const bool added : {false, true}) {
            const char *how = added ? "added" : "saved";
            QTest::addRow("48,000 loadouts, %s", how) << 48000 << 0 << added << QString();
            QTest::addRow("48,001 loadouts, %s", how) << 48001 << 0 << added << tooManyLoadouts;
            QTest::addRow("48,000 dropped pods, %s", how) << 0 << 48000 << added << QString();
            QTest::addRow("48,001 dropped pods, %s", how) << 0 << 48001 << added << tooManyPods;
        }
    }
    void keptSimulationsHoldTheLoadoutAndPodBounds()
    {
        QFETCH(int, loadouts);
        QFETCH(int, pods);
        QFETCH(bool, added);
        QFETCH(QString, refusal);
        QCOMPARE(DesignBounds::most(DesignBounds::Loadouts), 48000);
        QCOMPARE(DesignBounds::most(DesignBounds::DroppedItems), 48000);
        COrvexDoc document;
        if (added) {
            // 48 of each in every simulation before: the added one takes the rest.
            addKeptSimulations(document, kSimulations - 1, loadouts ? 48 * (kSimulations - 1) : 0,
                               pods ? 48 * (kSimulations - 1) : 0);
            const std::unique_ptr<CSimulationXml> last(
                keptSimulation(0, loadouts ? loadouts - 48 * (kSimulations - 1) : 0,
                               pods ? pods - 48 * (kSimulations - 1) : 0));
            QCOMPARE(DesignBounds::simulationsProblem(document, {last.get()}), refusal);
            return;
        }
        addKeptSimulations(document, kSimulations, loadouts, pods);
        QTemporaryDir folder;
        const QByteArray before = "<OrvexDocument/>\n";
        const QString path = writeFile(folder, "design.rkt", before);
        QString errorText;
        const int32_t result = document.saveFile(path, errorText);
        if (!refusal.isEmpty()) {
            QCOMPARE(result, QzanResult::OutOfRange);
            QCOMPARE(errorText, "The design is not saved: it holds " + refusal + ". The file stays as it was.");
            QCOMPARE(readFile(path), before);
            return;
        }
        QVERIFY2(result == QzanResult::Ok, qPrintable(errorText));
        COrvexDoc read;
        QVERIFY2(read.loadFile(path, errorText) == QzanResult::Ok, qPrintable(errorText));
        QCOMPARE(DesignBounds::held(read)[DesignBounds::Loadouts], loadouts);
        QCOMPARE(DesignBounds::held(read)[DesignBounds::DroppedItems], pods);
    }

    // An add that would take the design past a bound is refused, naming the bound: parts, a
    // parachute (whose events every simulation takes when flown again) and simulations, at each bound.
    void anAddPastABoundIsRefused_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("parachutes");
        QTest::addColumn<int>("simulations");
        QTest::addColumn<QString>("add"); // "tube", "parachute", "simulation"
        QTest::addColumn<QString>("refusal"); // empty: added
        const QString tooManyParts = "10001 parts, more than the 10000 a design file may hold";
        const QString tooManyEvents = "%1 recovery events (the design and each of its simulations hold one for every "
                                      "parachute and streamer), more than the 10000 a design file may hold";
        QTest::newRow("a tube to 10,000 parts") << kParts - 1 << 0 << 0 << "tube" << QString();
        QTest::newRow("a tube past 10,000 parts") << kParts << 0 << 0 << "tube" << tooManyParts;
        QTest::newRow("a parachute past 10,000 parts") << kParts << 0 << 0 << "parachute" << tooManyParts;
        QTest::newRow("a simulation to 1,000") << 10 << 9 << kSimulations - 1 << "simulation" << QString();
        QTest::newRow("a simulation past 1,000")
            << 1 << 0 << kSimulations << "simulation"
            << QString("1001 simulations, more than the 1000 a design file may hold");
        QTest::newRow("a tenth parachute at 1,000 simulations") << 10 << 9 << kSimulations << "parachute"
                                                                 << tooManyEvents.arg(10 * 1001);
        QTest::newRow("a simulation past the events of twenty parachutes")
            << 21 << 20 << 499 << "simulation" << tooManyEvents.arg(20 * 501);
        QTest::newRow("a tube at 1,000 simulations") << 10 << 9 << kSimulations << "tube" << QString();
    }
    void anAddPastABoundIsRefused()
    {
        QFETCH(int, parts);
        QFETCH(int, parachutes);
        QFETCH(int, simulations);
        QFETCH(QString, add);
        QFETCH(QString, refusal);
        COrvexDoc document;
        buildDesign(document, parts, parachutes, simulations, 0);
        QString problem;
        if (add == "simulation") {
            const std::unique_ptr<CSimulationXml> added(keptSimulation(parachutes));
            problem = DesignBounds::simulationsProblem(document, {added.get()});
        } else {
            problem = DesignBounds::partsProblem(document, 1, add == "parachute" ? 1 : 0);
        }
        QCOMPARE(problem, refusal);
    }

private:
    enum class Bound { Parts, Simulations, Markers };

    // The rows of Save at and past the bound.
    static void saveRows(Bound bound)
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("parachutes");
        QTest::addColumn<int>("simulations");
        QTest::addColumn<int>("markers");
        QTest::addColumn<QString>("refusal"); // empty: written
        switch (bound) {
        case Bound::Parts:
            QTest::newRow("10,000 parts") << kParts << 0 << 0 << 0 << QString();
            QTest::newRow("10,001 parts") << kParts + 1 << 0 << 0 << 0
                                          << QString("10001 parts, more than the 10000 a design file may hold");
            break;
        case Bound::Simulations:
            QTest::newRow("1,000 simulations of nine parachutes") << 10 << 9 << kSimulations << 0 << QString();
            QTest::newRow("1,001 simulations")
                << 1 << 0 << kSimulations + 1 << 0
                << QString("1001 simulations, more than the 1000 a design file may hold");
            QTest::newRow("10,010 events")
                << 11 << 10 << kSimulations << 0
                << QString("10010 recovery events (the design and each of its simulations hold one for every "
                           "parachute and streamer), more than the 10000 a design file may hold");
            break;
        case Bound::Markers:
            QTest::newRow("10,000 markers") << 1 << 0 << 0 << kMarkers << QString();
            QTest::newRow("10,001 markers")
                << 1 << 0 << 0 << kMarkers + 1
                << QString("10001 dimension markers, more than the 10000 a design file may hold");
            break;
        }
    }

    // Save of the row's design over a file, and the file it leaves.
    void saveAndReadBack()
    {
        QFETCH(int, parts);
        QFETCH(int, parachutes);
        QFETCH(int, simulations);
        QFETCH(int, markers);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        const QByteArray before = "<OrvexDocument/>\n";
        const QString path = writeFile(folder, "design.rkt", before);
        COrvexDoc document;
        buildDesign(document, parts, parachutes, simulations, markers);
        QString errorText;
        const int32_t result = document.saveFile(path, errorText);
        if (!refusal.isEmpty()) {
            QCOMPARE(result, QzanResult::OutOfRange);
            QCOMPARE(errorText, "The design is not saved: it holds " + refusal + ". The file stays as it was.");
            QCOMPARE(readFile(path), before);
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"design.rkt"});
            return;
        }
        QCOMPARE(result, QzanResult::Ok);
        COrvexDoc read;
        QCOMPARE(read.loadFile(path, errorText), QzanResult::Ok);
        QCOMPARE(DesignBounds::held(read).of, DesignBounds::held(document).of);
    }
};

ORVEX_TEST(TestDesignFileBounds)
#include "tst_DesignFileBounds.moc"
