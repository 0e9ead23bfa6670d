#pragma once
// The model's questions about how constraints present features and options.
#include <vector>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class CXString;
class InterpretedState;
class SettingIdentifier;
class ValueId;

class HUBMODEL_API IStateInfoManager {
 public:
  typedef std::vector<OdqSharedPtr<InterpretedState>> VecStateType;

  virtual ~IStateInfoManager() = default;
  virtual OdqSharedPtr<InterpretedState> GetInterpretedState(const SettingIdentifier& kroSetting) = 0;
  virtual OdqSharedPtr<InterpretedState> GetUnspecifiedInterpretedState(const SettingIdentifier& kroSetting) = 0;
  // Appends one state per value and fills the combined info-button and
  // restriction-button messages of the values.
  virtual void GetOptionInterpretedStates(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues,
                                          VecStateType& rvoStates, bool fFlag, CXString& rcsInfoText,
                                          CXString& rcsCbrText) = 0;
  virtual void AddOptionConstrAlias(const SettingIdentifier& kroSetting, const ValueId& kroValue,
                                    const SettingIdentifier& kroSetting2, const ValueId& kroValue2) = 0;
};
