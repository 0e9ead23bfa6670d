#include "UIOffsetHandler.h"

#include <vector>

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

SettingIdentifier OfIn(const SettingIdentifier& kroContext, int i) {
  return SettingIdentifier(kroContext, FeatureId(static_cast<DM::tagFeatureEnum>(i)));
}

}  // namespace

UIOffsetHandler::UIOffsetHandler() = default;

UIOffsetHandler::~UIOffsetHandler() = default;

void UIOffsetHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCaps(DM::SETTINGS_CAPABILITIES);
  ro.RegisterObserver(*this, koCaps, SettingIdentifier(DM::FEAT_ANY, DM::FEAT_JOB_OFFSET),
                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, koCaps, SettingIdentifier(FeatureId(DM::FEAT_PAGES_PER_SUBSET)),
                      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, koCaps, SettingIdentifier(FeatureId(DM::FEAT_JOB_OFFSET)),
                      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, koCaps, SettingIdentifier(FeatureId(DM::FEAT_JOB_OFFSET)),
                      FeatureChangeId(DM::FEAT_CHANGE_REQUIRED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIOffsetHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIOffsetHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  ro.UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                        SettingIdentifier(DM::FEAT_ANY, DM::FEAT_JOB_OFFSET),
                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  for (int i :
       {DM::FEAT_JOB_OFFSET, DM::FEAT_UI_OFFSET, DM::FEAT_PAGES_PER_SUBSET, DM::FEAT_UI_SUBSET})
    ro.RegisterObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i)),
                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_UI_SUBSET),
                      FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIOffsetHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

bool UIOffsetHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void UIOffsetHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    const DM::FeatureChangeEnum keChange = kpo->GetFeatureChangeId().GetFeatureChangeEnum();
    const SettingIdentifier& kroChanged = kpo->GetSettingIdWithContext();
    const int kiLeaf = static_cast<int>(kroChanged.GetLeafFeatureEnum());
    if (keInstance == DM::SETTINGS_CAPABILITIES) {
      if (keChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED || keChange == DM::FEAT_CHANGE_REQUIRED_CHANGED) {
        X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
        if (m_pSourceDataIntegratorInterfaces == nullptr) continue;
        ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
        if (keChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
          if (kiLeaf == DM::FEAT_JOB_OFFSET)
            m_bJobOffsetSupported =
                roCaps.IsSupported(SettingIdentifier(FeatureId(DM::FEAT_JOB_OFFSET)), true, true);
          if (kiLeaf == DM::FEAT_PAGES_PER_SUBSET)
            m_bPagesPerSubsetSupported =
                roCaps.IsSupported(SettingIdentifier(FeatureId(DM::FEAT_PAGES_PER_SUBSET)), true, true);
        } else {
          const OdqUniquePtr<FeatureRef> kapo =
              m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetFeature(
                  FeatureId(DM::FEAT_JOB_OFFSET));
          const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
          if (kapoCaps && kapoCaps->IsRequired())
            roCaps.AddRequiredFeatureCapability(SettingIdentifier(DM::FEAT_JOB),
                                                FeatureId(DM::FEAT_UI_OFFSET), true);
        }
      } else if (keChange == DM::FEAT_CHANGE_VALUE_CHANGED && !m_bCapabilitiesInitialized) {
        initializeCapabilities();
      }
      continue;
    }
    if (keInstance != DM::SETTINGS_CURRENT || m_pFeatureServices == nullptr) continue;
    const SettingIdentifier koContext = kroChanged.GetContextCopy();
    if (m_bJobOffsetSupported && (kiLeaf == DM::FEAT_JOB_OFFSET || kiLeaf == DM::FEAT_UI_OFFSET)) {
      if (kiLeaf == DM::FEAT_JOB_OFFSET)
        mapListToOption(koContext);
      else mapOptionToList(koContext);
      continue;
    }
    if (!m_bPagesPerSubsetSupported) continue;
    if (kiLeaf == DM::FEAT_PAGES_PER_SUBSET)
      copySubset(kroChanged, OfIn(koContext, DM::FEAT_UI_SUBSET));
    else if (kiLeaf == DM::FEAT_UI_SUBSET)
      copySubset(kroChanged, OfIn(koContext, DM::FEAT_PAGES_PER_SUBSET));
  }
}

void UIOffsetHandler::initializeCapabilities() {
  // Before the interfaces are known the capabilities wait for a later change.
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  m_bCapabilitiesInitialized = true;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const bool kfOffset = roCaps.IsSupported(SettingIdentifier(FeatureId(DM::FEAT_JOB_OFFSET)), true, true);
  const bool kfSubset =
      roCaps.IsSupported(SettingIdentifier(FeatureId(DM::FEAT_PAGES_PER_SUBSET)), true, true);
  FeatureIdList oFeatures;
  if (kfOffset) oFeatures.AddFeature(FeatureId(DM::FEAT_UI_OFFSET));
  if (kfSubset) oFeatures.AddFeature(FeatureId(DM::FEAT_UI_SUBSET));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), oFeatures, true);
  std::vector<ValueId> v;
  if (roCaps.IsSupported(SettingIdentifier(FeatureId(DM::FEAT_UI_OFFSET)), true, true))
    v = {ValueId(DM::VAL_UI_OFFSET_NONE), ValueId(DM::VAL_UI_OFFSET_SET)};
  if (roCaps.IsSupported(SettingIdentifier(FeatureId(DM::FEAT_UI_SUBSET)), true, true)) {
    v.emplace_back(DM::VAL_UI_OFFSET_SUBSET);
    v.emplace_back(DM::VAL_UI_OFFSET_SET_AND_SUBSET);
  }
  roCaps.AddOptionsCapability(SettingIdentifier(FeatureId(DM::FEAT_UI_OFFSET)), v, true);
  int iLower = 0, iUpper = 0;
  if (!roCaps.GetIntegerRange(SettingIdentifier(FeatureId(DM::FEAT_PAGES_PER_SUBSET)), iLower, iUpper))
    iLower = iUpper = 0;
  roCaps.AddIntegerRangeCapability(SettingIdentifier(FeatureId(DM::FEAT_UI_SUBSET)), iLower, iUpper);
  if (!kfSubset) return;
  // One page per subset, where the range admits it; otherwise its nearest
  // bound (0 without a range of pages-per-subset), reported.
  constexpr int kiPreferredSubset = 1;
  const int kiDefault = kiPreferredSubset < iLower ? iLower : (kiPreferredSubset > iUpper ? iUpper : kiPreferredSubset);
  X_VERIFY(kiDefault == kiPreferredSubset,
           u"The default subset size of %d is outside the range %d to %d of pages-per-subset; %d is the default.",
           kiPreferredSubset, iLower, iUpper, kiDefault);
  m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings()
      .GetIntegerFeature(FeatureId(DM::FEAT_UI_SUBSET))
      .SetValue(kiDefault);
}

void UIOffsetHandler::mapListToOption(const SettingIdentifier& kroContext) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const SettingIdentifier koOption = OfIn(kroContext, DM::FEAT_UI_OFFSET);
  if (!po->IsFeatureSupported(koOption, true)) return;
  const ListOfValuesRef koList = po->GetListOfValues(OfIn(kroContext, DM::FEAT_JOB_OFFSET));
  bool fSet = false, fSubset = false;
  DM::tagValueEnum eOption = DM::VAL_UNSPECIFIED;
  bool fNone = false;
  for (unsigned int i = 0; i < koList.GetNumItems() && !fNone; ++i) {
    const int ki = static_cast<int>(koList.GetOptionFeature(i).GetValue().GetValueEnum());
    if (ki == DM::VAL_UNSPECIFIED || ki == DM::VAL_JOB_OFFSET_NONE)
      fNone = true;
    else if (ki == DM::VAL_JOB_OFFSET_SET)
      fSet = true;
    else if (ki == DM::VAL_JOB_OFFSET_SUBSET)
      fSubset = true;
  }
  if (fNone)
    eOption = DM::VAL_UI_OFFSET_NONE;
  else if (fSet && fSubset)
    eOption = DM::VAL_UI_OFFSET_SET_AND_SUBSET;
  else if (fSubset)
    eOption = DM::VAL_UI_OFFSET_SUBSET;
  else if (fSet)
    eOption = DM::VAL_UI_OFFSET_SET;
  OptionFeatureRef o = po->GetOptionFeature(koOption);
  if (o.GetValue().GetValueEnum() != eOption) o.SetValue(ValueId(eOption), true, false);
}

void UIOffsetHandler::mapOptionToList(const SettingIdentifier& kroContext) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiOption = static_cast<int>(
      po->GetOptionFeature(OfIn(kroContext, DM::FEAT_UI_OFFSET)).GetValue().GetValueEnum());
  std::vector<int> vi;
  switch (kiOption) {
    case DM::VAL_UI_OFFSET_NONE:
      vi = {DM::VAL_JOB_OFFSET_NONE};
      break;
    case DM::VAL_UI_OFFSET_SET:
      vi = {DM::VAL_JOB_OFFSET_SET};
      break;
    case DM::VAL_UI_OFFSET_SUBSET:
      vi = {DM::VAL_JOB_OFFSET_SUBSET};
      break;
    case DM::VAL_UI_OFFSET_SET_AND_SUBSET:
      vi = {DM::VAL_JOB_OFFSET_SET, DM::VAL_JOB_OFFSET_SUBSET};
      break;
    default: break;
  }
  ListOfValuesRef oList = po->GetListOfValues(OfIn(kroContext, DM::FEAT_JOB_OFFSET));
  for (unsigned int i = oList.GetNumItems(); i > 0; --i) oList.DeleteItem(i - 1);
  for (int i : vi)
    oList.CreateOptionFeature().SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
}

void UIOffsetHandler::copySubset(const SettingIdentifier& kroFrom, const SettingIdentifier& kroTo) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const IntegerFeatureRef koFrom = po->GetIntegerFeature(kroFrom);
  if (!koFrom.IsSpecified()) return;
  int iValue = 0;
  koFrom.GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED);
  IntegerFeatureRef oTo = po->GetIntegerFeature(kroTo);
  int iTo = 0;
  if (oTo.GetValue(iTo, DM::E_UNSUPPORTED_OK) && iTo == iValue) return;
  oTo.SetValue(iValue);
}
