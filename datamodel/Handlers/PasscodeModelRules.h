#pragma once
// The passcode rules the model itself gives: length limits and characters of
// the secure-print passcode (job-password) and of the saved-job passcode
// (job-save-disposition/save-info/save-password) from their string
// capabilities. With the device's secure print on, the products of the
// six-character list have exactly six characters.
#include "CXString.h"
#include "HubmodelExport.h"
#include "PlatformTypes.h"

class DataModelFeatureServices;

class HUBMODEL_API PasscodeModelRules {
 public:
  enum KindEnum { KIND_SECURE_PRINT, KIND_SAVED_JOB };
  enum RuleEnum { RULE_MINIMUM = 0, RULE_MAXIMUM = 1, RULE_CHARACTERS = 2 };
  // False when the model does not support the passcode or gives it no
  // string capability; outputs the rule does not name stay as they are.
  static bool GetRule(DataModelFeatureServices& roFeatureServices, KindEnum eKind, RuleEnum eRule, LONG& rlLength,
                      CXString& rcsCharacters);
};
