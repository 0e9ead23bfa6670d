#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "AttributeValue.h"
#include "DataModelIds.h"
#include "FeatureTableRows.h"
#include "TestText.h"
#include "ValueTableRows.h"

namespace valuetablecrosstest {

namespace {

using ordantest::Narrow;

std::map<int32_t, const FeatureTableRow*> FeaturesByNumber() {
  std::map<int32_t, const FeatureTableRow*> features;
  for (size_t i = 0; i < GetFeatureTableRowCount(); ++i)
    features.emplace(GetFeatureTableRows()[i].nFeature, &GetFeatureTableRows()[i]);
  return features;
}

std::map<int32_t, std::set<int32_t>> ValuesByFeature() {
  std::map<int32_t, std::set<int32_t>> values;
  for (size_t i = 0; i < GetValueTableRowCount(); ++i) {
    const ValueTableRow& row = GetValueTableRows()[i];
    for (int32_t f = 0; f < row.nFeatures; ++f) values[row.pnFeatures[f]].insert(row.nValue);
  }
  return values;
}

}  // namespace

TEST(ValueTableCrossTest, EveryOwnerIsAnOptionFeature) {
  const auto features = FeaturesByNumber();
  const auto values = ValuesByFeature();
  ASSERT_FALSE(values.empty());
  for (const auto& [feature, owned] : values) {
    SCOPED_TRACE(feature);
    if (feature == DataModelIds::FEAT_ANY) {
      EXPECT_EQ(owned, std::set<int32_t>{DataModelIds::VAL_UNSPECIFIED});
      continue;
    }
    const auto found = features.find(feature);
    ASSERT_NE(found, features.end()) << "owner is no feature of the vocabulary";
    EXPECT_EQ(found->second->nSyntax, AttributeValue::AVTE_OPTION) << Narrow(found->second->pszKeyword);
  }
  // Owners known by name: the keyword the value rows were listed under.
  struct Owner {
    int32_t nFeature;
    const char16_t* pszKeyword;
  };
  for (const Owner& owner :
       {Owner{52, u"print-quality-level"}, Owner{168, u"kvnd-media-size-option"},
        Owner{1065, u"kvnd-prev_media-type"}, Owner{2335, u"kvnd-priv-ui-tray-mapping-device-tray"},
        Owner{285, u"kvnd-printer-controller-family"}, Owner{607, u"kvnd-printer-company-name"}}) {
    SCOPED_TRACE(owner.nFeature);
    ASSERT_EQ(features.count(owner.nFeature), 1u);
    EXPECT_EQ(std::u16string(features.at(owner.nFeature)->pszKeyword), owner.pszKeyword);
  }
}

TEST(ValueTableCrossTest, SameValuesGroupsOwnTheSameValues) {
  const auto values = ValuesByFeature();
  const auto owned = [&](int32_t feature) {
    const auto found = values.find(feature);
    return found == values.end() ? std::set<int32_t>{} : found->second;
  };
  size_t groups = 0;
  for (size_t i = 0; i < GetFeatureTableRowCount(); ++i) {
    const FeatureTableRow& row = GetFeatureTableRows()[i];
    if (row.nSameValues == 0) continue;
    ++groups;
    SCOPED_TRACE(row.nFeature);
    const auto expected = owned(row.nFeature);
    for (int32_t m = 0; m < row.nSameValues; ++m) {
      SCOPED_TRACE(row.pnSameValues[m]);
      EXPECT_EQ(owned(row.pnSameValues[m]), expected);
    }
  }
  EXPECT_GT(groups, 0u);

  // A value with several owners names features that share their values.
  const auto features = FeaturesByNumber();
  for (size_t i = 0; i < GetValueTableRowCount(); ++i) {
    const ValueTableRow& value = GetValueTableRows()[i];
    if (value.nFeatures < 2) continue;
    SCOPED_TRACE(value.nValue);
    for (int32_t o = 0; o < value.nFeatures; ++o) {
      const FeatureTableRow& owner = *features.at(value.pnFeatures[o]);
      const std::set<int32_t> group(owner.pnSameValues, owner.pnSameValues + owner.nSameValues);
      for (int32_t other = 0; other < value.nFeatures; ++other) {
        if (other != o) {
          EXPECT_EQ(group.count(value.pnFeatures[other]), 1u) << owner.nFeature;
        }
      }
    }
  }
}

}  // namespace valuetablecrosstest
