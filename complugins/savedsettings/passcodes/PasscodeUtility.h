#pragma once
// The passcode rules of one printer: the length limits and the characters of
// the secure-print passcode (job-password, kvnd-priv-ui-secure-print-passcode)
// and of the saved-job passcode (save-password, kvnd-priv-ui-save-passcode).
// A workflow plug-in object, when given, answers for the printer handle
// (rule kinds 2, 3, 4 and 5, 6, 7); otherwise the model's string capability
// of job-password or job-save-disposition/save-info/save-password does. A
// rule that neither gives is absent (found false) and answers its default:
// minimum 0, maximum 12 (secure print) or 20 (saved job), characters
// "0123456789". Any other feature is a reported "unreachable code" with the
// defaults 0, 12 and "0123456789".
#include "CXString.h"
#include "DataModelIds.h"
#include "PlatformTypes.h"

class DataModelFeatureServices;
class WorkflowObject;

class PasscodeUtility {
 public:
  // None of the three is owned; any may be null.
  PasscodeUtility(DataModelFeatureServices* poFeatureServices, WorkflowObject* poWorkflowObject, HANDLE hPrinter);
  ~PasscodeUtility();
  PasscodeUtility(const PasscodeUtility&) = delete;
  PasscodeUtility& operator=(const PasscodeUtility&) = delete;

  int GetMinimumPasscodeLength(DataModelIds::tagFeatureEnum ePasscodeFeature, bool& rfFound);
  int GetMaximumPasscodeLength(DataModelIds::tagFeatureEnum ePasscodeFeature, bool& rfFound);
  CXString GetValidCharacters(DataModelIds::tagFeatureEnum ePasscodeFeature, bool& rfFound);
  void GetValidCharacters(CXString& rcsValidCharacters, DataModelIds::tagFeatureEnum ePasscodeFeature,
                          bool& rfFound);
  // False when the passcode is shorter than a minimum, longer than a maximum
  // or holds a character outside a non-empty character rule (UTF-16 units).
  bool IsValidPasscode(DataModelIds::tagFeatureEnum ePasscodeFeature, const CXString& krcsPasscode);

  // The saved-job limits of save-name, save-location or
  // save-location-mailbox-number (for the number its smallest and largest
  // value): from the workflow plug-in's cached model information when there
  // is a workflow object, else from the model (rfFromModel: the model
  // supports the setting). A save name is never allowed more than 40
  // characters by the model. Outputs a rule does not give stay as they are.
  void GetSavedJobLengthInfo(DataModelIds::tagFeatureEnum eFeature, bool& rfFromModel, int& riMinimum,
                             int& riMaximum);

  DataModelFeatureServices* GetFeatureServices() const { return m_poFeatureServices; }
  WorkflowObject* GetWorkflowObject() const { return m_poWorkflowObject; }
  HANDLE GetPrinterHandle() const { return m_hPrinter; }

 private:
  enum RuleEnum { RULE_MINIMUM = 0, RULE_MAXIMUM = 1, RULE_CHARACTERS = 2 };
  enum PasscodeKindEnum { PASSCODE_OTHER, PASSCODE_SECURE_PRINT, PASSCODE_SAVED_JOB };
  static PasscodeKindEnum KindOf(DataModelIds::tagFeatureEnum ePasscodeFeature);
  // The rule from the provider or the model; false when it is absent.
  bool GetRule(PasscodeKindEnum eKind, RuleEnum eRule, LONG& rlLength, CXString& rcsCharacters);
  bool GetRuleFromWorkflow(PasscodeKindEnum eKind, RuleEnum eRule, LONG& rlLength, CXString& rcsCharacters);
  bool GetRuleFromModel(PasscodeKindEnum eKind, RuleEnum eRule, LONG& rlLength, CXString& rcsCharacters);
  int GetLength(DataModelIds::tagFeatureEnum ePasscodeFeature, RuleEnum eRule, bool& rfFound);

  DataModelFeatureServices* m_poFeatureServices;
  WorkflowObject* m_poWorkflowObject;
  HANDLE m_hPrinter;
};
