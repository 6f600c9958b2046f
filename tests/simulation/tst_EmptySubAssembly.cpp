/*
 * Compares two freshly loaded copies of one example rocket, one untouched and one with an empty
 * sub-assembly inserted. Starter loads the document, creates the group and, through figures(),
 * refreshes the rocket and copies its results into a plain Figures. The insertion must come before
 * figures(), since the refresh there is what brings the edit into the numbers.
 */
#include "common/TestMain.h"
#include "components/CSubAssembly.h"
#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "simulation/CSimulationAeroServer.h"
#include "simulation/SimulationDefaults.h"

#include <QTest>

#include <functional>
#include <memory>

// A sub-assembly that holds nothing changes no figure of the design, wherever it stands: the
// starter example with an empty sub-assembly first in its stage, last, first in its body tube, or
// inside another empty one first, has the centre of pressure, normal-force slope, static margin and
// drag of the starter as it ships. First in the stage it had taken the reference diameter to 0:
// the centre of pressure moved from 12.73 in to 1.37 in and the margin was gone.
namespace {

// A snapshot by value, so it stays comparable after the rocket changes. Names ending in Mm are in
// millimetres, the margin is in reference diameters, and the arrays follow the order of the Mach
// numbers in figures().
struct Figures
{
    double orvexXNMm = 0;
    double barrowmanXNMm = 0;
    double cutoutXNMm = 0;
    double orvexCNa = 0;
    double barrowmanCNa = 0;
    double referenceMm = 0;
    double margin = 0;
    double dragAtMach[3] = {};
    double baseDragAtMach[3] = {};
};

struct Starter
{
    Starter()
    {
        // The error text is dropped; a failed load shows only through loaded, which callers must
        // check before using the rocket.
        QString errorText;
        loaded = document.openFile(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/examples/starter_single_stage.rkt"),
                                   errorText)
                 == QzanResult::Ok;
    }

    // The new group is not yet in any part list; the caller has to insert it. The unchecked cast
    // relies on createPart returning a CSubAssembly for this part type.
    CSubAssembly *emptySubAssembly()
    {
        auto *group = static_cast<CSubAssembly *>(document.rocket().createPart(PartType::SubAssembly, true));
        group->setName(QStringLiteral("Subassembly"));
        return group;
    }

    Figures figures()
    {
        CRocket &rocket = document.rocket();
        // These steps and RecalculateData run before anything is read, so the figures reflect
        // parts added since loading.
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::InsideTubes);
        rocket.updateParts(UpdateStep::Recalculate);
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        Figures f;
        f.orvexXNMm = rocket.orvexXN(1);
        f.barrowmanXNMm = rocket.barrowmanXN(1);
        f.cutoutXNMm = rocket.cutoutCPLocation(1, LengthUnit::Millimeter);
        f.orvexCNa = rocket.orvexCNa(1);
        f.barrowmanCNa = rocket.barrowmanCNa(1);
        f.referenceMm = rocket.staticMarginReferenceDiameter(LengthUnit::Millimeter);
        // Distance from the centre of gravity to the centre of pressure in reference diameters,
        // positive when the pressure acts at the larger coordinate. A reference of 0 gives 0
        // instead of a division by zero, and so still fails against an expected margin above 1.
        f.margin = f.referenceMm > 0 ? (f.orvexXNMm - rocket.calculatedCG(1)) / f.referenceMm : 0;
        CSimulationAeroServer drag;
        drag.setRocket(&rocket);
        const double machs[3] = {0.1, 0.5, 1.2};
        for (int i = 0; i < 3; ++i) {
            // Conditions are set anew before each reading, as both drag values belong to the
            // current Mach number.
            drag.setConditions(machs[i], 0);
            f.dragAtMach[i] = drag.currentDragCoefficient();
            f.baseDragAtMach[i] = drag.baseDragTerm();
        }
        return f;
    }

    // Members are built in this order and destroyed in reverse, so defaults exists before document
    // and outlives it.
    SimulationDefaults defaults;
    COrvexDoc document;
    bool loaded = false;
};

enum class Place { FirstInTheStage, LastInTheStage, InsideAnEmptyOneFirst, FirstInTheBodyTube };

} // namespace

class TestEmptySubAssembly : public QObject
{
    Q_OBJECT

private slots:
    void anEmptySubAssemblyChangesNoFigure_data()
    {
        // The place travels as an int, which a test column takes without further type
        // registration, and is cast back in the switch.
        QTest::addColumn<int>("place");
        QTest::newRow("first in the stage") << int(Place::FirstInTheStage);
        QTest::newRow("last in the stage") << int(Place::LastInTheStage);
        QTest::newRow("inside an empty one, first in the stage") << int(Place::InsideAnEmptyOneFirst);
        QTest::newRow("first in the body tube") << int(Place::FirstInTheBodyTube);
    }
    void anEmptySubAssemblyChangesNoFigure()
    {
        QFETCH(int, place);
        Starter plain;
        QVERIFY(plain.loaded);
        const Figures expected = plain.figures();
        // The starter is stable by some calibres on its 24.8 mm body.
        QCOMPARE(expected.referenceMm, 24.8);
        // Without a clear margin in the untouched rocket, two equal zeros could pass as agreement.
        QVERIFY(expected.margin > 1);

        Starter with;
        QVERIFY(with.loaded);
        // A reference, so that the insertions below change the rocket's own list.
        CRocketPartList &stage = with.document.rocket().stage3Parts();
        CSubAssembly *group = with.emptySubAssembly();
        switch (Place(place)) {
        case Place::FirstInTheStage:
            stage.prepend(group);
            break;
        case Place::LastInTheStage:
            stage.append(group);
            break;
        // Both groups hold no real part, so a check that looks only for an empty list would miss
        // the outer one.
        case Place::InsideAnEmptyOneFirst: {
            CSubAssembly *outer = with.emptySubAssembly();
            outer->attachedParts().append(group);
            stage.prepend(outer);
            break;
        }
        case Place::FirstInTheBodyTube:
            // Guards the index below, where the second part of the stage is taken as the body
            // tube.
            QVERIFY(stage.size() > 1);
            stage[1]->attachedParts().prepend(group);
            break;
        }
        const Figures got = with.figures();
        // QCOMPARE on doubles allows about one part in 10^12, so this asks for practically
        // identical results. The reference comes first because the margin is divided by it.
        QCOMPARE(got.referenceMm, expected.referenceMm);
        QCOMPARE(got.orvexXNMm, expected.orvexXNMm);
        QCOMPARE(got.barrowmanXNMm, expected.barrowmanXNMm);
        QCOMPARE(got.cutoutXNMm, expected.cutoutXNMm);
        QCOMPARE(got.orvexCNa, expected.orvexCNa);
        QCOMPARE(got.barrowmanCNa, expected.barrowmanCNa);
        QCOMPARE(got.margin, expected.margin);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(got.dragAtMach[i], expected.dragAtMach[i]);
            QCOMPARE(got.baseDragAtMach[i], expected.baseDragAtMach[i]);
        }
    }
};

ORVEX_TEST(TestEmptySubAssembly)
#include "tst_EmptySubAssembly.moc"
