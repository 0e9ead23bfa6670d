/*
 * Tests how TextResourceLoader gets from a printer to a loaded text library. The fixture installs
 * a driver, copies two cabinet packages into its folder and adds a printer; the printer's xResDll
 * value then selects the package and the library file name. Unpacking fills one folder per
 * language below the language root, and initializing loads one of those libraries for the calling
 * thread. The thread's library and the UI languages outlast a test, so teardown resets both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "DebugMessageManager.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "TextResourceTestSupport.h"

using namespace texttest;

namespace {

constexpr char16_t kPrinterDriverFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";

// Turns a Windows path from the loader into the host's form, which std::filesystem needs.
std::string Host(const CXString& cs) { return plat::ToHostPath(cs.GetLpcwstr()); }

// A printer of an installed driver whose folder holds the built language
// packages.
class TextResourceLoaderPrinterTest : public dbgtest::FreshRootTest {
 protected:
  // Leaves xResDll unset on purpose: each test names its own package through SetResDll, and one
  // test relies on the value being absent.
  void SetUp() override {
    dbgtest::FreshRootTest::SetUp();
    GetDebugMessageManager().StartRecordingForTesting();
    const std::string folder = plat::ToHostPath(kPrinterDriverFolder);
    std::filesystem::create_directories(folder);
    for (const char* cab : {"textpack.cab", "ftextpack.cab"})
      std::filesystem::copy_file(BuiltBinFolder() + "/" + cab, folder + "/" + cab);
    // The info structure takes writable pointers, so the texts are non-const strings that must
    // live until AddPrinterDriverW returns.
    std::u16string name = u"Ordan Driver", path = std::u16string(kPrinterDriverFolder) + u"\\ordanui.dll";
    DRIVER_INFO_3W info{};
    info.pName = name.data();
    info.pDriverPath = path.data();
    ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    m_hPrinter = Add(u"Office", u"Ordan Driver");
  }
  void TearDown() override {
    ClosePrinter(m_hPrinter);
    TextResourceLoader::ForgetThreadsForTesting();
    plat::SetUILanguagesForTesting(0, 0);
    dbgtest::FreshRootTest::TearDown();
  }
  // The caller owns the returned handle and has to close it. The check is EXPECT_NE because
  // gtest's fatal assertions work only in functions that return void.
  static HANDLE Add(const std::u16string& name, const std::u16string& driver) {
    PRINTER_INFO_2W info{};
    std::u16string n = name, d = driver;
    info.pPrinterName = n.data();
    info.pDriverName = d.data();
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(h, nullptr);
    return h;
  }
  // The size is in bytes and includes the terminator: "VL" gives (2 + 1) * 2 = 6. A failed
  // assertion here leaves only this helper; the calling test goes on.
  void SetResDll(const std::u16string& code) {
    ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xResDll", REG_SZ, (LPBYTE)code.c_str(),
                                DWORD((code.size() + 1) * 2)),
              0u);
  }
  HANDLE m_hPrinter = nullptr;
};

}  // namespace

TEST_F(TextResourceLoaderPrinterTest, LibraryFileNameComparesTheCodeExactly) {
  EXPECT_EQ(Str(TextResourceLoader::GetLanguageDataFolderPath()),
            std::u16string(kPrinterDriverFolder) + u"\\Ordan\\Language Data\\V5.0");
  // A code that differs only in case, or is unknown, yields an empty name, not a default library.
  const struct {
    const char16_t* code;
    const char16_t* file;
  } cases[] = {{u"O", u"textpack.dll"}, {u"VL", u"ftextpack.dll"}, {u"K", u"dtextpack.dll"},
               {u"R", u"stextpack.dll"}, {u"o", u""}, {u"vl", u""}, {u"X", u""}};
  for (const auto& c : cases) {
    SetResDll(c.code);
    EXPECT_EQ(Str(TextResourceLoader::GetCompanySpecificLanguageDllFileName(m_hPrinter)), c.file) << Narrow(c.code);
  }
  // A printer that never had the value set gets the same empty name as one with an unknown code.
  HANDLE hBare = Add(u"Bare", u"Ordan Driver");
  EXPECT_EQ(Str(TextResourceLoader::GetCompanySpecificLanguageDllFileName(hBare)), u"");
  ClosePrinter(hBare);
}

TEST_F(TextResourceLoaderPrinterTest, PrinterPackageUnpacksIntoTheLanguageRoot) {
  SetResDll(u"O");
  const CXString csRoot = TextResourceLoader::GetLanguageDataFolderPath();
  // The entry placed beforehand shows whether the list is cleared; it must still be first after
  // the second call.
  std::vector<CXString> languages{CXString(u"kept")};
  TextResourceLoader::DetermineInstalledLanguageList(m_hPrinter, languages);
  ASSERT_EQ(languages.size(), 1u);  // nothing installed yet; the list is only appended to

  EXPECT_TRUE(TextResourceLoader::UnpackLanguagesCabFile(m_hPrinter));
  EXPECT_TRUE(std::filesystem::exists(Host(csRoot) + "/en-us/textpack.dll"));
  EXPECT_TRUE(std::filesystem::exists(Host(csRoot) + "/de/textpack.dll"));
  TextResourceLoader::DetermineInstalledLanguageList(m_hPrinter, languages);
  std::vector<std::u16string> names;
  for (const CXString& cs : languages) names.push_back(Str(cs));
  EXPECT_EQ(names.front(), u"kept");
  // Searched by value, so the test does not depend on the order in which the languages are listed.
  EXPECT_NE(std::find(names.begin(), names.end(), u"en-us"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), u"de"), names.end());
  // The current language is the name of the folder that holds the library, here "de". Force is set
  // so that a library the thread already has would be replaced.
  EXPECT_TRUE(TextResourceLoader::Initialize(csRoot + u"\\de\\textpack.dll", true));
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"de");

  // The package name ignores case where the library name does not: "vl"
  // unpacks the f-package, whose libraries it then cannot name.
  SetResDll(u"vl");
  EXPECT_TRUE(TextResourceLoader::UnpackLanguagesCabFile(m_hPrinter));
  EXPECT_TRUE(std::filesystem::exists(Host(csRoot) + "/en-us/ftextpack.dll"));
  EXPECT_EQ(Str(TextResourceLoader::GetCompanySpecificLanguageDllFileName(m_hPrinter)), u"");
}

TEST_F(TextResourceLoaderPrinterTest, NoPackageNamedOrNoDriver) {
  const CheckReports reports;
  // Before the driver data names a package there is nothing to unpack.
  EXPECT_TRUE(TextResourceLoader::UnpackLanguagesCabFile(m_hPrinter));
  EXPECT_EQ(reports.Count(), 0);
  // Not even the language root is created when no package is named.
  EXPECT_FALSE(std::filesystem::exists(Host(TextResourceLoader::GetLanguageDataFolderPath())));
  // A printer whose driver is not installed: reported, still true.
  HANDLE hOther = Add(u"Other", u"Unknown Driver");
  EXPECT_TRUE(TextResourceLoader::UnpackLanguagesCabFile(hOther));
  // The return value is true here as well, so the report is the only sign of the failure.
  EXPECT_EQ(reports.Count(), 1);
  ClosePrinter(hOther);
}

TEST_F(TextResourceLoaderPrinterTest, SystemLanguageLibraryBelowTheDriverDirectory) {
  SetResDll(u"O");
  ASSERT_TRUE(TextResourceLoader::UnpackLanguagesCabFile(m_hPrinter));
  // User and system languages differ in every row, so the result shows which of them was followed.
  // In the second row 0x0809 and 0x0409 share the primary language 0x09 and differ only in the
  // sublanguage, so the "en-us" library serves both.
  const struct {
    LANGID wUser;
    LANGID wSystem;
    bool fLoaded;
    const char16_t* pszLanguage;
    const char16_t* pszTitle;  // string 962
  } cases[] = {
      {0x0409, 0x0407, true, u"de", u"Ordan Druckertreiber"},  // the system's language, not the user's
      {0x0407, 0x0809, true, u"en-us", u"Ordan Printer Driver"},  // any English
      {0x0407, 0x040C, false, u"", u""},  // French is not installed: no library, no fallback
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.pszLanguage));
    // Needed for each case: a thread that has a library keeps it, so the previous case's language
    // would otherwise answer.
    TextResourceLoader::ForgetThreadsForTesting();
    plat::SetUILanguagesForTesting(c.wUser, c.wSystem);
    const CheckReports reports;
    EXPECT_EQ(TextResourceLoader::InitializeSystemLanguageFromGetPrinterDriverDirectoryRoot(), c.fLoaded);
    if (c.fLoaded) {
      EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), c.pszLanguage);
      EXPECT_EQ(Str(TextResourceLoader::LoadStringW(962)), c.pszTitle);
    } else {
      // A failed call leaves the thread without any library, not with a partly set up one.
      EXPECT_EQ(TextResourceLoader::GetInstance(), nullptr);
    }
  }
  // Without force: a thread that has a library keeps it.
  TextResourceLoader::ForgetThreadsForTesting();
  ASSERT_TRUE(TextResourceLoader::Initialize(TextResourceLoader::GetLanguageDataFolderPath() + u"\\de\\textpack.dll",
                                             false));
  // User and system are both set to English, so "de" below can come only from the library loaded
  // before.
  plat::SetUILanguagesForTesting(0x0409, 0x0409);
  EXPECT_TRUE(TextResourceLoader::InitializeSystemLanguageFromGetPrinterDriverDirectoryRoot());
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"de");
}

// A library that another process has loaded cannot be replaced: the
// printer's road accepts that sharing violation, the explicit road reports it.
TEST_F(TextResourceLoaderPrinterTest, ALibraryInUseIsAcceptedOnThePrinterRoadOnly) {
  SetResDll(u"O");
  // The first unpacking puts the German library in place, so that there is a file to mark as in
  // use.
  ASSERT_TRUE(TextResourceLoader::UnpackLanguagesCabFile(m_hPrinter));
  const CXString csRoot = TextResourceLoader::GetLanguageDataFolderPath();
  const CXString csLibrary = csRoot + u"\\de\\textpack.dll";
  // Cuts the five characters of "\V5.0". The explicit case still expects to collide with
  // csLibrary, so the version folder has to come from the paths inside the package.
  const CXString csDestination = csRoot.Left(csRoot.GetLength() - 5);  // without "\\V5.0"
  const CXString csPackage = CXString(kPrinterDriverFolder) + u"\\textpack.cab";
  // The mark holds through the first two cases; the damaged case removes it, so that only the
  // package can be at fault there.
  plat::SetFileInUseByAnotherProcessForTesting(csLibrary.GetLpcwstr(), true);
  const struct {
    const char* pszCase;
    bool fPrinterRoad;
    bool fDamaged;
    const char16_t* pszReported;  // the failed condition, or none
  } cases[] = {
      {"printer, library in use", true, false, nullptr},
      {"explicit paths, library in use", false, false, u"(1 == iReturn)"},
      {"printer, damaged package", true, true, u"(1 == iReturn || errorCode == 32)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    if (c.fDamaged) {
      plat::SetFileInUseByAnotherProcessForTesting(csLibrary.GetLpcwstr(), false);
      // Truncating the package is not undone, so the damaged case has to stay last.
      std::filesystem::resize_file(Host(csPackage), 100);
    }
    // Made anew for each case, because the counts below are those of a single unpacking.
    const CheckReports reports;
    // Both roads return true in every case, even when unpacking failed, so the reports alone tell
    // the cases apart.
    EXPECT_TRUE(c.fPrinterRoad ? TextResourceLoader::UnpackLanguagesCabFile(m_hPrinter)
                               : TextResourceLoader::UnpackLanguagesCabFile(csPackage, csDestination));
    if (c.pszReported == nullptr) {
      EXPECT_EQ(reports.Count(), 0) << Narrow(CXString(reports.Text().c_str()));
    } else {
      EXPECT_EQ(reports.Count(), 1);
      // The text of the failed condition shows which road ran. The printer road's condition also
      // accepts error 32, so its failure for the damaged package means that some other error was
      // met.
      EXPECT_TRUE(reports.Has(c.pszReported));
      if (!c.fDamaged) {
        // 32 is the Windows code for a sharing violation, which ties the report to the library in
        // use.
        EXPECT_TRUE(reports.Contains(u"failed with return code of 32/0x20"));
      }
    }
    // The library in use is left as it was.
    EXPECT_TRUE(std::filesystem::exists(Host(csLibrary)));
  }
}
