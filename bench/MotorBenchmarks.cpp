// Speed of the motor files: reading a file of 500 motors, in the RASP text format and in the XML
// format. The file is written once, before the timing, through the motor collection's own writer.
// Writing the same 500 motors in each format, the motors made once before the timing.
// Memory of the motor files at their size limit (32 MB): a RASP and an XML file of distinct motors just
// under the limit, which hold more motors than a file may (10,000) and are refused once past that
// count, and a sparse file of 1 GB, refused by its size. The counter "peakAboveStartMB" is the
// process's peak resident size while reading above its size before; "fileMB" the file's size, "motors"
// the motors read, "refused" 1 for a file refused (goal: at most four times the size limit, 128 MB, for
// any file; the refusal by size nothing).

#include "BenchMemory.h"
#include "motors/CEngineDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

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

bool writeMotors(const QString &path, QString &errorText, int firstIndex = 0)
{
    CEngineDatabase collection(path);
    QList<CEngine *> motors;
    for (int i = 0; i < kMotorCount; ++i)
        motors.append(inventMotor(firstIndex + i));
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

void writeMotorFile(benchmark::State &state, const QString &name)
{
    QTemporaryDir folder;
    CEngineDatabase collection(folder.filePath(name));
    QList<CEngine *> motors;
    for (int i = 0; i < kMotorCount; ++i)
        motors.append(inventMotor(i));
    collection.setEngines(motors);
    for (auto _ : state) {
        if (!collection.save()) {
            state.SkipWithError(qPrintable(collection.lastError()));
            return;
        }
    }
}

void writeRaspFileOf500Motors(benchmark::State &state)
{
    writeMotorFile(state, QStringLiteral("five-hundred.eng"));
}
BENCHMARK(writeRaspFileOf500Motors)->Unit(benchmark::kMillisecond);

void writeXmlFileOf500Motors(benchmark::State &state)
{
    writeMotorFile(state, QStringLiteral("five-hundred.oxe"));
}
BENCHMARK(writeXmlFileOf500Motors)->Unit(benchmark::kMillisecond);

// A file of the format's motors, batch after batch of distinct ones, as large as it can be within the
// size limit. XML batches give their "engine" elements, the last batch its closing tags too.
struct FileAtTheLimit
{
    QTemporaryDir folder;
    QString path;
    QString errorText;
    qint64 size = 0;

    explicit FileAtTheLimit(const QString &name)
        : path(folder.filePath(name))
    {
        const bool xml = name.endsWith(QLatin1String(".oxe"));
        const QByteArray listEnd = "  </engine-list>";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            errorText = file.errorString();
            return;
        }
        QByteArray ending;
        for (int batch = 0;; ++batch) {
            const QString batchPath = folder.filePath(QStringLiteral("batch") + name);
            QFile batchFile(batchPath);
            if (!writeMotors(batchPath, errorText, batch * kMotorCount) || !batchFile.open(QIODevice::ReadOnly))
                return;
            QByteArray bytes = batchFile.readAll();
            if (xml) {
                const int start = batch == 0 ? 0 : bytes.indexOf("<engine-list>") + int(qstrlen("<engine-list>\n"));
                const int end = bytes.indexOf(listEnd);
                ending = bytes.mid(end);
                bytes = bytes.mid(start, end - start);
            }
            if (size + bytes.size() + ending.size() > kMaxMotorFileBytes)
                break;
            size += file.write(bytes);
        }
        size += file.write(ending);
    }
};

void readMotorFileAtTheLimit(benchmark::State &state, const QString &name)
{
    const FileAtTheLimit file(name);
    if (!file.errorText.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("The motor file cannot be written: ") + file.errorText));
        return;
    }
    BenchMemory::measurePeak(state, [&] {
        CEngineDatabase collection(file.path);
        state.counters["refused"] = collection.load(false) ? 0 : 1;
        state.counters["motors"] = collection.engineCount();
        return QString();
    });
    state.counters["fileMB"] = double(file.size) / BenchMemory::kMegabyte;
}

void readRaspFileAtTheLimit(benchmark::State &state)
{
    readMotorFileAtTheLimit(state, QStringLiteral("limit.eng"));
}
BENCHMARK(readRaspFileAtTheLimit)->Unit(benchmark::kMillisecond)->Iterations(1);

void readXmlFileAtTheLimit(benchmark::State &state)
{
    readMotorFileAtTheLimit(state, QStringLiteral("limit.oxe"));
}
BENCHMARK(readXmlFileAtTheLimit)->Unit(benchmark::kMillisecond)->Iterations(1);

void refuseMotorFileOfAGigabyte(benchmark::State &state)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("huge.eng")));
    if (!file.open(QIODevice::WriteOnly) || !file.resize(1024 * BenchMemory::kMegabyte)) {
        state.SkipWithError("The sparse file cannot be made.");
        return;
    }
    file.close();
    BenchMemory::measurePeak(state, [&] {
        CEngineDatabase collection(file.fileName());
        return collection.load(false) ? QStringLiteral("The file was read.") : QString();
    });
}
BENCHMARK(refuseMotorFileOfAGigabyte)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
