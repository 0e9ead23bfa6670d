#pragma once
// The ordered statics of the shared plug-in code, built after those of the
// shared static library (StaticLibStaticOrder.h) and destroyed before them.
// A module's object tracker comes last, so that its janitor runs while the
// rest of the plug-in code is still there.
#include "StaticLibStaticOrder.h"

#define ORDAN_ORDER_COMPLUGINS_PERFORMANCE_SCOPES 1010
// The workflow modules a plug-in loaded stay until the rest of its code is
// gone, the module keeper's worker (whose end is waited for) among it.
#define ORDAN_ORDER_COMPLUGINS_WORKFLOW_MODULES 1015
#define ORDAN_ORDER_COMPLUGINS_OBJECT_TRACKER 1020
