#pragma once

#include <QtGlobal>

// The picture reader's confinement, taken after its application is made and before it reads the
// request: no new privileges and no capability, no handle past those it holds and its threads' own, no
// file written larger than the picture's memory, and a seccomp filter that lets it read and write the
// handles it holds, manage its memory (with the advices its libraries give), run its threads, signal
// its own process and end. Looking at a file (opening one, its state, a folder) is refused with EPERM,
// so a library that looks for one is told no; any other call (a socket, a process started, a program
// run, a signal to another process) ends the process with SIGSYS, which the program names.
namespace ReaderConfinement {

// Confines the process for good; false when it cannot, and the reader must not read.
bool confine(qint64 pictureMemoryBytes);

// Confines the reader home for good, its readers' filter made first: the calls its readers make, and
// besides those by which it takes the program's orders and makes a reader that confines itself
// (pictures/ReaderHome.h); false when it cannot, and the home must serve no order.
bool confineHome();

} // namespace ReaderConfinement
