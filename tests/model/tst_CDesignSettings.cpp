#include "common/TestMain.h"
#include "model/CDesignSettings.h"

#include <QTest>

class TestCDesignSettings : public QObject
{
    Q_OBJECT
private slots:
    void theProcessWidePointerFollowsTheObject()
    {
        QCOMPARE(theDesignSettings, nullptr);
        {
            CDesignSettings global;
            QCOMPARE(theDesignSettings, &global);
        }
        QCOMPARE(theDesignSettings, nullptr);
    }

    void optionTableIsBounded()
    {
        CDesignSettings global;
        QVERIFY(!global.option(OrvexOption::EnableTexture));
        global.setOption(OrvexOption::EnableTexture, true);
        QVERIFY(global.option(20));
        global.setOption(64, true);
        global.setOption(-1, true);
        QVERIFY(!global.option(64));
        QVERIFY(!global.option(-1));
        QCOMPARE(global.optionRef(64), nullptr);
        *global.optionRef(63) = true;
        QVERIFY(global.option(63));
    }

    void relativePathsResolve_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("data");

        QTest::newRow("relative") << "./textures/wood.png" << "/opt/orvex/textures/wood.png"
                                  << "/home/u/.local/share/orvex/textures/wood.png";
        QTest::newRow("absolute") << "/tmp/a.png" << "/tmp/a.png" << "/tmp/a.png";
        QTest::newRow("dot and backslash") << ".\\a.png" << ".\\a.png" << ".\\a.png";
        QTest::newRow("dot folder") << "../a.png" << "../a.png" << "../a.png";
        QTest::newRow("empty") << "" << "" << "";
    }
    void relativePathsResolve()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QFETCH(QString, data);
        CDesignSettings global;
        global.installRoot = QStringLiteral("/opt/orvex/");
        global.userDataFolder = QStringLiteral("/home/u/.local/share/orvex/");
        QString resolved = path;
        global.resolveRootPath(resolved);
        QCOMPARE(resolved, root);
        resolved = path;
        global.resolveDataPath(resolved);
        QCOMPARE(resolved, data);
    }

    void databaseFiles_data()
    {
        QTest::addColumn<bool>("overload");
        QTest::addColumn<QString>("databasePath");
        QTest::addColumn<QString>("expected");

        QTest::newRow("data folder") << false << "/srv/db" << "/home/u/Data/MODATA.CSV";
        QTest::newRow("overload, absolute without slash") << true << "/srv/db" << "/srv/db/MODATA.CSV";
        QTest::newRow("overload, relative to the data folder") << true << "./Data" << "/home/u/Data/MODATA.CSV";
        QTest::newRow("overload with an empty path") << true << "" << "/home/u/Data/MODATA.CSV";
    }
    void databaseFiles()
    {
        QFETCH(bool, overload);
        QFETCH(QString, databasePath);
        QFETCH(QString, expected);
        CDesignSettings global;
        global.userDataFolder = QStringLiteral("/home/u/");
        global.setOption(OrvexOption::AllowDatabasePathOverload, overload);
        global.databasePath = databasePath;
        QCOMPARE(global.dataFilePath(global.databaseName("MassObjectDatabase")), expected);
    }

    void materialDatabaseLiesInTheDataFolder()
    {
        CDesignSettings global;
        global.userDataFolder = QStringLiteral("/home/u/");
        global.reopenMaterialsDatabase();
        QCOMPARE(global.materialDatabase.fileName(), QString("/home/u/Data/MATERIAL.CSV"));
    }

    void defaults()
    {
        CDesignSettings global;
        QCOMPARE(global.databaseNames.size(), 17);
        QCOMPARE(global.databaseName("CRingDatabase"), QString("CRDATA.CSV"));
        QCOMPARE(global.databaseName("MaterialsDatabase"), QString("MATERIAL.CSV"));
        QCOMPARE(global.databaseName("EngineDatabase"), QString());
        QCOMPARE(global.lengthUnit, 0);
        QCOMPARE(global.massUnit, 2);
        QCOMPARE(global.templateOutlineColor.name(), QString("black"));
        QCOMPARE(global.templateFillColor.name(), QString("gray"));
        QCOMPARE(global.templateHoleFillColor.name(), QString("white"));
        QCOMPARE(global.templateRegistrationSize, 6.35);
        QVERIFY(global.useSimplifiedFlightEvents);
        QVERIFY(global.motorDiameters.isEmpty());
    }
};

ORVEX_TEST(TestCDesignSettings)
#include "tst_CDesignSettings.moc"
