#include "common/FolderRace.h"
#include "common/TestMain.h"
#include "common/UnprivilegedUser.h"
#include "common/WatchedPipe.h"
#include "common/WriteFailure.h"
#include "foundation/FileCommit.h"
#include "foundation/OwnTemporaryFiles.h"
#include "foundation/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <functional>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts a name in the folder that leads to no plain file: a named pipe, a folder or a link to an
// endless device.
enum class NotPlain { Pipe, Folder, Device };

void addNotPlainRows()
{
    QTest::addColumn<NotPlain>("kind");
    QTest::newRow("a named pipe") << NotPlain::Pipe;
    QTest::newRow("a folder") << NotPlain::Folder;
    QTest::newRow("a link to /dev/zero") << NotPlain::Device;
}

// The thing itself; a pipe lives as long as the returned object.
std::unique_ptr<orvextest::WatchedPipe> makeNotPlain(NotPlain kind, const QString &path)
{
    switch (kind) {
    case NotPlain::Pipe:
        return std::make_unique<orvextest::WatchedPipe>(path);
    case NotPlain::Folder:
        QDir().mkpath(path);
        break;
    case NotPlain::Device:
        QFile::link(QStringLiteral("/dev/zero"), path);
        break;
    }
    return nullptr;
}

using FileWriter = std::function<void(const QString &name)>;

// Reads an open file as one of the readers does, to its end.
using WholeRead = std::function<QByteArray(RegularFile &file)>;

} // namespace

Q_DECLARE_METATYPE(NotPlain)
Q_DECLARE_METATYPE(FileWriter)
Q_DECLARE_METATYPE(WholeRead)

// The gates every file goes through: a reader opens only a plain file, a writer that writes in place
// only a plain file it may write, and a writer of another library writes a temporary name of the
// program's own that replaces the file once it wrote something.
class TestFileGates : public QObject
{
    Q_OBJECT
private slots:
    void whatIsNotAPlainFileIsNeitherReadNorWrittenInPlace_data() { addNotPlainRows(); }
    void whatIsNotAPlainFileIsNeitherReadNorWrittenInPlace()
    {
        QFETCH(NotPlain, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("odd.dat"));
        const auto pipe = makeNotPlain(kind, path);
        QVERIFY(!pipe || pipe->isReady());
        RegularFile reading(path);
        QString reason;
        QVERIFY(!openRegularFile(reading, 1024, reason));
        QCOMPARE(reason, QStringLiteral("It is not a plain file."));
        QFile writing(path);
        QVERIFY(!openFileInPlace(writing, QIODevice::WriteOnly | QIODevice::Append, &reason));
        QCOMPARE(reason, QStringLiteral("It is not a regular file"));
        QVERIFY(!pipe || !pipe->wasOpened());
    }

    // A file is read only within the bound its reader gives, and refused past it before a byte is read,
    // the bound named; a sparse file of a gigabyte stands for any larger one.
    void aFileLargerThanItsBoundIsNotRead_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("at the bound") << qint64(4096) << qint64(4096) << QString();
        QTest::newRow("a byte past the bound") << qint64(4097) << qint64(4096)
                                               << "The file is larger than 4 KB, the most that is read.";
        QTest::newRow("a gigabyte past a bound of 32 MB")
            << (qint64(1) << 30) << qint64(32 << 20) << "The file is larger than 32 MB, the most that is read.";
        QTest::newRow("a bound of bytes") << qint64(1001) << qint64(1000)
                                          << "The file is larger than 1000 bytes, the most that is read.";
    }
    void aFileLargerThanItsBoundIsNotRead()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, bound);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.dat"));
        QFile sparse(path);
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(size));
        sparse.close();
        RegularFile file(path);
        QString reason;
        QCOMPARE(openRegularFile(file, bound, reason), refusal.isEmpty());
        QCOMPARE(reason, refusal);
        QCOMPARE(file.isOpen(), refusal.isEmpty());
    }

    // A bound past the largest a reader may give is none, and is refused before the file is opened:
    // the largest numbers stand for no bound no more than a negative one does.
    void aBoundPastTheLargestIsRefused_data()
    {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("refusal");
        const qint64 twoTerabytes = qint64(2) * 1024 * 1024 * 1024 * 1024;
        QTest::newRow("the largest, two terabytes") << twoTerabytes << QString();
        QTest::newRow("a byte past the largest")
            << twoTerabytes + 1 << "No file is read to a bound of 2199023255553 bytes, past the most, 2097152 MB.";
        QTest::newRow("the largest number")
            << std::numeric_limits<qint64>::max()
            << "No file is read to a bound of 9223372036854775807 bytes, past the most, 2097152 MB.";
        QTest::newRow("a negative bound") << qint64(-1) << "No file is read to a bound of -1 bytes, past the most, 2097152 MB.";
    }
    void aBoundPastTheLargestIsRefused()
    {
        QFETCH(qint64, bound);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("small.dat"));
        QFile small(path);
        QVERIFY(small.open(QIODevice::WriteOnly) && small.write("apogee") == 6);
        small.close();
        RegularFile file(path);
        QString reason;
        QCOMPARE(openRegularFile(file, bound, reason), refusal.isEmpty());
        QCOMPARE(reason, refusal);
        QCOMPARE(file.isOpen(), refusal.isEmpty());
    }

    // A file that grows after it was opened is read to the size it had, whichever way it is read.
    void aFileIsReadToItsSizeAtOpening_data()
    {
        QTest::addColumn<WholeRead>("read");
        QTest::newRow("readAll") << WholeRead([](RegularFile &file) { return file.readAll(); });
        QTest::newRow("in chunks to atEnd") << WholeRead([](RegularFile &file) {
            QByteArray bytes;
            while (!file.atEnd())
                bytes += file.read(1000);
            return bytes;
        });
        QTest::newRow("by lines") << WholeRead([](RegularFile &file) {
            QByteArray bytes;
            for (QByteArray line; !(line = file.readLine()).isEmpty();)
                bytes += line;
            return bytes;
        });
        QTest::newRow("as text") << WholeRead([](RegularFile &file) { return QTextStream(&file).readAll().toLatin1(); });
        QTest::newRow("after a seek back") << WholeRead([](RegularFile &file) {
            file.read(5000);
            file.seek(0);
            return file.read(1 << 20);
        });
        QTest::newRow("through a digest") << WholeRead([](RegularFile &file) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&file);
            return QByteArray::number(file.pos()) + ':' + hash.result().toHex();
        });
    }
    void aFileIsReadToItsSizeAtOpening()
    {
        QFETCH(WholeRead, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("growing.txt"));
        QByteArray lines;
        for (int n = 0; n < 2000; ++n)
            lines += "line " + QByteArray::number(n) + '\n';
        QVERIFY(orvextest::putFileBytes(path, lines));
        RegularFile alone(path);
        QString reason;
        QVERIFY(openRegularFile(alone, 1 << 20, reason));
        const QByteArray expected = read(alone);
        RegularFile file(path);
        QVERIFY(openRegularFile(file, 1 << 20, reason));
        file.read(100); // the buffer runs ahead of the position
        QFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Append));
        QVERIFY(other.write(QByteArray(64 * 1024, 'x')) > 0);
        other.close();
        file.seek(0);
        QCOMPARE(read(file), expected);
        QVERIFY(file.atEnd());
        QCOMPARE(file.size(), qint64(lines.size()));
    }

    // An icon or a picture read by name is one of the program's own, in memory; a file's name gives
    // none, so that a picture of a file is read only through readPictureFile, with its pixel bound.
    void onlyTheProgramsOwnPicturesAreReadByName()
    {
        const char *resource = ":/qt-project.org/styles/commonstyle/images/standardbutton-ok-16.png";
        QCOMPARE(resourcePixmap(resource).size(), QSize(16, 16));
        QVERIFY(!resourceIcon(resource).pixmap(16).isNull());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path));
        const QByteArray name = QFile::encodeName(path);
        const QString refused = QStringLiteral("Not one of the program's pictures: ") + path;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(refused));
        QVERIFY(resourcePixmap(name.constData()).isNull());
        QTest::ignoreMessage(QtWarningMsg, qPrintable(refused));
        QVERIFY(resourceIcon(name.constData()).isNull());
    }

    // A file written in place (appended to) is one the user may write: root too is refused a file
    // made read-only, whose bytes stay.
    void aReadOnlyFileIsNotWrittenInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        QVERIFY(orvextest::putFileBytes(path, "old\n"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QFile file(path);
        QString reason;
        QVERIFY(!openFileInPlace(file, QIODevice::WriteOnly | QIODevice::Append, &reason));
        QCOMPARE(reason, QStringLiteral("Permission denied: the file is read-only"));
        QCOMPARE(orvextest::fileBytes(path), QByteArray("old\n"));
        // One the user may write takes the bytes at its end; a missing one is made.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(openFileInPlace(file, QIODevice::WriteOnly | QIODevice::Append, &reason));
        QCOMPARE(file.write("new\n"), 4);
        file.close();
        QCOMPARE(orvextest::fileBytes(path), QByteArray("old\nnew\n"));
        QFile fresh(dir.filePath(QStringLiteral("fresh.txt")));
        QVERIFY(openFileInPlace(fresh, QIODevice::ReadWrite | QIODevice::Truncate, &reason));
        QCOMPARE(fresh.write("a"), 1);
    }

    // A writer that writes by name (a 3-D toolkit's writer, a printer) writes a file in memory, which
    // replaces the file through a temporary name of the program's own beside it once it holds
    // something; else the file stays. A writer that adds an ending to the name it is given writes the
    // temporary name with that ending, which must be the file it was given.
    void aWriterThatWritesByNameReplacesTheFileOnlyOnceItWrote_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<FileWriter>("write");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("failure");
        for (const QString &ending : {QString(), QStringLiteral(".rib")}) {
            const QByteArray kind = ending.isEmpty() ? "in memory" : "with its ending";
            QTest::addRow("%s: writes the file", kind.constData()) << ending << FileWriter([](const QString &name) {
                orvextest::putFileBytes(name, "new\n");
            }) << QByteArray("new\n") << QString();
            QTest::addRow("%s: writes nothing", kind.constData())
                << ending << FileWriter([](const QString &) {}) << QByteArray("old\n") << "Nothing was written";
        }
        QTest::newRow("with its ending: removes the file it failed to write")
            << ".rib" << FileWriter([](const QString &name) {
                   orvextest::putFileBytes(name, "half");
                   QFile::remove(name);
               }) << QByteArray("old\n") << "Nothing was written";
        QTest::newRow("with its ending: puts another file under the name")
            << ".rib" << FileWriter([](const QString &name) {
                   QFile::remove(name);
                   orvextest::putFileBytes(name, "another\n");
               }) << QByteArray("old\n") << "Nothing was written";
    }
    void aWriterThatWritesByNameReplacesTheFileOnlyOnceItWrote()
    {
        QFETCH(QString, ending);
        QFETCH(FileWriter, write);
        QFETCH(QByteArray, after);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("model.rib"));
        QVERIFY(orvextest::putFileBytes(path, "old\n"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QzanCommitPath output(path, ending);
        QVERIFY(output.open());
        // While it writes, the folder holds the file and a temporary file of the program's own.
        const QStringList beside = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(beside.size(), 2);
        for (const QString &name : beside)
            QVERIFY2(name == "model.rib" || OwnTemporaryFiles::isTemporaryName(name), qPrintable(name));
        QCOMPARE(output.writerPrefix() + ending, output.writerFileName());
        write(output.writerFileName());
        QCOMPARE(output.commit(), failure.isEmpty());
        if (!failure.isEmpty())
            QCOMPARE(output.errorString(), failure);
        QCOMPARE(orvextest::fileBytes(path), after);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"model.rib"});
        const QFile::Permissions kept(0x7077);
        QCOMPARE(QFile::permissions(path) & kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    // A writer that cannot check its writes stops at the size a file may have without a word: what
    // it wrote up to there is taken as cut short, and the old file stays.
    void aWriteCutAtTheSizeLimitIsNotCommitted_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("in memory") << QString();
        QTest::newRow("with its ending") << ".rib";
    }
    void aWriteCutAtTheSizeLimitIsNotCommitted()
    {
        QFETCH(QString, ending);
        orvextest::FailingFolder folder(orvextest::WriteFailure::FileSizeLimit);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding(QStringLiteral("model.rib"), "old\n");
        QzanCommitPath output(path, ending);
        QVERIFY(output.open());
        QVERIFY(!folder.whileFailing([&] {
            // As the toolkit's writers: the bytes past the limit are lost, unnoticed.
            QFile file(output.writerFileName());
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(4096, 'v'));
            file.close();
            return output.commit();
        }));
        QCOMPARE(output.errorString(), orvextest::systemReason(orvextest::WriteFailure::FileSizeLimit));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // A folder is made, with the folders above it that are missing, only in a folder the user may
    // change: one made read-only gets no new folder, root too, and the refusal names it.
    void aFolderIsMadeOnlyWhereItsFolderMayChange_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("a folder") << "logs" << false;
        QTest::newRow("nested folders") << "logs/old/older" << false;
        QTest::newRow("a folder there already") << "." << true;
        QTest::newRow("in a read-only folder") << "logs" << true;
        QTest::newRow("nested in a read-only folder") << "logs/old" << true;
    }
    void aFolderIsMadeOnlyWhereItsFolderMayChange()
    {
        QFETCH(QString, made);
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        const QString user = dir.filePath(QStringLiteral("user"));
        QVERIFY(QDir().mkpath(user));
        const QString path = QDir::cleanPath(user + QLatin1Char('/') + made);
        const bool there = QFileInfo(path).isDir();
        if (readOnly)
            QCOMPARE(::chmod(QFile::encodeName(user).constData(), 0555), 0);
        QString reason;
        const bool madeIt = makeFolder(path, &reason);
        const QStringList entries = QDir(user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        ::chmod(QFile::encodeName(user).constData(), 0755);
        if (readOnly && !there) {
            QVERIFY(!madeIt);
            QCOMPARE(reason, QStringLiteral("Permission denied: the folder %1 is read-only").arg(user));
            QCOMPARE(entries, QStringList());
        } else {
            QVERIFY2(madeIt, qPrintable(reason));
            QVERIFY(QFileInfo(path).isDir());
        }
    }

    // A link on the way, to nothing or to a folder elsewhere, is not followed to make a folder; a file
    // of the name is no folder.
    void noFolderIsMadeThroughALinkOrInAFile()
    {
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QFile::link(elsewhere, dir.filePath(QStringLiteral("dangling"))));
        QString reason;
        QVERIFY(!makeFolder(dir.filePath(QStringLiteral("dangling/logs")), &reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(!QFileInfo::exists(elsewhere));
        QVERIFY(orvextest::putFileBytes(dir.filePath(QStringLiteral("file")), "x"));
        QVERIFY(!makeFolder(dir.filePath(QStringLiteral("file/logs")), &reason));
        QVERIFY(!reason.isEmpty());
        QCOMPARE(orvextest::fileBytes(dir.filePath(QStringLiteral("file"))), QByteArray("x"));
    }

    // Another program takes a folder's name between the look that finds it missing and the mkdir: a
    // file made there is no folder (refused, the file left as it is, nothing made in it); a folder made
    // there is the folder asked for.
    void aNameTakenWhileTheFolderIsMadeIsLookedAtAgain_data()
    {
        QTest::addColumn<QString>("taken");
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("a file at the folder's name") << QStringLiteral("logs") << false;
        QTest::newRow("a file at a folder above") << QStringLiteral("user") << false;
        QTest::newRow("a folder at the folder's name") << QStringLiteral("logs") << true;
        QTest::newRow("a folder at a folder above") << QStringLiteral("user") << true;
    }
    void aNameTakenWhileTheFolderIsMadeIsLookedAtAgain()
    {
        QFETCH(QString, taken);
        QFETCH(bool, asFolder);
        QTemporaryDir dir;
        const QString base = QDir::cleanPath(QFileInfo(dir.path()).absoluteFilePath());
        const QString target = base + QStringLiteral("/user/logs");
        const QString takenPath = taken == QLatin1String("logs") ? target : base + QStringLiteral("/user");
        orvex_folder_race_arm(QFile::encodeName(takenPath).constData(), asFolder ? OrvexRaceFolder : OrvexRaceFile);
        QString reason;
        const bool made = makeFolder(target, &reason);
        orvex_folder_race_disarm();
        QVERIFY(orvex_folder_race_ran());
        if (asFolder) {
            QVERIFY2(made, qPrintable(reason));
            QVERIFY(QFileInfo(target).isDir());
            return;
        }
        QVERIFY(!made);
        QVERIFY(!reason.isEmpty());
        QVERIFY(QFileInfo(takenPath).isFile());
        QCOMPARE(orvextest::fileBytes(takenPath), QByteArray("taken"));
        QCOMPARE(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"user"});
    }

    // A file the user may write in a folder the user may not write cannot be replaced: the refusal
    // names the folder as the cause.
    void aFolderThatTakesNoNewFileIsNamed()
    {
        RUN_AS_UNPRIVILEGED_USER_WHEN_ROOT();
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/design.rkt");
        QVERIFY(orvextest::putFileBytes(path, "old\n"));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        QString reason;
        const bool saved = saveWholeFile(path, "new\n", &reason);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QVERIFY(!saved);
        QCOMPARE(reason, QStringLiteral("Permission denied: the folder %1 does not let this user make files in it, "
                                        "and the file is saved through a new file beside it")
                             .arg(folder));
        QCOMPARE(orvextest::fileBytes(path), QByteArray("old\n"));
    }
};

ORVEX_TEST(TestFileGates)
#include "tst_FileGates.moc"
