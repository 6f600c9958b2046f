/*
 * Checks that nose cones and transitions survive a save and a load as parts of a whole rocket, and
 * that the rocket can create both by type number. The first test builds a two-stage design, brings
 * its computed values up to date, saves it, loads it into a second document and compares the two,
 * then saves the loaded one again and compares the bytes. The second runs once per part type.
 */
#include "FinDesign.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CNoseCone.h"
#include "components/CTransition.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"

#include <QFile>
#include <QTest>

namespace {

// A nose cone with a non-default look in nearly every saved field, so that a field lost on the way
// shows up in the comparison. The caller hands it on to a part list of a rocket.
CNoseCone *secantOgiveNose()
{
    auto *nose = new CNoseCone;
    // The ampersand and angle brackets must be escaped in the XML and come back unchanged.
    nose->setName(QStringLiteral("Secant & <ogive>"));
    nose->setLen(180);
    nose->setBaseDia(41.6);
    nose->setShapeCode(7);
    nose->setShapeParameter(250);
    nose->setConstructionType(1);
    nose->setWallThickness(1.2);
    nose->setShoulderOD(40.5);
    nose->setShoulderLen(40);
    nose->setBaseExtensionLen(5);
    // The points run from the tip to the base: the last one lies at the length, 180, and at half
    // the base diameter, 41.6 / 2 = 20.8.
    nose->setPointList({new GPoint(0, 0), new GPoint(90, 15.25), new GPoint(180, 20.8)});
    nose->setFinishCode(1);
    nose->setMaterial(QStringLiteral("Polystyrene"));
    nose->setDensity(1050);
    return nose;
}

// Despite the name it may also widen: the second stage below uses it from 24.8 to 41.6. The front
// shoulder is 1 mm narrower than the front, so 41.6 gives 40.6.
CTransition *boattail(double front, double rear, int shape)
{
    auto *transition = new CTransition;
    transition->setFrontDia(front);
    transition->setRearDia(rear);
    transition->setLen(45);
    transition->setShapeCode(shape);
    transition->setShapeParameter(0.5);
    transition->setFrontShoulderLen(15);
    transition->setFrontShoulderDia(front - 1);
    transition->setCoreDia(4);
    transition->setMaterial(QStringLiteral("Balsa"));
    transition->setDensity(160);
    return transition;
}

} // namespace

class TestBodyComponentDesign : public QObject
{
    Q_OBJECT
private slots:
    void designWithNoseConesAndTransitionsSavesAndLoadsBackEqual()
    {
        COrvexDoc document;
        CRocket &rocket = document.rocket();
        rocket.setName(QStringLiteral("Two stages"));
        rocket.setStageCount(2);
        rocket.stage3Parts() << secantOgiveNose() << findesign::tube(41.6, 300) << boattail(41.6, 24.8, 4);
        // Hangs a transition on the body tube at index 1, so that saving and loading also has to
        // handle a part nested in another.
        rocket.stage3Parts()[1]->attachedParts() << boattail(24.8, 18, 0);
        rocket.stage2Parts() << findesign::tube(24.8, 200) << boattail(24.8, 41.6, 1);
        // The parts belong to the rocket and hold their masses, CGs and equivalent noses.
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate | UpdateStep::WithInertia);

        const QString folder = orvextest::scratchDir(QStringLiteral("body-components"));
        const QString path = folder + "/design.rkt";
        QString errorText;
        QCOMPARE(document.saveFile(path, errorText), QzanResult::Ok);
        const QByteArray saved = orvextest::fileBytes(path);
        QVERIFY(saved.contains("<NoseCone>"));
        QVERIFY(saved.contains("<Transition>"));
        // Each point is written as x,y and ended by a bar, the last one included.
        QVERIFY(saved.contains("<PointList>0,0|90,15.25|180,20.8|</PointList>"));

        COrvexDoc loaded;
        QCOMPARE(loaded.openFile(path, errorText), QzanResult::Ok);
        // Opened, the rocket owns the parts and has recomputed them and itself; its results and the
        // stations, which are not read, come out as for the saved design, the radii of gyration
        // once asked for as they were.
        loaded.rocket().updateParts(UpdateStep::Recalculate | UpdateStep::WithInertia);
        QVERIFY(loaded.isEqual(document));
        const CRocketPartList &stage3 = loaded.rocket().stage3Parts();
        QCOMPARE(stage3.size(), 3);
        auto *nose = dynamic_cast<CNoseCone *>(stage3[0]);
        // QVERIFY leaves the test on failure, so the null pointer is not used below.
        QVERIFY(nose);
        QCOMPARE(nose->name(), QString("Secant & <ogive>"));
        QCOMPARE(nose->pointList().size(), 3);
        QVERIFY(dynamic_cast<CTransition *>(stage3[2]));
        QVERIFY(dynamic_cast<CTransition *>(stage3[1]->attachedParts()[0]));
        QVERIFY(dynamic_cast<CTransition *>(loaded.rocket().stage2Parts()[1]));
        // The static cast relies on the dynamic cast of the same part checked above.
        const auto *transition = static_cast<const CTransition *>(stage3[2]);
        // 45 is the length of the transition itself, so the equivalent nose has to be longer than
        // the part.
        QVERIFY(transition->equivNoseLen() > 45);
        QVERIFY(transition->calcMass() > 0);
        // A narrowing transition takes away normal force: the sign follows rear² - front², here
        // 615.04 - 1730.56.
        QVERIFY(transition->barrowmanCNa() < 0);

        const QString again = folder + "/again.rkt";
        QCOMPARE(loaded.saveFile(again, errorText), QzanResult::Ok);
        // Saving the loaded design must give the same bytes, which also catches a saved value that
        // was altered on reading but is not part of isEqual().
        QCOMPARE(orvextest::fileBytes(again), saved);
    }

    void theRocketCreatesNoseConesAndTransitions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("nose cone") << int(PartType::NoseCone) << "Nose cone";
        QTest::newRow("transition") << int(PartType::Transition) << "Transition";
    }
    void theRocketCreatesNoseConesAndTransitions()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        CRocket rocket;
        // The next part has to take number 5, which shows that createPart() continues the rocket's
        // count.
        rocket.setLastSerialNumber(4);
        // The part is not added to a part list here, so the test owns and deletes it.
        std::unique_ptr<CRocketPart> part(rocket.createPart(type, true));
        QVERIFY(part);
        QCOMPARE(part->partType(), type);
        QCOMPARE(part->rocket(), &rocket);
        QCOMPARE(part->serialNo(), 5);
        QCOMPARE(part->name(), name);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the class.
ORVEX_TEST(TestBodyComponentDesign)
#include "tst_BodyComponentDesign.moc"
