#pragma once
// A model for the default settings and the feature services' default
// operations: the feature-reference model with the real filter factory,
// recording the filters asked for and the cached values dropped, and
// helpers that read and write a store past its inactive and read-only flags.
#include <vector>

#include "../../FeatureRef/tests/FeatureRefTestModel.h"
#include "AttributeFilterCreator.h"
#include "DataModelVocabulary.h"
#include "IntegerValue.h"
#include "TestIds.h"

namespace defaultstests {

using ordantest::F;
namespace DM = DataModelIds;

using Kind = DefaultSettings::DefaultSettingsEnum;

using ordantest::kStaged;

struct Asked {
  int32_t iFeatures, iContexts, iMeaning;
  bool operator==(const Asked&) const = default;
};

// The feature-reference model with the real filter factory, recording what
// it was asked for.
class DefaultsModel : public featurereftests::FeatureRefTestModel {
 public:
  OdqUniquePtr<AttributeFilter> CreateAttributeFilter(DM::FeaturesParticipatingInFormatEnum eFeatures,
                                                      DM::IncludeOrExcludeContextsEnum eContexts,
                                                      DM::IncludeOrExcludeFeaturesEnum eMeaning) override {
    vAsked.push_back({eFeatures, eContexts, eMeaning});
    return m_oCreator.CreateAttributeFilter(eFeatures, eContexts, eMeaning);
  }
  Settings& Of(Kind eKind) { return m_oDefaults.GetSettings(eKind); }

  std::vector<Asked> vAsked;
  unsigned int uiClearPrevious = 0;
  AttributeFilterCreator m_oCreator{m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};

 private:
  void ClearPrevious() override { ++uiClearPrevious; }
};

// Reads and writes past the inactive and read-only flags, which stay as they were.
class OpenScope {
 public:
  explicit OpenScope(Settings& ro)
      : m_ro(ro.GetSettingsContext()), m_fInactive(m_ro.IsInactive()), m_fReadOnly(m_ro.IsReadOnly()) {
    m_ro.SetInactive(false);
    m_ro.SetReadOnly(false);
  }
  ~OpenScope() {
    m_ro.SetInactive(m_fInactive);
    m_ro.SetReadOnly(m_fReadOnly);
  }

 private:
  SettingsContext& m_ro;
  bool m_fInactive, m_fReadOnly;
};

// -1 when the instance has no value, -2 for an unspecified one.
inline int IntOf(Settings& ro, const SettingIdentifier& kroSetting) {
  OpenScope oOpen(ro);
  Settings::SettingsStateEnum eState;
  const OdqUniquePtr<AttributeValue> kapo = ro.GetValue(kroSetting, eState);
  if (!kapo) return -1;
  if (!kapo->IsSpecified()) return -2;
  return static_cast<const IntegerValue&>(*kapo).GetValue();
}
inline int IntOf(Settings& ro, int32_t iFeature) { return IntOf(ro, SettingIdentifier(F(iFeature))); }

// 0 stores an unspecified value.
inline void Put(Settings& ro, const SettingIdentifier& kroSetting, int iValue) {
  OpenScope oOpen(ro);
  ro.SetValue(kroSetting, OdqUniquePtr<AttributeValue>(new IntegerValue(iValue == 0 ? 99 : iValue)));
  if (iValue == 0) {
    const bool fUnspecified = false;
    ro.SetValueHelper(kroSetting, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
  }
}
inline void Put(Settings& ro, int32_t iFeature, int iValue) { Put(ro, SettingIdentifier(F(iFeature)), iValue); }
// The current settings change in transactions.
inline void PutCurrent(featurereftests::FeatureRefTestModel& ro, int32_t iFeature, int iValue) {
  ro.Store(SettingIdentifier(F(iFeature)), OdqUniquePtr<AttributeValue>(new IntegerValue(iValue)));
}

// Copies 1 and limit 2 by default, 5 and 6 now.
inline void FillCopiesAndLimit(DefaultsModel& ro) {
  Put(ro.Defaults(), DM::FEAT_COPIES, 1);
  Put(ro.Defaults(), DM::FEAT_LIMIT, 2);
  PutCurrent(ro, DM::FEAT_COPIES, 5);
  PutCurrent(ro, DM::FEAT_LIMIT, 6);
}

}  // namespace defaultstests
