/*
 * Checks how an SVG export picks, refuses and reports its output file name. A test builds an
 * ExporterFixture, calls Setup with a rocket, the design's path and perhaps an output path, then
 * reads the name or the report back from the exporter. With an empty output path the name comes
 * from the design or from selectOutputFile, whose dialog gets an answer queued beforehand. The
 * last folder travels through the settings, where the fixture can store and read it.
 */
#include "appstate/COrvexGlobal.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "drawing/CExport2DModel.h"
#include "foundation/QzanConfigFile.h"
#include "model/CRocket.h"
#include "svg/QzanSvg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The application's options with a settings file in a folder of its own, which is also the data folder.
struct ExporterFixture
{
    QTemporaryDir dir;
    COrvexGlobal global;
    ScriptedPrompts prompts;
    CRocket rocket;

    ExporterFixture()
    {
        global.userDataFolder = dir.path() + QLatin1Char('/');
        global.setSettingsFile(QStringLiteral("settings.dat"));
        global.readSettings();
    }

    // The fallback "none" keeps a key that was never written apart from a stored empty string.
    QString storedFolder(const QString &key) const
    {
        QString folder;
        global.settings()->getString(QStringLiteral("Exporters"), key, QStringLiteral("none"), folder);
        return folder;
    }
    void storeFolder(const QString &key, const QString &folder)
    {
        global.settings()->setString(QStringLiteral("Exporters"), key, folder);
    }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
};

} // namespace

// The names of the export base with the SVG export's dialog, answered by scripted prompts.
class TestExporter : public QObject
{
    Q_OBJECT
private slots:
    // The dialog proposes the design's name with ".svg" in the last folder of the SVG export, or in
    // the data folder when none is stored.
    void proposesTheDesignNameInTheLastFolder_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored folder") << true;
        QTest::newRow("no folder stored") << false;
    }
    void proposesTheDesignNameInTheLastFolder()
    {
        QFETCH(bool, stored);
        ExporterFixture f;
        // storeFolder and storedFolder use the settings pointer unchecked, so a fixture without
        // settings must stop the test here.
        QVERIFY(f.global.settings());
        const QString folder = f.path(QStringLiteral("drawings/"));
        if (stored)
            f.storeFolder(QStringLiteral("Export2DModel"), folder);
        CExport2DModel exporter;
        exporter.setDefaultExtension(QStringLiteral(".svg"));
        // The empty output path leaves the name to the dialog. Of the design's path only the base
        // name rocket may turn up in the proposal, not the folder /projects/club.
        QVERIFY(exporter.Setup(&f.rocket, QStringLiteral("/projects/club/rocket.rkt"), QString()));
        f.prompts.answer(QStringList{f.path(QStringLiteral("drawings/chosen.svg")), QStringLiteral("SVG (*.svg)")});
        QVERIFY(exporter.selectOutputFile(nullptr));
        const ScriptedPrompts::Call &dialog = f.prompts.calls().last();
        QCOMPARE(dialog.kind, QStringLiteral("saveFileName"));
        QCOMPARE(dialog.title, QStringLiteral("Orvex - Export 2D vector drawing."));
        QCOMPARE(dialog.initial.toString(), QStringLiteral("SVG (*.svg)"));
        const QString start = stored ? folder : f.global.userDataFolder;
        // Both possible start folders end in a slash, so adding /rocket.svg doubles it; cleanPath
        // folds drawings//rocket.svg into drawings/rocket.svg.
        QCOMPARE(QDir::cleanPath(dialog.text), QDir::cleanPath(start + QStringLiteral("/rocket.svg")));
        QCOMPARE(exporter.exportFileName(false), f.path(QStringLiteral("drawings/chosen.svg")));
        // In the row without a stored folder this shows that the choice was saved, as the folder
        // of chosen.svg with a trailing slash. In the other row the value equals the one stored
        // before.
        QCOMPARE(f.storedFolder(QStringLiteral("Export2DModel")), folder);
    }

    // The written file has the chosen filter's extension, whatever was typed.
    void theFiltersExtensionReplacesTheTypedOne()
    {
        ExporterFixture f;
        CExport2DModel exporter;
        exporter.setDefaultExtension(QStringLiteral(".svg"));
        QVERIFY(exporter.Setup(&f.rocket, QStringLiteral("/projects/rocket.rkt"), QString()));
        f.prompts.answer(QStringList{f.path(QStringLiteral("x.png")), QStringLiteral("SVG (*.svg)")});
        QVERIFY(exporter.selectOutputFile(nullptr));
        // The filter wins over the typed extension, so x.png becomes x.svg; with true the same
        // name comes back without an extension, as x.
        QCOMPARE(exporter.exportFileName(false), f.path(QStringLiteral("x.svg")));
        QCOMPARE(exporter.exportFileName(true), f.path(QStringLiteral("x")));
    }

    // The name rules work on the file name: a "." in a folder name stays.
    void outputNamedAfterTheInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("design") << "/projects/rocket.rkt" << "/projects/rocket.svg";
        // The design has no extension here, so a cut at the last dot of the whole path would give
        // /projects/v1.svg.
        QTest::newRow("dotted folder") << "/projects/v1.2/rocket" << "/projects/v1.2/rocket.svg";
        QTest::newRow("dotted folder and design") << "/projects/v1.2/rocket.rkt" << "/projects/v1.2/rocket.svg";
        QTest::newRow("never saved") << "Untitled.rkt" << "Untitled.svg";
    }
    void outputNamedAfterTheInput()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        ExporterFixture f;
        CExport2DModel exporter;
        exporter.setDefaultExtension(QStringLiteral(".svg"));
        QVERIFY(exporter.Setup(&f.rocket, input, QString()));
        QCOMPARE(exporter.exportFileName(false), output);
    }

    // The input is never overwritten; on Linux another letter case names another file.
    void theInputIsNeverTheOutput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same name") << "rocket.svg" << "rocket.svg" << true;
        // Different as text but one file on disk: comparing the strings alone would let this pair
        // through.
        QTest::newRow("same file by another path") << "rocket.svg" << "sub/../rocket.svg" << true;
        QTest::newRow("another case") << "rocket.svg" << "Rocket.svg" << false;
        QTest::newRow("another file") << "rocket.rkt" << "rocket.svg" << false;
    }
    void theInputIsNeverTheOutput()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(bool, refused);
        ExporterFixture f;
        // On Linux sub/../rocket.svg leads to a file only if sub exists.
        QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("sub")));
        // An empty input is put on disk, so that the two paths of the second row really lead to
        // one existing file.
        QFile existing(f.path(input));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        CExport2DModel exporter;
        exporter.setDefaultExtension(QStringLiteral(".svg"));
        QCOMPARE(exporter.Setup(&f.rocket, f.path(input), f.path(output)), !refused);
        QCOMPARE(exporter.hasError(), refused);
        if (refused) {
            // The report names the input. In the row with sub/.. the two spellings differ, so a
            // report made from the output path would fail here.
            QCOMPARE(exporter.reportCompleted(),
                     QStringLiteral("You can not specify the same file name for both input, and  output.  File name: %1")
                         .arg(f.path(input)));
        }
    }

    // A folder may be stored only when the dialog is accepted. After the cancel selectOutputFile
    // returns false, and a key that had been cleared or overwritten would show in the last
    // comparison.
    void aCancelledDialogKeepsTheStoredFolder()
    {
        ExporterFixture f;
        const QString folder = f.path(QStringLiteral("kept/"));
        f.storeFolder(QStringLiteral("Export2DModel"), folder);
        CExport2DModel exporter;
        exporter.setDefaultExtension(QStringLiteral(".svg"));
        QVERIFY(exporter.Setup(&f.rocket, QStringLiteral("/projects/rocket.rkt"), QString()));
        f.prompts.cancel();
        QVERIFY(!exporter.selectOutputFile(nullptr));
        QCOMPARE(f.storedFolder(QStringLiteral("Export2DModel")), folder);
    }

    void noRocketIsRefused()
    {
        ExporterFixture f;
        CExport2DModel exporter;
        // The null rocket is the one thing wrong in this call; its message is read through
        // reportCompleted, which gives failures as well as successes.
        QVERIFY(!exporter.Setup(nullptr, QStringLiteral("/projects/rocket.rkt"), QString()));
        QCOMPARE(exporter.reportCompleted(), QStringLiteral("CExporter::Setup - nul CRocket pointer."));
    }

    void completionNamesTheFile()
    {
        ExporterFixture f;
        CExport2DModel exporter;
        QVERIFY(exporter.Setup(&f.rocket, QStringLiteral("/projects/rocket.rkt"), f.path(QStringLiteral("out.svg"))));
        QzanSvg document;
        QVERIFY(exporter.writeDrawing(&document));
        QCOMPARE(exporter.reportCompleted(), QStringLiteral("Export completed.\nFile: %1").arg(f.path("out.svg")));
    }

    void aFailedWriteNamesTheFile()
    {
        ExporterFixture f;
        CExport2DModel exporter;
        const QString target = f.path(QStringLiteral("missing-folder/out.svg"));
        // Setup accepts a path whose folder does not exist; the failure comes only when
        // writeDrawing tries to make the file.
        QVERIFY(exporter.Setup(&f.rocket, QStringLiteral("/projects/rocket.rkt"), target));
        QzanSvg document;
        QVERIFY(!exporter.writeDrawing(&document));
        const QString report = exporter.reportCompleted();
        QVERIFY2(!report.startsWith(QStringLiteral("Export completed.")), qPrintable(report));
        QVERIFY2(report.contains(target), qPrintable(report));
        QVERIFY(!QFile::exists(target));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here at
// the end, after the class; without it the meta-object code would be missing at link time.
ORVEX_TEST(TestExporter)
#include "tst_Exporter.moc"
