#pragma once
// The part of the tray and media-type handler that tray-type conditions
// rely on: each registered condition keeps a copy here with its own value
// set, computed from the trays of the condition's input-tray option and
// recomputed in place when that option's capabilities change. How a set is
// computed is ComputeValueSet's (the media handlers fill it); until then
// every set stays empty.
#include <cstddef>
#include <utility>
#include <vector>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class IConditionMkII;
class SettingIdentifier;
class TrayTypeCondition;
class ValSet;

class HUBMODEL_API TrayMediaTypeHandler {
 public:
  TrayMediaTypeHandler();
  virtual ~TrayMediaTypeHandler();
  TrayMediaTypeHandler(const TrayMediaTypeHandler&) = delete;
  TrayMediaTypeHandler& operator=(const TrayMediaTypeHandler&) = delete;

  // Keeps a copy of the condition with a new, computed set and makes that
  // set the condition's value set.
  void RegisterTrayTypeCondition(TrayTypeCondition& roCondition);
  // Recomputes the sets of the conditions on that input-tray option.
  void UpdateRegisteredTrayTypeConditions(const SettingIdentifier& kroFeature);
  size_t GetNumberOfRegisteredConditions() const { return m_vConditions.size(); }

 protected:
  // Fills the empty set with the trays of the option of the condition's kind.
  virtual void ComputeValueSet(const SettingIdentifier& kroInputTrayOption, const TrayTypeCondition& kroCondition,
                               ValSet& roValues);

 private:
  std::vector<std::pair<OdqSharedPtr<IConditionMkII>, OdqSharedPtr<ValSet>>> m_vConditions;
};
