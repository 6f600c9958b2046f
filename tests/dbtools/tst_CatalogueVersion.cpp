/*
 * Takes the version of a small catalogue file, does one thing to the file, and checks whether the
 * version taken afterwards differs. Size and time of last change are kept equal where a byte or
 * the file itself is exchanged, so a version made of those two alone would not pass.
 */
#include "DatabaseFixture.h"
#include "common/TestMain.h"

#include "dbtools/CatalogueVersion.h"

#include <QDateTime>
#include <QTest>

// The versions of a catalogue file that a save compares.
class TestCatalogueVersion : public QObject
{
    Q_OBJECT
private slots:
    // Any change of the file gives another version, also one that keeps its size and its time of
    // last change; reading it gives none.
    void everyChangeGivesAnotherVersion_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("differs");
        QTest::newRow("read") << "read" << false;
        QTest::newRow("a byte changed, size and time kept") << "byte" << true;
        QTest::newRow("replaced by the same bytes") << "replace" << true;
        QTest::newRow("removed") << "remove" << true;
    }
    void everyChangeGivesAnotherVersion()
    {
        QFETCH(QString, change);
        QFETCH(bool, differs);
        DatabaseFixture f;
        const QDateTime time(QDate(2022, 5, 6), QTime(7, 8, 9), Qt::UTC);
        f.write("BTDATA.CSV", "H\nAlpha,1\n");
        QVERIFY(f.setModified("BTDATA.CSV", time));
        const CatalogueVersion before = CatalogueVersion::of(f.path("BTDATA.CSV"));
        QVERIFY(before.exists);
        if (change == "read") {
            QCOMPARE(f.read("BTDATA.CSV"), QByteArray("H\nAlpha,1\n"));
        } else if (change == "byte") {
            // Again 10 bytes, and the old time is put back: of the content only the digit differs.
            f.write("BTDATA.CSV", "H\nAlpha,2\n");
            QVERIFY(f.setModified("BTDATA.CSV", time));
        } else if (change == "replace") {
            const QString other = f.write("BTDATA.NEW", "H\nAlpha,1\n");
            QVERIFY(f.setModified("BTDATA.NEW", time));
            // QFile::rename does not replace an existing file, so the old one has to go first.
            // Content, size and time are then as before, and still it is another file.
            QVERIFY(QFile::remove(f.path("BTDATA.CSV")) && QFile::rename(other, f.path("BTDATA.CSV")));
        } else {
            QVERIFY(QFile::remove(f.path("BTDATA.CSV")));
        }
        QCOMPARE(CatalogueVersion::of(f.path("BTDATA.CSV")) != before, differs);
    }
};

ORVEX_TEST(TestCatalogueVersion)
#include "tst_CatalogueVersion.moc"
