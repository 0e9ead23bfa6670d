// The UTF-8 INI store over any file content: key look-ups over an exactly
// sized copy (so a read past the content shows), the three reads into an
// exactly sized buffer, and one edit. A read never answers more than its
// buffer holds; an edit leaves the file within its room, and a refused one
// leaves it as it was.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "PlatformPath.h"
#include "UTF8Ini.h"

namespace {

std::string g_host;
std::u16string g_path;

std::string Text(fuzzsupport::Input& in) {
  std::string s;
  for (uint8_t n = in.Byte() % 24; n > 0 && !in.Empty(); --n) {
    const char c = static_cast<char>(in.Byte());
    if (c != '\0') s.push_back(c);
  }
  return s;
}

std::string ReadBack() {
  std::ifstream f(g_host, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("utf8ini", false);
  g_host = fuzzsupport::RootTempFolder() + "/wm.ini";
  g_path = plat::ToWindowsPath(g_host);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Input in{data, size};
  const uint8_t bOp = in.Byte();
  const std::string strSection = Text(in), strKey = Text(in), strValue = Text(in);
  const std::string strContent(reinterpret_cast<const char*>(in.p), in.n);
  std::ofstream(g_host, std::ios::binary | std::ios::trunc) << strContent;

  std::vector<BYTE> vCopy(strContent.begin(), strContent.end());
  DWORD dwHeader = 0;
  const DWORD dwValue = UTF8Ini::GetWatermarkIniKeyA(vCopy.data(), static_cast<LONG>(vCopy.size()),
                                                    strSection.c_str(), strKey.c_str(), &dwHeader);
  CHECK(dwValue == 0xFFFFFFFFu || dwValue <= vCopy.size());
  CHECK(dwHeader == 0xFFFFFFFFu || dwHeader < vCopy.size());

  const DWORD dwSize = 1 + bOp % 16;
  std::vector<char> vBuffer(dwSize);
  UTF8Ini ini;
  const char* apszSection[] = {nullptr, strSection.c_str(), strSection.c_str()};
  const char* apszKey[] = {nullptr, nullptr, strKey.c_str()};
  for (int i = 0; i < 3; ++i) {
    const DWORD dwRead =
        ini.CustomGetPrivateProfileStringA(apszSection[i], apszKey[i], "d", vBuffer.data(), dwSize, g_path.c_str());
    CHECK(dwRead == 0xFFFFFFFFu || dwRead <= dwSize);
  }

  const char* pszKey = (bOp & 0x40) != 0 ? nullptr : strKey.c_str();
  const char* pszValue = (bOp & 0x20) != 0 ? nullptr : strValue.c_str();
  const DWORD dwWrite = ini.CustomWritePrivateProfileStringA(strSection.c_str(), pszKey, pszValue, g_path.c_str());
  const std::string strAfter = ReadBack();
  CHECK(strAfter.size() <= strContent.size() + 0x100000);
  if (dwWrite == 0) CHECK(strAfter == strContent);
  return 0;
}
