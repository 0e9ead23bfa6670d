#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "DataModelVocabulary.h"
#include "DebugMessageManager.h"
#include "PersistentAttributes.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "Printer.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "TextResourceTestSupport.h"

using namespace texttest;

namespace {

constexpr char16_t kHandleDriverFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";

// The printer's device settings holding the language value.
ByteBuffer LanguageState(LONG lValue) {
  AttributeBytesRawList oList;
  oList.AddAttributeBytes(
      AttributeBytes(AttributeBytesFeatureId(860), AttributeBytesOptionValue(AttributeBytesValueId(lValue))));
  AttributeBytesNameSpaces oNameSpaces;
  oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
  PersistentAttributes oAttributes;
  oAttributes.SetAttributeBytesNameSpaces(oNameSpaces);
  return oAttributes.GetPersistentAttributesState();
}

// A printer of an installed driver whose folder holds the built language
// package (languages "en-us" and "de").
class TextResourceLoaderHandleTest : public dbgtest::FreshRootTest {
 protected:
  void SetUp() override {
    dbgtest::FreshRootTest::SetUp();
    // A test run before in this process may have left the thread a library,
    // which Initialize would then answer with.
    TextResourceLoader::ForgetThreadsForTesting();
    GetDebugMessageManager().StartRecordingForTesting();
    const std::string folder = plat::ToHostPath(kHandleDriverFolder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(BuiltBinFolder() + "/textpack.cab", folder + "/textpack.cab");
    std::u16string name = u"Ordan Driver", path = std::u16string(kHandleDriverFolder) + u"\\ordanui.dll";
    DRIVER_INFO_3W info{};
    info.pName = name.data();
    info.pDriverPath = path.data();
    ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    PRINTER_INFO_2W printer{};
    std::u16string n = u"Office", d = u"Ordan Driver";
    printer.pPrinterName = n.data();
    printer.pDriverName = d.data();
    m_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
    ASSERT_NE(m_hPrinter, nullptr);
    const std::u16string code = u"O";
    ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xResDll", REG_SZ, (LPBYTE)code.c_str(),
                                DWORD((code.size() + 1) * 2)),
              0u);
    m_csRoot = TextResourceLoader::GetLanguageDataFolderPath();
  }
  void TearDown() override {
    ClosePrinter(m_hPrinter);
    TextResourceLoader::ForgetThreadsForTesting();
    dbgtest::FreshRootTest::TearDown();
  }
  void SetSettings(const ByteBuffer& krbuf) {
    ByteBuffer buf = krbuf;
    ASSERT_EQ(Printer::SetPrinterDataExMandatoryWrapper(m_hPrinter, u"PrinterDriverData", u"OdqDeviceSettings",
                                                        REG_BINARY, buf.getLpbyte(), buf.getDword()),
              0u);
  }
  std::u16string Library(const std::u16string& code) const {
    return Str(m_csRoot) + u"\\" + code + u"\\textpack.dll";
  }
  HANDLE m_hPrinter = nullptr;
  CXString m_csRoot;
};

}  // namespace

TEST_F(TextResourceLoaderHandleTest, LanguageSettingChoosesTheLibrary) {
  // The first request unpacks the package.
  SetSettings(LanguageState(DataModelIds::VAL_LANGUAGE_DE));
  EXPECT_EQ(Str(TextResourceLoader::GenerateTextDllFilePath(m_hPrinter)), Library(u"de"));
  EXPECT_TRUE(std::filesystem::exists(plat::ToHostPath(Library(u"de").c_str())));

  // The user's UI language when installed, else the first installed one.
  std::u16string ui = Str(TextResourceLoader::GetCurrentUserUILanguage());
  if (ui != u"de") ui = u"en-us";
  const CheckReports reports;
  const struct {
    const char* name;
    ByteBuffer settings;
    std::u16string code;
  } cases[] = {
      {"en-us", LanguageState(DataModelIds::VAL_LANGUAGE_EN_US), u"en-us"},
      // Not installed: the first installed language, "en-us" first.
      {"fr", LanguageState(DataModelIds::VAL_LANGUAGE_FR), u"en-us"},
      {"resource ids", LanguageState(DataModelIds::VAL_LANGUAGE_RESOURCE_IDS), u"en-us"},
      // No setting, the system setting and unreadable settings follow the user's UI language.
      {"use system", LanguageState(DataModelIds::VAL_LANGUAGE_USE_SYSTEM), ui},
      {"unspecified", LanguageState(DataModelIds::VAL_UNSPECIFIED), ui},
      {"damaged", ByteBuffer(24, 0xAB), ui},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetSettings(c.settings);
    EXPECT_EQ(Str(TextResourceLoader::GenerateTextDllFilePath(m_hPrinter)), Library(c.code));
  }
  EXPECT_EQ(reports.Count(), 0);
}

// The path is made again, not taken from an earlier request, once the user's
// language that it followed is another.
TEST_F(TextResourceLoaderHandleTest, ALibraryPathFollowsTheUsersLanguageFromRequestToRequest) {
  SetSettings(LanguageState(DataModelIds::VAL_LANGUAGE_DE));
  ASSERT_EQ(Str(TextResourceLoader::GenerateTextDllFilePath(m_hPrinter)), Library(u"de"));
  SetSettings(LanguageState(DataModelIds::VAL_LANGUAGE_USE_SYSTEM));
  const struct {
    LANGID wLanguage;
    std::u16string code;
  } kSteps[] = {{0x0407, u"de"}, {0x0409, u"en-us"}, {0x0409, u"en-us"}, {0x0407, u"de"}};
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.wLanguage);
    plat::SetUILanguagesForTesting(step.wLanguage, step.wLanguage);
    EXPECT_EQ(Str(TextResourceLoader::GenerateTextDllFilePath(m_hPrinter)), Library(step.code));
  }
  plat::SetUILanguagesForTesting(0, 0);
}

// A job's readers take turns (its rendering reads the driver data
// restricted): the path each was given follows a change of the settings.
TEST_F(TextResourceLoaderHandleTest, ReadersTakingTurnsEachFollowTheSettings) {
  const struct {
    LONG lLanguage;
    std::u16string code;
  } kSteps[] = {{DataModelIds::VAL_LANGUAGE_DE, u"de"}, {DataModelIds::VAL_LANGUAGE_EN_US, u"en-us"}, {DataModelIds::VAL_LANGUAGE_DE, u"de"}};
  for (const auto& step : kSteps) {
    SetSettings(LanguageState(step.lLanguage));
    for (const bool kfRestricted : {false, true, false, true}) {
      SCOPED_TRACE(testing::Message() << step.lLanguage << (kfRestricted ? " restricted" : ""));
      Printer::SetflagToRestrictPrinterDriverDataOnRendering(kfRestricted);
      EXPECT_EQ(Str(TextResourceLoader::GenerateTextDllFilePath(m_hPrinter)), Library(step.code));
    }
  }
  Printer::SetflagToRestrictPrinterDriverDataOnRendering(false);
}

// A path given before is given again only while its library is there: one
// that has gone is made again, and the package unpacked again restores it.
TEST_F(TextResourceLoaderHandleTest, ALibraryThatWentIsUnpackedAgainBeforeItsPathIsGiven) {
  SetSettings(LanguageState(DataModelIds::VAL_LANGUAGE_DE));
  const std::string kstrLibrary = plat::ToHostPath(Library(u"de").c_str());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(Str(TextResourceLoader::GenerateTextDllFilePath(m_hPrinter)), Library(u"de"));
    ASSERT_TRUE(std::filesystem::exists(kstrLibrary));
    // Asked again while it stands, then after it went.
    EXPECT_EQ(Str(TextResourceLoader::GenerateTextDllFilePath(m_hPrinter)), Library(u"de"));
    ASSERT_TRUE(std::filesystem::remove(kstrLibrary));
  }
}

TEST_F(TextResourceLoaderHandleTest, InitializeByPrinterKeepsTheFirstLibraryUnlessForced) {
  SetSettings(LanguageState(DataModelIds::VAL_LANGUAGE_DE));
  EXPECT_TRUE(TextResourceLoader::Initialize(m_hPrinter, false));
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"de");
  SetSettings(LanguageState(DataModelIds::VAL_LANGUAGE_EN_US));
  EXPECT_TRUE(TextResourceLoader::Initialize(m_hPrinter, false));
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"de");
  EXPECT_TRUE(TextResourceLoader::Initialize(m_hPrinter, true));
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"en-us");
}

TEST_F(TextResourceLoaderHandleTest, PrinterWithoutLibraryNameFailsAfterReporting) {
  // A printer whose driver data names no library: nothing can be loaded.
  const std::u16string code = u"o";
  ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xResDll", REG_SZ, (LPBYTE)code.c_str(),
                              DWORD((code.size() + 1) * 2)),
            0u);
  const CheckReports reports;
  EXPECT_FALSE(TextResourceLoader::Initialize(m_hPrinter, false));
  EXPECT_GE(reports.Count(), 1);
}
