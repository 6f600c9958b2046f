#pragma once

// Adds every component class of this library to the part factory's table; a program and a test
// executable call it once at start-up, before any design is built or read. Calling it again
// changes nothing.
void registerComponentClasses();
