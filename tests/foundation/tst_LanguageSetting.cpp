/*
 * Runs the test executable again as a child process and judges SET_LANGUAGE_OR_SKIP from outside,
 * since a skip or failure inside this process would become its own result. Each row says whether
 * CI is set; the probe runs under that environment, and its printed verdict and exit code are
 * compared with the row's.
 */
#include "common/LanguageSetting.h"
#include "common/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

// A test under a language whose data no system has; run in a child process by TestLanguageSetting.
class LanguageSettingProbe : public QObject
{
    Q_OBJECT
private slots:
    void aLanguageWithoutData()
    {
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, "xx_XX.UTF-8");
        QFAIL("The language was set");
    }
};

ORVEX_TEST_PROBE(LanguageSettingProbe)

// A test whose language's data is missing skips, or fails where CI is set: CI installs every language.
class TestLanguageSetting : public QObject
{
    Q_OBJECT
private slots:
    void aMissingLanguageSkipsOrFailsUnderCI_data()
    {
        QTest::addColumn<bool>("ci");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("verdict");
        const QString missing = "The language data of xx_XX.UTF-8 is not installed";
        QTest::newRow("by hand") << false << 0 << "SKIP   : LanguageSettingProbe::aLanguageWithoutData() " + missing;
        QTest::newRow("under CI") << true << 1 << "FAIL!  : LanguageSettingProbe::aLanguageWithoutData() " + missing;
    }
    void aMissingLanguageSkipsOrFailsUnderCI()
    {
        QFETCH(bool, ci);
        QFETCH(int, exitCode);
        QFETCH(QString, verdict);
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child starts from a copy of this process's environment, so CI is removed as well as
        // set: where it is already there, the row "by hand" would otherwise see the failure meant
        // for the other row.
        if (ci)
            environment.insert("CI", "1");
        else
            environment.remove("CI");
        probe.setProcessEnvironment(environment);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QCoreApplication::applicationFilePath(), {"--class", "LanguageSettingProbe"});
        QVERIFY(probe.waitForFinished(-1));
        const QString output = QString::fromLocal8Bit(probe.readAll());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        // Checked before the exit code, so that a mismatch prints all the child wrote.
        QVERIFY2(output.contains(verdict), qPrintable(output));
        QCOMPARE(probe.exitCode(), exitCode);
    }
};

ORVEX_TEST(TestLanguageSetting)
#include "tst_LanguageSetting.moc"
