/*
 * Wraps a finished text as a request and gives requests an equality and an order based on that
 * text.
 */
#include "EnforcedSettingMsgRequest.h"

#include "IConstraintMsgGenerator.h"

EnforcedSettingMsgRequest::EnforcedSettingMsgRequest(const CXString& krcsText)
    : IConstraintMsgRequest(IConstraintMsgGenerator::ENFORCED_SETTING_MESSAGE), m_csText(krcsText) {}

bool EnforcedSettingMsgRequest::IsEqual(const IConstraintMsgRequest& kroOther) const {
  const auto* kpoOther = dynamic_cast<const EnforcedSettingMsgRequest*>(&kroOther);
  return kpoOther != nullptr && m_csText.Compare(kpoOther->m_csText.GetLpcwstr()) == 0;
}

bool EnforcedSettingMsgRequest::LessThan(const IConstraintMsgRequest& kroOther) const {
  // The type is compared first, so requests of different types are ordered without reading a text;
  // the cast below is reached only when the types match.
  if (GetConstraintMsgTypeEnum() != kroOther.GetConstraintMsgTypeEnum())
    return GetConstraintMsgTypeEnum() < kroOther.GetConstraintMsgTypeEnum();
  const auto* kpoOther = dynamic_cast<const EnforcedSettingMsgRequest*>(&kroOther);
  return kpoOther != nullptr && m_csText.Compare(kpoOther->m_csText.GetLpcwstr()) < 0;
}
