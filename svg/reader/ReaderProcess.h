#pragma once

#include "pictures/PictureRequest.h"

#include <QImage>
#include <QSize>
#include <QtGlobal>

// The picture reader's side of its process: the limits it sets on itself before it reads a byte, the
// request it reads on its input and the reply it writes on its output (PictureWire), and the warnings
// raised meanwhile, which go with the reply.
namespace ReaderProcess {

// The exit status of a start that is not the program's, or of a reader that cannot take its limits.
constexpr int MisusedStatus = 2;

// Ends the process with its parent; false when the parent (of the process id) is gone already.
bool endWithParent(qint64 parent);

// Readies the reader home before its readers are copied from it: every thread allocates from one
// arena (an arena of a thread's own takes 64 MB of address space or more at once, which a reader's
// limit would refuse, and the thread would never run), Qt's pool is given eight threads on small
// stacks, whose stacks a reader's limit allows beside its memory, an allocation that fails ends a
// reader as its memory limit does, and the process's sizes are opened for size().
void prepareHome();

// The sizes of the process, in bytes: its address space and the resident part; -1 unknown.
struct Size
{
    qint64 addressSpace = -1;
    qint64 resident = -1;
};
// The sizes of the home as it is, which a reader copied from it starts with.
Size size();

// The threads the process holds; -1 unknown.
int threadCount();

// Sets the limits on a reader that started with the sizes given: no core file (nor a dump of any
// kind), processorSeconds more of processor time (then SIGXCPU, and SIGKILL a second later),
// memoryBytes more of address space than it started with, and the stacks of Qt's pool's threads
// besides. Under the address sanitizer the process holds the sanitizer's shadow from its start, and
// its allocator hands out small blocks from space it took then: there a watch of the largest resident
// size ends the process past memoryBytes more than it started with, with
// PictureLimit::MemoryExitStatus, which an allocation that fails gives too. False when a limit cannot
// be set.
bool takeLimits(qint64 memoryBytes, int processorSeconds, const Size &start);

// The size of the program's memory the picture goes into (PictureMemory::ReaderHandle).
qint64 pictureMemoryBytes();

// The request of the input, its bytes at most mostBytes, which lie sealed in the program's memory
// (SealedBytes::ReaderHandle) and are read there; false when they are not sealed whole or not the
// count the request names.
bool readRequest(qint64 mostBytes, PictureRequest &request);

// The program's answer to the ask for the bytes of a file an SVG picture's image names (the reader
// opens no file, PictureFile::FileSource): the ask goes out on the output, the answer comes on the
// input, its bytes at most the byte bound of the ask's pixel bound. A refusal when none comes, and
// without an ask for a name longer than the ask carries (PictureWire::askOf).
PictureAnswer askFile(const PictureAsk &ask);

// From now on every warning and critical message is kept for the reply, not written out.
void keepMessages();
// The messages kept.
QVector<PictureMessage> keptMessages();

// A picture of the size and form whose pixels lie in the program's memory (PictureMemory::ReaderHandle),
// where a picture of a form the reply carries (PictureWire::isSentForm) is decoded and left: null for
// any other form, or when the pixels do not fit.
QImage pictureRoom(const QSize &size, QImage::Format format);

// Writes the reply's picture, unless it lies in its room already, into the program's memory
// (PictureMemory::ReaderHandle), then the reply on the output; false when it cannot.
bool writeReply(const PictureReply &reply);

} // namespace ReaderProcess
