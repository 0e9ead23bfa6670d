#pragma once
// Symbols of the core-driver stand-in are hidden unless marked.
#define PLATCOREDRV_API __attribute__((visibility("default")))
