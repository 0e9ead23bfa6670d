#include "BuildGlobalFeaturePriorityList.h"

#include "CXString.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

struct FeaturePriorityRow {
  int iPosition;
  const char16_t* kapszKeywords[4];  // unused ones empty
};

#define ORDAN_FEATURE_PRIORITY_ROW(position, k1, k2, k3, k4) {position, {k1, k2, k3, k4}},
const FeaturePriorityRow kaoRows[] = {
#include "GlobalFeaturePriorityList.inc"
};
#undef ORDAN_FEATURE_PRIORITY_ROW

size_t KeywordCount(const FeaturePriorityRow& kroRow) {
  size_t c = 0;
  while (c < 4 && kroRow.kapszKeywords[c][0] != u'\0') ++c;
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
  if (koContext.GetFeatureEnum() != DM::FEAT_KVND_JOB) oEntry.PushFeature(koContext);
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
  rvList.reserve(rvList.size() + std::size(kaoRows));
  for (const FeaturePriorityRow& kroRow : kaoRows) {
    const CXString acs[4] = {CXString(kroRow.kapszKeywords[0]), CXString(kroRow.kapszKeywords[1]),
                             CXString(kroRow.kapszKeywords[2]), CXString(kroRow.kapszKeywords[3])};
    switch (KeywordCount(kroRow)) {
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

size_t GetFeaturePriorityRowCount() { return std::size(kaoRows); }

void GetFeaturePriorityRowKeywords(size_t cRow, std::vector<CXString>& rvKeywords) {
  rvKeywords.clear();
  if (cRow >= std::size(kaoRows)) return;
  for (size_t c = 0; c < KeywordCount(kaoRows[cRow]); ++c) rvKeywords.emplace_back(kaoRows[cRow].kapszKeywords[c]);
}
