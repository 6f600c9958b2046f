/*
 * Holds the host interface's destructor, defined once, out of line.
 */
#include "design/CRocketDesignHost.h"

CRocketDesignHost::~CRocketDesignHost() = default;
