/*
 * Stands in for the platform's web browser control: OleCreate makes one object that a host shows
 * in a child window, sends to addresses and listens to for events. Navigate2 records the address,
 * has the plat::webpage functions fetch and draw the page, writes the optional log file and then
 * fires the two completion events, all before it returns. The window comes and goes separately,
 * through DoVerb and Deactivate, while the object keeps its address and page. A process-wide
 * record behind one mutex links all browsers to the test functions at the end, which read the
 * addresses and set how later browsers behave.
 */
#include "WebBrowser.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "GdiSurface.h"
#include "LastError.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "WebPageContent.h"

// These ids differ in their first field alone, which runs from 0x4F0D1A60 to 0x4F0D1A6B.
// QueryInterface, FindConnectionPoint and OleCreate choose by comparing them, so a new id needs a
// first field of its own.
const CLSID CLSID_WebBrowser = {0x4F0D1A60, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID IID_IOleObject = {0x4F0D1A61, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID IID_IOleClientSite = {0x4F0D1A62, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID IID_IOleWindow = {0x4F0D1A63, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID IID_IOleInPlaceSite = {0x4F0D1A64, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID IID_IOleInPlaceFrame = {0x4F0D1A65, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID IID_IOleInPlaceObject = {0x4F0D1A66, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID IID_IStorage = {0x4F0D1A67, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID IID_IWebBrowser2 = {0x4F0D1A68, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID IID_IConnectionPointContainer = {0x4F0D1A69, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID IID_IConnectionPoint = {0x4F0D1A6A, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};
const IID DIID_DWebBrowserEvents2 = {0x4F0D1A6B, 0x2B7E, 0x4C11, {0x9A, 0x31, 0x5E, 0x62, 0x0B, 0x17, 0xC3, 0x01}};

namespace {

// The state shared by all browsers and the test functions. The mutex guards the three fields after
// it, and it is held just long enough to copy or change them.
struct BrowserLog {
  std::mutex lock;
  std::vector<std::u16string> addresses;
  int busyPolls = 0;
  bool createFails = false;
};

// The record is made on first use and never deleted, so a browser or test that still runs while
// the process shuts down finds it intact.
BrowserLog& Log() {
  static BrowserLog* s_pLog = new BrowserLog;
  return *s_pLog;
}

// Raised by the constructor and lowered by the destructor. It is atomic because neither of them
// takes the record's lock.
std::atomic<int> g_cLiveBrowsers{0};

// Test switch for a test that starts a program of its own: with
// ORDAN_WEBBROWSER_LOG naming a file, each navigation is appended to it as
// one UTF-8 line, "navigating", a tab and the address, as the browser is
// sent there, and once it has drawn the page "navigate", a tab, 1 or 0 for
// the browser's own window shown (its parents aside), a tab and the
// address. The page's bytes as the browser read them and the picture it
// drew of them are written before, as the file's name with ".htm" and
// ".png" appended (the last page's only), each whole at once; their file
// times are when the browser read the page, so a reader tells the picture
// of the page it has from one of another version, and a page drawn without
// a picture.
const char* LogFile() {
  const char* pszFile = std::getenv("ORDAN_WEBBROWSER_LOG");
  return pszFile != nullptr && *pszFile != 0 ? pszFile : nullptr;
}

// Turns the UTF-16 address into UTF-8 by hand, appends it to the given line start and adds the
// line to the file.
void AppendLogLine(const char* pszFile, std::string strLine, const std::u16string& krstrAddress) {
  for (size_t i = 0; i < krstrAddress.size(); ++i) {
    char32_t c = krstrAddress[i];
    // A surrogate pair becomes one code point, and the second half is skipped by the ++i. For
    // example 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < krstrAddress.size()) c = 0x10000 + ((c - 0xD800) << 10) + (krstrAddress[++i] - 0xDC00);
    if (c < 0x80) {
      // Control characters become spaces, so a tab or line break inside an address can't split the
      // tab-separated line.
      strLine += c < 0x20 ? ' ' : static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes carry 5 and 6 bits: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
      strLine += static_cast<char>(0xC0 | (c >> 6));
      strLine += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      strLine += static_cast<char>(0xE0 | (c >> 12));
      strLine += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      strLine += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      strLine += static_cast<char>(0xF0 | (c >> 18));
      strLine += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      strLine += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      strLine += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  // The stream is a temporary, so the file is closed again when this statement ends and the line
  // is there for a reader before the navigation goes on.
  std::ofstream(pszFile, std::ios::binary | std::ios::app) << strLine << "\n";
}

void AppendToLogFile(HWND hwnd, const std::u16string& krstrAddress, const std::string& krstrBytes,
                     const plat::webpage::ShownPage& kroPage, std::filesystem::file_time_type tRead) {
  const char* pszFile = LogFile();
  if (pszFile == nullptr) return;
  // The time is set while the file still has its ".part" name, and the rename comes last, so a
  // reader never sees the final name with unfinished content. Errors go into ec and are ignored: a
  // failed log must not fail the navigation.
  const auto Keep = [tRead](const std::string& krstrPart, const std::string& krstrFile) {
    std::error_code ec;
    std::filesystem::last_write_time(krstrPart, tRead, ec);
    std::filesystem::rename(krstrPart, krstrFile, ec);
  };
  const std::string kstrPicture = std::string(pszFile) + ".png", kstrPage = std::string(pszFile) + ".htm";
  if (kroPage.spPicture && kroPage.spPicture->WritePng((kstrPicture + ".part").c_str())) Keep(kstrPicture + ".part", kstrPicture);
  // The temporary stream ends with the condition, so the part file is closed before Keep sets its
  // time and renames it. Otherwise the closing write could change the time again.
  if (std::ofstream(kstrPage + ".part", std::ios::binary) << krstrBytes) Keep(kstrPage + ".part", kstrPage);
  const bool kfShown = hwnd != nullptr && (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & WS_VISIBLE) != 0;
  AppendLogLine(pszFile, kfShown ? "navigate\t1\t" : "navigate\t0\t", krstrAddress);
}

// One browser object: the OLE object, its in-place object, the browser
// interface and the connection point of its events, all on one count.
class Browser final : public IOleObject,
                      public IOleInPlaceObject,
                      public IWebBrowser2,
                      public IConnectionPointContainer,
                      public IConnectionPoint {
 public:
  // The count starts at 1, which is the creator's own reference. The site is held from here until
  // SetClientSite replaces it or Close drops it.
  explicit Browser(IOleClientSite* pSite) : m_pSite(pSite) {
    if (m_pSite != nullptr) m_pSite->AddRef();
    ++g_cLiveBrowsers;
  }
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // Each base has its own IUnknown part, so the casts decide which pointer the caller gets.
  // IUnknown is answered through IOleObject every time, because callers may compare IUnknown
  // pointers to tell whether two interfaces are the same object.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleObject)
      *ppv = static_cast<IOleObject*>(this);
    else if (riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
      *ppv = static_cast<IOleInPlaceObject*>(this);
    else if (riid == IID_IWebBrowser2 || riid == IID_IDispatch)
      *ppv = static_cast<IWebBrowser2*>(this);
    else if (riid == IID_IConnectionPointContainer)
      *ppv = static_cast<IConnectionPointContainer*>(this);
    else if (riid == IID_IConnectionPoint)
      *ppv = static_cast<IConnectionPoint*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_cRef; }
  ULONG Release() override {
    // The new count is kept in a local because the member is gone once the object deletes itself.
    const ULONG c = --m_cRef;
    if (c == 0) delete this;
    return c;
  }

  // IOleObject
  HRESULT SetClientSite(IOleClientSite* pClientSite) override {
    // The new site is referenced before the old one is released, so setting the same site again
    // can't destroy it in between.
    if (pClientSite != nullptr) pClientSite->AddRef();
    if (m_pSite != nullptr) m_pSite->Release();
    m_pSite = pClientSite;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** ppClientSite) override {
    if (ppClientSite == nullptr) return E_POINTER;
    *ppClientSite = m_pSite;
    if (m_pSite != nullptr) m_pSite->AddRef();
    return S_OK;
  }
  HRESULT SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) override {
    m_strHostApp = szContainerApp != nullptr ? szContainerApp : u"";
    m_strHostObject = szContainerObj != nullptr ? szContainerObj : u"";
    return S_OK;
  }
  // Gives up the window, the event sinks and the site. A host that holds the browser while the
  // browser holds its site or sinks forms a cycle, and this call breaks it. It leaves only null
  // pointers behind, so the second run from the destructor does nothing more.
  HRESULT Close(DWORD) override {
    Deactivate();
    for (IUnknown*& rpSink : m_sinks) {
      if (rpSink != nullptr) rpSink->Release();
      rpSink = nullptr;
    }
    SetClientSite(nullptr);
    return S_OK;
  }
  // Shows the object in place: a child window of the parent over the area.
  HRESULT DoVerb(LONG iVerb, MSG*, IOleClientSite* pActiveSite, LONG, HWND hwndParent, LPCRECT lprcPosRect) override {
    if (iVerb != OLEIVERB_SHOW) return E_NOTIMPL;
    // The site passed with the verb goes before the stored one, and it is used for this call
    // without replacing it.
    IOleClientSite* pSite = pActiveSite != nullptr ? pActiveSite : m_pSite;
    if (pSite == nullptr || hwndParent == nullptr) return E_INVALIDARG;
    IOleInPlaceSite* pInPlace = nullptr;
    if (FAILED(pSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&pInPlace))) || pInPlace == nullptr)
      return E_NOINTERFACE;
    HRESULT hr = pInPlace->CanInPlaceActivate();
    // The test is for S_OK itself, not for success in general, because a site refuses with
    // S_FALSE, which is also a success code.
    if (hr == S_OK) {
      pInPlace->OnInPlaceActivate();
      IOleInPlaceFrame* pFrame = nullptr;
      IOleInPlaceUIWindow* pDocument = nullptr;
      RECT rcPos{}, rcClip{};
      OLEINPLACEFRAMEINFO info{sizeof(OLEINPLACEFRAMEINFO), FALSE, nullptr, nullptr, 0};
      pInPlace->GetWindowContext(&pFrame, &pDocument, &rcPos, &rcClip, &info);
      // The caller's rectangle wins over the one the site gave in GetWindowContext.
      if (lprcPosRect != nullptr) rcPos = *lprcPosRect;
      // Showing the object again keeps the window it has and doesn't move it; SetObjectRects does
      // that.
      if (m_hwnd == nullptr) {
        m_hwnd = plat::webpage::CreatePageWindow(hwndParent, rcPos);
        // A page navigated to before there was a window is handed to the new one here, without a
        // second fetch or new events.
        if (m_hwnd != nullptr && !m_strLocation.empty()) {
          SetWindowTextW(m_hwnd, m_strLocation.c_str());
          plat::webpage::SetPage(m_hwnd, m_oPage);
        }
      }
      pInPlace->OnUIActivate();
      if (pFrame != nullptr) {
        pFrame->SetActiveObject(static_cast<IOleObject*>(this), nullptr);
        pFrame->Release();
      }
      if (pDocument != nullptr) pDocument->Release();
      m_pInPlaceSite = pInPlace;
      // The reference now belongs to m_pInPlaceSite. Clearing the local pointer keeps the release
      // below, which serves the refused case, from taking it away.
      pInPlace = nullptr;
      pSite->ShowObject();
      hr = S_OK;
    } else {
      hr = E_FAIL;
    }
    if (pInPlace != nullptr) pInPlace->Release();
    return hr;
  }

  // IOleWindow and IOleInPlaceObject
  HRESULT GetWindow(HWND* phwnd) override {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_hwnd;
    return m_hwnd != nullptr ? S_OK : E_FAIL;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT InPlaceDeactivate() override {
    Deactivate();
    return S_OK;
  }
  HRESULT UIDeactivate() override { return S_OK; }
  HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT) override {
    if (lprcPosRect == nullptr) return E_INVALIDARG;
    if (m_hwnd == nullptr) return OLE_E_NOTRUNNING;
    // The size is read before and after the move, as a change of position alone needs no new
    // layout. A 400 by 300 window moved elsewhere at the same size keeps its page, while one made
    // 500 wide goes through ShowPage, which fetches the page again but adds no log entry and fires
    // no event.
    RECT rcOld{};
    GetClientRect(m_hwnd, &rcOld);
    MoveWindow(m_hwnd, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
               lprcPosRect->bottom - lprcPosRect->top, TRUE);
    // A browser lays its page out again at its new size.
    RECT rcNew{};
    GetClientRect(m_hwnd, &rcNew);
    if (m_oPage.spPicture && (rcNew.right != rcOld.right || rcNew.bottom != rcOld.bottom)) ShowPage();
    return S_OK;
  }
  HRESULT ReactivateAndUndo() override { return E_NOTIMPL; }

  // IDispatch and IWebBrowser2
  HRESULT GetIDsOfNames(REFIID, const WCHAR* const*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, void*, UINT*) override { return E_NOTIMPL; }
  // Only a BSTR address is taken; any other variant type is refused before anything changes. A
  // page that can't be fetched still ends in S_OK and both events, with an empty page shown.
  HRESULT Navigate2(VARIANT* URL, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override {
    if (URL == nullptr || URL->vt != VT_BSTR || URL->bstrVal == nullptr) return E_INVALIDARG;
    // The length comes from the BSTR itself, so characters after an embedded null are kept.
    m_strLocation.assign(URL->bstrVal, SysStringLen(URL->bstrVal));
    {
      BrowserLog& rLog = Log();
      // The lock ends with this block, before the fetch and the events, so a sink may call the
      // test functions or navigate again without a deadlock.
      std::lock_guard<std::mutex> guard(rLog.lock);
      rLog.addresses.push_back(m_strLocation);
      // The count is copied at each navigation, so a later SetBusyPolls has no effect on a
      // navigation already made.
      m_cBusyPolls = rLog.busyPolls;
    }
    if (const char* pszFile = LogFile()) AppendLogLine(pszFile, "navigating\t", m_strLocation);
    // Taken before the fetch, so a page changed while or after it was read carries a later time
    // than the logged files.
    const std::filesystem::file_time_type ktRead = std::filesystem::file_time_type::clock::now();
    ShowPage();
    AppendToLogFile(m_hwnd, m_strLocation, m_strBytes, m_oPage, ktRead);
    Fire(DISPID_NAVIGATECOMPLETE2);
    Fire(DISPID_DOCUMENTCOMPLETE);
    return S_OK;
  }
  // The page's readable text is drawn; the window's text tells the address.
  // The page as a browser shows it, its picture at the window's size.
  void ShowPage() {
    m_strBytes.clear();
    RECT rc{};
    if (m_hwnd != nullptr) GetClientRect(m_hwnd, &rc);
    // A failed fetch replaces the old page with an empty one, so the window never shows the
    // previous page under the new address. Without a window the size passed is 0 by 0.
    m_oPage = plat::webpage::Fetch(m_strLocation, m_strBytes)
                  ? plat::webpage::ShowAsBrowser(m_strLocation, m_strBytes, rc.right - rc.left, rc.bottom - rc.top)
                  : plat::webpage::ShownPage{};
    if (m_hwnd != nullptr) {
      SetWindowTextW(m_hwnd, m_strLocation.c_str());
      plat::webpage::SetPage(m_hwnd, m_oPage);
    }
  }
  HRESULT Stop() override {
    m_cBusyPolls = 0;
    return S_OK;
  }
  HRESULT Refresh() override {
    if (!m_strLocation.empty()) m_cBusyPolls = 0;
    return S_OK;
  }
  // Each call while busy uses up one poll. After SetBusyPolls(2) and a navigation, the answers are
  // true, true and then false.
  HRESULT get_Busy(VARIANT_BOOL* pBool) override {
    if (pBool == nullptr) return E_POINTER;
    *pBool = m_cBusyPolls > 0 ? VARIANT_TRUE : VARIANT_FALSE;
    if (m_cBusyPolls > 0) --m_cBusyPolls;
    return S_OK;
  }
  HRESULT get_LocationURL(BSTR* pbstrLocationURL) override {
    // The caller owns the returned string and must free it. Before the first navigation it is
    // empty.
    if (pbstrLocationURL == nullptr) return E_POINTER;
    *pbstrLocationURL = SysAllocStringLen(m_strLocation.data(), static_cast<UINT>(m_strLocation.size()));
    return S_OK;
  }
  HRESULT put_RegisterAsDropTarget(VARIANT_BOOL bRegister) override {
    m_fDropTarget = bRegister;
    return S_OK;
  }
  HRESULT get_RegisterAsDropTarget(VARIANT_BOOL* pbRegister) override {
    if (pbRegister == nullptr) return E_POINTER;
    *pbRegister = m_fDropTarget;
    return S_OK;
  }

  // IConnectionPointContainer and IConnectionPoint (the events only)
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override {
    if (ppCP == nullptr) return E_POINTER;
    *ppCP = nullptr;
    if (!(riid == DIID_DWebBrowserEvents2)) return CONNECT_E_NOCONNECTION;
    *ppCP = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT GetConnectionInterface(IID* pIID) override {
    if (pIID == nullptr) return E_POINTER;
    *pIID = DIID_DWebBrowserEvents2;
    return S_OK;
  }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override {
    if (ppCPC == nullptr) return E_POINTER;
    *ppCPC = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
  }
  // The sink is asked for the event interface, as the platform does.
  HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override {
    if (pUnkSink == nullptr || pdwCookie == nullptr) return E_POINTER;
    IUnknown* pEvents = nullptr;
    if (FAILED(pUnkSink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&pEvents))) ||
        pEvents == nullptr)
      return E_NOINTERFACE;
    m_sinks.push_back(pEvents);
    *pdwCookie = static_cast<DWORD>(m_sinks.size());
    return S_OK;
  }
  HRESULT Unadvise(DWORD dwCookie) override {
    if (dwCookie == 0 || dwCookie > m_sinks.size() || m_sinks[dwCookie - 1] == nullptr) return CONNECT_E_NOCONNECTION;
    m_sinks[dwCookie - 1]->Release();
    // The place is emptied, not erased, because erasing would shift the later sinks and make their
    // cookies wrong. A second Unadvise with the same cookie finds null and is refused.
    m_sinks[dwCookie - 1] = nullptr;
    return S_OK;
  }

 private:
  ~Browser() {
    Close(OLECLOSE_NOSAVE);
    --g_cLiveBrowsers;
  }

  // Takes the object out of its place but keeps the address and page, so a later DoVerb can show
  // them in a new window. It may be called repeatedly, since both pointers are cleared.
  void Deactivate() {
    if (m_hwnd != nullptr) {
      // The page is dropped while the handle still names a living window.
      plat::webpage::ForgetPage(m_hwnd);
      DestroyWindow(m_hwnd);
      m_hwnd = nullptr;
    }
    if (m_pInPlaceSite != nullptr) {
      m_pInPlaceSite->OnInPlaceDeactivate();
      m_pInPlaceSite->Release();
      m_pInPlaceSite = nullptr;
    }
  }

  // An event with the browser and the address as its two arguments (in
  // the platform's reverse order).
  void Fire(DISPID dispid) {
    // The loop goes by index and reads the size afresh each time, because a sink may call Advise
    // during the event and make the vector move its contents. A sink added that way gets this
    // event too.
    for (size_t i = 0; i < m_sinks.size(); ++i) {
      if (m_sinks[i] == nullptr) continue;
      VARIANT args[2];
      VariantInit(&args[0]);
      VariantInit(&args[1]);
      args[0].vt = VT_BSTR;
      args[0].bstrVal = SysAllocStringLen(m_strLocation.data(), static_cast<UINT>(m_strLocation.size()));
      args[1].vt = VT_DISPATCH;
      args[1].pdispVal = static_cast<IWebBrowser2*>(this);
      DISPPARAMS params{args, nullptr, 2, 0};
      // The cast from IUnknown holds because Advise stored the pointer that the sink gave for the
      // event interface, which is an IDispatch. The sink's result is ignored, so one failing sink
      // doesn't keep the event from the next.
      static_cast<IDispatch*>(m_sinks[i])->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                                  nullptr, nullptr, nullptr);
      VariantClear(&args[0]);  // the browser argument holds no reference of its own
    }
  }

  std::atomic<ULONG> m_cRef{1};
  IOleClientSite* m_pSite;
  IOleInPlaceSite* m_pInPlaceSite = nullptr;
  HWND m_hwnd = nullptr;
  std::u16string m_strHostApp, m_strHostObject, m_strLocation;
  plat::webpage::ShownPage m_oPage;  // what the page at m_strLocation shows
  std::string m_strBytes;            // the page's bytes as last read
  std::vector<IUnknown*> m_sinks;  // one reference each, as the event interface
  int m_cBusyPolls = 0;
  VARIANT_BOOL m_fDropTarget = VARIANT_TRUE;
};

}  // namespace

HRESULT OleCreate(REFCLSID rclsid, REFIID riid, DWORD, void*, IOleClientSite* pClientSite, IStorage*, void** ppvObj) {
  if (ppvObj == nullptr) return E_POINTER;
  *ppvObj = nullptr;
  // The class is checked before the test switch, so an unknown class gets the same answer whether
  // or not creation is set to fail.
  if (!(rclsid == CLSID_WebBrowser)) return REGDB_E_CLASSNOTREG;
  {
    BrowserLog& rLog = Log();
    std::lock_guard<std::mutex> guard(rLog.lock);
    if (rLog.createFails) return E_FAIL;
  }
  Browser* pBrowser = new Browser(pClientSite);
  const HRESULT hr = pBrowser->QueryInterface(riid, ppvObj);
  // Drops the creator's reference. When the interface was found, the count goes 1, 2, 1 and the
  // caller holds the last reference; when it wasn't, it goes from 1 to 0, the browser is deleted
  // and the caller's pointer stays null.
  static_cast<IOleObject*>(pBrowser)->Release();
  return hr;
}

namespace plat::webbrowser {

std::vector<std::u16string> NavigationLog() {
  BrowserLog& rLog = Log();
  std::lock_guard<std::mutex> guard(rLog.lock);
  // The copy is made under the lock, so the caller can go through it while other threads navigate.
  return rLog.addresses;
}

void ClearNavigationLog() {
  BrowserLog& rLog = Log();
  std::lock_guard<std::mutex> guard(rLog.lock);
  rLog.addresses.clear();
}

void SetBusyPolls(int cPolls) {
  BrowserLog& rLog = Log();
  std::lock_guard<std::mutex> guard(rLog.lock);
  // A negative count is stored as 0, which means never busy.
  rLog.busyPolls = cPolls < 0 ? 0 : cPolls;
}

// Stays in force for each later OleCreate of the browser class until it is set back; browsers
// already made are not affected.
void SetCreateFails(bool fFails) {
  BrowserLog& rLog = Log();
  std::lock_guard<std::mutex> guard(rLog.lock);
  rLog.createFails = fFails;
}

int LiveBrowsers() { return g_cLiveBrowsers.load(); }

std::u16string ShownPageText(HWND hwnd) { return plat::webpage::GetPageText(hwnd); }

std::u16string PageTextOf(const std::string& krstrBytes) { return plat::webpage::PageText(krstrBytes); }

void TrustCertificateFileForTesting(const std::string& krstrPemFile) { plat::webpage::TrustCertificateFile(krstrPemFile); }

}  // namespace plat::webbrowser
