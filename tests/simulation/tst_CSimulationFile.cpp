/*
 * Tests how a simulation is saved to XML and loaded again. A fully filled simulation is written to
 * memory or to a file, read into a second object through the parse state and compared; short
 * hand-written documents cover input that the writer would not produce. Streams and files that
 * fail at a chosen start tag check that an error deep in a nested writer reaches the caller.
 */
#include "common/ObjectXml.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "foundation/QzanXmlFile.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulation.h"
#include "simulation/CSimulation_ParseState.h"

#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Reads into the given object without resetting it first, so elements missing from the bytes leave
// what the caller put there.
int32_t readSimulation(const QByteArray &bytes, CSimulation &simulation, QStringList *errors = nullptr)
{
    return readObject<CSimulation_ParseState>(bytes, CSimulation::kXmlName, &simulation, errors);
}

// Returns a raw pointer that fillFlown passes on to the simulation and does not delete itself. The
// manufacturer holds an ampersand, so the loadouts test escaping as well.
CEngineSet *loadout(const QString &code, int32_t mountSerialNo, double ejectionDelay)
{
    auto *engineSet = new CEngineSet;
    engineSet->setEngineCode(code);
    engineSet->setEngineManufacturer(QStringLiteral("Acme & Sons"));
    engineSet->setMountSerialNo(mountSerialNo);
    engineSet->setEjectionDelay(ejectionDelay);
    engineSet->setIgnitionDelay(0.25);
    return engineSet;
}

// The altitude is a parameter so that two events differ in more than their serial number and a
// swapped order shows after reading.
CSimulationEvent *recoveryEvent(int32_t serialNo, double deployedAtAltitude)
{
    auto *event = new CSimulationEvent;
    event->setPartSerialNo(serialNo);
    event->setType(5);
    event->setDeployAltitude(150);
    // Three comma-separated slots, read back by index, as with testType(0).
    event->setElementTextByName("TestType", "4,10,28");
    event->setElementTextByName("TestCondition", "0,2,0");
    event->setElementTextByName("TestValueAltitude", "0,150,0");
    event->setHasDeployed(true);
    event->setDeployedAtTime(14.2);
    event->setDeployedAtVelocity(9.5);
    event->setDeployedAtAltitude(deployedAtAltitude);
    event->setDeployedAtRange(61.25);
    event->setDeviceId(128);
    return event;
}

// The due time comes before the actual drop time; fillFlown gives them different values so that a
// mix-up of the two elements would show.
CSimulationDroppedItem *droppedItem(int32_t type, int32_t serialNo, double dueS, double droppedS)
{
    auto *item = new CSimulationDroppedItem;
    item->setItemType(type);
    item->setPartSerialNo(serialNo);
    item->setStageTimeToEject(dueS);
    item->setDropTime(droppedS);
    return item;
}

// A flown simulation of a three-stage design with a released pod; values chosen with more digits
// than six, texts with markup.
void fillFlown(CSimulation &simulation)
{
    // Contains the characters XML must escape in text, including the sequence ]]> that may not
    // stand there literally.
    simulation.setSimulationName(QStringLiteral("Field day <2> & \"gusty\" ]]> end"));
    // The line break and the tab have to come back unchanged, so the reader must not trim or fold
    // white space.
    simulation.setComments(QStringLiteral("Line one\nline two\twith a tab"));
    simulation.setGuid(QStringLiteral("{5f0c8e1a-1b2c-4d3e-8f90-a1b2c3d4e5f6}"));
    simulation.setMaxAltitude(1234.56789012);
    simulation.setMaxVelocity(187.123456789);
    simulation.setTimeToApogee(11.9876543);
    simulation.setOptimalDelay(6.2);
    simulation.setFinalState(1);
    // Matches the three entries in each of the four lists set below.
    simulation.setMultiDelayCount(3);
    simulation.setVelocityAtDeplyment({12.5, 9.25, 30.125});
    simulation.setAltitudeAtDeployment({1200.5, 1150, 990.75});
    simulation.setDelayTime({3, 5, 7});
    simulation.setEjectTime({9.1, 11.1, 13.1});
    simulation.setMass0(412.33333, MassUnit::Gram);
    simulation.setSM0(1.87654321);
    simulation.setWeatherCocking(1);
    simulation.setVelocityGuideSafe(1);
    simulation.setVelocityDeploySafe(2);
    simulation.setNinetyDegDanger(true);
    simulation.setRecommendedMotor(true);
    simulation.setElementTextByName("EngineManufacturers", "Acme");
    simulation.setElementTextByName("EngineDiameters", "18/24");
    simulation.setElementTextByName("StageSeparationTime", "2.5 5.75 0 2.5 5.75");
    simulation.setElementTextByName("DeploymentType", "1 2 4 32 32");
    SimulationDefinition &definition = simulation.definition();
    definition.launchLatitudeDeg = 43.123456789;
    definition.launchLongitudeDeg = -71.987654321;
    definition.launchGuideElevationDeg = -0.7853981633974483;
    definition.launchUseRandomConditions = true;
    definition.nsims = 20;
    // A leading count of 3 followed by three groups of three numbers.
    definition.windTable.fromString(QStringLiteral("3|0|2.5|90|300|6.125|135|1000|9.75|180"));
    definition.uncertainties.values[UncertaintySet::Mass] = 0.015;
    definition.uncertainties.values[UncertaintySet::ThrustAxisRad] = 0.0017453292519943296;
    definition.locationDataServerName = QStringLiteral("earth");
    simulation.booster1Staging().setElementTextByName("TestType", "24,28,28");
    simulation.booster1Staging().setElementTextByName("TestValueTime", "0.5,0,0");
    simulation.booster2Staging().setElementTextByName("TestType", "1,28,28");
    // Serial 31 stands before 12 on purpose of the test below: the list must keep its order and
    // not be sorted.
    simulation.setSimulationEvents({recoveryEvent(31, 880.5), recoveryEvent(12, 152.4)});
    simulation.setStage1Engines({loadout("F20N", 40, 0)});
    // Two loadouts with the same engine code, told apart by their mounts 41 and 42.
    simulation.setStage2Engines({loadout("E9N", 41, 0), loadout("E9N", 42, 0)});
    simulation.setStage3Engines({loadout("C6R", 43, 5)});
    simulation.setDropItems({droppedItem(3, 77, 4.5, 4.512), droppedItem(0, 0, 2.5, 0)});
}

// Names the elements at one nesting depth in document order, the root being depth 1: for a root a
// with child b holding c, depth 2 gives b. Malformed input ends the loop early and gives a shorter
// list.
QStringList elementsOf(const QByteArray &bytes, int depth)
{
    QStringList names;
    QXmlStreamReader reader(bytes);
    int level = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The level rises for start elements alone, because the && skips the increment for other
        // tokens. An empty element also yields an end token, so the count stays balanced.
        if (token == QXmlStreamReader::StartElement && ++level == depth)
            names << reader.name().toString();
        if (token == QXmlStreamReader::EndElement)
            --level;
    }
    return names;
}

// A stream whose output fails at the start tag of the named element.
class FailingStream : public QzanXmlStream
{
public:
    FailingStream(QByteArray *bytes, const QString &failAt)
        : QzanXmlStream(bytes, QIODevice::WriteOnly), m_failAt(failAt)
    {
    }

    // Reports a file error at the chosen tag without writing it and passes other names on. This
    // works because nested writers open their elements through this virtual method.
    int32_t writeStartTag(const QString &name, int32_t depthStep) override
    {
        return name == m_failAt ? int32_t(QzanResult::FileIO) : QzanXmlStream::writeStartTag(name, depthStep);
    }

private:
    QString m_failAt;
};

// The same for a file.
class FailingFile : public QzanXmlFile
{
public:
    FailingFile(const QString &fileName, const QString &failAt) : QzanXmlFile(fileName), m_failAt(failAt) {}

    int32_t writeStartTag(const QString &name, int32_t depthStep) override
    {
        return name == m_failAt ? int32_t(QzanResult::FileIO) : QzanXmlFile::writeStartTag(name, depthStep);
    }

private:
    QString m_failAt;
};

} // namespace

class TestCSimulationFile : public QObject
{
    Q_OBJECT
private slots:
    void flownSimulationReadsBackEqual()
    {
        CSimulation simulation;
        fillFlown(simulation);
        const QByteArray bytes = writtenBytes(simulation);

        CSimulation read;
        QStringList errors;
        QCOMPARE(readSimulation(bytes, read, &errors), QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        // The single values below are compared as well, so a member that isEqual left out could
        // not be lost unnoticed.
        QVERIFY(read.isEqual(simulation));
        QCOMPARE(read.guid(), simulation.guid());
        QCOMPARE(read.simulationName(), simulation.simulationName());
        QCOMPARE(read.comments(), simulation.comments());
        QCOMPARE(read.maxAltitude(), 1234.56789012);
        QCOMPARE(read.definition().launchLatitudeDeg, 43.123456789);
        QCOMPARE(read.definition().launchGuideElevationDeg, -0.7853981633974483);
        QCOMPARE(read.stage2Engines().size(), 2);
        QCOMPARE(read.stage2Engines()[1]->mountSerialNo(), 42);
        QCOMPARE(read.simulationEvents()[0]->deployedAtAltitude(), 880.5);
        QCOMPARE(read.dropItems()[0]->dropTime(), 4.512);
        QCOMPARE(read.booster1Staging().testType(0), 24u);
        // Writing the copy again must give the same bytes, which covers whatever was written but
        // is not compared above.
        QCOMPARE(writtenBytes(read), bytes);
    }

    void groupsFollowTheValues()
    {
        CSimulation simulation;
        fillFlown(simulation);
        const QStringList children = elementsOf(writtenBytes(simulation), 2);
        const QStringList groups{"Booster1Staging", "Booster2Staging", "SimulationEvents", "Stage1Engines",
                                 "Stage2Engines",   "Stage3Engines",   "DropItems"};
        // Takes the last seven children, so the plain values must all come before the groups, and
        // the groups in this order.
        QCOMPARE(children.mid(children.size() - groups.size()), groups);
    }

    void newSimulationLeavesOutEmptyTextsAndLists()
    {
        const CSimulation simulation;
        const QByteArray bytes = writtenBytes(simulation);
        const QStringList children = elementsOf(bytes, 2);
        // Empty texts and number lists are left out, while the groups checked below are written
        // even when they hold nothing.
        for (const char *absent : {"SimulationName", "Comments", "VelocityAtDeplyment", "AltitudeAtDeployment",
                                   "DelayTime", "EjectTime", "GUID"})
            QVERIFY2(!children.contains(absent), absent);
        for (const char *present : {"LocationDataServerName", "MaxSimTim", "LaunchWindAltTable", "DeploymentType",
                                    "Booster1Staging", "Booster2Staging", "SimulationEvents", "Stage1Engines",
                                    "Stage2Engines", "Stage3Engines", "DropItems"})
            QVERIFY2(children.contains(present), present);
        QVERIFY(bytes.contains("  <SimulationEvents>\n  </SimulationEvents>\n"));
        QVERIFY(bytes.contains("<MaxSimTim>3600.</MaxSimTim>"));
    }

    void runtimeElementsAreNeverWritten()
    {
        CSimulation simulation;
        // These are set away from their defaults so that their absence cannot be explained by an
        // empty value being left out.
        simulation.setOffLaunchGuide(true);
        simulation.setMaxDragForce(12);
        simulation.setTimeIndex(3);
        simulation.setCurStage(2);
        simulation.setIsNew(true);
        simulation.setMinCdVelocity(43);
        const QStringList children = elementsOf(writtenBytes(simulation), 2);
        // Walks the simulation's own element table, so a runtime element added there later is
        // covered without a change here.
        for (int i = 0; i < simulation.elementCount(); ++i) {
            if (simulation.elementKind(i) == QzanElementKind::RuntimeOnly)
                QVERIFY2(!children.contains(simulation.elementName(i)), simulation.elementName(i));
        }

        CSimulation read;
        QCOMPARE(readSimulation(writtenBytes(simulation), read), QzanResult::Ok);
        QVERIFY(!read.offLaunchGuide());
        QCOMPARE(read.curStage(), 0);
        QCOMPARE(read.minCdVelocity(), 0.0);
    }

    // Reading is wider than writing: elements that the writer leaves out are still taken from a
    // file that has them.
    void runtimeElementsInAFileAreRead()
    {
        CSimulation read;
        QCOMPARE(readSimulation("<SimulationResults><CurStage>1</CurStage><HaveLanded>1</HaveLanded>"
                                "</SimulationResults>",
                                read),
                 QzanResult::Ok);
        QCOMPARE(read.curStage(), 1);
        QVERIFY(read.haveLanded());
    }

    void emptyElementGivesANewSimulation()
    {
        CSimulation read;
        // Dirties the object first. The reset followed by the default launch definition has to
        // bring it back to the state of a new simulation, and the empty element must then change
        // nothing.
        read.setMaxAltitude(9);
        read.resetToDefaults();
        read.applyDefaultLaunchDefinition();
        QCOMPARE(readSimulation("<SimulationResults/>", read), QzanResult::Ok);
        QVERIFY(read.isEqual(CSimulation()));
    }

    // An unknown child is passed over with its nested content and without an error, and the known
    // element between the two is still read.
    void unknownChildrenAreSkipped()
    {
        CSimulation read;
        QStringList errors;
        QCOMPARE(readSimulation("<SimulationResults>\n  <FutureSetting mode=\"x\"><Inner>1</Inner></FutureSetting>\n"
                                "  <MaxAltitude>12.5</MaxAltitude>\n  <FutureValue>3</FutureValue>\n"
                                "</SimulationResults>",
                                read, &errors),
                 QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        QCOMPARE(read.maxAltitude(), 12.5);
    }

    void unknownAttributeIsReported()
    {
        CSimulation read;
        QStringList errors;
        // MaxAltitude as an attribute sets the same value as the child element would. The unknown
        // attribute is reported but does not stop the read, so Nsims still arrives.
        readSimulation("<SimulationResults Colour=\"red\" MaxAltitude=\"7\"><Nsims>4</Nsims></SimulationResults>", read,
                       &errors);
        QCOMPARE(errors, QStringList{"Error: 1016 Unknown element Colour for class CSimulation."});
        QCOMPARE(read.maxAltitude(), 7.0);
        QCOMPARE(read.definition().nsims, 4);
    }

    // A list is chosen by the tag of its group and not by its position. The empty DropItems in
    // between must not disturb the groups around it.
    void groupsInAnotherOrderFillTheirOwnLists()
    {
        CSimulation read;
        QCOMPARE(readSimulation("<SimulationResults><Stage3Engines><EngineSet><EngineCode>C6R</EngineCode>"
                                "</EngineSet></Stage3Engines><DropItems/><Stage1Engines><EngineSet>"
                                "<EngineCode>F20N</EngineCode></EngineSet><EngineSet><EngineCode>F21N</EngineCode>"
                                "</EngineSet></Stage1Engines></SimulationResults>",
                                read),
                 QzanResult::Ok);
        QCOMPARE(read.stage3Engines().size(), 1);
        QCOMPARE(read.stage3Engines()[0]->engineCode(), QStringLiteral("C6R"));
        QCOMPARE(read.stage1Engines().size(), 2);
        QCOMPARE(read.stage1Engines()[1]->engineCode(), QStringLiteral("F21N"));
        QVERIFY(read.stage2Engines().isEmpty());
    }

    void twoStagingEventsFillOneEvent()
    {
        CSimulation read;
        QCOMPARE(readSimulation("<SimulationResults><Booster1Staging>"
                                "<SimulationEvent><TestType>24,28,28</TestType><TestValueTime>1.5,0,0</TestValueTime>"
                                "</SimulationEvent>"
                                "<SimulationEvent><TestType>22,28,28</TestType></SimulationEvent>"
                                "</Booster1Staging></SimulationResults>",
                                read),
                 QzanResult::Ok);
        QCOMPARE(read.booster1Staging().testType(0), 22u);
        // Both elements go into the same event. The second replaces the test type, 24 by 22, but
        // has no time, so the 1.5 from the first remains.
        QCOMPARE(read.booster1Staging().testValueTime(0), 1.5);
        // The other booster was not in the document and keeps the value of an untouched event.
        QCOMPARE(read.booster2Staging().testType(0), 28u);
    }

    void aWrongChildOfAGroupStopsTheRead_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QByteArray>("child");
        QTest::newRow("staging") << QByteArray("Booster2Staging") << QByteArray("EngineSet");
        QTest::newRow("events") << QByteArray("SimulationEvents") << QByteArray("EngineSet");
        QTest::newRow("loadouts") << QByteArray("Stage2Engines") << QByteArray("SimulationEvent");
        // The tag accepted in this group is CSimulationDroppedItem, so the shorter name counts as
        // a wrong child.
        QTest::newRow("dropped items") << QByteArray("DropItems") << QByteArray("DroppedItem");
    }

    // Inside a group an unknown child is an error, unlike one directly below the root, which is
    // skipped.
    void aWrongChildOfAGroupStopsTheRead()
    {
        QFETCH(QByteArray, group);
        QFETCH(QByteArray, child);
        CSimulation read;
        QStringList errors;
        QCOMPARE(readSimulation("<SimulationResults><" + group + "><" + child + "/></" + group
                                    + "><MaxAltitude>5</MaxAltitude></SimulationResults>",
                                read, &errors),
                 QzanResult::XmlParse);
        QCOMPARE(errors.value(0), QStringLiteral("Error: 1016 Unknown element \"%1\". Parse state element \"%2\".")
                                      .arg(QString(child), QString(group)));
        // The altitude stands after the faulty group, so 0 shows that reading ended there.
        QCOMPARE(read.maxAltitude(), 0.0);
    }

    void aFailingNestedWriterFailsTheWrite_data()
    {
        // Text that would be written after the failing element. Finding it in the output would
        // mean that the writer went on past the error.
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QString>("missing");
        QTest::newRow("a loadout") << "EngineSet" << "DropItems";
        QTest::newRow("a staging event") << "SimulationEvent" << "Stage1Engines";
        // The dropped items are the last group, so the closing root tag is what remains to look
        // for.
        QTest::newRow("a dropped item") << "CSimulationDroppedItem" << "</SimulationResults>";
    }

    void aFailingNestedWriterFailsTheWrite()
    {
        QFETCH(QString, failAt);
        QFETCH(QString, missing);
        CSimulation simulation;
        fillFlown(simulation);
        QByteArray bytes;
        {
            // The block ends the stream's life before the bytes are examined, so nothing can still
            // be waiting in it.
            FailingStream stream(&bytes, failAt);
            QCOMPARE(simulation.writeXmlB(stream), QzanResult::FileIO);
        }
        QVERIFY(!bytes.contains(missing.toUtf8()));
    }

    void aFailedSaveKeepsTheOldFile()
    {
        const QString path = orvextest::scratchDir("simulation-file") + "/failed.xml";
        const QByteArray old = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SimulationResults/>\n";
        {
            // The block closes the file, so the old content is on disk before the failing save
            // begins.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        CSimulation simulation;
        fillFlown(simulation);
        // Fails in the last group, when nearly the whole document has been produced. The save must
        // still leave the old file as it was, down to the byte.
        FailingFile file(path, "CSimulationDroppedItem");
        QCOMPARE(file.writeDocument([&] { return simulation.writeXml(file); }), QzanResult::FileIO);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), old);
    }

    void writtenFileIsWellFormedAndReadsBack()
    {
        const QString path = orvextest::scratchDir("simulation-file") + "/flown.xml";
        CSimulation simulation;
        fillFlown(simulation);
        QzanXmlFile file(path);
        QCOMPARE(file.writeDocument([&] { return simulation.writeXml(file); }), QzanResult::Ok);

        CSimulation read;
        // The factory is called for the root element and creates the state that fills read. It
        // captures read by reference, so read has to outlive the manager.
        RootParseManager manager(CSimulation::kXmlName, [&read](const QString &name, QzanXml_ParseManager_Base *m) {
            return std::make_unique<CSimulation_ParseState>(name, &read, m);
        });
        QzanXmlFile input(path);
        QCOMPARE(input.readDocument(manager, 1 << 24, 1 << 20), QzanResult::Ok);
        QVERIFY(read.isEqual(simulation));

        // Comes after the round trip, so that the reader's result is checked before the external
        // tool is needed. The tool gives a second opinion on the file that does not depend on the
        // project's own parser.
        REQUIRE_TOOL(xmllint, "xmllint");
        const QString complaint = orvextest::xmllintComplaint(xmllint, path);
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    }
};

ORVEX_TEST(TestCSimulationFile)
#include "tst_CSimulationFile.moc"
