#include "UIMultiUnspecifiedHandler.h"

#include <vector>

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "FeatureServices.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "ValueId.h"
#include "WideString.h"
#include "UIEventIds.h"

namespace DM = DataModelIds;

namespace {

constexpr int kaiMuEntries[] = {467, 541, 721, 2178};
// The job feature in the first item of a collection's list: a/b[0]/c.
SettingIdentifier MuItem(const SettingIdentifier& kroContext, int iCol, int iList, int iLeaf) {
  SettingIdentifier o(kroContext);
  o.PushFeature(static_cast<DM::tagFeatureEnum>(iCol));
  o.PushFeature(static_cast<DM::tagFeatureEnum>(iList), 0);
  o.PushFeature(static_cast<DM::tagFeatureEnum>(iLeaf));
  return o;
}
std::vector<SettingIdentifier> MuJobFeatures() {
  const SettingIdentifier koJob;
  return {MuItem(koJob, DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_NAME),
          MuItem(koJob, DM::FEAT_FORM_SAVE, DM::FEAT_FORM_SAVE_INFO, DM::FEAT_FORM_SAVE_NAME),
          MuItem(koJob, DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_LOCATION),
          MuItem(koJob, DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                 DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER)};
}
bool MuSpecified(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro);
  return kapo && kapo->IsSpecified();
}
void MuMark(DataModelFeatureServices& ro, const SettingIdentifier& kro, bool f) {
  if (const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro)) kapo->SetIsSpecified(f, false);
}
int MuJobType(DataModelFeatureServices& ro) {
  const SettingIdentifier ko(DM::FEAT_JOB_TYPE);
  return ro.IsFeatureSupported(ko, true) ? static_cast<int>(ro.GetOptionFeature(ko).GetValue().GetValueEnum())
                                         : static_cast<int>(DM::VAL_UNSPECIFIED);
}
// An entry's text: the display string of its value (empty when unspecified).
CXString MuEntryText(DataModelFeatureServices& ro, const SettingIdentifier& kro, bool& rfSpecifiedValue) {
  const ValueId ko = ro.GetOptionFeature(kro).GetValue();
  rfSpecifiedValue = ko.GetValueEnum() != DM::VAL_UNSPECIFIED;
  return rfSpecifiedValue ? ko.GetDisplayString() : CXString();
}
void MuSetEntry(DataModelFeatureServices& ro, const SettingIdentifier& kro, const CXString& krcs) {
  if (ro.IsFeatureSupported(kro, true)) ro.GetOptionFeature(kro).SetValue(krcs, true);
}

}  // namespace

UIMultiUnspecifiedHandler::UIMultiUnspecifiedHandler(FeatureServices& roFeatureServices)
    : m_pFeatureServices(&roFeatureServices) {
  for (const SettingIdentifier& kro : MuJobFeatures())
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), kro, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  m_pFeatureServices->RegisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_USE_JOB_NAME), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

UIMultiUnspecifiedHandler::~UIMultiUnspecifiedHandler() = default;

void UIMultiUnspecifiedHandler::unregisterObservations() {
  for (const SettingIdentifier& kro : MuJobFeatures())
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), kro, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  m_pFeatureServices->UnregisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_USE_JOB_NAME), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  if (!m_fRegistered) return;
  for (int i : kaiMuEntries)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                           SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)),
                                           DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  m_fRegistered = false;
}

void UIMultiUnspecifiedHandler::registerForUiFeatures() {
  if (m_fRegistered) return;
  for (int i : kaiMuEntries)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                         SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)),
                                         DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  m_fRegistered = true;
}

void UIMultiUnspecifiedHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  ++m_iNotifications;
  if (const auto* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    if (kpoEvent->GetEventId().GetEventEnum() == DM::EVENT_DRIVER_UI_USE_JOB_NAME) useJobName(kpoEvent->GetFeatureIdWithContext());
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr || kpo->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf == DM::FEAT_UI_SAVE_NAME || kiLeaf == DM::FEAT_UI_FORM_SAVE_NAME ||
        kiLeaf == DM::FEAT_UI_SAVE_LOCATION)
      copyUiToJob(kpo->GetSettingIdWithContext());
    else copyJobToUi(kpo->GetSettingIdWithContext());
  }
}

void UIMultiUnspecifiedHandler::copyUiToJob(const SettingIdentifier& kroSetting) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const SettingIdentifier koContext = kroSetting.GetContextCopy();
  const int kiLeaf = static_cast<int>(kroSetting.GetLeafFeatureEnum());
  bool fValue = false;
  const CXString kcsText = MuEntryText(*po, kroSetting, fValue);
  if (kiLeaf == DM::FEAT_UI_SAVE_NAME || kiLeaf == DM::FEAT_UI_FORM_SAVE_NAME) {
    const SettingIdentifier koJob =
        kiLeaf == DM::FEAT_UI_SAVE_NAME
            ? MuItem(koContext, DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_NAME)
            : MuItem(koContext, DM::FEAT_FORM_SAVE, DM::FEAT_FORM_SAVE_INFO, DM::FEAT_FORM_SAVE_NAME);
    if (!po->IsFeatureSupported(koJob, true)) return;
    const CXString kcsDocumentName = TextResourceLoader::LoadStringW(1031);
    const bool kfPlaceholder = kcsText.Compare(kcsDocumentName) == 0;
    StringFeatureRef oJob = po->GetStringFeature(koJob);
    if (fValue && !kfPlaceholder) {
      oJob.SetValue(kcsText);
      oJob.SetIsSpecified(true, false);
    } else {
      // The placeholder stays in the job feature, unspecified.
      oJob.SetValue(kfPlaceholder ? kcsDocumentName : CXString());
      oJob.SetIsSpecified(false, false);
    }
    return;
  }
  const SettingIdentifier koLocation = MuItem(koContext, DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                                              DM::FEAT_SAVE_LOCATION),
                          koMailbox = MuItem(koContext, DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                                             DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER);
  const bool kfLocation = po->IsFeatureSupported(koLocation, true);
  if (!kfLocation && !po->IsFeatureSupported(koMailbox, true)) return;
  const SettingIdentifier& kroJob = kfLocation ? koLocation : koMailbox;
  if (!fValue || kcsText.Compare(TextResourceLoader::LoadStringW(1946)) == 0) {
    MuMark(*po, kroJob, false);
    return;
  }
  if (kfLocation) po->GetOptionFeature(koLocation).SetValue(kcsText, true);
  else po->GetIntegerFeature(koMailbox).SetValue(plat::_wtoi(kcsText));
}

void UIMultiUnspecifiedHandler::copyJobToUi(const SettingIdentifier& kroSetting) {
  if (m_fRegistered) return;
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiLeaf = static_cast<int>(kroSetting.GetLeafFeatureEnum());
  const bool kfSpecified = MuSpecified(*po, kroSetting);
  const int kiType = MuJobType(*po);
  CXString cs;
  switch (kiLeaf) {
    case DM::FEAT_SAVE_NAME:
    case DM::FEAT_FORM_SAVE_NAME: {
      const bool kfName = kiLeaf == DM::FEAT_SAVE_NAME;
      if (kfSpecified) {
        po->GetStringFeature(kroSetting).GetValue(cs, DM::E_UNSUPPORTED_OK);
        MuSetEntry(*po, SettingIdentifier(kfName ? DM::FEAT_UI_SAVE_NAME : DM::FEAT_UI_FORM_SAVE_NAME), cs);
      } else if (kfName ? (kiType == DM::VAL_JOB_TYPE_SAVE || kiType == DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT ||
                           kiType == DM::VAL_JOB_TYPE_SAVED_PRINT)
                        : kiType == DM::VAL_JOB_TYPE_CREATE_BACKGROUND_FORM) {
        MuSetEntry(*po, SettingIdentifier(kfName ? DM::FEAT_UI_SAVE_NAME : DM::FEAT_UI_FORM_SAVE_NAME),
                   TextResourceLoader::LoadStringW(1031));
      }
      break;
    }
    case DM::FEAT_SAVE_LOCATION:
      if (kfSpecified)
        MuSetEntry(*po, SettingIdentifier(DM::FEAT_UI_SAVE_LOCATION),
                   po->GetOptionFeature(kroSetting).GetValue().GetDisplayString());
      break;
    case DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER:
      if (kfSpecified) {
        int i = 0;
        po->GetIntegerFeature(kroSetting).GetValue(i, DM::E_UNSUPPORTED_OK);
        MuSetEntry(*po, SettingIdentifier(DM::FEAT_UI_SAVE_LOCATION), CXString::FormatString(u"%d", i));
      }
      break;
    default: break;
  }
}

void UIMultiUnspecifiedHandler::useJobName(const SettingIdentifier& kroSetting) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiLeaf = static_cast<int>(kroSetting.GetLeafFeatureEnum());
  const CXString kcsDocumentName = TextResourceLoader::LoadStringW(1031);
  const auto clearRecent = [po](int iRecent) {
    const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(iRecent));
    if (po->IsFeatureSupported(ko, true))
      po->GetOptionFeature(ko).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  };
  if (kiLeaf == DM::FEAT_UI_SAVE_NAME)
    clearRecent(DM::FEAT_PRIV_MRU_SAVE_NAME);
  else if (kiLeaf == DM::FEAT_UI_FORM_SAVE_NAME)
    clearRecent(DM::FEAT_PRIV_MRU_BG_FORM);
  else if (kiLeaf != DM::FEAT_PRIV_UI_JOB_NAME)
    return;
  MuSetEntry(*po, SettingIdentifier(static_cast<DM::tagFeatureEnum>(kiLeaf)), kcsDocumentName);
}
