#include "SortedXmlOutputAttributeComparator.h"

#include "Attribute.h"
#include "CapabilityId.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ListOfValuesItemId.h"
#include "Number.h"
#include "OptionValue.h"
#include "QtsySyntax.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

bool IsSetting(AttributeId::AttributeIdEnum e) {
  return e == AttributeId::AIDTE_FEATURE || e == AttributeId::AIDTE_CAPABILITY;
}

// The name of the feature a setting belongs to: a feature's own (its entry
// is cached), a capability's feature's. The name is the dictionary entry's.
const CXString& FeatureNameOf(const SettingId& kro) {
  if (kro.GetAttributeIdType() == AttributeId::AIDTE_FEATURE) return static_cast<const FeatureId&>(kro).GetUniqueName();
  return FeatureId(kro.GetFeatureEnum()).GetUniqueName();
}

int CompareFeatureNames(const SettingId& kroA, const SettingId& kroB) {
  if (kroA.GetFeatureEnum() == kroB.GetFeatureEnum()) return 0;
  return FeatureNameOf(kroA).Compare(FeatureNameOf(kroB).GetLpcwstr());
}

// Supported, required and user-definable features first, then by number.
int CapabilityRank(DM::CapabilityTypeEnum e) {
  switch (e) {
    case DM::CAPTYPE_SUPPORTED_FEATURES:
      return 0;
    case DM::CAPTYPE_REQUIRED_FEATURES:
      return 1;
    case DM::CAPTYPE_USER_DEFINABLE:
      return 2;
    default:
      return 3 + static_cast<int>(e);
  }
}

[[noreturn]] void Refuse(const AttributeId& kroId) {
  X_THROW(ExceptionInappropriateAttributeId, u"The type of AttributeId (%s) is not allowed in this method",
          kroId.GetDumpDisplayString(true).GetLpcwstr());
}

bool IsNumericValue(const ValueId& kroValue) {
  const FeatureIdList& kroFeatures = kroValue.GetAssociatedFeatures();
  for (uint32_t i = 0; i < kroFeatures.GetNumberOfFeatures(); ++i) {
    const QtsySyntax::QtsySyntaxEnum e =
        kroFeatures.GetFeature(i).GetQtsySyntax().GetLeafSyntax().GetSyntaxEnum();
    if (e == QtsySyntax::EQTSY_INTEGER || e == QtsySyntax::EQTSY_ENUM) return true;
  }
  return false;
}

bool OptionLessThan(const OptionValue& kroA, const OptionValue& kroB) {
  const AttributeId& kroIdA = kroA.GetValue();
  const AttributeId& kroIdB = kroB.GetValue();
  const AttributeId::AttributeIdEnum eA = kroIdA.GetAttributeIdType();
  const AttributeId::AttributeIdEnum eB = kroIdB.GetAttributeIdType();
  if (!IsSetting(eA) && eA != AttributeId::AIDTE_VALUE) Refuse(kroIdA);
  if (!IsSetting(eB) && eB != AttributeId::AIDTE_VALUE) Refuse(kroIdB);
  // Items of one list hold one kind; mixed kinds keep both, settings first.
  if (IsSetting(eA) != IsSetting(eB)) return IsSetting(eA);
  if (IsSetting(eA))
    return CompareFeatureNames(static_cast<const SettingId&>(kroIdA), static_cast<const SettingId&>(kroIdB)) <
           0;
  const ValueId& kroValueA = static_cast<const ValueId&>(kroIdA);
  const ValueId& kroValueB = static_cast<const ValueId&>(kroIdB);
  if (kroValueA.GetValueEnum() == kroValueB.GetValueEnum()) return false;
  if (kroValueA.IsWildcard()) return true;
  if (kroValueB.IsWildcard()) return false;
  const CXString csA = kroValueA.GetAsQtsyString();
  const CXString csB = kroValueB.GetAsQtsyString();
  if (IsNumericValue(kroValueA) || IsNumericValue(kroValueB)) {
    const Number oA(csA, false);
    const Number oB(csB, false);
    if (oA < oB) return true;
    if (oB < oA) return false;
  }
  return csA.Compare(csB.GetLpcwstr()) < 0;
}

bool ItemLessThan(const Attribute& kroA, const Attribute& kroB) {
  const AttributeValue& kroValueA = kroA.GetAttributeValue();
  const AttributeValue& kroValueB = kroB.GetAttributeValue();
  const AttributeValue::AttributeValueEnum eA = kroValueA.GetAttributeValueType();
  if (eA == kroValueB.GetAttributeValueType()) {
    switch (eA) {
      case AttributeValue::AVTE_OPTION:
        return OptionLessThan(static_cast<const OptionValue&>(kroValueA),
                              static_cast<const OptionValue&>(kroValueB));
      case AttributeValue::AVTE_STRING:
      case AttributeValue::AVTE_RANGEOFINTEGER:
      case AttributeValue::AVTE_RANGEOFDIMENSION:
      case AttributeValue::AVTE_LISTOFVALUES:
      case AttributeValue::AVTE_LISTOFATTRIBUTES:
        return kroA.GetAttributeId().LessThan(kroB.GetAttributeId());
      case AttributeValue::AVTE_RESOLUTION:
      case AttributeValue::AVTE_INTEGER:
      case AttributeValue::AVTE_DIMENSION:
        return kroValueA.LessThan(kroValueB);
      default:
        break;
    }
  }
  return kroValueA.GetAsQtsyString().Compare(kroValueB.GetAsQtsyString().GetLpcwstr()) < 0;
}

}  // namespace

bool SortedXmlOutputAttributeComparator::LessThan(const Attribute& kroA, const Attribute& kroB) {
  return LessThan(Keyed(kroA), Keyed(kroB));
}

bool SortedXmlOutputAttributeComparator::LessThan(const Keyed& kroKeyedA, const Keyed& kroKeyedB) {
  const Attribute& kroA = kroKeyedA.m_kroAttribute;
  const Attribute& kroB = kroKeyedB.m_kroAttribute;
  const AttributeId& kroIdA = kroA.GetAttributeId();
  const AttributeId& kroIdB = kroB.GetAttributeId();
  const AttributeId::AttributeIdEnum eA = kroIdA.GetAttributeIdType();
  const AttributeId::AttributeIdEnum eB = kroIdB.GetAttributeIdType();
  if (eA != eB && (!IsSetting(eA) || !IsSetting(eB)))
    return kroIdA.GetAsQtsyString().Compare(kroIdB.GetAsQtsyString().GetLpcwstr()) < 0;
  if (IsSetting(eA)) {
    const DM::tagFeatureEnum eFeatureA = static_cast<const SettingId&>(kroIdA).GetFeatureEnum();
    const DM::tagFeatureEnum eFeatureB = static_cast<const SettingId&>(kroIdB).GetFeatureEnum();
    if (eFeatureA != eFeatureB) {
      if (eFeatureA == DM::FEAT_JOB) return true;
      if (eFeatureB == DM::FEAT_JOB) return false;
      const auto Name = [](const Keyed& kro, const AttributeId& kroId) -> const CXString& {
        if (kro.m_kpcsFeatureName == nullptr)
          kro.m_kpcsFeatureName = &FeatureNameOf(static_cast<const SettingId&>(kroId));
        return *kro.m_kpcsFeatureName;
      };
      return Name(kroKeyedA, kroIdA).Compare(Name(kroKeyedB, kroIdB).GetLpcwstr()) < 0;
    }
    if (eA != eB) return eA == AttributeId::AIDTE_CAPABILITY;
    if (eA == AttributeId::AIDTE_FEATURE) return false;
    return CapabilityRank(static_cast<const CapabilityId&>(kroIdA).GetCapabilityTypeEnum()) <
           CapabilityRank(static_cast<const CapabilityId&>(kroIdB).GetCapabilityTypeEnum());
  }
  if (eA == AttributeId::AIDTE_LISTOFVALUESITEM) return ItemLessThan(kroA, kroB);
  Refuse(kroIdA);
}
