/*
 * Checks CSimulation through its table of named elements and its typed accessors: reading and
 * writing values as text, equality, cloning, resetting, unit conversion and the recommended delay.
 * Qt Test runs the private slots, and a slot with a partner ending in _data runs once for each row
 * that partner adds. Most tests build their own simulations, so no state passes between them, and
 * the helpers at the top supply loadouts, a filled simulation and the text of an element. Objects
 * created with new are handed to a simulation's list setters, which take them over.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDefaults.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Values = QVector<double>;
using Delays = QVector<int32_t>;

// A quarter of pi, which is 45 degrees when taken as radians, as accessorsConvertUnits does. Reset
// is expected to store its negative as the guide elevation.
constexpr double kQuarterPi = 0.78539816339744830962;

// Returns the text of the named element. The marker "(untouched)" is put in beforehand, so a
// result that still holds it shows that the call wrote nothing, which differs from writing an
// empty text. The optional flag receives what the call returned, since the two can disagree.
QString textOf(const CSimulation &simulation, const char *name, bool *given = nullptr)
{
    QString text = QStringLiteral("(untouched)");
    const bool result = simulation.elementTextByName(name, text);
    if (given)
        *given = result;
    return text;
}

// Builds a loadout on the heap with the given delays and motor type. The caller has to pass it on
// to one of the stage setters, as nothing here frees it.
CEngineSet *loadout(const Delays &delays, int32_t motorType = CEngine_type::SingleUse)
{
    auto *engineSet = new CEngineSet;
    engineSet->setEngineCode(QStringLiteral("F20N"));
    engineSet->setEngineManufacturer(QStringLiteral("Acme"));
    engineSet->engine().setDelays(delays);
    engineSet->engine().setTypeValue(motorType);
    return engineSet;
}

// A simulation with every kind of value and list filled.
void fill(CSimulation &simulation)
{
    // These values differ from what resetToDefaults leaves behind, so the reset test can tell that
    // they were cleared and the clone tests that they were carried over.
    simulation.setSimulationName(QStringLiteral("Windy day"));
    simulation.setMaxAltitude(312.5);
    simulation.setFinalState(2);
    simulation.setEjectTime({1.5, 2.5});
    // The array is returned by reference, so assigning to one entry changes the simulation itself
    // and leaves the other entries alone.
    simulation.stageSeparationTime()[3] = 4.25;
    simulation.deploymentType()[1] = 7;
    simulation.definition().windTable.fromString(QStringLiteral("2|0|3|90|500|7|120"));
    simulation.definition().uncertainties.values[UncertaintySet::Cd] = 0.05;
    simulation.setApogeeValue2(280);
    simulation.booster1Staging().setTestType(0, 24);
    auto *event = new CSimulationEvent;
    event->setPartSerialNo(12);
    event->setType(4);
    simulation.setSimulationEvents({event});
    // Stages 3 and 1 get a loadout while stage 2 stays empty, which lets the clone test check that
    // an empty list also replaces a filled one.
    simulation.setStage3Engines({loadout({3, 5, 7})});
    simulation.setStage1Engines({loadout({0})});
    auto *item = new CSimulationDroppedItem;
    item->setItemType(CSimulationDroppedItem::PodRelease);
    item->setPartSerialNo(30);
    simulation.setDropItems({item});
}

} // namespace

class TestCSimulation : public QObject
{
    Q_OBJECT
private slots:
    // Samples of the element table: position, exact name, kind and type code. The misspelt names
    // are the real keys of the table, so correcting one would break every lookup that uses it.
    void tableHoldsItsElementsInOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");

        QTest::newRow("first") << 0 << QByteArray("MaxAltitude") << 0 << 1;
        QTest::newRow("misspelt deployment velocity") << 6 << QByteArray("VelocityAtDeplyment") << 0 << 16;
        QTest::newRow("guide elevation") << 29 << QByteArray("LaunchGuideElevation") << 0 << 2;
        QTest::newRow("misspelt airframe preset") << 72 << QByteArray("LaunchAriframeFailurePreset") << 0 << 10;
        QTest::newRow("misspelt time limit") << 81 << QByteArray("MaxSimTim") << 0 << 7;
        QTest::newRow("staging event") << 82 << QByteArray("Booster1Staging") << 5 << 16;
        QTest::newRow("events") << 114 << QByteArray("SimulationEvents") << 5 << 16;
        QTest::newRow("misspelt x velocity") << 121 << QByteArray("XVelcoityAtLanding") << 0 << 15;
        QTest::newRow("misspelt lateral moment") << 135 << QByteArray("LaterialMOI0") << 0 << 7;
        QTest::newRow("dropped items") << 141 << QByteArray("DropItems") << 5 << 16;
        QTest::newRow("first runtime element") << 142 << QByteArray("OffLaunchGuide") << 4 << 16;
        QTest::newRow("last runtime element") << 163 << QByteArray("UserAbort") << 4 << 7;
        QTest::newRow("deployment verdict typed as text") << 172 << QByteArray("VelocityDeploySafe") << 0 << 13;
        QTest::newRow("last") << 175 << QByteArray("ThrustToWeightRatioAtLaunchGuideEnd") << 0 << 7;
    }

    void tableHoldsItsElementsInOrder()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, name);
        const CSimulation simulation;
        QCOMPARE(simulation.elementCount(), 176);
        QCOMPARE(QByteArray(simulation.elementName(index)), name);
        QCOMPARE(simulation.elementIndex(name), index);
        // QTEST compares the value with the named column of the current row, so these columns need
        // no QFETCH.
        QTEST(simulation.elementKind(index), "kind");
        QTEST(simulation.elementType(index), "type");
    }

    // Walks the whole table to count two of its kinds, then probes just outside it: index 176 is
    // one past the last element and has no name, and index -1 reports kind 0.
    void tableCountsItsKinds()
    {
        const CSimulation simulation;
        int childLists = 0;
        int runtime = 0;
        for (int i = 0; i < simulation.elementCount(); ++i) {
            // The comparison gives a bool, which adds 1 for a match and 0 otherwise.
            childLists += simulation.elementKind(i) == QzanElementKind::ChildList;
            runtime += simulation.elementKind(i) == QzanElementKind::RuntimeOnly;
        }
        QCOMPARE(childLists, 7);
        QCOMPARE(runtime, 21); // CompRandSeed is kept in the file
        QVERIFY(!simulation.elementName(176));
        QCOMPARE(simulation.elementKind(-1), 0);
    }

    // Names that are close to a real element but must not be found: a different first letter case,
    // an added blank, and the correct spelling of XVelcoityAtLanding.
    void namesAreMatchedExactly_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("other case") << QByteArray("maxAltitude");
        QTest::newRow("trailing blank") << QByteArray("MaxAltitude ");
        QTest::newRow("corrected spelling") << QByteArray("XVelocityAtLanding");
    }

    void namesAreMatchedExactly()
    {
        QFETCH(QByteArray, name);
        CSimulation simulation;
        QCOMPARE(simulation.elementIndex(name), -1);
        // Writing to an unknown name is reported through the result, so a caller can tell it from
        // a successful write.
        QCOMPARE(simulation.setElementTextByName(name, "1"), QzanResult::UnknownElement);
    }

    // Each row gives the text written, the text expected back and whether the read reports a
    // value. An empty value means that nothing is written, so such a row shows the element as the
    // reset left it.
    void textForms_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("given");

        // A real without a fraction is written with a trailing point, which sets it apart from an
        // integer: 3600 becomes "3600." while the integer 5 stays "5". A value in exponent form,
        // such as 1e+06, gets no point.
        QTest::newRow("whole real with a point") << QByteArray("MaxSimTim") << "3600" << "3600." << true;
        QTest::newRow("zero") << QByteArray("MaxAltitude") << "0" << "0." << true;
        QTest::newRow("real") << QByteArray("LaunchGuideLen") << "914.4" << "914.4" << true;
        QTest::newRow("six significant digits") << QByteArray("LaunchGuideElevation") << "-0.785398" << "-0.785398"
                                                << true;
        QTest::newRow("exponent without a point") << QByteArray("LaunchAltitude") << "1000000" << "1e+06" << true;
        QTest::newRow("small exponent") << QByteArray("CdMultiplier") << "1.5e-05" << "1.5e-05" << true;
        QTest::newRow("integer") << QByteArray("FinalState") << "5" << "5" << true;
        QTest::newRow("negative integer") << QByteArray("CompStateMask") << "-3" << "-3" << true;
        QTest::newRow("flag") << QByteArray("SaveSimAsText") << "1" << "1" << true;
        // Empty elements differ by type. An empty name leaves the output alone and reports false,
        // empty makers and diameters clear it and report true, and an empty list clears it yet
        // reports false.
        QTest::newRow("empty name gives nothing") << QByteArray("SimulationName") << "" << "(untouched)" << false;
        QTest::newRow("empty makers give an empty text") << QByteArray("EngineManufacturers") << "" << "" << true;
        QTest::newRow("empty diameters give an empty text") << QByteArray("EngineDiameters") << "" << "" << true;
        QTest::newRow("empty list is emptied and gives nothing") << QByteArray("EjectTime") << "" << "" << false;
        QTest::newRow("list") << QByteArray("DelayTime") << "3,5.5,1e-06" << "3,5.5,1e-06" << true;
        // One value given to a five-entry array replaces the first entry only, so the other four
        // keep the reset value 32.
        QTest::newRow("integer array") << QByteArray("DeploymentType") << "1" << "1,32,32,32,32" << true;
        // Blanks separate values on input, but the text read back uses commas.
        QTest::newRow("real array") << QByteArray("StageEjectTime") << "0.5 2" << "0.5,2,0,0,0" << true;
        // The read reports true although it writes no text, which is why the returned flag and the
        // text are checked separately.
        QTest::newRow("time index gives no text") << QByteArray("TimeIndex") << "4" << "(untouched)" << true;
    }

    void textForms()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, value);
        CSimulation simulation;
        simulation.resetToDefaults();
        // Skipping the write matters for the rows with an empty value: writing an empty text to a
        // list would leave it holding one 0, as the parsing rows show, and not empty.
        if (!value.isEmpty())
            QCOMPARE(simulation.setElementTextByName(name, value), QzanResult::Ok);
        bool given = false;
        QTEST(textOf(simulation, name.constData(), &given), "text");
        QTEST(given, "given");
    }

    void defaultsAfterResetHaveTheirTextForms()
    {
        CSimulation simulation;
        simulation.resetToDefaults();
        QCOMPARE(textOf(simulation, "MaxSimTim"), QStringLiteral("3600."));
        QCOMPARE(textOf(simulation, "LaunchGuideLen"), QStringLiteral("914.4"));
        QCOMPARE(textOf(simulation, "FinalState"), QStringLiteral("5"));
        QCOMPARE(textOf(simulation, "CalcResolution"), QStringLiteral("1"));
        // 24 repeats of "0," and a final "0" make the 25 rows of the wind table.
        QCOMPARE(textOf(simulation, "LaunchWindAltTable"), QStringLiteral("0,").repeated(24) + "0");
        // The quarter turn is written with every digit it needs to read back.
        QCOMPARE(textOf(simulation, "LaunchGuideElevation").toDouble(), -kQuarterPi);
    }

    // Each row sets a starting value, writes a text over it and names the text expected
    // afterwards. The starting value shows whether unusable input keeps the old value or replaces
    // it.
    void parsing_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");

        // A flag goes by its number and not by a word: "true" is not a number and clears it, while
        // 2 is nonzero and sets it, reading back as 1.
        QTest::newRow("a flag from true is false") << QByteArray("LaunchUseRandomConditions") << "1" << "true"
                                                   << "0";
        QTest::newRow("a flag from 2 is true") << QByteArray("LaunchUseRandomConditions") << "0" << "2" << "1";
        // A text that is not a whole number leaves an integer as it was, so 3.5 is neither rounded
        // nor cut to 3 and the earlier 4 stays.
        QTest::newRow("an integer from a real keeps it") << QByteArray("Nsims") << "4" << "3.5" << "4";
        QTest::newRow("an integer from nothing keeps it") << QByteArray("Nsims") << "4" << "" << "4";
        QTest::newRow("a real with a point") << QByteArray("MaxSimTim") << "10" << "3600." << "3600.";
        QTest::newRow("a real with blanks and an exponent") << QByteArray("MaxAltitude") << "10" << " 1.5e-05 "
                                                            << "1.5e-05";
        // A point after the exponent is accepted and dropped again when the value is written.
        QTest::newRow("a real from an exponent with a point") << QByteArray("MaxAltitude") << "10" << "1e+06."
                                                              << "1e+06";
        QTest::newRow("a real from a word keeps it") << QByteArray("MaxAltitude") << "10" << "high" << "10.";
        // A list is replaced as a whole and each part between commas counts, so "1,,2" gives three
        // values with 0 in the middle. By the same rule an empty text is one empty part and gives
        // a single 0.
        QTest::newRow("a list keeps empty parts as 0") << QByteArray("EjectTime") << "9" << "1,,2" << "1,0,2";
        QTest::newRow("a list from nothing holds one 0") << QByteArray("EjectTime") << "9,9" << "" << "0";
        // A table of fixed size is overwritten from the front only. After 5 5 5 5, the three new
        // values replace the first three rows, the fourth keeps its 5 and the other 21 stay 0,
        // which makes 25.
        QTest::newRow("a wind table from blanks and commas")
            << QByteArray("LaunchWindAltTable") << "5 5 5 5" << "10 20,30"
            << "10,20,30,5," + QStringLiteral("0,").repeated(20) + "0";
        // Thirty values are offered and the last five are ignored, so a long text cannot run past
        // the 25 rows.
        QTest::newRow("a wind table takes 25 values")
            << QByteArray("LaunchWindSpeedTable") << ""
            << "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30"
            << "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25";
        // Unlike a single integer, an array part that cannot be read becomes 0 and does not keep
        // its old 32. The two entries past the end of the text do keep theirs.
        QTest::newRow("an integer array part that is no number is 0")
            << QByteArray("DeploymentType") << "" << "4,x,6" << "4,0,6,32,32";
        // The size is held between 0 and 25, the number of rows: 40 becomes 25, and -3 in the next
        // row becomes 0.
        QTest::newRow("the wind table size is limited to the rows") << QByteArray("LaunchWindTableSize") << "2"
                                                                    << "40" << "25";
        QTest::newRow("a negative wind table size is none") << QByteArray("LaunchWindTableSize") << "2" << "-3"
                                                            << "0";
        QTest::newRow("text as given") << QByteArray("Comments") << "" << " a & b " << " a & b ";
    }

    void parsing()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, before);
        QFETCH(QString, text);
        CSimulation simulation;
        simulation.resetToDefaults();
        if (!before.isEmpty())
            simulation.setElementTextByName(name, before);
        // The result is Ok even for rows whose text cannot be used and whose old value stays, so
        // Ok means that the element was found, not that its value changed.
        QCOMPARE(simulation.setElementTextByName(name, text), QzanResult::Ok);
        QTEST(textOf(simulation, name.constData()), "after");
    }

    // Some elements have no storage address to hand out, and for these elementAddress gives null
    // just as it does for an index outside the table. A caller has to check the pointer even when
    // the name is known.
    void addressesOfTheVerdictsAreNull()
    {
        CSimulation simulation;
        for (const char *name : {"VelocityGuideSafe", "StaticMarginSafe", "VelocityDeploySafe", "EngineManufacturers"})
            QVERIFY2(!simulation.elementAddress(simulation.elementIndex(name)), name);
        QVERIFY(simulation.elementAddress(simulation.elementIndex("EngineDiameters")));
        QVERIFY(simulation.elementAddress(0));
        QVERIFY(!simulation.elementAddress(176));
        QVERIFY(!simulation.elementAddress(-1));
    }

    // Each row changes one element of one of two otherwise equal simulations and says whether they
    // still count as equal.
    void equality_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("equal");

        // Altitudes are compared with a tolerance: a difference of 0.0000005 is ignored, while
        // 0.000001 already counts.
        QTest::newRow("half a millionth in an altitude") << QByteArray("MaxAltitude") << "0.0000005" << true;
        QTest::newRow("a millionth") << QByteArray("MaxAltitude") << "0.000001" << false;
        // The time index and the identity do not take part in equality, so a copy under a new
        // identity can still equal its source.
        QTest::newRow("time index") << QByteArray("TimeIndex") << "9" << true;
        QTest::newRow("identity") << QByteArray("GUID") << "{0b5b9a2e-0000-4000-8000-000000000001}" << true;
        QTest::newRow("one deployment type") << QByteArray("DeploymentType") << "32,32,32,32,31" << false;
        // The difference of 0.000002 sits in the 25th row, so a comparison that stopped before the
        // last row would miss it.
        QTest::newRow("last wind row") << QByteArray("LaunchWindDirectionTable")
                                       << "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0.000002" << false;
        // A list value is held to a tighter measure than the altitude above: a difference of
        // 0.0000001 is enough to make the lists unequal.
        QTest::newRow("a list value") << QByteArray("DelayTime") << "0.0000001" << false;
        QTest::newRow("comment case") << QByteArray("Comments") << "Gusty" << false;
        QTest::newRow("runtime flag") << QByteArray("HaveLanded") << "1" << false;
        QTest::newRow("uncertainty") << QByteArray("CATOUncertainty") << "0.02" << false;
    }

    void equality()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        CSimulation plain;
        CSimulation changed;
        // Both sides start with the same comment and a delay list of one 0. The rows for those
        // elements then differ only in letter case or in the value, not in one side being empty.
        plain.setComments(QStringLiteral("gusty"));
        changed.setComments(QStringLiteral("gusty"));
        plain.setDelayTime({0});
        changed.setDelayTime({0});
        changed.setElementTextByName(name, text);
        // Compared both ways round, because equality must not depend on which simulation is asked.
        QTEST(plain.isEqual(changed), "equal");
        QTEST(changed.isEqual(plain), "equal");
    }

    // Apogee values, staging events and the contents of child objects must count as well. Each
    // difference is undone before the next one is made, so every check rests on a single
    // difference.
    void equalityComparesWhatHasNoElement()
    {
        CSimulation a;
        CSimulation b;
        b.setApogeeValue3(1);
        QVERIFY(!a.isEqual(b));
        b.setApogeeValue3(0);
        b.booster2Staging().setTestType(2, 29);
        QVERIFY(!a.isEqual(b));
        b.booster2Staging().setTestType(2, 28);
        b.setSimulationEvents({new CSimulationEvent});
        QVERIFY(!a.isEqual(b));
        // Two separate event objects with the same contents make the simulations equal, so events
        // are compared by value and not by pointer.
        a.setSimulationEvents({new CSimulationEvent});
        QVERIFY(a.isEqual(b));
        b.simulationEvents().first()->setType(3);
        QVERIFY(!a.isEqual(b));
    }

    // Apart from the identity, the time index and the distance between thermals also stay behind:
    // they are 8 and 40 in the source but 0 in the copy. The copy still equals its source, so
    // equality ignores all three.
    void cloneCopiesEverythingUnderANewIdentity()
    {
        CSimulation simulation;
        fill(simulation);
        simulation.setGuid(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
        simulation.setTimeIndex(8);
        simulation.definition().launchInterThermalDistanceM = 40;
        // Without a target, clone returns a new object that the caller owns, hence the unique_ptr.
        std::unique_ptr<CSimulation> copy(simulation.clone());
        QVERIFY(copy->isEqual(simulation));
        QVERIFY(!copy->guid().isEmpty());
        QVERIFY(copy->guid() != simulation.guid());
        QCOMPARE(copy->timeIndex(), 0);
        QCOMPARE(copy->definition().launchInterThermalDistanceM, 0.0);
        QCOMPARE(copy->dropItems().size(), 1);
        QVERIFY(copy->dropItems().first() != simulation.dropItems().first());

        // Changing an event of the copy must not reach the source, which would happen if the two
        // shared their objects.
        copy->simulationEvents().first()->setType(2);
        QCOMPARE(simulation.simulationEvents().first()->type(), 4u);
        QVERIFY(!copy->isEqual(simulation));
    }

    // Cloning into an existing simulation replaces its lists, even by empty ones: the two stage 2
    // loadouts go because the source has none. The target keeps its own time index of 3.
    void cloneIntoATargetReplacesItsObjects()
    {
        CSimulation simulation;
        fill(simulation);
        CSimulation target;
        target.setStage2Engines({loadout({1}), loadout({2})});
        target.setTimeIndex(3);
        QCOMPARE(simulation.clone(&target), &target);
        QVERIFY(target.stage2Engines().isEmpty());
        QCOMPARE(target.stage3Engines().size(), 1);
        QCOMPARE(target.timeIndex(), 3);
        QVERIFY(target.isEqual(simulation));
        // Cloning a simulation into itself must change nothing. Clearing the target's lists before
        // copying would otherwise destroy the source's loadout.
        QCOMPARE(simulation.clone(&simulation), &simulation);
        QCOMPARE(simulation.stage3Engines().size(), 1);
    }

    // Starts from a filled simulation so that each default has to be restored and is not merely
    // still in place.
    void resetSetsTheTableDefaults()
    {
        CSimulation simulation;
        fill(simulation);
        simulation.definition().launchInterThermalDistanceM = 40;
        simulation.definition().continuedFlight = true;
        simulation.resetToDefaults();
        const SimulationDefinition &definition = simulation.definition();
        QCOMPARE(definition.nsims, 1);
        QCOMPARE(definition.calculationFlags, 0);
        QCOMPARE(definition.simulationType, 0);
        QVERIFY(definition.calcResolution);
        QCOMPARE(definition.launchWindPreset, 1);
        QCOMPARE(definition.launchTrackLossPreset, 1);
        QCOMPARE(definition.launchMaxThermals, 1);
        QCOMPARE(definition.launchGuideElevationDeg, -kQuarterPi);
        QCOMPARE(definition.locationDataServerName, QStringLiteral("Earth"));
        QCOMPARE(definition.windTable.count(), 0);
        QCOMPARE(definition.booster1Staging.testType(0), 28u);
        QVERIFY(simulation.simulationEvents().isEmpty());
        QVERIFY(simulation.stage3Engines().isEmpty());
        QVERIFY(simulation.dropItems().isEmpty());
        QCOMPARE(simulation.finalState(), 5);
        QCOMPARE(simulation.deploymentType()[1], 32);
        QCOMPARE(simulation.apogeeValue2(), 0.0);
        QVERIFY(simulation.ejectTime().isEmpty());
        // Reset leaves these two fields alone, so they keep the 40 and the true set above.
        QCOMPARE(definition.launchInterThermalDistanceM, 40.0);
        QVERIFY(definition.continuedFlight);
    }

    // A new simulation takes its launch definition from the SimulationDefaults object when there
    // is one and falls back on built-in values otherwise. Those differ from the values of a reset:
    // 10 simulations and "earth" here, 1 and "Earth" there.
    void newSimulationTakesTheApplicationsDefinition()
    {
        const CSimulation withoutApplication;
        QCOMPARE(withoutApplication.definition().nsims, 10);
        QCOMPARE(withoutApplication.definition().launchGuideElevationDeg, 0.0);
        QCOMPARE(withoutApplication.definition().locationDataServerName, QStringLiteral("earth"));

        // This has to come after the first simulation, which must be built while no defaults
        // object exists. The changed defaults apply to simulations built from here on.
        SimulationDefaults defaults;
        defaults.defaultLaunchDefinition().nsims = 25;
        defaults.defaultLaunchDefinition().launchAltitudeM = 1400;
        CSimulation simulation;
        QCOMPARE(simulation.definition().nsims, 25);
        QCOMPARE(simulation.definition().launchAltitudeM, 1400.0);
        QCOMPARE(simulation.finalState(), 5);

        simulation.setStage3Engines({loadout({3})});
        simulation.definition().nsims = 2;
        // The call returns the simulation's own definition, not a copy. It overwrites the 2 set
        // just before with 25 but leaves the loadouts in place.
        QCOMPARE(&simulation.applyDefaultLaunchDefinition(), &simulation.definition());
        QCOMPARE(simulation.definition().nsims, 25);
        QCOMPARE(simulation.stage3Engines().size(), 1);
    }

    // Always one of the sustainer motor's delays: the longest not above the optimal delay, else the
    // shortest; none for a motor without delays.
    void recommendedDelay_data()
    {
        QTest::addColumn<Delays>("delays");
        QTest::addColumn<int>("motorType");
        QTest::addColumn<double>("optimal");
        QTest::addColumn<double>("recommended");

        // With an optimum of 6.2, the delays 3 and 5 fit and 7 does not, so the longer of the two
        // that fit, 5, is chosen. At 2.5 none fits and the shortest, 3, is taken.
        QTest::newRow("longest delay below the optimum") << Delays{3, 5, 7} << 2 << 6.2 << 5.0;
        QTest::newRow("no delay fits: the shortest") << Delays{3, 5, 7} << 2 << 2.5 << 3.0;
        QTest::newRow("two delays, one of nine or more") << Delays{6, 10} << 2 << 6.2 << 6.0;
        QTest::newRow("two delays, one of nine or more, both above") << Delays{6, 10} << 2 << 4.5 << 6.0;
        QTest::newRow("two short delays") << Delays{4, 6} << 2 << 6.2 << 6.0;
        QTest::newRow("two short delays below the optimum") << Delays{3, 5} << 2 << 8.9 << 5.0;
        QTest::newRow("3 and 5 above the optimum") << Delays{3, 5} << 2 << 2.4 << 3.0;
        QTest::newRow("5 and 7 above the optimum") << Delays{5, 7} << 2 << 4.6 << 5.0;
        // A delay of 0 is a real choice here: at 1.4 it is the only one that fits, so the result 0
        // must not be read as no recommendation.
        QTest::newRow("0 and 2 around the optimum") << Delays{0, 2} << 2 << 1.4 << 0.0;
        QTest::newRow("a booster motor of delay 0") << Delays{0} << 2 << 5.3 << 0.0;
        QTest::newRow("a hybrid takes one of its delays") << Delays{3, 5, 7} << int(CEngine_type::Hybrid) << 6.2
                                                           << 5.0;
        QTest::newRow("a reloadable motor") << Delays{3, 5, 7} << int(CEngine_type::Reloadable) << 6.2 << 5.0;
        // The limit is inclusive, so a delay of exactly 6 fits an optimum of 6.
        QTest::newRow("a delay equal to the optimum fits") << Delays{5, 6} << 2 << 6.0 << 6.0;
    }

    void recommendedDelay()
    {
        QFETCH(Delays, delays);
        QFETCH(int, motorType);
        QFETCH(double, optimal);
        CSimulation simulation;
        simulation.setStage3Engines({loadout(delays, motorType)});
        simulation.setOptimalDelay(optimal);
        simulation.computeRecommendedDelay(optimal);
        QTEST(simulation.recommendedDelay(), "recommended");
        QVERIFY(simulation.hasRecommendedDelay());
        // The recommended delays are whole numbers, so the text of the element is the number
        // followed by a point, such as "5.".
        QCOMPARE(textOf(simulation, "RecommendedDelay"), QString::number(simulation.recommendedDelay()) + ".");
    }

    // Each shipped motor of delays, against optimal delays around each of them: the delay chosen is
    // the motor's, the longest not above the optimum, else the shortest.
    void everyShippedMotorGetsOneOfItsDelays()
    {
        CEngineDatabase motors;
        QVERIFY(motors.loadFolder(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/")));
        int checked = 0;
        for (const CEngine *motor : motors.engines()) {
            const QVector<int32_t> &delays = motor->delays();
            if (delays.isEmpty())
                continue;
            const int32_t shortest = *std::min_element(delays.begin(), delays.end());
            // 0.25 and 30 try the far ends. Each delay then adds itself and half a second to
            // either side, so a delay of 5 adds 4.5, 5 and 5.5 and covers just not fitting,
            // fitting exactly and fitting with room.
            QList<double> optima{0.25, 30};
            for (int32_t delay : delays)
                optima << delay - 0.5 << delay << delay + 0.5;
            for (double optimal : qAsConst(optima)) {
                // -1 stands for no delay found yet. Zero would not do, since 0 is a valid delay.
                double expected = -1;
                for (int32_t delay : delays)
                    if (delay <= optimal && delay > expected)
                        expected = delay;
                if (expected < 0)
                    expected = shortest;
                // A fresh loadout is made for each optimum because the simulation takes it over.
                auto *sustainer = new CEngineSet;
                sustainer->setEngineCode(motor->code());
                sustainer->setEngineManufacturer(motor->manufacturer());
                sustainer->engine().copyFrom(*motor);
                CSimulation simulation;
                simulation.setStage3Engines({sustainer});
                simulation.computeRecommendedDelay(optimal);
                const QString which = QStringLiteral("%1 at %2 s").arg(motor->code()).arg(optimal);
                QVERIFY2(simulation.recommendedDelay() == expected,
                         qPrintable(which + ": " + QString::number(simulation.recommendedDelay())));
                // Checked apart from the expected value, so that a number which is not one of the
                // motor's delays fails in its own right.
                QVERIFY2(delays.contains(int32_t(simulation.recommendedDelay())), qPrintable(which));
                ++checked;
            }
        }
        // Guards against passing with little or nothing tested, for instance if the folder
        // supplied hardly any motors with delays.
        QVERIFY(checked > 100);
    }

    // A motor whose only delay is plugged is recommended plugged, as a loadout holds it.
    void aPluggedMotorIsRecommendedPlugged()
    {
        CEngineSet *sustainer = loadout({});
        // The second list marks which delays are plugged, entry by entry. The single delay is
        // stored as 0, but the recommendation has to be the Plugged value and not 0.
        sustainer->engine().setDelays({0}, {true});
        CSimulation simulation;
        simulation.setStage3Engines({sustainer});
        simulation.setOptimalDelay(4.2);
        simulation.computeRecommendedDelay(4.2);
        QCOMPARE(simulation.recommendedDelay(), CEngineSet::Plugged);
        QVERIFY(simulation.hasRecommendedDelay());
    }

    // An empty delay list offers nothing to choose from, so no recommendation exists even though
    // an optimum is stored and passed in.
    void noDelaysNoRecommendation()
    {
        CSimulation simulation;
        simulation.setStage3Engines({loadout({})});
        simulation.setOptimalDelay(6.2);
        simulation.computeRecommendedDelay(6.2);
        QVERIFY(!simulation.hasRecommendedDelay());
    }

    // The choice follows the optimal delay handed in, whatever a previous run stored.
    void recommendedDelayIgnoresTheStoredOptimum_data()
    {
        // The stored values are chosen to mislead. With 6.2 stored and 4.4096 passed, using the
        // stored one would give 5 where 3 is right; with 3.5 stored and 7.25 passed, it would give
        // 3 where 7 is right.
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("optimal");
        QTest::newRow("nothing stored yet") << 0.0 << 4.4096;
        QTest::newRow("a long stored optimum") << 100.0 << 4.4096;
        QTest::newRow("a stored optimum between two delays") << 6.2 << 4.4096;
        QTest::newRow("a stored optimum below a longer one") << 3.5 << 7.25;
    }

    void recommendedDelayIgnoresTheStoredOptimum()
    {
        QFETCH(double, stored);
        QFETCH(double, optimal);
        const Delays delays{3, 5, 7};
        // The longest of the motor's delays shorter than the optimum.
        double expected = 0;
        for (int32_t delay : delays)
            if (delay < optimal)
                expected = std::max(expected, double(delay));
        // Makes sure that each row has a delay that fits, so the case of falling back to the
        // shortest does not slip in here.
        QVERIFY(expected > 0);
        CSimulation simulation;
        simulation.setStage3Engines({loadout(delays)});
        simulation.setOptimalDelay(stored);
        simulation.computeRecommendedDelay(optimal);
        QCOMPARE(simulation.recommendedDelay(), expected);
    }

    // Only the stage 3 loadouts count for the recommendation, so delays on a stage 1 motor alone
    // give none.
    void recommendedDelayNeedsASustainerLoadout()
    {
        CSimulation simulation;
        simulation.setStage1Engines({loadout({3, 5})});
        simulation.setOptimalDelay(6.2);
        simulation.computeRecommendedDelay(6.2);
        QVERIFY(!simulation.hasRecommendedDelay());
    }

    void listSettersTakeOverTheirObjects()
    {
        CSimulation simulation;
        auto *kept = new CSimulationEvent;
        simulation.setSimulationEvents({kept, new CSimulationEvent});
        // An object in both the old and the new list has to survive the change while the other
        // event is dropped. A setter that deleted the whole old list first would leave a dangling
        // pointer here.
        simulation.setSimulationEvents({kept});
        QCOMPARE(simulation.simulationEvents(), CSimulationEventList{kept});
        simulation.setDropItems({new CSimulationDroppedItem});
        simulation.setDropItems({});
        QVERIFY(simulation.dropItems().isEmpty());
        QCOMPARE(&simulation.stageEngineSets(0), &simulation.stage1Engines());
        QCOMPARE(&simulation.stageEngineSets(1), &simulation.stage2Engines());
        // Index 0 is stage 1 and index 1 is stage 2, while a larger index such as 5 still gives
        // the stage 3 list. Comparing addresses shows that the list itself is returned and not a
        // copy.
        QCOMPARE(&simulation.stageEngineSets(5), &simulation.stage3Engines());
    }

    void accessorsConvertUnits()
    {
        CSimulation simulation;
        // Lengths are stored in millimetres whatever unit is passed: 36 inches times 25.4 is 914.4
        // mm, which reads back as 0.9144 m.
        simulation.setLaunchGuideLen(36, LengthUnit::Inch);
        QCOMPARE(simulation.definition().launchGuideLenMm, 914.4);
        QCOMPARE(simulation.launchGuideLen(LengthUnit::Meter), 0.9144);
        simulation.setLaunchGuideElevation(-kQuarterPi, AngleUnit::Radian);
        // The unit tables' degree factor is good to about 1e-8.
        QVERIFY_ABSOLUTE(simulation.definition().launchGuideElevationDeg, -45, 1e-6);
        // The launch angle is stored in radians, unlike the guide elevation above, which is stored
        // in degrees.
        simulation.setLaunchAngle(10, AngleUnit::Degree);
        QVERIFY_ABSOLUTE(simulation.definition().launchAngleRad, 10 * M_PI / 180, 1e-8);
        simulation.setMass0(1.25, MassUnit::Kilogram);
        // The text form shows the stored unit, so 1.25 kg appears as 1250 grams.
        QCOMPARE(textOf(simulation, "Mass0"), QStringLiteral("1250."));
        simulation.setTrueIndex(true);
        QCOMPARE(textOf(simulation, "TrueIndex"), QStringLiteral("1"));
    }
};

// The moc include after this is needed because a class with Q_OBJECT is declared in a source file
// and not in a header.
ORVEX_TEST(TestCSimulation)
#include "tst_CSimulation.moc"
