#include "CoreDriverGdi.h"

#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "CoreDriverDocumentEvents.h"
#include "CoreDriverOemFiles.h"
#include "CoreDriverPs.h"
#include "CoreDriverUi.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "Spooler.h"

namespace {

std::mutex g_mutexCoreDriverGdi;
std::shared_ptr<const std::function<void(const std::string&)>> g_spRecorder;
// Whether a recorder is set: every step of every page asks.
std::atomic<bool> g_fRecording{false};
IPrintOemUI2* g_pUiForTesting = nullptr;
IPrintOemPS2* g_pRenderForTesting = nullptr;

const char* CoreGdiEventName(INT iEsc) {
  static const char* const kapszNames[] = {nullptr,       "CREATEDCPRE", "CREATEDCPOST", "RESETDCPRE",
                                           "RESETDCPOST", "STARTDOC",    "STARTPAGE",    "ENDPAGE",
                                           "ENDDOC",      "ABORTDOC",    "DELETEDC",     "ESCAPE",
                                           "ENDDOCPOST",  "STARTDOCPOST"};
  return iEsc > 0 && iEsc < INT(sizeof(kapszNames) / sizeof(kapszNames[0])) ? kapszNames[iEsc] : nullptr;
}

// The public and private bytes of a DEVMODE. A public part shorter than
// this platform's (an older layout) is laid out whole, the missing fields
// zero, so that the private part follows at its place.
std::vector<BYTE> CoreGdiDevmodeBytes(const void* pdm) {
  std::vector<BYTE> v;
  if (pdm == nullptr) return v;
  DEVMODEW oHead{};
  std::memcpy(&oHead, pdm, offsetof(DEVMODEW, dmFields));
  const BYTE* kpb = static_cast<const BYTE*>(pdm);
  const size_t kcbPublic = oHead.dmSize;
  if (kcbPublic < offsetof(DEVMODEW, dmFields) + sizeof(DWORD)) return v;  // not a DEVMODE
  if (kcbPublic >= sizeof(DEVMODEW)) {
    v.assign(kpb, kpb + kcbPublic + oHead.dmDriverExtra);
    return v;
  }
  v.assign(sizeof(DEVMODEW), 0);
  std::memcpy(v.data(), kpb, kcbPublic);
  v.insert(v.end(), kpb + kcbPublic, kpb + kcbPublic + oHead.dmDriverExtra);
  const WORD kwSize = sizeof(DEVMODEW);
  std::memcpy(v.data() + offsetof(DEVMODEW, dmSize), &kwSize, sizeof kwSize);
  return v;
}

// Why a driver could not start: its own reason when it gave one, memory
// that ran out as such, else a driver the system does not know.
DWORD DriverStartError(DWORD dwReason) {
  const DWORD kdwLast = GetLastError();
  if (dwReason != 0) return dwReason;
  return kdwLast == ERROR_NOT_ENOUGH_MEMORY || kdwLast == ERROR_OUTOFMEMORY ? kdwLast
                                                                             : DWORD(ERROR_UNKNOWN_PRINTER_DRIVER);
}

}  // namespace

void CoreDriverGdi::Install() { plat::SetPrinterDriverOpener(&CoreDriverGdi::Open); }

void CoreDriverGdi::Uninstall() { plat::SetPrinterDriverOpener(nullptr); }

void CoreDriverGdi::SetStepRecorderForTesting(std::function<void(const std::string&)> fnRecord) {
  std::lock_guard<std::mutex> lock(g_mutexCoreDriverGdi);
  if (fnRecord)
    g_spRecorder = std::make_shared<const std::function<void(const std::string&)>>(std::move(fnRecord));
  else
    g_spRecorder.reset();
  g_fRecording = g_spRecorder != nullptr;
}

void CoreDriverGdi::SetPluginObjectsForTesting(IPrintOemUI2* pUi, IPrintOemPS2* pRender) {
  std::lock_guard<std::mutex> lock(g_mutexCoreDriverGdi);
  g_pUiForTesting = pUi;
  g_pRenderForTesting = pRender;
}

bool CoreDriverGdi::Open(HDC hdc, LPCWSTR, LPCWSTR pszDevice, const void* pdm, bool fInformationContext,
                         std::shared_ptr<plat::GdiPrinterDriver>& rspDriver) {
  std::u16string strPrinter = pszDevice;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) return true;  // not a printer of the spooler
  std::shared_ptr<CoreDriverGdi> spDriver(new CoreDriverGdi(hPrinter, strPrinter));
  if (!spDriver->Start(hdc, pdm, fInformationContext)) {
    const DWORD kdwError = GetLastError();
    spDriver->Release();
    SetLastError(kdwError != ERROR_SUCCESS ? kdwError : DWORD(ERROR_INVALID_PARAMETER));
    return false;
  }
  rspDriver = std::move(spDriver);
  return true;
}

CoreDriverGdi::CoreDriverGdi(HANDLE hPrinter, std::u16string strPrinter)
    : m_hPrinter(hPrinter), m_strPrinter(std::move(strPrinter)) {}

CoreDriverGdi::~CoreDriverGdi() { Release(); }

void CoreDriverGdi::Record(const char* pszStep) const {
  if (!g_fRecording.load(std::memory_order_relaxed)) return;
  std::shared_ptr<const std::function<void(const std::string&)>> spRecorder;
  {
    std::lock_guard<std::mutex> lock(g_mutexCoreDriverGdi);
    spRecorder = g_spRecorder;
  }
  if (spRecorder) (*spRecorder)(pszStep);
}

INT CoreDriverGdi::Event(HDC hdc, INT iEsc, ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut) {
  if (!m_apEvents) return DOCUMENTEVENT_UNSUPPORTED;
  const size_t kcBefore = m_apEvents->RaisedEvents().size();
  const INT kiResult = m_apEvents->Event(hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
  for (size_t i = kcBefore; i < m_apEvents->RaisedEvents().size(); ++i)
    if (const char* kpszName = CoreGdiEventName(m_apEvents->RaisedEvents()[i])) Record(kpszName);
  return kiResult;
}

void CoreDriverGdi::TakeDevmode(const BYTE* kpb, size_t cb) {
  m_vDevmode.assign(kpb, kpb + cb);
  // The public part is always whole, whatever the size said.
  if (m_vDevmode.size() < sizeof(DEVMODEW)) m_vDevmode.resize(sizeof(DEVMODEW), 0);
}

bool CoreDriverGdi::LoadPlugins(std::u16string& rstrDriver, DWORD& rdwError) {
  rdwError = 0;
  IPrintOemUI2* pUiObject = nullptr;
  IPrintOemPS2* pRenderObject = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutexCoreDriverGdi);
    pUiObject = g_pUiForTesting;
    pRenderObject = g_pRenderForTesting;
  }
  std::u16string strUiPath, strRenderPath, strListedIni;
  std::vector<uint64_t> vInfo;
  if (const DRIVER_INFO_3W* kpInfo = CoreDriverInfo3(m_hPrinter, vInfo)) {
    if (kpInfo->pName != nullptr) rstrDriver = kpInfo->pName;
    const LPCWSTR kapszKeys[] = {kszOemUiPluginKey, kszOemRenderPluginKey};
    std::u16string astrPaths[2];
    CoreDriverOemFiles(kpInfo->pDataFile, kapszKeys, 2, astrPaths);
    strUiPath = std::move(astrPaths[0]);
    strRenderPath = std::move(astrPaths[1]);
    strListedIni = CoreDriverListedPluginFile(kpInfo->pDataFile, kpInfo->pDependentFiles);
  }
  // A plug-in file the driver's set-up lists is the driver's: without it the
  // job would print bare with the core driver alone and say nothing.
  if (pUiObject == nullptr && pRenderObject == nullptr && !strListedIni.empty() &&
      GetFileAttributesW(strListedIni.c_str()) == INVALID_FILE_ATTRIBUTES) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    rdwError = CoreDriverDamagedPluginError(strListedIni.c_str());
    return false;
  }
  if (pUiObject != nullptr) {
    m_pUiPlugin = pUiObject;
    m_pUiPlugin->AddRef();
  } else if (!strUiPath.empty()) {
    m_apUi = std::make_unique<CoreDriverUi>();
    if (!m_apUi->LoadPlugin(strUiPath.c_str(), CoreDriverPluginLoad::Kept)) {
      rdwError = CoreDriverDamagedPluginError(strUiPath.c_str());
      return false;
    }
    if (const HRESULT khr = m_apUi->CreatePlugin(); FAILED(khr)) {
      rdwError = CoreDriverPluginFailure(khr, 0);
      return false;
    }
    m_apUi->Publish(kCoreDriverOffersBoth, m_strPrinter);
    m_pUiPlugin = m_apUi->Plugin();
    m_pUiPlugin->AddRef();
  }
  m_apPs = std::make_unique<CoreDriverPs>();
  // An application's job lives in the spooler's job file.
  m_apPs->SetKeepOutput(false);
  m_apPs->SetStepRecorder([this](const char* pszStep) { Record(pszStep); });
  // The printer's copies bound is what its UI plug-in reports, as the
  // platform's driver asks it for the DEVMODE's copies.
  m_apPs->SetCopiesBound([this](DEVMODEW* pDevmode) -> DWORD {
    if (m_pUiPlugin == nullptr) return 0;
    DWORD dwBound = 0;
    if (FAILED(m_pUiPlugin->DeviceCapabilities(nullptr, m_hPrinter, const_cast<LPWSTR>(m_strPrinter.c_str()),
                                               DC_COPIES, nullptr, pDevmode, nullptr, 0, &dwBound)))
      return 0;
    return dwBound;
  });
  if (pRenderObject != nullptr) return SUCCEEDED(m_apPs->StartPluginObject(pRenderObject, m_strPrinter));
  if (strRenderPath.empty()) return true;
  if (!m_apPs->LoadPlugin(strRenderPath.c_str(), CoreDriverPluginLoad::Kept)) {
    rdwError = CoreDriverDamagedPluginError(strRenderPath.c_str());
    return false;
  }
  const HRESULT khrStarted = m_apPs->StartPlugin(m_strPrinter);
  rdwError = CoreDriverPluginFailure(khrStarted, 0);
  return SUCCEEDED(khrStarted);
}

bool CoreDriverGdi::Start(HDC hdc, const void* pdm, bool fInformationContext) {
  std::vector<BYTE> vDevmode = CoreGdiDevmodeBytes(pdm);
  if (vDevmode.empty()) {
    // The account's own default, as the driver makes it for an application
    // that asks for its DEVMODE (the user's stored one merged): a context
    // made without a DEVMODE prints what that application would print.
    // Asked into room for the largest DEVMODE, with no call for its size
    // first (a whole run of the driver and its plug-in): the kernel's zero
    // pages, of which only those the driver writes are touched.
    std::u16string strPrinter = m_strPrinter;
    struct Room {
      size_t cb = 2 * size_t(0xFFFF);  // dmSize and dmDriverExtra at their largest
      void* pv = mmap(nullptr, cb, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      ~Room() {
        if (pv != MAP_FAILED) munmap(pv, cb);
      }
    } oRoom;
    if (oRoom.pv == MAP_FAILED) throw std::bad_alloc();
    auto* const pOwn = static_cast<DEVMODEW*>(oRoom.pv);
    constexpr LONG klIdOk = 1;
    if (DocumentPropertiesW(nullptr, m_hPrinter, strPrinter.data(), pOwn, nullptr, DM_OUT_BUFFER) == klIdOk &&
        size_t(pOwn->dmSize) + pOwn->dmDriverExtra >= sizeof(DEVMODEW))
      vDevmode = CoreGdiDevmodeBytes(pOwn);
  }
  if (vDevmode.empty()) {
    // The printer's default.
    DWORD cbNeeded = 0;
    GetPrinterW(m_hPrinter, 2, nullptr, 0, &cbNeeded);
    std::vector<BYTE> vInfo(cbNeeded);
    if (cbNeeded != 0 && GetPrinterW(m_hPrinter, 2, vInfo.data(), cbNeeded, &cbNeeded))
      vDevmode = CoreGdiDevmodeBytes(reinterpret_cast<const PRINTER_INFO_2W*>(vInfo.data())->pDevMode);
  }
  if (vDevmode.empty()) {
    DEVMODEW oBlank{};
    oBlank.dmSize = sizeof(DEVMODEW);
    vDevmode = CoreGdiDevmodeBytes(&oBlank);
  }
  TakeDevmode(vDevmode.data(), vDevmode.size());
  std::u16string strDriver;
  DWORD dwLoadError = 0;
  if (!LoadPlugins(strDriver, dwLoadError)) {
    // A plug-in file that is damaged is told as such, not as a driver the
    // system does not know.
    SetLastError(DriverStartError(dwLoadError));
    return false;
  }
  if (m_pUiPlugin != nullptr)
    m_apEvents = std::make_unique<CoreDriverDocumentEvents>(m_pUiPlugin, m_hPrinter, strDriver, m_strPrinter);
  if (m_apEvents) {
    const size_t kcBefore = m_apEvents->RaisedEvents().size();
    const CoreDriverDocumentEvents::ContextAnswer koPre =
        m_apEvents->PreEvent(hdc, DOCUMENTEVENT_CREATEDCPRE, DevmodePtr(), fInformationContext);
    if (m_apEvents->RaisedEvents().size() > kcBefore) Record("CREATEDCPRE");
    if (koPre.iPreResult == DOCUMENTEVENT_FAILURE) {
      m_apEvents->PostEvent(hdc, DOCUMENTEVENT_CREATEDCPOST);
      SetLastError(ERROR_CANCELLED);
      return false;
    }
    if (!koPre.vDevmode.empty()) TakeDevmode(koPre.vDevmode.data(), koPre.vDevmode.size());
  }
  const HRESULT khr = m_apPs->EnablePdev(m_hPrinter, DevmodePtr());
  if (m_apEvents) {
    const size_t kcBefore = m_apEvents->RaisedEvents().size();
    m_apEvents->PostEvent(hdc, DOCUMENTEVENT_CREATEDCPOST);
    for (size_t i = kcBefore; i < m_apEvents->RaisedEvents().size(); ++i)
      if (const char* kpszName = CoreGdiEventName(m_apEvents->RaisedEvents()[i])) Record(kpszName);
  }
  if (FAILED(khr)) {
    SetLastError(DriverStartError(khr == E_OUTOFMEMORY ? DWORD(ERROR_NOT_ENOUGH_MEMORY) : 0));
    return false;
  }
  return true;
}

int CoreDriverGdi::StartDoc(HDC hdc, const DOCINFOW& kroInfo) {
  DOCINFOW oInfo = kroInfo;
  DOCINFOW* pInfo = &oInfo;
  if (Event(hdc, DOCUMENTEVENT_STARTDOC, sizeof(pInfo), &pInfo, 0, nullptr) == DOCUMENTEVENT_FAILURE) {
    SetLastError(ERROR_CANCELLED);
    return SP_ERROR;
  }
  const DOCINFOW& krInfo = pInfo != nullptr ? *pInfo : kroInfo;
  const std::u16string kstrName = krInfo.lpszDocName != nullptr ? krInfo.lpszDocName : u"";
  const std::u16string kstrOutput = krInfo.lpszOutput != nullptr ? krInfo.lpszOutput : u"";
  if (!m_apPs->StartDocument(kstrName.c_str(), kstrOutput.empty() ? nullptr : kstrOutput.c_str())) {
    if (m_apPs->SpoolJobId() != 0) m_apPs->AbortDocument();
    return SP_ERROR;
  }
  LONG lJobId = LONG(m_apPs->SpoolJobId());
  // A plug-in that cannot start what the job asks (a watermark it cannot
  // make) fails the start: the job is taken back, its reason kept.
  if (Event(hdc, DOCUMENTEVENT_STARTDOCPOST, sizeof(lJobId), &lJobId, 0, nullptr) == DOCUMENTEVENT_FAILURE) {
    const DWORD kdwWhy = GetLastError();
    m_apPs->AbortDocument();
    SetLastError(kdwWhy != ERROR_SUCCESS ? kdwWhy : DWORD(ERROR_CANCELLED));
    return SP_ERROR;
  }
  return int(lJobId);
}

int CoreDriverGdi::StartPage(HDC hdc) {
  if (Event(hdc, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr) == DOCUMENTEVENT_FAILURE) return SP_ERROR;
  return m_apPs->StartPage() ? 1 : SP_ERROR;
}

int CoreDriverGdi::EndPage(HDC hdc) {
  Event(hdc, DOCUMENTEVENT_ENDPAGE, 0, nullptr, 0, nullptr);
  return m_apPs->SendPage() ? 1 : SP_ERROR;
}

int CoreDriverGdi::EndDoc(HDC hdc) {
  Event(hdc, DOCUMENTEVENT_ENDDOC, 0, nullptr, 0, nullptr);
  const bool kfOk = m_apPs->EndDocument();
  // Why the job was not delivered is what the application hears, whatever
  // the plug-in's event after it leaves.
  const DWORD kdwError = GetLastError();
  Event(hdc, DOCUMENTEVENT_ENDDOCPOST, 0, nullptr, 0, nullptr);
  if (!kfOk) SetLastError(kdwError);
  return kfOk ? 1 : SP_ERROR;
}

int CoreDriverGdi::AbortDoc(HDC hdc) {
  Event(hdc, DOCUMENTEVENT_ABORTDOC, 0, nullptr, 0, nullptr);
  return m_apPs->AbortDocument() ? 1 : SP_ERROR;
}

bool CoreDriverGdi::ResetDC(HDC hdc, const void* pdm) {
  std::vector<BYTE> vNew = CoreGdiDevmodeBytes(pdm);
  if (vNew.size() < sizeof(DEVMODEW)) vNew.resize(sizeof(DEVMODEW), 0);
  if (m_apEvents) {
    const size_t kcBefore = m_apEvents->RaisedEvents().size();
    const CoreDriverDocumentEvents::ContextAnswer koPre =
        m_apEvents->PreEvent(hdc, DOCUMENTEVENT_RESETDCPRE, reinterpret_cast<DEVMODEW*>(vNew.data()), false);
    if (m_apEvents->RaisedEvents().size() > kcBefore) Record("RESETDCPRE");
    if (!koPre.vDevmode.empty()) vNew = koPre.vDevmode;
  }
  // The old DEVMODE lives until the plug-in has moved to the new PDEV.
  std::vector<BYTE> vOld = std::move(m_vDevmode);
  TakeDevmode(vNew.data(), vNew.size());
  const HRESULT khr = m_apPs->ResetPdev(DevmodePtr());
  if (FAILED(khr)) {
    m_vDevmode = std::move(vOld);
    m_apPs->ResetPdev(DevmodePtr());
  }
  if (m_apEvents) {
    const size_t kcBefore = m_apEvents->RaisedEvents().size();
    m_apEvents->PostEvent(hdc, DOCUMENTEVENT_RESETDCPOST);
    for (size_t i = kcBefore; i < m_apEvents->RaisedEvents().size(); ++i)
      if (const char* kpszName = CoreGdiEventName(m_apEvents->RaisedEvents()[i])) Record(kpszName);
  }
  return SUCCEEDED(khr);
}

int CoreDriverGdi::Escape(HDC hdc, int iEscape, int cjIn, const char* pIn, int cjOut, char* pOut) {
  struct {
    int iEscape;
    int cjInput;
    const void* pvInData;
  } oEscape{iEscape, cjIn, pIn};
  Event(hdc, DOCUMENTEVENT_ESCAPE, sizeof(oEscape), &oEscape, ULONG(cjOut), pOut);
  return int(m_apPs->Escape(ULONG(iEscape), ULONG(cjIn), const_cast<char*>(pIn), ULONG(cjOut), pOut));
}

bool CoreDriverGdi::TextOut(HDC, const plat::GdiPrinterText& kroText) { return m_apPs->TextOut(kroText); }
bool CoreDriverGdi::GlyphIndices(HDC, const plat::GdiPrinterText& kroText, WORD* pwIndices, bool fMarkMissing) {
  return m_apPs->GlyphIndices(kroText, pwIndices, fMarkMissing);
}

bool CoreDriverGdi::PaintPath(HDC, const GdiPathRecord& kroPath) { return m_apPs->PaintPath(kroPath); }

void CoreDriverGdi::DeleteDC(HDC hdc) {
  if (m_fDeleted) return;
  m_fDeleted = true;
  Event(hdc, DOCUMENTEVENT_DELETEDC, 0, nullptr, 0, nullptr);
  if (m_apPs) m_apPs->DisablePdev();
  Release();
}

void CoreDriverGdi::Release() {
  m_apEvents.reset();
  if (m_apPs) m_apPs->Unload();
  m_apPs.reset();
  if (m_pUiPlugin != nullptr) m_pUiPlugin->Release();
  m_pUiPlugin = nullptr;
  if (m_apUi) m_apUi->ReleasePlugin();
  m_apUi.reset();
  if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
  m_hPrinter = nullptr;
}
