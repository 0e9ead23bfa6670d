/*
 * Checks OperatingSystem against a simulated Windows: version and session queries, file version
 * blocks, module loading, and the creating, copying and deleting of files and folders. Most tests
 * set a platform value or lay out files below the scratch drive, call the class with Windows
 * paths, and then look at the result through std::filesystem or the captured output lines. Some
 * answers are cached, either in static members that the fixture clears or inside an object, so
 * tests make a new object where a new answer is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "CurrentBuildDriverVersion.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "PlatformFiles.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "PlatformShell.h"
#include "PlatformVersion.h"
#include "PlatformVersionInfo.h"
#include "TerminalSessions.h"
#include "UiDesktop.h"

namespace {

namespace fs = std::filesystem;
using regkeytest::CountOutputLinesContaining;
using regkeytest::Str;

// Adds a C: drive and clean version caches to the registry fixture. Files a test writes below m_c
// are the ones the class sees below C:\.
class OperatingSystemTest : public regkeytest::RegistryKeyTest {
 protected:
  // The base class goes first, because m_c is built from the platform root in force after it has
  // run.
  void SetUp() override {
    RegistryKeyTest::SetUp();
    m_c = fs::path(plat::PlatformRoot::Get()) / "drive_c";
    fs::create_directories(m_c);
    ResetCaches();
  }
  // The platform settings and static caches outlive the test object, so they are cleared here,
  // before the base class takes down its own part.
  void TearDown() override {
    plat::ResetPlatformVersionForTesting();
    plat::ResetLocaleInfoForTesting();
    plat::ResetTerminalSessionsForTesting();
    plat::ResetDesktopForTesting();
    ResetCaches();
    RegistryKeyTest::TearDown();
  }
  // The kind of system and its bitness are kept in static members once found. Setting them back to
  // unknown makes the next question look at the platform again.
  static void ResetCaches() {
    OperatingSystem::m_eOS = OperatingSystem::OS_UNKNOWN;
    OperatingSystem::m_b64bitOS = OperatingSystem::TRI_VALUE_UNKNOWN;
  }
  // Sets both versions a process can see: the one Windows reports for compatibility, and the true
  // one. The caches are cleared last, so a call to this is enough to switch platforms in the
  // middle of a test.
  static void Platform(DWORD dwMajor, DWORD dwMinor, DWORD dwTrueMajor, DWORD dwTrueMinor, BYTE bType, WORD wArch,
                       DWORD dwTrueBuild = 19045) {
    plat::PlatformVersion v;
    v.dwCompatMajor = dwMajor;
    v.dwCompatMinor = dwMinor;
    v.dwTrueMajor = dwTrueMajor;
    v.dwTrueMinor = dwTrueMinor;
    v.dwTrueBuild = dwTrueBuild;
    v.bProductType = bType;
    v.wArchitecture = wArch;
    plat::SetPlatformVersionForTesting(v);
    ResetCaches();
  }
  fs::path m_c;
};

// The kind needs both versions: a compatibility version of 6.2 is Windows 8 when the true version
// is 6.2, but Windows 10 when that is 10.0. A compatibility version that is itself 10.0 reads as
// Newer. A domain controller is named as a server, and ARM64 falls under the 32-bit name.
TEST_F(OperatingSystemTest, TheKindFollowsBothVersionsTheProductTypeAndTheArchitecture) {
  struct Case {
    DWORD major, minor, trueMajor, trueMinor;
    BYTE type;
    WORD arch;
    OperatingSystem::OperatingSystemType expected;
    const char16_t* name;
  } kCases[] = {
      {6, 2, 10, 0, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, OperatingSystem::OS_WIN10_64, u"Win10_64"},
      {6, 2, 10, 0, VER_NT_SERVER, PROCESSOR_ARCHITECTURE_AMD64, OperatingSystem::OS_WINSERVER2016_64, u"WinServer2016_64"},
      {10, 0, 10, 0, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, OperatingSystem::OS_NEWER, u"Newer"},
      {5, 2, 5, 2, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_INTEL, OperatingSystem::OS_OTHER, u"Other"},
      {5, 2, 5, 2, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, OperatingSystem::OS_WINXP64, u"WinXP64"},
      {6, 3, 6, 3, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_INTEL, OperatingSystem::OS_WIN8_1_32, u"Win8_1_32"},
      {6, 2, 6, 2, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, OperatingSystem::OS_WIN8_64, u"Win8_64"},
      {6, 1, 6, 1, VER_NT_DOMAIN_CONTROLLER, PROCESSOR_ARCHITECTURE_IA64, OperatingSystem::OS_WINSERVER2008_R2_64,
       u"WinServer2008_R2_64"},
      {6, 2, 10, 0, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_ARM64, OperatingSystem::OS_WIN10_32, u"Win10_32"},
      {4, 0, 4, 0, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, OperatingSystem::OS_OTHER, u"Other"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " type " + std::to_string(c.type));
    Platform(c.major, c.minor, c.trueMajor, c.trueMinor, c.type, c.arch);
    EXPECT_EQ(c.expected, OperatingSystem::GetCurrentOS());
    OperatingSystem oOs;
    // Asked for the name of OS_UNKNOWN, the method gives the name of the current system, which is
    // why each row can expect its own name here.
    EXPECT_EQ(std::u16string(c.name), Str(oOs.GetOSEnumAsString(OperatingSystem::OS_UNKNOWN)));
  }
  // The default platform, without any seam: an unmanifested process.
  plat::ResetPlatformVersionForTesting();
  ResetCaches();
  EXPECT_EQ(OperatingSystem::OS_WIN10_64, OperatingSystem::GetCurrentOS());
  EXPECT_TRUE(OperatingSystem::Is64BitProcess());
  // The general comparison uses the compatibility version, 6.2, and so denies 10.0, while the
  // Windows 10 test on the next line goes by the true version. The displayed text shows the
  // compatibility version as well.
  EXPECT_FALSE(OperatingSystem::IsOsVersionGreaterThanOrEqual(10, 0));
  EXPECT_TRUE(OperatingSystem::IsOsVersionWin10());
  EXPECT_EQ(u"Windows 6.2, build 9200 (64 bit)", Str(OperatingSystem::GetDisplayableOsVersion()));

  // A failed compatibility query: "Other", and the server test's default.
  plat::PlatformVersion v;
  v.fVersionQueryFails = true;
  plat::SetPlatformVersionForTesting(v);
  ResetCaches();
  EXPECT_EQ(OperatingSystem::OS_OTHER, OperatingSystem::GetCurrentOS());
  // The argument is the answer to give when the version cannot be queried, so the result simply
  // follows it.
  EXPECT_TRUE(OperatingSystem::IsServerOS(true));
  EXPECT_FALSE(OperatingSystem::IsServerOS(false));
}

TEST_F(OperatingSystemTest, DisplayNamesAndSupportLists) {
  OperatingSystem oOs;
  // Numbers with no name of their own, including one below zero, read as Other and not as an
  // error.
  struct Case {
    int type;
    const char16_t* name;
  } kCases[] = {{1, u"Other"}, {2, u"Other"}, {29, u"Other"}, {20, u"Win8_1_64"}, {21, u"Win8_1_32"},
                {24, u"WinServer2012_R2_64"}, {30, u"Other"}, {-4, u"Other"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(std::u16string(c.name), Str(oOs.GetOSEnumAsString(static_cast<OperatingSystem::OperatingSystemType>(c.type))));
  }
  // List and system are the same in this call and the next, and only the flag differs: with false,
  // even a listed system is refused.
  EXPECT_TRUE(oOs.IsOSSupported(CXString(u"Win10_64,Win8_1_64"), true, OperatingSystem::OS_WIN10_64));
  EXPECT_FALSE(oOs.IsOSSupported(CXString(u"Win10_64,Win8_1_64"), false, OperatingSystem::OS_WIN10_64));
  // Names are compared whole: Win8_64 is not found in a list that holds only Win8_1_64.
  EXPECT_FALSE(oOs.IsOSSupported(CXString(u"Win8_1_64"), true, OperatingSystem::OS_WIN8_64));
}

// A greater major version is not enough by itself. True version 10.0 with build 22000 passes when
// 9.0 with build 21000 is wanted, but fails for 9.0 with build 30000, because the build is
// compared too. An equal version with an equal build passes.
TEST_F(OperatingSystemTest, TheWin11TestNeedsAGreaterBuildWithAGreaterMajorVersion) {
  struct Case {
    DWORD build;
    DWORD major, minor, wantedBuild;
    bool expected;
  } kCases[] = {{22000, 10, 0, 22000, true}, {21999, 10, 0, 22000, false}, {22000, 9, 0, 30000, false},
                {22000, 9, 0, 21000, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.build);
    Platform(6, 2, 10, 0, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, c.build);
    EXPECT_EQ(c.expected, OperatingSystem::IsOsVersionGreaterThanOrEqualWin11(c.major, c.minor, c.wantedBuild));
  }
  plat::PlatformVersion v;
  // Without the function that tells the true version, the Windows 10 test says no. It does not
  // fall back to the compatibility version.
  v.fNoRtlGetVersion = true;
  plat::SetPlatformVersionForTesting(v);
  EXPECT_FALSE(OperatingSystem::IsOsVersionWin10());
  v.fNoRtlGetVersion = false;
  // An NTSTATUS with its top two bits set is an error, so this stands for a call that exists but
  // fails.
  v.lRtlStatus = static_cast<NTSTATUS>(0xC0000001u);
  plat::SetPlatformVersionForTesting(v);
  EXPECT_FALSE(OperatingSystem::IsOsVersionWin81());
  v.lRtlStatus = 0;
  // From here the platform is XP with a service pack. Only the compatibility version is changed,
  // so the build in the displayed text is still the default 9200.
  v.dwCompatMajor = 5;
  v.dwCompatMinor = 1;
  v.pszCSDVersion = u"Service Pack 3";
  plat::SetPlatformVersionForTesting(v);
  EXPECT_TRUE(OperatingSystem::IsOsVersionXPSP3OrLater());
  EXPECT_FALSE(OperatingSystem::IsOsVersionXP64BitSP2());
  EXPECT_TRUE(OperatingSystem::IsOsVersionWinXPorOnwards());
  EXPECT_FALSE(OperatingSystem::IsOsVersionVistaOrLater());
  EXPECT_EQ(u"Windows 5.1, build 9200 (64 bit) with Service Pack 3", Str(OperatingSystem::GetDisplayableOsVersion()));
  EXPECT_FALSE(OperatingSystem::IsServerOsVersion());
  EXPECT_GT(CountOutputLinesContaining(u"IsServerOSVersion() doesn't appear to work properly"), 0);
}

// Both settings have an answer for a failed read: the country code then means English paper sizes,
// and the measurement system then means metric.
TEST_F(OperatingSystemTest, EnglishPaperSizesByCountryCode) {
  struct Case {
    const char16_t* country;
    bool english;
  } kCases[] = {{u"52", true}, {u"504", true}, {u"1", true}, {u"2", true}, {u"44", false}, {u"49", false}, {u"600", false},
                {nullptr, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.country ? std::string(c.country, c.country + std::char_traits<char16_t>::length(c.country)) : "failed read");
    plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, c.country);
    OperatingSystem oOs;
    EXPECT_EQ(c.english, oOs.UseEnglishPaperSizes());
    // Cached for the object's life.
    plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, u"44");
    EXPECT_EQ(c.english, oOs.UseEnglishPaperSizes());
  }
  plat::SetLocaleInfoForTesting(LOCALE_IMEASURE, nullptr);
  // A new object is made for each question, so that nothing kept from an earlier setting can
  // answer it.
  EXPECT_TRUE(OperatingSystem().IsMetricCountry());
  plat::SetLocaleInfoForTesting(LOCALE_IMEASURE, u"1");
  EXPECT_FALSE(OperatingSystem().IsMetricCountry());
  plat::SetHighContrastForTesting(true);
  plat::SetThemeActiveForTesting(false);
  OperatingSystem oOs;
  EXPECT_TRUE(oOs.IsHighContrastAccessibilityEnabled());
  EXPECT_FALSE(oOs.IsUiThemeEnabled());
}

// A version of three parts is refused, yet the parts that were read are handed out, with 0 for the
// missing one. A part that is no number, like the x, reads as 0 and does not make the version
// invalid.
TEST_F(OperatingSystemTest, TheBrowserVersionNeedsFourParts) {
  struct Case {
    const char16_t* value;
    bool valid;
    WORD parts[4];
  } kCases[] = {{u"11.0.19041.1", true, {11, 0, 19041, 1}}, {u"11.0.19041", false, {11, 0, 19041, 0}},
                {u"x.9.1.2", true, {0, 9, 1, 2}}, {nullptr, false, {0, 0, 0, 0}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value ? "value" : "no key");
    if (c.value) {
      regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Internet Explorer", u"Version", REG_SZ,
                           regkeytest::Utf16Bytes(c.value, true));
    } else {
      // The rows before this one have written the key, so it must be deleted for the case without
      // a key.
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Internet Explorer");
    }
    OperatingSystem oOs;
    // The 9s make sure the method writes all four parts, including when it returns false.
    WORD w[4] = {9, 9, 9, 9};
    EXPECT_EQ(c.valid, oOs.GetInternetExplorerVersion(w[0], w[1], w[2], w[3]));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.parts[i], w[i]);
  }
}

TEST_F(OperatingSystemTest, FileVersionsLanguagesAndDisplayableTexts) {
  std::ofstream(m_c / "a.dll") << "a";
  std::ofstream(m_c / "b.dll") << "b";
  std::ofstream(m_c / "none.dll") << "n";
  // A file version is four 16-bit words in one 64-bit number, highest first. Here 10 is shifted by
  // 48, the second word is left at 0, 19041 is shifted by 16 and 1 stays lowest, which displays as
  // 10.0.19041.1.
  ASSERT_TRUE(plat::WriteVersionResource(u"C:\\a.dll", plat::BuildVersionInfoBlock((10ull << 48) | (19041ull << 16) | 1ull, 0x0409, 0x04B0, {})));
  ASSERT_TRUE(plat::WriteVersionResource(u"C:\\b.dll", plat::BuildVersionInfoBlock((5ull << 48) | (2ull << 32) | (3ull << 16) | 4ull, 0x0407, 0x04B0, {})));
  OperatingSystem oOs;
  ULONGLONG ullVersion = 7;
  ASSERT_TRUE(oOs.GetFileVersion(CXString(u"C:\\a.dll"), ullVersion));
  EXPECT_EQ((10ull << 48) | (19041ull << 16) | 1ull, ullVersion);
  EXPECT_EQ(u"10.0.19041.1", Str(oOs.GetDisplayableFileVersion(CXString(u"C:\\a.dll"))));
  EXPECT_EQ(u"5.2.3.4", Str(oOs.GetDisplayableFileVersion(CXString(u"C:\\b.dll"))));
  // The file exists but has no version block. The call fails and also sets the caller's value to
  // 0, so the version of the file read before does not linger.
  EXPECT_FALSE(oOs.GetFileVersion(CXString(u"C:\\none.dll"), ullVersion));
  EXPECT_EQ(0u, ullVersion);
  EXPECT_EQ(u"??.??.??.??", Str(oOs.GetDisplayableFileVersion(CXString(u"C:\\none.dll"))));
  EXPECT_EQ(nullptr, oOs.GetFileVersionBlock(CXString(u"C:\\missing.dll")));

  // The object above has already read blocks, so the language test starts with a new one. Its
  // second question names b.dll, whose language is 0x0407, and still gets 0x0409 from the block of
  // a.dll. To learn the language of another file, use another object.
  OperatingSystem oFresh;
  EXPECT_EQ(0x0409u, oFresh.GetFileLanguage(CXString(u"C:\\a.dll")));
  // A block already read answers whatever path follows.
  EXPECT_EQ(0x0409u, oFresh.GetFileLanguage(CXString(u"C:\\b.dll")));
  // With no block read before and none in the file, the language has no fallback value and the
  // method throws.
  OperatingSystem oNone;
  EXPECT_THROW(oNone.GetFileLanguage(CXString(u"C:\\none.dll")), ExceptionOperatingSystemFailure);

  // Blocks of every size around the first read's room are read whole.
  for (const size_t kcch : {size_t(1), size_t(4000), size_t(4100), size_t(12000)}) {
    SCOPED_TRACE(kcch);
    const std::u16string kstrText(kcch, u'x');
    std::ofstream(m_c / "big.dll") << "big";
    const std::vector<uint8_t> kvBlock =
        plat::BuildVersionInfoBlock((1ull << 48) | 2ull, 0x0409, 0x04B0, {{u"Comments", kstrText}});
    ASSERT_TRUE(plat::WriteVersionResource(u"C:\\big.dll", kvBlock));
    OperatingSystem oBig;
    const BYTE* kpbBlock = oBig.GetFileVersionBlock(CXString(u"C:\\big.dll"));
    ASSERT_NE(nullptr, kpbBlock);
    // Only the length of the block that was written is compared; nothing is said about what the
    // buffer may hold after it.
    EXPECT_EQ(0, std::memcmp(kpbBlock, kvBlock.data(), kvBlock.size()));
    LPVOID pv = nullptr;
    UINT cch = 0;
    // The name in the path is the block's language and code page as hex digits: 0x0409 and 0x04B0
    // give 040904B0.
    ASSERT_TRUE(VerQueryValueW(kpbBlock, u"\\StringFileInfo\\040904B0\\Comments", &pv, &cch));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pv)), kstrText);
    EXPECT_TRUE(oBig.GetFileVersion(CXString(u"C:\\big.dll"), ullVersion));
    EXPECT_EQ((1ull << 48) | 2ull, ullVersion);
  }
}

// The build attaches a version block to the library: it answers the build's
// driver version, English with the Unicode code page, and its own names.
TEST_F(OperatingSystemTest, TheLibraryAnswersTheBuildsFileVersionFromTheBlockTheBuildAttached) {
  const HMODULE hToolbase = GetModuleHandleW(u"libtoolbase.so");
  ASSERT_NE(nullptr, hToolbase);
  unsigned short us[4] = {};
  gkoCurrentBuildDriverVersion.GetWordComponents(us[0], us[1], us[2], us[3]);
  // Each word is widened to 64 bits before it is shifted; an unsigned short would be promoted only
  // to int, which is too narrow for a shift by 48.
  const ULONGLONG ullBuild = (ULONGLONG{us[0]} << 48) | (ULONGLONG{us[1]} << 32) | (ULONGLONG{us[2]} << 16) | us[3];

  OperatingSystem oOs;
  ULONGLONG ullVersion = 0;
  ASSERT_TRUE(oOs.GetFileVersion(hToolbase, ullVersion));
  EXPECT_EQ(ullBuild, ullVersion);
  // The version is spelled out here and in the table below, unlike the comparison above, so these
  // texts have to change together with the build's version.
  EXPECT_EQ(u"5979.300.0.0", Str(oOs.GetDisplayableFileVersion(hToolbase)));
  // A new object again, because one that has read a block would answer the language from it.
  EXPECT_EQ(0x0409u, OperatingSystem().GetFileLanguage(hToolbase));

  const BYTE* pBlock = oOs.GetFileVersionBlock(oOs.GetNameOfModule(hToolbase, true));
  ASSERT_NE(nullptr, pBlock);
  const struct {
    const char16_t* pszName;
    const char16_t* pszText;
  } kaTexts[] = {
      {u"FileDescription", u"Ordan toolbase library"}, {u"FileVersion", u"5979.300.0.0"},
      {u"InternalName", u"toolbase"},                  {u"OriginalFilename", u"libtoolbase.so"},
      {u"ProductName", u"Ordan"},                       {u"ProductVersion", u"5979.300.0.0"},
  };
  for (const auto& c : kaTexts) {
    SCOPED_TRACE(std::string(c.pszName, c.pszName + std::char_traits<char16_t>::length(c.pszName)));
    LPVOID pvText = nullptr;
    UINT cch = 0;
    const std::u16string strQuery = std::u16string(u"\\StringFileInfo\\040904B0\\") + c.pszName;
    ASSERT_TRUE(VerQueryValueW(pBlock, strQuery.c_str(), &pvText, &cch));
    EXPECT_EQ(std::u16string(c.pszText), std::u16string(static_cast<const char16_t*>(pvText)));
  }
}

// Follows the count of references an object keeps on its module. A failed load counts as well, so
// each load here, successful or not, is paired with an unload, and the module handed out by
// GetCurrentModule is given back through ReleaseModule.
TEST_F(OperatingSystemTest, ModulesAreCountedAndAHeldOneIsNeverReplacedWhenThrowingIsAsked) {
  const CXString csLibrary = OperatingSystem().GetNameOfModule(GetModuleHandleW(u"libtoolbase.so"), true);
  ASSERT_FALSE(csLibrary.IsEmpty());
  OperatingSystem oOs;
  // With false the name comes without its folder, with true as a full path. GetModulePath gives
  // the folder without a trailing backslash, which is why the expected text is cut just before the
  // last one.
  EXPECT_EQ(u"libtoolbase.so", Str(oOs.GetNameOfModule(GetModuleHandleW(u"libtoolbase.so"), false)));
  EXPECT_EQ(Str(csLibrary.Left(csLibrary.ReverseFind(u'\\'))), Str(oOs.GetModulePath(GetModuleHandleW(u"libtoolbase.so"))));

  // A missing library: null, count 1, and the next unload brings it to 0.
  EXPECT_EQ(nullptr, oOs.LoadModule(CXString(u"C:\\missing.dll"), false));
  EXPECT_EQ(1, oOs.GetModuleReferenceCount());
  oOs.UnloadModule();
  EXPECT_EQ(0, oOs.GetModuleReferenceCount());
  // Without a second argument the load throws on failure, where false above made it return null.
  // The unload after it is still needed.
  EXPECT_THROW(oOs.LoadModule(CXString(u"C:\\missing.dll")), ExceptionOperatingSystemFailure);
  oOs.UnloadModule();

  // A resource library the platform can load.
  std::ofstream(m_c / "texts.dll") << "ORDAN-RESOURCES\t1\nS\t1\tone\n";
  HMODULE hFirst = oOs.LoadModule(CXString(u"C:\\texts.dll"));
  ASSERT_NE(nullptr, hFirst);
  EXPECT_EQ(hFirst, oOs.GetCurrentModule());
  // Two holders now: the load itself and the handle taken through GetCurrentModule.
  EXPECT_EQ(2, oOs.GetModuleReferenceCount());
  try {
    // Loading again would first have to unload the current module, and the second holder prevents
    // that. With throwing asked for, the object reports this and keeps what it has.
    oOs.LoadModule(CXString(u"C:\\texts.dll"), true);
    ADD_FAILURE() << "no exception";
  } catch (const ExceptionOperatingSystemFailure& e) {
    EXPECT_NE(std::string(e.what()).find("OperatingSystem::LoadModule(): Failed because the previous module could not be unloaded"),
              std::string::npos);
  }
  // The first library stays loaded for its other holder.
  WCHAR sz[8];
  // LoadStringW returns the length without the terminator, so 3 is the text "one" read from the
  // library that is still loaded.
  EXPECT_EQ(3, LoadStringW(reinterpret_cast<HINSTANCE>(hFirst), 1, sz, 8));
  // The borrowed handle is given back first and the load undone second, which takes the count from
  // 2 to 0.
  oOs.ReleaseModule();
  oOs.UnloadModule();
  EXPECT_EQ(0, oOs.GetModuleReferenceCount());
}

// Each rule touches one backslash at most: a path ending in two is left alone by the first method
// and loses only the last one in the second.
TEST_F(OperatingSystemTest, BackslashRulesAndDirectoryCreation) {
  struct Case {
    const char16_t* in;
    const char16_t* ensured;
    const char16_t* removed;
  } kCases[] = {{u"C:\\x", u"C:\\x\\", u"C:\\x"}, {u"C:\\x\\", u"C:\\x\\", u"C:\\x"}, {u"C:\\x\\\\", u"C:\\x\\\\", u"C:\\x\\"}};
  for (const Case& c : kCases) {
    CXString cs1(c.in), cs2(c.in);
    OperatingSystem::MakeSurePathEndsWithBackslash(cs1);
    OperatingSystem::RemoveTrailingBackslashIfPresent(cs2);
    EXPECT_EQ(std::u16string(c.ensured), Str(cs1));
    EXPECT_EQ(std::u16string(c.removed), Str(cs2));
  }
  // An empty path is left empty and reported in the output; adding a backslash would have turned
  // it into the root of the drive.
  CXString csEmpty;
  OperatingSystem::MakeSurePathEndsWithBackslash(csEmpty);
  EXPECT_TRUE(csEmpty.IsEmpty());
  EXPECT_GT(CountOutputLinesContaining(u"Path is not valid - unexpectedly empty."), 0);

  // Missing parent folders are made along the way, and a folder that already exists counts as
  // success. A file standing where a parent should be makes the call fail.
  EXPECT_TRUE(OperatingSystem::CreateDirectoryW(CXString(u"C:\\a\\b\\c\\")));
  EXPECT_TRUE(fs::is_directory(m_c / "a" / "b" / "c"));
  EXPECT_TRUE(OperatingSystem::CreateDirectoryW(CXString(u"C:\\a\\b\\c\\")));
  std::ofstream(m_c / "file") << "x";
  EXPECT_FALSE(OperatingSystem::CreateDirectoryW(CXString(u"C:\\file\\sub")));
}

// The result has three values: 0 for a path that is refused, 1 when the work is done, which
// includes a folder that was not there, and -1 when something had to stay behind.
TEST_F(OperatingSystemTest, RecursiveDeleteIsGuardedKeepsDotFilesAndNeverEntersALink) {
  struct Refused {
    const char16_t* path;
  } kRefused[] = {{u""}, {u"C:\\"}, {u"C:"}, {u"C:\\a"}};
  // The folder really exists, so its survival shows that the refusal comes before the deleting.
  // C:\a is refused for being so short, at 4 characters; C:\cd further down has 5 and is accepted.
  fs::create_directories(m_c / "a");
  for (const Refused& r : kRefused) EXPECT_EQ(0, OperatingSystem::DeleteDirectoryRecursively(CXString(r.path), true));
  EXPECT_TRUE(fs::exists(m_c / "a"));
  EXPECT_GT(CountOutputLinesContaining(u"Empty path arg is illegal because it would be too easy to accidentally delete the wrong files!"), 0);
  EXPECT_EQ(1, OperatingSystem::DeleteDirectoryRecursively(CXString(u"C:\\missing"), true));

  fs::create_directories(m_c / "ab" / "sub");
  fs::create_directories(m_c / "target");
  std::ofstream(m_c / "target" / "keep.txt") << "k";
  std::ofstream(m_c / "ab" / "f.txt") << "f";
  std::ofstream(m_c / "ab" / "sub" / "g.txt") << "g";
  // The link sits two levels down, so the deletion meets it while recursing. It must remove the
  // link and leave keep.txt behind it alone.
  fs::create_directory_symlink(m_c / "target", m_c / "ab" / "sub" / "link");
  EXPECT_EQ(1, OperatingSystem::DeleteDirectoryRecursively(CXString(u"C:\\ab\\"), true));
  EXPECT_FALSE(fs::exists(m_c / "ab"));
  EXPECT_TRUE(fs::exists(m_c / "target" / "keep.txt"));

  fs::create_directories(m_c / "cd" / "sub");
  std::ofstream(m_c / "cd" / "f.txt") << "f";
  // Without recursing only the files directly inside go. The subfolder stays, and so does the
  // folder holding it, yet the result is still 1.
  EXPECT_EQ(1, OperatingSystem::DeleteDirectoryRecursively(CXString(u"C:\\cd"), false));
  EXPECT_FALSE(fs::exists(m_c / "cd" / "f.txt"));
  EXPECT_TRUE(fs::exists(m_c / "cd" / "sub"));

  fs::create_directories(m_c / "ef");
  std::ofstream(m_c / "ef" / ".hidden") << "h";
  std::ofstream(m_c / "ef" / "x.txt") << "x";
  // The dot file is kept, so its folder cannot be removed and the result is -1. The ordinary file
  // beside it is deleted all the same.
  EXPECT_EQ(-1, OperatingSystem::DeleteDirectoryRecursively(CXString(u"C:\\ef"), true));
  EXPECT_TRUE(fs::exists(m_c / "ef" / ".hidden"));
  EXPECT_FALSE(fs::exists(m_c / "ef" / "x.txt"));
}

// Every delete of a tree takes a link as the link, whether it is the path
// given or met inside: what it leads to, outside the tree, stays whole.
TEST_F(OperatingSystemTest, DeletesTakeALinkAsTheLinkWhetherGivenOrMetInside) {
  // This lies beside drive_c and not in it, so no path given to the deletes contains it; only the
  // link leads there.
  const fs::path outside = fs::path(plat::PlatformRoot::Get()) / "outside";
  // The deletes report success in different ways, some with 1 and some with true, so each row
  // checks its own result inside the function.
  const struct {
    const char* pszName;
    std::function<void(const CXString&)> remove;
  } kDeletes[] = {
      {"DeleteDirectoryRecursively",
       [](const CXString& krcsPath) { EXPECT_EQ(1, OperatingSystem::DeleteDirectoryRecursively(krcsPath, true)); }},
      {"DeleteDirectoryRecursively without recursing",
       [](const CXString& krcsPath) { EXPECT_EQ(1, OperatingSystem::DeleteDirectoryRecursively(krcsPath, false)); }},
      {"DeleteDirectory",
       [](const CXString& krcsPath) { EXPECT_TRUE(OperatingSystem::DeleteDirectory(krcsPath, CXString(u"*.*"))); }},
      {"DeleteDirectoryUsingShell",
       [](const CXString& krcsPath) { EXPECT_TRUE(OperatingSystem::DeleteDirectoryUsingShell(krcsPath)); }},
  };
  for (const auto& d : kDeletes) {
    for (const bool fToDirectory : {true, false}) {
      for (const bool fGiven : {true, false}) {
        SCOPED_TRACE(std::string(d.pszName) + (fToDirectory ? ", a link to a directory" : ", a link to a file") +
                     (fGiven ? " given as the path" : " inside"));
        // Every round builds its files anew, so damage done in one combination cannot show up as a
        // failure of the next. Errors are ignored because most of these paths do not exist in the
        // first round.
        std::error_code ec;
        fs::remove_all(outside, ec);
        fs::remove(m_c / "Link", ec);
        fs::remove_all(m_c / "tree", ec);
        fs::create_directories(outside / "sub");
        std::ofstream(outside / "keep.txt") << "k";
        std::ofstream(outside / "sub" / "deep.txt") << "d";
        const fs::path target = fToDirectory ? outside : outside / "keep.txt";
        const fs::path link = fGiven ? m_c / "Link" : m_c / "tree" / "link";
        if (!fGiven) {
          fs::create_directories(m_c / "tree");
          std::ofstream(m_c / "tree" / "f.txt") << "f";
        }
        fs::create_symlink(target, link);
        d.remove(CXString(fGiven ? u"C:\\Link" : u"C:\\tree"));
        // symlink_status looks at the link itself. A plain exists would follow it, and would
        // report a link left dangling as gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
        EXPECT_TRUE(fs::exists(outside / "keep.txt"));
        EXPECT_TRUE(fs::exists(outside / "sub" / "deep.txt"));
      }
    }
  }
}

// A folder goes once the pattern has emptied it: q held only c.tmp and disappears, while p keeps
// b.txt and stays. The linked folder holds a matching d.tmp, which must survive because links are
// not entered.
TEST_F(OperatingSystemTest, PatternDeleteWorksOnFullPathsAndKeepsTheCurrentDirectory) {
  fs::create_directories(m_c / "p" / "q");
  fs::create_directories(m_c / "target");
  std::ofstream(m_c / "p" / "a.tmp") << "a";
  std::ofstream(m_c / "p" / "b.txt") << "b";
  std::ofstream(m_c / "p" / "q" / "c.tmp") << "c";
  std::ofstream(m_c / "target" / "d.tmp") << "d";
  fs::create_directory_symlink(m_c / "target", m_c / "p" / "link");
  // The process has a single current directory, so a delete that changed it on the way and did not
  // restore it would disturb every other relative path.
  const CXString csBefore = OperatingSystem::GetCurrentDirectoryW();
  EXPECT_TRUE(OperatingSystem::DeleteDirectory(CXString(u"C:\\p"), CXString(u"*.tmp")));
  EXPECT_EQ(Str(csBefore), Str(OperatingSystem::GetCurrentDirectoryW()));
  EXPECT_FALSE(fs::exists(m_c / "p" / "a.tmp"));
  EXPECT_FALSE(fs::exists(m_c / "p" / "q"));
  EXPECT_TRUE(fs::exists(m_c / "p" / "b.txt"));
  EXPECT_TRUE(fs::exists(m_c / "target" / "d.tmp"));
  EXPECT_TRUE(OperatingSystem::DeleteDirectory(CXString(u"."), CXString(u"*.*")));
  // A name the platform cannot take is refused, never cut short.
  EXPECT_FALSE(OperatingSystem::DeleteDirectory(CXString(u"C:\\") + CXString(u'p', 300), CXString(u"*.*")));
}

TEST_F(OperatingSystemTest, FileQueriesAttributesAndTemporaryNames) {
  std::ofstream(m_c / "f.txt") << "12345";
  OperatingSystem oOs;
  EXPECT_TRUE(oOs.FileExists(CXString(u"C:\\f.txt")));
  EXPECT_FALSE(oOs.FileExists(CXString(u"C:\\nope.txt")));
  // For a missing file the answers lean to the careful side: it counts as read-only and as in use,
  // so a caller will not take it for writable.
  EXPECT_TRUE(oOs.FileIsReadOnly(CXString(u"C:\\nope.txt")));
  EXPECT_TRUE(oOs.IsFileInUse(CXString(u"C:\\nope.txt")));
  EXPECT_FALSE(oOs.IsFileInUse(CXString(u"C:\\f.txt")));
  LARGE_INTEGER li{};
  FILETIME ft{};
  EXPECT_TRUE(OperatingSystem::GetFileSize(CXString(u"C:\\f.txt"), &li));
  EXPECT_EQ(5, li.QuadPart);
  EXPECT_TRUE(OperatingSystem::GetFileSizeAndModifiedTime(CXString(u"C:\\f.txt"), &ft, &li));
  EXPECT_GT(ft.dwHighDateTime, 0u);
  // Without a place to put the time the call fails, although the file is there.
  EXPECT_FALSE(OperatingSystem::GetFileModifiedTime(CXString(u"C:\\f.txt"), nullptr));
  EXPECT_FALSE(OperatingSystem::GetFileCreationTime(CXString(u"C:\\nope.txt"), &ft));

  // The two attributes are set and cleared together, and the archive attribute stays through both
  // changes.
  oOs.SetFileReadonlyHidden(CXString(u"C:\\f.txt"), true);
  EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, GetFileAttributesW(u"C:\\f.txt"));
  EXPECT_TRUE(oOs.FileIsReadOnly(CXString(u"C:\\f.txt")));
  oOs.SetFileReadonlyHidden(CXString(u"C:\\f.txt"), false);
  EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributesW(u"C:\\f.txt"));
  EXPECT_TRUE(OperatingSystem::DeleteFileW(CXString(u"C:\\f.txt")));
  EXPECT_FALSE(OperatingSystem::DeleteFileW(CXString(u"C:\\f.txt")));

  // The same arguments twice must give two names. The part that differs is a GUID in braces
  // between the prefix and .tmp. C:\t is not created in this test; only the names are looked at.
  const CXString csA = oOs.GetTempFileNameW(u"C:\\t\\", u"ab", 0);
  const CXString csB = oOs.GetTempFileNameW(u"C:\\t\\", u"ab", 0);
  const std::u16string strA = Str(csA);
  // The name is plain ASCII, so it can be narrowed character by character for std::regex.
  EXPECT_TRUE(std::regex_match(std::string(strA.begin(), strA.end()),
                               std::regex("C:\\\\t\\\\ab\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\.tmp")));
  EXPECT_NE(strA, Str(csB));
  EXPECT_EQ(u"C:\\Windows", Str(OperatingSystem::GetWindowsDirectoryW()));
  EXPECT_EQ(u"C:\\Windows\\System32\\spool\\drivers\\color", Str(oOs.GetColorDirectoryPath()));
}

// The target does not exist before the copy, and the content of src lands directly in it. Deleting
// a folder that is gone is a failure here, unlike with DeleteDirectoryRecursively, which returns 1
// for a missing path.
TEST_F(OperatingSystemTest, ShellCopyAndDeleteOfTrees) {
  fs::create_directories(m_c / "src" / "sub");
  std::ofstream(m_c / "src" / "a.txt") << "a";
  std::ofstream(m_c / "src" / "sub" / "b.txt") << "b";
  EXPECT_TRUE(OperatingSystem::CopyDirectoryUsingShell(CXString(u"C:\\src"), CXString(u"C:\\dst")));
  EXPECT_TRUE(fs::exists(m_c / "dst" / "a.txt"));
  EXPECT_TRUE(fs::exists(m_c / "dst" / "sub" / "b.txt"));
  EXPECT_TRUE(OperatingSystem::DeleteDirectoryUsingShell(CXString(u"C:\\dst")));
  EXPECT_FALSE(fs::exists(m_c / "dst"));
  EXPECT_FALSE(OperatingSystem::DeleteDirectoryUsingShell(CXString(u"C:\\dst")));
  EXPECT_GT(CountOutputLinesContaining(u"SHFileOperation() unexpectedly returned an error"), 0);
}

// Protocol 0 is the console, 1 is ICA and 2 is RDP. Only the matching question says yes, next to
// the general one. When the query fails, all of them say no and the session id is -1.
TEST_F(OperatingSystemTest, SessionKindsFollowTheClientProtocol) {
  struct Case {
    USHORT protocol;
    bool fails;
    bool any, console, ica, rdp;
    LONG session;
  } kCases[] = {{0, false, true, true, false, false, 1}, {1, false, true, false, true, false, 1},
                {2, false, true, false, false, true, 1}, {0, true, false, false, false, false, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.protocol);
    plat::ResetTerminalSessionsForTesting();
    // Session 0 is present but disconnected; the id expected in the rows is that of the active
    // session 1, whose protocol the row sets.
    plat::SetTerminalSessionsForTesting({{0, u"Services", WTSDisconnected}, {1, u"Console", WTSActive, 0, c.protocol}});
    if (c.fails) plat::SetTerminalSessionQueryErrorForTesting(ERROR_ACCESS_DENIED);
    EXPECT_EQ(c.any, OperatingSystem::IsTerminalServicesOrCitrixSession());
    EXPECT_EQ(c.console, OperatingSystem::IsRdpTerminalServicesConsoleSession());
    EXPECT_EQ(c.ica, OperatingSystem::IsIcaCitrixSession());
    EXPECT_EQ(c.rdp, OperatingSystem::IsRdpTerminalServicesSession());
    EXPECT_EQ(c.session, OperatingSystem::GetTerminalServicesSessionId());
  }
  EXPECT_FALSE(OperatingSystem::IsCitrixCpviewerProcess());
  // The browser frame library is not loadable here: never protected mode.
  EXPECT_FALSE(OperatingSystem::IsIeProtectedModeProcess());
  // Asked a second time, because the answer has to be the same after the first attempt to load the
  // library has failed.
  EXPECT_FALSE(OperatingSystem::IsIeProtectedModeProcess());
  // The two are opposites by rule, so this holds whatever permissions the test happens to run
  // with.
  EXPECT_EQ(OperatingSystem::IsOkToWriteToHkcu(), !OperatingSystem::IsThreadWithLowPermissions());
  EXPECT_FALSE(OperatingSystem::GetComputerNameW().IsEmpty());
}

}  // namespace
