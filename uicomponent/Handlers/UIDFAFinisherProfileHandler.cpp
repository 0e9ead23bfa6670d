/*
 * Turns dialog events and changes of the installed list into edits of the supported options and
 * current value of the profile choice. ProcessNotification is the entry: events go to
 * processEvent, list changes to rebuildProfilesFromInstalledList. Edits made through the dialog
 * touch just the profile choice; the installed list follows when the update event runs
 * writeProfilesToInstalledList. Names, not value numbers, link the two features, and
 * findOrCreateValue maps a name to a value of either one. IntegrateSourceData and
 * UpdateCurrentSettings must have run first, since the actions return without effect while the
 * pointers they store are null.
 */
#include "UIDFAFinisherProfileHandler.h"

#include <vector>

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExceptionClasses.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "UIEventIds.h"
#include "UIEventProcessor.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr int32_t kiDfaProfileDialog = 284;

SettingIdentifier DfaSetting(int32_t i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }
// dynamic_cast gives null for a null pointer as well as for another type, so callers need just one
// test.
DataModelFeatureServices* DfaServices(FeatureServices* p) { return dynamic_cast<DataModelFeatureServices*>(p); }

// An unsupported feature reads as VAL_UNSPECIFIED, so callers can compare the result without
// asking for support first.
int32_t DfaCurrent(DataModelFeatureServices& ro, int32_t iFeature) {
  const SettingIdentifier ko = DfaSetting(iFeature);
  if (!ro.IsFeatureSupported(ko, true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int32_t>(ro.GetOptionFeature(ko).GetValue().GetValueEnum());
}

// The unspecified value becomes the empty name, so its own value name never shows up as a profile
// name.
CXString DfaName(const ValueId& kro) {
  return kro.GetValueEnum() == DM::VAL_UNSPECIFIED ? CXString() : kro.GetValueName();
}

}  // namespace

UIDFAFinisherProfileHandler::UIDFAFinisherProfileHandler() = default;

UIDFAFinisherProfileHandler::~UIDFAFinisherProfileHandler() = default;

// Must run before IntegrateSourceData, which registers its observer through this pointer and skips
// that step while it is null.
void UIDFAFinisherProfileHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
}

void UIDFAFinisherProfileHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  // Decides both whether the profile choice joins the job and whether it gets a default further
  // down; the two must stay under the same condition.
  const bool kfTemplates = m_pCapabilitiesIntegrator->IsSupported(
      SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE), true, true);
  FeatureIdList oFeatures;
  if (kfTemplates) oFeatures.AddFeature(FeatureId(DM::FEAT_PRIV_UI_FINISHING_CUSTOM));
  oFeatures.AddFeature(FeatureId(DM::FEAT_PRIV_UI_PROFILE_NAME));
  m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), oFeatures, true);

  // The features are added to the job above before their defaults are set here.
  ListOfFeaturesRef oDefaults = roIntegratorInterfaces.GetDefaultSettings();
  oDefaults.GetStringFeature(FeatureId(DM::FEAT_PRIV_UI_PROFILE_NAME)).SetValue(CXString());
  if (kfTemplates) {
    // The default choice is the value with the empty name, meaning no profile. If that value is
    // refused, no default is set.
    ValueId oEmpty;
    if (findOrCreateValue(DM::FEAT_PRIV_UI_FINISHING_CUSTOM, CXString(), oEmpty, nullptr))
      oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_FINISHING_CUSTOM))
          .SetValue(oEmpty, true, false);
  }
  if (m_poDataModelObserverInterfaces == nullptr) return;
  const SettingIdentifier koCustomAnywhere(DM::FEAT_ANY, DM::FEAT_PRIV_UI_FINISHING_CUSTOM);
  m_poDataModelObserverInterfaces->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), koCustomAnywhere,
                                                    FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                                                    DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  m_poDataModelObserverInterfaces->RegisterFeatureChangeDebugger(SettingsInstanceId(DM::SETTINGS_ANY), koCustomAnywhere);
}

void UIDFAFinisherProfileHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  // Kept because writeProfilesToInstalledList later takes back and renews the list observation
  // through it.
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_DFA_FINISHER_ADD_PROFILE_INIT, DM::EVENT_DRIVER_UI_DFA_FINISHER_EDIT_PROFILE_INIT,
                          DM::EVENT_DRIVER_UI_DFA_FINISHER_REMOVE_PROFILE,
                          DM::EVENT_DRIVER_UI_DFA_FINISHER_DEFAULT_PROFILE_NAME,
                          DM::EVENT_DRIVER_UI_UPDATE_DFA_FINISHER_PROFILE})
    roObserverInterfaces.RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // Instance, setting and priority are repeated in writeProfilesToInstalledList, in its unregister
  // call and in its guard. Change all three together, or the list observation is no longer paused
  // and restored as registered here.
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                        DfaSetting(DM::FEAT_INSTALLABLE_FINISHING_PROFILES),
                                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIDFAFinisherProfileHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

// The parameter of an event is taken as the parent window for the dialog. Of the feature changes
// in a bundle, those of the installed list in the current settings lead to a rebuild.
void UIDFAFinisherProfileHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpo = dynamic_cast<const EventNotification*>(&kroNotification))
    processEvent(static_cast<int32_t>(kpo->GetEventId().GetEventEnum()), static_cast<HWND>(kpo->GetParam()));
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kro) {
    if (kro.GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT &&
        static_cast<int32_t>(kro.GetSettingIdWithContext().GetLeafFeatureEnum()) ==
            DM::FEAT_INSTALLABLE_FINISHING_PROFILES)
      rebuildProfilesFromInstalledList();
    return true;
  });
}

void UIDFAFinisherProfileHandler::processEvent(int32_t iEvent, HWND hwndParent) {
  DataModelFeatureServices* po = DfaServices(m_pFeatureServices);
  if (po == nullptr) return;
  const SettingIdentifier koName = DfaSetting(DM::FEAT_PRIV_UI_PROFILE_NAME);
  switch (iEvent) {
    case DM::EVENT_DRIVER_UI_DFA_FINISHER_ADD_PROFILE_INIT:
      // Blanked before the dialog opens, so a new profile does not start with the name left from
      // an earlier add or edit.
      if (po->IsFeatureSupported(koName, true)) po->GetStringFeature(koName).SetValue(CXString());
      if (showProfileDialog(hwndParent)) applyProfileName();
      break;
    case DM::EVENT_DRIVER_UI_DFA_FINISHER_EDIT_PROFILE_INIT: {
      const SettingIdentifier koCustom = DfaSetting(DM::FEAT_PRIV_UI_FINISHING_CUSTOM);
      const CXString kcsCurrent =
          po->IsFeatureSupported(koCustom, true) ? DfaName(po->GetOptionFeature(koCustom).GetValue()) : CXString();
      if (po->IsFeatureSupported(koName, true)) po->GetStringFeature(koName).SetValue(kcsCurrent);
      if (showProfileDialog(hwndParent)) {
        // Remove must come before apply: removal acts on the current choice, and applying moves
        // that choice to the new name. Renaming "Fold" to "Booklet" drops Fold, then adds and
        // selects Booklet; the other way round Booklet would be dropped. An unchanged name is
        // removed and added again with the value it already has.
        removeCurrentProfile();
        applyProfileName();
      }
      break;
    }
    case DM::EVENT_DRIVER_UI_DFA_FINISHER_REMOVE_PROFILE: removeCurrentProfile(); break;
    case DM::EVENT_DRIVER_UI_UPDATE_DFA_FINISHER_PROFILE: writeProfilesToInstalledList(); break;
    default: break;
  }
}

// Without an event processor or feature services the result is false, which callers treat like a
// dialog that was not confirmed, so no option changes.
bool UIDFAFinisherProfileHandler::showProfileDialog(HWND hwndParent) {
  DataModelFeatureServices* po = DfaServices(m_pFeatureServices);
  if (m_pEventProcessor == nullptr || po == nullptr) return false;
  return m_pEventProcessor->displayDialog(kiDfaProfileDialog, po->GetFeatures(), hwndParent);
}

// Null until IntegrateSourceData has run.
ICapabilitiesIntegrator* UIDFAFinisherProfileHandler::capabilities() {
  if (m_pCapabilitiesIntegrator != nullptr) return m_pCapabilitiesIntegrator;
  return m_pSourceDataIntegratorInterfaces != nullptr ? &m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator()
                                                      : nullptr;
}

bool UIDFAFinisherProfileHandler::findOrCreateValue(DM::tagFeatureEnum eFeature, const CXString& krcsName, ValueId& roValue,
                                                    uint32_t* puiNewValues) {
  const FeatureId koFeature(eFeature);
  // Looking up first lets a known name reuse its value, and such a name does not count towards the
  // cap.
  if (ValueId::FindValueId(koFeature, krcsName, roValue)) return true;
  CXString csRefusal;
  // A null counter means no cap, as for single names. With a counter, 1000 creations pass and the
  // next new name is refused, while names that already have a value are still found after that.
  if (puiNewValues != nullptr && *puiNewValues >= kuiMaxNewProfilesPerCopy) {
    csRefusal = CXString(u"More new profile names than one copy may make.");
  } else {
    try {
      roValue = ValueId::CreateNewValue(koFeature, krcsName, DM::VAL_UNSPECIFIED);
      // Counted after creation, so a name refused by an exception uses up none of the allowance.
      if (puiNewValues != nullptr) ++*puiNewValues;
      return true;
    } catch (const ExceptionIndexOutOfBounds& kroRefusal) {
      csRefusal = kroRefusal.GetExceptionMesage();
    } catch (const ExceptionDuplicateDictionaryIndexEntry& kroRefusal) {
      csRefusal = kroRefusal.GetExceptionMesage();
    }
  }
  // Both kinds of refusal, cap and exception, end here with their reason; roValue must not be used
  // after false.
  X_UNREACHABLE(u"The finisher profile '%s' gets no value: %s This profile is left out.", krcsName.GetLpcwstr(),
                csRefusal.GetLpcwstr());
  return false;
}

void UIDFAFinisherProfileHandler::applyProfileName() {
  DataModelFeatureServices* po = DfaServices(m_pFeatureServices);
  ICapabilitiesIntegrator* poCaps = capabilities();
  if (po == nullptr || poCaps == nullptr) return;
  CXString csName;
  po->GetStringFeature(DfaSetting(DM::FEAT_PRIV_UI_PROFILE_NAME))
      .GetValue(csName, DM::E_ASSERT_IF_UNSUPPORTED);
  ValueId oProfile;
  if (!findOrCreateValue(DM::FEAT_PRIV_UI_FINISHING_CUSTOM, csName, oProfile, nullptr)) return;
  // The option is added before it is selected, so the value being set is one the feature offers.
  poCaps->AddOptionsCapability(DfaSetting(DM::FEAT_PRIV_UI_FINISHING_CUSTOM), {oProfile}, true);
  po->GetOptionFeature(DfaSetting(DM::FEAT_PRIV_UI_FINISHING_CUSTOM)).SetValue(oProfile, true, false);
}

void UIDFAFinisherProfileHandler::removeCurrentProfile() {
  DataModelFeatureServices* po = DfaServices(m_pFeatureServices);
  ICapabilitiesIntegrator* poCaps = capabilities();
  if (po == nullptr || poCaps == nullptr) return;
  const int32_t kiCurrent = DfaCurrent(*po, DM::FEAT_PRIV_UI_FINISHING_CUSTOM);
  // Covers an unsupported choice as well as one with nothing selected.
  if (kiCurrent == DM::VAL_UNSPECIFIED) return;
  poCaps->RemoveOptionsCapability(DfaSetting(DM::FEAT_PRIV_UI_FINISHING_CUSTOM),
                                  {ValueId(static_cast<DM::tagValueEnum>(kiCurrent))});
}

void UIDFAFinisherProfileHandler::writeProfilesToInstalledList() {
  DataModelFeatureServices* po = DfaServices(m_pFeatureServices);
  ICapabilitiesIntegrator* poCaps = capabilities();
  if (po == nullptr || poCaps == nullptr) return;
  // Rewriting the list must not start the opposite copy; the observation is
  // given back on every way out.
  struct Reregister {
    DataModelObserverInterfaces* p;
    IObserver& ro;
    ~Reregister() {
      if (p != nullptr)
        p->RegisterObserver(ro, SettingsInstanceId(DM::SETTINGS_CURRENT),
                            DfaSetting(DM::FEAT_INSTALLABLE_FINISHING_PROFILES),
                            DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    }
  } oGuard{m_poDataModelObserverInterfaces, *this};
  // The guard already exists at this point, so the observation is renewed even if this call
  // throws. With a null pointer both steps are skipped.
  if (m_poDataModelObserverInterfaces != nullptr)
    m_poDataModelObserverInterfaces->UnregisterObserver(
        *this, SettingsInstanceId(DM::SETTINGS_CURRENT),
        DfaSetting(DM::FEAT_INSTALLABLE_FINISHING_PROFILES), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  ListOfValuesRef oList = po->GetListOfValues(DfaSetting(DM::FEAT_INSTALLABLE_FINISHING_PROFILES));
  oList.DeleteAllItems();
  // The options belong to another feature than the list, so each one is carried over by name and
  // gets a value of the list's feature.
  std::vector<ValueId> vProfiles;
  poCaps->GetSupportedValues(DfaSetting(DM::FEAT_PRIV_UI_FINISHING_CUSTOM), vProfiles);
  uint32_t uiNew = 0;
  for (const ValueId& kro : vProfiles) {
    ValueId oInstalled;
    // A refused name is skipped and the rest still go in: from A, B and C with B refused, the list
    // holds A and C.
    if (!findOrCreateValue(DM::FEAT_INSTALLABLE_FINISHING_PROFILES, DfaName(kro), oInstalled, &uiNew))
      continue;
    oList.CreateOptionFeature().SetValue(oInstalled, true, false);
  }
}

void UIDFAFinisherProfileHandler::rebuildProfilesFromInstalledList() {
  DataModelFeatureServices* po = DfaServices(m_pFeatureServices);
  ICapabilitiesIntegrator* poCaps = capabilities();
  if (po == nullptr || poCaps == nullptr) return;
  const int32_t kiConnection = DfaCurrent(*po, DM::FEAT_DEVICE_CONNECTION);
  const SettingIdentifier koCustom = DfaSetting(DM::FEAT_PRIV_UI_FINISHING_CUSTOM);
  // Old options are dropped just when the device is connected and two-way communication is not
  // off; an unsupported communication feature counts as not off. With options A and B and a list
  // of B and C, a connected device leaves B and C, otherwise A stays beside them.
  if ((kiConnection == DM::VAL_DEVICE_CONNECTION_CONNECTED ||
       kiConnection == DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA) &&
      DfaCurrent(*po, DM::FEAT_DEVICE_BIDI_COMMUNICATION) != DM::VAL_DEVICE_BIDI_COMMUNICATION_OFF) {
    std::vector<ValueId> vOld;
    poCaps->GetSupportedValues(koCustom, vOld);
    if (!vOld.empty()) poCaps->RemoveOptionsCapability(koCustom, vOld);
  }
  const ListOfValuesRef koList =
      po->GetListOfValues(DfaSetting(DM::FEAT_INSTALLABLE_FINISHING_PROFILES));
  std::vector<ValueId> vFound;
  uint32_t uiNew = 0;
  for (unsigned int ui = 0; ui < koList.GetNumItems(); ++ui) {
    ValueId oProfile;
    if (findOrCreateValue(DM::FEAT_PRIV_UI_FINISHING_CUSTOM,
                          DfaName(koList.GetOptionFeature(ui).GetValue()), oProfile, &uiNew))
      vFound.push_back(oProfile);
  }
  // Without support and without names there is nothing to offer or select.
  if (!po->IsFeatureSupported(koCustom, true) && vFound.empty()) return;
  if (!vFound.empty()) poCaps->AddOptionsCapability(koCustom, vFound, true);
  // The last usable name of the list becomes the current choice: X, Y, Z selects Z. An empty
  // result selects the value with the empty name instead.
  ValueId oCurrent = vFound.empty() ? ValueId() : vFound.back();
  if (vFound.empty() &&
      !findOrCreateValue(DM::FEAT_PRIV_UI_FINISHING_CUSTOM, CXString(), oCurrent, nullptr))
    return;
  // Asked again because the check above also lets an unsupported choice through when names were
  // found.
  if (po->IsFeatureSupported(koCustom, true)) po->GetOptionFeature(koCustom).SetValue(oCurrent, true, false);
}
