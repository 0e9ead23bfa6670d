#pragma once
// Makes a setting supported in a capabilities test model: each feature of
// its path joins the supported features of its parent, from the job level
// down, next to what the parent already supports.
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "ListOfFeaturesSettingsReference.h"

namespace mediasizetests {

inline void SupportPath(capabilitiestests::CapabilitiesTestModel& roModel, const SettingIdentifier& kroPath) {
  SettingIdentifier oContext;
  for (const auto& krPair : kroPath.GetFeatIndexPairs()) {
    const SettingIdentifier koList = capabilitiestests::Cap(oContext, DataModelIds::CAPTYPE_SUPPORTED_FEATURES);
    Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
    std::vector<FeatureId> vFeatures;
    ListOfFeaturesSettingsReference oList = roModel.Capabilities().GetListOfFeatureValues(koList, eState);
    if (eState == Settings::SSET_SPECIFIED) oList.GetVectorOfFeatures(vFeatures);
    bool fListed = false;
    for (const FeatureId& kro : vFeatures) fListed = fListed || kro.GetFeatureEnum() == krPair.first;
    if (!fListed) {
      vFeatures.emplace_back(krPair.first);
      roModel.Capabilities().SetListOfFeatureValues(koList, vFeatures);
    }
    oContext.PushFeature(krPair.first, krPair.second);
  }
}

}  // namespace mediasizetests
