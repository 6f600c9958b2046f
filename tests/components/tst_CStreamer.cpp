/*
 * Checks a streamer part, from its defaults and XML form to its drag coefficient, descent rate,
 * packed mass, validation, description, scaling and comparison. Expected values are worked out
 * here from interpolation, falling-body and solid-cylinder formulas, then compared within a
 * relative tolerance. Tests that need a carried mass build a small rocket around the streamer,
 * while the rest use a bare part. Dimensions are set in millimetres and masses in grams, so the
 * formulas convert to SI units first.
 */
#include "common/NumericCheck.h"
#include "model/CDesignSettings.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "components/CStreamer.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include <QTest>

#include <cmath>

namespace {

// Air density in kg/m³ and gravity in m/s², used only for the expected descent rates.
constexpr double kRho = 1.225;
constexpr double kG = 9.80665;

// Linear interpolation between two points of the ratio table.
double between(double r0, double cd0, double r1, double cd1, double ratio)
{
    // Ratio 20 between (18, 0.109) and (40, 0.084) gives 0.109 - 0.025 * 2 / 22 = 0.10673. The two
    // ratios must differ, and nothing limits the result to the segment.
    return cd0 + (cd1 - cd0) * (ratio - r0) / (r1 - r0);
}

// A one-stage rocket: a body tube holding the streamer and a mass of massG.
struct Descent
{
    CRocket rocket;
    // Kept as a pointer so a test can still change the streamer after it has been placed in the
    // tube.
    CStreamer *streamer = new CStreamer;

    // The tube gets dimensions but no density. The tests rely on it adding nothing, so that the
    // descent mass is massG plus whatever the streamer itself weighs.
    explicit Descent(double massG)
    {
        auto *tube = new CBodyTube;
        tube->setOD(24.8);
        tube->setID(24.1);
        tube->setLen(300);
        auto *load = new CMassObject;
        load->setKnownMass(massG);
        tube->attachedParts() << load << streamer;
        rocket.stage3Parts() << tube;
        // Runs last, when the tube, load and streamer are all in the tree.
        rocket.updateParts(UpdateStep::AssignOwner);
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot with a matching _data slot runs once per row,
// and every row builds its own part, so no state passes between rows.
class TestCStreamer : public QObject
{
    Q_OBJECT
private slots:
    void newStreamer()
    {
        CStreamer part;
        QCOMPARE(part.name(), QString("Streamer"));
        QCOMPARE(part.streamerCount(), 1);
        QCOMPARE(part.dragCoefficient(), 0.6);
        QVERIFY(!part.isFolded());
        QVERIFY(part.autoCalcCd());
        QCOMPARE(part.elementIndex("Len"), 51);
        QCOMPARE(part.elementIndex("AutoCalcCd"), 57);
        QCOMPARE(part.elementKind(58), int(QzanElementKind::RuntimeOnly));
        QCOMPARE(part.elementType(56), int(QzanValueType::None));

        // A non-zero rate is set before writing, so its absence from the XML cannot be put down to
        // a default value.
        part.setDescentRate(9);
        const QByteArray bytes = writtenBytes(part);
        QVERIFY(bytes.contains("  <IsFolded>0</IsFolded>\n  <AutoCalcCd>1</AutoCalcCd>\n  <AttachedParts>\n"));
        QVERIFY(!bytes.contains("DescentRate"));

        // A flag reads as true for any non-zero integer and false for anything else.
        QCOMPARE(part.setElementTextByName("IsFolded", "7"), QzanResult::Ok);
        QVERIFY(part.isFolded());
        // The flag is true at this point, so the unreadable text has to clear it actively.
        part.setElementTextByName("IsFolded", "yes");
        QVERIFY(!part.isFolded());
    }

    void readsItsElements()
    {
        CStreamer part;
        QStringList errors;
        // Both flags are the opposite of a new streamer's defaults, so an element that was skipped
        // would show up.
        const QByteArray bytes = "<Streamer><Len>914.4</Len><IsFolded>1</IsFolded>"
                                 "<AutoCalcCd>0</AutoCalcCd></Streamer>";
        QCOMPARE(readObject<CStreamer_ParseState>(bytes, CStreamer::kXmlName, &part, &errors), QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        QCOMPARE(part.len(), 914.4);
        QVERIFY(part.isFolded());
        QVERIFY(!part.autoCalcCd());
    }

    void dragCoefficient_data()
    {
        QTest::addColumn<double>("lenMm");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<bool>("folded");
        QTest::addColumn<double>("expected");

        // The ratio is length over width, here 1000 / 50 = 20. Folding multiplies the interpolated
        // value by three.
        QTest::newRow("ratio 20") << 1000.0 << 50.0 << false << between(18, 0.109, 40, 0.084, 20);
        QTest::newRow("ratio 20, folded") << 1000.0 << 50.0 << true << 3 * between(18, 0.109, 40, 0.084, 20);
        QTest::newRow("ratio 5, on the rising part") << 250.0 << 50.0 << false << between(0, 0.1, 10, 0.145, 5);
        QTest::newRow("ratio 10, the peak") << 500.0 << 50.0 << false << 0.145;
        // The last segment ends at ratio 1e12, so the coefficient is practically flat at 0.084
        // beyond ratio 40.
        QTest::newRow("ratio 100") << 5000.0 << 50.0 << false << between(40, 0.084, 1e12, 0.08, 100);
        // A zero width must not lead to a division by zero. The substitute ratio lowers the result
        // by only about 4e-9, which the 1e-12 tolerance still detects.
        QTest::newRow("no width counts as ratio 1,000,000")
            << 1000.0 << 0.0 << false << between(40, 0.084, 1e12, 0.08, 1e6);
    }
    void dragCoefficient()
    {
        QFETCH(double, lenMm);
        QFETCH(double, widthMm);
        QFETCH(bool, folded);
        QFETCH(double, expected);
        CStreamer part;
        part.setLen(lenMm);
        part.setWidth(widthMm);
        part.setIsFolded(folded);
        QVERIFY_RELATIVE(part.calculateDragCoefficient(), expected, 1e-12);
        // AutoCalcCd is on in a new streamer, so the calculation also stores its result.
        QVERIFY_RELATIVE(part.dragCoefficient(), expected, 1e-12);

        // Without AutoCalcCd the user's value stays.
        part.setAutoCalcCd(false);
        part.setDragCoefficient(0.5);
        QVERIFY_RELATIVE(part.calculateDragCoefficient(), expected, 1e-12);
        QCOMPARE(part.dragCoefficient(), 0.5);
    }

    void theRatio20StripHasCd010673()
    {
        CStreamer part;
        part.setLen(1000);
        part.setWidth(50);
        // The unrounded value is 0.106727..., so it is rounded to five decimals before the
        // comparison.
        QCOMPARE(std::round(part.calculateDragCoefficient() * 1e5) / 1e5, 0.10673);
    }

    void descentRate_data()
    {
        QTest::addColumn<double>("massG");
        QTest::addColumn<double>("lenMm");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("cd");
        QTest::addColumn<double>("expected");

        // At a steady fall, weight equals drag: m * g = rho * cd * A * v² / 2, solved for v. For
        // 60 g, cd 0.107 and 0.05 m² this gives about 13.4 m/s.
        const auto rate = [](double massG, double cd, double areaM2) {
            return std::sqrt(2 * massG / 1000 * kG / (kRho * cd * areaM2));
        };
        QTest::newRow("one strip") << 60.0 << 1000.0 << 50.0 << 1 << 0.107 << rate(60, 0.107, 0.05);
        QTest::newRow("two strips double the area") << 60.0 << 1000.0 << 50.0 << 2 << 0.107 << rate(60, 0.107, 0.1);
        // The area is 1e6 m², for which the formula gives about 4e-6 m/s, so the lower limit of
        // 0.001 applies.
        QTest::newRow("huge area: the lower limit") << 0.001 << 1e6 << 1e6 << 1 << 1.0 << 0.001;
        // With a zero coefficient the formula would divide by zero; the expected result is the
        // upper limit of 300.
        QTest::newRow("no drag: the upper limit") << 60.0 << 1000.0 << 50.0 << 1 << 0.0 << 300.0;
    }
    void descentRate()
    {
        QFETCH(double, massG);
        QFETCH(double, lenMm);
        QFETCH(double, widthMm);
        QFETCH(int, count);
        QFETCH(double, cd);
        QFETCH(double, expected);
        Descent descent(massG);
        CStreamer *streamer = descent.streamer;
        streamer->setLen(lenMm);
        streamer->setWidth(widthMm);
        streamer->setStreamerCount(count);
        // AutoCalcCd is still on, yet the rate must follow this stored value: calculateDescentRate
        // does not recompute the coefficient.
        streamer->setDragCoefficient(cd);
        QVERIFY_RELATIVE(streamer->dragArea(), lenMm * widthMm * count / 1e6, 1e-12);
        QVERIFY(streamer->calculateDescentRate());
        QVERIFY_RELATIVE(streamer->descentRate(), expected, 2e-5);
        // calculateMass has not run, so the streamer's own mass is not yet included and only the
        // load counts.
        QVERIFY_RELATIVE(streamer->calcDescentMass(), massG, 1e-12);
    }

    void packedMass_data()
    {
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("density");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("expectedG");

        // Strips of 1000 × 50 mm, 0.05 mm thick.
        QTest::newRow("bulk") << 0 << 1390.0 << 1 << 1390 * 1.0 * 0.05 * 0.00005 * 1000;
        // Density is in kg/m³ and the dimensions in metres, with a final factor of 1000 for grams:
        // 3.475 g for one strip and 6.95 g for two.
        QTest::newRow("bulk, two strips") << 0 << 1390.0 << 2 << 2 * 1390 * 1.0 * 0.05 * 0.00005 * 1000;
        // g/cm² over 100 × 5 cm.
        QTest::newRow("surface") << 1 << 0.0035 << 1 << 0.0035 * 100 * 5;
        // Thickness plays no part here: one strip weighs 0.0035 * 500 = 1.75 g, two weigh 3.5 g.
        QTest::newRow("surface, two strips") << 1 << 0.0035 << 2 << 2 * 0.0035 * 100 * 5;
    }
    void packedMass()
    {
        QFETCH(int, densityType);
        QFETCH(double, density);
        QFETCH(int, count);
        QFETCH(double, expectedG);
        Descent descent(40);
        CStreamer *streamer = descent.streamer;
        streamer->setDensityType(densityType);
        streamer->setDensity(density);
        streamer->setLen(1000);
        streamer->setWidth(50);
        streamer->setThickness(0.05);
        streamer->setStreamerCount(count);
        // Must be off, or the recalculation below would replace the 0.2 on which the expected rate
        // is based.
        streamer->setAutoCalcCd(false);
        streamer->setDragCoefficient(0.2);

        // With Recalculate off, calculateMass returns false and leaves the descent rate at zero.
        streamer->setRecalculate(false);
        QVERIFY(!streamer->calculateMass(false));
        QCOMPARE(streamer->descentRate(), 0.0);
        streamer->setRecalculate(true);
        QVERIFY(streamer->calculateMass(true));
        QVERIFY_RELATIVE(streamer->calcMass(), expectedG, 1e-9);
        // The roll is Width long.
        QCOMPARE(streamer->calcCG(), 25.0);
        // The user's Cd stays; the descent rate is refreshed.
        QCOMPARE(streamer->dragCoefficient(), 0.2);
        // The streamer now carries its own mass as well. For one bulk strip that makes 43.475 g
        // and a rate of about 8.34 m/s.
        const double massG = 40 + expectedG;
        const double rate = std::sqrt(2 * massG / 1000 * kG / (kRho * 0.2 * 0.05 * count));
        QVERIFY_RELATIVE(streamer->descentRate(), rate, 2e-5);

        // The roll: a solid cylinder of all strips' cross-section, Width long.
        const double rollM = 2 * std::sqrt(1000 * 0.05 * count / M_PI) / 1000;
        // One strip has a 1000 * 0.05 = 50 mm² edge, giving a roll about 7.98 mm across. Two
        // strips share one roll of 100 mm², about 11.28 mm across.
        QVERIFY_RELATIVE(streamer->packedDiameter(LengthUnit::Meter), rollM, 1e-12);
        const double r = rollM / 2;
        // Solid-cylinder formulas in metres, where 0.05 is the strip width and therefore the
        // length of the roll.
        QVERIFY_RELATIVE(streamer->transverseGyrationRadius(), std::sqrt((3 * r * r + 0.05 * 0.05) / 12), 2e-3);
        QVERIFY_RELATIVE(streamer->axialGyrationRadius(), r / std::sqrt(2.0), 2e-3);
    }

    void recalculationComputesCdWhenAsked()
    {
        CStreamer part;
        part.setLen(1000);
        part.setWidth(50);
        part.setRecalculate(true);
        // AutoCalcCd is left on, so the recalculation replaces the default coefficient of 0.6.
        part.calculateMass(false);
        QVERIFY_RELATIVE(part.dragCoefficient(), between(18, 0.109, 40, 0.084, 20), 1e-12);
        // Without a rocket nothing is carried: the slowest rate.
        QCOMPARE(part.descentRate(), 0.001);
    }

    void validation_data()
    {
        QTest::addColumn<double>("lenMm");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("densityType");
        QTest::addColumn<double>("thicknessMm");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("complete") << 1000.0 << 50.0 << 1 << 0 << 0.05 << QStringList();
        // The whole text is compared, so the order of the messages matters too. A negative width
        // is reported like a zero one.
        QTest::newRow("everything missing")
            << 0.0 << -5.0 << 0 << 0 << 0.0
            << QStringList{"The length must be greater than zero.", "The width must be greater than zero.",
                           "The number of streamers must be greater than zero.",
                           "The thickness must be greater than zero."};
        QTest::newRow("a surface density needs no thickness") << 1000.0 << 50.0 << 1 << 1 << 0.0 << QStringList();
    }
    void validation()
    {
        QFETCH(double, lenMm);
        QFETCH(double, widthMm);
        QFETCH(int, count);
        QFETCH(int, densityType);
        QFETCH(double, thicknessMm);
        QFETCH(QStringList, messages);
        CStreamer part;
        // Set for every row, so the expected messages concern only the dimensions and the count.
        part.setMaterial(QStringLiteral("Polyester"));
        part.setLen(lenMm);
        part.setWidth(widthMm);
        part.setStreamerCount(count);
        part.setDensityType(densityType);
        part.setThickness(thicknessMm);
        QCOMPARE(part.validate(), messages.isEmpty());
        QString text;
        part.validationErrorText(text);
        // The heading is present even without errors, and each message ends with a line break.
        QCOMPARE(text, messages.isEmpty() ? QString("Errors detected:\n")
                                          : "Errors detected:\n" + messages.join('\n') + '\n');
    }

    void descriptionUsesThePluralForEveryCount()
    {
        CStreamer part;
        part.setLen(1000);
        part.setWidth(50);
        part.setThickness(0.05);
        // The prefix shows that the description is appended; the returned length counts these two
        // characters as well.
        QString text = QStringLiteral("> ");
        const int length = part.appendDescription(text);
        QCOMPARE(length, text.size());
        QCOMPARE(text, QString("> 1 streamers: Len: 1000.00 mm, Width: 50.00 mm, Thickness: 0.05 mm, \r\n"));
    }

    void scalingCopiesAndComparison()
    {
        CStreamer part;
        part.setLen(1000);
        part.setWidth(50);
        part.setThickness(0.05);
        part.setStreamerCount(2);
        part.setIsFolded(true);
        part.setDragCoefficient(0.3);
        // Scaling applies to the three dimensions, while the count and the coefficient stay as
        // they are.
        QVERIFY(part.scaleBy(3));
        QCOMPARE(part.len(), 3000.0);
        QCOMPARE(part.width(), 150.0);
        QVERIFY_RELATIVE(part.thickness(), 0.15, 1e-12);
        QCOMPARE(part.streamerCount(), 2);
        QCOMPARE(part.dragCoefficient(), 0.3);

        CStreamer copy;
        part.clone(&copy);
        QVERIFY(copy.isEqual(part));
        copy.setIsFolded(false);
        QVERIFY(!copy.isEqual(part));
        // Restored first, so that the strip count is the only difference in the last comparison.
        copy.setIsFolded(true);
        copy.setStreamerCount(3);
        QVERIFY(!copy.isEqual(part));
    }
};

// The moc include after this is needed because a class with Q_OBJECT is defined in a source file.
ORVEX_TEST(TestCStreamer)
#include "tst_CStreamer.moc"
