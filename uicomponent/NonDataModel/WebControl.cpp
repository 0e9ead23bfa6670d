#include "WebControl.h"

#include "LastError.h"
#include "PlatformThreads.h"
#include "UiWindows.h"

HRESULT CMyFrame::QueryInterface(REFIID, void** ppv) {
  if (ppv != nullptr) *ppv = nullptr;
  return E_NOTIMPL;
}

HRESULT CMyFrame::GetWindow(HWND* phwnd) {
  if (phwnd == nullptr) return E_POINTER;
  *phwnd = m_hwnd;
  return S_OK;
}

HRESULT CMySite::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
    *ppv = static_cast<IOleClientSite*>(this);
    return S_OK;
  }
  if (riid == IID_IOleInPlaceSite) {
    *ppv = static_cast<IOleInPlaceSite*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

HRESULT CMySite::GetContainer(IUnknown** ppContainer) {
  if (ppContainer != nullptr) *ppContainer = nullptr;
  return E_NOINTERFACE;
}

HRESULT CMySite::GetWindow(HWND* phwnd) {
  if (phwnd == nullptr) return E_POINTER;
  *phwnd = m_hwndParent;
  return S_OK;
}

HRESULT CMySite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                  LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) {
  if (ppFrame != nullptr) *ppFrame = &m_frame;
  if (ppDoc != nullptr) *ppDoc = nullptr;
  RECT rc{};
  GetClientRect(m_hwndParent, &rc);
  if (lprcPosRect != nullptr) *lprcPosRect = rc;
  if (lprcClipRect != nullptr) *lprcClipRect = rc;
  if (lpFrameInfo != nullptr) {
    lpFrameInfo->fMDIApp = FALSE;
    lpFrameInfo->hwndFrame = m_hwndParent;
    lpFrameInfo->haccel = nullptr;
    lpFrameInfo->cAccelEntries = 0;
  }
  return S_OK;
}

void CMySite::SetParentWindow(HWND hwnd) {
  m_hwndParent = hwnd;
  m_frame.m_hwnd = hwnd;
}

HRESULT CNullStorage::QueryInterface(REFIID, void** ppv) {
  if (ppv != nullptr) *ppv = nullptr;
  return E_NOTIMPL;
}

HRESULT AdviseSink::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) {
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG AdviseSink::AddRef() { return m_cUses++; }

ULONG AdviseSink::Release() {
  const ULONG kcBefore = m_cUses;
  if (m_cUses > 0) --m_cUses;
  return kcBefore;
}

HRESULT AdviseSink::GetTypeInfoCount(UINT* pctinfo) {
  if (pctinfo == nullptr) return E_POINTER;
  *pctinfo = 1;
  return S_OK;
}

HRESULT AdviseSink::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo != nullptr) *ppTInfo = nullptr;
  return E_NOTIMPL;
}

HRESULT AdviseSink::GetIDsOfNames(REFIID riid, const WCHAR* const*, UINT, LCID lcid, DISPID*) {
  if (!(riid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  ITypeInfo* pTypeInfo = nullptr;
  return GetTypeInfo(0, lcid, &pTypeInfo);
}

HRESULT AdviseSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams, VARIANT*, void*, UINT*) {
  if (pDispParams == nullptr) return DISP_E_PARAMNOTOPTIONAL;
  if (dispIdMember == DISPID_NAVIGATECOMPLETE2 || dispIdMember == DISPID_DOCUMENTCOMPLETE) return S_OK;
  return DISP_E_MEMBERNOTFOUND;
}

WebControl::~WebControl() { Release(); }

int WebControl::StartBrowser(HWND hParent, RECT* prcArea) {
  // A second start replaces the browser instead of losing the first.
  if (m_pOleObject != nullptr) Release();
  m_site.SetParentWindow(hParent);
  IOleClientSite* pClientSite = &m_site;
  void* pv = nullptr;
  if (FAILED(OleCreate(CLSID_WebBrowser, IID_IOleObject, OLERENDER_DRAW, nullptr, pClientSite, &m_storage, &pv)) ||
      pv == nullptr)
    return -1;
  m_pOleObject = static_cast<IOleObject*>(pv);
  m_pOleObject->SetHostNames(u"Web Host", u"Web View");
  m_pOleObject->DoVerb(OLEIVERB_SHOW, nullptr, pClientSite, -1, hParent, prcArea);
  pv = nullptr;
  if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IWebBrowser2, &pv))) m_pBrowser = static_cast<IWebBrowser2*>(pv);
  m_pEventSink = std::make_unique<AdviseSink>();
  Sink(m_pOleObject, m_pEventSink.get());
  ResizeWebControl(prcArea);
  if (m_pBrowser != nullptr) m_pBrowser->put_RegisterAsDropTarget(VARIANT_FALSE);
  return 0;
}

void WebControl::Sink(IOleObject* pOleObject, IUnknown* pSink) {
  if (pOleObject == nullptr || pSink == nullptr) return;
  IConnectionPointContainer* pContainer = nullptr;
  if (FAILED(pOleObject->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&pContainer))) ||
      pContainer == nullptr)
    return;
  IConnectionPoint* pPoint = nullptr;
  if (SUCCEEDED(pContainer->FindConnectionPoint(DIID_DWebBrowserEvents2, &pPoint)) && pPoint != nullptr) {
    DWORD dwCookie = 0;
    pPoint->Advise(pSink, &dwCookie);
    pPoint->Release();
  }
  pContainer->Release();
}

bool WebControl::IsNavigableAddress(const CXString& krcsAddress) {
  const int kcch = krcsAddress.GetLength();
  auto startsWith = [&](const char16_t* pszPrefix, int cchPrefix) {
    return kcch > cchPrefix && krcsAddress.Left(cchPrefix).CompareNoCase(pszPrefix) == 0;
  };
  if (startsWith(u"http://", 7) || startsWith(u"https://", 8) || startsWith(u"file:", 5)) return true;
  const char16_t ch0 = kcch > 0 ? krcsAddress[0] : u'\0';
  const bool kfDrive = kcch > 2 && ((ch0 >= u'A' && ch0 <= u'Z') || (ch0 >= u'a' && ch0 <= u'z')) &&
                       krcsAddress[1] == u':' && (krcsAddress[2] == u'\\' || krcsAddress[2] == u'/');
  const bool kfShare = kcch > 2 && ch0 == u'\\' && krcsAddress[1] == u'\\';
  return kfDrive || kfShare;
}

void WebControl::Navigate2Site(const CXString& krcsAddress, bool fWait) {
  if (m_pOleObject == nullptr) return;
  if (!IsNavigableAddress(krcsAddress)) return;
  void* pv = nullptr;
  if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IWebBrowser2, &pv)) && pv != nullptr) {
    if (m_pBrowser != nullptr) m_pBrowser->Release();
    m_pBrowser = static_cast<IWebBrowser2*>(pv);
  }
  if (m_pBrowser == nullptr) return;
  VARIANT varAddress;
  VariantInit(&varAddress);
  varAddress.vt = VT_BSTR;
  varAddress.bstrVal = SysAllocString(krcsAddress.GetLpcwstr());
  VARIANT varFlags;
  VariantInit(&varFlags);
  varFlags.vt = VT_UI4;
  varFlags.ulVal = navOpenInNewWindow | navNoHistory | navNoReadFromCache | navNoWriteToCache;
  m_pBrowser->Navigate2(&varAddress, &varFlags, nullptr, nullptr, nullptr);
  if (fWait) {
    for (int i = 0; i < kiWaitPolls; ++i) {
      VARIANT_BOOL fBusy = VARIANT_FALSE;
      if (m_pBrowser->get_Busy(&fBusy) != S_OK || fBusy == VARIANT_FALSE) break;
      Sleep(kdwWaitStepMs);
    }
  }
  VariantClear(&varAddress);
}

void WebControl::StopNavigation(const CXString& krcsAddress) {
  if (m_pBrowser == nullptr) return;
  m_pBrowser->Stop();
  Navigate2Site(krcsAddress, false);
}

void WebControl::Refresh() {
  if (m_pBrowser != nullptr) m_pBrowser->Refresh();
}

void WebControl::ResizeWebControl(RECT* prcArea) {
  if (m_pOleObject == nullptr || m_pBrowser == nullptr || prcArea == nullptr) return;
  IOleInPlaceObject* pInPlace = nullptr;
  if (SUCCEEDED(m_pBrowser->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&pInPlace))) &&
      pInPlace != nullptr) {
    pInPlace->SetObjectRects(prcArea, prcArea);
    pInPlace->Release();
  }
}

void WebControl::ShowInPlaceWindow(int nCmdShow) {
  if (m_pOleObject == nullptr || m_pBrowser == nullptr) return;
  IOleInPlaceObject* pInPlace = nullptr;
  if (FAILED(m_pBrowser->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&pInPlace))) ||
      pInPlace == nullptr)
    return;
  HWND hwnd = nullptr;
  if (SUCCEEDED(pInPlace->GetWindow(&hwnd)) && hwnd != nullptr) ::ShowWindow(hwnd, nCmdShow);
  pInPlace->Release();
}

void WebControl::ShowWindow() { ShowInPlaceWindow(SW_SHOW); }

void WebControl::HideWindow() { ShowInPlaceWindow(SW_HIDE); }

HRESULT WebControl::QueryBrowserInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (m_pBrowser == nullptr) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  return m_pBrowser->QueryInterface(riid, ppv);
}

void WebControl::Release() {
  if (m_pBrowser != nullptr) {
    m_pBrowser->Release();
    m_pBrowser = nullptr;
  }
  if (m_pOleObject != nullptr) {
    m_pOleObject->Close(OLECLOSE_NOSAVE);
    m_pOleObject->Release();
    m_pOleObject = nullptr;
  }
  m_pEventSink.reset();
}
