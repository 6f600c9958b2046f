#pragma once

// Supplies the design model with what this library implements for it: the coefficient server and
// the class of the simulations a design file holds. A program and a test executable call it once
// at start-up. Calling it again changes nothing.
void registerSimulationClasses();
