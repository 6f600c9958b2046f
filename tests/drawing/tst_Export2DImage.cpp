/*
 * Tests the 2D image export from its dialog to the finished picture. ImageFixture supplies
 * options, scripted answers and a small rocket in a temporary folder; a ModalDriver works the
 * dialog while showDialog blocks, and DoConversion afterwards writes the file. Some tests skip the
 * dialog and set up the exporter directly. The results are checked in three ways: by the stored
 * options, by the size and format that readHeader finds in the file's own bytes, and by measuring
 * drawn pixels.
 */
#include "components/CNoseCone.h"
#include "render2d/DrawingFixture.h"

#include "appstate/COrvexGlobal.h"
#include "common/ModalDriver.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "drawing/CExport2DImage.h"
#include "drawing/CExport2DImageController.h"
#include "drawing/CExport2DImageDlg.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QImage>
#include <QLineEdit>
#include <QtEndian>

#include <cmath>
#include <memory>

using namespace drawingtest;

namespace {

// Chooses the size entry as the user does (the binder follows activated, not programmatic changes).
// Width over height of every pixel inside the image's frame that is not the white background.
double drawnWidthToHeight(const QImage &image)
{
    // A null rectangle united with another gives the other, so the bounds begin at the first drawn
    // pixel found.
    QRect drawn;
    // The margin of two pixels keeps the frame out; with it, the bounds would be those of the
    // whole image.
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    // The ratio does not depend on the scale of the drawing: a rocket of 500 by 40 mm gives about
    // 12.5 at any image size. An image with nothing drawn gives 0, which matches no expected
    // ratio.
    return drawn.isEmpty() ? 0 : double(drawn.width()) / drawn.height();
}

// A base view's part outlines (blue, unlike the black text block): the width of the widest outline
// over the opening of the innermost one, measured along the row through their centre.
double outlineToOpening(const QImage &image)
{
    // Black and white have equal red and blue, so neither passes; pure blue passes by 255. The
    // margin of 60 also drops pixels with only a faint blue tint.
    const auto outline = [&image](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return qBlue(pixel) > qRed(pixel) + 60;
    };
    QRect drawn;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            if (outline(x, y))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    if (drawn.isEmpty())
        return 0;
    // The outlines in a base view share one centre, so the middle of their common bounds lies
    // inside the innermost opening.
    const QPoint centre = drawn.center();
    int left = centre.x();
    int right = centre.x();
    // Each walk ends at the first outline pixel it meets, which belongs to the innermost outline.
    // The bounds stop a walk that meets none. If the centre itself lies on an outline, neither
    // walk moves and the result is 0.
    while (left > drawn.left() && !outline(left, centre.y()))
        --left;
    while (right < drawn.right() && !outline(right, centre.y()))
        ++right;
    // With tubes of 80/79 and 40/39 mm the widest outline measures 80 and the opening 39, so the
    // result is about 2.05; with the smaller tube alone it is 40 / 39, about 1.03.
    return right > left ? double(drawn.width()) / (right - left) : 0;
}

// QComboBox emits activated only when a user picks an entry, so setCurrentIndex alone would change
// the shown text without telling a listener to that signal.
void chooseSize(QComboBox *box, const QString &text)
{
    const int entry = box->findText(text);
    box->setCurrentIndex(entry);
    emit box->activated(entry);
}

QString screenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // Saving an image does not create missing folders, so the folder is made first; mkpath also
    // succeeds when it already exists.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// The format and size an image file's header gives, read without Qt's image readers.
struct ImageHeader
{
    // Empty, with both sizes at -1, when the file could not be opened. A file that opens but is
    // not understood gets a name no test expects, so the comparison of formats fails either way.
    QString format;
    int width = -1;
    int height = -1;
};

// The casts to uchar matter where char is signed: a byte from 0x80 up would otherwise turn
// negative and spoil the sum. The bytes 0x01 0xE0 give 256 + 224 = 480. The caller makes sure that
// at + 1 is inside the array.
int bigEndian16(const QByteArray &bytes, int at)
{
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

ImageHeader jpegHeader(const QByteArray &bytes)
{
    // Walk the segments to the first start-of-frame marker (FFC0-FFC3): height, then width.
    int at = 2;
    // Starts at 2, behind the two bytes of the start-of-image marker. The size check covers the
    // farthest byte read below, at + 8, the low byte of the width.
    while (at + 9 < bytes.size() && uchar(bytes[at]) == 0xFF) {
        const uchar marker = uchar(bytes[at + 1]);
        // A frame segment holds the marker (2 bytes), its length (2) and the sample precision (1),
        // so the height starts at byte 5 and the width at byte 7.
        if (marker >= 0xC0 && marker <= 0xC3)
            return {QStringLiteral("JPEG"), bigEndian16(bytes, at + 7), bigEndian16(bytes, at + 5)};
        // The stored length counts its own two bytes but not the marker, hence the extra 2. A
        // first segment with length 16 moves the position from 2 to 20.
        at += 2 + bigEndian16(bytes, at + 2);
    }
    return {QStringLiteral("JPEG?"), -1, -1};
}

// Tells the format by the first bytes and not by the file's extension, so a picture written in the
// wrong format under the right name is noticed. The binary signatures are tried first, then the
// text formats.
ImageHeader readHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The signature takes 8 bytes and the chunk length 4, so the chunk name stands at 12, the
    // width at 16 and the height at 20, both big-endian.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n") && bytes.mid(12, 4) == "IHDR")
        return {QStringLiteral("PNG"), int(qFromBigEndian<quint32>(bytes.constData() + 16)),
                int(qFromBigEndian<quint32>(bytes.constData() + 20))};
    if (bytes.startsWith("\xFF\xD8"))
        return jpegHeader(bytes);
    // Width and height are signed little-endian numbers at 18 and 22. A negative height marks rows
    // stored from top to bottom, so its absolute value is the size. More than 26 bytes guarantee
    // that both can be read.
    if (bytes.startsWith("BM") && bytes.size() > 26)
        return {QStringLiteral("BMP"), qFromLittleEndian<qint32>(bytes.constData() + 18),
                std::abs(qFromLittleEndian<qint32>(bytes.constData() + 22))};
    // The sizes stand near the start of the text formats. Latin-1 turns each byte into one
    // character, so binary pixel data behind a PNM header does no harm here.
    const QString text = QString::fromLatin1(bytes.left(400));
    QRegularExpressionMatch match;
    // Comment lines may stand between the P number and the sizes, so the pattern passes over them
    // before it takes the width and the height.
    if (text.startsWith(QLatin1Char('P'))
        && (match = QRegularExpression(QStringLiteral("^P[1-6]\\s+(?:#[^\\n]*\\n\\s*)*(\\d+)\\s+(\\d+)")).match(text)).hasMatch())
        return {QStringLiteral("PNM"), match.captured(1).toInt(), match.captured(2).toInt()};
    if ((match = QRegularExpression(QStringLiteral("#define \\w*_width (\\d+)\\s+#define \\w*_height (\\d+)")).match(text))
            .hasMatch())
        return {QStringLiteral("XBM"), match.captured(1).toInt(), match.captured(2).toInt()};
    // The first quoted string of an XPM holds width, height, number of colours and characters per
    // pixel. Asking for all four numbers keeps other quoted text from matching.
    if (text.startsWith(QLatin1String("/* XPM */"))
        && (match = QRegularExpression(QStringLiteral("\"(\\d+) (\\d+) \\d+ \\d+")).match(text)).hasMatch())
        return {QStringLiteral("XPM"), match.captured(1).toInt(), match.captured(2).toInt()};
    return {QStringLiteral("unknown"), -1, -1};
}

// The application's options with a settings file, and a small design.
struct ImageFixture
{
    // Declared first and so destroyed last: the folder with its files is removed only after the
    // other members are gone.
    QTemporaryDir dir;
    COrvexGlobal global;
    ScriptedPrompts prompts;
    CRocket rocket;

    ImageFixture()
    {
        global.userDataFolder = dir.path() + QLatin1Char('/');
        global.setSettingsFile(QStringLiteral("settings.dat"));
        // The settings are read in the constructor, before a test sets its own options, so reading
        // them cannot overwrite those.
        global.readSettings();
        rocket.setName(QStringLiteral("Kestrel"));
        rocket.stage3Parts() << nose(0, 100, 40) << tube(40, 39, 300);
        // Called once the parts are in place; a test that builds its own rocket has to do the same
        // before exporting.
        settle(rocket);
    }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
};

} // namespace

Q_DECLARE_METATYPE(ImageHeader)

// "Export 2D image": the form as its controller fills it, and the images it writes.
class TestExport2DImage : public QObject
{
    Q_OBJECT
private slots:
    // Each format at a preset and at a custom size; the typed extension gives way to the filter's.
    void writesEachFormatAtItsSize_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("format");
        const struct
        {
            const char *filter, *extension, *format;
        } formats[] = {{"PNG (*.png)", "png", "PNG"}, {"JPEG (*.jpg)", "jpg", "JPEG"}, {"BMP (*.bmp)", "bmp", "BMP"},
                       {"XBM (*.xbm)", "xbm", "XBM"}, {"XPM (*.xpm)", "xpm", "XPM"}, {"PNM (*.pnm)", "pnm", "PNM"}};
        for (const auto &f : formats) {
            const QString name = QStringLiteral("image.%1").arg(QLatin1String(f.extension));
            QTest::newRow(f.format) << f.filter << name << name << f.format;
        }
        // The one row where the typed and the written name differ: image.jpg with the BMP filter
        // has to become image.bmp.
        QTest::newRow("BMP typed as jpg") << "BMP (*.bmp)" << "image.jpg" << "image.bmp" << "BMP";
    }
    void writesEachFormatAtItsSize()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, format);
        // 640 by 480 is one of the dialog's presets and 500 by 500 is not. The fixture is built
        // anew for each size, so no file or option of the first pass can satisfy the second.
        for (const QSize size : {QSize(640, 480), QSize(500, 500)}) {
            ImageFixture f;
            f.global.exportRenderOptions.imageWidth = size.width();
            f.global.exportRenderOptions.imageHeight = size.height();
            CExport2DImageController controller;
            // The answer, a path and the chosen filter, is queued before the dialog opens, because
            // the browse button asks for it while showDialog is still running.
            f.prompts.answer(QStringList{f.path(typed), filter});
            ModalDriver driver([&](QDialog &) {
                controller.dialog()->fileNameBrowse->click();
                QCOMPARE(controller.dialog()->fileNameEdit->text(), f.path(written));
                controller.dialog()->buttonOk->click();
            });
            // A result of 1 means that OK was pressed. The picture itself is written by
            // DoConversion afterwards.
            QCOMPARE(controller.showDialog(nullptr, &f.rocket, f.path(QStringLiteral("kestrel.rkt"))), 1);
            QVERIFY(controller.exporter().DoConversion());
            QCOMPARE(controller.exporter().reportCompleted(),
                     QStringLiteral("Export completed.\nFile: %1").arg(f.path(written)));
            const ImageHeader header = readHeader(f.path(written));
            QCOMPARE(header.format, format);
            QCOMPARE(QSize(header.width, header.height), size);
            // Where the extension was replaced, no file may be left under the typed name.
            QVERIFY(!QFile::exists(f.path(typed)) || typed == written);
        }
    }

    // A small image holds the whole text block, in a smaller font, and the rocket in the room it leaves,
    // as a window of that size shows them.
    void aSmallImageHoldsTheWholeTextBlock()
    {
        ImageFixture f;
        f.rocket.setName(QStringLiteral("Kestrel with a name longer than a small picture is wide"));
        CRenderOptions &options = f.global.exportRenderOptions;
        options.imageWidth = 320;
        options.imageHeight = 200;
        options.sideViewItems = CRenderOptions::TextBlock | CRenderOptions::Title | CRenderOptions::Dimensions
            | CRenderOptions::Mass;
        // The pixel checks below count whatever is not white as drawn, so the background has to be
        // white.
        options.rgbBackground = QzanColor(QStringLiteral("white"));
        f.global.exportBaseView = false;
        CExport2DImage exporter;
        exporter.setDefaultExtension(QStringLiteral(".png"));
        QVERIFY(exporter.Setup(&f.rocket, f.path(QStringLiteral("kestrel.rkt")), f.path(QStringLiteral("small.png"))));
        QVERIFY(exporter.DoConversion());
        // In this format pixel() reports full opacity, so its values can be compared directly with
        // qRgb().
        const QImage image = QImage(f.path(QStringLiteral("small.png"))).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(320, 200));
        // An older picture is removed first, so that a failed save does not leave it looking like
        // the result of this run.
        QFile::remove(screenshotPath(QStringLiteral("export-2d-image-small.png")));
        image.save(screenshotPath(QStringLiteral("export-2d-image-small.png")));
        // Nothing is cut at the right edge (inside the page's frame); the text block's first lines are
        // drawn at the top left.
        int drawnAtTop = 0;
        for (int y = 1; y < image.height() - 1; ++y) {
            // The rightmost column belongs to the page's frame. Drawing in the column beside it
            // would mean that text or rocket runs out of the picture.
            QCOMPARE(image.pixel(image.width() - 2, y), qRgb(255, 255, 255));
            // Counts only in the corner from 1 to 79 across and 1 to 19 down, where the text block
            // begins.
            for (int x = 1; x < 80 && y < 20; ++x)
                drawnAtTop += image.pixel(x, y) != qRgb(255, 255, 255);
        }
        QVERIFY(drawnAtTop > 20);
    }

    // The image shows the stages the main view shows (the SVG export's drawing), whatever the
    // editors show. From the side, a sustainer tube of 300 mm on a booster tube of 200 mm, both 40 mm
    // across, is drawn 500 by 40 with both stages shown and 300 by 40 with the sustainer alone. From
    // the base, with the booster tube 80 mm across, the widest outline is 80/39 times the innermost
    // opening with both stages shown and 40/39 with the sustainer alone.
    void imageShowsTheStagesOfTheView_data()
    {
        QTest::addColumn<int>("viewStages");
        QTest::addColumn<int>("editorStages");
        QTest::addColumn<bool>("baseView");
        QTest::addColumn<double>("expectedRatio");
        // The view and the editors show different numbers of stages in every row, so an image made
        // from the editors' count would have the wrong ratio.
        QTest::newRow("both stages from the side") << 2 << 1 << false << 500.0 / 40;
        QTest::newRow("the sustainer from the side") << 1 << 2 << false << 300.0 / 40;
        QTest::newRow("both stages from the base") << 2 << 1 << true << 80.0 / 39;
        QTest::newRow("the sustainer from the base") << 1 << 2 << true << 40.0 / 39;
    }
    void imageShowsTheStagesOfTheView()
    {
        QFETCH(int, viewStages);
        QFETCH(int, editorStages);
        QFETCH(bool, baseView);
        QFETCH(double, expectedRatio);
        ImageFixture f;
        CRocket rocket;
        rocket.setName(QStringLiteral("Two stages"));
        rocket.setStageCount(2);
        rocket.stage3Parts() << tube(40, 39, 300, QStringLiteral("Sustainer tube"));
        // From the base, tubes of the same diameter would cover each other and both stage counts
        // would look alike, so the booster is made wider there.
        rocket.stage2Parts() << tube(baseView ? 80 : 40, baseView ? 79 : 39, 200, QStringLiteral("Booster tube"));
        rocket.setViewStageCount(viewStages);
        rocket.setViewStageCountEdit(editorStages);
        settle(rocket);
        CRenderOptions &options = f.global.exportRenderOptions;
        options.imageWidth = 1280;
        options.imageHeight = 1024;
        // With no extra items drawn, the bounds of the drawn pixels are those of the rocket. Text
        // or dimensions would widen them.
        options.sideViewItems = 0;
        options.rgbBackground = QzanColor(QStringLiteral("white"));
        options.rgbDrawing = QzanColor(QStringLiteral("black"));
        f.global.exportBaseView = baseView;
        CExport2DImage exporter;
        exporter.setDefaultExtension(QStringLiteral(".png"));
        QVERIFY(exporter.Setup(&rocket, f.path(QStringLiteral("stages.rkt")), f.path(QStringLiteral("stages.png"))));
        QVERIFY(exporter.DoConversion());
        const QImage image = QImage(f.path(QStringLiteral("stages.png"))).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(1280, 1024));
        const QString shot =
            QStringLiteral("export-2d-image-%1-%2-of-2-stages.png").arg(baseView ? "base" : "side").arg(viewStages);
        QFile::remove(screenshotPath(shot));
        image.save(screenshotPath(shot));
        const double ratio = baseView ? outlineToOpening(image) : drawnWidthToHeight(image);
        // Five percent leaves room for line width and whole pixels but still tells the cases
        // apart: 12.5 may be off by 0.625, far from 7.5, and 2.05 by about 0.1, far from 1.03.
        QVERIFY2(std::abs(ratio - expectedRatio) < 0.05 * expectedRatio,
                 qPrintable(QStringLiteral("drawn ratio %1, expected %2").arg(ratio).arg(expectedRatio)));
    }

    // A preset size opens selected with read-only fields; another size opens as "Custom size".
    void theStoredSizeChoosesTheEntry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("preset") << 640 << 480 << "640 X 480" << true;
        QTest::newRow("custom") << 500 << 500 << "Custom size" << false;
    }
    void theStoredSizeChoosesTheEntry()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, entry);
        QFETCH(bool, readOnly);
        ImageFixture f;
        f.global.exportRenderOptions.imageWidth = width;
        f.global.exportRenderOptions.imageHeight = height;
        CExport2DImageController controller;
        QString shown;
        // Both start as the opposite of what is expected, so the comparisons fail if the driver
        // never reaches the dialog.
        bool widthReadOnly = !readOnly, heightReadOnly = !readOnly;
        QString widthText;
        ModalDriver driver([&](QDialog &) {
            CExport2DImageDlg *d = controller.dialog();
            // The values are copied out and compared after showDialog, since a failing QCOMPARE in
            // here would leave only the lambda and not the test.
            shown = d->imageSizeCombo->currentText();
            widthReadOnly = d->roWidthEdit->isReadOnly();
            heightReadOnly = d->roHeightEdit->isReadOnly();
            widthText = d->roWidthEdit->text();
            if (!readOnly)
                d->grab().save(screenshotPath(QStringLiteral("export-2d-image.png")));
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket, f.path(QStringLiteral("kestrel.rkt"))), 0);
        QCOMPARE(shown, entry);
        QCOMPARE(widthReadOnly, readOnly);
        QCOMPARE(heightReadOnly, readOnly);
        QCOMPARE(widthText.toInt(), width);
    }

    // A width typed is the picture's width: a field that takes typing (with "Custom size") gives its
    // number to OK; with a preset chosen the size fields take no typing and look so (disabled), and
    // the preset's size is written.
    void aTypedWidthIsTakenOrCannotBeTyped_data()
    {
        QTest::addColumn<int>("storedWidth");
        QTest::addColumn<int>("storedHeight");
        QTest::addColumn<int>("writtenWidth");
        QTest::addColumn<int>("writtenHeight");
        QTest::newRow("640 X 480 chosen") << 640 << 480 << 640 << 480;
        // Only the width is typed over, so the height keeps its stored 500.
        QTest::newRow("custom size") << 500 << 500 << 1600 << 500;
    }
    void aTypedWidthIsTakenOrCannotBeTyped()
    {
        QFETCH(int, storedWidth);
        QFETCH(int, storedHeight);
        QFETCH(int, writtenWidth);
        QFETCH(int, writtenHeight);
        ImageFixture f;
        f.global.exportRenderOptions.imageWidth = storedWidth;
        f.global.exportRenderOptions.imageHeight = storedHeight;
        CExport2DImageController controller;
        bool widthTakesTyping = false;
        QString widthShown;
        ModalDriver driver([&](QDialog &dialog) {
            CExport2DImageDlg *d = controller.dialog();
            QLineEdit *width = d->roWidthEdit;
            widthTakesTyping = width->isEnabled() && !width->isReadOnly();
            // Fails for a field that is enabled but read-only: one that takes no typing has to
            // look that way too.
            QCOMPARE(width->isEnabled(), widthTakesTyping);
            QTest::mouseClick(width, Qt::LeftButton);
            // Selecting the old text makes the typing replace it; otherwise 1600 would be added to
            // the digits already there.
            width->selectAll();
            QTest::keyClicks(width, QStringLiteral("1600"));
            widthShown = width->text();
            dialog.grab().save(screenshotPath(QStringLiteral("export-2d-image-width-%1.png").arg(storedWidth)));
            d->buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket, f.path(QStringLiteral("kestrel.rkt"))), 1);
        QCOMPARE(widthShown, QString::number(writtenWidth));
        // 1600 is the typed number, so it marks the row in which the field has to accept typing.
        QCOMPARE(widthTakesTyping, writtenWidth == 1600);
        QCOMPARE(f.global.exportRenderOptions.imageWidth, writtenWidth);
        QCOMPARE(f.global.exportRenderOptions.imageHeight, writtenHeight);
    }

    // Choosing a preset fills the size and locks the fields.
    void choosingAPresetSetsTheSize()
    {
        ImageFixture f;
        // Starts from a custom size, so the size and the lock seen below come from the choice and
        // not from opening the dialog.
        f.global.exportRenderOptions.imageWidth = 500;
        f.global.exportRenderOptions.imageHeight = 500;
        CExport2DImageController controller;
        ModalDriver driver([&](QDialog &) {
            CExport2DImageDlg *d = controller.dialog();
            chooseSize(d->imageSizeCombo, QStringLiteral("1024 X 768"));
            QVERIFY(d->roWidthEdit->isReadOnly());
            QCOMPARE(d->roHeightEdit->text().toInt(), 768);
            d->buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket, f.path(QStringLiteral("kestrel.rkt"))), 1);
        QCOMPARE(f.global.exportRenderOptions.imageWidth, 1024);
        QCOMPARE(f.global.exportRenderOptions.imageHeight, 768);
    }

    // OK takes the heading groups into bit 0x1 and the view into the base-view flag.
    void okStoresTheHeadingsAndTheView()
    {
        ImageFixture f;
        // The ten lowest bits are set, so a bit that OK clears by mistake shows up as well as one
        // it fails to clear.
        f.global.exportRenderOptions.sideViewItems = 0x3FF;
        f.global.exportBaseView = false;
        CExport2DImageController controller;
        ModalDriver driver([&](QDialog &) {
            CExport2DImageDlg *d = controller.dialog();
            QVERIFY(d->roSideViewHeadingGroup->isChecked());
            QVERIFY(d->sideViewRadio->isChecked());
            d->roSideViewHeadingGroup->setChecked(false);
            d->baseViewRadio->setChecked(true);
            d->roRenderCGMarker->setChecked(false);
            d->buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket, f.path(QStringLiteral("kestrel.rkt"))), 1);
        // Clearing the heading group takes away 0x1 and clearing the CG marker 0x80, so 0x3FF
        // becomes 0x37E with the other bits untouched.
        QCOMPARE(f.global.exportRenderOptions.sideViewItems, uint32_t(0x3FF & ~0x1u & ~0x80u));
        QVERIFY(f.global.exportBaseView);
    }

    // Cancel after changes leaves the stored options and the view as they were.
    void cancelRestoresTheOptions()
    {
        ImageFixture f;
        f.global.exportRenderOptions.imageWidth = 640;
        f.global.exportRenderOptions.imageHeight = 480;
        // The text form lets one comparison cover all the options it contains, not just those
        // changed below.
        const QString before = CRenderOptions(f.global.exportRenderOptions).toString();
        CExport2DImageController controller;
        f.prompts.answer(QStringList{f.path(QStringLiteral("x.png")), QStringLiteral("PNG (*.png)")});
        ModalDriver driver([&](QDialog &) {
            CExport2DImageDlg *d = controller.dialog();
            chooseSize(d->imageSizeCombo, QStringLiteral("1280 X 1024"));
            QCOMPARE(d->roWidthEdit->text().toInt(), 1280);
            // The markers are flipped and not set to a fixed state, so each one is a real change
            // whatever the stored options are.
            d->roRenderCGMarker->setChecked(!d->roRenderCGMarker->isChecked());
            d->roRenderCPMarker->setChecked(!d->roRenderCPMarker->isChecked());
            d->baseViewRadio->setChecked(true);
            d->fileNameBrowse->click();
            d->buttonCancel->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket, f.path(QStringLiteral("kestrel.rkt"))), 0);
        QCOMPARE(CRenderOptions(f.global.exportRenderOptions).toString(), before);
        QVERIFY(!f.global.exportBaseView);
    }

    // Without a rocket the exporter's setup fails, and showDialog returns 0 with the reason left
    // in the report. No ModalDriver is made, as no dialog is expected.
    void aRefusedSetupShowsNoDialog()
    {
        ImageFixture f;
        CExport2DImageController controller;
        QCOMPARE(controller.showDialog(nullptr, nullptr, f.path(QStringLiteral("kestrel.rkt"))), 0);
        QCOMPARE(controller.exporter().reportCompleted(), QStringLiteral("CExporter::Setup - nul CRocket pointer."));
    }

    void aFailedSaveNamesTheFile()
    {
        ImageFixture f;
        CExport2DImageController controller;
        // The folder "missing" is not created, so the file cannot be written there. The dialog
        // still accepts the name, and the failure appears only in DoConversion.
        const QString target = f.path(QStringLiteral("missing/image.png"));
        f.prompts.answer(QStringList{target, QStringLiteral("PNG (*.png)")});
        ModalDriver driver([&](QDialog &) {
            controller.dialog()->fileNameBrowse->click();
            controller.dialog()->buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket, f.path(QStringLiteral("kestrel.rkt"))), 1);
        QVERIFY(!controller.exporter().DoConversion());
        const QString report = controller.exporter().reportCompleted();
        QVERIFY2(report.contains(target), qPrintable(report));
        // The success text also contains the path, so finding the path alone would not prove that
        // a failure was reported.
        QVERIFY2(!report.startsWith(QStringLiteral("Export completed.")), qPrintable(report));
    }
};

ORVEX_TEST(TestExport2DImage)
#include "tst_Export2DImage.moc"
