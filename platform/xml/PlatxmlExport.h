#pragma once
// Symbols of the XML stand-in are hidden unless marked.
#define PLATXML_API __attribute__((visibility("default")))
