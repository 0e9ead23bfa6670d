#pragma once
// The statics of the shared static library are the first a module builds and
// the last it destroys: the registration of the delay-load hooks (so that a
// static destroyed after the loader still meets the hook), the timer lock, the
// debug-configuration record's lock, the record itself, then the delay-load
// hook's lock and loader. A module's own ordered statics take numbers above
// these.
#ifndef ORDAN_STATIC_ORDER
#define ORDAN_STATIC_ORDER(n) __attribute__((init_priority(n)))
#endif

#define ORDAN_ORDER_STATIC_LIB_DELAY_LOAD_HOOKS 1000
#define ORDAN_ORDER_STATIC_LIB_TIMER_LOCK 1001
#define ORDAN_ORDER_STATIC_LIB_DEBUG_CONFIGURATION_LOCK 1002
#define ORDAN_ORDER_STATIC_LIB_DEBUG_CONFIGURATION 1003
#define ORDAN_ORDER_STATIC_LIB_DELAY_LOADER 1004
