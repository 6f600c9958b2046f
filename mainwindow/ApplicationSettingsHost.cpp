/*
 * Defines the destructors of both interfaces out of line.
 */
#include "mainwindow/ApplicationSettingsHost.h"

SimulationColumnSet::~SimulationColumnSet() = default;

ApplicationSettingsHost::~ApplicationSettingsHost() = default;
