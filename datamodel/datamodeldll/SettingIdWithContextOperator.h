#pragma once
// The functor base of the walks over sets of setting identifiers: one form
// produces a replacement, one answers whether to drop a member, one visits.
// Every form of the base does nothing and answers false.
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class SettingIdentifier;

class HUBMODEL_API SettingIdWithContextOperator {
 public:
  virtual ~SettingIdWithContextOperator() = default;
  virtual bool operator()(const SettingIdentifier&, OdqUniquePtr<SettingIdentifier>&) const { return false; }
  virtual void operator()(const SettingIdentifier&, bool& rfAnswer) const { rfAnswer = false; }
  virtual void operator()(const SettingIdentifier&) const {}
};
