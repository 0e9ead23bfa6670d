/*
 * Looks up the value enum of a keyword under a feature and remembers it, so that a repeated
 * question skips the dictionary. Value and KeywordValue both try a thread-local map first and the
 * dictionary second. They keep separate maps because they part ways on a keyword that is not
 * found: one answers with an unspecified value, the other lets the ValueId constructor decide.
 */
#include "UIAdvancedFinishingIds.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "OrdanAssert.h"
#include "ValueId.h"
#include "ThreadOwned.h"

namespace {

using AfiKey = std::pair<DataModelIds::tagFeatureEnum, std::u16string>;
using AfiView = std::pair<DataModelIds::tagFeatureEnum, std::u16string_view>;

// The transparent compare lets find take a string view, so a hit builds no string; an owning key
// is made just for the insert.
struct AfiLess {
  using is_transparent = void;
  static AfiView AsView(const AfiKey& kro) { return AfiView(kro.first, kro.second); }
  static AfiView AsView(const AfiView& kro) { return kro; }
  template <class A, class B>
  bool operator()(const A& kroA, const B& kroB) const {
    return AsView(kroA) < AsView(kroB);
  }
};

}  // namespace

DataModelIds::tagValueEnum UIAdvancedFinishingIds::Value(DataModelIds::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
  // The pages ask for the same few hundred keywords for every model; a
  // keyword's value never changes once the dictionary has it.
  thread_local plat::ThreadOwned<std::map<AfiKey, DataModelIds::tagValueEnum, AfiLess>> tl_mapFound;
  // A null keyword shares the map key of the empty one, as a view cannot be built from null.
  const std::u16string_view kszKeyword(pszKeyword != nullptr ? pszKeyword : u"");
  const auto it = tl_mapFound->find(AfiView(eFeature, kszKeyword));
  if (it != tl_mapFound->end()) return it->second;
  ValueId oValue;
  const bool kfFound = ValueId::FindValueId(FeatureId(eFeature), CXString(pszKeyword), oValue);
  X_ASSERT((kfFound), u"No value %s for feature %d", pszKeyword, static_cast<int>(eFeature));
  // A miss is not stored, so asking again searches and asserts again.
  if (!kfFound) return DataModelIds::VAL_UNSPECIFIED;
  tl_mapFound->emplace(AfiKey(eFeature, std::u16string(kszKeyword)), oValue.GetValueEnum());
  return oValue.GetValueEnum();
}

DataModelIds::tagValueEnum UIAdvancedFinishingIds::KeywordValue(DataModelIds::tagFeatureEnum eFeature,
                                                               const char16_t* pszKeyword) {
  // The simple page's rules name some hundred keywords for every model.
  thread_local plat::ThreadOwned<std::map<AfiKey, DataModelIds::tagValueEnum, AfiLess>> tl_mapKnown;
  const std::u16string_view kszKeyword(pszKeyword != nullptr ? pszKeyword : u"");
  const auto it = tl_mapKnown->find(AfiView(eFeature, kszKeyword));
  if (it != tl_mapKnown->end()) return it->second;
  const ValueId koValue{FeatureId(eFeature), CXString(pszKeyword)};
  if (!koValue.IsDynamicallyGeneratedAttributeId())
    tl_mapKnown->emplace(AfiKey(eFeature, std::u16string(kszKeyword)), koValue.GetValueEnum());
  return koValue.GetValueEnum();
}

DataModelFeatureServices* UIAdvancedFinishingIds::Services(FeatureServices* pServices) {
  // The cast also gives null for services of another type, so callers must test the result.
  return dynamic_cast<DataModelFeatureServices*>(pServices);
}
