/*
 * Runs the program's file writers against a target they must refuse. writerRows lists them, each
 * with a file name and a function that writes to a given path and returns a Written. The data
 * functions pass on a row's index; the test looks the row up again, puts old bytes at the target
 * with prepareFile, takes a permission away and calls checkRefused, which runs the writer and
 * compares its reason, the file's bytes and the folder's listing. The permission has to go after
 * prepareFile, which itself writes there.
 */
#include "render2d/DrawingFixture.h"

#include "appstate/COrvexGlobal.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "common/UnprivilegedUser.h"
#include "common/WriteFailure.h"
#include "components/CNoseCone.h"
#include "components/CSubAssembly.h"
#include "drawing/CExport2DImage.h"
#include "drawing/CExport2DModel.h"
#include "drawing/CExport3DBase.h"
#include "drawing/CPrintQueue.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanLog.h"
#include "model/COrvexDoc.h"
#include "render2d/CExportSimulationData.h"
#include "render2d/ComponentExport.h"
#include "reports/CKMLSettings.h"
#include "reports/CKMLSettings_File.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"
#include "view3d/ExportPartStl.h"
#include "appstate/CRender3DOptions.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using namespace drawingtest;

namespace {

// What a writer of the program does with a path: whether it says it wrote, and the text it shows or
// hands to its caller.
struct Written
{
    bool written = false;
    QString said;
};

// The program's objects a writer needs: the application-wide object with folders of its own, a
// design and scripted prompts.
struct WriterFixture
{
    // Kept apart from the target folder that prepareFile makes, so that settings and other side
    // files do not show up in the listing compared by checkRefused.
    QTemporaryDir home;
    COrvexGlobal global;
    ScriptedPrompts prompts;
    CRocket rocket;

    WriterFixture()
    {
        global.userDataFolder = home.path() + QLatin1Char('/');
        global.setSettingsFile(QStringLiteral("settings.dat"));
        global.readSettings();
        // The parts list row expects Kestrel_parts_list.pdf, so this name and that file name must
        // change together.
        rocket.setName(QStringLiteral("Kestrel"));
        // The nose goes in first because nosePart takes the first part.
        rocket.stage3Parts() << nose(0, 100, 40) << tube(40, 39, 300);
        settle(rocket);
    }
    CRocketPart *nosePart() { return rocket.stage3Parts().first(); }
    // The messages shown, one after the other.
    QString messages() const { return prompts.texts(QStringLiteral("message")).join(QLatin1Char('\n')); }
};

using Writer = std::function<Written(WriterFixture &f, const QString &path)>;

// An export of the kind with its output named.
template<class Exporter> bool setUp(Exporter &exporter, WriterFixture &f, const QString &path)
{
    // No file is made at the design's path. It only gives the export an input name that differs
    // from the output, since Setup refuses the same file for both.
    return exporter.Setup(&f.rocket, f.home.path() + QStringLiteral("/kestrel.rkt"), path);
}

// Serves images and models: the mode picks the kind, and the rows of one kind differ only in the
// path's extension, such as view.png and view.jpg.
Written export3D(WriterFixture &f, const QString &path, CExport3DBase::Mode mode)
{
    CExport3DBase exporter;
    exporter.setRocket(&f.rocket);
    exporter.setMode(mode);
    exporter.setDefaultExtension(mode == CExport3DBase::Image ? QStringLiteral(".png") : QStringLiteral(".obj"));
    setUp(exporter, f, path);
    const bool written = exporter.DoConversion();
    return {written, exporter.errorText()};
}

// A print run of the parts list: into a PDF file of its own in the chosen folder (the old file
// replaced, as asked), or into the file the print dialog chose.
Written printPartsList(WriterFixture &f, const QString &path, bool ownPdfFile)
{
    f.global.setOption(OrvexOption::PrintPDF, ownPdfFile);
    QPrinter printer(QPrinter::HighResolution);
    CPrintQueue queue(&printer);
    queue.setRocket(&f.rocket);
    queue.addJob(std::make_unique<CPrintJob_PartsList>());
    // Answers are used up in the order they were queued. For a PDF file of its own the run takes
    // three: the print dialog's file, the target folder and 0 for the question about the old file.
    // Otherwise the print dialog's file is the target itself.
    if (ownPdfFile) {
        f.prompts.answer(f.home.path() + QStringLiteral("/printer.pdf"));
        f.prompts.answer(QFileInfo(path).path());
        f.prompts.answer(0);
    } else {
        f.prompts.answer(path);
    }
    queue.print(nullptr);
    // No result is taken from print, so the run counts as written when it showed no message, and
    // the messages serve as the reason.
    return {f.prompts.texts(QStringLiteral("message")).isEmpty(), f.messages()};
}

// One writer under test. The name becomes the tag of the test row. For the log and the parts
// list's own PDF, fileName must be the name the writer forms by itself, because these two are
// given only the folder of the path.
struct WriterRow
{
    const char *name;
    const char *fileName;
    // Replaced through a temporary file beside it (else written in place).
    bool replaced;
    Writer write;
};

// Built afresh on each call, in a fixed order the tests rely on: a data function hands out an
// index, and the test uses it on a new list. The functions capture nothing and get fixture and
// path as arguments, so a copied row can outlive its list.
QList<WriterRow> writerRows()
{
    return {
        {"a 2-D image", "drawing.png", true,
         [](WriterFixture &f, const QString &path) {
             CExport2DImage exporter;
             setUp(exporter, f, path);
             const bool written = exporter.DoConversion();
             return Written{written, exporter.errorText()};
         }},
        {"a 2-D drawing (SVG)", "drawing.svg", true,
         [](WriterFixture &f, const QString &path) {
             CExport2DModel exporter;
             setUp(exporter, f, path);
             QzanSvg drawing;
             const bool written = exporter.writeDrawing(&drawing);
             return Written{written, exporter.errorText()};
         }},
        {"a 3-D image (PNG)", "view.png", true,
         [](WriterFixture &f, const QString &path) { return export3D(f, path, CExport3DBase::Image); }},
        {"a 3-D image (JPEG)", "view.jpg", true,
         [](WriterFixture &f, const QString &path) { return export3D(f, path, CExport3DBase::Image); }},
        {"a 3-D image (BMP)", "view.bmp", true,
         [](WriterFixture &f, const QString &path) { return export3D(f, path, CExport3DBase::Image); }},
        {"a 3-D model (OBJ)", "model.obj", true,
         [](WriterFixture &f, const QString &path) { return export3D(f, path, CExport3DBase::Model); }},
        {"a 3-D model (VRML)", "model.wrl", true,
         [](WriterFixture &f, const QString &path) { return export3D(f, path, CExport3DBase::Model); }},
        {"a 3-D model (RenderMan)", "model.rib", true,
         [](WriterFixture &f, const QString &path) { return export3D(f, path, CExport3DBase::Model); }},
        {"a 3-D model (Open Inventor)", "model.iv", true,
         [](WriterFixture &f, const QString &path) { return export3D(f, path, CExport3DBase::Model); }},
        {"a 3-D model (Geomview)", "model.oogl", true,
         [](WriterFixture &f, const QString &path) { return export3D(f, path, CExport3DBase::Model); }},
        {"a 3-D model (X3D)", "model.x3d", true,
         [](WriterFixture &f, const QString &path) { return export3D(f, path, CExport3DBase::Model); }},
        {"a 3-D model (POV)", "model.pov", true,
         [](WriterFixture &f, const QString &path) { return export3D(f, path, CExport3DBase::Model); }},
        {"a print into a PDF file of its own", "Kestrel_parts_list.pdf", true,
         [](WriterFixture &f, const QString &path) { return printPartsList(f, path, true); }},
        {"a print into the file the print dialog chose", "printed.pdf", true,
         [](WriterFixture &f, const QString &path) { return printPartsList(f, path, false); }},
        {"a part's SVG template", "nose.svg", true,
         [](WriterFixture &, const QString &path) {
             // The document stays empty, as the refusal is under test and not the content.
             QzanSvg drawing;
             QzanSvg_File file(path);
             const bool written = file.writeDocument(&drawing) == 0;
             return Written{written, file.errorString()};
         }},
        {"a part's CSV template", "nose.csv", true,
         [](WriterFixture &f, const QString &path) {
             QString error;
             const bool written = writeComponentTemplate(path, f.nosePart(), 1, &error);
             return Written{written, error};
         }},
        {"a part's STL template", "nose.stl", true,
         [](WriterFixture &f, const QString &path) {
             QString reason;
             const bool written = exportPartSTL(f.nosePart(), path, CRender3DOptions(), false, &reason);
             return Written{written, reason};
         }},
        {"the simulation data (CSV)", "flight.csv", true,
         [](WriterFixture &, const QString &path) {
             CExportSimulationData exporter;
             exporter.setOutputName(path);
             const bool written = exporter.writeData();
             return Written{written, exporter.errorText()};
         }},
        {"the KML settings", "KMLSettings.dat", true,
         [](WriterFixture &, const QString &path) {
             CKMLSettings settings;
             CKMLSettings_File file(path);
             const bool written = file.write(&settings) == 0;
             return Written{written, file.errorString()};
         }},
        {"the settings", "OrvexSettings.dat", true,
         [](WriterFixture &, const QString &path) {
             QzanConfigFile settings(path);
             settings.setString(QStringLiteral("UI"), QStringLiteral("Key"), QStringLiteral("value"));
             const bool written = settings.save();
             return Written{written, settings.errorString()};
         }},
        {"a design", "design.rkt", true,
         [](WriterFixture &f, const QString &path) {
             COrvexDoc document;
             document.setRocket(f.rocket);
             QString error;
             // Returns 0 for success, as the write calls of the SVG, KML and light set files do,
             // hence the comparison.
             const bool written = document.saveFile(path, error) == 0;
             return Written{written, error};
         }},
        {"a sub-assembly", "parts.oxa", true,
         [](WriterFixture &, const QString &path) {
             CSubAssembly part;
             // saveToFile takes no path, so the target is set on the part beforehand.
             part.setDiskFileName(path);
             QString error;
             const bool written = part.saveToFile(error);
             return Written{written, error};
         }},
        {"a light set", "GLIGHTS.DBS", true,
         [](WriterFixture &, const QString &path) {
             QzanLightSet set;
             QzanLightSet_File file;
             const bool written = file.writeFile(path, &set) == 0;
             return Written{written, file.errorText()};
         }},
        {"the log", "orvex.log", false,
         [](WriterFixture &f, const QString &path) {
             // Its settings file elsewhere: the log's folder holds the log alone.
             QzanLog log(QFileInfo(path).path(), QStringLiteral("orvex"), f.home.filePath(QStringLiteral("logsettings.cfg")),
                         true);
             // The outcome is read from openFailure and not from this call; an empty text counts
             // as written.
             log.log(QzanLog::Warning, QStringLiteral("a line"));
             return Written{log.openFailure().isEmpty(), log.openFailure()};
         }},
    };
}

// Unlike anything the writers would produce, so a rewritten file cannot pass for the old one.
const QByteArray kOld = "an older file\n";

// The index counts in the full list even when rows are left out, so writerRows().at(row) still
// finds the right one. With 24 rows and the log last, at index 23, replacedOnly hands out 0 to 22.
void addWriterRows(bool replacedOnly)
{
    QTest::addColumn<int>("row");
    const QList<WriterRow> rows = writerRows();
    for (int i = 0; i < rows.size(); ++i) {
        // A writer that works in place needs no new file in the folder, so a folder that takes
        // none would not stop it.
        if (!replacedOnly || rows.at(i).replaced)
            QTest::newRow(rows.at(i).name) << i;
    }
}

// The row's file, holding old bytes, in a folder of its own; its path.
QString prepareFile(const QTemporaryDir &dir, const WriterRow &row)
{
    const QString folder = dir.filePath(QStringLiteral("target"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(row.fileName);
    orvextest::putFileBytes(path, kOld);
    return path;
}

// The writer refused the file, said why (naming the file or its folder where it names anything) and
// left it and its folder as they were.
void checkRefused(const WriterRow &row, WriterFixture &f, const QString &path, const QString &why,
                  const QString &named)
{
    // Hidden and system entries are listed too, since a temporary file left behind may have a name
    // that starts with a dot.
    const QStringList before = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const Written result = row.write(f, path);
    QVERIFY2(!result.written, qPrintable(result.said));
    QVERIFY2(result.said.contains(why), qPrintable(result.said));
    // A refusal handed to the caller (a design, a sub-assembly, the log) is named there.
    if (result.said != why)
        QVERIFY2(result.said.contains(named), qPrintable(result.said));
    // The listing alone would miss a file emptied or rewritten under its old name.
    QCOMPARE(orvextest::fileBytes(path), kOld);
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
}

const QString kReadOnly = QStringLiteral("Permission denied: the file is read-only");

// The shared body of the two read-only tests. QFETCH reads the data of the test function now
// running, so it works in this helper as long as that function's data has an int column called
// row.
void checkReadOnlyRow()
{
    QFETCH(int, row);
    // Copied, because the list is a temporary that is gone after this statement and a reference
    // into it would dangle.
    const WriterRow writer = writerRows().at(row);
    WriterFixture f;
    QTemporaryDir dir;
    const QString path = prepareFile(dir, writer);
    // Mode 0444 lets everyone read and nobody write.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    checkRefused(writer, f, path, kReadOnly, path);
}

} // namespace

// Every writer of files refuses one the user may not write, naming it, also where the system would let
// the process write it (as root), and one it cannot replace because its folder takes no new file: the
// old file stays as it was and nothing is left beside it.
class TestFilesWritten : public QObject
{
    Q_OBJECT
private slots:
    // Runs as the user who started the tests. Under root the mode bits do not stop a write, so the
    // refusal has to come from the program's own check.
    void aReadOnlyFileIsNotWritten_data() { addWriterRows(false); }
    void aReadOnlyFileIsNotWritten() { checkReadOnlyRow(); }

    void aReadOnlyFileIsNotWrittenByAPlainUser_data() { addWriterRows(false); }
    void aReadOnlyFileIsNotWrittenByAPlainUser()
    {
        // Comes before the fixture and the folders are made, so that they belong to the user who
        // runs the writer; a plain user can change the mode only of what is his own.
        RUN_AS_UNPRIVILEGED_USER_WHEN_ROOT();
        checkReadOnlyRow();
    }

    // The user may write the file but not make one in its folder, which a replacement needs.
    void aFileInAFolderTheUserMayNotWriteIsNotReplaced_data() { addWriterRows(true); }
    void aFileInAFolderTheUserMayNotWriteIsNotReplaced()
    {
        RUN_AS_UNPRIVILEGED_USER_WHEN_ROOT();
        QFETCH(int, row);
        const WriterRow writer = writerRows().at(row);
        WriterFixture f;
        QTemporaryDir dir;
        const QString path = prepareFile(dir, writer);
        const QString folder = QFileInfo(path).path();
        // Mode 0555 lets the folder be read and entered but takes no new entry. The file in it
        // keeps its own mode and stays writable, so it is the new file beside it that cannot be
        // made.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        const QString why = QStringLiteral("Permission denied: the folder %1 does not let this user make files in it, "
                                           "and the file is saved through a new file beside it")
                                .arg(folder);
        // A failed check returns from checkRefused alone, so the mode below is still set back.
        // Without that a plain user could not delete the file when the temporary folder is
        // removed.
        checkRefused(writer, f, path, why, folder);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
};

ORVEX_TEST(TestFilesWritten)
#include "tst_FilesWritten.moc"
