#include "SettingsValidator.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Attribute.h"
#include "AttributeFilter.h"
#include "AttributeId.h"
#include "AttributeValue.h"
#include "BasicExecutionContext.h"
#include "CapabilitiesManager.h"
#include "CapabilityId.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeId.h"
#include "FeatureId.h"
#include "ListOfAttributes.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "OrdanAssert.h"
#include "RequiredFeatureHandler.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SharedFeatureIdIndexedSets.h"
#include "StatusFeatureManager.h"
#include "UnsupportedFeatureProblem.h"

namespace DM = DataModelIds;

namespace {

// From this many attributes on, a list's supported features are looked up
// in a table indexed by feature number.
constexpr unsigned int kListForSupportedNumbers = 16;

}  // namespace

struct SettingsValidator::RunState {
  bool fCorrecting = false;
  FeatureServices::EnforceRequiredFeaturesEnum eEnforceRequiredFeatures =
      FeatureServices::ERF_DO_NOT_ENFORCE_REQUIRED_FEATURES;
  bool fNotify = false;
  SetOfSettingIds setChanged;
  SetOfSettingIds setParents;
};

SettingsValidator::SettingsValidator(CapabilitiesManager& roCapabilities,
                                     OdqUniquePtr<AttributeFilter>& rapoAttributeFilter,
                                     Settings& roSettingsToValidate)
    : m_roCapabilities(roCapabilities),
      m_apoAttributeFilter(std::move(rapoAttributeFilter)),
      m_roSettingsToValidate(roSettingsToValidate) {}

SettingsValidator::~SettingsValidator() = default;

void SettingsValidator::ValidateSettings(SettingsValidatorModeEnum eMode,
                                         FeatureServices::EnforceRequiredFeaturesEnum eEnforceRequiredFeatures) {
  SettingsContext& roContext = m_roSettingsToValidate.GetSettingsContext();
  X_ASSERT_AS(
      ((eEnforceRequiredFeatures != FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES) ||
       (m_roSettingsToValidate.GetSettingsContext().GetSettingsInstanceId().GetSettingsEnum() ==
        DataModelIds::SETTINGS_CURRENT)),
      "((eEnforceRequiredFeatures != FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES) || "
      "(m_roSettingsToValidate.GetSettingsContext().GetSettingsInstanceId() == "
      "DataModelIds::SETTINGS_CURRENT))",
      u"ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES passed in for %s. Only expecting to see this flag for "
      u"SETTINGS_CURRENT. To use ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES with a different Settings "
      u"object, a "
      u"RequiredFeatureHandler must be constructed for that Settings object and "
      u"StartEnforcingRequiredFeatures() "
      u"must have been called. Otherwise, the notifications that are sent will not get processed.",
      roContext.GetSettingsInstanceDebugString());
  if (!m_apoAttributeFilter) return;
  const AttributeFilter& kroFilter = *m_apoAttributeFilter;
  CXString csMessage;
  csMessage.Format(u"ValidateSettings() for %s with filter %s", roContext.GetSettingsInstanceDebugString(),
                   kroFilter.GetDebugDisplayString());
  const DM::SettingsEnum eInstance = roContext.GetSettingsInstanceId().GetSettingsEnum();
  const ExecutionContextIdType eContextId =
      eInstance == DM::SETTINGS_CURRENT ? ECIE_CURRENT_SETTINGS_CAPABILITIES_VALIDATION
      : eInstance == DM::SETTINGS_SUPPLEMENTAL_DEFAULT ? ECIE_SUPPLEMENTAL_DEFAULTS_CAPABILITIES_VALIDATION
                                                       : ECIE_ACTIVE_DEFAULTS_CAPABILITIES_VALIDATION;
  ExecutionContextLifetime oExecutionContext(std::make_unique<BasicExecutionContext>(
      eContextId, CXString(__FILE__), CXString(u"SettingsValidator::ValidateSettings"), static_cast<DWORD>(__LINE__),
      false, csMessage));

  RunState oRun;
  ListValue& roTop = GetListOfAttributesFromSettings(m_roSettingsToValidate);
  if (!roTop.IsSpecified() && !kroFilter.IsNoFiltering() &&
      kroFilter.m_eUnspecifiedAttributePolicy == AttributeFilter::E_ALLOW_ONLY_SPECIFIED)
    return;
  oRun.fCorrecting = eMode == SVM_CURRENT_OR_ACTIVE_DEFAULTS || eMode == SVM_SUPPLEMENTAL_DEFAULTS;
  oRun.eEnforceRequiredFeatures = eEnforceRequiredFeatures;
  oRun.fNotify = roContext.AreNotificationsEnabled();
  const SettingIdentifier oTop;
  ValidateAttributeList(m_roSettingsToValidate, oRun, kroFilter, oTop, oTop, oTop, FeatureListHolder(),
                        FeatureListHolder(), false, roTop);
  roContext.ReportSettingsChanged(oRun.setChanged, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  roContext.ReportSettingsChanged(oRun.setParents, FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
}

void SettingsValidator::ValidateAttributeList(Settings& roSettings, RunState& roRun, const AttributeFilter& kroFilter,
                                              const SettingIdentifier& kroListIdWithContext,
                                              const SettingIdentifier& kroChangeReportId,
                                              const SettingIdentifier& kroListIdWithoutQtsyContext,
                                              const FeatureListHolder& krshpoSupported,
                                              const FeatureListHolder& krshpoUserDefinable,
                                              bool fAnyParentUnspecifiedNow, ListValue& roList) {
  SettingsContext& roContext = roSettings.GetSettingsContext();
  const StatusFeatureManager* kpoStatus = roContext.GetStatusFeatureManagerPtr();
  const bool fStatusSupportedIfSpecified =
      kpoStatus != nullptr && kpoStatus->StatusFeaturesAreSupportedIfSpecifiedInTheseSettings(
                                  roContext.GetSettingsInstanceId().GetSettingsEnum(), roContext.m_eDefaultSettingsType);

  // A list of attributes has feature lists of its own; a list of values
  // keeps those of the list of attributes around it.
  const bool fListOfAttributes = roList.GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES;
  FeatureListHolder shpoSupported = krshpoSupported;
  FeatureListHolder shpoUserDefinable = krshpoUserDefinable;
  if (fListOfAttributes || !shpoSupported) {
    bool fTakenFromParent = false;
    bool fCopiedFromParent = false;
    shpoSupported = FeatureListHolder(new ListOfFeaturesSettingsReference(GetCapabilities().GetSupportedFeaturesCapability(
        kroListIdWithoutQtsyContext, fTakenFromParent, fCopiedFromParent, !fStatusSupportedIfSpecified, false)));
  }
  if (fListOfAttributes || !shpoUserDefinable)
    shpoUserDefinable = FeatureListHolder(new ListOfFeaturesSettingsReference(
        GetCapabilities().GetListOfFeaturesSupportingUserDefinedValues(kroListIdWithoutQtsyContext)));

  fAnyParentUnspecifiedNow = fAnyParentUnspecifiedNow || !roList.IsSpecified();

  if (roRun.eEnforceRequiredFeatures != FeatureServices::ERF_DO_NOT_ENFORCE_REQUIRED_FEATURES &&
      !fAnyParentUnspecifiedNow && fListOfAttributes) {
    if (roRun.eEnforceRequiredFeatures == FeatureServices::ERF_IMMEDIATE_ENFORCEMENT_OF_REQUIRED_FEATURES) {
      // The imported collection is the source: what it holds specified is
      // already satisfied.
      RequiredFeatureHandler::RequiredFeaturesSettingsValidation(roSettings, GetCapabilities(), kroListIdWithContext,
                                                                 kroListIdWithoutQtsyContext, roRun.fCorrecting,
                                                                 dynamic_cast<const ListOfAttributes*>(&roList));
    } else {
      X_ASSERT_AS(
          (roRun.eEnforceRequiredFeatures == FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES),
          "(eEnforceRequiredFeatures == FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES)",
          u"We're not expecting to get here unless the required features mode is "
          u"ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES (%ld/0x%lx), but we received %ld/0x%lx, instead, "
          u"for %s!",
          static_cast<LONG>(FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES),
          static_cast<LONG>(FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES),
          static_cast<LONG>(roRun.eEnforceRequiredFeatures),
          static_cast<LONG>(roRun.eEnforceRequiredFeatures), kroListIdWithContext.GetDumpDisplayString());
      roRun.setParents.InsertSetting(kroListIdWithContext);
    }
  }

  // The three identifiers of an attribute are built from the three of its
  // list; where those are one object and the attribute is a feature that no
  // Qtsy context replaces, they are one identifier, built once.
  const bool fWithoutIsWith =
      &kroListIdWithoutQtsyContext == &kroListIdWithContext && kroListIdWithContext.IsFeatureIdentifier();
  const bool fReportIsWith = &kroChangeReportId == &kroListIdWithContext && kroListIdWithContext.IsFeatureIdentifier();
  const bool fReportIsWithout =
      &kroChangeReportId == &kroListIdWithoutQtsyContext && kroListIdWithoutQtsyContext.IsFeatureIdentifier();

  // A long list asks the supported list about each member: its numbers are
  // marked once (the walk reads the capabilities, never writes a list of
  // features of this context).
  std::vector<uint8_t> vfSupported;
  const bool fSupportedNumbers = fListOfAttributes && roList.GetSize() >= kListForSupportedNumbers;
  if (fSupportedNumbers) {
    std::vector<int32_t> veNumbers;
    const SharedFeatureIdIndexedSets& kroSets = shpoSupported->GetAsSharedFeatureIdIndexedSets();
    for (uint32_t uiSet = 0; uiSet < kroSets.GetNumSharedFeatureIdSets(); ++uiSet)
      kroSets.GetSharedFeatureIdSetRef(uiSet).AppendFeatureNumbers(veNumbers);
    int32_t eGreatest = -1;
    for (const int32_t e : veNumbers) eGreatest = std::max(eGreatest, e);
    vfSupported.assign(static_cast<size_t>(eGreatest + 1), 0);
    for (const int32_t e : veNumbers)
      if (e >= 0) vfSupported[static_cast<size_t>(e)] = 1;
  }
  auto fnIsSupported = [&](const FeatureId& kroFeature) {
    if (!fSupportedNumbers) return shpoSupported->GetAsSharedFeatureIdIndexedSets().IsFeatureIdInAnySet(kroFeature);
    const int32_t e = kroFeature.GetFeatureEnum();
    return e >= 0 && static_cast<size_t>(e) < vfSupported.size() && vfSupported[static_cast<size_t>(e)] != 0;
  };

  // Unsupported attributes are removed after the walk, never during it.
  std::vector<std::unique_ptr<UnsupportedFeatureProblem>> vUnsupported;
  const bool fNoFiltering = kroFilter.IsNoFiltering();
  for (OdqUniquePtr<ListValueIterator> apIt = roList.GetIterator(); roList.IsValid(*apIt); roList.Increment(*apIt)) {
    Attribute& roAttribute = roList.GetAttribute(*apIt);
    const AttributeId& kroId = roAttribute.GetAttributeId();
    const bool fSpecified = roAttribute.GetAttributeValue().IsSpecified();
    if (!fSpecified && !fNoFiltering && kroFilter.m_eUnspecifiedAttributePolicy == AttributeFilter::E_ALLOW_ONLY_SPECIFIED)
      continue;
    const SettingIdentifier oIdWithContext = roSettings.GetUpdatedContextForAttribute(kroListIdWithContext, kroId, false);
    const bool fPlainFeature = kroId.GetAttributeIdType() == AttributeId::AIDTE_FEATURE &&
                               !static_cast<const FeatureId&>(kroId).IsQtsyContextFeature();
    std::optional<SettingIdentifier> oWithoutStore;
    if (!(fPlainFeature && fWithoutIsWith))
      oWithoutStore.emplace(roSettings.GetUpdatedContextForAttribute(kroListIdWithoutQtsyContext, kroId, true));
    const SettingIdentifier& oIdWithoutQtsy = oWithoutStore ? *oWithoutStore : oIdWithContext;
    std::optional<SettingIdentifier> oReportStore;
    if (!(fPlainFeature && (fReportIsWith || fReportIsWithout)))
      oReportStore.emplace(roSettings.GetUpdatedContextForAttribute(kroChangeReportId, kroId, false));
    const SettingIdentifier& oChangeReportId =
        oReportStore ? *oReportStore : (fReportIsWith ? oIdWithContext : oIdWithoutQtsy);
    if (!oIdWithContext.IsFeatureIdentifier() || !oIdWithoutQtsy.IsFeatureIdentifier() ||
        !oChangeReportId.IsFeatureIdentifier())
      continue;
    const bool fSupportValidated = kroFilter.IsSupportForFeatureValidated(oIdWithoutQtsy);
    const bool fValuesValidated = kroFilter.AreValuesForFeatureValidated(oIdWithoutQtsy);
    if (!fNoFiltering && !fSupportValidated && !fValuesValidated) continue;

    if (fListOfAttributes && fSupportValidated) {
      if (kroId.GetAttributeIdType() != AttributeId::AIDTE_FEATURE) {
        X_VERIFY_AS((AttributeId::AIDTE_FEATURE == kroId.GetAttributeIdType()),
                    "(AttributeId::AIDTE_FEATURE == roCurrentIdToValidate.GetAttributeIdType())",
                    u"The Attribute in this list (%s) is NOT the expected FeatureId. We're skipping it: %s",
                    kroId.GetDumpDisplayString(true), kroChangeReportId.GetDumpDisplayString());
      } else {
        // A plain feature is its identifier's leaf.
        const FeatureId& kroFeature =
            fPlainFeature ? static_cast<const FeatureId&>(kroId) : oIdWithoutQtsy.GetFeatureIdByRef();
        const bool fStatusRule = fStatusSupportedIfSpecified && GetCapabilities().IsStatusFeature(kroFeature);
        bool fSupported = fStatusRule ? (!fAnyParentUnspecifiedNow && fSpecified) : fnIsSupported(kroFeature);
        if (!fSupported && CapabilityId::DoesCapabilityIdExist(kroFeature, DM::CAPTYPE_IS_SUPPORTED)) {
          bool fExists = false;
          const bool fValue =
              GetCapabilities().GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported(oIdWithoutQtsy, &fExists);
          fSupported = fValue && fExists;
        }
        if (!fSupported) {
          vUnsupported.push_back(std::make_unique<UnsupportedFeatureProblem>(
              kroListIdWithContext, roAttribute.GetAttributeIdSharedPtr(), oIdWithContext,
              (!fAnyParentUnspecifiedNow && fSpecified) ? SettingsValidatorProblem::SVPK_SPECIFIED_ATTRIBUTE
                                                        : SettingsValidatorProblem::SVPK_UNSPECIFIED_ATTRIBUTE));
          continue;
        }
      }
    }
    if (!fValuesValidated) continue;
    if (roAttribute.GetAttributeValue().IsList())
      ValidateAttributeList(roSettings, roRun, kroFilter, oIdWithContext, oIdWithoutQtsy, oIdWithoutQtsy,
                            shpoSupported, shpoUserDefinable, fAnyParentUnspecifiedNow,
                            roAttribute.GetAttributeValue().GetListValue());
    else
      ValidateAttributeInstance(roSettings, roRun.fCorrecting, oIdWithContext, oIdWithoutQtsy, shpoUserDefinable,
                                fAnyParentUnspecifiedNow, roRun.fNotify, roAttribute, roRun.setChanged);
  }

  if (!roRun.fCorrecting) return;
  for (const std::unique_ptr<UnsupportedFeatureProblem>& krapoProblem : vUnsupported) {
    const Attribute* kpoToDelete = roList.FindAttribute(*krapoProblem->m_shpoProblemAttributeId);
    if (kpoToDelete == nullptr) {
      X_VERIFY_AS((0 != kpoToDelete), "(0 != poAttributeToDelete)",
                  u"Did not find the specified attribute, %s, in the list even though we clearly iterated "
                  u"through it in "
                  u"the loop above.",
                  krapoProblem->m_shpoProblemAttributeId->GetDumpDisplayString(true));
      continue;
    }
    if (roRun.fNotify && krapoProblem->m_eProblemKind == SettingsValidatorProblem::SVPK_SPECIFIED_ATTRIBUTE)
      roRun.setChanged.InsertSetting(kroChangeReportId);
    SetOfSettingIds setRemoved;
    setRemoved.InsertSetting(krapoProblem->m_ProblemAttributeIdWithContext);
    if (kpoToDelete->GetAttributeValue().IsList())
      roSettings.InsertSettingIdsOfListMembers(krapoProblem->m_ProblemAttributeIdWithContext,
                                               kpoToDelete->GetAttributeValue().GetListValue(), setRemoved);
    roList.DeleteAttributeInstance(kpoToDelete);
    roContext.ReportSettingsChanged(setRemoved, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
    roContext.RevokeNotificationsForSettings(setRemoved, FeatureChangeId(DM::FEAT_CHANGE_ANY));
  }
}
