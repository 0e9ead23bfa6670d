#pragma once
// A DEVMODE of the GPD (or the given) core driver with the driver's empty
// private part, as the caller's and the user's default ones start.
#include <cstddef>
#include <utility>

#include "CoreDriverDevmode.h"
#include "XDevmode.h"

namespace ticketprinter {

inline CoreDriverDevmode DevmodeWithPrivatePart(WORD cbCorePart = 572, CoreDriverKind eKind = CoreDriverKind::Gpd) {
  CoreDriverDevmode oDm(eKind, cbCorePart, WORD(XDevmode::kdwOemDevmodeSize));
  BYTE* pPart = oDm.CorePart() + cbCorePart;
  for (const auto& [kofs, kdw] : {std::pair<size_t, DWORD>{0, XDevmode::kdwOemDevmodeSize},
                                  {4, XDevmode::kdwOemDevmodeSignature},
                                  {8, XDevmode::kdwOemDevmodeVersion},
                                  {12, XDevmode::kdwPropertyBagAreaSize}}) {
    for (size_t i = 0; i < 4; ++i) pPart[kofs + i] = BYTE(kdw >> (8 * i));
  }
  return oDm;
}

}  // namespace ticketprinter
