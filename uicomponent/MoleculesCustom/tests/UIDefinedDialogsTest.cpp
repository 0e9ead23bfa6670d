// The dialogs the named-paper list and the page layout open are defined:
// each opens with its title, and the paper preferences offer their choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "DialogRobot.h"
#include "UIEventProcessor.h"
#include "UiWindows.h"

namespace {

TEST(UIDefinedDialogsTest, ThePreferencesMissingRuntimeAndBookletDialogsOpenWithTheirTitles) {
  struct Case {
    int32_t iDialog;
    const char16_t* pszCaption;
    std::vector<std::u16string> vShown;
  } const kaCases[] = {
      {51, u"Named Paper Preferences", {u"Size column", u"Show papers with unsupported values"}},
      {235, u"Named Papers", {}},
      {302, u"Booklet Finishing", {}},
      {303, u"Booklet Options", {}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iDialog);
    entrytest::EntryHost oHost(
        [](SourceDataIntegratorInterfaces& ro) {
          entrytest::Support(ro, {580, 581, 582, 583, 590, 982, 983});
        },
        nullptr, true);
    std::vector<std::u16string> vMissing;
    oHost.Dialogs().AnswerWith(
        [&](HWND hDlg, plat::DialogRobot&) {
          for (const std::u16string& krs : k.vShown)
            if (handlertest::DialogLauncher::FindControl(hDlg, krs) == 0) vMissing.push_back(krs);
        },
        false);
    oHost.Dialogs().Events()->displayDialog(k.iDialog, oHost.Model().GetFeatures(), nullptr);
    EXPECT_EQ(oHost.Dialogs().m_cShown, 1);
    EXPECT_EQ(oHost.Dialogs().m_strCaption, k.pszCaption);
    EXPECT_TRUE(vMissing.empty()) << vMissing.size() << " choices missing";
  }
}

}  // namespace
