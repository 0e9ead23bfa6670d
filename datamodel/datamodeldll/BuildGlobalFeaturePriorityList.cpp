#include "BuildGlobalFeaturePriorityList.h"

#include "CXString.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "PackedTexts.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

struct FeaturePriorityRow {
  int iPosition;
  const char16_t* kapszKeywords[4];  // unused ones empty
};

// Read at build time only: the library keeps the keywords packed, keyword c
// of row r being text 4r + c.
#define ORDAN_FEATURE_PRIORITY_ROW(position, k1, k2, k3, k4) {position, {k1, k2, k3, k4}},
constexpr FeaturePriorityRow kaoPrioritySourceRows[] = {
#include "GlobalFeaturePriorityList.inc"
};
#undef ORDAN_FEATURE_PRIORITY_ROW

constexpr size_t kcPriorityRows = std::size(kaoPrioritySourceRows);
constexpr auto kPriorityKeywordOf = [](size_t i) { return kaoPrioritySourceRows[i / 4].kapszKeywords[i % 4]; };
constexpr auto kPriorityKeywords =
    PackTexts<PackedUnitsOf(4 * kcPriorityRows, kPriorityKeywordOf), 4 * kcPriorityRows>(kPriorityKeywordOf);

const char16_t* Keyword(size_t iRow, size_t c) { return kPriorityKeywords[4 * iRow + c]; }

size_t KeywordCount(size_t iRow) {
  size_t c = 0;
  while (c < 4 && Keyword(iRow, c)[0] != u'\0') ++c;
  return c;
}

bool AllExist(std::initializer_list<const CXString*> kKeywords) {
  for (const CXString* kpcs : kKeywords)
    if (!FeatureId::DoesFeatureIdExist(*kpcs)) return false;
  return true;
}

}  // namespace

void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsLeaf) {
  if (!AllExist({&krcsLeaf})) return;
  const FeatureId koLeaf(krcsLeaf);
  if (!FeatureId::DoesFeatureIdExist(koLeaf.GetFeatureEnum())) return;
  rvList.emplace_back(koLeaf);
}

void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsContext,
                             const CXString& krcsLeaf) {
  if (!AllExist({&krcsContext, &krcsLeaf})) return;
  const FeatureId koContext(krcsContext);
  SettingIdentifier oEntry;
  if (koContext.GetFeatureEnum() != DM::FEAT_JOB) oEntry.PushFeature(koContext);
  oEntry.PushFeature(FeatureId(krcsLeaf));
  rvList.push_back(std::move(oEntry));
}

void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsFirst,
                             const CXString& krcsSecond, const CXString& krcsLeaf) {
  if (!AllExist({&krcsFirst, &krcsSecond, &krcsLeaf})) return;
  rvList.emplace_back(FeatureId(krcsFirst), FeatureId(krcsSecond), FeatureId(krcsLeaf));
}

void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsFirst,
                             const CXString& krcsSecond, const CXString& krcsThird, const CXString& krcsLeaf) {
  if (!AllExist({&krcsFirst, &krcsSecond, &krcsThird, &krcsLeaf})) return;
  SettingIdentifier oEntry{FeatureId(krcsFirst), FeatureId(krcsSecond), FeatureId(krcsThird)};
  oEntry.PushFeature(FeatureId(krcsLeaf));
  rvList.push_back(std::move(oEntry));
}

void BuildGlobalFeaturePriorityList(std::vector<SettingIdentifier>& rvList) {
  rvList.reserve(rvList.size() + kcPriorityRows);
  for (size_t iRow = 0; iRow < kcPriorityRows; ++iRow) {
    const CXString acs[4] = {CXString(Keyword(iRow, 0)), CXString(Keyword(iRow, 1)), CXString(Keyword(iRow, 2)),
                             CXString(Keyword(iRow, 3))};
    switch (KeywordCount(iRow)) {
      case 1:
        AddFeaturePriorityEntry(rvList, acs[0]);
        break;
      case 2:
        AddFeaturePriorityEntry(rvList, acs[0], acs[1]);
        break;
      case 3:
        AddFeaturePriorityEntry(rvList, acs[0], acs[1], acs[2]);
        break;
      default:
        AddFeaturePriorityEntry(rvList, acs[0], acs[1], acs[2], acs[3]);
        break;
    }
  }
}

size_t GetFeaturePriorityRowCount() { return kcPriorityRows; }

void GetFeaturePriorityRowKeywords(size_t cRow, std::vector<CXString>& rvKeywords) {
  rvKeywords.clear();
  if (cRow >= kcPriorityRows) return;
  for (size_t c = 0; c < KeywordCount(cRow); ++c) rvKeywords.emplace_back(Keyword(cRow, c));
}
