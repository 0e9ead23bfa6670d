// A downloaded product pack of arbitrary bytes (a cabinet that may hold
// nested cabinets) unpacked by the event form of ProductData's unpacking
// over a product folder that already holds files. Beyond "no crash": a
// failed unpacking leaves the folder exactly as it was and nothing beside
// it; a successful one leaves no cabinet in it; nothing outside changes.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "OperatingSystem.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"

namespace fs = std::filesystem;

namespace {

const char16_t kszFolder[] =
    u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\Ordan\\Product Data\\Public\\DCPs\\jqxABCD06Z";

ProductData* g_pProduct = nullptr;
std::string g_strFolder;  // host form of the product folder
std::string g_strPack;    // host form of the pack in the temporary folder
CXString g_csPack;

std::string Host(const char16_t* windowsPath) { return plat::ToHostPath(windowsPath); }

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void AddPrinter() {
  static const char16_t kszFiles[] = u"C:\\D\\libtoolbase.so\0C:\\D\\libhubmodel.so\0C:\\D\\PortKeep.DLL\0";
  const std::u16string files(kszFiles, std::size(kszFiles));
  HANDLE h = fuzzsupport::AddPrinterWithDriver(u"P1", u"Ordan ABCD", u"C:\\D\\xABCDQ06Z.gpd", files, u"Ordan");
  const std::u16string id = u"ABCD", pdl = u"pclxl";
  CHECK(SetPrinterDataExW(h, u"PrinterDriverData", u"xProdUID", REG_SZ, (LPBYTE)id.c_str(), DWORD((id.size() + 1) * 2)) ==
        0);
  CHECK(SetPrinterDataExW(h, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)pdl.c_str(), DWORD((pdl.size() + 1) * 2)) ==
        0);
  g_pProduct = new ProductData;
  g_pProduct->Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
}

// What the folder holds before every unpacking: the product's own models,
// a pack's older file, an empty folder and a file named as a cabinet
// member might be.
void LayOldFolder() {
  std::error_code ec;
  fs::remove_all(g_strFolder, ec);
  WriteHostFile(g_strFolder + "/V5.0/TST/models.map", "Model: Ordan Test 1\r\nFAMPATH: TST\r\nPDL: TST\\pdl.xml\r\n");
  WriteHostFile(g_strFolder + "/V5.0/PCK/old.txt", "old");
  WriteHostFile(g_strFolder + "/V5.0/PCK/new.txt", "previous");
  fs::create_directories(g_strFolder + "/V5.0/PCK/empty");
}

// Every entry below a folder: a file's bytes, "<folder>" or "<other>".
std::map<std::string, std::string> TreeOf(const std::string& folder) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = fs::relative(it->path(), folder).string();
    if (it->is_symlink()) {
      tree[name] = "<other>";
    } else if (it->is_directory()) {
      tree[name] = "<folder>";
    } else {
      tree[name] = it->is_regular_file() ? ReadHostFile(it->path().string()) : "<other>";
    }
  }
  CHECK(!ec);
  return tree;
}

std::set<std::string> SiblingsOf(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(folder).parent_path()))
    names.insert(entry.path().filename().string());
  return names;
}

bool EndsInCab(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".cab";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::map<std::string, std::string> s_mapOld;
  static std::set<std::string> s_setAround;
  if (g_pProduct == nullptr) {
    fuzzsupport::MakePlatformRoot("product-pack", true);
    AddPrinter();
    g_strFolder = Host(kszFolder);
    CXString csTemp = OperatingSystem::GetTempPathW();
    OperatingSystem::MakeSurePathEndsWithBackslash(csTemp);
    g_csPack = csTemp + u"pack.cab";
    g_strPack = Host(g_csPack.GetLpcwstr());
    WriteHostFile(Host(u"C:\\Outside\\keep.txt"), "keep");
    LayOldFolder();
    s_mapOld = TreeOf(g_strFolder);
    s_setAround = SiblingsOf(g_strFolder);
  }
  GetDebugMessageManager().ClearRecordedLines();
  WriteHostFile(g_strPack, std::string(reinterpret_cast<const char*>(data), size));

  const bool fInstalled = g_pProduct->UnpackProductCabFile(0, g_csPack, CXString(kszFolder), true);
  if (fInstalled) {
    // Whole: every cabinet of the pack unpacked and gone.
    for (const auto& entry : TreeOf(g_strFolder)) CHECK(!EndsInCab(entry.first));
    LayOldFolder();
  } else {
    CHECK(TreeOf(g_strFolder) == s_mapOld);
  }
  // Nothing beside the folder: no staging folder is left.
  CHECK(SiblingsOf(g_strFolder) == s_setAround);
  CHECK(ReadHostFile(Host(u"C:\\Outside\\keep.txt")) == "keep");
  return 0;
}
