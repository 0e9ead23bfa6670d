#pragma once
// Symbols of the window system are hidden unless marked.
#define PLATUI_API __attribute__((visibility("default")))
