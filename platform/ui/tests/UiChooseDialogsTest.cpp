// The font and colour dialogs: what the robot's answers give back in the
// request, and what stays as it was after Cancel or a refused answer.
#include <gtest/gtest.h>

#include <string>

#include <vector>

#include "DialogWords.h"
#include "DialogRobot.h"
#include "UiChooseDialogs.h"

namespace {

// Selecting from 0 to -1 marks the whole text, so that typing replaces it; otherwise the new
// characters would mix with the old.
void Replace(plat::DialogRobot& rRobot, HWND hDlg, int id, const char16_t* pwz) {
  rRobot.SetSelection(hDlg, id, 0, -1);
  rRobot.Type(hDlg, id, pwz);
}

LOGFONTW Arial12() {
  LOGFONTW lf{};
  // Points become pixels as 12 * 96 / 72 = 16; the negative sign asks for the character height,
  // not the cell height.
  lf.lfHeight = -16;  // 12 points at 96 dpi
  lf.lfWeight = 400;
  // copy writes the five letters without a terminator; the zeroed structure supplies it.
  std::u16string(u"Arial").copy(lf.lfFaceName, 5);
  return lf;
}

TEST(UiChooseDialogsTest, TheFontDialogGivesBackTheTypedFaceAndSize) {
  struct Case {
    const char16_t* pwzFace;  // null: Cancel
    const char16_t* pwzSize;
    bool fBold;
    BOOL fExpected;
    int iPointSize;  // tenths
    // Minus the points times 96 / 72, rounded to whole pixels: 40 gives 53.33 and so -53, 10.5
    // gives -14, 3500 gives 4666.67 and so -4667. After Cancel the height keeps its starting -16
    // and the point size its 0.
    LONG lHeight;
  } const kaCases[] = {
      {u"Courier New", u"40", true, TRUE, 400, -53},
      {u"Arial", u"10.5", false, TRUE, 105, -14},
      {u"Arial", u"3500", false, TRUE, 35000, -4667},
      {nullptr, nullptr, false, FALSE, 0, -16},
  };
  plat::DialogRobot robot;
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pwzSize != nullptr ? std::string(c.pwzSize, c.pwzSize + std::char_traits<char16_t>::length(c.pwzSize)) : "cancel");
    LOGFONTW lf = Arial12();
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof(cf);
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST | CF_TTONLY;
    UINT uShown = 0;
    std::u16string strInitialFace, strInitialSize;
    // Registered anew for each case, because it captures that round's locals by reference.
    robot.OnDialogShown([&](HWND hDlg, UINT uId) {
      uShown = uId;
      strInitialFace = robot.Text(hDlg, IDC_FONTDLG_FACE);
      strInitialSize = robot.Text(hDlg, IDC_FONTDLG_SIZE);
      if (c.pwzFace == nullptr) {
        robot.Click(hDlg, IDCANCEL);
        return;
      }
      Replace(robot, hDlg, IDC_FONTDLG_FACE, c.pwzFace);
      Replace(robot, hDlg, IDC_FONTDLG_SIZE, c.pwzSize);
      // The request starts at weight 400, so one click turns bold on.
      if (c.fBold) robot.Click(hDlg, IDC_FONTDLG_BOLD);
      robot.Click(hDlg, IDOK);
    });
    EXPECT_EQ(ChooseFontW(&cf), c.fExpected);
    EXPECT_EQ(uShown, UINT(FORMATDLGORD31));
    EXPECT_EQ(strInitialFace, u"Arial");
    EXPECT_EQ(strInitialSize, u"12");
    EXPECT_EQ(cf.iPointSize, c.iPointSize);
    EXPECT_EQ(lf.lfHeight, c.lHeight);
    EXPECT_EQ(std::u16string(lf.lfFaceName), c.pwzFace != nullptr ? c.pwzFace : u"Arial");
    EXPECT_EQ(lf.lfWeight, c.fBold ? FW_BOLD : 400);
  }
}

// One dialog takes all the bad sizes in turn, which works because a refused OK leaves it open;
// Cancel then has to leave the request as it was.
TEST(UiChooseDialogsTest, TheFontDialogStaysOpenOnAnAnswerItCannotTake) {
  plat::DialogRobot robot;
  LOGFONTW lf = Arial12();
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof(cf);
  cf.lpLogFont = &lf;
  cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE;
  cf.nSizeMin = 8;
  cf.nSizeMax = 72;
  std::vector<bool> vStillOpen;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    // "abc" is no number, 1.25 lies below nSizeMin of 8 and is finer than the tenths of a point a
    // request can hold, and 100 lies above nSizeMax of 72.
    for (const char16_t* pwz : {u"abc", u"1.25", u"100", u""}) {
      Replace(robot, hDlg, IDC_FONTDLG_SIZE, pwz);
      robot.Click(hDlg, IDOK);
      // The face is read as well, so a window that survives without its contents does not count as
      // open.
      vStillOpen.push_back(IsWindow(hDlg) != FALSE && robot.Text(hDlg, IDC_FONTDLG_FACE) == u"Arial");
    }
    robot.Click(hDlg, IDCANCEL);
  });
  EXPECT_FALSE(ChooseFontW(&cf));
  EXPECT_EQ(vStillOpen, std::vector<bool>(4, true));
  EXPECT_EQ(lf.lfHeight, -16);
  // Bad requests open no dialog.
  cf.lStructSize = 0;
  EXPECT_FALSE(ChooseFontW(&cf));
  cf.lStructSize = sizeof(cf);
  // With nSizeMin still 8, a maximum of 4 leaves no size to choose. Each bad field is put right
  // before the next is spoiled, so every refusal has a single cause.
  cf.nSizeMax = 4;
  EXPECT_FALSE(ChooseFontW(&cf));
  cf.nSizeMax = 72;
  cf.lpLogFont = nullptr;
  EXPECT_FALSE(ChooseFontW(&cf));
  EXPECT_FALSE(ChooseFontW(nullptr));
}

TEST(UiChooseDialogsTest, TheColourDialogGivesBackTheTypedColour) {
  struct Case {
    DWORD dwFlags;
    const char16_t* pwzRed;  // null: Cancel
    const char16_t* pwzGreen;
    const char16_t* pwzBlue;
    BOOL fExpected;
    // 300 is more than a channel holds and comes back as 255; after Cancel the colour is the one
    // the request went in with.
    COLORREF crExpected;
    // With CC_RGBINIT the dialog starts from rgbResult, whose red is 16; without the flag that
    // colour is ignored and red starts at 0.
    const char16_t* pwzInitialRed;
  } const kaCases[] = {
      {CC_RGBINIT, u"255", u"0", u"128", TRUE, RGB(255, 0, 128), u"16"},
      {0, u"1", u"2", u"3", TRUE, RGB(1, 2, 3), u"0"},
      {CC_RGBINIT, u"300", u"0", u"0", TRUE, RGB(255, 0, 0), u"16"},
      {CC_RGBINIT, nullptr, nullptr, nullptr, FALSE, RGB(16, 32, 48), u"16"},
  };
  plat::DialogRobot robot;
  // Declared outside the loop, as the requests of all cases point at it.
  COLORREF acrCustom[16] = {};
  for (const Case& c : kaCases) {
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof(cc);
    cc.rgbResult = RGB(16, 32, 48);
    cc.lpCustColors = acrCustom;
    cc.Flags = c.dwFlags;
    UINT uShown = 0;
    std::u16string strInitialRed;
    robot.OnDialogShown([&](HWND hDlg, UINT uId) {
      uShown = uId;
      strInitialRed = robot.Text(hDlg, IDC_COLORDLG_RED);
      if (c.pwzRed == nullptr) {
        robot.Click(hDlg, IDCANCEL);
        return;
      }
      Replace(robot, hDlg, IDC_COLORDLG_RED, c.pwzRed);
      Replace(robot, hDlg, IDC_COLORDLG_GREEN, c.pwzGreen);
      Replace(robot, hDlg, IDC_COLORDLG_BLUE, c.pwzBlue);
      robot.Click(hDlg, IDOK);
    });
    EXPECT_EQ(ChooseColorW(&cc), c.fExpected);
    EXPECT_EQ(uShown, UINT(CHOOSECOLORORD));
    EXPECT_EQ(strInitialRed, c.pwzInitialRed);
    EXPECT_EQ(cc.rgbResult, c.crExpected);
  }
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  EXPECT_FALSE(ChooseColorW(&cc));  // no custom colours
  EXPECT_FALSE(ChooseColorW(nullptr));
}

// The choosers speak the user's UI language as the system words them, each
// word whole in its control; a language with no words of its own gets the
// English ones.
TEST(UiChooseDialogsTest, TheChoosersFollowTheUserInterfaceLanguage) {
  using Texts = std::vector<std::u16string>;  // the caption, then each label and button in order
  // Both choosers are run for each language and closed with Cancel, so their FALSE results are
  // expected; what counts is the words collected while each was open.
  struct Case {
    LANGID wLanguage;
    Texts vFont;
    Texts vColour;
  };
  const Texts kvFontEnglish = {u"Font", u"&Font:", u"&Size:", u"&Bold", u"&Italic", u"OK", u"Cancel"};
  const Texts kvColourEnglish = {u"Color", u"&Red:", u"&Green:", u"&Blue:", u"OK", u"Cancel"};
  const Texts kvFontGerman = {u"Schriftart", u"Schrift&art:", u"Schrift&grad:", u"&Fett", u"&Kursiv", u"OK",
                              u"Abbrechen"};
  const Texts kvColourGerman = {u"Farbe", u"&Rot:", u"&Gr\u00FCn:", u"Bla&u:", u"OK", u"Abbrechen"};
  // 0x0407 and 0x0C07 share the primary language German, so one list serves both.
  const Case kaCases[] = {{0x0409, kvFontEnglish, kvColourEnglish},
                          {0x0407, kvFontGerman, kvColourGerman},
                          {0x0C07, kvFontGerman, kvColourGerman},
                          {0x040C, kvFontEnglish, kvColourEnglish}};
  const uitest::UiLanguageReset kReset;
  plat::DialogRobot robot;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.wLanguage);
    plat::SetUILanguagesForTesting(k.wLanguage, k.wLanguage);
    const std::string kstrPicture = "choosers-" + std::to_string(k.wLanguage);
    Texts vShown;
    std::vector<std::string> vClipped;
    // One callback serves both choosers; uId tells which is showing and so keeps their pictures in
    // separate files.
    robot.OnDialogShown([&](HWND hDlg, UINT uId) {
      vShown = uitest::DialogWords(hDlg);
      vClipped = uitest::ClippedTexts(hDlg);
      robot.SaveAsPng(hDlg, kstrPicture + (uId == FORMATDLGORD31 ? "-font.png" : "-colour.png"));
      robot.Click(hDlg, IDCANCEL);
    });
    LOGFONTW lf = Arial12();
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof(cf);
    cf.lpLogFont = &lf;
    cf.Flags = CF_INITTOLOGFONTSTRUCT;
    EXPECT_FALSE(ChooseFontW(&cf));
    EXPECT_EQ(vShown, k.vFont);
    // An empty list means that no control cuts its text off.
    EXPECT_EQ(vClipped, std::vector<std::string>{});
    COLORREF acrCustom[16] = {};
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof(cc);
    cc.lpCustColors = acrCustom;
    // Otherwise the font dialog's words would still be there if the colour dialog never opened.
    vShown.clear();
    EXPECT_FALSE(ChooseColorW(&cc));
    EXPECT_EQ(vShown, k.vColour);
    EXPECT_EQ(vClipped, std::vector<std::string>{});
  }
}

}  // namespace
