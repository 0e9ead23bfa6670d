#pragma once
// Symbols of the platform stand-in libraries are hidden unless marked.
#define PLATCORE_API __attribute__((visibility("default")))
