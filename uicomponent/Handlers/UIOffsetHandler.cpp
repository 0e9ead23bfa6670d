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

constexpr int kiOfJobOffset = DataModelIds::FEAT_JOB_OFFSET;
constexpr int kiOfPagesPerSubset = DM::FEAT_PAGES_PER_SUBSET;
constexpr int kiOfUIOffset = DM::FEAT_KVND_UI_OFFSET;
constexpr int kiOfUISubset = DM::FEAT_KVND_UI_SUBSET;
FeatureId OfF(int i) { return FeatureId(static_cast<DM::tagFeatureEnum>(i)); }
DM::tagValueEnum OfV(int i) { return static_cast<DM::tagValueEnum>(i); }
SettingIdentifier OfAny(int i) { return SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i)); }
SettingIdentifier OfIn(const SettingIdentifier& kroContext, int i) { return SettingIdentifier(kroContext, OfF(i)); }

}  // namespace

UIOffsetHandler::UIOffsetHandler() = default;

UIOffsetHandler::~UIOffsetHandler() = default;

void UIOffsetHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCaps(DM::SETTINGS_CAPABILITIES);
  ro.RegisterObserver(*this, koCaps, OfAny(kiOfJobOffset), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, koCaps, SettingIdentifier(OfF(kiOfPagesPerSubset)), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, koCaps, SettingIdentifier(OfF(kiOfJobOffset)), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, koCaps, SettingIdentifier(OfF(kiOfJobOffset)), FeatureChangeId(DM::FEAT_CHANGE_REQUIRED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIOffsetHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIOffsetHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  ro.UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), OfAny(kiOfJobOffset), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  for (int i : {kiOfJobOffset, kiOfUIOffset, kiOfPagesPerSubset, kiOfUISubset})
    ro.RegisterObserver(*this, koCurrent, OfAny(i), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), OfAny(kiOfUISubset),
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
          if (kiLeaf == kiOfJobOffset) m_bJobOffsetSupported = roCaps.IsSupported(SettingIdentifier(OfF(kiOfJobOffset)), true, true);
          if (kiLeaf == kiOfPagesPerSubset)
            m_bPagesPerSubsetSupported = roCaps.IsSupported(SettingIdentifier(OfF(kiOfPagesPerSubset)), true, true);
        } else {
          const OdqUniquePtr<FeatureRef> kapo =
              m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetFeature(OfF(kiOfJobOffset));
          const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
          if (kapoCaps && kapoCaps->IsRequired())
            roCaps.AddRequiredFeatureCapability(SettingIdentifier(DM::FEAT_KVND_JOB), OfF(kiOfUIOffset), true);
        }
      } else if (keChange == DM::FEAT_CHANGE_VALUE_CHANGED && !m_bCapabilitiesInitialized) {
        initializeCapabilities();
      }
      continue;
    }
    if (keInstance != DM::SETTINGS_CURRENT || m_pFeatureServices == nullptr) continue;
    const SettingIdentifier koContext = kroChanged.GetContextCopy();
    if (m_bJobOffsetSupported && (kiLeaf == kiOfJobOffset || kiLeaf == kiOfUIOffset)) {
      if (kiLeaf == kiOfJobOffset) mapListToOption(koContext);
      else mapOptionToList(koContext);
      continue;
    }
    if (!m_bPagesPerSubsetSupported) continue;
    if (kiLeaf == kiOfPagesPerSubset) copySubset(kroChanged, OfIn(koContext, kiOfUISubset));
    else if (kiLeaf == kiOfUISubset) copySubset(kroChanged, OfIn(koContext, kiOfPagesPerSubset));
  }
}

void UIOffsetHandler::initializeCapabilities() {
  // Before the interfaces are known the capabilities wait for a later change.
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  m_bCapabilitiesInitialized = true;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const bool kfOffset = roCaps.IsSupported(SettingIdentifier(OfF(kiOfJobOffset)), true, true);
  const bool kfSubset = roCaps.IsSupported(SettingIdentifier(OfF(kiOfPagesPerSubset)), true, true);
  FeatureIdList oFeatures;
  if (kfOffset) oFeatures.AddFeature(OfF(kiOfUIOffset));
  if (kfSubset) oFeatures.AddFeature(OfF(kiOfUISubset));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_KVND_JOB), oFeatures, true);
  std::vector<ValueId> v;
  if (roCaps.IsSupported(SettingIdentifier(OfF(kiOfUIOffset)), true, true)) v = {ValueId(OfV(DM::VAL_KVND_UI_OFFSET_NONE)), ValueId(OfV(DM::VAL_KVND_UI_OFFSET_SET))};
  if (roCaps.IsSupported(SettingIdentifier(OfF(kiOfUISubset)), true, true)) {
    v.emplace_back(OfV(DM::VAL_KVND_UI_OFFSET_SUBSET));
    v.emplace_back(OfV(DM::VAL_KVND_UI_OFFSET_SET_AND_SUBSET));
  }
  roCaps.AddOptionsCapability(SettingIdentifier(OfF(kiOfUIOffset)), v, true);
  int iLower = 0, iUpper = 0;
  if (!roCaps.GetIntegerRange(SettingIdentifier(OfF(kiOfPagesPerSubset)), iLower, iUpper)) iLower = iUpper = 0;
  roCaps.AddIntegerRangeCapability(SettingIdentifier(OfF(kiOfUISubset)), iLower, iUpper);
  if (!kfSubset) return;
  // One page per subset, where the range admits it; otherwise its nearest
  // bound (0 without a range of pages-per-subset), reported.
  constexpr int kiPreferredSubset = 1;
  const int kiDefault = kiPreferredSubset < iLower ? iLower : (kiPreferredSubset > iUpper ? iUpper : kiPreferredSubset);
  X_VERIFY(kiDefault == kiPreferredSubset,
           u"The default subset size of %d is outside the range %d to %d of pages-per-subset; %d is the default.",
           kiPreferredSubset, iLower, iUpper, kiDefault);
  m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings().GetIntegerFeature(OfF(kiOfUISubset)).SetValue(kiDefault);
}

void UIOffsetHandler::mapListToOption(const SettingIdentifier& kroContext) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const SettingIdentifier koOption = OfIn(kroContext, kiOfUIOffset);
  if (!po->IsFeatureSupported(koOption, true)) return;
  const ListOfValuesRef koList = po->GetListOfValues(OfIn(kroContext, kiOfJobOffset));
  bool fSet = false, fSubset = false;
  DM::tagValueEnum eOption = DM::VAL_UNSPECIFIED;
  bool fNone = false;
  for (unsigned int i = 0; i < koList.GetNumItems() && !fNone; ++i) {
    const int ki = static_cast<int>(koList.GetOptionFeature(i).GetValue().GetValueEnum());
    if (ki == DM::VAL_UNSPECIFIED || ki == DM::VAL_NONE_6360)
      fNone = true;
    else if (ki == DM::VAL_OFFSET_SET)
      fSet = true;
    else if (ki == DM::VAL_OFFSET_SUBSET)
      fSubset = true;
  }
  if (fNone) eOption = OfV(DM::VAL_KVND_UI_OFFSET_NONE);
  else if (fSet && fSubset) eOption = OfV(DM::VAL_KVND_UI_OFFSET_SET_AND_SUBSET);
  else if (fSubset) eOption = OfV(DM::VAL_KVND_UI_OFFSET_SUBSET);
  else if (fSet) eOption = OfV(DM::VAL_KVND_UI_OFFSET_SET);
  OptionFeatureRef o = po->GetOptionFeature(koOption);
  if (o.GetValue().GetValueEnum() != eOption) o.SetValue(ValueId(eOption), true, false);
}

void UIOffsetHandler::mapOptionToList(const SettingIdentifier& kroContext) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiOption = static_cast<int>(po->GetOptionFeature(OfIn(kroContext, kiOfUIOffset)).GetValue().GetValueEnum());
  std::vector<int> vi;
  switch (kiOption) {
    case DM::VAL_KVND_UI_OFFSET_NONE:
      vi = {DM::VAL_NONE_6360};
      break;
    case DM::VAL_KVND_UI_OFFSET_SET:
      vi = {DM::VAL_OFFSET_SET};
      break;
    case DM::VAL_KVND_UI_OFFSET_SUBSET:
      vi = {DM::VAL_OFFSET_SUBSET};
      break;
    case DM::VAL_KVND_UI_OFFSET_SET_AND_SUBSET:
      vi = {DM::VAL_OFFSET_SET, DM::VAL_OFFSET_SUBSET};
      break;
    default: break;
  }
  ListOfValuesRef oList = po->GetListOfValues(OfIn(kroContext, kiOfJobOffset));
  for (unsigned int i = oList.GetNumItems(); i > 0; --i) oList.DeleteItem(i - 1);
  for (int i : vi) oList.CreateOptionFeature().SetValue(ValueId(OfV(i)), true, false);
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
