#include "ControllerFixture.h"

#include "app/CMenuPlugin.h"
#include "app/QzanVersionStamp.h"
#include "app/QzanVersionStamp_File.h"
#include "common/GrowingFile.h"
#include "common/HeapPeak.h"
#include "common/MotorFileSamples.h"
#include "common/WatchedPipe.h"
#include "components/CMassObject.h"
#include "components/CSubAssembly.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanXmlInput.h"
#include "foundation/RegularFile.h"
#include "model/DesignBounds.h"
#include "motors/CEngineDatabase.h"
#include "motors/COXDatabase.h"
#include "motors/MotorTextReader.h"
#include "reports/CKMLSettings.h"
#include "reports/CKMLSettings_File.h"
#include "simulation/CKMLReader.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One of the programs' readers set up on a file, as the program has it open beside: read() reads the
// file as the program does and gives the text it shows or hands to its caller; unchanged() tells
// whether what the program had open before is as it was.
struct ReadProbe
{
    std::function<QString()> read;
    std::function<bool()> unchanged = [] { return true; };
};
using ProbeMaker = std::function<ReadProbe(const QString &path)>;

struct ReaderRow
{
    const char *name;
    const char *fileName;
    // What the reader says of a name that leads to no plain file, %1 the path; the reason is the
    // last part of it, which a file past the bound replaces by its own.
    const char *refusal;
    const char *notPlainReason;
    // The bound the reader states, in bytes, and of a text between two element tags in characters
    // (0 for a reader of another format than XML).
    qint64 bound;
    int textBound;
    // A file the reader reads whole, the text in one element (or comment) of it.
    QByteArray (*document)(const QByteArray &text);
    ProbeMaker probe;
    // The reader takes the file in one read right after opening it, so that nothing can be appended
    // between (the gate's own test appends there).
    bool readInOneGo = false;
};

const char kNotPlain[] = "It is not a plain file.";

QByteArray designFile(const QByteArray &name)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvexDocument>\n<FileVersion>4</FileVersion>\n"
           "<DesignInformation>\n<RocketDesign>\n<Name>"
        + name + "</Name>\n</RocketDesign>\n</DesignInformation>\n</OrvexDocument>\n";
}

// A motor collection holding one motor reads the file: what it says, and that it still holds the one.
ReadProbe motorFileProbe(const QString &path)
{
    auto motors = std::make_shared<CEngineDatabase>(path);
    motors->addEngineCopy(CEngine());
    return ReadProbe{[motors] {
                         motors->load(false);
                         return motors->lastError() + QString::number(motors->engineCount());
                     },
                     [motors] { return motors->engineCount() == 1; }};
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QList<ReaderRow> readerRows()
{
    return {
        {"a design (File > Open)", "design.rkt", "Cannot read the file:\n%1\nIt is not a plain file.", kNotPlain,
         DesignBounds::MostFileBytes, DesignBounds::MostTextLength, designFile,
         [](const QString &path) {
             // The design open before, which a refused file leaves as it was.
             auto f = std::make_shared<ControllerFixture>();
             const QString kept = QFileInfo(path).dir().filePath(QStringLiteral("kept.rkt"));
             writeBytes(kept, designFile("Kept"));
             f->start().fileRead(kept);
             return ReadProbe{[f, path] {
                                  f->controller->fileRead(path);
                                  return f->prompts.texts("message").join(QLatin1Char('\n'));
                              },
                              [f, kept] { return f->rocket().name() == "Kept" && f->rocket().fileName() == kept; }};
         }},
        {"a sub-assembly", "parts.oxa", kNotPlain, kNotPlain, DesignBounds::MostFileBytes, DesignBounds::MostTextLength,
         [](const QByteArray &text) { return "<SubAssembly>\n<Name>" + text + "</Name>\n</SubAssembly>\n"; },
         [](const QString &path) {
             auto part = std::make_shared<CSubAssembly>();
             part->setName(QStringLiteral("Kept"));
             part->attachedParts().append(new CMassObject);
             part->setDiskFileName(path);
             return ReadProbe{[part] {
                                  QString error;
                                  part->loadFromFile(error);
                                  return error;
                              },
                              [part] { return part->name() == "Kept" && part->attachedParts().size() == 1; }};
         }},
        {"a settings file", "OrvexSettings.dat", "ConfigFile - Unable to read %1: It is not a plain file.", kNotPlain,
         QzanConfigFile::MostBytes, QzanConfigFile::MostTextLength,
         [](const QByteArray &text) { return "<OrvexSettings>\n<UI>\n<Key>" + text + "</Key>\n</UI>\n</OrvexSettings>\n"; },
         [](const QString &path) {
             auto settings = std::make_shared<QzanConfigFile>(path);
             settings->setString(QStringLiteral("UI"), QStringLiteral("Kept"), QStringLiteral("yes"));
             return ReadProbe{[settings] {
                                  settings->load();
                                  return settings->errorString();
                              },
                              [settings] {
                                  QString value;
                                  settings->getString(QStringLiteral("UI"), QStringLiteral("Kept"), QString(), value);
                                  return value == "yes";
                              }};
         }},
        {"a KML launch site", "site.kml", "Unable to open KML file: %1\nError: It is not a plain file.", kNotPlain,
         64 * 1024 * 1024, 0,
         [](const QByteArray &text) {
             return "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<description>" + text
                 + "</description>\n<Placemark>\n<name>Pad</name>\n<Point><coordinates>7.5,46.25,400</coordinates>"
                   "</Point>\n</Placemark>\n</Document>\n</kml>\n";
         },
         [](const QString &path) {
             return ReadProbe{[path] {
                 CKMLReader reader;
                 reader.readPlacemarks(path);
                 return reader.errorText + reader.name;
             }};
         }},
        {"the KML settings", "KMLSettings.dat", kNotPlain, kNotPlain, CKMLSettings_File::MostBytes,
         CKMLSettings_File::MostTextLength,
         [](const QByteArray &text) { return "<Settings Note=\"" + text + "\" TrajectoryTimeStep=\"1.\"/>\n"; },
         [](const QString &path) {
             return ReadProbe{[path] {
                 CKMLSettings settings;
                 CKMLSettings_File file(path);
                 file.read(&settings);
                 return file.errorString();
             }};
         }},
        {"a light set", "GLIGHTS.DBS", kNotPlain, kNotPlain, QzanLightSet_File::MostBytes,
         QzanLightSet_File::MostTextLength,
         [](const QByteArray &text) { return "<LightSet Note=\"" + text + "\">\n<light-list>\n</light-list>\n</LightSet>\n"; },
         [](const QString &path) {
             auto set = std::make_shared<QzanLightSet>();
             set->setDesc(QStringLiteral("Kept"));
             return ReadProbe{[set, path] {
                                  QzanLightSet_File file;
                                  file.readFile(path, set.get());
                                  return file.errorText();
                              },
                              [set] { return set->desc() == "Kept" && set->lights().isEmpty(); }};
         }},
        {"an SVG drawing", "drawing.svg", kNotPlain, kNotPlain, QzanSvg_File::MostBytes, QzanSvg_File::MostTextLength,
         [](const QByteArray &text) {
             return "<svg xmlns=\"http://www.w3.org/2000/svg\" Note=\"" + text + "\">\n<g/>\n</svg>\n";
         },
         [](const QString &path) {
             auto drawing = std::make_shared<QzanSvg>();
             return ReadProbe{[drawing, path] {
                                  QzanSvg_File file(path);
                                  file.read(drawing.get());
                                  return file.errorString();
                              },
                              [drawing] { return drawing->getChildren().empty(); }};
         }},
        {"a version stamp", "orvexpro.version", kNotPlain, kNotPlain, QzanVersionStamp_File::MostBytes,
         QzanVersionStamp_File::MostTextLength,
         [](const QByteArray &text) { return "<VersionStamp Note=\"" + text + "\" majorVersion=\"11\"/>\n"; },
         [](const QString &path) {
             return ReadProbe{[path] {
                 QzanVersionStamp stamp;
                 QzanVersionStamp_File file(path);
                 file.read(&stamp);
                 return file.errorText();
             }};
         }},
        {"a catalogue", "BTDATA.CSV", "Unable to open database file: \"%1\"\nIt is not a regular file",
         "It is not a regular file", COXDatabase::MostBytes, 0,
         [](const QByteArray &text) {
             // The text as lines of a comment field, each record whole.
             QByteArray lines = "Mfg,Part No.,Comment\n";
             for (int at = 0; at < text.size(); at += 1000)
                 lines += "Invented,BT-" + QByteArray::number(at) + ',' + text.mid(at, 1000) + '\n';
             return lines;
         },
         [](const QString &path) {
             return ReadProbe{[path] {
                 ScriptedPrompts prompts;
                 COXDatabase catalogue(path);
                 catalogue.open(true);
                 return prompts.texts("message").join(QLatin1Char('\n')) + QString::number(catalogue.recordCount());
             }};
         },
         true},
        {"a motor file", "motors.eng", "Unable to read engine data file:\n%1\nError: It is not a plain file.",
         kNotPlain, kMaxMotorFileBytes, 0,
         [](const QByteArray &text) {
             // The text as comment lines, each within a line's bound.
             QByteArray lines;
             for (int at = 0; at < text.size(); at += 500)
                 lines += "; " + text.mid(at, 500) + '\n';
             return lines + motorsamples::kRasp;
         },
         motorFileProbe},
        {"an XML motor file", "motors.oxe", "Unable to read engine data file:\n%1\nError: It is not a plain file.",
         kNotPlain, kMaxMotorFileBytes, kMaxMotorXmlTextLength,
         [](const QByteArray &text) {
             QByteArray motor = motorsamples::kXml;
             return motor.replace("<data>", "<comments>" + text + "</comments>\n<data>");
         },
         motorFileProbe},
        // Its menu entry is read as the menus are built: the tool tip, or the reason it cannot be read.
        {"a plug-in", "report.js", "report.js: It is not a plain file.", kNotPlain, CMenuPlugin::MostScriptBytes, 0,
         [](const QByteArray &text) {
             return "// " + text + "\nvar OXtoolTip = \"tip\";\nfunction createReport() { return \"made\"; }\n";
         },
         [](const QString &path) {
             return ReadProbe{[path] {
                 CMenuPlugin plugin;
                 plugin.setScriptFile(path);
                 plugin.loadScript(nullptr);
                 return plugin.field(CMenuPlugin::ToolTip);
             }};
         },
         true},
    };
}

// What the reader says of the file, %1 its path, the reason given.
QString refusalOf(const ReaderRow &reader, const QString &path, const QString &reason)
{
    QString expected = QString::fromUtf8(reader.refusal).replace(QString::fromUtf8(reader.notPlainReason), reason);
    return expected.contains(QLatin1String("%1")) ? expected.arg(path) : expected;
}

// What the name leads to.
enum class NotPlain { Pipe, Folder, Device };

// The heap a reading may take: far less than the file or the text it refuses, which a reader that
// read them would hold twice over.
constexpr qint64 kMostHeapBytes = 24 * 1024 * 1024;
// The length of a text far past every text bound, within the byte bounds of the larger files.
constexpr int kLongText = 24 * 1024 * 1024;

void addReaderRows()
{
    QTest::addColumn<int>("row");
    const QList<ReaderRow> rows = readerRows();
    for (int i = 0; i < rows.size(); ++i)
        QTest::addRow("%s", rows.at(i).name) << i;
}

} // namespace

Q_DECLARE_METATYPE(NotPlain)

// Every reader of both programs refuses at once, naming it, a file name that leads to no plain file,
// a file larger than its bound and, for XML, a text longer than its bound; it reads no further than
// the size a file had when it was opened; and what was open before stays as it was.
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
        const QString said = reader.probe(path).read();
        const QString expected = refusalOf(reader, path, QString::fromUtf8(reader.notPlainReason));
        QVERIFY2(said.startsWith(expected), qPrintable(said));
        if (pipe)
            QVERIFY2(!pipe->wasOpened(), "the pipe was opened");
    }

    // A file a byte past the bound (a sparse file) is refused before it is read, the bound named.
    void aFilePastItsBoundIsRefusedBeforeItIsRead_data() { addReaderRows(); }
    void aFilePastItsBoundIsRefusedBeforeItIsRead()
    {
        QFETCH(int, row);
        const ReaderRow reader = readerRows().at(row);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(reader.fileName));
        QFile sparse(path);
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.write(reader.document("x")) > 0);
        QVERIFY(sparse.resize(reader.bound + 1));
        sparse.close();
        ReadProbe probe = reader.probe(path);
        orvextest::heap::startCounting();
        const QString said = probe.read();
        orvextest::heap::stopCounting();
        QVERIFY2(said.startsWith(refusalOf(reader, path, fileTooLargeText(reader.bound))), qPrintable(said));
        QVERIFY(probe.unchanged());
        if (orvextest::heap::isCounted())
            QVERIFY2(orvextest::heap::peakBytes() < kMostHeapBytes, qPrintable(QString::number(orvextest::heap::peakBytes())));
    }

    // A file that another program appends to while it is read is read as it was when it was opened:
    // what is appended would spoil it.
    void aFileGrowingWhileItIsReadIsReadAsItWasOpened_data()
    {
        QTest::addColumn<int>("row");
        const QList<ReaderRow> rows = readerRows();
        for (int i = 0; i < rows.size(); ++i) {
            if (!rows.at(i).readInOneGo)
                QTest::addRow("%s", rows.at(i).name) << i;
        }
    }
    void aFileGrowingWhileItIsReadIsReadAsItWasOpened()
    {
        QFETCH(int, row);
        const ReaderRow reader = readerRows().at(row);
        QTemporaryDir dir;
        // Long enough to be read in many reads, within every text bound.
        const QByteArray document = reader.document(QByteArray(48 * 1024, 'a'));
        const QString alonePath = dir.filePath(QStringLiteral("alone/") + QString::fromLatin1(reader.fileName));
        QVERIFY(QDir().mkpath(QFileInfo(alonePath).path()));
        QVERIFY(writeBytes(alonePath, document));
        const QString whole = reader.probe(alonePath).read();
        const QString path = dir.filePath(QString::fromLatin1(reader.fileName));
        QVERIFY(writeBytes(path, document));
        ReadProbe probe = reader.probe(path);
        QString said;
        {
            orvextest::GrowingFile growing(path, QByteArray(1024 * 1024, '<') + '\n');
            QVERIFY(growing.isWatching());
            said = probe.read();
            QTRY_VERIFY(growing.grew());
        }
        QCOMPARE(said, whole);
    }

    // A file within its bound whose one element holds a text far past the text bound is refused as
    // the text passes it, in little memory, the bound named.
    void aTextPastItsBoundIsRefusedAsItIsRead_data()
    {
        QTest::addColumn<int>("row");
        const QList<ReaderRow> rows = readerRows();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).textBound > 0)
                QTest::addRow("%s", rows.at(i).name) << i;
        }
    }
    void aTextPastItsBoundIsRefusedAsItIsRead()
    {
        QFETCH(int, row);
        const ReaderRow reader = readerRows().at(row);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(reader.fileName));
        const qint64 length = std::min<qint64>(kLongText, reader.bound - 4096);
        QVERIFY(length > reader.textBound);
        QVERIFY(writeBytes(path, reader.document(QByteArray(int(length), 'a'))));
        ReadProbe probe = reader.probe(path);
        orvextest::heap::startCounting();
        const QString said = probe.read();
        orvextest::heap::stopCounting();
        QVERIFY2(said.contains(QzanXmlInput::tooLongMessage(reader.textBound)), qPrintable(said.left(2000)));
        QVERIFY(probe.unchanged());
        if (orvextest::heap::isCounted())
            QVERIFY2(orvextest::heap::peakBytes() < kMostHeapBytes, qPrintable(QString::number(orvextest::heap::peakBytes())));
    }
};

ORVEX_TEST(TestFilesRead)
#include "tst_FilesRead.moc"
