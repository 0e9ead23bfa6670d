/*
 * Drives a control that hosts a browser object inside a parent window, and checks it through what
 * the platform layer reports: a navigation log, a count of live browsers, window state and the
 * page text shown. The basic fixture gives each test a fresh parent window and resets process-wide
 * switches around it; a second fixture builds on it and adds a private root with sample pages.
 * Tests start the browser first, then navigate, and compare the live count with one taken
 * beforehand to see that release frees it. The sink, site, frame and storage objects that the
 * control hands to the browser are also called directly. The last tests go below the control to
 * the page renderer, and change environment variables and start processes, so there the order of
 * set, call and restore matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWindows.h"
#include "WebControl.h"

namespace {

// The busy count and the failure switch are set through free functions and so outlast a test. They
// are put back before and after each one, which keeps a failed test from changing the next.
class WebControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::webbrowser::ClearNavigationLog();
    plat::webbrowser::SetBusyPolls(0);
    plat::webbrowser::SetCreateFails(false);
    // The parent must be visible itself: IsWindowVisible on a child answers false while an
    // ancestor is hidden. Its 640 by 480 size comes back as the rectangle that the site reports.
    m_hParent = CreateWindowExW(0, u"Static", u"host", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                nullptr, nullptr);
    // A fatal failure here skips the test body, though TearDown still runs.
    ASSERT_NE(nullptr, m_hParent);
  }
  void TearDown() override {
    plat::webbrowser::SetBusyPolls(0);
    plat::webbrowser::SetCreateFails(false);
    DestroyWindow(m_hParent);
  }
  // Finds the browser's window by asking the control for the in-place interface. The answer is
  // null when there is no browser, and the handle returned is merely borrowed, not the caller's to
  // destroy.
  static HWND InPlaceWindow(WebControl& rControl) {
    IOleInPlaceObject* pInPlace = nullptr;
    if (FAILED(rControl.QueryBrowserInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&pInPlace)))) return nullptr;
    HWND hwnd = nullptr;
    pInPlace->GetWindow(&hwnd);
    // The reference is given back at once; one kept here would keep the browser object alive after
    // the control lets go of it.
    pInPlace->Release();
    return hwnd;
  }
  static bool Busy(WebControl& rControl) {
    IWebBrowser2* pBrowser = nullptr;
    EXPECT_EQ(S_OK, rControl.QueryBrowserInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pBrowser)));
    VARIANT_BOOL fBusy = VARIANT_FALSE;
    pBrowser->get_Busy(&fBusy);
    pBrowser->Release();
    // VARIANT_TRUE is -1, not 1, so the flag is compared with VARIANT_FALSE.
    return fBusy != VARIANT_FALSE;
  }
  HWND m_hParent = nullptr;
};

TEST_F(WebControlTest, EmptyControlDoesNothing) {
  // A baseline, not an assumed zero, so the check holds whatever else is alive in the process.
  const int kcLive = plat::webbrowser::LiveBrowsers();
  WebControl oControl;
  EXPECT_FALSE(oControl.IsOleObjectCreated());
  // This address is one that the control would accept, so the empty log below comes from the
  // missing browser and not from the address check.
  oControl.Navigate2Site(CXString(u"http://printer/"), true);
  oControl.StopNavigation(CXString(u"http://printer/"));
  oControl.Refresh();
  RECT rc{0, 0, 10, 10};
  oControl.ResizeWebControl(&rc);
  oControl.ShowWindow();
  oControl.HideWindow();
  // The pointer starts out non-null, so the check for null proves that a failed query clears it.
  void* pv = &oControl;
  EXPECT_EQ(E_NOINTERFACE, oControl.QueryBrowserInterface(IID_IWebBrowser2, &pv));
  EXPECT_EQ(nullptr, pv);
  // Released twice on purpose: releasing an empty control has to be harmless.
  oControl.Release();
  oControl.Release();
  EXPECT_TRUE(plat::webbrowser::NavigationLog().empty());
  EXPECT_EQ(kcLive, plat::webbrowser::LiveBrowsers());
}

TEST_F(WebControlTest, StartShowsTheBrowserInPlaceAndReleaseFreesIt) {
  const int kcLive = plat::webbrowser::LiveBrowsers();
  WebControl oControl;
  // Left, top, right and bottom, not a width and height: 410 - 10 gives the 400 and 330 - 30 the
  // 300 expected below.
  RECT rcArea{10, 30, 410, 330};
  ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rcArea));
  EXPECT_TRUE(oControl.IsOleObjectCreated());
  EXPECT_EQ(kcLive + 1, plat::webbrowser::LiveBrowsers());
  // The handle is kept from here on because the control cannot be asked for it after Release, when
  // IsWindow must show that the window is gone.
  const HWND khwnd = InPlaceWindow(oControl);
  ASSERT_NE(nullptr, khwnd);
  EXPECT_EQ(m_hParent, GetParent(khwnd));
  RECT rc{};
  GetWindowRect(khwnd, &rc);
  EXPECT_EQ(400, rc.right - rc.left);
  EXPECT_EQ(300, rc.bottom - rc.top);

  oControl.HideWindow();
  EXPECT_FALSE(IsWindowVisible(khwnd));
  oControl.ShowWindow();
  EXPECT_TRUE(IsWindowVisible(khwnd));
  // 200 - 0 is 200 wide and 120 - 20 is 100 high.
  RECT rcNew{0, 20, 200, 120};
  oControl.ResizeWebControl(&rcNew);
  GetWindowRect(khwnd, &rc);
  EXPECT_EQ(200, rc.right - rc.left);
  EXPECT_EQ(100, rc.bottom - rc.top);

  IWebBrowser2* pBrowser = nullptr;
  ASSERT_EQ(S_OK, oControl.QueryBrowserInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pBrowser)));
  // Starts as true, so a false answer must have been written by the call.
  VARIANT_BOOL fDropTarget = VARIANT_TRUE;
  pBrowser->get_RegisterAsDropTarget(&fDropTarget);
  EXPECT_EQ(VARIANT_FALSE, fDropTarget);
  // Dropped before the control is released; otherwise this reference could hold the live count
  // above its baseline.
  pBrowser->Release();

  oControl.Release();
  EXPECT_FALSE(oControl.IsOleObjectCreated());
  EXPECT_FALSE(IsWindow(khwnd));
  EXPECT_EQ(kcLive, plat::webbrowser::LiveBrowsers());
  oControl.Release();

  // Empty again: a new start makes a new browser.
  ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rcArea));
  EXPECT_EQ(kcLive + 1, plat::webbrowser::LiveBrowsers());
  ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rcArea));
  // Starting a control that already runs must not leave two browsers behind, so the count is still
  // one above the baseline.
  EXPECT_EQ(kcLive + 1, plat::webbrowser::LiveBrowsers());
}

TEST_F(WebControlTest, DestructorReleasesTheBrowser) {
  const int kcLive = plat::webbrowser::LiveBrowsers();
  {
    // The inner block ends the control's life before the count is read, so the destructor alone
    // has to free the browser. An empty rectangle is accepted for the start.
    WebControl oControl;
    RECT rc{};
    ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rc));
    oControl.Navigate2Site(CXString(u"https://printer/status"), false);
  }
  EXPECT_EQ(kcLive, plat::webbrowser::LiveBrowsers());
}

TEST_F(WebControlTest, ReleaseAfterTheParentWindowIsGone) {
  const int kcLive = plat::webbrowser::LiveBrowsers();
  WebControl oControl;
  RECT rc{0, 0, 50, 50};
  ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rc));
  const HWND khwnd = InPlaceWindow(oControl);
  // Destroying a parent window destroys its children, so the browser's window goes while the
  // control still holds the browser object. The calls that follow must cope with a window that no
  // longer exists, and Release must still bring the count down.
  DestroyWindow(m_hParent);
  EXPECT_FALSE(IsWindow(khwnd));
  oControl.HideWindow();
  oControl.Navigate2Site(CXString(u"http://printer/"), false);
  oControl.Release();
  EXPECT_EQ(kcLive, plat::webbrowser::LiveBrowsers());
}

TEST_F(WebControlTest, FailedCreationLeavesTheControlEmpty) {
  plat::webbrowser::SetCreateFails(true);
  WebControl oControl;
  RECT rc{0, 0, 100, 100};
  // StartBrowser answers 0 for success and -1 for failure.
  EXPECT_EQ(-1, oControl.StartBrowser(m_hParent, &rc));
  EXPECT_FALSE(oControl.IsOleObjectCreated());
  // A drive path passes the address check, so an empty log here shows that there was no browser to
  // send it to.
  oControl.Navigate2Site(CXString(u"C:\\Pages\\HTMSt.htm"), false);
  oControl.ShowWindow();
  EXPECT_TRUE(plat::webbrowser::NavigationLog().empty());
}

TEST_F(WebControlTest, OnlyFileAndWebAddressesAreNavigated) {
  struct Case {
    const char16_t* pszAddress;
    bool fNavigates;
  };
  // Accepted are drive paths with either slash, network share paths, and file, http and https
  // addresses with the scheme in any case. Refused are other schemes, a bare scheme with no host,
  // a relative name and the empty string.
  const Case kaCases[] = {
      {u"C:\\Users\\me\\AppData\\HTMSt.htm", true},
      {u"d:/pages/status.htm", true},
      {u"\\\\server\\share\\page.htm", true},
      {u"file:///C:/pages/status.htm", true},
      {u"http://10.1.2.3/status/general.php", true},
      {u"HTTPS://printer.example/", true},
      {u"javascript:alert(1)", false},
      {u"vbscript:msgbox", false},
      {u"res://mondesk.exe/GIFS/MIMIC.gif", false},
      {u"about:blank", false},
      {u"mailto:someone@example.com", false},
      {u"http://", false},
      {u"status.htm", false},
      {u"", false},
  };
  WebControl oControl;
  RECT rc{};
  ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rc));
  for (const Case& krCase : kaCases) {
    // Cleared for each case, so that a size of 1 counts this navigation alone.
    plat::webbrowser::ClearNavigationLog();
    // The static check and the navigation itself are tested side by side, so the two cannot drift
    // apart.
    EXPECT_EQ(krCase.fNavigates, WebControl::IsNavigableAddress(CXString(krCase.pszAddress)));
    oControl.Navigate2Site(CXString(krCase.pszAddress), false);
    const std::vector<std::u16string> kvLog = plat::webbrowser::NavigationLog();
    if (krCase.fNavigates) {
      ASSERT_EQ(1u, kvLog.size());
      EXPECT_EQ(std::u16string(krCase.pszAddress), kvLog[0]);
    } else {
      EXPECT_TRUE(kvLog.empty());
    }
  }
}

TEST_F(WebControlTest, WaitingPollsUntilThePageIsLoaded) {
  WebControl oControl;
  RECT rc{};
  ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rc));
  // A page that loads at once: the first poll ends the wait.
  oControl.Navigate2Site(CXString(u"http://printer/"), true);
  EXPECT_FALSE(Busy(oControl));
  // Without waiting the page is still busy afterwards; waiting reads it
  // until it is not.
  plat::webbrowser::SetBusyPolls(2);
  oControl.Navigate2Site(CXString(u"http://printer/a"), false);
  EXPECT_TRUE(Busy(oControl));
  oControl.Navigate2Site(CXString(u"http://printer/b"), true);
  EXPECT_FALSE(Busy(oControl));
  // One entry for each of the three calls: polling while waiting adds none.
  EXPECT_EQ(3u, plat::webbrowser::NavigationLog().size());
}

TEST_F(WebControlTest, StopNavigationStopsAndGoesToTheAddress) {
  WebControl oControl;
  RECT rc{};
  ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rc));
  // Keeps the slow page loading, so that StopNavigation has something to interrupt.
  plat::webbrowser::SetBusyPolls(5);
  oControl.Navigate2Site(CXString(u"http://printer/slow"), false);
  oControl.StopNavigation(CXString(u"C:\\Pages\\HTMSt.htm"));
  const std::vector<std::u16string> kvLog = plat::webbrowser::NavigationLog();
  // The first entry is the slow page, the second the address given to StopNavigation, which is
  // thus both a stop and a new navigation.
  ASSERT_EQ(2u, kvLog.size());
  EXPECT_EQ(u"C:\\Pages\\HTMSt.htm", kvLog[1]);
  BSTR bstrLocation = nullptr;
  IWebBrowser2* pBrowser = nullptr;
  ASSERT_EQ(S_OK, oControl.QueryBrowserInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pBrowser)));
  pBrowser->get_LocationURL(&bstrLocation);
  EXPECT_EQ(u"C:\\Pages\\HTMSt.htm", std::u16string(bstrLocation));
  WCHAR szShown[64] = {};
  GetWindowTextW(InPlaceWindow(oControl), szShown, 64);
  EXPECT_EQ(u"C:\\Pages\\HTMSt.htm", std::u16string(szShown));
  // get_LocationURL hands over a string that the caller has to free.
  SysFreeString(bstrLocation);
  pBrowser->Release();
}

// A sink that keeps the events it is sent.
class RecordingSink final : public AdviseSink {
 public:
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                 VARIANT* pVarResult, void* pExcepInfo, UINT* puArgErr) override {
    m_vEvents.push_back(dispIdMember);
    // Automation passes arguments last to first, so element 0 is the event's last argument, which
    // is the address for the two events expected here. The type is checked before the union is
    // read, and the text is copied because the string belongs to the sender.
    if (pDispParams != nullptr && pDispParams->cArgs > 0 && pDispParams->rgvarg[0].vt == VT_BSTR)
      m_strLastAddress = pDispParams->rgvarg[0].bstrVal;
    // Passed on to the base class, so the browser gets the same answers as from a plain sink.
    return AdviseSink::Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
  }
  std::vector<DISPID> m_vEvents;
  std::u16string m_strLastAddress;
};

TEST_F(WebControlTest, ConnectedSinkHearsTheNavigationEvents) {
  WebControl oControl;
  RECT rc{};
  ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rc));
  IOleObject* pObject = nullptr;
  ASSERT_EQ(S_OK, oControl.QueryBrowserInterface(IID_IOleObject, reinterpret_cast<void**>(&pObject)));
  RecordingSink oSink;
  oControl.Sink(pObject, &oSink);
  // The connection takes references on an object that lives on the stack; the count records them
  // but does not own the object.
  EXPECT_GT(oSink.m_cUses, 0u);
  oControl.Navigate2Site(CXString(u"http://printer/status"), false);
  // One navigation sends exactly these two events, in this order.
  EXPECT_EQ((std::vector<DISPID>{DISPID_NAVIGATECOMPLETE2, DISPID_DOCUMENTCOMPLETE}), oSink.m_vEvents);
  EXPECT_EQ(u"http://printer/status", oSink.m_strLastAddress);
  pObject->Release();
  // The sink is declared after the control and so is destroyed before it. Releasing the control
  // here breaks the connection while the sink still exists; leaving it to the control's destructor
  // would be too late.
  oControl.Release();
  // Closing the browser lets go of the sink.
  EXPECT_EQ(0u, oSink.m_cUses);
}

TEST(WebControlSinkTest, AnswersAsTheEventInterface) {
  AdviseSink oSink;
  void* pv = nullptr;
  // The three interfaces share one pointer, and each successful query adds a reference.
  for (const IID* kpIid : {&IID_IUnknown, &IID_IDispatch, &DIID_DWebBrowserEvents2}) {
    pv = nullptr;
    EXPECT_EQ(S_OK, oSink.QueryInterface(*kpIid, &pv));
    EXPECT_EQ(static_cast<IDispatch*>(&oSink), pv);
  }
  // Three queries give 3, so the count starts at 0 rather than at 1. The refused query below must
  // leave it alone.
  EXPECT_EQ(3u, oSink.m_cUses);
  pv = &oSink;
  EXPECT_EQ(E_NOINTERFACE, oSink.QueryInterface(IID_IWebBrowser2, &pv));
  EXPECT_EQ(nullptr, pv);
  // AddRef and Release answer with the count as it was before the call. From 3, AddRef returns 3
  // and leaves 4; the first Release returns 4 and leaves 3; the second returns 3 and leaves 2.
  EXPECT_EQ(3u, oSink.AddRef());
  EXPECT_EQ(4u, oSink.Release());
  EXPECT_EQ(3u, oSink.Release());
  // The count is unsigned, so a Release at 0 has to stay there instead of wrapping round to a huge
  // value.
  oSink.m_cUses = 0;
  EXPECT_EQ(0u, oSink.Release());
  EXPECT_EQ(0u, oSink.m_cUses);

  UINT cInfo = 0;
  EXPECT_EQ(S_OK, oSink.GetTypeInfoCount(&cInfo));
  EXPECT_EQ(1u, cInfo);
  ITypeInfo* pInfo = nullptr;
  EXPECT_EQ(E_NOTIMPL, oSink.GetTypeInfo(0, 0, &pInfo));
  const WCHAR* kapszNames[] = {u"Navigate"};
  DISPID id = 0;
  // The interface argument is reserved and must be IID_NULL. It is looked at before anything else,
  // hence two different errors for the same name.
  EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, oSink.GetIDsOfNames(IID_IDispatch, kapszNames, 1, 0, &id));
  EXPECT_EQ(E_NOTIMPL, oSink.GetIDsOfNames(IID_NULL, kapszNames, 1, 0, &id));

  DISPPARAMS params{nullptr, nullptr, 0, 0};
  struct Case {
    DISPID id;
    HRESULT hr;
  };
  // The two completion events are acknowledged, while other ids are answered as unknown members.
  for (const Case& krCase : {Case{DISPID_NAVIGATECOMPLETE2, S_OK}, Case{DISPID_DOCUMENTCOMPLETE, S_OK},
                             Case{DISPID_BEFORENAVIGATE2, DISP_E_MEMBERNOTFOUND}, Case{1, DISP_E_MEMBERNOTFOUND}})
    EXPECT_EQ(krCase.hr, oSink.Invoke(krCase.id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr));
  // A null parameter block is refused even for a known event, unlike the block with no arguments
  // used above.
  EXPECT_EQ(DISP_E_PARAMNOTOPTIONAL,
            oSink.Invoke(DISPID_DOCUMENTCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(WebControlTest, SiteFrameAndStorageAnswers) {
  CMySite oSite;
  oSite.SetParentWindow(m_hParent);
  void* pv = nullptr;
  EXPECT_EQ(S_OK, oSite.QueryInterface(IID_IUnknown, &pv));
  // The casts matter: the site has two interface bases, each with its own address inside the
  // object. IUnknown must give the same pointer as the client site, as COM tells objects apart by
  // that pointer.
  EXPECT_EQ(static_cast<IOleClientSite*>(&oSite), pv);
  EXPECT_EQ(S_OK, oSite.QueryInterface(IID_IOleClientSite, &pv));
  EXPECT_EQ(static_cast<IOleClientSite*>(&oSite), pv);
  EXPECT_EQ(S_OK, oSite.QueryInterface(IID_IOleInPlaceSite, &pv));
  EXPECT_EQ(static_cast<IOleInPlaceSite*>(&oSite), pv);
  EXPECT_EQ(E_NOINTERFACE, oSite.QueryInterface(IID_IStorage, &pv));
  EXPECT_EQ(nullptr, pv);
  // AddRef and Release both answer 1: the number is fixed and does not govern the lifetime, which
  // here is that of the stack variable.
  EXPECT_EQ(1u, oSite.AddRef());
  EXPECT_EQ(1u, oSite.Release());
  // A non-null filler that is never followed; it shows that the refusal clears the pointer. The
  // document pointer below is filled for the same reason.
  IUnknown* pContainer = reinterpret_cast<IUnknown*>(&oSite);
  EXPECT_EQ(E_NOINTERFACE, oSite.GetContainer(&pContainer));
  EXPECT_EQ(nullptr, pContainer);
  EXPECT_EQ(E_NOTIMPL, oSite.SaveObject());
  EXPECT_EQ(S_OK, oSite.ShowObject());

  IOleInPlaceFrame* pFrame = nullptr;
  IOleInPlaceUIWindow* pDocument = reinterpret_cast<IOleInPlaceUIWindow*>(&oSite);
  RECT rcPos{}, rcClip{};
  // Filled with the opposite of what is expected (an MDI application, no frame window, 7
  // accelerators), so the checks below can pass only if the call overwrote each field. The size is
  // set by the caller.
  OLEINPLACEFRAMEINFO info{sizeof(OLEINPLACEFRAMEINFO), TRUE, nullptr, nullptr, 7};
  EXPECT_EQ(S_OK, oSite.GetWindowContext(&pFrame, &pDocument, &rcPos, &rcClip, &info));
  // The frame is a member of the site, so the pointer is valid just as long as the site is.
  EXPECT_EQ(&oSite.m_frame, pFrame);
  EXPECT_EQ(nullptr, pDocument);
  // The popup parent has no border, so its client area is the full 640 by 480, which is used for
  // both position and clipping.
  EXPECT_EQ(640, rcPos.right);
  EXPECT_EQ(480, rcClip.bottom);
  EXPECT_FALSE(info.fMDIApp);
  EXPECT_EQ(m_hParent, info.hwndFrame);
  EXPECT_EQ(0u, info.cAccelEntries);
  HWND hwnd = nullptr;
  EXPECT_EQ(S_OK, oSite.GetWindow(&hwnd));
  EXPECT_EQ(m_hParent, hwnd);
  hwnd = nullptr;
  EXPECT_EQ(S_OK, pFrame->GetWindow(&hwnd));
  EXPECT_EQ(m_hParent, hwnd);
  EXPECT_EQ(E_NOTIMPL, pFrame->QueryInterface(IID_IUnknown, &pv));
  EXPECT_EQ(S_OK, pFrame->SetActiveObject(nullptr, nullptr));
  EXPECT_EQ(E_NOTIMPL, pFrame->InsertMenus(nullptr, nullptr));

  CNullStorage oStorage;
  EXPECT_EQ(E_NOTIMPL, oStorage.QueryInterface(IID_IStorage, &pv));
  EXPECT_EQ(nullptr, pv);
  // Setting the class is accepted, although the storage keeps nothing and refuses a commit.
  EXPECT_EQ(S_OK, oStorage.SetClass(CLSID_WebBrowser));
  EXPECT_EQ(E_NOTIMPL, oStorage.Commit(0));
  EXPECT_EQ(1u, oStorage.Release());
}

}  // namespace

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "../../../testsupport/LoopbackHttpsServer.h"
#include "../../../testsupport/PeerProgram.h"
#include "../../../testsupport/ScratchFolder.h"
#include "OwnerHold.h"
#include "PlatformResources.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "WebPageContent.h"

namespace {

// Each part tries one reading rule: title, style and comment give no text, headings and paragraphs
// start new lines, and the three spaces after "Tray 1:" shrink to one. The non-breaking space
// comes out as a plain one, &#37; as a percent sign, and &#x263A; as a character beyond one byte.
const char kszPage[] =
    "<html><head><title>Walk-up</title><style>p { color: red }</style></head>\n"
    "<body><h1>Printer&nbsp;ready</h1><script>document.write('no');</script>\n"
    "<p>Tray 1:   A4 &amp; Letter</p><!-- a note --><p>Toner &lt;50&#37;&gt; &#x263A;</p></body></html>";
// The page as a browser shows it: its script writes "no" after the heading
// when the machine's headless browser runs it.
const std::u16string kstrPageText = ordantest::ProgramExists("/usr/bin/chromium")
                                        ? u"Printer ready\nno\nTray 1: A4 & Letter\nToner <50%> \u263A"
                                        : u"Printer ready\nTray 1: A4 & Letter\nToner <50%> \u263A";

// Packs three bytes into 24 bits and writes them as four 6-bit digits, with '=' where the input
// ran out. For "A" (0x41) the group is 0x410000: the top six bits are 16, 'Q', the next six are
// again 16, 'Q', and two pads follow, giving "QQ==". Empty input gives an empty string.
std::string Base64(const std::string& krstr) {
  static const char kszDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string str;
  for (size_t i = 0; i < krstr.size(); i += 3) {
    // The casts keep a byte of 0x80 or more from being sign-extended where char is signed, which
    // would overwrite the higher bits of the group.
    const unsigned kn = static_cast<unsigned char>(krstr[i]) << 16 |
                        (i + 1 < krstr.size() ? static_cast<unsigned char>(krstr[i + 1]) << 8 : 0) |
                        (i + 2 < krstr.size() ? static_cast<unsigned char>(krstr[i + 2]) : 0);
    str += kszDigits[kn >> 18];
    str += kszDigits[(kn >> 12) & 63];
    str += i + 1 < krstr.size() ? kszDigits[(kn >> 6) & 63] : '=';
    str += i + 2 < krstr.size() ? kszDigits[kn & 63] : '=';
  }
  return str;
}

// Each address the browser is sent to, whether the test certificate is
// trusted then, and the text the browser then shows.
struct ShownCase {
  std::u16string strAddress;
  bool fTrust;
  // Empty where the page cannot be read or must not be.
  std::u16string strText;
};

// The browser draws the readable text of pages from files, module
// resources and web servers of the machine itself; other hosts are never
// asked, and https needs a trusted certificate.
class WebPageTest : public WebControlTest {
 protected:
  void SetUp() override {
    // Entered before the base fixture creates its window and left after that window is destroyed,
    // so the window's whole life falls within the private root.
    ASSERT_TRUE(m_oRoot.Enter("ordan-webpage", u"page-user", false));
    WebControlTest::SetUp();
    // The folder that the tests address as C:\Pages.
    m_strPages = m_oRoot.Root() + "/drive_c/Pages";
    std::filesystem::create_directories(m_strPages);
    std::ofstream(m_strPages + "/walk up.htm", std::ios::binary) << kszPage;
    // Written in binary so that the carriage return really reaches the file; the expected text has
    // a single line break and no indent.
    std::ofstream(m_strPages + "/plain.txt", std::ios::binary) << "Just\r\n  text";
    // A module with one resource, written as tab-separated lines. The page is in Base64 because
    // its own line breaks would otherwise split the record.
    std::ofstream(m_strPages + "/pages.dll", std::ios::binary)
        << "ORDAN-RESOURCES\t1\nR\t#23\tWALKUP.HTM\t" << Base64(kszPage) << "\n";
  }
  void TearDown() override {
    // The trusted certificate is set through a free function and outlasts the test, so it is reset
    // here.
    plat::webbrowser::TrustCertificateFileForTesting(std::string());
    WebControlTest::TearDown();
    m_oRoot.Leave();
  }
  // The browser object itself is sent to the address (the control lets
  // only file and web addresses through).
  std::u16string Shown(WebControl& ro, const std::u16string& krstrAddress) {
    IWebBrowser2* pBrowser = nullptr;
    EXPECT_EQ(S_OK, ro.QueryBrowserInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pBrowser)));
    // A text that no case expects, so the failure is reported instead of a null pointer being
    // followed.
    if (pBrowser == nullptr) return u"?";
    VARIANT vAddress;
    VariantInit(&vAddress);
    vAddress.vt = VT_BSTR;
    vAddress.bstrVal = SysAllocStringLen(krstrAddress.data(), static_cast<UINT>(krstrAddress.size()));
    EXPECT_EQ(S_OK, pBrowser->Navigate2(&vAddress, nullptr, nullptr, nullptr, nullptr));
    // The variant owns the address string, and clearing it frees that string.
    VariantClear(&vAddress);
    pBrowser->Release();
    return plat::webbrowser::ShownPageText(InPlaceWindow(ro));
  }
  void ExpectShown(const std::vector<ShownCase>& krvCases);

  ordantest::FreshPlatformRoot m_oRoot;
  std::string m_strPages;
};

// Three tests, not one: each case starts the machine's headless browser.
void WebPageTest::ExpectShown(const std::vector<ShownCase>& krvCases) {
  // One control serves the whole list, so a case that expects no text also proves that the text of
  // the page before it is gone.
  WebControl oControl;
  RECT rcArea{10, 30, 410, 330};
  ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rcArea));
  for (const auto& c : krvCases) {
    SCOPED_TRACE(std::string(c.strAddress.begin(), c.strAddress.end()));
    // Set before each navigation, so a case never inherits the trust of the one before.
    plat::webbrowser::TrustCertificateFileForTesting(c.fTrust ? m_strPages + "/cert.pem" : std::string());
    EXPECT_EQ(c.strText, Shown(oControl, c.strAddress));
    // The window's own text keeps telling the address.
    char16_t sz[260] = {};
    GetWindowTextW(InPlaceWindow(oControl), sz, 260);
    EXPECT_EQ(c.strAddress, std::u16string(sz));
  }
}

TEST_F(WebPageTest, TheBrowserShowsTheTextOfFiles) {
  // The first two cases reach the same file, once by path with a real space and once by URL with
  // %20. In the last, U+0131 has the low byte 0x31, the digit 1, so a decoder that cut characters
  // down to bytes would take the sequence for a valid %11.
  ExpectShown({
      {u"C:\\Pages\\walk up.htm", false, kstrPageText},
      {u"file:///C:/Pages/walk%20up.htm", false, kstrPageText},
      {u"C:\\Pages\\plain.txt", false, u"Just\ntext"},
      {u"C:\\Pages\\missing.htm", false, u""},
      {u"file:///C:/Pages/%\u01311.htm", false, u""},  // a '%' before no hexadecimal digits
  });
}

// A resource library by its path, the resource by name, or by type and name.
TEST_F(WebPageTest, TheBrowserShowsTheTextOfModuleResources) {
  // Names are matched without regard to case: "walkup.htm" finds WALKUP.HTM. A name that is not in
  // the module and a module that does not exist both give an empty page.
  ExpectShown({
      {u"res://C:\\Pages\\pages.dll/walkup.htm", false, kstrPageText},
      {u"res://C:\\Pages\\pages.dll/#23/WALKUP.HTM", false, kstrPageText},
      {u"res://C:\\Pages\\pages.dll/other.htm", false, u""},
      {u"res://nomodule.dll/walkup.htm", false, u""},
  });
}

TEST_F(WebPageTest, TheBrowserShowsTheTextOfLoopbackPages) {
  ordantest::LoopbackHttpServer oHttp;
  oHttp.SetBody("/status.htm", kszPage);
  // The certificate is made for "localhost", which is why the https address below uses that name
  // and not 127.0.0.1.
  ASSERT_TRUE(ordantest::MakeTestCertificate(m_strPages, "localhost"));
  ordantest::LoopbackHttpsServer oHttps(m_strPages + "/cert.pem", m_strPages + "/key.pem");
  ASSERT_TRUE(oHttps.IsReady());
  oHttps.SetBody("/status.htm", kszPage);
  // The port is known only once the server runs, so the address is put together here. Its digits
  // are ASCII and can be widened one by one.
  const std::string kstrHttpPort = std::to_string(oHttp.Port());
  const std::u16string kstrHttp =
      u"http://127.0.0.1:" + std::u16string(kstrHttpPort.begin(), kstrHttpPort.end()) + u"/status.htm";
  const std::string kstrHttpsPort = std::to_string(oHttps.Port());
  const std::u16string kstrHttps =
      u"https://localhost:" + std::u16string(kstrHttpsPort.begin(), kstrHttpsPort.end()) + u"/status.htm";
  // The same https address is tried with trust and then without it, so the empty second answer can
  // come only from the certificate, and a page read earlier must not be shown again.
  ExpectShown({
      {kstrHttp, false, kstrPageText},
      {kstrHttps, true, kstrPageText},
      {kstrHttps, false, u""},  // a certificate nobody trusts: nothing is read
      {u"http://printer.example/status.htm", false, u""},  // not the machine itself
  });
}

// The page's text is drawn in black on white in the browser's window.
TEST_F(WebPageTest, ThePageTextIsDrawnOnWhite) {
  WebControl oControl;
  RECT rcArea{0, 0, 300, 120};
  ASSERT_EQ(0, oControl.StartBrowser(m_hParent, &rcArea));
  const HWND khwnd = InPlaceWindow(oControl);
  // Counts dark pixels in the top left 200 by 40 of the window. The paint message is sent, not
  // posted, so drawing is finished before the pixels are read.
  auto DarkPixels = [&] {
    InvalidateRect(khwnd, nullptr, TRUE);
    SendMessageW(khwnd, WM_PAINT, 0, 0);
    int c = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x) {
        const COLORREF kcr = plat::PaintedPixel(khwnd, x, y);
        // White sums to 765 and black to 0. A mid grey of 128 per channel sums to 384 and is not
        // counted, so pale edges of letters do not matter.
        c += (GetRValue(kcr) + GetGValue(kcr) + GetBValue(kcr)) < 300 ? 1 : 0;
      }
    return c;
  };
  // A page without text comes first and must give 0, which shows that the pixels counted
  // afterwards are the text.
  oControl.Navigate2Site(CXString(u"C:\\Pages\\missing.htm"), false);
  EXPECT_EQ(0, DarkPixels());
  oControl.Navigate2Site(CXString(u"C:\\Pages\\walk up.htm"), false);
  // A loose lower bound, as the exact number depends on the font.
  EXPECT_GT(DarkPixels(), 50);
}

// A browser that runs no page (here one that fails every start, over its
// pipe or not) leaves the page's readable text and no picture; the next
// page with the machine's browser runs its script again.
TEST_F(WebPageTest, ABrowserThatRunsNoPageLeavesTheReadableText) {
  const std::string kstrFailing = m_strPages + "/failing-browser";
  std::ofstream(kstrFailing) << "#!/bin/sh\nexit 1\n";
  // Without the execute permission the script could not be started at all, which would be a
  // different failure from a browser that exits with 1.
  std::filesystem::permissions(kstrFailing, std::filesystem::perms::owner_all);
  ASSERT_EQ(0, setenv("ORDAN_HEADLESS_BROWSER", kstrFailing.c_str(), 1));
  const plat::webpage::ShownPage koFailed = plat::webpage::ShowAsBrowser(u"C:\\Pages\\walk up.htm", kszPage, 300, 120);
  // Unset before the checks, so that the last call uses the machine's browser again.
  unsetenv("ORDAN_HEADLESS_BROWSER");
  // Spelled out without the "no" line, because the script did not run; kstrPageText contains that
  // line where the browser is installed.
  EXPECT_EQ(u"Printer ready\nTray 1: A4 & Letter\nToner <50%> \u263A", koFailed.strText);
  EXPECT_EQ(nullptr, koFailed.spPicture);
  EXPECT_EQ(kstrPageText, plat::webpage::ShowAsBrowser(u"C:\\Pages\\walk up.htm", kszPage, 0, 0).strText);
}

// Under a temporary folder too deep for the socket the browser makes in its
// own, the page's script still runs and its picture is drawn, and the
// browser leaves nothing in that folder.
TEST_F(WebPageTest, APageRunsUnderATemporaryFolderTooDeepForTheBrowsersSocket) {
  if (!ordantest::ProgramExists("/usr/bin/chromium")) ORDAN_PEER_MISSING("Chromium (chromium)");
  const ordantest::ScratchFolder koTemporary("webpage-tmp");
  ASSERT_TRUE(koTemporary.Made());
  // A Unix socket's path is limited to 108 bytes on Linux. With 100 of them in one folder name,
  // the path before it and a socket's name after it no longer fit.
  const std::string kstrDeep = koTemporary.Path() + "/" + std::string(100, 'd');
  ASSERT_TRUE(std::filesystem::create_directory(kstrDeep));
  // The browser by another name: the one running already, started under
  // the short folder, is not the one asked.
  const std::string kstrBrowser = koTemporary.Path() + "/chromium";
  std::filesystem::create_symlink("/usr/bin/chromium", kstrBrowser);
  const char* pszTemp = std::getenv("TMPDIR");
  // Copied because changing the variable may invalidate the pointer from getenv. Afterwards
  // pszTemp is only compared with null, to tell an unset variable from an empty one.
  const std::string kstrSavedTemp = pszTemp != nullptr ? pszTemp : "";
  ASSERT_EQ(0, setenv("TMPDIR", kstrDeep.c_str(), 1));
  ASSERT_EQ(0, setenv("ORDAN_HEADLESS_BROWSER", kstrBrowser.c_str(), 1));
  const plat::webpage::ShownPage koShown = plat::webpage::ShowAsBrowser(u"C:\\Pages\\walk up.htm", kszPage, 300, 120);
  unsetenv("ORDAN_HEADLESS_BROWSER");
  if (pszTemp != nullptr) setenv("TMPDIR", kstrSavedTemp.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_EQ(kstrPageText, koShown.strText);
  EXPECT_NE(nullptr, koShown.spPicture);
  // The machine's browser again: the one above ends.
  EXPECT_EQ(kstrPageText, plat::webpage::ShowAsBrowser(u"C:\\Pages\\walk up.htm", kszPage, 0, 0).strText);
  // Listed only after the other browser has taken over, since one still running could have files
  // here.
  std::vector<std::string> vLeft;
  for (const auto& kr : std::filesystem::directory_iterator(kstrDeep)) vLeft.push_back(kr.path().string());
  EXPECT_EQ(std::vector<std::string>{}, vLeft);
}

// A process killed while it showed a page leaves the page's folder: the
// next page shown, by any process, removes it, and leaves a live one's.
TEST_F(WebPageTest, APageFolderOfAProcessThatEndedGoesWithTheNextPage) {
  if (!ordantest::ProgramExists("/usr/bin/chromium")) ORDAN_PEER_MISSING("Chromium (chromium)");
  // A temporary folder short enough for the browser to keep its folders in.
  char szShort[] = "/tmp/wpe-XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so the template has to be a writable
  // array.
  ASSERT_NE(mkdtemp(szShort), nullptr);
  // Cleans up in a destructor so that a failed ASSERT, which returns early, does not leave the
  // folder behind. The error_code overload keeps the destructor from throwing.
  struct RemovedAtEnd {
    std::string strPath;
    ~RemovedAtEnd() {
      std::error_code oError;
      std::filesystem::remove_all(strPath, oError);
    }
  } const koTemporary{szShort};
  // A child that exits at once and is waited for yields an id that belonged to a real process and
  // is now free. It leaves with _exit, so it neither runs the parent's exit handlers nor flushes
  // its buffers twice.
  const pid_t kpidEnded = fork();
  ASSERT_GE(kpidEnded, 0);
  if (kpidEnded == 0) _exit(0);
  int iStatus = 0;
  ASSERT_EQ(waitpid(kpidEnded, &iStatus, 0), kpidEnded);
  // If the ended process was 4321, "ordan-webpage-4321-Ab1234" must go. "ordan-webpage-4321Ab" has
  // no dash after the digits and stays, "ordan-webpage-4321-Ef9012" stays because a live process
  // holds it, and the folder with this process's own id stays too.
  const std::string kstrEnded = koTemporary.strPath + "/ordan-webpage-" + std::to_string(kpidEnded) + "-Ab1234";
  const std::string kstrLive = koTemporary.strPath + "/ordan-webpage-" + std::to_string(getpid()) + "-Cd5678";
  // Another folder of the prefix, named at random, whose name starts with digits.
  const std::string kstrOther = koTemporary.strPath + "/ordan-webpage-" + std::to_string(kpidEnded) + "Ab";
  // A live process's of another PID namespace: its id there is one that
  // ended here, and it holds its folder.
  const std::string kstrLiveElsewhere = koTemporary.strPath + "/ordan-webpage-" + std::to_string(kpidEnded) + "-Ef9012";
  for (const std::string& krstr : {kstrEnded, kstrLive, kstrOther, kstrLiveElsewhere}) {
    ASSERT_TRUE(std::filesystem::create_directory(krstr));
    // A file in each folder makes the removal deal with folders that are not empty.
    std::ofstream(krstr + "/page.htm") << "<p>left</p>";
  }
  // The pipes are the test's alone: a browser the page starts meanwhile
  // inherits neither, and the holder's end of the first closes with the test.
  int afdHolder[2], afdHeld[2];
  ASSERT_EQ(0, pipe2(afdHolder, O_CLOEXEC));
  ASSERT_EQ(0, pipe2(afdHeld, O_CLOEXEC));
  const pid_t kpidHolder = fork();
  ASSERT_GE(kpidHolder, 0);
  if (kpidHolder == 0) {
    // The child must close its copy of this write end: while it kept one open, its read below
    // would never see the end of the pipe.
    close(afdHolder[1]);
    close(afdHeld[0]);
    const int kfd = progargs::HoldForOwner(kstrLiveElsewhere.c_str());
    const char kcHeld = kfd >= 0 ? 'h' : '-';
    // Reports the outcome, so the parent goes on only once the folder is held or the attempt has
    // failed.
    [[maybe_unused]] const ssize_t kcbHeld = write(afdHeld[1], &kcHeld, 1);
    char c = 0;
    // Blocks until the parent closes its end, which keeps this process, and with it the hold,
    // alive for the rest of the test.
    [[maybe_unused]] const ssize_t kcb = read(afdHolder[0], &c, 1);
    _exit(kfd >= 0 ? 0 : 1);
  }
  close(afdHolder[0]);
  // With the parent's copy closed, a holder that dies before writing makes the read below return 0
  // instead of hanging.
  close(afdHeld[1]);
  struct HolderEnded {
    int fd;
    pid_t pid;
    // Closing comes first because it wakes the holder; waiting first would never return. This
    // object is declared after koTemporary and so is destroyed before it, which ends the holder
    // before its folder is deleted.
    ~HolderEnded() {
      close(fd);
      waitpid(pid, nullptr, 0);
    }
  } const koHolder{afdHolder[1], kpidHolder};
  // The holder says whether it holds the folder; the test never takes the
  // lock itself, which would make the holder's one try fail.
  char cHeld = 0;
  const ssize_t kcbHeld = read(afdHeld[0], &cHeld, 1);
  close(afdHeld[0]);
  ASSERT_EQ(kcbHeld, 1);
  ASSERT_EQ(cHeld, 'h') << "the holder could not hold its folder";
  // The browser started first, under the tests' temporary folder: its
  // profile then lies there, not in the short folder.
  EXPECT_EQ(kstrPageText, plat::webpage::ShowAsBrowser(u"C:\\Pages\\walk up.htm", kszPage, 0, 0).strText);
  const char* pszTemp = std::getenv("TMPDIR");
  const std::string kstrSavedTemp = pszTemp != nullptr ? pszTemp : "";
  ASSERT_EQ(0, setenv("TMPDIR", koTemporary.strPath.c_str(), 1));
  const plat::webpage::ShownPage koShown = plat::webpage::ShowAsBrowser(u"C:\\Pages\\walk up.htm", kszPage, 0, 0);
  // Restored before the checks, so that their outcome cannot leave the variable changed.
  if (pszTemp != nullptr) setenv("TMPDIR", kstrSavedTemp.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_EQ(kstrPageText, koShown.strText);
  EXPECT_FALSE(std::filesystem::exists(kstrEnded)) << "an ended process's page folder stayed";
  EXPECT_TRUE(std::filesystem::exists(kstrLive)) << "a live process's page folder was removed";
  EXPECT_TRUE(std::filesystem::exists(kstrOther)) << "a folder not of a page was removed";
  EXPECT_TRUE(std::filesystem::exists(kstrLiveElsewhere))
      << "the page folder of a live process of another PID namespace was removed";
}

}  // namespace
