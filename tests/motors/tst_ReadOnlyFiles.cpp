#include "DatabaseTestSupport.h"
#include "common/UnprivilegedUser.h"
#include "foundation/FileCommit.h"
#include "motors/CEngineDatabase.h"
#include "motors/CMaterialDatabase.h"
#include "motors/CPartsDatabase.h"

#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes the file of the path as one of the program's writers does; true when it says it wrote, the
// text it showed or gave as its reason in said.
using Writer = std::function<bool(const QString &path, QString &said)>;

struct ReadOnlyRow
{
    const char *name;
    const char *fileName;
    QByteArray content;
    Writer write;
};

const QByteArray kParts = "Mfg,Part,Desc,OD\nAlpha Tubes,AF-1,Tube one,24.8\nAlpha Tubes,AF-5,Tube five,24.8\n";
const QByteArray kMaterials = "Name,Units,Density\nBirch,g/cm3,0.67\nPine,g/cm3,0.5\n";
const QByteArray kRaspMotor = "; an invented motor\nK9 24 70 4-6 0.0124 0.0294 Kestrel\n0.1 10.0\n0.5 12.0\n1.0 0.0\n";

// A database writer: the messages it showed.
Writer onDatabase(const std::function<bool(const QString &path)> &write)
{
    return [write](const QString &path, QString &said) {
        ScriptedPrompts prompts;
        const bool written = write(path);
        said = prompts.texts("message").join(QLatin1Char('\n'));
        return written;
    };
}

// A motor file saved: a motor read from a file of its own, saved under the path.
Writer motorFileSaved()
{
    return [](const QString &path, QString &said) {
        const QString source = QFileInfo(path).path() + "/../source.eng";
        dbtest::writeBytes(source, kRaspMotor);
        CEngineDatabase motors(source);
        if (!motors.load(false)) {
            said = motors.lastError();
            return true;
        }
        motors.setFileName(path);
        const bool saved = motors.save();
        said = motors.lastError();
        return saved;
    };
}

QList<ReadOnlyRow> readOnlyRows()
{
    const auto setFields = [](COXDatabase &db, const QStringList &fields) {
        for (int i = 0; i < fields.size(); ++i)
            db.setFieldText(i, fields.at(i));
    };
    return {
        {"a record replaced", "BTDATA.CSV", kParts, onDatabase([=](const QString &path) {
             COXDatabase db(path);
             setFields(db, {"Alpha Tubes", "AF-1", "Tube one, longer"});
             return db.open(true) && db.WriteRecord(1, true);
         })},
        {"a record deleted", "BTDATA.CSV", kParts, onDatabase([](const QString &path) {
             COXDatabase db(path);
             return db.open(true) && db.deleteRecord(1);
         })},
        {"a record added at the end", "BTDATA.CSV", kParts, onDatabase([=](const QString &path) {
             COXDatabase db(path);
             setFields(db, {"Alpha Tubes", "AF-9", "Tube nine"});
             const bool added = db.appendRecord();
             db.close();
             return added;
         })},
        {"a file created in its place", "BTDATA.CSV", kParts, onDatabase([=](const QString &path) {
             COXDatabase db(path);
             setFields(db, {"Mfg", "Part"});
             return db.create();
         })},
        {"a part saved to the database", "BTDATA.CSV", kParts, onDatabase([=](const QString &path) {
             CPartsDatabase db(path);
             setFields(db, {"Alpha Tubes", "AF-3", "Tube three", "24.8"});
             return db.savePart();
         })},
        {"a material saved in its order", "MATERIAL.CSV", kMaterials, onDatabase([=](const QString &path) {
             CMaterialDatabase db;
             db.setFileName(path);
             setFields(db, {"Maple", "g/cm3", "0.7"});
             return db.insertSorted();
         })},
        {"a catalogue rewritten whole (merge)", "BTDATA.CSV", kParts, onDatabase([](const QString &path) {
             COXDatabase db(path);
             return db.rewriteWhole(kParts + "Beta,B-1,Tube,41.6\n");
         })},
        {"an Orvex motor file saved", "motors.oxe", "<engine-database/>\n", motorFileSaved()},
        {"a RASP motor file saved", "motors.eng", kRaspMotor, motorFileSaved()},
        {"a whole file saved (a downloaded motor, the settings)", "motors.rse", "<engine-database/>\n",
         [](const QString &path, QString &said) { return saveWholeFile(path, "new\n", &said); }},
    };
}

void addReadOnlyRows()
{
    QTest::addColumn<int>("row");
    const QList<ReadOnlyRow> rows = readOnlyRows();
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(rows.at(i).name) << i;
}

// The folder of a row: one of its own under the base folder.
QString rowFolder(const QString &base, int row)
{
    return base + "/row" + QString::number(row);
}

// Puts the row's file into its folder with the mode, owned by the owner when given (as root).
void prepareRow(const QString &base, int row, mode_t mode, uid_t owner)
{
    const ReadOnlyRow r = readOnlyRows().at(row);
    const QString folder = rowFolder(base, row);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/" + r.fileName;
    dbtest::writeBytes(path, r.content);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
    if (orvextest::runsAsRoot()) {
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), orvextest::kUnprivilegedUid,
                         orvextest::kUnprivilegedGid),
                 0);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), owner, gid_t(-1)), 0);
    }
}

// The row's writer refuses its file, which stays as it was, and says why.
void checkRefusal(const QString &base, int row, const QString &why)
{
    const ReadOnlyRow r = readOnlyRows().at(row);
    const QString folder = rowFolder(base, row);
    const QString path = folder + "/" + r.fileName;
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    QString said;
    QVERIFY2(!r.write(path, said), qPrintable(said));
    QVERIFY2(said.contains(path) || said == why, qPrintable(said));
    QVERIFY2(said.contains(why), qPrintable(said));
    QCOMPARE(dbtest::readBytes(path), r.content);
    struct stat after;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(dbtest::folderEntries(folder), QStringList{r.fileName});
}

const QString kReadOnly = QStringLiteral("Permission denied: the file is read-only");
const QString kOthers = QStringLiteral("Permission denied: its permissions do not let this user write it");

// The folder the probe works in, and the kind of files it finds there.
const char kFolderVariable[] = "ORVEX_READ_ONLY_FOLDER";
const char kKindVariable[] = "ORVEX_READ_ONLY_KIND";

} // namespace

// The writers run by an unprivileged user in a child process, on files the test prepared.
class ReadOnlyFilesProbe : public QObject
{
    Q_OBJECT
private slots:
    void everyWriterRefuses_data() { addReadOnlyRows(); }
    void everyWriterRefuses()
    {
        QFETCH(int, row);
        const bool others = qgetenv(kKindVariable) == "others";
        checkRefusal(QString::fromLocal8Bit(qgetenv(kFolderVariable)), row, others ? kOthers : kReadOnly);
    }
};

ORVEX_TEST_PROBE(ReadOnlyFilesProbe)

// Every writer of catalogues and motor files leaves a file the user may not write as it was and says
// why, whoever runs it: root too is refused a file made read-only.
class TestReadOnlyFiles : public QObject
{
    Q_OBJECT
private slots:
    void aReadOnlyFileIsNotWritten_data() { addReadOnlyRows(); }
    void aReadOnlyFileIsNotWritten()
    {
        QFETCH(int, row);
        const QString base = dbtest::freshDir("readonly");
        prepareRow(base, row, 0444, ::geteuid());
        checkRefusal(base, row, kReadOnly);
    }

    // As an unprivileged user: a file of the user's own made read-only, and a file of another user
    // that the user may not write but, in a folder of the user's, could replace.
    void aFileTheUserMayNotWriteIsNotWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::newRow("the user's own, read-only") << "own" << 0444;
        QTest::newRow("another user's") << "others" << 0644;
    }
    void aFileTheUserMayNotWriteIsNotWritten()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        if (kind == "others" && !orvextest::runsAsRoot())
            QSKIP("Only root can give a file to another user: run the tests as root to check this refusal.");
        orvextest::UnprivilegedFolder base;
        QVERIFY(base.isValid());
        const uid_t owner = kind == "own" ? orvextest::kUnprivilegedUid : 0;
        const int rows = readOnlyRows().size();
        for (int row = 0; row < rows; ++row)
            prepareRow(base.path(), row, mode_t(mode), orvextest::runsAsRoot() ? owner : ::geteuid());
        QProcessEnvironment variables;
        variables.insert(kFolderVariable, base.path());
        variables.insert(kKindVariable, kind);
        QString output;
        QVERIFY2(orvextest::runProbeUnprivileged("ReadOnlyFilesProbe", "everyWriterRefuses", variables, {}, output),
                 qPrintable(output));
        QCOMPARE(output.count("PASS   : ReadOnlyFilesProbe::everyWriterRefuses("), rows);
        for (int row = 0; row < rows; ++row)
            QCOMPARE(dbtest::readBytes(rowFolder(base.path(), row) + "/" + readOnlyRows().at(row).fileName),
                     readOnlyRows().at(row).content);
    }
};

ORVEX_TEST(TestReadOnlyFiles)
#include "tst_ReadOnlyFiles.moc"
