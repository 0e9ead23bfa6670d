#pragma once
// The object table's side of clip regions, and the coordinate conversions
// the clip calls share with paths. Callers hold the object table's lock.
#include "GdiObjectTable.h"

// True when ho was a region (it is gone).
bool GdiDeleteRegion(HGDIOBJ ho);
// A point through the context's world transform and mapping, and back.
void GdiLogicalToDevicePoint(const GdiObjectTable::DeviceContext& krContext, double dX, double dY,
                             double& rdX, double& rdY);
void GdiDeviceToLogicalPoint(const GdiObjectTable::DeviceContext& krContext, double dX, double dY,
                             double& rdX, double& rdY);
