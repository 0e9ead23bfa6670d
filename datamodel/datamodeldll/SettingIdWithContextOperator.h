#pragma once
// What the walks over a set of setting identifiers apply to each member: make
// a replacement, answer yes or no, or act on it. Each form does nothing by
// default (no replacement, the answer false).
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class SettingIdentifier;

class HUBMODEL_API SettingIdWithContextOperator {
 public:
  SettingIdWithContextOperator() = default;
  virtual ~SettingIdWithContextOperator();
  // A replacement in rapReplacement, answering true when there is one.
  virtual bool operator()(const SettingIdentifier& kroSettingId,
                          OdqUniquePtr<SettingIdentifier>& rapReplacement) const;
  virtual void operator()(const SettingIdentifier& kroSettingId, bool& rfAnswer) const;
  virtual void operator()(const SettingIdentifier& kroSettingId) const;

 protected:
  SettingIdWithContextOperator(const SettingIdWithContextOperator&) = default;
  SettingIdWithContextOperator& operator=(const SettingIdWithContextOperator&) = default;
};
