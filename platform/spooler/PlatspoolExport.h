#pragma once
// Symbols of the spooler stand-in are hidden unless marked.
#define PLATSPOOL_API __attribute__((visibility("default")))
