// Speed of the pictures of files, which the picture reader decodes in a process of its own
// (pictures/PictureProcess.h): a 4096 x 4096 PNG read, and the starter design's 3-D scene built with
// that picture as the texture of one part. Each runs with the picture decoded in this process, as the
// program did before (Arg 0: the reader's own reading, PictureReading), and through the reader (Arg 1).
// A PNG of 1 x 1 through the reader costs one start of it. Goal: through the reader no more than 1.2
// times the reading in this process plus one start. Each iteration reads the file anew: its time of
// change moves first, so that no kept picture serves. The counter readerCpuMs gives the processor
// time of the readers the iteration started (their own work, which the column CPU leaves out).

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanTexture.h"
#include "model/COrvexDoc.h"
#include "model/CRocketPart.h"
#include "pictures/PictureProcess.h"
#include "svg/PictureFile.h"
#include "svg/reader/PictureReading.h"
#include "view3d/RktConsRender.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

constexpr int kSide = 4096;
constexpr qint64 kBound = qint64(kSide) * kSide;

// A picture of some detail in every row, as a texture of a photograph's size has.
QImage detailedPicture(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, ((x * 7) ^ (y * 13)) & 0xFF);
    }
    return picture;
}

// The folder of the run's files.
QTemporaryDir &runFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The PNG of the side in the run's folder, written once.
QString pictureFile(int side)
{
    const QString path = runFolder().filePath(QStringLiteral("texture-%1.png").arg(side));
    if (!QFile::exists(path))
        detailedPicture(side).save(path, "PNG");
    return path;
}

// Moves the file's time of change, so that it is read anew.
void touch(const QString &path)
{
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0);
}

// Processor time of the ended child processes, in milliseconds.
double childrenCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &time) { return double(time.tv_sec) * 1000.0 + double(time.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The processor time of the readers started while the state ran, an average per iteration.
void countReaderCpu(benchmark::State &state, double startMs)
{
    state.counters["readerCpuMs"] = benchmark::Counter(childrenCpuMs() - startMs, benchmark::Counter::kAvgIterations);
}

// The reader of the benchmark's argument: in this process (0) or the picture reader's (1).
void useReader(const benchmark::State &state)
{
    PictureFile::setReader(state.range(0) == 0 ? &PictureReading::read : &PictureProcess::read);
}

void readPicture(benchmark::State &state, int side)
{
    const QString path = pictureFile(side);
    useReader(state);
    const double startMs = childrenCpuMs();
    for (auto _ : state) {
        state.PauseTiming();
        touch(path);
        state.ResumeTiming();
        QString reason;
        const QImage picture = readPictureFile(path, kBound, reason);
        if (picture.isNull()) {
            state.SkipWithError(qPrintable(reason));
            break;
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
    countReaderCpu(state, startMs);
    PictureFile::setReader(&PictureProcess::read);
}

void readLargePng(benchmark::State &state)
{
    readPicture(state, kSide);
}
BENCHMARK(readLargePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void readOnePixelPng(benchmark::State &state)
{
    readPicture(state, 1);
}
BENCHMARK(readOnePixelPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The starter design's 3-D scene with the 4096 x 4096 PNG, beside the design, on its first body tube.
void starterSceneWithOneTexture(benchmark::State &state)
{
    COrvexGlobal global;
    global.setOption(OrvexOption::EnableTexture, true);
    const QString path = pictureFile(kSide);
    const QString design = runFolder().filePath(QStringLiteral("starter.rkt"));
    QFile::copy(QStringLiteral(ORVEX_EXAMPLE_DESIGNS "/starter_single_stage.rkt"), design);
    COrvexDoc document;
    QString errorText;
    if (document.openFile(design, errorText) != QzanResult::Ok) {
        state.SkipWithError(qPrintable(errorText));
        return;
    }
    CRocketPart *textured = nullptr;
    for (CRocketPart *part : document.rocket().stage3Parts()) {
        if (!textured && part->partType() == PartType::BodyTube)
            textured = part;
    }
    if (!textured) {
        state.SkipWithError("The starter design has no body tube.");
        return;
    }
    QzanTexture texture;
    texture.setFile(QFileInfo(path).fileName());
    textured->setTexture(texture);
    useReader(state);
    const double startMs = childrenCpuMs();
    int drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        touch(path);
        state.ResumeTiming();
        RktConsRender scene;
        scene.setRocket(&document.rocket());
        scene.regenerateScene(false);
        drawn = scene.drawnPartCount();
    }
    countReaderCpu(state, startMs);
    PictureFile::setReader(&PictureProcess::read);
    state.counters["drawn"] = drawn;
}
BENCHMARK(starterSceneWithOneTexture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
