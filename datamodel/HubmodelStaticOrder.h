#pragma once
// The model library's ordered statics: the shared static library's come
// first (StaticLibStaticOrder.h), then the per-thread storage's lock, list
// and slot, then the constraint keywords; the entry point runs once all of
// them exist. A lower number is built earlier and destroyed later.
#include "StaticLibStaticOrder.h"

#define ORDAN_ORDER_CORE_ALLOCATED_OBJECTS_LOCK 1101
#define ORDAN_ORDER_CORE_ALLOCATED_OBJECTS 1102
#define ORDAN_ORDER_CORE_TLS_DATA 1103
#define ORDAN_ORDER_CONSTRAINT_KEYWORDS 1110
#define ORDAN_ORDER_HUBMODEL_LIBRARY_ENTRY 60000
