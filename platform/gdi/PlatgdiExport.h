#pragma once
// Symbols of the GDI stand-in are hidden unless marked.
#define PLATGDI_API __attribute__((visibility("default")))
