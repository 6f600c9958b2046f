/*
 * Checks CRingTail, a fin set whose struts carry a ring, from its elements and derived strut shape
 * to mass, centre of pressure, XML and the parts database. TailedRocket supplies the nose and tube
 * the ring is measured against and recalculates in its constructor, so values that bear on mass or
 * shape are set on the ring beforehand. Sizes and stations are in millimetres, masses in grams,
 * stored centres of pressure in metres. Several expected centres of pressure come from
 * ringtailtable::model() itself and so test the inputs fed to it; tableAtTheSecondColumn() checks
 * the figures independently.
 */
#include "common/NumericCheck.h"
#include "model/CDesignSettings.h"
#include "common/ObjectXml.h"
#include "common/RingTailTable.h"
#include "common/TestMain.h"
#include "components/CNoseCone.h"
#include "components/CRingTail.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"

#include <QFile>
#include <QTest>

#include <cmath>

namespace {

// Three struts of 2 mm are fixed here because the expected masses and areas count on them.
CRingTail *ringTail(double od, double id, double len)
{
    auto *tail = new CRingTail;
    tail->setOD(od);
    tail->setID(id);
    tail->setLen(len);
    tail->setFinCount(3);
    tail->setThickness(2);
    return tail;
}

// A conical nose (length 100, base noseDia) and a 40 x 300 tube carrying the ring tail at its base;
// the rocket has recalculated.
struct TailedRocket
{
    CRocket rocket;
    CNoseCone *nose = new CNoseCone;
    CBodyTube *tube = new CBodyTube;
    CRingTail *tail;

    explicit TailedRocket(CRingTail *ring, double noseDia = 40) : tail(ring)
    {
        nose->setLen(100);
        nose->setBaseDia(noseDia);
        tube->setOD(40);
        tube->setID(39);
        tube->setLen(300);
        rocket.stage3Parts() << nose << tube;
        // With the offset left at 0, the ring's rear edge sits at the tube's base: station 100 +
        // 300 - 40 = 360 for a 40 mm ring, and -100 for one of 500 mm.
        tail->setLocationMode(LocationMode::FromParentBase);
        tube->attachedParts() << tail;
        // Owners are assigned in a call of their own, so the links between ring, tube and rocket
        // are complete before anything is recalculated.
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::Recalculate | UpdateStep::WithInertia);
    }
};

QStringList messagesOf(const CRocketPart &part)
{
    QStringList messages;
    for (const CDataChecker::Entry &entry : part.validationErrors().entries())
        messages << entry.elementName + ": " + entry.message;
    return messages;
}

// Header and record get 27 extra commas, which pads both to the same 30 columns. The unit g/cm2 is
// what the look-up test later expects to see as density type 1.
void writeTailMaterials(CDesignSettings &global)
{
    const QString path = orvextest::scratchDir("ring-tail-materials") + "/MATERIAL.CSV";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Name,Units,Density" + QByteArray(27, ',') + "\n");
    file.write("Polyester,g/cm2,0.0035" + QByteArray(27, ',') + "\n");
    file.close();
    global.materialDatabase.close();
    global.materialDatabase.setFileName(path);
}

} // namespace

class TestCRingTail : public QObject
{
    Q_OBJECT
private slots:
    void newRingTail()
    {
        CRocket rocket;
        CRingTail tail(&rocket);
        QCOMPARE(tail.rocket(), &rocket);
        QCOMPARE(tail.name(), QString());
        QCOMPARE(tail.finCount(), 3);
        const struct
        {
            const char *name;
            int type;
        } own[] = {{"OD", QzanValueType::Length},          {"ID", QzanValueType::Length},
                   {"Len", QzanValueType::Length},         {"TubeDensity", QzanValueType::Density},
                   {"TubeDensityType", QzanValueType::Integer}, {"TubeMaterial", QzanValueType::Text}};
        // The ring's own elements take the numbers 86 to 91, behind those of the fin set, where
        // FinCount is 51. An element inserted into the fin set would shift them.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(tail.elementName(86 + i), own[i].name);
            QCOMPARE(tail.elementKind(86 + i), int(QzanElementKind::Element));
            QCOMPARE(tail.elementType(86 + i), own[i].type);
        }
        QCOMPARE(tail.elementName(51), "FinCount");
        std::unique_ptr<CRocketPart> created(rocket.createPart(PartType::RingTail, false));
        QVERIFY(dynamic_cast<CRingTail *>(created.get()));
    }

    // Recalculation overwrites the four planform values: both chords become the ring's length, the
    // sweep becomes 0, and the span becomes the gap between ring and body, 80 / 2 - 20 = 20.
    void strutsFollowTheRing()
    {
        CRingTail *ring = ringTail(80, 78, 40);
        // What the user typed into the strut planform does not survive.
        ring->setRootChord(12);
        ring->setTipChord(7);
        ring->setSemiSpan(99);
        ring->setSweepDistance(5);
        TailedRocket design(ring);
        QCOMPARE(ring->rootChord(), 40.0);
        QCOMPARE(ring->tipChord(), 40.0);
        QCOMPARE(ring->semiSpan(), 80.0 / 2 - 20);
        QCOMPARE(ring->sweepDistance(), 0.0);
        QCOMPARE(ring->axialLength(LengthUnit::Millimeter), 40.0);
        // The struts' outline is the rectangle from the body to the ring.
        QCOMPARE(ring->singleFinArea(), 40.0 * 20);
        // The centroid is measured from the body's axis: the 20 mm body radius plus half of the 20
        // mm span.
        QCOMPARE(ring->singleFinCentroidY(), 20.0 + 10);
        // The rocket reads the ring's diameter by its element.
        QCOMPARE(design.rocket.updateMaxDiameter(true), 80.0);
        QCOMPARE(design.rocket.updateMaxDiameter(false), 40.0);
    }

    void massAndCentreOfGravity_data()
    {
        QTest::addColumn<double>("strutDensity");
        QTest::addColumn<int>("tubeDensityType");
        QTest::addColumn<double>("tubeDensity");
        QTest::addColumn<bool>("knownStruts");
        QTest::addColumn<double>("massG");
        QTest::addColumn<double>("cgMm");
        // Three 2 mm struts of 40 x 20 mm, a ring of OD 80, ID 78, length 40 mm.
        const double strutsG = 3 * 40 * 20 * 2 * 1e-9 * 500 * 1000;
        // The struts come to 4800 mm³, or 2.4 g at 500 kg/m³, and the ring to about 9.93e-6 m³, or
        // 6.95 g at 700 kg/m³.
        const double ringG = M_PI * (0.04 * 0.04 - 0.039 * 0.039) * 0.04 * 700 * 1000;
        QTest::newRow("bulk struts and ring") << 500.0 << 0 << 700.0 << false << strutsG + ringG << 20.0;
        // g/cm² over the ring's outer wall.
        QTest::newRow("sheet ring") << 500.0 << 1 << 0.03 << false << strutsG + 0.03 * M_PI * 8 * 4 << 20.0;
        // Without mass there is nothing to weight by, yet the CG is expected at half the ring's
        // length, not at 0.
        QTest::newRow("no densities: the ring's middle") << 0.0 << 0 << 0.0 << false << 0.0 << 20.0;
        // Struts of a known 10 g at 5 mm with the ring's 20 mm.
        QTest::newRow("known struts") << 500.0 << 0 << 700.0 << true << 10 + ringG
                                      << (10 * 5 + ringG * 20) / (10 + ringG);
    }
    void massAndCentreOfGravity()
    {
        QFETCH(double, strutDensity);
        QFETCH(int, tubeDensityType);
        QFETCH(double, tubeDensity);
        QFETCH(bool, knownStruts);
        QFETCH(double, massG);
        QFETCH(double, cgMm);
        CRingTail *ring = ringTail(80, 78, 40);
        ring->setDensity(strutDensity);
        ring->setTubeDensityType(tubeDensityType);
        ring->setTubeDensity(tubeDensity);
        // The known 10 g at 5 mm are set in all rows, so the rows with the flag off also show that
        // they are ignored. With it on they replace the struts alone: (10 * 5 + 6.95 * 20) / 16.95
        // gives about 11.15 mm.
        ring->setUseKnownCG(knownStruts);
        ring->setKnownMass(10);
        ring->setKnownCG(5);
        TailedRocket design(ring);
        QVERIFY_ABSOLUTE(ring->calcMass(), massG, 1e-9);
        QVERIFY_ABSOLUTE(ring->calcCG(), cgMm, 1e-9);
        QVERIFY(!ring->recalculate());
        // Each strut's two faces, with the ring's outer wall.
        const double wallM2 = M_PI * 0.08 * 0.04;
        const double faceM2 = 40 * 20 * 1e-6;
        // The wetted surface is expected with the two faces of one strut, 0.01165 m², the painted
        // surface with those of all three, 0.01485 m².
        QVERIFY_ABSOLUTE(ring->wettedSurface(), (2 * faceM2 + wallM2), 1e-12);
        QVERIFY_ABSOLUTE(ring->paintedSurface(), (3 * 2 * faceM2 + wallM2), 1e-12);
        QVERIFY(std::isfinite(ring->transverseGyrationRadius()));
        QVERIFY(std::isfinite(ring->axialGyrationRadius()));
        // Nose and tube have no density: the rocket weighs what the ring tail does, its CG is the
        // ring tail's at station 360 (0 without mass). The nose's 2 at 0.666 of its 100 mm and the
        // ring-tail model (ratio 80 / 40, the 400 mm stage) give its CP.
        QVERIFY_ABSOLUTE(design.rocket.calculatedMass(1), massG, 1e-9);
        QVERIFY_ABSOLUTE(design.rocket.calculatedCG(1), massG > 0 ? 360 + cgMm : 0, 1e-9);
        double ringCNa = 0;
        double ringXN = 0;
        // The arguments are the diameter ratio, the share 400 / (400 + 40) of the stage in stage
        // plus ring, the ring's station, and the nose's slope and centre; the results return
        // through the last two.
        ringtailtable::model(2, 400.0 / 440, 360, 2, 66.6, ringCNa, ringXN);
        QVERIFY_ABSOLUTE(design.rocket.barrowmanCNa(1), 2 + ringCNa, 1e-9);
        QVERIFY_ABSOLUTE(design.rocket.barrowmanXN(1), (2 * 66.6 + ringCNa * ringXN) / (2 + ringCNa), 1e-9);
    }

    void radiiOfGyration()
    {
        CRingTail *ring = ringTail(80, 78, 40);
        ring->setDensity(500);
        ring->setTubeDensity(700);
        TailedRocket design(ring);
        // Struts of mass mS at xS, centroid (xC, yC) from the ring's middle (xT, 0); ring mass mT.
        const double mS = 3 * 40 * 20 * 2 * 1e-9 * 500;
        const double mT = M_PI * (0.04 * 0.04 - 0.039 * 0.039) * 0.04 * 700;
        const double xS = 0.020;
        const double xT = 0.020;
        const double xC = 0.020;
        const double yC = 0.030;
        // The factors 0.289 and 0.707 have to be the rounded ones: with exact roots the results
        // would differ by far more than the tolerance of 1e-12.
        const double kT = 0.289 * std::sqrt(3 * (0.04 * 0.04 + 0.039 * 0.039) + 0.04 * 0.04);
        const double d2 = (xC - xT) * (xC - xT) + yC * yC;
        // The struts enter without a radius of their own, through d2 + xS² = 0.0009 + 0.0004,
        // while the ring brings kT. The numbers are (0.0013 * 0.0024 + 0.000916 * 0.00695) /
        // 0.00935, whose root is about 0.0318 m.
        const double transverse = std::sqrt(((d2 + xS * xS) * mS + kT * kT * mT) / (mS + mT));
        QVERIFY_ABSOLUTE(ring->transverseGyrationRadius(), transverse, 1e-12);
        QVERIFY_ABSOLUTE(ring->axialGyrationRadius(), 0.707 * std::sqrt(0.04 * 0.04 + 0.039 * 0.039), 1e-12);
    }

    void tubeMaterialLookUp()
    {
        CDesignSettings global;
        writeTailMaterials(global);
        CRingTail *ring = ringTail(80, 78, 40);
        TailedRocket design(ring);
        // The look-up ignores case, but the name is kept as typed.
        ring->changeTubeMaterial(QStringLiteral("polyester"), true);
        QCOMPARE(ring->tubeMaterial(), QString("polyester"));
        QCOMPARE(ring->tubeDensityType(), 1);
        QCOMPARE(ring->tubeDensity(), 0.0035);
        // The design was recalculated before the material came in, so the mass is computed again.
        // The struts have no density and add nothing, which leaves 0.0035 * 100.5 cm², about 0.352
        // g.
        ring->setRecalculate(true);
        ring->calculateMass(false);
        QVERIFY_ABSOLUTE(ring->calcMass(), 0.0035 * M_PI * 8 * 4, 1e-9);
        // A material the file does not hold still becomes the tube's material, and the density
        // type of the last hit stays.
        ring->changeTubeMaterial(QStringLiteral("Unobtainium"), true);
        QCOMPARE(ring->tubeMaterial(), QString("Unobtainium"));
        QCOMPARE(ring->tubeDensityType(), 1);
        ring->changeTubeMaterial(QStringLiteral("Polyester"), false);
        QCOMPARE(ring->tubeDensity(), 0.0035);
    }

    // The expected ratio is the OD over the nose's base diameter, held between 1.5 and 8: 117.2 /
    // 40 = 2.93 stays, 48 / 40 = 1.2 becomes 1.5 and 360 / 40 = 9 becomes 8. The stage length is
    // the larger of 400 and the ring's length.
    void ringTailModel_data()
    {
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("len");
        QTest::addColumn<double>("noseDia");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("stageLen");
        QTest::addColumn<double>("station");
        QTest::addColumn<bool>("smallest");
        // A 40 mm rocket 400 mm long; the ring at the tube's base. A ring longer than the rest
        // makes the stage as long as itself (share 0.5).
        QTest::newRow("ratio 2.93, share 0.5") << 117.2 << 500.0 << 40.0 << 2.93 << 500.0 << -100.0 << false;
        QTest::newRow("ratio 2") << 80.0 << 40.0 << 40.0 << 2.0 << 400.0 << 360.0 << false;
        QTest::newRow("ratio 1.2 read as 1.5") << 48.0 << 40.0 << 40.0 << 1.5 << 400.0 << 360.0 << false;
        QTest::newRow("ratio 9 read as 8") << 360.0 << 40.0 << 40.0 << 8.0 << 400.0 << 360.0 << false;
        QTest::newRow("no reference diameter: 10 read as 8") << 80.0 << 40.0 << 0.0 << 8.0 << 400.0 << 360.0 << false;
        // The model's slope Q - 2 is below 1 here: the ring counts 1, at the model's moment.
        QTest::newRow("slope below 1") << 60.0 << 327.0 << 40.0 << 1.5 << 400.0 << 73.0 << true;
    }
    void ringTailModel()
    {
        QFETCH(double, od);
        QFETCH(double, len);
        QFETCH(double, noseDia);
        QFETCH(double, ratio);
        QFETCH(double, stageLen);
        QFETCH(double, station);
        QFETCH(bool, smallest);
        TailedRocket design(ringTail(od, od - 2, len), noseDia);
        QCOMPARE(design.tail->station(), station);
        QCOMPARE(design.rocket.calculatedStageLength(1), stageLen);
        // The cone's stored values: 2 at 0.666 of its length.
        const double noseXN = 0.666 * 100;
        double cna = 0;
        double xn = 0;
        // The share is 500 / (500 + 500) = 0.5 in the first row and 400 / 440 for a 40 mm ring.
        // The bore, od - 2, is not among the model's inputs.
        ringtailtable::model(ratio, stageLen / (len + stageLen), station, 2, noseXN, cna, xn);
        double partXN = 0;
        double partCNa = 0;
        design.tail->barrowmanCP(partXN, partCNa, LengthUnit::Millimeter);
        // The exact comparison works because the lower limit sets the slope to 1.0 itself; the
        // rows that do not reach the limit must not give that value.
        QCOMPARE(partCNa == 1.0, smallest);
        QVERIFY_ABSOLUTE(partCNa, cna, 1e-9);
        QVERIFY_ABSOLUTE(partXN, xn, 1e-9);
        QVERIFY_ABSOLUTE(design.tail->barrowmanCNa(), cna, 1e-9);
        // The call answers in the requested millimetres, while the part stores metres, hence the
        // division by 1000.
        QVERIFY_ABSOLUTE(design.tail->barrowmanXN(), xn / 1000, 1e-12);
        design.tail->orvexCP(partXN, partCNa, 0.3, LengthUnit::Millimeter);
        QVERIFY_ABSOLUTE(design.tail->orvexCNa(), cna, 1e-9);
        QVERIFY_ABSOLUTE(design.tail->orvexXN(), xn / 1000, 1e-12);
        // The rocket sums the nose and the ring.
        QVERIFY_ABSOLUTE(design.rocket.barrowmanCNa(1), (2 + cna), 1e-9);
        QVERIFY_ABSOLUTE(design.rocket.barrowmanXN(1), (2 * noseXN + cna * xn) / (2 + cna), 1e-9);
    }

    void tableAtTheSecondColumn()
    {
        // At the ratio 2.93 and share 0.5 the rows are read at their second column.
        TailedRocket design(ringTail(117.2, 115.2, 500));
        // The coefficients are written out here, not taken from ringtailtable, so this test
        // notices a changed table. With the share 0.5, P is about 0.4922 and Q about 12.1608,
        // which makes the slope 10.1608.
        const double P = 0.5 * 0.639859 + 0.172234;
        const double Q = 0.5 * -1.021229 + 12.67139;
        double xn = 0;
        double cna = 0;
        design.tail->barrowmanCP(xn, cna, LengthUnit::Millimeter);
        QVERIFY_ABSOLUTE(cna, (Q - 2), 1e-9);
        QVERIFY_ABSOLUTE(xn, (-100 + (Q * P - 66.6 * 2) / (Q - 2)), 1e-9);
    }

    void ringLongerThanItsStage()
    {
        // A stage length older than the ring: the ring counts as long as the stage.
        TailedRocket design(ringTail(80, 78, 40));
        // This is written after the design was recalculated, as another recalculation would
        // measure 400 again. The entry at index 1 is stage 1, now 30 mm and shorter than the 40 mm
        // ring. Taking the ring as 30 gives the share 30 / (30 + 30) = 0.5; its own length would
        // give 30 / 70.
        design.rocket.setElementTextAt(RocketElement::CalculatedStageLen, QStringLiteral("0,30,0,0"));
        QCOMPARE(design.rocket.calculatedStageLength(1), 30.0);
        double cna = 0;
        double xn = 0;
        ringtailtable::model(2, 0.5, 360, 2, 66.6, cna, xn);
        double partXN = 0;
        double partCNa = 0;
        design.tail->barrowmanCP(partXN, partCNa, LengthUnit::Millimeter);
        QVERIFY_ABSOLUTE(partCNa, cna, 1e-9);
        QVERIFY_ABSOLUTE(partXN, xn, 1e-9);
    }

    void nothingWithoutNoseOrStage_data()
    {
        QTest::addColumn<bool>("withNose");
        QTest::addColumn<bool>("measured");
        QTest::newRow("no nose cone") << false << true;
        QTest::newRow("stage not measured yet") << true << false;
    }
    void nothingWithoutNoseOrStage()
    {
        QFETCH(bool, withNose);
        QFETCH(bool, measured);
        CRocket rocket;
        auto *tube = new CBodyTube;
        tube->setOD(40);
        tube->setLen(300);
        if (withNose) {
            auto *nose = new CNoseCone;
            nose->setLen(100);
            nose->setBaseDia(40);
            rocket.stage3Parts() << nose;
        }
        rocket.stage3Parts() << tube;
        CRingTail *ring = ringTail(80, 78, 40);
        tube->attachedParts() << ring;
        rocket.updateParts(UpdateStep::AssignOwner);
        if (measured)
            rocket.updateParts(UpdateStep::Recalculate);
        // These are set after the update, so that barrowmanCP() alone could change them. The
        // outputs start at 1 to show that they are really written: without a nose or a measured
        // stage they become 0, while the stored values stay.
        ring->setBarrowmanCNa(5);
        ring->setBarrowmanXN(0.25);
        double xn = 1;
        double cna = 1;
        ring->barrowmanCP(xn, cna, LengthUnit::Millimeter);
        QCOMPARE(xn, 0.0);
        QCOMPARE(cna, 0.0);
        QCOMPARE(ring->barrowmanCNa(), 5.0);
        QCOMPARE(ring->barrowmanXN(), 0.25);
    }

    void newDesignStaysFinite()
    {
        // A ring tail as a new design holds it: no sizes, no densities.
        CRocket rocket;
        auto *nose = new CNoseCone;
        auto *tube = new CBodyTube;
        auto *ring = new CRingTail;
        rocket.stage3Parts() << nose << tube;
        tube->attachedParts() << ring;
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::Recalculate | UpdateStep::WithInertia);
        QCOMPARE(ring->calcMass(), 0.0);
        QCOMPARE(ring->calcCG(), 0.0);
        QVERIFY(std::isfinite(ring->transverseGyrationRadius()));
        // With no mass and no length, a quotient can turn into 0 / 0; isfinite() rejects NaN and
        // infinity alike.
        for (double value : {rocket.calculatedMass(1), rocket.calculatedCG(1), rocket.barrowmanCNa(1),
                             rocket.barrowmanXN(1), rocket.orvexCNa(1), rocket.orvexXN(1)})
            QVERIFY(std::isfinite(value));
    }

    void validation_data()
    {
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("len");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("sound") << 80.0 << 78.0 << 40.0 << QStringList();
        QTest::newRow("ring as wide as the body: no strut span")
            << 40.0 << 38.0 << 40.0 << QStringList{"SemiSpan: The fin span must be greater than zero."};
        // The root chord follows the length of 0 and the span comes out no greater than 0, so the
        // strut checks fail along with the ring's own and are listed before them.
        QTest::newRow("no size") << 0.0 << 0.0 << 0.0
                                 << QStringList{"RootChord: The root chord length must be greater than zero.",
                                                "SemiSpan: The fin span must be greater than zero.",
                                                "OD: The OD must be greater than zero.",
                                                "OD: The OD must be greater than the ID.",
                                                "Len: The length must be greater than zero."};
        QTest::newRow("bore as wide as the ring")
            << 80.0 << 80.0 << 40.0 << QStringList{"OD: The OD must be greater than the ID."};
    }
    void validation()
    {
        QFETCH(double, od);
        QFETCH(double, id);
        QFETCH(double, len);
        QFETCH(QStringList, messages);
        CRingTail *ring = ringTail(od, id, len);
        ring->setMaterial(QStringLiteral("Plywood"));
        // The design is built before validate() because the recalculation supplies the root chord
        // and span that are checked.
        TailedRocket design(ring);
        QCOMPARE(ring->validate(), messages.isEmpty());
        QCOMPARE(messagesOf(*ring), messages);
    }

    void writesReadsCopiesAndCompares()
    {
        std::unique_ptr<CRingTail> ring(ringTail(80, 78, 40));
        ring->setTubeDensity(700);
        ring->setTubeDensityType(0);
        ring->setTubeMaterial(QStringLiteral("Cardboard & glue"));
        ring->setName(QStringLiteral("Tail"));
        const QByteArray bytes = writtenBytes(*ring);
        // Whole numbers held as doubles are written with a trailing dot, integers without one.
        for (const char *element : {"<FinCount>3</FinCount>", "<OD>80.</OD>", "<ID>78.</ID>", "<Len>40.</Len>",
                                    "<TubeDensity>700.</TubeDensity>", "<TubeDensityType>0</TubeDensityType>",
                                    "<TubeMaterial><![CDATA[Cardboard & glue]]></TubeMaterial>"})
            QVERIFY2(bytes.contains(element), element);
        CRingTail read;
        QStringList errors;
        QCOMPARE(readObject<CRingTail_ParseState>(bytes, "RingTail", &read, &errors), QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        QVERIFY(read.isEqual(*ring));
        QCOMPARE(read.tubeMaterial(), QString("Cardboard & glue"));

        std::unique_ptr<CRocketPart> copy(ring->clone());
        QVERIFY(dynamic_cast<CRingTail *>(copy.get()));
        QVERIFY(copy->isEqual(*ring));
        read.setTubeMaterial(QStringLiteral("Cardboard"));
        QVERIFY(!read.isEqual(*ring));
        // Putting the material back first makes the OD the one difference: 0.0000009 mm is within
        // the tolerance, 0.01 mm is not.
        read.setTubeMaterial(QStringLiteral("Cardboard & glue"));
        read.setOD(80.0000009);
        QVERIFY(read.isEqual(*ring));
        read.setOD(80.01);
        QVERIFY(!read.isEqual(*ring));

        // A fin set of the same values is another kind of part.
        CFinSet fins;
        // The qualified call runs the base class's clone(), which fills a plain fin set. The two
        // must be unequal whichever of them is asked, so both directions are checked.
        ring->CFinSet::clone(&fins);
        QVERIFY(!fins.isEqual(*ring));
        QVERIFY(!ring->isEqual(fins));

        // An empty tube material is not written.
        ring->setTubeMaterial(QString());
        QVERIFY(!writtenBytes(*ring).contains("TubeMaterial"));
    }

    void scaleAndReset()
    {
        std::unique_ptr<CRingTail> ring(ringTail(80, 78, 40));
        // The chord is set by hand, as no rocket is there to derive it; scaleBy() leaves it at 40
        // although the ring's length becomes 80.
        ring->setRootChord(40);
        ring->setTubeDensity(700);
        QVERIFY(ring->scaleBy(2));
        QCOMPARE(ring->od(), 160.0);
        QCOMPARE(ring->id(), 156.0);
        QCOMPARE(ring->len(), 80.0);
        QCOMPARE(ring->thickness(), 4.0);
        // The struts are derived again from the ring.
        QCOMPARE(ring->rootChord(), 40.0);
        ring->resetToDefaults(true);
        QCOMPARE(ring->od(), 0.0);
        QCOMPARE(ring->tubeDensity(), 0.0);
        QCOMPARE(ring->finCount(), 3);
        QCOMPARE(ring->partType(), int(PartType::RingTail));
    }

    void description()
    {
        CDesignSettings global;
        global.lengthUnit = LengthUnit::Millimeter;
        TailedRocket design(ringTail(80, 78, 40));
        design.tube->setName(QStringLiteral("Main tube"));
        QString text = QStringLiteral("> ");
        const int length = design.tail->appendDescription(text);
        QCOMPARE(text, QString("> OD: 80.00 mm , ID: 78.00 mm , Len: 40.00 mm\r\n"
                               "Location: 0.00 mm From the base of Main tube\r\n\r\n"));
        QCOMPARE(length, text.size());
    }

    void databaseRecord_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<QByteArray>("line");
        // Sizes are written with six decimals after rounding to six significant digits: 80.12345
        // becomes 80.123500, while 2.00004 stays 2.000040. The ID comes before the OD.
        QTest::newRow("known mass") << true
                                    << QByteArray("Maker,RT-80,Ring tail kit,mm,78.000000,80.123500,40.000000,Paper,"
                                                  "2.000040,Plywood,4,12.500000,g,7.250000\n");
        // With the flag off, the known CG and mass are written as 0 although the test sets 12.5
        // and 7.25.
        QTest::newRow("computed mass") << false
                                       << QByteArray("Maker,RT-80,Ring tail kit,mm,78.000000,80.123500,40.000000,"
                                                     "Paper,2.000040,Plywood,4,0.000000,g,0.000000\n");
    }
    void databaseRecord()
    {
        QFETCH(bool, known);
        QFETCH(QByteArray, line);
        const QByteArray header = "Mfg,PartNo,Desc,Units,ID,OD,Len,Tube,Thickness,Material,Count,CG,MassUnits,Mass\n";
        const QString path =
            orvextest::scratchDir(QStringLiteral("ring-tail-record/%1").arg(QTest::currentDataTag()).replace(' ', '_'))
            + "/RTDATA.CSV";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(header);
        file.close();

        std::unique_ptr<CRingTail> ring(ringTail(80.12345, 78, 40));
        ring->setPartMfg(QStringLiteral("Maker"));
        ring->setPartNo(QStringLiteral("RT-80"));
        ring->setPartDesc(QStringLiteral("Ring tail kit"));
        ring->setTubeMaterial(QStringLiteral("Paper"));
        ring->setMaterial(QStringLiteral("Plywood"));
        ring->setThickness(2.00004);
        ring->setFinCount(4);
        ring->setUseKnownCG(known);
        ring->setKnownCG(12.5);
        ring->setKnownMass(7.25);
        {
            // The inner scope destroys the database before the file is opened again for the
            // comparison.
            CPartsDatabase database(path);
            QVERIFY(ring->writeDatabaseRecord(database));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().mid(header.size()), line);
        file.close();

        // Read onto a 40 mm body: the struts follow the ring at once.
        TailedRocket design(new CRingTail);
        CRingTail &read = *design.tail;
        // Maker and part number are the two values set before reading; they pick the record.
        read.setPartMfg(QStringLiteral("Maker"));
        read.setPartNo(QStringLiteral("RT-80"));
        CPartsDatabase database(path);
        QVERIFY(read.readDatabaseRecord(database, false));
        QCOMPARE(read.partDesc(), QString("Ring tail kit"));
        QCOMPARE(read.id(), 78.0);
        // Reading rounds once more: 80.1235 becomes 80.124, and the thickness 2.00004 becomes 2.
        QCOMPARE(read.od(), 80.124);
        QCOMPARE(read.len(), 40.0);
        QCOMPARE(read.tubeMaterial(), QString("Paper"));
        QCOMPARE(read.material(), QString("Plywood"));
        QCOMPARE(read.thickness(), 2.0);
        QCOMPARE(read.finCount(), 4);
        // The record has no column for this flag, so it has to come from the CG and mass: zeros
        // switch it off.
        QCOMPARE(read.useKnownCG(), known);
        QCOMPARE(read.knownCG(), known ? 12.5 : 0.0);
        QCOMPARE(read.knownMass(), known ? 7.25 : 0.0);
        // No updateParts() call follows the read, so readDatabaseRecord() itself has to derive the
        // chords and the span, the latter from the rounded OD: 80.124 / 2 - 20 = 20.062.
        QCOMPARE(read.rootChord(), 40.0);
        QCOMPARE(read.tipChord(), 40.0);
        QCOMPARE(read.sweepDistance(), 0.0);
        QVERIFY_ABSOLUTE(read.semiSpan(), (80.124 / 2 - 20), 1e-9);
    }
};

ORVEX_TEST(TestCRingTail)
#include "tst_CRingTail.moc"
