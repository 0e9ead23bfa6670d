/*
 * Joins the texts of enforced-setting requests into one message, and compares generators by
 * message type alone, as the class adds no state of its own.
 */
#include "EnforcedSettingMsgGenerator.h"

#include "EnforcedSettingMsgRequest.h"

EnforcedSettingMsgGenerator::EnforcedSettingMsgGenerator()
    : IConstraintMsgGenerator(ENFORCED_SETTING_MESSAGE) {}

CXString EnforcedSettingMsgGenerator::GenerateMessage(const VecRequestType& krvRequests) {
  CXString csText;
  for (const OdqSharedPtr<IConstraintMsgRequest>& krshpoRequest : krvRequests) {
    const auto* kpoRequest = dynamic_cast<const EnforcedSettingMsgRequest*>(krshpoRequest.get());
    // A request of another kind is not this generator's to word.
    if (kpoRequest == nullptr || kpoRequest->GetText().IsEmpty() ||
        csText.Find(kpoRequest->GetText().GetLpcwstr()) >= 0)
      continue;
    // The break goes before a text rather than after it, so the message never ends in an empty
    // line: the texts A, B, A give A, a break and B.
    if (!csText.IsEmpty()) csText += u"\n";
    csText += kpoRequest->GetText();
  }
  return csText;
}

bool EnforcedSettingMsgGenerator::IsEqual(const IConstraintMsgGenerator& kroOther) const {
  return GetConstraintMsgTypeEnum() == kroOther.GetConstraintMsgTypeEnum();
}

bool EnforcedSettingMsgGenerator::LessThan(const IConstraintMsgGenerator& kroOther) const {
  return GetConstraintMsgTypeEnum() < kroOther.GetConstraintMsgTypeEnum();
}
