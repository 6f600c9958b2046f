#include "common/TestMain.h"
#include "motors/CEngineDatabase.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

// Every motor file committed with the tests.
QStringList committedMotorFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(ORVEX_TEST_DATA), {"*.eng", "*.edx", "*.oxe"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// The total impulse (N·s) of the straight lines through the curve's points, from ignition at
// (0, 0) when the curve starts later.
double trapezoidImpulse(const CEngine &motor)
{
    double impulse = 0;
    double time = 0;
    double thrust = 0;
    for (const CEngineDataPoint *point : motor.points()) {
        impulse += (thrust + point->thrust()) / 2 * (point->time() - time);
        time = point->time();
        thrust = point->thrust();
    }
    return impulse;
}

// The impulse class of a motor code ("OX-C5", "C6R-5", "1/2A3R-2"): the highest total impulse (N·s)
// of its class, each letter doubling the one before from A's 2.5 and each fraction of A halving it.
// 0 when the code names no class.
double classUpperImpulse(const QString &code)
{
    const QRegularExpressionMatch match = QRegularExpression("(?:1/(2|4|8))?([A-O])\\d").match(code);
    if (!match.hasMatch())
        return 0;
    double upper = 2.5 * std::pow(2, match.captured(2).at(0).unicode() - 'A');
    if (match.capturedLength(1))
        upper /= match.captured(1).toInt();
    return upper;
}

} // namespace

class TestCommittedMotors : public QObject
{
    Q_OBJECT
private slots:
    void classOfACode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("upper");
        QTest::newRow("A") << "A8R-3" << 2.5;
        QTest::newRow("C with a maker's prefix") << "OX-C5" << 10.0;
        QTest::newRow("E") << "OX-E11" << 40.0;
        QTest::newRow("O") << "O5800N" << 2.5 * 16384;
        QTest::newRow("1/2A") << "1/2A3R-2" << 1.25;
        QTest::newRow("1/4A") << "1/4A3R-3" << 0.625;
        QTest::newRow("no class") << "Sample" << 0.0;
    }
    void classOfACode()
    {
        QFETCH(QString, code);
        QFETCH(double, upper);
        QCOMPARE(classUpperImpulse(code), upper);
    }

    void lettersMatchTheImpulses_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files = committedMotorFiles();
        QVERIFY(!files.isEmpty());
        for (const QString &file : files)
            QTest::newRow(qPrintable(QDir(ORVEX_TEST_DATA).relativeFilePath(file))) << file;
    }
    void lettersMatchTheImpulses()
    {
        QFETCH(QString, file);
        CEngineDatabase motors;
        motors.setFileName(file);
        QVERIFY2(motors.load(false), qPrintable(motors.lastError()));
        QVERIFY(!motors.engines().isEmpty());
        for (const CEngine *motor : motors.engines()) {
            const double impulse = trapezoidImpulse(*motor);
            const double upper = classUpperImpulse(motor->code());
            const QByteArray report =
                motor->code().toUtf8() + ": " + QByteArray::number(impulse) + " N·s, class up to "
                + QByteArray::number(upper) + " N·s";
            QVERIFY2(upper / 2 < impulse && impulse <= upper, report.constData());
        }
    }
};

ORVEX_TEST(TestCommittedMotors)
#include "tst_CommittedMotors.moc"
