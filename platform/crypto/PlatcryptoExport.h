#pragma once
// Symbols of the crypto stand-in are hidden unless marked.
#define PLATCRYPTO_API __attribute__((visibility("default")))
