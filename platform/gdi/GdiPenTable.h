#pragma once
// The object table's side of pens and brushes: selection, deletion and the
// painting of a path. Callers hold the object table's lock.
#include "GdiObjectTable.h"

// True when h is a pen or brush; then rhPrevious is the one it replaced.
bool GdiSelectPenOrBrush(GdiObjectTable::DeviceContext& rContext, HGDIOBJ h, HGDIOBJ& rhPrevious);
// True when ho was a pen or brush (it is gone).
bool GdiDeletePenOrBrush(HGDIOBJ ho);
// The record of a path painted by kind (1 stroke, 2 fill, 3 both) with the
// context's pen and brush; memory and window contexts are painted too.
GdiPathRecord GdiPaintPath(GdiObjectTable::DeviceContext& rContext, int iKind);
