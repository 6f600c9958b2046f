/*
 * Checks how QzanOSOpen decides between a web address and a file under its base folder, and what
 * it hands to the desktop. The files are made once in a scratch folder; a row then gives a target
 * and the desktop's answer, and the test compares the return value, the message text and the
 * address kept by RecordingPlatform. A second table covers how the base folder is derived from the
 * program's folder.
 */
#include "common/RecordingPlatform.h"
#include "common/TestMain.h"
#include "reports/QzanOSOpen.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestQzanOSOpen : public QObject
{
    Q_OBJECT

private:
    // Held without a slash at the end. The opener adds one itself, which is why the checks compare
    // with m_base + '/'.
    QString m_base;

    // The folder has to exist already, since opening a file for writing does not make its folders.
    // The file stays empty: only its presence matters here.
    static void touch(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        m_base = orvextest::scratchDir(QStringLiteral("osopen/base"));
        touch(m_base + QStringLiteral("/only-in-base.kml"));
        QDir().mkpath(m_base + QStringLiteral("/Launch & Recovery"));
        touch(m_base + QStringLiteral("/Launch & Recovery/Big Bertha | two.kml"));
    }

    void open_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("desktopOpens");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("openedUrl"); // %1: the base folder; empty: nothing opened
        QTest::addColumn<QString>("message");

        QTest::newRow("web address") << "http://landing.example.invalid/a?b=1&c" << true << true
                                     << "http://landing.example.invalid/a?b=1&c" << QString();
        QTest::newRow("upper-case web address") << "HTTP://landing.example.invalid/x" << true << true
                                                << "HTTP://landing.example.invalid/x" << QString();
        // Only the http scheme, in either case, passes as a web address in these rows. An https
        // target is looked up as a file and therefore not found.
        QTest::newRow("https is a missing file")
            << "https://landing.example.invalid/x" << true << false << QString()
            << "The target file cannot be located.\nTarget file: https://landing.example.invalid/x";
        QTest::newRow("relative name under the base folder")
            << "only-in-base.kml" << true << true << "file://%1only-in-base.kml" << QString();
        QTest::newRow("empty target opens the base folder") << "" << true << true << "file://%1" << QString();
        QTest::newRow("missing file") << "nowhere/report.kml" << true << false << QString()
                                      << "The target file cannot be located.\nTarget file: nowhere/report.kml";
        QTest::newRow("blanks, ampersand and bar")
            << "Launch & Recovery/Big Bertha | two.kml" << true << true
            << "file://%1Launch%20&%20Recovery/Big%20Bertha%20%7C%20two.kml" << QString();
        // The address still reaches the desktop, so openedUrl is filled although the result is
        // false; the message comes from the desktop's refusal and not from a missing file.
        QTest::newRow("no program opens it") << "only-in-base.kml" << false << false
                                             << "file://%1only-in-base.kml" << "Cannot open only-in-base.kml";
    }

    void open()
    {
        QFETCH(QString, target);
        QFETCH(bool, desktopOpens);
        QFETCH(bool, expected);
        QFETCH(QString, openedUrl);
        QFETCH(QString, message);
        RecordingPlatform platform;
        platform.openResult = desktopOpens;
        QzanOSOpen opener;
        opener.setBaseFolder(m_base);
        QCOMPARE(opener.baseFolder(), m_base + '/');
        QCOMPARE(opener.open(nullptr, target), expected);
        QCOMPARE(opener.outputText(), message);
        if (openedUrl.isEmpty()) {
            QVERIFY(platform.opened.isEmpty());
        } else {
            QCOMPARE(platform.opened.size(), 1);
            // The desktop receives the address as QUrl reads it (a scheme in lower case).
            QCOMPARE(platform.opened.first(), QUrl(openedUrl.arg(m_base + '/')));
        }
        // Opening must go through the desktop alone, without starting a process.
        QVERIFY(platform.started.isEmpty());
    }

    // A last folder called menu_info, in either spelling, is dropped to reach the folder above it.
    // The same name further up the path stays, and a slash ends the result in each row.
    void baseFolder_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/opt/orvex/bin" << "/opt/orvex/bin/";
        QTest::newRow("menu_info") << "/opt/orvex/menu_info" << "/opt/orvex/";
        QTest::newRow("Menu_Info") << "/opt/orvex/Menu_Info" << "/opt/orvex/";
        QTest::newRow("menu_info inside") << "/opt/menu_info/bin" << "/opt/menu_info/bin/";
    }

    void baseFolder()
    {
        QFETCH(QString, programFolder);
        QFETCH(QString, expected);
        QCOMPARE(QzanOSOpen::baseFolderOf(programFolder), expected);
    }
};

ORVEX_TEST(TestQzanOSOpen)
#include "tst_QzanOSOpen.moc"
