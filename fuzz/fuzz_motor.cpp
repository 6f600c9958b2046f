// Motor files, read and their derived values computed. Built once per format: ORVEX_MOTOR_FILE
// names the input file, and its extension picks the reader (".oxe", ".eng" or ".edx").
#include "fuzz/FuzzSupport.h"
#include "motors/CEngineDatabase.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

// Loading computes each motor's derived values (burn time, thrusts, impulse, masses); then come the
// checks, and thrust and mass over the burn as the flight engine asks for them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CEngineDatabase motors;
    motors.setFileName(orvexfuzz::inputFile(data, size, QStringLiteral(ORVEX_MOTOR_FILE)));
    motors.load(false);
    for (CEngine *motor : motors.engines()) {
        QString message;
        motor->validate(message);
        motor->hasExtendedData();
        const double burnTime = motor->burnTime();
        motor->ignite();
        for (double t : {0.0, burnTime / 3, burnTime, burnTime * 2}) {
            motor->thrustAt(t);
            motor->massAt(t);
            motor->massFlowAt(t);
        }
    }
    return 0;
}
