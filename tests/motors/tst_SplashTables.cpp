/*
 * Checks the CSV tables that a run series writes, and the text form of the motor perturbations
 * stored in them. The table tests set field values, append them as a record and compare the file's
 * bytes with literal text, so column order, decimals, padding and line ends are all pinned. Record
 * numbers count the title line as record 0, so the first landing is record 1. The perturbation
 * tests need no file: they convert between a CEnginePerturbation and its seven parts joined by
 * "|".
 */
#include "DatabaseTestSupport.h"
#include "motors/CEnginePerturbation.h"
#include "motors/CSplashHeaderDatabase.h"
#include "motors/CSplashPatternDatabase.h"
#include "motors/CSplashPatternSiteDatabase.h"

#include <memory>

// The landing-point tables of a run series and the motor perturbation text they hold.
class TestSplashTables : public QObject
{
    Q_OBJECT

private slots:
    void createsTablesWithTheirTitles_data()
    {
        QTest::addColumn<int>("table"); // 0 header, 1 site, 2 pattern
        QTest::addColumn<QByteArray>("titles");
        QTest::newRow("header") << 0 << QByteArray("Local date,UTC,Engine loadout,Run count,Original design file\n");
        QTest::newRow("site") << 1
                              << QByteArray("Apogee (m),Time to apogee (s),Velocity at landing (m/s),Max velocity "
                                            "(m/s),Max acceleration (m/s^2),dAz (Deg.),dEl (Deg.),dWind (dV|dDir "
                                            "per Alt.)\n");
        QTest::newRow("pattern") << 2
                                 << QByteArray("Lon (Deg.),Lat (Deg.),Dist (m),Hdg (Deg.),dMass (*),dIxy (*),dIyy "
                                               "(*),dIxx (*),dCG (+),dCA (*),dCN (*),dCP (+),Engines,Fins,"
                                               "Recovery\n");
    }
    // Runs the same steps on each table class through the COXDatabase interface; the index in the
    // data row picks the class.
    void createsTablesWithTheirTitles()
    {
        QFETCH(int, table);
        QFETCH(QByteArray, titles);
        std::unique_ptr<COXDatabase> db;
        if (table == 0)
            db = std::make_unique<CSplashHeaderDatabase>();
        else if (table == 1)
            db = std::make_unique<CSplashPatternSiteDatabase>();
        else
            db = std::make_unique<CSplashPatternDatabase>();
        const QString path = dbtest::freshDir("splash") + "/run.csv";
        // Old content is put in place first, so the test fails if create keeps or appends to an
        // existing file.
        dbtest::writeBytes(path, "previous series\n1,2\n");
        db->setFileName(path);
        QVERIFY(db->create());
        // The file is read while the table is still open, so create must have put the titles on
        // disk by the time it returns.
        QCOMPARE(dbtest::readBytes(path), titles);
        // The titles do not go out again with the first record.
        db->setFieldText(0, "1");
        QVERIFY(db->appendRecord());
        db->close();
        // Fields that were never set are still written as empty ones. The header table has five
        // titles and four commas, so its record reads "1,,,,".
        QCOMPARE(dbtest::readBytes(path), titles + "1" + QByteArray(titles.count(','), ',') + "\n");
    }

    // Perturbations set before a flight go out with the record appended after it; the nominal run
    // has none.
    void writeFieldsCarryOverBetweenRuns()
    {
        const QString path = dbtest::freshDir("splash") + "/stage3.csv";
        CSplashPatternDatabase pattern;
        pattern.setFileName(path);
        QVERIFY(pattern.create());
        // Longitude, latitude, distance and heading of each landing, in the order of fields 0 to
        // 3.
        const double landing[][4] = {{-105.5, 40.25, 812.5, 93}, {-105.25, 40.5, 640, 88.5}};
        for (int run = 0; run < 2; ++run) {
            // Run 0 is the nominal run. Run 1 sets its perturbations before the landing values, as
            // a flight would, and both groups must end up in one record.
            if (run == 1) {
                pattern.setFieldDouble(CSplashPatternDatabase::MassErrorField, 0.015, -1);
                pattern.setFieldText(CSplashPatternDatabase::EnginesField, "3|0|1|0.05|-0.02|0.001|2.5");
                pattern.setFieldText(CSplashPatternDatabase::FinsField, "1|0.5/2|-0.25");
                pattern.setFieldText(CSplashPatternDatabase::RecoveryField, "1|0|1");
            }
            for (int field = 0; field < 4; ++field)
                pattern.setFieldDouble(field, landing[run][field], -1);
            QVERIFY(pattern.appendRecord());
        }
        QVERIFY(pattern.close());
        const QList<QByteArray> lines = dbtest::readBytes(path).split('\n');
        // Titles and two records make three lines; the fourth element is the empty text after the
        // last line feed.
        QCOMPARE(lines.size(), 4);
        // Doubles come out with six decimals, and the eleven fields without a value stay empty.
        QCOMPARE(lines.at(1), QByteArray("-105.500000,40.250000,812.500000,93.000000,,,,,,,,,,,"));
        // The perturbation texts separate their parts with "|" and "/", so they add no commas and
        // the record keeps its 15 columns.
        QCOMPARE(lines.at(2), QByteArray("-105.250000,40.500000,640.000000,88.500000,0.015000,,,,,,,,"
                                         "3|0|1|0.05|-0.02|0.001|2.5,1|0.5/2|-0.25,1|0|1"));
        // The table was closed above, and the read is still expected to succeed.
        QVERIFY(pattern.ReadRecord(2, true));
        QCOMPARE(pattern.fieldCount(), 15);
        QCOMPARE(pattern.recordCount(), 3);
    }

    // A writer killed inside a record leaves the table ending without a line feed.
    void aRecordCutShortIsPassedOverAndCutOffByTheNextAppend_data()
    {
        QTest::addColumn<bool>("site");
        QTest::newRow("pattern") << false;
        QTest::newRow("site") << true;
    }
    void aRecordCutShortIsPassedOverAndCutOffByTheNextAppend()
    {
        QFETCH(bool, site);
        const QString path = dbtest::freshDir("splash") + "/cut.csv";
        const QByteArray whole = "titles,of,the,table\n1.5,2.5,3.5,4.5\n";
        // The last record stops in the middle of its third number and has no line feed to mark it
        // as whole.
        dbtest::writeBytes(path, whole + "-105.25,40.5,64");
        std::unique_ptr<COXDatabase> table;
        if (site)
            table = std::make_unique<CSplashPatternSiteDatabase>();
        else
            table = std::make_unique<CSplashPatternDatabase>();
        table->setFileName(path);
        QVERIFY(table->open(true));
        // The titles and the one whole record count; the fragment does not.
        QCOMPARE(table->recordCount(), 2);
        QVERIFY(table->ReadRecord(1, true));
        QString text;
        QVERIFY(table->fieldText(0, text));
        QCOMPARE(text, QString("1.5"));
        QVERIFY(table->close());

        // The table is closed at this point and is not opened again by hand; the append has to
        // reach the file and remove the fragment first.
        table->setFieldText(0, "7");
        table->setFieldText(1, "8");
        QVERIFY(table->appendRecord());
        QVERIFY(table->close());
        // This table object never ran create, and its record holds just the two fields set,
        // without padding to the title columns.
        QCOMPARE(dbtest::readBytes(path), whole + "7,8\n");
    }

    void createReportsFailures()
    {
        ScriptedPrompts prompt;
        const QString folder = dbtest::freshDir("splash");
        dbtest::writeBytes(folder + "/plain.txt", "x");
        CSplashHeaderDatabase header;
        // The path runs through a regular file as if it were a folder, so the file system cannot
        // create anything there.
        header.setFileName(folder + "/plain.txt/header.csv");
        QVERIFY(!header.create());
        QCOMPARE(prompt.texts("message").size(), 1);
        QVERIFY(prompt.texts("message").at(0).startsWith("Unable to create database file: "));
    }

    void readsPerturbationTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QList<double>>("values"); // after reading into values of 9
        QTest::newRow("all seven") << "3|0|1|0.05|-0.02|0.001|2.5" << true
                                   << QList<double>{3, 0, 1, 0.05, -0.02, 0.001, 2.5};
        // Dropping the empty part moves the later ones forward: the 0 becomes the second value,
        // and the third keeps its 9.
        QTest::newRow("empty part dropped") << "3||0" << true << QList<double>{3, 0, 9, 9, 9, 9, 9};
        // Reading is not undone on failure: the 3 before the bad part has already been stored.
        QTest::newRow("stops at a part that is no number") << "3|x|1" << false << QList<double>{3, 9, 9, 9, 9, 9, 9};
        QTest::newRow("integers in decimal only") << "1.5|0" << false << QList<double>{9, 9, 9, 9, 9, 9, 9};
        QTest::newRow("parts after the seventh ignored")
            << "1|1|0|1e-05|2|3|4|junk" << true << QList<double>{1, 1, 0, 1e-05, 2, 3, 4};
        QTest::newRow("empty text") << "" << true << QList<double>{9, 9, 9, 9, 9, 9, 9};
    }
    void readsPerturbationTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(QList<double>, values);
        CEnginePerturbation perturbation;
        // Every field starts at 9, which marks the ones that fromText left alone.
        perturbation.mountSerialNo = perturbation.ignitionFailure = perturbation.cato = 9;
        perturbation.totalImpulseError = perturbation.propellantMassError = 9;
        perturbation.thrustAlignmentError1 = perturbation.thrustAlignmentError2 = 9;
        QCOMPARE(perturbation.fromText(text), read);
        const QList<double> got{double(perturbation.mountSerialNo), double(perturbation.ignitionFailure),
                                double(perturbation.cato), perturbation.totalImpulseError,
                                perturbation.propellantMassError, perturbation.thrustAlignmentError1,
                                perturbation.thrustAlignmentError2};
        QCOMPARE(got, values);
    }

    // ignitionFailure is not set here, so the second part also shows that a new perturbation
    // starts with it at 0.
    void writesPerturbationTexts()
    {
        CEnginePerturbation perturbation;
        perturbation.mountSerialNo = 3;
        perturbation.cato = 1;
        perturbation.totalImpulseError = 0.05;
        perturbation.propellantMassError = -0.02;
        perturbation.thrustAlignmentError1 = 0.001;
        perturbation.thrustAlignmentError2 = 2.5;
        QCOMPARE(perturbation.toText(), QString("3|0|1|0.05|-0.02|0.001|2.5"));
        perturbation.clear();
        QCOMPARE(perturbation.toText(), QString("0|0|0|0|0|0|0"));
    }
};

ORVEX_TEST(TestSplashTables)
#include "tst_SplashTables.moc"
