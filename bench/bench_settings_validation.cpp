// One validation run over current settings of 500 attributes that all hold
// valid values (138 integers with a range, the rest options with a list of
// supported values), against the loop a user would write for the same
// check: each setting read from the same settings store and looked up by
// feature in a std::unordered_map of the same ranges and value sets.
//
//   SettingsValidator/ValidateSettings   a validator built and run in mode 1
//   UnorderedMapOfRules/CheckSettings    the hand-written loop over the store
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "BenchMain.h"
#include "CapabilityId.h"
#include "FeatureIdList.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "OptionValue.h"
#include "SettingsValidationAttributeFilter.h"
#include "SettingsValidator.h"

namespace {

using namespace capabilitiestests;

constexpr size_t kAttributes = 500;
constexpr int kMaximum = 1000;

// An option feature holds its first dictionary value and supports its first three.
struct Setting {
  int32_t iFeature;
  bool fInteger;
  std::vector<ValueId> vValues;
};

std::unordered_map<int32_t, std::vector<ValueId>> ValuesByFeature() {
  std::unordered_map<int32_t, std::vector<ValueId>> map;
  for (int32_t e = DM::VAL_UNSPECIFIED + 1; e < DM::VAL_FIRST_DYNAMIC_ENUM_VALUE; ++e) {
    const auto eValue = static_cast<DM::tagValueEnum>(e);
    if (!ValueId::DoesValueIdExist(eValue)) continue;
    const FeatureIdList& kroFeatures = ValueId(eValue).GetAssociatedFeatures();
    for (uint32_t i = 0; i < kroFeatures.GetNumberOfFeatures(); ++i) {
      std::vector<ValueId>& rv = map[kroFeatures.GetFeature(i).GetFeatureEnum()];
      if (rv.size() < 3) rv.emplace_back(eValue);
    }
  }
  return map;
}

// Plain top-level integers with an integer range and options with supported
// values, as the dictionary holds them.
std::vector<Setting> PickFeatures(const FeaturePolicies& kroPolicies) {
  const auto mapValues = ValuesByFeature();
  std::vector<Setting> v;
  for (int32_t n = 3; n < 2476 && v.size() < kAttributes; ++n) {
    const auto eFeature = static_cast<DM::tagFeatureEnum>(n);
    if (!FeatureId::DoesFeatureIdExist(eFeature)) continue;
    const FeatureId oFeature(eFeature);
    if (oFeature.GetParentTypeEnum() != DM::E_NOT_A_PARENT || kroPolicies.IsStatusFeature(oFeature)) continue;
    const auto vTypes = CapabilityId::GetCapabilityTypes(eFeature);
    auto fnHas = [&](DM::CapabilityTypeEnum e) { return std::find(vTypes.begin(), vTypes.end(), e) != vTypes.end(); };
    const bool fOthers = std::any_of(vTypes.begin(), vTypes.end(), [](DM::CapabilityTypeEnum e) {
      return e != DM::CAPTYPE_INT_RANGE && e != DM::CAPTYPE_SUPPORTED_VALUES && e != DM::CAPTYPE_SUPPORTED_CHARS;
    });
    if (fOthers) continue;
    if (SettingIdentifier::IsMediaCollectionMember(eFeature, true)) continue;
    if (oFeature.GetSyntax() == AttributeValue::AVTE_INTEGER && fnHas(DM::CAPTYPE_INT_RANGE)) {
      v.push_back({n, true, {}});
    } else if (oFeature.GetSyntax() == AttributeValue::AVTE_OPTION && fnHas(DM::CAPTYPE_SUPPORTED_VALUES)) {
      auto it = mapValues.find(n);
      if (it != mapValues.end()) v.push_back({n, false, it->second});
    }
  }
  return v;
}

// The capabilities and current settings of both cases.
std::vector<Setting> FillModel(CapabilitiesTestModel& roModel) {
  Settings& roCapabilities = roModel.Capabilities();
  std::vector<Setting> vSettings = PickFeatures(roModel.m_oCapabilities);
  std::vector<FeatureId> vFeatures;
  for (const Setting& k : vSettings) vFeatures.emplace_back(F(k.iFeature));
  roCapabilities.SetListOfFeatureValues(Cap(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES), vFeatures);
  Settings& roCurrent = roModel.m_oCurrent;
  for (const Setting& k : vSettings) {
    const SettingIdentifier oId(F(k.iFeature));
    if (k.fInteger) {
      roCapabilities.SetRangeValues(Cap(oId, DM::CAPTYPE_INT_RANGE), 0, kMaximum);
      roCurrent.SetValue(oId, OdqUniquePtr<AttributeValue>(new IntegerValue(k.iFeature % kMaximum)));
    } else {
      roCapabilities.SetListOfOptions(Cap(oId, DM::CAPTYPE_SUPPORTED_VALUES), k.vValues);
      roCurrent.SetValue(oId, OdqUniquePtr<AttributeValue>(new OptionValue(k.vValues.back())));
    }
  }
  return vSettings;
}

void BM_SettingsValidatorValidateSettings(benchmark::State& state) {
  CapabilitiesTestModel oModel;
  if (FillModel(oModel).size() != kAttributes) state.SkipWithError("the dictionary holds too few plain features");
  Settings& roCurrent = oModel.m_oCurrent;
  for (auto _ : state) {
    OdqUniquePtr<AttributeFilter> apoFilter(
        new SettingsValidationAttributeFilter(oModel.m_oCapabilities, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE));
    apoFilter->m_eUnspecifiedAttributePolicy = AttributeFilter::E_ALLOW_ANY_UNSPECIFIED;
    SettingsValidator oValidator(oModel.m_oCapabilities, apoFilter, roCurrent);
    oValidator.ValidateSettings(SettingsValidator::SVM_CURRENT_OR_ACTIVE_DEFAULTS,
                                FeatureServices::ERF_DO_NOT_ENFORCE_REQUIRED_FEATURES);
  }
  if (roCurrent.GetRootList().GetSize() != kAttributes) state.SkipWithError("the validator changed the settings");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kAttributes));
}

struct Rule {
  int iMinimum = 0;
  int iMaximum = 0;
  std::vector<int> vValues;
};

// The hand-written check: how many stored settings break their rule (or
// have none). Kept out of line, so that a profile can count its runs.
[[gnu::noinline]] size_t CountInvalidSettings(const ListValue& kroTop,
                                              const std::unordered_map<int32_t, Rule>& kmapRules) {
  size_t cInvalid = 0;
  for (OdqUniquePtr<ListValueIterator> apIt = kroTop.GetIterator(); kroTop.IsValid(*apIt); kroTop.Increment(*apIt)) {
    const Attribute& kroAttribute = kroTop.GetAttribute(*apIt);
    const auto it = kmapRules.find(static_cast<const FeatureId&>(kroAttribute.GetAttributeId()).GetFeatureEnum());
    if (it == kmapRules.end()) {
      ++cInvalid;
      continue;
    }
    auto fnValid = [&kro = it->second](const AttributeValue& kroValue) {
      if (kroValue.GetAttributeValueType() == AttributeValue::AVTE_INTEGER) {
        const int i = static_cast<const IntegerValue&>(kroValue).GetValue();
        return i >= kro.iMinimum && i <= kro.iMaximum;
      }
      const int e = static_cast<const OptionValue&>(kroValue).GetValueIdValue().GetValueEnum();
      return std::find(kro.vValues.begin(), kro.vValues.end(), e) != kro.vValues.end();
    };
    const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
    if (kroValue.GetAttributeValueType() != AttributeValue::AVTE_LISTOFVALUES) {
      cInvalid += fnValid(kroValue) ? 0 : 1;
      continue;
    }
    // A feature of several values holds them in a list.
    const ListValue& kroList = kroValue.GetListValue();
    for (OdqUniquePtr<ListValueIterator> apMember = kroList.GetIterator(); kroList.IsValid(*apMember);
         kroList.Increment(*apMember))
      cInvalid += fnValid(kroList.GetAttribute(*apMember).GetAttributeValue()) ? 0 : 1;
  }
  return cInvalid;
}

void BM_UnorderedMapOfRulesCheckSettings(benchmark::State& state) {
  CapabilitiesTestModel oModel;
  const std::vector<Setting> vSettings = FillModel(oModel);
  std::unordered_map<int32_t, Rule> mapRules;
  for (const Setting& k : vSettings) {
    Rule& ro = mapRules[k.iFeature];
    if (k.fInteger) {
      ro.iMaximum = kMaximum;
    } else {
      for (const ValueId& kro : k.vValues) ro.vValues.push_back(kro.GetValueEnum());
    }
  }
  const ListValue& kroTop = static_cast<const Settings&>(oModel.m_oCurrent).GetRootList();
  size_t cInvalid = 0;
  for (auto _ : state) {
    cInvalid = CountInvalidSettings(kroTop, mapRules);
    benchmark::DoNotOptimize(cInvalid);
  }
  if (cInvalid != 0) state.SkipWithError("the loop found an invalid setting");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mapRules.size()));
}

}  // namespace

BENCHMARK(BM_SettingsValidatorValidateSettings)->Name("SettingsValidator/ValidateSettings");
BENCHMARK(BM_UnorderedMapOfRulesCheckSettings)->Name("UnorderedMapOfRules/CheckSettings");

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
