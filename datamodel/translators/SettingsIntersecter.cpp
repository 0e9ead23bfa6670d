#include "SettingsIntersecter.h"

#include <memory>

#include "Attribute.h"
#include "AttributeFilter.h"
#include "AttributeValue.h"
#include "BasicExecutionContext.h"
#include "ExecutionContextLifetime.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SingleSettingsImportState.h"

SettingsIntersecter::SettingsIntersecter(OdqUniquePtr<AttributeFilter> apoFilter,
                                         const FeaturePolicies& kroFeaturePolicies, Settings& roSettings,
                                         const SettingIdentifier& kroStartingList, bool fParentsUnspecified,
                                         ListValue& roDestinationList)
    : AttributeTranslator(FilterOrEveryFeature(std::move(apoFilter), roSettings, &kroFeaturePolicies)),
      m_kroFeaturePolicies(kroFeaturePolicies),
      m_roSettings(roSettings),
      m_apoStartingIdentifier(new SettingIdentifier(kroStartingList)),
      m_fParentsUnspecified(fParentsUnspecified),
      m_roDestinationList(roDestinationList) {}

SettingsIntersecter::~SettingsIntersecter() = default;

OdqUniquePtr<ImportState> SettingsIntersecter::CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) {
  return OdqUniquePtr<ImportState>(new SingleSettingsImportState(
      this, std::move(apoFilter), m_roSettings, GetListOfAttributesFromSettings(m_roSettings),
      *m_apoStartingIdentifier, m_fParentsUnspecified, m_roDestinationList));
}

SettingIdentifier SettingsIntersecter::GetUpdatedContextForAttribute(
    const SettingIdentifier& kroParentSettingIdWithContext, const AttributeId& kroAttributeId, bool fFlag) const {
  return m_roSettings.GetUpdatedContextForAttribute(kroParentSettingIdWithContext, kroAttributeId, fFlag);
}

void SettingsIntersecter::IntersectSettings(const ListValue* kpoOtherList) {
  const ImportListOfValuesActionEnum eAction = E_ACTION_MERGE;
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_NOT_SPECIFIED, CXString(__FILE__), CXString(u"SettingsIntersecter::IntersectSettings"),
      static_cast<DWORD>(__LINE__), false,
      OrdanUtilities::SafeFormatString(
          u"IntersectSettings(): Intersecting attributes from another list into %s starting at list %s with filter "
          u"%s & ListOfValues Handling=%s",
          m_roSettings.GetSettingsContext().GetSettingsInstanceDebugString().GetLpcwstr(),
          m_apoStartingIdentifier->GetDumpDisplayString(false).GetLpcwstr(),
          GetAttributeFilter().GetDebugDisplayString().GetLpcwstr(), GetDebugDisplayString(eAction).GetLpcwstr())));
  OdqUniquePtr<ImportState> apoState;
  SingleSettingsImportState* poState = CreateSingleSettingsImportState(apoState);
  if (poState == nullptr) return;
  IntersectAttributeList(eAction, *poState, *poState->m_apoStartingIdentifier, kpoOtherList,
                         poState->m_roDestinationList);
  ReportImportChanges(*poState);
}

bool SettingsIntersecter::IntersectAttributeList(ImportListOfValuesActionEnum eAction,
                                                 SingleSettingsImportState& roState, const SettingIdentifier& kroListId,
                                                 const ListValue* kpoOther, ListValue& roDestination) {
  const unsigned int uiOtherCount = kpoOther != nullptr ? kpoOther->GetSize() : 0;
  const unsigned int uiDestinationCount = roDestination.GetSize();
  bool fDiffers = false;
  // Unspecifying a member changes no list, so the walk stays valid.
  for (OdqUniquePtr<ListValueIterator> apoIt = roDestination.GetIterator(); roDestination.IsValid(*apoIt);
       roDestination.Increment(*apoIt))
    fDiffers |= IntersectAttributeInstance(eAction, roState, kroListId, kpoOther, uiOtherCount, uiDestinationCount,
                                           roDestination.GetAttribute(*apoIt));
  return fDiffers;
}

bool SettingsIntersecter::IntersectAttributeInstance(ImportListOfValuesActionEnum eAction,
                                                     SingleSettingsImportState& roState,
                                                     const SettingIdentifier& kroParentId, const ListValue* kpoOther,
                                                     unsigned int uiOtherCount, unsigned int uiDestinationCount,
                                                     Attribute& roAttribute) {
  AttributeValue& roValue = roAttribute.GetAttributeValue();
  const bool fSpecified = roValue.IsSpecified();
  const bool fIsList = roValue.IsList();
  if (!fIsList && !fSpecified) return false;
  const AttributeFilter& kroFilter = roState.GetFilter();
  const SettingIdentifier oChild = GetUpdatedContextForAttribute(kroParentId, roAttribute.GetAttributeId(), false);
  if (!kroFilter.IsNoFiltering() && !kroFilter.MayParticipateInImport(oChild, fIsList)) return false;
  if (!fIsList) {
    const Attribute* kpoOtherMember = kpoOther != nullptr ? kpoOther->FindAttribute(roAttribute.GetAttributeId()) : nullptr;
    if (kpoOtherMember != nullptr && roValue.IsEqual(kpoOtherMember->GetAttributeValue())) return false;
  } else {
    ListValue& roList = roValue.GetListValue();
    ListValue* poOtherChild = nullptr;
    if (kpoOther != nullptr) {
      bool fFound = false;
      OdqUniquePtr<AttributeValue> apoUnused;
      // Only found, never created: the other list is not changed.
      poOtherChild = GetOrCreateChildAttributeList(const_cast<ListValue&>(*kpoOther), uiOtherCount,
                                                   roAttribute.GetAttributeId(), roList.GetAttributeValueType(),
                                                   eAction, uiDestinationCount == 1, fFound, apoUnused, false);
    }
    const bool fTrackingListOfFeaturesChanges = PrepareToImportListOfFeatures(roState, oChild, roList);
    bool fDiffers = true;
    if (poOtherChild != nullptr) {
      X_ASSERT((!fTrackingListOfFeaturesChanges));
      fDiffers = IntersectAttributeList(eAction, roState, oChild, poOtherChild, roList) ||
                 (!poOtherChild->IsSpecified() && fSpecified);
    }
    if (fTrackingListOfFeaturesChanges) DoPostProcessingForImportOfListOfFeatures(roState, oChild);
    if (!fDiffers) return false;
  }
  const bool fIsAFeature = oChild.IsFeatureIdentifier();
  X_ASSERT((fIsAFeature));
  const bool fItem = roAttribute.GetAttributeId().GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM;
  const bool fFixedList =
      fIsList && !(fIsAFeature && !oChild.IsFeatJob() &&
                   FeatureId(oChild.GetLeafFeatureEnum()).GetParentTypeEnum() == DataModelIds::E_MANAGED_CONTEXT_PARENT);
  const bool fRequiredBelowTop =
      fIsAFeature && !kroParentId.IsFeatJob() && m_kroFeaturePolicies.IsRequired(oChild, false);
  if (fItem || fFixedList || fRequiredBelowTop) return true;
  // An unspecified list has nothing left to unspecify, and no change to report.
  if (!fSpecified) return false;
  roValue.SetIsSpecified(false);
  if (DestinationReportsChanges(roState)) roState.m_shpoChangedSettings->InsertSetting(oChild);
  return false;
}
