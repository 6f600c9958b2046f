// orvex-pictures: the picture reader. Started once by the program as its reader home
// (pictures/ReaderHome.h), with the program's process id:
//     orvex-pictures --home --parent <process id>
// it loads what reading needs from files (the offscreen platform, every decoder, the default font),
// confines itself, and then, for each order of the program on its input, makes a copy of itself, a
// child of the program, that reads one picture: it sets the order's limits on itself, confines itself
// further (it opens no file: the program reads the files an SVG picture's images name and answers its
// asks), reads the request on its input, decodes or draws the picture, writes the reply on its output
// and ends. The home ends when the program is gone.

#include "svg/PictureFile.h"
#include "svg/reader/HomeService.h"
#include "svg/reader/PictureReading.h"
#include "svg/reader/ReaderConfinement.h"
#include "svg/reader/ReaderProcess.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstring>

#include <unistd.h>

namespace {

// The program's process id.
qint64 g_parent = -1;

bool parse(int argc, char **argv)
{
    if (argc != 4 || std::strcmp(argv[1], "--home") != 0 || std::strcmp(argv[2], "--parent") != 0)
        return false;
    bool ok = false;
    g_parent = QByteArray(argv[3]).toLongLong(&ok);
    return ok && g_parent > 0;
}

// A copy of the home, for one picture.
void readOnePicture(const HomeWire::Order &order, const ReaderProcess::Size &start)
{
    if (!ReaderProcess::endWithParent(g_parent)
        || !ReaderProcess::takeLimits(order.memoryBytes, int(order.processorSeconds), start))
        return;
    ReaderProcess::keepMessages();
    // Built without its confinement for the benchmark that weighs it (bench/CMakeLists.txt) alone.
#ifndef ORVEX_READER_UNCONFINED
    if (!ReaderConfinement::confine(ReaderProcess::pictureMemoryBytes()))
        return;
#endif
    PictureRequest request;
    if (!ReaderProcess::readRequest(order.memoryBytes, request))
        return;
    PictureReply reply = PictureReading::readInto(request, &ReaderProcess::pictureRoom);
    reply.messages = ReaderProcess::keptMessages();
    // The process ends with its reply: the system takes back whatever it holds.
    ::_exit(ReaderProcess::writeReply(reply) ? 0 : ReaderProcess::MisusedStatus);
}

} // namespace

int main(int argc, char **argv)
{
    if (!parse(argc, argv) || !ReaderProcess::endWithParent(g_parent))
        return ReaderProcess::MisusedStatus;
    ReaderProcess::prepareHome();
    // The fonts of a window system (off screen) for an SVG picture's text.
    static int applicationArgc = 3;
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char *applicationArgv[] = {argv[0], platform, offscreen, nullptr};
    QGuiApplication application(applicationArgc, applicationArgv);
    // The files an SVG picture's images name come from the program.
    PictureFile::setReader(&PictureReading::read);
    PictureFile::setFileSource(&ReaderProcess::askFile);
    PictureReading::prepare();
    // A copy of the home holds only the thread that made it.
    if (ReaderProcess::threadCount() != 1)
        return ReaderProcess::MisusedStatus;
#ifndef ORVEX_READER_UNCONFINED
    if (!ReaderConfinement::confineHome())
        return ReaderProcess::MisusedStatus;
#endif
    HomeService::serve(STDIN_FILENO, &readOnePicture);
    return 0;
}
