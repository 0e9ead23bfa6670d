// The private-part callbacks of the core drivers' DevMode call.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Devmode.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PrintOemUI.h"
#include "XDevmode.h"

namespace {

constexpr DWORD kdwDmIcmMethodDevice = 4;
constexpr SHORT ksDmPaperLetter = 1;
constexpr SHORT ksDmPaperA4 = 9;

// Putting the value together byte by byte fixes the order as little-endian and allows any
// alignment: the signature bytes 31 4D 44 4F read as 0x4F444D31.
DWORD OemCallbackReadDword(const BYTE* kpb) {
  return DWORD(kpb[0]) | DWORD(kpb[1]) << 8 | DWORD(kpb[2]) << 16 | DWORD(kpb[3]) << 24;
}

void OemCallbackWriteDword(BYTE* pb, DWORD dw) {
  for (int i = 0; i < 4; ++i) pb[i] = static_cast<BYTE>(dw >> (8 * i));
}

// Writes the first 16 bytes and nothing else, so the stored CRC at byte 56 and the items behind it
// stay as the caller left them.
void StampOemHeader(BYTE* pbPart) {
  OemCallbackWriteDword(pbPart, XDevmode::kdwOemDevmodeSize);
  OemCallbackWriteDword(pbPart + 4, XDevmode::kdwOemDevmodeSignature);
  OemCallbackWriteDword(pbPart + 8, XDevmode::kdwOemDevmodeVersion);
  OemCallbackWriteDword(pbPart + 12, XDevmode::kdwPropertyBagAreaSize);
}

// Also reached with a null block, so the pointer's value is traced and never followed. The last
// error is set after the trace, so that nothing the trace does can replace it before the return.
HRESULT RefuseDevModeCall(DWORD dwMode, const OEMDMPARAM* kpOemDMParam) {
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"DevMode() dwMode = %s, pOemDMParam = %#lx, ERROR_INVALID_PARAMETER.",
              OrdanUtilities::DevmodeModeString(dwMode), reinterpret_cast<ULONG_PTR>(kpOemDMParam));
  SetLastError(ERROR_INVALID_PARAMETER);
  return E_FAIL;
}

// Whether the part lies inside the public DEVMODE's bytes with a size
// word that claims more than those bytes hold after it. A part elsewhere
// cannot be bounded by it.
bool OemPartRunsPastDevmode(const DEVMODEW* kpPublicDM, const OEMDEV* kpPart) {
  // Without a DEVMODE or with dmSize 0 there is no end to measure against, so the part passes here
  // and ConvertOEMDevmode limits the copy by itself.
  if (kpPublicDM == nullptr || kpPublicDM->dmSize == 0) return false;
  const auto kuiBegin = reinterpret_cast<uintptr_t>(kpPublicDM);
  const uintptr_t kuiEnd = kuiBegin + kpPublicDM->dmSize + kpPublicDM->dmDriverExtra;
  const auto kuiPart = reinterpret_cast<uintptr_t>(kpPart);
  if (kuiPart < kuiBegin || kuiPart >= kuiEnd) return false;
  // The header (size, signature, version) must lie inside before it is read.
  constexpr uintptr_t kcbOemHeader = 12;
  // The range check above has put the part before the end, so the unsigned subtraction cannot
  // wrap.
  if (kuiEnd - kuiPart < kcbOemHeader) return true;
  // With 5000 bytes left, a size word of 5956 runs past the end and one of 5000 just fits.
  return OemCallbackReadDword(kpPart->m_abBytes) > kuiEnd - kuiPart;
}

}  // namespace

bool XDevmode::IsLetterPaperCountry() { return OperatingSystem().UseEnglishPaperSizes(); }

void XDevmode::SetLocaleDefaultPaper(DEVMODEW* pPublicDevmode) {
  const bool kfLetter = IsLetterPaperCountry();
  pPublicDevmode->dmPaperSize = kfLetter ? ksDmPaperLetter : ksDmPaperA4;
  // Lengths are in tenths of a millimetre: 2794 by 2159 is 11 by 8.5 inches.
  pPublicDevmode->dmPaperLength = kfLetter ? 2794 : 2970;
  pPublicDevmode->dmPaperWidth = kfLetter ? 2159 : 2100;
  const char16_t* kpszForm = kfLetter ? u"Letter" : u"A4";
  std::memset(pPublicDevmode->dmFormName, 0, sizeof(pPublicDevmode->dmFormName));
  // The field was zeroed first, so no rest of a longer old name stays behind the new one and the
  // name is always terminated.
  for (size_t i = 0; kpszForm[i] != 0 && i + 1 < CCHFORMNAME; ++i) pPublicDevmode->dmFormName[i] = kpszForm[i];
  // Length, width and form name hold matching values, but with their bits off a reader of dmFields
  // goes by dmPaperSize alone. The bits of other settings are kept.
  pPublicDevmode->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
  pPublicDevmode->dmFields |= DM_PAPERSIZE;
}

HRESULT XDevmode::handleSizeOrDefaultOEMDevMode(DWORD dwMode, OEMDMPARAM* pOemDMParam) {
  if (pOemDMParam == nullptr || (dwMode != OEMDM_SIZE && dwMode != OEMDM_DEFAULT))
    return RefuseDevModeCall(dwMode, pOemDMParam);
  // Answered before pOEMDMOut is looked at, so a size query needs no output part.
  if (dwMode == OEMDM_SIZE) {
    pOemDMParam->cbBufSize = kdwOemDevmodeSize;
    return S_OK;
  }
  // Comes before the public fields are touched: when a null output throws, pPublicDMIn is still
  // unchanged.
  ClearOemDevmode(static_cast<OEMDEV*>(pOemDMParam->pOEMDMOut));
  if (pOemDMParam->pPublicDMIn != nullptr) {
    SetLocaleDefaultPaper(pOemDMParam->pPublicDMIn);
    pOemDMParam->pPublicDMIn->dmICMMethod = kdwDmIcmMethodDevice;
  }
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"pOEMDevOut after setting default values:");
  return S_OK;
}

HRESULT XDevmode::handleOEMDevMode(DWORD dwMode, OEMDMPARAM* pOemDMParam) {
  if (pOemDMParam == nullptr || (dwMode != OEMDM_CONVERT && dwMode != OEMDM_MERGE))
    return RefuseDevModeCall(dwMode, pOemDMParam);
  auto* pOut = static_cast<OEMDEV*>(pOemDMParam->pOEMDMOut);
  const auto* kpIn = static_cast<const OEMDEV*>(pOemDMParam->pOEMDMIn);
  // Both pointers are tested first because the size check reads the incoming part and the refusal
  // writes the output. A null one goes on to ConvertOEMDevmode, whose false is not passed on.
  if (kpIn != nullptr && pOut != nullptr && OemPartRunsPastDevmode(pOemDMParam->pPublicDMIn, kpIn)) {
    // Its size would take the copy past the incoming DEVMODE's bytes.
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"Private OEM Devmode size %u runs past the incoming DEVMODE, pOEMDMIn ignored.",
                OemCallbackReadDword(kpIn->m_abBytes));
    ClearOemDevmode(pOut);
  } else {
    ConvertOEMDevmode(kpIn, pOut);
  }
  if (dwMode == OEMDM_MERGE && pOut != nullptr) StampOemHeader(pOut->m_abBytes);
  return S_OK;
}

bool XDevmode::ConvertOEMDevmode(const OEMDEV* pOemDmIn, OEMDEV* pOemDmOut) {
  if (pOemDmIn == nullptr || pOemDmOut == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"ConvertOEMDevmode() invalid parameters.");
    return false;
  }
  const DWORD kdwSignatureIn = OemCallbackReadDword(pOemDmIn->m_abBytes + 4);
  // The output's own signature decides what counts as foreign, so the output must carry its header
  // before the call. A good input against a zeroed output ends as a cleared part.
  if (kdwSignatureIn != OemCallbackReadDword(pOemDmOut->m_abBytes + 4)) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"Unknown DEVMODE signature %X, pOEMDMIn ignored.", kdwSignatureIn);
    ClearOemDevmode(pOemDmOut);
    return true;
  }
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"Converting private OEM Devmode. pOEMDevIn:");
  // Read before the output is cleared: the two may be one part.
  const DWORD kcbCopy = std::min<DWORD>(kdwOemDevmodeSize, OemCallbackReadDword(pOemDmIn->m_abBytes));
  // For an input size of 4000, bytes 0-3999 are copied over the cleared output and the rest stays
  // zero; a size of 8000 is cut to 5956. When input and output are one part, clearing would
  // destroy the data, so just the tail, here 1956 bytes, is zeroed.
  if (pOemDmIn != pOemDmOut) {
    ClearOemDevmode(pOemDmOut);
    std::memmove(pOemDmOut->m_abBytes, pOemDmIn->m_abBytes, kcbCopy);
  } else if (kcbCopy < kdwOemDevmodeSize) {
    std::memset(pOemDmOut->m_abBytes + kcbCopy, 0, kdwOemDevmodeSize - kcbCopy);
  }
  // The copy brought the input's own size word along, for instance 4000; the output must again
  // name the full 5956 bytes.
  StampOemHeader(pOemDmOut->m_abBytes);
  return true;
}
