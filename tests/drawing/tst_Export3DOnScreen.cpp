/*
 * Drives the 3-D export classes end to end: models go through CExport3DBase in each file format,
 * pictures through the image dialog and the temporary display. Each test that writes a file builds
 * its own rocket in its own temporary folder, queues the answer of the save dialog, lets the
 * exporter convert, and then judges the result from the bytes on disk and the report text. The
 * exporter calls depend on their order: the rocket and Setup first, then the choice of a file,
 * then the conversion, and the report last. Dialogs that block are worked by callbacks installed
 * before they open. Data functions supply the rows for the tests of the same name, and global
 * options are shared between a test and the dialogs through the fixture.
 */
#include "render2d/DrawingFixture.h"

#include "appstate/COrvexGlobal.h"
#include "common/HeapPeak.h"
#include "common/LanguageSetting.h"
#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/PictureSamples.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CNoseCone.h"
#include "drawing/CExport3DBase.h"
#include "drawing/CExport3DImageController.h"
#include "drawing/CExport3DImageDlg.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanTexture.h"
#include "view3d/C3DTempController.h"
#include "view3d/C3DTempDlg.h"
#include "view3d/PartTexture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace drawingtest;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a check that the
// contents are not empty proves both that the file exists and that something was written to it.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The order of the members matters: the constructor uses the folder to set up the global object,
// and since members are destroyed in reverse order, the temporary folder is removed last, after
// the objects that were given paths inside it.
struct Export3DFixture
{
    QTemporaryDir dir;
    COrvexGlobal global;
    ScriptedPrompts prompts;
    CRocket rocket;

    Export3DFixture()
    {
        // The paths of a QTemporaryDir have no closing slash, so it is added here. The settings
        // file name has to be set before readSettings is called.
        global.userDataFolder = dir.path() + QLatin1Char('/');
        global.setSettingsFile(QStringLiteral("settings.dat"));
        global.readSettings();
        rocket.setName(QStringLiteral("Kestrel"));
        // The nose cone goes in first and the tube last; the texture test relies on this when it
        // picks the parts with first() and last().
        rocket.stage3Parts() << nose(0, 100, 40) << tube(40, 39, 300);
        settle(rocket);
    }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
};

// Exports the fixture's rocket as a model through the save dialog's answer; returns the report.
QString exportModelTo(Export3DFixture &f, const QString &path, const QString &filter)
{
    CExport3DBase exporter;
    exporter.setRocket(&f.rocket);
    exporter.setDefaultExtension(QStringLiteral(".obj"));
    // The third argument is empty because the target file comes from the save dialog. A test that
    // already knows its target passes the path here instead and skips exportModel.
    if (!exporter.Setup(&f.rocket, f.path(QStringLiteral("kestrel.rkt")), QString()))
        return QStringLiteral("not set up");
    // The answer is queued before exportModel, which uses it up while it runs. It holds the path
    // as typed and then the chosen filter.
    f.prompts.answer(QStringList{path, filter});
    if (!exporter.exportModel(nullptr))
        return QStringLiteral("no file chosen");
    // The result is dropped on purpose of the return value: after a failure the report does not
    // begin with "Export completed.", so callers that compare the whole report notice it.
    exporter.DoConversion();
    return exporter.reportCompleted();
}

} // namespace

// The 3-D model and image exports on the X server (xvfb-run); skipped elsewhere.
class TestExport3DOnScreen : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before every test row, and a skip here keeps the row's body from running,
    // so no OpenGL view is created on another platform.
    void init()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("OpenGL views need the X server (xvfb-run)");
    }

    // Each model format writes its file, named with the chosen filter's extension.
    void modelFormats_data()
    {
        // The typed name and the written name are separate columns because the filter, not the
        // typed extension, decides the file's extension. In the VRML row "model.obj" is typed with
        // the *.wrl filter, and "model.wrl" is expected on disk and in the report.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("OBJ") << "OBJ (*.obj)" << "model.obj" << "model.obj";
        QTest::newRow("MTL") << "Wave Front (*.mtl)" << "model.mtl" << "model.mtl";
        QTest::newRow("VRML typed as obj") << "VRML (*.wrl)" << "model.obj" << "model.wrl";
        QTest::newRow("RenderMan") << "RenderMan (*.rib)" << "model.rib" << "model.rib";
        QTest::newRow("Open Inventor") << "Open inventor (*.iv)" << "model.iv" << "model.iv";
        QTest::newRow("Geomview") << "Geomview (*.oogl)" << "model.oogl" << "model.oogl";
        QTest::newRow("X3D") << "X3D (*.x3d)" << "model.x3d" << "model.x3d";
        QTest::newRow("POV") << "POV (*.pov)" << "model.pov" << "model.pov";
    }
    void modelFormats()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        Export3DFixture f;
        CExport3DBase exporter;
        exporter.setRocket(&f.rocket);
        // The default is the same in each row, so a file such as model.rib can only have got its
        // extension from the typed name or the filter.
        exporter.setDefaultExtension(QStringLiteral(".obj"));
        QVERIFY(exporter.Setup(&f.rocket, f.path(QStringLiteral("kestrel.rkt")), QString()));
        f.prompts.answer(QStringList{f.path(typed), filter});
        QVERIFY(exporter.exportModel(nullptr));
        QCOMPARE(f.prompts.calls().last().title, QStringLiteral("Orvex - Export 3D model."));
        // The conversion has to run before the report is asked for, since the report describes its
        // outcome; errorText explains a failure in the test log.
        QVERIFY2(exporter.DoConversion(), qPrintable(exporter.errorText()));
        QCOMPARE(exporter.reportCompleted(), QStringLiteral("Export completed.\nFile: %1").arg(f.path(written)));
        const QByteArray bytes = contents(f.path(written));
        QVERIFY(!bytes.isEmpty());
        if (written.endsWith(QLatin1String(".wrl"))) {
            QVERIFY(bytes.startsWith("#VRML V2.0 utf8"));
            // The file must exist under the corrected name only: nothing may be left under the
            // typed model.obj.
            QVERIFY(!QFile::exists(f.path(typed)));
        }
        // Choosing either OBJ or MTL writes the pair, so both rows check both files, although the
        // report names only the chosen one.
        if (written.endsWith(QLatin1String(".obj")) || written.endsWith(QLatin1String(".mtl"))) {
            const QByteArray obj = contents(f.path(QStringLiteral("model.obj")));
            // The line break before and the space after the letter match a vertex line itself, not
            // a "vn" or "vt" line or a letter inside a name.
            QVERIFY(obj.contains("\nv "));
            QVERIFY(obj.contains("\nf "));
            QVERIFY(obj.contains("mtllib model.mtl"));
            QVERIFY(contents(f.path(QStringLiteral("model.mtl"))).contains("newmtl mtl1"));
        }
        if (written.endsWith(QLatin1String(".x3d"))) {
            REQUIRE_TOOL(xmllint, "xmllint");
            // An empty complaint means that xmllint had nothing to say against the file.
            QCOMPARE(orvextest::xmllintComplaint(xmllint, f.path(written)), QString());
        }
    }

    // A model export of a design whose parts carry a picture whose headers hide more pixels than a
    // texture takes, whatever its format and name (the nose cone's under the picture's own name, the
    // tube's under another), writes the parts without it, the warnings naming the picture and the
    // bound, in a heap of less than one texture at the bound; an SVG picture is drawn by the
    // program's own reader, the file its image names read through the gate.
    void aTextureOfAHiddenSizeIsNotDecodedByAnExport_data()
    {
        QTest::addColumn<orvextest::PictureSample>("sample");
        QTest::addColumn<QString>("ownName");
        QTest::addColumn<QString>("otherName");
        for (const orvextest::PictureSampleRow &row : orvextest::kPictureSampleRows)
            QTest::newRow(row.name) << row.sample << QString::fromLatin1(row.ownName) << QString::fromLatin1(row.otherName);
    }
    void aTextureOfAHiddenSizeIsNotDecodedByAnExport()
    {
        QFETCH(orvextest::PictureSample, sample);
        QFETCH(QString, ownName);
        QFETCH(QString, otherName);
        Export3DFixture f;
        orvextest::PictureSamples samples(f.dir.path());
        // The sample is written into the fixture's folder, so that the design file, which is given
        // a path there below, has its pictures beside it.
        const QString file = samples.write(sample, ownName);
        QVERIFY(!file.isEmpty() && samples.pipeIsReady());
        // The same bytes under the other name: an SVG picture names one file.
        const QString other = f.path(otherName);
        // QFile::copy refuses to overwrite, so this also fails if a row gives the same text for
        // both names.
        QVERIFY(QFile::copy(file, other));
        // The textures below hold bare file names while the expected warnings hold full paths, so
        // the design needs a file name in the pictures' folder.
        f.rocket.setFileName(f.path(QStringLiteral("kestrel.rkt")));
        const struct
        {
            CRocketPart *part;
            QString path;
        } textured[] = {{f.rocket.stage3Parts().first(), file}, {f.rocket.stage3Parts().last(), other}};
        // Each part gets its texture and its expected warning together. ignoreMessage must come
        // before the export, and Qt Test fails the row if an announced message never arrives, so
        // this demands one warning for each part. When expectNamedFileLeftOut returns true, the
        // ordinary warning is not announced.
        for (const auto &[part, path] : textured) {
            QzanTexture texture;
            texture.setFile(QFileInfo(path).fileName());
            part->setTexture(texture);
            if (!samples.expectNamedFileLeftOut(sample))
                QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral(
                    "The texture image %1 of %2 cannot be read (%3); the part is shown without it.")
                    .arg(path, part->name(), orvextest::PictureSamples::refusal(sample, PartTexture::MostPixels))));
        }
        // Counting covers the export alone, so that writing and copying the samples does not add
        // to the peak.
        orvextest::heap::startCounting();
        const QString report = exportModelTo(f, f.path(QStringLiteral("model.obj")), QStringLiteral("OBJ (*.obj)"));
        orvextest::heap::stopCounting();
        QCOMPARE(report, QStringLiteral("Export completed.\nFile: %1").arg(f.path(QStringLiteral("model.obj"))));
        QVERIFY2(!samples.pipeWasOpened(), "the pipe was opened");
        // Four bytes a pixel times the largest number of pixels is the size of one full 32-bit
        // texture, so a peak below it shows that no picture of that size was decoded. The bound is
        // checked only where heap counting works.
        if (orvextest::heap::isCounted())
            QVERIFY2(orvextest::heap::peakBytes() < 4 * PartTexture::MostPixels,
                     qPrintable(QString::number(orvextest::heap::peakBytes())));
    }

    // A name with two dots is written as chosen, in every model format: the OBJ model's materials
    // beside it under the same name; models of the shorter name in the folder stay as they were.
    void aTwoDotNameIsWrittenAsChosen_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("written");
        // The OBJ and MTL rows expect the same two files whichever of them is chosen; the other
        // formats expect one.
        QTest::newRow("OBJ") << "OBJ (*.obj)" << "rocket.v2.obj" << QStringList{"rocket.v2.mtl", "rocket.v2.obj"};
        QTest::newRow("MTL") << "Wave Front (*.mtl)" << "rocket.v2.mtl" << QStringList{"rocket.v2.mtl", "rocket.v2.obj"};
        QTest::newRow("VRML") << "VRML (*.wrl)" << "rocket.v2.wrl" << QStringList{"rocket.v2.wrl"};
        QTest::newRow("RenderMan") << "RenderMan (*.rib)" << "rocket.v2.rib" << QStringList{"rocket.v2.rib"};
        QTest::newRow("Open Inventor") << "Open inventor (*.iv)" << "rocket.v2.iv" << QStringList{"rocket.v2.iv"};
        QTest::newRow("Geomview") << "Geomview (*.oogl)" << "rocket.v2.oogl" << QStringList{"rocket.v2.oogl"};
        QTest::newRow("X3D") << "X3D (*.x3d)" << "rocket.v2.x3d" << QStringList{"rocket.v2.x3d"};
        QTest::newRow("POV") << "POV (*.pov)" << "rocket.v2.pov" << QStringList{"rocket.v2.pov"};
    }
    void aTwoDotNameIsWrittenAsChosen()
    {
        QFETCH(QString, filter);
        QFETCH(QString, chosen);
        QFETCH(QStringList, written);
        Export3DFixture f;
        // The models get a folder of their own, so that the listing below can be compared exactly
        // without the fixture's other files.
        const QString folder = f.path(QStringLiteral("models"));
        QVERIFY(QDir().mkpath(folder));
        // These are the names that would be hit if the chosen name were cut at its first dot:
        // "rocket.v2.obj" would become "rocket.obj", with "rocket.mtl" beside it.
        const QStringList others{"rocket.mtl", "rocket.obj", "rocket.wrl"};
        for (const QString &name : others) {
            // The file object ends with each pass of the loop, which closes it and puts its bytes
            // on disk before the export starts.
            QFile other(folder + QLatin1Char('/') + name);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("another model\n");
        }
        const QString report = exportModelTo(f, folder + QLatin1Char('/') + chosen, filter);
        QCOMPARE(report, QStringLiteral("Export completed.\nFile: %1/%2").arg(folder, chosen));
        // Both lists are sorted by name before they are compared. For the OBJ row that gives
        // rocket.mtl, rocket.obj, rocket.v2.mtl, rocket.v2.obj, rocket.wrl; a file too many fails
        // as surely as a missing one.
        QStringList expected = others + written;
        expected.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
        for (const QString &name : others)
            QCOMPARE(contents(folder + QLatin1Char('/') + name), QByteArray("another model\n"));
        for (const QString &name : written)
            QVERIFY2(!contents(folder + QLatin1Char('/') + name).isEmpty(), qPrintable(name));
        // Only the OBJ and MTL rows have two files. The line break in the search text makes sure
        // that the material name ends there.
        if (written.size() == 2)
            QVERIFY(contents(folder + QStringLiteral("/rocket.v2.obj")).contains("mtllib rocket.v2.mtl\n"));
    }

    // Every model format writes the same bytes under a language setting of decimal commas, or of
    // Turkish letters, as under C.
    void modelFilesAreTheSameInEveryLanguage_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("files");
        const struct
        {
            // The first file in each list is the one typed into the save dialog, so its extension
            // has to fit the filter. The OBJ row covers the materials file as well, so MTL needs
            // no row.
            const char *filter;
            QStringList files;
        } formats[] = {{"OBJ (*.obj)", {"model.obj", "model.mtl"}}, {"VRML (*.wrl)", {"model.wrl"}},
                       {"RenderMan (*.rib)", {"model.rib"}},         {"Open inventor (*.iv)", {"model.iv"}},
                       {"Geomview (*.oogl)", {"model.oogl"}},         {"X3D (*.x3d)", {"model.x3d"}},
                       {"POV (*.pov)", {"model.pov"}}};
        for (const auto &format : formats)
            QTest::newRow(format.filter) << QString::fromLatin1(format.filter) << format.files;
    }
    void modelFilesAreTheSameInEveryLanguage()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, files);
        Export3DFixture f;
        // The same name every time: some formats hold their own path.
        const QString written = f.path(files.first());
        QMap<QString, QByteArray> expected;
        {
            // The inner block ends the life of the C setting before another language is set, so
            // the settings do not overlap.
            const LanguageSetting c(LC_ALL, "C");
            exportModelTo(f, written, filter);
        }
        for (const QString &file : files) {
            expected.insert(file, contents(f.path(file)));
            // An empty reference is refused here; otherwise two exports that both wrote nothing
            // would compare as equal.
            QVERIFY(!expected.value(file).isEmpty());
        }
        // Languages that are not installed are collected rather than ending the test at once, so
        // the installed ones are still compared.
        QStringList missing;
        for (const char *language : {"de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"}) {
            const LanguageSetting setting(LC_ALL, language);
            if (!setting.isSet()) {
                missing << LanguageSetting::missing(language);
                continue;
            }
            // The files of the round before are removed first. If the next export wrote nothing,
            // an old file with the right bytes would otherwise pass the comparison.
            for (const QString &file : files)
                QVERIFY(QFile::remove(f.path(file)));
            // LC_ALL also covers the category for numbers, so this call has to follow the language
            // setting; made earlier, it would be overridden.
            useCNumbersInTheCLibrary();
            exportModelTo(f, written, filter);
            for (const QString &file : files)
                QVERIFY2(contents(f.path(file)) == expected.value(file), qPrintable(file + QStringLiteral(" under ") + language));
        }
        // A missing language fails the test where CI is set and only skips it elsewhere. The
        // decision comes last, so a difference found in an installed language is reported as a
        // failure first.
        if (!missing.isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL(qPrintable(missing.join(QLatin1Char(' '))));
            QSKIP(qPrintable(missing.join(QLatin1Char(' '))));
        }
    }

    // An OBJ model named in Japanese letters is written there, beside a folder whose name has the
    // same number of question marks, which stays as it was.
    void aModelNamedInJapaneseLettersIsWrittenThere()
    {
        // Declared before the fixture, so it is in force for every path the test makes and
        // outlives the fixture.
        const FileNamesInUtf8 utf8;
        Export3DFixture f;
        QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("日本")));
        // What the names become in Latin-1: a question mark for each letter.
        const QString marks = QString(2, QLatin1Char('?'));
        const QString markedModel = marks + QLatin1Char('/') + QString(4, QLatin1Char('?')) + QStringLiteral(".obj");
        QVERIFY(QDir(f.dir.path()).mkpath(marks));
        QFile other(f.path(markedModel));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("another model\n");
        // This object lives until the end of the test, so it is closed by hand; the text could
        // otherwise still sit in its buffer when the file is compared.
        other.close();
        const QString named = f.path(QStringLiteral("日本/ロケット.obj"));
        const QString report = exportModelTo(f, named, QStringLiteral("OBJ (*.obj)"));
        QCOMPARE(report, QStringLiteral("Export completed.\nFile: %1").arg(named));
        QVERIFY(contents(named).contains("mtllib ロケット.mtl"));
        QVERIFY(contents(f.path(QStringLiteral("日本/ロケット.mtl"))).contains("newmtl mtl1"));
        QCOMPARE(contents(f.path(markedModel)), QByteArray("another model\n"));
        QCOMPARE(QDir(f.path(marks)).entryList(QDir::Files), QStringList{markedModel.section(QLatin1Char('/'), 1)});
    }

    // The blocker is a folder made under the name of a file that the export has to write, so that
    // the file cannot be created; the failed column is the file the report has to name. In the OBJ
    // row the chosen file is model.obj, but the report must name model.mtl, the one that could not
    // be written. The VRML row needs no blocker, as its folder is never made.
    void aFailedModelWriteNamesTheFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("failed");
        QTest::newRow("VRML into a missing folder") << "missing/model.wrl" << "VRML (*.wrl)" << QString()
                                                    << "missing/model.wrl";
        QTest::newRow("OBJ whose material file is a folder") << "model.obj" << "OBJ (*.obj)" << "model.mtl"
                                                             << "model.mtl";
    }
    // A model that could not be written is reported with its file, never as completed.
    void aFailedModelWriteNamesTheFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, blocker);
        QFETCH(QString, failed);
        Export3DFixture f;
        if (!blocker.isEmpty())
            QVERIFY(QDir(f.dir.path()).mkdir(blocker));
        CExport3DBase exporter;
        exporter.setRocket(&f.rocket);
        exporter.setDefaultExtension(QStringLiteral(".obj"));
        QVERIFY(exporter.Setup(&f.rocket, f.path(QStringLiteral("kestrel.rkt")), QString()));
        f.prompts.answer(QStringList{f.path(typed), filter});
        QVERIFY(exporter.exportModel(nullptr));
        // The conversion must return false, and the report is still asked for afterwards, because
        // the same call delivers the failure text.
        QVERIFY(!exporter.DoConversion());
        const QString report = exporter.reportCompleted();
        QVERIFY2(report.contains(f.path(failed)), qPrintable(report));
        QVERIFY2(!report.startsWith(QStringLiteral("Export completed.")), qPrintable(report));
    }

    // A picture or model whose bytes do not all reach the disk is not put in place: the old file stays
    // whole, nothing is left beside it, and the file is named.
    void aWriteThatFailsKeepsTheOldFile_data()
    {
        // The extension of the name stands for the format, as no filter is chosen in this test.
        // The mode travels as an int and is cast back to CExport3DBase::Mode in the test.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<orvextest::WriteFailure>("failure");
        // Each kind of write failure is combined with three picture names and six model names,
        // which gives nine rows for each failure.
        for (const auto &failure : orvextest::kWriteFailures) {
            for (const char *name : {"view.png", "view.jpg", "view.bmp"})
                QTest::addRow("%s, %s", name, failure.name) << name << int(CExport3DBase::Image) << failure.failure;
            for (const char *name : {"model.wrl", "model.rib", "model.iv", "model.oogl", "model.x3d", "model.pov"})
                QTest::addRow("%s, %s", name, failure.name) << name << int(CExport3DBase::Model) << failure.failure;
        }
    }
    void aWriteThatFailsKeepsTheOldFile()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(orvextest::WriteFailure, failure);
        Export3DFixture f;
        orvextest::FailingFolder folder(failure);
        // A failure that cannot be produced on this machine skips its row, giving the reason.
        if (!folder.isAvailable())
            QSKIP(qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding(name, "an older file\n");
        CExport3DBase exporter;
        exporter.setRocket(&f.rocket);
        exporter.setMode(CExport3DBase::Mode(mode));
        // The target path goes straight into Setup, so neither the save dialog nor a scripted
        // answer is needed.
        QVERIFY(exporter.Setup(&f.rocket, f.path(QStringLiteral("kestrel.rkt")), path));
        // Only the conversion runs while writes fail; the setup before it and the checks after it
        // work on a folder in its normal state.
        QVERIFY(!folder.whileFailing([&] { return exporter.DoConversion(); }));
        QVERIFY2(exporter.errorText().contains(path), qPrintable(exporter.errorText()));
        // An empty string stands for no change at all in the folder, so the older file's text and
        // the absence of leftovers are checked together.
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // The image dialog, the temporary display and its save write the picture at the chosen size.
    void imageFormats_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << "PNG (*.png)" << "picture.png" << QByteArray("png");
        QTest::newRow("JPEG") << "JPEG (*.jpg)" << "picture.jpg" << QByteArray("jpeg");
        QTest::newRow("BMP") << "BMP (*.bmp)" << "picture.bmp" << QByteArray("bmp");
    }
    void imageFormats()
    {
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        Export3DFixture f;
        // The size is set before the dialog opens and matches no entry of the size list, which is
        // why the dialog has to show "Custom size". The same 500 by 300 is expected of the
        // finished picture.
        f.global.exportRender3DOptions.imageWidth = 500;
        f.global.exportRender3DOptions.imageHeight = 300;
        CExport3DImageController controller;
        f.prompts.answer(QStringList{f.path(name), filter});
        // showDialog does not return until the dialog closes, so the driver has to exist
        // beforehand; its callback works the open dialog, and the click on OK ends it.
        ModalDriver options([&](QDialog &) {
            CExport3DImageDlg *d = controller.dialog();
            QCOMPARE(d->imageSizeCombo->currentText(), QStringLiteral("Custom size"));
            // The browse button opens the save dialog, which takes the answer queued above; the
            // edit must then show the chosen path.
            d->fileNameBrowse->click();
            QCOMPARE(d->fileNameEdit->text(), f.path(name));
            if (format == "png") {
                QVERIFY(QTest::qWaitForWindowExposed(d));
                orvextest::saveScreenshot(d->grab().toImage(), QStringLiteral("export-3d-image.png"));
            }
            d->buttonOk->click();
        });
        // The result is 1 after OK and 0 after Cancel.
        QCOMPARE(controller.showDialog(nullptr, &f.rocket, f.path(QStringLiteral("kestrel.rkt"))), 1);
        // The exporter belongs to the controller and already holds the file chosen in the dialog,
        // so the controller has to stay alive until the picture is written.
        CExport3DBase &exporter = controller.exporter();
        C3DTempController display;
        ModalDriver saving([&](QDialog &) {
            QVERIFY(QTest::qWaitForWindowExposed(display.dialog()));
            display.dialog()->saveImageBtn->click();
        });
        bool saved = false;
        // The callback runs when the save button is clicked, while the view still exists. It hands
        // back the error text through the pointer and the success as its return value; saved keeps
        // the result for the check after run, and stays false if the callback is never reached.
        display.run(nullptr, &f.rocket, [&](RktRender3D *view, QString *errorText) {
            saved = exporter.writeFile(view);
            *errorText = exporter.errorText();
            return saved;
        });
        QVERIFY2(saved, qPrintable(exporter.errorText()));
        QImageReader reader(f.path(name));
        // A missing or unreadable picture has an empty format, so this fails for it too. Qt wants
        // the format asked for before read().
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(500, 300));
        if (format == "png")
            orvextest::saveScreenshot(image, QStringLiteral("export-3d-image-output.png"));
    }

    // The resolution presets fill the four edits; OK stores them. Cancel puts the options back.
    void highResolutionPresetIsStored()
    {
        Export3DFixture f;
        CExport3DImageController controller;
        // No edit is filled by hand, so the numbers checked below can only come from the preset
        // button and from OK storing them.
        ModalDriver driver([&](QDialog &) {
            controller.dialog()->vtkHighResBtn->click();
            controller.dialog()->buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket, f.path(QStringLiteral("kestrel.rkt"))), 1);
        const CRender3DOptions &options = f.global.exportRender3DOptions;
        QCOMPARE(options.extrusionCurveResolution, 30);
        QCOMPARE(options.extrusionFilterResolution, 90);
        QCOMPARE(options.radialResolution, 30);
        QCOMPARE(options.circumferentialResolution, 60);
    }

    void cancelRestoresTheOptions()
    {
        Export3DFixture f;
        // Unlike 500 by 300 in the picture test, this size is in the list, so the dialog shows the
        // entry itself and locks the width edit.
        f.global.exportRender3DOptions.imageWidth = 1024;
        f.global.exportRender3DOptions.imageHeight = 768;
        CExport3DImageController controller;
        ModalDriver driver([&](QDialog &) {
            CExport3DImageDlg *d = controller.dialog();
            QCOMPARE(d->imageSizeCombo->currentText(), QStringLiteral("1024 X 768"));
            QVERIFY(d->roWidthEdit->isReadOnly());
            const int entry = d->imageSizeCombo->findText(QStringLiteral("320 X 200"));
            d->imageSizeCombo->setCurrentIndex(entry);
            // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the
            // signal is sent by hand to make the dialog act as it would on a real choice.
            emit d->imageSizeCombo->activated(entry);
            // A second change, in another group of options, so that Cancel has both the size and
            // the resolutions to put back.
            d->vtkHighResBtn->click();
            d->buttonOk->setFocus();
            d->buttonCancel->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket, f.path(QStringLiteral("kestrel.rkt"))), 0);
        QCOMPARE(f.global.exportRender3DOptions.imageWidth, 1024);
        // The fixture never sets this resolution, so the value to return to is that of freshly
        // made options, not the 30 of the preset.
        QCOMPARE(f.global.exportRender3DOptions.extrusionCurveResolution, CRender3DOptions().extrusionCurveResolution);
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included here,
// after the full definition.
ORVEX_TEST(TestExport3DOnScreen)
#include "tst_Export3DOnScreen.moc"
