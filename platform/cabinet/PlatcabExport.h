#pragma once
// Symbols of the cabinet stand-in are hidden unless marked.
#define PLATCAB_API __attribute__((visibility("default")))
