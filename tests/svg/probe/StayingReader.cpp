// A stand-in for the picture reader (tests/svg/tst_PictureFile.cpp), started as the reader home:
//     orvex-staying-reader --home --parent <process id>
// Each of its readers reads the request, replies whole with a cyan picture of 4 x 4 pixels, and then
// stays, holding its socket open, until it is ended.

#include "svg/reader/HomeService.h"
#include "svg/reader/ReaderProcess.h"

#include <QByteArray>
#include <QColor>

#include <cstring>

#include <unistd.h>

namespace {

qint64 g_parent = -1;

void stayingReader(const HomeWire::Order &order, const ReaderProcess::Size &)
{
    PictureRequest request;
    if (!ReaderProcess::endWithParent(g_parent) || !ReaderProcess::readRequest(order.memoryBytes, request))
        ::_exit(ReaderProcess::MisusedStatus);
    PictureReply reply;
    reply.picture = QImage(4, 4, QImage::Format_ARGB32);
    reply.picture.fill(QColor(Qt::cyan));
    if (!ReaderProcess::writeReply(reply))
        ::_exit(ReaderProcess::MisusedStatus);
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || std::strcmp(argv[1], "--home") != 0 || std::strcmp(argv[2], "--parent") != 0)
        return ReaderProcess::MisusedStatus;
    g_parent = QByteArray(argv[3]).toLongLong();
    HomeService::serve(STDIN_FILENO, &stayingReader);
    ::_exit(0);
}
