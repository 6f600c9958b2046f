/*
 * Defines both logging categories; debug messages stay off until enabled.
 */
#include "view3d/View3DLog.h"

Q_LOGGING_CATEGORY(lcLights, "orvex.view3d.lights", QtInfoMsg)
Q_LOGGING_CATEGORY(lcView3d, "orvex.view3d", QtInfoMsg)
