/*
 * Pins down the behaviour of a single CEngine: the values derived from its thrust curve, thrust
 * and mass over time, editing of points, element texts, validation and copying. Most tests fill a
 * motor through fillMotor() with a curve and masses in grams, then compare the results with areas
 * worked out by hand or with exactImpulse(). Time counts from ignition at 0 s, so a curve whose
 * first point comes later still gains the area from the origin to that point. Stored masses are in
 * grams, while massAt() and massFlowAt() answer in kilograms.
 */
#include "MotorTestSupport.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"

#include <QTest>

#include <limits>

using motortest::exactImpulse;
using motortest::fillMotor;

namespace {

// Area 1 x 10 / 2 + 1 x 10 / 2 = 10 N·s, reached evenly on both sides of the peak, so half the
// impulse is spent at 1 s.
const QList<QPointF> kTriangle = {{0, 0}, {1, 10}, {2, 0}};
// Shaped like a small black-powder motor: a spike, a sustain phase and a tail-off.
const QList<QPointF> kSpikeCurve = {{0, 0}, {0.2, 14}, {0.4, 6}, {1.6, 5}, {1.8, 0}};

} // namespace

class TestCEngine : public QObject
{
    Q_OBJECT

private slots:
    // Fixes row numbers as well as names, so inserting or moving a row in the table fails here.
    // Rows 32 to 36 have to stay runtime-only.
    void elementTableHasTheDocumentedRows()
    {
        const QzanElementSpecTable &table = CEngine::specTable();
        QCOMPARE(table.count(), 37);
        QCOMPARE(QByteArray(table.name(0)), QByteArray("mfg"));
        QCOMPARE(QByteArray(table.name(8)), QByteArray("auto-calc-mass"));
        QCOMPARE(QByteArray(table.name(30)), QByteArray("data"));
        QCOMPARE(table.kind(30), int(QzanElementKind::ChildList));
        QCOMPARE(QByteArray(table.name(31)), QByteArray("comments"));
        QCOMPARE(table.kind(31), int(QzanElementKind::Element));
        for (int i = 32; i < 37; ++i)
            QCOMPARE(table.kind(i), int(QzanElementKind::RuntimeOnly));
        QCOMPARE(table.type(15), int(QzanValueType::MotorTime));
        QCOMPARE(table.indexOf("Isp"), 17);
        // The lookup is case-sensitive: "isp" gives -1 although "Isp" is row 17.
        QCOMPARE(table.indexOf("isp"), -1);
        QCOMPARE(CEngineDataPoint::specTable().count(), 4);
    }

    void newMotorHasDefaults()
    {
        CEngine motor;
        QCOMPARE(motor.typeValue(), int32_t(CEngine_type::Unspecified));
        // Unspecified counts as a value of the type, not as a missing one.
        QVERIFY(motor.type().hasValue());
        QVERIFY(motor.autoCalcMass());
        QVERIFY(motor.autoCalcCG());
        QCOMPARE(motor.timeDivisions(), 10);
        QCOMPARE(motor.cgStep(), -1.0);
        QVERIFY(motor.massFixed());
        QVERIFY(motor.points().isEmpty());
        QVERIFY(!motor.isIgnited());
    }

    void triangleCurveGivesTextbookValues()
    {
        CEngine motor;
        // The arguments after the curve are 10 g of propellant, 20 g initial mass and a length of
        // 70, whose half is the centre of gravity expected at the middle point.
        fillMotor(motor, kTriangle, 10, 20, 70);
        QCOMPARE(motor.totalImpulseIn(), 10.0);
        QCOMPARE(motor.burnTime(), 2.0);
        QCOMPARE(motor.peakThrustIn(), 10.0);
        // Impulse over burn time: 10 N·s / 2 s = 5 N, not the mean of the three point values.
        QCOMPARE(motor.averageThrustIn(), 5.0);
        // Isp = I / (m_p g0) = 10 N·s / (0.010 kg x 9.80665 m/s²)
        QVERIFY_ABSOLUTE(motor.specificImpulse(), 101.9716, 1e-4);
        // In percent: 10 g of propellant out of 20 g initial mass.
        QCOMPARE(motor.massFraction(), 50.0);
        QCOMPARE(motor.pointAt(0)->mass(), 10.0);
        // Half of the 10 N·s is spent at 1 s, so half of the 10 g is left.
        QCOMPARE(motor.pointAt(1)->mass(), 5.0);
        QCOMPARE(motor.pointAt(2)->mass(), 0.0);
        QCOMPARE(motor.pointAt(1)->cg(), 35.0);
        // 1 lbf = 4.4482216 N
        QVERIFY_ABSOLUTE(motor.totalImpulseIn(ForceUnit::PoundForce), 10 / 4.4482216, 1e-6);
    }

    void impulseOfCurves_data()
    {
        QTest::addColumn<QList<QPointF>>("curve");
        QTest::addColumn<double>("impulse");
        QTest::addColumn<double>("burnTime");
        QTest::addColumn<double>("peak");
        // Areas of the triangles and trapezoids added by hand.
        QTest::newRow("triangle") << kTriangle << 10.0 << 2.0 << 10.0;
        // 0.2 x 14 / 2 = 1.4, 0.2 x (14 + 6) / 2 = 2.0, 1.2 x (6 + 5) / 2 = 6.6 and 0.2 x 5 / 2 =
        // 0.5, together 10.5 N·s.
        QTest::newRow("spike and sustain") << kSpikeCurve << 1.4 + 2.0 + 6.6 + 0.5 << 1.8 << 14.0;
        // Thrust rises from the origin to the first point: 0.1 x 5 / 2 + 0.9 x (5 + 10) / 2 + 1 x 10 / 2.
        QTest::newRow("first point after ignition") << QList<QPointF>{{0.1, 5}, {1, 10}, {2, 0}} << 12.0 << 2.0
                                                    << 10.0;
        // The rise from the origin adds 0.5 x 20 / 2 = 5 to the 7.5 and 2.5 of the two segments.
        // Without it the result would be 10 instead of 15.
        QTest::newRow("first point at its peak") << QList<QPointF>{{0.5, 20}, {1, 10}, {1.5, 0}} << 15.0 << 1.5
                                                 << 20.0;
        // The last segment runs from 0 to -2 N and takes 1 N·s off: 5 + 5 - 1 = 9. It still counts
        // towards the burn time, which is 3 s.
        QTest::newRow("negative thrust is not counted as positive")
            << QList<QPointF>{{0, 0}, {1, 10}, {2, 0}, {3, -2}} << 9.0 << 3.0 << 10.0;
    }
    void impulseOfCurves()
    {
        QFETCH(QList<QPointF>, curve);
        QFETCH(double, impulse);
        QFETCH(double, burnTime);
        QFETCH(double, peak);
        CEngine motor;
        fillMotor(motor, curve, 12.5, 25);
        QVERIFY_ABSOLUTE(motor.totalImpulseIn(), impulse, 1e-9);
        QCOMPARE(motor.burnTime(), burnTime);
        QCOMPARE(motor.peakThrustIn(), peak);
        QVERIFY_ABSOLUTE(motor.averageThrustIn(), impulse / burnTime, 1e-9);
        // The 12.5 g of propellant enter in kilograms: for the triangle 10 / 0.0125 / 9.80665
        // gives about 81.58 s.
        QVERIFY_ABSOLUTE(motor.specificImpulse(), impulse / 0.0125 / 9.80665, 1e-9);
    }

    // The propellant left at a point follows the impulse spent up to it, not the time. At the
    // third point 3.4 of 10.5 N·s are gone, which leaves about 5.41 g of 8 g.
    void autoMassFollowsSpentImpulse()
    {
        CEngine motor;
        fillMotor(motor, kSpikeCurve, 8, 20);
        // Propellant left = 8 g x (1 - impulse so far / 10.5 N·s)
        const double spent[] = {0, 1.4, 3.4, 10.0, 10.5};
        for (int i = 0; i < 5; ++i)
            QVERIFY_ABSOLUTE(motor.pointAt(i)->mass(), 8 * (1 - spent[i] / 10.5), 1e-9);

        // Setting one mass by hand switches the automatic masses off; otherwise the recompute
        // below would write about 5.41 g over the 7 g.
        motor.setPointMass(2, 7);
        QVERIFY(!motor.autoCalcMass());
        motor.recompute();
        QCOMPARE(motor.pointAt(2)->mass(), 7.0);
    }

    // The share of impulse spent would be 0 / 0 here. The points must keep the full 8 g and the
    // specific impulse must be 0 rather than not a number.
    void curveWithoutThrustKeepsFullPropellant()
    {
        CEngine motor;
        fillMotor(motor, {{0, 0}, {1, 0}}, 8, 20);
        QCOMPARE(motor.totalImpulseIn(), 0.0);
        QCOMPARE(motor.pointAt(1)->mass(), 8.0);
        QCOMPARE(motor.specificImpulse(), 0.0);
    }

    // A motor may carry a total impulse without any curve, so deriving from no points leaves the
    // 7.5 N·s alone. Burn time, peak and average do go back to 0, and the average must not divide
    // by that burn time.
    void emptyCurveKeepsThePreviousImpulse()
    {
        CEngine motor;
        motor.setTotalImpulse(7.5);
        motor.setBurnTime(3);
        motor.setPeakThrust(9);
        motor.computeDerivedValues();
        QCOMPARE(motor.totalImpulseIn(), 7.5);
        QCOMPARE(motor.burnTime(), 0.0);
        QCOMPARE(motor.peakThrustIn(), 0.0);
        QCOMPARE(motor.averageThrustIn(), 0.0);
    }

    void thrustAndMassOnTheCurve_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("ignited");
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("massKg");
        // Triangle, 10 g propellant, 20 g initial, 12 g empty (as the readers set it: 20 - 10 would
        // hide a mix-up of the two masses).
        QTest::newRow("before ignition at 0") << 0.0 << false << 0.0 << 0.020;
        // The thrust is read off the curve whether or not the motor is ignited, but the mass stays
        // at the initial 20 g until ignition.
        QTest::newRow("before ignition mid-burn") << 1.0 << false << 10.0 << 0.020;
        // Once ignited the mass is empty mass plus propellant left, 12 + 10 = 22 g, and no longer
        // the initial mass.
        QTest::newRow("at the first point") << 0.0 << true << 0.0 << 0.022;
        // Between points the point masses are interpolated in a straight line: halfway from 10 g
        // to 5 g is 7.5 g. Going by the impulse spent, 1.25 of 10 N·s, would give 8.75 g.
        QTest::newRow("between points") << 0.5 << true << 5.0 << 0.012 + 0.0075;
        QTest::newRow("at an inner point") << 1.0 << true << 10.0 << 0.012 + 0.005;
        QTest::newRow("at the last point") << 2.0 << true << 0.0 << 0.012;
        QTest::newRow("after burn-out") << 2.5 << true << 0.0 << 0.012;
    }
    void thrustAndMassOnTheCurve()
    {
        QFETCH(double, t);
        QFETCH(bool, ignited);
        QFETCH(double, thrust);
        QFETCH(double, massKg);
        CEngine motor;
        fillMotor(motor, kTriangle, 10, 20);
        motor.setEmptyMass(12);
        if (ignited)
            motor.ignite();
        QVERIFY_ABSOLUTE(motor.thrustAt(t), thrust, 1e-12);
        QVERIFY_ABSOLUTE(motor.massAt(t), massKg, 1e-12);
    }

    // With a mass of 0 at each point, the propellant is taken to burn evenly over the burn time:
    // 10 g in 2 s is 5 g/s. At 0.5 s 2.5 g are gone, so 10 + 10 - 2.5 = 17.5 g remain.
    void massFallsLinearlyWithoutPointMasses()
    {
        CEngine motor;
        fillMotor(motor, kTriangle, 10, 20);
        // With the automatic masses off, a recompute leaves the point masses alone, so the zeros
        // set next stay in place.
        motor.setAutoCalcMass(false);
        for (CEngineDataPoint *point : motor.points())
            point->setMass(0);
        motor.setEmptyMass(10);
        motor.ignite();
        QVERIFY_ABSOLUTE(motor.massAt(0.5), 0.0175, 1e-12);
        QVERIFY_ABSOLUTE(motor.massFlowAt(0.5), 0.005, 1e-12);
        // The flow is 0 after burn-out at 2 s, and also during the burn once the motor is
        // extinguished.
        QCOMPARE(motor.massFlowAt(2.5), 0.0);
        motor.extinguish();
        QCOMPARE(motor.massFlowAt(0.5), 0.0);
    }

    void thrustBeforeALateFirstPointRisesFromIgnition()
    {
        CEngine motor;
        fillMotor(motor, {{0.5, 8}, {1, 10}, {2, 0}});
        // On the line from the origin to (0.5, 8) the thrust at 0.25 s is 8 x 0.25 / 0.5 = 4 N.
        QVERIFY_ABSOLUTE(motor.thrustAt(0.25), 4, 1e-12);
        QCOMPARE(motor.thrustAt(-1), 0.0);
    }

    void impulseBetweenMatchesExactIntegral_data()
    {
        QTest::addColumn<QList<QPointF>>("curve");
        QTest::addColumn<double>("t1");
        QTest::addColumn<double>("t2");
        QTest::newRow("whole triangle") << kTriangle << 0.0 << 2.0;
        QTest::newRow("whole spike curve") << kSpikeCurve << 0.0 << 1.8;
        // Starts and ends inside segments, with the peak between: 1.05 up to 0.2 s, 2.0 up to 0.4
        // s and about 2.896 up to 0.9 s, together about 5.946 N·s.
        QTest::newRow("window across the spike") << kSpikeCurve << 0.1 << 0.9;
        QTest::newRow("inside one segment") << kSpikeCurve << 0.5 << 1.1;
        // The thrust is 0 after 1.8 s, so the window gives 3.15 + 0.5 = 3.65 N·s however far it
        // reaches past the end.
        QTest::newRow("beyond burn-out") << kSpikeCurve << 1.0 << 3.0;
        // Short segments of uneven length, whose corners fall between evenly spaced samples.
        QTest::newRow("many points") << QList<QPointF>{{0, 0},    {0.03, 4.1}, {0.07, 11.8}, {0.12, 13.2},
                                                        {0.19, 9.6}, {0.3, 7.4},  {0.55, 6.9},  {0.81, 6.5},
                                                        {1.04, 6.2}, {1.27, 5.1}, {1.41, 2.3},  {1.5, 0}}
                                     << 0.0 << 1.5;
    }
    void impulseBetweenMatchesExactIntegral()
    {
        QFETCH(QList<QPointF>, curve);
        QFETCH(double, t1);
        QFETCH(double, t2);
        CEngine motor;
        fillMotor(motor, curve);
        const double expected = exactImpulse(curve, t1, t2);
        const double got = motor.impulseBetween(t1, t2);
        // The rule stops once two refinements agree within 0.001 N·s.
        QVERIFY_ABSOLUTE(got, expected, 0.002);
    }

    // The total impulse and the integral over the burn are worked out in different ways and must
    // agree, above all for curves that start after 0 s.
    void totalImpulseAgreesWithTheIntegralFromIgnition_data()
    {
        QTest::addColumn<QList<QPointF>>("curve");
        QTest::newRow("first point at its peak") << QList<QPointF>{{0.5, 20}, {1, 10}, {1.5, 0}};
        QTest::newRow("first point after ignition") << QList<QPointF>{{0.1, 5}, {1, 10}, {2, 0}};
        QTest::newRow("curve from the origin") << kSpikeCurve;
    }
    void totalImpulseAgreesWithTheIntegralFromIgnition()
    {
        QFETCH(QList<QPointF>, curve);
        CEngine motor;
        fillMotor(motor, curve);
        QList<QPointF> fromIgnition = curve;
        // The motor adds the rise from the origin itself, so the reference curve needs the same
        // point. A curve already starting at 0 s must not get a second one.
        if (curve.first().x() > 0)
            fromIgnition.prepend(QPointF(0, 0));
        const double burnTime = curve.last().x();
        const double expected = exactImpulse(fromIgnition, 0, burnTime);
        QVERIFY2(qAbs(motor.totalImpulseIn() - expected) < 1e-9,
                 qPrintable(QStringLiteral("%1 vs %2").arg(motor.totalImpulseIn()).arg(expected)));
        // The looser limit belongs to impulseBetween(), which approximates; the total is held to
        // 1e-9 above.
        QVERIFY(qAbs(motor.impulseBetween(0, burnTime) - motor.totalImpulseIn()) < 0.002);
        // The propellant left at each point follows the impulse spent since ignition.
        for (int i = 0; i < curve.size(); ++i) {
            // With the first point at 0.5 s and 20 N, 5 of 15 N·s are already spent there, so that
            // point holds 10 x (1 - 1/3), about 6.67 g, and not the full 10 g.
            const double spent = exactImpulse(fromIgnition, 0, curve.at(i).x()) / expected;
            QVERIFY(qAbs(motor.pointAt(i)->mass() - 10 * (1 - spent)) < 1e-9);
        }
    }

    void addingAndEditingPointsKeepsTimeOrder()
    {
        CEngine motor;
        fillMotor(motor, kTriangle, 10, 20);
        // The point is sorted in by its time and lands at index 1, and the derived values are up
        // to date without a call to recompute().
        QVERIFY(motor.addPoint(0.5, 8, 0, 0));
        QCOMPARE(motor.points().size(), 4);
        QCOMPARE(motor.pointAt(1)->time(), 0.5);
        // Area from origin: 0.5*8/2 + 0.5*(8+10)/2 + 1*10/2
        QVERIFY_ABSOLUTE(motor.totalImpulseIn(), (2 + 4.5 + 5), 1e-12);

        // Moving the time re-sorts the curve, so an index held by the caller may afterwards mean
        // another point: the edited one goes from 1 to 2.
        QVERIFY(motor.setPointTime(1, 1.5));
        QCOMPARE(motor.pointAt(1)->time(), 1.0);
        QCOMPARE(motor.pointAt(2)->time(), 1.5);
        QCOMPARE(motor.pointAt(2)->thrust(), 8.0);

        QVERIFY(motor.removePoint(2));
        QCOMPARE(motor.totalImpulseIn(), 10.0);
        // Three points are left, so 3 is one past the end. Indexes out of range are refused with
        // false, as is -1 below.
        QVERIFY(!motor.removePoint(3));
        QVERIFY(!motor.setPointThrust(-1, 3));
    }

    void setPointRefusesBadValues_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("f");
        QTest::addColumn<bool>("accepted");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("valid") << 1 << 0.8 << 12.0 << true;
        QTest::newRow("negative time") << 1 << -0.1 << 12.0 << false;
        QTest::newRow("negative thrust") << 1 << 0.8 << -1.0 << false;
        // A comparison with a NaN is false, so a test for a value below 0 alone would let it
        // through.
        QTest::newRow("time not a number") << 1 << nan << 12.0 << false;
        QTest::newRow("thrust not a number") << 1 << 0.8 << nan << false;
        QTest::newRow("no such point") << 3 << 0.8 << 12.0 << false;
    }
    void setPointRefusesBadValues()
    {
        QFETCH(int, index);
        QFETCH(double, t);
        QFETCH(double, f);
        QFETCH(bool, accepted);
        CEngine motor;
        fillMotor(motor, kTriangle);
        QCOMPARE(motor.setPoint(index, t, f), accepted);
        // A refusal changes nothing: with a time of 0.8 and a thrust of -1 the valid time must not
        // be stored either.
        QCOMPARE(motor.pointAt(1)->time(), accepted ? t : 1.0);
        QCOMPARE(motor.pointAt(1)->thrust(), accepted ? f : 10.0);
    }

    void truncateEndsTheCurve_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QList<QPointF>>("expected");
        QTest::newRow("after the end moves the last point")
            << 3.0 << QList<QPointF>{{0, 0}, {0.2, 14}, {0.4, 6}, {1.6, 5}, {3.0, 0}};
        // The cut point gets thrust 0, not the 10 N the curve has at 0.3 s, and the points after
        // it are dropped.
        QTest::newRow("inside cuts the curve")
            << 0.3 << QList<QPointF>{{0, 0}, {0.2, 14}, {0.3, 0}};
        // The point at 0.4 s keeps its 6 N and a second one with thrust 0 follows at the same
        // time, so two points may share a time.
        QTest::newRow("at a point cuts after it") << 0.4 << QList<QPointF>{{0, 0}, {0.2, 14}, {0.4, 6}, {0.4, 0}};
    }
    void truncateEndsTheCurve()
    {
        QFETCH(double, t);
        QFETCH(QList<QPointF>, expected);
        CEngine motor;
        fillMotor(motor, kSpikeCurve);
        QVERIFY(motor.truncate(t));
        QCOMPARE(motor.points().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(motor.pointAt(i)->time(), expected.at(i).x());
            QCOMPARE(motor.pointAt(i)->thrust(), expected.at(i).y());
        }
        // Without points there is no curve to end, so the call reports failure.
        CEngine empty;
        QVERIFY(!empty.truncate(1));
    }

    void simpleCurveOnlyOnAnEmptyCurve()
    {
        CEngine motor;
        motor.setPropellantMass(10);
        // Builds three points with an area of 10 x 2 / 2 = 10 N·s, the same as the triangle.
        QVERIFY(motor.createSimpleCurve(1, 10, 2));
        QCOMPARE(motor.points().size(), 3);
        QCOMPARE(motor.totalImpulseIn(), 10.0);
        // Refused while there are points, so an existing curve is not overwritten.
        QVERIFY(!motor.createSimpleCurve(1, 10, 2));
        motor.clearPoints();
        QVERIFY(motor.points().isEmpty());
    }

    void elementTexts_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole diameter gets a point") << QByteArray("dia") << "29" << true << "29.";
        QTest::newRow("real") << QByteArray("len") << "12.7" << true << "12.7";
        QTest::newRow("real in exponent form") << QByteArray("throatDia") << "1e-05" << true << "1e-05";
        // Text that does not parse leaves the value as it was, here the 0 of a new motor, written
        // with its point. The tDiv row below likewise keeps its default of 10.
        QTest::newRow("real that does not parse keeps") << QByteArray("len") << "long" << true << "0.";
        QTest::newRow("integer") << QByteArray("tDiv") << "12" << true << "12";
        QTest::newRow("integer that does not parse keeps") << QByteArray("tDiv") << "1.5" << true << "10";
        QTest::newRow("flag one") << QByteArray("tFix") << "1" << true << "1";
        QTest::newRow("flag word true reads false") << QByteArray("tFix") << "true" << true << "0";
        QTest::newRow("delays") << QByteArray("delays") << "3,7" << true << "3,7";
        QTest::newRow("empty delay part gives 0") << QByteArray("delays") << "3,,7" << true << "3,0,7";
        // Empty text is one empty part and reads as a single delay of 0, so it does not clear the
        // list.
        QTest::newRow("empty delays text gives one 0") << QByteArray("delays") << "" << true << "0";
        QTest::newRow("type keyword") << QByteArray("Type") << "reloadable" << true << "reloadable";
        QTest::newRow("unknown type keeps") << QByteArray("Type") << "Hybrid" << true << "unspecified";
        QTest::newRow("empty text") << QByteArray("code") << "" << false << "";
        QTest::newRow("curve has no text") << QByteArray("data") << "x" << false << "";
    }
    void elementTexts()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, input);
        QFETCH(bool, hasText);
        QFETCH(QString, text);
        CEngine motor;
        // Returns 0 even if the text cannot be parsed or the element takes none; an unknown name
        // is what gives an error here.
        QCOMPARE(motor.setElementTextByName(name, input), int32_t(0));
        QString got;
        QCOMPARE(motor.elementTextByName(name, got), hasText);
        QCOMPARE(got, text);
        QCOMPARE(motor.setElementTextByName("no-such", input), int32_t(QzanResult::UnknownElement));
    }

    // The checks do not stop at the first failure: each one adds a line, in a fixed order. The
    // message is replaced on failure and left untouched on success.
    void validateListsEveryFailedCheck()
    {
        CEngine motor;
        QString message = QStringLiteral("untouched");
        QVERIFY(!motor.validate(message));
        QCOMPARE(message, QStringLiteral("The engine code must not be blank.\n"
                                         "The engine diameter must be greater than zero.\n"
                                         "The engine length must be greater than zero.\n"
                                         "At least one ejection delay must be specified.\n"
                                         "The propellant mass must be greater than zero.\n"
                                         "The initial engine mass must be greater than zero.\n"
                                         "The engine manufacturer must not be blank.\n"
                                         "At least three thrust/time entries must be specified.\n"));

        // Supplies a length too, so the masses are the one thing still wrong: 30 g of propellant
        // in a motor of 20 g.
        fillMotor(motor, kTriangle, 30, 20);
        motor.setCode("TW-C6R");
        motor.setManufacturer("TLW");
        motor.setDiameter(18);
        motor.setDelays({3, 5});
        QVERIFY(!motor.validate(message));
        QCOMPARE(message, QStringLiteral("Prop. mass (kg) cannot exceed Init. mass (kg).\n"));
        motor.setInitialMass(40);
        message = QStringLiteral("untouched");
        QVERIFY(motor.validate(message));
        QCOMPARE(message, QStringLiteral("untouched"));
    }

    // A number that is not a number, or out of its bounds, fails the checks it would pass by comparison.
    void validateRefusesNumbersOutOfTheirBounds_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Fails two checks: a NaN is not greater than zero, and it is also named as not a number.
        QTest::newRow("diameter not a number")
            << int(CEngine::Dia) << "nan"
            << "The engine diameter must be greater than zero.\nThe diameter nan mm of the engine is not a number.\n";
        // No message about exceeding the initial mass is expected, since a NaN compared with 20 g
        // is false.
        QTest::newRow("masses not numbers") << int(CEngine::PropWt) << "nan"
                                            << "The propellant mass must be greater than zero.\nThe propellant mass "
                                               "nan g of the engine is not a number.\n";
        QTest::newRow("length too large")
            << int(CEngine::Len) << "1e308" << "The length 1e+308 mm of the engine is more than 10000 mm.\n";
        // An element of -1 stands for the thrust of the middle point, which has no element of its
        // own in the motor.
        QTest::newRow("thrust of a point") << -1 << "inf"
                                          << "The thrust inf N of a thrust curve point is more than 1000000 N.\n";
        QTest::newRow("a delay too long") << int(CEngine::Delays) << "2000"
                                          << "The ejection delay 2000 s of the engine is more than 1000 s.\n";
    }
    void validateRefusesNumbersOutOfTheirBounds()
    {
        QFETCH(int, element);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // The motor is valid apart from the one value changed below, so the message can be
        // compared as a whole.
        CEngine motor;
        fillMotor(motor, kTriangle, 10, 20);
        motor.setCode("TW-C6R");
        motor.setManufacturer("TLW");
        motor.setDiameter(18);
        motor.setDelays({3, 5});
        const double value = text.toDouble();
        if (element < 0)
            motor.pointAt(1)->setThrust(value);
        else if (element == CEngine::Delays)
            motor.setDelays({3, int32_t(value)});
        else
            *static_cast<double *>(motor.elementAddress(element)) = value;
        QString validation;
        QVERIFY(!motor.validate(validation));
        QCOMPARE(validation, message);
    }

    void copiesAreEqualAndIndependent()
    {
        CEngine motor;
        fillMotor(motor, kSpikeCurve);
        motor.setCode("TW-C6R");
        motor.setTypeValue(CEngine_type::SingleUse);
        motor.setDelays({3, 5, 7});
        motor.setComments("two\nlines");
        motor.setFileSpec("/data/e.eng");

        const CEngine copy(motor);
        QVERIFY(copy.equals(motor));
        std::unique_ptr<CEngine> cloned(motor.clone());
        QVERIFY(cloned->equals(motor));
        // Equal content is not enough: the clone must hold its own point objects, or editing its
        // curve would change the original.
        QVERIFY(cloned->pointAt(0) != motor.pointAt(0));

        cloned->setPointThrust(4, 0.5);
        QVERIFY(!cloned->equals(motor));
        CEngine assigned;
        assigned = motor;
        QVERIFY(assigned.equals(motor));
        assigned.setEmptyMass(1);
        QVERIFY(!assigned.equals(motor));
        // Assigning again undoes the changed empty mass, so the next inequality can come from the
        // type alone.
        assigned = motor;
        assigned.setTypeValue(CEngine_type::Hybrid);
        QVERIFY(!assigned.equals(motor));
    }

    // Clearing empties code, curve and impulse but leaves the type as it was set.
    void resetKeepsTheType()
    {
        CEngine motor;
        fillMotor(motor, kTriangle);
        motor.setTypeValue(CEngine_type::Reloadable);
        motor.setCode("TW-D12R");
        motor.clear();
        QCOMPARE(motor.typeValue(), int32_t(CEngine_type::Reloadable));
        QVERIFY(motor.code().isEmpty());
        QVERIFY(motor.points().isEmpty());
        QCOMPARE(motor.totalImpulseIn(), 0.0);
    }

    // One of the given points is already in the curve. It must survive the exchange as the same
    // object while the other two go, and the motor owns the added one afterwards, so nothing is
    // deleted here.
    void setPointsTakesOverTheGivenPoints()
    {
        CEngine motor;
        fillMotor(motor, kTriangle);
        CEngineDataPoint *kept = motor.pointAt(1);
        auto *added = new CEngineDataPoint(3, 0, 0, 0);
        motor.setPoints({kept, added});
        QCOMPARE(motor.points().size(), 2);
        QCOMPARE(motor.pointAt(0), kept);
        QCOMPARE(motor.pointAt(1), added);
    }

    // A motor may be a little narrower than the diameter asked for but not wider: 1 mm less fits,
    // 1 mm more does not, and 6 mm less is too loose.
    void matching_data()
    {
        QTest::addColumn<double>("motorDiameter");
        QTest::addColumn<double>("asked");
        QTest::addColumn<bool>("matches");
        QTest::newRow("13 mm in a 14 mm mount") << 13.0 << 14.0 << true;
        QTest::newRow("14 mm") << 14.0 << 14.0 << true;
        QTest::newRow("14 mm in a 13 mm mount") << 14.0 << 13.0 << false;
        QTest::newRow("18 mm in a 24 mm mount") << 18.0 << 24.0 << false;
    }
    void matching()
    {
        QFETCH(double, motorDiameter);
        QFETCH(double, asked);
        QFETCH(bool, matches);
        CEngine motor;
        motor.setDiameter(motorDiameter);
        QCOMPARE(motor.matchesDiameter(asked), matches);
    }

    void codesAndMakers()
    {
        CEngine motor;
        // An empty code matches an empty question, while below an empty question does not match a
        // code that is set.
        QVERIFY(motor.codeMatches(QString()));
        motor.setCode("tw-c6r-5");
        QVERIFY(motor.codeMatches("TW-C6R-5"));
        QVERIFY(!motor.codeMatches(""));
        // Case is ignored but the whole code has to agree; the start of it is not a match.
        QVERIFY(!motor.codeMatches("TW-C6R"));

        QString name;
        motor.setManufacturer("A-MWL");
        QVERIFY(motor.manufacturerName(name));
        QCOMPARE(name, QStringLiteral("Arlowe"));
        motor.setManufacturer("a");
        // An unknown maker returns false and hands back the text as given, so the caller still has
        // something to show.
        QVERIFY(!motor.manufacturerName(name));
        QCOMPARE(name, QStringLiteral("a"));
    }

    // Each cause is undone before the next is set, so every check rests on a single one: 65
    // points, an exit diameter, or a centre of gravity not calculated automatically.
    void extendedDataBeyondWhatRaspHolds()
    {
        CEngine motor;
        QVERIFY(!motor.hasExtendedData());
        for (int i = 0; i < 65; ++i)
            motor.appendPoint(i * 0.01, 5);
        QVERIFY(motor.hasExtendedData());
        motor.clearPoints();
        motor.setExitDiameter(6);
        QVERIFY(motor.hasExtendedData());
        motor.setExitDiameter(0);
        motor.setAutoCalcCG(false);
        QVERIFY(motor.hasExtendedData());
    }
};

ORVEX_TEST(TestCEngine)
#include "tst_CEngine.moc"
