#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"

#include "foundation/FileStamp.h"

#include <QDateTime>
#include <QDir>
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
    // of last change; reading it, or replacing it by the same bytes, gives none. The file counts as
    // changed since the stamp where its stamp differs, but not when it is gone: a save then loses
    // nothing.
    void everyChangeOfTheBytesGivesAnotherStamp_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("differs");
        QTest::addColumn<bool>("changed");
        QTest::newRow("read") << "read" << false << false;
        QTest::newRow("a byte changed, size and time kept") << "byte" << true << true;
        QTest::newRow("replaced by the same bytes") << "replace" << false << false;
        QTest::newRow("replaced by other bytes") << "other" << true << true;
        QTest::newRow("replaced by more bytes") << "longer" << true << true;
        QTest::newRow("replaced by a folder") << "folder" << true << true;
        QTest::newRow("removed") << "remove" << true << false;
    }
    void everyChangeOfTheBytesGivesAnotherStamp()
    {
        QFETCH(QString, change);
        QFETCH(bool, differs);
        QFETCH(bool, changed);
        QTemporaryDir folder;
        const QString path = folder.filePath("BTDATA.CSV");
        QVERIFY(writeAndChange(path, change));
        QCOMPARE(QzanFileStamp::of(path, 1 << 20) != stampBefore, differs);
        QCOMPARE(stampBefore.changedAt(path), changed);
        // The stamp of no file knows nothing that could have changed.
        QVERIFY(!QzanFileStamp().changedAt(path));
    }

    // A save over a file that changed since the stamp asks first, naming the file: Overwrite, Save As
    // or Cancel, Cancel when the question is closed. Over a file that did not change, or is gone, it
    // overwrites without a question.
    void aSaveOverAChangedFileAsksFirst_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QVariant>("answer"); // the button's index; none: the question closed
        QTest::addColumn<int>("result");
        QTest::newRow("not changed") << "read" << QVariant() << int(ChangedFileAnswer::Overwrite);
        QTest::newRow("removed") << "remove" << QVariant() << int(ChangedFileAnswer::Overwrite);
        QTest::newRow("changed, Overwrite") << "byte" << QVariant(0) << int(ChangedFileAnswer::Overwrite);
        QTest::newRow("changed, Save As") << "byte" << QVariant(1) << int(ChangedFileAnswer::SaveAs);
        QTest::newRow("changed, Cancel") << "byte" << QVariant(2) << int(ChangedFileAnswer::Cancel);
        QTest::newRow("changed, closed") << "byte" << QVariant() << int(ChangedFileAnswer::Cancel);
    }
    void aSaveOverAChangedFileAsksFirst()
    {
        QFETCH(QString, change);
        QFETCH(QVariant, answer);
        QFETCH(int, result);
        QTemporaryDir folder;
        const QString path = folder.filePath("design.rkt");
        QVERIFY(writeAndChange(path, change));
        const bool asks = change == "byte";
        ScriptedPrompts prompts;
        if (asks)
            prompts.answer(answer);
        QObject window;
        QCOMPARE(int(askBeforeSavingOver(&window, "Orvex", path, stampBefore)), result);
        QCOMPARE(prompts.calls().size(), asks ? 1 : 0);
        if (!asks)
            return;
        const ScriptedPrompts::Call &question = prompts.calls().first();
        QCOMPARE(question.kind, QString("choice"));
        QCOMPARE(question.parent, &window);
        QCOMPARE(question.title, QString("Orvex"));
        QCOMPARE(question.text,
                 "The file " + path
                     + " was changed on the disk since it was opened or saved here.\n\nOverwrite replaces it "
                       "with this version, and the changes made to it elsewhere are lost. Save As\u2026 keeps it as "
                       "it is and saves this version under another name.");
        QCOMPARE(question.initial.toStringList(), (QStringList{"Overwrite", "Save As\u2026", "Cancel"}));
    }

private:
    // Writes the file, stamps it (stampBefore) and changes it as named: "read", "byte" (a byte changed,
    // its size and time kept), "replace" (by the same bytes), "other" (by other bytes of the same
    // size), "longer", "folder" or "remove".
    bool writeAndChange(const QString &path, const QString &change)
    {
        const QString other = path + ".new";
        const QDateTime time(QDate(2022, 5, 6), QTime(7, 8, 9), Qt::UTC);
        if (!write(path, "H\nAlpha,1\n") || !setModified(path, time))
            return false;
        stampBefore = QzanFileStamp::of(path, 1 << 20);
        if (stampBefore == QzanFileStamp())
            return false;
        if (change == "read") {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll() == "H\nAlpha,1\n";
        }
        if (change == "byte")
            return write(path, "H\nAlpha,2\n") && setModified(path, time);
        if (change == "replace" || change == "other" || change == "longer") {
            const QByteArray bytes = change == "replace" ? "H\nAlpha,1\n" : change == "other" ? "H\nAlpha,3\n"
                                                                                           : "H\nAlpha,10\n";
            return write(other, bytes) && setModified(other, time) && QFile::remove(path) && QFile::rename(other, path);
        }
        if (change == "folder")
            return QFile::remove(path) && QDir().mkdir(path);
        return QFile::remove(path);
    }

    QzanFileStamp stampBefore;
};

ORVEX_TEST(TestQzanFileStamp)
#include "tst_QzanFileStamp.moc"
