#include <gtest/gtest.h>

#include <string>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "Hash32.h"
#include "Identity.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "Spooler.h"
#include "TestText.h"
#include "UiTypes.h"

namespace {

using ordantest::Str;

size_t FailedChecksContaining(const std::u16string& text) {
  size_t n = 0;
  for (const auto& rec : GetDebugMessageManager().GetRecordedLines())
    if (Str(rec.csLine).find(text) != std::u16string::npos) ++n;
  return n;
}

class PrinterNamesTest : public dbgtest::FreshRootTest {
 protected:
  void SetUp() override {
    dbgtest::FreshRootTest::SetUp();
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  void TearDown() override {
    plat::SetProcessKind(plat::ProcessKind::Application);
    dbgtest::FreshRootTest::TearDown();
  }

  // A printer of the spooler with a published UNC name.
  HANDLE AddHiddenPrinter(const std::u16string& name, const std::u16string& uncName) {
    PRINTER_INFO_2W info{};
    std::u16string n = name;
    info.pPrinterName = n.data();
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(h, nullptr);
    if (!uncName.empty()) {
      EXPECT_EQ(SetPrinterDataExW(h, u"DsSpooler", u"UNCName", 1, (LPBYTE)uncName.c_str(),
                                  DWORD((uncName.size() + 1) * 2)),
                0u);
    }
    return h;
  }
};

}  // namespace

// The printer name conversions: each row is a name, its registry key name and
// its file name.
TEST_F(PrinterNamesTest, PrinterNamesBecomeKeyAndFileNames) {
  const struct {
    std::u16string name;
    std::u16string key;
  } cases[] = {
      {u"\\\\server\\Printer 1", u"``server`Printer 1"},
      {u"Office,LocalsplOnly", u"Office"},
      {u"Laser: A/B?", u"Laser&CN& A,B&QM&"},
      {u"A*B\"C<D>E|F", u"A&AS&B&DQ&C&LT&D&GT&E&PI&F"},
      {u"Color Printer.", u"Color Printer&DT&"},
      {u"Queue ", u"Queue&SP&"},
      {u"Queue  ", u"Queue &SP&"},
      {u"Queue. ", u"Queue.&SP&"},
      {u"Plain", u"Plain"},
      {u"a/b,c/d", u"a,b"},
      {u"A&B", u"A&B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    EXPECT_EQ(Str(OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(c.name.c_str()), nullptr)), c.key);
    // The file name is the key name made file-name compatible.
    CXString csExpectedFile(c.key.c_str());
    OrdanUtilities::MakeStringCompatibleWithFilenameCompatible(csExpectedFile);
    EXPECT_EQ(Str(OrdanUtilities::ConvertPrinterNameToFilenameCompatible(CXString(c.name.c_str()), nullptr)),
              Str(csExpectedFile));
  }
  EXPECT_EQ(FailedChecksContaining(u"Failure!"), 0u);
}

TEST_F(PrinterNamesTest, EmptyNameIsReportedAndStaysEmpty) {
  EXPECT_TRUE(OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(), nullptr).IsEmpty());
  EXPECT_EQ(FailedChecksContaining(u"Printer name is unexpectedly blank"), 1u);
}

TEST_F(PrinterNamesTest, HiddenGuidPrintersAreNamedByTheirUncName) {
  const struct {
    std::u16string unc;
    std::u16string key;
    const char16_t* report;
  } cases[] = {
      {u"\\\\srv.a.b\\Q1", u"``srv`Q1", nullptr},
      {u"\\\\srv\\Q.1", u"``srv`Q.1", nullptr},
      {u"srv.a.b", u"srv.a.b", u"is not in the expected format"},
      {u"", u"{guid-3}``CSR&PI&printer", u"failed getting the UNCName"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(i);
    const std::u16string name = u"{guid-" + std::u16string(1, char16_t(u'0' + i++)) + u"}\\\\CSR|printer";
    HANDLE h = AddHiddenPrinter(name, c.unc);
    GetDebugMessageManager().ClearRecordedLines();
    const std::u16string got =
        Str(OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(name.c_str()), h));
    EXPECT_EQ(got, c.key);
    if (c.report != nullptr) {
      EXPECT_GE(FailedChecksContaining(c.report), 1u);
    }
    ClosePrinter(h);
  }
  // Without a handle the name is used unchanged after a report.
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_EQ(Str(OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(u"{g}\\\\CSR|p"), nullptr)),
            u"{g}``CSR&PI&p");
  EXPECT_EQ(FailedChecksContaining(u"Invalid printer handle"), 1u);
}

TEST_F(PrinterNamesTest, PortNames) {
  const std::u16string longIpp = u"http://host.example.com:631/printers/queue.printer";
  const std::u16string cut = u"http://host.example.com:631/ipp/queue.printer";
  const struct {
    std::u16string port;
    std::u16string expected;
  } cases[] = {
      {u"LPT1:", u"LPT1:"},
      {u"IP_10.0.0.1,extra", u"IP_10.0.0.1"},
      {u"short.printer", u"short.printer"},
      {longIpp,
       u"IPP_" + Str(OrdanUtilities::formatString(u"%x", Hash32::GetHash32(CXString(longIpp.c_str()))))},
      {cut + u",more",
       u"IPP_" + Str(OrdanUtilities::formatString(u"%x", Hash32::GetHash32(CXString(cut.c_str()))))},
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.port.begin(), c.port.end()));
    CXString csExpected(c.expected.c_str());
    OrdanUtilities::MakeStringCompatibleWithFilenameCompatible(csExpected);
    EXPECT_EQ(
        Str(OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles(CXString(c.port.c_str()), true)),
        Str(csExpected));
  }
}

TEST_F(PrinterNamesTest, FixedKeyNamesAndResolutions) {
  EXPECT_EQ(Str(OrdanUtilities::GetPrinterPortsKey()), u"PrinterPorts");
  EXPECT_EQ(Str(OrdanUtilities::GetZevOzeKey()), u"Fax");
  EXPECT_EQ(Str(OrdanUtilities::GetZevOzePreferencesKey()), u"FaxPreferences");
  const struct {
    int value;
    LONG cx, cy;
  } cases[] = {{5020, 200, 200},   {5021, 300, 300},  {5022, 400, 400},   {5023, 600, 600},
               {5024, 600, 600},   {5025, 1200, 600}, {5026, 1200, 1200}, {5027, 1800, 1800},
               {5028, 2400, 2400}, {5029, 400, 200},  {0, 600, 600},      {7777, 600, 600}};
  for (const auto& c : cases) {
    const SIZE s = OrdanUtilities::ConvertResolutionToDPI(c.value);
    EXPECT_EQ(s.cx, c.cx) << c.value;
    EXPECT_EQ(s.cy, c.cy) << c.value;
  }
}

TEST_F(PrinterNamesTest, HiveFollowsTheCallingContext) {
  const plat::Identity client = plat::Identity::Account(u"client", false);
  const struct {
    plat::ProcessKind kind;
    bool impersonating;
    _HKEYREGISTRY_ hive;
  } cases[] = {
      {plat::ProcessKind::Application, false, Hkey_Current_User},
      {plat::ProcessKind::Application, true, Hkey_Current_User},
      {plat::ProcessKind::SplWow64, false, Hkey_Current_User},
      {plat::ProcessKind::FilterPipeline, false, Hkey_Current_User},
      {plat::ProcessKind::Spooler, false, Hkey_Local_Machine},
      {plat::ProcessKind::Spooler, true, Hkey_Current_User},
      {plat::ProcessKind::PrintIsolationHost, false, Hkey_Local_Machine},
      {plat::ProcessKind::PrintIsolationHost, true, Hkey_Current_User},
  };
  for (const auto& c : cases) {
    plat::SetProcessKind(c.kind);
    if (c.impersonating) {
      plat::Identity::ThreadScope scope(client);
      EXPECT_EQ(OrdanUtilities::GetRegistryHiveByContext(), c.hive);
    } else {
      EXPECT_EQ(OrdanUtilities::GetRegistryHiveByContext(), c.hive);
    }
  }
}
