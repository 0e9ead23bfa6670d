#include <exception>

#include "PasscodeWorkflowRules.h"
#include "WorkflowBase.h"
#include "WorkflowObject.h"

namespace {

// The passcode rules of the module's workflow object, asked through the
// workflow it binds.
class WorkflowPasscodeRules final : public PasscodeWorkflowRules {
 public:
  bool GetRule(WorkflowObject* poWorkflowObject, HANDLE hPrinter, LONG lKind, LONG& rlLength,
               CXString& rcsCharacters) const override {
    try {
      WorkflowBase* poWorkflow = poWorkflowObject->GetWorkflowPtr();
      if (poWorkflow == nullptr) return false;
      LONG lLength = 0;
      CXString csCharacters;
      if (!poWorkflow->GetPasscodeRule(hPrinter, lKind, lLength, csCharacters)) return false;
      rlLength = lLength;
      rcsCharacters = csCharacters;
      return true;
    } catch (const std::exception&) {
      // An unbound workflow object knows no rule.
      return false;
    }
  }

  void GetCachedLimits(WorkflowObject* poWorkflowObject, HANDLE hPrinter, LONG lMinimumItem, bool& rfFromModel,
                       int& riMinimum, int& riMaximum) const override {
    WorkflowBase* poWorkflow = nullptr;
    try {
      poWorkflow = poWorkflowObject->GetWorkflowPtr();
    } catch (const std::exception&) {
      poWorkflow = nullptr;
    }
    if (poWorkflow == nullptr) return;
    bool fMinimumFound = false, fMaximumFound = false;
    const LONG klMinimum = poWorkflow->GetIntegerFromCachedDataModelInfoNuggets(hPrinter, lMinimumItem, fMinimumFound);
    const LONG klMaximum =
        poWorkflow->GetIntegerFromCachedDataModelInfoNuggets(hPrinter, lMinimumItem + 1, fMaximumFound);
    if (fMinimumFound) riMinimum = static_cast<int>(klMinimum);
    if (fMaximumFound) riMaximum = static_cast<int>(klMaximum);
    rfFromModel = fMaximumFound;
  }
};

const WorkflowPasscodeRules koWorkflowPasscodeRules;

// Installed as the module loads, before anything asks for a passcode rule.
const struct WorkflowPasscodeRulesInstaller {
  WorkflowPasscodeRulesInstaller() { PasscodeWorkflowRules::Install(&koWorkflowPasscodeRules); }
} koWorkflowPasscodeRulesInstaller;

}  // namespace
