/*
 * Checks how a list of recovery events is brought into line with the parachutes and streamers of a
 * design. buildDesign sets up the devices, eventFrom turns a text into an event, and
 * reconcileRecoveryEvents drops, binds, converts and adds events; described then writes the result
 * back as text for comparison. An event carries its deployment in two forms, a simple type with a
 * time or altitude and a row of three tests, and many of the rows check the conversion between
 * them. The later tests look at single events: their stage name and index, their part and whether
 * they sit in a pod.
 */
#include "DesignParts.h"
#include "common/TestMain.h"
#include "components/CParachute.h"
#include "components/CStreamer.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// An event from "Element=text" pairs joined by ";", set through the event's own element texts.
CSimulationEvent *eventFrom(const QString &values)
{
    // The caller owns the event; the tests free it with qDeleteAll or a unique_ptr, or put it into
    // the rocket's own list.
    auto *result = new CSimulationEvent;
    for (const QString &pair : values.split(';', Qt::SkipEmptyParts)) {
        const int equals = pair.indexOf('=');
        // Split at the first equals sign: "Type=4" sets Type to 4. An element that the text leaves
        // out keeps the value of a new event.
        result->setElementTextByName(pair.left(equals).toLatin1(), pair.mid(equals + 1));
    }
    return result;
}

// The texts of the elements that expected names, in its form; an empty text stays empty.
QString described(const CSimulationEvent &event, const QString &expected)
{
    QStringList pairs;
    // Only the names are taken from expected, never its values, so a row checks just the elements
    // it lists, and a text such as "TestType=" is enough to read one.
    for (const QString &pair : expected.split(';', Qt::SkipEmptyParts)) {
        const QString name = pair.left(pair.indexOf('='));
        QString text;
        event.elementTextByName(name.toLatin1(), text);
        pairs << name + '=' + text;
    }
    return pairs.join(';');
}

// Stage names as a German user interface shows them.
class StageNamesInGerman : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string means no translation, so Qt falls back to the source text for other
        // contexts and names.
        if (qstrcmp(context, "CSimulationEvent") != 0)
            return QString();
        if (qstrcmp(source, "Sustainer") == 0)
            return QStringLiteral("Oberstufe");
        if (qstrcmp(source, "Booster") == 0)
            return QStringLiteral("Unterstufe");
        return QString();
    }
    // A QTranslator without a loaded file counts as empty, which makes installTranslator report
    // failure; this one has its texts in code.
    bool isEmpty() const override { return false; }
};

// Appends the part to the tube and returns it for further use. The order of the calls is the order
// of the devices in the tube, which new events follow.
template <class Part> Part *device(CBodyTube *tube, int32_t serialNo, const QString &name)
{
    auto *part = new Part;
    part->setSerialNo(serialNo);
    part->setName(name);
    tube->attachedParts() << part;
    return part;
}

// Parachutes 11 "Main" and 12 "Drogue" in the sustainer, streamer 21 "Tail" in stage 2 and
// parachute 31 "Low" in stage 1; the stage count decides which stages the design has.
void buildDesign(CRocket &rocket, int stageCount)
{
    // The three part lists are filled whatever the count is, so devices of stages beyond it exist
    // but must not get events.
    rocket.setStageCount(stageCount);
    CBodyTube *upper = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
    device<CParachute>(upper, 11, QStringLiteral("Main"));
    device<CParachute>(upper, 12, QStringLiteral("Drogue"));
    device<CStreamer>(add(rocket.stage2Parts(), bodyTube(41.6, 40.5, 200)), 21, QStringLiteral("Tail"));
    device<CParachute>(add(rocket.stage1Parts(), bodyTube(41.6, 40.5, 100)), 31, QStringLiteral("Low"));
    // Comes after the last part is added, so that it covers the whole tree before any event is
    // bound to a device.
    rocket.updateParts(UpdateStep::AssignOwner);
}

// What a device without an event is given: Type 1 with test 1 in the first slot, 28 in the two
// slots without a test, and ProEvent 1. The description starts with P: for a parachute and S: for
// a streamer.
const QString kNewMain =
    "PartSerialNo=11;Type=1;TestType=1,28,28;TestCondition=0,0,0;StageRef=Sustainer;PartDesc=P:  Main;ProEvent=1";
const QString kNewDrogue =
    "PartSerialNo=12;Type=1;TestType=1,28,28;TestCondition=0,0,0;StageRef=Sustainer;PartDesc=P:  Drogue;ProEvent=1";

} // namespace

class TestRecoveryEvents : public QObject
{
    Q_OBJECT
private slots:
    void reconciliation_data()
    {
        QTest::addColumn<int>("stageCount");
        QTest::addColumn<bool>("simplified");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("expected");

        // The event of device 11 keeps its Type and test 4 and only gains the stage name and a
        // fresh description; device 12 has none and gets a new event behind it.
        QTest::newRow("two chutes, one event: a bound copy and a new event")
            << 1 << false << QStringList{"PartSerialNo=11;Type=4;TestType=4,28,28;PartDesc=old"}
            << QStringList{"PartSerialNo=11;Type=4;TestType=4,28,28;StageRef=Sustainer;PartDesc=P:  Main;ProEvent=1",
                           kNewDrogue};
        // No device has serial number 99. The kept event moves to the front and the new one
        // follows, although Main stands before Drogue in the tube.
        QTest::newRow("the event of a vanished device is dropped")
            << 1 << false << QStringList{"PartSerialNo=99;Type=4", "PartSerialNo=12;Type=4;TestType=4,28,28"}
            << QStringList{"PartSerialNo=12;Type=4;TestType=4,28,28;PartDesc=P:  Drogue", kNewMain};
        // The second event for device 11 is dropped with its differing Type 0, so one device never
        // ends with two events here.
        QTest::newRow("two events of one device: the first stays")
            << 1 << false
            << QStringList{"PartSerialNo=11;Type=4;TestType=4,28,28", "PartSerialNo=11;Type=0;TestType=29,28,28"}
            << QStringList{"PartSerialNo=11;Type=4;TestType=4,28,28", kNewDrogue};
        // With ProEvent 1 and the full tests in use, Type 5 does not overwrite them. Device 21
        // sits in the lower of two stages, so the wrong name Sustainer becomes Booster.
        QTest::newRow("test form kept: only stage name and description change")
            << 2 << false
            << QStringList{"PartSerialNo=21;Type=5;TestType=10,22,28;TestCondition=1,1,0;TestValueAltitude=90,0,0;"
                           "TestValueTime=0,4,0;StageRef=Sustainer;PartDesc=old;ProEvent=1"}
            << QStringList{"PartSerialNo=21;Type=5;TestType=10,22,28;TestCondition=1,1,0;TestValueAltitude=90,0,0;"
                           "TestValueTime=0,4,0;StageRef=Booster;PartDesc=S:  Tail;ProEvent=1",
                           kNewMain, kNewDrogue};
        // ProEvent 0 marks the simple form: Type 2 with DeplyTime 5 becomes test 22 with condition
        // 1 and the time 5 in slot 0, and ProEvent turns to 1.
        QTest::newRow("simple form: the tests follow the type")
            << 1 << false << QStringList{"PartSerialNo=11;Type=2;DeplyTime=5;TestType=28,28,28;ProEvent=0"}
            << QStringList{"PartSerialNo=11;Type=2;TestType=22,28,28;TestCondition=1,0,0;TestValueTime=5,0,0;"
                           "ProEvent=1",
                           kNewDrogue};
        // Types 0 to 5 have tests of their own; 9 has none, so test 4 stays and ProEvent remains
        // 0.
        QTest::newRow("simple form of an unknown type is left as it is")
            << 1 << false << QStringList{"PartSerialNo=11;Type=9;TestType=4,28,28;ProEvent=0"}
            << QStringList{"PartSerialNo=11;Type=9;TestType=4,28,28;ProEvent=0", kNewDrogue};

        // With simplified events the conversion runs the other way: tests 4 and 23 with the time 2
        // in slot 1 give Type 3 and DeplyTime 2, which reads back as "2.". The condition is filled
        // in as well.
        QTest::newRow("simplified: apogee, then a time")
            << 1 << true << QStringList{"PartSerialNo=11;Type=1;TestType=4,23,28;TestValueTime=0,2,0"}
            << QStringList{"PartSerialNo=11;Type=3;DeplyTime=2.;TestType=4,23,28;TestCondition=0,1,0;"
                           "TestValueTime=0,2,0;ProEvent=1",
                           kNewDrogue};
        // Test 10 behind test 4 takes its altitude from slot 1, so 150 becomes DeployAltitude and
        // the type becomes 5.
        QTest::newRow("simplified: apogee, then an altitude")
            << 1 << true
            << QStringList{"PartSerialNo=11;Type=1;TestType=4,10,28;TestCondition=0,2,0;TestValueAltitude=0,150,0"}
            << QStringList{"PartSerialNo=11;Type=5;DeployAltitude=150.;TestType=4,10,28;TestCondition=0,2,0;"
                           "TestValueAltitude=0,150,0",
                           kNewDrogue};
        QTest::newRow("simplified: a time")
            << 1 << true
            << QStringList{"PartSerialNo=11;Type=1;TestType=22,28,28;TestCondition=1,0,0;TestValueTime=3.5,0,0"}
            << QStringList{"PartSerialNo=11;Type=2;DeplyTime=3.5;TestType=22,28,28;TestCondition=1,0,0;"
                           "TestValueTime=3.5,0,0",
                           kNewDrogue};
        QTest::newRow("simplified: never deploy")
            << 1 << true << QStringList{"PartSerialNo=11;Type=1;TestType=29,28,28"}
            << QStringList{"PartSerialNo=11;Type=0;TestType=29,28,28", kNewDrogue};
        // Three slots of 28 hold no test to derive a type from, so here the type decides: 4 puts
        // test 4 into slot 0.
        QTest::newRow("simplified: cleared tests of an older file follow the type")
            << 1 << true << QStringList{"PartSerialNo=11;Type=4;TestType=28,28,28;ProEvent=0"}
            << QStringList{"PartSerialNo=11;Type=4;TestType=4,28,28;ProEvent=1", kNewDrogue};
        // Test 10 in slot 0, without test 4 before it, matches no simple type. Nothing is
        // converted in either direction, and ProEvent stays 0.
        QTest::newRow("simplified: a test without a simple form is left as it is")
            << 1 << true
            << QStringList{"PartSerialNo=11;Type=1;TestType=10,28,28;TestCondition=2,0,0;TestValueAltitude=300,0,0;"
                           "ProEvent=0"}
            << QStringList{"PartSerialNo=11;Type=1;TestType=10,28,28;TestCondition=2,0,0;TestValueAltitude=300,0,0;"
                           "ProEvent=0",
                           kNewDrogue};
        // As the set-up's simplified table leaves an event: the chosen type in test 0, Type 28.
        QTest::newRow("simplified table: time after ignition")
            << 1 << true
            << QStringList{"PartSerialNo=11;Type=28;TestType=2,28,28;TestCondition=2,0,0;TestValueTime=1.5,0,0;"
                           "ProEvent=1"}
            << QStringList{"PartSerialNo=11;Type=2;DeplyTime=1.5;TestType=22,28,28;TestCondition=1,0,0;"
                           "TestValueTime=1.5,0,0;ProEvent=1",
                           kNewDrogue};
        // The 3 in slot 0 becomes the simple type, which is then spread over two slots: apogee in
        // slot 0, and the time 2 moved from slot 0 to slot 1.
        QTest::newRow("simplified table: time after apogee")
            << 1 << true
            << QStringList{"PartSerialNo=11;Type=28;TestType=3,28,28;TestCondition=2,0,0;TestValueTime=2,0,0"}
            << QStringList{"PartSerialNo=11;Type=3;DeplyTime=2.;TestType=4,23,28;TestCondition=0,1,0;"
                           "TestValueTime=0,2,0",
                           kNewDrogue};
        // Unlike the time in the row above, the altitude is copied: slot 0 keeps its 150 and slot
        // 1 gets the same.
        QTest::newRow("simplified table: altitude")
            << 1 << true
            << QStringList{"PartSerialNo=11;Type=28;TestType=5,28,28;TestCondition=2,0,0;TestValueAltitude=150,0,0"}
            << QStringList{"PartSerialNo=11;Type=5;DeployAltitude=150.;TestType=4,10,28;TestCondition=0,2,0;"
                           "TestValueAltitude=150,150,0",
                           kNewDrogue};
        // The chosen type 0 in slot 0 becomes test 29, the same test that gives Type 0 in the row
        // for never deploying.
        QTest::newRow("simplified table: no event")
            << 1 << true << QStringList{"PartSerialNo=11;Type=28;TestType=0,28,28;TestCondition=2,0,0"}
            << QStringList{"PartSerialNo=11;Type=0;TestType=29,28,28", kNewDrogue};
        // In a booster, test 5 in slot 0 turns into tests 1 and 10 with the altitude copied to
        // slot 1, while Type stays 1.
        QTest::newRow("simplified: an older booster altitude test")
            << 2 << true << QStringList{"PartSerialNo=21;Type=1;TestType=5,28,28;TestValueAltitude=150,0,0"}
            << QStringList{"PartSerialNo=21;Type=1;TestType=1,10,28;TestCondition=0,2,0;TestValueAltitude=150,150,0;"
                           "TestValueTime=0,0,0;StageRef=Booster",
                           kNewMain, kNewDrogue};
        // Test 30 in a booster becomes 24 with condition 1; the time 4 is cleared to 0 and the
        // Type 9 is left alone.
        QTest::newRow("simplified: an older booster time test")
            << 2 << true << QStringList{"PartSerialNo=21;Type=9;TestType=30,28,28;TestValueTime=4,0,0"}
            << QStringList{"PartSerialNo=21;Type=9;TestType=24,28,28;TestCondition=1,0,0;TestValueTime=0,0,0",
                           kNewMain, kNewDrogue};

        // New events run from stage 1 up to the sustainer, so serial numbers 31 and 21 come before
        // 11 and 12; within a tube they keep the order of its devices.
        QTest::newRow("three stages: new events from the lowest stage up")
            << 3 << false << QStringList{}
            << QStringList{"PartSerialNo=31;StageRef=Booster 1;PartDesc=P:  Low",
                           "PartSerialNo=21;StageRef=Booster 2;PartDesc=S:  Tail", kNewMain, kNewDrogue};
    }
    void reconciliation()
    {
        QFETCH(int, stageCount);
        QFETCH(bool, simplified);
        QFETCH(QStringList, events);
        QFETCH(QStringList, expected);
        CDesignSettings global;
        // The settings are not passed to the rocket, yet the flag steers the conversion, so the
        // object has to live through the call.
        global.useSimplifiedFlightEvents = simplified;
        CRocket rocket;
        buildDesign(rocket, stageCount);
        CSimulationEventList list;
        for (const QString &values : events)
            list << eventFrom(values);

        // The result tells whether the list holds events afterwards, not whether anything was
        // changed.
        QCOMPARE(rocket.reconcileRecoveryEvents(list), !expected.isEmpty());
        QStringList actual;
        // value(i) gives an empty text past the end of expected, so a surplus event adds an empty
        // entry and the comparison fails on the size.
        for (int i = 0; i < list.size(); ++i)
            actual << described(*list[i], expected.value(i));
        QCOMPARE(actual, expected);
        qDeleteAll(list);
    }

    void anEmptyDesignEmptiesTheList()
    {
        CRocket rocket;
        rocket.stage3Parts() << bodyTube(41.6, 40.5, 300);
        // Serial number 0 must not match the body tube or anything else in a design without
        // devices; both events go.
        CSimulationEventList list{eventFrom("PartSerialNo=11"), eventFrom("PartSerialNo=0")};
        QVERIFY(!rocket.reconcileRecoveryEvents(list));
        QVERIFY(list.isEmpty());
    }

    void removedDevicesLoseTheirEvents()
    {
        CRocket rocket;
        buildDesign(rocket, 1);
        // Main counts as gone while removed parts are skipped: its event is dropped and Drogue,
        // without one so far, gets a new event.
        rocket.stage3Parts()[0]->attachedParts()[0]->setRemoved(true);
        CSimulationEventList list{eventFrom("PartSerialNo=11")};
        QVERIFY(rocket.reconcileRecoveryEvents(list));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0]->partSerialNo(), 12);
        qDeleteAll(list);

        // With removed parts no longer skipped, Main keeps its event and Drogue's is added, which
        // makes two.
        rocket.setSkipRemovedParts(false);
        list = {eventFrom("PartSerialNo=11")};
        rocket.reconcileRecoveryEvents(list);
        QCOMPARE(list.size(), 2);
        qDeleteAll(list);
    }

    void theDesignsOwnList()
    {
        CDesignSettings global;
        CRocket rocket;
        buildDesign(rocket, 2);
        rocket.simulationEventList() << eventFrom("PartSerialNo=12;Type=4;TestType=4,28,28");
        QVERIFY(rocket.reconcileDesignEvents());
        QCOMPARE(rocket.simulationEventList().size(), 3);
        // The kept event of device 12 leads; the new ones follow from the lower stage up, 21
        // before 11.
        QCOMPARE(rocket.simulationEventList()[0]->partSerialNo(), 12);
        QCOMPARE(rocket.simulationEventList()[1]->partSerialNo(), 21);
        QCOMPARE(rocket.simulationEventList()[2]->partSerialNo(), 11);
    }

    void testsOfEachSimpleType_data()
    {
        QTest::addColumn<QString>("simple");
        QTest::addColumn<QString>("tests");

        // The times 9,9,9 are leftovers that the conversion has to clear: type 2 must end with
        // 7,0,0 and type 0 with 0,0,0.
        const QString simple = QStringLiteral("Type=%1;DeplyTime=7;DeployAltitude=120;ProEvent=0;TestValueTime=9,9,9");
        QTest::newRow("0, no event") << simple.arg(0) << "TestType=29,28,28;TestCondition=0,0,0;TestValueTime=0,0,0";
        QTest::newRow("1, at separation") << simple.arg(1) << "TestType=1,28,28;TestCondition=0,0,0";
        QTest::newRow("2, at a time") << simple.arg(2) << "TestType=22,28,28;TestCondition=1,0,0;TestValueTime=7,0,0";
        QTest::newRow("3, a time after apogee")
            << simple.arg(3) << "TestType=4,23,28;TestCondition=0,1,0;TestValueTime=0,7,0";
        QTest::newRow("4, at apogee") << simple.arg(4) << "TestType=4,28,28;TestCondition=0,0,0";
        QTest::newRow("5, an altitude after apogee")
            << simple.arg(5) << "TestType=4,10,28;TestCondition=0,2,0;TestValueAltitude=0,120,0";
    }
    void testsOfEachSimpleType()
    {
        QFETCH(QString, simple);
        QFETCH(QString, tests);
        CRocket rocket;
        std::unique_ptr<CSimulationEvent> converted(eventFrom(simple));
        rocket.normaliseRecoveryEvent(*converted);
        // One text serves as both the list of names to read and the expected values.
        QCOMPARE(described(*converted, tests + ";ProEvent=1"), tests + ";ProEvent=1");
    }

    void newEventForADevice()
    {
        CRocket rocket;
        buildDesign(rocket, 3);
        CRocketPart *main = rocket.stage3Parts()[0]->attachedParts()[0];
        std::unique_ptr<CSimulationEvent> created(CSimulationEvent::createForPart(main));
        QCOMPARE(created->stageRef(), QString("Sustainer"));
        QCOMPARE(created->partDesc(), QString("P:  Main"));
        QCOMPARE(created->partSerialNo(), 11);
        QCOMPARE(created->type(), 1u);
        QCOMPARE(described(*created, "TestType=;TestCondition=;ProEvent="),
                 QString("TestType=1,28,28;TestCondition=0,0,0;ProEvent=1"));
        QVERIFY(created->matchesPart(main));
        // Drogue hangs in the same tube and stage, so the match must go by the device itself; null
        // matches nothing.
        QVERIFY(!created->matchesPart(rocket.stage3Parts()[0]->attachedParts()[1]));
        QVERIFY(!created->matchesPart(nullptr));
        QVERIFY(created->isSustainerEvent());
        QVERIFY(!created->isBoosterEvent());
    }

    void stageNames_data()
    {
        QTest::addColumn<int>("stageCount");
        QTest::addColumn<int>("stageNumber");
        QTest::addColumn<QString>("stageRef");
        QTest::addColumn<int>("stageIndex");

        // The index counts up from the lowest stage list while the number counts down from the
        // sustainer: number 1 is index 2, number 3 is index 0. A number above the stage count
        // gives -1.
        QTest::newRow("one stage") << 1 << 1 << "Sustainer" << 2;
        QTest::newRow("booster of two") << 2 << 2 << "Booster" << 1;
        QTest::newRow("upper booster of three") << 3 << 2 << "Booster 2" << 1;
        QTest::newRow("lowest booster of three") << 3 << 3 << "Booster 1" << 0;
        QTest::newRow("a stage the design does not have keeps the name") << 2 << 3 << "before" << -1;
        QTest::newRow("booster list of a one-stage design") << 1 << 2 << "before" << -1;
    }
    void stageNames()
    {
        QFETCH(int, stageCount);
        QFETCH(int, stageNumber);
        QFETCH(QString, stageRef);
        CRocket rocket;
        buildDesign(rocket, 3);
        // Lowered only after the design is built with three stages, so that a device can be taken
        // from a stage the design no longer has.
        rocket.setStageCount(stageCount);
        CRocketPart *device = rocket.stagePartsByNumber(stageNumber)[0]->attachedParts()[0];
        CSimulationEvent bound;
        bound.setStageRef(QStringLiteral("before"));
        bound.setPart(device);
        QCOMPARE(bound.stageRef(), stageRef);
        QTEST(bound.stageIndex(), "stageIndex");
        // For the name "before" both questions must be answered with no, since the index is -1.
        QCOMPARE(bound.isBoosterEvent(), stageRef.startsWith("Booster"));
        QCOMPARE(bound.isSustainerEvent(), stageRef == "Sustainer");
        QVERIFY(!bound.inPod());
    }

    void theStageIsKnownByIndexInAnyLanguage()
    {
        StageNamesInGerman german;
        QCoreApplication::installTranslator(&german);
        CDesignSettings global;
        global.useSimplifiedFlightEvents = true;
        CRocket rocket;
        buildDesign(rocket, 2);
        CSimulationEventList list{eventFrom("PartSerialNo=11;Type=1;TestType=4,10,28;TestCondition=0,2,0;"
                                            "TestValueAltitude=0,150,0"),
                                  eventFrom("PartSerialNo=21;Type=9;TestType=30,28,28;TestValueTime=4,0,0")};
        rocket.reconcileRecoveryEvents(list);
        // Removed before the checks: the German names were stored in the events during the call
        // and stay there.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(list[0]->stageRef(), QString("Oberstufe"));
        QVERIFY(list[0]->isSustainerEvent());
        QCOMPARE(list[0]->type(), 5u);
        QCOMPARE(list[1]->stageRef(), QString("Unterstufe"));
        QVERIFY(list[1]->isBoosterEvent());
        // Test 30 turns into 24 for a booster event, which shows that the stage was recognised
        // although its name is "Unterstufe".
        QCOMPARE(list[1]->testType(0), 24u);
        qDeleteAll(list);

        CSimulationEvent unbound;
        // The name alone does not make a sustainer event; without a bound part the index stays -1.
        unbound.setStageRef(QStringLiteral("Sustainer"));
        QVERIFY(!unbound.isSustainerEvent());
        QCOMPARE(unbound.stageIndex(), -1);
    }

    void devicesInsidePods()
    {
        CRocket rocket;
        CBodyTube *tube = add(rocket.stage3Parts(), bodyTube(41.6, 40.5, 300));
        auto *pod = add(tube->attachedParts(), new TestPart(PartType::ExternalPod, 100));
        CBodyTube *podTube = add(pod->attachedParts(), bodyTube(24.8, 24.1, 100));
        CStreamer *streamer = device<CStreamer>(podTube, 40, QStringLiteral("Pod streamer"));
        rocket.updateParts(UpdateStep::AssignOwner);
        CSimulationEvent bound;
        bound.setPart(streamer);
        // The pod is not the streamer's direct parent but holds the tube that holds it, so the
        // search must climb further than one level.
        QVERIFY(bound.inPod());
        QCOMPARE(bound.partDesc(), QString("S:  Pod streamer"));
        // Binding to the outer tube must drop the earlier answer: the tube carries the pod but
        // does not lie in it.
        bound.setPart(tube);
        QVERIFY(!bound.inPod());
    }
};

ORVEX_TEST(TestRecoveryEvents)
#include "tst_RecoveryEvents.moc"
