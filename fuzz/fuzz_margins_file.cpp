// Any bytes as a model's margins data file: the PostScript section is read
// and looked up for a few papers, the Unidrv sections are read. Beyond "no crash": every entry comes from
// a line of the section, and an entry found for a paper matches it in whole
// millimetres.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CXString.h"
#include "FuzzSupport.h"
#include "LayoutFeatureManager.h"
#include "PlatformPath.h"

namespace {

constexpr const char16_t* kszMarginsFile = u"C:\\FuzzMargins\\margins.ini";

struct MarginsFileFuzzState {
  MarginsFileFuzzState() {
    root = fuzzsupport::MakePlatformRoot("margins-file", false);
    hostPath = plat::ToHostPath(kszMarginsFile);
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
  }
  std::string root, hostPath;
};

MarginsFileFuzzState& MarginsState() {
  static MarginsFileFuzzState* s_po = new MarginsFileFuzzState;
  return *s_po;
}

LONG Millimetres(LONG l) { return static_cast<LONG>(std::round(l / 1000.0)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MarginsFileFuzzState& s = MarginsState();
  std::ofstream(s.hostPath, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::vector<LayoutFeatureManager::PostScriptMarginsEntry> kvEntries =
      LayoutFeatureManager::ReadPostScriptMargins(CXString(kszMarginsFile));
  size_t cLines = 1;
  for (size_t i = 0; i < size; ++i)
    if (data[i] == '\n' || data[i] == '\r') ++cLines;
  if (kvEntries.size() > cLines) __builtin_trap();
  const struct {
    LONG lPaperSize, lWidth, lLength;
  } kPapers[] = {{9, 210000, 297000}, {34, 176000, 250000}, {13, 176000, 250000}, {1, 215900, 279400}};
  // The Unidrv sections take ten numbers a line, one entry a line at most.
  for (const char16_t* kpszSection : {u"PCL5", u"PCL6", u"OTHER"})
    if (LayoutFeatureManager::ReadUnidrvPrintableArea(CXString(kpszSection), CXString(kszMarginsFile)).size() > cLines)
      __builtin_trap();
  for (const auto& kr : kPapers) {
    const LayoutFeatureManager::PostScriptMarginsEntry* kp =
        LayoutFeatureManager::FindPostScriptMarginsEntry(kvEntries, kr.lPaperSize, kr.lWidth, kr.lLength);
    if (kp != nullptr && (Millimetres(kp->lPaperWidth) != Millimetres(kr.lWidth) ||
                          Millimetres(kp->lPaperLength) != Millimetres(kr.lLength)))
      __builtin_trap();
  }
  return 0;
}
