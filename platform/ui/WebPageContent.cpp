#include "WebPageContent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <vector>

#include "CodePages.h"
#include "GdiDib.h"
#include "NoPipeSignal.h"
#include "GdiDrawText.h"
#include "GdiSurface.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "OwnerHold.h"
#include "Identity.h"
#include "PlatformHandles.h"
#include "PlatformOwnFolders.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "ResourceTable.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

extern char** environ;

namespace plat::webpage {

namespace {

constexpr long kTimeoutMs = 5000;
constexpr size_t kMaxPageBytes = 4u << 20;

std::mutex& TrustLock() {
  static std::mutex s_lock;
  return s_lock;
}
std::string& TrustedFile() {
  static std::string s_str;
  return s_str;
}

std::string Narrow(const std::u16string& krstr) {
  std::string str;
  for (char16_t c : krstr) str.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return str;
}

bool StartsWithNoCase(const std::u16string& krstr, const char* pszPrefix) {
  size_t i = 0;
  for (; pszPrefix[i] != 0; ++i)
    if (i >= krstr.size() || std::tolower(krstr[i] < 0x80 ? static_cast<int>(krstr[i]) : 0) != pszPrefix[i]) return false;
  return true;
}

// A page file, read with the caller's rights on it; past the largest page
// it is neither read nor kept.
bool ReadHostFile(const std::string& krstrPath, std::string& rstr) {
  const int fd =
      plat::PlatformSecurity::OpenChecked(krstrPath, GENERIC_READ, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return false;
  rstr.assign(kMaxPageBytes, '\0');
  size_t cb = 0;
  bool fOk = true;
  while (cb < rstr.size()) {
    const ssize_t n = read(fd, rstr.data() + cb, rstr.size() - cb);
    if (n < 0 && errno == EINTR) continue;
    fOk = n >= 0;
    if (n <= 0) break;
    cb += size_t(n);
  }
  close(fd);
  rstr.resize(cb);
  return fOk;
}

// "%20" and the like of a file address.
std::u16string PercentDecoded(const std::u16string& krstr) {
  std::u16string str;
  for (size_t i = 0; i < krstr.size(); ++i) {
    auto Hex = [&](size_t k) { return krstr[k] < 0x80 && std::isxdigit(static_cast<int>(krstr[k])); };
    if (krstr[i] == u'%' && i + 2 < krstr.size() && Hex(i + 1) && Hex(i + 2)) {
      str.push_back(static_cast<char16_t>(std::stoi(Narrow(krstr.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      str.push_back(krstr[i]);
    }
  }
  return str;
}

bool ReadResource(HMODULE hModule, const std::u16string& strName, const std::u16string& strType, std::string& rstr);

// The path names the process's own program (its resources are the
// program's, as a browser finds them).
bool IsOwnProgram(const std::u16string& krstrModule) {
  WCHAR szOwn[1024] = {};
  const DWORD kcch = GetModuleFileNameW(nullptr, szOwn, 1024);
  if (kcch == 0 || kcch >= 1024) return false;
  const std::u16string kstrOwn(szOwn, kcch);
  if (kstrOwn.size() != krstrModule.size()) return false;
  for (size_t i = 0; i < kstrOwn.size(); ++i) {
    auto Folded = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c == u'/' ? u'\\' : c; };
    if (Folded(kstrOwn[i]) != Folded(krstrModule[i])) return false;
  }
  return true;
}

bool FetchResource(const std::u16string& krstrRest, std::string& rstr) {
  // <module>/[<type>/]<name>; the module is a file name or path of a module
  // of the process.
  const size_t kLast = krstrRest.rfind(u'/');
  if (kLast == std::u16string::npos || kLast == 0) return false;
  std::u16string strModule = krstrRest.substr(0, kLast), strName = krstrRest.substr(kLast + 1), strType = u"#23";
  const size_t kType = strModule.rfind(u'/');
  if (kType != std::u16string::npos) {
    strType = strModule.substr(kType + 1);
    strModule.resize(kType);
  }
  if (strModule.empty() || strName.empty()) return false;
  // A module of the process, or a resource library by its full path (read
  // as data, never run).
  // The program's own resources are those of the null module.
  const bool kfOwn = IsOwnProgram(strModule);
  HMODULE hModule = kfOwn ? nullptr : GetModuleHandleW(strModule.c_str());
  HMODULE hLoaded = nullptr;
  if (!kfOwn && hModule == nullptr) hModule = hLoaded = LoadLibraryW(strModule.c_str());
  if (!kfOwn && hModule == nullptr) return false;
  const bool kfRead = ReadResource(hModule, strName, strType, rstr);
  if (hLoaded != nullptr) FreeLibrary(hLoaded);
  return kfRead;
}

bool ReadResource(HMODULE hModule, const std::u16string& strName, const std::u16string& strType, std::string& rstr) {
  auto Id = [](const std::u16string& krstr, std::u16string& rstrKeep) -> LPCWSTR {
    if (krstr.size() > 1 && krstr[0] == u'#') return MAKEINTRESOURCEW(std::stoi(Narrow(krstr.substr(1))));
    rstrKeep = krstr;
    return rstrKeep.c_str();
  };
  std::u16string strNameKeep, strTypeKeep;
  HRSRC hInfo = nullptr;
  try {
    hInfo = FindResourceW(hModule, Id(strName, strNameKeep), Id(strType, strTypeKeep));
  } catch (const std::exception&) {
    return false;  // a number that is none
  }
  if (hInfo == nullptr) return false;
  const HGLOBAL hData = LoadResource(hModule, hInfo);
  const void* kpv = hData != nullptr ? LockResource(hData) : nullptr;
  if (kpv == nullptr) return false;
  rstr.assign(static_cast<const char*>(kpv), SizeofResource(hModule, hInfo));
  return true;
}

size_t TakeBytes(char* p, size_t cbSize, size_t cItems, void* pv) {
  auto* pstr = static_cast<std::string*>(pv);
  const size_t kcb = cbSize * cItems;
  if (pstr->size() + kcb > kMaxPageBytes) return 0;  // ends the transfer
  pstr->append(p, kcb);
  return kcb;
}

// Only the machine itself is asked: the stand-in fetches nothing from the
// network.
bool IsLoopbackHost(const std::string& krstrHost) {
  if (krstrHost == "localhost") return true;
  in_addr o4{};
  if (inet_pton(AF_INET, krstrHost.c_str(), &o4) == 1) return (ntohl(o4.s_addr) >> 24) == 127;
  return krstrHost == "[::1]" || krstrHost == "::1";
}

bool FetchWeb(const std::u16string& krstrAddress, std::string& rstr) {
  const std::string kstrAddress = Narrow(krstrAddress);
  CURLU* pUrl = curl_url();
  if (pUrl == nullptr) return false;
  char* pszHost = nullptr;
  const bool kfParsed = curl_url_set(pUrl, CURLUPART_URL, kstrAddress.c_str(), 0) == CURLUE_OK &&
                        curl_url_get(pUrl, CURLUPART_HOST, &pszHost, 0) == CURLUE_OK;
  const std::string kstrHost = kfParsed && pszHost != nullptr ? pszHost : "";
  curl_free(pszHost);
  curl_url_cleanup(pUrl);
  if (!kfParsed || !IsLoopbackHost(kstrHost)) return false;
  CURL* pCurl = curl_easy_init();
  if (pCurl == nullptr) return false;
  std::string strTrusted;
  {
    std::lock_guard<std::mutex> oLock(TrustLock());
    strTrusted = TrustedFile();
  }
  std::string strBody;
  curl_easy_setopt(pCurl, CURLOPT_URL, kstrAddress.c_str());
  curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(pCurl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(pCurl, CURLOPT_TIMEOUT_MS, kTimeoutMs);
  curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!strTrusted.empty()) curl_easy_setopt(pCurl, CURLOPT_CAINFO, strTrusted.c_str());
  curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, &TakeBytes);
  curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, &strBody);
  long lStatus = 0;
  const bool kfDone = curl_easy_perform(pCurl) == CURLE_OK &&
                      curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &lStatus) == CURLE_OK && lStatus == 200;
  curl_easy_cleanup(pCurl);
  if (kfDone) rstr = std::move(strBody);
  return kfDone;
}

std::u16string Decoded(const std::string& krstr) {
  std::u16string str;
  if (krstr.size() >= 2 && static_cast<unsigned char>(krstr[0]) == 0xFF && static_cast<unsigned char>(krstr[1]) == 0xFE) {
    for (size_t i = 2; i + 1 < krstr.size(); i += 2)
      str.push_back(static_cast<char16_t>(static_cast<unsigned char>(krstr[i]) | (static_cast<unsigned char>(krstr[i + 1]) << 8)));
    return str;
  }
  size_t i = krstr.size() >= 3 && krstr.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (i < krstr.size()) {
    const unsigned char c = static_cast<unsigned char>(krstr[i]);
    int cFollow = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t u = cFollow == 0 ? c : cFollow == 1 ? c & 0x1F : cFollow == 2 ? c & 0x0F : c & 0x07;
    bool fGood = cFollow >= 0 && i + cFollow < krstr.size();
    for (int k = 1; fGood && k <= cFollow; ++k) {
      const unsigned char cNext = static_cast<unsigned char>(krstr[i + k]);
      fGood = (cNext >> 6) == 2;
      u = (u << 6) | (cNext & 0x3F);
    }
    if (!fGood) {
      str.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += static_cast<size_t>(cFollow) + 1;
    if (u >= 0x10000) {
      str.push_back(static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10)));
      str.push_back(static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF)));
    } else {
      str.push_back(static_cast<char16_t>(u));
    }
  }
  return str;
}

std::u16string Lower(std::u16string str) {
  for (char16_t& c : str)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return str;
}

bool IsBlockTag(const std::u16string& krstrName) {
  static const char16_t* const kapsz[] = {u"br", u"p", u"div", u"li", u"tr", u"h1", u"h2", u"h3", u"h4", u"h5",
                                          u"h6", u"table", u"ul", u"ol", u"pre", u"hr", u"body", u"title"};
  for (const char16_t* psz : kapsz)
    if (krstrName == psz) return true;
  return false;
}

void AppendEntity(const std::u16string& krstrName, std::u16string& rstr) {
  static const struct {
    const char16_t* pszName;
    char16_t c;
  } kaNamed[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u' '}};
  if (krstrName.size() > 1 && krstrName[0] == u'#') {
    const bool kfHex = krstrName[1] == u'x' || krstrName[1] == u'X';
    const std::string kstrDigits = Narrow(krstrName.substr(kfHex ? 2 : 1));
    char* pEnd = nullptr;
    const unsigned long ul = std::strtoul(kstrDigits.c_str(), &pEnd, kfHex ? 16 : 10);
    if (!kstrDigits.empty() && *pEnd == 0 && ul > 0 && ul < 0x110000 && (ul < 0xD800 || ul > 0xDFFF)) {
      if (ul >= 0x10000) {
        rstr.push_back(static_cast<char16_t>(0xD800 + ((ul - 0x10000) >> 10)));
        rstr.push_back(static_cast<char16_t>(0xDC00 + ((ul - 0x10000) & 0x3FF)));
      } else {
        rstr.push_back(static_cast<char16_t>(ul));
      }
      return;
    }
  }
  for (const auto& kr : kaNamed)
    if (krstrName == kr.pszName) {
      rstr.push_back(kr.c);
      return;
    }
  rstr += u"&" + krstrName + u";";  // not an entity we know: shown as written
}

// Runs of blanks become one space; lines are trimmed and empty ones dropped.
std::u16string Tidied(const std::u16string& krstr) {
  std::u16string strOut, strLine;
  auto EndLine = [&] {
    while (!strLine.empty() && strLine.back() == u' ') strLine.pop_back();
    if (!strLine.empty()) {
      if (!strOut.empty()) strOut.push_back(u'\n');
      strOut += strLine;
    }
    strLine.clear();
  };
  for (char16_t c : krstr) {
    if (c == u'\n') {
      EndLine();
    } else if (c == u' ' || c == u'\t' || c == u'\r' || c == 0xA0) {
      if (!strLine.empty() && strLine.back() != u' ') strLine.push_back(u' ');
    } else {
      strLine.push_back(c);
    }
  }
  EndLine();
  return strOut;
}

// The page texts by window: kept here, not in the window, so that a window
// its parent took away leaves nothing behind.
std::mutex& PagesLock() {
  static std::mutex s_lock;
  return s_lock;
}
std::map<HWND, ShownPage>& Pages() {
  static std::map<HWND, ShownPage> s_map;
  return s_map;
}

std::shared_ptr<GdiSurface> PagePicture(HWND hwnd) {
  std::lock_guard<std::mutex> oLock(PagesLock());
  const auto kit = Pages().find(hwnd);
  return kit != Pages().end() ? kit->second.spPicture : nullptr;
}

// The browser's picture of the page at the window's top left.
void DrawPicture(HDC hdc, const GdiSurface& kro) {
  BITMAPINFO oInfo{};
  oInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  oInfo.bmiHeader.biWidth = kro.Width();
  oInfo.bmiHeader.biHeight = kro.IsBottomUp() ? kro.Height() : -kro.Height();
  oInfo.bmiHeader.biPlanes = 1;
  oInfo.bmiHeader.biBitCount = 32;
  oInfo.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(hdc, 0, 0, kro.Width(), kro.Height(), 0, 0, kro.Width(), kro.Height(), kro.Bits(), &oInfo,
                DIB_RGB_COLORS, SRCCOPY);
}

LRESULT PageProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      const HDC hdc = BeginPaint(hwnd, &ps);
      RECT rc{};
      GetClientRect(hwnd, &rc);
      FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      const std::u16string kstr = GetPageText(hwnd);
      if (const std::shared_ptr<GdiSurface> kspPicture = PagePicture(hwnd)) {
        DrawPicture(hdc, *kspPicture);
      } else if (!kstr.empty()) {
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(0, 0, 0));
        RECT rcText{rc.left + 4, rc.top + 4, rc.right - 4, rc.bottom - 4};
        DrawTextW(hdc, kstr.c_str(), static_cast<int>(kstr.size()), &rcText, DT_WORDBREAK | DT_NOPREFIX);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
    case WM_NCDESTROY:
      ForgetPage(hwnd);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

const char16_t kszPageClass[] = u"OrdanWebPage";

}  // namespace

bool Fetch(const std::u16string& krstrAddress, std::string& rstrBytes) {
  if (StartsWithNoCase(krstrAddress, "res://")) return FetchResource(krstrAddress.substr(6), rstrBytes);
  if (StartsWithNoCase(krstrAddress, "http://") || StartsWithNoCase(krstrAddress, "https://"))
    return FetchWeb(krstrAddress, rstrBytes);
  std::u16string strPath = krstrAddress;
  if (StartsWithNoCase(strPath, "file:")) {
    strPath = PercentDecoded(strPath.substr(5));
    while (strPath.size() > 1 && strPath[0] == u'/') strPath.erase(0, 1);
    for (char16_t& c : strPath)
      if (c == u'/') c = u'\\';
  }
  // A Windows-form path of a file: a drive letter or a UNC name.
  const bool kfDrive = strPath.size() > 2 && strPath[1] == u':' && (strPath[2] == u'\\' || strPath[2] == u'/');
  const bool kfUnc = strPath.size() > 2 && strPath[0] == u'\\' && strPath[1] == u'\\';
  if (!kfDrive && !kfUnc) return false;
  return ReadHostFile(ToHostPath(strPath.c_str()), rstrBytes);
}

std::u16string PageText(const std::string& krstrBytes) {
  const std::u16string kstr = Decoded(krstrBytes);
  if (kstr.find(u'<') == std::u16string::npos) return Tidied(kstr);
  std::u16string strText;
  std::u16string strSkipUntil;  // the closing tag of script, style or head
  for (size_t i = 0; i < kstr.size();) {
    if (kstr[i] == u'<') {
      if (kstr.compare(i, 4, u"<!--") == 0) {
        const size_t kEnd = kstr.find(u"-->", i + 4);
        i = kEnd == std::u16string::npos ? kstr.size() : kEnd + 3;
        continue;
      }
      const size_t kEnd = kstr.find(u'>', i + 1);
      if (kEnd == std::u16string::npos) break;  // an unended tag shows nothing
      std::u16string strTag = Lower(kstr.substr(i + 1, kEnd - i - 1));
      i = kEnd + 1;
      const bool kfClosing = !strTag.empty() && strTag[0] == u'/';
      if (kfClosing) strTag.erase(0, 1);
      size_t kNameEnd = 0;
      while (kNameEnd < strTag.size() && (std::isalnum(strTag[kNameEnd] & 0x7F) && strTag[kNameEnd] < 0x80)) ++kNameEnd;
      const std::u16string kstrName = strTag.substr(0, kNameEnd);
      if (!strSkipUntil.empty()) {
        if (kfClosing && kstrName == strSkipUntil) strSkipUntil.clear();
        continue;
      }
      if (!kfClosing && (kstrName == u"script" || kstrName == u"style" || kstrName == u"head")) {
        if (strTag.empty() || strTag.back() != u'/') strSkipUntil = kstrName;
        continue;
      }
      if (IsBlockTag(kstrName)) strText.push_back(u'\n');
      continue;
    }
    if (!strSkipUntil.empty()) {
      ++i;
      continue;
    }
    if (kstr[i] == u'&') {
      // An entity's end is looked for only as far as the longest entity
      // reaches: a page of ampersands without one is read once, not once
      // from each.
      const size_t kSemi = kstr.substr(i + 1, 10).find(u';');
      if (kSemi != std::u16string::npos) {
        AppendEntity(kstr.substr(i + 1, kSemi), strText);
        i += kSemi + 2;
        continue;
      }
    }
    // Line breaks of the source are blanks in markup.
    strText.push_back(kstr[i] == u'\n' ? u' ' : kstr[i]);
    ++i;
  }
  return Tidied(strText);
}

HWND CreatePageWindow(HWND hwndParent, const RECT& krc) {
  static const bool s_fRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &PageProcedure;
    wc.lpszClassName = kszPageClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)s_fRegistered;
  return CreateWindowExW(0, kszPageClass, u"", WS_CHILD | WS_VISIBLE, krc.left, krc.top, krc.right - krc.left,
                         krc.bottom - krc.top, hwndParent, nullptr, nullptr, nullptr);
}

void SetPageText(HWND hwnd, const std::u16string& krstrText) { SetPage(hwnd, ShownPage{krstrText, nullptr}); }

void SetPage(HWND hwnd, const ShownPage& kro) {
  if (hwnd == nullptr) return;
  {
    std::lock_guard<std::mutex> oLock(PagesLock());
    Pages()[hwnd] = kro;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ForgetPage(HWND hwnd) {
  std::lock_guard<std::mutex> oLock(PagesLock());
  Pages().erase(hwnd);
}

std::u16string GetPageText(HWND hwnd) {
  std::lock_guard<std::mutex> oLock(PagesLock());
  const auto kit = Pages().find(hwnd);
  return kit != Pages().end() ? kit->second.strText : std::u16string();
}

void TrustCertificateFile(const std::string& krstrPemFile) {
  std::lock_guard<std::mutex> oLock(TrustLock());
  TrustedFile() = krstrPemFile;
}

// --- Pages with script: the machine's headless browser runs the page and
// gives the DOM its script leaves and its picture.

namespace {

constexpr size_t kMaxDomBytes = 4u << 20;
constexpr int kRunLimitMs = 30000;  // a page that does not settle is shown as text
constexpr size_t kMaxPictures = 64;

const char* HeadlessBrowser() {
  if (const char* psz = std::getenv("ORDAN_HEADLESS_BROWSER")) return *psz != 0 && access(psz, X_OK) == 0 ? psz : nullptr;
  for (const char* psz : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(psz, X_OK) == 0) return psz;
  return nullptr;
}

// The folder the browser's own folders lie in: the host's temporary
// folder, unless it is too deep for the socket the browser makes in its
// temporary folder (about 46 bytes below it, below ours of up to 30: an
// address holds 108), which the browser refuses to start without; then the
// system's.
std::string BrowserFolderBase() {
  constexpr size_t kcchBelow = 30 + 46;
  const std::string kstrTemp = plat::HostTempFolder();
  return kstrTemp.size() + kcchBelow < 108 ? kstrTemp : std::string("/tmp");
}

// The process's environment for a browser whose own folder (removed with
// whatever the browser leaves in it) is `krstrFolder`: that folder is its
// temporary folder and its home, and its configuration, cache and data
// folders lie in it, so that nothing of the browser's (its crash reports'
// database, the desktop settings' cache) reaches the account's home.
std::vector<std::string> BrowserEnvironment(const std::string& krstrFolder) {
  static constexpr const char* kapszOwn[][2] = {{"TMPDIR", ""},
                                                {"HOME", "/home"},
                                                {"XDG_CONFIG_HOME", "/home/.config"},
                                                {"XDG_CACHE_HOME", "/home/.cache"},
                                                {"XDG_DATA_HOME", "/home/.local/share"},
                                                {"XDG_STATE_HOME", "/home/.local/state"}};
  std::vector<std::string> v;
  for (char** pp = environ; *pp != nullptr; ++pp) {
    bool fOwn = false;
    for (const auto& kr : kapszOwn) {
      const size_t kcch = std::strlen(kr[0]);
      fOwn = fOwn || (std::strncmp(*pp, kr[0], kcch) == 0 && (*pp)[kcch] == '=');
    }
    if (!fOwn) v.emplace_back(*pp);
  }
  for (const auto& kr : kapszOwn) v.push_back(std::string(kr[0]) + "=" + krstrFolder + kr[1]);
  return v;
}

// Starts the browser with the arguments and the environment for its folder.
bool SpawnBrowser(pid_t& rpid, const char* pszProgram, const std::vector<std::string>& krvArgs,
                  const std::string& krstrFolder, const posix_spawn_file_actions_t* pActions) {
  std::vector<char*> vArgv{const_cast<char*>(pszProgram)};
  for (const std::string& krstr : krvArgs) vArgv.push_back(const_cast<char*>(krstr.c_str()));
  vArgv.push_back(nullptr);
  const std::vector<std::string> kvEnvironment = BrowserEnvironment(krstrFolder);
  std::vector<char*> vEnvp;
  for (const std::string& krstr : kvEnvironment) vEnvp.push_back(const_cast<char*>(krstr.c_str()));
  vEnvp.push_back(nullptr);
  return posix_spawn(&rpid, pszProgram, pActions, nullptr, vArgv.data(), vEnvp.data()) == 0;
}

// Runs the browser of the folder with the arguments; its standard output (at
// most kMaxDomBytes) into *pstrOut when given. False when it did not start,
// ended with a failure or ran past the limit (then it is killed).
bool RunBrowser(const char* pszProgram, const std::vector<std::string>& krvArgs, const std::string& krstrFolder,
                std::string* pstrOut) {
  int aiPipe[2] = {-1, -1};
  if (pipe2(aiPipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t oActions;
  posix_spawn_file_actions_init(&oActions);
  posix_spawn_file_actions_addopen(&oActions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&oActions, aiPipe[1], 1);
  posix_spawn_file_actions_addopen(&oActions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const bool kfSpawned = SpawnBrowser(pid, pszProgram, krvArgs, krstrFolder, &oActions);
  posix_spawn_file_actions_destroy(&oActions);
  close(aiPipe[1]);
  if (!kfSpawned) {
    close(aiPipe[0]);
    return false;
  }
  const auto kEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunLimitMs);
  bool fInTime = true;
  char ach[8192];
  for (;;) {
    const auto kLeft = std::chrono::duration_cast<std::chrono::milliseconds>(kEnd - std::chrono::steady_clock::now()).count();
    if (kLeft <= 0) {
      fInTime = false;
      break;
    }
    pollfd oPoll{aiPipe[0], POLLIN, 0};
    if (poll(&oPoll, 1, static_cast<int>(kLeft)) <= 0) continue;
    const ssize_t kcb = read(aiPipe[0], ach, sizeof ach);
    if (kcb <= 0) break;
    if (pstrOut != nullptr && pstrOut->size() < kMaxDomBytes)
      pstrOut->append(ach, std::min(static_cast<size_t>(kcb), kMaxDomBytes - pstrOut->size()));
  }
  close(aiPipe[0]);
  if (!fInTime) kill(pid, SIGKILL);
  int iStatus = 0;
  waitpid(pid, &iStatus, 0);
  return fInTime && WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
}

// The browser's own services a page never sees (extensions, updates, sync,
// crash reports) are left out: they are a tenth of its start. Its profile
// and its crash reports lie in its folder.
std::vector<std::string> CommonArguments(const std::string& krstrFolder) {
  return {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
          "--disable-extensions", "--disable-component-extensions-with-background-pages", "--disable-component-update",
          "--disable-background-networking", "--disable-sync", "--disable-default-apps", "--disable-breakpad",
          "--mute-audio", "--disable-features=Translate,OptimizationHints,MediaRouter", "--user-data-dir=" + krstrFolder + "/profile",
          "--crash-dumps-dir=" + krstrFolder + "/crash"};
}

// --- One headless browser for the process: each start of the browser costs
// about 1.5 s of a core, a page in a running one a third of that. It is
// driven over its DevTools pipe (fds 3 and 4, messages ended by a NUL); each
// page gets a browser context of its own, as a fresh start would.

// The raw text of a JSON value starting at i (a string with its quotes);
// npos when the text ends first.
size_t JsonValueEnd(std::string_view krsv, size_t i) {
  if (i >= krsv.size()) return std::string_view::npos;
  if (krsv[i] == '"') {
    for (++i; i < krsv.size(); ++i) {
      if (krsv[i] == '\\') ++i;
      else if (krsv[i] == '"') return i + 1;
    }
    return std::string_view::npos;
  }
  if (krsv[i] == '{' || krsv[i] == '[') {
    int cDepth = 0;
    for (; i < krsv.size(); ++i) {
      const char c = krsv[i];
      if (c == '"') {
        i = JsonValueEnd(krsv, i);
        if (i == std::string_view::npos) return i;
        --i;
      } else if (c == '{' || c == '[') {
        ++cDepth;
      } else if ((c == '}' || c == ']') && --cDepth == 0) {
        return i + 1;
      }
    }
    return std::string_view::npos;
  }
  while (i < krsv.size() && krsv[i] != ',' && krsv[i] != '}' && krsv[i] != ']') ++i;
  return i;
}

// The raw value of the object's member, empty when it has none.
std::string_view JsonMember(std::string_view krsvObject, std::string_view krsvKey) {
  auto Blank = [&](size_t& ri) {
    while (ri < krsvObject.size() && std::isspace(static_cast<unsigned char>(krsvObject[ri]))) ++ri;
  };
  size_t i = 0;
  Blank(i);
  if (i >= krsvObject.size() || krsvObject[i] != '{') return {};
  ++i;
  for (;;) {
    Blank(i);
    const size_t kKeyEnd = JsonValueEnd(krsvObject, i);
    if (kKeyEnd == std::string_view::npos || krsvObject[i] != '"') return {};
    const std::string_view ksvKey = krsvObject.substr(i + 1, kKeyEnd - i - 2);
    i = kKeyEnd;
    Blank(i);
    if (i >= krsvObject.size() || krsvObject[i] != ':') return {};
    ++i;
    Blank(i);
    const size_t kEnd = JsonValueEnd(krsvObject, i);
    if (kEnd == std::string_view::npos) return {};
    if (ksvKey == krsvKey) return krsvObject.substr(i, kEnd - i);
    i = kEnd;
    Blank(i);
    if (i >= krsvObject.size() || krsvObject[i] != ',') return {};
    ++i;
  }
}


// The UTF-8 text of a raw JSON string; false for any other value.
bool JsonString(std::string_view krsv, std::string& rstr) {
  rstr.clear();
  if (krsv.size() < 2 || krsv.front() != '"' || krsv.back() != '"') return false;
  auto Hex4 = [&](size_t i, char32_t& ru) {
    if (i + 4 > krsv.size() - 1) return false;
    ru = 0;
    for (size_t k = i; k < i + 4; ++k) {
      const char c = krsv[k];
      const int kn = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (kn < 0) return false;
      ru = ru << 4 | static_cast<char32_t>(kn);
    }
    return true;
  };
  for (size_t i = 1; i + 1 < krsv.size(); ++i) {
    if (krsv[i] != '\\') {
      rstr.push_back(krsv[i]);
      continue;
    }
    const char c = krsv[++i];
    char32_t u = 0;
    switch (c) {
      case 'n': rstr.push_back('\n'); break;
      case 't': rstr.push_back('\t'); break;
      case 'r': rstr.push_back('\r'); break;
      case 'b': rstr.push_back('\b'); break;
      case 'f': rstr.push_back('\f'); break;
      case 'u':
        if (!Hex4(i + 1, u)) return false;
        i += 4;
        // A pair of surrogates is one character.
        if (u >= 0xD800 && u < 0xDC00 && i + 2 < krsv.size() && krsv[i + 1] == '\\' && krsv[i + 2] == 'u') {
          char32_t uLow = 0;
          if (Hex4(i + 3, uLow) && uLow >= 0xDC00 && uLow < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (uLow - 0xDC00);
            i += 6;
          }
        }
        plat::AppendUtf8(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u, rstr);
        break;
      default: rstr.push_back(c); break;  // '"', '\\' and '/'
    }
  }
  return true;
}

std::string JsonQuoted(const std::string& krstr) {
  std::string str = "\"";
  for (const char c : krstr) {
    if (c == '"' || c == '\\') {
      str.push_back('\\');
      str.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char sz[8];
      std::snprintf(sz, sizeof sz, "\\u%04x", static_cast<unsigned>(c));
      str += sz;
    } else {
      str.push_back(c);
    }
  }
  return str + "\"";
}

constexpr size_t kMaxMessageBytes = 64u << 20;
// Folders in the host's temporary folder: a browser's profile and a page's
// own, each the account's alone (what the page shows may be the account's
// own: its jobs, its device's answers). Each name carries the process id
// and the process holds the folder while it uses it, so that the folders of
// a process that ended without removing them (killed while it showed a
// page) go with the next page another shows, and a live one's stay,
// whatever PID namespace it runs in.
constexpr char kszProfilePrefix[] = "ordan-browser-";
constexpr char kszPagePrefix[] = "ordan-webpage-";

std::string FolderTemplate(const char* pszPrefix) {
  return BrowserFolderBase() + "/" + pszPrefix + std::to_string(getpid()) + "-XXXXXX";
}

void RemoveFoldersOfEndedProcesses() {
  std::error_code oError;
  for (std::filesystem::directory_iterator it(BrowserFolderBase(), oError), itEnd; !oError && it != itEnd; it.increment(oError)) {
    const std::string kstrName = it->path().filename().string();
    for (const std::string_view ksvPrefix : {std::string_view(kszProfilePrefix), std::string_view(kszPagePrefix)}) {
      if (kstrName.compare(0, ksvPrefix.size(), ksvPrefix) != 0) continue;
      // "<prefix><pid>-XXXXXX" only: another folder of the prefix (a test's
      // root "ordan-webpage-XXXXXX") may start with digits too.
      char* pEnd = nullptr;
      const long klPid = std::strtol(kstrName.c_str() + ksvPrefix.size(), &pEnd, 10);
      std::error_code oIgnored;
      if (pEnd != nullptr && *pEnd == '-' && progargs::OwnerOfPathEnded(it->path().c_str(), klPid)) {
        std::filesystem::remove_all(it->path(), oIgnored);
        plat::AccountsOwnFolderRemoved(it->path().string());
      }
    }
  }
}

class BrowserSession {
 public:
  ~BrowserSession() { Stop(); }

  // The page at the address run as --dump-dom and --screenshot run it: the
  // DOM into *pstrDom; with cx and cy its picture, after a second of the
  // page's time, as PNG bytes into *pstrPng. False when the browser did not
  // start or answer in time (it is stopped then, the next page starts one).
  bool Render(const char* pszBrowser, const std::string& krstrUrl, int cx, int cy, std::string& rstrDom, std::string* pstrPng) {
    std::lock_guard<std::mutex> oLock(m_mutex);
    m_tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunLimitMs);
    if (m_pid > 0 && m_pidOwner != getpid()) Stop();  // the browser of the process this one was forked from
    if (m_strBrowser != pszBrowser) {
      Stop();
      m_strBrowser = pszBrowser;
      m_fServed = m_fRefused = false;
    }
    if (m_fRefused || (m_pid <= 0 && !Start(pszBrowser))) return false;
    const bool kfDone = RenderIn(krstrUrl, cx, cy, rstrDom, pstrPng);
    // A browser that never served a page is not asked again (one that does
    // not speak the pipe); the pages are then run as single starts.
    if (!kfDone) {
      m_fRefused = !m_fServed;
      Stop();
    }
    m_fServed = m_fServed || kfDone;
    return kfDone;
  }

 private:
  bool Start(const char* pszBrowser) {
    RemoveFoldersOfEndedProcesses();
    std::string strFolder = FolderTemplate(kszProfilePrefix);
    if (!plat::MakeAccountsOwnFolder(strFolder, plat::Identity::Process().Sid())) return false;
    m_strProfile = strFolder;
    m_fdProfileHeld = progargs::HoldForOwner(m_strProfile.c_str());
    m_pidOwner = getpid();
    // A start that fails here leaves neither the profile nor its hold.
    int aiToBrowser[2] = {-1, -1}, aiFromBrowser[2] = {-1, -1};
    if (pipe2(aiToBrowser, O_CLOEXEC) != 0) {
      Stop();
      return false;
    }
    if (pipe2(aiFromBrowser, O_CLOEXEC) != 0) {
      close(aiToBrowser[0]);
      close(aiToBrowser[1]);
      Stop();
      return false;
    }
    // The browser's ends above 4, so that moving them to 3 and 4 never meets
    // one of them already there (which would stay close-on-exec).
    auto Above4 = [](int fd) {
      const int kfd = fcntl(fd, F_DUPFD_CLOEXEC, 10);
      close(fd);
      return kfd;
    };
    const int kfdRead = Above4(aiToBrowser[0]), kfdWrite = Above4(aiFromBrowser[1]);
    m_fdTo = aiToBrowser[1];
    m_fdFrom = aiFromBrowser[0];
    posix_spawn_file_actions_t oActions;
    posix_spawn_file_actions_init(&oActions);
    posix_spawn_file_actions_addopen(&oActions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&oActions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&oActions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&oActions, kfdRead, 3);
    posix_spawn_file_actions_adddup2(&oActions, kfdWrite, 4);
    std::vector<std::string> vArgs = CommonArguments(m_strProfile);
    vArgs.insert(vArgs.end(), {"--remote-debugging-pipe", "about:blank"});
    const bool kfSpawned =
        kfdRead >= 0 && kfdWrite >= 0 && SpawnBrowser(m_pid, pszBrowser, vArgs, m_strProfile, &oActions);
    posix_spawn_file_actions_destroy(&oActions);
    if (kfdRead >= 0) close(kfdRead);
    if (kfdWrite >= 0) close(kfdWrite);
    if (!kfSpawned) {
      m_pid = -1;
      Stop();
      return false;
    }
    return true;
  }

  // A process killed keeps its profile folder (its browser ends with the
  // pipe): the next start removes those of processes that are gone.
  void Stop() {
    if (m_fdTo >= 0) close(m_fdTo);
    if (m_fdFrom >= 0) close(m_fdFrom);
    m_fdTo = m_fdFrom = -1;
    // A child forked from the process (no exec) leaves the browser alone.
    if (m_pidOwner != getpid()) {
      m_pid = -1;
      m_strBuffer.clear();
      m_strProfile.clear();
      // Its copy of the hold only: the lock stays the owner's.
      if (m_fdProfileHeld >= 0) close(m_fdProfileHeld);
      m_fdProfileHeld = -1;
      return;
    }
    if (m_pid > 0) {
      // Its pipe closed, the browser ends by itself; one that does not, soon.
      int iStatus = 0;
      const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (waitpid(m_pid, &iStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > kEnd) {
          kill(m_pid, SIGKILL);
          waitpid(m_pid, &iStatus, 0);
          break;
        }
        usleep(10000);
      }
    }
    m_pid = -1;
    m_strBuffer.clear();
    if (!m_strProfile.empty()) {
      std::error_code oError;
      std::filesystem::remove_all(m_strProfile, oError);
      plat::AccountsOwnFolderRemoved(m_strProfile);
      m_strProfile.clear();
    }
    if (m_fdProfileHeld >= 0) close(m_fdProfileHeld);
    m_fdProfileHeld = -1;
  }

  bool Send(const std::string& krstr) {
    // A browser that has gone must not end the process with SIGPIPE.
    const plat::NoPipeSignal kNoSignal;
    bool fSent = true;
    for (size_t i = 0; fSent && i < krstr.size();) {
      const ssize_t kcb = write(m_fdTo, krstr.data() + i, krstr.size() - i);
      if (kcb < 0 && errno == EINTR) continue;
      fSent = kcb > 0;
      if (fSent) i += static_cast<size_t>(kcb);
    }
    return fSent;
  }

  // The next message, within the page's time.
  bool Receive(std::string& rstr) {
    for (;;) {
      const size_t kEnd = m_strBuffer.find('\0');
      if (kEnd != std::string::npos) {
        rstr.assign(m_strBuffer, 0, kEnd);
        m_strBuffer.erase(0, kEnd + 1);
        return true;
      }
      if (m_strBuffer.size() > kMaxMessageBytes) return false;
      const auto kLeft = std::chrono::duration_cast<std::chrono::milliseconds>(m_tEnd - std::chrono::steady_clock::now()).count();
      if (kLeft <= 0) return false;
      pollfd oPoll{m_fdFrom, POLLIN, 0};
      const int kiReady = poll(&oPoll, 1, static_cast<int>(kLeft));
      if (kiReady < 0 && errno == EINTR) continue;
      if (kiReady <= 0) return false;
      char ach[65536];
      const ssize_t kcb = read(m_fdFrom, ach, sizeof ach);
      if (kcb < 0 && errno == EINTR) continue;
      if (kcb <= 0) return false;
      m_strBuffer.append(ach, static_cast<size_t>(kcb));
    }
  }

  // The command's result (its raw object); the session's events that came
  // meanwhile are kept for Await.
  bool Call(const std::string& krstrMethod, const std::string& krstrParams, std::string& rstrResult, bool fPage = true) {
    const long klId = ++m_lId;
    std::string str = "{\"id\":" + std::to_string(klId) + ",\"method\":" + JsonQuoted(krstrMethod) + ",\"params\":" + krstrParams;
    if (fPage) str += ",\"sessionId\":" + JsonQuoted(m_strSession);
    if (!Send(str + "}" + std::string(1, '\0'))) return false;
    for (std::string strMessage; Receive(strMessage);) {
      const std::string_view ksvId = JsonMember(strMessage, "id");
      if (ksvId.empty()) {
        KeepEvent(strMessage);
        continue;
      }
      if (ksvId != std::to_string(klId)) continue;
      const std::string_view ksvResult = JsonMember(strMessage, "result");
      if (ksvResult.empty()) return false;  // an error
      rstrResult.assign(ksvResult);
      return true;
    }
    return false;
  }

  void KeepEvent(const std::string& krstrMessage) {
    std::string strMethod, strSession;
    if (!JsonString(JsonMember(krstrMessage, "method"), strMethod)) return;
    if (JsonString(JsonMember(krstrMessage, "sessionId"), strSession) && strSession == m_strSession)
      m_vEvents.push_back(strMethod);
    else if (strMethod == "Target.targetCrashed" || strMethod == "Inspector.detached")
      m_vEvents.push_back(strMethod);
  }

  bool Await(const char* pszMethod) {
    for (;;) {
      for (const std::string& krstr : m_vEvents) {
        if (krstr == pszMethod) return true;
        if (krstr == "Target.targetCrashed" || krstr == "Inspector.crashed" || krstr == "Inspector.detached") return false;
      }
      std::string strMessage;
      if (!Receive(strMessage)) return false;
      if (JsonMember(strMessage, "id").empty()) KeepEvent(strMessage);
    }
  }

  bool StringMember(const std::string& krstrObject, const char* pszKey, std::string& rstr) {
    return JsonString(JsonMember(krstrObject, pszKey), rstr);
  }

  bool RenderIn(const std::string& krstrUrl, int cx, int cy, std::string& rstrDom, std::string* pstrPng) {
    std::string strResult, strContext, strTarget;
    m_strSession.clear();
    m_vEvents.clear();
    if (!Call("Target.createBrowserContext", "{}", strResult, false) || !StringMember(strResult, "browserContextId", strContext))
      return false;
    bool fDone = Call("Target.createTarget", "{\"url\":\"about:blank\",\"browserContextId\":" + JsonQuoted(strContext) + "}", strResult, false) &&
                 StringMember(strResult, "targetId", strTarget) &&
                 Call("Target.attachToTarget", "{\"targetId\":" + JsonQuoted(strTarget) + ",\"flatten\":true}", strResult, false) &&
                 StringMember(strResult, "sessionId", m_strSession) && Call("Page.enable", "{}", strResult);
    const bool kfPicture = pstrPng != nullptr && cx > 0 && cy > 0;
    if (fDone && kfPicture)
      fDone = Call("Emulation.setDeviceMetricsOverride",
                   "{\"width\":" + std::to_string(cx) + ",\"height\":" + std::to_string(cy) + ",\"deviceScaleFactor\":1,\"mobile\":false}",
                   strResult);
    fDone = fDone && Call("Page.navigate", "{\"url\":" + JsonQuoted(krstrUrl) + "}", strResult) && JsonMember(strResult, "errorText").empty() &&
            Await("Page.loadEventFired");
    // The page's first second, in its own time: its timers run at once.
    if (fDone && kfPicture)
      fDone = Call("Emulation.setVirtualTimePolicy", "{\"policy\":\"pauseIfNetworkFetchesPending\",\"budget\":1000}", strResult) &&
              Await("Emulation.virtualTimeBudgetExpired");
    std::string strValue;
    fDone = fDone &&
            Call("Runtime.evaluate",
                 "{\"expression\":\"(document.doctype ? new XMLSerializer().serializeToString(document.doctype) + '\\\\n' : '') + "
                 "document.documentElement.outerHTML\",\"returnByValue\":true}",
                 strResult) &&
            JsonString(JsonMember(JsonMember(strResult, "result"), "value"), rstrDom);
    if (fDone) rstrDom.push_back('\n');  // as --dump-dom prints it
    if (fDone && kfPicture) {
      fDone = Call("Page.captureScreenshot", "{\"format\":\"png\"}", strResult) && StringMember(strResult, "data", strValue);
      std::vector<uint8_t> vPng;
      fDone = fDone && plat::DecodeBase64(strValue, vPng);
      if (fDone) pstrPng->assign(vPng.begin(), vPng.end());
    }
    if (!strTarget.empty()) fDone = Call("Target.closeTarget", "{\"targetId\":" + JsonQuoted(strTarget) + "}", strResult, false) && fDone;
    fDone = Call("Target.disposeBrowserContext", "{\"browserContextId\":" + JsonQuoted(strContext) + "}", strResult, false) && fDone;
    return fDone;
  }

  std::mutex m_mutex;
  pid_t m_pid = -1, m_pidOwner = -1;
  int m_fdProfileHeld = -1;  // the profile folder's hold while it is used
  int m_fdTo = -1, m_fdFrom = -1;
  std::string m_strBrowser, m_strProfile, m_strBuffer, m_strSession;
  std::vector<std::string> m_vEvents;
  long m_lId = 0;
  bool m_fServed = false, m_fRefused = false;
  std::chrono::steady_clock::time_point m_tEnd;
};

BrowserSession& Session() {
  static BrowserSession s_o;
  return s_o;
}

// The copy of the page the headless browser opens: each "res://" address in
// it (as markup or a script string writes it) becomes a file of the folder
// holding the resource, so that its pictures load as in the hosted browser;
// a file page gets its own folder as base for relative addresses.
std::string PageForBrowser(const std::u16string& krstrAddress, const std::string& krstrBytes,
                           const std::filesystem::path& krFolder) {
  std::string str;
  size_t cPictures = 0;
  for (size_t i = 0; i < krstrBytes.size();) {
    const size_t kAt = krstrBytes.find("res://", i);
    if (kAt == std::string::npos) {
      str.append(krstrBytes, i, std::string::npos);
      break;
    }
    str.append(krstrBytes, i, kAt - i);
    size_t kEnd = krstrBytes.find_first_of("\"'()<> \t\r\n", kAt);
    if (kEnd == std::string::npos) kEnd = krstrBytes.size();
    std::string strAddress = krstrBytes.substr(kAt, kEnd - kAt);
    // A script string doubles its backslashes.
    for (size_t k = strAddress.find("\\\\"); k != std::string::npos; k = strAddress.find("\\\\", k + 1)) strAddress.erase(k, 1);
    std::string strPicture;
    if (cPictures < kMaxPictures && Fetch(Decoded(strAddress), strPicture)) {
      const std::filesystem::path kFile = krFolder / ("resource" + std::to_string(++cPictures));
      std::ofstream(kFile, std::ios::binary) << strPicture;
      str += "file://" + kFile.string();
    } else {
      str.append(krstrBytes, kAt, kEnd - kAt);
    }
    i = kEnd;
  }
  // A file page: its folder is the base of its relative addresses.
  std::string strBase;
  if (krstrAddress.rfind(u"file:", 0) == 0) {
    strBase = Narrow(krstrAddress);
    strBase.resize(strBase.rfind('/') + 1);
  } else if (krstrAddress.size() > 2 && krstrAddress[1] == u':') {
    strBase = "file://" + std::filesystem::path(ToHostPath(krstrAddress.c_str())).parent_path().string() + "/";
  }
  const size_t kHead = str.find("<head>");
  if (!strBase.empty() && kHead != std::string::npos) str.insert(kHead + 6, "<base href=\"" + strBase + "\">");
  return str;
}

// The page run by starts of its own: one gives both the DOM and the picture;
// a browser that wrote no picture then (one that does only one of the two)
// starts again for it alone.
void ShowInOwnStarts(const char* pszBrowser, const std::string& krstrUrl, const std::filesystem::path& krFolder, int cx, int cy,
                     ShownPage& ro) {
  const std::filesystem::path kPicture = krFolder / "page.png";
  const std::vector<std::string> kvCommon = CommonArguments(krFolder.string());
  std::vector<std::string> vPicture;
  if (cx > 0 && cy > 0)
    vPicture = {"--virtual-time-budget=1000", "--window-size=" + std::to_string(cx) + "," + std::to_string(cy),
                "--screenshot=" + kPicture.string()};
  std::vector<std::string> vDom = kvCommon;
  vDom.insert(vDom.end(), vPicture.begin(), vPicture.end());
  vDom.insert(vDom.end(), {"--dump-dom", krstrUrl});
  std::string strDom;
  const bool kfRan = RunBrowser(pszBrowser, vDom, krFolder.string(), &strDom);
  if (kfRan && !strDom.empty()) ro.strText = PageText(strDom);
  if (!vPicture.empty()) {
    std::error_code oMissing;
    bool fPicture = kfRan && std::filesystem::exists(kPicture, oMissing);
    if (!fPicture) {
      vPicture.insert(vPicture.begin(), kvCommon.begin(), kvCommon.end());
      vPicture.push_back(krstrUrl);
      fPicture = RunBrowser(pszBrowser, vPicture, krFolder.string(), nullptr);
    }
    if (fPicture) ro.spPicture = GdiSurface::ReadPng(kPicture.c_str());
  }
}

}  // namespace

ShownPage ShowAsBrowser(const std::u16string& krstrAddress, const std::string& krstrBytes, int cx, int cy) {
  ShownPage o;
  o.strText = PageText(krstrBytes);
  const char* pszBrowser = HeadlessBrowser();
  if (pszBrowser == nullptr || krstrBytes.find("<script") == std::string::npos) return o;
  RemoveFoldersOfEndedProcesses();
  std::string strFolder = FolderTemplate(kszPagePrefix);
  if (!plat::MakeAccountsOwnFolder(strFolder, plat::Identity::Current().Sid())) return o;
  const int kfdHeld = progargs::HoldForOwner(strFolder.c_str());
  const std::filesystem::path kFolder(strFolder);
  const std::filesystem::path kPage = kFolder / "page.htm";
  std::ofstream(kPage, std::ios::binary) << PageForBrowser(krstrAddress, krstrBytes, kFolder);
  const std::filesystem::path kPicture = kFolder / "page.png";
  const std::string kstrUrl = "file://" + kPage.string();
  std::string strDom, strPng;
  const bool kfPicture = cx > 0 && cy > 0;
  if (Session().Render(pszBrowser, kstrUrl, cx, cy, strDom, kfPicture ? &strPng : nullptr)) {
    if (!strDom.empty()) o.strText = PageText(strDom);
    if (kfPicture) {
      std::ofstream(kPicture, std::ios::binary) << strPng;
      o.spPicture = GdiSurface::ReadPng(kPicture.c_str());
    }
  } else {
    ShowInOwnStarts(pszBrowser, kstrUrl, kFolder, cx, cy, o);
  }
  std::error_code oError;
  std::filesystem::remove_all(kFolder, oError);
  plat::AccountsOwnFolderRemoved(strFolder);
  if (kfdHeld >= 0) close(kfdHeld);
  return o;
}

std::string HeadlessBrowserPath(std::string* pstrWhyNone) {
  if (const char* kpszBrowser = HeadlessBrowser()) return kpszBrowser;
  if (pstrWhyNone != nullptr) {
    const char* kpszNamed = std::getenv("ORDAN_HEADLESS_BROWSER");
    *pstrWhyNone = kpszNamed == nullptr ? "Chromium (/usr/bin/chromium) is not installed"
                   : *kpszNamed == 0    ? "ORDAN_HEADLESS_BROWSER names none"
                                        : "ORDAN_HEADLESS_BROWSER names " + std::string(kpszNamed) + ", which cannot be run";
  }
  return {};
}

std::string HeadlessDom(const std::string& krstrUrl) {
  const char* pszBrowser = HeadlessBrowser();
  std::string strDom;
  if (pszBrowser == nullptr || Session().Render(pszBrowser, krstrUrl, 0, 0, strDom, nullptr)) return strDom;
  std::string strFolder = FolderTemplate(kszPagePrefix);
  if (!plat::MakeAccountsOwnFolder(strFolder, plat::Identity::Current().Sid())) return strDom;
  const int kfdHeld = progargs::HoldForOwner(strFolder.c_str());
  std::vector<std::string> vArgs = CommonArguments(strFolder);
  vArgs.insert(vArgs.end(), {"--dump-dom", krstrUrl});
  RunBrowser(pszBrowser, vArgs, strFolder, &strDom);
  std::error_code oError;
  std::filesystem::remove_all(strFolder, oError);
  plat::AccountsOwnFolderRemoved(strFolder);
  if (kfdHeld >= 0) close(kfdHeld);
  return strDom;
}

}  // namespace plat::webpage
