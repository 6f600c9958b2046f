/*
 * Finds the block a flight starts with and words the result for the user. The sustainer is block 2
 * whatever the stage count, so shorter stacks leave the low indices unused and each scan starts at
 * lowestBlock.
 */
#include "simulation/StageChoice.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace StageChoice {

namespace {

constexpr int kUpperBlock = 2;

// Three stages give 0, two give 1, one gives 2; the clamp keeps the result a valid index for other
// counts.
int lowestBlock(int stageCount)
{
    return kUpperBlock + 1 - std::clamp(stageCount, 1, 3);
}

QString translated(const char *text)
{
    return QCoreApplication::translate("StageChoice", text);
}

} // namespace

int firstFlyingBlock(int stageCount, const MotorsByBlock &hasMotors)
{
    int block = lowestBlock(stageCount);
    // The bound is tested first because block can reach 3, one past the array.
    while (block <= kUpperBlock && !hasMotors[block])
        ++block;
    return block;
}

QString stageName(int block, int stageCount)
{
    if (block >= kUpperBlock)
        return translated(QT_TRANSLATE_NOOP("StageChoice", "Sustainer"));
    if (block == 0)
        return translated(QT_TRANSLATE_NOOP("StageChoice", "Booster 1"));
    return stageCount == 3 ? translated(QT_TRANSLATE_NOOP("StageChoice", "Booster 2"))
                           : translated(QT_TRANSLATE_NOOP("StageChoice", "Booster"));
}

QString padText(int stageCount, const MotorsByBlock &hasMotors)
{
    const int lowest = lowestBlock(stageCount);
    const int flying = firstFlyingBlock(stageCount, hasMotors);
    // With three stages and motors in blocks 1 and 2, lowest is 0 and flying is 1: "Sustainer,
    // Booster 2" fly and "Booster 1" stays.
    if (flying == lowest || flying > kUpperBlock)
        return QString();
    QStringList fly;
    QStringList stay;
    // From the top of the stack down, as the flight events list the stages.
    for (int block = kUpperBlock; block >= lowest; --block)
        (block >= flying ? fly : stay).append(stageName(block, stageCount));
    return translated("Stages that fly: %1. Stages that stay on the pad (no motor): %2.")
        .arg(fly.join(QStringLiteral(", ")), stay.join(QStringLiteral(", ")));
}

} // namespace StageChoice
