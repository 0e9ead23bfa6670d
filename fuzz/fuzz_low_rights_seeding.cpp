// A user's first use of a printer seeds the user's copy of its low-rights
// data from the spooler's (below ".DEFAULT"); a copy that holds the seed
// already is taken as it is, without the port monitor. The input builds
// the seed and the user's copy, five bytes an entry and its data:
//   0 kind (bits 0-2 % 5: a value in both; in the seed only; in the copy only; in
//     both, the copy's different; a key alone, in the seed or, with bit 3,
//     the copy), bit 4 the long key name one unit longer, bit 5 the long
//     value name one unit longer, bit 6 the data length in steps of 4113;
//   1 the key: its depth (bits 6-7) and a name of four for each level;
//   2 the value's name of four; 3 its type of eight; 4 its data length,
// then the data (or its one byte repeated). The port monitor answers in the
// process and counts its requests. A copy that holds every key and value of
// the seed (by name, case ignored, with the same type and data) is seeded
// without a request and left as it was; after any other copy that is said
// to be made, the copy holds the seed, and the next call takes it as it is.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "Identity.h"
#include "LowRightsStorage.h"
#include "PlatformProcess.h"
#include "Registry.h"
#include "Spooler.h"

namespace {

constexpr char16_t kszArea[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\";
constexpr char16_t kszPrinter[] = u"Seeded";

std::atomic<int> g_cRequests{0};

HANDLE SeededPrinter() {
  static HANDLE s_h = [] {
    fuzzsupport::MakePlatformRoot("low-rights-seeding", false);
    plat::SetProcessKind(plat::ProcessKind::Application);
    // An administrator installs the printer; a plain user prints.
    plat::Identity::ThreadScope oInstaller(plat::Identity::Account(u"installer", true));
    HANDLE h = fuzzsupport::AddPrinterOn(kszPrinter, u"Ordan Universal", u"IP_10.0.0.1");
    const std::u16string kstrState = u"phase1done";
    CHECK(SetPrinterDataExW(h, u"PrinterDriverData", u"xInstallCompleted", REG_SZ,
                            reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrState.c_str())),
                            DWORD((kstrState.size() + 1) * 2)) == ERROR_SUCCESS);
    // Its own check of readiness is no request of a copy.
    fuzzsupport::AnswerPortMonitorInProcess([](const std::u16string& krCommand) {
      if (krCommand != u"isready") ++g_cRequests;
    });
    return h;
  }();
  return s_h;
}

std::u16string Lower(std::u16string str) {
  for (char16_t& c : str)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  return str;
}

struct Value {
  std::u16string strName;
  DWORD dwType = 0;
  std::vector<BYTE> vData;
};
// A tree as written: its keys' paths below the printer's key (case folded)
// with the path as written, and their values by folded name.
struct Tree {
  std::map<std::u16string, std::u16string> mapKeys;
  std::map<std::u16string, std::map<std::u16string, Value>> mapValues;
};

bool Holds(const Tree& krSeed, const Tree& krCopy) {
  for (const auto& [krKey, krPath] : krSeed.mapKeys) {
    if (krCopy.mapKeys.count(krKey) == 0) return false;
    const auto kitSeed = krSeed.mapValues.find(krKey);
    if (kitSeed == krSeed.mapValues.end()) continue;
    const auto kitCopy = krCopy.mapValues.find(krKey);
    for (const auto& [krName, krValue] : kitSeed->second) {
      if (kitCopy == krCopy.mapValues.end()) return false;
      const auto kit = kitCopy->second.find(krName);
      if (kit == kitCopy->second.end() || kit->second.dwType != krValue.dwType || kit->second.vData != krValue.vData)
        return false;
    }
  }
  return true;
}

// The key (its path empty or starting with a backslash) and every key on
// its way: each that is there after, in the tree's map.
bool WriteKey(const std::u16string& krRoot, const std::u16string& krPath, Tree& rTree) {
  HKEY h = nullptr;
  const bool kfMade = RegCreateKeyExW(HKEY_LOCAL_MACHINE, (krRoot + krPath).c_str(), 0, nullptr, 0, KEY_WRITE,
                                      nullptr, &h, nullptr) == ERROR_SUCCESS;
  if (kfMade) RegCloseKey(h);
  for (size_t i = 0;; i = krPath.find(u'\\', i + 1)) {
    const std::u16string kstrPart = krPath.substr(0, i);
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (krRoot + kstrPart).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) break;
    RegCloseKey(h);
    rTree.mapKeys.emplace(Lower(kstrPart), kstrPart);
    if (i == std::u16string::npos) break;
  }
  return kfMade;
}

void WriteValue(const std::u16string& krRoot, const std::u16string& krPath, const Value& krValue, Tree& rTree) {
  if (!WriteKey(krRoot, krPath, rTree)) return;
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (krRoot + krPath).c_str(), 0, KEY_WRITE, &h) != ERROR_SUCCESS) return;
  const LSTATUS kl = RegSetValueExW(h, krValue.strName.empty() ? nullptr : krValue.strName.c_str(), 0, krValue.dwType,
                                    krValue.vData.data(), DWORD(krValue.vData.size()));
  RegCloseKey(h);
  if (kl == ERROR_SUCCESS) rTree.mapValues[Lower(krPath)][Lower(krValue.strName)] = krValue;
}

bool ReadValue(const std::u16string& krKey, const std::u16string& krName, DWORD& rdwType, std::vector<BYTE>& rv) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, krKey.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  const LPCWSTR kpszName = krName.empty() ? nullptr : krName.c_str();
  DWORD cb = 0;
  bool fRead = RegQueryValueExW(h, kpszName, nullptr, &rdwType, nullptr, &cb) == ERROR_SUCCESS;
  rv.assign(cb, 0);
  fRead = fRead && RegQueryValueExW(h, kpszName, nullptr, &rdwType, rv.data(), &cb) == ERROR_SUCCESS;
  rv.resize(cb);
  RegCloseKey(h);
  return fRead;
}

// Every key of the seed is in the registry's copy, and every value of it
// there as the seed holds it.
bool CopyHoldsSeed(const std::u16string& krSeedRoot, const std::u16string& krCopyRoot, const Tree& krSeed) {
  for (const auto& [krKey, krPath] : krSeed.mapKeys) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (krCopyRoot + krPath).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
      return false;
    RegCloseKey(h);
    const auto kit = krSeed.mapValues.find(krKey);
    if (kit == krSeed.mapValues.end()) continue;
    for (const auto& [krName, krValue] : kit->second) {
      DWORD dwSeed = 0, dwCopy = 0;
      std::vector<BYTE> vSeed, vCopy;
      CHECK(ReadValue(krSeedRoot + krPath, krValue.strName, dwSeed, vSeed));
      if (!ReadValue(krCopyRoot + krPath, krValue.strName, dwCopy, vCopy) || dwSeed != dwCopy || vSeed != vCopy)
        return false;
    }
  }
  return true;
}

bool SameValues(const std::u16string& krCopyRoot, const Tree& krCopy) {
  for (const auto& [krKey, kmapValues] : krCopy.mapValues)
    for (const auto& [krName, krValue] : kmapValues) {
      DWORD dwType = 0;
      std::vector<BYTE> v;
      if (!ReadValue(krCopyRoot + krCopy.mapKeys.at(krKey), krValue.strName, dwType, v) || dwType != krValue.dwType ||
          v != krValue.vData)
        return false;
    }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const HANDLE kh = SeededPrinter();
  const std::u16string kstrSeedRoot = std::u16string(kszArea) + u".DEFAULT\\" + kszPrinter;
  const std::u16string kstrCopyRoot = std::u16string(kszArea) + plat::Identity::Current().Sid() + u"\\" + kszPrinter;
  const std::u16string kstrLongKey(255, u'k'), kstrLongName(16383, u'v');
  Tree oSeed, oCopy;
  {
    // The spooler writes the seed; the copy is written as an earlier seeding left it.
    plat::Identity::ThreadScope oSystem(plat::Identity::LocalSystem());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kstrSeedRoot.c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kstrCopyRoot.c_str());
    CHECK(WriteKey(kstrSeedRoot, u"", oSeed));
    fuzzsupport::Input in{data, size};
    while (!in.Empty()) {
      const uint8_t kbKind = in.Byte(), kbKey = in.Byte(), kbName = in.Byte(), kbType = in.Byte(), kbLength = in.Byte();
      std::u16string strPath;
      for (int i = 0; i < kbKey >> 6; ++i) {
        const std::u16string kastrKeys[] = {u"PrinterPorts", u"port", u"PORT",
                                            kstrLongKey + ((kbKind & 0x10) != 0 ? u"k" : u"")};
        strPath += u"\\" + kastrKeys[(kbKey >> (2 * i)) & 3];
      }
      const std::u16string kastrNames[] = {u"", u"Caps", u"caps", kstrLongName + ((kbKind & 0x20) != 0 ? u"v" : u"")};
      constexpr DWORD kadwTypes[] = {REG_BINARY, REG_SZ, REG_DWORD, REG_MULTI_SZ, REG_NONE, REG_QWORD, REG_EXPAND_SZ, 0x1234};
      Value oValue{kastrNames[kbName & 3], kadwTypes[kbType & 7], {}};
      if ((kbKind & 0x40) != 0) {
        oValue.vData.assign(size_t(kbLength) * 4113, in.Byte());
      } else {
        for (int i = 0; i < kbLength && !in.Empty(); ++i) oValue.vData.push_back(in.Byte());
      }
      switch ((kbKind & 7) % 5) {
        case 0:
          WriteValue(kstrSeedRoot, strPath, oValue, oSeed);
          WriteValue(kstrCopyRoot, strPath, oValue, oCopy);
          break;
        case 1:
          WriteValue(kstrSeedRoot, strPath, oValue, oSeed);
          break;
        case 2:
          WriteValue(kstrCopyRoot, strPath, oValue, oCopy);
          break;
        case 3:
          WriteValue(kstrSeedRoot, strPath, oValue, oSeed);
          if ((kbKind & 8) != 0) oValue.dwType ^= 1;
          else oValue.vData.push_back(0);
          WriteValue(kstrCopyRoot, strPath, oValue, oCopy);
          break;
        default:
          WriteKey((kbKind & 8) != 0 ? kstrCopyRoot : kstrSeedRoot, strPath, (kbKind & 8) != 0 ? oCopy : oSeed);
          break;
      }
    }
  }
  const bool kfHeld = Holds(oSeed, oCopy);
  const int kcBefore = g_cRequests.load();
  const bool kfSeeded = LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(kh);
  if (kfHeld) {
    CHECK(kfSeeded && g_cRequests.load() == kcBefore);
    CHECK(SameValues(kstrCopyRoot, oCopy));
  } else if (kfSeeded) {
    CHECK(CopyHoldsSeed(kstrSeedRoot, kstrCopyRoot, oSeed));
    const int kcAfter = g_cRequests.load();
    CHECK(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(kh) && g_cRequests.load() == kcAfter);
  }
  return 0;
}
