/*
 * Exercises the nose cone part with Qt Test: its element table and XML text, copying, scaling,
 * validation, descriptions and the template page drawn from it. A helper fills a nose with values
 * that the round trip, copy, scaling and description tests share. Slots ending in _data build a
 * table of rows, and Qt Test runs the slot of the same name once per row. Units and colours reach
 * the nose through a CDesignSettings object that a test keeps alive in its scope and does not pass
 * in.
 */
#include "TemplateInspection.h"
#include "common/ElementNumber.h"
#include "common/NumericCheck.h"
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "components/CNoseCone.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "svg/QzanGroup.h"

#include <QTest>

#include <cmath>

namespace {

// A hollow ogive nose with every own value set.
void fillNose(CNoseCone &nose)
{
    nose.setName(QStringLiteral("Ogive"));
    nose.setLen(120.5);
    nose.setBaseDia(41.6);
    nose.setFinishCode(2);
    // Code 6 with the parameter 1/3 selects the Sears-Haack L-V shape in shapeNames, whatever the
    // name above says, so description() switches to code 1 before it expects the word Ogive.
    nose.setShapeCode(6);
    nose.setConstructionType(1);
    nose.setShoulderLen(35);
    nose.setWallThickness(1.5);
    nose.setShapeParameter(1.0 / 3.0);
    nose.setShoulderOD(40.5);
    nose.setPointList({new GPoint(1, 2), new GPoint(3.25, -4)});
    nose.setBaseExtensionLen(12.7);
    nose.setCoreDia(6);
    nose.setCoreLen(20);
}

} // namespace

class TestCNoseCone : public QObject
{
    Q_OBJECT
private slots:
    void newNoseCone()
    {
        CRocket rocket;
        CNoseCone nose(&rocket);
        // Passing the rocket to the constructor does not attach the nose to it; templateOutline
        // calls setRocket before it relies on the design's name.
        QCOMPARE(nose.rocket(), nullptr);
        QCOMPARE(nose.name(), QString("Nose cone"));
        QCOMPARE(nose.shapeCode(), 0);
        QCOMPARE(nose.constructionType(), 0);
        QCOMPARE(nose.len(), 0.0);
        QCOMPARE(nose.pointList().size(), 0);
        QVERIFY(!nose.validate());
        QString report;
        nose.validationErrorText(report);
        // A new nose is invalid for three reasons, listed in this order. Shoulder and core raise
        // nothing, because both of their values are zero and that counts as having none.
        QCOMPARE(report, QString("Errors detected:\nThe material must be specified.\n"
                                 "The length must be greater than zero.\nThe diameter must be greater than zero.\n"));
        const QByteArray written = writtenBytes(nose);
        QVERIFY(written.contains("<ShapeCode>0</ShapeCode>"));
        QVERIFY(!written.contains("PointList"));
    }

    // Names and indices have to map both ways. The nose's own elements start at 51, after the
    // common ones, where Name has index 4. A new element put in between would shift the indices
    // behind it.
    void elementTableFollowsTheCommonElements()
    {
        CNoseCone nose;
        const char *const names[] = {"Len",        "BaseDia",     "FinishCode",     "ShapeCode",  "ConstructionType",
                                     "ShoulderLen", "WallThickness", "ShapeParameter", "ShoulderOD", "PointList",
                                     "BaseExtensionLen", "CoreDia", "CoreLen"};
        for (int i = 0; i < 13; ++i) {
            QCOMPARE(nose.elementName(51 + i), names[i]);
            QCOMPARE(nose.elementIndex(names[i]), 51 + i);
            QCOMPARE(nose.elementKind(51 + i), int(QzanElementKind::Element));
        }
        QCOMPARE(nose.elementType(51), int(QzanValueType::Length));
        QCOMPARE(nose.elementType(53), int(QzanValueType::Integer));
        QCOMPARE(nose.elementType(58), int(QzanValueType::Number));
        QCOMPARE(nose.elementType(60), int(QzanValueType::None));
        QCOMPARE(nose.elementIndex("Name"), 4);

        QCOMPARE(nose.setElementTextByName("BaseDia", "24.8"), QzanResult::Ok);
        // Text that is not a number still reports Ok and leaves the previous value, so the result
        // does not tell a caller about bad input.
        QCOMPARE(nose.setElementTextByName("BaseDia", "wide"), QzanResult::Ok);
        QCOMPARE(nose.baseDia(), 24.8);
        QVERIFY_RELATIVE(nose.baseDia(LengthUnit::Inch), 24.8 / 25.4, 1e-7);
        QCOMPARE(nose.setElementTextByName("ShapeParameter", "0.75"), QzanResult::Ok);
        QCOMPARE(nose.shapeParameter(), 0.75);
        // elementAddress gives an untyped pointer, so the cast has to match the element: a double
        // for 52, the list for 60. The comparison of addresses below shows that it points at the
        // stored list and not at a copy.
        QCOMPARE(*static_cast<double *>(nose.elementAddress(52)), 24.8);
        QCOMPARE(static_cast<const QList<GPoint *> *>(nose.elementAddress(60)), &nose.pointList());
        // The rocket reads the values of its parts by name.
        QCOMPARE(elementNumber(nose, "BaseDia"), 24.8);
    }

    void pointListText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("two points") << "1,2|3,4|" << "1,2|3,4|";
        // Splitting at the bars gives two empty pieces, then " 1.5 , -2 " and "0.25,7". Empty
        // pieces are skipped, blanks around the numbers are dropped, and the missing last bar is
        // added.
        QTest::newRow("blanks and empty pieces") << "|| 1.5 , -2 |0.25,7" << "1.5,-2|0.25,7|";
        // A piece without a comma is kept as a point at 0,0 instead of being skipped, so two
        // points remain.
        QTest::newRow("a piece without a comma") << "5|6,7" << "0,0|6,7|";
    }
    void pointListText()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        CNoseCone nose;
        // This point must not show up in the output: setting the text replaces the list rather
        // than adding to it.
        nose.setPointList({new GPoint(9, 9)});
        QCOMPARE(nose.setElementTextByName("PointList", text), QzanResult::Ok);
        QString out;
        QVERIFY(nose.elementTextByName("PointList", out));
        QCOMPARE(out, written);
        CNoseCone again;
        QCOMPARE(again.setElementTextByName("PointList", out), QzanResult::Ok);
        QString twice;
        again.elementTextByName("PointList", twice);
        QCOMPARE(twice, out);
        // Empty text empties the list. After that there is no text to hand out and the call
        // returns false, which agrees with the element being absent from a new nose's XML.
        QCOMPARE(again.setElementTextByName("PointList", ""), QzanResult::Ok);
        QVERIFY(again.pointList().isEmpty());
        QVERIFY(!again.elementTextByName("PointList", twice));
    }

    void writesAndReadsEveryValue()
    {
        CNoseCone nose;
        fillNose(nose);
        const QByteArray bytes = writtenBytes(nose);
        QVERIFY(bytes.contains("<PointList>1,2|3.25,-4|</PointList>"));
        // These sixteen digits parse back to the same double as 1.0 / 3.0.
        QVERIFY(bytes.contains("<ShapeParameter>0.3333333333333333</ShapeParameter>"));
        CNoseCone read;
        QStringList errors;
        QCOMPARE(readObject<CNoseCone_ParseState>(bytes, "NoseCone", &read, &errors), QzanResult::Ok);
        QCOMPARE(errors, QStringList());
        QVERIFY(read.isEqual(nose));
        QCOMPARE(read.pointList().size(), 2);
        QCOMPARE(read.pointList()[1]->x, 3.25);
    }

    // clone() without an argument returns a new part that the caller takes over; with one it
    // overwrites an existing nose. Both must copy the points themselves and not the pointers, or a
    // change to one nose would alter the other.
    void copiesAndComparisons()
    {
        CNoseCone nose;
        fillNose(nose);
        std::unique_ptr<CRocketPart> copy(nose.clone());
        auto *copied = dynamic_cast<CNoseCone *>(copy.get());
        QVERIFY(copied);
        QVERIFY(copied->isEqual(nose));
        QVERIFY(copied->pointList()[0] != nose.pointList()[0]);

        // Into an existing nose: its points are replaced.
        CNoseCone target;
        // Three points against the source's two: a copy that appended would leave five, one that
        // forgot to drop the surplus would leave three.
        target.setPointList({new GPoint(7, 7), new GPoint(8, 8), new GPoint(9, 9)});
        nose.clone(&target);
        QVERIFY(target.isEqual(nose));
        QCOMPARE(target.pointList().size(), 2);

        // One coordinate of one point is enough to make the noses unequal. The clone calls below
        // restore equality, so that the check after them sees a single difference.
        copied->pointList()[1]->y = -4.5;
        QVERIFY(!copied->isEqual(nose));
        nose.clone(copied);
        copied->setShapeCode(2);
        QVERIFY(!copied->isEqual(nose));
        nose.clone(copied);
        // Off by 5e-7, which isEqual still accepts, so this length is compared with a tolerance.
        copied->setCoreLen(20.0000005);
        QVERIFY(copied->isEqual(nose));
        copied->setPointList({});
        QVERIFY(!copied->isEqual(nose));
    }

    // Scaling multiplies the lengths and diameters, including xb from the common part. The shape
    // parameter is a ratio and stays, and so do the coordinates in the point list.
    void resetAndScale()
    {
        CNoseCone nose;
        fillNose(nose);
        nose.setXb(10);
        QVERIFY(nose.scaleBy(2));
        QCOMPARE(nose.len(), 241.0);
        QCOMPARE(nose.baseDia(), 83.2);
        QCOMPARE(nose.shoulderLen(), 70.0);
        QCOMPARE(nose.shoulderOD(), 81.0);
        QCOMPARE(nose.wallThickness(), 3.0);
        QCOMPARE(nose.baseExtensionLen(), 25.4);
        QCOMPARE(nose.coreDia(), 12.0);
        QCOMPARE(nose.coreLen(), 40.0);
        QCOMPARE(nose.xb(), 20.0);
        QCOMPARE(nose.shapeParameter(), 1.0 / 3.0);
        QCOMPARE(nose.pointList()[1]->x, 3.25);
        // Axial length is the body plus the base extension, 266.4 mm here; the 70 mm shoulder is
        // not counted.
        QCOMPARE(nose.axialLength(LengthUnit::Millimeter), 241.0 + 25.4);

        // With false, the nose's own values go back to their defaults while xb, set to 10 and
        // scaled to 20, is left alone.
        nose.resetToDefaults(false);
        QCOMPARE(nose.len(), 0.0);
        QCOMPARE(nose.shapeCode(), 0);
        QVERIFY(nose.pointList().isEmpty());
        QCOMPARE(nose.xb(), 20.0);
    }

    // The rows vary wall, shoulder and core of a nose that validation() gives a length of 100, a
    // base of 40 and an extension of 10. The messages column lists the expected entries in order,
    // as element name, colon and text.
    void validation_data()
    {
        QTest::addColumn<int>("construction");
        QTest::addColumn<double>("wall");
        QTest::addColumn<double>("shoulderOD");
        QTest::addColumn<double>("shoulderLen");
        QTest::addColumn<double>("coreDia");
        QTest::addColumn<double>("coreLen");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("complete solid nose") << 0 << 0.0 << 38.0 << 30.0 << 0.0 << 0.0 << QStringList();
        // A shoulder needs both its diameter and its length. One without the other is reported at
        // the missing value, and both at zero mean no shoulder.
        QTest::newRow("shoulder without length")
            << 0 << 0.0 << 20.0 << 0.0 << 0.0 << 0.0
            << QStringList{"ShoulderLen: The body shoulder length must be greater than zero."};
        QTest::newRow("shoulder without diameter")
            << 0 << 0.0 << 0.0 << 30.0 << 0.0 << 0.0
            << QStringList{"ShoulderOD: The body shoulder Dia. must be greater than zero."};
        QTest::newRow("no shoulder") << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << QStringList();
        QTest::newRow("hollow without a wall")
            << 1 << 0.0 << 38.0 << 30.0 << 0.0 << 0.0
            << QStringList{"WallThickness: The thickness must be greater than zero."};
        // A 50 mm core without a length would break two of the core rules tested below on a solid
        // nose, yet nothing is reported: the core is not checked on a hollow one.
        QTest::newRow("hollow nose with a core") << 1 << 1.0 << 38.0 << 30.0 << 50.0 << 0.0 << QStringList();
        QTest::newRow("core without length")
            << 0 << 0.0 << 38.0 << 30.0 << 6.0 << 0.0
            << QStringList{"CoreLen: If Core diameter is non zero, you must specify Core length."};
        QTest::newRow("core without diameter")
            << 0 << 0.0 << 38.0 << 30.0 << 0.0 << 10.0
            << QStringList{"CoreDia: If Core length is non zero, you must specify Core diameter."};
        QTest::newRow("core as wide as the shoulder")
            << 0 << 0.0 << 38.0 << 30.0 << 38.0 << 10.0
            << QStringList{"CoreDia: The Core diameter cannot exceed the nose cone diameter."};
        // 39 fits the 40 mm base but not the 38 mm shoulder, so the shoulder sets the limit. The
        // row above shows that an equal width is refused too.
        QTest::newRow("core within the base but not the shoulder")
            << 0 << 0.0 << 38.0 << 30.0 << 39.0 << 10.0
            << QStringList{"CoreDia: The Core diameter cannot exceed the nose cone diameter."};
        QTest::newRow("core within a shoulder wider than the base")
            << 0 << 0.0 << 45.0 << 30.0 << 39.0 << 10.0 << QStringList();
        // The limit is 100 + 10 + 30 = 140 mm, and a core of exactly that length is refused, so it
        // has to stay below the sum.
        QTest::newRow("core longer than nose, extension and shoulder")
            << 0 << 0.0 << 38.0 << 30.0 << 6.0 << 140.0
            << QStringList{"CoreLen: The Core length cannot exceed the length of the nose cone and shoulder."};
    }
    // A tangent ogive's circle has the radius rho = (R^2 + L^2) / 2R; shorter than R, its arc ends at
    // the tip R - L^2/R from the axis (19.968 mm of 20.8 at L/D 0.1): no point, refused.
    void tangentOgiveAtLeastAsLongAsItsRadius_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("length");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ogive L/D 0.1") << 1 << 4.16 << false;
        // At 20.79 the arc still ends 20.8 - 20.79² / 20.8, about 0.02 mm, off the axis; at 20.8
        // the distance is zero and the nose becomes valid.
        QTest::newRow("ogive a hair short of its radius") << 1 << 20.79 << false;
        QTest::newRow("ogive as long as its radius") << 1 << 20.8 << true;
        QTest::newRow("ogive L/D 3") << 1 << 124.8 << true;
        // The limit belongs to the ogive: a cone of the same short length still has a point.
        QTest::newRow("cone L/D 0.1") << 0 << 4.16 << true;
    }
    void tangentOgiveAtLeastAsLongAsItsRadius()
    {
        QFETCH(int, shape);
        QFETCH(double, length);
        QFETCH(bool, valid);
        CNoseCone nose;
        nose.setMaterial(QStringLiteral("Balsa"));
        nose.setBaseDia(41.6);
        nose.setLen(length);
        nose.setShapeCode(shape);
        QCOMPARE(nose.validate(), valid);
        if (!valid) {
            QCOMPARE(nose.validationErrors().entries().size(), 1);
            QCOMPARE(nose.validationErrors().entries().first().elementName, QStringLiteral("Len"));
            const double radius = 20.8;
            // Refusal concerns validate() alone. radiusAt still computes the geometry, and its
            // value at x = 0 is the gap that the tip leaves to the axis.
            QVERIFY(std::fabs(nose.radiusAt(0, LengthUnit::Millimeter) - (radius - length * length / radius)) < 1e-9);
        }
    }

    // Fills in the fixed values so that the row's columns are the sole source of messages, then
    // requires validate() to return true exactly when no entry is expected.
    void validation()
    {
        QFETCH(int, construction);
        QFETCH(double, wall);
        QFETCH(double, shoulderOD);
        QFETCH(double, shoulderLen);
        QFETCH(double, coreDia);
        QFETCH(double, coreLen);
        QFETCH(QStringList, messages);
        CNoseCone nose;
        nose.setMaterial(QStringLiteral("Balsa"));
        nose.setLen(100);
        nose.setBaseDia(40);
        nose.setBaseExtensionLen(10);
        nose.setConstructionType(construction);
        nose.setWallThickness(wall);
        nose.setShoulderOD(shoulderOD);
        nose.setShoulderLen(shoulderLen);
        nose.setCoreDia(coreDia);
        nose.setCoreLen(coreLen);
        QCOMPARE(nose.validate(), messages.isEmpty());
        QStringList actual;
        for (const CDataChecker::Entry &entry : nose.validationErrors().entries())
            actual << entry.elementName + ": " + entry.message;
        QCOMPARE(actual, messages);
    }

    // For code 6 the name depends on the parameter: 0 gives the L-D Von Karman form, one third the
    // L-V form and 0.5 the bare series name. Code 8 is unknown and appends nothing.
    void shapeNames_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("parameter");
        QTest::addColumn<QString>("name");
        QTest::newRow("conical") << 0 << 0.0 << "Conical";
        QTest::newRow("ogive") << 1 << 0.0 << "Ogive";
        QTest::newRow("parabolic") << 2 << 0.0 << "Parabolic";
        QTest::newRow("elliptical") << 3 << 0.0 << "Elliptical";
        QTest::newRow("power series") << 4 << 0.5 << "Power series";
        QTest::newRow("parabolic series") << 5 << 0.5 << "Parabolic series";
        QTest::newRow("von Karman") << 6 << 0.0 << "Sears-Haack series (L-D Von Karman)";
        QTest::newRow("LV-Haack") << 6 << 1.0 / 3.0 << "Sears-Haack series (L-V)";
        QTest::newRow("Haack C 0.5") << 6 << 0.5 << "Sears-Haack series";
        QTest::newRow("secant ogive") << 7 << 100.0 << "Secant ogive";
        QTest::newRow("unknown") << 8 << 0.0 << "";
    }
    void shapeNames()
    {
        QFETCH(int, shape);
        QFETCH(double, parameter);
        QFETCH(QString, name);
        CNoseCone nose;
        nose.setShapeCode(shape);
        nose.setShapeParameter(parameter);
        // The prefix proves that the name is appended. The return value is the length of the whole
        // text, so Ogive after these two characters gives 7.
        QString text = QStringLiteral("> ");
        QCOMPARE(nose.appendShapeName(text), 2 + name.size());
        QCOMPARE(text, "> " + name);
    }

    // A hollow nose adds the wall line between shape and shoulder. Lengths have two decimals, and
    // the carriage return and line feed ending a line count towards the returned length.
    void description_data()
    {
        QTest::addColumn<int>("construction");
        QTest::addColumn<QString>("text");
        QTest::newRow("solid") << 0
                               << "Nose shape: Solid Ogive, Len: 120.50 mm, Dia: 41.60 mm\r\n"
                                  "Body insert: OD: 40.50 mm, Len: 35.00 mm\r\n";
        QTest::newRow("hollow") << 1
                                << "Nose shape: Hollow Ogive, Len: 120.50 mm, Dia: 41.60 mm\r\n"
                                   "Wall thickness: 1.50 mm\r\nBody insert: OD: 40.50 mm, Len: 35.00 mm\r\n";
    }
    void description()
    {
        QFETCH(int, construction);
        QFETCH(QString, text);
        CDesignSettings global;
        global.lengthUnit = LengthUnit::Millimeter;
        CNoseCone nose;
        fillNose(nose);
        nose.setShapeCode(1);
        nose.setConstructionType(construction);
        QString actual;
        QCOMPARE(nose.appendDescription(actual), text.size());
        QCOMPARE(actual, text);
    }

    // In these rows unit 6 is cm, 7 mm, 8 in and 9 pt. Width and height carry the chosen unit,
    // while the view box measures the same sides in finer drawing units.
    void templatePageUnits_data()
    {
        QTest::addColumn<int>("templateUnits");
        QTest::addColumn<int>("svgUnit");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("viewWidth");
        QTest::addColumn<double>("viewHeight");
        // 100 mm by 40 mm in 1/100 mm, 1/500 cm and 1/1000 in.
        QTest::newRow("mm") << 7 << 7 << 100.0 << 40.0 << 10000.0 << 4000.0;
        QTest::newRow("cm") << 6 << 6 << 10.0 << 4.0 << 5000.0 << 2000.0;
        // 100 mm is 3.937 in, and at 1000 units per inch the view box is about 3937 wide.
        QTest::newRow("in") << 8 << 8 << 100 / 25.4 << 40 / 25.4 << 100000 / 25.4 << 40000 / 25.4;
        QTest::newRow("pt becomes in") << 9 << 8 << 100 / 25.4 << 40 / 25.4 << 100000 / 25.4 << 40000 / 25.4;
    }
    void templatePageUnits()
    {
        QFETCH(int, templateUnits);
        QFETCH(int, svgUnit);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, viewWidth);
        QFETCH(double, viewHeight);
        CNoseCone nose;
        nose.setLen(100);
        nose.setBaseDia(40);
        nose.setShapeCode(1);
        nose.setTemplateUnits(templateUnits);
        std::unique_ptr<QzanSvg> page = nose.createTemplateSvg();
        QVERIFY(page);
        QCOMPARE(page->getWidth().unit(), svgUnit);
        QCOMPARE(page->getHeight().unit(), svgUnit);
        QVERIFY_RELATIVE(page->getWidth().doubleValue(), width, 1e-7);
        QVERIFY_RELATIVE(page->getHeight().doubleValue(), height, 1e-7);
        QCOMPARE(page->getX().doubleValue(), 0.0);
        QCOMPARE(page->getY().doubleValue(), 0.0);
        // Start values that differ from the expected ones, so an argument left untouched by
        // getViewbox cannot pass.
        double x = 1;
        double y = 1;
        double w = 0;
        double h = 0;
        page->getViewbox(&x, &y, &w, &h);
        QCOMPARE(x, 0.0);
        QCOMPARE(y, 0.0);
        QVERIFY_RELATIVE(w, viewWidth, 1e-7);
        QVERIFY_RELATIVE(h, viewHeight, 1e-7);
    }

    void templateOutline()
    {
        CDesignSettings global;
        // The nose is not handed these settings; it finds the live object and draws with its
        // colours.
        global.templateOutlineColor = QzanColor(QStringLiteral("blue"));
        global.templateFillColor = QzanColor(QStringLiteral("silver"));
        CRocket rocket;
        rocket.setName(QStringLiteral("Alpha"));
        CNoseCone nose;
        nose.setRocket(&rocket);
        nose.setName(QStringLiteral("Tip"));
        nose.setLen(100);
        nose.setBaseDia(40);
        nose.setBaseExtensionLen(10);
        nose.setShoulderOD(38);
        nose.setShoulderLen(30);
        nose.setTemplateUnits(7);
        std::unique_ptr<QzanSvg> page = nose.createTemplateSvg();
        QCOMPARE(page->getId(), QString("Tip"));
        QCOMPARE(page->getDesc(), QString("Design: Alpha, Part: Tip"));
        // Body, extension and shoulder: 140 mm long, 40 mm high.
        QCOMPARE(page->getWidth().doubleValue(), 140.0);
        QCOMPARE(page->getHeight().doubleValue(), 40.0);

        const auto *group = dynamic_cast<const QzanGroup *>(templatepage::elementById(*page, "NosePlanPoints"));
        QVERIFY(group);
        QCOMPARE(group->getStroke().name(), QString("blue"));
        QCOMPARE(group->getFill().name(), QString("silver"));
        QCOMPARE(group->getStrokeOpacity().value(), 0.1);
        QVERIFY(!group->getStrokeWidth().hasValue());
        const QzanPath *path = templatepage::pathById(*page, "Nose plan points");
        QVERIFY(path);
        // The path holds three runs in a fixed order: the open axis line, the closed outline of
        // body and extension, and the closed shoulder rectangle.
        const QList<templatepage::SubPath> runs = templatepage::subPaths(*path);
        QCOMPARE(runs.size(), 3);
        // The axis along the middle of the page (y mirrored: drawing units from the top).
        QCOMPARE(runs[0].points, (QVector<QPointF>{{0, 2000}, {14000, 2000}}));
        QVERIFY(!runs[0].closed);
        // Tip, 199 profile points, base, extension corners, 199 profile points back.
        const QVector<QPointF> &outline = runs[1].points;
        QVERIFY(runs[1].closed);
        // Of these 403 points, 0 is the tip, 1 to 199 the upper profile, 200 the base corner, 201
        // to 203 the extension and 204 to 402 the way back. Point i on one side therefore faces
        // point 403 - i on the other, as 100 faces 303 below.
        QCOMPARE(outline.size(), 1 + 199 + 1 + 3 + 199);
        QCOMPARE(outline.first(), QPointF(0, 2000));
        QCOMPARE(outline[201], QPointF(11000, 0));
        QCOMPARE(outline[202], QPointF(11000, 4000));
        QCOMPARE(outline[203], QPointF(10000, 4000));
        // The cone's radius grows linearly: 10 mm at x = 50 mm, on both sides.
        QVERIFY_ABSOLUTE(outline[100].x(), 5000, 1e-6);
        QVERIFY_ABSOLUTE(outline[100].y(), 2000 - 1000, 1e-6);
        QVERIFY_ABSOLUTE(outline[303].x(), 5000, 1e-6);
        QVERIFY_ABSOLUTE(outline[303].y(), 2000 + 1000, 1e-6);
        // The 38 mm shoulder leaves (40 - 38) / 2 = 1 mm, or 100 units, at top and bottom and runs
        // from 110 to 140 mm.
        QCOMPARE(runs[2].points, (QVector<QPointF>{{11000, 100}, {14000, 100}, {14000, 3900}, {11000, 3900}}));
        QVERIFY(runs[2].closed);
    }

    void templateRendersAtTrueSize()
    {
        CNoseCone nose;
        nose.setLen(100);
        nose.setBaseDia(40);
        nose.setTemplateUnits(7);
        std::unique_ptr<QzanSvg> page = nose.createTemplateSvg();
        QString error;
        // 254 dots per inch: ten pixels per millimetre.
        REQUIRE_TOOL(rsvgConvert, "rsvg-convert");
        const QImage image =
            templatepage::rendered(rsvgConvert, *page, orvextest::scratchDir("nose-template"), 254, error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), QSize(1000, 400));
        // Inside the cone (radius 10 mm at 50 mm) the fill shows; outside it the page is empty.
        QVERIFY(qAlpha(image.pixel(500, 200)) > 0);
        // At 50 mm the upper edge lies at y = 200 - 100 = 100. The samples at 115 and 85 keep 15
        // pixels away from it, so edge smoothing does not matter.
        QVERIFY(qAlpha(image.pixel(500, 115)) > 0);
        QCOMPARE(qAlpha(image.pixel(500, 85)), 0);
        // At 95 mm the radius is 19 mm and the edge lies at y = 10, which puts 5 outside and 20
        // inside.
        QCOMPARE(qAlpha(image.pixel(950, 5)), 0);
        QVERIFY(qAlpha(image.pixel(950, 20)) > 0);
    }
};

// Q_OBJECT in a source file needs moc's output included after the class is defined; without it the
// meta-object code would be missing at link time.
ORVEX_TEST(TestCNoseCone)
#include "tst_CNoseCone.moc"
