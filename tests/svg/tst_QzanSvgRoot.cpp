/*
 * Exercises the root element of a drawing: its defaults, what reset and clear remove, how its
 * attributes and value elements are parsed and written, and how copies compare. It also covers the
 * builder calls that the root shares with groups, where each call creates an element, appends it
 * to the object it was called on and returns a pointer to it. Expected results are mostly compared
 * as attribute text or as the exact XML written, so a change in spacing or attribute order shows
 * up here too.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanCircle.h"
#include "svg/QzanGroup.h"
#include "svg/QzanImage.h"
#include "svg/QzanLine.h"
#include "svg/QzanPath.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"

#include "SvgDocumentReader.h"

#include <QTest>

#include <functional>

using Builder = std::function<QzanSvgBase *(QzanAPI &)>;
// QTest keeps table cells as meta type values, so the function type must be declared before a
// column can hold it and QFETCH can take it out.
Q_DECLARE_METATYPE(Builder)

class TestQzanSvgRoot : public QObject
{
    Q_OBJECT
private slots:
    void resetRootWritesGeometryAndVersion()
    {
        QzanSvg root;
        root.setDesc("old");
        root.setFontFamily("Sans");
        root.setViewbox(0, 0, 10, 10);
        root.createGroup();
        // Description, font, view box and group were all set above, and none of them may be left
        // in the output. What remains is zero geometry and version 1.1, which is written as a
        // child element and not as an attribute.
        root.reset(true);
        QCOMPARE(writtenXml(root), QByteArray("<svg  externalResourcesRequired=\"0\" x=\"0\" y=\"0\" width=\"0\" "
                                              "height=\"0\">\n<version>1.1</version>\n</svg>\n"));
        QVERIFY(root.getChildren().empty());
    }

    void newRootIsEmptyUntilReset()
    {
        const QzanSvg root;
        QCOMPARE(root.getVersion(), QString());
        QVERIFY(!root.getX().hasValue());
        QVERIFY(!root.getWidth().hasValue());
        // A new root already answers with defaults for some properties, such as a scale of 1.0,
        // while isValueSet() stays false for it. Only externalResourcesRequired reaches the output
        // before a reset.
        QCOMPARE(root.getGlyphOrientationHorizontal(), int32_t(QzanBaseEnumAttribute::NumberOverride));
        QCOMPARE(root.getTextDecoration(), 1);
        QCOMPARE(root.getCurrentscale().value(), 1.0);
        QVERIFY(!root.getCurrentscale().isValueSet());
        QCOMPARE(writtenXml(root), QByteArray("<svg  externalResourcesRequired=\"0\">\n</svg>\n"));
    }

    void clearKeepsTheViewOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("keepView");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("xTranslate");
        QTest::addColumn<bool>("scaleSet");
        // Scale and translation make up the view. The second row expects the defaults 1 and 0
        // back, with the scale marked as not set, so a default can be told from a stored 1.
        QTest::newRow("kept") << true << 2.5 << 10.0 << true;
        QTest::newRow("reset") << false << 1.0 << 0.0 << false;
    }
    void clearKeepsTheViewOnlyWhenAsked()
    {
        QFETCH(bool, keepView);
        QFETCH(double, scale);
        QFETCH(double, xTranslate);
        QFETCH(bool, scaleSet);
        QzanSvg root;
        root.reset(true);
        QzanNumber number;
        number.setValue(2.5);
        root.setCurrentscale(number);
        number.setValue(10);
        root.setCurrentxtranslate(number);
        root.createCircle();
        root.setDesc("drawing");

        // Children and description go in both rows, whatever the argument; only the view depends
        // on it. The version still reads 1.1 afterwards.
        root.clear(keepView);
        QCOMPARE(root.getCurrentscale().value(), scale);
        QCOMPARE(root.getCurrentxtranslate().value(), xTranslate);
        QCOMPARE(root.getCurrentscale().isValueSet(), scaleSet);
        QVERIFY(root.getChildren().empty());
        QCOMPARE(root.getDesc(), QString());
        QCOMPARE(root.getVersion(), QString("1.1"));
    }

    void viewBoxReportsItsParseErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::newRow("four numbers") << "viewBox" << "0 0 100 50" << 0;
        QTest::newRow("not a number") << "viewBox" << "0 0 wide 50" << int(QzanResult::InvalidNumber);
        // A surplus number is an error of its own kind and is not silently ignored.
        QTest::newRow("five numbers") << "viewBox" << "0 0 100 50 7" << int(QzanResult::TooManyParameters);
        // An unreadable length still returns 0, so a caller can't detect a bad width from this
        // result as it can a bad view box.
        QTest::newRow("width is no length") << "width" << "wide" << 0;
    }
    void viewBoxReportsItsParseErrors()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, result);
        QzanSvg root;
        QCOMPARE(root.setAttributeTextByName(name.toLatin1(), text), result);
    }

    void viewBoxAccessors()
    {
        QzanSvg root;
        root.setViewbox(-5, 2.5, 300, 120);
        double x = 0, y = 0, width = 0, height = 0;
        root.getViewbox(&x, &y, &width, &height);
        QCOMPARE(x, -5.0);
        QCOMPARE(y, 2.5);
        QCOMPARE(width, 300.0);
        QCOMPARE(height, 120.0);
        QCOMPARE(attributeText(root, "viewBox"), QString("-5 2.5 300 120"));
    }

    void descAndVersionAreValueElements()
    {
        QzanSvg root;
        SvgDocumentReader reader;
        // The text of desc and version goes into properties of the root, and the title is skipped
        // with its nested rect, so no children appear.
        QCOMPARE(reader.read("<svg currentScale=\"3\"><desc>Rocket</desc><version>1.0</version>"
                             "<title>Skipped <rect/></title></svg>",
                             root),
                 0);
        QCOMPARE(root.getDesc(), QString("Rocket"));
        QCOMPARE(root.getVersion(), QString("1.0"));
        QCOMPARE(root.getCurrentscale().value(), 3.0);
        QVERIFY(root.getChildren().empty());
        // The scale is taken from the markup when reading but left out when writing, so it doesn't
        // survive a round trip.
        QVERIFY(!writtenXml(root).contains("currentScale"));
    }

    void setFontCopiesTheSpecification()
    {
        QzanFontSpec font;
        QCOMPARE(font.parse("DejaVu Sans,12pt,-,condensed,italic,-,bold"), 0);
        QzanSvg root;
        root.setFont(font);
        QCOMPARE(root.getFontFamily(), QString("DejaVu Sans"));
        QCOMPARE(attributeText(root, "font-size"), QString("12pt"));
        QCOMPARE(attributeText(root, "font-stretch"), QString("condensed"));
        QCOMPARE(attributeText(root, "font-style"), QString("italic"));
        QCOMPARE(attributeText(root, "font-variant"), QString("<none>"));
        QCOMPARE(attributeText(root, "font-weight"), QString("bold"));
        // The group takes the same specification, so setFont is not tied to the root.
        QzanGroup group;
        group.setFont(font);
        QCOMPARE(attributeText(group, "font-size"), QString("12pt"));
    }

    void cloneIsEqual()
    {
        QzanSvg root;
        root.clear(false);
        root.setDesc("drawing");
        root.setViewbox(0, 0, 100, 50);
        // The builder call returns the new group, so the circle lands inside it and the copy has
        // two levels to reproduce.
        root.createNamedGroup("parts")->createCircleAt(1, 2, 3);
        // clone() returns a raw pointer that the caller owns, so it goes straight into a
        // unique_ptr.
        const std::unique_ptr<QzanSvgBase> copy(root.clone());
        QVERIFY(dynamic_cast<QzanSvg *>(copy.get()));
        QVERIFY(copy->equals(root));
        QCOMPARE(writtenXml(*copy), writtenXml(root));
        // The children of the copy must point to the copy; a link back to the source would dangle
        // once the source is gone.
        QCOMPARE(copy->getChildren()[0]->getParent(), copy.get());

        // Changing the copy alone must break equality, which shows that the description is
        // compared and not shared.
        static_cast<QzanSvg *>(copy.get())->setDesc("other");
        QVERIFY(!copy->equals(root));
    }

    void builderAppendsToItsOwner_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("geometry");

        // Each row gives the call, the expected element kind as a number, the id and the geometry.
        // Elements created without a name get the id "noname", and calls without coordinates give
        // circles, lines and rects zeros that count as set values.
        QTest::newRow("circle") << Builder([](QzanAPI &b) { return b.createCircle(); }) << 1 << "noname"
                                << "0 0 0";
        QTest::newRow("circle at") << Builder([](QzanAPI &b) { return b.createCircleAt(10, 20, 5); }) << 1
                                   << "noname" << "10 20 5";
        // The name comes first, then centre and radius, so these arguments read back as "-1.5 2
        // 0.25".
        QTest::newRow("named circle")
            << Builder([](QzanAPI &b) { return b.createNamedCircle("CG", -1.5, 2, 0.25); }) << 1 << "CG"
            << "-1.5 2 0.25";
        QTest::newRow("group") << Builder([](QzanAPI &b) { return b.createGroup(); }) << 5 << "noname" << "";
        QTest::newRow("named group") << Builder([](QzanAPI &b) { return b.createNamedGroup("Nose cone"); }) << 5
                                     << "Nose cone" << "";
        QTest::newRow("line") << Builder([](QzanAPI &b) { return b.createLine(); }) << 7 << "noname"
                              << "0 0 0 0";
        QTest::newRow("line between")
            << Builder([](QzanAPI &b) { return b.createLineBetween(0, 0, 100, 50); }) << 7 << "noname"
            << "0 0 100 50";
        QTest::newRow("path") << Builder([](QzanAPI &b) { return b.createPath(); }) << 9 << "noname" << "";
        QTest::newRow("named path") << Builder([](QzanAPI &b) { return b.createNamedPath("body-tube"); }) << 9
                                    << "body-tube" << "";
        QTest::newRow("rect") << Builder([](QzanAPI &b) { return b.createRect(); }) << 12 << "noname"
                              << "0 0 0 0";
        // A nested svg gets no position or size from the builder, so its geometry text is empty,
        // unlike a root after reset.
        QTest::newRow("svg") << Builder([](QzanAPI &b) { return b.createSvg(); }) << 14 << "noname" << "";
        // The name is passed as UTF-8 bytes, and the id must come back as the same characters
        // decoded.
        QTest::newRow("named svg") << Builder([](QzanAPI &b) { return b.createNamedSvg("Fuselage \xc3\xa9t\xc3\xa9"); })
                                   << 14 << QString::fromUtf8("Fuselage \xc3\xa9t\xc3\xa9") << "";
        QTest::newRow("text") << Builder([](QzanAPI &b) { return b.createText(); }) << 16 << "noname" << "";
        QTest::newRow("image")
            << Builder([](QzanAPI &b) { return b.createImage(":/icon.png", 5, 6, 32, 16); }) << 6 << "noname"
            << "5 6 32 16";
    }
    void builderAppendsToItsOwner()
    {
        QFETCH(Builder, build);
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QString, geometry);

        QzanSvg root;
        root.clear(false);
        // Two rects come first, so the new element has to be appended as the third child and can't
        // pass by being the only one.
        root.createRect();
        root.createRect();
        QzanSvgBase *created = build(root);
        QVERIFY(created);
        QCOMPARE(root.getChildren().size(), std::size_t(3));
        // The returned pointer is the one held in the child list; the root owns the element, so
        // the caller must not delete it.
        QCOMPARE(root.getChildren().back().get(), created);
        QCOMPARE(created->getParent(), &root);
        QCOMPARE(created->elementKind(), kind);
        QCOMPARE(created->getId(), id);

        QStringList values;
        // The names are asked for in a fixed order and those an element lacks are skipped. A
        // circle thus yields cx, cy and r, and an image x, y, width and height.
        for (const char *name : {"cx", "cy", "r", "x1", "y1", "x2", "y2", "x", "y", "width", "height"}) {
            QString text;
            if (created->attributeTextByName(name, text))
                values.append(text);
        }
        QCOMPARE(values.join(' '), geometry);

        QzanGroup *group = root.createGroup();
        QzanSvgBase *inGroup = build(*group);
        // Two rects, the first built element and the group make four; a fifth would mean that the
        // call on the group had appended to the root.
        QCOMPARE(root.getChildren().size(), std::size_t(4));
        QCOMPARE(group->getChildren().size(), std::size_t(1));
        QCOMPARE(inGroup->getParent(), group);
    }

    void imageFromTheBuilderKeepsItsLink()
    {
        QzanSvg root;
        QzanImage *image = root.createImage("images/icon.png", 5, 6, 32, 16);
        QCOMPARE(image->getXlinkHref(), QString("images/icon.png"));
        QCOMPARE(image->getWidth().doubleValue(), 32.0);
        QVERIFY(image->getHeight().isValueSet());
    }

    void groupOpacityIsClampedAndWritten()
    {
        QzanSvg root;
        QzanGroup *group = root.createGroup();
        QzanRangedNumber opacity;
        opacity.setValue(1.5);
        group->setOpacity(opacity);
        // The 1.5 set above is outside the range, so the group holds and writes the upper limit 1.
        QCOMPARE(group->getOpacity().value(), 1.0);
        QCOMPARE(attributeText(*group, "opacity"), QString("1"));
    }
};

ORVEX_TEST(TestQzanSvgRoot)
#include "tst_QzanSvgRoot.moc"
