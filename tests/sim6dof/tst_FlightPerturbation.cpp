#include "common/NumericCheck.h"
#include "common/ScriptedRandom.h"
#include "common/TestMain.h"
#include "sim6dof/FlightEvents.h"
#include "sim6dof/FlightPerturbation.h"
#include "sim6dof/KernelThrust.h"
#include "tests/sim6dof/FlightFixtures.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace flightfixture;

namespace {

// A generator that always gives one value and counts its draws. With 24576 every pair of the polar
// method is taken at once: u = v = 0.50005, s = 0.50009.
class ConstantRandom : public QzanRandom
{
public:
    explicit ConstantRandom(int value) : m_value(value) {}
    int next() override
    {
        ++draws;
        return m_value;
    }
    int draws = 0;

private:
    int m_value;
};

constexpr int kEvenRaw = 24576;
// The Gaussian value of kEvenRaw, worked out by hand from u = v = 2·24576/32767 − 1.
constexpr double kEvenGaussian = 0.83244463953;

// A body with a fin set of four fins (serial 7), motors in mounts 11 and 12 and a parachute (serial
// 5) in its first recovery slot; the second slot is empty.
StageBody perturbedBody(const ThrustCurve *curve)
{
    StageBody stage = pointMassBody(0.2, 0.5, curve, motorE());
    FlightBody &body = stage.body;
    body.motors[0].mountSerialNo = 11;
    body.motors[0].totalImpulseNs = motorE().totalImpulseNs();
    FlightMotor second = body.motors[0];
    second.mountSerialNo = 12;
    body.addMotor(second);
    body.finSets[0].finCount = 4;
    body.finSets[0].serialNo = 7;
    body.finSets[0].cantAngleDeg = 1.5;
    body.cgTable.clear();
    body.cgTable.appendPoint(0.15, 7.5);
    body.cgTable.appendPoint(0.2, 8);
    body.centerOfPressureTable.appendPoint(0, 10, 0.5, 0);
    body.centerOfPressureTable.appendPoint(2, 11, 0.5, 0);
    addApogeeParachute(stage, 0, 0.6, 5);
    return stage;
}

QStringList parts(const QString &text, const QString &separator)
{
    return text.split(separator);
}

// The drawn changes of a text of numbers joined by "|", from the given part on.
QVector<double> numbers(const QString &text, int from = 0)
{
    QVector<double> values;
    const QStringList all = text.split(QLatin1Char('|'));
    for (int i = from; i < all.size(); ++i)
        values.append(all.at(i).toDouble());
    return values;
}

// Right-handed turns of a vector about the y and the x axis.
Vector3 turnAboutY(const Vector3 &v, double angleRad)
{
    return {v.x * std::cos(angleRad) + v.z * std::sin(angleRad), v.y,
            -v.x * std::sin(angleRad) + v.z * std::cos(angleRad)};
}

Vector3 turnAboutX(const Vector3 &v, double angleRad)
{
    return {v.x, v.y * std::cos(angleRad) - v.z * std::sin(angleRad),
            v.y * std::sin(angleRad) + v.z * std::cos(angleRad)};
}

Vector3 thrustDirection(const FlightMotor &motor)
{
    return {motor.thrustAxial, motor.thrustLateral, motor.thrustNormal};
}

// The thrust line of a mount turned about y, then about x, tilted in the mount's own axes: its axis
// turned about y by the tilt, then about x by the turn.
Vector3 tiltedThrustLine(double mountAboutYRad, double mountAboutXRad, double tiltRad, double turnRad)
{
    const Vector3 tilted = turnAboutX(turnAboutY({1, 0, 0}, tiltRad), turnRad);
    return turnAboutX(turnAboutY(tilted, mountAboutYRad), mountAboutXRad);
}

// Draws scripted one at a time, each with its own value, and the values the test expects of them.
class DrawScript
{
public:
    // A Gaussian draw of the pair u (-1..1) and v of nearly 0, worked out by the polar method.
    double gaussian(double u)
    {
        const int uRaw = int(std::lround((u + 1) / 2 * QzanRandom::maxValue));
        const int vRaw = 16384;
        m_raws << uRaw << vRaw;
        const double uu = 2.0 * uRaw / QzanRandom::maxValue - 1;
        const double vv = 2.0 * vRaw / QzanRandom::maxValue - 1;
        const double s = uu * uu + vv * vv;
        return uu * std::sqrt(-2 * std::log(s) / s);
    }
    double uniform(double fraction)
    {
        const int raw = ScriptedRandom::rawFor(fraction);
        m_raws << raw;
        return raw / double(QzanRandom::maxValue);
    }
    const QVector<int> &raws() const { return m_raws; }

private:
    QVector<int> m_raws;
};

using numericcheck::withinAbsolute;

} // namespace

class TestFlightPerturbation : public QObject
{
    Q_OBJECT
private slots:
    void uniformDrawsSpanZeroToOne()
    {
        ScriptedRandom random{0, QzanRandom::maxValue, 16384};
        QCOMPARE(uniformDraw(random), 0.0);
        QCOMPARE(uniformDraw(random), 1.0);
        QVERIFY(std::fabs(uniformDraw(random) - 0.5) < 1e-4);
    }

    void gaussianDrawsTakeTheFirstPairInsideTheCircle()
    {
        // u = 0.5, v = 0: s = 0.25 and the value 0.5·√(−2·ln 0.25 / 0.25) = 1.66511.
        ScriptedRandom accepted{kEvenRaw, 16384};
        QVERIFY(std::fabs(gaussianDraw(accepted) - 1.66511) < 1e-3);
        QVERIFY(accepted.finished());
        // A pair on the circle's corner (u = v = −1) is drawn again.
        ScriptedRandom retried{0, 0, kEvenRaw, 16384};
        QVERIFY(std::fabs(gaussianDraw(retried) - 1.66511) < 1e-3);
        QVERIFY(retried.finished());
    }

    void aGaussianDrawAlwaysEnds()
    {
        ScriptedRandom stuck{};
        QCOMPARE(gaussianDraw(stuck), 0.0);
        QVERIFY(stuck.overdrawn() > 0 && stuck.overdrawn() <= 1000);
    }

    void gaussianDrawsAreStandardNormal()
    {
        QzanRandom random(7);
        const int n = 20000;
        double sum = 0;
        double squares = 0;
        int beyondTwo = 0;
        for (int i = 0; i < n; ++i) {
            const double g = gaussianDraw(random);
            sum += g;
            squares += g * g;
            beyondTwo += std::fabs(g) > 2 ? 1 : 0;
        }
        const double mean = sum / n;
        const double sd = std::sqrt(squares / n - mean * mean);
        QVERIFY2(std::fabs(mean) < 0.03, qPrintable(QString::number(mean)));
        QVERIFY2(std::fabs(sd - 1) < 0.02, qPrintable(QString::number(sd)));
        // 4.55 % of a normal distribution lies beyond two standard deviations.
        QVERIFY2(std::fabs(beyondTwo / double(n) - 0.0455) < 0.006, qPrintable(QString::number(beyondTwo)));
    }

    void drawsPerBody_data()
    {
        QTest::addColumn<int>("finSets");
        QTest::addColumn<int>("motors");
        QTest::addColumn<int>("devices");
        QTest::addColumn<double>("thrustAxisDeg");
        QTest::newRow("bare body, two empty device slots") << 0 << 0 << 2 << 0.0;
        QTest::newRow("no device slot") << 0 << 0 << 0 << 0.0;
        QTest::newRow("two fin sets") << 2 << 0 << 2 << 0.0;
        QTest::newRow("a motor without axis spread") << 0 << 1 << 2 << 0.0;
        QTest::newRow("a motor with axis spread") << 0 << 1 << 2 << 1.0;
        QTest::newRow("everything") << 3 << 2 << 1 << 0.5;
    }

    void drawsPerBody()
    {
        QFETCH(int, finSets);
        QFETCH(int, motors);
        QFETCH(int, devices);
        QFETCH(double, thrustAxisDeg);
        const ThrustCurve curve = motorE().curve();
        StageBody stage = pointMassBody(0.2, 0.5, nullptr, motorE());
        for (int i = 0; i < motors; ++i) {
            FlightMotor motor;
            motor.curve = &curve;
            stage.body.addMotor(motor);
        }
        // Fin sets without fins draw nothing.
        for (int i = 0; i < kFinSetsPerBody; ++i)
            stage.body.finSets[i].finCount = i < finSets ? 3 : 0;
        for (int i = 0; i < kRecoveryDevicesPerBody; ++i)
            stage.recoveryDevices[i].partSerial = i < devices ? i : -1;
        LaunchUncertainties spreads;
        spreads.thrustAxisDeg = thrustAxisDeg;

        ConstantRandom random(kEvenRaw);
        FlightPerturbation perturbation(random);
        perturbation.prepare(&stage, 1);
        perturbation.perturbBody(0, stage, spreads);
        // Eight Gaussian draws of the body, one per fin set, three per motor, two draws each; per
        // motor two uniform draws and a third with an axis spread; two per device.
        const int gaussians = 8 + finSets + 3 * motors;
        const int uniforms = motors * (thrustAxisDeg != 0 ? 3 : 2) + 2 * devices;
        QCOMPARE(random.draws, 2 * gaussians + uniforms);
    }

    void drawsOfTheConditions()
    {
        FlightBinding binding = stillDayBinding();
        LaunchConditions &conditions = binding.conditions;
        for (int row = 0; row < 3; ++row) {
            conditions.windDirectionTable.appendPoint(row * 500.0, 270);
            conditions.windSpeedTable.appendPoint(row * 500.0, 3 + row);
        }
        LaunchUncertainties spreads;
        spreads.guideAzimuthDeg = 2;
        spreads.guideElevationDeg = 1;
        spreads.windDirectionDeg = 10;
        spreads.windVelocityMs = 1;
        // Azimuth, elevation, then direction and speed of each row: every draw its own value.
        DrawScript script;
        const double azimuth = script.gaussian(0.35);
        const double elevation = script.gaussian(-0.55);
        double direction[3];
        double speed[3];
        const double us[6] = {0.45, -0.65, 0.75, -0.4, 0.6, -0.8};
        for (int row = 0; row < 3; ++row) {
            direction[row] = script.gaussian(us[2 * row]);
            speed[row] = script.gaussian(us[2 * row + 1]);
        }
        ScriptedRandom random(script.raws());
        FlightPerturbation perturbation(random);
        const ConditionsPerturbation drawn = perturbation.perturbConditions(conditions, spreads);
        QVERIFY(random.finished());

        QVERIFY(withinAbsolute(drawn.azimuthChangeDeg, 2 * azimuth, 1e-12));
        QVERIFY(withinAbsolute(drawn.elevationChangeDeg, elevation, 1e-12));
        QVERIFY(withinAbsolute(conditions.guideAzimuthDeg, 2 * azimuth, 1e-12));
        QVERIFY(withinAbsolute(conditions.guideElevationDeg, elevation, 1e-12));
        // Speed change, then direction change, of each row in turn.
        const QVector<double> wind = numbers(drawn.windText);
        QCOMPARE(wind.size(), 6);
        for (int row = 0; row < 3; ++row) {
            QVERIFY(withinAbsolute(wind[2 * row], speed[row], 1e-5));
            QVERIFY(withinAbsolute(wind[2 * row + 1], 10 * direction[row], 1e-4));
            QVERIFY(withinAbsolute(conditions.windDirectionTable.values[0][row], 270 + 10 * direction[row], 1e-12));
            QVERIFY(withinAbsolute(conditions.windSpeedTable.values[0][row], 3 + row + speed[row], 1e-12));
        }
    }

    void aWindSpeedIsNeverDrawnBelowZero_data()
    {
        QTest::addColumn<double>("u");
        // The polar method gives u·√(−2·ln u² / u²) for v near 0: 1.42, −0.65 and −2.54.
        QTest::newRow("drawn faster") << 0.6;
        QTest::newRow("drawn a little slower") << -0.9;
        QTest::newRow("drawn below still air") << -0.2;
    }

    void aWindSpeedIsNeverDrawnBelowZero()
    {
        QFETCH(double, u);
        FlightBinding binding = stillDayBinding();
        LaunchConditions &conditions = binding.conditions;
        conditions.windDirectionTable.appendPoint(0, 270);
        conditions.windSpeedTable.appendPoint(0, 2);
        LaunchUncertainties spreads;
        spreads.windVelocityMs = 2;
        spreads.windDirectionDeg = 5;
        DrawScript script;
        script.gaussian(0.1);
        script.gaussian(-0.1);
        const double direction = script.gaussian(0.3);
        const double speed = script.gaussian(u);
        ScriptedRandom random(script.raws());
        FlightPerturbation perturbation(random);
        const ConditionsPerturbation drawn = perturbation.perturbConditions(conditions, spreads);
        QVERIFY(random.finished());
        // The direction comes from its own draw alone; the speed is the drawn one, but never below 0.
        const double speedMs = std::max(0.0, 2 + 2 * speed);
        QVERIFY(withinAbsolute(conditions.windDirectionTable.values[0][0], 270 + 5 * direction, 1e-12));
        QVERIFY(withinAbsolute(conditions.windSpeedTable.values[0][0], speedMs, 1e-12));
        QVERIFY(withinAbsolute(numbers(drawn.windText)[0], speedMs - 2, 1e-5));
    }

    void aCantSpreadNeverStandsAFinAcrossTheFlow_data()
    {
        QTest::addColumn<double>("cantDeg");
        QTest::newRow("60 degrees") << 60.0;
        QTest::newRow("-60 degrees") << -60.0;
        QTest::newRow("89.99 degrees") << 89.99;
    }
    // Fins canted steeply with a cant spread of half a radian: no flight of a thousand draws gets
    // a cant of 90 degrees or more either way, and each records the change it flies with.
    void aCantSpreadNeverStandsAFinAcrossTheFlow()
    {
        QFETCH(double, cantDeg);
        // Short of 90 degrees by more than a rounding, as the fin editor's 89.99 degrees is.
        const double mostDeg = 89.995;
        const ThrustCurve curve = motorE().curve();
        LaunchUncertainties spreads;
        spreads.finCantDeg = 0.5 * 180 / M_PI;
        int atTheBound = 0;
        for (uint32_t seed = 1; seed <= 1000; ++seed) {
            StageBody stage = perturbedBody(&curve);
            stage.body.finSets[0].cantAngleDeg = cantDeg;
            QzanRandom random(seed);
            FlightPerturbation perturbation(random);
            perturbation.prepare(&stage, 1);
            const BodyPerturbation drawn = perturbation.perturbBody(0, stage, spreads);
            const double flownDeg = stage.body.finSets[0].cantAngleDeg;
            QVERIFY2(std::fabs(flownDeg) < mostDeg,
                     qPrintable(QStringLiteral("seed %1: %2 degrees").arg(seed).arg(flownDeg, 0, 'g', 12)));
            const QVector<double> change = numbers(drawn.finText, 1);
            QCOMPARE(change.size(), 1);
            // Six significant digits.
            QVERIFY(std::fabs(change[0] - (flownDeg - cantDeg)) <= 1e-5 * std::max(1.0, std::fabs(flownDeg - cantDeg)));
            atTheBound += std::fabs(flownDeg) > 89.98 ? 1 : 0;
        }
        // The spread reaches the bound in a good share of the flights.
        QVERIFY2(atTheBound > 50, qPrintable(QString::number(atTheBound)));
    }

    void withoutSpreadsNothingChangesButTheDrawsAndTheTextsOfZeros()
    {
        const ThrustCurve curve = motorE().curve();
        const StageBody bound = perturbedBody(&curve);
        StageBody stage = bound;
        QzanRandom random(3);
        FlightPerturbation perturbation(random);
        perturbation.prepare(&stage, 1);
        const BodyPerturbation drawn = perturbation.perturbBody(0, stage, LaunchUncertainties());

        QCOMPARE(drawn.finText, QStringLiteral("7|0"));
        QCOMPARE(drawn.motorText, QStringLiteral("11|0|0|0|0|0|0/12|0|0|0|0|0|0"));
        QCOMPARE(drawn.recoveryText, QStringLiteral("5|0|0|0|0|0"));
        QCOMPARE(drawn.massChange, 0.0);
        const FlightBody &body = stage.body;
        QCOMPARE(body.state.massKg, bound.body.state.massKg);
        QCOMPARE(body.inertiaXXKgM2, bound.body.inertiaXXKgM2);
        QCOMPARE(body.inertiaYYKgM2, bound.body.inertiaYYKgM2);
        QCOMPARE(body.dragMultiplier, bound.body.dragMultiplier);
        QCOMPARE(body.finSets[0].cantAngleDeg, 1.5);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(body.cgTable.values[0][row], bound.body.cgTable.values[0][row]);
            QCOMPARE(body.centerOfPressureTable.values[0][row], bound.body.centerOfPressureTable.values[0][row]);
        }
        for (int i = 0; i < 2; ++i) {
            const FlightMotor &motor = body.motors[i];
            QVERIFY(motor.curve);
            QCOMPARE(motor.curve->thrustN, curve.thrustN);
            QCOMPARE(motor.curve->timeS, curve.timeS);
            QCOMPARE(motor.propellantMassKg, bound.body.motors[i].propellantMassKg);
            QCOMPARE(motor.thrustAxial, 1.0);
        }
        QCOMPARE(stage.recoveryDevices[0].trigger.kinds[0], 'Z');
    }

    void theTextsCarryWhatWasDrawnInTheirOrder()
    {
        const ThrustCurve curve = motorE().curve();
        StageBody stage = perturbedBody(&curve);
        const StageBody bound = stage;
        LaunchUncertainties spreads;
        spreads.massPercent = 10;
        spreads.moiPercent = 20;
        spreads.cgCal = 0.5;
        spreads.cdPercent = 5;
        spreads.cnaPercent = 8;
        spreads.cpCal = 0.25;
        spreads.finCantDeg = 3;
        spreads.totalImpulsePercent = 4;
        spreads.propellantPercent = 6;
        spreads.thrustAxisDeg = 2;
        spreads.ignitionPercent = 50;
        spreads.catoPercent = 50;
        spreads.recoveryDevicePercent = 50;
        spreads.deploymentPercent = 50;

        // Every draw its own value, in the order of the perturbation: seven changes of the body, one
        // unused draw, the fin set, then per motor ignition, impulse, propellant, tilt, turn and
        // burst, then per device trigger and opening.
        DrawScript script;
        double g[7];
        const double us[7] = {0.35, -0.45, 0.55, -0.65, 0.75, -0.85, 0.4};
        for (int i = 0; i < 7; ++i)
            g[i] = script.gaussian(us[i]);
        script.gaussian(-0.5);
        const double cant = script.gaussian(0.6);
        struct MotorDraws
        {
            double ignition, impulse, propellant, tilt, turn, burst;
        } m[2];
        const double motorUs[2][3] = {{-0.7, 0.8, -0.9}, {0.45, -0.55, 0.65}};
        // The first motor bursts; the second would too, but only one motor of a body may.
        const double motorFractions[2][3] = {{0.8, 0.15, 0.3}, {0.6, 0.85, 0.1}};
        for (int i = 0; i < 2; ++i) {
            m[i].ignition = script.uniform(motorFractions[i][0]);
            m[i].impulse = script.gaussian(motorUs[i][0]);
            m[i].propellant = script.gaussian(motorUs[i][1]);
            m[i].tilt = script.gaussian(motorUs[i][2]);
            m[i].turn = script.uniform(motorFractions[i][1]);
            m[i].burst = script.uniform(motorFractions[i][2]);
        }
        // The parachute's canopy fails; the empty slot's trigger fails.
        const double deviceFractions[4] = {0.7, 0.2, 0.3, 0.9};
        for (double fraction : deviceFractions)
            script.uniform(fraction);

        ScriptedRandom random(script.raws());
        FlightPerturbation perturbation(random);
        perturbation.prepare(&stage, 1);
        const BodyPerturbation drawn = perturbation.perturbBody(0, stage, spreads);
        QVERIFY(random.finished());

        QVERIFY(withinAbsolute(drawn.massChange, 0.10 * g[0], 1e-12));
        QVERIFY(withinAbsolute(drawn.inertiaXXChange, 0.20 * g[1], 1e-12));
        QVERIFY(withinAbsolute(drawn.inertiaYYChange, 0.20 * g[2], 1e-12));
        QVERIFY(withinAbsolute(drawn.cgChangeCal, 0.5 * g[3], 1e-12));
        QVERIFY(withinAbsolute(drawn.dragChange, 0.05 * g[4], 1e-12));
        QVERIFY(withinAbsolute(drawn.normalForceChange, 0.08 * g[5], 1e-12));
        QVERIFY(withinAbsolute(drawn.cpChangeCal, 0.25 * g[6], 1e-12));

        const FlightBody &body = stage.body;
        QVERIFY(withinAbsolute(body.state.massKg, 0.2 * (1 + 0.10 * g[0]), 1e-12));
        QVERIFY(withinAbsolute(body.inertiaXXKgM2, bound.body.inertiaXXKgM2 * (1 + 0.2 * g[1]), 1e-12));
        QVERIFY(withinAbsolute(body.inertiaYYKgM2, bound.body.inertiaYYKgM2 * (1 + 0.2 * g[2]), 1e-12));
        QVERIFY(withinAbsolute(body.inertiaZZKgM2, bound.body.inertiaZZKgM2 * (1 + 0.2 * g[2]), 1e-12));
        QVERIFY(withinAbsolute(body.cgTable.values[0][1], 8 + 0.5 * g[3], 1e-12));
        QVERIFY(withinAbsolute(body.dragMultiplier, 1 + 0.05 * g[4], 1e-12));
        QVERIFY(withinAbsolute(body.normalForceMultiplier, 1 + 0.08 * g[5], 1e-12));
        QVERIFY(withinAbsolute(body.centerOfPressureTable.values[0][1], 11 + 0.25 * g[6], 1e-12));
        QVERIFY(withinAbsolute(body.finSets[0].cantAngleDeg, 1.5 + 3 * cant, 1e-12));

        const QStringList fins = parts(drawn.finText, QStringLiteral("|"));
        QCOMPARE(fins.size(), 2);
        QCOMPARE(fins[0], QStringLiteral("7"));
        QVERIFY(withinAbsolute(fins[1].toDouble(), 3 * cant, 1e-4));

        // Mount, ignition failure, catastrophic failure, impulse, propellant, tilt, turn.
        const QStringList motorEntries = parts(drawn.motorText, QStringLiteral("/"));
        QCOMPARE(motorEntries.size(), 2);
        const QStringList failures[2] = {{"11", "0", "1"}, {"12", "0", "0"}};
        for (int i = 0; i < 2; ++i) {
            const QStringList entry = parts(motorEntries[i], QStringLiteral("|"));
            QCOMPARE(entry.size(), 7);
            QCOMPARE(entry.mid(0, 3), failures[i]);
            const double tiltRad = 2 * m[i].tilt * M_PI / 180;
            const double turnRad = m[i].turn * M_PI;
            const QVector<double> values = numbers(motorEntries[i], 3);
            QVERIFY(withinAbsolute(values[0], 0.04 * m[i].impulse, 1e-6));
            QVERIFY(withinAbsolute(values[1], 0.06 * m[i].propellant, 1e-6));
            QVERIFY(withinAbsolute(values[2], tiltRad, 1e-7));
            QVERIFY(withinAbsolute(values[3], turnRad, 1e-5));
            QVERIFY(withinAbsolute(body.motors[i].propellantMassKg,
                                   motorE().propellantKg * (1 + 0.06 * m[i].propellant), 1e-12));
            QVERIFY(vectorLength(thrustDirection(body.motors[i]) - tiltedThrustLine(0, 0, tiltRad, turnRad)) < 1e-12);
        }
        // The second motor's curve is scaled by its own impulse change.
        for (int p = 0; p < curve.thrustN.size(); ++p)
            QVERIFY(withinAbsolute(body.motors[1].curve->thrustN[p],
                                   curve.thrustN[p] * (1 + 0.04 * m[1].impulse), 1e-9));
        QCOMPARE(drawn.recoveryText, QStringLiteral("5|0|1|0|1|0"));
        QCOMPARE(stage.recoveryDevices[0].diameterM, stage.stageDiameterM);
        QCOMPARE(stage.recoveryDevices[1].trigger.kinds[0], 'X');
    }

    void theMassChangeIsThatOfTheBodysOwnStage_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<double>("massPercent");
        QTest::addColumn<double>("carriedKg");
        QTest::addColumn<double>("podKg");
        QTest::newRow("heavier, alone") << kEvenRaw << 10.0 << 0.0 << 0.0;
        QTest::newRow("lighter, alone") << 8192 << 10.0 << 0.0 << 0.0;
        QTest::newRow("heavier, carrying a stage") << kEvenRaw << 10.0 << 0.15 << 0.0;
        QTest::newRow("lighter, carrying a stage") << 8192 << 20.0 << 0.15 << 0.0;
        QTest::newRow("drawn to nothing, carrying a stage") << 8192 << 200.0 << 0.15 << 0.0;
        QTest::newRow("drawn to nothing, with a pod") << 8192 << 200.0 << 0.0 << 0.03;
    }

    // The stack's mass is its own stage's and what it carries; the own stage keeps, whatever the
    // draw, the propellant it burns, the pods it drops and a twentieth of the rest.
    void theMassChangeIsThatOfTheBodysOwnStage()
    {
        QFETCH(int, raw);
        QFETCH(double, massPercent);
        QFETCH(double, carriedKg);
        QFETCH(double, podKg);
        const ThrustCurve curve = motorE().curve();
        StageBody stage = perturbedBody(&curve);
        stage.body.state.massKg = 0.2 + carriedKg;
        if (podKg > 0) {
            stage.podDrops[0].massKg = podKg;
            stage.podDropCount = 1;
        }
        LaunchUncertainties spreads;
        spreads.massPercent = massPercent;
        ConstantRandom random(raw);
        FlightPerturbation perturbation(random);
        perturbation.prepare(&stage, 1);
        const BodyPerturbation drawn = perturbation.perturbBody(0, stage, spreads, carriedKg);

        // Every Gaussian draw is u·√(−2·ln s / s) with u = v = 2·raw/32767 − 1.
        const double u = 2.0 * raw / QzanRandom::maxValue - 1;
        const double s = 2 * u * u;
        const double change = massPercent / 100 * u * std::sqrt(-2 * std::log(s) / s);
        QVERIFY(withinAbsolute(drawn.massChange, change, 1e-12));
        const double ownKg = 0.2;
        const double keptKg = 2 * motorE().propellantKg + podKg;
        const double ownDrawnKg = std::max(ownKg * (1 + change), keptKg + 0.05 * (ownKg - keptKg));
        QVERIFY2(withinAbsolute(stage.body.state.massKg, carriedKg + ownDrawnKg, 1e-12),
                 qPrintable(QString::number(stage.body.state.massKg, 'g', 12)));
    }

    void theImpulseSpreadScalesTheThrustCurve()
    {
        const ThrustCurve curve = motorE().curve();
        StageBody stage = perturbedBody(&curve);
        LaunchUncertainties spreads;
        spreads.totalImpulsePercent = 10;
        ConstantRandom random(kEvenRaw);
        FlightPerturbation perturbation(random);
        perturbation.prepare(&stage, 1);
        perturbation.perturbBody(0, stage, spreads);
        const double factor = 1 + 0.1 * kEvenGaussian;
        for (int i = 0; i < 2; ++i) {
            const ThrustCurve *flown = stage.body.motors[i].curve;
            QVERIFY(flown && flown != &curve);
            QCOMPARE(flown->timeS, curve.timeS);
            for (int p = 0; p < curve.thrustN.size(); ++p)
                QVERIFY(std::fabs(flown->thrustN[p] - curve.thrustN[p] * factor) < 1e-5);
        }
        // The bound curve, which the next flight starts from, is untouched.
        QCOMPARE(curve.thrustN, motorE().curve().thrustN);
    }

    void failures_data()
    {
        QTest::addColumn<double>("ignitionPercent");
        QTest::addColumn<double>("catoPercent");
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("no motor lights") << 100.0 << 0.0 << QStringList{"1|0", "1|0", "1|0"};
        QTest::newRow("only the first motor bursts") << 0.0 << 100.0 << QStringList{"0|1", "0|0", "0|0"};
        QTest::newRow("none fails") << 0.0 << 0.0 << QStringList{"0|0", "0|0", "0|0"};
    }

    void failures()
    {
        QFETCH(double, ignitionPercent);
        QFETCH(double, catoPercent);
        QFETCH(QStringList, flags);
        const ThrustCurve curve = motorE().curve();
        StageBody stage = perturbedBody(&curve);
        stage.body.addMotor(stage.body.motors[0]);
        LaunchUncertainties spreads;
        spreads.ignitionPercent = ignitionPercent;
        spreads.catoPercent = catoPercent;
        spreads.propellantPercent = 10;
        QzanRandom random(5);
        FlightPerturbation perturbation(random);
        perturbation.prepare(&stage, 1);
        const BodyPerturbation drawn = perturbation.perturbBody(0, stage, spreads);
        const QStringList entries = parts(drawn.motorText, QStringLiteral("/"));
        QCOMPARE(entries.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const FlightMotor &motor = stage.body.motors[i];
            QCOMPARE(entries[i].section(QLatin1Char('|'), 1, 2), flags[i]);
            if (flags[i] == QLatin1String("1|0")) {
                // A motor that does not light gives no thrust and keeps its propellant.
                QVERIFY(!motor.curve);
                QCOMPARE(motor.propellantMassKg, motorE().propellantKg);
            } else if (flags[i] == QLatin1String("0|1")) {
                // A burst: 250 times the total impulse per second from 1 to 2 ms, then nothing.
                const double impulse = motorE().totalImpulseNs();
                int cursor = 0;
                QVERIFY(std::fabs(thrustAt(*motor.curve, 0.0015, cursor) - 250 * impulse) < 1e-9);
                QCOMPARE(thrustAt(*motor.curve, 0.01, cursor), 0.0);
                QVERIFY(std::fabs(thrustAt(*motor.curve, 0.0005, cursor = 0) - 125 * impulse) < 1e-9);
            } else {
                QCOMPARE(motor.curve->thrustN, curve.thrustN);
            }
        }
    }

    void recoveryFailures_data()
    {
        QTest::addColumn<double>("triggerPercent");
        QTest::addColumn<double>("openingPercent");
        QTest::addColumn<QString>("text");
        QTest::newRow("trigger fails") << 100.0 << 0.0 << "5|1|0|0|1|0";
        QTest::newRow("canopy fails") << 0.0 << 100.0 << "5|0|1|0|0|1";
    }

    void recoveryFailures()
    {
        QFETCH(double, triggerPercent);
        QFETCH(double, openingPercent);
        QFETCH(QString, text);
        const ThrustCurve curve = motorE().curve();
        StageBody stage = perturbedBody(&curve);
        LaunchUncertainties spreads;
        spreads.recoveryDevicePercent = triggerPercent;
        spreads.deploymentPercent = openingPercent;
        QzanRandom random(9);
        FlightPerturbation perturbation(random);
        perturbation.prepare(&stage, 1);
        QCOMPARE(perturbation.perturbBody(0, stage, spreads).recoveryText, text);
        const RecoveryDevice &device = stage.recoveryDevices[0];
        if (triggerPercent > 0) {
            // The failed trigger compares 0 with its threshold: past the apogee it still waits.
            QCOMPARE(device.trigger.kinds[0], 'X');
            EventTrigger trigger = device.trigger;
            const FlightBinding day = stillDayBinding();
            TriggerContext context;
            context.flightTimeS = 30;
            context.flightState = FlightFlag::LiftedOff | FlightFlag::GuideCleared | FlightFlag::SustainerApogee;
            context.conditions = &day.conditions;
            QVERIFY(!evaluateTrigger(stage, trigger, context, TriggerMode::Recovery));
        } else {
            // The canopy that fails to open drags like the body's own cross-section.
            QCOMPARE(device.diameterM, stage.stageDiameterM);
            QCOMPARE(device.dragCoefficient, 1.0);
        }
    }

    void theThrustLineLeansByTheTilt()
    {
        const ThrustCurve curve = motorE().curve();
        StageBody stage = perturbedBody(&curve);
        // The second motor's mount is turned by 10 degrees about y, then by 30 degrees about x.
        const double aboutYRad = 10 * M_PI / 180;
        const double aboutXRad = 30 * M_PI / 180;
        setMountTurns(stage.body.motors[1], aboutYRad, aboutXRad);
        const Vector3 canted = tiltedThrustLine(aboutYRad, aboutXRad, 0, 0);
        QVERIFY(vectorLength(thrustDirection(stage.body.motors[1]) - canted) < 1e-12);
        LaunchUncertainties spreads;
        spreads.thrustAxisDeg = 2;

        DrawScript script;
        for (int i = 0; i < 8; ++i)
            script.gaussian(0.3 + 0.05 * i);
        script.gaussian(0.5);
        double tiltRad[2];
        double turnRad[2];
        const double tilts[2] = {-0.6, 0.7};
        const double turns[2] = {0.35, 0.8};
        for (int i = 0; i < 2; ++i) {
            script.uniform(0.5);
            script.gaussian(0.2);
            script.gaussian(-0.3);
            tiltRad[i] = 2 * script.gaussian(tilts[i]) * M_PI / 180;
            turnRad[i] = script.uniform(turns[i]) * M_PI;
            script.uniform(0.5);
        }
        for (int i = 0; i < 4; ++i)
            script.uniform(0.5);
        ScriptedRandom random(script.raws());
        FlightPerturbation perturbation(random);
        perturbation.prepare(&stage, 1);
        perturbation.perturbBody(0, stage, spreads);
        QVERIFY(random.finished());

        // A straight mount: its axis turned by the tilt about y, then by the turn about x.
        const Vector3 straight = thrustDirection(stage.body.motors[0]);
        QVERIFY(vectorLength(straight - tiltedThrustLine(0, 0, tiltRad[0], turnRad[0])) < 1e-12);
        // A canted mount keeps its cant: the same construction in the mount's own axes.
        const Vector3 leaning = thrustDirection(stage.body.motors[1]);
        QVERIFY(vectorLength(leaning - tiltedThrustLine(aboutYRad, aboutXRad, tiltRad[1], turnRad[1])) < 1e-12);
        QVERIFY(std::fabs(vectorAngle(leaning, canted) - std::fabs(tiltRad[1])) < 1e-9);
    }

    void withoutATiltACantedMountKeepsItsDirection()
    {
        const ThrustCurve curve = motorE().curve();
        StageBody stage = perturbedBody(&curve);
        setMountTurns(stage.body.motors[1], 0.2, -0.4);
        const StageBody bound = stage;
        QzanRandom random(11);
        FlightPerturbation perturbation(random);
        perturbation.prepare(&stage, 1);
        perturbation.perturbBody(0, stage, LaunchUncertainties());
        for (int i = 0; i < 2; ++i)
            QCOMPARE(vectorLength(thrustDirection(stage.body.motors[i]) - thrustDirection(bound.body.motors[i])), 0.0);
    }
};

ORVEX_TEST(TestFlightPerturbation)

#include "tst_FlightPerturbation.moc"
