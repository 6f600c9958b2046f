/*
 * Checks the start-up decisions that need no running program. ProgramStartup is called directly,
 * ScriptedPrompts records the messages it would show, and the minimum stable velocity is read back
 * through minimumStableVelocityMs(), a value that outlives the COrvexGlobal it came from.
 */
#include "app/ProgramStartup.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/CVersionInfo.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "sim6dof/RegisterFlightEngine.h"

#include <QTest>

// What main decides on its own: the command-line design, the OpenGL check and the application name.
class TestProgramStartup : public QObject
{
    Q_OBJECT
private slots:
    void onlyRktFilesOpenFromTheCommandLine_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("design");
        // Just the two spellings .rkt and .RKT count; a mixed one is refused, so this is no
        // case-insensitive comparison.
        QTest::newRow("lower case") << "/home/user/alpha.rkt" << true;
        QTest::newRow("upper case") << "ALPHA.RKT" << true;
        QTest::newRow("mixed case") << "alpha.Rkt" << false;
        QTest::newRow("other file") << "alpha.eng" << false;
        QTest::newRow("suffix only inside") << "alpha.rkt.bak" << false;
        QTest::newRow("option") << "--help" << false;
    }
    void onlyRktFilesOpenFromTheCommandLine()
    {
        QFETCH(QString, argument);
        QFETCH(bool, design);
        QCOMPARE(ProgramStartup::isDesignFileArgument(argument), design);
    }

    void oldOpenGLDriversAreWarnedAbout_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("warned");
        // The number is the major digit times ten plus the minor, so 1.3 gives 13; text after it
        // is ignored. 13 is warned about, 14 is not.
        QTest::newRow("1.3") << QByteArray("1.3.0") << 13 << true;
        QTest::newRow("1.4") << QByteArray("1.4.0") << 14 << false;
        QTest::newRow("4.6") << QByteArray("4.6.0 NVIDIA 535.1") << 46 << false;
        QTest::newRow("Mesa") << QByteArray("4.5 (Core Profile) Mesa 22.3.6") << 45 << false;
        // No version text gives 0, which is below the limit and so is warned about as well.
        QTest::newRow("none") << QByteArray() << 0 << true;
    }
    void oldOpenGLDriversAreWarnedAbout()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, number);
        QFETCH(bool, warned);
        QCOMPARE(ProgramStartup::openGLVersionNumber(version), number);
        // Made before the call, so that it is in place to record the message.
        ScriptedPrompts prompts;
        ProgramStartup::warnAboutOldOpenGL(version);
        if (warned)
            QCOMPARE(prompts.texts("message"),
                     QStringList{"OpenGl drivers must be greater than 1.4 to run. Your Version: " + version});
        else
            QCOMPARE(prompts.calls().size(), 0);
    }

    void theFlightEngineTakesTheSafeSpeedOfTheSettings()
    {
        {
            COrvexGlobal global;
            global.minStableVelocity = 21.5;
            ProgramStartup::registerProgramClasses(global);
            QCOMPARE(minimumStableVelocityMs(), 21.5);
        }
        // Registering without settings puts the default back, so 21.5 does not reach later tests.
        registerFlightEngine();
        QCOMPARE(minimumStableVelocityMs(), 13.411);
    }

    void theApplicationNameFollowsTheVersion()
    {
        CVersionInfo version;
        QCOMPARE(version.applicationName(), QString("Orvex_11"));
        // Just the leading number of the version text goes into the name.
        version.versionText = "12.3.0";
        QCOMPARE(version.applicationName(), QString("Orvex_12"));
    }
};

ORVEX_TEST(TestProgramStartup)
#include "tst_ProgramStartup.moc"
