/*
 * Writes whole drawings with QzanSvg_File, reads them back and compares the trees, the values and
 * the bytes. One composed drawing serves the tests of writing, and files from the test data folder
 * serve those of reading what other programs made. Reading adds to the root it is given, which is
 * why most tests use a fresh one, and a failed read must leave that root as it was. Where possible
 * the results are also shown to xmllint and rsvg-convert, so that reader and writer cannot simply
 * agree on the same mistake.
 */
#include "common/NestedXml.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanCircle.h"
#include "svg/QzanGroup.h"
#include "svg/QzanLine.h"
#include "svg/QzanLinearGradient.h"
#include "svg/QzanMarker.h"
#include "svg/QzanPath.h"
#include "svg/QzanRadialGradient.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"
#include "svg/QzanSymbol.h"
#include "svg/QzanText.h"
#include "svg/QzanTextPath.h"
#include "svg/QzanTref.h"
#include "svg/QzanTspan.h"
#include "svg/QzanUse.h"

#include "SvgDocumentReader.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

// A file that cannot be opened gives the same result as an empty one. Tests that compare two files
// therefore check first that both were written.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what was in the file. The destructor of QFile flushes and closes it, so the content can
// be read as soon as the function returns.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// The element names of the tree: "svg[g[circle,line],text[tspan]]".
QString shape(const QzanSvgBase &element)
{
    // Walks the tree depth first and keeps the order of the children. Only element names go in, so
    // two trees with different values have the same shape; values need equals() or the attribute
    // checks. An element without children is given without brackets.
    QStringList children;
    for (const auto &child : element.getChildren())
        children.append(shape(*child));
    const QString name = QString::fromLatin1(element.classInfo().elementName);
    return children.isEmpty() ? name : name + '[' + children.join(',') + ']';
}

// A drawing as the program composes one: groups of outlines, marks and multi-line labels.
void composeDrawing(QzanSvg &root)
{
    // The drawing gathers what is awkward to write: special characters, a name with a blank, a
    // blank line within a text, a nested svg and a path without any data. Several tests rely on
    // its exact numbers, so a change here has to be followed up in the expected pixels and texts.
    root.clear(false);
    root.setWidth(100);
    root.setHeight(50);
    // The view box is twice as large as the drawing in both directions, so 200 x 100 user units
    // are shown on 100 x 50 and one unit becomes half a pixel.
    root.setViewbox(0, 0, 200, 100);
    // The characters &, < and > have a meaning in XML and would break the file if they were
    // written as they are. The writer puts the description into a CDATA section.
    root.setDesc("Model & \"Rocket\" <1>");

    QzanGroup *body = root.createNamedGroup("Body tube");
    body->setStroke(0, 0, 0);
    body->setAttributeTextByName("stroke-width", "0.5mm");
    body->setAttributeTextByName("stroke-dasharray", "18,6");
    // The four points span 20 to 80 across and 20 to 60 down in user units. Halved by the view box
    // this is the area in which the rendering test looks for red.
    QzanPath *outline = body->createNamedPath("outline");
    outline->moveTo(20, 20, true);
    outline->lineTo(80, 20, true);
    outline->lineTo(80, 60, true);
    outline->lineTo(20, 60, true);
    outline->closePath();
    outline->setFill(1, 0, 0);
    outline->arcTo(5, 5, true, false, 10, 10, false);
    body->createLineBetween(0, 50, 200, 50);

    QzanGroup *marks = root.createNamedGroup("CPCGdecorations");
    marks->setAttributeTextByName("transform", "translate(10,0) scale(1,1)");
    marks->createNamedCircle("CG", 150, 50, 30)->setFill(0, 0, 1); // red, blue, green: green
    marks->createCircleAt(150, 50, 3);
    marks->createRect()->setWidth(4);

    QzanGroup *labels = root.createNamedGroup("textBlock1");
    labels->setFontFamily("DejaVu Sans");
    labels->setFontSize(8);
    QzanText *text = labels->createText();
    text->setAttributeTextByName("text-anchor", "middle");
    // The text has three lines, the middle one empty. Each becomes a tspan of its own, and the
    // writing test below looks for the empty one.
    text->setText(100, 80, "Stability 1.2 cal\n\nCG < CP & \"stable\"");
    labels->createText()->setTextAt(QzanCoordinate(0), QzanCoordinate(1, QzanCoordinate::UnitEm), "Header", true);

    // The inner svg tests that only the outermost element declares the namespaces.
    QzanSvg *nested = root.createNamedSvg("Rocket");
    nested->createNamedGroup("DrawingGroup")->createPath();
}

} // namespace

class TestQzanSvgFile : public QObject
{
    Q_OBJECT
private slots:
    // The shape is compared before equals(), because a difference then shows up as two readable
    // trees and not just as a false. Writing the drawing that was read must give the same bytes
    // again, which also catches differences that equals() does not look at.
    void drawingRoundTrips()
    {
        const QString folder = orvextest::scratchDir("svgfile");
        QzanSvg drawing;
        composeDrawing(drawing);
        QzanSvg_File writer;
        QCOMPARE(writer.write(folder + "/drawing.svg", &drawing), 0);
        QCOMPARE(writer.errorString(), QString());

        QzanSvg read;
        QzanSvg_File reader(folder + "/drawing.svg");
        QCOMPARE(reader.read(&read), 0);
        QCOMPARE(shape(read), shape(drawing));
        QCOMPARE(read.getDesc(), drawing.getDesc());
        QVERIFY(read.equals(drawing));

        QCOMPARE(QzanSvg_File().write(folder + "/again.svg", &read), 0);
        QCOMPARE(fileBytes(folder + "/again.svg"), fileBytes(folder + "/drawing.svg"));
    }

    // Checks the written text itself and not what the reader makes of it, so spacing and order of
    // the attributes count.
    void writtenFileIsAnSvgDocument()
    {
        const QString path = orvextest::scratchDir("svgfile") + "/document.svg";
        QzanSvg drawing;
        composeDrawing(drawing);
        QCOMPARE(QzanSvg_File().write(path, &drawing), 0);
        const QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg  xmlns=\"http://www.w3.org/2000/svg\" "
                                 "xmlns:xlink=\"http://www.w3.org/1999/xlink\""));
        // The nested svg must not repeat the declaration. The count leaves out xmlns:xlink, as a
        // colon follows the name there and not an equals sign.
        QCOMPARE(bytes.count("xmlns="), 1);
        QVERIFY(!bytes.contains("noname"));
        QVERIFY(bytes.contains("<desc><![CDATA[Model & \"Rocket\" <1>]]></desc>\n<version>1.1</version>\n"));
        // The empty line keeps a tspan of its own with dy="1em". Without it the third line of the
        // label would move up by one line.
        QVERIFY(bytes.contains("<tspan  externalResourcesRequired=\"0\" x=\"100 \" dy=\"1em \">"
                               "Stability 1.2 cal</tspan><tspan  externalResourcesRequired=\"0\" x=\"100 \" "
                               "dy=\"1em \"></tspan>"));

        // The checks above need nothing but the file, so they come before the part that depends on
        // an outside tool.
        REQUIRE_TOOL(xmllint, "xmllint");
        const QString complaint = orvextest::xmllintComplaint(xmllint, path);
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    }

    void otherProgramsRenderTheDrawing()
    {
        const QString folder = orvextest::scratchDir("svgfile");
        QzanSvg drawing;
        composeDrawing(drawing);
        QCOMPARE(QzanSvg_File().write(folder + "/render.svg", &drawing), 0);

        REQUIRE_TOOL(rsvgConvert, "rsvg-convert");
        QString output;
        QVERIFY2(orvextest::runTool(rsvgConvert, {"-o", folder + "/render.png", folder + "/render.svg"}, output),
                 qPrintable(output));
        const QImage image(folder + "/render.png");
        QCOMPARE(image.size(), QSize(100, 50));
        // The view box halves user units: the red outline fills (10..40, 10..30), the green CG circle
        // (centre 150 + 10 translated, radius 30) covers (80, 25), the corner stays transparent.
        QCOMPARE(QColor(image.pixel(25, 15)), QColor(Qt::red));
        // Pixel (80, 22) is user point (160, 44), about 6 units above the centre of the circle.
        // That is inside the green radius of 30 but clear of the small circle of radius 3, which
        // is drawn later at the same centre.
        QCOMPARE(QColor(image.pixel(80, 22)), QColor(Qt::green));
        QCOMPARE(qAlpha(image.pixel(98, 2)), 0);
    }

    // Each row names a file of the test data and the tree that it must give. An element that is
    // dropped, moved or read into the wrong class changes the text.
    void foreignFilesLoadIntoTheirClasses_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tree");
        QTest::newRow("defs and use") << "defs-use.svg"
                                      << "svg[defs[symbol[polygon],g[rect,circle]],use,use]";
        QTest::newRow("gradients") << "gradients.svg"
                                   << "svg[defs[linearGradient[stop,stop,stop],radialGradient],rect,ellipse]";
        QTest::newRow("markers") << "markers.svg" << "svg[defs[marker[path],clipPath[rect]],line,polyline]";
        QTest::newRow("text on a path")
            << "text-on-path.svg"
            << "svg[defs[path,text[tspan]],text[tspan,textPath[tspan,tspan,tspan],tspan],text[tspan,tref]]";
        QTest::newRow("unknown elements") << "unknown-elements.svg" << "svg[g[rect]]";
    }
    // Reading a foreign file is only half of the check: what is written from it must also read
    // back as equal and be accepted by xmllint. The copy goes to a scratch folder, so the test
    // data stay untouched.
    void foreignFilesLoadIntoTheirClasses()
    {
        QFETCH(QString, file);
        QFETCH(QString, tree);
        const QString path = QString(ORVEX_TEST_DATA) + "/svg/" + file;
        QzanSvg root;
        QzanSvg_File reader(path);
        QCOMPARE(reader.read(&root), 0);
        QCOMPARE(shape(root), tree);

        // What we write of it reads back into the same tree and is a valid document.
        const QString written = orvextest::scratchDir("foreign") + "/" + file;
        QCOMPARE(QzanSvg_File().write(written, &root), 0);
        QzanSvg again;
        QCOMPARE(QzanSvg_File(written).read(&again), 0);
        QVERIFY(again.equals(root));
        REQUIRE_TOOL(xmllint, "xmllint");
        const QString complaint = orvextest::xmllintComplaint(xmllint, written);
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    }

    // The trees of the test above show no values, so this test looks at the attributes. The child
    // indexes depend on those trees: in defs-use.svg, for example, the defs element is child 0 and
    // the two uses are 1 and 2.
    void foreignValuesAreKept()
    {
        const QString data = QString(ORVEX_TEST_DATA) + "/svg/";
        QzanSvg defsUse;
        QCOMPARE(QzanSvg_File(data + "defs-use.svg").read(&defsUse), 0);
        auto *symbol = dynamic_cast<QzanSymbol *>(defsUse.getChildren()[0]->getChildren()[0].get());
        QVERIFY(symbol);
        QCOMPARE(attributeText(*symbol, "preserveAspectRatio"), QString("xMidYMid slice"));
        auto *firstUse = dynamic_cast<QzanUse *>(defsUse.getChildren()[1].get());
        auto *secondUse = dynamic_cast<QzanUse *>(defsUse.getChildren()[2].get());
        QVERIFY(firstUse && secondUse);
        QCOMPARE(firstUse->getXlinkHref(), QString("#tube"));
        QCOMPARE(secondUse->getXlinkHref(), QString("#fin"));
        // The parent must be the root that was passed in, since the elements end up in its tree.
        QCOMPARE(firstUse->getParent(), &defsUse);

        QzanSvg gradients;
        QCOMPARE(QzanSvg_File(data + "gradients.svg").read(&gradients), 0);
        const QzanSvgChildList &paints = gradients.getChildren()[0]->getChildren();
        QCOMPARE(attributeText(*paints[0], "gradientTransform"), QString("rotate(45,50,50)"));
        QCOMPARE(attributeText(*paints[0]->getChildren()[1], "offset"), QString("50%"));
        QCOMPARE(dynamic_cast<QzanRadialGradient *>(paints[1].get())->getXlinkHref(), QString("#paint"));
        QCOMPARE(attributeText(*gradients.getChildren()[1], "fill"), QString("url(#paint)"));

        QzanSvg markers;
        QCOMPARE(QzanSvg_File(data + "markers.svg").read(&markers), 0);
        auto *marker = dynamic_cast<QzanMarker *>(markers.getChildren()[0]->getChildren()[0].get());
        QVERIFY(marker);
        QCOMPARE(attributeText(*marker, "orient"), QString("auto"));
        QCOMPARE(marker->getMarkerwidth().doubleValue(), 6.0);
        QCOMPARE(attributeText(*markers.getChildren()[1], "marker-end"), QString("url(#arrow)"));

        QzanSvg text;
        QCOMPARE(QzanSvg_File(data + "text-on-path.svg").read(&text), 0);
        QzanSvgBase &onPath = *text.getChildren()[1];
        auto *textPath = dynamic_cast<QzanTextPath *>(onPath.getChildren()[1].get());
        QVERIFY(textPath);
        QCOMPARE(textPath->getXlinkHref(), QString("#curve"));
        auto *span = dynamic_cast<QzanTspan *>(textPath->getChildren()[1].get());
        QCOMPARE(span->getContent(), QString("and"));
        // The shape shows each of the three children of the text path as a tspan. isTextRun() is
        // what tells a tspan element like this one from a plain run of text.
        QVERIFY(!span->isTextRun());
        auto *label = dynamic_cast<QzanText *>(text.getChildren()[2].get());
        // Lists of numbers are written with a blank after every number, the last one included,
        // like the x="100 " of the written drawing.
        QCOMPARE(attributeText(*label, "rotate"), QString("0 15 30 "));
        QCOMPARE(dynamic_cast<QzanTref *>(label->getChildren()[1].get())->getXlinkHref(), QString("#label"));

        QzanSvg unknown;
        QCOMPARE(QzanSvg_File(data + "unknown-elements.svg").read(&unknown), 0);
        // The elements this file has beyond the known ones must not cost anything that is
        // understood: description, version, units, style and class are all still there.
        QCOMPARE(unknown.getDesc(), QString("A lug on a tube"));
        QCOMPARE(unknown.getVersion(), QString("1.1"));
        QCOMPARE(attributeText(unknown, "width"), QString("50mm"));
        QCOMPARE(unknown.styles().size(), std::size_t(1));
        QCOMPARE(unknown.getChildren()[0]->getClass(), QString("outline"));
    }

    // The failures come at different moments: at the first tag, in the middle of the document, at
    // a bad value, at the nesting limit and before anything is read. Two of the texts contain a
    // new description ahead of the error, so a reader that changed the root along the way would be
    // caught.
    void failedReadLeavesTheRootUnchanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("other root") << QByteArray("<g><rect/></g>") << int(QzanResult::XmlParse)
                                    << "Error: 1016 No initial parse state for element \"g\".";
        // The rect is still open when the svg is closed in the fourth line, and the message has to
        // point there.
        QTest::newRow("malformed") << QByteArray("<svg width=\"5\">\n<desc>new</desc>\n<rect>\n</svg>")
                                   << int(QzanResult::XmlParse)
                                   << "tag mismatch\nPublic ID: , System ID: \nLine: 4, Column: 6";
        QTest::newRow("bad value element")
            << QByteArray("<svg><desc>new</desc><circle/><transform>spin(1)</transform></svg>")
            << int(QzanResult::XmlParse) << "Error: 1014 on Element: transform";
        // The nesting has to be cut off by the limit of 4000 levels. Without a limit, recursion
        // over such a tree could use up the stack.
        QTest::newRow("nested too deep")
            << orvextest::nestedXml("<svg>", "<g>", "</g>", orvextest::kStackBreakingDepth, "</svg>")
            << int(QzanResult::XmlParse) << "Error: 1015 Elements are nested deeper than 4000 levels.";
        // The empty content stands for a file that is not there, as the test writes no file for
        // it.
        QTest::newRow("missing file") << QByteArray() << int(QzanResult::FileIO) << "No such file";
    }
    void failedReadLeavesTheRootUnchanged()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QFETCH(QString, message);
        // The name of the row becomes the file name, so no row can pick up the file of another
        // one, and the path of the missing file row stays free.
        const QString path = orvextest::scratchDir("failing") + "/" + QTest::currentDataTag() + ".svg";
        if (!content.isEmpty())
            writeBytes(path, content);

        QzanSvg root;
        root.clear(false);
        root.setDesc("old");
        root.createNamedGroup("kept")->createCircle();
        // The XML of the root serves as its snapshot. It covers the description and the kept group
        // with its circle in a single comparison.
        const QByteArray before = writtenXml(root);

        QzanSvg_File reader(path);
        QCOMPARE(reader.read(&root), result);
        // Only a part of the message is compared, because a path or a position may stand around
        // it.
        QVERIFY2(reader.errorString().contains(message), qPrintable(reader.errorString()));
        QCOMPARE(writtenXml(root), before);
        QCOMPARE(root.getChildren().size(), std::size_t(1));
    }

    // A read merges into a root that already has content: attributes found in the file are set,
    // others keep their value, the description is replaced and the children are appended. The
    // unknown attribute foo does not make the read fail.
    void readAddsToTheRoot()
    {
        const QString path = orvextest::scratchDir("adding") + "/part.svg";
        writeBytes(path, "<svg height=\"7\" foo=\"1\">\n  <desc>new</desc>\n  <g><circle r=\"2\"/></g>\n</svg>\n");
        QzanSvg root;
        root.clear(false);
        root.setWidth(3);
        root.setDesc("old");
        QzanGroup *kept = root.createNamedGroup("kept");

        QCOMPARE(QzanSvg_File(path).read(&root), 0);
        QCOMPARE(shape(root), QString("svg[g,g[circle]]"));
        // The old child must be the same object as before, so pointers into the tree stay good
        // across a read.
        QCOMPARE(root.getChildren()[0].get(), kept);
        QCOMPARE(attributeText(root, "width"), QString("3"));
        QCOMPARE(attributeText(root, "height"), QString("7"));
        QCOMPARE(root.getDesc(), QString("new"));
        QzanSvgBase &added = *root.getChildren()[1];
        // The new elements must point to the root of the caller and to each other as parents.
        QCOMPARE(added.getParent(), &root);
        QCOMPARE(added.getChildren()[0]->getParent(), &added);
    }

    void nullArgumentsAreRefused()
    {
        QzanSvg_File file(orvextest::scratchDir("null") + "/none.svg");
        // The file does not exist either, but the result is NullPointer and not FileIO, so the
        // missing root is what gets reported.
        QCOMPARE(file.read(nullptr), int(QzanResult::NullPointer));
        QCOMPARE(file.errorString(), QString("NULL Pointer value. Possible logic error."));
        QCOMPARE(file.writeDocument(nullptr), int(QzanResult::NullPointer));
        // Refusing to write must happen before the file is created.
        QVERIFY(!QFile::exists(file.fileName()));
    }

    void writingIntoAMissingFolderFails()
    {
        QzanSvg root;
        root.clear(false);
        QzanSvg_File file;
        QCOMPARE(file.write(orvextest::scratchDir("missing") + "/no/such/folder/drawing.svg", &root),
                 int(QzanResult::FileIO));
        // The text comes from the system and may differ between platforms, so it only has to be
        // there.
        QVERIFY(!file.errorString().isEmpty());
    }

    void aDrawingThatCannotReachTheDiskKeepsTheOldFile_data()
    {
        orvextest::addWriteFailureRows();
    }
    // The old file is put in place before the failure begins, and only the write runs under it.
    // Here the error text is the system's reason alone, whereas the pixmap exporter puts the file
    // name and a first line in front.
    void aDrawingThatCannotReachTheDiskKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding("drawing.svg", "old drawing");
        QzanSvg root;
        composeDrawing(root);
        QzanSvg_File file;
        QCOMPARE(folder.whileFailing([&] { return file.write(path, &root); }), int32_t(QzanResult::FileIO));
        QCOMPARE(file.errorString(), orvextest::systemReason(failure));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // Any element can be the outermost one of a file. The namespaces are then declared on it, here
    // on the group, and its children are written without them.
    void anyElementCanBeWritten()
    {
        const QString path = orvextest::scratchDir("svgfile") + "/group.svg";
        QzanGroup group;
        group.createCircleAt(1, 2, 3);
        QCOMPARE(QzanSvg_File().write(path, &group), 0);
        QCOMPARE(fileBytes(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<g  xmlns=\"http://www.w3.org/2000/svg\" "
                                            "xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
                                            "externalResourcesRequired=\"0\">\n"
                                            "<circle  externalResourcesRequired=\"0\" cx=\"1\" cy=\"2\" r=\"3\">\n"
                                            "</circle>\n</g>\n"));
    }
};

ORVEX_TEST(TestQzanSvgFile)
#include "tst_QzanSvgFile.moc"
