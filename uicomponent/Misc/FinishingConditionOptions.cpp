/*
 * Defers the choice of alternate value to the moment it is asked for, carrying only a weak
 * reference and a feature through each clone.
 */
#include "FinishingConditionOptions.h"

#include "OptionValue.h"
#include "UIMultiFinishingHelper.h"
#include "ValueId.h"

FinishingConditionOptions::FinishingConditionOptions(const HelperToken& krshpHelper, DataModelIds::tagFeatureEnum eFeature)
    : ConditionOptions(DataModelIds::VAL_UNSPECIFIED), m_wpHelper(krshpHelper), m_eFeature(eFeature) {}

FinishingConditionOptions::FinishingConditionOptions(const FinishingConditionOptions& kroOther)
    : ConditionOptions(kroOther), m_wpHelper(kroOther.m_wpHelper), m_eFeature(kroOther.m_eFeature) {}

FinishingConditionOptions::~FinishingConditionOptions() = default;

OdqSharedPtr<const AttributeValue> FinishingConditionOptions::GetPreferredAlternateValue() const {
  // Two cases end in "unspecified": the token is gone, or a holder still keeps it but its pointer
  // has been cleared. Locking keeps the token alive, not the helper.
  const std::shared_ptr<UIMultiFinishingHelper*> kshp = m_wpHelper.lock();
  if (kshp && *kshp != nullptr) return (*kshp)->getPreferredAlternateValue(m_eFeature);
  return OdqSharedPtr<const AttributeValue>(new OptionValue(ValueId(DataModelIds::VAL_UNSPECIFIED)));
}

OdqUniquePtr<ConditionOptions> FinishingConditionOptions::Clone() const {
  return OdqUniquePtr<ConditionOptions>(new FinishingConditionOptions(*this));
}
