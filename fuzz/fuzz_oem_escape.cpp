// Any bytes as the input of the PostScript plug-in's escape hook, mostly as
// POSTSCRIPT_INJECTION data (header count, point and page as given, then the
// text) at the set-up points, with the first byte picking the escape and the
// pass-through flag. The input sits in a buffer of exactly its size, so the
// sanitizers see any read past it. Beyond "no crash": an unanswered escape
// reaches the core driver with its arguments unchanged, a recorded page
// size belongs to the page the header named, and the job-data codes are the
// PDEV's, storing no byte beyond their input; the settings queries read the
// job's settings record of a DEVMODE with its private part; a watermark
// macro is stored only with every part inside its input; LAN fax recipients
// and options only when their records fit the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzSupport.h"
#include "PrintOemPS.h"
#include "PrivatePartDevmode.h"
#include "RenPsDdiHooks.h"
#include "WatermarkVerticalFeature.h"
#include "XOemPdevPs.h"
#include "ZevOzeVerticalFeature.h"

namespace {

struct CoreEscapeCall {
  ULONG iEsc = 0;
  ULONG cjIn = 0;
  const void* pvIn = nullptr;
  int cCalls = 0;
};
CoreEscapeCall g_oCoreCall;

ULONG CoreEscape(SURFOBJ*, ULONG iEsc, ULONG cjIn, void* pvIn, ULONG, void*) {
  g_oCoreCall.iEsc = iEsc;
  g_oCoreCall.cjIn = cjIn;
  g_oCoreCall.pvIn = pvIn;
  ++g_oCoreCall.cCalls;
  return 7;
}

PFN_DrvEscape EscapeHook() {
  DRVFN* pTable = RenPsHookTable();
  for (ULONG u = 0; u < RenPsHookCount(); ++u)
    if (pTable[u].iFunc == INDEX_DrvEscape) return reinterpret_cast<PFN_DrvEscape>(pTable[u].pfn);
  __builtin_trap();
}

struct EscapeFuzzState {
  EscapeFuzzState() { root = fuzzsupport::MakePlatformRoot("oem-escape", false); }
  std::string root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static EscapeFuzzState* s_poState = new EscapeFuzzState;
  (void)s_poState;
  if (size == 0) return 0;
  const uint8_t kbMode = data[0];
  ULONG iEsc = POSTSCRIPT_INJECTION;
  switch (kbMode & 7) {
    case 4:
      // The settings queries 0xF4357568 to 0xF4357571 and their neighbours.
      iEsc = 0xF4357568u + ((kbMode >> 3) & 15);
      break;
    case 5: {
      // Support queries, or the LAN fax data the UI plug-in sends.
      static const ULONG kaulFax[4] = {0xF43575CCu, 0xF43575CFu, 0xF43575CDu, 0xF43575D0u};
      iEsc = (kbMode & 0x20) != 0 ? kaulFax[(kbMode >> 3) & 3] : QUERYESCSUPPORT;
      break;
    }
    case 6:
      // The hook's own codes, or the watermark macro the chain hands on.
      iEsc = (kbMode & 0x20) != 0 ? 0xF4357504u : 0xF4357630u + ((kbMode >> 3) & 3);
      break;
    case 7:
      // The job-data codes 0xF43574AA to 0xF43574AD among their neighbours.
      iEsc = 0xF43574A0u + ((kbMode >> 3) & 15);
      break;
    default:
      break;
  }
  const size_t kcbIn = size - 1;
  std::unique_ptr<uint8_t[]> apbIn(new uint8_t[kcbIn == 0 ? 1 : kcbIn]);
  if (kcbIn != 0) std::memcpy(apbIn.get(), data + 1, kcbIn);
  // Two of the modes force a set-up point so the paper-size reading runs.
  if ((kbMode & 7) < 4 && kcbIn >= sizeof(PSINJECTDATA)) {
    static const WORD kawPoints[4] = {PSINJECT_BEGINSETUP, PSINJECT_ENDSETUP, PSINJECT_BEGINPAGESETUP,
                                      PSINJECT_ENDPAGESETUP};
    const WORD kwPoint = kawPoints[kbMode & 3];
    std::memcpy(apbIn.get() + offsetof(PSINJECTDATA, InjectionPoint), &kwPoint, sizeof(kwPoint));
  }

  XOemPdevPs oPdev;
  oPdev.m_fPassThroughDisabled = (kbMode & 0x40) != 0;
  oPdev.m_apfnCoreFunctions[XOemPdevPs::CORE_ESCAPE] = reinterpret_cast<PFN>(&CoreEscape);
  DEVOBJ oDevobj{};
  oDevobj.pdevOEM = &oPdev;
  WatermarkVerticalFeature oWatermark;
  oPdev.m_pWatermarkFeature = &oWatermark;
  ZevOzeVerticalFeature oLanFax;
  oPdev.m_pZevOzeFeature = &oLanFax;
  // The queries read the job's settings record.
  static CoreDriverDevmode* s_poDevmode = new CoreDriverDevmode(ticketprinter::DevmodeWithPrivatePart());
  if ((kbMode & 7) == 4) oDevobj.pPublicDM = s_poDevmode->Get();
  SURFOBJ oSurface{};
  oSurface.dhpdev = reinterpret_cast<DHPDEV>(&oDevobj);
  BYTE abOut[4] = {};
  const ULONG kcjOut = (kbMode & 0x80) != 0 ? sizeof(abOut) : 0;
  g_oCoreCall = CoreEscapeCall();
  const ULONG kulResult = EscapeHook()(&oSurface, iEsc, static_cast<ULONG>(kcbIn),
                                       kcbIn == 0 ? nullptr : apbIn.get(), kcjOut, abOut);
  if (g_oCoreCall.cCalls > 1) __builtin_trap();
  if (g_oCoreCall.cCalls == 1) {
    if (g_oCoreCall.iEsc != iEsc || g_oCoreCall.cjIn != kcbIn) __builtin_trap();
    if (kulResult != 7) __builtin_trap();
  }
  if (iEsc == POSTSCRIPT_INJECTION && g_oCoreCall.cCalls != 1) __builtin_trap();
  // The PDEV's job-data codes never reach the core driver; a stored item
  // holds no more bytes than the record carried.
  if (iEsc >= 0xF43574AAu && iEsc <= 0xF43574ADu && g_oCoreCall.cCalls != 0) __builtin_trap();
  if (iEsc == 0xF43574AAu && kulResult == 1) {
    LONG lId = 0;
    std::memcpy(&lId, apbIn.get(), sizeof(lId));
    ByteBuffer oItem;
    if (!oPdev.GetItem(lId, oItem) || oItem.size() + 8 > kcbIn) __builtin_trap();
  }
  // A stored watermark's parts are bytes of its macro.
  if (iEsc == 0xF4357504u && kulResult == 1) {
    for (const ByteBuffer* kpRecord : {&oWatermark.GetPerPageRecord(), &oWatermark.GetDefinitionRecord()})
      if (kpRecord->size() > kcbIn + 32) __builtin_trap();
    if (g_oCoreCall.cCalls != 0) __builtin_trap();
  }
  // The fax data is the feature's: never the core driver's, and a recipient
  // list or an option record is taken only when its records fit the input.
  if (iEsc >= 0xF43575CCu && iEsc <= 0xF43575D0u && iEsc != 0xF43575CEu) {
    if (g_oCoreCall.cCalls != 0) __builtin_trap();
    if (kulResult == static_cast<ULONG>(S_OK) && iEsc == 0xF43575CCu) {
      int32_t lCount = 0;
      std::memcpy(&lCount, apbIn.get(), sizeof(lCount));
      if (kcbIn < 4 || lCount < 0 || 4ull + 102ull * static_cast<uint64_t>(lCount) > kcbIn) __builtin_trap();
    }
    if (kulResult == static_cast<ULONG>(S_OK) && iEsc == 0xF43575CFu && kcbIn < 88) __builtin_trap();
    if (kulResult == static_cast<ULONG>(S_OK) && kcjOut != 0) __builtin_trap();  // a 4-byte output is refused
  }
  if (iEsc == POSTSCRIPT_INJECTION && kcbIn >= sizeof(PSINJECTDATA)) {
    PSINJECTDATA oHeader{};
    std::memcpy(&oHeader, apbIn.get(), sizeof(oHeader));
    for (DWORD dwPage = 0; dwPage < 4; ++dwPage)
      if (dwPage != oHeader.PageNumber && oPdev.m_oPdlInsertionData.HasPSInjectionPageSize(dwPage))
        __builtin_trap();
  }
  return 0;
}
