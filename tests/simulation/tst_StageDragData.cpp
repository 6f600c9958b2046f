#include "ReferenceDesignFiles.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "model/ReferenceDesigns.h"
#include "simulation/CSimulation.h"

#include <QTest>

#include <cmath>

using namespace referencedesigns;

namespace {

// Lengths and areas of the designs (mm, mm²) in feet and square feet. The program's conversion
// table holds the foot to 1e-9, so the checks allow 1e-8.
double ft(double mm)
{
    return mm / 304.8;
}

double ft2(double mm2)
{
    return mm2 / (304.8 * 304.8);
}

double circle(double diameter)
{
    return kPi * diameter * diameter / 4;
}

// The side of a cone frustum of end diameters a and b over the length h.
double frustumSide(double a, double b, double h)
{
    return kPi * (a + b) / 2 * std::sqrt((a - b) * (a - b) / 4 + h * h);
}

// The wetted surface of a straight nose cone or transition from its front diameter to its rear: the
// sum of its slices leaves out the last thousandth of its length.
double profileSurface(double front, double rear, double length)
{
    return frustumSide(front, front + 0.999 * (rear - front), 0.999 * length);
}

// A tube's wetted surface: outer and inner walls and one end ring.
double tubeSurface(const Tube &tube)
{
    return kPi * tube.len * (tube.od + tube.id) + circle(tube.od) - circle(tube.id);
}

// The simulation of a design with the drag data of all its blocks built.
struct DragFixture
{
    explicit DragFixture(const char *fileName)
        : document(openReferenceDesign(QLatin1String(fileName)))
    {
        if (!document)
            return;
        SimulationRunContext context;
        context.simulation = &simulation;
        context.rocket = &document->rocket();
        simulation.setRunContext(context);
        simulation.buildStageDragData();
    }
    const StageDragData &block(int index) { return simulation.stageBlock(index).dragData; }
    void rebuild()
    {
        simulation.clearStageLists();
        simulation.buildStageDragData();
    }

    std::unique_ptr<COrvexDoc> document;
    CSimulation simulation;
};

} // namespace

class TestStageDragData : public QObject
{
    Q_OBJECT
private slots:
    void oneStageStack()
    {
        using namespace single;
        DragFixture fixture("single_stage_three_fins.rkt");
        QVERIFY(fixture.document);
        const StageDragData &data = fixture.block(2);
        const double length = kNose.len + kBody.len;
        const double wetted = profileSurface(0, kNose.dia, kNose.len) + kPi * kBody.od * kBody.len;
        QVERIFY_RELATIVE(data.refDiameterFt, ft(kBody.od), 1e-8);
        QVERIFY_RELATIVE(data.stackLengthFt, ft(length), 1e-8);
        QVERIFY_RELATIVE(data.bodyWettedAreaM2, wetted * 1e-6, 1e-8);
        QVERIFY_RELATIVE(data.bodyWettedAreaFt2, ft2(wetted), 1e-8);
        QVERIFY_RELATIVE(data.baseDiameterFt, ft(kBody.od), 1e-8);
        QVERIFY_RELATIVE(data.refAreaFt2, ft2(circle(kBody.od)), 1e-8);
        // Polished: 0.0001 in.
        QVERIFY_RELATIVE(data.roughnessFt, 0.0001 / 12, 1e-8);
        QVERIFY(data.conicalNose);
        QCOMPARE(int(data.tubeFins.size()), 0);
        QCOMPARE(int(data.ringTails.size()), 0);

        QCOMPARE(int(data.fins.size()), 1);
        const FinCdData &fins = *data.fins.front();
        QCOMPARE(fins.finCount, kFins.count);
        QCOMPARE(fins.planformShape, 0);
        QCOMPARE(fins.edgeShape, 0);
        QCOMPARE(fins.finish, 0);
        QVERIFY_RELATIVE(fins.averageChordFt, ft((kFins.root + kFins.tip) / 2), 1e-8);
        QVERIFY_RELATIVE(fins.rootChordFt, ft(kFins.root), 1e-8);
        QVERIFY_RELATIVE(fins.tipChordFt, ft(kFins.tip), 1e-8);
        QVERIFY_RELATIVE(fins.thicknessFt, ft(kFins.thickness), 1e-8);
        QVERIFY_RELATIVE(fins.semiSpanFt, ft(kFins.span), 1e-8);
        QVERIFY_RELATIVE(fins.bodyDiameterFt, ft(kBody.od), 1e-8);
        // Half the body's diameter times the root, and one face of one fin.
        const double finArea = (kFins.root + kFins.tip) / 2 * kFins.span;
        QVERIFY_RELATIVE(fins.planformReferenceFt2, ft2(0.5 * kBody.od * kFins.root + finArea), 1e-8);
        QCOMPARE(fins.cantAngleRad, 0.0);

        QCOMPARE(int(data.lugs.size()), 1);
        const LaunchLugCdData &lug = *data.lugs.front();
        QVERIFY_RELATIVE(lug.lengthFt, ft(kLug.len), 1e-8);
        QVERIFY_RELATIVE(lug.wettedAreaFt2, ft2(tubeSurface(kLug)), 1e-8);
        QVERIFY_RELATIVE(lug.frontalAreaFt2, ft2(circle(kLug.od) - circle(kLug.id)), 1e-8);
    }

    void removedPartsHaveNoRecord()
    {
        DragFixture fixture("single_stage_three_fins.rkt");
        QVERIFY(fixture.document);
        CRocketPart *body = fixture.document->rocket().stage3Parts()[1];
        for (CRocketPart *part : body->attachedParts()) {
            if (part->partType() == PartType::LaunchLug)
                part->setRemoved(true);
        }
        fixture.rebuild();
        QCOMPARE(int(fixture.block(2).lugs.size()), 0);
        QCOMPARE(int(fixture.block(2).fins.size()), 1);
    }

    void ellipticalFinsTakeTheMeanChordOfAnEllipse()
    {
        DragFixture fixture("single_stage_three_fins.rkt");
        QVERIFY(fixture.document);
        CRocketPart *body = fixture.document->rocket().stage3Parts()[1];
        auto *fins = dynamic_cast<CFinSet *>(body->attachedParts()[0]);
        QVERIFY(fins);
        // The trapezoid's leading edge runs over the sweep distance along the span.
        QVERIFY_RELATIVE(fixture.block(2).fins.front()->leadingEdgeSweepRad,
                         std::atan(single::kFins.sweep / single::kFins.span), 1e-8);
        fins->setShapeCode(1);
        fixture.rebuild();
        QVERIFY_RELATIVE(fixture.block(2).fins.front()->averageChordFt, ft(kPi / 4 * single::kFins.root), 1e-8);
        // The ellipse's edge x = c/2 (1 - √(1 - (y/S)²)): the span-mean of its cos², by the midpoint rule.
        const double c = single::kFins.root;
        const double S = single::kFins.span;
        const int steps = 100000;
        double meanCos2 = 0;
        for (int i = 0; i < steps; ++i) {
            const double u = (i + 0.5) / steps;
            const double slope = c / (2 * S) * u / std::sqrt(1 - u * u);
            meanCos2 += 1 / (1 + slope * slope) / steps;
        }
        QVERIFY_RELATIVE(std::pow(std::cos(fixture.block(2).fins.front()->leadingEdgeSweepRad), 2), meanCos2, 1e-5);
    }

    void twoStagesAndTheDroppedBooster()
    {
        using namespace twostage;
        DragFixture fixture("two_stage_boattail.rkt");
        QVERIFY(fixture.document);
        const double sustainer = kNose.len + kSustainer.len;
        const double booster = kBooster.len + kBoattailLen;
        const double boosterWetted = kPi * kBooster.od * kBooster.len
            + profileSurface(kBoattailFront, kBoattailRear, kBoattailLen);

        const StageDragData &stack = fixture.block(1);
        QVERIFY_RELATIVE(stack.stackLengthFt, ft(sustainer + booster), 1e-8);
        QVERIFY_RELATIVE(stack.baseDiameterFt, ft(kBoattailRear), 1e-8);
        QVERIFY(!stack.conicalNose);
        // The lowest stage's fins first.
        QCOMPARE(int(stack.fins.size()), 2);
        QCOMPARE(stack.fins[0]->finCount, kBoosterFins.count);
        QCOMPARE(stack.fins[1]->finCount, kSustainerFins.count);

        const StageDragData &upper = fixture.block(2);
        QVERIFY_RELATIVE(upper.stackLengthFt, ft(sustainer), 1e-8);
        QVERIFY_RELATIVE(upper.baseDiameterFt, ft(kSustainer.od), 1e-8);
        QCOMPARE(int(upper.fins.size()), 1);

        // The booster alone is as long as its own parts, though its stations count from the nose.
        const StageDragData &dropped = fixture.block(4);
        QVERIFY_RELATIVE(dropped.stackLengthFt, ft(booster), 1e-8);
        QVERIFY_RELATIVE(dropped.refDiameterFt, ft(kBooster.od), 1e-8);
        // The program draws the boattail's side to meet its small end within 0.001 mm.
        QVERIFY_RELATIVE(dropped.bodyWettedAreaFt2, ft2(boosterWetted), 1e-5);
        QVERIFY_RELATIVE(dropped.baseDiameterFt, ft(kBoattailRear), 1e-8);
        QCOMPARE(int(dropped.fins.size()), 1);
        QCOMPARE(dropped.fins[0]->finCount, kBoosterFins.count);
        // A two-stage design has no block of three stages.
        QCOMPARE(fixture.block(0).refAreaFt2, 0.0);
    }

    void ringTailOfTheSustainer()
    {
        using namespace threestage;
        DragFixture fixture("three_stage_pod_ring_tail.rkt");
        QVERIFY(fixture.document);
        const StageDragData &upper = fixture.block(2);
        QCOMPARE(int(upper.ringTails.size()), 1);
        const RingTailCdData &ring = *upper.ringTails.front();
        QVERIFY_RELATIVE(ring.lengthRatio, kRing.len / (kNose.len + kSustainer.len), 1e-8);
        QVERIFY_RELATIVE(ring.diameterRatio, kRing.od / kSustainer.od, 1e-8);
        QVERIFY_RELATIVE(ring.referenceAreaFt2, ft2(circle(kSustainer.od)), 1e-8);
        // All three stages: the fins of the bottom and middle stages (the pod has none) and the ring.
        const StageDragData &all = fixture.block(0);
        QCOMPARE(int(all.fins.size()), 2);
        QCOMPARE(all.fins[0]->finCount, kBottomFins.count);
        QCOMPARE(all.fins[1]->finCount, kMiddleFins.count);
        QCOMPARE(int(all.ringTails.size()), 1);
        QVERIFY_RELATIVE(all.stackLengthFt, ft(kNose.len + kSustainer.len + kMiddle.len + kBottom.len), 1e-8);
    }

    void freeFormFinsTakeTheirOutline()
    {
        using namespace customfins;
        DragFixture fixture("custom_fins_tab.rkt");
        QVERIFY(fixture.document);
        const StageDragData &data = fixture.block(2);
        QCOMPARE(int(data.fins.size()), 1);
        // The highest point of the plan, and its mean chord of 69.95 mm.
        QVERIFY_RELATIVE(data.fins.front()->semiSpanFt, ft(60), 1e-8);
        QVERIFY_RELATIVE(data.fins.front()->averageChordFt, ft(69.95), 1e-8);
    }

    void tubeFinsAreRecorded()
    {
        DragFixture fixture("tube_fins.rkt");
        QVERIFY(fixture.document);
        QCOMPARE(int(fixture.block(2).tubeFins.size()), 1);
        QCOMPARE(int(fixture.block(2).fins.size()), 0);
    }
};

ORVEX_TEST(TestStageDragData)
#include "tst_StageDragData.moc"
