#pragma once
// The message of a constraint that holds a setting as the administrator
// enforces it: its text, made in the user's language when the constraint
// was made ("Enforced by the administrator for every job: Black and white").
#include "CXString.h"
#include "HubmodelExport.h"
#include "IConstraintMsgRequest.h"

class HUBMODEL_API EnforcedSettingMsgRequest final : public IConstraintMsgRequest {
 public:
  explicit EnforcedSettingMsgRequest(const CXString& krcsText);

  bool IsEqual(const IConstraintMsgRequest& kroOther) const override;
  bool LessThan(const IConstraintMsgRequest& kroOther) const override;
  const CXString& GetText() const { return m_csText; }

 private:
  CXString m_csText;
};
