#pragma once

#include "pictures/PictureRequest.h"

#include <QString>

// The picture reader: a program beside the running one (orvex-pictures) that reads one picture in a
// process of its own and ends. It is started for each request under the limits of the request's
// pixel bound and byte count (PictureLimit::of), which it sets on itself before it reads a byte of the
// request; the program waits for its reply until the deadline and then ends it. The reply carries at
// most maxPixels pixels, which the reader writes into memory it shares with the program
// (PictureMemory). A reader that passed a limit, stopped or sent no reply gives a null picture with
// the reason, the limit named; nothing of it is left behind (no process, file, handle or memory).
namespace PictureProcess {

// The name of the reader's program.
constexpr const char *ProgramName = "orvex-pictures";

// The picture the reader makes of the request.
PictureReply read(const PictureRequest &request);

// The reader's program beside the running one.
QString programPath();

} // namespace PictureProcess
