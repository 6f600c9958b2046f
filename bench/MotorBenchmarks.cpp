// Speed of the motor files: reading a file of 500 motors, in the RASP text format and in the XML
// format. The file is written once, before the timing, through the motor collection's own writer.

#include "motors/CEngineDatabase.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kMotorCount = 500;
constexpr int kCurvePoints = 24;
// Invented makers.
const char *const kMakers[] = {"Brightwell_Rocketry", "Kestrel_Motors", "Pallas_Propulsion", "Tindall_Aero",
                               "Quarry_Hill_Works"};
const double kDiametersMm[] = {13, 18, 24, 29, 38};
const char kClasses[] = "ABCDEFGHI";

// A motor of a regressive-progressive curve: a peak, a sustained plateau and a tail-off.
CEngine *inventMotor(int index)
{
    auto *motor = new CEngine;
    const int maker = index % 5;
    const double averageN = 4 + (index % 37) * 1.5;
    const double burnS = 0.8 + (index % 11) * 0.25;
    motor->setManufacturer(QLatin1String(kMakers[maker]));
    motor->setCode(QStringLiteral("%1%2-%3").arg(QLatin1Char(kClasses[index % 9])).arg(int(averageN)).arg(index));
    motor->setDiameter(kDiametersMm[maker]);
    motor->setLength(70 + (index % 6) * 20);
    motor->setDelays({3, 5, 7});
    motor->setPropellantMass(0.9 * averageN * burnS);
    motor->setInitialMass(2.2 * averageN * burnS + 10);
    for (int i = 1; i <= kCurvePoints; ++i) {
        const double t = burnS * i / kCurvePoints;
        const double peak = std::exp(-std::pow((t / burnS - 0.12) / 0.08, 2));
        const double thrustN = i == kCurvePoints ? 0 : averageN * (0.9 + 1.5 * peak);
        motor->appendPoint(t, thrustN);
    }
    motor->computeDerivedValues();
    return motor;
}

bool writeMotors(const QString &path, QString &errorText)
{
    CEngineDatabase collection(path);
    QList<CEngine *> motors;
    for (int i = 0; i < kMotorCount; ++i)
        motors.append(inventMotor(i));
    collection.setEngines(motors);
    if (collection.save())
        return true;
    errorText = collection.lastError();
    return false;
}

// The two files, written once into a temporary folder for every benchmark of this file.
struct MotorFiles
{
    QTemporaryDir folder;
    QString raspPath = folder.filePath(QStringLiteral("five-hundred.eng"));
    QString xmlPath = folder.filePath(QStringLiteral("five-hundred.oxe"));
    QString errorText;
    bool written = folder.isValid() && writeMotors(raspPath, errorText) && writeMotors(xmlPath, errorText);
};

const MotorFiles &motorFiles()
{
    static const MotorFiles files;
    return files;
}

void readMotorFile(benchmark::State &state, QString MotorFiles::*path)
{
    const MotorFiles &files = motorFiles();
    if (!files.written) {
        state.SkipWithError(qPrintable(QStringLiteral("The motor file cannot be written: ") + files.errorText));
        return;
    }
    for (auto _ : state) {
        CEngineDatabase collection(files.*path);
        if (!collection.load(false) || collection.engineCount() != kMotorCount) {
            state.SkipWithError(qPrintable(collection.lastError()));
            return;
        }
        benchmark::DoNotOptimize(collection.engines().last());
    }
}

void readRaspFileOf500Motors(benchmark::State &state)
{
    readMotorFile(state, &MotorFiles::raspPath);
}
BENCHMARK(readRaspFileOf500Motors)->Unit(benchmark::kMillisecond);

void readXmlFileOf500Motors(benchmark::State &state)
{
    readMotorFile(state, &MotorFiles::xmlPath);
}
BENCHMARK(readXmlFileOf500Motors)->Unit(benchmark::kMillisecond);

} // namespace
