/*
 * Checks CRocket as a record: its defaults, its table of named elements, equality, copying,
 * ownership of its lists, and values as text or in display units. Many tests change a new rocket,
 * often by element name through setElementTextByName, and then read the text back or compare with
 * another rocket. Where ownership matters, TestPart::destroyed is read before and after a step and
 * only the difference is tested, because the counter is shared. Table-driven tests pair a slot
 * ending in _data with the slot that runs its rows.
 */
#include "TestPart.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "foundation/QzanErrors.h"
#include "model/CRocket.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// elementTextByName leaves the string alone when the element has no text to give, so "(none)"
// comes back in that case and can be told from stored text.
QString textOf(const CRocket &rocket, const char *name)
{
    QString text = QStringLiteral("(none)");
    rocket.elementTextByName(name, text);
    return text;
}

CMassObject *namedMassObject(const QString &name)
{
    auto *part = new CMassObject;
    part->setName(name);
    return part;
}

using RocketChange = std::function<void(CRocket &)>;

} // namespace

// Needed so that a table row can carry a change as a value, to be applied later to a new rocket.
Q_DECLARE_METATYPE(RocketChange)

class TestCRocketRecord : public QObject
{
    Q_OBJECT
private slots:
    void newRocketHoldsTheDefaults()
    {
        const CRocket rocket;
        QCOMPARE(rocket.stageCount(), 1);
        QCOMPARE(rocket.cpCalcFlags(), 4);
        QCOMPARE(rocket.cpSimFlags(), 4);
        QCOMPARE(rocket.finishCoatCount(), 1);
        QCOMPARE(rocket.launchGuideLength(), 914.4);
        // The length is held in millimetres: 914.4 / 25.4 gives 36 inches.
        QVERIFY_ABSOLUTE(rocket.launchGuideLength(LengthUnit::Inch), 914.4 / 25.4, 1e-5);
        QVERIFY(rocket.gridColor().equalsColor(QzanColor(QStringLiteral("black"))));
        QVERIFY(rocket.recalculate());
        QVERIFY(rocket.calculateCD() && rocket.proCalculateCD() && rocket.proCalculateCN());
        QCOMPARE(rocket.viewStageCount(), 1);
        QCOMPARE(rocket.gridOpacity(), 0.15);
        QCOMPARE(rocket.fixedCd(3), 0.81);
        QVERIFY(rocket.stage3Parts().isEmpty() && rocket.simulationEventList().isEmpty());
    }

    void elementTable()
    {
        CRocket rocket;
        QCOMPARE(rocket.elementCount(), 99);
        QCOMPARE(rocket.elementIndex("BarromanXN"), 49);
        // The lookup takes the name exactly as the table spells it, without the second w; the
        // usual spelling gives -1.
        QCOMPARE(rocket.elementIndex("BarrowmanXN"), -1);
        // With 99 elements the last index is 98, and one step further gives a null name.
        QCOMPARE(rocket.elementName(98), "FileName");
        QCOMPARE(rocket.elementName(99), nullptr);
        QCOMPARE(rocket.elementKind(RocketElement::CP321), int(QzanElementKind::ChildList));
        QCOMPARE(rocket.elementKind(RocketElement::CalculatedMass), int(QzanElementKind::RuntimeOnly));
        QCOMPARE(rocket.elementType(RocketElement::Stage2Mass), int(QzanValueType::Mass));
        // The address must be that of the rocket's own member, since code that goes through the
        // table writes straight into the object.
        QCOMPARE(rocket.elementAddress(RocketElement::Cd32), static_cast<void *>(&rocket.cd32()));
        QCOMPARE(rocket.elementAddress(RocketElement::Stage1Parts), static_cast<void *>(&rocket.stage1Parts()));
        QVERIFY(!rocket.hasAttributes());
        QCOMPARE(rocket.rawTextElementIndex(), -1);
        QString text = QStringLiteral("kept");
        // A list of parts has no text form: the call returns false and leaves the caller's string
        // as it was, which textOf relies on.
        QVERIFY(!rocket.elementTextByName("Stage3Parts", text));
        QCOMPARE(text, QStringLiteral("kept"));
    }

    void resetRestoresTheDefaults()
    {
        // The changes cover several kinds of member: text, number, colour, coefficient table,
        // array, flag and three lists. Two of the lists are also checked directly, so the result
        // does not rest on isEqual alone.
        CRocket rocket;
        rocket.setName("Alpha");
        rocket.setStageCount(3);
        rocket.setGridColor(0.1, 0.2, 0.3);
        rocket.cna321().setRow(4, 1, 2, 3, 4);
        rocket.setElementTextByName("OrvexXN", "1,2,3,4");
        rocket.setElementTextByName("Recalculate", "0");
        rocket.stage2Parts().append(namedMassObject("Booster"));
        rocket.sideViewDims().append(new CRocketDimensionMarker);
        rocket.simulationEventList().append(new CSimulationEvent);
        rocket.resetToDefaults();
        QVERIFY(rocket.isEqual(CRocket()));
        QVERIFY(rocket.stage2Parts().isEmpty());
        QVERIFY(rocket.sideViewDims().isEmpty());
    }

    void equality_data()
    {
        QTest::addColumn<RocketChange>("change");
        QTest::addColumn<bool>("equal");

        // The lambda keeps only the two pointers and runs later, in equality(), so the arguments
        // must be string literals or other text that lives as long.
        const auto setText = [](const char *name, const char *text) {
            return RocketChange([name, text](CRocket &rocket) { rocket.setElementTextByName(name, text); });
        };
        // Together with the next row this brackets the tolerance: 0.0000005 away from 0.75 still
        // counts as equal, 0.0000015 away does not.
        QTest::newRow("FixedCd half a millionth more") << setText("FixedCd", "0.7500005") << true;
        QTest::newRow("FixedCd 1.5 millionths more") << setText("FixedCd", "0.7500015") << false;
        QTest::newRow("an array entry half a millionth off") << setText("BarromanXN", "0,0,0,5e-7") << true;
        QTest::newRow("an array entry off") << setText("BarromanXN", "0,0,0,0.01") << false;
        QTest::newRow("name in another case") << setText("Name", "alpha") << false;
        // Values that exist only at run time still take part in the comparison, as this row and
        // the next show.
        QTest::newRow("runtime-only file name") << setText("FileName", "/tmp/a.rkt") << false;
        QTest::newRow("runtime-only mass") << setText("CalculatedMass", "0,1") << false;
        QTest::newRow("grid colour") << setText("GridColor", "navy") << false;
        // setRow is not followed by setCount, so the row does not count as used. Equality compares
        // it all the same.
        QTest::newRow("an unused row of a table")
            << RocketChange([](CRocket &rocket) { rocket.cp32().setRow(24, 0, 0, 0, 1); }) << false;
        QTest::newRow("an event")
            << RocketChange([](CRocket &rocket) { rocket.simulationEventList().append(new CSimulationEvent); })
            << false;
        QTest::newRow("a marker")
            << RocketChange([](CRocket &rocket) { rocket.vertViewDims().append(new CRocketDimensionMarker); })
            << false;
        QTest::newRow("a part of stage 1")
            << RocketChange([](CRocket &rocket) { rocket.stage1Parts().append(namedMassObject("Weight")); }) << false;
    }

    void equality()
    {
        QFETCH(RocketChange, change);
        CRocket changed;
        change(changed);
        const CRocket rocket;
        // Asked in both directions, because a comparison that walks only one rocket's lists could
        // miss an extra entry in the other.
        QTEST(rocket.isEqual(changed), "equal");
        QTEST(changed.isEqual(rocket), "equal");
    }

    void partsInAnotherOrderDiffer()
    {
        CRocket rocket;
        rocket.stage3Parts() << namedMassObject("A") << namedMassObject("B");
        CRocket swapped;
        swapped.stage3Parts() << namedMassObject("B") << namedMassObject("A");
        QVERIFY(!rocket.isEqual(swapped));
        // Swaps just the two pointers within one list, so ownership does not change and only the
        // order can explain the new result.
        std::swap(swapped.stage3Parts()[0], swapped.stage3Parts()[1]);
        QVERIFY(rocket.isEqual(swapped));
    }

    void cloneReplacesTheTargetsLists()
    {
        CRocket source;
        source.setName("Source");
        source.setStageCount(2);
        CMassObject *payload = namedMassObject("Payload");
        payload->attachedParts().append(namedMassObject("Cord"));
        source.stage3Parts() << payload;
        source.stage2Parts() << namedMassObject("Ballast");
        source.simulationEventList() << new CSimulationEvent << new CSimulationEvent;
        // Makes the two events differ, so a copy that repeats the first or changes their order is
        // noticed.
        source.simulationEventList()[1]->setType(4);
        source.baseViewDims() << new CRocketDimensionMarker;
        source.cd321().setCount(2);
        source.setElementTextByName("CutoutCPLoc", "0,11,22,33");

        CRocket target;
        // The target starts with parts in stage 3 and in stage 1, the latter a list that is empty
        // in the source, so clone has to clear lists as well as fill them.
        target.stage3Parts() << new TestPart(PartType::BodyTube) << new TestPart(PartType::NoseCone);
        target.stage1Parts() << new TestPart(PartType::Ring);
        target.simulationEventList() << new CSimulationEvent;
        target.sideViewDims() << new CRocketDimensionMarker;
        const int destroyedBefore = TestPart::destroyed;

        QCOMPARE(source.clone(&target), &target);
        // Two old parts from stage 3 and one from stage 1 make three. A lower number would mean a
        // leak.
        QCOMPARE(TestPart::destroyed - destroyedBefore, 3);
        QVERIFY(target.isEqual(source));
        QCOMPARE(target.stage3Parts().size(), 1);
        // The copies must be objects of their own; with shared pointers both rockets would delete
        // the same part.
        QVERIFY(target.stage3Parts()[0] != payload);
        QVERIFY(target.simulationEventList()[1] != source.simulationEventList()[1]);

        // Reaches one level further down: renaming the copy's attached part must leave the
        // source's cord alone.
        target.stage3Parts()[0]->attachedParts()[0]->setName("Changed");
        QCOMPARE(payload->attachedParts()[0]->name(), QStringLiteral("Cord"));
        QVERIFY(!target.isEqual(source));

        // Without a target, clone returns a new rocket that the caller has to delete.
        std::unique_ptr<CRocket> fresh(source.clone());
        QVERIFY(fresh->isEqual(source));
    }

    void listSettersTakeOverTheGivenObjects()
    {
        CRocket rocket;
        auto *kept = new TestPart(PartType::BodyTube);
        rocket.stage2Parts() << kept << new TestPart(PartType::Ring);
        const int destroyedBefore = TestPart::destroyed;

        auto *added = new TestPart(PartType::FinSet);
        // kept is in both the old list and the new one and must survive; only the ring, which the
        // new list drops, is destroyed. The order becomes that of the given list.
        rocket.setStage2Parts({added, kept});
        QCOMPARE(TestPart::destroyed - destroyedBefore, 1);
        QCOMPARE(rocket.stage2Parts(), (CRocketPartList{added, kept}));

        // Passing the rocket its own list must change nothing. A setter that deleted the old parts
        // first would leave dangling pointers.
        rocket.setStage2Parts(rocket.stage2Parts());
        QCOMPARE(TestPart::destroyed - destroyedBefore, 1);
        QCOMPARE(rocket.stage2Parts().size(), 2);
    }

    void stagePositionOfPart_data()
    {
        QTest::addColumn<int>("stageCount");
        QTest::addColumn<int>("stageNumber");
        QTest::addColumn<bool>("attached");
        QTest::addColumn<int>("position");

        // stageNumber counts from the sustainer down, so 3 is the list that the row names call
        // stage 1. The position equals that number as long as the rocket has so many stages and is
        // otherwise 1: number 3 gives 3 with three stages but 1 with two.
        QTest::newRow("sustainer") << 3 << 1 << false << 1;
        QTest::newRow("stage 2 of a one-stage rocket") << 1 << 2 << false << 1;
        QTest::newRow("stage 2 of a two-stage rocket") << 2 << 2 << false << 2;
        QTest::newRow("attached part in stage 2") << 3 << 2 << true << 2;
        QTest::newRow("stage 1 of a three-stage rocket") << 3 << 3 << true << 3;
        QTest::newRow("stage 1 of a two-stage rocket") << 2 << 3 << false << 1;
        // Number 0 stands for a part that is in none of the rocket's lists, which also gives 1.
        QTest::newRow("no stage list") << 3 << 0 << false << 1;
    }

    void stagePositionOfPart()
    {
        QFETCH(int, stageCount);
        QFETCH(int, stageNumber);
        QFETCH(bool, attached);
        CRocket rocket;
        rocket.setStageCount(stageCount);
        auto *part = new TestPart(PartType::Ring);
        // Owns the part only in the row without a stage list; in the other rows it belongs to the
        // list it is put into.
        std::unique_ptr<TestPart> loose;
        if (stageNumber == 0) {
            loose.reset(part);
        } else {
            // The body tube goes in first so that list[0] exists for the attached case. Both
            // branches below are references, so the part lands in the real list and not in a copy.
            CRocketPartList &list = rocket.stagePartsByNumber(stageNumber);
            list << new TestPart(PartType::BodyTube);
            (attached ? list[0]->attachedParts() : list) << part;
        }
        QTEST(rocket.stagePositionOfPart(part), "position");
    }

    void findNoseCone()
    {
        CRocket rocket;
        QCOMPARE(rocket.findNoseCone(), nullptr);

        // A nose cone inside a sub-assembly is found as well. The empty sub-assembly and the body
        // tube that follow must not discard it.
        auto *group = new TestPart(PartType::SubAssembly);
        auto *groupNose = new TestPart(PartType::NoseCone, 0, "in group");
        group->attachedParts() << new TestPart(PartType::BodyTube) << groupNose;
        rocket.stage3Parts() << group << new TestPart(PartType::SubAssembly) << new TestPart(PartType::BodyTube);
        QCOMPARE(rocket.findNoseCone(), groupNose);

        // Among sub-assemblies the last one holding a nose cone wins, so the result moves from
        // groupNose to laterNose.
        auto *laterGroup = new TestPart(PartType::SubAssembly);
        auto *laterNose = new TestPart(PartType::NoseCone, 0, "later group");
        laterGroup->attachedParts() << laterNose;
        rocket.stage3Parts() << laterGroup;
        QCOMPARE(rocket.findNoseCone(), laterNose);

        // A nose cone directly in the stage goes before those in groups, even though it is
        // inserted between them at index 1.
        auto *directNose = new TestPart(PartType::NoseCone, 0, "direct");
        rocket.stage3Parts().insert(1, directNose);
        QCOMPARE(rocket.findNoseCone(), directNose);

        // A nose cone in stage 2 must not take over once the direct one is gone; the answer falls
        // back to the later group in stage 3.
        rocket.stage2Parts() << new TestPart(PartType::NoseCone);
        rocket.stage3Parts().removeOne(directNose);
        // Taking a pointer out of the list does not delete the part, so the test does it.
        delete directNose;
        QCOMPARE(rocket.findNoseCone(), laterNose);
    }

    void valuesInDisplayUnits()
    {
        CRocket rocket;
        // Masses are kept in grams and lengths in millimetres, whatever unit the setter is given:
        // 1 kg becomes 1000 and 12 in becomes 12 * 25.4 = 304.8.
        rocket.setStage3Mass(1, MassUnit::Kilogram);
        QCOMPARE(rocket.stage3Mass(), 1000.0);
        QCOMPARE(rocket.stage3Mass(MassUnit::Gram), 1000.0);
        rocket.setStage32CG(12, LengthUnit::Inch);
        QCOMPARE(rocket.stage32CG(), 304.8);
        rocket.setGridSpacing(0.5, LengthUnit::Centimeter);
        QCOMPARE(rocket.gridSpacing(), 5.0);
        // Fills the four entries, 0 to 3. Entry 2 is 250 mm, hence 25 cm, and an index outside
        // that range, such as 4 or -1, gives 0.
        rocket.setElementTextByName("CalculatedStageLen", "0,100,250,400");
        QCOMPARE(rocket.calculatedStageLength(2, LengthUnit::Centimeter), 25.0);
        QCOMPARE(rocket.calculatedStageLength(4), 0.0);
        QCOMPARE(rocket.calculatedStageLength(-1), 0.0);
    }

    void fixedCdByStageCount_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<QByteArray>("element");

        QTest::newRow("one stage") << 1 << QByteArray("FixedCd");
        QTest::newRow("two stages") << 2 << QByteArray("FixedCd2");
        QTest::newRow("three stages") << 3 << QByteArray("FixedCd3");
        // Any count other than 1 or 2 goes to FixedCd3, so 0 shares its value with three stages.
        QTest::newRow("any other number") << 0 << QByteArray("FixedCd3");
    }

    void fixedCdByStageCount()
    {
        QFETCH(int, stages);
        QFETCH(QByteArray, element);
        CRocket rocket;
        rocket.setFixedCd(0.55, stages);
        // Reads the element by name to see which one was written. The getter alone would also pass
        // if it and the setter both picked the same wrong one.
        QCOMPARE(textOf(rocket, element.constData()), QStringLiteral("0.55"));
        QCOMPARE(rocket.fixedCd(stages), 0.55);
    }

    void textForms_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");

        // A whole number is written with a bare trailing point, so "10" would not be the expected
        // text.
        QTest::newRow("length with a trailing point") << QByteArray("GridSpacing") << "" << "10." << "10.";
        // Text that is no number leaves the old value in place: 25 stays and is written as "25.".
        QTest::newRow("length that is no number") << QByteArray("GridSpacing") << "25" << "abc" << "25.";
        // Flags are read as integers, so "true" counts as 0. A new rocket has this flag on, so the
        // 0 comes from the text and not from a kept default.
        QTest::newRow("flag true is no integer") << QByteArray("CalculateCD") << "" << "true" << "0";
        // A flag is stored as on or off, so 2 comes back as 1.
        QTest::newRow("flag 2") << QByteArray("UseKnownMass") << "" << "2" << "1";
        QTest::newRow("integer that is no number") << QByteArray("StageCount") << "2" << "two" << "2";
        QTest::newRow("negative integer") << QByteArray("LastSerialNumber") << "" << "-1" << "-1";
        // Spaces separate values as well as commas. Entries beyond the given ones are left alone,
        // so 9,9,9,9 becomes 1,2,9,9.
        QTest::newRow("two array values keep the others")
            << QByteArray("BarromanXN") << "9,9,9,9" << "1 2" << "1,2,9,9";
        // The empty piece between the two commas takes up no entry: the pieces are 1, 2, 3, 4 and
        // 5, and the first four fill the array.
        QTest::newRow("empty pieces are dropped, extra ones ignored")
            << QByteArray("OrvexCNa90") << "" << "1,,2,3,4,5" << "1,2,3,4";
        // Unlike a single number, a bad piece of an array does not keep the old entry: the first 9
        // becomes 0.
        QTest::newRow("an array piece that is no number gives 0")
            << QByteArray("OrvexXN") << "9,9,9,9" << "x,5" << "0,5,9,9";
        QTest::newRow("small number") << QByteArray("ZoomFactor") << "" << "1e-07" << "1e-07";
        QTest::newRow("more than six digits") << QByteArray("UserRefDiameter") << "" << "41.6000001" << "41.6000001";
        QTest::newRow("rgb colour") << QByteArray("GridColor") << "" << "rgb(10,20,30)" << "rgb(10,20,30)";
        QTest::newRow("colour that does not parse") << QByteArray("GridColor") << "" << "blurple" << "black";
        QTest::newRow("text stored unchanged") << QByteArray("Designer") << "" << " A. N. Other " << " A. N. Other ";
        // The old "x" is replaced by an empty string, for which no text is returned, so textOf
        // gives its marker.
        QTest::newRow("empty text has no text form") << QByteArray("Comments") << "x" << "" << "(none)";
    }

    void textForms()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, before);
        QFETCH(QString, text);
        CRocket rocket;
        // An empty "before" column means that the row starts from the new rocket's own value.
        if (!before.isEmpty())
            rocket.setElementTextByName(name, before);
        // Ok is expected in the rows with unusable text too; the result code tells only whether
        // the name was accepted.
        QCOMPARE(rocket.setElementTextByName(name, text), QzanResult::Ok);
        QTEST(textOf(rocket, name.constData()), "after");
    }

    void unknownNameIsRefused()
    {
        CRocket rocket;
        QCOMPARE(rocket.setElementTextByName("Stage4Parts", "x"), QzanResult::UnknownElement);
        // A list is a known name, so setting text on it succeeds, yet no part is created.
        QCOMPARE(rocket.setElementTextByName("Stage3Parts", "x"), QzanResult::Ok);
        QVERIFY(rocket.stage3Parts().isEmpty());
    }

    void tableSetterCopiesTheValues()
    {
        CPolynomialData table;
        table.setRow(0, 0.3, 0.6, 0, 0);
        table.setCount(1);
        CRocket rocket;
        rocket.setCb32(table);
        // Changed after the setter ran: if the rocket shared the table, the lookup below would
        // give 0.9 instead of 0.6.
        table.setRow(0, 0.9, 0.9, 0, 0);
        double a = 0, b = 0;
        rocket.cb32().interpolateCoefficients(0, 0, a, b);
        QCOMPARE(a, 0.6);
        // The table with the similar name must still be empty, which shows that the setter wrote
        // to the right one.
        QVERIFY(rocket.cb3().isEqual(CPolynomialData()));
    }

    void repairLoadedValues_data()
    {
        QTest::addColumn<int>("stageCount");
        QTest::addColumn<int>("viewStageCount");
        QTest::addColumn<int>("viewStageCountEdit");
        QTest::addColumn<int>("cpCalcFlags");
        QTest::addColumn<QList<int>>("repaired");
        QTest::addColumn<bool>("changed");

        QTest::newRow("values in range") << 2 << 2 << 1 << 1 << QList<int>{2, 2, 1, 1} << false;
        // The stage count is limited to 1 to 3 first, and the view counts are then limited to the
        // repaired number. With 5 stages and a view of 4, the wrong order would leave the view at
        // 4. Flags of 3 name two methods at once and fall back to 4.
        QTest::newRow("too many stages") << 5 << 4 << 3 << 3 << QList<int>{3, 3, 3, 4} << true;
        QTest::newRow("no stage") << 0 << 0 << -2 << 4 << QList<int>{1, 1, 1, 4} << true;
        QTest::newRow("view beyond the stages") << 2 << 3 << 1 << 2 << QList<int>{2, 2, 1, 2} << true;
        QTest::newRow("no CP method") << 1 << 1 << 1 << 0 << QList<int>{1, 1, 1, 4} << true;
        QTest::newRow("three CP methods") << 1 << 1 << 1 << 7 << QList<int>{1, 1, 1, 4} << true;
        // Just one of the three lowest bits may be set. 0x12 is 0x10 + 0x2, so one method is
        // chosen, and the higher bit is neither counted nor cleared.
        QTest::newRow("one method and a high bit") << 1 << 1 << 1 << 0x12 << QList<int>{1, 1, 1, 0x12} << false;
    }

    void repairLoadedValues()
    {
        QFETCH(int, stageCount);
        QFETCH(int, viewStageCount);
        QFETCH(int, viewStageCountEdit);
        QFETCH(int, cpCalcFlags);
        QFETCH(QList<int>, repaired);
        CRocket rocket;
        // The setters store what they are given, even out of range; otherwise repairLoadedValues
        // would find nothing to change in the rows that expect a repair.
        rocket.setStageCount(stageCount);
        rocket.setViewStageCount(viewStageCount);
        rocket.setViewStageCountEdit(viewStageCountEdit);
        rocket.setCpCalcFlags(cpCalcFlags);
        QTEST(rocket.repairLoadedValues(), "changed");
        // The outer parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        QCOMPARE((QList<int>{rocket.stageCount(), rocket.viewStageCount(), rocket.viewStageCountEdit(),
                             rocket.cpCalcFlags()}),
                 repaired);
    }

    // Writes through one name and reads through the other, so a pair that stopped sharing one
    // value would fail. The last pair is tried in the opposite direction.
    void secondNamesReachTheSameValues()
    {
        CRocket rocket;
        rocket.setDisplayOptions(6);
        rocket.setCurrentViewTypeEdit(3);
        rocket.setCurrentZoom(1.5);
        QCOMPARE(rocket.threeDFlags(), 6);
        QCOMPARE(rocket.viewTypeEdit(), 3);
        QCOMPARE(rocket.zoomFactor(), 1.5);
        rocket.setThreeDFlagsEdit(9);
        QCOMPARE(rocket.displayOptionsEdit(), 9);
    }
};

ORVEX_TEST(TestCRocketRecord)
#include "tst_CRocketRecord.moc"
