// The watermark's font and colour dialogs: what the user chooses in them
// becomes the watermark's font, size and colour; Cancel keeps what was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <memory>
#include <string>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "PlatformPath.h"
#include "UTF8Ini.h"
#include "DialogRobot.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIServices.h"
#include "UiChooseDialogs.h"
#include "UiFileDialogs.h"
#include "StringFeatureRef.h"
#include "UIWatermarkMolecule.h"

namespace {

// Owns everything a UIWatermarkMolecule needs, so a test can build one for a given watermark type
// and drive its dialogs. The tests change state through M() and check it either in values(), in
// the model's features or in the ini file.
class WdMolecule {
 public:
  explicit WdMolecule(int iType) {
    using namespace handlertest;
    // The model is built before the molecule because the molecule is handed pointers into it.
    // iType becomes the current value of the type option, so it has to be one of the three values
    // listed there.
    m_oModel.Build([iType](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"kvnd-priv-ui-wm", u"kvnd-priv-ui-watermark-color-options", u"kvnd-priv-ui-watermark-type-options",
                         u"kvnd-priv-ui-watermark-name", u"kvnd-priv-ui-watermark-text",
                         u"kvnd-priv-ui-watermark-edit-choosefile"});
      NumOptions(r, u"kvnd-priv-ui-watermark-color-options",
                 {DataModelIds::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_COLOR,
                  DataModelIds::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_BLACKANDWHITE},
                 DataModelIds::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_COLOR);
      NumOptions(r, u"kvnd-priv-ui-watermark-type-options",
                 {DataModelIds::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT,
                  DataModelIds::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP,
                  DataModelIds::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_PICTURE},
                 iType);
    });
    m_apoData = std::make_unique<UIMoleculeData>(&m_oRecord);
    m_apo = std::make_unique<UIWatermarkMolecule>(_UIMoleculeInitStruct{
        m_apoData.get(), &m_oIds, nullptr, &m_oServices, nullptr, &m_oModel.Model(), nullptr, &m_oModel.Product(),
        m_oModel.Model().GetFeatures(), nullptr});
  }
  UIWatermarkMolecule& M() { return *m_apo; }
  // Reads the path back from the model rather than from the molecule's values(), so it shows what
  // was actually written to the feature.
  std::u16string PictureFeature() {
    CXString cs;
    m_oModel.Model().GetStringFeature(handlertest::Path(u"kvnd-priv-ui-watermark-edit-choosefile")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
    return cs.GetLpcwstr();
  }
  void PrintPage() { m_oModel.Model().GetBooleanFeature(handlertest::Path(u"kvnd-priv-ui-wm")).SetValue(true); }
  // Returns the text stored for a key in the ini section named after the watermark id, or "(none)"
  // when the key is absent. It also creates the ini file's folder, and some tests call it only for
  // that.
  std::u16string Stored(int iId, const char16_t* pszKey) {
    const std::filesystem::path kPath(plat::ToHostPath(m_apo->getWatermarkIniPath().GetLpcwstr()));
    std::filesystem::create_directories(kPath.parent_path());
    WCHAR sz[256] = {};
    // Builds a one-character section name: 8 gives u'0' + 8, which is "8". This holds for ids 0 to
    // 9 only.
    const std::u16string kstrSection = std::u16string(u"") + char16_t(u'0' + iId);
    UTF8Ini().CustomGetPrivateProfileString(kstrSection.c_str(), pszKey, u"(none)", sz, 256, m_apo->getWatermarkIniPath());
    return sz;
  }

 private:
  // Declaration order matters: m_apo holds pointers to the members above it, and members are
  // destroyed in reverse, so the molecule goes first.
  handlertest::HandlerModel m_oModel;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  UIMoleculeRecord m_oRecord{91, 0, 0, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UIWatermarkMolecule> m_apo;
};

// Selects the whole text of the field before typing, so the new text takes the place of what the
// dialog filled in instead of being added to it.
void Replace(plat::DialogRobot& rRobot, HWND hDlg, int id, const char16_t* pwz) {
  rRobot.SetSelection(hDlg, id, 0, -1);
  rRobot.Type(hDlg, id, pwz);
}

TEST(UIWatermarkDialogsTest, TheChosenFontAndSizeBecomeTheWatermarks) {
  // Each row gives the watermark type, the size typed and the expected result. 3500 comes back as
  // the upper limit 3000, 12.5 loses its fraction and becomes 12, and the Cancel row expects the
  // starting size 72.
  struct Case {
    int iType;
    const char16_t* pwzSize;  // null: Cancel
    bool fChosen;
    int iPointSize;
  } const kaCases[] = {
      {10472, u"40", true, 40},
      {10472, u"3500", true, 3000},
      {10473, u"12.5", true, 12},
      {10474, u"20", true, 20},
      {10472, nullptr, false, 72},
  };
  plat::DialogRobot robot;
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iType);
    // A new molecule for each row keeps one row's choice out of the next; the Cancel row depends
    // on this to see 72 and no italic.
    WdMolecule o(c.iType);
    // Copied before the dialog opens, because chooseFont() changes lf when the user accepts.
    const std::u16string kstrFace = o.M().values().lf.lfFaceName;
    std::u16string strShownFace;
    // The handler must be set before chooseFont(), which opens the dialog it answers. It captures
    // this row's locals by reference, so each pass installs its own.
    robot.OnDialogShown([&](HWND hDlg, UINT uId) {
      EXPECT_EQ(uId, UINT(FORMATDLGORD31));
      strShownFace = robot.Text(hDlg, IDC_FONTDLG_FACE);
      if (c.pwzSize == nullptr) {
        robot.Click(hDlg, IDCANCEL);
        return;
      }
      Replace(robot, hDlg, IDC_FONTDLG_FACE, u"Courier New");
      Replace(robot, hDlg, IDC_FONTDLG_SIZE, c.pwzSize);
      robot.Click(hDlg, IDC_FONTDLG_ITALIC);
      robot.Click(hDlg, IDOK);
    });
    EXPECT_EQ(o.M().chooseFont(), c.fChosen);
    EXPECT_EQ(strShownFace, kstrFace) << "the dialog opens on the watermark's font";
    const UIWatermarkMolecule::Values& r = o.M().values();
    EXPECT_EQ(r.iPointSize, c.iPointSize);
    EXPECT_EQ(std::u16string(r.lf.lfFaceName), c.fChosen ? u"Courier New" : kstrFace);
    EXPECT_EQ(r.lf.lfItalic, c.fChosen ? 1 : 0);
    // lfEscapement counts tenths of a degree, so 450 is a 45 degree slope.
    EXPECT_EQ(r.lf.lfEscapement, 450) << "no angle feature: the escapement stays";
  }
}

TEST(UIWatermarkDialogsTest, TheChosenColourBecomesTheWatermarksAndCustomColoursStartWhite) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(UIWatermarkMolecule::customColours()[i], COLORREF{0xFFFFFF});
  plat::DialogRobot robot;
  WdMolecule o(10472);
  // Three different channel values, so a mix-up of channels would show: the blue field must read
  // 30, not 10 or 20.
  o.M().values().crColor = RGB(10, 20, 30);
  std::u16string strShownBlue;
  bool fCancel = false;
  robot.OnDialogShown([&](HWND hDlg, UINT uId) {
    EXPECT_EQ(uId, UINT(CHOOSECOLORORD));
    strShownBlue = robot.Text(hDlg, IDC_COLORDLG_BLUE);
    if (fCancel) {
      robot.Click(hDlg, IDCANCEL);
      return;
    }
    Replace(robot, hDlg, IDC_COLORDLG_RED, u"200");
    Replace(robot, hDlg, IDC_COLORDLG_GREEN, u"0");
    Replace(robot, hDlg, IDC_COLORDLG_BLUE, u"50");
    robot.Click(hDlg, IDOK);
  });
  EXPECT_TRUE(o.M().chooseColour());
  EXPECT_EQ(strShownBlue, u"30");
  EXPECT_EQ(o.M().values().crColor, RGB(200, 0, 50));
  // The same handler now cancels. The second dialog must open on the colour accepted in the first,
  // so blue reads 50, and Cancel must leave that colour alone.
  fCancel = true;
  EXPECT_FALSE(o.M().chooseColour());
  EXPECT_EQ(strShownBlue, u"50");
  EXPECT_EQ(o.M().values().crColor, RGB(200, 0, 50));
}

TEST(UIWatermarkDialogsTest, TheChosenFontAndColourAreWhatASaveKeeps) {
  plat::DialogRobot robot;
  WdMolecule o(10472);
  o.PrintPage();
  o.Stored(8, u"Name");  // makes the store's folder
  // One handler serves both dialogs and tells them apart by the template id.
  robot.OnDialogShown([&](HWND hDlg, UINT uId) {
    if (uId == FORMATDLGORD31) {
      Replace(robot, hDlg, IDC_FONTDLG_FACE, u"Courier New");
      Replace(robot, hDlg, IDC_FONTDLG_SIZE, u"40");
      robot.Click(hDlg, IDC_FONTDLG_BOLD);
    } else {
      Replace(robot, hDlg, IDC_COLORDLG_RED, u"200");
      Replace(robot, hDlg, IDC_COLORDLG_GREEN, u"0");
      Replace(robot, hDlg, IDC_COLORDLG_BLUE, u"50");
    }
    robot.Click(hDlg, IDOK);
  });
  ASSERT_TRUE(o.M().chooseFont());
  ASSERT_TRUE(o.M().chooseColour());
  o.M().values().csTextName = CXString(u"Draft");
  o.M().values().csText = CXString(u"DRAFT");
  // The id picks the ini section, so it must match the 8 passed to Stored() below.
  o.M().setCurrentId(8);
  ASSERT_EQ(o.M().saveWatermark(), 1);
  EXPECT_EQ(o.Stored(8, u"FontHeight"), u"40");
  EXPECT_EQ(o.Stored(8, u"FontFaceName"), u"Courier New");
  // 700 is the LOGFONT weight for bold, the result of the click on the bold box.
  EXPECT_EQ(o.Stored(8, u"FontWeight"), u"700");
  EXPECT_EQ(o.Stored(8, u"Red"), u"200");
  EXPECT_EQ(o.Stored(8, u"Green"), u"0");
  EXPECT_EQ(o.Stored(8, u"Blue"), u"50");
}

TEST(UIWatermarkDialogsTest, APictureFileChosenOrKeptGoesToThePictureFeature) {
  plat::DialogRobot robot;
  WdMolecule o(10474);
  o.PrintPage();
  o.Stored(8, u"Name");  // makes a folder to find a file in
  const CXString kcsFolder = o.M().getWatermarkIniPath();
  // The position of the last backslash serves as the length, which drops the file name: for
  // C:\a\w.ini it is 4, leaving C:\a. The path must contain a backslash.
  const std::u16string kstrFolder(kcsFolder.GetLpcwstr(), std::u16string(kcsFolder.GetLpcwstr()).rfind(u'\\'));
  const std::u16string kstrPicture = kstrFolder + u"\\logo.bmp";
  // The temporary stream closes at the end of this statement, so the file is on disk before a
  // dialog opens.
  std::ofstream(plat::ToHostPath(kstrPicture.c_str())) << "BM";
  // Only the molecule's value is set here, so finding this path in the feature later proves that
  // choosePictureFile() wrote it.
  o.M().values().csPicturePath = CXString(u"C:\\old.bmp");
  std::vector<std::u16string> vTypes;
  // Null makes the handler cancel. Later it points into kstrPicture, which must stay alive and
  // unchanged while the dialog runs.
  const char16_t* pszTyped = nullptr;
  robot.OnDialogShown([&](HWND hDlg, UINT uId) {
    EXPECT_EQ(uId, UINT(NEWFILEOPENORD));
    vTypes = robot.Items(hDlg, IDC_FILEDLG_TYPES);
    if (pszTyped == nullptr) {
      robot.Click(hDlg, IDCANCEL);
      return;
    }
    robot.Type(hDlg, IDC_FILEDLG_NAME, pszTyped);
    robot.Click(hDlg, IDOK);
  });
  EXPECT_FALSE(o.M().choosePictureFile());
  EXPECT_EQ(vTypes, std::vector<std::u16string>{u"Image Files *.bmp *.jpg *.gif"});
  EXPECT_EQ(o.PictureFeature(), u"C:\\old.bmp") << "Cancel writes the kept path";
  pszTyped = kstrPicture.c_str();
  EXPECT_TRUE(o.M().choosePictureFile());
  EXPECT_EQ(std::u16string(o.M().values().csPicturePath.GetLpcwstr()), kstrPicture);
  EXPECT_EQ(o.PictureFeature(), kstrPicture);
}

}  // namespace
