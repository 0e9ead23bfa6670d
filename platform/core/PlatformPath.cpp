#include "PlatformPath.h"
#include "PlatformInternal.h"

#include <string_view>

#include "CodePages.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"

namespace plat {
namespace {

using internal::Utf8;
using internal::Utf16;

// Backslashes become slashes; "." and ".." components are resolved lexically
// and never climb above the mapped base. The text is made UTF-8 at once: a
// separator is ASCII, so no character spans one.
std::string Components(const std::u16string& rest) {
  const std::string text = Utf8(rest);
  std::string result;
  result.reserve(text.size() + 1);
  for (size_t at = 0; at <= text.size();) {
    // A plain walk to the next separator: a search for either of two
    // characters asks after each character in a call of its own.
    size_t end = at;
    while (end < text.size() && text[end] != '\\' && text[end] != '/') ++end;
    const std::string_view part(text.data() + at, end - at);
    if (part == "..") {
      const size_t cut = result.find_last_of('/');
      result.erase(cut == std::string::npos ? 0 : cut);
    } else if (!part.empty() && part != ".") {
      result += '/';
      result += part;
    }
    at = end + 1;
  }
  return result;
}

}  // namespace

// Whether a host path leads into the root's C: drive or shares, by any way
// (a link, /proc's view of a process's root or folder): those have their own
// names, and Z: is never another one for them.
bool ReachesRootDrive(const std::string& host) {
  std::string real;
  if (!PlatformSecurity::ResolveObject(host, true, real) || PlatformSecurity::ReachesProcessState(real)) return true;
  std::string root;
  if (!PlatformSecurity::ResolveRoot(root)) return false;
  for (const char* drive : internal::kRootDriveFolders) {
    const std::string base = root + "/" + drive;
    if (real.compare(0, base.size(), base) == 0 && (real.size() == base.size() || real[base.size()] == '/'))
      return true;
  }
  return false;
}

std::string ToHostPath(const char16_t* windowsPath) {
  if (!windowsPath) return {};
  std::u16string p(windowsPath);
  if (p.size() >= 2 && (p[0] == u'\\' || p[0] == u'/') && (p[1] == u'\\' || p[1] == u'/')) {
    // The server and share are the root: ".." stops below them, and they
    // cannot be "." or ".." themselves.
    const size_t server = p.find_first_of(u"\\/", 2);
    const size_t share = server == std::u16string::npos ? server : p.find_first_of(u"\\/", server + 1);
    const std::u16string serverName = p.substr(2, server == std::u16string::npos ? server : server - 2);
    const std::u16string shareName =
        server == std::u16string::npos ? std::u16string()
                                       : p.substr(server + 1, share == std::u16string::npos ? share : share - server - 1);
    for (const std::u16string& name : {serverName, shareName})
      if (name == u"." || name == u"..") return {};
    if (serverName.empty()) return shareName.empty() ? PlatformRoot::Get() + "/unc" : std::string();
    std::string host = PlatformRoot::Get() + "/unc/" + Utf8(serverName);
    if (shareName.empty()) return host;
    host += "/" + Utf8(shareName);
    return share == std::u16string::npos ? host : host + Components(p.substr(share + 1));
  }
  if (p.size() >= 2 && p[1] == u':' && (p.size() == 2 || p[2] == u'\\' || p[2] == u'/')) {
    const char16_t drive = p[0] >= u'a' && p[0] <= u'z' ? static_cast<char16_t>(p[0] - 32) : p[0];
    const std::string rest = Components(p.substr(2));
    if (drive == u'C') return PlatformRoot::Get() + "/drive_c" + rest;
    if (drive == u'Z') {
      const std::string host = rest.empty() ? "/" : rest;
      return ReachesRootDrive(host) ? std::string() : host;
    }
  }
  return {};
}

std::u16string ToWindowsPath(const std::string& hostPath) {
  if (hostPath.empty() || hostPath[0] != '/') return Utf16(hostPath);
  const std::string root = PlatformRoot::Get();
  auto under = [&](const std::string& base) {
    return hostPath.size() >= base.size() && hostPath.compare(0, base.size(), base) == 0 &&
           (hostPath.size() == base.size() || hostPath[base.size()] == '/');
  };
  std::u16string out;
  std::string rest;
  if (under(root + "/drive_c")) {
    out = u"C:";
    rest = hostPath.substr(root.size() + 8);
  } else if (under(root + "/unc")) {
    out = u"\\";
    rest = hostPath.substr(root.size() + 4);
  } else {
    out = u"Z:";
    rest = hostPath;
  }
  std::u16string tail = Utf16(rest);
  for (auto& c : tail)
    if (c == u'/') c = u'\\';
  if (tail.empty()) tail = u"\\";
  return out + tail;
}

}  // namespace plat

BOOL PathIsNetworkPathW(LPCWSTR pszPath) {
  if (pszPath == nullptr) return FALSE;
  const auto IsSeparator = [](char16_t ch) { return ch == u'\\' || ch == u'/'; };
  if (!IsSeparator(pszPath[0]) || !IsSeparator(pszPath[1])) return FALSE;
  // "\\\\?\\" and "\\\\.\\" lead to local names, unless the long form of a UNC path.
  if ((pszPath[2] == u'?' || pszPath[2] == u'.') && IsSeparator(pszPath[3]))
    return (pszPath[4] == u'U' || pszPath[4] == u'u') && (pszPath[5] == u'N' || pszPath[5] == u'n') &&
                   (pszPath[6] == u'C' || pszPath[6] == u'c') && IsSeparator(pszPath[7])
               ? TRUE
               : FALSE;
  return TRUE;
}
