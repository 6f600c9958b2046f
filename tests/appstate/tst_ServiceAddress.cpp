/*
 * Checks when a service address counts as set, first on plain URLs and then through the program's
 * settings. An address whose host ends in a reserved top-level domain, or that has no usable host,
 * counts as not set, so the default settings name no service.
 */
#include "appstate/COrvexGlobal.h"
#include "appstate/ServiceAddress.h"
#include "common/TestMain.h"

#include <QTest>

// Whether a setting names an outside service or one of the reserved defaults that name none.
class TestServiceAddress : public QObject
{
    Q_OBJECT
private slots:
    // The last label of the host decides, after ignoring port, letter case and a trailing dot. So
    // invalid.example.org is a real host, while "example" alone is reserved. The text with a space
    // in its host is no valid URL.
    void reservedDomainsNameNoService_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("set");
        QTest::newRow("motor database default") << "http://motors.orvex.invalid" << false;
        QTest::newRow("update server default") << "https://updates.ambrixcomponents.example" << false;
        QTest::newRow("reserved, with a port") << "http://motors.skyward-test.invalid:8080" << false;
        QTest::newRow("reserved, capitals") << "http://MOTORS.INVALID" << false;
        QTest::newRow("reserved, trailing dot") << "http://motors.invalid." << false;
        QTest::newRow("top-level alone") << "http://example" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("not an address") << "https://Custom UpdateDownloadURL" << false;
        QTest::newRow("loopback") << "http://127.0.0.1:8080" << true;
        QTest::newRow("a host") << "http://motors.skyward-test.org" << true;
        QTest::newRow("reserved word inside") << "http://invalid.example.org" << true;
    }
    void reservedDomainsNameNoService()
    {
        QFETCH(QString, url);
        QFETCH(bool, set);
        QCOMPARE(ServiceAddress::isSet(url), set);
    }

    // The update server's setting holds a host and port without the scheme.
    void theSettingsOfTheProgram()
    {
        COrvexGlobal global;
        global.readSettings();
        QVERIFY(!ServiceAddress::onlineMotorDatabaseSet());
        QVERIFY(!ServiceAddress::updateServerSet());
        // The queries take no argument, yet follow the fields of this local object, so it has to
        // stay alive while they are called.
        global.onlineMotorDatabaseURL = "http://127.0.0.1:8123";
        global.updateDownloadURL = "127.0.0.1:8124";
        QVERIFY(ServiceAddress::onlineMotorDatabaseSet());
        QVERIFY(ServiceAddress::updateServerSet());
    }
};

ORVEX_TEST(TestServiceAddress)
#include "tst_ServiceAddress.moc"
