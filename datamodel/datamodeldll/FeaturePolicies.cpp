#include "FeaturePolicies.h"

#include "DriverVersionAttributes.h"
#include "FeatureId.h"
#include "OdqUniquePtr.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

const FeatureId& Leaf(const SettingIdentifier& kroSettingId) { return kroSettingId.GetFeatureIdByRef(); }

// The feature a capability belongs to, or the setting's own.
const FeatureId& LeafFeature(const SettingIdentifier& kroSettingId) {
  return kroSettingId.IsFeatJob() ? FeatureId::GetConstantFeatureId(DM::FEAT_JOB)
                                  : FeatureId::GetFeatureIdRef(kroSettingId.GetLeafFeatureEnum());
}

DM::DataModelModeEnum ParentMode(const SettingIdentifier& kroSettingId) {
  return FeatureId::GetFeatureIdRef(kroSettingId.GetContextFeatureEnum()).GetMode();
}

bool IsDriverVersionAttributeOfKind(const FeatureId& kroFeature, int iKind) {
  return DriverVersionAttributes::IsDriverVersionAttributeFeature(
      kroFeature, static_cast<DriverVersionAttributes::KindOfDriverDataEnum>(iKind));
}

bool MatchesStockList(DM::StockListParticipateEnum ePolicy, DM::StockListParticipateEnum eRequested) {
  return ePolicy == DM::E_STOCK_LIST_ANY || ePolicy == eRequested ||
         (eRequested == DM::E_STOCK_LIST_PRINTER_ONLY &&
          ePolicy == DM::E_STOCK_LIST_ANY_IF_PARENT_OR_PRINTER);
}

}  // namespace

FeaturePolicies::FeaturePolicies(DM::DataModelModeEnum eMode) : m_eMode(eMode) {}

FeaturePolicies::~FeaturePolicies() = default;

FeaturePolicies& FeaturePolicies::operator=(const FeaturePolicies& kroOther) {
  if (this != &kroOther) m_eMode = kroOther.m_eMode;
  return *this;
}

bool FeaturePolicies::IsOnlyOfMode(const SettingIdentifier& kroSettingId,
                                   DM::DataModelModeEnum eOnlyMode) const {
  const DM::DataModelModeEnum eLeafMode = Leaf(kroSettingId).GetMode();
  if (eLeafMode == eOnlyMode) return true;
  if (eLeafMode != DM::DM_MODE_DOC_AND_DEVICE || kroSettingId.GetContextFeatureEnum() == DM::FEAT_JOB)
    return false;
  return ParentMode(kroSettingId) == eOnlyMode;
}

bool FeaturePolicies::IsDeviceOnly(const SettingIdentifier& kroSettingId) const {
  return IsOnlyOfMode(kroSettingId, DM::DM_MODE_DEVICE);
}

bool FeaturePolicies::IsDocumentOnly(const SettingIdentifier& kroSettingId) const {
  return IsOnlyOfMode(kroSettingId, DM::DM_MODE_DOCUMENT);
}

bool FeaturePolicies::IsImmutable(const SettingIdentifier& kroSettingId) const {
  const FeatureId& kroLeaf = Leaf(kroSettingId);
  if (IsStatus(kroLeaf)) return false;
  const DM::ImmutablePolicyEnum ePolicy = kroLeaf.GetImmutablePolicyEnum();
  switch (ePolicy) {
    case DM::E_IMMUTABLE_NEVER:
      return false;
    case DM::E_IMMUTABLE_ALWAYS:
      return true;
    case DM::E_IMMUTABLE_MAYBE:
      return IsDeviceOnlyFeatureInDocumentMode(kroSettingId) ||
             IsDocumentOnlyFeatureInDeviceMode(kroSettingId);
  }
  X_UNREACHABLE(
      u"Unrecognized ImmutablePolicyEnumType of %ld (0x%lx). You may need to update IsImmutable() with a "
      u"recently added enum value.",
      static_cast<LONG>(ePolicy), static_cast<LONG>(ePolicy));
  return false;
}

bool FeaturePolicies::AreConstraintsInvolvingFeatureAllowed(const SettingIdentifier& kroSettingId) const {
  return !IsDocumentOnlyFeatureInDeviceMode(kroSettingId);
}

bool FeaturePolicies::IsStateOnlyFeature(const SettingIdentifier& kroSettingId) const {
  return Leaf(kroSettingId).GetStateOnlyFlagEnum() == DM::E_IS_STATE_ONLY;
}

bool FeaturePolicies::IsSavedInDeviceCapabilties(const FeatureId& kroFeatureId) const {
  return kroFeatureId.GetCapabilitySourceEnum() == DM::E_CAPSOURCE_DEVICE && !IsStatus(kroFeatureId);
}

bool FeaturePolicies::IsLoadedFromDeviceCapabilties(const FeatureId& kroFeatureId) const {
  return IsSavedInDeviceCapabilties(kroFeatureId);
}

bool FeaturePolicies::IsSavedInDeviceCapabilties(const SettingIdentifier& kroSettingId) const {
  return IsSavedInDeviceCapabilties(LeafFeature(kroSettingId));
}

bool FeaturePolicies::IsLoadedFromDeviceCapabilties(const SettingIdentifier& kroSettingId) const {
  return IsSavedInDeviceCapabilties(LeafFeature(kroSettingId));
}

bool FeaturePolicies::IsSavedInDeviceDefaults(const SettingIdentifier& kroSettingId) const {
  return Leaf(kroSettingId).GetCapabilitySourceEnum() == DM::E_CAPSOURCE_DEVICE;
}

bool FeaturePolicies::IsLoadedFromDeviceDefaults(const SettingIdentifier& kroSettingId) const {
  return IsSavedInDeviceDefaults(kroSettingId);
}

bool FeaturePolicies::IsSavedInDevMode(const SettingIdentifier& kroSettingId) const {
  const DM::DevmodeParticipationEnum e = Leaf(kroSettingId).GetDevmodeParticipationEnum();
  return e == DM::E_DEVMODE_SAVE_AND_LOAD || e == DM::E_DEVMODE_SAVE_ONLY;
}

bool FeaturePolicies::IsLoadedFromDevMode(const SettingIdentifier& kroSettingId) const {
  const DM::DevmodeParticipationEnum e = Leaf(kroSettingId).GetDevmodeParticipationEnum();
  return e == DM::E_DEVMODE_SAVE_AND_LOAD || e == DM::E_DEVMODE_LOAD_ONLY;
}

namespace {

bool ModeRule(const FeatureId& kroLeaf, DM::DataModelModeEnum eMode) {
  const DM::DataModelModeEnum eLeafMode = kroLeaf.GetMode();
  return eMode == DM::DM_MODE_DOC_AND_DEVICE || eLeafMode == DM::DM_MODE_DOC_AND_DEVICE || eLeafMode == eMode;
}

}  // namespace

namespace {

// One rule for saved and default settings: the participation is both ways or
// the one way asked, and the mode rule holds.
bool Participates(const FeatureId& kroLeaf, int32_t iParticipation, int32_t iBothWays, int32_t iOneWay,
                  DM::DataModelModeEnum eMode) {
  return (iParticipation == iBothWays || iParticipation == iOneWay) && ModeRule(kroLeaf, eMode);
}

}  // namespace

bool FeaturePolicies::IsSavedInSavedSettings(const SettingIdentifier& kroSettingId,
                                             DM::DataModelModeEnum eMode) const {
  const FeatureId& kroLeaf = Leaf(kroSettingId);
  return IsDriverVersionAttributeOfKind(kroLeaf, 6) ||
         Participates(kroLeaf, kroLeaf.GetSavedSettingsParticipationEnum(),
                      DM::E_SAVED_SETTINGS_SAVE_AND_LOAD, DM::E_SAVED_SETTINGS_SAVE_ONLY, eMode);
}

bool FeaturePolicies::IsLoadedFromSavedSettings(const SettingIdentifier& kroSettingId,
                                                DM::DataModelModeEnum eMode) const {
  const FeatureId& kroLeaf = Leaf(kroSettingId);
  return Participates(kroLeaf, kroLeaf.GetSavedSettingsParticipationEnum(),
                      DM::E_SAVED_SETTINGS_SAVE_AND_LOAD, DM::E_SAVED_SETTINGS_LOAD_ONLY, eMode);
}

bool FeaturePolicies::IsSavedInDefaultSettings(const SettingIdentifier& kroSettingId,
                                               DM::DataModelModeEnum eMode) const {
  const FeatureId& kroLeaf = Leaf(kroSettingId);
  return IsDriverVersionAttributeOfKind(kroLeaf, 6) ||
         Participates(kroLeaf, kroLeaf.GetDefaultSettingsParticipationEnum(),
                      DM::E_DEFAULT_SETTINGS_SAVE_AND_LOAD, DM::E_DEFAULT_SETTINGS_SAVE_ONLY, eMode);
}

bool FeaturePolicies::IsLoadedFromDefaultSettings(const SettingIdentifier& kroSettingId,
                                                  DM::DataModelModeEnum eMode) const {
  const FeatureId& kroLeaf = Leaf(kroSettingId);
  return Participates(kroLeaf, kroLeaf.GetDefaultSettingsParticipationEnum(),
                      DM::E_DEFAULT_SETTINGS_SAVE_AND_LOAD, DM::E_DEFAULT_SETTINGS_LOAD_ONLY, eMode);
}

bool FeaturePolicies::IsSavedInDeviceSettings(const SettingIdentifier& kroSettingId) const {
  const FeatureId& kroLeaf = Leaf(kroSettingId);
  if (kroLeaf.GetFeatureEnum() >= DM::PRIVATE_FEATURE_ENUMS_BASE) return false;
  switch (kroLeaf.GetMode()) {
    case DM::DM_MODE_DEVICE:
      return true;
    case DM::DM_MODE_DOCUMENT:
      return IsDriverVersionAttributeOfKind(kroLeaf, 6);
    case DM::DM_MODE_DOC_AND_DEVICE:
      return ParentMode(kroSettingId) == DM::DM_MODE_DEVICE || IsDriverVersionAttributeOfKind(kroLeaf, 6);
  }
  return false;
}

bool FeaturePolicies::IsLoadedFromDeviceSettings(const SettingIdentifier& kroSettingId) const {
  const FeatureId& kroLeaf = Leaf(kroSettingId);
  if (kroLeaf.GetFeatureEnum() >= DM::PRIVATE_FEATURE_ENUMS_BASE) return false;
  const DM::DataModelModeEnum eLeafMode = kroLeaf.GetMode();
  return eLeafMode == DM::DM_MODE_DEVICE ||
         (eLeafMode == DM::DM_MODE_DOC_AND_DEVICE && ParentMode(kroSettingId) == DM::DM_MODE_DEVICE);
}

bool FeaturePolicies::IsAffectedByDriverDefaults(const SettingIdentifier& kroSettingId,
                                                 DM::DataModelModeEnum eMode) const {
  const FeatureId& kroLeaf = Leaf(kroSettingId);
  if (kroLeaf.GetDriverDefaultsParticipationEnum() != DM::E_DRIVER_DEFAULTS_FULL_PARTICIPATION) return false;
  const DM::DataModelModeEnum eLeafMode = kroLeaf.GetMode();
  return eMode == DM::DM_MODE_DOC_AND_DEVICE ||
         (eLeafMode == eMode && eLeafMode != DM::DM_MODE_DOC_AND_DEVICE);
}

bool FeaturePolicies::IsParticipatingInStockList(const SettingIdentifier& kroSettingId,
                                                 DM::StockListParticipateEnum eStockListParticipate) const {
  if (kroSettingId == SettingIdentifier::GetConstantFeatureIdWithContext(DM::FEAT_JOB)) return true;
  const DM::StockListParticipateEnum ePolicy = Leaf(kroSettingId).GetStockListParticipateEnum();
  if (ePolicy == DM::E_STOCK_LIST_NO_PARTICIPATION) return false;
  X_ASSERT(((DataModelIds::E_STOCK_LIST_NO_PARTICIPATION != eStockListParticipate) &&
            (DataModelIds::E_STOCK_LIST_ANY != eStockListParticipate) &&
            (DataModelIds::E_STOCK_LIST_ANY_IF_PARENT != eStockListParticipate) &&
            (DataModelIds::E_STOCK_LIST_ANY_IF_PARENT_OR_PRINTER != eStockListParticipate)),
           u"Not expecting the caller to pass in a StockListParticipateEnumType value of %ld (%s)!",
           static_cast<LONG>(eStockListParticipate),
           FeatureId::GetDebugDisplayStringForStockListParticipate(eStockListParticipate));
  const int32_t iRequested = eStockListParticipate;
  if (iRequested < DM::E_STOCK_LIST_NO_PARTICIPATION ||
      iRequested >= DM::E_NO_MORE_STOCK_LIST_PARTICIPATE_ENUMS)
    ORDAN_CHECK_FAIL_(
        Assert,
        "((static_cast<unsigned int>(eStockListParticipate) >= BEGIN_STOCK_LIST_PARTICIPATE_ENUMS) && "
        "(static_cast<unsigned int>(eStockListParticipate) < "
        "DataModelIds::E_NO_MORE_STOCK_LIST_PARTICIPATE_ENUMS))",
        true, u"StockListParticipateEnumType value of %ld is out of range!", static_cast<LONG>(iRequested));
  if (MatchesStockList(ePolicy, eStockListParticipate)) return true;
  if (ePolicy != DM::E_STOCK_LIST_ANY_IF_PARENT && ePolicy != DM::E_STOCK_LIST_ANY_IF_PARENT_OR_PRINTER)
    return false;
  for (OdqUniquePtr<SettingIdentifier> apAncestor = kroSettingId.GetSettingParent(); apAncestor;
       apAncestor = apAncestor->GetSettingParent()) {
    if (MatchesStockList(Leaf(*apAncestor).GetStockListParticipateEnum(), eStockListParticipate)) return true;
  }
  return false;
}

bool FeaturePolicies::IsTransactable(const SettingIdentifier& kroSettingId) const {
  if (kroSettingId.IsCapabilityIdentifier()) return false;
  if (kroSettingId.IsFeatJob() || kroSettingId.GetLeafFeatureEnum() == DM::FEAT_JOB) return true;
  const FeatureId& kroLeaf = Leaf(kroSettingId);
  return !IsStatus(kroLeaf) && kroLeaf.GetStateOnlyFlagEnum() != DM::E_IS_STATE_ONLY &&
         !IsCodeDriven(kroLeaf);
}

bool FeaturePolicies::IsStatusFeatureIdWithContext(const SettingIdentifier& kroSettingId) const {
  return IsStatus(Leaf(kroSettingId));
}

bool FeaturePolicies::IsStatusFeature(const FeatureId& kroFeatureId) const {
  return kroFeatureId.GetStatusFlagEnum() == DM::E_IS_STATUS;
}

bool FeaturePolicies::IsQtsySetting(const SettingId& kroSettingId) const {
  return kroSettingId.GetQtsyDefinedFlagEnum() == DM::E_IS_QTSY_DEFINED;
}

bool FeaturePolicies::IsAllValidationDenied(const SettingIdentifier& kroSettingId) const {
  return Leaf(kroSettingId).GetCapabilitiesValidationPolicyEnum() != DM::E_CAPABILITIES_NOT_VALIDATED;
}

bool FeaturePolicies::IsSupportForFeatureValidated(const SettingIdentifier& kroSettingId) const {
  const DM::CapabilitiesValidationPolicyEnum e = Leaf(kroSettingId).GetCapabilitiesValidationPolicyEnum();
  if (e == DM::E_CAPABILITIES_FULLY_VALIDATED || e == DM::E_CAPABILITIES_ALL_BUT_VALUE_VALIDATED) return true;
  return e == DM::E_CAPABILITIES_FULLY_VALIDATED_IF_IN_EFFECTIVE_COL &&
         kroSettingId.Contains(FeatureId::GetFeatureIdRef(DM::FEAT_EFFECTIVE_COL));
}

bool FeaturePolicies::AreValuesForFeatureValidated(const SettingIdentifier& kroSettingId) const {
  const DM::CapabilitiesValidationPolicyEnum e = Leaf(kroSettingId).GetCapabilitiesValidationPolicyEnum();
  if (e == DM::E_CAPABILITIES_FULLY_VALIDATED || e == DM::E_CAPABILITIES_ONLY_CHILDREN_VALIDATED) return true;
  return e == DM::E_CAPABILITIES_FULLY_VALIDATED_IF_IN_EFFECTIVE_COL &&
         kroSettingId.Contains(FeatureId::GetFeatureIdRef(DM::FEAT_EFFECTIVE_COL));
}

bool FeaturePolicies::IsExportJtkfCapable(const SettingIdentifier& kroSettingId) const {
  const DM::JtkfParticipationEnum e = Leaf(kroSettingId).GetJtkfParticipationEnum();
  return e == DM::E_Jtkf_EXPORT_ONLY || e == DM::E_Jtkf_PRINT_AND_EXPORT_ONLY ||
         e == DM::E_Jtkf_EXPORT_AND_IMPORT_ONLY || e == DM::E_Jtkf_PRINT_EXPORT_AND_IMPORT;
}

bool FeaturePolicies::IsImportJtkfCapable(const SettingIdentifier& kroSettingId) const {
  const DM::JtkfParticipationEnum e = Leaf(kroSettingId).GetJtkfParticipationEnum();
  return e == DM::E_Jtkf_IMPORT_ONLY || e == DM::E_Jtkf_PRINT_AND_IMPORT_ONLY ||
         e == DM::E_Jtkf_EXPORT_AND_IMPORT_ONLY || e == DM::E_Jtkf_PRINT_EXPORT_AND_IMPORT;
}

bool FeaturePolicies::IsPrintedJtkfCapable_ThisDoesNotConsiderCapabilities(
    const SettingIdentifier& kroSettingId) const {
  const DM::JtkfParticipationEnum e = Leaf(kroSettingId).GetJtkfParticipationEnum();
  return e == DM::E_Jtkf_PRINT_ONLY || e == DM::E_Jtkf_PRINT_AND_EXPORT_ONLY ||
         e == DM::E_Jtkf_PRINT_AND_IMPORT_ONLY || e == DM::E_Jtkf_PRINT_EXPORT_AND_IMPORT;
}

bool FeaturePolicies::IsSavedInCbrs(const SettingIdentifier& kroSettingId) const {
  return kroSettingId.StartsWith(SettingIdentifier(DM::FEAT_CONTEXT_BASED_RESTRICTIONS)) ||
         kroSettingId == SettingIdentifier(DM::FEAT_WEB_LINK_USER_RESTRICTIONS) ||
         IsSpecialCbrRootFeature(kroSettingId);
}

bool FeaturePolicies::IsLoadedFromCbrs(const SettingIdentifier& kroSettingId) const {
  return IsSavedInCbrs(kroSettingId);
}

bool FeaturePolicies::IsSpecialCbrRootFeature(const SettingIdentifier& kroSettingId) const {
  return !kroSettingId.IsCapabilityIdentifier() &&
         DriverVersionAttributes::IsDriverVersionAttributeFeature(kroSettingId.GetSetting(),
                                                                  DriverVersionAttributes::KODD_CBRS);
}

bool FeaturePolicies::IsManagedParent(const SettingIdentifier& kroSettingId) const {
  return Leaf(kroSettingId).GetParentTypeEnum() == DM::E_MANAGED_CONTEXT_PARENT;
}

bool FeaturePolicies::IsContextParent(const SettingIdentifier& kroSettingId) const {
  const DM::ParentTypeEnum e = Leaf(kroSettingId).GetParentTypeEnum();
  return e == DM::E_UNMANAGED_CONTEXT_PARENT || e == DM::E_MANAGED_CONTEXT_PARENT;
}

bool FeaturePolicies::IsCodeDriven(const FeatureId& kroFeatureId) const {
  return kroFeatureId.GetCodeDrivenFlagEnum() == DM::E_IS_CODE_DRIVEN;
}

DM::RequiredPolicyEnum FeaturePolicies::GetRequiredPolicyEnum(const FeatureId& kroFeatureId) const {
  return kroFeatureId.GetRequiredPolicyEnum();
}

bool FeaturePolicies::IsNonDocumentFeatureInDocumentMode(const SettingIdentifier& kroSettingId) const {
  return !IsDocumentOnly(kroSettingId) && m_eMode == DM::DM_MODE_DOCUMENT;
}

bool FeaturePolicies::IsDeviceOnlyFeatureInDocumentMode(const SettingIdentifier& kroSettingId) const {
  return IsDeviceOnly(kroSettingId) && m_eMode == DM::DM_MODE_DOCUMENT;
}

bool FeaturePolicies::IsNonDeviceFeatureInDeviceMode(const SettingIdentifier& kroSettingId) const {
  return !IsDeviceOnly(kroSettingId) && m_eMode == DM::DM_MODE_DEVICE;
}

bool FeaturePolicies::IsDocumentOnlyFeatureInDeviceMode(const SettingIdentifier& kroSettingId) const {
  return IsDocumentOnly(kroSettingId) && m_eMode == DM::DM_MODE_DEVICE;
}
