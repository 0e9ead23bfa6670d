// Printer initialisation and product data of the UI plug-in: the INI
// "Defs" copy, the model identity from the INI file, phase 1 of a forced
// install and of an initialise, the administrator defaults' size rule, the
// pack version map and the queue update after pack updates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "ByteBuffer.h"
#include "CActivityIndicator.h"
#include "CabCompressedBuffer.h"
#include "DataModelIds.h"
#include "DCPUpdateHandler.h"
#include "FreshPlatformRoot.h"
#include "Identity.h"
#include "OrdanException.h"
#include "OrdanUI.h"
#include "OrdanUIPrinterInitIniDefs.h"
#include "PersistentAttributes.h"
#include "PlatformHandles.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "Registry.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestText.h"

using ordantest::Str;

namespace {

// Gives each test a platform root of its own, entered as an administrator, and queues whose driver
// names an INI file. A test calls AddPrinter first, since adding a queue needs the administrator,
// then runs the plug-in's code on the handle and reads the outcome back from the queue's
// PrinterDriverData key through ReadValue, HasValue and ReadText. m_vhPrinters both owns the
// handles and numbers the queues. TearDown closes the handles while the root is still entered and
// leaves it last.
class OrdanUiPrinterInitTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_oRoot.Enter("uiinit", u"tester", true)); }
  void TearDown() override {
    for (HANDLE h : m_vhPrinters) ClosePrinter(h);
    m_oRoot.Leave();
  }

  // A printer of the driver given whose only dependent file is the INI file
  // "C:\D\<driver>.ini" with the text given (none when empty).
  HANDLE AddPrinter(const std::u16string& krstrDriver, const std::string& krstrIni) {
    // The number of handles kept so far names the INI file and the queue: the first call makes
    // model0.ini and Queue A, the second model1.ini and Queue B. One digit is written here and
    // std::to_string names the file on disk, so the two agree for up to ten printers in a test.
    const std::u16string strIni =
        u"C:\\D\\model" + std::u16string(1, char16_t(u'0' + m_vhPrinters.size())) + u".ini";
    if (!krstrIni.empty()) {
      std::filesystem::create_directories(m_oRoot.Root() + "/drive_c/D");
      std::ofstream(m_oRoot.Root() + "/drive_c/D/model" + std::to_string(m_vhPrinters.size()) + ".ini")
          << krstrIni;
    }
    // The dependent files are a list of zero-ended strings closed by an empty one: the first of
    // the two zeros ends the path, the second ends the list.
    EXPECT_TRUE(ordantest::AddTestPrinterDriver(krstrDriver, u"C:\\D\\core.dll", strIni + std::u16string(2, u'\0')));
    const std::u16string kstrPrinter = u"Queue " + std::u16string(1, char16_t(u'A' + m_vhPrinters.size()));
    HANDLE h = ordantest::AddTestPrinter(kstrPrinter.c_str(), u"LPT1:", krstrDriver.c_str());
    EXPECT_NE(h, nullptr);
    if (h != nullptr) m_vhPrinters.push_back(h);
    return h;
  }

  // Queues are added as administrator; the plug-in then runs as a user in
  // an application, where it unpacks nothing.
  static void RunAsUser() { plat::Identity::SetProcess(plat::Identity::Account(u"tester", false)); }

  static bool ReadValue(HANDLE h, const char16_t* pszName, std::vector<BYTE>& rvData) {
    // Two calls: the first has no buffer and only learns the size, the second fills a buffer of
    // that size. Only ERROR_FILE_NOT_FOUND from the first counts as no value.
    DWORD dwType = 0, cbNeeded = 0;
    if (GetPrinterDataExW(h, u"PrinterDriverData", pszName, &dwType, nullptr, 0, &cbNeeded) ==
        ERROR_FILE_NOT_FOUND)
      return false;
    rvData.assign(cbNeeded, 0);
    return GetPrinterDataExW(h, u"PrinterDriverData", pszName, &dwType, rvData.data(), cbNeeded, &cbNeeded) ==
           ERROR_SUCCESS;
  }
  // The queue's global default DEVMODE; empty when it has none.
  static ByteBuffer DefaultDevmode(HANDLE h) {
    try {
      return Printer::GetRawSystemDefaultDevmode(h);
    } catch (const std::exception&) {
      return ByteBuffer();
    }
  }
  static bool HasValue(HANDLE h, const char16_t* pszName) {
    std::vector<BYTE> v;
    return ReadValue(h, pszName, v);
  }
  static std::u16string ReadText(HANDLE h, const char16_t* pszName) {
    std::vector<BYTE> v;
    if (!ReadValue(h, pszName, v)) return u"<none>";
    std::u16string str;
    // Bytes are joined low byte first, 41 00 giving A, and an odd last byte is left out. Zeros at
    // the end are dropped but zeros inside stay, so the Defs list is compared as raw bytes
    // instead, where its closing zeros count.
    for (size_t i = 0; i + 1 < v.size(); i += 2) str.push_back(char16_t(v[i] | (v[i + 1] << 8)));
    while (!str.empty() && str.back() == 0) str.pop_back();
    return str;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::vector<HANDLE> m_vhPrinters;
};

std::vector<BYTE> Utf16Bytes(const std::u16string& krstr) {
  std::vector<BYTE> v;
  for (char16_t c : krstr) {
    v.push_back(BYTE(c));
    v.push_back(BYTE(c >> 8));
  }
  return v;
}

}  // namespace

// The name of each copied entry also goes into Defs, a list of zero-ended names closed by a
// further zero. The table holds the edge cases: C without an equals sign and D without a value
// make the result false yet leave A copied and listed; K=x=y keeps only x, the part up to the
// second equals sign; an INI file without the section is a success that writes no Defs at all. The
// expected lists carry an explicit length because a plain literal would end at its first zero.
TEST_F(OrdanUiPrinterInitTest, DefsSectionIsCopiedEntryByEntry) {
  struct Case {
    const char* pszSection;
    bool fResult;
    std::vector<std::pair<std::u16string, std::u16string>> vValues;
    std::u16string strDefs;  // the list with its zeros; "<none>" when not written
  } const kCases[] = {
      {"[Defs]\r\nA=1\r\nB=2\r\n", true, {{u"A", u"1"}, {u"B", u"2"}}, std::u16string(u"A\0B\0\0", 5)},
      {"[Defs]\r\nA=1\r\nC\r\nD=\r\n",
       false,
       {{u"A", u"1"}, {u"C", u"<none>"}, {u"D", u"<none>"}},
       std::u16string(u"A\0\0", 3)},
      {"[Defs]\r\nK=x=y\r\n", true, {{u"K", u"x"}}, std::u16string(u"K\0\0", 3)},
      {"[Other]\r\nA=1\r\n", true, {{u"A", u"<none>"}}, u"<none>"},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.pszSection);
    const HANDLE h = AddPrinter(u"Ordan Defs " + std::u16string(1, char16_t(u'0' + m_vhPrinters.size())),
                                krCase.pszSection);
    ASSERT_NE(h, nullptr);
    const CXString csIni = PrintDriver().GetDriverFiles(h, PrintDriver::FT_INI_FILE, CXString());
    EXPECT_EQ(xffProcessINISectionFilenames(h, nullptr, csIni.GetLpcwstr()), krCase.fResult);
    for (const auto& [krstrName, krstrValue] : krCase.vValues)
      EXPECT_EQ(ReadText(h, krstrName.c_str()), krstrValue);
    std::vector<BYTE> vDefs;
    if (krCase.strDefs == u"<none>") {
      EXPECT_FALSE(ReadValue(h, u"Defs", vDefs));
    } else {
      ASSERT_TRUE(ReadValue(h, u"Defs", vDefs));
      EXPECT_EQ(vDefs, Utf16Bytes(krCase.strDefs));
    }
  }
}

TEST_F(OrdanUiPrinterInitTest, MalformedDefsLinesAreReportedWithTheirNumberFileAndText) {
  const HANDLE h = AddPrinter(u"Ordan Bad Defs", "[Defs]\r\nA=1\r\nNoEquals\r\nD=\r\nB=2\r\n");
  ASSERT_NE(h, nullptr);
  const CXString csIni = PrintDriver().GetDriverFiles(h, PrintDriver::FT_INI_FILE, CXString());
  recordedreports::ClearReports();
  EXPECT_FALSE(xffProcessINISectionFilenames(h, nullptr, csIni.GetLpcwstr()));
  EXPECT_EQ(recordedreports::CountReports(u"xffProcessINISectionFilenames Error: Bad .INI!"), 2u);
  const std::u16string kstrFile = Str(csIni);
  for (const std::u16string& krstr : {u"Line 2 of section [Defs] in " + kstrFile + u" is not of the form key=value and "
                                                                                  u"was not copied: \"NoEquals\"",
                                      u"Line 3 of section [Defs] in " + kstrFile + u" is not of the form key=value and "
                                                                                  u"was not copied: \"D=\""}) {
    SCOPED_TRACE(ordantest::Narrow(krstr));
    EXPECT_EQ(recordedreports::CountReports(krstr.c_str()), 1u);
  }
  // The well-formed lines around them are copied all the same.
  EXPECT_EQ(ReadText(h, u"A"), u"1");
  EXPECT_EQ(ReadText(h, u"B"), u"2");
}

// K100=valuevalu is 14 characters and a zero, 15 in all, and 1024 / 15 leaves 68 whole entries:
// K100 to K167 take 1020 characters. K168 would begin in the last few and is not checked, nor is
// the result of the copy; K169 lies wholly outside.
TEST_F(OrdanUiPrinterInitTest, DefsSectionTakesPartOnlyWithinItsFirst1024Characters) {
  std::string strSection = "[Defs]\r\n";
  // 100 entries of 15 characters with their zeros: the first 68 fit.
  for (int i = 0; i < 100; ++i) strSection += "K" + std::to_string(100 + i) + "=valuevalu\r\n";
  const HANDLE h = AddPrinter(u"Ordan Long", strSection);
  ASSERT_NE(h, nullptr);
  const CXString csIni = PrintDriver().GetDriverFiles(h, PrintDriver::FT_INI_FILE, CXString());
  xffProcessINISectionFilenames(h, nullptr, csIni.GetLpcwstr());
  EXPECT_EQ(ReadText(h, u"K100"), u"valuevalu");
  EXPECT_EQ(ReadText(h, u"K167"), u"valuevalu");
  EXPECT_EQ(ReadText(h, u"K169"), u"<none>");
}

// The names are numbered from 1 and the search ends at the first number without one: xModelName3
// is absent, so Ordan Five is not found although its id and version are there. The compare minds
// case, so ordan two fails as well. A driver without a match ends in an OrdanException naming it,
// and neither value is written.
TEST_F(OrdanUiPrinterInitTest, ModelIdIsFoundOnlyBeforeTheFirstGapAndWithTheDriversCase) {
  const std::string kstrIni =
      "[ModelNames]\r\nxModelName1=Ordan One\r\nxModelName2=Ordan Two\r\nxModelName4=Ordan Four\r\n"
      "xModelName5=Ordan Five\r\n[ModelIds]\r\nxModelId1=M1\r\nxModelVersion1=11\r\nxModelId2=M2\r\n"
      "xModelVersion2=22\r\nxModelId5=M5\r\nxModelVersion5=55\r\n";
  struct Case {
    std::u16string strDriver;
    bool fFound;
    std::u16string strId, strVersion;
  } const kCases[] = {
      {u"Ordan Two", true, u"M2", u"22"},
      {u"Ordan One", true, u"M1", u"11"},
      {u"Ordan Five", false, u"<none>", u"<none>"},
      {u"ordan two", false, u"<none>", u"<none>"},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(ordantest::Narrow(krCase.strDriver));
    const HANDLE h = AddPrinter(krCase.strDriver, kstrIni);
    ASSERT_NE(h, nullptr);
    OrdanUI* poUi = new OrdanUI();
    bool fThrown = false;
    try {
      poUi->Generate_xModelIdRegEntry(h);
    } catch (const OrdanException& e) {
      fThrown = true;
      EXPECT_NE(Str(e.GetExceptionMesage()).find(u"Unable to map driver name, '" + krCase.strDriver + u"'"),
                std::u16string::npos);
    }
    poUi->Release();
    EXPECT_EQ(fThrown, !krCase.fFound);
    EXPECT_EQ(ReadText(h, u"xModelId"), krCase.strId);
    EXPECT_EQ(ReadText(h, u"xModelVersion"), krCase.strVersion);
  }
}

// Both events leave xInstallCompleted at Phase1Done; only event 3 goes on to copy the Defs entries
// and the model id and to write the two further values checked below. With 10501 those stay
// absent.
TEST_F(OrdanUiPrinterInitTest, PhaseOneRecordsItsProgressAndCopiesTheIniDataOnlyForAnInstall) {
  const std::string kstrIni =
      "[Defs]\r\nxffDef=one\r\n[ModelNames]\r\nxModelName1=Ordan Phase\r\n[ModelIds]\r\nxModelId1=MP\r\n"
      "xModelVersion1=7\r\n";
  for (const INT kiEvent : {10501, 3}) {
    SCOPED_TRACE(kiEvent);
    const HANDLE h = AddPrinter(u"Ordan Phase", kstrIni);
    ASSERT_NE(h, nullptr);
    Printer oPrinter(h);
    RunAsUser();
    const ByteBuffer kbufDefaultBefore = DefaultDevmode(h);
    OrdanUI* poUi = new OrdanUI();
    poUi->PrinterEvent_Phase1Initialization(Str(oPrinter.GetPrinterName()).c_str(), oPrinter, kiEvent);
    poUi->Release();
    // Administrator again before the next round, whose AddPrinter adds a driver and a queue.
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    EXPECT_EQ(ReadText(h, u"xInstallCompleted"), u"Phase1Done");
    const bool kfInstall = kiEvent == 3;
    EXPECT_EQ(ReadText(h, u"xffDef"), kfInstall ? u"one" : u"<none>");
    EXPECT_EQ(ReadText(h, u"xModelId"), kfInstall ? u"MP" : u"<none>");
    EXPECT_EQ(HasValue(h, u"ForceClientSideRendering"), kfInstall);
    EXPECT_EQ(HasValue(h, u"EmfDespoolingSetting"), kfInstall);
    // Phase 1 builds no default DEVMODE.
    EXPECT_TRUE(DefaultDevmode(h) == kbufDefaultBefore);
  }
}

// Sizes 0, 1 and 100 sit below and at the limit: the call answers false and writes neither value.
// A state above it is stored by name space: holding only the document one, it fills
// AdminDocDefaults and leaves AdminDevDefaults absent.
TEST_F(OrdanUiPrinterInitTest, AdministratorDefaultsOfAtMost100BytesWriteNothing) {
  const HANDLE h = AddPrinter(u"Ordan Defaults", "");
  ASSERT_NE(h, nullptr);
  Printer oPrinter(h);
  for (size_t cb : {size_t(0), size_t(1), size_t(100)}) {
    SCOPED_TRACE(cb);
    EXPECT_FALSE(OrdanUI::StoreAdministratorDefaults(oPrinter, ByteBuffer(cb, 0x41)));
    EXPECT_FALSE(HasValue(h, u"AdminDocDefaults"));
    EXPECT_FALSE(HasValue(h, u"AdminDevDefaults"));
  }
  // Name space 1 alone, large enough to count.
  AttributeBytesRawList oList;
  oList.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_RESOLUTION),
                          AttributeBytesStringValue(CXString(std::u16string(80, u'x').c_str())));
  AttributeBytesNameSpaces oSpaces;
  oSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
  const ByteBuffer kbufState = PersistentAttributes(oSpaces).GetPersistentAttributesState();
  ASSERT_GT(kbufState.size(), 100u);
  EXPECT_TRUE(OrdanUI::StoreAdministratorDefaults(oPrinter, kbufState));
  std::vector<BYTE> vDoc;
  ASSERT_TRUE(ReadValue(h, u"AdminDocDefaults", vDoc));
  EXPECT_FALSE(HasValue(h, u"AdminDevDefaults"));
  AttributeBytesRawList oRead;
  PersistentAttributes(ByteBuffer(vDoc.data(), DWORD(vDoc.size())), true, nullptr)
      .GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oRead);
  EXPECT_FALSE(oRead.IsEmpty());
}

// The map is a row of four-byte numbers, low byte first. A queue without one gets 100 and 0. A
// stored map that starts with 7 is not of format 100, so it goes back as the 7 alone and the 1
// after it is dropped.
TEST_F(OrdanUiPrinterInitTest, VersionMapStartsAtFormat100AndAnotherFormatIsWrittenBackAlone) {
  const HANDLE h = AddPrinter(u"Ordan Packs", "");
  ASSERT_NE(h, nullptr);
  Printer oPrinter(h);
  ProductData oProduct;
  auto Layout = [&]() {
    std::vector<BYTE> vStored;
    EXPECT_TRUE(ReadValue(h, u"XDCPVersionData", vStored));
    ByteBuffer bufLayout;
    CabCompressedBuffer::UncompressBuffer(ByteBuffer(vStored.data(), DWORD(vStored.size())), bufLayout);
    return std::vector<BYTE>(bufLayout.begin(), bufLayout.end());
  };
  ASSERT_TRUE(DCPUpdateHandler::UpdateVersionMapping(oPrinter, oProduct, nullptr));
  EXPECT_EQ(Layout(), (std::vector<BYTE>{100, 0, 0, 0, 0, 0, 0, 0}));
  ByteBuffer bufOther;
  const BYTE kabOther[] = {7, 0, 0, 0, 1, 0, 0, 0};
  CabCompressedBuffer::CompressBuffer(kabOther, sizeof(kabOther), bufOther, -1);
  ASSERT_TRUE(
      oPrinter.SetPrinterData(u"XDCPVersionData", REG_BINARY, bufOther.data(), DWORD(bufOther.size())));
  ASSERT_TRUE(DCPUpdateHandler::UpdateVersionMapping(oPrinter, oProduct, nullptr));
  EXPECT_EQ(Layout(), (std::vector<BYTE>{7, 0, 0, 0}));
  // A signalled stop event writes nothing.
  const HANDLE hStop = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  EXPECT_FALSE(DCPUpdateHandler::UpdateVersionMapping(oPrinter, oProduct, hStop));
  CloseHandle(hStop);
}

// DCP_Updates_Present is the request and its number the manner: 3 updates silently, 1 shows the
// activity indicator once. The value is gone afterwards in both cases. The indicator's count runs
// for the whole process, so only the difference across the call is compared.
TEST_F(OrdanUiPrinterInitTest, PackUpdateShowsTheIndicatorUnlessSilentAndClearsTheRequest) {
  for (const DWORD kdwMode : {DWORD(3), DWORD(1)}) {
    SCOPED_TRACE(kdwMode);
    const HANDLE h = AddPrinter(u"Ordan Update " + std::u16string(1, char16_t(u'0' + kdwMode)), "");
    ASSERT_NE(h, nullptr);
    Printer oPrinter(h);
    DWORD dwMode = kdwMode;
    ASSERT_TRUE(oPrinter.SetPrinterData(u"DCP_Updates_Present", REG_DWORD, &dwMode, sizeof(dwMode)));
    const LONG klStartsBefore = CActivityIndicator::GetActivitiesStartedInProcess();
    OrdanUI* poUi = new OrdanUI();
    poUi->CheckForAndUpdateQueuesForDCPUpdates(h);
    poUi->Release();
    EXPECT_EQ(CActivityIndicator::GetActivitiesStartedInProcess() - klStartsBefore, kdwMode == 3 ? 0 : 1);
    EXPECT_FALSE(HasValue(h, u"DCP_Updates_Present"));
  }
}
