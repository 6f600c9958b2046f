/*
 * Checks the choice of the first block to fly and the text that lists flying and grounded stages,
 * row by row, for one to three stages. Both functions get the same stage count and motor flags, so
 * a row ties the block to its message. The text is empty when no stage stays behind or when there
 * is no motor.
 */
#include "common/TestMain.h"
#include "simulation/StageChoice.h"

#include <QTest>

// Lets addColumn() and QFETCH carry the flags through QVariant; it has to stand outside any
// namespace.
Q_DECLARE_METATYPE(StageChoice::MotorsByBlock)

// Which stages fly and which stay on the pad: the flight starts with the lowest stage of the stack
// that has a motor.
class TestStageChoice : public QObject
{
    Q_OBJECT
private slots:
    void theStagesBelowTheLowestMotorStayOnThePad_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<StageChoice::MotorsByBlock>("motors"); // blocks: lowest booster, booster, sustainer
        QTest::addColumn<int>("firstBlock");
        QTest::addColumn<QString>("text");
        using M = StageChoice::MotorsByBlock;
        QTest::newRow("one stage") << 1 << M{false, false, true} << 2 << QString();
        QTest::newRow("two stages, both with motors") << 2 << M{false, true, true} << 1 << QString();
        QTest::newRow("two stages, sustainer only")
            << 2 << M{false, false, true} << 2
            << "Stages that fly: Sustainer. Stages that stay on the pad (no motor): Booster.";
        // A sustainer without a motor is carried up by the booster, so nothing stays on the pad.
        QTest::newRow("two stages, booster only") << 2 << M{false, true, false} << 1 << QString();
        QTest::newRow("three stages, every one") << 3 << M{true, true, true} << 0 << QString();
        QTest::newRow("three stages, lowest without")
            << 3 << M{false, true, true} << 1
            << "Stages that fly: Sustainer, Booster 2. Stages that stay on the pad (no motor): Booster 1.";
        // Both lists run from the sustainer downwards.
        QTest::newRow("three stages, sustainer only")
            << 3 << M{false, false, true} << 2
            << "Stages that fly: Sustainer. Stages that stay on the pad (no motor): Booster 2, Booster 1.";
        // The lowest stage has a motor, so a gap above it grounds nothing.
        QTest::newRow("three stages, middle without") << 3 << M{true, false, true} << 0 << QString();
        // 3 is one past the sustainer's block and means that no block can fly.
        QTest::newRow("no motor at all") << 2 << M{false, false, false} << 3 << QString();
        // Blocks below the stack do not count.
        QTest::newRow("two stages, a stray lowest block") << 2 << M{true, false, true} << 2
            << "Stages that fly: Sustainer. Stages that stay on the pad (no motor): Booster.";
    }
    void theStagesBelowTheLowestMotorStayOnThePad()
    {
        QFETCH(int, stages);
        QFETCH(StageChoice::MotorsByBlock, motors);
        QFETCH(int, firstBlock);
        QFETCH(QString, text);
        QCOMPARE(StageChoice::firstFlyingBlock(stages, motors), firstBlock);
        QCOMPARE(StageChoice::padText(stages, motors), text);
    }
};

ORVEX_TEST(TestStageChoice)
#include "tst_StageChoice.moc"
