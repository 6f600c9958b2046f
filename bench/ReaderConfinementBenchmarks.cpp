// Cost of the picture reader's confinement (svg/reader/ReaderConfinement.h): the reader's start and
// reading of a small picture, as the program has it, by the reader as users get it (Arg 1: a copy of
// its home, which loaded what reading needs once, that confines itself) and by the same reader built
// without its confinement (Arg 0: orvex-pictures-unconfined beside the benchmarks). A PNG of 1 x 1
// (mostly the start) and an SVG picture of one image beside it.
// Goal: the confined reader's processor time (readerCpuMs) no more than 1.1 times the unconfined
// one's. Each iteration reads the file anew: its time of change moves first.

#include "PictureReads.h"
#include "pictures/PictureProcess.h"
#include "svg/PictureFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace picturereads;

constexpr qint64 kBound = qint64(256) * 256;

QTemporaryDir &confinementFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// A PNG of 1 x 1 and an SVG picture naming it, written once; the file of the kind.
QString smallPicture(bool drawing)
{
    const QString png = confinementFolder().filePath(QStringLiteral("dot.png"));
    const QString svg = confinementFolder().filePath(QStringLiteral("dot.svg"));
    if (!QFile::exists(png)) {
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::red);
        dot.save(png, "PNG");
        QFile document(svg);
        if (document.open(QIODevice::WriteOnly))
            document.write("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                           "width=\"16\" height=\"16\"><image width=\"16\" height=\"16\" xlink:href=\"dot.png\"/>"
                           "</svg>\n");
    }
    return drawing ? svg : png;
}

void readConfinedOrNot(benchmark::State &state, bool drawing)
{
    const QString path = smallPicture(drawing);
    PictureProcess::setProgram(state.range(0) == 0
                                   ? QCoreApplication::applicationDirPath() + QStringLiteral("/orvex-pictures-unconfined")
                                   : QString());
    const double startMs = childrenCpuMs();
    readAnewEachIteration(state, path, kBound);
    state.counters["readerCpuMs"] = benchmark::Counter(childrenCpuMs() - startMs, benchmark::Counter::kAvgIterations);
    PictureProcess::setProgram(QString());
}

void readerStartOnePixelPng(benchmark::State &state)
{
    readConfinedOrNot(state, false);
}
BENCHMARK(readerStartOnePixelPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void readerStartSvgWithAnImage(benchmark::State &state)
{
    readConfinedOrNot(state, true);
}
BENCHMARK(readerStartSvgWithAnImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
