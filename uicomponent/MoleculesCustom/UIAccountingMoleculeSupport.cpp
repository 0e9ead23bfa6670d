#include "UIAccountingMoleculeSupport.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "UIDescriptors.h"
#include "UIEventIds.h"
#include "UIEventProcessor.h"
#include "ValueId.h"

namespace accountingsupport {

namespace DM = DataModelIds;

SettingIdentifier At(ListOfFeaturesRef oContext, int32_t iFeature) { return makeSettingIdentifier(oContext, iFeature); }

SettingIdentifier SystemSetting(ListOfFeaturesRef oContext) {
  SettingIdentifier o = makeSettingIdentifier(oContext, DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL);
  o.PushFeature(FeatureId(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION));
  return o;
}

bool Supported(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  return p != nullptr && p->IsFeatureSupported(kro, true);
}

int32_t Option(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  ValueId o;
  if (!Supported(p, kro) || !p->GetOptionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK)) return 0;
  return static_cast<int32_t>(o.GetValueEnum());
}

CXString String(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  CXString cs;
  if (Supported(p, kro)) p->GetStringFeature(kro).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}

bool Boolean(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  bool f = false;
  if (Supported(p, kro)) p->GetBooleanFeature(kro).GetValue(f, DM::E_UNSUPPORTED_OK);
  return f;
}

bool WhiteSpaceOnly(const CXString& krcs) { return !krcs.IsEmpty() && krcs.IsBlank() != 0; }

bool ChangesCurrentValueOf(const INotification& kro, int32_t iLeaf) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kro);
  if (kpBundle == nullptr) return false;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpChange != nullptr && kpChange->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT &&
        static_cast<int32_t>(kpChange->GetSettingIdWithContext().GetLeafFeatureEnum()) == iLeaf)
      return true;
  }
  return false;
}

void NotifyValidation(UIEventProcessor* pEvents) {
  if (pEvents != nullptr) pEvents->notifyDataModel(DM::EVENT_DRIVER_UI_VALIDATE, nullptr);
}

}  // namespace accountingsupport
