#include "ReferenceDesigns.h"
#include "common/RingTailTable.h"
#include "common/TestMain.h"
#include "components/CCustomFinSet.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/COrvexDoc.h"
#include "motors/CEngineDatabase.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <functional>

using namespace referencedesigns;

namespace {

// What a stage combination of a design weighs and where its CG and Barrowman CP lie (mm from the
// nose tip), summed part by part from the design's sizes with the textbook formulas.
struct Tally
{
    double massG = 0;
    double momentGmm = 0;
    double cna = 0;
    double cnaMomentMm = 0;

    void addMass(double grams, double cgMm)
    {
        massG += grams;
        momentGmm += grams * cgMm;
    }
    void addLift(double slope, double xnMm)
    {
        cna += slope;
        cnaMomentMm += slope * xnMm;
    }
    double cg() const { return momentGmm / massG; }
    double xn() const { return cnaMomentMm / cna; }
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

// A solid nose cone with a solid shoulder; Barrowman: CNa 2 at 2/3 of a cone's length, or at
// L - V/A for other shapes (V the body's volume, A its base area).
void addNose(Tally &tally, const Nose &nose, double station)
{
    const double L = nose.len;
    const double R = nose.dia / 2;
    double volume = 0;
    double moment = 0;
    if (nose.shape == 0) {
        volume = kPi * R * R * L / 3;
        moment = volume * 3 * L / 4;
    } else {
        // Tangent ogive: radius rho = (R² + L²) / 2R, its centre R - rho off the axis.
        const double rho = (R * R + L * L) / (2 * R);
        const auto area = [&](double x) {
            const double r = std::sqrt(rho * rho - (L - x) * (L - x)) + R - rho;
            return kPi * r * r;
        };
        volume = integrate(area, 0, L);
        moment = integrate([&](double x) { return x * area(x); }, 0, L);
    }
    const double shoulder = circle(nose.shoulderOD) * nose.shoulderLen;
    const double g = gramsPerMm3(nose.density);
    tally.addMass(g * volume, station + moment / volume);
    tally.addMass(g * shoulder, station + L + nose.shoulderLen / 2);
    tally.addLift(2, station + (nose.shape == 0 ? 2 * L / 3 : L - volume / circle(nose.dia)));
}

void addTube(Tally &tally, const Tube &tube, double station)
{
    const double volume = (circle(tube.od) - circle(tube.id)) * tube.len;
    tally.addMass(gramsPerMm3(tube.density) * volume, station + tube.len / 2);
}

// The mount at the base of its tube with its motor, which stands out by the overhang.
void addMount(Tally &tally, const Mount &mount, double station)
{
    addTube(tally, mount.tube, station);
    const Motor &m = motor(mount.motor);
    tally.addMass(m.loadedG, station + mount.tube.len - (m.len - mount.overhang) + m.len / 2);
}

// Barrowman's fin equations: N trapezoidal fins of root Cr, tip Ct, span S, leading-edge sweep Xs,
// on a body of radius R, against the reference diameter d.
void addFinLift(Tally &tally, int N, double Cr, double Ct, double S, double Xs, double R, double d, double station)
{
    const double midChord = std::sqrt(S * S + std::pow(Xs + Ct / 2 - Cr / 2, 2));
    const double K = 1 + R / (S + R);
    const double cna = K * 4 * N * std::pow(S / d, 2) / (1 + std::sqrt(1 + std::pow(2 * midChord / (Cr + Ct), 2)));
    const double xn = Xs * (Cr + 2 * Ct) / (3 * (Cr + Ct)) + ((Cr + Ct) - Cr * Ct / (Cr + Ct)) / 6;
    tally.addLift(cna, station + xn);
}

// Square-edged fins: N plates of the trapezoid's area, their CG at its centroid.
void addFins(Tally &tally, const Fins &fins, double station, double R, double d)
{
    const double Cr = fins.root;
    const double Ct = fins.tip;
    const double area = (Cr + Ct) / 2 * fins.span;
    const double centroid = (Cr * Cr + Cr * Ct + Ct * Ct + fins.sweep * (Cr + 2 * Ct)) / (3 * (Cr + Ct));
    tally.addMass(fins.count * fins.thickness * area * gramsPerMm3(fins.density), station + centroid);
    addFinLift(tally, fins.count, Cr, Ct, fins.span, fins.sweep, R, d, station);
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
    addTube(tally, kBody, body);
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
    addTube(tally, kSustainer, sustainer);
    addFins(tally, kSustainerFins, sustainerBase - kSustainerFins.root, kSustainer.od / 2, d);
    addMount(tally, kSustainerMount, sustainerBase - kSustainerMount.tube.len);
    addChute(tally, kChute, sustainer);
    if (combination == 2) {
        const double boosterBase = sustainerBase + kBooster.len;
        addTube(tally, kBooster, sustainerBase);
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
        // Barrowman's conical transition: CNa 2 ((dr/d)² - (df/d)²), negative as it narrows.
        const double ratio = kBoattailFront / kBoattailRear;
        tally.addLift(2 * (std::pow(kBoattailRear / d, 2) - std::pow(kBoattailFront / d, 2)),
                      boosterBase + h / 3 * (1 + (1 - ratio) / (1 - ratio * ratio)));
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
    addTube(tally, kSustainer, sustainer);
    addMount(tally, kSustainerMount, middle - kSustainerMount.tube.len);
    addChute(tally, kChute, sustainer);
    // The ring tail: struts from the body to the ring's outer surface, as long as the ring.
    const double ringStation = middle - kRing.len;
    const double strutSpan = kRing.od / 2 - kSustainer.od / 2;
    addTube(tally, kRing, ringStation);
    tally.addMass(kStruts * kStrutThickness * kRing.len * strutSpan * gramsPerMm3(kStrutDensity),
                  ringStation + kRing.len / 2);
    // The ring-tail model over the sustainer's length, with the cone's 2 at 2/3 of its length.
    const double stageLen = middle;
    const double ratio = std::clamp(kRing.od / d, 1.5, 8.0);
    double ringCNa = 0;
    double ringXN = 0;
    ringtailtable::model(ratio, stageLen / (kRing.len + stageLen), ringStation, 2, 2 * kNose.len / 3, ringCNa, ringXN);
    tally.addLift(ringCNa, ringXN);
    if (combination >= 2) {
        const double bottom = middle + kMiddle.len;
        addTube(tally, kMiddle, middle);
        addFins(tally, kMiddleFins, bottom - kMiddleFins.root, kMiddle.od / 2, d);
        // The pod's contents end to end from its front.
        const double pod = middle + kPodXb;
        addNose(tally, kPodNose, pod);
        addMount(tally, {kPodTube, kPodOverhang, kPodMotor}, pod + kPodNose.len);
    }
    if (combination == 3) {
        const double end = middle + kMiddle.len + kBottom.len;
        addTube(tally, kBottom, middle + kMiddle.len);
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
    addTube(tally, kBody, body);
    const double station = base - kTube.len;
    for (int i = 0; i < kTubeCount; ++i)
        addTube(tally, kTube, station);
    // The equivalent fin set: tubes of length L as fins of root and tip L, span S = 1.18 OD
    // swept forward by S, whose mid-chord term is the span, and half the body interference.
    const double L = kTube.len;
    const double S = 1.18 * kTube.od;
    const double R = kBody.od / 2;
    const double d = kNose.dia;
    const double K = 1 + R / (2 * (R + S));
    tally.addLift(4 * kTubeCount * std::pow(S / d, 2) / (1 + std::sqrt(1 + std::pow(2 * S / (2 * L), 2))) * K,
                  station - S / 2 + L / 4);
    addMount(tally, kMount, base - kMount.tube.len);
    addChute(tally, kChute, body);
    return tally;
}

// The plan's area and centroid x by the shoelace formula.
void planAreaAndCentroid(double &area, double &centroidX)
{
    using customfins::kPoints;
    const int n = static_cast<int>(std::size(kPoints));
    double twiceArea = 0;
    double moment = 0;
    for (int i = 0; i < n; ++i) {
        const double *p = kPoints[i];
        const double *q = kPoints[(i + 1) % n];
        const double cross = p[0] * q[1] - q[0] * p[1];
        twiceArea += cross;
        moment += (p[0] + q[0]) * cross;
    }
    area = std::fabs(twiceArea) / 2;
    centroidX = moment / (3 * twiceArea);
}

Tally customFins(int)
{
    using namespace customfins;
    Tally tally;
    const double body = kNose.len;
    const double base = body + kBody.len;
    addNose(tally, kNose, 0);
    addTube(tally, kBody, body);
    const double station = base - kPoints[0][0];
    double area = 0;
    double centroid = 0;
    planAreaAndCentroid(area, centroid);
    const double tabArea = kTabLength * kTabDepth;
    const double g = gramsPerMm3(kDensity);
    tally.addMass(kFinCount * kThickness * area * g, station + centroid);
    tally.addMass(kFinCount * kThickness * tabArea * g, station + kTabOffset + kTabLength / 2);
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
    addTube(tally, kBody, body);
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

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    for (CRocketPart *part : parts) {
        auto *tube = dynamic_cast<CBodyTube *>(part);
        if (tube && tube->name() == name)
            return tube;
        if (CBodyTube *found = tubeNamed(part->attachedParts(), name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestReferenceDesigns : public QObject
{
    Q_OBJECT

    std::unique_ptr<CDesignSettings> m_global;

private slots:
    void initTestCase()
    {
        m_global = std::make_unique<CDesignSettings>();
        m_global->engineDatabase = std::make_unique<CEngineDatabase>();
        m_global->engineDatabase->setFileName(dataFolder() + "/reference_motors.eng");
        QVERIFY2(m_global->engineDatabase->load(false), qPrintable(m_global->engineDatabase->lastError()));
        QCOMPARE(m_global->engineDatabase->engines().size(), 3);
    }

    void cleanupTestCase() { m_global.reset(); }

    void motorsOfTheDesigns()
    {
        // The sizes the checks use are those of the motor file.
        for (const Motor &expected : kMotors) {
            CEngine found;
            QVERIFY(m_global->engineDatabase->findEngine(expected.code, QStringLiteral("Orvex Test"), found)
                    || m_global->engineDatabase->findEngine(expected.code, QStringLiteral("Orvex_Test"), found));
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
        // With ORVEX_WRITE_REFERENCE_DESIGNS set the files are written anew into tests/data/designs.
        QFETCH(QString, fileName);
        const Design *design = designNamed(fileName);
        COrvexDoc document;
        design->build(document.rocket());
        const QString committed = dataFolder() + "/" + fileName;
        const bool regenerate = qEnvironmentVariableIsSet("ORVEX_WRITE_REFERENCE_DESIGNS");
        const QString path = regenerate ? committed : orvextest::scratchDir("generated") + "/" + fileName;
        QString errorText;
        QCOMPARE(document.saveFile(path, errorText), QzanResult::Ok);
        QCOMPARE(fileBytes(path), fileBytes(committed));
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
        QCOMPARE(fileBytes(again), fileBytes(committed));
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
        QString errorText;
        QCOMPARE(document.openFile(dataFolder() + "/" + fileName, errorText), QzanResult::Ok);
        CRocket &rocket = document.rocket();
        // The motors of the design's mounts, from the motor file.
        for (const Loadout &loadout : designNamed(fileName)->loadouts) {
            CBodyTube *mount = nullptr;
            for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
                mount = mount ? mount : tubeNamed(*list, QLatin1String(loadout.mountName));
            QVERIFY2(mount, loadout.mountName);
            const CEngine *motor = nullptr;
            for (const CEngine *entry : m_global->engineDatabase->engines())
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

        Tally tally = reinterpret_cast<Expected>(expected)(combination);
        if (fileName == QLatin1String("custom_fins_tab.rkt")) {
            // The free-form fins' lift is that of their equivalent trapezoid: the plan's root and
            // height, chords and sweep close to the plan's.
            auto *fins = dynamic_cast<CCustomFinSet *>(rocket.stage3Parts()[1]->attachedParts()[0]);
            QVERIFY(fins);
            QCOMPARE(fins->rootChord(), 100.0);
            QCOMPARE(fins->semiSpan(), 60.0);
            QVERIFY(std::fabs(fins->tipChord() - 30) < 10);
            QVERIFY(std::fabs(fins->sweepDistance() - 40) < 15);
            addFinLift(tally, customfins::kFinCount, fins->rootChord(), fins->tipChord(), fins->semiSpan(),
                       fins->sweepDistance(), customfins::kBody.od / 2, customfins::kNose.dia, fins->station());
        }

        const double massG = rocket.calculatedMass(combination);
        const double cgMm = rocket.calculatedCG(combination);
        const double cna = rocket.barrowmanCNa(combination);
        const double xnMm = rocket.barrowmanXN(combination);
        const QString report = QString("mass %1 / %2 g, CG %3 / %4 mm, CNa %5 / %6, XN %7 / %8 mm")
                                   .arg(massG, 0, 'f', 6)
                                   .arg(tally.massG, 0, 'f', 6)
                                   .arg(cgMm, 0, 'f', 4)
                                   .arg(tally.cg(), 0, 'f', 4)
                                   .arg(cna, 0, 'f', 6)
                                   .arg(tally.cna, 0, 'f', 6)
                                   .arg(xnMm, 0, 'f', 4)
                                   .arg(tally.xn(), 0, 'f', 4);
        qInfo().noquote() << report;
        // The program sums noses in 1000 slices, draws a transition's side to meet its small end within
        // 0.001 mm and puts a cone's CP at 0.666 of its length: masses and slopes agree within 1e-5,
        // the CG within 0.01 mm and the CP within 0.03 mm.
        QVERIFY2(std::fabs(massG - tally.massG) < 1e-5 * tally.massG, qPrintable(report));
        QVERIFY2(std::fabs(cgMm - tally.cg()) < 0.01, qPrintable(report));
        QVERIFY2(std::fabs(cna - tally.cna) < 1e-5 * std::fabs(tally.cna), qPrintable(report));
        QVERIFY2(std::fabs(xnMm - tally.xn()) < 0.03, qPrintable(report));
    }
};

ORVEX_TEST(TestReferenceDesigns)
#include "tst_ReferenceDesigns.moc"
