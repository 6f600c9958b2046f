/*
 * Builds one finned rocket and follows it through a design's life: it is settled, saved, reopened
 * and saved again, and the rocket's widest diameter and fin angle count are read from the same
 * parts. buildDesign only fills the part lists, so each test that uses it calls settle before
 * reading derived values. The tests reach the fins by list position and cast, which ties them to
 * the order in which buildDesign adds parts. No rocket is shared between tests.
 */
#include "FinDesign.h"
#include "common/ElementNumber.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CCustomFinSet.h"
#include "components/CNoseCone.h"
#include "components/CTransition.h"
#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"

#include <QFile>
#include <QTest>

using namespace findesign;

namespace {

// A nose, a tube carrying canted airfoil fins with tabs and a free-form fin set, and a boattail.
void buildDesign(CRocket &rocket)
{
    auto *nose = new CNoseCone;
    nose->setLen(120);
    nose->setBaseDia(50);
    nose->setShapeCode(1);
    CBodyTube *body = tube(50, 400);
    auto *boattail = new CTransition;
    boattail->setFrontDia(50);
    boattail->setRearDia(35);
    boattail->setLen(40);
    // The tube must stay second, because the tests reach it as stage3Parts()[1]. It is 400 mm
    // long, so a root chord of 90 starting at 330 ends at 420, with its last 20 mm over the
    // boattail.
    rocket.stage3Parts() << nose << body << boattail;

    CFinSet *fins = trapezoidFins(4, 90, 40, 60, 45, 3.2, 330);
    fins->setName(QStringLiteral("Main fins"));
    fins->setTipShapeCode(2);
    fins->setLocMaxThick(0.3);
    fins->setTabOffset(10);
    fins->setTabLength(60);
    fins->setTabDepth(8);
    fins->setCantAngle(0.02);
    fins->setCantPivotPoint(22);
    fins->setRadialAngle(0.3);
    fins->setDensity(160);

    auto *custom = new CCustomFinSet;
    custom->setName(QStringLiteral("Canards"));
    custom->setPointsFromText(QStringLiteral("30,0|30,20|10,25|0,0|"));
    custom->setThickness(2);
    custom->setTipShapeCode(1);
    custom->setXb(40);
    custom->setDensity(600);
    // One axis and one unit are set; the save test expects a single 1 among that axis's seven
    // values, and 12 back as stepCount.
    custom->setGridSettings(CCustomFinSet::AxisX, LengthUnit::Inch, {true, 12, false, 0.25, 0.125});
    // Index 0 is the trapezoidal set and index 1 the free-form one; the casts in the tests rely on
    // this.
    body->attachedParts() << fins << custom;
}

} // namespace

class TestFinSetDesign : public QObject
{
    Q_OBJECT
private slots:
    void finSetsSaveAndLoadInADesign()
    {
        COrvexDoc document;
        CRocket &rocket = document.rocket();
        rocket.setName(QStringLiteral("Finned"));
        buildDesign(rocket);
        settle(rocket);
        auto *fins = static_cast<CFinSet *>(rocket.stage3Parts()[1]->attachedParts()[0]);
        // The fins end 20 mm along the boattail, whose radius falls by 7.5 mm over 40 mm: the root
        // follows it to where the trailing edge, falling 12 mm per mm behind x = 90, meets it.
        const double x = (12 * 90 - 7.5 / 40 * 70) / (12 - 7.5 / 40);
        // x works out as 1066.875 / 11.8125, about 90.318, so the root runs slightly past its
        // nominal 90 mm.
        QVERIFY_ABSOLUTE(fins->outline().first().x(), x, 0.001);
        // At 0.3175 mm past 90 the trailing edge has dropped 3.81 mm, to about 21.19 mm, which is
        // also the boattail's radius there.
        QVERIFY_ABSOLUTE(fins->yMin(), 25 - 12 * (x - 90), 0.002);
        QVERIFY(fins->calcMass() > 0);

        const QString folder = orvextest::scratchDir(QStringLiteral("fin-design"));
        const QString path = folder + "/design.rkt";
        QString errorText;
        QCOMPARE(document.saveFile(path, errorText), QzanResult::Ok);
        const QByteArray saved = orvextest::fileBytes(path);
        QVERIFY(saved.contains("<FinSet>"));
        QVERIFY(saved.contains("<CustomFinSet>"));
        QVERIFY(saved.contains("<CantPivotPoint>22.</CantPivotPoint>"));
        QVERIFY(saved.contains("<PointList>30,0|30,20|10,25|0,0|</PointList>"));
        QVERIFY(saved.contains("<AutoCalcGridStepX>1,0,0,0,0,0,0</AutoCalcGridStepX>"));

        // Opened as the program opens a design: owners, then one recalculation.
        COrvexDoc loaded;
        QCOMPARE(loaded.openFile(path, errorText), QzanResult::Ok);
        QVERIFY(loaded.isEqual(document));
        const CRocketPartList &attached = loaded.rocket().stage3Parts()[1]->attachedParts();
        QCOMPARE(attached.size(), 2);
        auto *readFins = dynamic_cast<CFinSet *>(attached[0]);
        auto *readCustom = dynamic_cast<CCustomFinSet *>(attached[1]);
        // A failed dynamic_cast gives null and a failed QVERIFY leaves the test, so the lines
        // below can dereference both pointers.
        QVERIFY(readFins && readFins->partType() == PartType::FinSet);
        QVERIFY(readCustom);
        // The pivot reads back as saved.
        QCOMPARE(readFins->cantPivotPoint(), 22.0);
        // The test never calls settle on the loaded rocket, so mass and outline must already match
        // once openFile returns.
        QCOMPARE(readFins->calcMass(), fins->calcMass());
        QCOMPARE(readFins->outline(), fins->outline());
        QCOMPARE(readCustom->pointList().size(), 4);
        QCOMPARE(readCustom->gridSettings(CCustomFinSet::AxisX, LengthUnit::Inch).stepCount, 12);

        const QString again = folder + "/again.rkt";
        QCOMPARE(loaded.saveFile(again, errorText), QzanResult::Ok);
        // The second save must reproduce the first byte for byte, which also catches a value that
        // drifts slightly in writing or reading.
        QCOMPARE(orvextest::fileBytes(again), saved);
    }

    void theRocketReadsTheFinsValues()
    {
        CRocket rocket;
        buildDesign(rocket);
        settle(rocket);
        // The widest point with fins: the tube and two spans, the canards' by their outline.
        QCOMPARE(rocket.updateMaxDiameter(true), 50 + 2 * 60.0);
        auto *custom = static_cast<CCustomFinSet *>(rocket.stage3Parts()[1]->attachedParts()[1]);
        // The largest y in the point list is 25, from 10,25; the tube's radius is not part of the
        // span.
        QCOMPARE(custom->effectiveSpan(), 25.0);
        // With only the canards in the list, the wider main fins must not count: 100 mm, not 170.
        QCOMPARE(rocket.maxDiameterOfList({custom}, true), 50 + 2 * 25.0);
        // Seven fin angles: four at 0.3 rad apart by quarter turns, three canards at 0.
        QCOMPARE(rocket.combinationCPData(1)->count(), 7);
    }

    void theRocketCreatesFinSets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("fin set") << int(PartType::FinSet) << "Fin set";
        QTest::newRow("custom fin set") << int(PartType::CustomFinSet) << "Custom Fin set";
    }
    void theRocketCreatesFinSets()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        CRocket rocket;
        // The test owns the part that createPart returns. Declared after the rocket, it is
        // destroyed first, so its rocket() pointer never outlives the rocket.
        std::unique_ptr<CRocketPart> part(rocket.createPart(type, true));
        QVERIFY(part);
        QCOMPARE(part->partType(), type);
        QCOMPARE(part->rocket(), &rocket);
        // Each row starts with a new rocket, so the part is the first one numbered.
        QCOMPARE(part->serialNo(), 1);
        QCOMPARE(part->name(), name);
        QCOMPARE(elementNumber(*part, "FinCount"), 3.0);
    }
};

ORVEX_TEST(TestFinSetDesign)
#include "tst_FinSetDesign.moc"
