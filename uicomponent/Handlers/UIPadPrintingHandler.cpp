#include "UIPadPrintingHandler.h"

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
SettingIdentifier PpPath(int a, int b) {
  return SettingIdentifier(static_cast<DM::tagFeatureEnum>(a), static_cast<DM::tagFeatureEnum>(b));
}
SettingIdentifier PpPath(int a, int b, int c) {
  return SettingIdentifier(PpPath(a, b), FeatureId(static_cast<DM::tagFeatureEnum>(c)));
}
}  // namespace

UIPadPrintingHandler::UIPadPrintingHandler() = default;

UIPadPrintingHandler::~UIPadPrintingHandler() = default;

void UIPadPrintingHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void UIPadPrintingHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  m_pCapabilitiesIntegrator = &ro.GetCapabilitiesIntegrator();
}

void UIPadPrintingHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                      PpPath(DM::FEAT_PAD_PRINTING, DM::FEAT_PAD_PRINTING_TYPE),
                      DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH);
}

void UIPadPrintingHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIPadPrintingHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (kpoBundle == nullptr || po == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr || kpo->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT ||
        static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum()) != DM::FEAT_PAD_PRINTING_TYPE)
      continue;
    if (static_cast<int>(po->GetOptionFeature(PpPath(DM::FEAT_PAD_PRINTING, DM::FEAT_PAD_PRINTING_TYPE))
                             .GetValue()
                             .GetValueEnum()) != DataModelIds::VAL_PAD_PRINTING_TYPE_PADS_SINGLE_BACK_COVER)
      continue;
    po->GetListOfFeatures(PpPath(DM::FEAT_PAD_PRINTING, DM::FEAT_COVER_BACK_PAD, DM::FEAT_MEDIA_COL))
        .SetIsSpecified(true, false);
    // A productivity pack reported and not installed keeps the cover's media.
    bool fKeepMedia = false;
    if (m_pCapabilitiesIntegrator != nullptr &&
        m_pCapabilitiesIntegrator->IsSupported(
            PpPath(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL),
            true, true))
      fKeepMedia =
          static_cast<int>(po->GetOptionFeature(PpPath(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                                       DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL))
                               .GetValue()
                               .GetValueEnum()) != DataModelIds::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_INSTALLED;
    if (!fKeepMedia)
      if (const OdqUniquePtr<FeatureRef> kapo =
              po->GetFeature(PpPath(DM::FEAT_PAD_PRINTING, DM::FEAT_COVER_BACK_PAD, DM::FEAT_MEDIA)))
        kapo->SetIsSpecified(false, false);
  }
}
