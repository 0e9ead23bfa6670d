#include "FeatureContextTracker.h"

#include <iterator>

#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeRegisterOperator.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "SettingsInstanceId.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

FeatureContextTracker::FeatureContextTracker(FeatureChangeObserverManager& roFeatureChanges)
    : m_roFeatureChanges(roFeatureChanges) {}

FeatureContextTracker::~FeatureContextTracker() = default;

namespace {

void Register(FeatureChangeObserverManager& roManager, IObserver& roObserver, DM::SettingsEnum eInstance,
              SettingIdentifier oSetting, DM::FeatureChangeEnum eChange, unsigned int uiPriority) {
  FeatureChangeRegisterOperator oOperator(roManager);
  roManager.RegistrationOperation(oOperator, roObserver, SettingsInstanceId(eInstance), std::move(oSetting),
                                  FeatureChangeId(eChange), uiPriority);
}

}  // namespace

void FeatureContextTracker::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  RegisterForSupportedFeaturesChanges();
}

void FeatureContextTracker::RegisterForSupportedFeaturesChanges() {
  Register(m_roFeatureChanges, *this, DM::SETTINGS_CAPABILITIES, SettingIdentifier(FeatureId(DM::FEAT_ANY)),
           DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void FeatureContextTracker::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void FeatureContextTracker::UseCapabilitiesIntegrator(ICapabilitiesIntegrator& roCapabilitiesIntegrator) {
  m_pCapabilitiesIntegrator = &roCapabilitiesIntegrator;
}

void FeatureContextTracker::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

bool FeatureContextTracker::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

CXString FeatureContextTracker::GetDumpDisplayString(bool) { return CXString(u"FeatureContextTracker"); }

void FeatureContextTracker::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const FeatureChangeNotification* kpoNotification = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    X_VERIFY(kpoNotification);
    if (kpoNotification == nullptr) continue;
    switch (kpoNotification->GetSettingsInstanceId().GetSettingsEnum()) {
      case DM::SETTINGS_CAPABILITIES:
        if (kpoNotification->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED)
          ProcessSupportedFeaturesChange(kpoNotification->GetSettingIdWithContext());
        break;
      case DM::SETTINGS_CURRENT:
        ExpandListContexts(kpoNotification->GetSettingIdWithContext());
        break;
      default:
        break;
    }
  }
}

void FeatureContextTracker::ProcessSupportedFeaturesChange(const SettingIdentifier& kroSetting) {
  // The nearest enclosing context; the job root ends the walk.
  SettingIdentifier oContext(kroSetting);
  while (!oContext.IsFeatJob() && !FeatureId(oContext.GetLeafFeatureEnum()).IsContextParentFeature())
    oContext = oContext.GetContextCopy();

  bool fExpand = false;
  SharedContext shpoContext(new SettingIdentifier(oContext));
  AllContextsMap::iterator itContext = m_oAllContexts.find(shpoContext);
  if (itContext == m_oAllContexts.end()) {
    if (oContext.IsLeafListOfValuesParentSetting()) {
      // A list of collections is known without item index; its concrete
      // contexts follow its item count in the current settings.
      if (oContext.IsLeafAListOfValuesItemId()) {
        OdqUniquePtr<ListOfValuesItemId> apItem;
        shpoContext = SharedContext(new SettingIdentifier(oContext.GetWithoutLeafListOfValuesItemId(apItem)));
      }
      Register(m_roFeatureChanges, *this, DM::SETTINGS_CURRENT, SettingIdentifier(*shpoContext),
               DM::FEAT_CHANGE_VALUE_CHANGED, DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
      itContext = m_oAllContexts.emplace(shpoContext, std::set<SettingIdentifier>()).first;
      fExpand = true;
    } else {
      itContext = m_oAllContexts.emplace(shpoContext, std::set<SettingIdentifier>{oContext}).first;
    }
  }

  const SharedContext& krshpoKey = itContext->first;
  if (m_pCapabilitiesIntegrator != nullptr && !m_oTrackedFeatures.empty()) {
    const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoSupported =
        m_pCapabilitiesIntegrator->GetSupportedFeatures(*krshpoKey, true);
    for (auto& roTracked : m_oTrackedFeatures) {
      if (kshpoSupported && kshpoSupported->IsFeatureIdInAnySet(roTracked.first))
        roTracked.second.insert(krshpoKey);
      else
        roTracked.second.erase(krshpoKey);
    }
  }
  if (fExpand) ExpandListContexts(*krshpoKey);
}

FeatureContextTracker::TrackedFeaturesMap::iterator FeatureContextTracker::StartTrackingFeature(
    const FeatureId& kroFeature) {
  std::pair<TrackedFeaturesMap::iterator, bool> oTrackedFeaturesIterPair =
      m_oTrackedFeatures.emplace(kroFeature, SharedContextSet());
  X_ASSERT(oTrackedFeaturesIterPair.first != m_oTrackedFeatures.end(),
           u"Expected oTrackedFeaturesIter to be a valid iterator here. Please contact Dorrin");
  if (m_pCapabilitiesIntegrator == nullptr) return oTrackedFeaturesIterPair.first;
  for (const auto& kroContext : m_oAllContexts) {
    if (kroContext.first->Contains(kroFeature)) continue;
    if (m_pCapabilitiesIntegrator->IsSupported(*kroContext.first, kroFeature, true, true))
      oTrackedFeaturesIterPair.first->second.insert(kroContext.first);
  }
  return oTrackedFeaturesIterPair.first;
}

void FeatureContextTracker::GetAllContextsForFeature(const FeatureId& kroFeature,
                                                     std::vector<SettingIdentifier>& rvContexts) {
  rvContexts.clear();
  if (kroFeature.GetFeatureEnum() != DM::FEAT_ANY) {
    GetContextHelper(kroFeature, rvContexts, true);
    return;
  }
  for (const auto& kroContext : m_oAllContexts)
    rvContexts.insert(rvContexts.end(), kroContext.second.begin(), kroContext.second.end());
}

void FeatureContextTracker::GetContextHelper(const FeatureId& kroFeature, std::vector<SettingIdentifier>& rvContexts,
                                             bool fExpand) {
  TrackedFeaturesMap::iterator oTrackedFeaturesIter = m_oTrackedFeatures.find(kroFeature);
  if (oTrackedFeaturesIter == m_oTrackedFeatures.end()) oTrackedFeaturesIter = StartTrackingFeature(kroFeature);
  X_VERIFY(oTrackedFeaturesIter != m_oTrackedFeatures.end(),
           u"The iterator into the Tracked Features map (oTrackedFeaturesIter) should be valid here, but "
           u"it's not. "
           u"Please contact Dorrin.");
  if (oTrackedFeaturesIter == m_oTrackedFeatures.end()) return;
  for (const SharedContext& krshpoContext : oTrackedFeaturesIter->second) {
    if (!fExpand) {
      rvContexts.push_back(krshpoContext->GetCopyWithZeroedListOfValueItemIds());
      continue;
    }
    AllContextsMap::const_iterator oAllContextsIterator = m_oAllContexts.find(krshpoContext);
    X_VERIFY(
        oAllContextsIterator != m_oAllContexts.end(),
        u"The iterator into the All Contexts map (oAllContextsIterator) should be valid here, but it's not. "
        u"Please contact Dorrin.");
    if (oAllContextsIterator == m_oAllContexts.end()) continue;
    rvContexts.insert(rvContexts.end(), oAllContextsIterator->second.begin(), oAllContextsIterator->second.end());
  }
}

void FeatureContextTracker::ExpandListContexts(const SettingIdentifier& kroListSetting) {
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  const SharedContext kshpoKey(new SettingIdentifier(kroListSetting.GetCopyWithZeroedListOfValueItemIds()));
  AllContextsMap::iterator oSupportedContextIter = m_oAllContexts.find(kshpoKey);
  X_VERIFY(
      oSupportedContextIter != m_oAllContexts.end(),
      u"Couldn't find the supported context in FeatureContextTracker that matches the one that arrived in a "
      u"notification - %s. Please let Dorrin know about this problem.",
      kroListSetting.GetDumpDisplayString());
  if (oSupportedContextIter == m_oAllContexts.end()) return;
  for (; oSupportedContextIter != m_oAllContexts.end() && oSupportedContextIter->first->StartsWith(*kshpoKey);
       ++oSupportedContextIter) {
    const SettingIdentifier& kroContext = *oSupportedContextIter->first;
    // Only one level of lists is followed.
    if (kroContext.GetNumberOfListOfValuesOfListOfAttributes() > 1) continue;
    SettingIdentifier oList;
    SettingIdentifier oRest;
    OdqUniquePtr<ListOfValuesItemId> apItem;
    kroContext.SplitAtListOfValuesOfListOfAttributes(0, oList, oRest, apItem);
    const unsigned int uiItems = poFeatureServices->GetListOfValues(oList).GetNumItems();
    std::set<SettingIdentifier>& rsetConcrete = oSupportedContextIter->second;
    const size_t kuiHave = rsetConcrete.size();
    for (size_t i = kuiHave; i < uiItems; ++i) {
      SettingIdentifier oConcrete(oList);
      oConcrete.PushListOfValuesItemId(static_cast<unsigned int>(i));
      oConcrete.PushFullContext(oRest);
      rsetConcrete.insert(std::move(oConcrete));
    }
    if (uiItems < kuiHave) rsetConcrete.erase(std::next(rsetConcrete.begin(), uiItems), rsetConcrete.end());
  }
}
