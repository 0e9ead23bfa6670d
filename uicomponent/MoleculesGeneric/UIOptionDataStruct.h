#pragma once
// The item data a molecule attaches to each entry of its combo or list box:
// the value the entry stands for, whether it may be chosen, whether a click
// on an image passes it over, and a pointer custom molecules keep there.
#include <cstdint>

struct _UIOptionDataStruct {
  int32_t valueEnum;
  bool enabled;
  bool skipWhenCycling;
  void* data;
};
