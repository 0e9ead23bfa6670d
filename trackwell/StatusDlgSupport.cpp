// The status page's support links: the support button asks the device for
// its support link (and model), the worker follows the device's redirect
// while a progress dialog runs, and the in-page troubleshooting address
// carries the device's serial number, collection tag, model and language.
#include <cstring>

#include "ByteBuffer.h"
#include "CSNMPTransaction.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "FeatureId.h"
#include "MicrosoftXmlParser.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "ProductData.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "SimpleOID.h"
#include "StatusDlg.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiMenuBar.h"
#include "UiMenus.h"
#include "UiProgress.h"
#include "UiShell.h"
#include "UiWindows.h"
#include "User.h"
#include "XHttp.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

constexpr UINT kuProgressTimer = 7;
constexpr int kiProgressBar = 5112, kiProgressText = 5113;
constexpr const char16_t* kpszSerialNumberOid = u"1.3.6.1.2.1.43.5.1.1.17.1";

// The done flag of a support press: whichever of the progress dialog and
// the worker sets it first opens a page; the other opens nothing. One flag
// per press, so a worker of an earlier press can neither open the later
// press's page nor close its dialog.
bool SetDone(std::atomic<LONG>& rlDone) { return rlDone.exchange(1) == 0; }

std::string SpBody(const std::vector<BYTE>& krv) { return std::string(krv.begin(), krv.end()); }

CXString SpAnsi(const std::string& krstr) {
  ByteBuffer buf;
  buf.assign(krstr.begin(), krstr.end());
  return buf.getAsStringValueFromAnsiBuffer();
}

std::vector<CXString> SpWords(const CXString& krcs) {
  std::vector<CXString> v;
  std::u16string strWord;
  for (const char16_t* p = krcs.GetLpcwstr(); *p != 0; ++p) {
    if (*p == u' ' || *p == u'\t' || *p == u'\r' || *p == u'\n') {
      if (!strWord.empty()) v.emplace_back(strWord.c_str());
      strWord.clear();
    } else {
      strWord += *p;
    }
  }
  if (!strWord.empty()) v.emplace_back(strWord.c_str());
  return v;
}

// The texts of the first elements of those names anywhere below the
// document element; false when the body does not parse.
bool SpElements(const std::string& krstrBody, std::initializer_list<const char16_t*> ilNames, std::vector<CXString>& rvTexts,
                std::vector<bool>& rvFound) {
  rvTexts.assign(ilNames.size(), CXString());
  rvFound.assign(ilNames.size(), false);
  try {
    MicrosoftXmlParser oParser(CXString(u"Don't know"), false);
    oParser.parse(reinterpret_cast<const BYTE*>(krstrBody.data()), static_cast<DWORD>(krstrBody.size()));
    std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
    std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
    if (!apoRoot->isValid()) return false;
    std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
    size_t i = 0;
    for (const char16_t* psz : ilNames) {
      std::unique_ptr<XmlDomNode> apo = apoRootNode->FindNamedChildElementNodeRecursive(CXString(psz), 0);
      if (apo && apo->isValid()) {
        rvFound[i] = true;
        rvTexts[i] = apo->GetTextValue();
      }
      ++i;
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

CXString SpLanguage() { return TextResourceLoader::GetCurrentLanguage(); }

}  // namespace

CXString StatusDlg::SupportSiteAddress() {
  User oUser(CXString(u"PrinterDriver"));
  CXString cs = oUser.GetUserDataStringFromRegistry(CXString(u"Trackwell"), CXString(u"SupportSite"), CXString(), false);
  cs.TrimRight(u'/');
  // Only a web address is a support site.
  return TrackerDlg::OpensAsWebLink(cs) ? cs : CXString();
}

void StatusDlg::OpenInShell(const CXString& krcsAddress, const char16_t* pszVerb) {
  // A device-supplied or built address opens only as a web address.
  if (krcsAddress.IsEmpty() || !TrackerDlg::OpensAsWebLink(krcsAddress)) return;
  ShellExecuteW(nullptr, pszVerb, krcsAddress.GetLpcwstr(), nullptr, nullptr, SW_SHOWNORMAL);
}

void StatusDlg::SplitURL(const CXString& krcsAddress, CXString& rcsHost, CXString& rcsPath) {
  CXString cs = krcsAddress;
  if (cs.FindNoCase(u"http://") >= 0)
    cs = cs.Mid(cs.FindNoCase(u"http://") + 7);
  else if (cs.FindNoCase(u"https://") >= 0)
    cs = cs.Mid(cs.FindNoCase(u"https://") + 8);
  const int kiSlash = cs.Find(u'/');
  if (kiSlash < 0) {
    rcsHost = CXString();
    rcsPath = cs;
    return;
  }
  rcsHost = cs.Left(kiSlash);
  rcsPath = cs.Mid(kiSlash + 1);
}

CXString StatusDlg::GetModelFromPrinterElements(const std::string& krstrBody) {
  if (SpAnsi(krstrBody).Find(u"<GetPrinterElementsResponse") < 0) return CXString();
  std::vector<CXString> vTexts;
  std::vector<bool> vFound;
  if (!SpElements(krstrBody, {u"printer-make-and-model"}, vTexts, vFound) || !vFound[0]) return CXString();
  CXString cs = vTexts[0];
  cs.Replace(u"Ordan ", u"");
  const std::vector<CXString> kvWords = SpWords(cs);
  if (kvWords.size() == 2) {
    CXString csModel = kvWords[1];
    csModel.Filter(CXString(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    return kvWords[0] + u" " + csModel;
  }
  return cs;
}

void StatusDlg::ParseSupportLink(const std::string& krstrBody, const CXString& krcsSupportSite, const CXString& krcsLanguage,
                                 CXString& rcsLink, CXString& rcsFallback) {
  rcsLink = CXString();
  rcsFallback = CXString();
  if (SpAnsi(krstrBody).Find(u"<GetPrinterElementsResponse") < 0) return;
  std::vector<CXString> vTexts;
  std::vector<bool> vFound;
  if (!SpElements(krstrBody, {u"web-link-support", u"printer-make-and-model"}, vTexts, vFound)) return;
  if (vFound[0]) rcsLink = vTexts[0];
  const std::vector<CXString> kvWords = SpWords(vTexts[1]);
  CXString csModel;
  if (kvWords.size() > 3) {
    csModel = kvWords[0] + u" " + kvWords[1] + u" " + kvWords[2];
  } else {
    csModel = vTexts[1];
  }
  CXString csModelPart;
  if (!csModel.IsBlank()) {
    std::u16string str = static_cast<LPCWSTR>(csModel);
    XHttp::UnderscoreEncodeStringForUseAsUrlParameter(str);
    csModelPart = u"Model=" + CXString(str.c_str()) + u"&";
  }
  if (krcsSupportSite.IsEmpty()) return;
  rcsFallback = krcsSupportSite + CXString::FormatString(u"/go/ma/go.asp?%s%s", csModelPart.GetLpcwstr(),
                                                         (u"loc=" + krcsLanguage).GetLpcwstr());
}

bool StatusDlg::QuerySupportLink(std::string& rstrBody) {
  rstrBody.clear();
  try {
    XHttp oHttp(m_hAbortEvent, 10000, nullptr);
    CXString csUser, csDomain;
    User::GetCurrentUserName(csUser);
    User::GetCurrentUsersDomain(csDomain);
    std::u16string strUser = static_cast<LPCWSTR>(csUser), strDomain = static_cast<LPCWSTR>(csDomain),
                   strLanguage = static_cast<LPCWSTR>(SpLanguage()), strFormat = u"application/octet-stream";
    for (std::u16string* p : {&strUser, &strDomain, &strLanguage, &strFormat}) XHttp::UnderscoreEncodeStringForUseAsUrlParameter(*p);
    CXString csDomainEncoded(strDomain.c_str());
    csDomainEncoded = OrdanUtilities::EncodeURI(csDomainEncoded);
    const CXString kcsPath = CXString::FormatString(
        u"get-printer-attributes?attributes-charset=utf-8&attributes-natural-language=%s&document-format=%s"
        u"&job-originating-user-name=%s&job-originating-user-domain=%s&requested-attributes=web-link-support",
        strLanguage.c_str(), strFormat.c_str(), strUser.c_str(), csDomainEncoded.GetLpcwstr());
    std::vector<BYTE> vBody;
    if (oHttp.DownloadHttpContent(m_strDeviceAddress.GetLpcwstr(), kcsPath.GetLpcwstr(), vBody, false, nullptr, nullptr) !=
            HTTP_REQ_SUCCESS ||
        vBody.empty())
      return false;
    rstrBody = SpBody(vBody);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

CXString StatusDlg::GetDeviceSerialNumber() {
  CSNMPTransaction oSnmp(m_hAbortEvent);
  SimpleOID oRecord;
  oRecord.SetOID(kpszSerialNumberOid, SimpleOID::ANSWER_TEXT);
  if (!oSnmp.ExecuteOneOID(m_strDeviceAddress.GetLpcwstr(), &oRecord)) return CXString();
  return CXString(oRecord.szValue);
}

CXString StatusDlg::GetCollectionTag() {
  std::string strBody;
  try {
    XHttp oHttp(m_hAbortEvent, 10000, nullptr);
    std::vector<BYTE> vBody;
    if (oHttp.DownloadHttpContent(m_strDeviceAddress.GetLpcwstr(), u"ordanRedirectURL.dhtml", vBody, false, nullptr, nullptr) ==
        HTTP_REQ_SUCCESS)
      strBody = SpBody(vBody);
  } catch (const std::exception&) {
    strBody.clear();
  }
  const CXString kcsBody = SpAnsi(strBody);
  if (kcsBody.Find(u"CollTag=") < 0) return CXString();
  const CXString kcsSerial = GetDeviceSerialNumber();
  if (kcsSerial.IsEmpty() || kcsBody.Find(kcsSerial.GetLpcwstr()) < 0) return CXString();
  int iFrom = 0;
  while (iFrom <= kcsBody.GetLength()) {
    int iAmp = kcsBody.Find(u'&', iFrom);
    if (iAmp < 0) iAmp = kcsBody.GetLength();
    CXString csPart = kcsBody.Mid(iFrom, iAmp - iFrom);
    if (csPart.Find(u"CollTag=") >= 0) {
      csPart.Replace(u"CollTag=", u"");
      return csPart;
    }
    iFrom = iAmp + 1;
  }
  return CXString();
}

CXString StatusDlg::GetSupportURL() {
  const CXString kcsSite = SupportSiteAddress();
  if (kcsSite.IsEmpty()) return CXString();
  const CXString kcsSerial = GetDeviceSerialNumber();
  CXString csTag, csModel;
  std::string strBody;
  if (QuerySupportLink(strBody)) {
    csTag = GetCollectionTag();
    csModel = GetModelFromPrinterElements(strBody);
  }
  auto part = [](const char16_t* pszKey, const CXString& krcs) {
    if (krcs.IsBlank()) return CXString();
    std::u16string str = static_cast<LPCWSTR>(krcs);
    XHttp::UnderscoreEncodeStringForUseAsUrlParameter(str);
    return CXString(pszKey) + CXString(str.c_str()) + u"&";
  };
  const CXString kcsLanguage = SpLanguage();
  return kcsSite + CXString::FormatString(u"/go/ma/go.asp?%s%s%s%s", part(u"SerNum=", kcsSerial).GetLpcwstr(),
                                          part(u"CollTag=", csTag).GetLpcwstr(), part(u"Model=", csModel).GetLpcwstr(),
                                          kcsLanguage.IsBlank() ? u"" : (u"loc=" + kcsLanguage).GetLpcwstr());
}

void StatusDlg::SupportButtonPressed() {
  if (m_hSupportButton != nullptr) EnableWindow(m_hSupportButton, FALSE);
  std::string strBody;
  if (QuerySupportLink(strBody)) {
    CXString csLink, csFallback;
    ParseSupportLink(strBody, SupportSiteAddress(), SpLanguage(), csLink, csFallback);
    if (!csLink.IsEmpty())
      OpenSupportLinkWithProgress(csLink, csFallback);
    else
      OpenInShell(csFallback, u"open");
  } else {
    const CXString kcsSite = SupportSiteAddress();
    if (!kcsSite.IsEmpty() && m_pProductData != nullptr) {
      std::u16string strModel = static_cast<LPCWSTR>(m_pProductData->GetModelName());
      XHttp::UnderscoreEncodeStringForUseAsUrlParameter(strModel);
      OpenInShell(kcsSite + CXString::FormatString(u"/go/ma/go.asp?Model=%s&loc=%s", strModel.c_str(), SpLanguage().GetLpcwstr()),
                  u"open");
    }
  }
  if (m_hSupportButton != nullptr) EnableWindow(m_hSupportButton, TRUE);
}

void StatusDlg::SystemLinkPressed() {
  if (m_pFeatureServices == nullptr) return;
  CXString csLink;
  SettingIdentifier oId;
  oId.PushFeature(FeatureId(DataModelIds::FEAT_WEB_LINK_SYSTEM));
  m_pFeatureServices->GetStringFeature(oId).GetValue(csLink, DataModelIds::E_UNSUPPORTED_OK);
  OpenInShell(csLink, u"Open");
}

DWORD StatusDlg::ResolveSupportLink(const std::shared_ptr<SupportLinkRequest>& krspRequest) {
  StatusDlg* pTab = krspRequest->pTab;
  std::string strReply;
  try {
    XHttp oHttp(pTab->m_hAbortEvent, 120000, nullptr);
    CXString csHost, csPath;
    SplitURL(krspRequest->link, csHost, csPath);
    std::vector<BYTE> vBody;
    if (oHttp.DownloadHttpContent(csHost.GetLpcwstr(), csPath.GetLpcwstr(), vBody, false, nullptr, nullptr) == HTTP_REQ_SUCCESS)
      strReply = SpBody(vBody);
  } catch (const std::exception&) {
    strReply.clear();
  }
  const CXString kcsReply = SpAnsi(strReply);
  if (SetDone(*krspRequest->spDone)) {
    if (kcsReply.IsBlank() || kcsReply.Find(u"http") != 0) {
      pTab->OpenInShell(krspRequest->fallback, u"open");
    } else {
      CXString cs = kcsReply;
      if (!krspRequest->language.IsBlank()) cs += u"&loc=" + krspRequest->language;
      pTab->OpenInShell(cs, u"open");
    }
  }
  return 1;
}

void StatusDlg::OpenSupportLinkWithProgress(const CXString& krcsLink, const CXString& krcsFallback) {
  auto spRequest = std::make_shared<SupportLinkRequest>();
  spRequest->pTab = this;
  spRequest->link = krcsLink;
  spRequest->language = SpLanguage();
  spRequest->fallback = krcsFallback;
  spRequest->spDone = std::make_shared<std::atomic<LONG>>(0);
  m_spDone = spRequest->spDone;
  const BYTE kbLanguage = static_cast<BYTE>(GetUserDefaultUILanguage() & 0xFF);
  const int kiTemplate = kbLanguage == 13 || kbLanguage == 1 ? 5114 : 5111;
  m_hProgressOwner = m_hTabCtrl;
  // Workers that have ended are joined; one still asking the device keeps
  // running under its own time-out and is joined by the destructor.
  for (auto it = m_vWorkers.begin(); it != m_vWorkers.end();) {
    if (it->spFinished->load()) {
      it->thread.join();
      it = m_vWorkers.erase(it);
    } else {
      ++it;
    }
  }
  auto spFinished = std::make_shared<std::atomic<bool>>(false);
  m_vWorkers.push_back(Worker{std::thread([spRequest, spFinished] {
                                ResolveSupportLink(spRequest);
                                spFinished->store(true);
                              }),
                              spFinished});
  DialogBoxParamW(reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr)), MAKEINTRESOURCEW(kiTemplate), nullptr,
                  &StatusDlg::ProgressDlgHandler, reinterpret_cast<LPARAM>(this));
  if (SetDone(*spRequest->spDone)) OpenInShell(krcsFallback, u"open");
}

INT_PTR StatusDlg::ProgressDlgHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* pTab = reinterpret_cast<StatusDlg*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  switch (uMsg) {
    case WM_INITDIALOG: {
      pTab = reinterpret_cast<StatusDlg*>(lParam);
      SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
      if (GetDlgItem(hwnd, kiProgressBar) == nullptr) {
        plat::EnsureProgressClass();  // the common controls' classes
        RECT rcBar{7, 7, 195, 17};
        MapDialogRect(hwnd, &rcBar);
        CreateWindowExW(0, PROGRESS_CLASSW, u"", WS_CHILD | WS_VISIBLE, rcBar.left, rcBar.top, rcBar.right - rcBar.left,
                        rcBar.bottom - rcBar.top, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kiProgressBar)), nullptr,
                        nullptr);
      }
      pTab->m_progressInterval = 1200;
      pTab->m_progressMax = 100;
      pTab->m_progressTicks = 0;
      pTab->m_progressPos = 0;
      RECT rcOwner{}, rcDialog{};
      if (pTab->m_hProgressOwner != nullptr)
        GetWindowRect(pTab->m_hProgressOwner, &rcOwner);
      else
        rcOwner = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      GetWindowRect(hwnd, &rcDialog);
      const LONG kcxOwner = rcOwner.right - rcOwner.left, kcyOwner = rcOwner.bottom - rcOwner.top;
      const LONG kcx = rcDialog.right - rcDialog.left, kcy = rcDialog.bottom - rcDialog.top;
      const LONG kx = kcx < kcxOwner ? rcOwner.left + (kcxOwner - kcx) / 2 : rcOwner.left;
      const LONG ky = kcy < kcyOwner ? rcOwner.top + (kcyOwner - kcy) / 2 : rcOwner.top;
      SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_SYSMENU);
      SetWindowPos(hwnd, HWND_TOPMOST, kx, ky, 0, 0, SWP_NOSIZE);
      SetWindowTextW(hwnd, TextResourceLoader::LoadStringW(4609).GetLpcwstr());
      SetDlgItemTextW(hwnd, kiProgressText, TextResourceLoader::LoadStringW(4610).GetLpcwstr());
      SetDlgItemTextW(hwnd, IDCANCEL, TextResourceLoader::LoadStringW(2433).GetLpcwstr());
      SetTimer(hwnd, kuProgressTimer, static_cast<UINT>(pTab->m_progressInterval), nullptr);
      SendDlgItemMessageW(hwnd, kiProgressBar, PBM_SETRANGE32, 0, pTab->m_progressMax);
      SendDlgItemMessageW(hwnd, kiProgressBar, PBM_SETPOS, 0, 0);
      return TRUE;
    }
    case WM_TIMER:
      if (pTab != nullptr && wParam == kuProgressTimer) {
        ++pTab->m_progressTicks;
        pTab->m_progressPos = static_cast<unsigned int>(SendDlgItemMessageW(hwnd, kiProgressBar, PBM_DELTAPOS, 1, 0));
        if (pTab->m_progressPos >= 100 || (pTab->m_spDone && pTab->m_spDone->load() != 0)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDCANCEL) return FALSE;
      [[fallthrough]];
    case WM_CLOSE:
      KillTimer(hwnd, kuProgressTimer);
      EndDialog(hwnd, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}
