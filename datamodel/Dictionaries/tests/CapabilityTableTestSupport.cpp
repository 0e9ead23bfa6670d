#include "CapabilityTableTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>

#include "CapabilityTableRows.h"

namespace {

std::u16string WithoutSuffix(const std::u16string& s, const std::u16string& suffix) {
  return s.ends_with(suffix) ? s.substr(0, s.size() - suffix.size()) : std::u16string();
}

}  // namespace

uint32_t CapabilityKey(int32_t nFeature, int32_t nType) {
  return static_cast<uint32_t>(nType) * 65536u + static_cast<uint32_t>(nFeature);
}

std::u16string KeywordInCapabilityName(const CapabilityTableRow& row) {
  const std::u16string name = row.pszName;
  switch (row.nType) {
    case kSupportedChars:
      return WithoutSuffix(name, u"-characters-supported");
    case kIntRange:
      return name.ends_with(u"-length") ? WithoutSuffix(name, u"-length")
                                        : WithoutSuffix(name, u"-supported");
    case kSupportedValues: {
      if (name.ends_with(u"-possible")) return WithoutSuffix(name, u"-possible") + u"-actual";
      // The values of an "-actual" feature are always its "-possible" capability.
      const std::u16string keyword = WithoutSuffix(name, u"-supported");
      return keyword.ends_with(u"-actual") ? std::u16string() : keyword;
    }
    case kDimensionRange:
    case kSupportedFeatures:
    case kIsSupported:
    case kListOfRanges:
      return WithoutSuffix(name, u"-supported");
    default:
      return std::u16string();
  }
}

const CapabilityNameException g_aoCapabilityNameExceptions[] = {
    // Ranges of list features, named "-range" although the feature holds a list.
    {89, u"colorant-print-pass-range-range"},
    {210, u"input-documents-range"},
    {515, u"page-ranges-range"},
    {521, u"pages-per-subset-range"},
    // Two driver features keyed "kvnd-jw-" whose capabilities are named "kvnd-gk-".
    {870, u"kvnd-gk-job-mode-override-supported"},
    {871, u"kvnd-gk-job-mode-override-characters-supported"},
    {872, u"kvnd-gk-secure-print-bypass-supported"},
    {873, u"kvnd-gk-secure-print-bypass-characters-supported"},
    // The job feature's three capabilities carry names of their own.
    {895, u"job-creation-attributes-supported"},
    {896, u"attributes-required"},
    {897, u"user-defined-values-supported"},
    // Driver features whose capabilities are named without the driver prefix.
    {1000, u"media-weight-depiction-supported"},
    {1001, u"media-weight-groups-supported"},
};
const size_t g_nCapabilityNameExceptions = std::size(g_aoCapabilityNameExceptions);

bool IsCapabilityNameException(int32_t nRow) {
  for (const CapabilityNameException& e : g_aoCapabilityNameExceptions) {
    if (e.nRow == nRow) return true;
  }
  return false;
}

const CapabilityTableRow& CapabilityRow(int32_t nRow) {
  static const CapabilityTableRow kNone{0, 0, u"", 0, u"", 0, false, 0, 0, 0};
  if (nRow < 1 || static_cast<size_t>(nRow) > GetCapabilityTableRowCount()) {
    ADD_FAILURE() << "no capability row " << nRow;
    return kNone;
  }
  return GetCapabilityTableRows()[nRow - 1];
}
