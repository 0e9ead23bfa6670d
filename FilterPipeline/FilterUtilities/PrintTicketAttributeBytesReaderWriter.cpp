#include "PrintTicketAttributeBytesReaderWriter.h"

#include "Devmode.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "XDevmode.h"

namespace {

// Where the core drivers keep the offset of the part behind their own data:
// a PostScript core driver at byte 114 of the driver-extra area, a GPD one at
// byte 8.
constexpr DWORD kdwPostScriptOffsetWord = 114;
constexpr DWORD kdwGpdOffsetWord = 8;

WORD OemDevmodeReadWord(const BYTE* pb) { return static_cast<WORD>(pb[0] | pb[1] << 8); }

DWORD OemDevmodeReadDword(const BYTE* pb) {
  return static_cast<DWORD>(pb[0]) | static_cast<DWORD>(pb[1]) << 8 | static_cast<DWORD>(pb[2]) << 16 |
         static_cast<DWORD>(pb[3]) << 24;
}

// The part at the offset, when the whole of it lies in the area and it
// begins with the size and signature; no byte is read before that is known.
OEMDEV* OemDevmodeCandidate(BYTE* pbDriverExtra, DWORD dwDriverExtra, DWORD dwOffset) {
  if (dwOffset == 0 || dwOffset + XDevmode::kdwOemDevmodeSize > dwDriverExtra) return nullptr;
  BYTE* pbPart = pbDriverExtra + dwOffset;
  if (OemDevmodeReadDword(pbPart + 4) != XDevmode::kdwOemDevmodeSignature) return nullptr;
  if (OemDevmodeReadDword(pbPart) != XDevmode::kdwOemDevmodeSize) return nullptr;
  return reinterpret_cast<OEMDEV*>(pbPart);
}

}  // namespace

OEMDEV* PrintTicketAttributeBytesReaderWriter::GetOemDevmodeFromDevmode(DEVMODEW* pPublicDevmode) {
  if (pPublicDevmode == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer,
            u"GetOemDevmodeFromDevmode():  Invalid argument, NULL Pointer to Devmode.");
  BYTE* pbDriverExtra = reinterpret_cast<BYTE*>(pPublicDevmode) + pPublicDevmode->dmSize;
  const DWORD kdwDriverExtra = pPublicDevmode->dmDriverExtra;
  if (kdwDriverExtra > kdwPostScriptOffsetWord + 2) {
    if (OEMDEV* pOemDm = OemDevmodeCandidate(pbDriverExtra, kdwDriverExtra, OemDevmodeReadWord(pbDriverExtra + kdwPostScriptOffsetWord)))
      return pOemDm;
  }
  if (kdwDriverExtra > kdwGpdOffsetWord + 2)
    return OemDevmodeCandidate(pbDriverExtra, kdwDriverExtra, OemDevmodeReadWord(pbDriverExtra + kdwGpdOffsetWord));
  return nullptr;
}
