// Speed of the database merge: 2,000 delivered body tubes merged into a user's file of 3,000, with
// the progress dialog the merge shows. Goal: under 0.5 s. The user's file is written afresh before
// every merge, outside the timing.

#include "dbtools/COXDbMerger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kUserTubes = 3000;
constexpr int kDeliveredTubes = 2000;
const char kHeader[] = "Mfg,PartNo,Description,Units,ID,OD,Length,Material,Unused,MassUnits,Mass\n";
// Invented makers.
const char *const kMakers[] = {"Brightwell Rocketry", "Kestrel Parts", "Pallas Airframes", "Tindall Aero"};

// Tube number n: every maker's part numbers run on, so that no delivered tube is one of the user's.
QByteArray tube(int n)
{
    const double idMm = 10 + (n % 90) * 1.1;
    return QStringLiteral("%1,BT-%2,Tube %2,mm,%3,%4,%5,Kraft paper,0,g,%6\n")
        .arg(QLatin1String(kMakers[n % 4]))
        .arg(n)
        .arg(idMm)
        .arg(idMm + 0.8)
        .arg(300 + (n % 7) * 150)
        .arg(2 + (n % 13) * 0.5)
        .toLatin1();
}

QByteArray tubes(int first, int count)
{
    QByteArray bytes = kHeader;
    for (int n = first; n < first + count; ++n)
        bytes += tube(n);
    return bytes;
}

bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void merge2000TubesInto3000(benchmark::State &state)
{
    QTemporaryDir home;
    const QString delivered = home.filePath(QStringLiteral("DataImport"));
    const QString data = home.filePath(QStringLiteral("Data"));
    const QByteArray userFile = tubes(0, kUserTubes);
    if (!QDir().mkpath(delivered) || !QDir().mkpath(data)
        || !putFile(delivered + QStringLiteral("/BTDATA.CSV"), tubes(kUserTubes, kDeliveredTubes))) {
        state.SkipWithError("The delivered file cannot be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool written = putFile(data + QStringLiteral("/BTDATA.CSV"), userFile);
        state.ResumeTiming();
        COXDbMerger merger;
        merger.setFolders(delivered, data);
        if (!written || !merger.mergeImportFiles(false) || merger.addedCounts().value(1) != kDeliveredTubes) {
            state.SkipWithError("The merge did not add every delivered tube");
            return;
        }
    }
}
BENCHMARK(merge2000TubesInto3000)->Unit(benchmark::kMillisecond);

} // namespace
