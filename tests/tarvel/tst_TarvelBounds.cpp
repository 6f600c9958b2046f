#include "common/ScriptedPrompts.h"
#include "TarvelTestSupport.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"

#include <QTest>

using namespace tarveltest;

namespace {

// A RASP text of motors each of a curve of the given points (the first at 0 s is the reader's own).
QByteArray raspCurves(int motors, int points)
{
    // The curve is the same for every motor: made once.
    QByteArray curve;
    for (int i = 1; i < points; ++i)
        curve += QByteArray::number(double(i) / (points - 1), 'f', 6) + (i == points - 1 ? " 0\r\n" : " 10\r\n");
    QByteArray text = "; Made-up motors for the editor's tests.\r\n";
    for (int n = 1; n <= motors; ++n)
        text += QStringLiteral("TB-%1 18 70 3 0.010 0.024 Orvex_Test\r\n").arg(n).toLatin1() + curve;
    return text;
}

} // namespace

// The motor editor adds nothing that would take the open file past a bound its readers hold: a
// motor, an appended file's motors, a curve point. The message names the bound; the file's motors
// and curves stay as they were.
class TestTarvelBounds : public QObject
{
    Q_OBJECT
private slots:
    // A function for the motors' bound and one for the points' bounds, each well within a test
    // function's time on a slow machine.
    void everyAddHoldsTheMotorCount_data() { addRows(Bound::Motors); }
    void everyAddHoldsTheMotorCount() { checkTheRow(); }
    void everyAddHoldsThePointCounts_data() { addRows(Bound::Points); }
    void everyAddHoldsThePointCounts() { checkTheRow(); }

private:
    enum class Bound { Motors, Points };

    static void addRows(Bound bound)
    {
        QTest::addColumn<int>("motors");
        QTest::addColumn<int>("points"); // of each motor's curve
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("refusal");
        if (bound == Bound::Motors) {
            QTest::newRow("a motor past 10,000") << 10000 << 2 << "motor"
                                                 << "10001 engines, more than the 10000 a motor file may hold";
            QTest::newRow("a file of two motors appended past 10,000")
                << 9999 << 2 << "append" << "10001 engines, more than the 10000 a motor file may hold";
            return;
        }
        QTest::newRow("a point past a curve of 20,000")
            << 1 << 20000 << "point" << "a thrust curve of 20001 points, more than the 20000 a curve may hold";
        QTest::newRow("a point past 500,000 in the file")
            << 26 << 19231 << "point" << "500007 thrust curve points, more than the 500000 a motor file may hold";
    }

    static void checkTheRow()
    {
        QFETCH(int, motors);
        QFETCH(int, points);
        QFETCH(QString, add);
        QFETCH(QString, refusal);
        const QString folder = freshDir("bounds");
        const QString path = writeFile(folder + "/motors.eng", raspCurves(motors, points));
        const QString other = writeFile(folder + "/other.eng", raspCurves(2, 2));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        const int before = editor->database()->engineCount();
        const int curve = editor->workingEngine()->points().size();
        if (add == "motor")
            editor->HandleAddNewEngine();
        else if (add == "append")
            QVERIFY(!editor->appendFile(other));
        else
            QVERIFY(!editor->addThrustPoint(0.5 / (points - 1), 5));
        QCOMPARE(prompts.texts("message"), QStringList{"Nothing is added: the engine file would then hold " + refusal + "."});
        QCOMPARE(editor->database()->engineCount(), before);
        QCOMPARE(editor->workingEngine()->points().size(), curve);
        QVERIFY(!editor->isFileChanged());
    }
};

ORVEX_TEST(TestTarvelBounds)
#include "tst_TarvelBounds.moc"
