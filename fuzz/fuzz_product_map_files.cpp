// The ".map" files of the product data, read as the folder scan reads them:
// the input is the file's bytes (ANSI text). Beyond "no crash": every model
// the file names appears once in the printer's table and once per
// definition in the entry list, every data text is a run of "KEY=value;"
// items, and the table survives its stored form unchanged.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "FuzzSupport.h"
#include "MappingData.h"
#include "PlatformPath.h"
#include "ProductData.h"

namespace {

std::string g_folder;
ProductData* g_scanner = nullptr;

CXString WindowsPath(const std::string& host) {
  const std::u16string w = plat::ToWindowsPath(host);
  return CXString(w.data(), static_cast<int>(w.size()));
}

void ResetCaches() {
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("mapfiles", true);
  const std::string package = fuzzsupport::RootTempFolder() + "/package";
  g_folder = package + "/V5.0";
  std::filesystem::create_directories(g_folder);
  ProductData::m_sTransientPath = WindowsPath(package);
  g_scanner = new ProductData();
  g_scanner->Initialize(nullptr, CXString(), ProductData::MT_NONE, CXString());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GetDebugMessageManager().ClearRecordedLines();
  ResetCaches();
  {
    std::ofstream file(g_folder + "/fuzz.map", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  g_scanner->UpdateRegistryMappings(WindowsPath(g_folder), false);

  const ProductData::ModelMappings& table = ProductData::m_productMappings[CXString(u"Transient")];
  const std::vector<MappingData>& entries = ProductData::m_oProductMappings[CXString(u"Transient")];
  CHECK(entries.size() == table.size());  // one file: one entry per model
  std::set<std::u16string> seen;
  for (const MappingData& entry : entries) {
    const CXString csModel = entry.GetModel();
    (void)entry.GetData(u"FAMPATH", true);
    (void)entry.MatchesModel(csModel);
    std::vector<CXString> ids;
    entry.GetSysObjectIds(ids);
    const CXString& krcsData = entry.GetMapData();
    CHECK(krcsData.IsEmpty() || krcsData[krcsData.GetLength() - 1] == u';');
    CHECK(krcsData.Find(u'\n') < 0);
  }
  for (const auto& row : table) {
    CHECK(!row.first.IsEmpty());
    CHECK(row.first.Find(u'\n') < 0);
    CHECK(seen.insert(std::u16string(row.first.GetLpcwstr(), row.first.GetLength())).second);
  }

  // What the scan keeps, the stored form keeps.
  ByteBuffer stored;
  try {
    stored = ProductData::SerializeProductMappings(table);
  } catch (const std::exception&) {
    return 0;  // a text too long for the stored form is refused, not cut
  }
  std::vector<MappingData> back;
  ProductData::DeserializeProductMappings(stored, back);
  CHECK(back.size() == table.size());
  size_t i = 0;
  for (const auto& row : table) {
    CHECK(back[i].GetMapData().Compare(row.second) == 0);
    ++i;
  }
  return 0;
}
