#include "CoreDriverPs.h"

#include <cstring>
#include <string>

#include "ClassFactory.h"
#include "CodeModules.h"
#include "CoreDriverHelper.h"
#include "LastError.h"
#include "PlatformVersion.h"
#include "Spooler.h"

namespace {

typedef HRESULT (*CoreDriverPsGetClassObject)(REFCLSID, REFIID, void**);

CoreDriverPs* OwnerOf(SURFOBJ* pso) {
  return pso == nullptr || pso->dhpdev == nullptr ? nullptr : static_cast<CoreDriverPs::Devobj*>(pso->dhpdev)->pOwner;
}

void OwnText(SURFOBJ* pso, const char* pszText) {
  if (CoreDriverPs* p = OwnerOf(pso)) p->EmitText(pszText);
}

// The core driver's own DDI functions: drawing writes a little PostScript,
// the page and document functions their DSC lines.
BOOL CorePsCopyBits(SURFOBJ* pso, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, POINTL*) { return OwnText(pso, ""), TRUE; }
BOOL CorePsBitBlt(SURFOBJ* pso, SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, POINTL*, POINTL*, _BRUSHOBJ*,
                  POINTL*, ROP4) {
  return OwnText(pso, ""), TRUE;
}
BOOL CorePsStretchBlt(SURFOBJ* pso, SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _COLORADJUSTMENT*, POINTL*, RECTL*,
                      RECTL*, POINTL*, ULONG) {
  return OwnText(pso, ""), TRUE;
}
BOOL CorePsTextOut(SURFOBJ* pso, _STROBJ*, _FONTOBJ*, _CLIPOBJ*, RECTL*, RECTL*, _BRUSHOBJ*, _BRUSHOBJ*, POINTL*,
                   MIX) {
  OwnText(pso, "/Helvetica findfont 24 scalefont setfont 72 720 moveto (Core driver page) show\n");
  return TRUE;
}
BOOL CorePsStrokePath(SURFOBJ* pso, _PATHOBJ*, _CLIPOBJ*, _XFORMOBJ*, _BRUSHOBJ*, POINTL*, _LINEATTRS*, MIX) {
  OwnText(pso, "72 700 moveto 300 0 rlineto stroke\n");
  return TRUE;
}
BOOL CorePsFillPath(SURFOBJ* pso, _PATHOBJ*, _CLIPOBJ*, _BRUSHOBJ*, POINTL*, MIX, FLONG) {
  OwnText(pso, "72 600 50 50 rectfill\n");
  return TRUE;
}
BOOL CorePsStrokeAndFillPath(SURFOBJ* pso, _PATHOBJ*, _CLIPOBJ*, _XFORMOBJ*, _BRUSHOBJ*, _LINEATTRS*, _BRUSHOBJ*,
                             POINTL*, MIX, FLONG) {
  OwnText(pso, "72 500 50 50 rectfill\n");
  return TRUE;
}
BOOL CorePsStartPage(SURFOBJ*) { return TRUE; }
BOOL CorePsSendPage(SURFOBJ* pso) {
  OwnText(pso, "showpage\n");
  return TRUE;
}
// An application's PostScript injection joins the stream at once: the stand-in
// sends each one right before the point it names.
ULONG CorePsEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, void* pvIn, ULONG, void*) {
  if (iEsc != POSTSCRIPT_INJECTION || pvIn == nullptr || cjIn < sizeof(PSINJECTDATA)) return 0;
  const auto* kpHeader = static_cast<const PSINJECTDATA*>(pvIn);
  const DWORD kcb = kpHeader->DataBytes < cjIn - sizeof(PSINJECTDATA) ? kpHeader->DataBytes
                                                                       : DWORD(cjIn - sizeof(PSINJECTDATA));
  if (CoreDriverPs* p = OwnerOf(pso)) p->Emit(static_cast<const BYTE*>(pvIn) + sizeof(PSINJECTDATA), kcb);
  return 1;
}
BOOL CorePsStartDoc(SURFOBJ*, LPWSTR, DWORD) { return TRUE; }
BOOL CorePsEndDoc(SURFOBJ*, FLONG) { return TRUE; }
BOOL CorePsStretchBltROP(SURFOBJ*, SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _COLORADJUSTMENT*, POINTL*, RECTL*,
                         RECTL*, POINTL*, ULONG, _BRUSHOBJ*, ROP4) {
  return TRUE;
}
BOOL CorePsPlgBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _COLORADJUSTMENT*, POINTL*, _POINTFIX*, RECTL*,
                  POINTL*, ULONG) {
  return TRUE;
}
BOOL CorePsTransparentBlt(SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, RECTL*, ULONG, ULONG) { return TRUE; }
BOOL CorePsAlphaBlend(SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, RECTL*, _BLENDOBJ*) { return TRUE; }
BOOL CorePsGradientFill(SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _TRIVERTEX*, ULONG, void*, ULONG, RECTL*, POINTL*, ULONG) {
  return TRUE;
}
BOOL CorePsQueryDeviceSupport(SURFOBJ*, _XLATEOBJ*, _XFORMOBJ*, ULONG, ULONG, void*, ULONG, void*) { return TRUE; }

template <class F>
PFN CorePsFn(F pfn) {
  return reinterpret_cast<PFN>(pfn);
}

DRVFN gaCorePsFunctions[] = {
    {INDEX_DrvCopyBits, CorePsFn(&CorePsCopyBits)},
    {INDEX_DrvBitBlt, CorePsFn(&CorePsBitBlt)},
    {INDEX_DrvStretchBlt, CorePsFn(&CorePsStretchBlt)},
    {INDEX_DrvTextOut, CorePsFn(&CorePsTextOut)},
    {INDEX_DrvStrokePath, CorePsFn(&CorePsStrokePath)},
    {INDEX_DrvFillPath, CorePsFn(&CorePsFillPath)},
    {INDEX_DrvStrokeAndFillPath, CorePsFn(&CorePsStrokeAndFillPath)},
    {INDEX_DrvStartPage, CorePsFn(&CorePsStartPage)},
    {INDEX_DrvSendPage, CorePsFn(&CorePsSendPage)},
    {INDEX_DrvEscape, CorePsFn(&CorePsEscape)},
    {INDEX_DrvStartDoc, CorePsFn(&CorePsStartDoc)},
    {INDEX_DrvEndDoc, CorePsFn(&CorePsEndDoc)},
    {INDEX_DrvStretchBltROP, CorePsFn(&CorePsStretchBltROP)},
    {INDEX_DrvPlgBlt, CorePsFn(&CorePsPlgBlt)},
    {INDEX_DrvTransparentBlt, CorePsFn(&CorePsTransparentBlt)},
    {INDEX_DrvAlphaBlend, CorePsFn(&CorePsAlphaBlend)},
    {INDEX_DrvGradientFill, CorePsFn(&CorePsGradientFill)},
    {INDEX_DrvQueryDeviceSupport, CorePsFn(&CorePsQueryDeviceSupport)},
};

const char kszCorePsProlog[] =
    "%%BeginProlog\n"
    "/featurebegin{countdictstack mark}bind def\n"
    "/featurecleanup{cleartomark countdictstack exch sub dup 0 gt{{end}repeat}{pop}ifelse}bind def\n";

}  // namespace

// The PostScript helper published to the plug-in: its writes join the
// stream as the core driver's own do.
class CoreDriverPsSpool : public IPrintOemDriverPS {
 public:
  explicit CoreDriverPsSpool(CoreDriverPs& roOwner) : m_roOwner(roOwner) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IPrintOemDriverPS)) {
      *ppv = static_cast<IPrintOemDriverPS*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++m_cRef); }
  ULONG Release() override {
    const LONG c = --m_cRef;
    if (c == 0) delete this;
    return static_cast<ULONG>(c);
  }
  HRESULT DrvGetDriverSetting(void*, PCSTR, void*, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT DrvWriteSpoolBuf(PDEVOBJ, void* pBuffer, DWORD cbSize, DWORD* pdwBytesWritten) override {
    if (pBuffer == nullptr && cbSize != 0) return E_POINTER;
    m_roOwner.Emit(pBuffer, cbSize);
    if (pdwBytesWritten != nullptr) *pdwBytesWritten = cbSize;
    return S_OK;
  }

 private:
  CoreDriverPs& m_roOwner;
  LONG m_cRef = 1;
};

CoreDriverPs::CoreDriverPs()
    : m_hModule(nullptr),
      m_pPlugin(nullptr),
      m_pSpool(nullptr),
      m_pCoreHelper(nullptr),
      m_oDevobj{},
      m_oSurface{},
      m_oDevInfo{},
      m_oGdiInfo{},
      m_dwSpoolJobId(0),
      m_fSpoolWriteFailed(false) {
  m_oDevobj.oDevobj.dwSize = sizeof(DEVOBJ);
  m_oDevobj.pOwner = this;
  m_oSurface.dhpdev = &m_oDevobj;
}

CoreDriverPs::~CoreDriverPs() { Unload(); }

bool CoreDriverPs::LoadPlugin(LPCWSTR pszFullPath) {
  HMODULE hModule = LoadLibraryExW(pszFullPath, nullptr, 0);
  if (hModule == nullptr) return false;
  if (GetProcAddress(hModule, "DllGetClassObject") == nullptr) {
    FreeLibrary(hModule);
    return false;
  }
  Unload();
  m_hModule = hModule;
  return true;
}

HRESULT CoreDriverPs::StartPlugin(const std::u16string& krstrPrinterName) {
  if (m_hModule == nullptr) return E_FAIL;
  auto pfnGet = reinterpret_cast<CoreDriverPsGetClassObject>(
      reinterpret_cast<void (*)()>(GetProcAddress(m_hModule, "DllGetClassObject")));
  IClassFactory* pFactory = nullptr;
  HRESULT hr = pfnGet(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&pFactory));
  if (FAILED(hr)) return hr;
  hr = pFactory->CreateInstance(nullptr, IID_IPrintOemPS2, reinterpret_cast<void**>(&m_pPlugin));
  pFactory->Release();
  if (FAILED(hr)) return hr;
  DWORD dwRequested = 0;
  DWORD dwNeeded = 0;
  if (FAILED(m_pPlugin->GetInfo(OEMGI_GETREQUESTEDHELPERINTERFACES, &dwRequested, sizeof(dwRequested), &dwNeeded)))
    dwRequested = 0;
  m_pSpool = new CoreDriverPsSpool(*this);
  hr = m_pPlugin->PublishDriverInterface(m_pSpool);
  if (FAILED(hr)) return hr;
  if ((dwRequested & OEMPUBLISH_IPRINTCOREHELPER) != 0) {
    m_pCoreHelper = new CoreDriverHelper(krstrPrinterName);
    m_pPlugin->PublishDriverInterface(m_pCoreHelper);
  }
  DRVENABLEDATA oHooks{};
  hr = m_pPlugin->EnableDriver(PRINTER_OEMINTF_VERSION, sizeof(oHooks), &oHooks);
  if (FAILED(hr)) return hr;
  m_vHooks.assign(oHooks.pdrvfn, oHooks.pdrvfn + oHooks.c);
  return S_OK;
}

HRESULT CoreDriverPs::EnablePdev(HANDLE hPrinter, DEVMODEW* pDevmode) {
  if (m_pPlugin == nullptr) return E_FAIL;
  m_oDevobj.oDevobj.hPrinter = hPrinter;
  m_oDevobj.oDevobj.pPublicDM = pDevmode;
  DRVENABLEDATA oOwn{PRINTER_OEMINTF_VERSION, static_cast<ULONG>(sizeof(gaCorePsFunctions) / sizeof(DRVFN)),
                     gaCorePsFunctions};
  void* pvPdev = nullptr;
  const HRESULT hr = m_pPlugin->EnablePDEV(&m_oDevobj.oDevobj, nullptr, 0, nullptr, sizeof(m_oGdiInfo), &m_oGdiInfo,
                                           sizeof(m_oDevInfo), &m_oDevInfo, &oOwn, &pvPdev);
  if (SUCCEEDED(hr)) m_oDevobj.oDevobj.pdevOEM = pvPdev;
  return hr;
}

bool CoreDriverPs::CallHook(ULONG ulIndex, PFN& rpfn) const {
  for (const DRVFN& kro : m_vHooks)
    if (kro.iFunc == ulIndex) {
      rpfn = kro.pfn;
      return true;
    }
  for (const DRVFN& kro : gaCorePsFunctions)
    if (kro.iFunc == ulIndex) {
      rpfn = kro.pfn;
      return true;
    }
  return false;
}

void CoreDriverPs::Command(DWORD dwIndex) {
  m_vCommands.push_back(dwIndex);
  DWORD dwResult = 0;
  m_pPlugin->Command(&m_oDevobj.oDevobj, dwIndex, nullptr, 0, &dwResult);
}

bool CoreDriverPs::PrintJob(LPCWSTR pszDocumentName, DWORD dwJobId, unsigned uPages) {
  if (m_pPlugin == nullptr || m_oDevobj.oDevobj.pdevOEM == nullptr) return false;
  PFN pfn = nullptr;
  // The spooler's job comes first; its id is the one the document gets.
  DOC_INFO_1W oDocInfo{};
  oDocInfo.pDocName = const_cast<LPWSTR>(pszDocumentName);
  m_fSpoolWriteFailed = false;
  m_dwSpoolJobId = StartDocPrinterW(m_oDevobj.oDevobj.hPrinter, 1, reinterpret_cast<LPBYTE>(&oDocInfo));
  if (m_dwSpoolJobId != 0) dwJobId = m_dwSpoolJobId;
  bool fOk = CallHook(INDEX_DrvStartDoc, pfn) &&
             reinterpret_cast<PFN_DrvStartDoc>(pfn)(&m_oSurface, const_cast<LPWSTR>(pszDocumentName), dwJobId);
  Command(PSINJECT_BEGINSTREAM);
  EmitText("%!PS-Adobe-3.0\n");
  for (DWORD dw : {PSINJECT_PSADOBE, PSINJECT_PAGESATEND, PSINJECT_PAGES, PSINJECT_DOCNEEDEDRES,
                   PSINJECT_DOCSUPPLIEDRES, PSINJECT_PAGEORDER, PSINJECT_ORIENTATION, PSINJECT_BOUNDINGBOX,
                   PSINJECT_DOCUMENTPROCESSCOLORS, PSINJECT_COMMENTS})
    Command(dw);
  EmitText("%%Pages: (atend)\n%%EndComments\n");
  Command(PSINJECT_BEGINDEFAULTS);
  Command(PSINJECT_ENDDEFAULTS);
  Command(PSINJECT_BEGINPROLOG);
  EmitText(kszCorePsProlog);
  Command(PSINJECT_ENDPROLOG);
  EmitText("%%EndProlog\n%%BeginSetup\n");
  Command(PSINJECT_BEGINSETUP);
  Command(PSINJECT_ENDSETUP);
  EmitText("%%EndSetup\n");
  for (unsigned u = 1; u <= uPages; ++u) {
    if (m_dwSpoolJobId != 0) StartPagePrinter(m_oDevobj.oDevobj.hPrinter);
    fOk = CallHook(INDEX_DrvStartPage, pfn) && reinterpret_cast<PFN_DrvStartPage>(pfn)(&m_oSurface) && fOk;
    Command(PSINJECT_PAGENUMBER);
    EmitText(("%%Page: " + std::to_string(u) + " " + std::to_string(u) + "\n").c_str());
    // The application's injection for the page set-up, through the hooks.
    const std::string kstrInjected = "%%ODQInjectedPage: " + std::to_string(u) + "\n";
    std::vector<BYTE> vEscape(sizeof(PSINJECTDATA) + kstrInjected.size());
    PSINJECTDATA oInjection{static_cast<DWORD>(kstrInjected.size()), static_cast<WORD>(PSINJECT_BEGINPAGESETUP),
                            static_cast<WORD>(u)};
    std::memcpy(vEscape.data(), &oInjection, sizeof(oInjection));
    std::memcpy(vEscape.data() + sizeof(oInjection), kstrInjected.data(), kstrInjected.size());
    if (CallHook(INDEX_DrvEscape, pfn))
      reinterpret_cast<PFN_DrvEscape>(pfn)(&m_oSurface, POSTSCRIPT_INJECTION, static_cast<ULONG>(vEscape.size()),
                                           vEscape.data(), 0, nullptr);
    Command(PSINJECT_BEGINPAGESETUP);
    EmitText("%%BeginPageSetup\n");
    Command(PSINJECT_ENDPAGESETUP);
    EmitText("%%EndPageSetup\n");
    fOk = CallHook(INDEX_DrvTextOut, pfn) &&
          reinterpret_cast<PFN_DrvTextOut>(pfn)(&m_oSurface, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, 0) &&
          fOk;
    Command(PSINJECT_PAGETRAILER);
    Command(PSINJECT_SHOWPAGE);
    fOk = CallHook(INDEX_DrvSendPage, pfn) && reinterpret_cast<PFN_DrvSendPage>(pfn)(&m_oSurface) && fOk;
    if (m_dwSpoolJobId != 0) EndPagePrinter(m_oDevobj.oDevobj.hPrinter);
  }
  Command(PSINJECT_TRAILER);
  EmitText(("%%Trailer\n%%Pages: " + std::to_string(uPages) + "\n").c_str());
  Command(PSINJECT_EOF);
  EmitText("%%EOF\n");
  Command(PSINJECT_ENDSTREAM);
  fOk = CallHook(INDEX_DrvEndDoc, pfn) && reinterpret_cast<PFN_DrvEndDoc>(pfn)(&m_oSurface, 0) && fOk;
  if (m_dwSpoolJobId != 0) fOk = EndDocPrinter(m_oDevobj.oDevobj.hPrinter) && fOk;
  return fOk;
}

HRESULT CoreDriverPs::DisablePdev() {
  if (m_pPlugin == nullptr) return E_FAIL;
  return m_pPlugin->DisablePDEV(&m_oDevobj.oDevobj);
}

void CoreDriverPs::Unload() {
  if (m_pPlugin != nullptr) {
    m_pPlugin->DisableDriver();
    m_pPlugin->Release();
    m_pPlugin = nullptr;
  }
  if (m_pSpool != nullptr) m_pSpool->Release();
  m_pSpool = nullptr;
  if (m_pCoreHelper != nullptr) m_pCoreHelper->Release();
  m_pCoreHelper = nullptr;
  m_vHooks.clear();
  if (m_hModule != nullptr) FreeLibrary(m_hModule);
  m_hModule = nullptr;
}

void CoreDriverPs::Emit(const void* kpvBytes, DWORD cb) {
  if (cb == 0) return;
  DWORD dwWritten = 0;
  const BYTE* kpb = static_cast<const BYTE*>(kpvBytes);
  // The plug-in's write method is the write: a plug-in without one
  // (E_NOTIMPL) leaves the block to be spooled here. The copy kept here is
  // what this driver produced, wherever it went.
  if (m_pPlugin != nullptr) {
    const HRESULT khr = m_pPlugin->WritePrinter(&m_oDevobj.oDevobj, const_cast<void*>(kpvBytes), cb, &dwWritten);
    if (khr != E_NOTIMPL) {
      if (FAILED(khr)) m_fSpoolWriteFailed = true;
      m_vOutput.insert(m_vOutput.end(), kpb, kpb + cb);
      return;
    }
  }
  // Into the spooler's job when one is open; a failed write loses the block
  // from the job, not from the copy kept here.
  if (m_dwSpoolJobId != 0 && !WritePrinter(m_oDevobj.oDevobj.hPrinter, const_cast<void*>(kpvBytes), cb, &dwWritten))
    m_fSpoolWriteFailed = true;
  m_vOutput.insert(m_vOutput.end(), kpb, kpb + cb);
}

void CoreDriverPs::EmitText(const char* pszText) { Emit(pszText, static_cast<DWORD>(std::strlen(pszText))); }
