#pragma once

#include <QLoggingCategory>

// Debug lines of the lights of the 3-D views (added, removed, deleted); they reach the log at level
// Trace when the category is enabled.
Q_DECLARE_LOGGING_CATEGORY(lcLights)
// Parts the 3-D views could not build or texture as asked.
Q_DECLARE_LOGGING_CATEGORY(lcView3d)
