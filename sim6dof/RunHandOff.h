#pragma once

#include <functional>

// Runs the work on a worker thread of its own while the calling thread waits in a local event loop
// (its windows draw and answer); returns once the work has ended.
void runWhileEventsFlow(const std::function<void()> &work);
