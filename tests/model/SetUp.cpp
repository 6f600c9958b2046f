#include "common/TestMain.h"
#include "components/ComponentClasses.h"

// The designs these tests build and read hold components.
ORVEX_TEST_SETUP(registerComponentClasses)
