#pragma once
// The relay's debug messages: its category mask, and the method named in
// each message (the message site's own function name is written as well).
#include "OrdanDebugMsg.h"

#define RELAY_DEBUG_MSG(method, ...) X_DEBUG_MSG(DebugMessageCategories(0x4000000000000008ull), __VA_ARGS__)
