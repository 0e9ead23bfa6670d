#pragma once
// Short makers and views of setting identifiers for the identifier tests:
// a path of (feature, item index) steps and the (feature, index) pairs an
// identifier holds.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "DataModelIds.h"
#include "SettingIdentifier.h"
#include "TestIds.h"

namespace settingidentifiertests {

using IdPairs = std::vector<std::pair<int32_t, int16_t>>;
using IdMatchPath = std::initializer_list<std::pair<int32_t, unsigned int>>;

// The item index of a step that is no list item.
constexpr unsigned int kNoItem = 0xFFFFFFFFu;

inline IdPairs IdPairsOf(const SettingIdentifier& id) {
  IdPairs v;
  for (const auto& p : id.GetFeatIndexPairs()) v.emplace_back(p.first, p.second);
  return v;
}

// Any path, without dictionary look-ups (rows 8 and 30).
inline SettingIdentifier IdPath(
    IdMatchPath components, DataModelIds::CapabilityTypeEnum eType = DataModelIds::CAPTYPE_NO_MORE_ENUMS) {
  SettingIdentifier id;
  for (const auto& c : components) {
    SettingIdentifier one(ordantest::F(c.first), DataModelIds::CAPTYPE_NO_MORE_ENUMS);
    if (c.second != kNoItem) one.PushListOfValuesItemId(c.second);
    id = SettingIdentifier(id, one);
  }
  return eType == DataModelIds::CAPTYPE_NO_MORE_ENUMS ? id : SettingIdentifier(id, SettingIdentifier(eType));
}

}  // namespace settingidentifiertests
