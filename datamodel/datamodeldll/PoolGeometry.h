#pragma once
// The shape of one fixed-block memory pool of the model's per-thread
// storage: its name in diagnostics, the size of its objects and how many
// objects each refill adds.
#include "PlatformTypes.h"

struct PoolGeometry {
  LPCWSTR pszName;
  SIZE_T sizeOfObject;
  SIZE_T objectsPerRefill;
};
