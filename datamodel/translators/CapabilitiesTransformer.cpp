#include "CapabilitiesTransformer.h"

#include <memory>
#include <utility>

#include "AllFeaturesAttributeFilter.h"
#include "Attribute.h"
#include "AttributeValue.h"
#include "BasicExecutionContext.h"
#include "CapabilityId.h"
#include "ExecutionContextLifetime.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "ListOfValues.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "NestedAttributeId.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ParentListEntry.h"
#include "ParentLists.h"
#include "SetOfFeatureIdsInSettingsCache.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SingleSettingsImportState.h"

namespace DM = DataModelIds;

namespace {

void PushContext(std::unique_ptr<ExecutionContextLifetime>& rapoContext, const CXString& krcsMessage,
                 const char16_t* pszFunction, int iLine) {
  rapoContext = std::make_unique<ExecutionContextLifetime>(std::make_unique<BasicExecutionContext>(
      ECIE_CAPABILITIES_TRANSFORMER, CXString(__FILE__), CXString(pszFunction), static_cast<DWORD>(iLine), false,
      krcsMessage));
}

bool IsListOfFeaturesType(DM::CapabilityTypeEnum eType) {
  return eType == DM::CAPTYPE_SUPPORTED_FEATURES || eType == DM::CAPTYPE_REQUIRED_FEATURES ||
         eType == DM::CAPTYPE_USER_DEFINABLE;
}

void RecordChange(SingleSettingsImportState& roState, const SettingIdentifier& kroId, bool fReport) {
  if (!fReport) return;
  roState.m_shpoChangedSettings->InsertSetting(kroId);
  roState.m_shpoNewlySpecifiedParents->InsertSetting(kroId);
}

}  // namespace

CapabilitiesTransformer::CapabilitiesTransformer(const FeaturePolicies& kroFeaturePolicies, Settings& roCapabilities)
    : m_kroFeaturePolicies(kroFeaturePolicies), m_roSettings(roCapabilities) {}

CapabilitiesTransformer::~CapabilitiesTransformer() = default;

void CapabilitiesTransformer::FullyPopulateCapabilities() {
  std::unique_ptr<ExecutionContextLifetime> apoContext;
  PushContext(apoContext, CXString(u"FullyPopulateCapabilities()"), u"CapabilitiesTransformer::FullyPopulateCapabilities",
              __LINE__);
  ListValue& roRoot = GetListOfAttributesFromSettings(m_roSettings);
  OdqUniquePtr<AttributeFilter> apoFilter(
      new AllFeaturesAttributeFilter(m_kroFeaturePolicies, DM::IOECONTEXT_INCLUSIVE, false));
  apoFilter->m_eUnspecifiedAttributePolicy = AttributeFilter::E_ALLOW_ANY_UNSPECIFIED;
  SingleSettingsImportState oState(nullptr, std::move(apoFilter), m_roSettings, roRoot, roRoot);
  const SettingsContext& kroContext = m_roSettings.GetSettingsContext();
  const bool fReport = !kroContext.HelperOnly_AreNotificationsExplicitlyDisabled() && kroContext.AreNotificationsEnabled();
  FullyPopulateContext(oState, ParentLists(), SettingIdentifier(), roRoot, FeatureId(DM::FEAT_JOB), fReport);
  ReportImportChanges(oState);
}

void CapabilitiesTransformer::FullyPopulateContext(SingleSettingsImportState& roState, const ParentLists& kroParents,
                                                   const SettingIdentifier& kroParentId, ListValue& roParentList,
                                                   const FeatureId& kroContext, bool fReport) {
  CXString csMessage;
  csMessage.Format(u"FullyPopulateContext(): %s (parent: %s)", kroContext.GetDumpDisplayString(false),
                   kroParentId.GetDumpDisplayString());
  std::unique_ptr<ExecutionContextLifetime> apoContext;
  PushContext(apoContext, csMessage, u"CapabilitiesTransformer::FullyPopulateContext", __LINE__);
  const bool fJob = kroContext.GetFeatureEnum() == DM::FEAT_JOB;

  // A document may list a context as supported inside itself: the walk
  // would then nest without end.
  if (!fJob) {
    bool fOnPath = false;
    for (const auto& kroPair : kroParentId.GetFeatIndexPairs()) fOnPath |= kroPair.first == kroContext.GetFeatureEnum();
    if (fOnPath || kroParentId.GetNumberOfComponents() >= kMaxContextDepth) {
      X_UNREACHABLE(u"The context feature, %s, is supported inside itself or nested deeper than %u contexts in %s. "
                    u"It is not populated there.",
                    kroContext.GetDumpDisplayString(false), static_cast<unsigned>(kMaxContextDepth),
                    kroParentId.GetDumpDisplayString());
      return;
    }
  }

  const SettingIdentifier oContextId = m_roSettings.GetUpdatedContextForAttribute(kroParentId, kroContext, false);
  ListValue* poList = &roParentList;
  if (!fJob) {
    OdqUniquePtr<ListOfValuesItemId> apoItem;
    std::vector<ParentListEntry> vEntries;
    bool fCreated = false;
    bool fInListOfValues = false;
    bool fInUnspecified = false;
    Attribute* poAttribute = kroContext.GetNestedAttributeId().CreateLeafAndParentLists(
        roParentList, apoItem, AttributeValue::AVTE_LISTOFATTRIBUTES, fCreated, vEntries, fInListOfValues,
        fInUnspecified);
    if (fCreated) {
      const OdqUniquePtr<SettingIdentifier> apoParent = oContextId.GetSettingParent();
      SettingIdentifier oLevel = apoParent ? *apoParent : SettingIdentifier();
      for (const ParentListEntry& kroEntry : vEntries) {
        oLevel = m_roSettings.GetUpdatedContextForAttribute(oLevel, *kroEntry.m_shpaidAttributeId, false);
        if (kroEntry.m_fCreatedAndReportable) RecordChange(roState, oLevel, fReport);
      }
      roState.m_shpoChangedSettings->InsertSetting(oContextId);
    }
    poList = nullptr;
    if (poAttribute != nullptr && poAttribute->GetAttributeValue().GetAttributeValueType() ==
                                      AttributeValue::AVTE_LISTOFATTRIBUTES)
      poList = &poAttribute->GetAttributeValue().GetListValue();
    if (poList == nullptr) {
      X_VERIFY_AS((0 != poList), "(0 != poContextListOfAttributes)",
                  u"Expecting to find a ListOfAttributes list for the context feature, %s, in %s. Instead, "
                  u"we found a %s!",
                  kroContext.GetDumpDisplayString(false), kroParentId.GetDumpDisplayString(),
                  poAttribute != nullptr ? poAttribute->GetAttributeValue().GetTypeDebugDisplayString()
                                         : CXString(u"nothing"));
      return;
    }
  }
  ListValue& roList = *poList;

  FeatureVector vSupported;
  const CapabilityId oSupportedId(kroContext.GetFeatureEnum(), DM::CAPTYPE_SUPPORTED_FEATURES);
  bool fGotSupported = GetListOfFeatures(roParentList, oSupportedId, vSupported);
  if (!fGotSupported &&
      EstablishCapabilityInThisContext(roState, kroParents, kroParentId, roParentList, oSupportedId, fReport)) {
    fGotSupported = GetListOfFeatures(roParentList, oSupportedId, vSupported);
    X_ASSERT_AS((fGotSupported), "(fGotContextFeatureSupportedList)",
                u"Even though EstablishCapabilityInThisContext() returned true we still failed to get the "
                u"list of features "
                u"for %s, in %s! Something is broken. Tell Selvo about this, please.",
                kroContext.GetDumpDisplayString(false), kroParentId.GetDumpDisplayString());
  }
  if (!fGotSupported) {
    X_UNREACHABLE(u"Failed to find the supported feature list for the context feature, %s, in %s.",
                  kroContext.GetDumpDisplayString(false), kroParentId.GetDumpDisplayString());
    return;
  }

  FeatureVector vRequired;
  FeatureVector vUserDefinable;
  const CapabilityId oRequiredId(DM::FEAT_JOB, DM::CAPTYPE_REQUIRED_FEATURES);
  const CapabilityId oUserDefinableId(DM::FEAT_JOB, DM::CAPTYPE_USER_DEFINABLE);
  for (auto& kr : {std::make_pair(&oRequiredId, &vRequired), std::make_pair(&oUserDefinableId, &vUserDefinable)}) {
    if (!GetListOfFeatures(roList, *kr.first, *kr.second) &&
        EstablishCapabilityInThisContext(roState, kroParents, oContextId, roList, *kr.first, fReport))
      GetListOfFeatures(roList, *kr.first, *kr.second);
  }

  ProcessSupportedFeatures(roState, kroParents, oContextId, roList, vSupported, fReport);
  FilterFeatureListWithSupportedFeatures(roState, oContextId, vSupported, vRequired, oRequiredId, roList, fReport);
  FilterFeatureListWithSupportedFeatures(roState, oContextId, vSupported, vUserDefinable, oUserDefinableId, roList,
                                         fReport);
}

void CapabilitiesTransformer::ProcessSupportedFeatures(SingleSettingsImportState& roState, ParentLists oParents,
                                                       const SettingIdentifier& kroContextId, ListValue& roList,
                                                       const FeatureVector& krvSupported, bool fReport) {
  FeatureVector vOrdinary;
  FeatureVector vContexts;
  for (const OdqSharedPtr<const FeatureId>& krshpoFeature : krvSupported) {
    switch (krshpoFeature->GetParentTypeEnum()) {
      case DM::E_NOT_A_PARENT:
        vOrdinary.push_back(krshpoFeature);
        break;
      case DM::E_UNMANAGED_CONTEXT_PARENT:
      case DM::E_MANAGED_CONTEXT_PARENT:
        vContexts.push_back(krshpoFeature);
        break;
      case DM::E_QTSY_XXX_CONTEXT_PARENT:
        X_UNREACHABLE(u"Not expecting to encounter a QTSY Context Parent feature, %s, in the Capabilities. These should "
                      u"have been converted by the DvcfTranslator. Tell Selvo if you run into this one.",
                      krshpoFeature->GetDumpDisplayString(false));
        break;
      default:
        X_UNREACHABLE(u"Not expecting to reach the default case in this switch statement. That probably means a new "
                      u"ParentTypeEnum is being returned from FeatureId::GetParentTypeEnum() and "
                      u"ProcessSupportedFeatures() needs to be updated.");
        break;
    }
  }
  for (const OdqSharedPtr<const FeatureId>& krshpoFeature : vOrdinary)
    for (const DM::CapabilityTypeEnum eType : CapabilityId::GetCapabilityTypes(krshpoFeature->GetFeatureEnum()))
      if (eType != DM::CAPTYPE_SUPPORTED_FEATURES)
        EstablishCapabilityInThisContext(roState, oParents, kroContextId, roList,
                                         CapabilityId(krshpoFeature->GetFeatureEnum(), eType), fReport);
  oParents.AddParent(&roList, OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(kroContextId)));
  for (const OdqSharedPtr<const FeatureId>& krshpoFeature : vContexts)
    FullyPopulateContext(roState, oParents, kroContextId, roList, *krshpoFeature, fReport);
}

bool CapabilitiesTransformer::EstablishCapabilityInThisContext(SingleSettingsImportState& roState,
                                                               const ParentLists& kroParents,
                                                               const SettingIdentifier& kroContextId, ListValue& roList,
                                                               const CapabilityId& kroCapability, bool fReport) {
  if (roList.FindAttribute(kroCapability) != nullptr) return true;
  for (size_t i = kroParents.GetNumberOfParents(); i-- > 0;) {
    OdqSharedPtr<SettingIdentifier> shpoParentId;
    ListValue* poParent = kroParents.GetParentInformationByIndex(static_cast<unsigned int>(i), shpoParentId);
    if (poParent == nullptr || poParent->GetAttributeValueType() != AttributeValue::AVTE_LISTOFATTRIBUTES) {
      X_VERIFY_AS(
          (0 != poParent && poParent->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES),
          "(0 != poParentListOfAttributes)",
          u"Expecting to get a parent list that's a ListOfAttributes, but it isn't.");
      continue;
    }
    const Attribute* kpoFound = poParent->FindAttribute(kroCapability);
    if (kpoFound == nullptr) continue;
    const SettingIdentifier oCapabilityId =
        m_roSettings.GetUpdatedContextForAttribute(kroContextId, kroCapability, false);
    const bool fTracked = m_roSettings.GetSettingsContext().m_poListOfFeaturesNotifier != nullptr &&
                          IsListOfFeaturesType(kroCapability.GetCapabilityTypeEnum());
    if (fTracked) {
      // The list did not exist in this context before.
      roState.m_oOriginalFeatureListCache.RemoveEntry(oCapabilityId);
      roState.m_oOriginalFeatureListCache.GetOrAddEmptySet(oCapabilityId, SharedFeatureIdSet::FeatureIdSet());
    }
    const Attribute& kroAdded = roList.AddAttribute(*kpoFound);
    if (fTracked) {
      const AttributeValue& kroValue = kroAdded.GetAttributeValue();
      if (kroValue.GetAttributeValueType() != AttributeValue::AVTE_LISTOFVALUES) {
        X_VERIFY_AS(AttributeValue::AVTE_LISTOFVALUES == kroAdded.GetAttributeValue().GetAttributeValueType(),
                    "AttributeValue::AVTE_LISTOFVALUES == roAddedAttribute.GetAttributeValue().GetAttributeValueType()",
                    u"");
      } else {
        roState.m_oNewFeaturesCache.RemoveEntry(oCapabilityId);
        const SharedFeatureIdSet oSet = SetOfFeatureIdsInSettingsCache::CreateSetOfFeatureIdsFromSettings(
            m_roSettings, oCapabilityId, static_cast<const ListOfValues*>(&kroValue.GetListValue()));
        roState.m_oNewFeaturesCache.GetOrAddEmptySet(oCapabilityId, oSet.GetSetRef());
      }
    }
    RecordChange(roState, oCapabilityId, fReport);
    return true;
  }
  return false;
}

bool CapabilitiesTransformer::GetListOfFeatures(const ListValue& kroList, const CapabilityId& kroCapability,
                                                FeatureVector& rvFeatures) const {
  rvFeatures.clear();
  const Attribute* kpoAttribute = kroList.FindAttribute(kroCapability);
  if (kpoAttribute == nullptr) return false;
  const AttributeValue& kroValue = kpoAttribute->GetAttributeValue();
  if (kroValue.GetAttributeValueType() != AttributeValue::AVTE_LISTOFVALUES) {
    X_VERIFY_AS((0 != nullptr), "(0 != kpoListOfValuesParent)",
                u"This method expects to find a ListOfValues, but %s returns a an Attribute of type '%s'!",
                kroCapability.GetDumpDisplayString(false), kroValue.GetTypeDebugDisplayString());
    return false;
  }
  const ListValue& kroMembers = kroValue.GetListValue();
  for (OdqUniquePtr<ListValueIterator> apIt = kroMembers.GetIterator(); kroMembers.IsValid(*apIt);
       kroMembers.Increment(*apIt)) {
    const AttributeValue& kroMember = kroMembers.GetAttribute(*apIt).GetAttributeValue();
    if (kroMember.GetAttributeValueType() != AttributeValue::AVTE_OPTION) {
      X_VERIFY((AttributeValue::AVTE_OPTION == kroMember.GetAttributeValueType()),
               u"Somehow a member of this list is the wrong type (%s)! We were expecting AVTE_OPTION.",
               kroMember.GetTypeDebugDisplayString());
      continue;
    }
    const AttributeId& kroId = static_cast<const OptionValue&>(kroMember).GetValue();
    if (kroId.GetAttributeIdType() != AttributeId::AIDTE_FEATURE) {
      X_VERIFY_AS((0 != nullptr), "(0 != kpoFeatureId)",
                  u"Expecting the ListOfValues, %s, to contain OptionValues containing FeatureIds, but found "
                  u"an OptionValue "
                  u"containing an AttributeId of type %s!",
                  kroCapability.GetDumpDisplayString(false), kroId.GetTypeDebugDisplayString());
      continue;
    }
    rvFeatures.emplace_back(new FeatureId(static_cast<const FeatureId&>(kroId)));
  }
  return true;
}

bool CapabilitiesTransformer::FilterFeatureListWithSupportedFeatures(SingleSettingsImportState& roState,
                                                                     const SettingIdentifier& kroContextId,
                                                                     const FeatureVector& krvSupported,
                                                                     const FeatureVector& krvList,
                                                                     const CapabilityId& kroCapability, ListValue& roList,
                                                                     bool fReport) {
  const SettingIdentifier oCapabilityId = m_roSettings.GetUpdatedContextForAttribute(kroContextId, kroCapability, false);
  // A context whose list no enclosing context states either has nothing to
  // filter: a document need not carry required or user-definable lists.
  Attribute* poAttribute = roList.FindAttribute(kroCapability);
  if (poAttribute == nullptr) return false;
  bool fPrepared = false;
  if (poAttribute->GetAttributeValue().IsList())
    fPrepared = PrepareToImportListOfFeatures(roState, oCapabilityId, poAttribute->GetAttributeValue().GetListValue());
  OdqUniquePtr<AttributeValue> apoKept(new ListOfValues());
  bool fDropped = false;
  for (const OdqSharedPtr<const FeatureId>& krshpoFeature : krvList) {
    bool fSupported = false;
    for (const OdqSharedPtr<const FeatureId>& krshpo : krvSupported)
      fSupported |= krshpo->GetFeatureEnum() == krshpoFeature->GetFeatureEnum();
    if (!fSupported) {
      fDropped = true;
      continue;
    }
    static_cast<ListOfValues&>(apoKept->GetListValue()).AddAttributeValue(
        OdqUniquePtr<AttributeValue>(new OptionValue(*krshpoFeature)));
    roState.m_oNewFeaturesInCurrentList.GetSetRef().insert(krshpoFeature);
  }
  if (fDropped) {
    RecordChange(roState, oCapabilityId, fReport);
    apoKept->SetIsSpecified(poAttribute->GetAttributeValue().IsSpecified());
    poAttribute->SetValue(std::move(apoKept));
  }
  if (fPrepared) DoPostProcessingForImportOfListOfFeatures(roState, oCapabilityId);
  return fDropped;
}
