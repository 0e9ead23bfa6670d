#pragma once
// The hosted web browser: the platform's browser object embedded in a
// window of the caller, with the smallest host in-place activation needs
// (a client site with an in-place site, an in-place frame, a storage that
// stores nothing) and an event sink that takes the browser's events and
// ignores them. The site, frame and storage live inside their control and
// are never freed through their counts.
#include <memory>

#include "CXString.h"
#include "PanelkitExport.h"
#include "WebBrowser.h"

class PANELKIT_API CMyFrame : public IOleInPlaceFrame {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetWindow(HWND* phwnd) override;
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT GetBorder(LPRECT) override { return E_NOTIMPL; }
  HRESULT RequestBorderSpace(LPCRECT) override { return E_NOTIMPL; }
  HRESULT SetBorderSpace(LPCRECT) override { return E_NOTIMPL; }
  HRESULT SetActiveObject(IUnknown*, LPCOLESTR) override { return S_OK; }
  HRESULT InsertMenus(HMENU, void*) override { return E_NOTIMPL; }
  HRESULT SetMenu(HMENU, HANDLE, HWND) override { return S_OK; }
  HRESULT RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(MSG*, WORD) override { return E_NOTIMPL; }

  HWND m_hwnd = nullptr;  // the parent window of the site
};

class PANELKIT_API CMySite : public IOleClientSite, public IOleInPlaceSite {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  // IOleClientSite
  HRESULT SaveObject() override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetContainer(IUnknown** ppContainer) override;
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return E_NOTIMPL; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
  // IOleInPlaceSite
  HRESULT GetWindow(HWND* phwnd) override;
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT CanInPlaceActivate() override { return S_OK; }
  HRESULT OnInPlaceActivate() override { return S_OK; }
  HRESULT OnUIActivate() override { return S_OK; }
  HRESULT GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                           LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
  HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT OnInPlaceDeactivate() override { return S_OK; }
  HRESULT DiscardUndoState() override { return E_NOTIMPL; }
  HRESULT DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT OnPosRectChange(LPCRECT) override { return S_OK; }

  // The parent window, which is the frame's window as well.
  void SetParentWindow(HWND hwnd);

  HWND m_hwndParent = nullptr;
  CMyFrame m_frame;
};

class PANELKIT_API CNullStorage : public IStorage {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT CreateStream(const OLECHAR*, DWORD, DWORD, DWORD, IUnknown**) override { return E_NOTIMPL; }
  HRESULT OpenStream(const OLECHAR*, void*, DWORD, DWORD, IUnknown**) override { return E_NOTIMPL; }
  HRESULT CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage**) override { return E_NOTIMPL; }
  HRESULT OpenStorage(const OLECHAR*, IStorage*, DWORD, void*, DWORD, IStorage**) override { return E_NOTIMPL; }
  HRESULT CopyTo(DWORD, const IID*, void*, IStorage*) override { return E_NOTIMPL; }
  HRESULT MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override { return E_NOTIMPL; }
  HRESULT Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT EnumElements(DWORD, void*, DWORD, IUnknown**) override { return E_NOTIMPL; }
  HRESULT DestroyElement(const OLECHAR*) override { return E_NOTIMPL; }
  HRESULT RenameElement(const OLECHAR*, const OLECHAR*) override { return E_NOTIMPL; }
  HRESULT SetElementTimes(const OLECHAR*, const void*, const void*, const void*) override { return E_NOTIMPL; }
  HRESULT SetClass(REFCLSID) override { return S_OK; }
  HRESULT SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(void*, DWORD) override { return E_NOTIMPL; }
};

// The browser's events: navigation and document completion are taken,
// every other event is unknown; none has an effect.
class PANELKIT_API AdviseSink : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  // Both answer the count from before the change; the sink is never freed
  // through its count, and the count does not go below zero.
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  HRESULT GetIDsOfNames(REFIID riid, const WCHAR* const* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                 VARIANT* pVarResult, void* pExcepInfo, UINT* puArgErr) override;

  ULONG m_cUses = 0;
};

class PANELKIT_API WebControl {
 public:
  WebControl() = default;
  ~WebControl();
  // A copy would share the live control's interfaces.
  WebControl(const WebControl&) = delete;
  WebControl& operator=(const WebControl&) = delete;

  // 0 when the browser is shown in the parent over the area, -1 when it
  // cannot be made (the control stays empty).
  int StartBrowser(HWND hParent, RECT* prcArea);
  // Only file and web (http, https) addresses are opened; anything else,
  // a script address among them, is refused.
  void Navigate2Site(const CXString& krcsAddress, bool fWait);
  void StopNavigation(const CXString& krcsAddress);
  void Refresh();
  void ResizeWebControl(RECT* prcArea);
  void ShowWindow();
  void HideWindow();
  bool IsOleObjectCreated() const { return m_pOleObject != nullptr; }
  HRESULT QueryBrowserInterface(REFIID riid, void** ppv);
  void Sink(IOleObject* pOleObject, IUnknown* pSink);
  void Release();

  // A local file (a drive or share path, or a "file:" address) or an
  // "http://" / "https://" address.
  static bool IsNavigableAddress(const CXString& krcsAddress);

  // The number of polls of a waiting navigation, 100 ms apart.
  static constexpr int kiWaitPolls = 100;
  static constexpr DWORD kdwWaitStepMs = 100;

 private:
  void ShowInPlaceWindow(int nCmdShow);

  IWebBrowser2* m_pBrowser = nullptr;
  IOleObject* m_pOleObject = nullptr;
  CNullStorage m_storage;
  CMySite m_site;
  std::unique_ptr<AdviseSink> m_pEventSink;
};
