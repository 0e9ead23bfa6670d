/*
 * Turns the device's XML document of context-based restrictions into constraints for the engine
 * and into the texts that explain them to the user. An import reads the document into a copy of
 * the settings, derives the clock difference between document and computer, builds a list of
 * instances from the settings and lets each instance add its constraint. The engine later hands
 * instances back as message requests, which GenerateMessage describes; the UI report describes the
 * whole current list with the same section builders. The creation time is set by a notification in
 * the middle of the read, so the clock difference can only be worked out afterwards.
 */
#include "CbrServices.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "AttributeFilter.h"
#include "BasicExecutionContext.h"
#include "ByteBuffer.h"
#include "CbrConstraintServices.h"
#include "CbrContext.h"
#include "CbrDataSource.h"
#include "CbrInstance.h"
#include "CbrList.h"
#include "CbrRestrictionList.h"
#include "CbrTranslator.h"
#include "DataModelIds.h"
#include "DriverVersionAttributes.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureId.h"
#include "IAttributeFilterCreator.h"
#include "IConstraintsIntegratorMkII.h"
#include "JobCreationTimes.h"
#include "JtkfParseException.h"
#include "OrdanAssert.h"
#include "ProductStringLoader.h"
#include "RestrictedValues.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsInstanceId.h"
#include "TranslatorUpgradeServices.h"
#include "UtcTime.h"
#include "ValueId.h"
#include "XDateTime.h"

namespace DM = DataModelIds;

namespace {

// Texts of the descriptions.
constexpr UINT kuiRestrictedValuesHeading = 2959;
constexpr UINT kuiPublicText = 4173;
constexpr UINT kuiPrivateText = 564;
constexpr UINT kuiTimesHeading = 3878;
constexpr UINT kuiRestrictedApplicationsHeading = 2842;
constexpr UINT kuiExceptedApplicationsHeading = 1721;

// The values in ascending number, without duplicates and "unspecified".
std::set<ValueId> DistinctSpecifiedValues(const std::vector<ValueId>& krvValues) {
  // The set sorts and removes repeats, so callers may pass values gathered from several instances
  // in whatever order; erasing "unspecified" does nothing when it is absent.
  std::set<ValueId> setValues(krvValues.begin(), krvValues.end());
  setValues.erase(ValueId(DM::VAL_UNSPECIFIED));
  return setValues;
}

// The separator depends on the list already having text: "A" then "B" gives "A, B". The value and
// time sections skip empty texts before calling, so they leave no dangling comma.
void AppendListItem(CXString& rcsList, const CXString& krcsItem) {
  if (!rcsList.IsEmpty()) rcsList += u", ";
  rcsList += krcsItem;
}

// A description section: its heading, a space and its list.
CXString Headed(ProductStringLoader& roLoader, UINT uiHeading, const CXString& krcsList) {
  // The heading is written even when the list is empty, so the time and application sections test
  // for an empty result first and return no text at all.
  CXString csResult = roLoader.LoadStringW(uiHeading);
  csResult += u" ";
  csResult += krcsList;
  return csResult;
}

// The dictionary keyword; the file name for an application made at run time.
CXString ValueKeyword(const ValueId& kroValue) {
  if (!ValueId::DoesValueIdExist(kroValue.GetValueEnum())) return kroValue.GetDumpDisplayString(false);
  return kroValue.GetValueName();
}

}  // namespace

// The settings report to the feature change manager, so the manager has to exist before
// CreateCbrSpecificSettings runs. The check time is taken once here and passed to the population
// of the list on each import. The creation time starts as a fresh UtcTime and stands until an
// imported document supplies its own.
CbrServices::CbrServices(CbrDataSource& roCbrDataSource,
                         SourceDataIntegratorInterfaces& roSourceDataIntegratorInterfaces,
                         IConstraintsIntegratorMkII& roConstraintsIntegrator,
                         EventObserverManager& roEventObserverManager,
                         IAttributeFilterCreator& roAttributeFilterCreator, const FeaturePolicies& kroFeaturePolicies,
                         DataModelObserverInterfaces& roDataModelObserverInterfaces,
                         TranslatorUpgradeServices& roTranslatorUpgradeServices,
                         ProductStringLoader& roProductStringLoader)
    : IConstraintMsgGenerator(CBR_MESSAGE),
      m_roCbrDataSource(roCbrDataSource),
      m_roSourceDataIntegratorInterfaces(roSourceDataIntegratorInterfaces),
      m_roConstraintsIntegrator(roConstraintsIntegrator),
      m_roEventObserverManager(roEventObserverManager),
      m_roAttributeFilterCreator(roAttributeFilterCreator),
      m_kroFeaturePolicies(kroFeaturePolicies),
      m_roDataModelObserverInterfaces(roDataModelObserverInterfaces),
      m_roTranslatorUpgradeServices(roTranslatorUpgradeServices),
      m_roProductStringLoader(roProductStringLoader),
      m_apoFeatureChangeObserverManager(
          std::make_unique<FeatureChangeObserverManager>(CXString(u"CbrFeatureChangeObserverManager"), true)),
      m_tmCheckTime(XDateTime::GetTickCount()),
      m_apoDeviceCreationTime(std::make_unique<UtcTime>()),
      m_apoCbrSettings(CreateCbrSpecificSettings(*m_apoFeatureChangeObserverManager, m_roEventObserverManager)),
      m_apoCbrList(std::make_unique<CbrList>(m_roSourceDataIntegratorInterfaces)) {}

// The settings, creation time and list are deep copies, while the services behind the references
// are shared. The copy gets an observer manager of its own and no constraint services, so it is
// not registered with the engine until GetCbrConstraintServices is first called on it.
CbrServices::CbrServices(const CbrServices& kroOther)
    : IConstraintMsgGenerator(CBR_MESSAGE),
      IObserver(),
      m_roCbrDataSource(kroOther.m_roCbrDataSource),
      m_roSourceDataIntegratorInterfaces(kroOther.m_roSourceDataIntegratorInterfaces),
      m_roConstraintsIntegrator(kroOther.m_roConstraintsIntegrator),
      m_roEventObserverManager(kroOther.m_roEventObserverManager),
      m_roAttributeFilterCreator(kroOther.m_roAttributeFilterCreator),
      m_kroFeaturePolicies(kroOther.m_kroFeaturePolicies),
      m_roDataModelObserverInterfaces(kroOther.m_roDataModelObserverInterfaces),
      m_roTranslatorUpgradeServices(kroOther.m_roTranslatorUpgradeServices),
      m_roProductStringLoader(kroOther.m_roProductStringLoader),
      m_apoFeatureChangeObserverManager(
          std::make_unique<FeatureChangeObserverManager>(CXString(u"CbrFeatureChangeObserverManager"), true)),
      m_tmCheckTime(kroOther.m_tmCheckTime),
      m_apoDeviceCreationTime(std::make_unique<UtcTime>(*kroOther.m_apoDeviceCreationTime)),
      m_apoCbrSettings(std::make_unique<Settings>(*kroOther.m_apoCbrSettings)),
      m_apoCbrList(std::make_unique<CbrList>(*kroOther.m_apoCbrList)) {}

// Takes over only the settings and the list; the references cannot be reseated. The previous list
// goes through ReplaceCbrList rather than being overwritten, because the engine may still hold
// constraints that point into it. No constraints are added for the new list here; that step
// belongs to the import.
CbrServices& CbrServices::operator=(const CbrServices& kroRightHandSide) {
  if (this == &kroRightHandSide) return *this;
  X_ASSERT(0 != kroRightHandSide.m_apoCbrSettings.get());
  if (kroRightHandSide.m_apoCbrSettings == nullptr) return *this;
  m_apoCbrConstraintServices.reset();
  m_apoCbrSettings = std::make_unique<Settings>(*kroRightHandSide.m_apoCbrSettings);
  ReplaceCbrList(std::make_unique<CbrList>(*kroRightHandSide.m_apoCbrList));
  return *this;
}

// The lists go first (the engine may still hold constraints that point into
// them, but no longer asks), then the settings before the observer manager
// they report to.
CbrServices::~CbrServices() {
  m_apoCbrList.reset();
  m_vapoConstrainedCbrLists.clear();
  m_apoCbrConstraintServices.reset();
  m_apoCbrSettings.reset();
  m_apoFeatureChangeObserverManager.reset();
}

// Runs inside the constructor's initialiser list, on an object that is only partly built, so it
// may use only members initialised before the settings. The two managers come in as parameters for
// that reason.
std::unique_ptr<Settings> CbrServices::CreateCbrSpecificSettings(FeatureChangeObserverManager& roFeatureChanges,
                                                                 EventObserverManager& roEvents) const {
  // As the model's current settings are made, in an instance of their own.
  return std::make_unique<Settings>(
      SettingsContext(SettingsInstanceId(DM::SETTINGS_CBRS), roFeatureChanges, roEvents, &m_roTranslatorUpgradeServices,
                      false, false, &m_roAttributeFilterCreator, nullptr, nullptr, &m_kroFeaturePolicies, true,
                      DM::IOECONTEXT_INCLUSIVE, IDefaultSettings::DEFAULT_SETTINGS_ACTIVE));
}

// The translator writes into the destination it is given, so the destination must outlive it. The
// import passes its temporary copy, never the current settings.
std::unique_ptr<CbrTranslator> CbrServices::CreateCbrTranslator(Settings& roDestination) const {
  return std::make_unique<CbrTranslator>(m_roAttributeFilterCreator.CreateAttributeFilter(
                                             DM::FPE_CBR_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE),
                                         m_roAttributeFilterCreator, m_kroFeaturePolicies,
                                         m_roTranslatorUpgradeServices, roDestination);
}

void CbrServices::ImportCbrXmlData(const ByteBuffer& kroCbrXmlData) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_NOT_SPECIFIED, CXString(__FILE__), CXString(u"CbrServices::ImportCbrXmlData"), static_cast<DWORD>(__LINE__),
      false, CXString(u"CbrServices::ImportCbrXmlData")));
  X_ASSERT(0 != m_apoCbrSettings.get());
  if (m_apoCbrSettings == nullptr) return;
  // The document is read into a copy that replaces the settings only once
  // it was read to its end: an unparsable one changes nothing.
  std::unique_ptr<Settings> apoImported = std::make_unique<Settings>(*m_apoCbrSettings);
  std::unique_ptr<CbrTranslator> apoTranslator = CreateCbrTranslator(*apoImported);
  // ProcessNotification overwrites the creation time while the document is being read. The earlier
  // value is kept so that a failed read can put it back along with the unchanged settings.
  const UtcTime koCreationTimeBefore = *m_apoDeviceCreationTime;
  const SettingsInstanceId koCbrs(DM::SETTINGS_CBRS);
  const SettingIdentifier koRestrictions(DM::FEAT_CONTEXT_BASED_RESTRICTIONS);
  // The observer has to be registered before the read starts, since the notification that delivers
  // the document's creation time comes during it. Unregistering must name the same instance,
  // setting and priority.
  m_roTranslatorUpgradeServices.RegisterUpgradeObserver(*this, koCbrs, koRestrictions,
                                                        DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  bool fRead = true;
  try {
    apoTranslator->ImportFromBuffer(kroCbrXmlData, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                    AttributeTranslator::E_ACTION_REPLACE);
  } catch (const JtkfParseException&) {
    X_ASSERT(false, u"Error importing CBR data due to XML Parsing error.  This should be investigated.");
    fRead = false;
  }
  // Placed after the catch block so that it runs for a readable document and for one with a parse
  // error alike.
  m_roTranslatorUpgradeServices.UnregisterUpgradeObserver(*this, koCbrs, koRestrictions,
                                                          DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  apoTranslator.reset();
  if (!fRead) {
    // What the failed read reported of the copy never happened.
    m_apoFeatureChangeObserverManager->RevokeMatchingNotifications(
        [&koCbrs](const SettingsInstanceId& kroInstance, const SettingIdentifier&, const FeatureChangeId&) {
          return kroInstance == koCbrs;
        });
    *m_apoDeviceCreationTime = koCreationTimeBefore;
    return;
  }
  // From here on the import counts as successful: the previous settings are destroyed and
  // everything below reads the imported ones.
  m_apoCbrSettings = std::move(apoImported);

  CXString csWebLink;
  const Settings::SettingsStateEnum eState =
      m_apoCbrSettings->GetStringValue(SettingIdentifier(DM::FEAT_WEB_LINK_USER_RESTRICTIONS), csWebLink);
  // The link is reported as present only when it is both specified and not empty; a specified but
  // empty text counts as no link.
  m_roCbrDataSource.SetWebLinkUserRestrictions(csWebLink, eState == Settings::SSET_SPECIFIED && !csWebLink.IsEmpty());
  // The manager still holds the changes reported while the copy was being filled. They are
  // released only after the swap, so that they describe the settings now in force.
  m_apoFeatureChangeObserverManager->NotifyObservers();

  // Needs the creation time that ProcessNotification stored during the read. The difference to the
  // present clock is rounded and then passed to the population of the list together with the
  // current application and the check time.
  const LONG klDelta = m_apoDeviceCreationTime->GetDeltaInSecondsBetweenTwoClocks(UtcTime());
  int32_t iRoundedDelta = GetRoundedDeviceTimeDelta(klDelta);
  const ValueId koCurrentApplication = m_roCbrDataSource.GetCurrentApplication();
  std::unique_ptr<CbrList> apoList = std::make_unique<CbrList>(m_roSourceDataIntegratorInterfaces);
  apoList->PopulateFromSettings(SettingIdentifier(), *m_apoCbrSettings, &iRoundedDelta, koCurrentApplication,
                                m_tmCheckTime);
  // The new list must be in its final place before constraints are added below, because those
  // constraints point into its instances.
  ReplaceCbrList(std::move(apoList));
  X_VERIFY(0 != m_apoCbrList.get());
  CbrConstraintServices& roConstraintServices = GetCbrConstraintServices();
  for (const OdqSharedPtr<CbrInstance>& kshpoInstance : m_apoCbrList->GetCbrInstances())
    kshpoInstance->AddCbrConstraint(roConstraintServices, m_roDataModelObserverInterfaces);
}

// A list with at least one active instance is moved aside instead of destroyed, since constraints
// in the engine may still refer to it; such lists stay until the destructor clears them. A list
// whose instances are all inactive, or an empty one, is destroyed by the assignment at the end.
void CbrServices::ReplaceCbrList(std::unique_ptr<CbrList> apoCbrList) {
  if (m_apoCbrList) {
    bool fMayCarryConstraints = false;
    for (const OdqSharedPtr<CbrInstance>& kshpoInstance : m_apoCbrList->GetCbrInstances())
      fMayCarryConstraints |= kshpoInstance->IsActive();
    if (fMayCarryConstraints) m_vapoConstrainedCbrLists.push_back(std::move(m_apoCbrList));
  }
  m_apoCbrList = std::move(apoCbrList);
}

const CbrList* CbrServices::GetCbrList() const {
  X_ASSERT(0 != m_apoCbrList.get());
  return m_apoCbrList.get();
}

// Created on first use, and registration as message generator is tied to that moment, so
// constructing or copying this object does not touch the engine. The const_cast is needed because
// the engine takes a non-const generator while this getter is const.
CbrConstraintServices& CbrServices::GetCbrConstraintServices() const {
  if (!m_apoCbrConstraintServices) {
    m_apoCbrConstraintServices = std::make_unique<CbrConstraintServices>(m_roConstraintsIntegrator);
    // The engine does not own its generator; the model owns both.
    m_roConstraintsIntegrator.AddConstraintMsgGenerator(OdqSharedPtr<IConstraintMsgGenerator>(
        static_cast<IConstraintMsgGenerator*>(const_cast<CbrServices*>(this)), false));
  }
  return *m_apoCbrConstraintServices;
}

// Looks at the settings, not at the list: the answer is true as soon as the restrictions
// collection has one child, even if no usable instance came of it.
bool CbrServices::IsCBRConfigured() {
  if (m_apoCbrSettings == nullptr) return false;
  const SettingIdentifier koList = m_apoCbrSettings->GetUpdatedContextForAttribute(
      SettingIdentifier(), FeatureId(DM::FEAT_CONTEXT_BASED_RESTRICTIONS), false);
  return m_apoCbrSettings->GetNumberOfChildren(koList) != 0;
}

// Works in two passes. The first collects the instances behind the requests; the second adds
// instances from the current list that impose the same restrictions on the same feature under
// another context. The user thus sees all the times and applications that matter for the value,
// not just those of the constraint that fired.
CXString CbrServices::GenerateMessage(const VecRequestType& krvRequests) {
  CbrList oMessageList(m_roSourceDataIntegratorInterfaces);
  FeatureId featTargetFeature;
  bool fHaveTarget = false;
  for (size_t k = 0; k < krvRequests.size(); ++k) {
    const OdqSharedPtr<IConstraintMsgRequest>& kiterMsgRequest = krvRequests[k];
    // A null request or one of another message type is skipped, so a single odd entry does not
    // cost the user the whole message.
    if (!kiterMsgRequest) continue;
    X_VERIFY_AS((IConstraintMsgGenerator::CBR_MESSAGE == (kiterMsgRequest)->GetConstraintMsgTypeEnum()),
                "(IConstraintMsgGenerator::CBR_MESSAGE == (*kiterMsgRequest)->GetConstraintMsgTypeEnum())",
             u"Not expecting to encounter an IConstraintMsgRequest object other than CBR_MESSAGE (%ld). This "
             u"one is "
             u"%ld.",
             static_cast<long>(IConstraintMsgGenerator::CBR_MESSAGE),
             static_cast<long>(kiterMsgRequest->GetConstraintMsgTypeEnum()));
    if (kiterMsgRequest->GetConstraintMsgTypeEnum() != IConstraintMsgGenerator::CBR_MESSAGE) continue;
    // Only CBR instances carry this message type; anything else is skipped.
    const CbrInstance* kpoCbrInstance = dynamic_cast<const CbrInstance*>(kiterMsgRequest.get());
    X_VERIFY(0 != kpoCbrInstance);
    if (kpoCbrInstance == nullptr) continue;
    const CbrInstance& kroCbrInstance = *kpoCbrInstance;
    oMessageList.AddCbrInstance(kroCbrInstance);
    // The first usable instance sets the feature for the message. A later one with a different
    // feature is reported by the assertion but stays in the list.
    if (!fHaveTarget) {
      featTargetFeature = kroCbrInstance.GetTargetFeature();
      fHaveTarget = true;
      continue;
    }
    X_ASSERT((featTargetFeature == kroCbrInstance.GetTargetFeature()),
             u"The target feature for CbrInstance index %ld, %s, doesn't match the target feature for the "
             u"first item, "
             u"%s.",
             static_cast<long>(k), kroCbrInstance.GetTargetFeature().GetDumpDisplayString(false).GetLpcwstr(),
             featTargetFeature.GetDumpDisplayString(false).GetLpcwstr());
  }

  // The same restrictions under other contexts explain the value as well.
  const CbrList* kpoCurrentList = GetCbrList();
  if (kpoCurrentList != nullptr && !kpoCurrentList->empty()) {
    // One name for each current instance, at the same index as in GetCbrInstances, so that the
    // nested loops below compare stored texts instead of loading strings for every pair.
    std::vector<CXString> vCurrentNames;
    vCurrentNames.reserve(kpoCurrentList->size());
    for (const OdqSharedPtr<CbrInstance>& kshpoCurrent : kpoCurrentList->GetCbrInstances())
      vCurrentNames.push_back(
          m_roProductStringLoader.GetStringForFeature(kshpoCurrent->GetTargetFeature().GetFeatureEnum()));
    // The size is read again on each round because the body may add instances to this same list.
    for (size_t i = 0; i < oMessageList.size(); ++i) {
      const CXString csName = m_roProductStringLoader.GetStringForFeature(
          oMessageList.GetCbrInstance(static_cast<unsigned int>(i)).GetTargetFeature().GetFeatureEnum());
      for (size_t c = 0; c < kpoCurrentList->size(); ++c) {
        // Features are matched by their display text, so two different features that show the same
        // name to the user are treated as one.
        if (vCurrentNames[c].Compare(csName.GetLpcwstr()) != 0) continue;
        const CbrInstance& kroCurrent = *kpoCurrentList->GetCbrInstances()[c];
        if (kroCurrent.GetCbrRestrictionList() == nullptr || kroCurrent.GetCbrContext() == nullptr) continue;
        // An instance is worth adding only if some message instance has the same restrictions and
        // none of those also has an equal context. With restrictions R under "weekends" in the
        // message, a current instance with R under "evenings" is added, while another with R under
        // "weekends" would repeat what is there.
        bool fSameRestrictions = false;
        bool fEqualContext = false;
        for (const OdqSharedPtr<CbrInstance>& kshpoMessage : oMessageList.GetCbrInstances()) {
          if (kshpoMessage->GetCbrRestrictionList() == nullptr ||
              !kshpoMessage->GetCbrRestrictionList()->HasSameRestrictions(*kroCurrent.GetCbrRestrictionList()))
            continue;
          fSameRestrictions = true;
          if (kshpoMessage->GetCbrContext() != nullptr && *kshpoMessage->GetCbrContext() == *kroCurrent.GetCbrContext())
            fEqualContext = true;
        }
        // Done after the inner loop has ended, since adding to the message list while iterating
        // over it could invalidate the iteration. Once added, the instance supplies an equal
        // context itself, which keeps later rounds from adding it again.
        if (fSameRestrictions && !fEqualContext) oMessageList.AddCbrInstance(kroCurrent);
      }
    }
  }
  return GetCbrDescriptionForSingleFeature(featTargetFeature, oMessageList, true);
}

// Gives one row for each target feature, with its name and its full description. The reserved size
// is an upper bound: three instances on two features reserve three rows and fill two.
void CbrServices::GetCbrReportForUi(CbrReportType& rvReport) const {
  rvReport.clear();
  const CbrList* kpoList = GetCbrList();
  if (kpoList == nullptr) return;
  rvReport.reserve(kpoList->size());
  if (kpoList->empty()) return;
  for (const std::pair<FeatureId, CbrList>& kroGroup : kpoList->GroupByTargetFeature(m_roProductStringLoader)) {
    rvReport.emplace_back(m_roProductStringLoader.GetStringForFeature(kroGroup.first.GetFeatureEnum()),
                          GetCbrDescriptionForSingleFeature(kroGroup.first, kroGroup.second, false));
  }
}

// Features come in the order in which the list first mentions them, without repeats. Inactive
// instances and those with no restrictions are passed over, because they limit nothing at present.
std::vector<FeatureId> CbrServices::GetRestrictedFeatures() const {
  std::vector<FeatureId> vFeatures;
  const CbrList* kpoList = GetCbrList();
  if (kpoList == nullptr) return vFeatures;
  for (const OdqSharedPtr<CbrInstance>& kshpoInstance : kpoList->GetCbrInstances()) {
    if (!kshpoInstance->IsActive() || kshpoInstance->GetCbrRestrictionList() == nullptr ||
        kshpoInstance->GetCbrRestrictionList()->GetCbrRestrictions().empty())
      continue;
    const FeatureId koFeature = kshpoInstance->GetTargetFeature();
    if (std::find(vFeatures.begin(), vFeatures.end(), koFeature) == vFeatures.end()) vFeatures.push_back(koFeature);
  }
  return vFeatures;
}

CXString CbrServices::GetCbrDescriptionForSingleFeature(const FeatureId&, const CbrList& kroList,
                                                        bool fForMessage) const {
  const CXString csRestrictedValues = GetRestrictedValuesDescription(kroList);
  // The report shows both context sections. A message starts with neither and gains one only if an
  // active instance is restricted by time right now or matches the application. One such instance
  // is enough, and the section then covers the whole list, including instances that did not
  // trigger it.
  bool fIncludeTime = !fForMessage;
  bool fIncludeApplications = !fForMessage;
  if (fForMessage) {
    for (const OdqSharedPtr<CbrInstance>& kshpoInstance : kroList.GetCbrInstances()) {
      const CbrContext* kpoContext = kshpoInstance->GetCbrContext();
      if (!kshpoInstance->IsActive() || kpoContext == nullptr) continue;
      if (kpoContext->IsTimeRestrictedNow()) fIncludeTime = true;
      if (kpoContext->DoesApplicationMatch()) fIncludeApplications = true;
    }
  }
  X_VERIFY((!csRestrictedValues.IsEmpty()),
           u"The description of the restricted values is empty! We can't build a description.");
  if (csRestrictedValues.IsEmpty()) return CXString();

  CXString csResult = csRestrictedValues;
  const CXString csTime = GetDateTimeContextDescription(kroList);
  const CXString csApplications = GetApplicationContextDescription(kroList);
  bool fTimeAppended = false;
  if (fIncludeTime && !csTime.IsEmpty()) {
    csResult += u"\r\n";
    csResult += csTime;
    fTimeAppended = true;
  }
  if (fIncludeApplications && !csApplications.IsEmpty()) {
    // The report sets the applications further apart after a time section.
    csResult += (!fForMessage && fTimeAppended) ? u"\r\r\n" : u"\r\n";
    csResult += csApplications;
  }
  return csResult;
}

// GetRestrictedValues adds to the vector without clearing it, so the values of all instances pile
// up; their order is irrelevant because the set sorts them. Repeats are dropped twice, first by
// value and then by displayed text, as different values can share one text.
CXString CbrServices::GetRestrictedValuesDescription(const CbrList& kroList) const {
  std::vector<ValueId> vValues;
  vValues.reserve(2 * kroList.size());
  for (const OdqSharedPtr<CbrInstance>& kshpoInstance : kroList.GetCbrInstances()) {
    if (kshpoInstance->GetCbrRestrictionList() != nullptr)
      kshpoInstance->GetCbrRestrictionList()->GetRestrictedValues(vValues);
  }
  std::vector<CXString> vShown;
  CXString csJoined;
  for (const ValueId& kroValue : DistinctSpecifiedValues(vValues)) {
    CXString csText;
    // The two save contexts use texts of their own here instead of the general value text.
    if (kroValue.GetValueEnum() == DM::VAL_SAVE_CONTEXT_PUBLIC)
      csText = m_roProductStringLoader.LoadStringW(kuiPublicText);
    else if (kroValue.GetValueEnum() == DM::VAL_SAVE_CONTEXT_PRIVATE)
      csText = m_roProductStringLoader.LoadStringW(kuiPrivateText);
    else
      csText = restrictedvalues::ValueText(&m_roProductStringLoader, kroValue);
    // A value with a text already shown adds nothing.
    if (csText.IsEmpty()) continue;
    if (std::any_of(vShown.begin(), vShown.end(),
                    [&](const CXString& krcsShown) { return krcsShown.Compare(csText.GetLpcwstr()) == 0; }))
      continue;
    vShown.push_back(csText);
    AppendListItem(csJoined, csText);
  }
  return Headed(m_roProductStringLoader, kuiRestrictedValuesHeading, csJoined);
}

// Merges the times of all time-restricted instances before describing them, so the user gets one
// combined list instead of one per instance. Returns no text when no instance has times or no
// entry has a description, and the caller then leaves the section out.
CXString CbrServices::GetDateTimeContextDescription(const CbrList& kroList) const {
  JobCreationTimes oMerged;
  bool fAnyTimeRestriction = false;
  for (const OdqSharedPtr<CbrInstance>& kshpoInstance : kroList.GetCbrInstances()) {
    const CbrContext* kpoContext = kshpoInstance->GetCbrContext();
    if (kpoContext == nullptr || !kpoContext->ContainsTimeRestriction() || kpoContext->GetJobCreationTimes() == nullptr)
      continue;
    oMerged.MergeFrom(*kpoContext->GetJobCreationTimes());
    fAnyTimeRestriction = true;
  }
  if (!fAnyTimeRestriction) return CXString();
  CXString csJoined;
  for (const OdqSharedPtr<JobCreationTimeEntry>& kshpoEntry : oMerged.GetJobCreationTimeList()) {
    if (!kshpoEntry) continue;
    const CXString csEntry = kshpoEntry->GetDescription(m_roProductStringLoader);
    if (!csEntry.IsEmpty()) AppendListItem(csJoined, csEntry);
  }
  if (csJoined.IsEmpty()) return CXString();
  return Headed(m_roProductStringLoader, kuiTimesHeading, csJoined);
}

// Lists either the exceptions or the restricted applications, never both. With A and B restricted
// and B and C unrestricted, B is removed from the exceptions and only C is listed. If B were the
// only exception, nothing would remain and the section would be dropped. Without any exceptions, A
// and B are listed as restricted.
CXString CbrServices::GetApplicationContextDescription(const CbrList& kroList) const {
  std::vector<ValueId> vRestricted;
  std::vector<ValueId> vUnrestricted;
  vRestricted.reserve(2 * kroList.size());
  vUnrestricted.reserve(2 * kroList.size());
  kroList.CollectApplications(vRestricted, vUnrestricted);
  const std::set<ValueId> ksetRestricted = DistinctSpecifiedValues(vRestricted);
  std::set<ValueId> setUnrestricted = DistinctSpecifiedValues(vUnrestricted);

  UINT uiHeading = 0;
  // Points at one of the two local sets, which both live to the end of the method, so the chosen
  // set need not be copied.
  const std::set<ValueId>* kpsetListed = nullptr;
  if (!setUnrestricted.empty()) {
    // An application restricted elsewhere is no exception.
    for (const ValueId& kroRestricted : ksetRestricted) setUnrestricted.erase(kroRestricted);
    if (setUnrestricted.empty()) return CXString();
    uiHeading = kuiExceptedApplicationsHeading;
    kpsetListed = &setUnrestricted;
  } else {
    if (ksetRestricted.empty()) return CXString();
    uiHeading = kuiRestrictedApplicationsHeading;
    kpsetListed = &ksetRestricted;
  }
  CXString csJoined;
  for (const ValueId& kroValue : *kpsetListed) AppendListItem(csJoined, ValueKeyword(kroValue));
  return Headed(m_roProductStringLoader, uiHeading, csJoined);
}

// Equality is identity: two objects with the same settings and list are still different
// generators.
bool CbrServices::IsEqual(const IConstraintMsgGenerator& kroOther) const {
  return GetConstraintMsgTypeEnum() == kroOther.GetConstraintMsgTypeEnum() && this == &kroOther;
}

// Orders by message type and then by address, which agrees with IsEqual: within one type, neither
// is less only when both are the same object. The cast makes both sides addresses of the same base
// class, whose address can differ from that of the whole object under multiple inheritance.
bool CbrServices::LessThan(const IConstraintMsgGenerator& kroOther) const {
  if (GetConstraintMsgTypeEnum() != kroOther.GetConstraintMsgTypeEnum())
    return GetConstraintMsgTypeEnum() < kroOther.GetConstraintMsgTypeEnum();
  return static_cast<const IConstraintMsgGenerator*>(this) < &kroOther;
}

// Called while the import reads the document, to pick up the document's creation time before the
// list is built from it. If the document carries none, the stored time stays as it was.
void CbrServices::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    if (kroSetting.IsFeatJob() || kroSetting.GetLeafFeatureEnum() != DM::FEAT_CONTEXT_BASED_RESTRICTIONS) {
      X_UNREACHABLE(u"No case to handle this feature. Need to extend the switch statement, probably. %s",
                    kroSetting.GetDumpDisplayString().GetLpcwstr());
      return true;
    }
    OdqSharedPtr<DriverVersionAttributes> shpoImportedDriverVersionAttributes =
        m_roTranslatorUpgradeServices.GetImportedDriverVersionAttributes();
    X_VERIFY((0 != shpoImportedDriverVersionAttributes.get()),
             u"Failed to retrieve DriverVersionAttributes information for the imported attributes during upgrade "
             u"processing. This shouldn't happen. Tell Selvo if you see this message.");
    if (shpoImportedDriverVersionAttributes.get() == nullptr) return false;
    bool fPresent = false;
    const UtcTime koCreated = shpoImportedDriverVersionAttributes->GetDateTimeAtCreation(fPresent);
    if (fPresent) *m_apoDeviceCreationTime = koCreated;
    return true;
  });
}

// Snaps a difference close to a whole number of hours to that hour, so small clock deviations do
// not shift the restricted times. With a margin of 210 seconds, 3700 becomes 3600, 7100 becomes
// 7200 and 100 becomes 0, while 5000 is returned unchanged.
LONG CbrServices::GetRoundedDeviceTimeDelta(const LONG& krlDeltaInSeconds) const {
  constexpr LONG klHour = 3600;
  constexpr LONG klMargin = 210;
  // The rounding works on the magnitude and the sign is put back afterwards, so both directions
  // behave alike: -3500 becomes -3600 just as 3500 becomes 3600.
  const LONG lMagnitude = std::labs(krlDeltaInSeconds);
  const LONG lRemainder = lMagnitude % klHour;
  const LONG lSign = krlDeltaInSeconds < 0 ? -1 : 1;
  if (lRemainder == 0) return krlDeltaInSeconds;
  // Both comparisons are strict, so remainders of exactly 210 and 3390 seconds are not rounded.
  if (lRemainder < klMargin) return lSign * klHour * (lMagnitude / klHour);
  if (lRemainder > klHour - klMargin) return lSign * klHour * (lMagnitude / klHour + 1);
  return krlDeltaInSeconds;
}
