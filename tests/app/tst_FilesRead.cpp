#include "ControllerFixture.h"

#include "app/CMenuPlugin.h"
#include "app/QzanVersionStamp.h"
#include "app/QzanVersionStamp_File.h"
#include "common/WatchedPipe.h"
#include "components/CSubAssembly.h"
#include "foundation/QzanConfigFile.h"
#include "motors/CEngineDatabase.h"
#include "motors/COXDatabase.h"
#include "reports/CKMLSettings.h"
#include "reports/CKMLSettings_File.h"
#include "simulation/CKMLReader.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Reads the file of the path as one of the programs' readers does and gives the text it shows or
// hands to its caller.
using Reader = std::function<QString(const QString &path)>;

struct ReaderRow
{
    const char *name;
    const char *fileName;
    // What the reader says, %1 the path.
    const char *refusal;
    Reader read;
};

const char kNotPlain[] = "It is not a plain file.";

QList<ReaderRow> readerRows()
{
    return {
        {"a design (File > Open)", "design.rkt", "Cannot read the file:\n%1\nIt is not a plain file.",
         [](const QString &path) {
             ControllerFixture f;
             f.start().fileRead(path);
             return f.prompts.texts("message").join(QLatin1Char('\n'));
         }},
        {"a sub-assembly", "parts.oxa", kNotPlain,
         [](const QString &path) {
             CSubAssembly part;
             part.setDiskFileName(path);
             QString error;
             part.loadFromFile(error);
             return error;
         }},
        {"a settings file", "OrvexSettings.dat", "ConfigFile - Unable to read %1: It is not a plain file.",
         [](const QString &path) {
             QzanConfigFile settings(path);
             settings.load();
             return settings.errorString();
         }},
        {"a KML launch site", "site.kml", "Unable to open KML file: %1\nError: It is not a plain file.",
         [](const QString &path) {
             CKMLReader reader;
             reader.readPlacemarks(path);
             return reader.errorText;
         }},
        {"the KML settings", "KMLSettings.dat", kNotPlain,
         [](const QString &path) {
             CKMLSettings settings;
             CKMLSettings_File file(path);
             file.read(&settings);
             return file.errorString();
         }},
        {"a light set", "GLIGHTS.DBS", kNotPlain,
         [](const QString &path) {
             QzanLightSet set;
             QzanLightSet_File file;
             file.readFile(path, &set);
             return file.errorText();
         }},
        {"an SVG drawing", "drawing.svg", kNotPlain,
         [](const QString &path) {
             QzanSvg drawing;
             QzanSvg_File file(path);
             file.read(&drawing);
             return file.errorString();
         }},
        {"a version stamp", "orvexpro.version", kNotPlain,
         [](const QString &path) {
             QzanVersionStamp stamp;
             QzanVersionStamp_File file(path);
             file.read(&stamp);
             return file.errorText();
         }},
        {"a catalogue", "BTDATA.CSV", "Unable to open database file: \"%1\"\nIt is not a regular file.\n",
         [](const QString &path) {
             ScriptedPrompts prompts;
             COXDatabase catalogue(path);
             catalogue.open(true);
             return prompts.texts("message").join(QLatin1Char('\n'));
         }},
        {"a motor file", "motors.eng", "Unable to read engine data file:\n%1\nError: It is not a plain file.",
         [](const QString &path) {
             CEngineDatabase motors(path);
             motors.load(false);
             return motors.lastError();
         }},
        {"a plug-in", "report.js", "report.js: It is not a plain file.",
         [](const QString &path) {
             CMenuPlugin plugin;
             plugin.setScriptFile(path);
             plugin.loadScript(nullptr);
             QString report;
             plugin.runReport(nullptr, report);
             return plugin.field(CMenuPlugin::ToolTip) + QLatin1Char('\n') + report;
         }},
    };
}

// What the name leads to.
enum class NotPlain { Pipe, Folder, Device };

} // namespace

Q_DECLARE_METATYPE(NotPlain)

// Every reader of both programs refuses at once, naming it, a file name that leads to no plain file:
// nothing waits on a named pipe, reads a folder or an endless device.
class TestFilesRead : public QObject
{
    Q_OBJECT
private slots:
    void whatIsNotAPlainFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<NotPlain>("kind");
        const QList<ReaderRow> rows = readerRows();
        const struct
        {
            const char *name;
            NotPlain kind;
        } kinds[] = {{"a named pipe", NotPlain::Pipe}, {"a folder", NotPlain::Folder}, {"/dev/zero", NotPlain::Device}};
        for (int i = 0; i < rows.size(); ++i) {
            for (const auto &kind : kinds)
                QTest::addRow("%s, %s", rows.at(i).name, kind.name) << i << kind.kind;
        }
    }
    void whatIsNotAPlainFileIsRefusedAtOnce()
    {
        QFETCH(int, row);
        QFETCH(NotPlain, kind);
        const ReaderRow reader = readerRows().at(row);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(reader.fileName));
        std::unique_ptr<orvextest::WatchedPipe> pipe;
        if (kind == NotPlain::Pipe) {
            pipe = std::make_unique<orvextest::WatchedPipe>(path);
            QVERIFY(pipe->isReady());
        } else if (kind == NotPlain::Folder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        }
        QString expected = QString::fromUtf8(reader.refusal);
        if (expected.contains(QLatin1String("%1")))
            expected = expected.arg(path);
        const QString said = reader.read(path);
        QVERIFY2(said.startsWith(expected), qPrintable(said));
        if (pipe)
            QVERIFY2(!pipe->wasOpened(), "the pipe was opened");
    }
};

ORVEX_TEST(TestFilesRead)
#include "tst_FilesRead.moc"
