#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "components/CNoseCone.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "tests/sim6dof/DesignFlight.h"
#include "tests/sim6dof/SampleFileRecorder.h"

#include <QTest>

#include <cmath>

using namespace designflight;

namespace {

// A detachable pod on the body tube of the one-stage reference design: a balsa nose and an 18 mm
// paper tube that is a motor mount ("Pod tube").
void addPod(CRocket &rocket)
{
    CBodyTube *body = tubeNamed(rocket.stage3Parts(), QStringLiteral("Body tube"));
    auto *pod = new CExternalPod;
    pod->setName(QStringLiteral("Pod"));
    pod->setDetachable(true);
    pod->setXb(60);
    body->attachedParts().append(pod);
    rocket.assignSerialNumbers(pod);
    auto *nose = static_cast<CNoseCone *>(rocket.createPart(PartType::NoseCone, true));
    nose->setName(QStringLiteral("Pod nose"));
    nose->setLen(40);
    nose->setBaseDia(19.6);
    nose->setMaterial(QStringLiteral("Balsa"));
    nose->setDensity(160);
    pod->attachedParts().append(nose);
    auto *tube = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
    tube->setName(QStringLiteral("Pod tube"));
    tube->setOD(19.6);
    tube->setID(18.7);
    tube->setLen(90);
    tube->setMaterial(QStringLiteral("Paper"));
    tube->setDensity(700);
    tube->setIsMotorMount(true);
    tube->setMotorDia(18);
    tube->setLastKnownID(18.7);
    tube->setEngineOverhang(10);
    pod->attachedParts().append(tube);
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
}

} // namespace

class TestPodFlight : public QObject
{
    Q_OBJECT
private slots:
    void init() { installRecordingEngines(); }
    void cleanup() { registerFlightEngine(); }

    void aReleasedPodFliesOnAndItsSampleFileHoldsTheParentsFlightFirst()
    {
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"),
                            {{"Motor mount", "OX-D6", 5}, {"Pod tube", "OX-C5", 3}}, addPod);
        QVERIFY(flight.loaded);
        QVERIFY(flight.engine);
        auto owned = std::make_unique<SampleFileRecorder>();
        SampleFileRecorder &parent = *owned;
        flight.engine->setRecorder(std::move(owned));
        CRocket &rocket = flight.document.rocket();
        CBodyTube *podTube = tubeNamed(rocket.stage3Parts(), QStringLiteral("Pod tube"));
        CRocketPart *pod = rocket.externalPodOf(podTube, true);
        const double massBefore = rocket.calculatedMass(1, MassUnit::Gram);

        QCOMPARE(flight.run(), 0);

        QCOMPARE(flight.simulation->podSimulations().size(), size_t(1));
        const CSimulation &podSimulation = *flight.simulation->podSimulations().front();
        const SampleFileRecorder *own = sampleRecorderOf(podSimulation);
        QVERIFY(own);
        const int m = parent.recordsAtRelease;
        const int k = int(own->records.size());
        QVERIFY2(m > 10 && k > 10, qPrintable(QStringLiteral("%1 parent, %2 pod records").arg(m).arg(k)));
        QVERIFY(int(parent.records.size()) > m);

        const samplefile::Contents merged =
            samplefile::readFile(const_cast<CSimulation &>(podSimulation).outputFiles().nominalSamples.fileName());
        QVERIFY(merged.readable);
        QCOMPARE(merged.count, m + k);
        for (int i = 0; i < m; ++i)
            QVERIFY2(samplefile::sameBits(merged.records[size_t(i)].data(), parent.records[size_t(i)].data()),
                     qPrintable(QString::number(i)));
        for (int i = 0; i < k; ++i)
            QVERIFY2(samplefile::sameBits(merged.records[size_t(m + i)].data(), own->records[size_t(i)].data()),
                     qPrintable(QString::number(i)));

        // The pod goes on from where the rocket was when it let go: the pod's motor burnt out
        // 3 s earlier, so it leaves during the climb.
        const samplefile::Record &lastParent = merged.records[size_t(m - 1)];
        const samplefile::Record &firstPod = merged.records[size_t(m)];
        QVERIFY(firstPod[0] >= lastParent[0]);
        QVERIFY2(firstPod[0] - lastParent[0] < 0.6, qPrintable(QString::number(firstPod[0] - lastParent[0])));
        QVERIFY(lastParent[1] > 10);
        // Whatever the two bodies do in the step between, they are no farther apart than their speeds
        // carry them.
        const double gapS = firstPod[0] - lastParent[0] + 0.1;
        QVERIFY2(std::fabs(firstPod[1] - lastParent[1]) <= (firstPod[2] + lastParent[2]) * gapS + 1,
                 qPrintable(QStringLiteral("%1 m, then %2 m").arg(lastParent[1]).arg(firstPod[1])));
        // It falls back to the ground.
        QVERIFY(merged.records.back()[1] < 1);

        // The design has its pod, its loadouts and its totals as before.
        QVERIFY(!pod->removed());
        QCOMPARE(podTube->engineSet()->ejectionDelay(), 3.0);
        QCOMPARE(tubeNamed(rocket.stage3Parts(), QStringLiteral("Motor mount"))->engineSet()->ejectionDelay(), 5.0);
        QVERIFY(std::fabs(rocket.calculatedMass(1, MassUnit::Gram) - massBefore) < 1e-9);
    }
};

ORVEX_TEST(TestPodFlight)
#include "tst_PodFlight.moc"
