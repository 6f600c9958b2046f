/*
 * Checks CRing, from its defaults through naming, XML, scaling, validation and mass to its
 * description text. Tests of a ring on its own call its methods directly; tests that need a
 * surrounding body go through Design, whose constructor attaches the ring with the inner tubes and
 * runs the updates, so sizes and density must be set before Design is built. Lengths are in
 * millimetres, expected masses in grams and radii of gyration in metres.
 */
#include "common/ElementNumber.h"
#include "common/NumericCheck.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "components/CRing.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"

#include <QTest>

#include <cmath>

namespace {

// AutoSize stays at its default of true, so a test that wants its own OD and ID kept in a design
// has to turn it off.
CRing *ring(int usage, double od, double id, double len)
{
    auto *part = new CRing;
    part->setUsageCode(usage);
    part->setOD(od);
    part->setID(id);
    part->setLen(len);
    return part;
}

// The bore follows from the OD with a 0.3 mm wall: 41.1 gives the ID 40.5 that a sized ring takes
// as its OD. The inner tubes' ODs, 18 and 13, are what come back as hole diameters.
CBodyTube *tube(double od, double len, double radialLoc = 0, double angle = 0)
{
    auto *part = new CBodyTube;
    part->setOD(od);
    part->setID(od - 0.6);
    part->setLen(len);
    part->setRadialLoc(radialLoc);
    part->setRadialAngle(angle);
    return part;
}

// A tube "Tube" of ID 40.5 holding the ring 10 mm from its front and the inner tubes, recalculated
// twice so that a new centering ring has found its holes.
struct Design
{
    CRocket rocket;
    CBodyTube *body = tube(41.1, 300);

    Design(CRing *part, const CRocketPartList &innerTubes)
    {
        body->setName(QStringLiteral("Tube"));
        part->setXb(10);
        // The ring goes in first because a test fetches it back as attachedParts()[0].
        body->attachedParts() << part << innerTubes;
        rocket.stage3Parts() << body;
        for (int pass = 0; pass < 2; ++pass)
            rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate | UpdateStep::WithInertia);
    }
};

// The centres of the pair lie 30 mm apart and the radii 9 and 6.5 add up to 15.5, so the two give
// separate holes. A count other than 1 or 2 gives no tubes.
CRocketPartList innerTubes(int count)
{
    // Two tubes 15 mm off the axis on either side, or one on the axis.
    if (count == 2)
        return {tube(18, 100, 15, M_PI / 2), tube(13, 100, 15, 3 * M_PI / 2)};
    if (count == 1)
        return {tube(18, 100)};
    return {};
}

} // namespace

class TestCRing : public QObject
{
    Q_OBJECT
private slots:
    void newRing()
    {
        CRocket rocket;
        CRing part(&rocket);
        QCOMPARE(part.name(), QString());
        QCOMPARE(part.usageCode(), 0);
        QVERIFY(part.autoSize());
        QCOMPARE(part.holeCount(), 0);
        const char *const names[] = {"OD", "ID", "Len", "FinishCode", "UsageCode", "AutoSize"};
        const int types[] = {QzanValueType::Length,  QzanValueType::Length,  QzanValueType::Length,
                             QzanValueType::Integer, QzanValueType::Integer, QzanValueType::None};
        // Numbers 51 to 56 are the ring's elements in the order of the two arrays, so an element
        // added or moved among them shifts these expectations.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(part.elementName(51 + i), names[i]);
            QCOMPARE(part.elementKind(51 + i), int(QzanElementKind::Element));
            QCOMPARE(part.elementType(51 + i), types[i]);
        }
        // The rocket's selections read the usage by name.
        part.setUsageCode(1);
        QCOMPARE(elementNumber(part, "UsageCode"), 1.0);
        // A new ring computes without NaN.
        part.setDensity(700);
        // The density is 700 and the sizes are still zero, so the zero mass comes from the missing
        // volume. A NaN from dividing by that mass would fail the comparisons with 0.0.
        part.setRecalculate(true);
        part.calculateMass(true);
        QCOMPARE(part.calcMass(), 0.0);
        QCOMPARE(part.transverseGyrationRadius(), 0.0);
        QCOMPARE(part.axialGyrationRadius(), 0.0);
    }

    void usages_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("centering ring") << 0 << "Centering ring" << "Ring-centering" << 15 << "CRDATA.CSV";
        QTest::newRow("bulkhead") << 1 << "Bulkhead" << "Ring-bulkhead" << 16 << "BHDATA.CSV";
        QTest::newRow("engine block") << 2 << "Engine block" << "Ring-engineblock" << 17 << "EBDATA.CSV";
        QTest::newRow("sleeve") << 3 << "Sleeve" << "Ring-sleeve" << 18 << "SLDATA.CSV";
        QTest::newRow("tube coupler") << 4 << "Tube coupler" << "Ring-coupler" << 19 << "TCDATA.CSV";
        // A code outside 0 to 4 has no name, database kind or file, and falls back to the plain
        // suffix "Ring". For the known codes the kind is 15 plus the code.
        QTest::newRow("another code") << 7 << "" << "Ring" << -1 << "";
    }
    void usages()
    {
        QFETCH(int, usage);
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(int, kind);
        QFETCH(QString, file);
        CDesignSettings global;
        CRing part;
        part.setUsageCode(usage);
        // The leading "> " shows that appendUsageName() keeps what is there and returns the length
        // of the whole text, not of the added part: "Centering ring" has 14 characters, so 16 is
        // expected.
        QString text = QStringLiteral("> ");
        QCOMPARE(part.appendUsageName(text), 2 + name.size());
        QCOMPARE(text, "> " + name);
        // nameSuffix() and databaseFileName() replace the text instead of appending, so the prefix
        // and the earlier result must be gone.
        part.nameSuffix(text);
        QCOMPARE(text, suffix);
        QCOMPARE(part.partsDatabaseKind(), kind);
        part.databaseFileName(text);
        QCOMPARE(text, file);
    }

    void writesReadsCopiesAndCompares()
    {
        std::unique_ptr<CRing> part(ring(3, 41.6, 40.5, 25));
        part->setFinishCode(2);
        part->setAutoSize(false);
        const QByteArray bytes = writtenBytes(*part);
        QVERIFY(bytes.contains("<UsageCode>3</UsageCode>"));
        QVERIFY(bytes.contains("<AutoSize>0</AutoSize>"));
        CRing read;
        QStringList errors;
        QCOMPARE(readObject<CRing_ParseState>(bytes, "Ring", &read, &errors), QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        QVERIFY(read.isEqual(*part));
        QVERIFY(!read.autoSize());

        std::unique_ptr<CRocketPart> copy(part->clone());
        QVERIFY(dynamic_cast<CRing *>(copy.get()));
        QVERIFY(copy->isEqual(*part));
        // Equality has a tolerance: a difference of 0.0000009 mm passes, one of 0.001 mm does not.
        read.setID(40.5000009);
        QVERIFY(read.isEqual(*part));
        read.setID(40.501);
        QVERIFY(!read.isEqual(*part));
        part->clone(&read);
        read.setAutoSize(true);
        QVERIFY(!read.isEqual(*part));
        part->clone(&read);
        read.setUsageCode(4);
        QVERIFY(!read.isEqual(*part));

        // A text that is no number leaves the value as it was.
        part->setElementTextByName("OD", QStringLiteral("wide"));
        QCOMPARE(part->od(), 41.6);
    }

    void holesAreNeitherSavedNorCopied()
    {
        // OD and ID of 0 with AutoSize on leave the sizing to the design, whose two inner tubes
        // give the two holes.
        Design design(ring(0, 0, 0, 3), innerTubes(2));
        auto *part = static_cast<CRing *>(design.body->attachedParts()[0]);
        QCOMPARE(part->holeCount(), 2);
        std::unique_ptr<CRocketPart> copy(part->clone());
        QCOMPARE(static_cast<CRing *>(copy.get())->holeCount(), 0);
        QVERIFY(!writtenBytes(*part).contains("Hole"));
        // A reset keeps the holes of the last search.
        part->resetToDefaults(false);
        QCOMPARE(part->holeCount(), 2);
    }

    void scaleAndReset()
    {
        std::unique_ptr<CRing> part(ring(4, 40, 38, 60));
        // The position is scaled with the sizes, from 10 to 5, but the reset leaves it at 5 while
        // OD, usage and AutoSize return to a new ring's values.
        part->setXb(10);
        QVERIFY(part->scaleBy(0.5));
        QCOMPARE(part->od(), 20.0);
        QCOMPARE(part->id(), 19.0);
        QCOMPARE(part->len(), 30.0);
        QCOMPARE(part->xb(), 5.0);
        part->setAutoSize(false);
        part->resetToDefaults(false);
        QCOMPARE(part->od(), 0.0);
        QCOMPARE(part->usageCode(), 0);
        QVERIFY(part->autoSize());
        QCOMPARE(part->xb(), 5.0);
    }

    void validation_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("len");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("sound centering ring") << 0 << 40.5 << 18.0 << 3.0 << QStringList();
        // Both OD messages appear since 0 is neither above zero nor above the ID of 0. The list is
        // compared in order, so the sequence of the checks in validate() matters too.
        QTest::newRow("new centering ring")
            << 0 << 0.0 << 0.0 << 0.0
            << QStringList{"OD: The OD must be greater than zero.", "OD: The OD must be greater than the ID.",
                           "Len: The thickness must be greater than zero."};
        QTest::newRow("bulkhead without thickness")
            << 1 << 40.5 << 0.0 << 0.0 << QStringList{"Len: The thickness must be greater than zero."};
        QTest::newRow("engine block without thickness")
            << 2 << 24.1 << 18.0 << 0.0 << QStringList{"Len: The thickness must be greater than zero."};
        // The wording changes with the usage: codes 0 to 2 speak of a thickness, while 3, 4 and an
        // unlisted code like 7 speak of a length.
        QTest::newRow("sleeve without length")
            << 3 << 26.0 << 24.8 << 0.0 << QStringList{"Len: The length must be greater than zero."};
        QTest::newRow("coupler without length")
            << 4 << 40.5 << 39.0 << 0.0 << QStringList{"Len: The length must be greater than zero."};
        QTest::newRow("another code without length")
            << 7 << 40.5 << 39.0 << 0.0 << QStringList{"Len: The length must be greater than zero."};
        QTest::newRow("bore as wide as the ring")
            << 1 << 20.0 << 20.0 << 3.0 << QStringList{"OD: The OD must be greater than the ID."};
    }
    void validation()
    {
        QFETCH(int, usage);
        QFETCH(double, od);
        QFETCH(double, id);
        QFETCH(double, len);
        QFETCH(QStringList, messages);
        std::unique_ptr<CRing> part(ring(usage, od, id, len));
        part->setMaterial(QStringLiteral("Plywood"));
        QCOMPARE(part->validate(), messages.isEmpty());
        QStringList actual;
        for (const CDataChecker::Entry &entry : part->validationErrors().entries())
            actual << entry.elementName + ": " + entry.message;
        QCOMPARE(actual, messages);
    }

    void massOfTheFace_data()
    {
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("density");
        QTest::addColumn<double>("od");
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("massG");
        // Len 3 mm. Bulk kg/m³ over the volume, sheet g/cm² over the face, g/mm along the length.
        const double discM3 = M_PI * 0.02 * 0.02 * 0.003;
        // The radii leave 0.000319 m², which times π and 0.003 m is about 3.007e-6 m³, or 1.80 g
        // at 600 kg/m³; the last factor 1000 in the rows turns kilograms into grams.
        const double ringM3 = M_PI * (0.02 * 0.02 - 0.009 * 0.009) * 0.003;
        QTest::newRow("plywood disc") << 0 << 600.0 << 40.0 << 0.0 << 600 * discM3 * 1000;
        QTest::newRow("plywood ring") << 0 << 600.0 << 40.0 << 18.0 << 600 * ringM3 * 1000;
        QTest::newRow("card ring") << 1 << 0.05 << 40.0 << 18.0 << 0.05 * M_PI * (2.0 * 2.0 - 0.9 * 0.9);
        QTest::newRow("per length") << 2 << 0.2 << 40.0 << 18.0 << 0.6;
        QTest::newRow("no density") << 0 << 0.0 << 40.0 << 18.0 << 0.0;
        QTest::newRow("no size") << 0 << 600.0 << 0.0 << 0.0 << 0.0;
        // The face would come out negative here, 10² less 15² in radii; the mass is expected to be
        // held at 0.
        QTest::newRow("bore wider than the ring") << 0 << 600.0 << 20.0 << 30.0 << 0.0;
    }
    void massOfTheFace()
    {
        QFETCH(int, densityType);
        QFETCH(double, density);
        QFETCH(double, od);
        QFETCH(double, id);
        QFETCH(double, massG);
        std::unique_ptr<CRing> part(ring(1, od, id, 3));
        part->setAutoSize(false);
        part->setDensityType(densityType);
        part->setDensity(density);
        part->setRecalculate(true);
        part->calculateMass(true);
        QVERIFY(!part->recalculate());
        QVERIFY_ABSOLUTE(part->calcMass(), massG, 1e-9);
        // This is half the length, also in the rows whose mass is 0, so the CG must not depend on
        // a division by the mass.
        QCOMPARE(part->calcCG(), 1.5);
        // A disc's or thick ring's radii of gyration, within the rounding of the 0.289 and 0.707 factors.
        const double R = od / 2000;
        const double r = id / 2000;
        const double L = 0.003;
        // For 40 and 18 mm this is sqrt((0.001443 + 0.000009) / 12) = 0.011 m. The factor 0.289 is
        // about 0.11 % above 1 / sqrt(12), which the tolerance of 2e-3 has to cover. The mass does
        // not enter, so the massless rows expect radii as well.
        const double transverse = std::sqrt((3 * (R * R + r * r) + L * L) / 12);
        const double axial = std::sqrt((R * R + r * r) / 2);
        QVERIFY_RELATIVE(part->transverseGyrationRadius(), transverse, 2e-3);
        QVERIFY_RELATIVE(part->axialGyrationRadius(), axial, 2e-3);
    }

    void everyHoleLightensACenteringRing_data()
    {
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("density");
        QTest::addColumn<double>("massG");
        // The face of OD 40.5 less holes of 18 and 13 mm, in cm².
        const double faceCm2 = M_PI * (2.025 * 2.025 - 0.9 * 0.9 - 0.65 * 0.65);
        // The face is about 9.01 cm². The factor 1e-4 turns it into m², 0.003 is the length in m
        // and 1000 turns kg into g, which gives about 1.62 g.
        QTest::newRow("bulk") << 0 << 600.0 << 600 * faceCm2 * 1e-4 * 0.003 * 1000;
        QTest::newRow("sheet") << 1 << 0.05 << 0.05 * faceCm2;
    }
    void everyHoleLightensACenteringRing()
    {
        QFETCH(int, densityType);
        QFETCH(double, density);
        QFETCH(double, massG);
        CRing *part = ring(0, 0, 0, 3);
        part->setDensityType(densityType);
        part->setDensity(density);
        Design design(part, innerTubes(2));
        QCOMPARE(part->od(), 40.5);
        // The ID holds the 18 mm hole alone. A mass taken from OD and ID would miss the 13 mm
        // hole, with a face of 10.34 cm² instead of 9.01.
        QCOMPARE(part->id(), 18.0);
        QVERIFY_ABSOLUTE(part->calcMass(), massG, 1e-9);
        QVERIFY(std::isfinite(part->transverseGyrationRadius()));
    }

    void description_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<double>("id");
        QTest::addColumn<int>("tubes");
        QTest::addColumn<QString>("text");
        // The usage name runs straight into "OD:" without a separator. A centering ring's single
        // hole is shown as its ID; two holes are numbered, with a line break after each.
        QTest::newRow("centering ring with one hole")
            << 0 << true << 0.0 << 1 << "Centering ringOD: 40.50 mm, ID: 18.00 mm, Len: 3.00 mm\r\n";
        QTest::newRow("centering ring with two holes")
            << 0 << true << 0.0 << 2
            << "Centering ringOD: 40.50 mm, Hole #1: 18.00 mm\r\nHole #2: 13.00 mm\r\nLen: 3.00 mm\r\n";
        QTest::newRow("centering ring without holes") << 0 << true << 0.0 << 0
                                                      << "Centering ringOD: 40.50 mm, Len: 3.00 mm\r\n";
        QTest::newRow("solid bulkhead") << 1 << true << 0.0 << 0 << "BulkheadOD: 40.50 mm, Len: 3.00 mm\r\n";
        QTest::newRow("bulkhead with a bore") << 1 << true << 6.0 << 0
                                              << "BulkheadOD: 40.50 mm, Hole #1: 6.00 mm\r\nLen: 3.00 mm\r\n";
        QTest::newRow("bulkhead sized by hand") << 1 << false << 6.0 << 0
                                                << "BulkheadOD: 12.00 mm, ID: 6.00 mm, Len: 3.00 mm\r\n";
        QTest::newRow("another code") << 7 << false << 6.0 << 0 << "OD: 12.00 mm, ID: 6.00 mm, Len: 3.00 mm\r\n";
    }
    void description()
    {
        QFETCH(int, usage);
        QFETCH(bool, autoSize);
        QFETCH(double, id);
        QFETCH(int, tubes);
        QFETCH(QString, text);
        CDesignSettings global;
        global.lengthUnit = LengthUnit::Millimeter;
        // The OD of 12 shows up in the text only where AutoSize is off; otherwise the design
        // replaces it by the tube's ID, 40.5.
        CRing *part = ring(usage, 12, id, 3);
        part->setAutoSize(autoSize);
        Design design(part, innerTubes(tubes));
        QString actual = QStringLiteral("> ");
        const int length = part->appendDescription(actual);
        QCOMPARE(actual, "> " + text + "\r\nLocation: 10.00 mm From the front of Tube\r\n\r\n");
        QCOMPARE(length, actual.size());
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output must be included here,
// after the class definition.
ORVEX_TEST(TestCRing)
#include "tst_CRing.moc"
