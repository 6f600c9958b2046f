#pragma once

#include <QDeadlineTimer>

// Waits until the handle is ready for the events (poll's) or the deadline passes; false at the
// deadline or on an error of the wait.
bool awaitHandle(int handle, short events, const QDeadlineTimer &deadline);
