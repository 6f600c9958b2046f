/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "view3d/View3DHost.h"

View3DHost::~View3DHost() = default;
