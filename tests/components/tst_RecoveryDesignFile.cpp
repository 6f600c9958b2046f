/*
 * Builds a two-stage design with recovery devices at several depths, saves it, loads it into a
 * second document and compares the two. Equality depends on derived data as well as on the file:
 * owners are assigned first and design events reconciled next, on the original before saving and
 * on the loaded copy before the final comparison.
 */
#include "common/TestMain.h"
#include "components/CParachute.h"
#include "components/CStreamer.h"
#include "components/CSubAssembly.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"

#include <QFile>
#include <QTest>

// Parachutes, streamers and sub-assemblies in a design file.
class TestRecoveryDesignFile : public QObject
{
    Q_OBJECT
private slots:
    void designWithRecoveryDevicesSavesAndLoadsBackEqual()
    {
        COrvexDoc document;
        CRocket &rocket = document.rocket();
        rocket.setStageCount(2);
        auto *tube = new CBodyTube;
        tube->setOD(41.6);
        tube->setID(40.5);
        tube->setLen(450);
        auto *chute = new CParachute;
        chute->setSerialNo(2);
        chute->setDia(762);
        chute->setSpillHoleDia(76.2);
        chute->setSideCount(8);
        chute->setChuteCount(2);
        // The angle brackets here and the ampersand in the group's description are XML markup
        // characters, so they come back intact only if saving escapes them.
        chute->setShroudLineMaterial(QStringLiteral("Hemp <braided>"));
        chute->setShroudLineMassPerMM(0.0015);
        // One third has no finite decimal form, so the saved text must keep enough digits for
        // isEqual() to accept the value read back.
        chute->setDragCoefficient(1.0 / 3.0);
        auto *group = new CSubAssembly;
        group->setSerialNo(3);
        group->setDescription(QStringLiteral("Electronics & recovery"));
        group->setDiskFileName(QStringLiteral("/home/u/bay.oxa"));
        auto *streamer = new CStreamer;
        streamer->setSerialNo(4);
        streamer->setLen(1200);
        streamer->setWidth(60);
        streamer->setIsFolded(true);
        streamer->setAutoCalcCd(false);
        streamer->setDragCoefficient(0.25);
        // The streamer sits inside a group inside a tube, so saving, loading and event handling
        // all have to descend through nested part lists.
        group->attachedParts() << streamer;
        tube->attachedParts() << chute << group;
        rocket.stage3Parts() << tube;
        auto *booster = new CBodyTube;
        booster->setLen(200);
        booster->attachedParts() << new CStreamer;
        rocket.stage2Parts() << booster;
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.reconcileDesignEvents();
        // Three matches the devices built above: the parachute, the streamer in the group and the
        // booster's streamer.
        QCOMPARE(rocket.simulationEventList().size(), 3);

        const QString path = orvextest::scratchDir(QStringLiteral("recovery-design")) + "/recovery.rkt";
        QString errorText;
        QCOMPARE(document.saveFile(path, errorText), QzanResult::Ok);

        COrvexDoc loaded;
        QCOMPARE(loaded.loadFile(path, errorText), QzanResult::Ok);
        // The events' stage names and descriptions are not saved; binding them again restores them.
        QVERIFY(!loaded.isEqual(document));
        loaded.rocket().updateParts(UpdateStep::AssignOwner);
        // The return value must be true here, when the freshly loaded events are bound to their
        // parts again.
        QVERIFY(loaded.rocket().reconcileDesignEvents());
        QVERIFY(loaded.isEqual(document));
        // Positions count: the order of attachment, parachute then group, has to survive the file.
        const CRocketPartList &parts = loaded.rocket().stage3Parts()[0]->attachedParts();
        QVERIFY(dynamic_cast<CParachute *>(parts[0]));
        auto *loadedGroup = dynamic_cast<CSubAssembly *>(parts[1]);
        // A failed QVERIFY returns from the test, so the lines below never use a null group.
        QVERIFY(loadedGroup);
        QVERIFY(dynamic_cast<CStreamer *>(loadedGroup->attachedParts()[0]));
        QCOMPARE(loadedGroup->description(), QString("Electronics & recovery"));
        QCOMPARE(static_cast<CParachute *>(parts[0])->shroudLineMaterial(), QString("Hemp <braided>"));
    }
};

ORVEX_TEST(TestRecoveryDesignFile)
#include "tst_RecoveryDesignFile.moc"
