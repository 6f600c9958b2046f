/*
 * Gives the lights their own logging category; debug messages stay off unless enabled.
 */
#include "view3d/LightLog.h"

Q_LOGGING_CATEGORY(lcLights, "orvex.view3d.lights", QtInfoMsg)
