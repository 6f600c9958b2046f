/*
 * Checks when two manufacturer names count as the same maker. Each test points a vendor database
 * at a small file of codes and names and asks vendorsMatch, which reads the file on first need and
 * keeps the resulting map. Exact matching compares spelling alone; otherwise a code and the names
 * listed beside it stand for one maker. The map lasts until the file name changes or it is
 * rebuilt, and without a usable file the spelling alone decides.
 */
#include "DatabaseTestSupport.h"
#include "motors/CEngineVendorDatabase.h"

class TestCEngineVendorDatabase : public QObject
{
    Q_OBJECT

    QString vendorFile(const QByteArray &bytes)
    {
        // Standing outside the private slots section, this helper is not run by Qt Test as a test.
        const QString path = dbtest::freshDir("vendors") + "/EngineVendors.dat";
        dbtest::writeBytes(path, bytes);
        return path;
    }

private slots:
    void matchesManufacturerNames_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("match");
        QTest::newRow("two names of one maker") << "makerx" << "M X" << false << true;
        QTest::newRow("name and code") << "makerx" << "X" << false << true;
        QTest::newRow("code and name") << "x" << "MX" << false << true;
        QTest::newRow("names of two makers") << "Maker X" << "Acme" << false << false;
        // Blanks and case are dropped on both sides: acmerockets finds the listed Acme Rockets,
        // ACME finds Acme, and both lead to code A.
        QTest::newRow("blank inside a listed name") << "acmerockets" << "ACME" << false << true;
        QTest::newRow("absent and listed") << "Maker Y" << "X" << false << false;
        QTest::newRow("equal names absent from the file") << "Maker Y" << "maker y" << false << true;
        // All is a wildcard only as the second name, so the order of the arguments matters; the
        // next row swaps them and fails.
        QTest::newRow("any name matches all") << "Maker X" << "All" << false << true;
        QTest::newRow("all only as second name") << "all" << "Maker X" << false << false;
        QTest::newRow("exact ignores blanks and case") << "Maker X" << "makerx" << true << true;
        QTest::newRow("exact does not use the file") << "Maker X" << "MX" << true << false;
        QTest::newRow("exact all") << "anything" << "ALL" << true << true;
    }
    void matchesManufacturerNames()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, exact);
        QFETCH(bool, match);
        ScriptedPrompts prompt;
        CEngineVendorDatabase vendors;
        // A tab parts the code from the names and commas part the names, so a maker can have
        // several.
        vendors.setFileName(vendorFile("Code\tNames\nX\tMaker X,MX\nA\tAcme Rockets, Acme\n"));
        QCOMPARE(vendors.vendorsMatch(first, second, exact), match);
        QVERIFY(prompt.texts("message").isEmpty());
    }

    void commaSeparatedFileHoldsOneNamePerMaker()
    {
        CEngineVendorDatabase vendors;
        // With no tab, the comma parts the columns themselves, which leaves room for one name
        // beside each code.
        vendors.setFileName(vendorFile("Code,Names\nX,Maker X\nA,Acme\n"));
        QVERIFY(vendors.vendorsMatch("Maker X", "x", false));
        QVERIFY(vendors.vendorsMatch("a", "ACME", false));
        QVERIFY(!vendors.vendorsMatch("Acme", "X", false));
    }

    // Without a readable vendor file the names are compared as they are, so no maker is lost.
    void fallsBackToExactComparison_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("missing file") << false;
        QTest::newRow("unreadable file") << true;
    }
    void fallsBackToExactComparison()
    {
        QFETCH(bool, unreadable);
        ScriptedPrompts prompt;
        const QString folder = dbtest::freshDir("vendors");
        CEngineVendorDatabase vendors;
        // A folder given as the file name exists but cannot be read as a file, unlike the missing
        // file of the other row.
        vendors.setFileName(unreadable ? folder : folder + "/EngineVendors.dat");
        QVERIFY(vendors.vendorsMatch("Maker X", "maker x", false));
        QVERIFY(!vendors.vendorsMatch("Maker X", "MX", false));
        QVERIFY(!vendors.vendorsMatch("MX", "X", false));
        QVERIFY(vendors.vendorsMatch("Maker X", "All", false));
        // An unreadable file is reported once; later matches do not try again.
        QCOMPARE(prompt.texts("message").size(), unreadable ? 1 : 0);
        // Looking for a missing file must not create it.
        QCOMPARE(dbtest::folderEntries(folder), QStringList{});
    }

    void withoutFileNameOnlySpellingMayDiffer()
    {
        ScriptedPrompts prompt;
        CEngineVendorDatabase vendors;
        // The message handler is a plain function pointer, so the lambda cannot capture anything;
        // a static list is still within its reach.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { warnings.append(text); });
        const bool spelling = vendors.vendorsMatch("Maker X", "makerx", false);
        const bool otherName = vendors.vendorsMatch("Maker X", "MX", false);
        // The previous handler is restored before the checks, because a failing QVERIFY returns at
        // once and would leave this one installed for later tests.
        qInstallMessageHandler(previous);
        QVERIFY(spelling);
        QVERIFY(!otherName);
        QCOMPARE(warnings, QStringList());
        QVERIFY(prompt.calls().isEmpty());
    }

    void mapIsBuiltOnce()
    {
        const QString path = vendorFile("Code\tNames\nX\tMaker X\n");
        CEngineVendorDatabase vendors;
        vendors.setFileName(path);
        QVERIFY(vendors.vendorsMatch("Maker X", "X", false));
        // The file changes under an unchanged name, so the old map keeps answering until the
        // database is closed, opened and its map rebuilt.
        dbtest::writeBytes(path, "Code\tNames\nY\tMaker Y\n");
        QVERIFY(vendors.vendorsMatch("Maker X", "X", false));
        QVERIFY(!vendors.vendorsMatch("Maker Y", "Y", false));
        vendors.close();
        QVERIFY(vendors.open(true));
        QVERIFY(vendors.buildVendorMap());
        QVERIFY(vendors.vendorsMatch("Maker Y", "Y", false));
        QVERIFY(!vendors.vendorsMatch("Maker X", "X", false));
    }

    void anotherVendorFileIsReadAfresh()
    {
        const QString first = vendorFile("Code\tNames\nX\tMaker X\n");
        // The second file has a path of its own, since a new name, not new content, is what must
        // discard the map.
        const QString second = first + ".second";
        dbtest::writeBytes(second, "Code\tNames\nY\tMaker Y\n");
        CEngineVendorDatabase vendors;
        vendors.setFileName(first);
        QVERIFY(vendors.vendorsMatch("Maker X", "X", false));
        vendors.setFileName(second);
        QVERIFY(vendors.vendorsMatch("Maker Y", "Y", false));
        QVERIFY(!vendors.vendorsMatch("Maker X", "X", false));
    }
};

ORVEX_TEST(TestCEngineVendorDatabase)
#include "tst_CEngineVendorDatabase.moc"
