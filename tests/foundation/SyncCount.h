#pragma once

// The calls of fsync and fdatasync this process made, Qt's own included: the test program defines
// both, ahead of the C library, and passes each on to the system.
namespace synccount {

int calls();

} // namespace synccount
