/*
 * Loads and saves sample motors under different file names to check that CEngineDatabase picks its
 * format by extension. The data-driven test writes a sample, loads it, then points the same
 * collection at a second name and saves, so reading and writing are judged on one motor. Where the
 * format is not written, save() has to fail with a message and leave no file. The folder test
 * holds the files a folder load takes against the dialogs' filter strings, so a change to one of
 * them shows up here.
 */
#include "DatabaseTestSupport.h"
#include "common/MotorFileSamples.h"
#include "motors/CEngineDatabase.h"
#include "motors/MotorFileFormats.h"

#include <QTest>

// The one table of motor file formats: each extension, in any letter case, reaches its reader, and
// only the formats written are written.
class TestMotorFileFormats : public QObject
{
    Q_OBJECT

private slots:
    void eachExtensionReachesItsReader_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("written");
        // Each sample's motor has a code of its own (K10, K20, K30), so a collection filled from
        // the wrong sample or reader fails the code check.
        QTest::newRow("RASP") << ".eng" << motorsamples::kRasp << "K10" << true;
        QTest::newRow("RASP, mixed case") << ".Eng" << motorsamples::kRasp << "K10" << true;
        QTest::newRow("XML") << ".oxe" << motorsamples::kXml << "K20" << true;
        QTest::newRow("XML, upper case") << ".OXE" << motorsamples::kXml << "K20" << true;
        QTest::newRow("ALT4") << ".edx" << motorsamples::alt4() << "K30" << false;
        QTest::newRow("ALT4, mixed case") << ".eDx" << motorsamples::alt4() << "K30" << false;
    }

    void eachExtensionReachesItsReader()
    {
        QFETCH(QString, extension);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, code);
        QFETCH(bool, written);
        const QString folder = dbtest::freshDir("formats");
        const QString path = folder + "/motors" + extension;
        dbtest::writeBytes(path, bytes);
        QVERIFY(MotorFileFormats::ofFileName(path));
        CEngineDatabase motors(path);
        QVERIFY2(motors.load(false), qPrintable(motors.lastError()));
        QCOMPARE(motors.engineCount(), 1);
        QCOMPARE(motors.engines().at(0)->code(), code);

        const QString copy = folder + "/copy" + extension;
        motors.setFileName(copy);
        QCOMPARE(motors.save(), written);
        // The comparison above returns on a mismatch, so from here the flag is also what save()
        // gave.
        if (!written) {
            QCOMPARE(motors.lastError(), QString("Unable to write engine data file:\n%1\nError: Engines can be "
                                                 "written only as RASP (.eng) or Orvex (.oxe) files.")
                                             .arg(copy));
            QVERIFY(!QFile::exists(copy));
            return;
        }
        // A second collection, so that the code compared can come only from the copy on disk.
        CEngineDatabase reread(copy);
        QVERIFY2(reread.load(false), qPrintable(reread.lastError()));
        QCOMPARE(reread.engines().at(0)->code(), code);
    }

    // The names a folder's motor collection takes are those the dialogs offer.
    void theFolderTakesWhatTheDialogsOffer()
    {
        const QString folder = dbtest::freshDir("offered");
        dbtest::writeBytes(folder + "/a.ENG", motorsamples::kRasp);
        dbtest::writeBytes(folder + "/b.oxe", motorsamples::kXml);
        dbtest::writeBytes(folder + "/c.Edx", motorsamples::alt4());
        // This file and the next hold a valid motor, so only their names can keep them out. If
        // either were taken, K10 would appear more than once.
        dbtest::writeBytes(folder + "/d.eng.bak", motorsamples::kRasp);
        dbtest::writeBytes(folder + "/e.txt", motorsamples::kRasp);
        CEngineDatabase motors;
        QVERIFY2(motors.loadFolder(folder), qPrintable(motors.lastError()));
        QStringList codes;
        for (const CEngine *motor : motors.engines())
            codes << motor->code();
        QCOMPARE(codes, (QStringList{"K10", "K20", "K30"}));
        QCOMPARE(MotorFileFormats::openFilter(), QString("Engines (*.eng *.ENG *.oxe *.OXE *.edx *.EDX)"));
        QCOMPARE(MotorFileFormats::saveFilters(), QString("RASP (*.eng);;Orvex (*.oxe)"));
    }
};

ORVEX_TEST(TestMotorFileFormats)
#include "tst_MotorFileFormats.moc"
