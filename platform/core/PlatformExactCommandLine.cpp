#include "PlatformExactCommandLine.h"

#include <cstdlib>

#include "CodePages.h"
#include "PlatformInternal.h"
#include "PlatformProcessLaunch.h"

namespace {

constexpr const char kszExactLineVariable[] = "ORDAN_PLATFORM_COMMAND_LINE";

// Strict UTF-8 to UTF-16; false for a malformed text.
bool ExactLineUtf16(const std::string& krstr, std::u16string& rOut) {
  rOut.clear();
  for (size_t i = 0; i < krstr.size();) {
    const unsigned char b = static_cast<unsigned char>(krstr[i]);
    const int kn = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (kn < 0 || i + size_t(kn) >= krstr.size() + (kn == 0 ? 1 : 0)) return false;
    char32_t c = kn == 0 ? b : kn == 1 ? (b & 0x1F) : kn == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= kn; ++k) {
      const unsigned char t = static_cast<unsigned char>(krstr[i + size_t(k)]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    if ((kn == 1 && c < 0x80) || (kn == 2 && c < 0x800) || (kn == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c < 0xE000))
      return false;
    if (c >= 0x10000) {
      rOut += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      rOut += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      rOut += static_cast<char16_t>(c);
    }
    i += size_t(kn) + 1;
  }
  return true;
}

}  // namespace

void plat::internal::PassExactCommandLine(const WCHAR* pszCommandLine, std::vector<std::string>& rvEnvironment) {
  const std::string kstrPrefix = std::string(kszExactLineVariable) + "=";
  for (auto it = rvEnvironment.begin(); it != rvEnvironment.end();) {
    if (it->compare(0, kstrPrefix.size(), kstrPrefix) == 0) it = rvEnvironment.erase(it);
    else ++it;
  }
  if (pszCommandLine != nullptr) rvEnvironment.push_back(kstrPrefix + plat::Utf8Of(pszCommandLine));
}

bool plat::internal::ReceivedExactCommandLine(std::u16string& rstrLine) {
  const char* psz = std::getenv(kszExactLineVariable);
  if (psz == nullptr) return false;
  std::u16string strLine;
  if (!ExactLineUtf16(psz, strLine)) return false;
  std::u16string strProgram;
  std::vector<std::u16string> vArguments;
  if (!plat::SplitCommandLine(strLine.c_str(), strProgram, vArguments)) return false;
  const std::string kstrRaw = plat::internal::ReadKernelFile("/proc/self/cmdline");
  std::vector<std::u16string> vReal;
  size_t i = kstrRaw.find('\0');
  if (i == std::string::npos) return false;
  for (++i; i < kstrRaw.size();) {
    const size_t z = kstrRaw.find('\0', i);
    std::u16string str;
    if (!ExactLineUtf16(kstrRaw.substr(i, z == std::string::npos ? std::string::npos : z - i), str)) return false;
    vReal.push_back(str);
    i = z == std::string::npos ? kstrRaw.size() : z + 1;
  }
  if (vReal != vArguments) return false;
  rstrLine = strLine;
  return true;
}
