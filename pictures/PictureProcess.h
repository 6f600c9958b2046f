#pragma once

#include "pictures/PictureLimits.h"
#include "pictures/PictureRequest.h"

#include <QString>

// The picture reader: a program beside the running one (orvex-pictures) that reads one picture in a
// process of its own and ends. A reader is started for each request, by the reader home
// (pictures/ReaderHome.h) as a child of the program, under the limits of the request's pixel bound and
// byte count (PictureLimit::of), which it sets on itself before it reads a byte of the request; the
// program waits for its reply until the deadline and then ends it. The reply carries at
// most maxPixels pixels, which the reader writes into memory it shares with the program
// (PictureMemory). A reader that passed a limit, stopped or sent no reply gives a null picture with
// the reason: the limit it reached (the processor time only where the reader's own usage reached it),
// or what else ended it (a deadline passed, an end from outside, a start or memory that failed), which
// the reply does not count as the picture's (PictureReply::lasting). Nothing of it is left behind (no
// process, file, handle or memory).
namespace PictureProcess {

// The name of the reader's program.
constexpr const char *ProgramName = "orvex-pictures";

// The picture the reader makes of the request, under the limits of its bound and bytes.
PictureReply read(const PictureRequest &request);
// The same under the limits given.
PictureReply read(const PictureRequest &request, const PictureLimits &limits);

// The readers the calling thread starts from now on work that much nicer than the reader home (0: as
// nice as the home): a thread that reads in the background so leaves the processors to the window.
void setReadersNicer(int niceness);

// The reader's program beside the running one, which runs as the reader home.
QString programPath();

// The program started as the reader home from now on: another than the one beside the running program
// (the reader as users get it beside a test program built with the sanitizers, or one that cannot be
// started); empty for the one beside it. A home of another program is ended at the next read.
void setProgram(const QString &path);

// Called with the process id of each reader once it has started, before it is given the request (the
// tests stop or end it there); null for none.
using StartWatch = void (*)(qint64 processId);
void setStartWatch(StartWatch watch);

// Called instead of each signal the program would send a reader, with the reader's process id and the
// signal (the tests record them); null to send them.
using SignalSeam = void (*)(qint64 processId, int signal);
void setSignalSeam(SignalSeam seam);

// The process id of the reader home while one runs, else -1.
qint64 homeProcessId();

// Ends every reader that runs and the reader home, and starts none any more: the program ends. The reads they served end
// at once, refused.
void endReaders();

} // namespace PictureProcess
