/*
 * Checks what the platform answers about the Windows version, the processor, the user's locale and
 * the version blocks of binaries. The first group of tests reads the default answers, then
 * replaces them through the testing setters, which the fixture resets after each test. The second
 * group works on a temporary C: drive: it builds a version block, writes it for a binary, and
 * reads it back with the size, read and query calls in that order. The block lies in a .rsrc file
 * beside the binary, so several tests are about when and under which spelling that file is found.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformRoot.h"
#include "PlatformVersion.h"
#include "PlatformVersionInfo.h"
#include "TempPlatformRootTest.h"

namespace {

namespace fs = std::filesystem;

class PlatformVersionTest : public ::testing::Test {
 protected:
  // The setters change state that outlives a test, so both are undone here even when a test stops
  // early at an ASSERT.
  void TearDown() override {
    plat::ResetPlatformVersionForTesting();
    plat::ResetLocaleInfoForTesting();
  }
};

typedef NTSTATUS (*RtlGetVersionFn)(LPOSVERSIONINFOW);

// Looks the function up afresh on each call, so the answer follows the version set at that moment.
// The cast goes through void (*)() because compilers accept that as a neutral function type, and a
// null from GetProcAddress stays null.
RtlGetVersionFn LookUpRtlGetVersion() {
  HMODULE hNtdll = GetModuleHandleW(u"ntdll.dll");
  if (!hNtdll) return nullptr;
  return reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void (*)()>(GetProcAddress(hNtdll, "RtlGetVersion")));
}

// GetVersionExW tells a process without a manifest that it runs on 6.2.9200, while RtlGetVersion
// reports 10.0.19045; both answers must stay apart.
TEST_F(PlatformVersionTest, AnUnmanifestedProcessSeesTheCompatibilityVersionAndTheTrueOne) {
  OSVERSIONINFOEXW oCompat{};
  // The size tells the call which structure it was given: wProductType exists only in the longer
  // OSVERSIONINFOEXW, which is passed under the shorter type's pointer.
  oCompat.dwOSVersionInfoSize = sizeof(oCompat);
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&oCompat)));
  EXPECT_EQ(6u, oCompat.dwMajorVersion);
  EXPECT_EQ(2u, oCompat.dwMinorVersion);
  EXPECT_EQ(9200u, oCompat.dwBuildNumber);
  EXPECT_EQ(static_cast<BYTE>(VER_NT_WORKSTATION), oCompat.wProductType);

  RtlGetVersionFn pfn = LookUpRtlGetVersion();
  ASSERT_NE(nullptr, pfn);
  OSVERSIONINFOEXW oTrue{};
  oTrue.dwOSVersionInfoSize = sizeof(oTrue);
  ASSERT_EQ(0, pfn(reinterpret_cast<LPOSVERSIONINFOW>(&oTrue)));
  EXPECT_EQ(10u, oTrue.dwMajorVersion);
  EXPECT_EQ(0u, oTrue.dwMinorVersion);
  EXPECT_EQ(19045u, oTrue.dwBuildNumber);

  SYSTEM_INFO oInfo;
  GetNativeSystemInfo(&oInfo);
  EXPECT_EQ(PROCESSOR_ARCHITECTURE_AMD64, oInfo.wProcessorArchitecture);
}

TEST_F(PlatformVersionTest, TheSeamSetsEveryAnswerAndTheFailures) {
  plat::PlatformVersion v;
  v.dwCompatMajor = 5;
  v.dwCompatMinor = 1;
  v.bProductType = VER_NT_SERVER;
  v.wArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
  v.pszCSDVersion = u"Service Pack 3";
  plat::SetPlatformVersionForTesting(v);
  OSVERSIONINFOEXW o{};
  o.dwOSVersionInfoSize = sizeof(o);
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&o)));
  EXPECT_EQ(5u, o.dwMajorVersion);
  EXPECT_EQ(std::u16string(u"Service Pack 3"), std::u16string(o.szCSDVersion));
  EXPECT_EQ(static_cast<BYTE>(VER_NT_SERVER), o.wProductType);
  SYSTEM_INFO oInfo;
  GetNativeSystemInfo(&oInfo);
  EXPECT_EQ(PROCESSOR_ARCHITECTURE_ARM64, oInfo.wProcessorArchitecture);

  v.fVersionQueryFails = true;
  v.lRtlStatus = static_cast<NTSTATUS>(0xC0000001u);
  // This step comes before fNoRtlGetVersion is set, because the pointer looked up below is called
  // without a null check. The function is still found here, but returns a failing status.
  plat::SetPlatformVersionForTesting(v);
  EXPECT_FALSE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&o)));
  EXPECT_NE(0, LookUpRtlGetVersion()(reinterpret_cast<LPOSVERSIONINFOW>(&o)));
  v.fNoRtlGetVersion = true;
  plat::SetPlatformVersionForTesting(v);
  EXPECT_EQ(nullptr, LookUpRtlGetVersion());
  EXPECT_EQ(static_cast<DWORD>(ERROR_PROC_NOT_FOUND), GetLastError());

  OSVERSIONINFOW oWrongSize{};
  oWrongSize.dwOSVersionInfoSize = 12;
  // The reset comes first so that the wrong size alone can fail the call; the version set above
  // would make any query fail.
  plat::ResetPlatformVersionForTesting();
  EXPECT_FALSE(GetVersionExW(&oWrongSize));
}

TEST_F(PlatformVersionTest, LocaleItemsFollowTheTerritoryAndTheSeam) {
  WCHAR sz[7] = u"1";
  plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, u"504");
  // The count returned includes the terminator: "504" gives 4, which is why a buffer of 3 is
  // refused below.
  EXPECT_EQ(4, GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, sz, 7));
  EXPECT_EQ(std::u16string(u"504"), std::u16string(sz));
  EXPECT_EQ(0, GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, sz, 3));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  // A null value makes the item fail, whereas the reset below brings back the real answer.
  plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, nullptr);
  EXPECT_EQ(0, GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, sz, 7));
  plat::ResetLocaleInfoForTesting();
  // Only success is checked, since the value depends on the locale the tests run under.
  EXPECT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, sz, 7), 0);
  EXPECT_EQ(0, GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x1234, sz, 7));
}

// The clock of the user's locale: its time category's territory decides,
// LC_ALL before LC_TIME before LANG; the seam answers before either.
TEST_F(PlatformVersionTest, TheClockFollowsTheTimeTerritoryAndTheSeam) {
  const char* const kapszNames[] = {"LC_ALL", "LC_TIME", "LANG"};
  // Values are copied into strings because a pointer from getenv may not survive setenv. afSet
  // keeps a variable that was unset apart from one that was set but empty.
  std::string asSaved[3];
  bool afSet[3] = {};
  for (int i = 0; i < 3; ++i)
    if (const char* psz = std::getenv(kapszNames[i])) {
      afSet[i] = true;
      asSaved[i] = psz;
    }
  // A null stands for an unset variable. In the fourth row LC_ALL names Australia and beats the
  // German LC_TIME, giving "0"; in the last, an empty LC_TIME counts as unset, so LANG's France
  // gives "1".
  struct Case {
    const char* pszAll;
    const char* pszTime;
    const char* pszLang;
    const char16_t* pszExpected;
  } kaCases[] = {
      {nullptr, nullptr, "en_US.UTF-8", u"0"}, {nullptr, nullptr, "en_GB.UTF-8", u"1"},
      {nullptr, "de_DE.UTF-8", "en_US.UTF-8", u"1"}, {"en_AU.UTF-8", "de_DE.UTF-8", "en_GB", u"0"},
      {nullptr, nullptr, nullptr, u"0"},          {nullptr, "", "fr_FR", u"1"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszAll ? c.pszAll : "-") + " " + (c.pszTime ? c.pszTime : "-") + " " +
                 (c.pszLang ? c.pszLang : "-"));
    const char* const kapszValues[] = {c.pszAll, c.pszTime, c.pszLang};
    for (int i = 0; i < 3; ++i)
      kapszValues[i] ? setenv(kapszNames[i], kapszValues[i], 1) : unsetenv(kapszNames[i]);
    WCHAR sz[3] = u"x";
    // One digit and the terminator make 2. The checks in this loop are EXPECTs: an ASSERT would
    // leave the test before the environment is restored below.
    EXPECT_EQ(2, GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, sz, 3));
    EXPECT_EQ(std::u16string(c.pszExpected), std::u16string(sz));
  }
  for (int i = 0; i < 3; ++i) afSet[i] ? setenv(kapszNames[i], asSaved[i].c_str(), 1) : unsetenv(kapszNames[i]);

  WCHAR sz[3] = u"x";
  plat::SetLocaleInfoForTesting(LOCALE_ITIME, u"1");
  EXPECT_EQ(2, GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, sz, 3));
  EXPECT_EQ(std::u16string(u"1"), std::u16string(sz));
  plat::SetLocaleInfoForTesting(LOCALE_ITIME, nullptr);
  EXPECT_EQ(0, GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, sz, 3));
}

// The files hold a single byte and are no real executables, so a version block can only come from
// what a test writes for them. The base SetUp runs first because the files go into m_c, the host
// folder behind C:\.
class PlatformVersionInfoTest : public TempPlatformRootTest {
 protected:
  void SetUp() override {
    TempPlatformRootTest::SetUp();
    std::ofstream(m_c / "app.exe") << "x";
    std::ofstream(m_c / "plain.exe") << "x";
  }
};

TEST_F(PlatformVersionInfoTest, AWrittenBlockReadsBackThroughTheQueries) {
  // Four 16-bit parts, highest first: 10.0.19041.1. The fixed info splits them into two halves, so
  // the upper is 0x000A0000 and the lower holds 19041 and 1.
  const ULONG64 ullVersion = (10ull << 48) | (0ull << 32) | (19041ull << 16) | 1ull;
  ASSERT_TRUE(plat::WriteVersionResource(
      u"C:\\app.exe", plat::BuildVersionInfoBlock(ullVersion, 0x0409, 0x04B0, {{u"FileDescription", u"The App"}})));
  // Starts at 7 so that the 0 expected below must have been written by the call.
  DWORD dwHandle = 7;
  const DWORD cb = GetFileVersionInfoSizeW(u"C:\\app.exe", &dwHandle);
  ASSERT_GT(cb, 0u);
  EXPECT_EQ(0u, dwHandle);
  std::vector<uint8_t> block(cb);
  ASSERT_TRUE(GetFileVersionInfoW(u"C:\\app.exe", 0, cb, block.data()));

  LPVOID pv = nullptr;
  UINT cbValue = 0;
  // The pointers returned by these queries lead into the block, so it must stay alive and
  // unchanged while they are read.
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &pv, &cbValue));
  ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), cbValue);
  const auto* pFixed = static_cast<const VS_FIXEDFILEINFO*>(pv);
  EXPECT_EQ(VS_FFI_SIGNATURE, pFixed->dwSignature);
  EXPECT_EQ(0x000A0000u, pFixed->dwFileVersionMS);
  EXPECT_EQ((19041u << 16) | 1u, pFixed->dwFileVersionLS);

  // The language and code page found here, written as eight hex digits, name the string table
  // asked for next: 0x0409 and 0x04B0 make 040904B0.
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &pv, &cbValue));
  ASSERT_EQ(4u, cbValue);
  EXPECT_EQ(0x0409, static_cast<const WORD*>(pv)[0]);
  EXPECT_EQ(0x04B0, static_cast<const WORD*>(pv)[1]);

  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\FileDescription", &pv, &cbValue));
  EXPECT_EQ(std::u16string(u"The App"), std::u16string(static_cast<const char16_t*>(pv)));
  // For strings the length counts characters with the terminator, not bytes: 7 + 1 = 8.
  EXPECT_EQ(8u, cbValue);
  EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\Missing", &pv, &cbValue));
}

// The build's writer names the binary by its host path; the block reads back
// whole through the binary's Windows path, and a folder that is not there
// fails the write.
TEST_F(PlatformVersionInfoTest, ABlockWrittenForAHostFileReadsBackWhole) {
  const std::vector<uint8_t> vBlock = plat::BuildVersionInfoBlock(0x175B012C00000000ull, 0x0409, 0x04B0,
                                                                  {{u"InternalName", u"app"}});
  ASSERT_TRUE(plat::WriteVersionResourceForHostFile((m_c / "app.exe").string(), vBlock));
  const DWORD cb = GetFileVersionInfoSizeW(u"C:\\app.exe", nullptr);
  ASSERT_EQ(vBlock.size(), cb);
  std::vector<uint8_t> vRead(cb);
  ASSERT_TRUE(GetFileVersionInfoW(u"C:\\app.exe", 0, cb, vRead.data()));
  EXPECT_EQ(vBlock, vRead);
  // The missing folder is not created for the caller, and an empty path fails as well.
  EXPECT_FALSE(plat::WriteVersionResourceForHostFile((m_c / "missing" / "app.exe").string(), vBlock));
  EXPECT_FALSE(plat::WriteVersionResourceForHostFile("", vBlock));
}

// The block's side file is found by its name in any case, and one laid
// beside the binary after a look-up found none answers the next look-up.
TEST_F(PlatformVersionInfoTest, ASideFileIsFoundInAnyCaseAndAsSoonAsItIsThere) {
  const std::vector<uint8_t> vBlock = plat::BuildVersionInfoBlock(0x0001000200030004ull, 0x0409, 0x04B0,
                                                                  {{u"InternalName", u"plain"}});
  struct Case {
    const char* what;
    const char16_t* pszAsked;
    const char16_t* pszWritten;  // the Windows name the side file is written under
  } kCases[] = {
      {"written as asked", u"C:\\plain.exe", u"C:\\plain.exe"},
      {"written in another case", u"C:\\plain.exe", u"C:\\PLAIN.EXE"},
      {"asked in another case", u"C:\\Plain.Exe", u"C:\\plain.exe"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous row wrote; otherwise the first look-up below would find that file.
    for (const auto& krEntry : std::filesystem::directory_iterator(m_c))
      if (krEntry.path().extension() == ".rsrc") std::filesystem::remove(krEntry.path());
    EXPECT_EQ(0u, GetFileVersionInfoSizeW(c.pszAsked, nullptr));
    EXPECT_EQ(DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND), GetLastError());
    ASSERT_TRUE(plat::WriteVersionResource(c.pszWritten, vBlock));
    const DWORD cb = GetFileVersionInfoSizeW(c.pszAsked, nullptr);
    ASSERT_EQ(vBlock.size(), cb);
    std::vector<uint8_t> vRead(cb);
    ASSERT_TRUE(GetFileVersionInfoW(c.pszAsked, 0, cb, vRead.data()));
    EXPECT_EQ(vBlock, vRead);
  }
}

// A binary found without a side file in a folder that had long been as it
// is still has none while its folder stays so; one laid beside it in any
// case, under its name or renamed to it, answers the next look-up.
TEST_F(PlatformVersionInfoTest, ASideFileLaidInASettledFolderAnswersTheNextLookUp) {
  const std::vector<uint8_t> vBlock = plat::BuildVersionInfoBlock(0x0001000200030004ull, 0x0409, 0x04B0,
                                                                  {{u"InternalName", u"plain"}});
  // Writes the side file under an unrelated name and then renames it, so that it appears under its
  // final name already whole. An ASSERT in a lambda leaves only the lambda; the size check after
  // fnLay then stops the test.
  const auto LaidAs = [&](const char* pszName) {
    ASSERT_TRUE(plat::WriteVersionResourceForHostFile((m_c / "laid").string(), vBlock));
    fs::rename(m_c / "laid.rsrc", m_c / pszName);
  };
  struct Case {
    const char* what;
    std::function<void()> fnLay;
  } kCases[] = {
      {"written as asked", [&] { ASSERT_TRUE(plat::WriteVersionResource(u"C:\\plain.exe", vBlock)); }},
      {"written in another case", [&] { ASSERT_TRUE(plat::WriteVersionResource(u"C:\\PLAIN.exe", vBlock)); }},
      {"renamed to its name", [&] { LaidAs("plain.exe.rsrc"); }},
      {"renamed to its name in another case", [&] { LaidAs("Plain.EXE.RSRC"); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The comparison is exact on case, so both spellings the rows use are listed.
    for (const auto& krEntry : fs::directory_iterator(m_c))
      if (krEntry.path().extension() == ".rsrc" || krEntry.path().extension() == ".RSRC") fs::remove(krEntry.path());
    // Waiting comes after the removals, because they change the folder themselves and it would not
    // count as long unchanged.
    ordantest::WaitUntilSettled(m_c);
    // Asked twice so that a repeated look-up, which may rest on what the first one learned, is
    // held to the same answer and error.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(0u, GetFileVersionInfoSizeW(u"C:\\plain.exe", nullptr));
      EXPECT_EQ(DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND), GetLastError());
    }
    c.fnLay();
    const DWORD cb = GetFileVersionInfoSizeW(u"C:\\plain.exe", nullptr);
    ASSERT_EQ(vBlock.size(), cb);
    std::vector<uint8_t> vRead(cb);
    ASSERT_TRUE(GetFileVersionInfoW(u"C:\\plain.exe", 0, cb, vRead.data()));
    EXPECT_EQ(vBlock, vRead);
  }
}

// The error tells the two apart: a binary that is there but has no block, and a path with no file
// at all.
TEST_F(PlatformVersionInfoTest, FilesWithoutABlockOrMissingOnesHaveNone) {
  struct Case {
    const char16_t* pszPath;
    DWORD dwError;
  } kCases[] = {{u"C:\\plain.exe", ERROR_RESOURCE_TYPE_NOT_FOUND}, {u"C:\\missing.exe", ERROR_FILE_NOT_FOUND}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.pszPath, c.pszPath + std::char_traits<char16_t>::length(c.pszPath)));
    EXPECT_EQ(0u, GetFileVersionInfoSizeW(c.pszPath, nullptr));
    EXPECT_EQ(c.dwError, GetLastError());
  }
  // A damaged block answers no query.
  std::vector<uint8_t> damaged = {4, 0, 0, 0};
  // VerQueryValueW is given no size, so it has to refuse the block from its contents alone.
  LPVOID pv = nullptr;
  UINT cb = 0;
  EXPECT_FALSE(VerQueryValueW(damaged.data(), u"\\", &pv, &cb));
}

}  // namespace
