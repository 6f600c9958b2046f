/*
 * Names registerComponentClasses as the set-up step of the test program.
 */
#include "common/TestMain.h"
#include "components/ComponentClasses.h"

ORVEX_TEST_SETUP(registerComponentClasses)
