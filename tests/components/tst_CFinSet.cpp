/*
 * Checks a fin set's defaults, its element table, its XML and database forms, its validation
 * messages and the small calculations on its planform. Most tests start from fillFins, which gives
 * one fully specified set of fins, change a value or two, and compare the outcome. Tests that need
 * a database first write their own CSV file into a scratch folder and then point the database at
 * it. Stored lengths are millimetres and stored angles are radians; records and texts may use
 * other forms, and the tests pin down the conversion.
 */
#include "FinDesign.h"
#include "common/ElementNumber.h"
#include "common/NumericCheck.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CFinSet.h"
#include "model/CDesignSettings.h"
#include "motors/CPartsDatabase.h"

#include <QFile>
#include <QTest>

#include <cmath>

namespace {

// The fin set's own elements in table order, after the 51 common ones.
const char *const kOwnElements[] = {
    "FinCount",       "RootChord",        "TipChord",           "SemiSpan",
    "MidChordLen",    "SweepDistance",    "Thickness",          "ShapeCode",
    "FinishCode",     "TipShapeCode",     "TabLength",          "TabDepth",
    "TabOffset",      "SweepMode",        "SweepAngle",         "OrvexXNPerFin",
    "OrvexRadialXNPerFin", "OrvexCNaPerFin", "TaperRatio",      "CantAngle",
    "CantPivotPoint", "CantError",        "QuarterChord",       "AR",
    "EffectiveSpan",  "XExtent",          "XMin",               "XMax",
    "YMin",           "YMax",             "SingleFinArea",      "SingleFinCentroidX",
    "SingleFinCentroidY", "UseConstThickness", "LocMaxThick",
};
// Entry i of kOwnElements has index 51 + i. The 35 names run from FinCount at 51 to LocMaxThick at
// 85, and a name inserted in between shifts all that follow.
constexpr int kCommonElements = 51;

// The 18 columns here fix the field order of the records below. What the Sweep column holds
// depends on the SweepMode column further on: a distance for 1, an angle for the word Angle.
const QByteArray kFinHeader = "Mfg,PartNo,Desc,Units,Root,Tip,Span,Sweep,Thick,Shape,Edge,Material,SweepMode,"
                              "ConstThick,LocMaxThick,TabOffset,TabLength,TabDepth\n";

QString freshDatabase(const QByteArray &content)
{
    // Test function and data row together name the folder, so no row works on the file of another.
    // Spaces in the row's tag become underscores to give a plain folder name.
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
    const QString folder = orvextest::scratchDir(
        QStringLiteral("fin-records/%1/%2").arg(QLatin1String(QTest::currentTestFunction()), tag));
    const QString path = folder + "/FSDATA.CSV";
    QFile file(path);
    // Truncating drops the records that an earlier run may have left, which would otherwise
    // survive behind shorter content.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    // The local QFile is closed as the function returns, so the content is flushed before the
    // caller opens the path.
    return path;
}

// Returns the validation messages one to an entry. The first line of the text is dropped as it is
// not one of the messages, and a part without complaints gives an empty list.
QStringList messageTexts(const CRocketPart &part)
{
    QStringList texts;
    QString text;
    part.validationErrorText(text);
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts).mid(1))
        texts << line;
    return texts;
}

// A fin set with every stored value set.
void fillFins(CFinSet &fins)
{
    fins.setName(QStringLiteral("Main fins"));
    fins.setMaterial(QStringLiteral("Basswood"));
    // The count, the sweep mode and the location of maximum thickness differ from a new fin set's
    // 3, 1 and 0.25, so a value lost in a copy or a file cannot pass for the default.
    fins.setFinCount(4);
    fins.setRootChord(60);
    fins.setTipChord(25.5);
    fins.setSemiSpan(45);
    fins.setSweepDistance(30);
    fins.setThickness(2.4);
    fins.setShapeCode(0);
    fins.setFinishCode(2);
    fins.setTipShapeCode(2);
    fins.setTabLength(40);
    fins.setTabDepth(6);
    fins.setTabOffset(10);
    fins.setSweepMode(0);
    // This agrees with the sweep distance: atan(30 / 45) = 0.588, which is 0.59 at two decimals.
    fins.setSweepAngle(0.59);
    fins.setCantAngle(0.01);
    fins.setCantPivotPoint(22);
    fins.setUseConstThickness(1);
    fins.setLocMaxThick(0.3);
}

} // namespace

class TestCFinSet : public QObject
{
    Q_OBJECT
private slots:
    void aNewFinSetHasThreeFinsAndNoSizes()
    {
        CFinSet fins;
        QCOMPARE(fins.name(), QString("Fin set"));
        QCOMPARE(fins.finCount(), 3);
        QCOMPARE(fins.sweepMode(), 1);
        QCOMPARE(fins.locMaxThick(), 0.25);
        for (int i = 0; i < int(std::size(kOwnElements)); ++i) {
            const QByteArray name = kOwnElements[i];
            // These three start with values other than zero, which are checked above. The rest of
            // the table has to be zero.
            if (name == "FinCount" || name == "SweepMode" || name == "LocMaxThick")
                continue;
            QCOMPARE(elementNumber(fins, name.constData()), 0.0);
        }
        // Both outlines stay empty until the fin set is calculated.
        QVERIFY(fins.outline().isEmpty());
        QVERIFY(fins.tabOutline().isEmpty());
        // With a material named, the complaints that remain are those about sizes. The tip chord
        // is zero too but is not reported, so a fin may come to a point.
        fins.setMaterial(QStringLiteral("Balsa"));
        QVERIFY(!fins.validate());
        // The lists are compared in order, so this also fixes the sequence in which the messages
        // appear.
        QCOMPARE(messageTexts(fins), QStringList({"The root chord length must be greater than zero.",
                                                  "The fin span must be greater than zero.",
                                                  "The thickness must be greater than zero."}));
    }

    void theElementTableFollowsTheCommonElements()
    {
        CFinSet fins;
        for (int i = 0; i < int(std::size(kOwnElements)); ++i) {
            QCOMPARE(fins.elementName(kCommonElements + i), kOwnElements[i]);
            // The table is checked in both directions, from index to name and from name to index.
            QCOMPARE(fins.elementIndex(kOwnElements[i]), kCommonElements + i);
        }
        // The same lookup covers the common elements, which lie below 51. An unknown name gives
        // -1, so a caller must test the index before using it.
        QCOMPARE(fins.elementIndex("Name"), 4);
        QCOMPARE(fins.elementIndex("Unknown"), -1);
        QCOMPARE(fins.elementKind(fins.elementIndex("CantError")), int(QzanElementKind::RuntimeOnly));
        QCOMPARE(fins.elementKind(fins.elementIndex("SingleFinCentroidY")), int(QzanElementKind::RuntimeOnly));
        QCOMPARE(fins.elementKind(fins.elementIndex("UseConstThickness")), int(QzanElementKind::Element));
        QCOMPARE(fins.elementType(fins.elementIndex("SweepAngle")), int(QzanValueType::Angle));
    }

    void valuesAreWrittenAsElementsAndRuntimeValuesAreNot()
    {
        CFinSet fins;
        fillFins(fins);
        // Both runtime values are made non-zero, so their absence from the XML comes from their
        // kind and not from an empty value.
        fins.setXMax(80);
        fins.setSingleFinArea(1900);
        const QByteArray xml = writtenBytes(fins);
        QVERIFY(xml.contains("<FinSet>"));
        QVERIFY(xml.contains("<FinCount>4</FinCount>"));
        // A whole length is written with a trailing point, while a count or a flag is written as a
        // bare integer.
        QVERIFY(xml.contains("<RootChord>60.</RootChord>"));
        QVERIFY(xml.contains("<TipChord>25.5</TipChord>"));
        QVERIFY(xml.contains("<UseConstThickness>1</UseConstThickness>"));
        QVERIFY(xml.contains("<LocMaxThick>0.3</LocMaxThick>"));
        QVERIFY(xml.contains("<CantPivotPoint>22.</CantPivotPoint>"));
        QVERIFY(!xml.contains("<XMax>"));
        QVERIFY(!xml.contains("<SingleFinArea>"));

        CFinSet read;
        QStringList errors;
        QCOMPARE(readObject<CFinSet_ParseState>(xml, "FinSet", &read, &errors), QzanResult::Ok);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        // The XML does not carry the runtime values, so they are set again by hand to make the two
        // objects alike before the comparison.
        read.setXMax(80);
        read.setSingleFinArea(1900);
        QVERIFY(read.isEqual(fins));
    }

    void elementTexts_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // A saved pivot reads back as saved, whatever the root chord.
        QTest::newRow("cant pivot") << QByteArray("CantPivotPoint") << "17" << 17.0;
        // The 5 here and the 3 for the count below are the values held before the call: text that
        // is not a number leaves them as they were.
        QTest::newRow("cant pivot not a number") << QByteArray("CantPivotPoint") << "abc" << 5.0;
        QTest::newRow("length with exponent") << QByteArray("TabDepth") << "1e-05" << 1e-05;
        QTest::newRow("count") << QByteArray("FinCount") << "6" << 6.0;
        QTest::newRow("count not a number") << QByteArray("FinCount") << "six" << 3.0;
        // A flag is stored as 0 or 1, so 7 comes back as 1.
        QTest::newRow("flag from any non-zero number") << QByteArray("UseConstThickness") << "7" << 1.0;
        // The word is not read as a number, so the flag ends at 0 and not at 1.
        QTest::newRow("flag from text") << QByteArray("UseConstThickness") << "true" << 0.0;
    }
    void elementTexts()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, text);
        QFETCH(double, value);
        CFinSet fins;
        fins.setRootChord(60);
        fins.setCantPivotPoint(5);
        fins.setTabDepth(5);
        // The root chord is given first, as in the element order, so the pivot is read while a
        // chord is already known and could have influenced it.
        QCOMPARE(fins.setElementTextByName("RootChord", "60."), QzanResult::Ok);
        // The result is Ok even for the rows with unreadable text, so a caller cannot tell from it
        // whether the value was taken.
        QCOMPARE(fins.setElementTextByName(element, text), QzanResult::Ok);
        QCOMPARE(elementNumber(fins, element.constData()), value);
    }

    void locationOfMaximumThickness_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<double>("location");
        QTest::addColumn<bool>("reported");
        QTest::newRow("square edge, far aft") << 0 << 0.6 << false;
        // Only edge code 2, the airfoil, is held to the range. The same 0.6 passes on a square
        // edge, and 0.05 passes on a rounded one.
        QTest::newRow("airfoil, far aft") << 2 << 0.6 << true;
        QTest::newRow("airfoil, half chord") << 2 << 0.5 << false;
        // Both ends belong to the range: 0.15 and 0.5 pass, while 0.1499 is reported.
        QTest::newRow("airfoil, 0.15") << 2 << 0.15 << false;
        QTest::newRow("airfoil, 0.1499") << 2 << 0.1499 << true;
        QTest::newRow("rounded, too far forward") << 1 << 0.05 << false;
    }
    void locationOfMaximumThickness()
    {
        QFETCH(int, edge);
        QFETCH(double, location);
        QFETCH(bool, reported);
        CFinSet fins;
        fillFins(fins);
        fins.setTipShapeCode(edge);
        fins.setLocMaxThick(location);
        QCOMPARE(fins.validate(), !reported);
        const QStringList expected = reported
            ? QStringList{"The location of maximum thickness must be between 0.15 to 0.5 only."}
            : QStringList();
        QCOMPARE(messageTexts(fins), expected);
        // Validation reports; it changes nothing.
        QCOMPARE(fins.locMaxThick(), location);
    }

    void cantsAcrossTheFlowAreRefused_data()
    {
        QTest::addColumn<double>("cantDeg");
        QTest::addColumn<bool>("refused");
        QTest::newRow("none") << 0.0 << false;
        QTest::newRow("45 degrees") << 45.0 << false;
        QTest::newRow("89.99 degrees") << 89.99 << false;
        QTest::newRow("-89.99 degrees") << -89.99 << false;
        QTest::newRow("90 degrees") << 90.0 << true;
        QTest::newRow("-90 degrees") << -90.0 << true;
        // The limit is 89.99 and not 90, so an angle between the two is refused as well.
        QTest::newRow("89.999 degrees") << 89.999 << true;
        QTest::newRow("120 degrees") << 120.0 << true;
        // The angle is judged as it stands and not reduced by whole turns. -360 degrees points the
        // same way as no cant and is still refused.
        QTest::newRow("a full turn back") << -360.0 << true;
    }
    // A fin canted 90 degrees or more either way stands across the flow: the editor's rule refuses
    // it, naming the cant; a cant short of that passes.
    void cantsAcrossTheFlowAreRefused()
    {
        QFETCH(double, cantDeg);
        QFETCH(bool, refused);
        CFinSet fins;
        fillFins(fins);
        // The rows are in degrees but the fin set stores radians. The two rows at 89.99 therefore
        // also check that the limit itself survives the conversion.
        const double cantRad = cantDeg * M_PI / 180;
        fins.setCantAngle(cantRad);
        QCOMPARE(fins.validate(), !refused);
        const QStringList expected =
            refused ? QStringList{"The fin cant angle must lie between -89.99 and 89.99 degrees."} : QStringList();
        QCOMPARE(messageTexts(fins), expected);
        // Validation only reports, so the refused angle is still stored unchanged.
        QCOMPARE(fins.cantAngle(), cantRad);
    }

    void comparisonAndCopies()
    {
        CFinSet fins;
        fillFins(fins);
        std::unique_ptr<CRocketPart> copy(fins.clone());
        QVERIFY(dynamic_cast<CFinSet *>(copy.get()));
        QVERIFY(copy->isEqual(fins));
        auto *copied = static_cast<CFinSet *>(copy.get());
        // Lengths are compared with a tolerance: a difference of 1e-7 mm counts as equal and one
        // of 1e-5 mm does not.
        copied->setRootChord(60 + 1e-7);
        QVERIFY(copied->isEqual(fins));
        copied->setRootChord(60 + 1e-5);
        QVERIFY(!copied->isEqual(fins));
        // The chord is put back first, so the flag is the only difference left when the last
        // comparison fails.
        copied->setRootChord(60);
        copied->setUseConstThickness(0);
        QVERIFY(!copied->isEqual(fins));
    }

    void sweepHelpers_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("angle");
        // atan(30 / 40) = 0.6435 rad and atan(-10 / 40) = -0.2450 rad, rounded to two decimals with
        // the rounding's bias of 0.0055555.
        QTest::newRow("swept") << 40.0 << 30.0 << 0.64;
        // Without a span there is no slope to take, and the angle is set to zero.
        QTest::newRow("no span") << 0.0 << 30.0 << 0.0;
        // The bias decides this row: -0.24498 would go to -0.24 by plain rounding, but it is
        // pushed away from zero and ends at -0.25.
        QTest::newRow("swept forward") << 40.0 << -10.0 << -0.25;
    }
    void sweepHelpers()
    {
        QFETCH(double, span);
        QFETCH(double, distance);
        QFETCH(double, angle);
        CFinSet fins;
        fins.setSemiSpan(span);
        fins.setSweepDistance(distance);
        fins.updateSweepAngle();
        QCOMPARE(fins.sweepAngle(), angle);
        // A fresh angle replaces the rounded one, so the way back is checked on its own: for a 40
        // mm span tan(0.5) * 40 is about 21.85 mm, and without a span it is 0.
        fins.setSweepAngle(0.5);
        fins.updateSweepDistance();
        // The distance is not rounded, unlike the angle, so going from distance to angle and back
        // can change the distance slightly.
        QVERIFY_ABSOLUTE(fins.sweepDistance(), std::tan(0.5) * span, 1e-12);
        QVERIFY_RELATIVE(fins.sweepAngle(AngleUnit::Degree), 0.5 * 180 / M_PI, 1e-6);
    }

    void description()
    {
        CDesignSettings global;
        global.lengthUnit = LengthUnit::Millimeter;
        CFinSet fins;
        fillFins(fins);
        // The description prints the stored mid-chord length, so it has to be brought up to date
        // first. The chord middles lie at 30 and 30 + 12.75 = 42.75 mm, and over the 45 mm span
        // that gives sqrt(12.75² + 45²) = 46.77 mm.
        fins.updateMidChordLen();
        // The text already holds a prefix, which shows that the description is appended and does
        // not replace what is there.
        QString text = QStringLiteral("> ");
        const QString expected =
            "> Planform: trapezoidal, Root chord: 60.00 mm, Tip chord: 25.50 mm, Semi-span: 45.00 mm, "
            "Sweep: 30.00 mm, Mid-Chord: 46.77 mm\r\nMisc: \r\n\r\nLocation: 0.00 mm\r\nThickness: 2.40 mm\r\n"
            "Profile: airfoil\r\n";
        // The return value is the length of the whole text, prefix included, and not just of the
        // part added.
        QCOMPARE(fins.appendDescription(text), expected.size());
        QCOMPARE(text, expected);
    }

    void shapeWords_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("edge");
        QTest::addColumn<QString>("words");
        QTest::newRow("trapezoid, square") << 0 << 0 << "trapezoidal/square";
        QTest::newRow("ellipse, rounded") << 1 << 1 << "elliptical/rounded";
        // Codes outside the known ones give a fixed phrase in place of an error. Edge code 3 is
        // also what a database record with an unknown edge word leads to.
        QTest::newRow("unknown codes") << 5 << 3 << "Undefined shape ?/Undefined Tip Shape?";
    }
    void shapeWords()
    {
        QFETCH(int, shape);
        QFETCH(int, edge);
        QFETCH(QString, words);
        CFinSet fins;
        fins.setShapeCode(shape);
        fins.setTipShapeCode(edge);
        QString text;
        fins.appendShapeName(text);
        text += '/';
        // As with the description, the length returned covers the shape name and the slash that
        // were there before.
        QCOMPARE(fins.appendTipShapeName(text), words.size());
        QCOMPARE(text, words);
    }

    void theMaterialsThicknessBecomesTheFinThickness()
    {
        CDesignSettings global;
        const QString path = orvextest::scratchDir("fin-materials") + "/MATERIAL.CSV";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QStringList balsa;
        // A row has 30 fields to match the header's 3 names and 27 further commas. Name, unit and
        // density fill the first three, and the thickness with its unit and value fills the last
        // three.
        for (int i = 0; i < 30; ++i)
            balsa << QString();
        balsa[0] = "Balsa";
        balsa[1] = "g/cm3";
        balsa[2] = "0.16";
        balsa[27] = "Thickness";
        balsa[28] = "in";
        balsa[29] = "0.125";
        file.write("Name,Units,Density" + QByteArray(27, ',') + "\n" + balsa.join(',').toUtf8() + "\n");
        // The file is closed here so that the whole row is on disk before the database reads it.
        file.close();
        // The material table is closed before it gets the new file name, so the lookup below works
        // on the file just written.
        global.materialDatabase.close();
        global.materialDatabase.setFileName(path);
        CRocket rocket;
        CFinSet fins(&rocket);
        // A thickness other than the material's is set first, so the check shows that it was
        // replaced.
        fins.setThickness(1);
        fins.changeMaterial(QStringLiteral("Balsa"), true);
        // 0.16 g/cm3 is 160 kg/m3, the unit the fin set keeps.
        QCOMPARE(fins.density(), 160.0);
        // 0.125 in times 25.4 gives 3.175 mm.
        QCOMPARE(fins.thickness(), 3.175);
    }

    void databaseRecordRoundTrip()
    {
        const QString path = freshDatabase(kFinHeader);
        CFinSet fins;
        fillFins(fins);
        fins.setPartMfg(QStringLiteral("Tarnby"));
        fins.setPartNo(QStringLiteral("FS-1"));
        fins.setPartDesc(QStringLiteral("Laser-cut fins"));
        CPartsDatabase database(path);
        QVERIFY(fins.writeDatabaseRecord(database));
        // The database is closed before the file's bytes are looked at, so the record is complete
        // on disk.
        database.close();
        // The header is skipped and the single record compared byte for byte. Lengths carry six
        // decimals. The sweep goes out as a distance with SweepMode 1, although fillFins chose
        // mode 0, and the mode read back below is therefore 1.
        QCOMPARE(orvextest::fileBytes(path).mid(kFinHeader.size()),
                 QByteArray("Tarnby,FS-1,Laser-cut fins,mm,60.000000,25.500000,45.000000,30.000000,2.400000,"
                            "trapezoid,airfoil,Basswood,1,1,0.300000,10.000000,40.000000,6.000000\n"));

        CFinSet read;
        // Maker and part number are all the new fin set knows; they identify the record, and the
        // other values have to come from the file.
        read.setPartMfg(QStringLiteral("Tarnby"));
        read.setPartNo(QStringLiteral("FS-1"));
        CPartsDatabase readBase(path);
        QVERIFY(read.readDatabaseRecord(readBase, false));
        QCOMPARE(read.rootChord(), 60.0);
        QCOMPARE(read.tipChord(), 25.5);
        QCOMPARE(read.semiSpan(), 45.0);
        QCOMPARE(read.sweepDistance(), 30.0);
        QCOMPARE(read.sweepMode(), 1);
        // atan(30 / 45) = 0.588 rad.
        QCOMPARE(read.sweepAngle(), 0.59);
        QCOMPARE(read.thickness(), 2.4);
        QCOMPARE(read.shapeCode(), 0);
        QCOMPARE(read.tipShapeCode(), 2);
        QCOMPARE(read.material(), QString("Basswood"));
        QCOMPARE(read.useConstThickness(), true);
        QCOMPARE(read.locMaxThick(), 0.3);
        QCOMPARE(read.tabOffset(), 10.0);
        QCOMPARE(read.tabLength(), 40.0);
        QCOMPARE(read.tabDepth(), 6.0);
    }

    void databaseRecordsInOtherForms_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<double>("rootMm");
        QTest::addColumn<double>("sweepMm");
        QTest::addColumn<double>("sweepAngle");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("edge");
        QTest::addColumn<double>("locMaxThick");
        // With Angle in the SweepMode column, the 0.5 is taken as radians and the distance follows
        // as tan(0.5) * 40, about 21.85 mm. The single letters e and r stand for elliptical and
        // rounded.
        QTest::newRow("sweep as an angle")
            << QByteArray("Tarnby,F1,Fins,mm,60,20,40,0.5,3,e,r,Balsa,Angle,0,0.25,0,0,0") << 60.0
            << std::tan(0.5) * 40 << 0.5 << 1 << 1 << 0.25;
        // Inches convert to mm; the location of maximum thickness is a fraction, not a length.
        QTest::newRow("inches") << QByteArray("Tarnby,F1,Fins,in,2,1,1.5,0.5,0.125,Trapezoid,a,Balsa,1,1,0.4,0,0,0")
                                << 50.8 << 12.7 << 0.32 << 0 << 2 << 0.4;
        // An unknown shape falls back to code 0, the trapezoid, while an unknown edge becomes code
        // 3, which has no name of its own. The angle is atan(10 / 40) = 0.24498, raised to 0.25 by
        // the rounding's bias.
        QTest::newRow("unknown words") << QByteArray("Tarnby,F1,Fins,mm,60,20,40,10,3,star,knife,Balsa,1,0,0.25,0,0,0")
                                       << 60.0 << 10.0 << 0.25 << 0 << 3 << 0.25;
    }
    void databaseRecordsInOtherForms()
    {
        QFETCH(QByteArray, record);
        QFETCH(double, rootMm);
        QFETCH(double, sweepMm);
        QFETCH(double, sweepAngle);
        QFETCH(int, shape);
        QFETCH(int, edge);
        QFETCH(double, locMaxThick);
        // The record is put behind the header in a file of its own, so the lookup by maker and
        // number can meet no other row.
        CPartsDatabase database(freshDatabase(kFinHeader + record + "\n"));
        CFinSet fins;
        fins.setPartMfg(QStringLiteral("Tarnby"));
        fins.setPartNo(QStringLiteral("F1"));
        QVERIFY(fins.readDatabaseRecord(database, false));
        QCOMPARE(fins.rootChord(), rootMm);
        // The distance may be the product of a tangent or of a unit conversion, so it is compared
        // with a small tolerance.
        QVERIFY_ABSOLUTE(fins.sweepDistance(), sweepMm, 1e-9);
        QCOMPARE(fins.sweepAngle(), sweepAngle);
        QCOMPARE(fins.shapeCode(), shape);
        QCOMPARE(fins.tipShapeCode(), edge);
        QCOMPARE(fins.locMaxThick(), locMaxThick);
    }

    void scalingTakesThePlanformAndTabButNotTheAngles()
    {
        // Scaling does not wait for a mass calculation: a copy of a design scales like the design.
        CFinSet fins;
        fillFins(fins);
        fins.setXb(10);
        // An empty outline confirms that nothing has been calculated before the scaling.
        QVERIFY(fins.outline().isEmpty());
        QVERIFY(fins.scaleBy(2));
        QCOMPARE(fins.rootChord(), 120.0);
        QCOMPARE(fins.tipChord(), 51.0);
        QCOMPARE(fins.semiSpan(), 90.0);
        QCOMPARE(fins.sweepDistance(), 60.0);
        QCOMPARE(fins.thickness(), 4.8);
        QCOMPARE(fins.tabOffset(), 20.0);
        QCOMPARE(fins.tabLength(), 80.0);
        QCOMPARE(fins.tabDepth(), 12.0);
        // The position along the parent grows with the sizes, so the fins keep their relative
        // place on a part scaled by the same factor.
        QCOMPARE(fins.xb(), 20.0);
        // Angles and the fin count do not depend on size: doubling both the span and the sweep
        // distance leaves their ratio, and so the sweep angle, as it was.
        QCOMPARE(fins.sweepAngle(), 0.59);
        QCOMPARE(fins.cantAngle(), 0.01);
        QCOMPARE(fins.finCount(), 4);
        QCOMPARE(fins.cantPivotPoint(), 22.0);
        QCOMPARE(fins.partMfg(), QString("Custom"));
    }
};

ORVEX_TEST(TestCFinSet)
#include "tst_CFinSet.moc"
