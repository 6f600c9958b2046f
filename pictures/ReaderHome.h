#pragma once

#include "pictures/HomeWire.h"
#include "pictures/PictureLimits.h"

#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>

// The program's reader home: the picture reader's program started once, beside the running one
// (--home), which loads what reading needs and then, ordered, starts a reader for one picture as a
// child of the program itself (so the program collects it and sees its usage, as of a program it
// started). Starting a reader so costs a copy of a process that has loaded its libraries, not a
// program's start. The home ends with the program (and with the thread that started it, the system's
// end with a parent being a thread's: the readers' pool's threads stay until the program ends); one
// found ended when a read gives its order is collected and started again for that read; one that ended
// on a read's order, or gave no answer by a read's deadline, is collected and named by that read, and
// the next read starts a new one. The home starts with nothing of the program's environment but what
// it needs to start, and with a stderr, its readers' too, that is a pipe the program drains into its
// log at each order and at the home's end (a write past the pipe's room fails).
namespace ReaderHome {

// Starts a reader under the order's limits with the handles, from the home of the program (started
// first where none runs, or where it was of another program); the reader's process id and a handle of
// its process (a pidfd, which the caller then holds), or -1 and the reason (the limits name a deadline
// passed). The process the home names is taken only as a child of the program, not yet collected, that
// is neither the program nor the home: a home that names another is ended, and the reason says so.
qint64 startReader(const QString &program, const HomeWire::Order &order, const HomeWire::Handles &handles,
                   const PictureLimits &limits, const QDeadlineTimer &deadline, int &process, QString &reason);

// The home's process id while one runs, else -1.
qint64 processId();

// Ends the home and starts none any more: the program ends.
void end();

} // namespace ReaderHome
