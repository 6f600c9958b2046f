/*
 * Checks how CEngineDatabase loads motors from a text file of tagged, fixed-column lines. Each
 * test builds the bytes with line() or motorLines(), has fileWith() write them to disk, gives the
 * path to a collection and then calls load(). After that it reads the motors, or lastError() when
 * the load is expected to fail. The successful loads cover unit conversion, column rules, point
 * order and the separation of motors; the failing ones pin the exact message, including the line
 * number.
 */
#include "DatabaseTestSupport.h"
#include "MotorTestSupport.h"
#include "common/NumericCheck.h"
#include "motors/CEngineDatabase.h"

#include <QTest>

namespace {

// One line of the fixed columns: tag in 0-1, label in 4-17, value from 19.
QByteArray line(int tag, const char *label, const QByteArray &value)
{
    // Tag in 2 characters, two blanks, label padded to 14 and one blank make 19 characters, so the
    // value starts at column 19 counted from 0. The padding is a minimum width and does not cut,
    // so a label longer than 14 would push the value out of its column.
    return QStringLiteral("%1  %2 ").arg(tag, 2).arg(QLatin1String(label), -14).toLatin1() + value + "\r\n";
}

QByteArray motorLines(const QByteArray &code, const QByteArray &diameterInches)
{
    return line(1, "Engine code", code) + line(3, "Manufacturer", "Tallowmere") + line(7, "Diameter", diameterInches)
        + line(8, "Length", "2.75") + line(9, "Mass units", "g") + line(11, "Propellant", "10.8")
        + line(12, "Initial mass", "24.1") + line(18, "Comment", "first line") + line(19, "Continued", " more")
        + line(20, "Data point", "0 0") + line(20, "Data point", "0.15 12.5") + line(20, "Data point", "0.05 3.2")
        + line(20, "Data point", "1.85 0");
}

} // namespace

class TestAlt4Format : public QObject
{
    Q_OBJECT

    QString fileWith(const QByteArray &bytes)
    {
        const QString path = dbtest::freshDir("edx") + QStringLiteral("/motors.edx");
        dbtest::writeBytes(path, bytes);
        return path;
    }

private slots:
    void readsTaggedLines()
    {
        CEngineDatabase collection;
        collection.setFileName(fileWith(motorLines("TW-C6R", "0.708661")));
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        QCOMPARE(collection.engineCount(), 1);
        const CEngine &motor = *collection.engines().at(0);
        QCOMPARE(motor.code(), QStringLiteral("TW-C6R"));
        QCOMPARE(motor.manufacturer(), QStringLiteral("Tallowmere"));
        // 1 in = 25.4 mm
        QVERIFY_ABSOLUTE(motor.diameterIn(), 0.708661 * 25.4, 1e-9);
        // 2.75 in x 25.4 = 69.85 mm.
        QVERIFY_ABSOLUTE(motor.lengthIn(), 69.85, 1e-9);
        QCOMPARE(motor.propellantMassIn(), 10.8);
        QCOMPARE(motor.initialMassIn(), 24.1);
        // No line of the file carries the empty mass; it is derived as 24.1 - 10.8 = 13.3 g.
        QVERIFY_ABSOLUTE(motor.emptyMassIn(), 13.3, 1e-9);
        // The continuation is joined with a line break, and its leading blank, which stands at
        // column 19, is part of the value and must survive.
        QCOMPARE(motor.comments(), QStringLiteral("first line\r\n more"));
        QVERIFY(motor.fileSpec().isEmpty());
        // The origin, the file's own "0 0", then the points in time order.
        const QList<QPointF> curve = {{0, 0}, {0, 0}, {0.05, 3.2}, {0.15, 12.5}, {1.85, 0}};
        QCOMPARE(motor.points().size(), curve.size());
        for (int i = 0; i < curve.size(); ++i) {
            QCOMPARE(motor.pointAt(i)->time(), curve.at(i).x());
            QCOMPARE(motor.pointAt(i)->thrust(), curve.at(i).y());
        }
        // mid(1) drops the doubled origin, so the integral runs over a curve that starts once at 0
        // s.
        const double impulse = motortest::exactImpulse(curve.mid(1), 0, 1.85);
        QVERIFY_ABSOLUTE(motor.totalImpulseIn(), impulse, 1e-9);
        QCOMPARE(motor.burnTime(), 1.85);
    }

    void oneInchIs25Point4Millimetres()
    {
        CEngineDatabase collection;
        collection.setFileName(fileWith(motorLines("EH-G80N", "1")));
        QVERIFY(collection.load(false));
        QCOMPARE(collection.engines().at(0)->diameterIn(), 25.4);
    }

    void pointValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("f");
        QTest::newRow("one blank") << QByteArray("0.5 30") << 0.5 << 30.0;
        QTest::newRow("tab") << QByteArray("0.5\t30") << 0.5 << 30.0;
        // Just one separator is allowed for between the numbers: after a second blank the 30 is
        // not picked up and the thrust reads as 0.
        QTest::newRow("two blanks give thrust 0") << QByteArray("0.5  30") << 0.5 << 0.0;
        QTest::newRow("time only") << QByteArray("0.5") << 0.5 << 0.0;
    }
    void pointValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, t);
        QFETCH(double, f);
        CEngineDatabase collection;
        // The diameter line is needed because a motor with no diameter, length or mass is refused.
        collection.setFileName(fileWith(line(7, "Diameter", "1") + line(20, "Data point", value)));
        QVERIFY(collection.load(false));
        const CEngine &motor = *collection.engines().at(0);
        // The origin that the load puts in front, then the point from the file.
        QCOMPARE(motor.points().size(), 2);
        QCOMPARE(motor.pointAt(1)->time(), t);
        QCOMPARE(motor.pointAt(1)->thrust(), f);
    }

    void massUnitIsHonoured_data()
    {
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<double>("propellantG");
        QTest::newRow("grams") << QByteArray("g") << 62.5;
        // 62.5 kg x 1000 = 62500 g, with the unit recognised in upper case.
        QTest::newRow("kilograms") << QByteArray("KG") << 62500.0;
        QTest::newRow("unknown unit taken as grams") << QByteArray("stone") << 62.5;
    }
    void massUnitIsHonoured()
    {
        QFETCH(QByteArray, unit);
        QFETCH(double, propellantG);
        CEngineDatabase collection;
        // A propellant mass alone is enough for the motor to be accepted, so no diameter is
        // written.
        collection.setFileName(fileWith(line(9, "Mass units", unit) + line(11, "Propellant", "62.5")));
        QVERIFY(collection.load(false));
        QVERIFY_ABSOLUTE(collection.engines().at(0)->propellantMassIn(), propellantG, 1e-9);
    }

    // A line of 18 characters has no value column: the code is empty, not the maker's name.
    void lineWithoutValueColumnGivesAnEmptyValue()
    {
        const QByteArray shortCode = QByteArray(" 1  Engine code   ") + "\r\n";
        QCOMPARE(shortCode.size(), 20);
        CEngineDatabase collection;
        // The maker's line stands directly before the short one, so a value left over from the
        // previous line would show up as the code.
        collection.setFileName(fileWith(line(3, "Manufacturer", "Tallowmere") + shortCode + line(7, "Diameter", "1")));
        QVERIFY(collection.load(false));
        QCOMPARE(collection.engines().at(0)->code(), QString());
        QCOMPARE(collection.engines().at(0)->manufacturer(), QStringLiteral("Tallowmere"));
    }

    void shortLinesSeparateMotors()
    {
        CEngineDatabase collection;
        // The heading before the first motor must not become a motor of its own, or the count
        // would be 3.
        collection.setFileName(fileWith("Motor list\r\n" + motorLines("TW-C6R", "0.708661") + "--\r\n"
                                        + motorLines("TW-D12R", "0.944882")));
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        QCOMPARE(collection.engineCount(), 2);
        QCOMPARE(collection.engines().at(1)->code(), QStringLiteral("TW-D12R"));
    }

    // The points are put in time order, but none may come before ignition.
    void aPointBeforeIgnitionIsReported()
    {
        CEngineDatabase collection;
        collection.setFileName(fileWith(motorLines("TW-C6R", "0.708661") + "--\r\n" + line(1, "Engine code", "TW-D12R")
                                        + line(7, "Diameter", "0.944882") + line(20, "Data point", "-0.1 5")
                                        + line(20, "Data point", "1 0")));
        QVERIFY(!collection.load(false));
        QCOMPARE(collection.engineCount(), 0);
        QCOMPARE(collection.lastError(),
                 QStringLiteral("Error reading the engine database.\nLine 17 \"20  Data point     -0.1 5\" of the "
                                "engine TW-D12R:\nThe time -0.1 s of a thrust curve point is negative.\n"));
    }

    void motorWithoutReadableNumberIsReported()
    {
        CEngineDatabase collection;
        collection.setFileName(fileWith(motorLines("TW-C6R", "0.708661") + "--\r\n" + line(1, "Engine code", "TW-D12R")
                                        + line(7, "Diameter", "one inch")));
        QVERIFY(!collection.load(false));
        QCOMPARE(collection.engineCount(), 0);
        QCOMPARE(collection.lastError(),
                 QStringLiteral("Error reading the engine database.\nLine 16 \" 7  Diameter       one inch\": the "
                                "value is not a number.\n"));

        collection.setFileName(fileWith(line(1, "Engine code", "TW-D12R") + line(3, "Manufacturer", "Tallowmere")));
        QVERIFY(!collection.load(false));
        QCOMPARE(collection.lastError(), QStringLiteral("Error reading the engine database.\nThe engine ending at "
                                                        "line 2 has no diameter, length or mass.\n"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
ORVEX_TEST(TestAlt4Format)
#include "tst_Alt4Format.moc"
