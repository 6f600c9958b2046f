#include "ReferenceDesigns.h"
#include "common/BarrowmanReference.h"
#include "common/NoseProfiles.h"
#include "common/NumericCheck.h"
#include "common/RingTailTable.h"
#include "common/Shoelace.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CCustomFinSet.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/CCoefficientServer.h"
#include "model/CDesignSettings.h"
#include "model/COrvexDoc.h"
#include "model/PartTreeWalk.h"
#include "motors/CEngineDatabase.h"
#include "simulation/CSimulationAeroServer.h"

#include <QFile>
#include <QTest>
#include <QVector>

#include <cmath>
#include <functional>
#include <set>

using namespace referencedesigns;

namespace {

// The program takes a cone's centre of pressure at 0.666 of its length, its rounding of 2/3.
constexpr double kConeCPFraction = 0.666;

// The system's rounding to n decimals: a bias of 0.5555555 of the last kept unit, then truncation
// (0.1445 to two decimals is 0.15).
double systemRound(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::trunc((x + 0.5555555 / scale) * scale) / scale;
}

// A part's normal-force slope and centre of pressure (mm from the nose tip).
struct Lift
{
    double xn;
    double cna;
};

// A fin set in the own method: one fin's slope, each fin weighted by its roll angle.
struct FinSetLift
{
    double xn;
    double perFin;
    int count;
};

// A side-profile area (mm²) and its centroid (mm from the nose tip); body parts are nose cones,
// body tubes and transitions.
struct Side
{
    double centroid;
    double area;
    bool bodyPart;
};

// What a stage combination of a design weighs and where its CG lies, and its centre of pressure by
// each method (mm from the nose tip), summed part by part from the design's sizes with the
// textbook formulas.
struct Tally
{
    double massG = 0;
    double momentGmm = 0;
    QVector<Lift> barrowmanLifts;
    // The own method: the parts whose contribution is their Barrowman one, and the fin sets.
    QVector<Lift> steadyLifts;
    QVector<FinSetLift> finSets;
    QVector<Side> sides;

    void addMass(double grams, double cgMm)
    {
        massG += grams;
        momentGmm += grams * cgMm;
    }
    // A nose cone, transition, ring tail or tube fin set: the same in both methods.
    void addLift(double xnMm, double cna)
    {
        barrowmanLifts << Lift{xnMm, cna};
        steadyLifts << Lift{xnMm, cna};
    }
    void addSide(double centroidMm, double areaMm2, bool bodyPart)
    {
        sides << Side{centroidMm, areaMm2, bodyPart};
    }
    double cg() const { return momentGmm / massG; }

    void barrowman(double &cna, double &xn) const
    {
        cna = 0;
        double moment = 0;
        for (const Lift &lift : barrowmanLifts) {
            cna += lift.cna;
            moment += lift.cna * lift.xn;
        }
        xn = moment / cna;
    }

    // The most forward CP over the roll angles of the fins (all fin sets at roll angle 0), at roll
    // angle 0 without fins.
    void ownMethod(double &cna, double &xn) const
    {
        std::set<double> angles;
        for (const FinSetLift &fins : finSets) {
            for (int i = 0; i < fins.count; ++i)
                angles.insert(i * 2 * kPi / fins.count);
        }
        if (angles.empty())
            angles.insert(0);
        xn = 1e300;
        for (double phi : angles) {
            double sum = 0;
            double moment = 0;
            for (const Lift &lift : steadyLifts) {
                sum += lift.cna;
                moment += lift.cna * lift.xn;
            }
            for (const FinSetLift &fins : finSets) {
                for (int i = 0; i < fins.count; ++i) {
                    const double slope = fins.perFin * barrowman::ownMethodFinWeight(phi, i * 2 * kPi / fins.count);
                    sum += slope;
                    moment += slope * fins.xn;
                }
            }
            if (moment / sum < xn) {
                xn = moment / sum;
                cna = sum;
            }
        }
    }

    void cutout(bool bodyPartsOnly, double &area, double &centroid) const
    {
        area = 0;
        double moment = 0;
        for (const Side &side : sides) {
            if (bodyPartsOnly && !side.bodyPart)
                continue;
            area += side.area;
            moment += side.area * side.centroid;
        }
        centroid = moment / area;
    }
};

// kg/m³ to g/mm³.
double gramsPerMm3(double density)
{
    return density * 1e-6;
}

double circle(double diameter)
{
    return kPi * diameter * diameter / 4;
}

// Simpson's rule over [a, b] in n (even) steps.
double integrate(const std::function<double(double)> &f, double a, double b, int n = 20000)
{
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        sum += f(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

double noseRadius(const Nose &nose, double x)
{
    return nose.shape == 0 ? noseref::cone(nose.dia / 2, nose.len, x)
                           : noseref::tangentOgive(nose.dia / 2, nose.len, x);
}

// The nose's side profile as the cut-out method draws it: a cone's triangle; for other shapes the
// profile sampled every L/9 (rounded to whole mm) from the base to the tip and back.
void noseSide(const Nose &nose, double &area, double &centroid)
{
    const double L = nose.len;
    QVector<QPointF> profile;
    if (nose.shape == 0) {
        profile = {{L, nose.dia / 2}, {0, 0}, {L, -nose.dia / 2}};
    } else {
        const double step = systemRound(L / 9, 0);
        for (double x = L; x > 0; x = systemRound(x - step, 4))
            profile << QPointF(x, noseRadius(nose, x));
        profile << QPointF(0, 0);
        for (double x = step; x < L; x = systemRound(x + step, 4))
            profile << QPointF(x, -noseRadius(nose, x));
        profile << QPointF(L, -noseRadius(nose, L));
        QVERIFY(profile.size() <= 30);
    }
    QPointF centre;
    area = shoelace(profile, &centre);
    centroid = centre.x();
}

// A solid nose cone with a solid shoulder; Barrowman: CNa 2 at 0.666 of a cone's length, or at
// L - V/A for other shapes (V the body's volume, A its base area).
void addNose(Tally &tally, const Nose &nose, double station)
{
    const double L = nose.len;
    const auto area = [&](double x) { return circle(2 * noseRadius(nose, x)); };
    const double volume = integrate(area, 0, L);
    const double moment = integrate([&](double x) { return x * area(x); }, 0, L);
    const double shoulder = circle(nose.shoulderOD) * nose.shoulderLen;
    const double g = gramsPerMm3(nose.density);
    tally.addMass(g * volume, station + moment / volume);
    tally.addMass(g * shoulder, station + L + nose.shoulderLen / 2);
    tally.addLift(station + (nose.shape == 0 ? kConeCPFraction * L : barrowman::noseXN(L, volume, nose.dia)),
                  barrowman::kNoseCNa);
    double sideArea = 0;
    double sideCentroid = 0;
    noseSide(nose, sideArea, sideCentroid);
    tally.addSide(station + sideCentroid, sideArea, true);
}

double tubeMass(const Tube &tube)
{
    return gramsPerMm3(tube.density) * (circle(tube.od) - circle(tube.id)) * tube.len;
}

void addTube(Tally &tally, const Tube &tube, double station)
{
    tally.addMass(tubeMass(tube), station + tube.len / 2);
}

// An outer body tube: its side is a rectangle.
void addBodyTube(Tally &tally, const Tube &tube, double station)
{
    addTube(tally, tube, station);
    tally.addSide(station + tube.len / 2, tube.od * tube.len, true);
}

// The mount at the base of its tube with its motor, which stands out by the overhang.
void addMount(Tally &tally, const Mount &mount, double station)
{
    addTube(tally, mount.tube, station);
    const Motor &m = motor(mount.motor);
    tally.addMass(m.loadedG, station + mount.tube.len - (m.len - mount.overhang) + m.len / 2);
}

// Square-edged trapezoidal fins at the base of a tube of radius R against the reference diameter
// d: N plates of the trapezoid's area, their CG and their side profile (two fins) at its centroid.
void addFins(Tally &tally, const Fins &fins, double station, double R, double d)
{
    const barrowman::Trapezoid fin{fins.root, fins.tip, fins.span, fins.sweep};
    const double area = barrowman::area(fin);
    const double centroid = station + barrowman::centroidX(fin);
    tally.addMass(fins.count * fins.thickness * area * gramsPerMm3(fins.density), centroid);
    const double xn = station + barrowman::finXN(fin);
    tally.barrowmanLifts
        << Lift{xn, barrowman::interference(R, fin.S)
                        * barrowman::finsCNa(fins.count, fin, barrowman::midChordLength(fin), d)};
    tally.finSets << FinSetLift{xn, barrowman::ownMethodFinCNa(fins.count, fin, R, d), fins.count};
    tally.addSide(centroid, 2 * area, false);
}

void addChute(Tally &tally, const Chute &chute, double tubeStation)
{
    tally.addMass(chute.massG, tubeStation + chute.xb + chute.cgMm);
}

Tally singleStage(int)
{
    using namespace single;
    Tally tally;
    const double body = kNose.len;
    const double base = body + kBody.len;
    addNose(tally, kNose, 0);
    addBodyTube(tally, kBody, body);
    addFins(tally, kFins, base - kFins.root, kBody.od / 2, kNose.dia);
    addMount(tally, kMount, base - kMount.tube.len);
    addTube(tally, kLug, body + kLugXb);
    addChute(tally, kChute, body);
    return tally;
}

Tally twoStage(int combination)
{
    using namespace twostage;
    Tally tally;
    const double d = kNose.dia;
    const double sustainer = kNose.len;
    const double sustainerBase = sustainer + kSustainer.len;
    addNose(tally, kNose, 0);
    addBodyTube(tally, kSustainer, sustainer);
    addFins(tally, kSustainerFins, sustainerBase - kSustainerFins.root, kSustainer.od / 2, d);
    addMount(tally, kSustainerMount, sustainerBase - kSustainerMount.tube.len);
    addChute(tally, kChute, sustainer);
    if (combination == 2) {
        const double boosterBase = sustainerBase + kBooster.len;
        addBodyTube(tally, kBooster, sustainerBase);
        addFins(tally, kBoosterFins, boosterBase - kBoosterFins.root, kBooster.od / 2, d);
        addMount(tally, kBoosterMount, boosterBase - kBoosterMount.tube.len);
        // A solid cone frustum of end radii a (front) and b over h: its centroid lies
        // h (a² + 2ab + 3b²) / 4 (a² + ab + b²) behind its front.
        const double a = kBoattailFront / 2;
        const double b = kBoattailRear / 2;
        const double h = kBoattailLen;
        const double volume = kPi * h / 3 * (a * a + a * b + b * b);
        const double centroid = h * (a * a + 2 * a * b + 3 * b * b) / (4 * (a * a + a * b + b * b));
        tally.addMass(gramsPerMm3(kBalsa) * volume, boosterBase + centroid);
        tally.addLift(boosterBase + barrowman::transitionXN(kBoattailFront, kBoattailRear, h),
                      barrowman::transitionCNa(kBoattailFront, kBoattailRear, d));
        // Its side: a trapezoid of the two diameters, its centroid h (F + 2R) / 3 (F + R) behind its front.
        tally.addSide(boosterBase + h * (2 * a + 4 * b) / (3 * (2 * a + 2 * b)), (2 * a + 2 * b) / 2 * h, true);
    }
    return tally;
}

Tally threeStage(int combination)
{
    using namespace threestage;
    Tally tally;
    const double d = kNose.dia;
    const double sustainer = kNose.len;
    const double middle = sustainer + kSustainer.len;
    addNose(tally, kNose, 0);
    addBodyTube(tally, kSustainer, sustainer);
    addMount(tally, kSustainerMount, middle - kSustainerMount.tube.len);
    addChute(tally, kChute, sustainer);
    // The ring tail: struts from the body to the ring's outer surface, as long as the ring.
    const double ringStation = middle - kRing.len;
    const double strutSpan = kRing.od / 2 - kSustainer.od / 2;
    addTube(tally, kRing, ringStation);
    tally.addMass(kStruts * kStrutThickness * kRing.len * strutSpan * gramsPerMm3(kStrutDensity),
                  ringStation + kRing.len / 2);
    // The ring-tail model over the sustainer's length, with the cone's 2 at 0.666 of its length.
    const double stageLen = middle;
    const double ratio = std::clamp(kRing.od / d, 1.5, 8.0);
    double ringCNa = 0;
    double ringXN = 0;
    ringtailtable::model(ratio, stageLen / (kRing.len + stageLen), ringStation, barrowman::kNoseCNa,
                         kConeCPFraction * kNose.len, ringCNa, ringXN);
    tally.addLift(ringXN, ringCNa);
    if (combination >= 2) {
        const double bottom = middle + kMiddle.len;
        addBodyTube(tally, kMiddle, middle);
        addFins(tally, kMiddleFins, bottom - kMiddleFins.root, kMiddle.od / 2, d);
        // The pod's contents end to end from its front; its tube holds a motor and lies inside the pod.
        const double pod = middle + kPodXb;
        addNose(tally, kPodNose, pod);
        addMount(tally, {kPodTube, kPodOverhang, kPodMotor}, pod + kPodNose.len);
    }
    if (combination == 3) {
        const double end = middle + kMiddle.len + kBottom.len;
        addBodyTube(tally, kBottom, middle + kMiddle.len);
        addFins(tally, kBottomFins, end - kBottomFins.root, kBottom.od / 2, d);
        addMount(tally, kBottomMount, end - kBottomMount.tube.len);
    }
    return tally;
}

Tally tubeFins(int)
{
    using namespace tubefins;
    Tally tally;
    const double body = kNose.len;
    const double base = body + kBody.len;
    addNose(tally, kNose, 0);
    addBodyTube(tally, kBody, body);
    const double station = base - kTube.len;
    for (int i = 0; i < kTubeCount; ++i)
        addTube(tally, kTube, station);
    // The equivalent fin set: tubes of length L as fins of root and tip L, span S = 1.18 OD swept
    // forward by S, whose mid-chord term is the span, and half the body interference.
    const double S = 1.18 * kTube.od;
    const barrowman::Trapezoid fin{kTube.len, kTube.len, S, -S};
    tally.addLift(station + barrowman::finXN(fin), barrowman::interference(kBody.od / 2, S, 0.5)
                                                       * barrowman::finsCNa(kTubeCount, fin, S, kNose.dia));
    addMount(tally, kMount, base - kMount.tube.len);
    addChute(tally, kChute, body);
    return tally;
}

// The equivalent trapezoid of a free-form fin plan by the centroid construction: the plan's
// centroid C and its mean chord c over 101 lines from the root to the tip; the tip chord lies
// between the lines from the root's leading edge through C less c/2 and from its trailing edge
// through C plus c/2; the tip's middle on the line from the root's middle through C. The mean
// quarter-chord point of those lines is the own method's centre of pressure.
struct EquivalentTrapezoid
{
    double root;
    double tip;
    double span;
    double sweep;
    double averageChord;
    double quarterChord;
    double area;
    double centroidX;
};

EquivalentTrapezoid equivalentTrapezoid(const QVector<QPointF> &plan)
{
    EquivalentTrapezoid result{};
    QPointF centroid;
    result.area = shoelace(plan, &centroid);
    result.centroidX = centroid.x();
    const double centroidY = centroid.y();
    const double S = std::max_element(plan.begin(), plan.end(), [](const QPointF &a, const QPointF &b) {
                         return a.y() < b.y();
                     })->y();
    // Where each line y crosses the edges from the first point to the last (not the closing one).
    double chords = 0;
    double quarters = 0;
    int lines = 0;
    for (int k = 0; k <= 100; ++k) {
        const double y = k * S / 100;
        QVector<double> xs;
        for (int i = 0; i + 1 < plan.size(); ++i) {
            const QPointF &a = plan[i];
            const QPointF &b = plan[i + 1];
            if (a.y() != b.y() && std::min(a.y(), b.y()) <= y && y <= std::max(a.y(), b.y()))
                xs << a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
        }
        if (xs.size() < 2)
            continue;
        const double front = *std::min_element(xs.begin(), xs.end());
        const double chord = *std::max_element(xs.begin(), xs.end()) - front;
        chords += chord;
        quarters += front + chord / 4;
        ++lines;
    }
    result.averageChord = systemRound(chords / lines, 2);
    result.quarterChord = systemRound(quarters / lines, 3);
    const double root = plan.first().x();
    const auto atTip = [&](double fromX, double throughX) { return fromX + S * (throughX - fromX) / centroidY; };
    const double front = atTip(0, result.centroidX - result.averageChord / 2);
    const double rear = atTip(root, result.centroidX + result.averageChord / 2);
    const double tip = std::fabs(rear - front);
    result.root = systemRound(root, 2);
    result.tip = systemRound(tip, 2);
    result.span = systemRound(S, 2);
    result.sweep = systemRound(atTip(root / 2, result.centroidX) - tip / 2, 2);
    return result;
}

EquivalentTrapezoid customFinsTrapezoid()
{
    QVector<QPointF> plan;
    for (const auto &point : customfins::kPoints)
        plan << QPointF(point[0], point[1]);
    return equivalentTrapezoid(plan);
}

Tally customFins(int)
{
    using namespace customfins;
    Tally tally;
    const double body = kNose.len;
    const double base = body + kBody.len;
    addNose(tally, kNose, 0);
    addBodyTube(tally, kBody, body);
    const double station = base - kPoints[0][0];
    const EquivalentTrapezoid plan = customFinsTrapezoid();
    const double tabArea = kTabLength * kTabDepth;
    const double tabCentroid = kTabOffset + kTabLength / 2;
    const double g = gramsPerMm3(kDensity);
    tally.addMass(kFinCount * kThickness * plan.area * g, station + plan.centroidX);
    tally.addMass(kFinCount * kThickness * tabArea * g, station + tabCentroid);
    // Barrowman's trapezoid rule on the equivalent trapezoid; the own method at the mean quarter
    // chord, with the plan's span and area; the side profile at the fin's CG, tab included.
    const double R = kBody.od / 2;
    const double d = kNose.dia;
    const barrowman::Trapezoid fin{plan.root, plan.tip, plan.span, plan.sweep};
    const double Lf = barrowman::midChordLength(fin);
    tally.barrowmanLifts << Lift{station + barrowman::finXN(fin),
                                 barrowman::interference(R, fin.S) * barrowman::finsCNa(kFinCount, fin, Lf, d)};
    tally.finSets << FinSetLift{station + plan.quarterChord,
                                barrowman::ownMethodFinCNa(kFinCount, fin.S, plan.area, Lf, R, d), kFinCount};
    tally.addSide(station + (plan.area * plan.centroidX + tabArea * tabCentroid) / (plan.area + tabArea),
                  2 * plan.area, false);
    addMount(tally, kMount, base - kMount.tube.len);
    addChute(tally, kChute, body);
    return tally;
}

Tally clusterOfThree(int)
{
    using namespace cluster;
    Tally tally;
    const double body = kNose.len;
    const double base = body + kBody.len;
    addNose(tally, kNose, 0);
    addBodyTube(tally, kBody, body);
    addFins(tally, kFins, base - kFins.root, kBody.od / 2, kNose.dia);
    for (int i = 0; i < 3; ++i)
        addMount(tally, {kMountTube, kOverhang, kMotor}, base - kMountTube.len);
    // Each ring fills the body's bore less a hole for each mount.
    const double face = circle(kBody.id) - 3 * circle(kMountTube.od);
    for (double front : {body + kFrontRingXb, base - kRingLen - kRearRingXbFromBase})
        tally.addMass(face * kRingLen * gramsPerMm3(kRingDensity), front + kRingLen / 2);
    addChute(tally, kChute, body);
    return tally;
}

using Expected = Tally (*)(int combination);

const Design *designNamed(const QString &fileName)
{
    for (const Design &design : designs()) {
        if (fileName == QLatin1String(design.fileName))
            return &design;
    }
    return nullptr;
}

CBodyTube *tubeNamed(const CRocketPartList &parts, const QString &name)
{
    return parttree::findNamed<CBodyTube>(parts, name);
}

} // namespace

class TestReferenceDesigns : public QObject
{
    Q_OBJECT

    std::unique_ptr<CDesignSettings> m_global;

    // Opens the committed design and loads its mounts with their motors from the motor file.
    void openWithMotors(COrvexDoc &document, const QString &fileName)
    {
        QString errorText;
        QCOMPARE(document.openFile(dataFolder() + "/" + fileName, errorText), QzanResult::Ok);
        CRocket &rocket = document.rocket();
        for (const Loadout &loadout : designNamed(fileName)->loadouts) {
            CBodyTube *mount = nullptr;
            for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
                mount = mount ? mount : tubeNamed(*list, QLatin1String(loadout.mountName));
            QVERIFY2(mount, loadout.mountName);
            const CEngine *motor = nullptr;
            for (const CEngine *entry : m_global->engineDatabase()->engines())
                motor = entry->code() == QLatin1String(loadout.motor) ? entry : motor;
            QVERIFY(motor);
            CEngineSet set;
            set.setEngineCode(motor->code());
            set.setEngineManufacturer(motor->manufacturer());
            set.setOverhang(mount->engineOverhang());
            mount->applyLoadout(set);
            QVERIFY(mount->hasMotor());
        }
        rocket.setRecalculate(true);
    }

private slots:
    void initTestCase()
    {
        // The designs are the program's own: their own-method coefficients come from the
        // simulation's coefficient server.
        CCoefficientServer::setFactory(
            []() -> std::unique_ptr<CCoefficientServer> { return std::make_unique<CSimulationAeroServer>(); });
        m_global = std::make_unique<CDesignSettings>();
        m_global->setEngineDatabase(std::make_unique<CEngineDatabase>());
        m_global->engineDatabase()->setFileName(dataFolder() + "/reference_motors.eng");
        QVERIFY2(m_global->engineDatabase()->load(false), qPrintable(m_global->engineDatabase()->lastError()));
        QCOMPARE(m_global->engineDatabase()->engines().size(), 3);
    }

    void cleanupTestCase()
    {
        m_global.reset();
        CCoefficientServer::setFactory(nullptr);
    }

    void motorsOfTheDesigns()
    {
        // The sizes the checks use are those of the motor file; its maker "Orvex_Test" reads with a
        // blank for the underscore.
        for (const Motor &expected : kMotors) {
            CEngine found;
            QVERIFY2(m_global->engineDatabase()->findEngine(expected.code, QStringLiteral("Orvex Test"), found),
                     expected.code);
            QCOMPARE(found.manufacturer(), QString("Orvex Test"));
            QCOMPARE(found.lengthIn(), expected.len);
            QCOMPARE(found.propellantMassIn(), expected.propellantG);
            QCOMPARE(found.initialMassIn(), expected.loadedG);
        }
    }

    void generatorWritesTheCommittedFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const Design &design : designs())
            QTest::newRow(design.fileName) << QString::fromLatin1(design.fileName);
    }
    void generatorWritesTheCommittedFiles()
    {
        // The committed files are what the generator writes; with ORVEX_WRITE_REFERENCE_DESIGNS set
        // it writes them anew into tests/data/designs and checks nothing.
        QFETCH(QString, fileName);
        const Design *design = designNamed(fileName);
        COrvexDoc document;
        design->build(document.rocket());
        const QString committed = dataFolder() + "/" + fileName;
        QString errorText;
        if (qEnvironmentVariableIsSet("ORVEX_WRITE_REFERENCE_DESIGNS")) {
            QCOMPARE(document.saveFile(committed, errorText), QzanResult::Ok);
            QSKIP("written anew");
        }
        const QString path = orvextest::scratchDir("generated") + "/" + fileName;
        QCOMPARE(document.saveFile(path, errorText), QzanResult::Ok);
        QCOMPARE(orvextest::fileBytes(path), orvextest::fileBytes(committed));
    }

    void designsLoadAndSaveAgain_data() { generatorWritesTheCommittedFiles_data(); }
    void designsLoadAndSaveAgain()
    {
        QFETCH(QString, fileName);
        const QString committed = dataFolder() + "/" + fileName;
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(committed, errorText), QzanResult::Ok);
        QCOMPARE(document.rocket().fileName(), committed);
        const QString again = orvextest::scratchDir("saved-again") + "/" + fileName;
        QCOMPARE(document.saveFile(again, errorText), QzanResult::Ok);
        QCOMPARE(orvextest::fileBytes(again), orvextest::fileBytes(committed));
    }

    // Scaling a design gives exactly the figures of the design whose parts were each scaled, then
    // recalculated over and over until nothing moves (twice): every mass, CG and station, and each
    // stage combination's mass, CG and CP, in the designs with a pod, a ring tail and rings that
    // size themselves.
    void scalingGivesTheFiguresOfTheScaledPartsRecalculated_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<double>("factor");
        for (const Design &design : designs()) {
            for (const double factor : {2.0, 0.37})
                QTest::addRow("%s by %g", design.fileName, factor) << QString::fromLatin1(design.fileName) << factor;
        }
    }
    void scalingGivesTheFiguresOfTheScaledPartsRecalculated()
    {
        QFETCH(QString, fileName);
        QFETCH(double, factor);
        COrvexDoc document;
        openWithMotors(document, fileName);
        CRocket &scaled = document.rocket();
        scaled.setRecalculate(true);
        scaled.RecalculateData();
        std::unique_ptr<CRocket> settled(scaled.cloneAndUpdate(UpdateStep::AssignOwner));
        const auto partsOf = [](CRocket &rocket) {
            QList<CRocketPart *> parts;
            for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
                parttree::forEach(*list, [&parts](CRocketPart *part) { parts << part; });
            return parts;
        };
        for (CRocketPart *part : partsOf(*settled))
            part->scaleBy(factor);
        settled->updateParts(UpdateStep::Recalculate);
        settled->updateParts(UpdateStep::Recalculate);

        scaled.scaleDesign(factor);
        // As the refresh after the command recalculates it.
        scaled.RecalculateData();
        const QList<CRocketPart *> parts = partsOf(scaled);
        const QList<CRocketPart *> expected = partsOf(*settled);
        QCOMPARE(parts.size(), expected.size());
        for (int i = 0; i < parts.size(); ++i) {
            const QString name = parts[i]->name();
            QVERIFY2(parts[i]->calcMass() == expected[i]->calcMass(), qPrintable(name));
            QVERIFY2(parts[i]->calcCG() == expected[i]->calcCG(), qPrintable(name));
            QVERIFY2(parts[i]->station() == expected[i]->station(), qPrintable(name));
        }
        for (int stages = 1; stages <= scaled.stageCount(); ++stages) {
            QVERIFY2(scaled.calculatedMass(stages) == settled->calculatedMass(stages), qPrintable(QString::number(stages)));
            QVERIFY2(scaled.calculatedCG(stages) == settled->calculatedCG(stages), qPrintable(QString::number(stages)));
            QVERIFY2(scaled.barrowmanXN(stages) == settled->barrowmanXN(stages), qPrintable(QString::number(stages)));
            QVERIFY2(scaled.orvexXN(stages) == settled->orvexXN(stages), qPrintable(QString::number(stages)));
            QVERIFY2(scaled.orvexCNa(stages) == settled->orvexCNa(stages), qPrintable(QString::number(stages)));
            QVERIFY2(scaled.cutoutCPLocation(stages) == settled->cutoutCPLocation(stages), qPrintable(QString::number(stages)));
        }
    }

    void freeFormFinsTakeTheCentroidConstruction()
    {
        // The plan from (100, 0) over (90, 40), (70, 60) and (40, 60) to (0, 0): mean chord 69.95,
        // mean quarter chord 37.4875 (37.488 as the system rounds), tip chord 28.56, sweep 46.4745
        // (46.48 as the system rounds).
        COrvexDoc document;
        openWithMotors(document, QStringLiteral("custom_fins_tab.rkt"));
        auto *fins = dynamic_cast<CCustomFinSet *>(document.rocket().stage3Parts()[1]->attachedParts()[0]);
        QVERIFY(fins);
        const EquivalentTrapezoid expected = customFinsTrapezoid();
        QCOMPARE(expected.averageChord, 69.95);
        QCOMPARE(expected.tip, 28.56);
        QCOMPARE(expected.sweep, 46.48);
        QCOMPARE(fins->rootChord(), expected.root);
        QCOMPARE(fins->semiSpan(), expected.span);
        QCOMPARE(fins->tipChord(), expected.tip);
        QCOMPARE(fins->sweepDistance(), expected.sweep);
        QCOMPARE(fins->averageChord(), expected.averageChord);
        QCOMPARE(fins->quarterChord(), expected.quarterChord);
        QVERIFY_RELATIVE(fins->singleFinArea(), expected.area, 1e-12);
    }

    void designsCompute_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("combination");
        QTest::addColumn<void *>("expected");
        const auto row = [](const char *file, int combination, Expected expected) {
            QTest::addRow("%s, combination %d", file, combination)
                << QString::fromLatin1(file) << combination << reinterpret_cast<void *>(expected);
        };
        row("single_stage_three_fins.rkt", 1, &singleStage);
        row("two_stage_boattail.rkt", 1, &twoStage);
        row("two_stage_boattail.rkt", 2, &twoStage);
        row("three_stage_pod_ring_tail.rkt", 1, &threeStage);
        row("three_stage_pod_ring_tail.rkt", 2, &threeStage);
        row("three_stage_pod_ring_tail.rkt", 3, &threeStage);
        row("tube_fins.rkt", 1, &tubeFins);
        row("custom_fins_tab.rkt", 1, &customFins);
        row("cluster_mount.rkt", 1, &clusterOfThree);
    }
    void designsCompute()
    {
        QFETCH(QString, fileName);
        QFETCH(int, combination);
        QFETCH(void *, expected);
        COrvexDoc document;
        openWithMotors(document, fileName);
        if (QTest::currentTestFailed())
            return;
        CRocket &rocket = document.rocket();
        const Tally tally = reinterpret_cast<Expected>(expected)(combination);
        double barrowmanCNa = 0;
        double barrowmanXN = 0;
        tally.barrowman(barrowmanCNa, barrowmanXN);
        double ownCNa = 0;
        double ownXN = 0;
        tally.ownMethod(ownCNa, ownXN);
        double bodyArea = 0;
        double bodyCentroid = 0;
        tally.cutout(true, bodyArea, bodyCentroid);

        // The program sums an ogive nose in 1000 slices where the tally integrates it (1e-7 of the
        // mass, 1e-5 mm), and draws a transition's side to meet its small end within 0.001 mm (the
        // boattail: 1.2e-6 of the mass, 2.4e-6 of the slope, 0.0004 mm); all else agrees to rounding.
        QVERIFY_RELATIVE(rocket.calculatedMass(combination), tally.massG, 2e-6, "mass");
        QVERIFY_ABSOLUTE(rocket.calculatedCG(combination), tally.cg(), 0.001, "CG");
        QVERIFY_RELATIVE(rocket.barrowmanCNa(combination), barrowmanCNa, 5e-6, "Barrowman CNa");
        QVERIFY_ABSOLUTE(rocket.barrowmanXN(combination), barrowmanXN, 0.001, "Barrowman XN");
        QVERIFY_RELATIVE(rocket.orvexCNa(combination), ownCNa, 5e-6, "own CNa");
        QVERIFY_ABSOLUTE(rocket.orvexXN(combination), ownXN, 0.001, "own XN");
        // At 90 degrees the coefficient server gives the own-method slope per radian of π/2, and its
        // CP in calibres of the reference diameter rounded to 0.001.
        const double calibre = rocket.staticMarginReferenceDiameter(LengthUnit::Millimeter);
        QVERIFY_RELATIVE(rocket.orvexCNa90(combination), ownCNa / (M_PI / 2), 5e-6, "own CNa at 90 degrees");
        QVERIFY_ABSOLUTE(rocket.orvexXN90(combination), ownXN, 0.0005 * calibre + 0.001, "own XN at 90 degrees");
        // The design shows the own method: the cut-out takes the body parts only.
        QCOMPARE(rocket.cpCalcFlags(), int32_t(CPMethod::Orvex));
        QVERIFY_RELATIVE(rocket.cutoutArea(combination), bodyArea, 1e-12, "body side area");
        QVERIFY_ABSOLUTE(rocket.cutoutCPLocation(combination), bodyCentroid, 1e-9, "body side centroid");

        // Shown by the cut-out method, every aerodynamic part's side counts, two fins of each set.
        double area = 0;
        double centroid = 0;
        tally.cutout(false, area, centroid);
        rocket.setCpCalcFlags(CPMethod::Cutout);
        rocket.setRecalculate(true);
        QVERIFY_RELATIVE(rocket.cutoutArea(combination), area, 1e-12, "side area");
        QVERIFY_ABSOLUTE(rocket.cutoutCPLocation(combination), centroid, 1e-9, "side centroid");
    }
};

ORVEX_TEST(TestReferenceDesigns)
#include "tst_ReferenceDesigns.moc"
