#pragma once
// The ordered statics of the shared plug-in code, built after those of the
// shared static library (StaticLibStaticOrder.h) and destroyed before them.
// A module's object tracker comes last, so that its janitor runs while the
// rest of the plug-in code is still there.
#include "StaticLibStaticOrder.h"

#define ORDAN_ORDER_COMPLUGINS_PERFORMANCE_SCOPES 1010
#define ORDAN_ORDER_COMPLUGINS_OBJECT_TRACKER 1020
