#pragma once
// The secure-print prompt of a job's start, as the tests answer it: the
// printer's prompt texts, the product's own rule of passcodes, and the
// window system's robot typing the passcode twice and pressing OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CXString.h"
#include "DialogRobot.h"
#include "JobStartPromptTexts.h"
#include "PlatformPath.h"
#include "ProductPasscodeRule.h"
#include "TextResourceLoader.h"

namespace secureprintprompt {

// The printer's rule, as the product declares it: kinds 2 and 3 its
// shortest and longest passcode, 4 its characters.
inline bool TheProductsPasscodes(HANDLE, LONG lKind, LONG& rlLength, CXString& rcsCharacters) {
  const ordantest::PasscodeRule koRule = ordantest::ProductPasscodeRule();
  if (lKind < 2 || lKind > 4 || koRule.iMinimum < 0 || koRule.iMaximum < 0) return false;
  if (lKind == 2) rlLength = koRule.iMinimum;
  if (lKind == 3) rlLength = koRule.iMaximum;
  if (lKind == 4) rcsCharacters = CXString(koRule.strCharacters.c_str());
  return true;
}

// The prompt's texts, in the printer's text library where its thread looks.
inline void WritePromptTexts(HANDLE hPrinter) {
  const std::string kstrTexts = plat::ToHostPath(TextResourceLoader::GenerateTextDllFilePath(hPrinter).GetLpcwstr());
  std::filesystem::create_directories(std::filesystem::path(kstrTexts).parent_path());
  std::ofstream(kstrTexts) << ordantest::kJobStartPromptTexts;
}

// Each prompt shown is counted and answered with the passcode, after one a
// digit shorter than the rule's shortest, which must leave OK grey; the
// rule the prompt says beside the passcode is kept.
inline void AnswerWith(plat::DialogRobot& rRobot, const char16_t* pszPasscode, int& rcPrompts,
                       std::u16string* pstrRuleShown = nullptr) {
  rRobot.OnDialogShown([&rRobot, pszPasscode, &rcPrompts, pstrRuleShown](HWND hDlg, UINT uId) {
    ++rcPrompts;
    EXPECT_EQ(uId, 104u) << "the secure-print prompt";
    if (pstrRuleShown != nullptr) *pstrRuleShown = rRobot.Text(hDlg, 1025);
    const std::u16string kstrShort = std::u16string(pszPasscode).substr(0, size_t(ordantest::ProductPasscodeRule().iMinimum - 1));
    rRobot.Type(hDlg, 1019, kstrShort);
    rRobot.Type(hDlg, 1021, kstrShort);
    EXPECT_FALSE(rRobot.IsEnabled(hDlg, 1)) << "a passcode shorter than the rule's is not taken";
    for (int id : {1019, 1021}) {
      rRobot.SetSelection(hDlg, id, 0, -1);
      rRobot.Type(hDlg, id, pszPasscode);
    }
    rRobot.Click(hDlg, 1);
  });
}

}  // namespace secureprintprompt
