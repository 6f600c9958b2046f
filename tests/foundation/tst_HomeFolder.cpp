/*
 * Checks the test for a usable home folder that runs at program start. homeFolderProblem() returns
 * the message, or an empty string when the folder exists, and hasHomeFolder() shows that message
 * and returns false. The tests change HOME for the whole process, so init() saves it and cleanup()
 * puts it back around each test and each data row.
 */
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/HomeFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// A program refuses to start without the user's home folder, naming it; with it, it starts.
class TestHomeFolder : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = qgetenv("HOME"); }
    void cleanup() { qputenv("HOME", m_home); }

    void aMissingHomeIsNamed_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not set") << false << QString()
                                 << "Orvex cannot start: the home folder is not set (the environment variable HOME is "
                                    "empty), so there is no folder for its settings and data.";
        // A variable that is set but empty gets the same message as one that is not set, while a
        // path that does not exist is named in the text.
        QTest::newRow("empty") << true << QString()
                               << "Orvex cannot start: the home folder is not set (the environment variable HOME is "
                                  "empty), so there is no folder for its settings and data.";
        QTest::newRow("a folder that is not there")
            << true << "/nonexistent-home/rocketeer"
            << "Orvex cannot start: the home folder /nonexistent-home/rocketeer (the environment variable HOME) does not "
               "exist, so there is no folder for its settings and data.";
    }
    void aMissingHomeIsNamed()
    {
        QFETCH(bool, set);
        QFETCH(QString, home);
        QFETCH(QString, problem);
        if (set)
            qputenv("HOME", home.toUtf8());
        else
            qunsetenv("HOME");
        QCOMPARE(homeFolderProblem(QStringLiteral("Orvex")), problem);
    }

    void anExistingHomeIsNoProblem()
    {
        QTemporaryDir home;
        // encodeName() gives the path in the encoding used for file names. The folder is removed
        // at the end of this test, and cleanup() then replaces the value that points to it.
        qputenv("HOME", QFile::encodeName(home.path()));
        QCOMPARE(homeFolderProblem(QStringLiteral("Tarvel")), QString());
        ScriptedPrompts prompts;
        QVERIFY(hasHomeFolder(QStringLiteral("Tarvel")));
        QVERIFY(prompts.calls().isEmpty());
    }

    // At a program's start the missing folder is named in a box titled with the program.
    void theStartNamesTheMissingHome()
    {
        qunsetenv("HOME");
        // The prompts object is set up before the call, so the box raised by hasHomeFolder() is
        // recorded in it. The text must be exactly what homeFolderProblem() returns, so the
        // wording is tested in one place.
        ScriptedPrompts prompts;
        QVERIFY(!hasHomeFolder(QStringLiteral("Tarvel")));
        QCOMPARE(prompts.texts("message"), QStringList{homeFolderProblem(QStringLiteral("Tarvel"))});
        QCOMPARE(prompts.calls().first().title, QStringLiteral("Tarvel"));
    }

private:
    QByteArray m_home;
};

ORVEX_TEST(TestHomeFolder)
#include "tst_HomeFolder.moc"
