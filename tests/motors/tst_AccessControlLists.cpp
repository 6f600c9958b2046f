#include "DatabaseTestSupport.h"
#include "common/UnprivilegedUser.h"
#include "foundation/FileCommit.h"
#include "motors/CEngineDatabase.h"
#include "motors/COXDatabase.h"

#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Replaces the file as one of the program's savers does; true when it says it saved.
using Saver = std::function<bool(const QString &path)>;

} // namespace

Q_DECLARE_METATYPE(Saver)

namespace {

const QByteArray kCatalogue = "Mfg,Part,Desc\nAlpha Tubes,AF-1,Tube one\n";
const QByteArray kRasp = "; an invented motor\nK9 24 70 4-6 0.0124 0.0294 Kestrel\n0.1 10.0\n0.5 12.0\n1.0 0.0\n";

const char kAccessList[] = "system.posix_acl_access";

// An access control list as the system stores it: a version, then entries of a kind, rights (4 read,
// 2 write) and the user or group they name (-1 for the entries without one), in the order of their
// kinds. This one: the owner may read and write, the named users too, the group and others read.
QByteArray accessList(const QList<quint32> &writingUsers = {1})
{
    QByteArray bytes;
    const auto add32 = [&bytes](quint32 value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((value >> shift) & 0xff));
    };
    const auto entry = [&](quint16 kind, quint16 rights, quint32 id) {
        bytes.append(char(kind & 0xff)).append(char(kind >> 8)).append(char(rights & 0xff)).append(char(rights >> 8));
        add32(id);
    };
    add32(2);
    entry(0x01, 6, 0xffffffff); // the owner
    for (quint32 user : writingUsers)
        entry(0x02, 6, user);
    entry(0x04, 4, 0xffffffff); // the owning group
    entry(0x10, 6, 0xffffffff); // the mask
    entry(0x20, 4, 0xffffffff); // others
    return bytes;
}

// Gives the file the list; false where the file system takes none.
bool setAccessList(const QString &path, const QByteArray &list)
{
    return ::setxattr(QFile::encodeName(path).constData(), kAccessList, list.constData(), size_t(list.size()), 0) == 0;
}

QByteArray accessListOf(const QString &path)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), kAccessList, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(int(size));
}

// The savers of every kind of file replaced through the file commit or a catalogue's rewrite.
void addSaverRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Saver>("save");
    QTest::newRow("a whole file saved (settings, exports)") << "OrvexSettings.dat" << QByteArray("<a/>\n")
                                                            << Saver([](const QString &path) {
                                                                   return saveWholeFile(path, "<b/>\n");
                                                               });
    QTest::newRow("a motor file saved (an XML file, as a design)")
        << "motors.eng" << kRasp << Saver([](const QString &path) {
               CEngineDatabase motors(path);
               return motors.load(false) && motors.save();
           });
    QTest::newRow("a catalogue rewritten (Edit database, merge)")
        << "BTDATA.CSV" << kCatalogue << Saver([](const QString &path) {
               COXDatabase db(path);
               return db.rewriteWhole(kCatalogue + "Beta,B-1,Tube\n");
           });
    QTest::newRow("a record replaced (Save to database)") << "BTDATA.CSV" << kCatalogue << Saver([](const QString &path) {
        COXDatabase db(path);
        db.setFieldText(0, "Alpha Tubes");
        db.setFieldText(1, "AF-1");
        db.setFieldText(2, "Tube one, longer");
        return db.open(true) && db.WriteRecord(1, true);
    });
}

// Saves a file that carries the access control list and checks that the file saved carries it too,
// with the mode it shows (group bits: the mask).
void checkTheListIsKept()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(Saver, save);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    dbtest::writeBytes(path, content);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    if (!setAccessList(path, accessList())) {
        const QString why = QStringLiteral("The file system of %1 takes no access control list (%2)")
                                .arg(dir.path(), QString::fromLocal8Bit(std::strerror(errno)));
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL(qPrintable(why));
        QSKIP(qPrintable(why));
    }
    const QByteArray before = accessListOf(path);
    QVERIFY(!before.isEmpty());
    ScriptedPrompts prompts;
    QVERIFY2(save(path), qPrintable(prompts.texts("message").join('\n')));
    QVERIFY(dbtest::readBytes(path) != content);
    QCOMPARE(accessListOf(path), before);
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, mode_t(0664));
}

// The file the probe looks at and who it should find losing the right to write it.
const char kFileVariable[] = "ORVEX_LIST_FILE";
const char kLostVariable[] = "ORVEX_LIST_LOST";

} // namespace

// Run as the user nobody: who could no longer write the file once nobody replaced it.
class AccessListWritersProbe : public QObject
{
    Q_OBJECT
private slots:
    void writersLost()
    {
        QCOMPARE(writersLostByReplacing(QString::fromLocal8Bit(qgetenv(kFileVariable))),
                 QString::fromLocal8Bit(qgetenv(kLostVariable)));
    }
};

ORVEX_TEST_PROBE(AccessListWritersProbe)

// A file saved keeps its access control list (who else may write it), as it keeps its group.
class TestAccessControlLists : public QObject
{
    Q_OBJECT
private slots:
    void aSavedFileKeepsItsAccessControlList_data() { addSaverRows(); }
    void aSavedFileKeepsItsAccessControlList() { checkTheListIsKept(); }

    // The same saves by a user without root's rights, of a file of the user's own.
    void aPlainUserKeepsTheAccessControlList_data() { addSaverRows(); }
    void aPlainUserKeepsTheAccessControlList()
    {
        RUN_AS_UNPRIVILEGED_USER_WHEN_ROOT();
        checkTheListIsKept();
    }

    // Another user's file that the list lets this user write: its owner still writes it after the
    // save when the list names the owner too (the list is kept, the owner is not); else the save asks.
    void theOwnerNamedInTheListStillWrites_data()
    {
        QTest::addColumn<QList<quint32>>("named");
        QTest::addColumn<QString>("lost");
        QTest::newRow("the list names the owner") << QList<quint32>{1, 65534} << QString();
        QTest::newRow("the list names only the user saving") << QList<quint32>{65534} << "its owner daemon";
    }
    void theOwnerNamedInTheListStillWrites()
    {
        QFETCH(QList<quint32>, named);
        QFETCH(QString, lost);
        if (!orvextest::runsAsRoot())
            QSKIP("Only root can give a file to another user: run the tests as root to check this.");
        orvextest::UnprivilegedFolder folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("design.rkt"));
        dbtest::writeBytes(path, "<design/>\n");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 1, 1), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0664), 0);
        if (!setAccessList(path, accessList(named)))
            QSKIP("The file system takes no access control list");
        QProcessEnvironment variables;
        variables.insert(kFileVariable, path);
        variables.insert(kLostVariable, lost);
        QString output;
        QVERIFY2(orvextest::runProbeUnprivileged("AccessListWritersProbe", "writersLost", variables, {}, output),
                 qPrintable(output));
    }
};

ORVEX_TEST(TestAccessControlLists)
#include "tst_AccessControlLists.moc"
