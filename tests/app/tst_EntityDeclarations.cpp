#include "app/QzanVersionStamp.h"
#include "app/QzanVersionStamp_File.h"
#include "common/TestMain.h"
#include "components/CSubAssembly.h"
#include "dbtools/TCODownloadResponse.h"
#include "dbtools/TCOResponse_Stream.h"
#include "dbtools/TCOSearchResponse.h"
#include "foundation/QzanConfigFile.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "motors/CEngineDatabase.h"
#include "reports/CKMLSettings.h"
#include "reports/CKMLSettings_File.h"
#include "simulation/CKMLReader.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"
#include "view3d/QzanLight.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// Every XML reader of the programs, each with a seed of its fuzz corpus and the start tag after which
// text goes where the reader keeps it.
struct EntityReader
{
    const char *name;
    const char *seed;   // in fuzz/corpus
    const char *anchor; // the entity's uses follow it
    bool (*read)(const QString &path, QString &error);
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const EntityReader kReaders[] = {
    {"design", "design/read.rkt", "<OrvexDocument>",
     [](const QString &path, QString &error) {
         COrvexDoc document;
         return document.loadFile(path, error) == 0;
     }},
    {"subassembly", "subassembly/codes.oxa", "<Name>",
     [](const QString &path, QString &error) {
         CRocket rocket;
         CSubAssembly group(&rocket);
         group.setDiskFileName(path);
         return group.loadFromFile(error);
     }},
    {"motor file", "motor_oxe/bare.oxe", "<engine-list>",
     [](const QString &path, QString &error) {
         CEngineDatabase motors;
         motors.setFileName(path);
         const bool loaded = motors.load(false);
         error = motors.lastError();
         return loaded;
     }},
    {"drawing", "svg/defs-use.svg", "<defs>",
     [](const QString &path, QString &error) {
         QzanSvg root;
         QzanSvg_File file(path);
         const bool read = file.read(&root) == 0;
         error = file.errorString();
         return read;
     }},
    {"settings", "settings/text.dat", "<backslash>",
     [](const QString &path, QString &error) {
         QzanConfigFile settings(path, QStringLiteral("LogSettings"));
         const bool loaded = settings.load();
         error = settings.errorString();
         return loaded;
     }},
    {"light set", "light_set/two_levels.dbs", "<name>",
     [](const QString &path, QString &error) {
         QzanLightSet set;
         QzanLightSet_File file;
         const bool read = file.readFile(path, &set) == 0;
         error = file.errorText();
         return read;
     }},
    {"pasted light", "light_set/clipboard_light.dbs", "<name>",
     [](const QString &path, QString &error) {
         QByteArray bytes = fileBytes(path);
         QzanLight light;
         QzanLight_Stream stream(&bytes, QIODevice::ReadOnly);
         const bool read = stream.read(&light) == 0;
         error = stream.errorText();
         return read;
     }},
    {"KML settings", "kml_settings/unknown_children.dat", "<Extra>",
     [](const QString &path, QString &error) {
         CKMLSettings settings;
         CKMLSettings_File file(path);
         const bool read = file.read(&settings) == 0;
         error = file.errorString();
         return read;
     }},
    {"KML launch site", "kml_site/site.kml", "<Placemark><name>",
     [](const QString &path, QString &error) {
         CKMLReader reader;
         const bool read = reader.readPlacemarks(path) == 0;
         error = reader.errorText;
         return read;
     }},
    {"version stamp", "version_stamp/child_elements.version", "<majorVersion>",
     [](const QString &path, QString &error) {
         QzanVersionStamp stamp;
         QzanVersionStamp_File file(path);
         const bool read = file.read(&stamp) == 0;
         error = file.errorText();
         return read;
     }},
    {"motor search reply", "motor_service/search.xml", "<brand-name>",
     [](const QString &path, QString &error) {
         QByteArray bytes = fileBytes(path);
         TCOSearchResponse response;
         TCOSearchResponse_Stream stream(&bytes, QIODevice::ReadOnly);
         const bool read = stream.read(&response) == 0;
         error = stream.errorString();
         return read;
     }},
    {"motor download reply", "motor_service/download.xml", "<source>",
     [](const QString &path, QString &error) {
         QByteArray bytes = fileBytes(path);
         TCODownloadResponse response;
         TCODownloadResponse_Stream stream(&bytes, QIODevice::ReadOnly);
         const bool read = stream.read(&response) == 0;
         error = stream.errorString();
         return read;
     }},
};

const EntityReader *readerNamed(const QString &name)
{
    for (const EntityReader &reader : kReaders) {
        if (name == QLatin1String(reader.name))
            return &reader;
    }
    return nullptr;
}

const char kEntityName[] = "zz";
constexpr int kEntityChars = 4000;
constexpr int kUses = 200000;
// The file (800 KB) stays within every reader's bound of bytes. What a read may add to the peak
// memory of its process: the file a few times over. Expanding the entity costs a thousand times the
// file.
constexpr qint64 kReadBudgetKb = 64 * 1024;

// The seed with a document type declared before its root element and inserted after the anchor.
QByteArray withDoctype(const QByteArray &seed, const QByteArray &doctype, const QByteArray &anchor,
                       const QByteArray &inserted)
{
    QByteArray bytes = seed;
    const int at = bytes.indexOf(anchor);
    bytes.insert(at + anchor.size(), inserted);
    int root = bytes.indexOf('<');
    while (bytes.mid(root, 2) == "<?")
        root = bytes.indexOf('<', root + 1);
    return bytes.insert(root, doctype + '\n');
}

QByteArray seedOf(const EntityReader &reader)
{
    return fileBytes(QStringLiteral(ORVEX_TEST_SOURCE "/../../fuzz/corpus/") + QLatin1String(reader.seed));
}

// The seed's file name: some readers choose the format by its extension.
QString seedName(const EntityReader &reader)
{
    return QFileInfo(QLatin1String(reader.seed)).fileName();
}

QString writtenFile(const QString &name, const QByteArray &bytes)
{
    const QString path = orvextest::scratchDir(QStringLiteral("entities")) + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The peak resident memory of this process so far.
qint64 peakResidentKb()
{
    const QByteArray status = fileBytes(QStringLiteral("/proc/self/status"));
    const int at = status.indexOf("VmHWM:");
    return status.mid(at + 6, status.indexOf('\n', at) - at - 6).trimmed().split(' ').value(0).toLongLong();
}

// The lines of a child's output that say how it ended.
QString verdictLines(const QString &output)
{
    static const QRegularExpression verdict(QStringLiteral("ERROR|FAIL|terminate|what\\(\\)|limit exhausted"));
    return output.split(QLatin1Char('\n')).filter(verdict).join(QLatin1Char('\n'));
}

void addReaderRows()
{
    QTest::addColumn<QString>("reader");
    for (const EntityReader &reader : kReaders)
        QTest::newRow(reader.name) << QString::fromLatin1(reader.name);
}

} // namespace

// The peak resident memory of this process starts afresh from what it holds now.
bool resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// Reads each file of ORVEX_ENTITY_READS (lines of a reader's name and a file, a tab between them)
// with its reader and writes into the file's name with ".json" whether it read, its error and how
// much the read raised the process's peak memory, each read measured from a peak started afresh.
// Run in a child process by TestEntityDeclarations, never in the executable's own run.
class EntityReadProbe : public QObject
{
    Q_OBJECT
private slots:
    void readTheFiles()
    {
        const QStringList reads = qEnvironmentVariable("ORVEX_ENTITY_READS").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!reads.isEmpty());
        for (const QString &line : reads) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 2);
            const EntityReader *reader = readerNamed(fields[0]);
            QVERIFY(reader);
            QVERIFY(resetPeakResident());
            const qint64 before = peakResidentKb();
            bool read = false;
            QString error;
            try {
                read = reader->read(fields[1], error);
            } catch (...) {
                QFAIL(qPrintable(QStringLiteral("The reader %1 threw an exception.").arg(fields[0])));
            }
            const QJsonObject result{{"read", read}, {"error", error}, {"growthKb", peakResidentKb() - before}};
            QFile file(fields[1] + QStringLiteral(".json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(result).toJson());
        }
    }
};

ORVEX_TEST_PROBE(EntityReadProbe)

// No XML reader takes a document that declares entities: one entity used many times would grow into
// more text than the memory holds. Outside document types, which declare nothing, still read.
class TestEntityDeclarations : public QObject
{
    Q_OBJECT
private slots:
    void anEntityDeclaredIsAReadErrorInLittleMemory_data() { addReaderRows(); }
    void anEntityDeclaredIsAReadErrorInLittleMemory()
    {
        QFETCH(QString, reader);
        const EntityReader &entry = *readerNamed(reader);
        const QString path = entityFile(entry);
        QVERIFY(!path.isEmpty());
        const QString resultPath = path + ".json";
        // One child reads the files of all readers; a reader whose file it left unread reads in a
        // child of its own, which says why.
        if (!m_allRead.ran) {
            QStringList reads;
            for (const EntityReader &each : kReaders) {
                const QString file = entityFile(each);
                QVERIFY(!file.isEmpty());
                QFile::remove(file + ".json");
                reads << QLatin1String(each.name) + QLatin1Char('\t') + file;
            }
            m_allRead = readInAChild(reads);
        }
        ChildRead child = m_allRead;
        if (!child.endedWell || !QFile::exists(resultPath)) {
            QFile::remove(resultPath);
            child = readInAChild({reader + QLatin1Char('\t') + path});
        }
        QVERIFY2(child.endedWell, qPrintable(verdictLines(child.output)));

        const QJsonObject result = QJsonDocument::fromJson(fileBytes(resultPath)).object();
        QVERIFY2(!result.isEmpty(), qPrintable(verdictLines(child.output)));
        QVERIFY(!result.value("read").toBool());
        const QString error = result.value("error").toString();
        QVERIFY2(error.contains(QLatin1String(kEntityName)), qPrintable(error.left(500)));
        QVERIFY2(result.value("growthKb").toDouble() < kReadBudgetKb,
                 qPrintable(QStringLiteral("%1 kB").arg(result.value("growthKb").toDouble())));
    }

    void anOutsideDocumentTypeStillReads_data() { addReaderRows(); }
    void anOutsideDocumentTypeStillReads()
    {
        QFETCH(QString, reader);
        const EntityReader &entry = *readerNamed(reader);
        const QString path = writtenFile("outside-" + seedName(entry),
                                         withDoctype(seedOf(entry), "<!DOCTYPE x SYSTEM \"http://dtd.invalid/x.dtd\">",
                                                     entry.anchor, QByteArray()));
        QString error;
        QVERIFY2(entry.read(path, error), qPrintable(error));
    }

private:
    // The reader's seed with an entity of 4,000 characters declared and used 200,000 times.
    static QString entityFile(const EntityReader &entry)
    {
        const QByteArray doctype = QByteArray("<!DOCTYPE x [<!ENTITY ") + kEntityName + " \""
            + QByteArray(kEntityChars, 'x') + "\">]>";
        const QByteArray uses = (QByteArray("&") + kEntityName + ';').repeated(kUses);
        const QByteArray seed = seedOf(entry);
        if (!seed.contains(entry.anchor))
            return QString();
        return writtenFile("entity-" + seedName(entry), withDoctype(seed, doctype, entry.anchor, uses));
    }

    // How a child that read files ended, and what it wrote.
    struct ChildRead
    {
        bool ran = false;
        bool endedWell = false;
        QString output;
    };

    static ChildRead readInAChild(const QStringList &reads)
    {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVEX_ENTITY_READS", reads.join(QLatin1Char('\n')));
        // Ends a runaway read long before it takes the machine's memory.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":hard_rss_limit_mb=1500");
        probe.setProcessEnvironment(environment);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QCoreApplication::applicationFilePath(), {"--class", "EntityReadProbe", "readTheFiles"});
        const bool finished = probe.waitForFinished(-1);
        return {true, finished && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                QString::fromLocal8Bit(probe.readAll())};
    }

    ChildRead m_allRead; // the child that read the files of all readers
};

ORVEX_TEST(TestEntityDeclarations)
#include "tst_EntityDeclarations.moc"
