// Speed of the design model: opening a design of 200 parts from disk ready to use (goal under
// 20 ms), and changing one body tube's length and recalculating (goal under 1 ms).

#include "BenchDesign.h"

#include "components/ComponentClasses.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString g_designPath;

bool openDesign(COrvexDoc &document, QString &errorText)
{
    return document.openFile(g_designPath, errorText) == QzanResult::Ok;
}

void openDesignOf200Parts(benchmark::State &state)
{
    for (auto _ : state) {
        COrvexDoc document;
        QString errorText;
        if (!openDesign(document, errorText)) {
            state.SkipWithError(qPrintable(errorText));
            return;
        }
        benchmark::DoNotOptimize(document.rocket().calculatedMass(3));
    }
}
BENCHMARK(openDesignOf200Parts)->Unit(benchmark::kMillisecond);

void changeOneTubeAndRecalculate(benchmark::State &state)
{
    COrvexDoc document;
    QString errorText;
    if (!openDesign(document, errorText)) {
        state.SkipWithError(qPrintable(errorText));
        return;
    }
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

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    registerComponentClasses();
    const QTemporaryDir folder;
    g_designPath = folder.filePath(QStringLiteral("two-hundred-parts.rkt"));
    QString errorText;
    if (!folder.isValid() || !benchdesign::save(g_designPath, errorText)) {
        std::fprintf(stderr, "The design cannot be written: %s\n", qPrintable(errorText));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
