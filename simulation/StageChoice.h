#pragma once

#include <QString>

#include <array>

// Which stages of the stack fly. Stage blocks: 0 the lowest booster of three stages, 1 the booster
// below the sustainer, 2 the sustainer. The flight starts with the lowest stage that has a motor;
// the stages below it, without motors, stay on the pad.
namespace StageChoice {

using MotorsByBlock = std::array<bool, 3>;

// The block the flight starts with; 3 when no stage of the stack has a motor.
int firstFlyingBlock(int stageCount, const MotorsByBlock &hasMotors);

// The name of a stage block as the flight events name it ("Sustainer", "Booster", "Booster 1",
// "Booster 2").
QString stageName(int block, int stageCount);

// "Stages that fly: …. Stages that stay on the pad (no motor): …." when a stage stays on the pad,
// empty when every stage flies or none has a motor.
QString padText(int stageCount, const MotorsByBlock &hasMotors);

} // namespace StageChoice
