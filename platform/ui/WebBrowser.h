#pragma once
// The embeddable web browser: an OLE object made by OleCreate, placed in a
// window of its container through the container's client and in-place
// sites, driven through IWebBrowser2 and reporting to DWebBrowserEvents2
// sinks through its connection point.
// Simulated: a page is read from a file, a module resource ("res://") or a
// web server on the machine itself (http or https) and drawn as a browser
// shows it: a page with script through the machine's headless browser (its
// picture, and the text of the DOM the script leaves), else its readable
// text; no other host is asked. Each browser keeps the
// address it was sent to, and every navigation of the process is kept in a
// log (plat::webbrowser) so that callers can be checked; a navigation
// completes at once and reports NavigateComplete2 and DocumentComplete.
// The in-place window (a child of the container's window) carries the
// address shown as its text.
#include <string>
#include <vector>

#include "Automation.h"
#include "GdiTypes.h"
#include "PlatformUiExport.h"
#include "UiModeless.h"
#include "UiTypes.h"

#ifndef VARIANT_TRUE
typedef int16_t VARIANT_BOOL;
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))
#endif
#define VT_BOOL 11

typedef const RECT* LPCRECT;

#define OLERENDER_DRAW 1u
#define OLEIVERB_SHOW (-1)
#define OLECLOSE_NOSAVE 1u
#define DISPID_BEFORENAVIGATE2 250
#define DISPID_NAVIGATECOMPLETE2 252
#define DISPID_DOCUMENTCOMPLETE 259
#define DISP_E_UNKNOWNINTERFACE static_cast<HRESULT>(0x80020001)
#define DISP_E_PARAMNOTOPTIONAL static_cast<HRESULT>(0x8002000F)
#define CONNECT_E_NOCONNECTION static_cast<HRESULT>(0x80040200)
#define OLE_E_NOTRUNNING static_cast<HRESULT>(0x80040005)

// Navigation flags of Navigate2.
#define navOpenInNewWindow 0x1u
#define navNoHistory 0x2u
#define navNoReadFromCache 0x4u
#define navNoWriteToCache 0x8u

PLATUI_API extern const CLSID CLSID_WebBrowser;
PLATUI_API extern const IID IID_IOleObject;
PLATUI_API extern const IID IID_IOleClientSite;
PLATUI_API extern const IID IID_IOleWindow;
PLATUI_API extern const IID IID_IOleInPlaceSite;
PLATUI_API extern const IID IID_IOleInPlaceFrame;
PLATUI_API extern const IID IID_IOleInPlaceObject;
PLATUI_API extern const IID IID_IStorage;
PLATUI_API extern const IID IID_IWebBrowser2;
PLATUI_API extern const IID IID_IConnectionPointContainer;
PLATUI_API extern const IID IID_IConnectionPoint;
PLATUI_API extern const IID DIID_DWebBrowserEvents2;

class IOleInPlaceFrame;
class IOleInPlaceUIWindow;

typedef struct tagOIFI {
  UINT cb;
  BOOL fMDIApp;
  HWND hwndFrame;
  HACCEL haccel;
  UINT cAccelEntries;
} OLEINPLACEFRAMEINFO, *LPOLEINPLACEFRAMEINFO;

class IOleWindow : public IUnknown {
 public:
  virtual HRESULT GetWindow(HWND* phwnd) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL fEnterMode) = 0;
};

class IOleClientSite : public IUnknown {
 public:
  virtual HRESULT SaveObject() = 0;
  virtual HRESULT GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IUnknown** ppmk) = 0;
  virtual HRESULT GetContainer(IUnknown** ppContainer) = 0;
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL fShow) = 0;
  virtual HRESULT RequestNewObjectLayout() = 0;
};

class IOleInPlaceSite : public IOleWindow {
 public:
  virtual HRESULT CanInPlaceActivate() = 0;
  virtual HRESULT OnInPlaceActivate() = 0;
  virtual HRESULT OnUIActivate() = 0;
  virtual HRESULT GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                   LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) = 0;
  virtual HRESULT Scroll(SIZE scrollExtent) = 0;
  virtual HRESULT OnUIDeactivate(BOOL fUndoable) = 0;
  virtual HRESULT OnInPlaceDeactivate() = 0;
  virtual HRESULT DiscardUndoState() = 0;
  virtual HRESULT DeactivateAndUndo() = 0;
  virtual HRESULT OnPosRectChange(LPCRECT lprcPosRect) = 0;
};

class IOleInPlaceUIWindow : public IOleWindow {
 public:
  virtual HRESULT GetBorder(LPRECT lprectBorder) = 0;
  virtual HRESULT RequestBorderSpace(LPCRECT pborderwidths) = 0;
  virtual HRESULT SetBorderSpace(LPCRECT pborderwidths) = 0;
  virtual HRESULT SetActiveObject(IUnknown* pActiveObject, LPCOLESTR pszObjName) = 0;
};

class IOleInPlaceFrame : public IOleInPlaceUIWindow {
 public:
  virtual HRESULT InsertMenus(HMENU hmenuShared, void* lpMenuWidths) = 0;
  virtual HRESULT SetMenu(HMENU hmenuShared, HANDLE holemenu, HWND hwndActiveObject) = 0;
  virtual HRESULT RemoveMenus(HMENU hmenuShared) = 0;
  virtual HRESULT SetStatusText(LPCOLESTR pszStatusText) = 0;
  virtual HRESULT EnableModeless(BOOL fEnable) = 0;
  virtual HRESULT TranslateAccelerator(MSG* lpmsg, WORD wID) = 0;
};

// Streams, enumerators and statistics are not served: their places are
// untyped.
class IStorage : public IUnknown {
 public:
  virtual HRESULT CreateStream(const OLECHAR* pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                               IUnknown** ppstm) = 0;
  virtual HRESULT OpenStream(const OLECHAR* pwcsName, void* reserved1, DWORD grfMode, DWORD reserved2,
                             IUnknown** ppstm) = 0;
  virtual HRESULT CreateStorage(const OLECHAR* pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                                IStorage** ppstg) = 0;
  virtual HRESULT OpenStorage(const OLECHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode, void* snbExclude,
                              DWORD reserved, IStorage** ppstg) = 0;
  virtual HRESULT CopyTo(DWORD ciidExclude, const IID* rgiidExclude, void* snbExclude, IStorage* pstgDest) = 0;
  virtual HRESULT MoveElementTo(const OLECHAR* pwcsName, IStorage* pstgDest, const OLECHAR* pwcsNewName,
                                DWORD grfFlags) = 0;
  virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IUnknown** ppenum) = 0;
  virtual HRESULT DestroyElement(const OLECHAR* pwcsName) = 0;
  virtual HRESULT RenameElement(const OLECHAR* pwcsOldName, const OLECHAR* pwcsNewName) = 0;
  virtual HRESULT SetElementTimes(const OLECHAR* pwcsName, const void* pctime, const void* patime,
                                  const void* pmtime) = 0;
  virtual HRESULT SetClass(REFCLSID clsid) = 0;
  virtual HRESULT SetStateBits(DWORD grfStateBits, DWORD grfMask) = 0;
  virtual HRESULT Stat(void* pstatstg, DWORD grfStatFlag) = 0;
};

// The calls of an embedded object a container makes here.
class IOleObject : public IUnknown {
 public:
  virtual HRESULT SetClientSite(IOleClientSite* pClientSite) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** ppClientSite) = 0;
  virtual HRESULT SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) = 0;
  virtual HRESULT Close(DWORD dwSaveOption) = 0;
  virtual HRESULT DoVerb(LONG iVerb, MSG* lpmsg, IOleClientSite* pActiveSite, LONG lindex, HWND hwndParent,
                         LPCRECT lprcPosRect) = 0;
};

class IOleInPlaceObject : public IOleWindow {
 public:
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT UIDeactivate() = 0;
  virtual HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) = 0;
  virtual HRESULT ReactivateAndUndo() = 0;
};

class IWebBrowser2 : public IDispatch {
 public:
  virtual HRESULT Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                            VARIANT* Headers) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Refresh() = 0;
  virtual HRESULT get_Busy(VARIANT_BOOL* pBool) = 0;
  virtual HRESULT get_LocationURL(BSTR* pbstrLocationURL) = 0;
  virtual HRESULT put_RegisterAsDropTarget(VARIANT_BOOL bRegister) = 0;
  virtual HRESULT get_RegisterAsDropTarget(VARIANT_BOOL* pbRegister) = 0;
};

class IConnectionPointContainer;

class IConnectionPoint : public IUnknown {
 public:
  virtual HRESULT GetConnectionInterface(IID* pIID) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0;
  virtual HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
  virtual HRESULT Unadvise(DWORD dwCookie) = 0;
};

class IConnectionPointContainer : public IUnknown {
 public:
  virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;
};

// Only CLSID_WebBrowser is made, with the render option OLERENDER_DRAW
// and no format; REGDB_E_CLASSNOTREG for any other class.
PLATUI_API HRESULT OleCreate(REFCLSID rclsid, REFIID riid, DWORD renderopt, void* pFormatEtc,
                             IOleClientSite* pClientSite, IStorage* pStg, void** ppvObj);

namespace plat::webbrowser {

// Every address a browser of this process was sent to, in order.
PLATUI_API std::vector<std::u16string> NavigationLog();
PLATUI_API void ClearNavigationLog();
// The pages of later navigations stay busy for this many reads of
// get_Busy (0, the default: a page loads at once).
PLATUI_API void SetBusyPolls(int cPolls);
// While set, OleCreate fails with E_FAIL (no browser can be made).
PLATUI_API void SetCreateFails(bool fFails);
// Browser objects alive now (made and not yet freed).
PLATUI_API int LiveBrowsers();
// The readable text an in-place browser window draws (empty for a page not
// read, or another window).
PLATUI_API std::u16string ShownPageText(HWND hwnd);
// The readable text the browser makes of a page's bytes.
PLATUI_API std::u16string PageTextOf(const std::string& krstrBytes);
// Pages over https are checked against this certificate file (empty: the
// system's authorities).
PLATUI_API void TrustCertificateFileForTesting(const std::string& krstrPemFile);

}  // namespace plat::webbrowser
