#pragma once

#include <functional>

// Makes ox6dof_Controller the flight engine of every simulation, flying with a FlightOutputRecorder
// that perturbs its flights from the program's shared generator and writes its output files.
// minimumStableVelocityMs gives the application's safe speed off the launch guide
// ("MinStableVelocity") each time a simulation is bound; without it the engines take 13.411 m/s.
void registerFlightEngine(std::function<double()> minimumStableVelocityMs = {});

// The safe speed off the launch guide that a binding takes now (m/s).
double minimumStableVelocityMs();
