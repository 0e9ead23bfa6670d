// The sheets read as a user reads them: from each saved page's control
// lines (kind, rectangle, check state, text) and its picture, every page of
// both sheets is checked for controls that overlap (a tab strip or a group
// box may hold others), combo boxes, lists, edits and spins without a label
// to their left or above in their own tab page or group, text wider than its control, raw keywords and
// unresolved text ids, controls a click at their centre does not reach,
// and for a control that changes a setting; the
// frames' pictures show their tab strips; radio buttons are drawn round; and
// one setting gives one answer on every page. The office printer's sheets,
// learned from its simulated device, are read alike.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "CodePages.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiSurface.h"
#include "PeerProgram.h"
#include "LanguageTables.h"
#include "SimulatedOfficeDevice.h"
#include "SourceTree.h"

namespace fs = std::filesystem;

namespace uisheetreader {

constexpr COLORREF kFace = 0x00F0F0F0;

struct Control {
  std::string strKind;
  RECT rc{};
  bool fChecked = false;
  bool fHit = false;  // a click at its centre reaches it
  std::string strText;
};

struct Page {
  std::string strTitle;
  std::vector<Control> vControls;
  std::vector<std::string> vItems;  // a tree view's items
};

struct Reading {
  std::map<std::string, Page> mapPages;  // by picture
  std::map<std::string, std::vector<std::pair<RECT, std::string>>> mapTabs;  // a frame's items
  std::map<std::string, int> mapSelectedTab;
  int iCollate = -2;  // the returned DEVMODE's dmCollate (-1 not set, -2 no line)
  fs::path folder;
};

std::vector<std::string> Fields(const std::string& krstrLine) {
  std::vector<std::string> v;
  std::istringstream in(krstrLine);
  for (std::string str; std::getline(in, str, '\t');) v.push_back(str);
  return v;
}

RECT ParseRect(const std::string& krstr) {
  RECT rc{};
  std::sscanf(krstr.c_str(), "%d,%d,%d,%d", &rc.left, &rc.top, &rc.right, &rc.bottom);
  return rc;
}

fs::path ProgramFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// The folders the sheets were drawn into (tens of MB each: a platform root
// and the pictures), removed as the tests' process ends.
struct ReadingFolders {
  std::vector<fs::path> v;
  ~ReadingFolders() {
    std::error_code ec;
    for (const fs::path& kr : v) fs::remove_all(kr, ec);
  }
};

// The sheets opened, once for all the cases (with "--rtl": in Hebrew; with
// "--german": in German; with "--office": the office printer's, its device
// answering through the peers' variable).
Reading* Open(const char* pszOption, const char* pszLanguage = nullptr) {
  static ReadingFolders s_oFolders;
  auto* p = new Reading;
  p->folder = fs::temp_directory_path() / ("uisheet-reader-" + std::to_string(getpid()) +
                                           (pszOption != nullptr ? pszOption + 1 : "") +
                                           (pszLanguage != nullptr ? pszLanguage + 1 : ""));
  std::error_code ec;
  fs::remove_all(p->folder, ec);
  s_oFolders.v.push_back(p->folder);
  const std::string kstrProgram = (ProgramFolder() / "uisheet").string(), kstrFolder = p->folder.string();
  const pid_t kPid = fork();
  if (kPid == 0) {
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    execl(kstrProgram.c_str(), kstrProgram.c_str(), kstrFolder.c_str(), pszOption, pszLanguage, static_cast<char*>(nullptr));
    _exit(127);
  }
  {
    int iStatus = 0;
    waitpid(kPid, &iStatus, 0);
    std::ifstream in(p->folder / "sheets.tsv");
    for (std::string strLine; std::getline(in, strLine);) {
      const std::vector<std::string> kv = Fields(strLine);
      if (kv.size() >= 2 && kv[1].rfind("page ", 0) == 0) p->mapPages[kv[0]].strTitle = kv[1].substr(5);
      if (kv.size() >= 6 && kv[0] == "control")
        p->mapPages[kv[1]].vControls.push_back(
            Control{kv[2], ParseRect(kv[3]), kv[4] == "1", kv[5] == "1", kv.size() > 6 ? kv[6] : ""});
      if (kv.size() >= 3 && kv[0] == "item") p->mapPages[kv[1]].vItems.push_back(kv[2]);
      if (kv.size() >= 2 && kv[0] == "document-collate") p->iCollate = std::stoi(kv[1]);
      if (kv.size() >= 3 && kv[0] == "tabs") p->mapSelectedTab[kv[1]] = std::stoi(kv[2]);
      if (kv.size() >= 3 && kv[0] == "tabs")
        for (size_t i = 3; i < kv.size(); ++i) {
          const size_t kn = kv[i].find('=');
          p->mapTabs[kv[1]].emplace_back(ParseRect(kv[i].substr(0, kn)), kv[i].substr(kn + 1));
        }
    }
  }
  return p;
}

const Reading& Sheets() {
  static const Reading* s_p = Open(nullptr);
  return *s_p;
}

const Reading& MirroredSheets() {
  static const Reading* s_p = Open("--rtl");
  return *s_p;
}

const Reading& GermanSheets() {
  static const Reading* s_p = Open("--german");
  return *s_p;
}

// The office printer's sheets (in German with "--german"); null without
// snmpd, which the simulated device needs.
const Reading* OpenOffice(const char* pszLanguage) {
  if (!ordantest::SnmpdPeer::Installed()) return nullptr;
  sampleproduct::SimulatedOfficeDevice oDevice;
  if (!oDevice.Start()) return nullptr;
  setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", oDevice.PeersEntry().c_str(), 1);
  const Reading* kp = Open("--office", pszLanguage);
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  oDevice.Stop();
  return kp;
}

const Reading* OfficeSheets() {
  static const Reading* s_p = OpenOffice(nullptr);
  return s_p;
}

const Reading* GermanOfficeSheets() {
  static const Reading* s_p = OpenOffice("--german");
  return s_p;
}

bool Intersect(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}
bool Contains(const RECT& a, const RECT& b) {
  return a.left <= b.left && a.top <= b.top && a.right >= b.right && a.bottom >= b.bottom;
}
bool IsContainer(const Control& kr) { return kr.strKind == "SysTabControl32" || kr.strKind == "GroupBox"; }
bool Contains(const RECT& a, const RECT& b);
// The smallest container holding the control; null for the page itself.
const Control* ContainerOf(const std::vector<Control>& krv, const Control& krc) {
  const Control* p = nullptr;
  for (const Control& kro : krv) {
    if (&kro == &krc || !IsContainer(kro) || !Contains(kro.rc, krc.rc)) continue;
    const auto kArea = [](const RECT& k) { return LONGLONG(k.right - k.left) * (k.bottom - k.top); };
    if (p == nullptr || kArea(kro.rc) < kArea(p->rc)) p = &kro;
  }
  return p;
}
bool IsEntry(const Control& kr) {
  return kr.strKind == "ComboBox" || kr.strKind == "ListBox" || kr.strKind == "Edit" || kr.strKind == "msctls_updown32";
}
bool IsSetting(const Control& kr) {
  return IsEntry(kr) || kr.strKind == "CheckBox" || kr.strKind == "RadioButton" || kr.strKind == "msctls_trackbar32" ||
         kr.strKind == "SysTreeView32";
}

// A text a user should never read: a keyword ("one-sided", "kvnd-...") or a
// number where a word belongs (an id the text library did not resolve).
bool IsRaw(const std::string& krstr) {
  static const std::regex s_keyword("^[a-z0-9]+(-[a-z0-9]+)+$");
  std::string strValue = krstr;
  const size_t kn = strValue.find(": ");
  if (kn != std::string::npos) strValue = strValue.substr(kn + 2);
  while (!strValue.empty() && strValue.back() == ' ') strValue.pop_back();
  while (!strValue.empty() && strValue.front() == ' ') strValue.erase(0, 1);
  // A setting's value after its name starts as a word of a sentence does.
  const bool kfLowerValue = kn != std::string::npos && !strValue.empty() && std::islower(static_cast<unsigned char>(strValue[0]));
  return std::regex_match(strValue, s_keyword) || kfLowerValue || krstr.find("kvnd-") != std::string::npos;
}

// The text's width in the snapshot's font.
LONG TextWidth(const std::string& krstr) {
  static HDC s_hdc = [] {
    HDC hdc = CreateICW(nullptr, u"Printer", nullptr, nullptr);
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = 400;
    const std::u16string kstrFace = u"DejaVu Sans";
    std::copy(kstrFace.begin(), kstrFace.end(), lf.lfFaceName);
    SelectObject(hdc, CreateFontIndirectW(&lf));
    return hdc;
  }();
  const std::u16string kstr(krstr.begin(), krstr.end());
  SIZE size{};
  GetTextExtentPoint32W(s_hdc, kstr.c_str(), static_cast<int>(kstr.size()), &size);
  return size.cx;
}

struct PageCase {
  bool fOffice;  // the office printer's sheets
  const char* pszPage;
};
std::ostream& operator<<(std::ostream& rout, const PageCase& kr) {
  return rout << (kr.fOffice ? "office " : "") << kr.pszPage;
}

class PageReaderTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageReaderTest, ThePageReadsAsAUserReadsIt) {
  const Reading* kp = GetParam().fOffice ? OfficeSheets() : &Sheets();
  if (kp == nullptr) ORDAN_PEER_MISSING("snmpd (snmpd)");
  const Reading& kr = *kp;
  const auto kit = kr.mapPages.find(GetParam().pszPage);
  ASSERT_NE(kit, kr.mapPages.end()) << "the page was saved";
  const Page& krPage = kit->second;
  SCOPED_TRACE(krPage.strTitle);
  const std::vector<Control>& kv = krPage.vControls;
  ASSERT_FALSE(kv.empty());
  bool fSetting = false;
  for (size_t i = 0; i < kv.size(); ++i) {
    const Control& krc = kv[i];
    SCOPED_TRACE(krc.strKind + " " + krc.strText);
    fSetting = fSetting || (IsSetting(krc) && (krc.strKind != "SysTreeView32" || krPage.vItems.size() > 1));
    for (size_t j = i + 1; j < kv.size(); ++j) {
      const Control& kro = kv[j];
      if (!Intersect(krc.rc, kro.rc)) continue;
      const bool kfHeld = (IsContainer(krc) && Contains(krc.rc, kro.rc)) || (IsContainer(kro) && Contains(kro.rc, krc.rc));
      EXPECT_TRUE(kfHeld) << "overlaps " << kro.strKind << " " << kro.strText;
    }
    if (IsEntry(krc)) {
      // A label ends above it (within two rows) over its left part, or
      // stands left of it on its row; a spin's up-down has its edit on the
      // left.
      bool fLabelled = false;
      for (const Control& kro : kv) {
        if (&kro == &krc) continue;
        const bool kfText = kro.strKind == "Static" || kro.strKind == "CheckBox" || kro.strKind == "GroupBox" ||
                            (krc.strKind == "msctls_updown32" && kro.strKind == "Edit");
        // A sentence (a page's heading) describes; it labels nothing.
        if (!kfText || (kro.strText.empty() && kro.strKind != "Edit") ||
            (kro.strKind == "Static" && kro.strText.back() == '.'))
          continue;
        // Inside the same tab page or group: a text beyond its edge labels
        // something else.
        if (&kro != ContainerOf(kv, krc) && ContainerOf(kv, kro) != ContainerOf(kv, krc)) continue;
        const bool kfAbove = kro.rc.bottom <= krc.rc.top + 1 && kro.rc.bottom >= krc.rc.top - 30 &&
                             kro.rc.left <= krc.rc.left + 8 && kro.rc.right > krc.rc.left;
        const bool kfLeft = kro.rc.right <= krc.rc.left + 1 && kro.rc.top < krc.rc.bottom && kro.rc.bottom > krc.rc.top;
        fLabelled = fLabelled || kfAbove || kfLeft;
      }
      EXPECT_TRUE(fLabelled) << "no label left of it or above it";
    }
    // Single-line text fits its control (a check mark takes 16 pixels).
    if (!krc.strText.empty() && krc.strText.find("  ") == std::string::npos && krc.strKind != "SysTreeView32") {
      const LONG kcxRoom = krc.rc.right - krc.rc.left - (krc.strKind == "CheckBox" || krc.strKind == "RadioButton" ? 16 : 2);
      EXPECT_LE(TextWidth(krc.strText), kcxRoom) << "clipped";
    }
    EXPECT_FALSE(IsRaw(krc.strText)) << "a raw keyword or id";
    // A click at its centre reaches it (a container's centre is its
    // contents' room).
    if (!IsContainer(krc)) {
      EXPECT_TRUE(krc.fHit) << "a click at its centre reaches another window";
    }
  }
  for (const std::string& krstrItem : krPage.vItems) EXPECT_FALSE(IsRaw(krstrItem)) << krstrItem;
  EXPECT_TRUE(fSetting) << "the page has no setting control";
}

INSTANTIATE_TEST_SUITE_P(EveryPage, PageReaderTest,
                         ::testing::Values(PageCase{false, "document-page-0.png"}, PageCase{false, "document-page-1.png"},
                                           PageCase{false, "document-page-2.png"}, PageCase{false, "document-page-3.png"},
                                           PageCase{false, "printer-page-0.png"}, PageCase{false, "printer-page-1.png"},
                                           PageCase{true, "document-page-0.png"}, PageCase{true, "document-page-1.png"},
                                           PageCase{true, "document-page-2.png"}, PageCase{true, "document-page-3.png"},
                                           PageCase{true, "printer-page-0.png"}, PageCase{true, "printer-page-1.png"}));

// The frame's picture shows each page's tab: text pixels inside each item,
// its top edge drawn, the selected item raised above the others' edge.
TEST(PageReaderFrameTest, EachFrameShowsItsTabStrip) {
  const Reading& kr = Sheets();
  for (const char* pszFrame : {"document-frame.png", "printer-frame.png"}) {
    SCOPED_TRACE(pszFrame);
    const auto kit = kr.mapTabs.find(pszFrame);
    ASSERT_NE(kit, kr.mapTabs.end());
    EXPECT_GE(kit->second.size(), 2u);
    const int kiSelected = kr.mapSelectedTab.at(pszFrame);
    std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng((kr.folder / pszFrame).c_str());
    ASSERT_TRUE(sp);
    for (size_t i = 0; i < kit->second.size(); ++i) {
      const auto& [krc, krstrText] = kit->second[i];
      SCOPED_TRACE(krstrText);
      EXPECT_FALSE(krstrText.empty());
      int cInk = 0;
      for (LONG y = krc.top + 3; y < krc.bottom - 2; ++y)
        for (LONG x = krc.left + 3; x < krc.right - 3; ++x) cInk += sp->GetPixel(x, y) == 0 ? 1 : 0;
      EXPECT_GT(cInk, 10) << "the item's text is drawn";
      const LONG kxMid = (krc.left + krc.right) / 2;
      const bool kfSelected = int(i) == kiSelected;
      EXPECT_NE(sp->GetPixel(kxMid, kfSelected ? krc.top - 2 : krc.top), kFace) << "the item's top edge";
      if (!kfSelected) {
        EXPECT_EQ(sp->GetPixel(kxMid, krc.top - 2), kFace) << "only the selected item is raised";
      }
    }
  }
}

// A tab molecule's items are drawn where a click finds them: text pixels
// inside each, on the left-to-right pages and on the mirrored ones, where
// they stand mirrored.
TEST(PageReaderFrameTest, ATabMoleculesItemsAreDrawnWhereTheyAreClicked) {
  const Reading& kr = Sheets();
  const Reading& krMirrored = MirroredSheets();
  int cStrips = 0;
  for (const auto& [krstrFile, krItems] : kr.mapTabs) {
    if (krstrFile.find("-page-") == std::string::npos) continue;
    SCOPED_TRACE(krstrFile);
    ++cStrips;
    ASSERT_EQ(krMirrored.mapTabs.count(krstrFile), 1u);
    const auto& krMirroredItems = krMirrored.mapTabs.at(krstrFile);
    ASSERT_EQ(krMirroredItems.size(), krItems.size());
    std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng((kr.folder / krstrFile).c_str());
    std::shared_ptr<GdiSurface> spMirrored = GdiSurface::ReadPng((krMirrored.folder / krstrFile).c_str());
    ASSERT_TRUE(sp && spMirrored);
    for (size_t i = 0; i < krItems.size(); ++i) {
      SCOPED_TRACE(krItems[i].second);
      const RECT& krc = krItems[i].first;
      const RECT& krcMirrored = krMirroredItems[i].first;
      EXPECT_LE(std::abs(krcMirrored.left - (sp->Width() - krc.right)), 1) << "mirrored";
      for (const auto& [kpSurface, krcItem] : {std::pair{sp.get(), krc}, std::pair{spMirrored.get(), krcMirrored}}) {
        int cInk = 0;
        for (LONG y = krcItem.top + 3; y < krcItem.bottom - 2; ++y)
          for (LONG x = krcItem.left + 3; x < krcItem.right - 3; ++x) cInk += kpSurface->GetPixel(x, y) == 0 ? 1 : 0;
        EXPECT_GT(cInk, 10) << "the item's text is drawn at " << krcItem.left << "," << krcItem.top;
      }
    }
  }
  EXPECT_GT(cStrips, 0) << "the layout page has its tab molecule";
}

// Radio buttons are round: the corners of the 12-pixel mark are the face,
// its left and top middles are edge.
TEST(PageReaderFrameTest, RadioButtonsAreDrawnRound) {
  const Reading& kr = Sheets();
  int cRadios = 0;
  for (const auto& [krstrFile, krPage] : kr.mapPages) {
    std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng((kr.folder / krstrFile).c_str());
    ASSERT_TRUE(sp) << krstrFile;
    for (const Control& krc : krPage.vControls) {
      if (krc.strKind != "RadioButton") continue;
      ++cRadios;
      SCOPED_TRACE(krc.strText);
      const LONG kx = krc.rc.left, ky = (krc.rc.top + krc.rc.bottom) / 2 - 6;
      for (const POINT& kpt : {POINT{kx, ky}, POINT{kx + 11, ky}, POINT{kx, ky + 11}, POINT{kx + 11, ky + 11}})
        EXPECT_EQ(sp->GetPixel(kpt.x, kpt.y), kFace) << "corner " << kpt.x << "," << kpt.y;
      EXPECT_NE(sp->GetPixel(kx, ky + 6), kFace) << "left edge";
      EXPECT_NE(sp->GetPixel(kx + 6, ky), kFace) << "top edge";
    }
  }
  EXPECT_GT(cRadios, 0) << "the layout page has its orientation buttons";
}

// One setting, one answer: the layout page's "Collate copies" and the
// advanced page's "Collation" agree; the copies the page's "Copies" item and
// the layout page's spin show are the application's 3; the quick copies
// choice, which offers 1, 5, 10 and 50, shows none of its counts for them.
TEST(PageReaderFrameTest, OneSettingGivesOneAnswerOnEveryPage) {
  const Reading& kr = Sheets();
  const Page& krLayout = kr.mapPages.at("document-page-1.png");
  const Page& krAdvanced = kr.mapPages.at("document-page-3.png");
  int iChecked = -1;
  for (const Control& krc : krLayout.vControls)
    if (krc.strText == "Collate copies") iChecked = krc.fChecked ? 1 : 0;
  ASSERT_NE(iChecked, -1);
  std::string strCollation, strQuickCopies, strCopies, strSpinCopies;
  bool fQuickChoice = false;
  for (const std::string& krstr : krAdvanced.vItems) {
    if (krstr.find("Collation: ") != std::string::npos) strCollation = krstr.substr(krstr.find(": ") + 2);
    if (krstr.find("Copies (quick choice)") != std::string::npos) fQuickChoice = true;
    if (krstr.find("Copies (quick choice): ") != std::string::npos) strQuickCopies = krstr.substr(krstr.find(": ") + 2);
    if (krstr.find("  Copies: ") == 0) strCopies = krstr.substr(krstr.find(": ") + 2);
  }
  for (size_t i = 1; i + 1 < krLayout.vControls.size(); ++i)
    if (krLayout.vControls[i].strKind == "msctls_updown32" && krLayout.vControls[i - 1].strText == "Copies:")
      strSpinCopies = krLayout.vControls[i + 1].strText;
  EXPECT_EQ(strCollation, iChecked == 1 ? "Collated" : "Uncollated");
  EXPECT_EQ(strCopies, "3");
  EXPECT_TRUE(fQuickChoice);
  EXPECT_EQ(strQuickCopies, "") << "the quick choice shows another number of copies";
  EXPECT_EQ(strSpinCopies, strCopies);
}

// The record of the German sheets keeps every letter whole, in UTF-8: the
// words the sheets show, not "?" for each letter above ASCII.
TEST(PageReaderFrameTest, TheGermanRecordKeepsItsLettersWhole) {
  std::ifstream in(GermanSheets().folder / "sheets.tsv", std::ios::binary);
  const std::string kstr((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(kstr.empty());
  for (const char* kpszWord : {"Ger\xC3\xA4teeinstellungen", "Bildqualit\xC3\xA4t", "\xC3\x84ndern"})
    EXPECT_NE(kstr.find(kpszWord), std::string::npos) << kpszWord;
  EXPECT_EQ(kstr.find("Ger?te"), std::string::npos);
  EXPECT_EQ(plat::Utf16Of(kstr).find(u'\uFFFD'), std::u16string::npos) << "the record is UTF-8 throughout";
}

// The sheets show the collation the job prints with, the returned
// DEVMODE's (the application's, collated unless changed): the layout page's
// "Collate copies" and the advanced page's "Collation", in English and
// German, on the sample printer's sheets and the learned office printer's.
TEST(PageReaderFrameTest, TheSheetsShowTheCollationTheJobPrints) {
  struct Language {
    const char* pszCheckBox;
    const char* pszItem;
    const char* pszCollated;
    const char* pszUncollated;
  };
  constexpr int kiCollated = 1;  // dmCollate of a collated job
  const Language kEnglish{"Collate copies", "Collation: ", "Collated", "Uncollated"};
  const Language kGerman{"Kopien sortieren", "Sortierung: ", "Sortiert", "Nicht sortiert"};
  const Reading* kpOffice = OfficeSheets();
  const Reading* kpGermanOffice = GermanOfficeSheets();
  if (kpOffice == nullptr || kpGermanOffice == nullptr) ORDAN_PEER_MISSING("snmpd (snmpd)");
  const struct {
    const char* pszName;
    const Reading* kp;
    const Language& krLanguage;
  } kCases[] = {{"sample", &Sheets(), kEnglish},
                {"sample, German", &GermanSheets(), kGerman},
                {"office", kpOffice, kEnglish},
                {"office, German", kpGermanOffice, kGerman}};
  for (const auto& krc : kCases) {
    SCOPED_TRACE(krc.pszName);
    const Reading& kr = *krc.kp;
    EXPECT_EQ(kr.iCollate, kiCollated) << "the application's collation is the job's";
    // The pages of the office printer's sheet stand in another order.
    int iChecked = -1;
    std::string strCollation;
    for (const auto& [krstrPicture, krPage] : kr.mapPages) {
      if (krstrPicture.rfind("document-", 0) != 0) continue;
      for (const Control& krcControl : krPage.vControls)
        if (krcControl.strText == krc.krLanguage.pszCheckBox) iChecked = krcControl.fChecked ? 1 : 0;
      for (const std::string& krstr : krPage.vItems)
        if (krstr.find(krc.krLanguage.pszItem) != std::string::npos)
          strCollation = krstr.substr(krstr.find(krc.krLanguage.pszItem) + std::strlen(krc.krLanguage.pszItem));
    }
    EXPECT_EQ(iChecked, kr.iCollate == kiCollated ? 1 : 0);
    EXPECT_EQ(strCollation, kr.iCollate == kiCollated ? krc.krLanguage.pszCollated : krc.krLanguage.pszUncollated);
  }
}

}  // namespace uisheetreader

namespace uisheetreader {

// Each picture matches its reviewed reference in the tree (tools/uisheet/
// tests/reference) within a tolerance: a change of what a user sees is
// seen in review, the pictures regenerated on purpose (copied from the
// program's folder) with the reason in the commit.
TEST(PageReaderFrameTest, ThePicturesMatchTheirReviewedReferences) {
  const Reading& kr = Sheets();
  const fs::path kReference = fs::path(ordantest::SourceDir()) / "tools/uisheet/tests/reference";
  std::vector<std::string> vReferences;
  std::error_code ec;
  for (const auto& krEntry : fs::directory_iterator(kReference, ec))
    if (krEntry.path().extension() == ".png") vReferences.push_back(krEntry.path().filename().string());
  std::sort(vReferences.begin(), vReferences.end());
  std::vector<std::string> vPictures;
  for (const auto& krEntry : fs::directory_iterator(kr.folder, ec))
    if (krEntry.path().extension() == ".png") vPictures.push_back(krEntry.path().filename().string());
  std::sort(vPictures.begin(), vPictures.end());
  EXPECT_EQ(vPictures, vReferences) << "a picture without a reference, or a reference without its picture";
  for (const std::string& krstrName : vReferences) {
    SCOPED_TRACE(krstrName);
    std::shared_ptr<GdiSurface> spReference = GdiSurface::ReadPng((kReference / krstrName).c_str());
    std::shared_ptr<GdiSurface> spPicture = GdiSurface::ReadPng((kr.folder / krstrName).c_str());
    ASSERT_TRUE(spReference);
    if (!spPicture) continue;  // counted above
    ASSERT_EQ(spPicture->Width(), spReference->Width());
    ASSERT_EQ(spPicture->Height(), spReference->Height());
    // At most one pixel in two hundred may differ (a glyph's edge, not a
    // control moved or a text changed).
    long cDiffer = 0;
    for (int y = 0; y < spPicture->Height(); ++y)
      for (int x = 0; x < spPicture->Width(); ++x) cDiffer += spPicture->GetPixel(x, y) != spReference->GetPixel(x, y) ? 1 : 0;
    EXPECT_LE(cDiffer * 200, long(spPicture->Width()) * spPicture->Height()) << cDiffer << " pixels differ";
  }
}

}  // namespace uisheetreader

namespace uisheetreader {

// In Hebrew the sheets are mirrored: each page's controls, in the order of
// the left-to-right page, stand at the mirrored places inside the page
// (their left edge the page's width less the left-to-right right edge,
// within a pixel of rounding), at the same heights, and a click at each
// one's centre reaches it.
TEST(PageReaderMirroredTest, ThePagesAreMirrored) {
  const Reading& kr = Sheets();
  const Reading& krMirrored = MirroredSheets();
  for (const char* pszPage : {"document-page-0.png", "document-page-1.png", "document-page-2.png",
                              "document-page-3.png", "printer-page-0.png", "printer-page-1.png"}) {
    SCOPED_TRACE(pszPage);
    ASSERT_EQ(krMirrored.mapPages.count(pszPage), 1u);
    const std::vector<Control>& kv = kr.mapPages.at(pszPage).vControls;
    const std::vector<Control>& kvMirrored = krMirrored.mapPages.at(pszPage).vControls;
    std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng((kr.folder / pszPage).c_str());
    ASSERT_TRUE(sp);
    const LONG kcx = sp->Width();
    ASSERT_EQ(kvMirrored.size(), kv.size());
    for (size_t i = 0; i < kv.size(); ++i) {
      SCOPED_TRACE(kv[i].strKind + " " + kv[i].strText);
      EXPECT_EQ(kvMirrored[i].strKind, kv[i].strKind);
      EXPECT_LE(std::abs(kvMirrored[i].rc.left - (kcx - kv[i].rc.right)), 1);
      EXPECT_LE(std::abs(kvMirrored[i].rc.right - (kcx - kv[i].rc.left)), 1);
      EXPECT_EQ(kvMirrored[i].rc.top, kv[i].rc.top);
      EXPECT_EQ(kvMirrored[i].rc.bottom, kv[i].rc.bottom);
      if (!IsContainer(kvMirrored[i])) {
        EXPECT_TRUE(kvMirrored[i].fHit) << "a click at its mirrored centre reaches another window";
      }
    }
  }
}


// The document sheet's frame is mirrored with its pages: its tab strip runs
// from the right (each item at the mirrored place of its left-to-right one)
// and OK, Cancel and Apply stand from the left edge in that order's mirror.
TEST(PageReaderMirroredTest, TheDocumentFrameIsMirroredToo) {
  const Reading& kr = Sheets();
  const Reading& krMirrored = MirroredSheets();
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng((krMirrored.folder / "document-frame.png").c_str());
  ASSERT_TRUE(sp);
  const LONG kcx = sp->Width();
  const auto& kvTabs = kr.mapTabs.at("document-frame.png");
  const auto& kvMirrored = krMirrored.mapTabs.at("document-frame.png");
  ASSERT_EQ(kvMirrored.size(), kvTabs.size());
  for (size_t i = 0; i < kvTabs.size(); ++i) {
    SCOPED_TRACE(kvTabs[i].second);
    EXPECT_EQ(kvMirrored[i].second, kvTabs[i].second);
    EXPECT_LE(std::abs(kvMirrored[i].first.left - (kcx - kvTabs[i].first.right)), 2);
    EXPECT_EQ(kvMirrored[i].first.top, kvTabs[i].first.top);
  }
  // The buttons' faces in the bottom row: OK's default frame (blue) is the
  // rightmost of the three in the left-to-right frame, the leftmost but
  // Apply's and Cancel's here, so left of the middle.
  LONG xDefault = -1;
  for (LONG y = sp->Height() - 40; y < sp->Height() && xDefault < 0; ++y)
    for (LONG x = 0; x < kcx && xDefault < 0; ++x)
      if (sp->GetPixel(x, y) == 0x00D77800u) xDefault = x;
  EXPECT_GT(xDefault, 0);
  EXPECT_LT(xDefault, kcx / 2);
}

}  // namespace uisheetreader

namespace uisheetreader {

// Each text a user reads on a page: the page's title, its controls' and tab
// items' texts, and each tree item's name and value ("Name: value").
std::vector<std::string> ShownTexts(const Reading& krReading, const std::string& krstrPicture) {
  std::vector<std::string> v;
  const auto kfnTrimmed = [](std::string str) {
    while (!str.empty() && str.back() == ' ') str.pop_back();
    while (!str.empty() && str.front() == ' ') str.erase(0, 1);
    return str;
  };
  if (const auto kit = krReading.mapPages.find(krstrPicture); kit != krReading.mapPages.end()) {
    v.push_back(kit->second.strTitle);
    for (const Control& krc : kit->second.vControls) v.push_back(kfnTrimmed(krc.strText));
    for (const std::string& krstr : kit->second.vItems) {
      const size_t kn = krstr.find(": ");
      v.push_back(kfnTrimmed(krstr.substr(0, kn)));
      if (kn != std::string::npos) v.push_back(kfnTrimmed(krstr.substr(kn + 2)));
    }
  }
  if (const auto kit = krReading.mapTabs.find(krstrPicture); kit != krReading.mapTabs.end())
    for (const auto& kr : kit->second) v.push_back(kr.second);
  return v;
}

// A German user reads every page of both sheets, the sample printer's and
// the learned office printer's, without an English text the German library
// has a wording of: a title, label or item the definition named by its
// English words instead of the library's text stayed English.
TEST(PageReaderGermanTest, NoPageShowsAnEnglishTextTheGermanLibraryWords) {
  // Shown in English for a reason of their own, each with the reason: none today.
  const std::map<std::string, const char*> kmapExpected = {};
  const std::map<std::string, std::string> kmapGerman = ordantest::EnglishTextsWordedIn("de");
  ASSERT_GT(kmapGerman.size(), 100u);
  ASSERT_EQ(kmapGerman.count("Copies"), 1u);
  const Reading* kpOffice = GermanOfficeSheets();
  if (kpOffice == nullptr) ORDAN_PEER_MISSING("snmpd (snmpd)");
  int cTexts = 0;
  for (const Reading* kp : {&GermanSheets(), kpOffice}) {
    SCOPED_TRACE(kp == kpOffice ? "office" : "sample");
    ASSERT_GE(kp->mapPages.size(), 6u) << "the sheets were saved";
    std::set<std::string> oPictures;
    for (const auto& kr : kp->mapPages) oPictures.insert(kr.first);
    for (const auto& kr : kp->mapTabs) oPictures.insert(kr.first);
    for (const std::string& krstrPicture : oPictures)
      for (const std::string& krstr : ShownTexts(*kp, krstrPicture)) {
        ++cTexts;
        const auto kit = kmapGerman.find(krstr);
        if (kit != kmapGerman.end() && kmapExpected.count(krstr) == 0)
          ADD_FAILURE() << krstrPicture << ": \"" << krstr << "\" is English, the German library has \"" << kit->second << "\"";
      }
  }
  EXPECT_GT(cTexts, 50);
  // The German library reached the pages.
  bool fGerman = false;
  for (const std::string& krstr : ShownTexts(GermanSheets(), "document-page-0.png")) fGerman = fGerman || krstr == "Beidseitig";
  EXPECT_TRUE(fGerman) << "the Paper/Output page shows the German two-sided label";
  // The installable units' values the device reports as keywords read in the
  // library's words too, a count of trays among them.
  std::set<std::string> oUnits;
  for (const std::string& krstr : ShownTexts(*kpOffice, "printer-page-1.png")) oUnits.insert(krstr);
  for (const char* psz : {"Installiert", "4 F\xC3\xA4" "cher", "Installierbare Optionen"})
    EXPECT_EQ(oUnits.count(psz), 1u) << psz;
  for (const char* psz : {"Installed", "4 trays"}) EXPECT_EQ(oUnits.count(psz), 0u) << psz;
}

}  // namespace uisheetreader
