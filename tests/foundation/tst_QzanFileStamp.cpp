#include "common/TestMain.h"

#include "foundation/FileStamp.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

// The stamps of a file that a save compares.
class TestQzanFileStamp : public QObject
{
    Q_OBJECT
private slots:
    // Any change of the file's bytes gives another stamp, also one that keeps its size and its time
    // of last change; reading it, or replacing it by the same bytes, gives none.
    void everyChangeOfTheBytesGivesAnotherStamp_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("differs");
        QTest::newRow("read") << "read" << false;
        QTest::newRow("a byte changed, size and time kept") << "byte" << true;
        QTest::newRow("replaced by the same bytes") << "replace" << false;
        QTest::newRow("replaced by other bytes") << "other" << true;
        QTest::newRow("removed") << "remove" << true;
    }
    void everyChangeOfTheBytesGivesAnotherStamp()
    {
        QFETCH(QString, change);
        QFETCH(bool, differs);
        QTemporaryDir folder;
        const QString path = folder.filePath("BTDATA.CSV");
        const QString other = folder.filePath("BTDATA.NEW");
        const QDateTime time(QDate(2022, 5, 6), QTime(7, 8, 9), Qt::UTC);
        QVERIFY(write(path, "H\nAlpha,1\n") && setModified(path, time));
        const QzanFileStamp before = QzanFileStamp::of(path);
        QVERIFY(before != QzanFileStamp());
        if (change == "read") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("H\nAlpha,1\n"));
        } else if (change == "byte") {
            QVERIFY(write(path, "H\nAlpha,2\n") && setModified(path, time));
        } else if (change == "replace" || change == "other") {
            QVERIFY(write(other, change == "replace" ? "H\nAlpha,1\n" : "H\nAlpha,10\n") && setModified(other, time));
            QVERIFY(QFile::remove(path) && QFile::rename(other, path));
        } else {
            QVERIFY(QFile::remove(path));
        }
        QCOMPARE(QzanFileStamp::of(path) != before, differs);
    }
};

ORVEX_TEST(TestQzanFileStamp)
#include "tst_QzanFileStamp.moc"
