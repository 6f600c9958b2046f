#pragma once

// Supplies the design model with what this library implements for it (the coefficient server);
// a program and a test executable call it once at start-up. Calling it again changes nothing.
void registerSimulationClasses();
