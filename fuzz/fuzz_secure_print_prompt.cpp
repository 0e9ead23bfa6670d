// A passcode typed at the secure-print prompt, as the window system's robot
// types it: the first bytes give the prompt's rule (the shortest and longest
// passcode, digits only or characters of one of four sets) and a passcode
// filled in before; the rest are steps, each a byte and its text (typing or
// pasting into the passcode or its confirmation, selecting a field's text,
// OK, Cancel, Enter, Escape, the close box). Whatever is typed:
//  - a prompt that answers true hands back the passcode the confirmation
//    held at OK, equal to the passcode field, of the rule's length and
//    characters; one that answers false hands back none;
//  - typing into one field never changes the other, and leaves its own
//    field holding only characters it held or that were typed, of the
//    rule's set.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "CXString.h"
#include "DialogRobot.h"
#include "FuzzSupport.h"
#include "JobStartPromptTexts.h"
#include "MessageBoxPresenter.h"
#include "OrdanUIPrompts.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"

namespace {

constexpr int kidPasscode = 1019, kidConfirm = 1021;
HINSTANCE g_hText = nullptr;

// The units a step's text is made of: digits, letters, a sign, a letter
// past ASCII, the euro sign and the two halves of a surrogate pair.
constexpr char16_t kachUnits[] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'a', u'f', u'Z', u'!',
                                  u' ', 0x00E9, 0x20AC, 0xD83D, 0xDE00, 0};

std::u16string TextOf(fuzzsupport::Input& rIn) {
  std::u16string str;
  for (size_t n = rIn.Byte() % 24; n > 0; --n) str.push_back(kachUnits[rIn.Byte() % (std::size(kachUnits) - 1)]);
  return str;
}

// Each unit of the text is one the field held or one that was typed.
bool FromHeldOrTyped(const std::u16string& krstrNow, const std::u16string& krstrBefore, const std::u16string& krstrTyped) {
  std::map<char16_t, int> m;
  for (char16_t c : krstrBefore + krstrTyped) ++m[c];
  for (char16_t c : krstrNow)
    if (--m[c] < 0) return false;
  return true;
}

bool OfRule(const std::u16string& krstr, const SecurePrintPromptData& kro) {
  for (char16_t c : krstr) {
    if (kro.fBeyondDigits == 0 && (c < u'0' || c > u'9')) return false;
    if (kro.fBeyondDigits != 0 && kro.csValidCharacters.Find(c) < 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("secure-print-prompt", false);
  const std::string kstrTexts = plat::PlatformRoot::Get() + "/drive_c/prompts.tbl";
  std::filesystem::create_directories(plat::PlatformRoot::Get() + "/drive_c");
  std::ofstream(kstrTexts) << ordantest::kJobStartPromptTexts;
  const std::u16string kstrPath = plat::ToWindowsPath(kstrTexts);
  g_hText = LoadLibraryW(kstrPath.c_str());
  CHECK(g_hText != nullptr);
  CHECK(TextResourceLoader::Initialize(CXString(kstrPath.c_str()), true));
  // The warnings take their OK at once.
  plat::SetMessageBoxPresenter([](const plat::MessageBoxRequest&) { return IDOK; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 1024) return 0;
  static const char16_t* const kapszSets[] = {u"0123456789", u"abcdef0123456789",
                                              u"abcdefghijklmnopqrstuvwxyzZ0123456789!", u"0123456789\x00E9\x20AC"};
  fuzzsupport::Input in{data, size};
  SecurePrintPromptData oData;
  const uint8_t kbRule = in.Byte();
  // A rule of at least one character: an edit limited to none takes any.
  oData.iMinLength = 1 + kbRule % 8;
  oData.iMaxLength = oData.iMinLength + (kbRule / 8) % 9;
  const uint8_t kbKind = in.Byte();
  oData.fBeyondDigits = (kbKind & 4) != 0 ? 1 : 0;
  oData.csValidCharacters = kapszSets[kbKind & 3];
  oData.fSavedJobWording = (kbKind & 8) != 0 ? 1 : 0;
  oData.csUserName = u"printuser";
  oData.csPasscode = CXString(TextOf(in).c_str());
  const fuzzsupport::Input kSteps = in;

  std::u16string strAtOk;
  bool fOkSeen = false;
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hDlg, UINT uId) {
    if (uId != 104) return;
    fuzzsupport::Input steps = kSteps;
    // The prompt lets its record go as it ends: the dialog's window stays
    // until the robot's turn is over, but takes no more input.
    const auto kfnOpen = [hDlg] { return IsWindow(hDlg) && GetPropW(hDlg, u"ODQ_ADVSECPRT_UI_THREAD_DATA") != nullptr; };
    while (!steps.Empty() && kfnOpen()) {
      const uint8_t kbStep = steps.Byte();
      const int kid = (kbStep & 8) != 0 ? kidConfirm : kidPasscode;
      const int kidOther = kid == kidPasscode ? kidConfirm : kidPasscode;
      const auto kfnOk = [&] {
        strAtOk = oRobot.Text(hDlg, kidConfirm);
        fOkSeen = oRobot.Text(hDlg, kidPasscode) == strAtOk;
      };
      switch (kbStep & 7) {
        case 0:
        case 1: {
          const std::u16string kstrTyped = TextOf(steps);
          const std::u16string kstrBefore = oRobot.Text(hDlg, kid), kstrOther = oRobot.Text(hDlg, kidOther);
          if ((kbStep & 7) == 0)
            oRobot.Type(hDlg, kid, kstrTyped);
          else
            oRobot.Paste(hDlg, kid, kstrTyped);
          if (!kfnOpen()) break;
          CHECK(oRobot.Text(hDlg, kidOther) == kstrOther);
          const std::u16string kstrNow = oRobot.Text(hDlg, kid);
          CHECK(FromHeldOrTyped(kstrNow, kstrBefore, kstrTyped));
          if (oData.fBeyondDigits != 0) CHECK(OfRule(kstrNow, oData) || kstrNow == kstrBefore);
          break;
        }
        case 2:
          oRobot.SetSelection(hDlg, kid, 0, -1);
          break;
        case 3:
          kfnOk();
          oRobot.Click(hDlg, IDOK);
          break;
        case 4:
          oRobot.Click(hDlg, IDCANCEL);
          break;
        case 5:
          kfnOk();
          oRobot.PressKey(hDlg, VK_RETURN);
          break;
        case 6:
          oRobot.PressKey(hDlg, VK_ESCAPE);
          break;
        default:
          oRobot.CloseBox(hDlg);
          break;
      }
    }
    if (kfnOpen()) oRobot.Click(hDlg, IDCANCEL);
  });
  const bool kfOk = LaunchAdvSecurePrintDlg(nullptr, g_hText, nullptr, oData);
  const std::u16string kstrPasscode(oData.csPasscode.GetLpcwstr());
  if (!kfOk) {
    CHECK(kstrPasscode.empty());
    return 0;
  }
  CHECK(kstrPasscode == strAtOk);
  CHECK(fOkSeen);
  CHECK(int(kstrPasscode.size()) >= oData.iMinLength && int(kstrPasscode.size()) <= oData.iMaxLength);
  CHECK(OfRule(kstrPasscode, oData));
  return 0;
}
