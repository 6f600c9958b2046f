/*
 * Opens each CSV seed of the database fuzz corpus as a parts catalogue and checks the maker in
 * every record behind the header against a fixed list.
 */
#include "common/TestMain.h"
#include "motors/CPartsDatabase.h"

#include <QDir>
#include <QTest>

// The fuzz seeds of the record databases name only made-up makers.
class TestDatabaseSeeds : public QObject
{
    Q_OBJECT
private slots:
    void everyPartsSeedNamesAMadeUpMaker()
    {
        const QDir seeds(QStringLiteral(ORVEX_TEST_SOURCE "/../../fuzz/corpus/database"));
        const QStringList madeUp = {"Acme", "Beta", "Delta", "Maker", "Hollowbrook", "Cindervale"};
        int partsFiles = 0;
        for (const QString &name : seeds.entryList({"*.csv"}, QDir::Files)) {
            CPartsDatabase parts;
            parts.setFileName(seeds.filePath(name));
            QVERIFY(parts.open(true));
            // Files whose first field is not "Mfg" are not parts catalogues and are passed over.
            QString head;
            if (!parts.ReadRecord(0, true) || !parts.fieldText(0, head) || head != QLatin1String("Mfg"))
                continue;
            ++partsFiles;
            for (int record = 1; record < parts.recordCount(); ++record) {
                QString maker;
                QVERIFY(parts.ReadRecord(record, true));
                QVERIFY(parts.fieldText(0, maker));
                QVERIFY2(madeUp.contains(maker), qPrintable(name + ": " + maker));
            }
        }
        // Without a lower limit the test would pass on a missing or empty directory, where the
        // loop has nothing to check.
        QVERIFY(partsFiles >= 6);
    }
};

ORVEX_TEST(TestDatabaseSeeds)
#include "tst_DatabaseSeeds.moc"
