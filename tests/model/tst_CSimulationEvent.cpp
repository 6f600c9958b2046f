/*
 * Pins down how a simulation event turns into text and back: its XML bytes, the text of single
 * elements by name, the settings string with its bars, and the letter, comparison and threshold of
 * a test criterion. Many tests are pairs: the function ending in _data fills a table, and Qt runs
 * the function of the same name once per row. Values mostly go in through setElementTextByName and
 * come out through textOf, so element names and text forms are tested along with the stored
 * values. Tests of partial or bad input first store recognisable values, so that an entry left
 * alone can be told from one that was set.
 */
#include "common/NumericCheck.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "model/CSimulationEvent.h"

#include <QTest>

#include <memory>

namespace {

// The result code of the lookup is dropped on purpose of brevity: if the lookup leaves the text
// alone, "(none)" comes back, which matches no expected text in this file.
QString textOf(const CSimulationEvent &event, const char *name)
{
    QString text = QStringLiteral("(none)");
    event.elementTextByName(name, text);
    return text;
}

} // namespace

class TestCSimulationEvent : public QObject
{
    Q_OBJECT
private slots:
    void newEventWritesItsDefaults()
    {
        // The whole output is compared byte for byte, so element order, the two-blank indent and
        // the final line break all count. Scalar decimals are written as "0." with a trailing
        // point, while entries of the three-part lists are plain "0". The defaults other than zero
        // are DeviceID -1, test type 28 in each entry and ProEvent 1.
        const QByteArray expected = "<SimulationEvent>\n"
                                    "  <PartSerialNo>0</PartSerialNo>\n"
                                    "  <Type>0</Type>\n"
                                    "  <DeployAltitude>0.</DeployAltitude>\n"
                                    "  <DeplyTime>0.</DeplyTime>\n"
                                    "  <HasDeployed>0</HasDeployed>\n"
                                    "  <DeployedAt_Altitude>0.</DeployedAt_Altitude>\n"
                                    "  <DeployedAt_Velocity>0.</DeployedAt_Velocity>\n"
                                    "  <DeployedAt_Range>0.</DeployedAt_Range>\n"
                                    "  <DeployedAt_Time>0.</DeployedAt_Time>\n"
                                    "  <DeviceID>-1</DeviceID>\n"
                                    "  <TestType>28,28,28</TestType>\n"
                                    "  <TestCondition>0,0,0</TestCondition>\n"
                                    "  <TestValueAltitude>0,0,0</TestValueAltitude>\n"
                                    "  <TestValueDegrees>0,0,0</TestValueDegrees>\n"
                                    "  <TestValuePressure>0,0,0</TestValuePressure>\n"
                                    "  <TestValueMach>0,0,0</TestValueMach>\n"
                                    "  <TestValueTime>0,0,0</TestValueTime>\n"
                                    "  <TestValueQ>0,0,0</TestValueQ>\n"
                                    "  <WeatherCocking>0</WeatherCocking>\n"
                                    "  <ProEvent>1</ProEvent>\n"
                                    "</SimulationEvent>\n";
        QCOMPARE(writtenBytes(CSimulationEvent()), expected);
    }

    void everyWrittenValueReadsBack()
    {
        CSimulationEvent event;
        event.setPartSerialNo(12);
        event.setType(5);
        // The numbers are chosen to strain the text form: a large whole number, a third that has
        // no finite decimal form, a negative value, and 1e-07, which is small enough to be lost by
        // a fixed number of decimals.
        event.setDeployAltitude(1000000);
        event.setDeplyTime(1.0 / 3.0);
        event.setHasDeployed(true);
        event.setDeployedAtAltitude(152.4);
        event.setDeployedAtVelocity(-7.25);
        event.setDeployedAtRange(1e-07);
        event.setDeployedAtTime(14.5);
        event.setDeviceId(128);
        event.setWeatherCocking(3);
        event.setElementTextByName("TestType", "4,10,28");
        event.setElementTextByName("TestCondition", "0,2,1");
        event.setElementTextByName("TestValueAltitude", "0,152.4,0");
        event.setElementTextByName("TestValueTime", "2.5,0,0.001");
        event.setElementTextByName("TestValueQ", "1e+06,0,3");

        CSimulationEvent read;
        QCOMPARE(readObject<CSimulationEvent_ParseState>(writtenBytes(event), "SimulationEvent", &read),
                 QzanResult::Ok);
        // equals() forgives tiny differences in at least some values, as the equality rows show,
        // so single values are compared as well. QCOMPARE on doubles allows a relative error of
        // about 1e-12: a third written as 0.333333 would be off by 1e-6 and fail here.
        QVERIFY(read.equals(event));
        QCOMPARE(read.deployAltitude(), 1000000.0);
        QCOMPARE(read.deplyTime(), 1.0 / 3.0);
        QCOMPARE(textOf(read, "TestType"), QStringLiteral("4,10,28"));
        QCOMPARE(textOf(read, "TestValueQ"), QStringLiteral("1e+06,0,3"));
    }

    void runtimeTextsAreNotWritten()
    {
        CSimulationEvent event;
        // Both texts are held by the event but stay out of its XML. Reading StageRef back at the
        // end proves that the text was stored, so its absence from the bytes comes from the writer
        // and not from a setter that did nothing.
        event.setStageRef("Sustainer");
        event.setPartDesc("P:  Main");
        const QByteArray bytes = writtenBytes(event);
        QVERIFY(!bytes.contains("Sustainer"));
        QVERIFY(!bytes.contains("Main"));
        QCOMPARE(textOf(event, "StageRef"), QStringLiteral("Sustainer"));
    }

    void testArrayTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");

        // Each row starts from "7,7,7", so a 7 in the result marks an entry that the text did not
        // reach.
        QTest::newRow("three codes") << "1,28,28" << "1,28,28";
        // The result fits a split at commas and blanks alike: "1, 28, 28" then has the parts 1,
        // empty, 28, empty, 28. The first three count and the empty one reads as 0, which gives
        // 1,0,28.
        QTest::newRow("a blank after a comma is an empty part") << "1, 28, 28" << "1,0,28";
        QTest::newRow("one code sets entry 0 only") << "5" << "5,7,7";
        // A bad part does not end the reading here: x gives 0 and the 4 after it still reaches
        // entry 1. The settings string behaves differently and stops at its first bad field.
        QTest::newRow("a code that is no number gives 0") << "x,4" << "0,4,7";
        QTest::newRow("a negative code gives 0") << "-1,4,4" << "0,4,4";
        QTest::newRow("further parts are ignored") << "1,2,3,4" << "1,2,3";
    }

    void testArrayTexts()
    {
        QFETCH(QString, text);
        CSimulationEvent event;
        event.setElementTextByName("TestType", "7,7,7");
        // The setter answers Ok even for parts that are no numbers, so a caller cannot tell from
        // the result that a code was replaced by 0.
        QCOMPARE(event.setElementTextByName("TestType", text), QzanResult::Ok);
        QTEST(textOf(event, "TestType"), "read");
    }

    void scalarTexts_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");

        // Elements differ in what they do with text that is no number: some fall to 0, others keep
        // what they had. ProEvent and DeviceID show the second kind clearly, because their
        // defaults 1 and -1 differ from 0.
        QTest::newRow("Type that is no number becomes 0") << QByteArray("Type") << "two" << "0";
        QTest::newRow("ProEvent that is no number keeps its value") << QByteArray("ProEvent") << "no" << "1";
        QTest::newRow("ProEvent 0") << QByteArray("ProEvent") << "0" << "0";
        QTest::newRow("HasDeployed true is no number") << QByteArray("HasDeployed") << "true" << "0";
        // Any detail of the number is lost in the flag: 2 counts as true and is given back as 1.
        QTest::newRow("HasDeployed 2") << QByteArray("HasDeployed") << "2" << "1";
        QTest::newRow("DeviceID that is no number keeps its value") << QByteArray("DeviceID") << "x" << "-1";
        QTest::newRow("altitude with a trailing point") << QByteArray("DeployAltitude") << "300." << "300.";
        QTest::newRow("altitude that is no number keeps its value")
            << QByteArray("DeployAltitude") << "high" << "0.";
    }

    void scalarTexts()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        CSimulationEvent event;
        QCOMPARE(event.setElementTextByName(name, text), QzanResult::Ok);
        QTEST(textOf(event, name.constData()), "read");
    }

    void equality_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("equal");

        // Since equals() passes over ProEvent, a test that cares about this flag has to check it
        // separately, as cloneCopiesEverything does.
        QTest::newRow("ProEvent takes no part") << QByteArray("ProEvent") << "0" << true;
        QTest::newRow("last test type") << QByteArray("TestType") << "28,28,4" << false;
        QTest::newRow("Type") << QByteArray("Type") << "3" << false;
        // The changed event is compared with a new one whose threshold is 0. A difference of
        // 0.0000005 still counts as equal and 0.000002 does not, so the tolerance lies between
        // these two values.
        QTest::newRow("half a millionth in a threshold")
            << QByteArray("TestValueMach") << "0,0,0.0000005" << true;
        QTest::newRow("two millionths in a threshold") << QByteArray("TestValueMach") << "0,0,0.000002" << false;
        // The stage name takes part in equality although it is not written to XML. An event with a
        // stage name therefore differs from the event read back from its own bytes.
        QTest::newRow("stage name") << QByteArray("StageRef") << "Booster" << false;
    }

    void equality()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        CSimulationEvent changed;
        changed.setElementTextByName(name, text);
        QTEST(CSimulationEvent().equals(changed), "equal");
    }

    void cloneCopiesEverything()
    {
        CSimulationEvent event;
        event.setType(2);
        event.setProEvent(false);
        event.setInPod(true);
        event.setElementTextByName("TestValueTime", "3,4,5");
        // Without a target, clone() hands over a new object that the caller must delete; the
        // unique_ptr takes that on.
        std::unique_ptr<CSimulationEvent> copy(event.clone());
        QVERIFY(copy->equals(event));
        // Checked by itself because equals() would not notice a lost ProEvent.
        QVERIFY(!copy->proEvent());

        CSimulationEvent target;
        // With a target, clone() fills that object and returns its address, so there is nothing to
        // delete.
        QCOMPARE(event.clone(&target), &target);
        QVERIFY(target.inPod());
        // The target now holds values other than the defaults, among them a ProEvent of false, so
        // reset() has real work to do before it can match a new event.
        target.reset();
        QVERIFY(target.equals(CSimulationEvent()));
        QVERIFY(target.proEvent());
    }

    void settingsTextOfANewEvent()
    {
        // The old content must vanish: the string is replaced, not appended to.
        QString text = QStringLiteral("old");
        CSimulationEvent().toSettingsString(text);
        // Three tests follow one another with eight fields each: type, condition and six
        // thresholds, 24 fields in all.
        QCOMPARE(text, QStringLiteral("28|0|0|0|0|0|0|0|28|0|0|0|0|0|0|0|28|0|0|0|0|0|0|0"));
    }

    void settingsTextOrdersTheThresholds()
    {
        CSimulationEvent event;
        // The first test holds 1 to 6 in the order of the XML elements. In the expected text they
        // appear as 1, 2, 4, 3, 6, 5, so the settings order is altitude, degrees, Mach, pressure,
        // Q, time. Sharing one order between the two formats would swap Mach with pressure and Q
        // with time.
        event.setElementTextByName("TestType", "24,12,29");
        event.setElementTextByName("TestCondition", "1,2,0");
        event.setElementTextByName("TestValueAltitude", "1,0,0");
        event.setElementTextByName("TestValueDegrees", "2,0,0");
        event.setElementTextByName("TestValuePressure", "3,0,0");
        event.setElementTextByName("TestValueMach", "4,0,0");
        event.setElementTextByName("TestValueTime", "5,0,0.125");
        event.setElementTextByName("TestValueQ", "6,0.5,0");
        QString text;
        event.toSettingsString(text);
        QCOMPARE(text, QStringLiteral("24|1|1|2|4|3|6|5|12|2|0|0|0|0|0.5|0|29|0|0|0|0|0|0|0.125"));

        // The settings text carries the tests and nothing else of the event. The comparison can
        // hold because all other values were left at their defaults.
        CSimulationEvent read;
        read.fromSettingsString(text);
        QVERIFY(read.equals(event));
    }

    void settingsTextReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("times");

        // Eight fields fill entry 0 completely; the text ends there, and entries 1 and 2 keep
        // their 7 and 9.
        QTest::newRow("first test only") << "24|1|0|0|0|0|0|2.5" << "24,7,7" << "2.5,9,9";
        // The x stands in the time field of the first test and makes it 0. The 4 after it would be
        // the type of the second test, but that entry stays 7 because reading has stopped.
        QTest::newRow("a bad field gives 0 and ends the reading") << "22|1|0|0|0|0|0|x|4" << "22,7,7" << "0,9,9";
        // Reading ends at the empty second field, before the time field is reached, so the 3 is
        // not taken and the time stays 9.
        QTest::newRow("empty fields are bad fields") << "22||0|0|0|0|0|3" << "22,7,7" << "9,9,9";
        QTest::newRow("fields after the 24th are ignored")
            << "1|0|0|0|0|0|0|1|2|0|0|0|0|0|0|2|3|0|0|0|0|0|0|3|4|0|0|0|0|0|0|4" << "1,2,3" << "1,2,3";
        // An empty text is not treated like a bad field: it clears all three tests to type 28 with
        // zero times instead of keeping the earlier values.
        QTest::newRow("an empty text gives the cleared tests") << "" << "28,28,28" << "0,0,0";
    }

    void settingsTextReading()
    {
        QFETCH(QString, text);
        CSimulationEvent event;
        // 7 and 9 differ from the cleared values 28 and 0, so the rows can tell an entry that was
        // kept from one that was cleared.
        event.setElementTextByName("TestType", "7,7,7");
        event.setElementTextByName("TestValueTime", "9,9,9");
        event.fromSettingsString(text);
        QTEST(textOf(event, "TestType"), "types");
        QTEST(textOf(event, "TestValueTime"), "times");
    }

    void criteria_data()
    {
        QTest::addColumn<QString>("testType");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<char>("letter");
        QTest::addColumn<char>("comparison");
        QTest::addColumn<double>("expected");

        QTest::newRow("separation") << "1" << "0" << '?' << ' ' << 0.0;
        QTest::newRow("apogee") << "4" << "0" << 'Z' << ' ' << 0.0;
        QTest::newRow("altitude below") << "10" << "2" << 'A' << '<' << 150.0;
        // Angles are stored in radians and handed out in degrees: the 1.5707963267948966 set in
        // criteria() comes back as 90.
        QTest::newRow("elevation in degrees") << "12" << "1" << 'E' << '>' << 90.0;
        QTest::newRow("change of gamma") << "15" << "1" << 'g' << '>' << 90.0;
        QTest::newRow("Mach") << "16" << "1" << 'M' << '>' << 0.8;
        QTest::newRow("change of pressure") << "19" << "2" << 'p' << '<' << -40.0;
        QTest::newRow("Q") << "20" << "1" << 'Q' << '>' << 3000.0;
        QTest::newRow("time") << "22" << "1" << 'T' << '>' << 2.5;
        // Types 22, 24 and 27 all take their threshold from the time value 2.5 and differ in the
        // letter alone.
        QTest::newRow("after separation") << "24" << "1" << 'S' << '>' << 2.5;
        QTest::newRow("change since ignition") << "27" << "1" << 'i' << '>' << 2.5;
        QTest::newRow("now") << "28" << "0" << '+' << ' ' << -1.0;
        // Condition 3 is set here, yet the comparison is a blank, and the threshold is -1 rather
        // than one of the stored values.
        QTest::newRow("never") << "29" << "3" << '-' << ' ' << -1.0;
        // For type 7 the letter '#' and the threshold 55 are what the caller put in beforehand. A
        // caller that may meet such a type must set its variables before the call.
        QTest::newRow("a type without a letter writes the comparison only") << "7" << "2" << '#' << '<' << 55.0;
    }

    void criteria()
    {
        QFETCH(QString, testType);
        QFETCH(QString, condition);
        CSimulationEvent event;
        // The criterion under test sits in entry 1 between two entries of type 28. Reading the
        // wrong entry would give '+' and -1. The thresholds all differ from each other, so the
        // expected number also shows which of them was picked.
        event.setElementTextByName("TestType", "28," + testType + ",28");
        event.setElementTextByName("TestCondition", "0," + condition + ",0");
        event.setElementTextByName("TestValueAltitude", "0,150,0");
        event.setElementTextByName("TestValueDegrees", "0,1.5707963267948966,0");
        event.setElementTextByName("TestValueMach", "0,0.8,0");
        event.setElementTextByName("TestValuePressure", "0,-40,0");
        event.setElementTextByName("TestValueQ", "0,3000,0");
        event.setElementTextByName("TestValueTime", "0,2.5,0");
        char letter = '#';
        char comparison = '#';
        double threshold = 55;
        event.testCriterion(1, &letter, &comparison, &threshold);
        QTEST(letter, "letter");
        QTEST(comparison, "comparison");
        QFETCH(double, expected);
        // The unit tables' degree factor is good to about 1e-8.
        QVERIFY_ABSOLUTE(threshold, expected, 1e-5);
    }

    void criterionNeedsAllOutputsAndATest()
    {
        CSimulationEvent event;
        char letter = '#';
        char comparison = '#';
        double threshold = 55;
        // Valid entries are 0 to 2, so 3 and -1 lie just outside on either side. In the third call
        // the entry is valid, but one missing output is enough to leave the others untouched;
        // otherwise the letter would become '+' and the threshold -1.
        event.testCriterion(3, &letter, &comparison, &threshold);
        event.testCriterion(-1, &letter, &comparison, &threshold);
        event.testCriterion(0, &letter, nullptr, &threshold);
        QCOMPARE(letter, '#');
        QCOMPARE(threshold, 55.0);
    }

    void deploymentRecord()
    {
        CSimulationEvent event;
        event.setDeviceId(256);
        event.setWeatherCocking(2);
        // The arguments are time, velocity, altitude and range, all plain numbers that the
        // compiler cannot tell apart. Four different values make a swapped pair show up.
        event.markDeployed(12.5, 8.25, 150, 40);
        QVERIFY(event.hasDeployed());
        QCOMPARE(event.deployedAtTime(), 12.5);
        QCOMPARE(event.deployedAtVelocity(), 8.25);
        QCOMPARE(event.deployedAtAltitude(), 150.0);
        QCOMPARE(event.deployedAtRange(), 40.0);
        event.clearDeployment();
        // The device id is set on the comparison event as well, because clearing a deployment is
        // expected to keep it.
        CSimulationEvent cleared;
        cleared.setDeviceId(256);
        QVERIFY(event.equals(cleared));
    }

    void unknownAttributeStopsNothingButIsReported()
    {
        CSimulationEvent event;
        QStringList errors;
        // An unknown attribute adds a message while the result stays Ok. The unknown element Extra
        // is passed over without a message, and the Type of 9 inside it must not overwrite the
        // event's own 4.
        QCOMPARE(readObject<CSimulationEvent_ParseState>(
                     "<SimulationEvent Colour=\"red\"><Type>4</Type><Extra><Type>9</Type></Extra></SimulationEvent>",
                     "SimulationEvent", &event, &errors),
                 QzanResult::Ok);
        QCOMPARE(errors, QStringList{"Error: 1016 Unknown element Colour for class CSimulationEvent."});
        QCOMPARE(event.type(), 4u);
    }
};

// The moc file has to be included below, because the class with Q_OBJECT is defined in a source
// file and not in a header.
ORVEX_TEST(TestCSimulationEvent)
#include "tst_CSimulationEvent.moc"
