#pragma once
// The secure-print prompt of a job's start, as the tests answer it: the
// printer's prompt texts, passcodes of four digits, and the window system's
// robot typing the passcode twice and pressing OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CXString.h"
#include "DialogRobot.h"
#include "JobStartPromptTexts.h"
#include "PlatformPath.h"
#include "TextResourceLoader.h"

namespace secureprintprompt {

// Four digits make a passcode.
inline bool FourDigitPasscodes(HANDLE, LONG lKind, LONG& rlLength, CXString& rcsCharacters) {
  if (lKind == 2 || lKind == 3) rlLength = 4;
  if (lKind == 4) rcsCharacters = u"0123456789";
  return lKind >= 2 && lKind <= 4;
}

// The prompt's texts, in the printer's text library where its thread looks.
inline void WritePromptTexts(HANDLE hPrinter) {
  const std::string kstrTexts = plat::ToHostPath(TextResourceLoader::GenerateTextDllFilePath(hPrinter).GetLpcwstr());
  std::filesystem::create_directories(std::filesystem::path(kstrTexts).parent_path());
  std::ofstream(kstrTexts) << ordantest::kJobStartPromptTexts;
}

// Each prompt shown is counted and answered with the passcode.
inline void AnswerWith(plat::DialogRobot& rRobot, const char16_t* pszPasscode, int& rcPrompts) {
  rRobot.OnDialogShown([&rRobot, pszPasscode, &rcPrompts](HWND hDlg, UINT uId) {
    ++rcPrompts;
    EXPECT_EQ(uId, 104u) << "the secure-print prompt";
    rRobot.Type(hDlg, 1019, pszPasscode);
    rRobot.Type(hDlg, 1021, pszPasscode);
    rRobot.Click(hDlg, 1);
  });
}

}  // namespace secureprintprompt
