#include "DatabaseTestSupport.h"
#include "motors/CEngineDatabase.h"
#include "motors/MotorFileFormats.h"

#include <QTest>

namespace {

const QByteArray kRaspMotor = "; Kestrel K10\nK10 29 124 0 0.2 0.4 KST\n0.1 100\n0.5 80\n1.0 0\n";
const QByteArray kXmlMotor = "<engine-database>\n  <engine-list>\n    <engine mfg=\"KST\" code=\"K20\" dia=\"29\" "
                             "len=\"124\">\n      <data>\n        <eng-data t=\"0.5\" f=\"20\" m=\"0\" cg=\"62\"/>\n"
                             "      </data>\n    </engine>\n  </engine-list>\n</engine-database>\n";

// One line of an ALT4 file: tag in columns 0-1, label in 4-17, value from 19.
QByteArray alt4Line(int tag, const char *label, const QByteArray &value)
{
    return QStringLiteral("%1  %2 ").arg(tag, 2).arg(QLatin1String(label), -14).toLatin1() + value + "\r\n";
}

const QByteArray kAlt4Motor = alt4Line(1, "Engine code", "K30") + alt4Line(3, "Manufacturer", "KST")
    + alt4Line(7, "Diameter", "1.14") + alt4Line(8, "Length", "4.9") + alt4Line(11, "Propellant", "20")
    + alt4Line(12, "Initial mass", "40") + alt4Line(20, "Data point", "0.5 30") + alt4Line(20, "Data point", "1.0 0");

} // namespace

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
        QTest::newRow("RASP") << ".eng" << kRaspMotor << "K10" << true;
        QTest::newRow("RASP, mixed case") << ".Eng" << kRaspMotor << "K10" << true;
        QTest::newRow("XML") << ".oxe" << kXmlMotor << "K20" << true;
        QTest::newRow("XML, upper case") << ".OXE" << kXmlMotor << "K20" << true;
        QTest::newRow("ALT4") << ".edx" << kAlt4Motor << "K30" << false;
        QTest::newRow("ALT4, mixed case") << ".eDx" << kAlt4Motor << "K30" << false;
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
        if (!written) {
            QCOMPARE(motors.lastError(), QString("Unable to write engine data file:\n%1\nError: Engines can be "
                                                 "written only as RASP (.eng) or Orvex (.oxe) files.")
                                             .arg(copy));
            QVERIFY(!QFile::exists(copy));
            return;
        }
        CEngineDatabase reread(copy);
        QVERIFY2(reread.load(false), qPrintable(reread.lastError()));
        QCOMPARE(reread.engines().at(0)->code(), code);
    }

    // The names a folder's motor collection takes are those the dialogs offer.
    void theFolderTakesWhatTheDialogsOffer()
    {
        const QString folder = dbtest::freshDir("offered");
        dbtest::writeBytes(folder + "/a.ENG", kRaspMotor);
        dbtest::writeBytes(folder + "/b.oxe", kXmlMotor);
        dbtest::writeBytes(folder + "/c.Edx", kAlt4Motor);
        dbtest::writeBytes(folder + "/d.eng.bak", kRaspMotor);
        dbtest::writeBytes(folder + "/e.txt", kRaspMotor);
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
