// The administrator's common feature configuration applied to the universal
// workflow's model.
#include <algorithm>
#include <utility>
#include <vector>

#include "BooleanFeatureRef.h"
#include "CommonFeatureConfigMgr.h"
#include "DataModelManager.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "ProductData.h"
#include "StringFeatureRef.h"
#include "UniversalWorkflow.h"
#include "SettingsSecrets.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr int32_t kiEnforcedSetting = 2;

// The setting an entry names: its nested identifier, the features of its
// path, or its feature. False for a path naming a feature the model's
// dictionary does not know.
bool EntrySetting(const ConfigSettingEntry& kroEntry, SettingIdentifier& roSetting) {
  if (kroEntry.m_fNested != 0) {
    roSetting = kroEntry.m_oSettingIdentifier;
    return true;
  }
  if (kroEntry.m_csPath.IsEmpty()) {
    roSetting = SettingIdentifier(kroEntry.m_eFeature);
    return kroEntry.m_eFeature != DM::FEAT_ANY;
  }
  SettingIdentifier oSetting;
  const CXString& krcsPath = kroEntry.m_csPath;
  int iStart = 0;
  while (iStart <= krcsPath.GetLength()) {
    int iEnd = iStart;
    while (iEnd < krcsPath.GetLength() && krcsPath.GetAt(iEnd) != u'/') ++iEnd;
    const CXString csKeyword = krcsPath.Mid(iStart, iEnd - iStart);
    if (csKeyword.IsEmpty() || !FeatureId::DoesFeatureIdExist(csKeyword)) return false;
    oSetting.PushFeature(FeatureId(csKeyword));
    iStart = iEnd + 1;
  }
  roSetting = oSetting;
  return true;
}

// One entry into the model's current settings; false when the model does
// not take it. The configured passcodes stay out of the model: what the
// model holds reaches stored exports.
bool ApplyEntry(DataModelManager& roModel, const ConfigSettingEntry& kroEntry, DM::tagFeatureEnum& reFeature) {
  SettingIdentifier oSetting;
  if (!EntrySetting(kroEntry, oSetting)) return false;
  reFeature = oSetting.GetLeafFeatureEnum();
  if (settingssecrets::IsSecretFeatureNumber(static_cast<long>(reFeature))) return false;
  if (!roModel.IsFeatureSupported(oSetting, true)) return false;
  switch (kroEntry.m_iValueKind) {
    case 2:  // option
      if (kroEntry.m_eValue == DM::VAL_UNSPECIFIED) return false;
      roModel.GetOptionFeature(oSetting).SetValue(ValueId(kroEntry.m_eValue), true, false);
      return true;
    case 3:  // integer
      roModel.GetIntegerFeature(oSetting).SetValue(kroEntry.m_iIntegerValue);
      return true;
    case 5:  // string
      roModel.GetStringFeature(oSetting).SetValue(kroEntry.m_csStringValue);
      return true;
    case 6:  // Boolean
      roModel.GetBooleanFeature(oSetting).SetValue(kroEntry.m_fBooleanValue != 0);
      return true;
    default:
      // Lists of values are left to the saved-settings manager, which
      // merges them with what the user chose.
      return false;
  }
}

}  // namespace

bool UniversalWorkflow::ApplyCommonFeatureConfiguration(LONG lFeature) { return ApplyConfiguredSettings(lFeature, false); }

// What the administrator enforces holds whatever the DEVMODE a model is
// loaded from asks: each enforced setting, and nothing else of the job.
bool UniversalWorkflow::ApplyEnforcedCommonFeatureSettings() { return ApplyConfiguredSettings(kFeatureAny, true); }

bool UniversalWorkflow::ConfiguredSettings(std::vector<ConfigSettingEntry>& rvEntries) {
  ProductData* poProductData = GetProductDataObj();
  const CXString csModelName = poProductData != nullptr ? poProductData->GetModelName() : CXString();
  CommonFeatureConfigMgr oConfiguration;
  try {
    oConfiguration.Initialize(m_hPrinter, csModelName, GetPrinterName(), static_cast<int>(GetWorkFlowType()));
    return oConfiguration.GetConfiguredSettings(rvEntries);
  } catch (const OrdanException& e) {
    X_ASSERT(0, u"ApplyCommonFeatureConfiguration(): the common feature configuration could not be read (%s).",
             e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

std::vector<std::pair<LONG, LONG>> UniversalWorkflow::EnforcedCommonFeatureValues() {
  std::vector<std::pair<LONG, LONG>> vEnforced;
  std::vector<ConfigSettingEntry> vEntries;
  if (!ConfiguredSettings(vEntries)) return vEnforced;
  // The last entry of the feature holds, as it does in the model. A value
  // the model's dictionary does not know (a configuration's "any") is no
  // option a job could hold.
  for (const ConfigSettingEntry& kroEntry : vEntries) {
    if (kroEntry.m_iEnforcement != kiEnforcedSetting || kroEntry.m_iValueKind != 2 ||
        kroEntry.m_fNested != 0 || !kroEntry.m_csPath.IsEmpty() || kroEntry.m_eValue == DM::VAL_UNSPECIFIED ||
        !ValueId::DoesValueIdExist(kroEntry.m_eValue))
      continue;
    const LONG klFeature = static_cast<LONG>(kroEntry.m_eFeature);
    const auto it = std::find_if(vEnforced.begin(), vEnforced.end(),
                                 [&](const std::pair<LONG, LONG>& kr) { return kr.first == klFeature; });
    if (it != vEnforced.end())
      it->second = static_cast<LONG>(kroEntry.m_eValue);
    else
      vEnforced.emplace_back(klFeature, static_cast<LONG>(kroEntry.m_eValue));
  }
  return vEnforced;
}

LONG UniversalWorkflow::EnforcedCommonFeatureValue(LONG lFeature) {
  for (const auto& [klFeature, klValue] : EnforcedCommonFeatureValues())
    if (klFeature == lFeature) return klValue;
  return 0;
}

bool UniversalWorkflow::ApplyConfiguredSettings(LONG lFeature, bool fOnlyEnforced) {
  DataModelManager* poModel = GetDataModelManager();
  X_ASSERT((poModel != nullptr), u"ApplyCommonFeatureConfiguration(): there is no DataModel to configure.");
  if (poModel == nullptr) return false;
  std::vector<ConfigSettingEntry> vEntries;
  if (!ConfiguredSettings(vEntries)) return false;

  bool fApplied = false;
  poModel->BeginMassSet();
  for (const ConfigSettingEntry& kroEntry : vEntries) {
    if (fOnlyEnforced && kroEntry.m_iEnforcement != kiEnforcedSetting) continue;
    DM::tagFeatureEnum eFeature = DM::FEAT_ANY;
    bool fThisApplied = false;
    try {
      fThisApplied = ApplyEntry(*poModel, kroEntry, eFeature);
    } catch (const OrdanException& e) {
      // A value the model refuses leaves the setting as it was.
      X_DEBUG_MSG(DebugMessageCategories::wfunivdll,
                  u"ApplyCommonFeatureConfiguration(): the model refused a configured value (%s).",
                  e.GetExceptionMesage().GetLpcwstr());
    }
    if (fThisApplied && (lFeature == kFeatureAny || static_cast<LONG>(eFeature) == lFeature)) fApplied = true;
  }
  poModel->EndMassSet();
  return fApplied;
}

bool UniversalWorkflow::LoadCommonlyUsedFeaturesFromXmlConfigFile(LONG lFeature) {
  // The commonly used settings of the XML configuration are its common
  // feature configuration.
  return ApplyCommonFeatureConfiguration(lFeature);
}
