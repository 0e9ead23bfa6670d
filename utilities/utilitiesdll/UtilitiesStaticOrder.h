#pragma once
// The library's statics that others depend on are built in a fixed order
// across its source files: a lower number is built earlier and destroyed
// later, and statics without an order are built after all of these. The
// order follows the library's load order: the context name tables, the pool
// manager (so that every pool, the per-thread storage's among them, hands its
// blocks back before the manager goes), the per-thread storage, then the
// debug-message facility.
#define ORDAN_STATIC_ORDER(n) __attribute__((init_priority(n)))

#define ORDAN_ORDER_CONTEXT_NAME_TABLES 1050
#define ORDAN_ORDER_MEMORY_POOL_MANAGER 1100
#define ORDAN_ORDER_PER_THREAD_STORAGE 1200
#define ORDAN_ORDER_DEBUG_MESSAGE_FACILITY 1300
// The library's entry: process attach once the ordered statics exist,
// process detach before any of them goes.
#define ORDAN_ORDER_LIBRARY_ENTRY 60000
