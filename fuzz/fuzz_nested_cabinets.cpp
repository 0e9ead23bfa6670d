// The nested-cabinet walk of the product CAB unpacking over an arbitrary
// cabinet, laid as "sub\in.cab" in a fresh folder of a private platform
// root, beside a folder that must stay untouched. Beyond "no crash":
// nothing outside the walked folder changes, and a cabinet that did not
// unpack is not deleted (the walk then leaves it as it was).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../environment/tests/ProductDataTestAccess.h"
#include "CXString.h"
#include "CabFileMpt.h"
#include "DebugMessageManager.h"
#include "FuzzSupport.h"
#include "PlatformPath.h"
#include "ProductData.h"

namespace fs = std::filesystem;

namespace {

std::string g_root;

std::string Host(const char16_t* windowsPath) { return plat::ToHostPath(windowsPath); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_root.empty()) {
    g_root = fuzzsupport::MakePlatformRoot("nested-cabinets", true);
    fs::create_directories(Host(u"C:\\Outside"));
    std::ofstream(Host(u"C:\\Outside\\keep.txt"), std::ios::binary) << "keep";
  }
  GetDebugMessageManager().ClearRecordedLines();
  const std::string walk = Host(u"C:\\Walk");
  std::error_code ec;
  fs::remove_all(walk, ec);
  fs::create_directories(walk + "/sub");
  const std::string cab = walk + "/sub/in.cab";
  {
    std::ofstream out(cab, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Whether the cabinet unpacks at all, judged in a folder of its own.
  int iError = 0;
  fs::create_directories(Host(u"C:\\Judge"));
  const bool fUnpacks = CCabFileMpt(CXString(u"C:\\Walk\\sub\\in.cab")).ExtractCabFile(CXString(u"C:\\Judge"), iError,
                                                                                        CAB_OVERWRITE_ALWAYS) == 1;
  fs::remove_all(Host(u"C:\\Judge"), ec);

  ProductData product;
  ProductDataTestAccess::UnpackCabFilesInAllDirectoriesRecursively(product, CXString(u"C:\\Walk"), true);

  CHECK(ReadFile(Host(u"C:\\Outside\\keep.txt")) == "keep");
  size_t outside = 0;
  for (const auto& entry : fs::directory_iterator(Host(u"C:\\Outside"))) {
    (void)entry;
    ++outside;
  }
  CHECK(outside == 1);
  if (!fUnpacks) CHECK(fs::exists(fs::symlink_status(cab)));
  fs::remove_all(walk, ec);
  return 0;
}
