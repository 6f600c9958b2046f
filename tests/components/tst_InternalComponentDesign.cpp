/*
 * Builds a two-stage rocket with a motor mount, six rings and a launch lug, and checks that it
 * survives saving and loading. The update works out sizes the test leaves open, such as the holes
 * of centering rings; the design is then saved, loaded, compared part by part and saved again to
 * compare the bytes. A second test checks the serial number and name of parts the rocket creates
 * itself.
 */
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CLaunchLug.h"
#include "components/CNoseCone.h"
#include "components/CRing.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"

#include <QFile>
#include <QTest>

namespace {

CBodyTube *tube(double od, double id, double len, double xb = 0)
{
    auto *part = new CBodyTube;
    part->setOD(od);
    part->setID(id);
    part->setLen(len);
    part->setXb(xb);
    part->setMaterial(QStringLiteral("Paper"));
    part->setDensity(700);
    return part;
}

// No OD is set here, and an ID of 0 leaves the hole open too, so the update has to find these
// sizes from the neighbouring parts.
CRing *ring(int usage, double xb, double len, double id = 0)
{
    auto *part = new CRing;
    part->setName(QStringLiteral("Ring %1").arg(usage));
    part->setUsageCode(usage);
    part->setXb(xb);
    part->setLen(len);
    part->setID(id);
    part->setMaterial(QStringLiteral("Plywood"));
    part->setDensity(600);
    return part;
}

} // namespace

class TestInternalComponentDesign : public QObject
{
    Q_OBJECT
private slots:
    void designWithRingsAndLugsSavesAndLoadsBackEqual()
    {
        COrvexDoc document;
        CRocket &rocket = document.rocket();
        rocket.setName(QStringLiteral("Internals"));
        rocket.setStageCount(2);
        auto *nose = new CNoseCone;
        nose->setLen(120);
        nose->setBaseDia(41.6);
        CBodyTube *body = tube(41.6, 40.5, 400);
        CBodyTube *mount = tube(24.8, 24.1, 200, 190);
        mount->setIsMotorMount(true);
        auto *lug = new CLaunchLug;
        lug->setOD(5.5);
        lug->setID(4.8);
        lug->setLen(50);
        lug->setXb(250);
        lug->setRadialAngle(1.5);
        lug->setDensity(700);
        // The checks below use these positions: 1 is the mount, 2 a centering ring, 4 the lug.
        // Four rings here and two in the mount make the six counted in the saved file.
        body->attachedParts() << ring(1, 20, 3) << mount << ring(0, 200, 3) << ring(0, 380, 3) << lug
                              << ring(4, 360, 80, 38);
        mount->attachedParts() << ring(2, 0, 5, 18) << ring(3, 150, 20);
        rocket.stage3Parts() << nose << body;
        rocket.stage2Parts() << tube(41.6, 40.5, 200);
        // Twice: new centering rings find their holes once they have their OD.
        for (int pass = 0; pass < 2; ++pass)
            rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate | UpdateStep::WithInertia);
        const auto *centering = static_cast<const CRing *>(body->attachedParts()[2]);
        // The ring at 200 mm lies on the mount, which runs from 190 to 390 mm, so its one hole
        // takes the mount's OD of 24.8.
        QCOMPARE(centering->holeCount(), 1);
        QCOMPARE(centering->id(), 24.8);
        // The lug rests on the outside of the tube, its axis at the sum of both radii: 20.8 + 2.75
        // = 23.55 mm.
        QCOMPARE(lug->radialLoc(), (41.6 + 5.5) / 2);

        const QString folder = orvextest::scratchDir(QStringLiteral("internal-components"));
        const QString path = folder + "/design.rkt";
        QString errorText;
        QCOMPARE(document.saveFile(path, errorText), QzanResult::Ok);
        const QByteArray saved = orvextest::fileBytes(path);
        QCOMPARE(saved.count("<Ring>"), 6);
        QCOMPARE(saved.count("<LaunchLug>"), 1);
        QVERIFY(saved.contains("<UsageCode>3</UsageCode>"));

        COrvexDoc loaded;
        QCOMPARE(loaded.openFile(path, errorText), QzanResult::Ok);
        // The radii of gyration as the saved design was recalculated.
        loaded.rocket().updateParts(UpdateStep::Recalculate | UpdateStep::WithInertia);
        QVERIFY(loaded.isEqual(document));
        const CRocketPartList &parts = loaded.rocket().stage3Parts()[1]->attachedParts();
        QCOMPARE(parts.size(), 6);
        // The dynamic cast proves that the reader made the right class, which a static cast would
        // take for granted.
        const auto *loadedRing = dynamic_cast<const CRing *>(parts[2]);
        QVERIFY(loadedRing);
        QCOMPARE(loadedRing->holeCount(), 1);
        QVERIFY(dynamic_cast<const CLaunchLug *>(parts[4]));
        const auto *sleeve = dynamic_cast<const CRing *>(parts[1]->attachedParts()[1]);
        QVERIFY(sleeve);
        QCOMPARE(sleeve->usageCode(), 3);
        // This ring was made with an ID of 0; 24.8 is the OD of the mount that carries it.
        QCOMPARE(sleeve->id(), 24.8);

        const QString again = folder + "/again.rkt";
        QCOMPARE(loaded.saveFile(again, errorText), QzanResult::Ok);
        // Equal bytes show that loading lost nothing the writer puts out, including what isEqual()
        // might not compare.
        QCOMPARE(orvextest::fileBytes(again), saved);
    }

    void theRocketCreatesRingsAndLaunchLugs_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("ring") << int(PartType::Ring) << "";
        QTest::newRow("launch lug") << int(PartType::LaunchLug) << "Launch lug";
    }
    void theRocketCreatesRingsAndLaunchLugs()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        CRocket rocket;
        // The next part takes the number after the last one, so 2 leads to 3.
        rocket.setLastSerialNumber(2);
        std::unique_ptr<CRocketPart> part(rocket.createPart(type, true));
        QVERIFY(part);
        QCOMPARE(part->partType(), type);
        QCOMPARE(part->rocket(), &rocket);
        QCOMPARE(part->serialNo(), 3);
        QCOMPARE(part->name(), name);
    }
};

ORVEX_TEST(TestInternalComponentDesign)
#include "tst_InternalComponentDesign.moc"
