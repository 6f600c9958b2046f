#pragma once

#include "pictures/PictureRequest.h"

#include <QImage>
#include <QSize>
#include <QtGlobal>

// The picture reader's side of its process: the limits it sets on itself before it reads a byte, the
// request it reads on its input and the reply it writes on its output (PictureWire), and the warnings
// raised meanwhile, which go with the reply.
namespace ReaderProcess {

// Ends the reader with its parent; false when the parent (of the process id) is gone already.
bool endWithParent(qint64 parent);

// Sets the limits: no core file (nor a dump of any kind), processorSeconds more of processor time (then SIGXCPU, and SIGKILL a
// second later), memoryBytes more of address space than the process holds now, and the stacks of the
// eight threads Qt's pool is given besides; every thread allocates from one arena. Under the address
// sanitizer the process holds the sanitizer's shadow from its start, and its allocator hands out small
// blocks from space it took then: there a watch of the resident size ends the process past memoryBytes
// more than it holds now, with PictureLimit::MemoryExitStatus, which an allocation that fails gives
// too. False when a limit cannot be set.
bool takeLimits(qint64 memoryBytes, int processorSeconds);

// The size of the program's memory the picture goes into (PictureMemory::ReaderHandle).
qint64 pictureMemoryBytes();

// The request of the input, its bytes at most mostBytes.
bool readRequest(qint64 mostBytes, PictureRequest &request);

// The program's answer to the ask for the bytes of a file an SVG picture's image names (the reader
// opens no file, PictureFile::FileSource): the ask goes out on the output, the answer comes on the
// input, its bytes at most the byte bound of the ask's pixel bound. A refusal when none comes.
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
