/*
 * Turns changes in feature support, and changes to managed parents, into value-changed reports on
 * the settings they concern. Monitoring an instance first reports the supported features its tree
 * lacks, then registers for support changes. From then on a support change becomes reports for
 * added settings and revocations for removed ones, repeated over the items of lists of values.
 * Separately, bundles of feature-change notifications are reduced to parent lists, whose
 * participating members are gathered and reported once per instance. The list of monitored
 * instances links registration with change handling.
 */
#include "SupportedFeatureNotificationManager.h"

#include <map>

#include "Attribute.h"
#include "AttributeFilter.h"
#include "BasicExecutionContext.h"
#include "CapabilitiesManager.h"
#include "DataModelFeatureServices.h"
#include "DefaultSettings.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "IAttributeFilterCreator.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValuesItemId.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "SettingIdWithContextIndexChanger.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SharedFeatureIdSet.h"

namespace DM = DataModelIds;

// Keeps a reference, so the feature services must outlive this object.
SupportedFeatureNotificationManager::SupportedFeatureNotificationManager(DataModelFeatureServices& roFeatureServices)
    : m_roFeatureServices(roFeatureServices) {}

SupportedFeatureNotificationManager::~SupportedFeatureNotificationManager() = default;

namespace {

// The method name and line come from the caller, because __LINE__ in here would name this helper
// instead of the place that opened the context.
std::unique_ptr<BasicExecutionContext> MakeContext(ExecutionContextIdType eId, const char16_t* kpszMethod, DWORD dwLine,
                                                   const CXString& kcsMessage) {
  return std::make_unique<BasicExecutionContext>(eId, CXString(__FILE__), CXString(kpszMethod), dwLine, false,
                                                 kcsMessage);
}

}  // namespace

// Reduces a bundle to the managed parents it touches; a notification that is not a bundle is
// ignored. Parents are grouped by instance first and handled after the loop, so an instance with
// many notifications in the bundle gets one pass and one combined report.
void SupportedFeatureNotificationManager::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  std::map<SettingsInstanceId, SharedSettingIdSet> mapParents;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    // GetNext also moves the iterator on, as the loop header has no step, so it must be called
    // exactly once per round, before the first continue.
    const FeatureChangeNotification* pNotification = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    X_VERIFY(pNotification);
    if (pNotification == nullptr) continue;
    const SettingIdentifier& kroSettingIdWithContext = pNotification->GetSettingIdWithContext();
    X_VERIFY((kroSettingIdWithContext.IsFeatureIdentifier()),
             u"Only expecting to receive notifications for FeatureIdWithContext parents here. Received notification "
             u"for %s, instead.",
             kroSettingIdWithContext.GetDumpDisplayString());
    if (!kroSettingIdWithContext.IsFeatureIdentifier() || kroSettingIdWithContext.IsFeatJob()) continue;
    if (FeatureId::GetFeatureIdRef(kroSettingIdWithContext.GetLeafFeatureEnum()).GetParentTypeEnum() !=
        DM::E_MANAGED_CONTEXT_PARENT)
      continue;
    // A notification for an item stands for its whole list: L[2] is filed as L, since the members
    // of a list of values are later worked out for all its items together.
    OdqUniquePtr<ListOfValuesItemId> apItem;
    OdqSharedPtr<SettingIdentifier> shpoParent(
        new SettingIdentifier(kroSettingIdWithContext.GetWithoutLeafListOfValuesItemId(apItem)));
    shpoParent->EnsureParentListOfValuesHaveItemIds();
    mapParents[pNotification->GetSettingsInstanceId()].insert(shpoParent);
  }
  for (const auto& kroEntry : mapParents)
    ProcessNotificationsForNewlyCreatedOrSpecifiedManagedParents(kroEntry.first, kroEntry.second);
}

// Gathers the participating members of all given parents into one set and reports it at the end.
// Unsupported instances, a missing filter creator and a missing filter each end the pass without a
// report.
void SupportedFeatureNotificationManager::ProcessNotificationsForNewlyCreatedOrSpecifiedManagedParents(
    const SettingsInstanceId& kroInstance, const SharedSettingIdSet& kroParents) {
  Settings* poSettings = GetSpecifiedSettingsObject(kroInstance);
  if (poSettings == nullptr) return;
  ExecutionContextLifetime oContext(
      MakeContext(ECIE_IMPORT_SETTINGS_NOTIFY_SECOND_PASS,
                  u"SupportedFeatureNotificationManager::ProcessNotificationsForNewlyCreatedOrSpecifiedManagedParents",
                  static_cast<DWORD>(__LINE__), kroInstance.GetEnumDebugDisplayString()));
  SettingsContext& roContext = poSettings->GetSettingsContext();
  // Without a filter creator nothing can say which members take part.
  if (roContext.m_poAttributeFilterCreator == nullptr) return;
  const OdqUniquePtr<AttributeFilter> kapoFilter = roContext.m_poAttributeFilterCreator->CreateAttributeFilter(
      DM::FPE_ALL_FEATURES, roContext.m_eContextFilter, DM::IOEFE_INCLUSIVE);
  if (!kapoFilter) return;
  SetOfSettingIds oParticipating;
  for (const OdqSharedPtr<SettingIdentifier>& krshpoParent : kroParents) {
    // GetOrCreateAttributeValue may create the value and says so through this flag. Members are
    // gathered just for a parent that already stood in a specified list and is specified itself;
    // with fIdentify false the call below adds nothing to the set.
    bool fCreatedOrInUnspecifiedList = false;
    AttributeValue* kpoAttributeValue =
        poSettings->GetOrCreateAttributeValue(*krshpoParent, fCreatedOrInUnspecifiedList);
    if (kpoAttributeValue == nullptr) continue;
    const bool fIdentify = !fCreatedOrInUnspecifiedList && kpoAttributeValue->IsSpecified();
    X_VERIFY((kpoAttributeValue->IsList()), u"Expecting to retrieve a ListValue, not %s, for %s",
             kpoAttributeValue->GetDumpDisplayString(true), krshpoParent->GetDumpDisplayString());
    if (!kpoAttributeValue->IsList()) continue;
    bool fIsListOfValues = false;
    IdentifyParticipatingSupportedFeaturesInThisParent(*krshpoParent, fIdentify, kpoAttributeValue->GetListValue(),
                                                       *kapoFilter, oParticipating, fIsListOfValues);
  }
  // The set is moved into the report, which may empty it, so it must not be read afterwards.
  if (!oParticipating.IsEmpty() && roContext.AreNotificationsEnabled())
    roContext.ReportSettingsChanged(std::move(oParticipating), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
}

// Walks the instance's tree from the root with the job level as both context and list. The whole
// walk fills one set, so the settings are reported together and the tree is not being iterated
// while the report is made.
void SupportedFeatureNotificationManager::ReportMissingSupportedFeatures(const SettingsInstanceId& kroInstance) {
  Settings* poSettings = GetSpecifiedSettingsObject(kroInstance);
  if (poSettings == nullptr) return;
  const SettingIdentifier koJobLevel;
  const ListValue& kroRoot = poSettings->GetRootList();
  SetOfSettingIds oMissing;
  FindMissingSupportedFeaturesInThisList(*poSettings, koJobLevel, koJobLevel, kroRoot, !kroRoot.IsSpecified(),
                                         oMissing);
  SettingsContext& roContext = poSettings->GetSettingsContext();
  if (!oMissing.IsEmpty() && roContext.AreNotificationsEnabled())
    roContext.ReportSettingsChanged(std::move(oMissing), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
}

// Finds the features supported in kroList that its value does not contain. kroList is the list
// searched, while kroContext is the nearest context parent, under which the missing features are
// named: for list B inside context parent A, where B is no context parent itself, a missing C is
// inserted as A, C.
void SupportedFeatureNotificationManager::FindMissingSupportedFeaturesInThisList(
    const Settings& kroSettings, const SettingIdentifier& kroContext, const SettingIdentifier& kroList,
    const ListValue& kroValue, bool fUnspecified, SetOfSettingIds& rsetMissing) {
  // This must run before the comparison below, because it fills setExisting; on the way it also
  // recurses into child lists, which add their own findings to rsetMissing.
  FeatureNumberSet setExisting;
  CollectExistingFeaturesInThisListAndFindMissingSupportedFeaturesInChildren(kroSettings, kroContext, kroList, kroValue,
                                                                             fUnspecified, setExisting, rsetMissing);
  bool fTakenFromParent = false;
  bool fCopiedFromParent = false;
  const ListOfFeaturesSettingsReference koSupported =
      m_roFeatureServices.GetCapabilitiesRef().GetSupportedFeaturesCapability(kroList, fTakenFromParent,
                                                                              fCopiedFromParent, false, false);
  const SharedFeatureIdIndexedSets& kroSets = koSupported.GetAsSharedFeatureIdIndexedSets();
  // Comparing and storing feature enums drops duplicates across the supported sets: with A and B
  // existing and the sets {A, C} and {B, C}, setMissing holds C once.
  FeatureNumberSet setMissing;
  for (unsigned int uiSet = 0; uiSet < kroSets.GetNumSharedFeatureIdSets(); ++uiSet)
    for (const OdqSharedPtr<const FeatureId>& krshpoFeature : kroSets.GetSharedFeatureIdSetRef(uiSet).GetSetRef())
      if (setExisting.count(krshpoFeature->GetFeatureEnum()) == 0) setMissing.insert(krshpoFeature->GetFeatureEnum());
  // At job level a feature is named by itself, without a context in front, and the job feature
  // becomes the default identifier.
  const bool fJobLevel = kroContext.IsFeatJob() && kroContext.IsFeatureIdentifier();
  for (const DM::tagFeatureEnum eFeature : setMissing) {
    if (!fJobLevel)
      rsetMissing.InsertSetting(SettingIdentifier(kroContext, FeatureId(eFeature)));
    else if (eFeature == DM::FEAT_JOB)
      rsetMissing.InsertSetting(SettingIdentifier());
    else
      rsetMissing.InsertSetting(SettingIdentifier(eFeature));
  }
}

// Calls itself for a list of values, and FindMissingSupportedFeaturesInThisList for a list of
// attributes. A list of values has no supported features of its own to compare, so it shares the
// caller's rsetExisting; a list of attributes starts a new set, so a feature present in one item
// does not hide its absence from another.
void SupportedFeatureNotificationManager::CollectExistingFeaturesInThisListAndFindMissingSupportedFeaturesInChildren(
    const Settings& kroSettings, const SettingIdentifier& kroContext, const SettingIdentifier& kroList,
    const ListValue& kroValue, bool fUnspecified, FeatureNumberSet& rsetExisting, SetOfSettingIds& rsetMissing) {
  for (OdqUniquePtr<ListValueIterator> apIt = kroValue.GetIterator(); kroValue.IsValid(*apIt);
       kroValue.Increment(*apIt)) {
    const Attribute& kroAttribute = kroValue.GetAttribute(*apIt);
    const AttributeId& kraid = kroAttribute.GetAttributeId();
    const bool fIsFeature = kraid.GetAttributeIdType() == AttributeId::AIDTE_FEATURE;
    const FeatureId* kpoFeature = fIsFeature ? &static_cast<const FeatureId&>(kraid) : nullptr;
    // Skipped before both the descent and the insert below, so such a feature neither counts as
    // existing here nor has its children searched.
    if (kpoFeature != nullptr && kpoFeature->IsQtsyContextFeature()) continue;
    const AttributeValue& kroAttributeValue = kroAttribute.GetAttributeValue();
    if (kroAttributeValue.IsList()) {
      const SettingIdentifier oSettingIdWithContext = kroSettings.GetUpdatedContextForAttribute(kroList, kraid, false);
      X_VERIFY((oSettingIdWithContext.IsFeatureIdentifier()),
               u"The updated SettingIdWithContext for %s in the context of %s is NOT a FeatureIdWithContext! It's %s. "
               u"Tell Selvo about this one, please!",
               kraid.GetDumpDisplayString(true), kroList.GetDumpDisplayString(),
               oSettingIdWithContext.GetDumpDisplayString());
      if (oSettingIdWithContext.IsFeatureIdentifier()) {
        // Being unspecified is inherited: once a list above is unspecified, the lists below it are
        // treated so too, whatever their own state.
        const bool fListUnspecified = fUnspecified || !kroAttributeValue.IsSpecified();
        const ListValue& kroChildList = kroAttributeValue.GetListValue();
        if (kroAttributeValue.GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES) {
          const bool fContextParent =
              !oSettingIdWithContext.IsFeatJob() &&
              FeatureId::GetFeatureIdRef(oSettingIdWithContext.GetLeafFeatureEnum()).IsContextParentFeature();
          // An unspecified context parent is not searched, so its absent members are not reported.
          // Other lists of attributes are searched even when unspecified, and their findings go
          // under the context passed down.
          if (!fListUnspecified || !fContextParent)
            FindMissingSupportedFeaturesInThisList(kroSettings, fContextParent ? oSettingIdWithContext : kroContext,
                                                   oSettingIdWithContext, kroChildList, fListUnspecified, rsetMissing);
        } else {
          CollectExistingFeaturesInThisListAndFindMissingSupportedFeaturesInChildren(
              kroSettings, kroContext, oSettingIdWithContext, kroChildList, fListUnspecified, rsetExisting,
              rsetMissing);
        }
      }
    }
    // Reached for plain values and lists alike, and whether or not the value is specified: being
    // present in the list is enough to count as existing.
    if (kpoFeature != nullptr) rsetExisting.insert(kpoFeature->GetFeatureEnum());
  }
}

// Maps an instance to its settings object. The current settings and the active default settings
// are known; any other instance gives null, which callers must check.
Settings* SupportedFeatureNotificationManager::GetSpecifiedSettingsObject(const SettingsInstanceId& kroInstance) {
  switch (kroInstance.GetSettingsEnum()) {
    case DM::SETTINGS_CURRENT:
      return &m_roFeatureServices.GetCurrentSettingsRef();
    case DM::SETTINGS_DEFAULT:
      return &m_roFeatureServices.GetDefaultSettingsRef().GetSettings(DefaultSettings::DEFAULT_SETTINGS_ACTIVE);
    default:
      X_UNREACHABLE(u"Specified SettingsInstanceId, %s, is not supported by this method!",
                    kroInstance.GetEnumDebugDisplayString());
      return nullptr;
  }
}

// Starts monitoring an instance; a second call for the same one returns at once, so its missing
// features are not reported again. An instance without a settings object is not remembered.
void SupportedFeatureNotificationManager::MonitorInstance(const SettingsInstanceId& kroInstance) {
  for (const SettingsInstanceId& kroKnown : m_vMonitoredInstances)
    if (kroKnown == kroInstance) return;
  Settings* poSettings = GetSpecifiedSettingsObject(kroInstance);
  if (poSettings == nullptr) return;
  ExecutionContextLifetime oContext(MakeContext(kroInstance.GetSettingsEnum() == DM::SETTINGS_DEFAULT
                                                    ? ECIE_ENABLE_SUPPORTED_FEATURE_NOTIFICATIONS_FOR_DEFAULT_SETTINGS
                                                    : ECIE_ENABLE_ALL_SUPPORTED_FEATURE_NOTIFICATION_INFRASTRUCTURE,
                                                u"SupportedFeatureNotificationManager::MonitorInstance",
                                                static_cast<DWORD>(__LINE__), kroInstance.GetEnumDebugDisplayString()));
  ReportMissingSupportedFeatures(kroInstance);
  m_roFeatureServices.GetCapabilitiesRef().SupportedFeatureNotificationManagerWantsToKnowAboutFeatureSupportChanges(
      this);
  // The instance joins the list after its initial report. The capabilities manager and the
  // settings context both receive the address of this object, so it must stay alive for as long as
  // they use it.
  m_vMonitoredInstances.push_back(kroInstance);
  poSettings->GetSettingsContext().m_poSupportedFeatureNotificationManager = this;
}

// Applies one support change to each monitored instance whose notifications are enabled. Outside
// the job level, an instance where the parent is unspecified is passed over.
void SupportedFeatureNotificationManager::SupportedFeaturesHaveChanged(const SettingIdentifier& kroParent,
                                                                       const SetOfSettingIds& kroAdded,
                                                                       const SetOfSettingIds& kroRemoved) {
  ExecutionContextLifetime oContext(MakeContext(ECIE_FEATURE_VALUE_CHANGES_DUE_TO_SUPPORTED_FEATURE_CHANGES,
                                                u"SupportedFeatureNotificationManager::SupportedFeaturesHaveChanged",
                                                static_cast<DWORD>(__LINE__), kroParent.GetDumpDisplayString()));
  if (m_vMonitoredInstances.empty()) {
    X_UNREACHABLE(u"Not expecting this method to be called unless we're monitoring at least one SettingsInstanceId!");
    return;
  }
  const bool fJobLevel = kroParent == SettingIdentifier::GetConstantFeatureIdWithContext(DM::FEAT_JOB);
  for (const SettingsInstanceId& kroInstance : m_vMonitoredInstances) {
    Settings* poSettings = GetSpecifiedSettingsObject(kroInstance);
    if (poSettings == nullptr || !poSettings->GetSettingsContext().AreNotificationsEnabled()) continue;
    if (!fJobLevel && !poSettings->IsSpecified(kroParent)) continue;
    // Without list levels the sets apply as they are. This case must not reach the recursive
    // method, whose end test uiLevel + 1 == uiLevels can never hold for 0 levels.
    const unsigned int kuiLevels = kroParent.GetNumberOfListOfValuesOfListOfAttributes();
    if (kuiLevels == 0) {
      ReportAndRevoke(*poSettings, kroAdded, kroRemoved);
      continue;
    }
    // Fresh copies for each instance, because the item loop rewrites the indexes in place: after a
    // list of three items they stand at index 2, which would be a wrong start for the next
    // instance.
    SetOfSettingIds oAdded(kroAdded);
    SetOfSettingIds oRemoved(kroRemoved);
    oAdded.EnsureParentListOfValuesHaveItemIds();
    oRemoved.EnsureParentListOfValuesHaveItemIds();
    ReportSupportedFeatureChangesForEachItem(kroParent, *poSettings, kuiLevels, 0, oAdded, oRemoved);
  }
}

// Handles one list level per call: the loop sets this level's index in both sets, then either goes
// one level deeper or, at the last level, reports. uiLevels must be greater than uiLevel. A list
// without items leads to no report at all.
void SupportedFeatureNotificationManager::ReportSupportedFeatureChangesForEachItem(
    const SettingIdentifier& kroParent, Settings& roSettings, unsigned int uiLevels, unsigned int uiLevel,
    SetOfSettingIds& roAdded, SetOfSettingIds& roRemoved) {
  OdqSharedPtr<SettingIdentifier> shpoList(new SettingIdentifier());
  SettingIdentifier oRest;
  OdqUniquePtr<ListOfValuesItemId> apoItem;
  kroParent.SplitAtListOfValuesOfListOfAttributes(uiLevel, *shpoList, oRest, apoItem);
  const unsigned int kuiItems = roSettings.GetNumberOfChildren(*shpoList);
  for (unsigned int uiItem = 0; uiItem < kuiItems; ++uiItem) {
    // Both sets are shared by reference between the levels, so a deeper level finds the index its
    // previous run ended on and must write 0 again. At level 0 the first item relies on the sets
    // arriving with the first item's index.
    if (uiItem != 0 || uiLevel != 0) {
      const SettingIdWithContextIndexChanger koChanger(shpoList, uiItem, false);
      Renumber(roAdded, koChanger);
      Renumber(roRemoved, koChanger);
    }
    if (uiLevel + 1 == uiLevels)
      ReportAndRevoke(roSettings, roAdded, roRemoved);
    else
      ReportSupportedFeatureChangesForEachItem(kroParent, roSettings, uiLevels, uiLevel + 1, roAdded, roRemoved);
  }
}

// Changed identifiers are gathered in a second set and merged in after the traversal, so that the
// set is not inserted into while it is being walked.
void SupportedFeatureNotificationManager::Renumber(SetOfSettingIds& roSettings,
                                                   const SettingIdWithContextIndexChanger& kroChanger) {
  SetOfSettingIds oChanged;
  roSettings.ForEach(kroChanger, oChanged);
  roSettings.InsertSettings(std::move(oChanged));
}

// Passing const sets selects the copying overload of ReportSettingsChanged; the other one may
// empty its argument, and the callers reuse the sets for the next item. The revocation comes
// second, so for a setting in both sets it also withdraws the report just made while that is
// pending.
void SupportedFeatureNotificationManager::ReportAndRevoke(Settings& roSettings, const SetOfSettingIds& kroAdded,
                                                          const SetOfSettingIds& kroRemoved) {
  SettingsNotificationManager& roNotifications = roSettings.GetSettingsContext();
  if (!kroAdded.IsEmpty())
    roNotifications.ReportSettingsChanged(kroAdded, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  if (!kroRemoved.IsEmpty())
    roNotifications.RevokeNotificationsForSettings(kroRemoved, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
}

// Adds to rsetParticipating the supported members of one parent that the filter lets through.
// rfIsListOfValues is set before the first return, so it is valid even when nothing is identified.
void SupportedFeatureNotificationManager::IdentifyParticipatingSupportedFeaturesInThisParent(
    const SettingIdentifier& kroParent, bool fIdentify, const ListValue& kroValue, const AttributeFilter& kroFilter,
    SetOfSettingIds& rsetParticipating, bool& rfIsListOfValues) {
  rfIsListOfValues = kroValue.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES;
  if (!fIdentify) return;
  X_VERIFY((kroParent.IsFeatureIdentifier()));
  if (!kroParent.IsFeatureIdentifier()) return;
  // The job level answers as kvnd-job, a context parent: its members are the
  // top-level settings, which an import into the current or default
  // settings would otherwise never report.
  if (!FeatureId::GetFeatureIdRef(kroParent.GetLeafFeatureEnum()).IsContextParentFeature()) return;
  SettingIdentifier oParent(kroParent);
  oParent.EnsureParentListOfValuesHaveItemIds();
  CapabilitiesManager& roCapabilities = m_roFeatureServices.GetCapabilitiesRef();
  if (!roCapabilities.IsSupported(oParent, true, true)) return;
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoSupported = roCapabilities.GetSupportedFeatures(oParent, true);
  SetOfSettingIds oCollected;
  // For a list of values, oCollected is built as a pattern for item 0, holding the item itself and
  // its members. The item is inserted before the supported features are looked at, so it is there
  // even if kshpoSupported is null.
  if (rfIsListOfValues) {
    X_ASSERT((!kroParent.IsLeafAListOfValuesItemId()));
    oParent.PushListOfValuesItemId(0u);
    oCollected.InsertSetting(oParent);
  }
  for (unsigned int uiSet = 0; kshpoSupported && uiSet < kshpoSupported->GetNumSharedFeatureIdSets(); ++uiSet) {
    for (const OdqSharedPtr<const FeatureId>& krshpoFeature :
         kshpoSupported->GetSharedFeatureIdSetRef(uiSet).GetSetRef()) {
      SettingIdentifier oChild(oParent, *krshpoFeature);
      // The filter is asked about the item 0 identifier, and its answer then holds for all items
      // of the list.
      if (kroFilter.IsNoFiltering() ||
          kroFilter.MayParticipateInImport(oChild, krshpoFeature->GetParentTypeEnum() == DataModelIds::E_NOT_A_PARENT))
        oCollected.InsertSetting(std::move(oChild));
    }
  }
  if (!rfIsListOfValues) {
    rsetParticipating.InsertSettings(oCollected);
    return;
  }
  // Repeats the pattern for each item: three items and the members A and B give L[0], L[0] A, L[0]
  // B and the same for 1 and 2, nine identifiers. An empty list adds nothing, and the pattern is
  // dropped.
  const unsigned int kuiItems = kroValue.GetSize();
  for (unsigned int uiItem = 0; uiItem < kuiItems; ++uiItem) {
    if (uiItem != 0) {
      // Only the index set above changes: the rightmost of each identifier.
      const SettingIdWithContextIndexChanger koChanger(OdqSharedPtr<SettingIdentifier>(), uiItem, false);
      // Renumbering works on a copy, so that each item starts from the untouched item 0 pattern.
      SetOfSettingIds oItem(oCollected);
      Renumber(oItem, koChanger);
      rsetParticipating.InsertSettings(oItem);
    } else {
      rsetParticipating.InsertSettings(oCollected);
    }
  }
}
