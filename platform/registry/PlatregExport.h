#pragma once
// Symbols of the registry stand-in are hidden unless marked.
#define PLATREG_API __attribute__((visibility("default")))
