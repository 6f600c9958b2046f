#pragma once

#include "pictures/HomeWire.h"
#include "svg/reader/ReaderProcess.h"

// The reader home's side (pictures/ReaderHome.h): it serves the program's orders one at a time, each
// by a copy of itself, the reader of one picture, made a child of the program, with the order's
// handles where a reader finds them (its socket as input and output, the picture's memory as
// PictureMemory::ReaderHandle, the picture's sealed bytes as SealedBytes::ReaderHandle) and none of the home's, in a process group of its own. The home itself
// reads no picture and holds a single thread, so that each copy is whole.
namespace HomeService {

// What a reader does in the copy: reads one picture under the order's limits (the home's size as it
// was copied given) and ends; it never returns.
using Reader = void (*)(const HomeWire::Order &order, const ReaderProcess::Size &start);

// Serves the orders that come on the control socket until the program is gone, with the process's
// environment emptied first.
void serve(int control, Reader reader);

} // namespace HomeService
