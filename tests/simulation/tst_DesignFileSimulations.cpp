/*
 * Checks how simulations pass between a design file and the open document: reading older XML,
 * saving and reloading with equal data and identical bytes, cloning, and a read that fails part
 * way. Input is either kOlderDesign, written to a scratch file first, or a record that
 * flownSimulation builds in memory for addSimulation. The tests share one scratch folder but use
 * different file names, so none relies on what another left behind. Results are looked at through
 * simulationOf, which hands back the concrete simulation type.
 */
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulation.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A design as an older program saved it: its simulation was kept as the element it was read
// from, with an attribute the simulation record does not know and an element of a later version.
const QByteArray kOlderDesign = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<OrvexDocument>\n"
                                "  <FileVersion>4</FileVersion>\n"
                                "  <DesignInformation>\n"
                                "  </DesignInformation>\n"
                                "  <SimulationResultsList>\n"
                                "    <SimulationResults>\n"
                                "      <SimulationName><![CDATA[Windy & <gusty>]]></SimulationName>\n"
                                "      <LaunchAltitude>1e+06</LaunchAltitude>\n"
                                "      <LaunchGuideElevation>-0.785398</LaunchGuideElevation>\n"
                                "      <MaxSimTim>3600.</MaxSimTim>\n"
                                "      <EjectTime>1,,2</EjectTime>\n"
                                "      <GUID>{0b5b9a2e-5d1c-4f7e-9a61-6c1d2e3f4a5b}</GUID>\n"
                                "      <Booster1Staging>\n"
                                "        <SimulationEvent>\n"
                                "          <TestType>24,28,28</TestType>\n"
                                "        </SimulationEvent>\n"
                                "      </Booster1Staging>\n"
                                "      <SimulationEvents/>\n"
                                "      <Stage3Engines>\n"
                                "        <EngineSet>\n"
                                "          <EngineCode>D12R</EngineCode>\n"
                                "          <EjectionDelay>5.</EjectionDelay>\n"
                                "        </EngineSet>\n"
                                "      </Stage3Engines>\n"
                                "      <Empty Flag=\"1\"/>\n"
                                "    </SimulationResults>\n"
                                "    <SimulationResults>\n"
                                "      <SimulationName>Calm</SimulationName>\n"
                                "    </SimulationResults>\n"
                                "  </SimulationResultsList>\n"
                                "</OrvexDocument>\n";

QString scratchPath(const QString &name)
{
    // filePath only joins the names and does not ask whether the file exists, so the same call
    // serves for writing and for reading back.
    return QDir(orvextest::scratchDir(QStringLiteral("design-simulations"))).filePath(name);
}

QString writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchPath(name);
    // The QFile closes when the function returns, which flushes the bytes before the caller passes
    // the path to loadFile. A failed open is not reported here; the path comes back either way.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, just as an empty file does, so check that
    // the save succeeded before comparing contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CSimulation *simulationOf(COrvexDoc &document, int i)
{
    // The cast gives null when the entry is not a CSimulation, which is why the reading test
    // verifies the pointer before using it.
    return dynamic_cast<CSimulation *>(document.simulations().value(i));
}

// A flown simulation with events, loadouts per stage, dropped items and staging events.
CSimulation *flownSimulation(const QString &name, double apogeeM)
{
    // Returned as a bare pointer; the callers here pass it straight to addSimulation.
    auto *simulation = new CSimulation;
    simulation->setSimulationName(name);
    // The length of the name, padded to eight digits, starts the GUID: "Morning" gives 00000007
    // and "Evening flight" 00000014. Two names of equal length in one document would share a GUID.
    simulation->setGuid(QStringLiteral("{%1-0000-4000-8000-000000000000}").arg(name.size(), 8, 10, QChar('0')));
    simulation->setMaxAltitude(apogeeM);
    simulation->setDelayTime({3, 5});
    simulation->definition().windTable.fromString(QStringLiteral("1|150|4.5|225"));
    simulation->booster2Staging().setTestType(0, 24);
    auto *event = new CSimulationEvent;
    event->setPartSerialNo(8);
    // The third value follows the apogee, so the two saved flights differ inside their events as
    // well: 409.5 for 412.5 and 385.25 for 388.25.
    event->markDeployed(9.75, 12.5, apogeeM - 3, 44);
    simulation->setSimulationEvents({event});
    for (int stage = 0; stage < 3; ++stage) {
        auto *loadout = new CEngineSet;
        loadout->setEngineCode(QStringLiteral("C6R"));
        loadout->setEngineManufacturer(QStringLiteral("Acme"));
        // Serial numbers 20, 21 and 22 tell the stages apart; the engine code and manufacturer are
        // the same in all three loadouts and could not show a mix-up.
        loadout->setMountSerialNo(20 + stage);
        simulation->stageEngineSets(stage).append(loadout);
    }
    auto *item = new CSimulationDroppedItem;
    item->setItemType(1);
    item->setStageTimeToEject(3.6);
    simulation->setDropItems({item});
    return simulation;
}

} // namespace

class TestDesignFileSimulations : public QObject
{
    Q_OBJECT
private slots:
    void olderDesignsReadIntoSimulations()
    {
        COrvexDoc document;
        QString error;
        QCOMPARE(document.loadFile(writeBytes("older.rkt", kOlderDesign), error), QzanResult::Ok);
        QCOMPARE(document.simulations().size(), 2);
        CSimulation *windy = simulationOf(document, 0);
        QVERIFY(windy);
        // Inside CDATA the ampersand and angle brackets are plain text, so they must arrive
        // unescaped.
        QCOMPARE(windy->simulationName(), QStringLiteral("Windy & <gusty>"));
        QCOMPARE(windy->definition().launchAltitudeM, 1e6);
        QCOMPARE(windy->definition().launchGuideElevationDeg, -0.785398);
        QCOMPARE(windy->definition().maxSimTimS, 3600.0);
        // The empty field between the commas of "1,,2" counts as 0 and keeps its place, so the 2
        // stays third.
        QCOMPARE(windy->ejectTime(), QVector<double>({1, 0, 2}));
        QCOMPARE(windy->guid(), QStringLiteral("{0b5b9a2e-5d1c-4f7e-9a61-6c1d2e3f4a5b}"));
        QCOMPARE(windy->booster1Staging().testType(0), 24u);
        QCOMPARE(windy->stage3Engines().size(), 1);
        QCOMPARE(windy->stage3Engines()[0]->ejectionDelay(), 5.0);
        QVERIFY(simulationOf(document, 1));
        QCOMPARE(simulationOf(document, 1)->simulationName(), QStringLiteral("Calm"));
    }

    void savedDesignsReloadEqual()
    {
        COrvexDoc document;
        document.addSimulation(flownSimulation(QStringLiteral("Morning"), 412.5));
        document.addSimulation(flownSimulation(QStringLiteral("Evening flight"), 388.25));
        const QString path = scratchPath("saved.rkt");
        QString error;
        QCOMPARE(document.saveFile(path, error), QzanResult::Ok);

        COrvexDoc reloaded;
        QCOMPARE(reloaded.loadFile(path, error), QzanResult::Ok);
        QVERIFY(reloaded.isEqual(document));
        // GUIDs need their own check because isEqual does not depend on them: a clone compares
        // equal to its source although its GUID differs.
        QCOMPARE(simulationOf(reloaded, 1)->guid(), simulationOf(document, 1)->guid());
        // Stage index 1 was given 20 + 1 = 21, so this fails if loadouts move between stages on
        // the way through the file.
        QCOMPARE(simulationOf(reloaded, 0)->stage2Engines()[0]->mountSerialNo(), 21);

        // Writing the reloaded document must give the same bytes, which also catches changes in
        // order or number format that isEqual could let pass.
        QCOMPARE(reloaded.saveFile(scratchPath("saved again.rkt"), error), QzanResult::Ok);
        QCOMPARE(readBytes(scratchPath("saved again.rkt")), readBytes(path));

        REQUIRE_TOOL(xmllint, "xmllint");
        const QString complaint = orvextest::xmllintComplaint(xmllint, path);
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    }

    void aCopiedDocumentsSimulationsGetIdentitiesOfTheirOwn()
    {
        COrvexDoc document;
        document.addSimulation(flownSimulation(QStringLiteral("Morning"), 412.5));
        std::unique_ptr<COrvexDoc> copy(document.clone());
        QVERIFY(copy->isEqual(document));
        QVERIFY(simulationOf(*copy, 0)->guid() != simulationOf(document, 0)->guid());
    }

    void aFailedReadKeepsTheOpenDesign()
    {
        COrvexDoc document;
        document.addSimulation(flownSimulation(QStringLiteral("Kept"), 100));
        QByteArray broken = kOlderDesign;
        // EngineSet is accepted under Stage3Engines in the same text, so the error comes from
        // where it stands, not from its name. By then the name and altitudes of the first
        // simulation have already been read.
        broken.replace("<SimulationEvents/>", "<SimulationEvents><EngineSet/></SimulationEvents>");
        QString error;
        QCOMPARE(document.loadFile(writeBytes("broken.rkt", broken), error), QzanResult::XmlParse);
        QVERIFY(error.contains("Unknown element \"EngineSet\". Parse state element \"SimulationEvents\"."));
        // Still 1: neither the half-read simulation nor the later "Calm" may be added to the open
        // design or replace what it holds.
        QCOMPARE(document.simulations().size(), 1);
        QCOMPARE(simulationOf(document, 0)->simulationName(), QStringLiteral("Kept"));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it.
ORVEX_TEST(TestDesignFileSimulations)
#include "tst_DesignFileSimulations.moc"
