#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Gdi.h"
#include "GdiFonts.h"
#include "Identity.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformRoomToSpare.h"
#include "PlatformRoot.h"
#include "SanitizedBuild.h"
#include "ScratchFolder.h"
#include "TestProcess.h"

namespace {

LOGFONTW Font(const char16_t* pszFace, LONG lHeight, LONG lWeight = FW_NORMAL, BYTE bItalic = 0) {
  LOGFONTW lf{};
  lf.lfHeight = lHeight;
  lf.lfWeight = lWeight;
  lf.lfItalic = bItalic;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfQuality = CLEARTYPE_QUALITY;
  for (size_t i = 0; pszFace[i] != 0 && i + 1 < LF_FACESIZE; ++i) lf.lfFaceName[i] = pszFace[i];
  return lf;
}

// An information context with the font selected, released at scope end.
class MeasuringContext {
 public:
  explicit MeasuringContext(const LOGFONTW& krlf)
      : m_hdc(CreateICW(nullptr, u"Printer", nullptr, nullptr)), m_hfont(CreateFontIndirectW(&krlf)) {
    m_hfontOld = SelectObject(m_hdc, m_hfont);
  }
  ~MeasuringContext() {
    SelectObject(m_hdc, m_hfontOld);
    DeleteObject(m_hfont);
    DeleteDC(m_hdc);
  }
  HDC Dc() const { return m_hdc; }
  SIZE Extent(const std::u16string& krs) const {
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32W(m_hdc, krs.c_str(), static_cast<int>(krs.size()), &size));
    return size;
  }
  TEXTMETRICW Metrics() const {
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(m_hdc, &tm));
    return tm;
  }

 private:
  HDC m_hdc;
  HFONT m_hfont;
  HGDIOBJ m_hfontOld;
};

// The faces the product asks for are drawn with fonts the set-up installs,
// by name: the pictures and their reviewed references are drawn with them,
// and a machine that lacks one draws every picture with another face.
TEST(GdiFontsTest, TheFacesAskedForAreDrawnWithTheFontsTheSetUpInstalls) {
  struct Row {
    const char16_t* pszFace;
    LONG lWeight;
    BYTE bItalic;
    const char* pszFamily;
    const char* pszStyle;  // of the file the family's match opens
    const char* pszPackage;
  };
  const Row kaRows[] = {
      {u"MS Shell Dlg", FW_NORMAL, 0, "DejaVu Sans", "Book", "fonts-dejavu-core"},
      {u"MS Shell Dlg", FW_BOLD, 0, "DejaVu Sans", "Bold", "fonts-dejavu-core"},
      {u"MS Shell Dlg 2", FW_NORMAL, 1, "DejaVu Sans", "Oblique", "fonts-dejavu-extra"},
      {u"Microsoft Sans Serif", FW_NORMAL, 0, "DejaVu Sans", "Book", "fonts-dejavu-core"},
      {u"Tahoma", FW_BOLD, 1, "DejaVu Sans", "Bold Oblique", "fonts-dejavu-extra"},
      {u"Segoe UI", FW_NORMAL, 0, "DejaVu Sans", "Book", "fonts-dejavu-core"},
      {u"System", FW_NORMAL, 0, "DejaVu Sans", "Book", "fonts-dejavu-core"},
      {u"", FW_NORMAL, 0, "DejaVu Sans", "Book", "fonts-dejavu-core"},
      {u"Arial", FW_NORMAL, 0, "Liberation Sans", "Regular", "fonts-liberation2"},
      {u"Arial", FW_BOLD, 1, "Liberation Sans", "Bold Italic", "fonts-liberation2"},
      {u"Courier New", FW_NORMAL, 0, "Liberation Mono", "Regular", "fonts-liberation2"},
      {u"Times New Roman", FW_NORMAL, 0, "Liberation Serif", "Regular", "fonts-liberation2"},
  };
  ASSERT_TRUE(FcInit());
  for (const Row& krRow : kaRows) {
    const std::u16string kstrFace(krRow.pszFace);
    const std::string kstrWhat = "\"" + std::string(kstrFace.begin(), kstrFace.end()) + "\" (weight " +
                                 std::to_string(krRow.lWeight) + (krRow.bItalic ? ", italic" : "") + ")";
    const std::string kstrInstall = std::string(" is missing: the pictures are drawn with it; install the package ") +
                                    krRow.pszPackage + " (scripts/setup-deps.sh installs it)";
    MeasuringContext context(Font(krRow.pszFace, -13, krRow.lWeight, krRow.bItalic));
    const std::string kstrFamily(krRow.pszFamily);
    EXPECT_EQ(plat::GetMeasuringFontFamilyForTesting(context.Dc()), std::u16string(kstrFamily.begin(), kstrFamily.end()))
        << kstrWhat << ": " << kstrFamily << kstrInstall;
    // The style too: fontconfig answers a missing style with the family's regular face.
    FcPattern* pPattern = FcPatternCreate();
    ASSERT_NE(nullptr, pPattern);
    FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(krRow.pszFamily));
    FcPatternAddInteger(pPattern, FC_WEIGHT, FcWeightFromOpenType(static_cast<int>(krRow.lWeight)));
    FcPatternAddInteger(pPattern, FC_SLANT, krRow.bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult result = FcResultNoMatch;
    FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &result);
    FcChar8* pszFamily = nullptr;
    FcChar8* pszStyle = nullptr;
    const bool kfFound = pMatch != nullptr && FcPatternGetString(pMatch, FC_FAMILY, 0, &pszFamily) == FcResultMatch &&
                         FcPatternGetString(pMatch, FC_STYLE, 0, &pszStyle) == FcResultMatch;
    const std::string kstrFound = kfFound ? std::string(reinterpret_cast<const char*>(pszFamily)) + " " +
                                                reinterpret_cast<const char*>(pszStyle)
                                          : std::string();
    EXPECT_EQ(kstrFamily + " " + krRow.pszStyle, kstrFound)
        << kstrWhat << ": " << kstrFamily << " " << krRow.pszStyle << kstrInstall;
    if (pMatch) FcPatternDestroy(pMatch);
    FcPatternDestroy(pPattern);
  }
}

// Helvetica takes its platform substitute Arial, so that both resolve to
// Liberation Sans also where Ghostscript's URW faces are installed.
TEST(GdiFontsTest, ArialAndHelveticaResolveToLiberationSansInEveryStyle) {
  struct Case {
    const char16_t* pszFace;
    LONG lWeight;
    BYTE bItalic;
  };
  for (const Case& krCase : {Case{u"Arial", FW_NORMAL, 0}, Case{u"Helvetica", FW_NORMAL, 0},
                             Case{u"Arial", FW_BOLD, 0}, Case{u"Helvetica", FW_BOLD, 1}}) {
    const std::u16string kstrFace(krCase.pszFace);
    SCOPED_TRACE(std::string(kstrFace.begin(), kstrFace.end()));
    MeasuringContext context(Font(krCase.pszFace, -96, krCase.lWeight, krCase.bItalic));
    EXPECT_EQ(plat::GetMeasuringFontFamilyForTesting(context.Dc()), u"Liberation Sans");
  }
}

// The old PostScript names take the platform's substitutes, also where
// other installed fonts (Ghostscript's URW faces) alias them in fontconfig.
TEST(GdiFontsTest, PostScriptNamesTakeThePlatformSubstitutes) {
  struct Case {
    const char16_t* pszFace;
    const char16_t* pszFamily;
  };
  for (const Case& krCase : {Case{u"helvetica", u"Liberation Sans"}, Case{u"Times", u"Liberation Serif"},
                             Case{u"Courier", u"Liberation Mono"}}) {
    SCOPED_TRACE(std::string(krCase.pszFace, krCase.pszFace + std::u16string(krCase.pszFace).size()));
    MeasuringContext context(Font(krCase.pszFace, -96));
    EXPECT_EQ(plat::GetMeasuringFontFamilyForTesting(context.Dc()), krCase.pszFamily);
  }
}

TEST(GdiFontsTest, MetricsHoldTogetherAndFollowTheHeightRule) {
  for (LONG lHeight : {-12L, -96L, -300L}) {
    SCOPED_TRACE(lHeight);
    MeasuringContext context(Font(u"Arial", lHeight));
    const TEXTMETRICW tm = context.Metrics();
    EXPECT_GT(tm.tmAscent, 0);
    EXPECT_GT(tm.tmDescent, 0);
    EXPECT_LT(tm.tmDescent, tm.tmAscent);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A negative height is the em: the cell is taller by the internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -lHeight);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(context.Extent(u"x").cy, tm.tmHeight);
  }
  // A positive height is the cell height.
  MeasuringContext context(Font(u"Arial", 107));
  EXPECT_NEAR(context.Metrics().tmHeight, 107, 1);
}

TEST(GdiFontsTest, ExtentsAddUpByCharacterAndGrowWithTheFont) {
  MeasuringContext small(Font(u"Helvetica", -100));
  MeasuringContext large(Font(u"Helvetica", -200));
  MeasuringContext arial(Font(u"Arial", -100));
  const SIZE sizeI = small.Extent(u"i");
  EXPECT_GT(sizeI.cx, 0);
  EXPECT_EQ(small.Extent(u"iiii").cx, 4 * sizeI.cx);
  EXPECT_GT(small.Extent(u"W").cx, sizeI.cx);
  EXPECT_EQ(small.Extent(u"CONFIDENTIAL").cx, arial.Extent(u"CONFIDENTIAL").cx);
  EXPECT_NEAR(large.Extent(u"CONFIDENTIAL").cx, 2 * small.Extent(u"CONFIDENTIAL").cx, 12);
  EXPECT_EQ(small.Extent(u"").cx, 0);
  EXPECT_EQ(small.Extent(u"").cy, small.Metrics().tmHeight);
  // A character outside the basic plane counts once, as does a lone surrogate.
  EXPECT_GT(small.Extent(u"\U0001F600").cx, 0);
  EXPECT_GT(small.Extent(u"\xD800").cx, 0);
}

// The face keeps the advances it measured, a bounded number of them: a text
// measures the same before and after thousands of other characters, as does
// a character first measured after the kept ones.
TEST(GdiFontsTest, ExtentsStayTheSameWhenMeasuredAgainPastTheKeptCharacters) {
  MeasuringContext context(Font(u"Liberation Mono", -100));
  const LONG klBefore = context.Extent(u"Line 1 of a page").cx;
  std::u16string strMany;
  for (char16_t c = 0x4E00; c < 0x4E00 + 5000; ++c) strMany.push_back(c);
  const LONG klMany = context.Extent(strMany).cx;
  EXPECT_EQ(context.Extent(strMany).cx, klMany);
  EXPECT_EQ(context.Extent(u"Line 1 of a page").cx, klBefore);
  EXPECT_EQ(context.Extent(u"\u0416\u0416").cx, 2 * context.Extent(u"\u0416").cx);
  // Measures of the face at another height in between keep each height's own.
  MeasuringContext smaller(Font(u"Liberation Mono", -37));
  EXPECT_NEAR(smaller.Extent(u"Line 1 of a page").cx, klBefore * 37 / 100, 16);
  EXPECT_EQ(context.Extent(u"Line 1 of a page").cx, klBefore);
}

// A text measures the sum of its characters' own measures wherever in it
// come characters outside ASCII or not measured before at its size.
TEST(GdiFontsTest, ATextMeasuresItsCharactersSumWhereverItsNewOnesAre) {
  MeasuringContext context(Font(u"Liberation Sans", -123));
  const std::u16string kaTexts[] = {
      u"iW", u"iWm", u"iWmk", u"iWmkl", u"iWmkl.W", u"iWmkl.Wi", u"Wi\u00E9mkl.Wi", u"iW\u00E9mkl.W",
      u"iWmkA", u"iWmkBiWmk", u"iWmkiWCmkiW", u"DiWmiWmk", u"iWmkiWmkiWmkE", u"iW\u0416mFiWmkiWmk",
      u"iWmkiWmk\U0001F600iWmkiWmkG", u"iWmkiWmkHiWmkiWmk", u"iWmkiWmkiWIkiWmkiWm", u"iWmkiWmkiWmkiWmJ",
      u"iWmkiWmkiWmkiWmkiWmkiWmkiWmk.", u"KiWmkiWmkiWmkiWmkiWmkiWmk", u"iWm\u00E9iWmkiWmkiWmkiWmkiWmkL",
      u"iWmkiWmkiWmkiW\u00E9kiWmkiWmkM", u"iWmkiWmkiWmkiWmkiNmkiWmkiWmk", u"iWmkiWmkiWmkiWm\u0416",
  };
  std::vector<LONG> vMeasured;
  for (const std::u16string& krText : kaTexts) vMeasured.push_back(context.Extent(krText).cx);
  for (size_t k = 0; k < std::size(kaTexts); ++k) {
    LONG lSum = 0;
    for (size_t i = 0; i < kaTexts[k].size(); ++i) {
      const bool kfPair = kaTexts[k][i] >= 0xD800 && kaTexts[k][i] <= 0xDBFF;
      lSum += context.Extent(kaTexts[k].substr(i, kfPair ? 2 : 1)).cx;
      if (kfPair) ++i;
    }
    EXPECT_EQ(vMeasured[k], lSum) << k;
    EXPECT_EQ(context.Extent(kaTexts[k]).cx, lSum) << k;
  }
}

// The last measure is kept for the same text measured again: another text
// of its length, its own start, or the same text in another font measure
// their own.
TEST(GdiFontsTest, AMeasureRepeatedInAnotherFontOrTextIsItsOwn) {
  MeasuringContext small(Font(u"Liberation Sans", -100));
  MeasuringContext large(Font(u"Liberation Sans", -200));
  MeasuringContext mono(Font(u"Liberation Mono", -100));
  const SIZE kWide = small.Extent(u"WWWW"), kNarrow = small.Extent(u"iiii");
  EXPECT_GT(kWide.cx, kNarrow.cx);
  EXPECT_EQ(small.Extent(u"iiii").cx, kNarrow.cx);
  EXPECT_EQ(small.Extent(u"WWWW").cx, kWide.cx);
  EXPECT_EQ(small.Extent(u"WW").cx * 2, kWide.cx);
  const SIZE kLarge = large.Extent(u"WWWW");
  EXPECT_GT(kLarge.cx, kWide.cx);
  EXPECT_GT(kLarge.cy, kWide.cy);
  EXPECT_EQ(small.Extent(u"WWWW").cx, kWide.cx);
  EXPECT_EQ(small.Extent(u"WWWW").cy, kWide.cy);
  const LONG klMono = mono.Extent(u"WWWW").cx;
  EXPECT_NE(klMono, kWide.cx);
  EXPECT_EQ(mono.Extent(u"iiii").cx, klMono);
}

// Metrics asked for again, after another size, weight, slant or face, are
// the font's own, as they were the first time.
TEST(GdiFontsTest, MetricsAskedForAgainAfterAnotherFontAreTheFontsOwn) {
  const LOGFONTW kaFonts[] = {Font(u"Liberation Sans", -100), Font(u"Liberation Sans", -200),
                              Font(u"Liberation Sans", -100, FW_BOLD),
                              Font(u"Liberation Sans", -100, FW_NORMAL, 1), Font(u"Liberation Mono", -100)};
  std::vector<TEXTMETRICW> vFirst;
  for (const LOGFONTW& krlf : kaFonts) vFirst.push_back(MeasuringContext(krlf).Metrics());
  EXPECT_NE(vFirst[0].tmHeight, vFirst[1].tmHeight);
  EXPECT_NE(vFirst[0].tmWeight, vFirst[2].tmWeight);
  EXPECT_NE(vFirst[0].tmItalic, vFirst[3].tmItalic);
  EXPECT_NE(vFirst[0].tmAveCharWidth == vFirst[0].tmMaxCharWidth,
            vFirst[4].tmAveCharWidth == vFirst[4].tmMaxCharWidth);
  for (int iRound = 0; iRound < 2; ++iRound)
    for (size_t i = 0; i < std::size(kaFonts); ++i) {
      SCOPED_TRACE(i);
      MeasuringContext context(kaFonts[i]);
      const TEXTMETRICW ktm = context.Metrics();
      EXPECT_EQ(0, std::memcmp(&ktm, &vFirst[i], sizeof ktm));
      const TEXTMETRICW ktmAgain = context.Metrics();
      EXPECT_EQ(0, std::memcmp(&ktmAgain, &vFirst[i], sizeof ktmAgain));
    }
}
// Font matching set up ahead, on its own thread, measures as on first use:
// a measure that comes while it is being set up waits for it.
TEST(GdiFontsTest, FontMatchingSetUpAheadMeasuresAsOnFirstUse) {
  plat::StartFontMatchingAhead();
  plat::StartFontMatchingAhead();
  const MeasuringContext context(Font(u"Arial", -40));
  const SIZE kSize = context.Extent(u"Line 1 of a page");
  EXPECT_GT(kSize.cx, 0);
  EXPECT_EQ(kSize.cy, context.Metrics().tmHeight);
  EXPECT_EQ(u"Liberation Sans", plat::GetMeasuringFontFamilyForTesting(context.Dc()));
}

TEST(GdiFontsTest, BadArgumentsFailWithTheirErrors) {
  MeasuringContext context(Font(u"Arial", -20));
  SIZE size{};
  TEXTMETRICW tm{};
  SetLastError(0);
  EXPECT_FALSE(GetTextExtentPoint32W(context.Dc(), u"a", -1, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetTextExtentPoint32W(context.Dc(), nullptr, 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(context.Dc(), u"a", 1, nullptr));
  EXPECT_FALSE(GetTextMetricsW(context.Dc(), nullptr));
  SetLastError(0);
  EXPECT_FALSE(GetTextExtentPoint32W(reinterpret_cast<HDC>(0x7), u"a", 1, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(GetTextMetricsW(reinterpret_cast<HDC>(0x7), &tm));
  EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
  SetLastError(0);
  EXPECT_EQ(CreateICW(u"Driver", nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(GdiFontsTest, FontsAreSelectedIntoManyContextsAndDeletedOnlyWhenFree) {
  const LOGFONTW lf = Font(u"Arial", -30);
  const HFONT hfont = CreateFontIndirectW(&lf);
  ASSERT_NE(hfont, nullptr);
  LOGFONTW lfBack{};
  EXPECT_EQ(GetObjectW(hfont, sizeof(lfBack), &lfBack), static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(lfBack.lfHeight, -30);
  EXPECT_EQ(std::u16string(lfBack.lfFaceName), u"Arial");

  const HDC hdcInfo = CreateICW(nullptr, u"Printer", nullptr, nullptr);
  const HDC hdcMemory = CreateCompatibleDC(nullptr);
  ASSERT_NE(hdcInfo, nullptr);
  const HGDIOBJ hfontStock = SelectObject(hdcInfo, hfont);
  ASSERT_NE(hfontStock, nullptr);
  EXPECT_EQ(SelectObject(hdcMemory, hfont), hfontStock);
  // A font does not take the bitmap's place.
  HBITMAP hbm = CreateCompatibleBitmap(hdcMemory, 2, 2);
  EXPECT_NE(SelectObject(hdcMemory, hbm), nullptr);
  EXPECT_EQ(SelectObject(hdcMemory, hfont), hfont);

  EXPECT_FALSE(DeleteObject(hfont));
  EXPECT_EQ(SelectObject(hdcInfo, hfontStock), hfont);
  EXPECT_FALSE(DeleteObject(hfont));  // still in the memory context
  EXPECT_TRUE(DeleteDC(hdcMemory));
  EXPECT_TRUE(DeleteObject(hfont));
  EXPECT_TRUE(DeleteObject(hbm));
  EXPECT_TRUE(DeleteObject(hfontStock));  // the stock font stays
  EXPECT_EQ(SelectObject(hdcInfo, hfont), nullptr);
  // The system font measures too.
  TEXTMETRICW tm{};
  EXPECT_TRUE(GetTextMetricsW(hdcInfo, &tm));
  EXPECT_GT(tm.tmHeight, 0);
  EXPECT_TRUE(DeleteDC(hdcInfo));
}

std::string ReadWhole(const std::filesystem::path& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The font memo of a root is trusted by every account's processes: a plain
// user's file calls neither write it nor put a file of hers in its place,
// so the face another account's process draws "Arial" with stays the one
// fontconfig matched, never a font of hers the memo's match lines name.
TEST(GdiFontsTest, APlainUserChoosesNotTheFaceAnotherAccountsProcessDrawsWith) {
  constexpr const char* kszChild = "ORDAN_FONT_MEMO_CHILD";
  if (const char* pszOut = std::getenv(kszChild)) {
    MeasuringContext context(Font(u"Arial", -40));
    const std::u16string kstrFamily = plat::GetMeasuringFontFamilyForTesting(context.Dc());
    std::ofstream(pszOut) << std::string(kstrFamily.begin(), kstrFamily.end());
    _exit(0);
  }
  const std::filesystem::path kHerFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(kHerFace)) GTEST_SKIP() << kHerFace << " is not installed";
  ordantest::ScratchFolder root("ordan-font-memo-root");
  ASSERT_TRUE(root.Made());
  const std::filesystem::path kRoot = root.Path();
  const std::string kstrOldRoot = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set(kRoot.string());
  // Alice's process: the face it draws "Arial" with.
  const auto kFamilyOfAlicesProcess = [&] {
    const std::filesystem::path kOut = kRoot / "family";
    std::filesystem::remove(kOut);
    std::string strFilter = std::string("--gtest_filter=") +
                            ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "." +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string strProgram = "/proc/self/exe";
    std::vector<char*> vArgs = {strProgram.data(), strFilter.data(), nullptr};
    std::vector<std::string> vEnvironment = {std::string(kszChild) + "=" + kOut.string(), "ORDAN_ACCOUNT=alice",
                                             "ORDAN_ADMINISTRATOR=0"};
    for (char** ppsz = environ; *ppsz != nullptr; ++ppsz)
      if (std::strncmp(*ppsz, "ORDAN_ACCOUNT=", 14) != 0 && std::strncmp(*ppsz, "ORDAN_ADMINISTRATOR=", 20) != 0)
        vEnvironment.emplace_back(*ppsz);
    std::vector<char*> vEnv;
    for (std::string& rstr : vEnvironment) vEnv.push_back(rstr.data());
    vEnv.push_back(nullptr);
    pid_t pid = 0;
    int iStatus = -1;
    if (posix_spawn(&pid, strProgram.c_str(), nullptr, nullptr, vArgs.data(), vEnv.data()) != 0 ||
        waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0)
      return std::string("(the process failed)");
    return ReadWhole(kOut);
  };
  const std::string kstrMatched = kFamilyOfAlicesProcess();
  ASSERT_EQ(kstrMatched, "Liberation Sans");
  // The memo that process kept, wherever the root keeps it.
  std::filesystem::path memo;
  for (const auto& krEntry : std::filesystem::recursive_directory_iterator(kRoot))
    if (krEntry.is_regular_file() && ReadWhole(krEntry.path()).rfind("ordan font matches 2\n", 0) == 0)
      memo = krEntry.path();
  ASSERT_FALSE(memo.empty());
  const std::string kstrMemo = ReadWhole(memo);
  // Mallory's memo: each match line names her font (its family after it kept).
  std::filesystem::create_directories(kRoot / "temp");
  const std::filesystem::path kHers = kRoot / "temp" / "hers.ttf";
  std::filesystem::copy_file(kHerFace, kHers);
  std::string strHers;
  for (size_t iFrom = 0; iFrom < kstrMemo.size();) {
    const size_t kEnd = std::min(kstrMemo.find('\n', iFrom), kstrMemo.size());
    const std::string kstrLine = kstrMemo.substr(iFrom, kEnd - iFrom);
    const size_t kFile = kstrLine.find('\t') + 1;
    strHers += (kstrLine.rfind("match ", 0) == 0
                    ? kstrLine.substr(0, kFile) + kHers.string() + kstrLine.substr(kstrLine.find('\t', kFile))
                    : kstrLine) + "\n";
    iFrom = kEnd + 1;
  }
  ASSERT_NE(strHers, kstrMemo);
  const plat::Identity kMallory = plat::Identity::Account(u"mallory", false);
  const std::u16string kMemoName = plat::ToWindowsPath(memo.string());
  const auto kWrite = [&](const std::u16string& krName, DWORD dwDisposition) {
    plat::Identity::ThreadScope asMallory(kMallory);
    HANDLE h = CreateFileW(krName.c_str(), GENERIC_WRITE, 0, nullptr, dwDisposition, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD cbWritten = 0;
    const bool kfWritten = WriteFile(h, strHers.data(), DWORD(strHers.size()), &cbWritten, nullptr) &&
                           cbWritten == strHers.size();
    CloseHandle(h);
    return kfWritten;
  };
  {
    SCOPED_TRACE("written in place");
    EXPECT_FALSE(kWrite(kMemoName, CREATE_ALWAYS));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(kFamilyOfAlicesProcess(), kstrMatched);
  }
  {
    SCOPED_TRACE("hers moved over it");
    const std::u16string kMine = plat::ToWindowsPath((kRoot / "temp" / "matches").string());
    ASSERT_TRUE(kWrite(kMine, CREATE_NEW));
    plat::Identity::ThreadScope asMallory(kMallory);
    EXPECT_FALSE(MoveFileExW(kMine.c_str(), kMemoName.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(kFamilyOfAlicesProcess(), kstrMatched);
  }
  plat::PlatformRoot::Set(kstrOldRoot);
}

// This test anew in a process of its own under the root, the variable set to
// the value, its home and cache folders the root's "home" (so that nothing
// it might write lands in the account's): what it wrote to the root's
// "child.out", or "signal N" when a signal ended it. With krLaid, run as root
// in a mount namespace of its own with that folder laid over the machine's
// font cache, which the process would otherwise write in place.
std::string OutputOfThisTestApart(const std::filesystem::path& krRoot, const char* pszVariable,
                                  const std::string& krstrValue, const std::filesystem::path& krLaid = {}) {
  std::vector<std::string> vArgs;
  if (!krLaid.empty())
    vArgs = {"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
             "mount --bind \"$0\" /var/cache/fontconfig && exec \"$@\"", krLaid.string()};
  vArgs.push_back(ordantest::ThisProgram().string());
  vArgs.push_back(std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_suite()->name() +
                  "." + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<char*> vArgv;
  for (std::string& rstr : vArgs) vArgv.push_back(rstr.data());
  vArgv.push_back(nullptr);
  const std::filesystem::path kHome = krRoot / "home";
  std::filesystem::create_directories(kHome);
  std::vector<std::string> vEnvironment = {std::string(pszVariable) + "=" + krstrValue,
                                           "ORDAN_PLATFORM_ROOT=" + krRoot.string(), "HOME=" + kHome.string(),
                                           "XDG_CACHE_HOME=" + (kHome / ".cache").string()};
  for (char** ppsz = environ; *ppsz != nullptr; ++ppsz)
    if (std::strncmp(*ppsz, "GTEST_", 6) != 0 && std::strncmp(*ppsz, "ORDAN_PLATFORM_ROOT=", 20) != 0 &&
        std::strncmp(*ppsz, "HOME=", 5) != 0 && std::strncmp(*ppsz, "XDG_CACHE_HOME=", 15) != 0)
      vEnvironment.emplace_back(*ppsz);
  std::vector<char*> vEnv;
  for (std::string& rstr : vEnvironment) vEnv.push_back(rstr.data());
  vEnv.push_back(nullptr);
  const std::filesystem::path kOut = krRoot / "child.out";
  std::filesystem::remove(kOut);
  posix_spawn_file_actions_t oActions;
  posix_spawn_file_actions_init(&oActions);
  posix_spawn_file_actions_addopen(&oActions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int iStatus = -1;
  const bool kfRan = posix_spawn(&pid, vArgv[0], &oActions, nullptr, vArgv.data(), vEnv.data()) == 0 &&
                     waitpid(pid, &iStatus, 0) == pid;
  posix_spawn_file_actions_destroy(&oActions);
  const std::string kstrOut = ReadWhole(kOut);
  std::filesystem::remove(kOut);
  if (!kfRan) return "(the process did not start)";
  if (WIFSIGNALED(iStatus)) return "signal " + std::to_string(WTERMSIG(iStatus));
  return kstrOut;
}

bool IsEmptyFolder(const std::filesystem::path& krFolder) {
  std::error_code ec;
  return std::filesystem::is_empty(krFolder, ec) && !ec;
}

// The family and the width of a text in the face that measures the context's font.
std::string FaceOf(const MeasuringContext& krContext) {
  const std::u16string kstrFamily = plat::GetMeasuringFontFamilyForTesting(krContext.Dc());
  return std::string(kstrFamily.begin(), kstrFamily.end()) + " " + std::to_string(krContext.Extent(u"iiiimmmm").cx);
}

// A process that sets fontconfig up while memory runs short (the address
// space it may still take bounded, from nothing up to enough) finds the
// face the font asks for, or throws that memory ran out; never another face
// because fontconfig skipped a font it had no memory for, never a signal,
// and short of the room to spare it never begins.
// The match it keeps is the next process's right one, and no process writes
// a font cache of the machine's or of its home. As root, the machine's
// cache is an empty folder laid over it.
TEST(GdiFontsTest, AFaceMatchedShortOfMemoryIsTheRightOneOrMemoryIsSaid) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  constexpr const char* kszChild = "ORDAN_FONT_HEADROOM_CHILD";
  if (const char* pszHeadroom = std::getenv(kszChild)) {
    const int kfd = open((plat::PlatformRoot::Get() + "/child.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const MeasuringContext kContext(Font(u"Arial", -40));
    std::string strSaid(64, ' ');
    {
      std::ifstream in("/proc/self/status");
      for (std::string strLine; std::getline(in, strLine);)
        if (strLine.rfind("VmSize:", 0) == 0) {
          const rlim_t kLimit = std::stoull(strLine.substr(7)) * 1024 + std::stoull(pszHeadroom);
          const struct rlimit krl{kLimit, kLimit};
          setrlimit(RLIMIT_AS, &krl);
        }
    }
    try {
      strSaid = FaceOf(kContext);
    } catch (const std::bad_alloc&) {
      strSaid = "memory";
    }
    const ssize_t kcbWritten = write(kfd, strSaid.data(), strSaid.size());
    _exit(kcbWritten == ssize_t(strSaid.size()) ? 0 : 1);
  }
  ordantest::ScratchFolder root("ordan-font-headroom"), laid("ordan-font-cache");
  ASSERT_TRUE(root.Made() && laid.Made());
  const std::filesystem::path kRoot = root.Path(), kMemo = kRoot / "gdi" / "font-matches";
  std::filesystem::path oLaid;
  if (geteuid() == 0) {
    // A process of the root that could not be kept from the machine's cache
    // would write it in place: no such run.
    if (system("/usr/bin/unshare --mount --propagation private /bin/true") != 0)
      GTEST_SKIP() << "the machine's font cache cannot be laid over in a mount namespace";
    oLaid = laid.Path();
  }
  const auto kSaid = [&](unsigned long long ullHeadroom) {
    return OutputOfThisTestApart(kRoot, kszChild, std::to_string(ullHeadroom), oLaid);
  };
  const std::string kstrRight = kSaid(1ull << 30);
  ASSERT_EQ(0u, kstrRight.rfind("Liberation Sans ", 0)) << kstrRight;
  unsigned cShort = 0, cRight = 0;
  // Below the room fontconfig's work is never begun (it would end the
  // process by a signal where it runs out of memory inside); from the room
  // up it is, and finds the right face or says memory.
  constexpr unsigned kuRoomKiB = plat::kcbRoomToSpare >> 10;
  std::vector<unsigned> vKiB;
  for (unsigned u = 0; u <= 2048; u += u < 512 ? 16 : 64) vKiB.push_back(u);
  for (unsigned u = kuRoomKiB - 256; u <= kuRoomKiB + 2048; u += 64) vKiB.push_back(u);
  for (const unsigned uKiB : vKiB) {
    SCOPED_TRACE(std::to_string(uKiB) + " KiB left");
    std::filesystem::remove(kMemo);
    const std::string kstrSaid = kSaid(uKiB * 1024ull);
    if (uKiB < kuRoomKiB) {
      EXPECT_EQ("memory", kstrSaid);
    }
    if (kstrSaid == "memory") {
      ++cShort;
    } else {
      EXPECT_EQ(kstrRight, kstrSaid);
      ++cRight;
    }
    if (std::filesystem::exists(kMemo)) {
      EXPECT_EQ(kstrRight, kSaid(1ull << 30));
    }
    EXPECT_TRUE(IsEmptyFolder(laid.Path())) << "the machine's font cache was written";
    EXPECT_TRUE(IsEmptyFolder(kRoot / "home")) << "the home's font cache was written";
  }
  EXPECT_GT(cShort, 0u) << "no headroom of the range was short";
  EXPECT_GT(cRight, 0u) << "no headroom of the range was room enough";
}

// A copy of a font whose names say another family: each of krstrFrom's
// spellings (Latin-1 and UTF-16BE) in its name table replaced by krstrTo's,
// of the same length. Its revision is made the highest a font has, which a
// match prefers among faces alike.
void WriteRenamedFont(const std::filesystem::path& krFrom, const std::filesystem::path& krTo, const std::string& krstrFrom,
                      const std::string& krstrTo) {
  ASSERT_EQ(krstrFrom.size(), krstrTo.size());
  std::string strFont = ReadWhole(krFrom);
  ASSERT_FALSE(strFont.empty()) << krFrom;
  const auto kWide = [](const std::string& krstr) {
    std::string str;
    for (const char c : krstr) str += std::string(1, '\0') + c;
    return str;
  };
  size_t cReplaced = 0;
  for (const auto& [krstrOld, krstrNew] : {std::pair(krstrFrom, krstrTo), std::pair(kWide(krstrFrom), kWide(krstrTo))})
    for (size_t i = strFont.find(krstrOld); i != std::string::npos; i = strFont.find(krstrOld, i + 1), ++cReplaced)
      strFont.replace(i, krstrOld.size(), krstrNew);
  ASSERT_GT(cReplaced, 0u);
  const auto kAt = [&](size_t i, size_t cb) {
    uint32_t u = 0;
    for (size_t k = 0; k < cb; ++k) u = u << 8 | static_cast<unsigned char>(strFont.at(i + k));
    return u;
  };
  bool fRevised = false;
  for (size_t i = 0; i < kAt(4, 2); ++i)
    if (strFont.compare(12 + 16 * i, 4, "head") == 0) {
      strFont.replace(kAt(12 + 16 * i + 8, 4) + 4, 4, std::string("\x7f\xff\0\0", 4));
      fRevised = true;
    }
  ASSERT_TRUE(fRevised);
  std::ofstream(krTo, std::ios::binary) << strFont;
}

// The root's "fonts" folder adds the families of its fonts to those a
// process of the root draws with, and replaces none of the set-up's: a font
// there named as one of them leaves it the face its name draws with.
TEST(GdiFontsTest, TheRootsFontFolderAddsFamiliesAndReplacesNoneOfTheSetUps) {
  constexpr const char* kszChild = "ORDAN_ROOT_FONTS_CHILD";
  if (std::getenv(kszChild) != nullptr) {
    std::string strSaid;
    for (const char16_t* psz : {u"Arial", u"Courier New", u"Ordan Test Mono"})
      strSaid += FaceOf(MeasuringContext(Font(psz, -40))) + "\n";
    std::ofstream(plat::PlatformRoot::Get() + "/child.out") << strSaid;
    _exit(0);
  }
  const std::filesystem::path kMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
  if (!std::filesystem::exists(kMono)) GTEST_SKIP() << kMono << " is not installed";
  ordantest::ScratchFolder root("ordan-root-fonts");
  ASSERT_TRUE(root.Made());
  const std::filesystem::path kRoot = root.Path();
  const std::string kstrBefore = OutputOfThisTestApart(kRoot, kszChild, "1");
  const size_t kSans = kstrBefore.find('\n'), kCourier = kstrBefore.find('\n', kSans + 1);
  ASSERT_NE(std::string::npos, kCourier) << kstrBefore;
  const std::string kstrSans = kstrBefore.substr(0, kSans + 1);
  const std::string kstrMonoWidth = kstrBefore.substr(kstrBefore.rfind(' ', kCourier), kCourier - kstrBefore.rfind(' ', kCourier));
  ASSERT_EQ("Liberation Sans", kstrSans.substr(0, kstrSans.rfind(' ')));
  ASSERT_EQ(0, kstrBefore.compare(kCourier + 1, 12, "DejaVu Sans ")) << kstrBefore;
  std::filesystem::create_directories(kRoot / "fonts" / "more");
  WriteRenamedFont(kMono, kRoot / "fonts" / "sans.ttf", "Liberation Mono", "Liberation Sans");
  WriteRenamedFont(kMono, kRoot / "fonts" / "more" / "ordan.ttf", "Liberation Mono", "Ordan Test Mono");
  std::ofstream(kRoot / "fonts" / "notes.txt") << "not a font\n";
  for (const char* pszRun : {"the fonts matched", "the matches kept"}) {
    SCOPED_TRACE(pszRun);
    EXPECT_EQ(kstrSans + kstrBefore.substr(kSans + 1, kCourier - kSans) + "Ordan Test Mono" + kstrMonoWidth + "\n",
              OutputOfThisTestApart(kRoot, kszChild, "1"));
  }
  EXPECT_TRUE(std::filesystem::exists(kRoot / "gdi" / "font-matches"));
}


// A face without Windows metrics (no OS/2 table) whose typographic cell has
// no height or is upside down measures in its glyphs' box: a font of it asked
// for at a cell height takes that height, and a glyph's advance stays within
// it, where the scale of a cell of no height was infinite.
TEST(GdiFontsTest, AFaceWithoutWindowsMetricsOrACellMeasuresInItsGlyphsBox) {
  constexpr const char* kszChild = "ORDAN_CELLESS_FACE_CHILD";
  if (std::getenv(kszChild) != nullptr) {
    const MeasuringContext kContext(Font(u"Ordan Flat Mono", 37));
    const TEXTMETRICW ktm = kContext.Metrics();
    std::ofstream(plat::PlatformRoot::Get() + "/child.out")
        << FaceOf(kContext) << " " << ktm.tmHeight << " " << ktm.tmAscent << " " << ktm.tmDescent << "\n";
    _exit(0);
  }
  const std::filesystem::path kMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
  if (!std::filesystem::exists(kMono)) GTEST_SKIP() << kMono << " is not installed";
  ordantest::ScratchFolder root("ordan-celless-face");
  ASSERT_TRUE(root.Made());
  const std::filesystem::path kRoot = root.Path(), kFace = kRoot / "fonts" / "flat.ttf";
  std::filesystem::create_directories(kRoot / "fonts");
  WriteRenamedFont(kMono, kFace, "Liberation Mono", "Ordan Flat Mono");
  const std::string kstrRenamed = ReadWhole(kFace);
  const auto kAt = [&](size_t i) {
    return uint32_t(uint8_t(kstrRenamed.at(i))) << 24 | uint32_t(uint8_t(kstrRenamed.at(i + 1))) << 16 |
           uint32_t(uint8_t(kstrRenamed.at(i + 2))) << 8 | uint8_t(kstrRenamed.at(i + 3));
  };
  for (const auto& [kiAscender, kiDescender] : {std::pair(0, 0), std::pair(-300, 200)}) {
    SCOPED_TRACE(std::to_string(kiAscender) + " " + std::to_string(kiDescender));
    std::string strFont = kstrRenamed;
    bool fHhea = false, fOs2 = false;
    for (size_t i = 0; i < (kAt(4) >> 16); ++i) {
      const size_t kiEntry = 12 + 16 * i;
      if (strFont.compare(kiEntry, 4, "OS/2") == 0) {
        strFont.replace(kiEntry, 4, "OS/_");  // a table no reader knows
        fOs2 = true;
      } else if (strFont.compare(kiEntry, 4, "hhea") == 0) {
        const size_t kiTable = kAt(kiEntry + 8);
        for (const auto& [kiOffset, kiValue] : {std::pair(4, kiAscender), std::pair(6, kiDescender)}) {
          strFont[kiTable + kiOffset] = char(uint16_t(kiValue) >> 8);
          strFont[kiTable + kiOffset + 1] = char(uint16_t(kiValue) & 0xFF);
        }
        fHhea = true;
      }
    }
    ASSERT_TRUE(fHhea && fOs2);
    std::ofstream(kFace, std::ios::binary | std::ios::trunc) << strFont;
    std::istringstream said(OutputOfThisTestApart(kRoot, kszChild, "1"));
    std::string strFamily[3];
    long lExtent = 0, lHeight = 0, lAscent = 0, lDescent = 0;
    said >> strFamily[0] >> strFamily[1] >> strFamily[2] >> lExtent >> lHeight >> lAscent >> lDescent;
    ASSERT_FALSE(said.fail()) << said.str();
    EXPECT_EQ("Ordan Flat Mono", strFamily[0] + " " + strFamily[1] + " " + strFamily[2]);
    EXPECT_NEAR(37, lHeight, 1);
    EXPECT_GE(lAscent, 0);
    EXPECT_GE(lDescent, 0);
    // Eight glyphs of a monospaced face, each narrower than its em.
    EXPECT_GT(lExtent, 0);
    EXPECT_LE(lExtent, 8 * 37);
  }
}


// What a process measures of a font: its family, metrics and the extent of
// a text of Latin-1; with fBeyond too what the memo does not hold (a text
// past Latin-1, glyphs' indices and widths).
std::string MeasuresOf(const LOGFONTW& krlf, bool fBeyond) {
  const MeasuringContext kContext(krlf);
  const TEXTMETRICW ktm = kContext.Metrics();
  const std::u16string kstrFamily = plat::GetMeasuringFontFamilyForTesting(kContext.Dc());
  std::string str = std::string(kstrFamily.begin(), kstrFamily.end());
  for (const LONG kl : {ktm.tmHeight, ktm.tmAscent, ktm.tmDescent, ktm.tmInternalLeading, ktm.tmExternalLeading,
                        ktm.tmAveCharWidth, ktm.tmMaxCharWidth, kContext.Extent(u"Line 1 of a page: caf\u00E9, \u00BD\t!").cx})
    str += " " + std::to_string(kl);
  if (fBeyond) {
    str += " " + std::to_string(kContext.Extent(u"\u20AC\u2192\U0001F600").cx);
    WORD awIndices[2] = {};
    ABC aAbc[2] = {};
    EXPECT_EQ(2u, GetGlyphIndicesW(kContext.Dc(), u"W\u20AC", 2, awIndices, 0));
    EXPECT_TRUE(GetCharABCWidthsI(kContext.Dc(), 0, 2, awIndices, aAbc));
    for (const ABC& krAbc : aAbc)
      str += " " + std::to_string(krAbc.abcA) + ":" + std::to_string(krAbc.abcB) + ":" + std::to_string(krAbc.abcC);
  }
  return str + "\n";
}

// A process whose memo holds measures text and metrics without loading
// fontconfig or FreeType, as the process that matched measured; one that asks
// for more than the memo holds loads FreeType alone, and measures as that
// process did. A memo an older build wrote does not hold once: it is written
// anew.
TEST(GdiFontsTest, AProcessWhoseMemoHoldsMeasuresWithoutTheFontLibraries) {
  constexpr const char* kszChild = "ORDAN_MEMO_LIBRARIES_CHILD";
  if (const char* pszWhat = std::getenv(kszChild)) {
    const bool kfBeyond = std::string(pszWhat) == "beyond";
    std::string strSaid;
    for (const LOGFONTW& krlf : {Font(u"Courier New", -37), Font(u"Arial", 23, FW_BOLD, 1)})
      strSaid += MeasuresOf(krlf, kfBeyond);
    std::ofstream(plat::PlatformRoot::Get() + "/child.out") << strSaid << plat::FontLibrariesLoadedForTesting();
    _exit(0);
  }
  ordantest::ScratchFolder root("ordan-memo-libraries");
  ASSERT_TRUE(root.Made());
  const std::filesystem::path kRoot = root.Path(), kMemo = kRoot / "gdi" / "font-matches";
  const auto kSaid = [&](const char* pszWhat) {
    const std::string kstr = OutputOfThisTestApart(kRoot, kszChild, pszWhat);
    const size_t kLast = kstr.rfind('\n');
    return kLast == std::string::npos ? std::pair(kstr, std::string("?")) : std::pair(kstr.substr(0, kLast + 1), kstr.substr(kLast + 1));
  };
  const auto [kstrMatched, kstrMatchedLoaded] = kSaid("beyond");
  EXPECT_EQ("fontconfig freetype", kstrMatchedLoaded);
  ASSERT_EQ(0u, kstrMatched.rfind("Liberation Mono ", 0)) << kstrMatched;
  ASSERT_TRUE(std::filesystem::exists(kMemo));
  // The Latin-1 measures alone, as the matching process measured them.
  std::string strLatin;
  for (size_t iFrom = 0; iFrom < kstrMatched.size();) {
    const size_t kEnd = kstrMatched.find('\n', iFrom);
    const std::string kstrLine = kstrMatched.substr(iFrom, kEnd - iFrom);
    size_t iCut = kstrLine.size();
    for (int i = 0; i < 3; ++i) iCut = kstrLine.rfind(' ', iCut - 1);
    strLatin += kstrLine.substr(0, iCut) + "\n";
    iFrom = kEnd + 1;
  }
  for (int iRun = 0; iRun < 2; ++iRun) {
    SCOPED_TRACE(iRun);
    EXPECT_EQ(std::pair(strLatin, std::string()), kSaid("latin"));
    EXPECT_EQ(std::pair(kstrMatched, std::string("freetype")), kSaid("beyond"));
  }
  std::string strMemo = ReadWhole(kMemo);
  strMemo.replace(0, strMemo.find('\n'), "ordan font matches 1");
  std::ofstream(kMemo, std::ios::binary | std::ios::trunc) << strMemo;
  EXPECT_EQ(std::pair(strLatin, std::string("fontconfig freetype")), kSaid("latin"));
  EXPECT_EQ(std::pair(strLatin, std::string()), kSaid("latin"));
}

// A font the memo does not hold, matched to a face the memo gave for
// another, measures as a process that matched it alone, and is kept: the
// next process finds both without the font libraries.
TEST(GdiFontsTest, AFontMatchedToAFaceTheMemoGaveMeasuresAsMatchedAlone) {
  constexpr const char* kszChild = "ORDAN_MEMO_SHARED_FACE_CHILD";
  if (const char* pszWeights = std::getenv(kszChild)) {
    std::string strSaid;
    std::istringstream weights(pszWeights);
    for (LONG lWeight = 0; weights >> lWeight;) strSaid += MeasuresOf(Font(u"Courier New", -37, lWeight), false);
    std::ofstream(plat::PlatformRoot::Get() + "/child.out") << strSaid << plat::FontLibrariesLoadedForTesting();
    _exit(0);
  }
  ordantest::ScratchFolder root("ordan-memo-shared-face");
  ASSERT_TRUE(root.Made());
  const std::filesystem::path kRoot = root.Path(), kMemo = kRoot / "gdi" / "font-matches";
  const std::string kstrAlone = OutputOfThisTestApart(kRoot, kszChild, "500");
  ASSERT_EQ(0u, kstrAlone.rfind("Liberation Mono ", 0)) << kstrAlone;
  const std::string kstrMeasure500 = kstrAlone.substr(0, kstrAlone.rfind('\n') + 1);
  std::filesystem::remove(kMemo);
  const std::string kstr400 = OutputOfThisTestApart(kRoot, kszChild, "400");
  const std::string kstrMeasure400 = kstr400.substr(0, kstr400.rfind('\n') + 1);
  EXPECT_EQ(kstrMeasure400 + kstrMeasure500 + "fontconfig freetype", OutputOfThisTestApart(kRoot, kszChild, "400 500"));
  EXPECT_EQ(kstrMeasure500 + kstrMeasure400, OutputOfThisTestApart(kRoot, kszChild, "500 400"));
}

// A face whose file is written anew after the memo measured it, and before
// the process read the file, measures as the file now is from the moment
// it is read: as a process that matched the new file measures.
TEST(GdiFontsTest, AFaceFileChangedUnderTheMemoMeasuresAsItIsOnceRead) {
  constexpr const char* kszChild = "ORDAN_MEMO_FACE_CHANGED_CHILD";
  const LOGFONTW klf = Font(u"Ordan Test Mono", -41);
  if (const char* pszWhat = std::getenv(kszChild)) {
    std::string strSaid;
    if (std::string(pszWhat) == "change") {
      strSaid = MeasuresOf(klf, false);
      const std::filesystem::path kRoot = plat::PlatformRoot::Get();
      std::filesystem::copy_file(kRoot / "other.ttf", kRoot / "fonts" / "ordan.ttf",
                                 std::filesystem::copy_options::overwrite_existing);
      // A call the memo cannot answer reads the file.
      const MeasuringContext kContext(klf);
      WORD wIndex = 0;
      EXPECT_EQ(1u, GetGlyphIndicesW(kContext.Dc(), u"W", 1, &wIndex, 0));
    }
    strSaid += MeasuresOf(klf, true) + plat::FontLibrariesLoadedForTesting();
    std::ofstream(plat::PlatformRoot::Get() + "/child.out") << strSaid;
    _exit(0);
  }
  const std::filesystem::path kMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
  const std::filesystem::path kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
  if (!std::filesystem::exists(kMono) || !std::filesystem::exists(kSans)) GTEST_SKIP() << "Liberation is not installed";
  ordantest::ScratchFolder root("ordan-memo-face-changed");
  ASSERT_TRUE(root.Made());
  const std::filesystem::path kRoot = root.Path();
  std::filesystem::create_directories(kRoot / "fonts");
  WriteRenamedFont(kMono, kRoot / "fonts" / "ordan.ttf", "Liberation Mono", "Ordan Test Mono");
  WriteRenamedFont(kSans, kRoot / "other.ttf", "Liberation Sans", "Ordan Test Mono");
  const std::string kstrMono = OutputOfThisTestApart(kRoot, kszChild, "measure");
  ASSERT_EQ(0u, kstrMono.rfind("Ordan Test Mono ", 0)) << kstrMono;
  ASSERT_TRUE(std::filesystem::exists(kRoot / "gdi" / "font-matches"));
  // The memo holds: what is measured before the file is read is the old
  // file's, as kept; after, the new one's.
  const std::string kstrChanged = OutputOfThisTestApart(kRoot, kszChild, "change");
  const std::string kstrSans = OutputOfThisTestApart(kRoot, kszChild, "measure");
  const size_t kFirst = kstrChanged.find('\n');
  ASSERT_NE(std::string::npos, kFirst) << kstrChanged;
  EXPECT_EQ(0u, kstrMono.rfind(kstrChanged.substr(0, kFirst) + " ", 0)) << kstrChanged << "\n" << kstrMono;
  EXPECT_NE(kstrMono.substr(0, kstrMono.find('\n')), kstrSans.substr(0, kstrSans.find('\n')));
  EXPECT_EQ(kstrSans.substr(0, kstrSans.find('\n')), kstrChanged.substr(kFirst + 1, kstrChanged.rfind('\n') - kFirst - 1));
  EXPECT_EQ("freetype", kstrChanged.substr(kstrChanged.rfind('\n') + 1));
}

}  // namespace
