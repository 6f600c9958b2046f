#pragma once

// The processors the calling thread (and the threads it starts) may run on: its CPU affinity, not
// the machine's count. At least 1.
int usableProcessorCount();
