#include "DriverVersionAttributes.h"

#include <initializer_list>

#include "AttributeId.h"
#include "SettingId.h"
#include "SettingIdentifier.h"

namespace {

struct DriverVersionFeatureRow {
  int32_t iFeature;
  const char16_t* pszKeyword;
  uint32_t uiKinds;  // bit k for kind k
};

constexpr uint32_t KindBits(std::initializer_list<int> kinds) {
  uint32_t ui = 0;
  for (int k : kinds) ui |= 1u << k;
  return ui;
}

#define ORDAN_KINDS(...) KindBits({__VA_ARGS__})
#define ORDAN_DRIVER_VERSION_FEATURE_ROW(feature, keyword, kinds) {feature, keyword, ORDAN_KINDS kinds},
const DriverVersionFeatureRow kaoRows[] = {
#include "DriverVersionAttributeFeatures.inc"
};
#undef ORDAN_DRIVER_VERSION_FEATURE_ROW
#undef ORDAN_KINDS

bool IsFeatureOfKind(int32_t iFeature, DriverVersionAttributes::KindOfDriverDataEnum eKind) {
  if (eKind < 1 || eKind > 31) return false;
  for (const DriverVersionFeatureRow& kro : kaoRows)
    if (kro.iFeature == iFeature) return (kro.uiKinds & (1u << eKind)) != 0;
  return false;
}

}  // namespace

DriverVersionAttributes::DriverVersionAttributes(KindOfDriverDataEnum eKindOfDriverData)
    : m_eKindOfDriverData(eKindOfDriverData) {}

DriverVersionAttributes::DriverVersionAttributes(const DriverVersionAttributes& kroOther) = default;

DriverVersionAttributes& DriverVersionAttributes::operator=(const DriverVersionAttributes& kroOther) {
  if (this != &kroOther) m_eKindOfDriverData = kroOther.m_eKindOfDriverData;
  return *this;
}

DriverVersionAttributes::~DriverVersionAttributes() = default;

bool DriverVersionAttributes::IsDriverVersionAttributeFeature(const SettingId& kroSettingId, KindOfDriverDataEnum eKind) {
  if (kroSettingId.GetAttributeIdType() != AttributeId::AIDTE_FEATURE) return false;
  return IsFeatureOfKind(kroSettingId.GetFeatureEnum(), eKind);
}

bool DriverVersionAttributes::IsDriverVersionAttributeFeatureOrChildOfOne(const SettingIdentifier& kroSettingId,
                                                                          KindOfDriverDataEnum eKind) {
  const SettingIdentifier::FeatIndexPairVector& krvPairs = kroSettingId.GetFeatIndexPairs();
  // A capability's only component names a capability, not a feature.
  if (krvPairs.empty() || (krvPairs.size() == 1 && kroSettingId.IsCapabilityIdentifier())) return false;
  return IsFeatureOfKind(krvPairs.front().first, eKind);
}

uint32_t DriverVersionAttributes::GetNumberOfDriverVersionAttributeFeatures() {
  return static_cast<uint32_t>(sizeof(kaoRows) / sizeof(kaoRows[0]));
}

int32_t DriverVersionAttributes::GetDriverVersionAttributeFeature(uint32_t uiRow, const char16_t** ppszKeyword) {
  if (uiRow >= GetNumberOfDriverVersionAttributeFeatures()) return 0;
  if (ppszKeyword != nullptr) *ppszKeyword = kaoRows[uiRow].pszKeyword;
  return kaoRows[uiRow].iFeature;
}
