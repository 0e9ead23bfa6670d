// The panel's cloud sign-in against a loopback HTTPS service with a
// certificate of the test: the form the service describes, the Submit rule,
// the error dialog, the stored token and the OK button of the cloud list.
#include <unistd.h>

#include <filesystem>

#include "../../../testsupport/TestProcess.h"

#include "DataEncrypter.h"
#include "DebugMessageManager.h"
#include "DevlinkPeers.h"
#include "DialogRobot.h"
#include "PlatformPath.h"
#include "DiscoveryTestSupport.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "LoopbackHttpsServer.h"
#include "RegistryKey.h"
#include "UIEditControl.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiPainting.h"
#include "XCloudPrintAPI.h"

namespace {

using discoverytest::DiscoveryTest;

constexpr char kszHost[] = "cloud.test";
constexpr char16_t kszBase[] = u"https://cloud.test/api";

const char kszForm[] =
    "form-title=Cloud%20sign-in\n"
    "group=Your%20account\n"
    "param=user;E-mail;;;rv\n"
    "param=password;Password;;initial;rsv\n"
    "param=note;Note;;;v\n"
    "param=session;;s1;;\n"
    "reset-link=https%3A%2F%2Fcloud.test%2Freset\n"
    "reset-link-text=Forgot%20your%20password%3F\n"
    "valid=1\n";
const char kszSignedIn[] =
    "authenticated=1\nemail=ann%40example.org\ntoken=TOKEN-7f3a-secret\ncreated=2026-01-01T00:00:00Z\n"
    "expires=2099-06-30T12:00:00Z\nvalid=1\n";
const char kszRejected[] =
    "form-title=Cloud%20sign-in\ngroup=Your%20account\nparam=user;E-mail;;;rv\nparam=password;Password;;initial;rsv\n"
    "alert-title=Sign-in%20failed\nalert-message=Wrong%20password\nerror-code=E17\nvalid=0\n";

// The cloud list notices (0x806E: item count, signed in) the host received.
std::vector<std::pair<WPARAM, LPARAM>>& CloudNotices() {
  static std::vector<std::pair<WPARAM, LPARAM>> s_v;
  return s_v;
}

LRESULT CloudHostProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == 0x806E) CloudNotices().emplace_back(wParam, lParam);
  auto* p = reinterpret_cast<DeviceDiscoveryUIMolecule*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return discoverytest::OfferToPanel(p, hwnd, uMsg, wParam, lParam);
}

class CloudSignInTest : public DiscoveryTest {
 protected:
  void SetUp() override {
    DiscoveryTest::SetUp();
    [[maybe_unused]] static const bool s_fRegistered =
        ordantest::RegisterWindowClass(u"CloudPanelHost", &CloudHostProcedure);
    m_strFolder = std::filesystem::temp_directory_path() / ("ordan-cloud-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_strFolder);
    ASSERT_TRUE(ordantest::MakeTestCertificate(m_strFolder, kszHost));
    m_apoService = std::make_unique<ordantest::LoopbackHttpsServer>(m_strFolder + "/cert.pem", m_strFolder + "/key.pem");
    ASSERT_TRUE(m_apoService->IsReady());
    DevlinkPeers::MapAddressToLoopbackPort(u"cloud.test", m_apoService->Port());
    DevlinkPeers::TrustCertificateFileForTesting(m_strFolder + "/cert.pem");
    m_apoService->SetBody("/api/form", kszForm);
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    LONG lStatus = 0;
    m_apoBaseKey = RegistryKey::CreateRegistryKey(oRoot, CXString(u"CloudPanel"), KEY_ALL_ACCESS, lStatus, false);
    ASSERT_NE(nullptr, m_apoBaseKey);
  }
  void TearDown() override {
    Close();
    m_apoBaseKey.reset();
    DevlinkPeers::TrustCertificateFileForTesting(std::string());
    m_apoService.reset();
    std::filesystem::remove_all(m_strFolder);
    DiscoveryTest::TearDown();
  }
  DeviceDiscoveryUIMolecule& Open(bool bReadOnly = false) {
    m_hwndHost = CreateWindowExW(0, u"CloudPanelHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr,
                                 nullptr, nullptr);
    m_hwndOk = CreateWindowExW(0, u"BUTTON", u"OK", WS_CHILD | WS_VISIBLE, 500, 460, 60, 20, m_hwndHost,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(IDOK)), nullptr, nullptr);
    m_apoPanel2 = std::make_unique<DeviceDiscoveryUIMolecule>();
    _DDUIInitStruct o;
    o.hPrinter = m_hPrinter;
    o.hWndParent = m_hwndHost;
    o.rcArea = RECT{10, 10, 250, 200};
    o.dwUIFlags = 0x21;
    o.eInitialContext = CONTEXT_MY_PRINTERS;
    o.poBaseKey = m_apoBaseKey.get();
    o.bReadOnly = bReadOnly;
    o.sCloudParam1 = CXString(kszBase);
    o.sCloudParam2 = CXString(u"panel-test");
    o.dwCloudParam = 5000;
    m_apoPanel2->Initialize(m_oServices, o);
    SetWindowLongPtrW(m_hwndHost, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_apoPanel2.get()));
    return *m_apoPanel2;
  }
  void Close() {
    if (!m_apoPanel2) return;
    int iResult = 0;
    m_apoPanel2->HandleMessage(iResult, m_hwndHost, WM_DESTROY, 0, 0);
    SetWindowLongPtrW(m_hwndHost, GWLP_USERDATA, 0);
    m_apoPanel2.reset();
    DestroyWindow(m_hwndHost);
  }
  void Command(int iId) {
    SendMessageW(m_hwndHost, WM_COMMAND, MAKEWPARAM(iId, 0), reinterpret_cast<LPARAM>(GetDlgItem(m_hwndHost, iId)));
  }
  ByteBuffer StoredToken() {
    std::unique_ptr<RegistryKey> apo;
    LONG lStatus = 0;
    apo = RegistryKey::CreateRegistryKey(*m_apoBaseKey, CXString(u"Preferences"), KEY_READ, lStatus, false);
    return apo != nullptr ? apo->GetBytesValue(CXString(u"CloudUserTokenData"), ByteBuffer()) : ByteBuffer();
  }
  void ForgetStoredToken() {
    LONG lStatus = 0;
    auto apo = RegistryKey::CreateRegistryKey(*m_apoBaseKey, CXString(u"Preferences"), KEY_ALL_ACCESS, lStatus, false);
    if (apo != nullptr) apo->DeleteValue(CXString(u"CloudUserTokenData"));
  }
  // No stored sign-in, and a service that rejects the first sign-in and
  // accepts the next.
  DeviceDiscoveryUIMolecule& OpenRejectingTheFirstSignIn() {
    ordantest::LoopbackHttpServer::Answer oRejected;
    oRejected.strBody = kszRejected;
    m_apoService->QueueAnswer("/api/signin", oRejected);
    m_apoService->SetBody("/api/signin", kszSignedIn);
    ForgetStoredToken();
    return Open();
  }
  static bool Contains(const ByteBuffer& krbuf, const std::string& krstr) {
    const std::string kstr(reinterpret_cast<const char*>(krbuf.getLpbyte() ? krbuf.getLpbyte() : (const BYTE*)""),
                           krbuf.getDword());
    std::string strWide;
    for (char c : krstr) {
      strWide.push_back(c);
      strWide.push_back('\0');
    }
    return kstr.find(krstr) != std::string::npos || kstr.find(strWide) != std::string::npos;
  }
  // The edit of a form row by its label's text.
  static HWND EditOfLabel(HWND hDlg, const std::u16string& krstrLabel) {
    for (int iId = 550; iId < 600; ++iId) {
      char16_t sz[128] = {};
      GetDlgItemTextW(hDlg, iId, sz, 128);
      if (krstrLabel == sz) return GetDlgItem(hDlg, iId + 1);
    }
    return nullptr;
  }

  std::string m_strFolder;
  std::unique_ptr<ordantest::LoopbackHttpsServer> m_apoService;
  std::unique_ptr<RegistryKey> m_apoBaseKey;
  UIServices m_oServices;
  HWND m_hwndHost = nullptr;
  HWND m_hwndOk = nullptr;
  std::unique_ptr<DeviceDiscoveryUIMolecule> m_apoPanel2;
};

TEST(CloudTitleHeightTest, AWideTitleWrapsIntoRowsOfTen) {
  const struct {
    int iWidth, iHeight;
  } kaCases[] = {{0, 8}, {250, 8}, {251, 18}, {500, 18}, {501, 28}, {750, 28}, {751, 38}};
  for (const auto& c : kaCases) EXPECT_EQ(c.iHeight, DeviceDiscoveryUIMolecule::CloudTitleHeight(c.iWidth)) << c.iWidth;
}

// The service's answer format, the token only in DataEncrypter form, and a
// transport that insists on HTTPS with a trusted certificate.
TEST_F(CloudSignInTest, TheClientReadsTheFormKeepsTheTokenEncryptedAndOnlyTalksHttps) {
  XCloudPrintAPI oApi(CXString(u"Printer A"), CXString(kszBase), CXString(u"client-1"), 5000);
  ASSERT_EQ(1u, oApi.GetXCloudAPIResponse().m_vParamGroups.size());
  const UIParamGroup& krGroup = oApi.GetXCloudAPIResponse().m_vParamGroups[0];
  EXPECT_EQ(0, krGroup.sTitle.Compare(u"Your account"));
  ASSERT_EQ(4u, krGroup.vParams.size());
  EXPECT_TRUE(krGroup.vParams[1].bSecret && krGroup.vParams[1].bRequired && krGroup.vParams[1].bVisible);
  EXPECT_FALSE(krGroup.vParams[3].bVisible);
  EXPECT_FALSE(oApi.IsAuthenticated());
  EXPECT_EQ(0u, oApi.GetEncryptedUserTokenData().getDword());

  m_apoService->SetBody("/api/signin", kszSignedIn);
  XCloudAPIResponse oResponse = oApi.GetXCloudAPIResponse();
  oApi.UpdateCloudAPIResponse(oResponse, CXString(u"user"), CXString(u"ann@example.org"), XCloudPrintAPI::FIELD_VALUE,
                              false);
  oApi.UpdateCloudAPIResponse(oResponse, CXString(u"password"), CXString(u"p&ss w=rd"), XCloudPrintAPI::FIELD_VALUE,
                              false);
  ASSERT_TRUE(oApi.SendToServer(oResponse));
  EXPECT_EQ(200u, oApi.GetHttpStatus());
  EXPECT_TRUE(oApi.IsAuthenticated());
  EXPECT_EQ(0, oApi.GetAssociatedEmailAddress().Compare(u"ann@example.org"));
  EXPECT_FALSE(oApi.GetExpirationTime().IsEmpty());
  // The credentials went in a POST body, form-encoded, never in the address.
  const auto kvRequests = m_apoService->Requests();
  ASSERT_FALSE(kvRequests.empty());
  EXPECT_EQ("POST", kvRequests.back().strMethod);
  EXPECT_TRUE(kvRequests.back().strQuery.empty());
  EXPECT_NE(std::string::npos, kvRequests.back().strBody.find("password=p%26ss%20w%3Drd"));
  EXPECT_NE(std::string::npos, kvRequests.back().strBody.find("session=s1"));

  const ByteBuffer kbuf = oApi.GetEncryptedUserTokenData();
  ASSERT_GT(kbuf.getDword(), 0u);
  EXPECT_FALSE(Contains(kbuf, "TOKEN-7f3a-secret"));
  EXPECT_FALSE(Contains(kbuf, "ann@example.org"));
  XCloudPrintAPI oOther(CXString(), CXString(), CXString(), 0);
  oOther.RestoreEncryptedUserTokenData(kbuf, true);
  EXPECT_TRUE(oOther.IsAuthenticated());
  EXPECT_EQ(0, oOther.GetAssociatedEmailAddress().Compare(u"ann@example.org"));
  // Damaged bytes throw and change nothing; empty bytes sign out.
  ByteBuffer bufDamaged = kbuf;
  bufDamaged.getLpbyte()[bufDamaged.getDword() / 2] ^= 0x55;
  EXPECT_ANY_THROW(oOther.RestoreEncryptedUserTokenData(bufDamaged, true));
  EXPECT_TRUE(oOther.IsAuthenticated());
  oOther.RestoreEncryptedUserTokenData(ByteBuffer(), true);
  EXPECT_FALSE(oOther.IsAuthenticated());
  // An expired token does not sign in.
  XCloudPrintAPI oExpired(CXString(), CXString(), CXString(), 0);
  ASSERT_TRUE(oExpired.ParseServerAnswer("authenticated=1\ntoken=T\nexpires=2001-01-01T00:00:00Z\n"));
  EXPECT_FALSE(oExpired.IsAuthenticated());

  // Plain http and an untrusted certificate are refused.
  const struct {
    const char16_t* pszBase;
    bool bTrust;
  } kaRefused[] = {{u"http://cloud.test/api", true}, {kszBase, false}};
  for (const auto& c : kaRefused) {
    DevlinkPeers::TrustCertificateFileForTesting(c.bTrust ? m_strFolder + "/cert.pem" : std::string());
    m_apoService->ClearRequests();
    XCloudPrintAPI o(CXString(), CXString(c.pszBase), CXString(), 3000);
    XCloudAPIResponse oR = oApi.GetXCloudAPIResponse();
    EXPECT_FALSE(o.SendToServer(oR));
    EXPECT_FALSE(o.IsAuthenticated());
    for (const auto& kr : m_apoService->Requests()) EXPECT_TRUE(kr.strBody.empty());
  }
}

// The Submit rule: every required field filled, a required secret changed
// from its initial value; a form of optional fields submits.
TEST_F(CloudSignInTest, SubmitSendsOnlyWhenEveryRequiredFieldIsFilled) {
  const struct {
    const char* pszForm;
    const char16_t* pszUser;
    const char16_t* pszPassword;  // null: left as shown
    bool bSent;
  } kaCases[] = {
      {kszForm, u"ann@example.org", u"secret", true},
      {kszForm, u"", u"secret", false},
      {kszForm, u"ann@example.org", nullptr, false},  // the secret still at its initial value
      {kszForm, u"   ", u"secret", false},
      {"form-title=Note\ngroup=Optional\nparam=note;Note;;;v\nvalid=1\n", nullptr, nullptr, true},
      // Two rows of one name: only the first takes part.
      {"form-title=T\ngroup=G\nparam=user;E-mail;;;rv\nparam=user;Again;;;rv\n", u"ann@example.org", nullptr, true},
      // Only invisible parameters: no row, nothing to submit.
      {"form-title=T\ngroup=G\nparam=user;E-mail;;;r\n", nullptr, nullptr, false},
  };
  for (const auto& c : kaCases) {
    m_apoService->SetBody("/api/form", c.pszForm);
    m_apoService->SetBody("/api/signin", kszSignedIn);
    ForgetStoredToken();
    DeviceDiscoveryUIMolecule& ro = Open();
    m_apoService->ClearRequests();
    plat::TakeRecordedBeeps();
    plat::DialogRobot oRobot;
    int iShown = 0;
    bool bBeeped = false, bPlainBefore = false, bMaskedAfter = false, bUserPlain = true;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      if (++iShown > 1) {
        oRobot.CloseBox(hDlg);
        return;
      }
      HWND hPassword = EditOfLabel(hDlg, u"Password");
      bPlainBefore = hPassword == nullptr || (GetWindowLongW(hPassword, GWL_STYLE) & ES_PASSWORD) == 0;
      if (c.pszUser != nullptr) oRobot.Type(hDlg, GetDlgCtrlID(EditOfLabel(hDlg, u"E-mail")), c.pszUser);
      if (c.pszPassword != nullptr) {
        SetWindowTextW(hPassword, u"");
        oRobot.Type(hDlg, GetDlgCtrlID(hPassword), c.pszPassword);
      }
      bMaskedAfter = hPassword != nullptr && (GetWindowLongW(hPassword, GWL_STYLE) & ES_PASSWORD) != 0;
      if (c.pszUser != nullptr)
        bUserPlain = (GetWindowLongW(EditOfLabel(hDlg, u"E-mail"), GWL_STYLE) & ES_PASSWORD) == 0;
      oRobot.Click(hDlg, IDOK);
      for (const auto& kr : plat::TakeRecordedBeeps()) bBeeped |= kr.dwFrequency == 1000 && kr.dwDuration == 200;
      if (!c.bSent) oRobot.CloseBox(hDlg);
    });
    Command(0x81B);
    int iSignIns = 0;
    for (const auto& kr : m_apoService->Requests()) iSignIns += kr.strPath == "/api/signin" ? 1 : 0;
    EXPECT_EQ(c.bSent ? 1 : 0, iSignIns) << c.pszForm;
    EXPECT_EQ(!c.bSent, bBeeped);
    // The secret shows plainly until the user changes it, then masked.
    EXPECT_TRUE(bPlainBefore);
    EXPECT_EQ(c.pszPassword != nullptr, bMaskedAfter);
    EXPECT_TRUE(bUserPlain);
    if (c.pszUser != nullptr) {
      EXPECT_EQ(c.bSent, ro.IsCloudAuthenticated());
    }
    Close();
  }
}

// A group title wider than 250 dialog units wraps: 251 to 500 units give
// 18, 501 to 750 give 28.
TEST_F(CloudSignInTest, AWideGroupTitleGetsATallerTitleArea) {
  DeviceDiscoveryUIMolecule& ro = Open();
  HDC hdc = GetDC(m_hwndHost);
  const HGDIOBJ hOld = ro.m_hFont != nullptr ? SelectObject(hdc, ro.m_hFont) : nullptr;
  const auto Width = [&](const std::u16string& krstr) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(hdc, krstr.c_str(), static_cast<int>(krstr.size()), &size);
    return m_oServices.getDialogConversion()->pixelsToDialogUnits(size).cx;
  };
  const struct {
    int iAtLeast, iHeight;
  } kaCases[] = {{262, 18}, {512, 28}};
  std::vector<std::string> vTitles;
  for (const auto& c : kaCases) {
    std::u16string strTitle = u"W";
    while (Width(strTitle) < c.iAtLeast) strTitle += u"W";
    EXPECT_LT(Width(strTitle), c.iAtLeast + 230);
    vTitles.emplace_back(strTitle.begin(), strTitle.end());
  }
  if (hOld != nullptr) SelectObject(hdc, hOld);
  ReleaseDC(m_hwndHost, hdc);
  for (size_t i = 0; i < vTitles.size(); ++i) {
    m_apoService->SetBody("/api/form", "form-title=T\ngroup=" + vTitles[i] + "\nparam=user;E-mail;;;rv\n");
    Close();
    Open();
    plat::DialogRobot oRobot;
    int iHeight = 0, iRowTop = 0;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      RECT rcTitle{}, rcRow{};
      GetWindowRect(GetDlgItem(hDlg, 550), &rcTitle);
      GetWindowRect(GetDlgItem(hDlg, 551), &rcRow);
      iHeight = m_oServices.getDialogConversion()->pixelsToDialogUnits(SIZE{0, rcTitle.bottom - rcTitle.top}).cy;
      iRowTop = m_oServices.getDialogConversion()->pixelsToDialogUnits(SIZE{0, rcRow.top - rcTitle.top}).cy;
      oRobot.CloseBox(hDlg);
    });
    Command(2075);
    EXPECT_NEAR(kaCases[i].iHeight, iHeight, 1) << kaCases[i].iAtLeast;
    // The first row stands 12 below the title area (title at 4, row at h + 12).
    EXPECT_NEAR(kaCases[i].iHeight + 8, iRowTop, 1);
  }
}

// A second group stands below the first group's box.
TEST_F(CloudSignInTest, ASecondGroupStandsBelowTheFirstGroupsBox) {
  m_apoService->SetBody("/api/form",
                        "form-title=T\ngroup=First\nparam=user;E-mail;;;rv\nparam=pin;PIN;;;v\n"
                        "group=Second\nparam=code;Code;;;v\n");
  Open();
  plat::DialogRobot oRobot;
  RECT rcFirstBox{}, rcSecondTitle{}, rcCodeLabel{};
  oRobot.OnDialogShown([&](HWND hDlg, UINT) {
    // 550 title, 551-554 two rows, 555 box; 556 title, 557-558 row, 559 box.
    GetWindowRect(GetDlgItem(hDlg, 555), &rcFirstBox);
    GetWindowRect(GetDlgItem(hDlg, 556), &rcSecondTitle);
    GetWindowRect(GetDlgItem(hDlg, 557), &rcCodeLabel);
    oRobot.CloseBox(hDlg);
  });
  Command(2075);
  EXPECT_GT(rcFirstBox.bottom, rcFirstBox.top);
  EXPECT_GE(rcSecondTitle.top, rcFirstBox.bottom);
  EXPECT_GT(rcCodeLabel.top, rcSecondTitle.bottom);
}

// A sign-in stores the token encrypted, shows the account in the cloud
// list and turns OK on; a rejected one shows the service's alert and the
// form again; Cancel brings the stored sign-in back.
TEST_F(CloudSignInTest, SignInStoresTheTokenAndCancelRestoresTheStoredSignIn) {
  DeviceDiscoveryUIMolecule& ro = OpenRejectingTheFirstSignIn();
  Command(2074);  // the cloud list
  EXPECT_FALSE(IsWindowEnabled(m_hwndOk));
  plat::DialogRobot oRobot;
  std::vector<std::u16string> vCaptions;
  std::u16string strAlert, strSubmit, strLink;
  int iTitleHeight = 0;
  oRobot.OnDialogShown([&](HWND hDlg, UINT) {
    vCaptions.push_back(oRobot.Text(hDlg));
    if (GetDlgItem(hDlg, 600) != nullptr) {
      strAlert = oRobot.Text(hDlg, 600);
      oRobot.Click(hDlg, IDOK);
      return;
    }
    strSubmit = oRobot.Text(hDlg, IDOK);
    RECT rc{};
    GetWindowRect(GetDlgItem(hDlg, 550), &rc);
    iTitleHeight = m_oServices.getDialogConversion()->pixelsToDialogUnits(SIZE{0, rc.bottom - rc.top}).cy;
    if (strLink.empty()) strLink = oRobot.Text(hDlg, 558);
    SetWindowTextW(EditOfLabel(hDlg, u"E-mail"), u"ann@example.org");
    SetWindowTextW(EditOfLabel(hDlg, u"Password"), u"secret");
    oRobot.Click(hDlg, IDOK);
  });
  Command(0x81B);
  // Form, alert, form again (from the rejected answer), signed in.
  ASSERT_EQ(3u, vCaptions.size());
  EXPECT_EQ(u"Cloud sign-in", vCaptions[0]);
  EXPECT_EQ(u"Wrong password (E17)", strAlert);
  EXPECT_NEAR(8, iTitleHeight, 1);
  EXPECT_EQ(u"Forgot your password?", strLink);
  EXPECT_TRUE(ro.IsCloudAuthenticated());
  EXPECT_EQ(0, ro.GetCloudAuthorizedUser().Compare(u"ann@example.org"));
  const ByteBuffer kbufStored = StoredToken();
  ASSERT_GT(kbufStored.getDword(), 0u);
  EXPECT_FALSE(Contains(kbufStored, "TOKEN-7f3a-secret"));
  EXPECT_EQ(0, DataEncrypter::DecryptString(kbufStored).Find(u"token=TOKEN-7f3a-secret"));
  // The cloud list holds the pseudo-printer, selected; OK is on.
  EXPECT_EQ(1, SendDlgItemMessageW(m_hwndHost, 0x81D, LB_GETCOUNT, 0, 0));
  EXPECT_EQ(0, SendDlgItemMessageW(m_hwndHost, 0x81D, LB_GETCURSEL, 0, 0));
  ro.UpdateTheOkButton();
  EXPECT_TRUE(IsWindowEnabled(m_hwndOk));
  EXPECT_NE(nullptr, ro.GetSelectedDevice());
  EXPECT_EQ(u"Submit", strSubmit);
  // The button and the status box tell the signed-in state.
  char16_t sz[64] = {};
  GetDlgItemTextW(m_hwndHost, 2075, sz, 64);
  EXPECT_EQ(std::u16string(u"Change Account..."), sz);
  GetDlgItemTextW(m_hwndHost, 2079, sz, 64);
  EXPECT_EQ(std::u16string(u"Signed in"), sz);

  // A new panel signs in from the stored token; a cancelled form keeps it.
  Close();
  DeviceDiscoveryUIMolecule& ro2 = Open();
  EXPECT_TRUE(ro2.IsCloudAuthenticated());
  // Signed out in memory (as a failed exchange may leave it): Cancel reads
  // the stored sign-in back.
  ro2.m_apoCloudPrintAPI->RestoreEncryptedUserTokenData(ByteBuffer(), true);
  EXPECT_FALSE(ro2.IsCloudAuthenticated());
  plat::DialogRobot oRobot2;
  oRobot2.OnDialogShown([&](HWND hDlg, UINT) { oRobot2.CloseBox(hDlg); });
  Command(0x81B);
  EXPECT_TRUE(ro2.IsCloudAuthenticated());
  EXPECT_EQ(0, ro2.GetCloudAuthorizedUser().Compare(u"ann@example.org"));
  // Read-only: nothing is read or stored.
  Close();
  DeviceDiscoveryUIMolecule& ro3 = Open(true);
  EXPECT_FALSE(ro3.IsCloudAuthenticated());
}

// The form's link asks the service for a password reset; its alert is
// shown and the form comes again.
TEST_F(CloudSignInTest, TheResetLinkAsksForAPasswordResetAndShowsTheServicesAlert) {
  m_apoService->SetBody("/api/reset",
                        std::string(kszForm) + "alert-title=Reset\nalert-message=A%20mail%20is%20on%20its%20way\n");
  ForgetStoredToken();
  DeviceDiscoveryUIMolecule& ro = Open();
  m_apoService->ClearRequests();
  plat::DialogRobot oRobot;
  std::vector<std::u16string> vShown;
  oRobot.OnDialogShown([&](HWND hDlg, UINT) {
    if (GetDlgItem(hDlg, 600) != nullptr) {
      vShown.push_back(oRobot.Text(hDlg, 600));
      oRobot.Click(hDlg, IDOK);
      return;
    }
    vShown.push_back(oRobot.Text(hDlg));
    if (vShown.size() > 1) {
      oRobot.CloseBox(hDlg);
      return;
    }
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(558, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, 558)));
  });
  Command(2075);
  ASSERT_EQ(3u, vShown.size());
  EXPECT_EQ(u"A mail is on its way", vShown[1]);
  const auto kv = m_apoService->Requests();
  ASSERT_EQ(1u, kv.size());
  EXPECT_EQ("/api/reset", kv[0].strPath);
  EXPECT_FALSE(ro.IsCloudAuthenticated());
  EXPECT_EQ(0u, StoredToken().getDword());
}

// With a right-to-left language (the Hebrew text library the language tool
// makes) the sign-in form and the error dialog come from the mirrored
// template: the rows are built as in the left-to-right form, Submit stands
// at the mirrored side, and the sign-in still completes.
TEST_F(CloudSignInTest, ARightToLeftLanguageSignsInThroughTheMirroredTemplate) {
  const std::string kstrLibrary = ordantest::TestProgramFolder() + "/testlanguages/Language Data/V5.0/he/textpack.dll";
  ASSERT_TRUE(std::filesystem::exists(kstrLibrary));
  ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrLibrary).c_str()), true));
  ASSERT_TRUE(TextResourceLoader::IsRightToLeftLanguage());
  DeviceDiscoveryUIMolecule& ro = OpenRejectingTheFirstSignIn();
  CloudNotices().clear();
  struct Shown {
    UINT uTemplate;
    DWORD dwExStyle;
    bool fAlert;
    LONG lSubmitFromLeft, lSubmitFromRight;  // the button's distance from the dialog's edges, on screen
    int iAlertHeight;                        // dialog units
  };
  std::vector<Shown> vShown;
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
    RECT rcDialog{}, rcSubmit{};
    GetWindowRect(hDlg, &rcDialog);
    GetWindowRect(GetDlgItem(hDlg, IDOK), &rcSubmit);
    RECT rcAlert{};
    GetWindowRect(GetDlgItem(hDlg, 600), &rcAlert);
    vShown.push_back(Shown{uTemplate, static_cast<DWORD>(GetWindowLongW(hDlg, GWL_EXSTYLE)),
                           GetDlgItem(hDlg, 600) != nullptr, rcSubmit.left - rcDialog.left,
                           rcDialog.right - rcSubmit.right,
                           m_oServices.getDialogConversion()->pixelsToDialogUnits(SIZE{0, rcAlert.bottom - rcAlert.top}).cy});
    if (vShown.back().fAlert) {
      oRobot.Click(hDlg, IDOK);
      return;
    }
    SetWindowTextW(EditOfLabel(hDlg, u"E-mail"), u"ann@example.org");
    SetWindowTextW(EditOfLabel(hDlg, u"Password"), u"secret");
    oRobot.Click(hDlg, IDOK);
  });
  Command(0x81B);
  // Form, alert, form again, signed in: each from template 116, mirrored.
  ASSERT_EQ(3u, vShown.size());
  const bool kafAlert[] = {false, true, false};
  for (size_t i = 0; i < vShown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(116u, vShown[i].uTemplate);
    EXPECT_NE(0u, vShown[i].dwExStyle & 0x00400000u) << "WS_EX_LAYOUTRTL";
    EXPECT_EQ(kafAlert[i], vShown[i].fAlert);
    // Placed at x = 304 (form) or 305 (alert) from the leading edge, which
    // is the right one: the button stands near the dialog's left side.
    EXPECT_LT(vShown[i].lSubmitFromLeft, vShown[i].lSubmitFromRight);
  }
  EXPECT_NEAR(11, vShown[1].iAlertHeight, 1);  // a one-line alert
  // The host learns that the cloud list holds one printer, signed in.
  ASSERT_FALSE(CloudNotices().empty());
  EXPECT_EQ(1u, CloudNotices().back().first);
  EXPECT_EQ(1, CloudNotices().back().second);
  EXPECT_TRUE(ro.IsCloudAuthenticated());
  EXPECT_EQ(0, ro.GetCloudAuthorizedUser().Compare(u"ann@example.org"));
  EXPECT_GT(StoredToken().getDword(), 0u);
}

// With every debug message on, a sign-in through the form, the stored token
// and a sign-in from it write neither the password nor the token anywhere a
// debug line goes.
TEST_F(CloudSignInTest, NoDebugLineHoldsThePasswordOrTheToken) {
  m_apoService->SetBody("/api/signin", kszSignedIn);
  ForgetStoredToken();
  DebugMessageManager& roMessages = GetDebugMessageManager();
  roMessages.StartRecordingForTesting();
  roMessages.ClearRecordedLines();
  DeviceDiscoveryUIMolecule& ro = Open();
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hDlg, UINT) {
    SetWindowTextW(EditOfLabel(hDlg, u"E-mail"), u"ann@example.org");
    SetWindowTextW(EditOfLabel(hDlg, u"Password"), u"Pw-91xq");
    oRobot.Click(hDlg, IDOK);
  });
  Command(0x81B);
  ASSERT_TRUE(ro.IsCloudAuthenticated());
  Close();
  EXPECT_TRUE(Open().IsCloudAuthenticated());  // from the stored token
  const auto kvLines = roMessages.GetRecordedLines();
  EXPECT_FALSE(kvLines.empty());  // the recording hears the panel's messages
  for (const auto& kr : kvLines) {
    const std::u16string kstr(kr.csLine.GetLpcwstr());
    for (const char16_t* psz : {u"Pw-91xq", u"Pw%2D91xq", u"TOKEN-7f3a", u"TOKEN%2D7f3a"})
      EXPECT_EQ(std::u16string::npos, kstr.find(psz)) << std::string(kstr.begin(), kstr.end());
  }
}

}  // namespace
