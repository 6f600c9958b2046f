/*
 * Checks that a factory keeps its database name, returns an Earth for any casing of the name and
 * for an unknown one, and that the base server leaves its air values at zero. Each test builds its
 * own objects, so none depends on another having run. The server comes from create as a raw
 * pointer, and the tests take ownership with a unique_ptr.
 */
#include "common/TestMain.h"
#include "simulation/Earth.h"
#include "simulation/LocationDataServerFactory.h"

#include <QTest>

#include <memory>

class TestLocationDataServerFactory : public QObject
{
    Q_OBJECT
private slots:
    void holdsTheNamedDatabase()
    {
        const LocationDataServerFactory factory(QStringLiteral("EARTH"));
        QCOMPARE(factory.database().fileName(), QStringLiteral("EARTH"));
        QVERIFY(factory.database().records().isEmpty());
    }

    void earthInAnyCaseGivesTheEarth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("lower") << "earth";
        QTest::newRow("capital") << "Earth";
        QTest::newRow("upper") << "EARTH";
    }

    void earthInAnyCaseGivesTheEarth()
    {
        QFETCH(QString, name);
        const LocationDataServerFactory factory(QStringLiteral("EARTH"));
        const std::unique_ptr<LocationDataServer> server(factory.create(name));
        QVERIFY(dynamic_cast<Earth *>(server.get()));
        QCOMPARE(server->key(), QStringLiteral("earth"));
    }

    // A misspelt name from a file must not leave a flight without air.
    void unknownNameFallsBackToTheEarthAndSaysSo()
    {
        const LocationDataServerFactory factory(QStringLiteral("EARTH"));
        // The expected warning has to be announced before create runs; the test also fails if the
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             "Unknown location data server \"Mars\": the standard earth atmosphere is used instead.");
        const std::unique_ptr<LocationDataServer> server(factory.create(QStringLiteral("Mars")));
        QVERIFY(dynamic_cast<Earth *>(server.get()));
        // At 15 degrees and 760 mm of mercury, standard sea-level air has about 1.225 kg/m3 and
        // 340.3 m/s, just above the two bounds below.
        server->setSiteConditions(0, 0, 15, 760, 0);
        server->computeAtHeight(0);
        QVERIFY(server->density() > 1.2);
        QVERIFY(server->speedOfSound() > 340);
    }

    void plainServerComputesNothing()
    {
        LocationDataServer server;
        QVERIFY(server.key().isEmpty());
        server.setSiteConditions(10, 100, 20, 760, 50);
        server.computeAtHeight(500);
        // The base class does store the site altitude, the second argument above, while the air
        // values stay 0.
        QCOMPARE(server.siteAltitude(), 100.0);
        QCOMPARE(server.density(), 0.0);
        QCOMPARE(server.temperature(), 0.0);
        QCOMPARE(server.altitude(), 0.0);
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output is included right after it.
ORVEX_TEST(TestLocationDataServerFactory)
#include "tst_LocationDataServerFactory.moc"
