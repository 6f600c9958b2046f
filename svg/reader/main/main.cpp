// orvex-pictures: the picture reader. Started by the program for one picture (pictures/PictureProcess.h)
// with its limits and the program's process id:
//     orvex-pictures --memory <bytes> --cpu <seconds> --parent <process id>
// it sets the limits on itself, reads the request on its input, loads what reading it needs, confines
// itself (it opens no file from then on: the program reads the files an SVG picture's images name and
// answers its asks), decodes or draws the picture, writes the reply on its output and ends.

#include "svg/PictureFile.h"
#include "svg/reader/PictureReading.h"
#include "svg/reader/ReaderConfinement.h"
#include "svg/reader/ReaderProcess.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

// The exit status of a start that is not the program's.
constexpr int kMisusedStatus = 2;

struct Arguments
{
    qint64 memoryBytes = -1;
    int processorSeconds = -1;
    qint64 parent = -1;
};

bool parse(int argc, char **argv, Arguments &arguments)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        bool ok = false;
        const QByteArray value(argv[i + 1]);
        if (std::strcmp(argv[i], "--memory") == 0)
            arguments.memoryBytes = value.toLongLong(&ok);
        else if (std::strcmp(argv[i], "--cpu") == 0)
            arguments.processorSeconds = value.toInt(&ok);
        else if (std::strcmp(argv[i], "--parent") == 0)
            arguments.parent = value.toLongLong(&ok);
        if (!ok)
            return false;
    }
    return arguments.memoryBytes > 0 && arguments.processorSeconds > 0 && arguments.parent > 0;
}

// The application a picture needs: the fonts of a window system (off screen) for an SVG picture's
// text, nothing but the image decoders for a raster picture.
std::unique_ptr<QCoreApplication> applicationFor(const PictureRequest &request, char *program)
{
    static int argc = 3;
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char *argv[] = {program, platform, offscreen, nullptr};
    if (request.kind == PictureRequest::Kind::Drawing)
        return std::make_unique<QGuiApplication>(argc, argv);
    argc = 1;
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    Arguments arguments;
    if (!parse(argc, argv, arguments) || !ReaderProcess::endWithParent(arguments.parent)
        || !ReaderProcess::takeLimits(arguments.memoryBytes, arguments.processorSeconds))
        return kMisusedStatus;
    PictureRequest request;
    if (!ReaderProcess::readRequest(arguments.memoryBytes, request))
        return kMisusedStatus;
    ReaderProcess::keepMessages();
    const std::unique_ptr<QCoreApplication> application = applicationFor(request, argv[0]);
    // The files an SVG picture's images name come from the program.
    PictureFile::setReader(&PictureReading::read);
    PictureFile::setFileSource(&ReaderProcess::askFile);
    // Built without its confinement for the benchmark that weighs it (bench/CMakeLists.txt) alone.
#ifndef ORVEX_READER_UNCONFINED
    PictureReading::prepare(request);
    if (!ReaderConfinement::confine(ReaderProcess::pictureMemoryBytes()))
        return kMisusedStatus;
#endif
    PictureReply reply = PictureReading::readInto(request, &ReaderProcess::pictureRoom);
    reply.messages = ReaderProcess::keptMessages();
    // The process ends with its reply: the system takes back whatever it holds.
    ::_exit(ReaderProcess::writeReply(reply) ? 0 : kMisusedStatus);
}
