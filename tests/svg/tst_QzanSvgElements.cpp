/*
 * Tests the container, gradient, stop, image, marker, clip path and use elements on their own,
 * without the file class. Elements are either built directly or read from short XML texts through
 * SvgDocumentReader, and then judged by their getters and by the attribute text they would write.
 * Elements that were read belong to the QzanSvg root they were read into, so the raw pointers in
 * the tests are good only while that root lives. The image tests write real picture files into
 * scratch folders and then load before they place, since a picture counts as loaded only after the
 * placing step.
 */
#include "common/HeapPeak.h"
#include "common/PictureSamples.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanClipPath.h"
#include "svg/QzanDefs.h"
#include "svg/QzanGroup.h"
#include "svg/QzanImage.h"
#include "svg/QzanLinearGradient.h"
#include "svg/QzanMarker.h"
#include "svg/QzanRadialGradient.h"
#include "svg/QzanStop.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSymbol.h"
#include "svg/QzanUse.h"

#include "SvgDocumentReader.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using ElementFactory = std::function<std::unique_ptr<QzanSvgBase>()>;
// Test columns and QFETCH carry values through Qt's meta-type system, which needs this declaration
// for a type of our own. The rows hold factories instead of elements because a unique_ptr cannot
// be copied into a row, and because the test needs more than one fresh element of the same class.
Q_DECLARE_METATYPE(ElementFactory)

namespace {

// The std::function return type turns the unique_ptr to the concrete element into one to
// QzanSvgBase, so rows of different classes share one column. Element needs a default constructor,
// and each call hands a new element to the caller.
template <typename Element> ElementFactory factory()
{
    return [] { return std::make_unique<Element>(); };
}

// The own attributes (after the base's) that the element writes, as name=text.
QStringList ownWrittenAttributes(const QzanSvgBase &element)
{
    // The list follows the attribute indexes, not the order in which values were set, so the
    // expected lists in the tests have to be in index order too. Indexes below BaseAttributeCount
    // are skipped, which is why a written id or similar base attribute would not show up here.
    QStringList written;
    for (int32_t i = QzanSvgBase::BaseAttributeCount; i < element.attributeCount(); ++i) {
        QString text;
        // Both conditions must hold: an attribute of another kind is passed over, and so is one
        // for which attributeTextAt reports no text. That is how an attribute with a value that is
        // not written stays out of the list.
        if (element.attributeKind(i) == 1 && element.attributeTextAt(i, text))
            written.append(QString("%1=%2").arg(element.attributeName(i), text));
    }
    return written;
}

// The only child of a document read from the text.
template <typename Element> Element *readOne(QzanSvg &root, SvgDocumentReader &reader, const QByteArray &xml)
{
    // The size check counts every child of the root, so callers pass a fresh root for each text.
    // The element stays owned by that root, and the returned pointer must not outlive it.
    if (reader.read("<svg>" + xml + "</svg>", root) != 0 || root.getChildren().size() != 1)
        return nullptr;
    // The cast gives null when the reader made an element of another class, so a wrong mapping
    // from tag to class looks the same to the caller as a failed read. Callers therefore check the
    // pointer before they use it.
    return dynamic_cast<Element *>(root.getChildren().front().get());
}

} // namespace

// QTest runs each slot once for every row that the slot of the same name ending in _data adds, and
// calls a slot without such a partner once. As the Q_OBJECT class is declared in a source file,
// its .moc file has to be included after it, at the end.
class TestQzanSvgElements : public QObject
{
    Q_OBJECT
private slots:
    // Most new elements write none of their own attributes. The exceptions are listed with the
    // exact text they write, so a change of a default that reaches the written file fails here.
    void newElementsWriteOnlyTheirSetAttributes_data()
    {
        QTest::addColumn<ElementFactory>("make");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("defs") << factory<QzanDefs>() << QStringList();
        QTest::newRow("group") << factory<QzanGroup>() << QStringList();
        QTest::newRow("symbol") << factory<QzanSymbol>() << QStringList();
        // A new use element writes its position and size as zeros, whereas the image below writes
        // nothing for its own. The order x, y, width, height is that of the attribute indexes.
        QTest::newRow("use") << factory<QzanUse>() << QStringList{"x=0", "y=0", "width=0", "height=0"};
        QTest::newRow("image") << factory<QzanImage>() << QStringList();
        QTest::newRow("marker") << factory<QzanMarker>()
                                << QStringList{"refX=0", "refY=0", "markerWidth=0", "markerHeight=0"};
        QTest::newRow("clip path") << factory<QzanClipPath>() << QStringList();
        QTest::newRow("linear gradient") << factory<QzanLinearGradient>() << QStringList();
        QTest::newRow("radial gradient") << factory<QzanRadialGradient>() << QStringList();
        QTest::newRow("stop") << factory<QzanStop>() << QStringList{"offset=0"};
    }
    // Compares the own attributes of a new element with the row, then overwrites them and checks
    // that a reset undoes this. It does not matter whether a given attribute accepts the text "7":
    // only the state after the reset is compared.
    void newElementsWriteOnlyTheirSetAttributes()
    {
        QFETCH(ElementFactory, make);
        QFETCH(QStringList, written);
        const std::unique_ptr<QzanSvgBase> element = make();
        QCOMPARE(ownWrittenAttributes(*element), written);

        // A reset brings a changed element back to what it writes when new.
        for (int32_t i = QzanSvgBase::BaseAttributeCount; i < element->attributeCount(); ++i)
            element->setAttributeTextAt(i, "7");
        element->reset(true);
        // The whole XML is compared here, base attributes included, against a second element from
        // the same factory. A value left behind by the loop shows up even when the expected list
        // of the row is empty.
        QCOMPARE(writtenXml(*element), writtenXml(*make()));
    }

    // A getter can return a value other than zero for an attribute that was never set and is not
    // written. The first half pins those initial values, the second half checks that setting and
    // resetting moves an attribute into the written text and out again.
    void containerKeywordsKeepTheirInitialValues()
    {
        QzanGroup group;
        QCOMPARE(group.getGlyphOrientationHorizontal(), int32_t(0x30000000));
        QCOMPARE(group.getTextDecoration(), 1);
        QCOMPARE(group.getFontStyle(), 0);
        // The orientation and the decoration just read are not zero, yet nothing is written.
        // Whether an attribute is written therefore cannot be judged from the number its getter
        // returns.
        QVERIFY(ownWrittenAttributes(group).isEmpty());

        group.setFontSize(12);
        group.setFontFamily("Arial");
        // The size was set before the family, but the family comes first, because the list is
        // built by index.
        QCOMPARE(ownWrittenAttributes(group), (QStringList{"font-family=Arial", "font-size=12"}));
        group.reset(false);
        // Both checks are needed: 0.0 alone could also be a size that someone set, and only
        // isValueSet tells that from an unset one.
        QCOMPARE(group.getFontSize().doubleValue(), 0.0);
        QVERIFY(!group.getFontSize().isValueSet());
        QVERIFY(ownWrittenAttributes(group).isEmpty());
    }

    // The group gets values through typed setters and through setAttributeTextByName, plus one
    // child that has a child itself. The copy thus has to carry over each of these routes and more
    // than one level of the tree.
    void groupCloneCopiesPropertiesAndChildren()
    {
        QzanGroup group;
        group.setFontFamily("Arial");
        group.setStopColor(1, 0, 0);
        group.setMarkerEnd("url(#arrow)");
        group.setAttributeTextByName("letter-spacing", "2px");
        group.createCircleAt(1, 2, 3);
        group.createNamedGroup("inner")->createRect();

        // clone() returns a raw pointer that the caller has to own, hence the unique_ptr.
        const std::unique_ptr<QzanSvgBase> copy(group.clone());
        QVERIFY(copy->equals(group));
        // equals() is itself under test, so the written attributes are compared separately instead
        // of relying on its verdict alone.
        QCOMPARE(ownWrittenAttributes(*copy), ownWrittenAttributes(group));
        QCOMPARE(copy->getChildren().size(), std::size_t(2));
        // The first child must be another object than the original's, as two groups owning the
        // same child would both delete it.
        QVERIFY(copy->getChildren()[0].get() != group.getChildren()[0].get());

        // These checks give the equals() result above its weight: two new groups are equal, and a
        // single differing attribute is enough to make them unequal.
        QVERIFY(QzanGroup().equals(QzanGroup()));
        QzanGroup named;
        named.setFontFamily("Arial");
        QVERIFY(!named.equals(QzanGroup()));
    }

    // Each row gives one element and the complete list of errors that reading it reports. An
    // unknown attribute name is reported with the class that met it, while a bad length such as
    // "abc" is passed over in silence; the rows with an empty list hold on to that difference.
    void readingReportsUnknownNamesAndBadViewBoxes_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("group attribute foo")
            << QByteArray("<g foo=\"1\"/>") << QStringList{"Error: 1016 Unknown element foo for class QzanGroup."};
        QTest::newRow("bad group font size is not reported") << QByteArray("<g font-size=\"abc\"/>") << QStringList();
        // A view box takes four numbers and this one has five, so its text is quoted in the error.
        QTest::newRow("symbol view box")
            << QByteArray("<symbol viewBox=\"0 0 1 1 1\"/>")
            << QStringList{"Error: 1014 on Element: viewBox\nContent: 0 0 1 1 1"};
        QTest::newRow("use attribute foo")
            << QByteArray("<use foo=\"1\"/>") << QStringList{"Error: 1016 Unknown element foo for class QzanUse."};
        QTest::newRow("bad use width is not reported") << QByteArray("<use width=\"abc\"/>") << QStringList();
        // Two attributes of this marker have bad values, but just the view box is reported. The
        // list is compared as a whole, so an additional error for "sideways" would fail the row.
        QTest::newRow("marker view box")
            << QByteArray("<marker viewBox=\"0 0 1 1 1\" preserveAspectRatio=\"sideways\"/>")
            << QStringList{"Error: 1014 on Element: viewBox\nContent: 0 0 1 1 1"};
        QTest::newRow("marker attribute foo")
            << QByteArray("<marker foo=\"1\"/>")
            << QStringList{"Error: 1016 Unknown element foo for class QzanMarker."};
        QTest::newRow("clip path attribute foo")
            << QByteArray("<clipPath foo=\"1\"/>")
            << QStringList{"Error: 1016 Unknown element foo for class QzanClipPath."};
        // The text is refused because twist is not one of the SVG transform functions.
        QTest::newRow("gradient transform")
            << QByteArray("<linearGradient gradientTransform=\"twist(3)\"/>")
            << QStringList{"Error: 1014 on Element: gradientTransform\nContent: twist(3)"};
        QTest::newRow("radial attribute foo")
            << QByteArray("<radialGradient foo=\"1\"/>")
            << QStringList{"Error: 1016 Unknown element foo for class QzanRadialGradient."};
        QTest::newRow("stop attribute foo")
            << QByteArray("<stop foo=\"1\"/>") << QStringList{"Error: 1016 Unknown element foo for class QzanStop."};
        QTest::newRow("image attribute foo")
            << QByteArray("<image foo=\"1\"/>") << QStringList{"Error: 1016 Unknown element foo for class QzanImage."};
        QTest::newRow("defs attribute foo")
            << QByteArray("<defs foo=\"1\"/>") << QStringList{"Error: 1016 Unknown element foo for class QzanDefs."};
    }
    // A reported error does not make the read fail: it still returns 0 and the element is still
    // added to the root. Callers who care about bad attributes have to look at the errors, not at
    // the return value.
    void readingReportsUnknownNamesAndBadViewBoxes()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, errors);
        QzanSvg root;
        SvgDocumentReader reader;
        QCOMPARE(reader.read("<svg>" + xml + "</svg>", root), 0);
        QCOMPARE(reader.errors, errors);
        QCOMPARE(root.getChildren().size(), std::size_t(1));
    }

    // Follows the reference and the x coordinate of a use element through reading, setting and
    // resetting. The reference is accepted with and without the xlink prefix, and both spellings
    // end up in the same getter.
    void useKeepsItsReference()
    {
        QzanSvg root;
        SvgDocumentReader reader;
        QzanUse *use = readOne<QzanUse>(root, reader, "<use xlink:href=\"#body\" x=\"5mm\"/>");
        QVERIFY(use);
        QCOMPARE(use->getXlinkHref(), QString("#body"));
        QCOMPARE(use->getX().unit(), int32_t(QzanCoordinate::UnitMm));

        // The second text goes into a root of its own, since the first root still owns the element
        // that is changed further down.
        QzanSvg plain;
        QzanUse *unprefixed = readOne<QzanUse>(plain, reader, "<use href=\"#fin\"/>");
        QVERIFY(unprefixed);
        QCOMPARE(unprefixed->getXlinkHref(), QString("#fin"));

        // Setting a coordinate replaces its unit along with its number: the 5mm that were read
        // become 2.5cm, with no conversion between them.
        use->setX(2.5, QzanCoordinate::UnitCm);
        QCOMPARE(use->getX().doubleValue(), 2.5);
        QCOMPARE(use->getX().unit(), int32_t(QzanCoordinate::UnitCm));
        use->reset(false);
        QCOMPARE(use->getXlinkHref(), QString());
        // After the reset the element writes the same four zeros as a new one, which is what the
        // use row of the first test expects. The reference is gone from the list as well.
        QCOMPARE(ownWrittenAttributes(*use), (QStringList{"x=0", "y=0", "width=0", "height=0"}));
    }

    // The orientation is either the keyword or a number of degrees. For "auto" the getter returns
    // 0; for "45" it returns the NumberOverride marker, and the angle itself has to be taken from
    // the attribute text.
    void markerOrientationAndUnits()
    {
        QzanSvg root;
        SvgDocumentReader reader;
        QzanMarker *marker = readOne<QzanMarker>(
            root, reader, "<marker orient=\"auto\" markerUnits=\"userSpaceOnUse\"><path/></marker>");
        QVERIFY(marker);
        QCOMPARE(marker->getOrient(), 0);
        QCOMPARE(attributeText(*marker, "orient"), QString("auto"));
        QCOMPARE(marker->getMarkerunits(), 1);
        QCOMPARE(marker->getChildren().size(), std::size_t(1));

        // Code that treats the result of getOrient() as an angle would go wrong here: an angle of
        // 45 does not come back as 45 but as NumberOverride.
        QzanSvg angled;
        QzanMarker *rotated = readOne<QzanMarker>(angled, reader, "<marker orient=\"45\"/>");
        QVERIFY(rotated);
        QCOMPARE(rotated->getOrient(), int32_t(QzanBaseEnumAttribute::NumberOverride));
        QCOMPARE(attributeText(*rotated, "orient"), QString("45"));
    }

    // Reads a clip path with a shape inside and checks that the keyword is stored as a number and
    // that the shape is kept as a child of its own kind.
    void clipPathUnitsAndShapes()
    {
        QzanSvg root;
        SvgDocumentReader reader;
        QzanClipPath *clip =
            readOne<QzanClipPath>(root, reader, "<clipPath clipPathUnits=\"objectBoundingBox\"><rect/></clipPath>");
        QVERIFY(clip);
        QCOMPARE(clip->getClippathunits(), 1);
        QCOMPARE(clip->getChildren().size(), std::size_t(1));
        QCOMPARE(clip->getChildren()[0]->elementKind(), int32_t(QzanSvgElementKind::Rect));

        // A new clip path writes nothing, so after one setter that single attribute is all that
        // appears.
        QzanClipPath fresh;
        fresh.setWidth(5);
        QCOMPARE(ownWrittenAttributes(fresh), QStringList{"width=5"});
    }

    // Reads both gradient classes out of one defs element and checks that numbers, units and
    // missing attributes are kept as they stood in the text. Nothing is converted or filled in
    // with a default at this stage.
    void gradientsStoreWhatTheyRead()
    {
        QzanSvg root;
        SvgDocumentReader reader;
        QCOMPARE(reader.read("<svg><defs>\n"
                             "  <linearGradient x2=\"100%\" spreadMethod=\"reflect\" xlink:href=\"#base\">\n"
                             "    <stop offset=\"0.5\" stop-color=\"red\" stop-opacity=\"0.25\"/>\n"
                             "    <stop offset=\"50%\"/>\n"
                             "  </linearGradient>\n"
                             "  <radialGradient r=\"50%\" cx=\"10\"/>\n"
                             "</defs></svg>",
                             root),
                 0);
        QCOMPARE(reader.errors, QStringList());
        // The reference reaches into the tree of the root: its first child is the defs element,
        // and the children of that are the two gradients in document order.
        const QzanSvgChildList &definitions = root.getChildren().front()->getChildren();
        QCOMPARE(definitions.size(), std::size_t(2));

        auto *linear = dynamic_cast<QzanLinearGradient *>(definitions[0].get());
        QVERIFY(linear);
        QCOMPARE(linear->getX2().doubleValue(), 100.0);
        QCOMPARE(linear->getX2().unit(), int32_t(QzanCoordinate::UnitPercent));
        QVERIFY(linear->getX2().isValueSet());
        // Only x2 was given, so the other three ends must report no value. Code that needs them
        // has to supply its own default, and can do so only while a missing value can be told from
        // a zero.
        QVERIFY(!linear->getX1().hasValue() && !linear->getY1().hasValue() && !linear->getY2().hasValue());
        QCOMPARE(linear->getSpreadmethod(), 1);
        QCOMPARE(linear->getXlinkHref(), QString("#base"));

        QCOMPARE(linear->getChildren().size(), std::size_t(2));
        auto *first = dynamic_cast<QzanStop *>(linear->getChildren()[0].get());
        auto *second = dynamic_cast<QzanStop *>(linear->getChildren()[1].get());
        QVERIFY(first && second);
        // The two offsets name the same place on the gradient but stay different: 0.5 is kept as a
        // plain number and 50% as 50 with the percent unit. Whoever uses an offset has to look at
        // its unit first.
        QCOMPARE(first->getOffset().doubleValue(), 0.5);
        QCOMPARE(first->getOffset().unit(), int32_t(QzanCoordinate::UnitNumber));
        QVERIFY(first->getStopColor().hasValue());
        QCOMPARE(first->getStopOpacity().value(), 0.25);
        QCOMPARE(second->getOffset().doubleValue(), 50.0);
        QCOMPARE(second->getOffset().unit(), int32_t(QzanCoordinate::UnitPercent));

        // The stops are children and not attributes, so a copy of a gradient is complete only if
        // clone() goes down into them.
        const std::unique_ptr<QzanSvgBase> copy(linear->clone());
        QCOMPARE(copy->getChildren().size(), std::size_t(2));
        QVERIFY(copy->equals(*linear));

        auto *radial = dynamic_cast<QzanRadialGradient *>(definitions[1].get());
        QVERIFY(radial);
        QCOMPARE(radial->getR().doubleValue(), 50.0);
        QCOMPARE(radial->getR().unit(), int32_t(QzanCoordinate::UnitPercent));
        // A missing focus must stay recognizable as missing, because SVG then takes the centre in
        // its place, here with a cx of 10 and not 0.
        QVERIFY(!radial->getFx().hasValue() && !radial->getFy().hasValue());
    }

    // Both gradient classes accept the transform under two attribute names. The rows cover each
    // class with each name, and all four expect the same result.
    void gradientTransformTakesBothNames_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("linear, standard name") << QByteArray("<linearGradient gradientTransform=\"rotate(30)\"/>");
        QTest::newRow("linear, earlier name") << QByteArray("<linearGradient transform-list=\"rotate(30)\"/>");
        QTest::newRow("radial, standard name") << QByteArray("<radialGradient gradientTransform=\"rotate(30)\"/>");
        QTest::newRow("radial, earlier name") << QByteArray("<radialGradient transform-list=\"rotate(30)\"/>");
    }
    void gradientTransformTakesBothNames()
    {
        QFETCH(QByteArray, xml);
        QzanSvg root;
        SvgDocumentReader reader;
        QCOMPARE(reader.read("<svg>" + xml + "</svg>", root), 0);
        QCOMPARE(reader.errors, QStringList());
        const QzanSvgBase &gradient = *root.getChildren().front();
        // Whichever name was read, the value is found under gradientTransform and not under the
        // plain transform attribute.
        QCOMPARE(attributeText(gradient, "gradientTransform"), QString("rotate(30)"));
        QCOMPARE(attributeText(gradient, "transform"), QString("<none>"));
        // Writing uses the standard name alone, so a drawing with the earlier name is brought up
        // to date by reading and writing it once. The blank in front makes the search match a
        // whole attribute name.
        QVERIFY(writtenXml(gradient).contains(" gradientTransform=\"rotate(30)\""));
        QVERIFY(!writtenXml(gradient).contains("transform-list"));
    }

    // One row fulfils all conditions; each of the others breaks exactly one. Zero and negative
    // sizes are both refused, and a link to a file that does not exist fails like an empty link
    // does.
    void imagePictureLoadsOnlyWithSizeAndLink_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("loads");
        QTest::newRow("placed") << 200.0 << 200.0 << "picture.png" << true;
        QTest::newRow("no width") << 0.0 << 200.0 << "picture.png" << false;
        QTest::newRow("negative height") << 200.0 << -1.0 << "picture.png" << false;
        QTest::newRow("no link") << 200.0 << 200.0 << "" << false;
        QTest::newRow("missing file") << 200.0 << 200.0 << "missing.png" << false;
    }
    // Loading and placing are separate steps. loadPicture() finds the size of the picture,
    // placePicture() makes the scaled picture, and isLoaded() turns true only after the second.
    void imagePictureLoadsOnlyWithSizeAndLink()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, href);
        QFETCH(bool, loads);
        const QString folder = orvextest::scratchDir("image");
        QImage picture(100, 50, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder + "/picture.png"));

        QzanImage image;
        // An empty link is passed on as it is. With the folder put in front it would no longer be
        // empty, and the row would test something else.
        image.setXlinkHref(href.isEmpty() ? href : folder + "/" + href);
        QCOMPARE(image.loadPicture(width, height), loads);
        QCOMPARE(image.isLoaded(), false);
        // The intrinsic box has the pixel size of the file, 100 x 50, and not the 200 x 200 asked
        // for. After a refused load it is empty.
        QCOMPARE(image.intrinsicBox().getWidth(), loads ? 100.0 : 0.0);
        QCOMPARE(image.intrinsicBox().getHeight(), loads ? 50.0 : 0.0);
        if (!loads)
            return;

        image.placePicture(QTransform::fromScale(2, 2));
        QVERIFY(image.isLoaded());
        // The placed picture is scaled by the transform: 100 x 50 at a scale of 2 in both
        // directions gives 200 x 100.
        QCOMPARE(image.picture().size(), QSize(200, 100));
        QCOMPARE(image.placement(), QTransform::fromScale(2, 2));

        // The picture is loaded again before it is placed a second time. The new scale then
        // applies to the size in the file, 100 * 2 by 50 * 4, and not to the 200 x 100 of the
        // first placing, which would give 400 x 400.
        QVERIFY(image.loadPicture(width, height));
        image.placePicture(QTransform::fromScale(2, 4));
        QCOMPARE(image.picture().size(), QSize(200, 200));

        // Cloning copies the attributes, not the picture.
        const std::unique_ptr<QzanSvgBase> copy(image.clone());
        QVERIFY(copy->equals(image));
        QVERIFY(!static_cast<QzanImage *>(copy.get())->isLoaded());
    }

    // A picture whose headers hide more pixels than an image element takes, whatever its format and
    // name, is refused before it is decoded and left out, with a warning naming it and the bound; an
    // SVG picture is drawn, the file its own image names read through the gate (a pipe never opened).
    void imagePicturePastThePixelBoundIsNotDecoded_data() { orvextest::addPictureSampleRows(); }
    void imagePicturePastThePixelBoundIsNotDecoded()
    {
        QFETCH(orvextest::PictureSample, sample);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        orvextest::PictureSamples samples(dir.path());
        const QString path = samples.write(sample, fileName);
        QVERIFY(!path.isEmpty() && samples.pipeIsReady());
        // The result says whether this sample is one that is drawn. It decides between the two
        // outcomes below: loaded without the warning, or refused with it.
        const bool drawn = samples.expectNamedFileLeftOut(sample);
        // The message has to be announced before the call that causes it. QTest fails the test if
        // an announced message does not come, so this also checks that the warning is given.
        if (!drawn)
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QStringLiteral("The picture %1 of the drawing cannot be read (%2); it is left out.")
                                                .arg(path, orvextest::PictureSamples::refusal(sample, QzanImage::MostPixels))));
        QzanImage image;
        image.setXlinkHref(path);
        // Counting covers the load alone, so the memory used for preparing the sample does not
        // blur the peak.
        orvextest::heap::startCounting();
        QCOMPARE(image.loadPicture(200, 200), drawn);
        orvextest::heap::stopCounting();
        QCOMPARE(image.intrinsicBox().getWidth(), drawn ? 16.0 : 0.0);
        QVERIFY2(!samples.pipeWasOpened(), "the pipe was opened");
        // The peak is checked only where heap counting works. The limit is that of a 32-bit
        // picture with as many pixels as the bound allows, at 4 bytes a pixel.
        if (orvextest::heap::isCounted())
            QVERIFY2(orvextest::heap::peakBytes() < 4 * QzanImage::MostPixels,
                     qPrintable(QString::number(orvextest::heap::peakBytes())));
    }

    // A small picture placed into a box the drawing makes huge is left out, not scaled up: a
    // 100 x 50 picture at 200 times its size would take 200 million pixels.
    void imagePlacedPastThePixelBoundIsLeftOut()
    {
        const QString folder = orvextest::scratchDir("image-placed");
        QImage picture(100, 50, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder + "/picture.png"));
        QzanImage image;
        image.setXlinkHref(folder + "/picture.png");
        // Loading succeeds in spite of the huge box, because the picture itself is small. The size
        // it would have on the drawing is checked only when it is placed.
        QVERIFY(image.loadPicture(20000, 10000));
        // The expression matches the end of the warning, as the folder in front of the file name
        // differs between runs. The text is escaped so that its dots and brackets are taken
        // literally.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(
            "picture.png of the drawing is placed at 20000 x 10000 pixels, more than the 16777216 that are drawn;"
            " it is left out.")));
        orvextest::heap::startCounting();
        image.placePicture(QTransform::fromScale(200, 200));
        orvextest::heap::stopCounting();
        QVERIFY(!image.isLoaded());
        QVERIFY(image.picture().isNull());
        // Scaled up, the picture would take 20000 * 10000 * 4 bytes, or 800 MB, while the original
        // needs just 20 kB. A peak below 4 MB therefore shows that the refusal came before the
        // scaled picture was allocated.
        if (orvextest::heap::isCounted())
            QVERIFY2(orvextest::heap::peakBytes() < 4 * 1024 * 1024,
                     qPrintable(QString::number(orvextest::heap::peakBytes())));
    }
};

ORVEX_TEST(TestQzanSvgElements)
#include "tst_QzanSvgElements.moc"
