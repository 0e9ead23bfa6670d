#include "WmiQuery.h"

#include <fstream>
#include <map>
#include <mutex>

namespace {

std::mutex g_oWmiLock;
std::map<std::u16string, std::vector<plat::WmiObjectForTesting>> g_mWmiObjects;
bool g_fWmiFails = false;

std::u16string WmiWiden(const std::string& krstr) {
  std::u16string str;
  for (size_t i = 0; i < krstr.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(krstr[i]);
    if (c < 0x80) {
      str.push_back(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < krstr.size()) {
      str.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (krstr[i + 1] & 0x3F)));
      ++i;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < krstr.size()) {
      str.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((krstr[i + 1] & 0x3F) << 6) | (krstr[i + 2] & 0x3F)));
      i += 2;
    } else {
      str.push_back(u'?');
    }
  }
  return str;
}

std::string WmiFirstLine(const char* pszPath) {
  std::ifstream o(pszPath);
  std::string str;
  std::getline(o, str);
  while (!str.empty() && (str.back() == '\n' || str.back() == '\r' || str.back() == ' ')) str.pop_back();
  return str;
}

std::string WmiPrettyName() {
  for (const char* pszPath : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream o(pszPath);
    std::string str;
    while (std::getline(o, str))
      if (str.rfind("PRETTY_NAME=", 0) == 0) {
        str = str.substr(12);
        if (str.size() >= 2 && (str.front() == '"' || str.front() == '\'')) str = str.substr(1, str.size() - 2);
        return str;
      }
  }
  return {};
}

std::vector<plat::WmiObjectForTesting> WmiHostObjects(const std::u16string& krstrClass) {
  std::vector<plat::WmiObjectForTesting> v;
  if (krstrClass == u"Win32_OperatingSystem") {
    v.push_back({{{u"Caption", WmiWiden(WmiPrettyName())}}});
  } else if (krstrClass == u"Win32_ComputerSystemProduct") {
    std::string strUuid = WmiFirstLine("/sys/class/dmi/id/product_uuid");
    if (strUuid.empty()) {
      const std::string strId = WmiFirstLine("/etc/machine-id");
      if (strId.size() == 32)
        strUuid = strId.substr(0, 8) + "-" + strId.substr(8, 4) + "-" + strId.substr(12, 4) + "-" + strId.substr(16, 4) +
                  "-" + strId.substr(20);
    }
    v.push_back({{{u"UUID", WmiWiden(strUuid)},
                  {u"IdentifyingNumber", WmiWiden(WmiFirstLine("/sys/class/dmi/id/product_serial"))}}});
  }
  return v;
}

}  // namespace

namespace plat {

bool WmiSelectAll(const std::u16string& krstrQuery, const std::vector<std::u16string>& krvProperties,
                  std::vector<std::u16string>& rvValues) {
  static const std::u16string kstrPrefix = u"SELECT * FROM ";
  if (krstrQuery.rfind(kstrPrefix, 0) != 0) return false;
  const std::u16string strClass = krstrQuery.substr(kstrPrefix.size());
  std::vector<WmiObjectForTesting> vObjects;
  {
    std::lock_guard<std::mutex> oLock(g_oWmiLock);
    if (g_fWmiFails) return false;
    auto it = g_mWmiObjects.find(strClass);
    if (it != g_mWmiObjects.end()) vObjects = it->second;
    else vObjects = WmiHostObjects(strClass);
  }
  for (const auto& kroObject : vObjects)
    for (const auto& krstrProperty : krvProperties) {
      std::u16string strValue;
      for (const auto& [krstrName, krstrValue] : kroObject.vProperties)
        if (krstrName == krstrProperty) strValue = krstrValue;
      rvValues.push_back(strValue);
    }
  return true;
}

void SetWmiObjectsForTesting(const std::u16string& krstrClass, const std::vector<WmiObjectForTesting>& krvObjects) {
  std::lock_guard<std::mutex> oLock(g_oWmiLock);
  g_mWmiObjects[krstrClass] = krvObjects;
}

void SetWmiFailsForTesting(bool fFails) {
  std::lock_guard<std::mutex> oLock(g_oWmiLock);
  g_fWmiFails = fFails;
}

void ResetWmiForTesting() {
  std::lock_guard<std::mutex> oLock(g_oWmiLock);
  g_mWmiObjects.clear();
  g_fWmiFails = false;
}

}  // namespace plat
