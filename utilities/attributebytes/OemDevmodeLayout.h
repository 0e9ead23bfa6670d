#pragma once
// The layout of this driver family's private DEVMODE part, plain so that the
// plug-ins' devmode mapping that writes it and the filter library that finds
// it in a print ticket's snapshot share one definition.
//
// Little-endian: 0 size 5956, 4 signature "ODM1" (first character in the
// most significant byte), 8 version 1, 12 the word 5900 (bytes 56 to the
// end), 56 CRC-32 of bytes 60-5955, 60 item count, 62 the items.
#include "PlatformTypes.h"

// The private part where it lies in a DEVMODE, as bytes only: it may start at
// any address.
struct OEMDEV {
  BYTE m_abBytes[5956];
};

namespace OemDevmodeLayout {

constexpr DWORD kdwSize = sizeof(OEMDEV);
constexpr DWORD kdwSignature = 0x4F444D31;  // "ODM1"
constexpr DWORD kdwVersion = 1;
constexpr DWORD kdwPropertyBagAreaSize = 5900;
// Where the core drivers keep the 16-bit offset of the part from the start of
// the driver-extra area: a PostScript core driver at byte 114, a GPD one at
// byte 8; tried in that order.
constexpr DWORD kdwPostScriptOffsetWord = 114;
constexpr DWORD kdwGpdOffsetWord = 8;

inline WORD ReadWord(const BYTE* kpb) { return static_cast<WORD>(kpb[0] | kpb[1] << 8); }

inline DWORD ReadDword(const BYTE* kpb) {
  return static_cast<DWORD>(kpb[0]) | static_cast<DWORD>(kpb[1]) << 8 | static_cast<DWORD>(kpb[2]) << 16 |
         static_cast<DWORD>(kpb[3]) << 24;
}

// The part at the offset when all of it lies in the area and it begins with
// the size and the signature; no byte of it is read before that is known.
inline OEMDEV* PartAt(BYTE* pbDriverExtra, DWORD dwDriverExtra, DWORD dwOffset) {
  if (dwOffset == 0 || dwDriverExtra < kdwSize || dwOffset > dwDriverExtra - kdwSize) return nullptr;
  BYTE* pbPart = pbDriverExtra + dwOffset;
  if (ReadDword(pbPart) != kdwSize || ReadDword(pbPart + 4) != kdwSignature) return nullptr;
  return reinterpret_cast<OEMDEV*>(pbPart);
}

// The first part found through the two offset words, or null.
inline OEMDEV* FindInDriverExtra(BYTE* pbDriverExtra, DWORD dwDriverExtra) {
  if (dwDriverExtra > kdwPostScriptOffsetWord + 2) {
    if (OEMDEV* pOemDm =
            PartAt(pbDriverExtra, dwDriverExtra, ReadWord(pbDriverExtra + kdwPostScriptOffsetWord)))
      return pOemDm;
  }
  if (dwDriverExtra > kdwGpdOffsetWord + 2)
    return PartAt(pbDriverExtra, dwDriverExtra, ReadWord(pbDriverExtra + kdwGpdOffsetWord));
  return nullptr;
}

}  // namespace OemDevmodeLayout
