// A stand-in reader home that starts no reader: it answers each order of the program with the process
// id its answer file names (the program's path with ".answer", its text a number, or "home" for its
// own id), as a home gone wrong would (tests/svg/tst_ReaderConfinement.cpp).

#include "pictures/HomeWire.h"

#include <QByteArray>
#include <QFile>

#include <unistd.h>

namespace {

qint64 answerOfFile()
{
    QFile file(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")) + QStringLiteral(".answer"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = file.readAll().trimmed();
    return text == "home" ? qint64(::getpid()) : text.toLongLong();
}

} // namespace

int main()
{
    const qint64 answer = answerOfFile();
    HomeWire::Order order;
    HomeWire::Handles handles;
    while (HomeWire::receiveOrder(STDIN_FILENO, order, handles)) {
        ::close(handles.socket);
        ::close(handles.memory);
        ::close(handles.bytes);
        if (!HomeWire::sendAnswer(STDOUT_FILENO, answer))
            break;
    }
    return 0;
}
