#include "CbrRestriction.h"

#include <algorithm>
#include <set>

#include "AttributeValue.h"
#include "BooleanValue.h"
#include "CbrConstraintServices.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "DataModelObserverInterfaces.h"
#include "DimensionValue.h"
#include "EventNotification.h"
#include "IntegerValue.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "RestrictedValues.h"
#include "SettingIdentifier.h"
#include "StringValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace cbrrestriction {

constexpr DM::EventEnum kEventColorRestricted = static_cast<DM::EventEnum>(21128);
constexpr DM::EventEnum kEventSidesRestricted = static_cast<DM::EventEnum>(21157);
constexpr DM::EventEnum kEventProofPrintRestricted = static_cast<DM::EventEnum>(21158);

constexpr const char16_t* kpszCalledAgain =
    u"The last time this method was called we returned a value to prevent it from being called again, but here we "
    u"are. Tell Selvo if we get here.";
constexpr const char16_t* kpszRollbackIdNotSupported =
    u"The syntax of the AttributeId value of the rollback OptionValue, %s, for this CBR is not supported by the "
    u"ConditionOptions class.";

void PostEvent(DataModelObserverInterfaces& roObservers, DM::EventEnum eEvent) {
  roObservers.ProcessEvent(EventNotification(EventId(eEvent)));
}

std::set<ValueId> AsSet(const std::vector<ValueId>& krvValues) { return std::set<ValueId>(krvValues.begin(), krvValues.end()); }

// A one-element context path without item index.
SettingIdentifier OneElementContext(DM::tagFeatureEnum eFeature) { return SettingIdentifier(eFeature); }

}  // namespace cbrrestriction

CbrRestriction::CbrRestriction(const FeatureId& kroFeatureId, OdqSharedPtr<std::vector<ValueId>>& rshpvRestrictedValues,
                               OdqUniquePtr<AttributeValue>& rapoRollbackValue, bool fRestrictionValuesNotAllowed)
    : m_oFeatureId(kroFeatureId),
      m_shpvRestrictedValues(rshpvRestrictedValues),
      m_apoRollbackValue(std::move(rapoRollbackValue)),
      m_fRestrictionValuesNotAllowed(fRestrictionValuesNotAllowed) {
  rapoRollbackValue.reset();
  // "Only these values" must also let the feature stay unset.
  if (!m_fRestrictionValuesNotAllowed && m_shpvRestrictedValues.get() != nullptr)
    m_shpvRestrictedValues->push_back(ValueId(DM::VAL_UNSPECIFIED));
}

CbrRestriction::~CbrRestriction() = default;

bool CbrRestriction::IsEqual(const CbrRestriction& kroOther) const {
  if (m_oFeatureId.GetFeatureEnum() != kroOther.m_oFeatureId.GetFeatureEnum()) return false;
  if (m_fRestrictionValuesNotAllowed != kroOther.m_fRestrictionValuesNotAllowed) return false;
  const bool fHasRollback = m_apoRollbackValue.get() != nullptr;
  if (fHasRollback != (kroOther.m_apoRollbackValue.get() != nullptr)) return false;
  if (fHasRollback && !m_apoRollbackValue->IsEqual(*kroOther.m_apoRollbackValue)) return false;
  return cbrrestriction::AsSet(*m_shpvRestrictedValues) == cbrrestriction::AsSet(*kroOther.m_shpvRestrictedValues);
}

bool CbrRestriction::LessThan(const CbrRestriction& kroOther) const {
  const int32_t iFeature = m_oFeatureId.GetFeatureEnum();
  const int32_t iOtherFeature = kroOther.m_oFeatureId.GetFeatureEnum();
  if (iFeature != iOtherFeature) return iFeature < iOtherFeature;
  if (m_fRestrictionValuesNotAllowed != kroOther.m_fRestrictionValuesNotAllowed) return !m_fRestrictionValuesNotAllowed;
  const AttributeValue* kpoRollback = m_apoRollbackValue.get();
  const AttributeValue* kpoOtherRollback = kroOther.m_apoRollbackValue.get();
  if ((kpoRollback == nullptr) != (kpoOtherRollback == nullptr)) return kpoRollback != nullptr;
  if (kpoRollback != nullptr) {
    if (kpoRollback->LessThan(*kpoOtherRollback)) return true;
    if (kpoOtherRollback->LessThan(*kpoRollback)) return false;
  }
  const std::set<ValueId> kset = cbrrestriction::AsSet(*m_shpvRestrictedValues);
  const std::set<ValueId> ksetOther = cbrrestriction::AsSet(*kroOther.m_shpvRestrictedValues);
  return std::lexicographical_compare(kset.begin(), kset.end(), ksetOther.begin(), ksetOther.end());
}

bool CbrRestriction::PopulateConstraintCondition(CbrConstraintServices&,
                                                 DataModelObserverInterfaces& roDataModelObserverInterfaces,
                                                 uint32_t uiPassIndex, OdqSharedPtr<Condition>& rshpTarget,
                                                 DM::tagComparisonEnum eDefaultComparison, bool) {
  using namespace cbrrestriction;
  bool fResult = true;
  ConditionOptions oOptions;
  FeatureId oFeature(m_oFeatureId);
  OdqSharedPtr<std::vector<ValueId>> shpvValues(m_shpvRestrictedValues);
  bool fInvert = !m_fRestrictionValuesNotAllowed;
  SettingIdentifier oContext(DM::FEAT_ANY);
  const DM::tagFeatureEnum eFeature = m_oFeatureId.GetFeatureEnum();
  const std::vector<ValueId>& krvOwnValues = *m_shpvRestrictedValues;

  // The rollback value becomes the preferred alternate value of the first
  // pass's condition.
  if (uiPassIndex == 0 && m_apoRollbackValue.get() != nullptr) {
    const AttributeValue& kroRollback = *m_apoRollbackValue;
    switch (kroRollback.GetAttributeValueType()) {
      case AttributeValue::AVTE_OPTION: {
        const AttributeId& kroId = static_cast<const OptionValue&>(kroRollback).GetValue();
        if (kroId.GetAttributeIdType() == AttributeId::AIDTE_VALUE)
          oOptions = ConditionOptions(static_cast<const ValueId&>(kroId));
        else
          X_UNREACHABLE(kpszRollbackIdNotSupported, kroId.GetDumpDisplayString(false).GetLpcwstr());
        break;
      }
      case AttributeValue::AVTE_INTEGER:
        oOptions = ConditionOptions(static_cast<const IntegerValue&>(kroRollback).GetValue());
        break;
      case AttributeValue::AVTE_DIMENSION:
        oOptions = ConditionOptions(static_cast<const DimensionValue&>(kroRollback).GetValue());
        break;
      case AttributeValue::AVTE_STRING:
        oOptions = ConditionOptions(static_cast<const StringValue&>(kroRollback).GetValue());
        break;
      case AttributeValue::AVTE_BOOLEAN:
        oOptions = ConditionOptions(static_cast<const BooleanValue&>(kroRollback).GetValue());
        break;
      default:
        X_UNREACHABLE(
            u"The syntax of the rollback value, %s, for this CBR is not supported by the ConditionOptions class.",
            kroRollback.GetDumpDisplayString(false).GetLpcwstr());
        break;
    }
  }

  if (eFeature == DM::FEAT_SIDES) PostEvent(roDataModelObserverInterfaces, kEventSidesRestricted);
  if (eFeature == DM::FEAT_JOB_TYPE && krvOwnValues.size() == 1 &&
      krvOwnValues.front() == ValueId(DM::VAL_JOB_TYPE_PROOF_PRINT))
    PostEvent(roDataModelObserverInterfaces, kEventProofPrintRestricted);

  if (eFeature == DM::FEAT_COLOR_EFFECTS_TYPE && krvOwnValues.size() == 1 &&
      krvOwnValues.front() == ValueId(DM::VAL_MS_COLOR_MODE_COLOR) && m_fRestrictionValuesNotAllowed) {
    switch (uiPassIndex) {
      case 0:
        PostEvent(roDataModelObserverInterfaces, kEventColorRestricted);
        fResult = false;
        break;
      case 1:
        oFeature = FeatureId(DM::FEAT_DISPLAY_COLOR_CORRECTION);
        shpvValues = OdqSharedPtr<std::vector<ValueId>>::Make(1, ValueId(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE));
        fInvert = true;
        fResult = false;
        break;
      case 2:
        oFeature = FeatureId(DM::FEAT_UI_COLOR_EFFECTS);
        shpvValues = OdqSharedPtr<std::vector<ValueId>>::Make(1, ValueId(DM::VAL_UI_COLOR_EFFECTS_MONOCHROME));
        fInvert = true;
        fResult = false;
        break;
      case 3:
        // The DEVMODE's own field, which the sheets' colour list shows: it
        // is restricted as the setting is, the restriction's words with it.
        oFeature = FeatureId(restrictedvalues::DevmodeFieldOf(eFeature));
        break;
      default:
        X_UNREACHABLE(kpszCalledAgain);
        break;
    }
  }

  if (eFeature == DM::FEAT_INPUT_TRAY) {
    switch (uiPassIndex) {
      case 0:
        fResult = false;
        break;
      case 1:
        oContext = OneElementContext(DM::FEAT_SEPARATOR_COL);
        fResult = !FeatureId::DoesFeatureIdExist(DM::FEAT_PRIV_UI_TRAY);
        break;
      case 2:
      case 3:
      case 4:
      case 5:
        oFeature = FeatureId(DM::FEAT_PRIV_UI_TRAY);
        ConvertRestrictedTraysAndRollbackToPrivateUiValues(shpvValues, oOptions);
        if (uiPassIndex == 3) oContext = OneElementContext(DM::FEAT_SEPARATOR_COL);
        if (uiPassIndex == 4) oContext = OneElementContext(DM::FEAT_COVER_FRONT);
        if (uiPassIndex == 5) oContext = OneElementContext(DM::FEAT_COVER_BACK);
        fResult = uiPassIndex == 5;
        break;
      default:
        X_UNREACHABLE(kpszCalledAgain);
        break;
    }
  }

  if (eFeature == DM::FEAT_SAVE_CONTEXT)
    oContext = SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO);
  if (eFeature == DM::FEAT_SAVE_DISPOSITION) oContext = OneElementContext(DM::FEAT_JOB_SAVE_DISPOSITION);
  if (eFeature == DM::FEAT_SIDES) oOptions = oOptions | ConditionOptions(ConditionOptions::USE_UNSPECIFIED);

  const DM::tagComparisonEnum eComparison = CbrConstraintServices::GetCbrComparisonEnum(eDefaultComparison, fInvert);
  CbrConstraintServices::AddOrAssignCondition(
      rshpTarget, CbrConstraintServices::CreateValueSetCondition(oContext, oFeature, eComparison, *shpvValues, oOptions));
  return fResult;
}

void CbrRestriction::ConvertRestrictedTraysAndRollbackToPrivateUiValues(OdqSharedPtr<std::vector<ValueId>>& rshpvOut,
                                                                        ConditionOptions& roOptions) const {
  rshpvOut = OdqSharedPtr<std::vector<ValueId>>::Make();
  ConvertTrayValuesToPrivateUiTrayValues(*m_shpvRestrictedValues, *rshpvOut);
  if (m_apoRollbackValue.get() == nullptr) return;
  const AttributeValue& kroRollback = *m_apoRollbackValue;
  if (kroRollback.GetAttributeValueType() != AttributeValue::AVTE_OPTION) {
    X_UNREACHABLE(
        u"The syntax of the AttributeId of the rollback OptionValue, %s, for this CBR does not match AVTE_OPTION, "
        u"which is expected for the tray feature!",
        kroRollback.GetDumpDisplayString(false).GetLpcwstr());
    return;
  }
  const AttributeId& kroId = static_cast<const OptionValue&>(kroRollback).GetValue();
  if (kroId.GetAttributeIdType() != AttributeId::AIDTE_VALUE) {
    X_UNREACHABLE(cbrrestriction::kpszRollbackIdNotSupported, kroId.GetDumpDisplayString(false).GetLpcwstr());
    return;
  }
  std::vector<ValueId> vConverted;
  ConvertTrayValuesToPrivateUiTrayValues(std::vector<ValueId>(1, static_cast<const ValueId&>(kroId)), vConverted);
  if (!vConverted.empty()) roOptions = ConditionOptions(vConverted.front());
}

void CbrRestriction::ConvertTrayValuesToPrivateUiTrayValues(const std::vector<ValueId>& krvTrayValues,
                                                            std::vector<ValueId>& rvPrivateUiValues) {
  using namespace cbrrestriction;
  rvPrivateUiValues.clear();
  auto Append = [&rvPrivateUiValues](int32_t iValue) {
    rvPrivateUiValues.push_back(ValueId(static_cast<DM::tagValueEnum>(iValue)));
  };
  for (const ValueId& kroTray : krvTrayValues) {
    const int32_t iTray = kroTray.GetValueEnum();
    if (iTray == DM::VAL_MEDIA_BYPASS_TRAY) {
      for (int32_t iValue = DM::VAL_PRIV_UI_TRAY_BYPASS; iValue <= DM::VAL_PRIV_UI_TRAY_BYPASS_TRAY_5; ++iValue) Append(iValue);
    } else if (iTray >= DM::VAL_MEDIA_TRAY_1 && iTray <= DM::VAL_MEDIA_TRAY_9) {
      // Tray n: the tray itself and its manual feed.
      Append(iTray - DM::VAL_MEDIA_TRAY_1 + DM::VAL_PRIV_UI_TRAY_1);
      Append(iTray - DM::VAL_MEDIA_TRAY_1 + DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED);
    } else if (iTray == DM::VAL_MEDIA_AUTOMATIC) {
      Append(DM::VAL_UNSPECIFIED);
    } else if (iTray == DM::VAL_MEDIA_MANUAL) {
      Append(DM::VAL_PRIV_UI_TRAY_MANUAL_FEED);
    } else {
      X_UNREACHABLE(
          u"The restricted tray value is not accounted for in this method. The switch statement needs to be updated "
          u"to ensure that this value is converted to a private UI value or the CBR won't work! %s",
          kroTray.GetDumpDisplayString(false).GetLpcwstr());
    }
  }
}

CXString CbrRestriction::GetDumpDisplayString() const {
  CXString csValues;
  bool fFirst = true;
  for (const ValueId& kroValue : *m_shpvRestrictedValues) {
    if (!fFirst) csValues += u", ";
    fFirst = false;
    // Built-in values are nameless in dumps.
    if (kroValue.IsDynamicallyGeneratedAttributeId() && ValueId::DoesValueIdExist(kroValue.GetValueEnum()))
      csValues += kroValue.GetValueName();
  }
  CXString csRollback;
  if (m_apoRollbackValue.get() != nullptr)
    csRollback = CXString::FormatString(u" [rollback=%s]", m_apoRollbackValue->GetDumpDisplayString(false).GetLpcwstr());
  return CXString::FormatString(u"%s%s%s%s",
                                FeatureId::GetFeatureEnumDumpString(m_oFeatureId.GetFeatureEnum(), false).GetLpcwstr(),
                                m_fRestrictionValuesNotAllowed ? u" == " : u" != ", csValues.GetLpcwstr(),
                                csRollback.GetLpcwstr());
}
