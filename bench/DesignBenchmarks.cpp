// Speed of the design model: opening a design of 200 parts from disk ready to use (goal under
// 20 ms), and changing one body tube's length and recalculating (goal under 1 ms).

#include "BenchDesign.h"

#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The 200-part design, written once into a temporary folder for every benchmark of this file.
struct DesignFile
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("two-hundred-parts.rkt"));
    QString errorText;
    bool written = folder.isValid() && benchdesign::save(path, errorText);
};

const DesignFile &designFile()
{
    static const DesignFile file;
    return file;
}

// Opens the design into document; false, with the run marked failed, when it cannot.
bool openDesign(benchmark::State &state, COrvexDoc &document)
{
    const DesignFile &file = designFile();
    QString errorText = file.errorText;
    if (!file.written || document.openFile(file.path, errorText) != QzanResult::Ok) {
        state.SkipWithError(qPrintable(QStringLiteral("The design does not open: ") + errorText));
        return false;
    }
    return true;
}

void openDesignOf200Parts(benchmark::State &state)
{
    for (auto _ : state) {
        COrvexDoc document;
        if (!openDesign(state, document))
            return;
        benchmark::DoNotOptimize(document.rocket().calculatedMass(3));
    }
}
BENCHMARK(openDesignOf200Parts)->Unit(benchmark::kMillisecond);

void changeOneTubeAndRecalculate(benchmark::State &state)
{
    COrvexDoc document;
    if (!openDesign(state, document))
        return;
    CRocket &rocket = document.rocket();
    auto *tube = dynamic_cast<CBodyTube *>(rocket.stage2Parts().value(3));
    if (!tube) {
        state.SkipWithError("the design has no fourth body tube in its second stage");
        return;
    }
    double length = tube->len();
    for (auto _ : state) {
        length = length == 300 ? 310 : 300;
        tube->setLen(length);
        // The edit marked the rocket: asking for a result recalculates the parts and the rocket.
        benchmark::DoNotOptimize(rocket.calculatedMass(3));
    }
}
BENCHMARK(changeOneTubeAndRecalculate)->Unit(benchmark::kMicrosecond);

} // namespace
