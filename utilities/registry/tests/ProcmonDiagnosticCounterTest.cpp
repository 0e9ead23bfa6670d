#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "Hash32.h"
#include "OrdanUtilities.h"
#include "PlatformRoot.h"
#include "ProcmonDiagnosticCounter.h"
#include "Registry.h"
#include "RegistryMonitor.h"
#include "ScratchFolder.h"
#include "Spooler.h"
#include "TestText.h"

namespace {

using PDC = ProcmonDiagnosticCounter;

// What a registry-activity monitor shows: the value queries made.
class QueryLog {
 public:
  QueryLog() { platreg::SetRegistryQueryWatcher(&QueryLog::Watch, this); }
  ~QueryLog() { platreg::SetRegistryQueryWatcher(nullptr, nullptr); }
  // The value names queried below the counters' key, in order.
  std::vector<std::u16string> Take() {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::u16string> out;
    out.swap(m_names);
    return out;
  }

 private:
  static void Watch(void* context, const platreg::RegistryQueryRecord& record) {
    auto* self = static_cast<QueryLog*>(context);
    if (record.hive != u"HKLM" || record.keyPath != u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage")
      return;
    std::lock_guard<std::mutex> lock(self->m_lock);
    self->m_names.push_back(record.valueName);
  }
  std::mutex m_lock;
  std::vector<std::u16string> m_names;
};

void SeedSwitch(const char16_t* name, bool on) {
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\OrdanPrintDiag", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  const BYTE b = on ? 1 : 0;
  ASSERT_EQ(RegSetValueExW(h, name, 0, REG_BINARY, &b, 1), ERROR_SUCCESS);
  RegCloseKey(h);
}

using ordantest::Str;

class ProcmonDiagnosticCounterTest : public dbgtest::FreshRootTest {
 protected:
  void SetUp() override {
    dbgtest::FreshRootTest::SetUp();
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  size_t Reports(const std::u16string& text) {
    size_t n = 0;
    for (const auto& rec : GetDebugMessageManager().GetRecordedLines())
      if (Str(rec.csLine).find(text) != std::u16string::npos) ++n;
    return n;
  }
};

}  // namespace

TEST_F(ProcmonDiagnosticCounterTest, CountsAreVisibleInTheRegistry) {
  QueryLog log;
  PDC counter;
  const CXString printer(u"Office Laser");
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_DEVICECAPS, 1000), 1u);
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_DEVICECAPS, 1000), 2u);
  // The first count of a printer is 1 whatever counter it is.
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(CXString(u"Other"), PDC::PDC_JobRAW, 1000), 1u);
  EXPECT_EQ(
      counter.IncrementDeviceCapabilitiesProcmonDiagnosticCounter(printer, PDC::PDC_DEVICECAPS, 2, 1000), 1u);
  EXPECT_EQ(
      counter.IncrementDeviceCapabilitiesProcmonDiagnosticCounter(printer, PDC::PDC_DEVCAPSVAL, 0x4242, 1000),
      1u);
  EXPECT_EQ(counter.IncrementDeviceCapabilitiesDatamodelProcmonDiagnosticCounter(printer, 2, 1000), 1u);
  const std::vector<std::u16string> expected = {
      u"ProcmonDiagnosticCounter\\DEVICECAPS=1",  u"ProcmonDiagnosticCounter\\DEVICECAPS=2",
      u"ProcmonDiagnosticCounter\\JobRAW=1",      u"ProcmonDiagnosticCounter\\DEVICECAPS=3",
      u"ProcmonDiagnosticCounter\\DC_PAPERS=1",   u"ProcmonDiagnosticCounter\\DEVCAPSVAL=1",
      u"ProcmonDiagnosticCounter\\UNSUPPORTED=1", u"ProcmonDiagnosticCounter\\DEVCAPSDM_DC_PAPERS=1",
  };
  EXPECT_EQ(log.Take(), expected);
}

TEST_F(ProcmonDiagnosticCounterTest, LimitsSwitchesAndInvalidCounters) {
  QueryLog log;
  {
    PDC counter;
    const CXString printer(u"P");
    EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_TIMER, 1), 1u);  // a new entry
    EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_TIMER, 1), 0u);
    EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_TIMER, 1), 0u);
    for (int i = 0; i < 998; ++i) counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_DCCH, 1000);
    EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_DCCH, 1000), 999u);
    EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_DCCH, 1000), 0u);
    log.Take();
    GetDebugMessageManager().ClearRecordedLines();
    for (const auto bad : {PDC::FIRSTITEM, PDC::LASTITEM}) {
      EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, bad, 1000), 0u);
      EXPECT_EQ(counter.IncrementDeviceCapabilitiesProcmonDiagnosticCounter(printer, bad, 2, 1000), 0u);
      EXPECT_EQ(std::u16string(PDC::ProcmonDiagnosticCounterEnumToString(bad)), u"INVALID");
    }
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(Reports(u"Invalid ProcmonDiagnosticCounterEnum"), 6u);
    EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(CXString(), PDC::PDC_TIMER, 1000), 1u);
    EXPECT_EQ(Reports(u"Blank timer names are not allowed"), 1u);
    EXPECT_EQ(log.Take(), std::vector<std::u16string>{u"ProcmonDiagnosticCounter\\TIMER=1"});
  }
  // Counting switched off: nothing counted, nothing queried.
  SeedSwitch(u"Diagnostics", false);
  PDC off;
  EXPECT_FALSE(off.ProcmonDiagnosticEnabled());
  EXPECT_EQ(off.IncrementProcmonDiagnosticCounter(CXString(u"P"), PDC::PDC_TIMER, 1000), 0u);
  CXString message(u"hello");
  EXPECT_FALSE(off.ProcmonDiagnosticMessage(CXString(u"P"), PDC::PDC_TIMER, message, false, 1000));
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(ProcmonDiagnosticCounterTest, BothSwitchesAreReadFromTheirKey) {
  {
    // No key: counting on, messages off.
    PDC counter;
    EXPECT_TRUE(counter.ProcmonDiagnosticEnabled());
    EXPECT_FALSE(counter.ProcmonDiagnosticMessagesEnabled());
  }
  SeedSwitch(u"Rendering", true);
  SeedSwitch(u"Diagnostics", false);
  PDC counter;
  EXPECT_TRUE(counter.ProcmonDiagnosticMessagesEnabled());
  EXPECT_FALSE(counter.ProcmonDiagnosticEnabled());
}

TEST_F(ProcmonDiagnosticCounterTest, MessagesTravelTheSameWay) {
  SeedSwitch(u"Rendering", true);
  QueryLog log;
  PDC counter;
  CXString message(u"page 1");
  EXPECT_TRUE(counter.ProcmonDiagnosticMessage(CXString(u"Q"), PDC::PDC_PAGEDUMP, message, false, 1000));
  EXPECT_TRUE(counter.ProcmonDiagnosticMessage(CXString(u"Q"), PDC::PDC_PAGEDUMP, message, false, 1000));
  EXPECT_TRUE(counter.ProcmonDiagnosticMessage(CXString(u"Q"), PDC::PDC_PAGEDUMP, message, true, 1000));
  const std::vector<std::u16string> names = log.Take();
  ASSERT_EQ(names.size(), 3u);
  const std::u16string head = u"ProcmonDiagnosticCounter\\PageInformation-page 1|Context: User|Time: ";
  const std::u16string counts[] = {u"=1", u"=2", u"=0"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(names[i].rfind(head, 0), 0u);
    EXPECT_EQ(names[i].substr(names[i].size() - 2), counts[i]);
    // "MM/DD/YYYY:hh:mm:ss:mmmm"
    EXPECT_EQ(names[i].size(), head.size() + 24 + 2);
  }
}

TEST_F(ProcmonDiagnosticCounterTest, PrintersNeverShareCounters) {
  // Two names with one 32-bit hash.
  const std::pair<std::u16string, std::u16string> names{u"Printer XCb6mT", u"Printer BIfmvc"};
  ASSERT_NE(names.first, names.second);
  ASSERT_EQ(Hash32::GetHash32(CXString(names.first.c_str())),
            Hash32::GetHash32(CXString(names.second.c_str())));
  PDC counter;
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(CXString(names.first.c_str()), PDC::PDC_TIMER, 1000),
            1u);
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(CXString(names.first.c_str()), PDC::PDC_TIMER, 1000),
            2u);
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(CXString(names.second.c_str()), PDC::PDC_TIMER, 1000),
            1u);
  counter.ClearProcmonCounters(CXString(names.first.c_str()));
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(CXString(names.first.c_str()), PDC::PDC_TIMER, 1000),
            1u);
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(CXString(names.second.c_str()), PDC::PDC_TIMER, 1000),
            2u);
}

TEST_F(ProcmonDiagnosticCounterTest, HandleFormsUseThePrinterName) {
  PRINTER_INFO_2W info{};
  std::u16string name = u"Handle Printer";
  info.pPrinterName = name.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(h, nullptr);
  PDC counter;
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(CXString(name.c_str()), PDC::PDC_TIMER, 1000), 1u);
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(h, PDC::PDC_TIMER, 1000), 2u);
  GetDebugMessageManager().ClearRecordedLines();
  // A handle without a name counts under the empty name, after a report.
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(reinterpret_cast<HANDLE>(0x77), PDC::PDC_TIMER, 1000),
            1u);
  EXPECT_EQ(Reports(u"Blank timer names are not allowed"), 1u);
  ClosePrinter(h);
}

TEST_F(ProcmonDiagnosticCounterTest, NamesAndCapabilityTable) {
  std::set<std::u16string> names;
  for (int i = 1; i <= 77; ++i)
    names.insert(
        PDC::ProcmonDiagnosticCounterEnumToString(static_cast<PDC::_ProcmonDiagnosticCounterEnum>(i)));
  EXPECT_EQ(names.size(), 77u);
  EXPECT_EQ(std::u16string(PDC::ProcmonDiagnosticCounterEnumToString(PDC::PDC_IDMStart)), u"IDMStart");
  EXPECT_EQ(std::u16string(PDC::ProcmonDiagnosticCounterEnumToString(PDC::PDC_STARTDOC)), u"_STARTDOC_");
  EXPECT_EQ(std::u16string(PDC::ProcmonDiagnosticCounterEnumToString(PDC::PDC_PTPC_PT2DmEnd)),
            u"PTPC_PT2DmEnd");
  const struct {
    USHORT cap;
    int counter;
  } caps[] = {{1, 45},      {2, 27},      {3, 29},      {4, 51},      {5, 50},      {6, 32},
              {7, 49},      {12, 33},     {13, 44},     {14, 42},     {16, 28},     {18, 48},
              {22, 46},     {26, 53},     {27, 55},     {28, 52},     {29, 41},     {30, 59},
              {31, 54},     {32, 47},     {34, 38},     {35, 37},     {0xFFEA, 39}, {0xFFED, 58},
              {0xFFF5, 31}, {0xFFF6, 34}, {0xFFF7, 43}, {0xFFF8, 40}, {0xFFF9, 30}, {0xFFFA, 57},
              {0xFFFB, 36}, {0xFFFC, 35}, {0xFFFD, 56}, {8, 61},      {0xFFFF, 61}};
  for (const auto& c : caps) EXPECT_EQ(int(PDC::ConvertCapability(c.cap)), c.counter) << c.cap;
  EXPECT_EQ(Str(PDC::GetOutputKeyPath()), u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage");
}

TEST_F(ProcmonDiagnosticCounterTest, TheOutputKeyIsMadeAgainWhenDeletedAndFollowsTheStateRoot) {
  const std::u16string path = Str(PDC::GetOutputKeyPath());
  auto exists = [&path] {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
  };
  QueryLog log;
  PDC counter;
  const CXString printer(u"P");
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_TIMER, 1000), 1u);
  ASSERT_TRUE(exists());
  // Deleted between two counts: the next count makes it again and is seen.
  ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str()), ERROR_SUCCESS);
  ASSERT_FALSE(exists());
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_TIMER, 1000), 2u);
  EXPECT_TRUE(exists());
  std::vector<std::u16string> names = log.Take();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), u"ProcmonDiagnosticCounter\\TIMER=1");
  EXPECT_EQ(names.back(), u"ProcmonDiagnosticCounter\\TIMER=2");
  // Another state root: the count goes to that root's machine hive.
  std::string strDirTemplate = ordantest::TempTemplate("procmon-root-XXXXXX");
  char* dir = strDirTemplate.data();
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string previous = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set(dir);
  EXPECT_FALSE(exists());
  EXPECT_EQ(counter.IncrementProcmonDiagnosticCounter(printer, PDC::PDC_TIMER, 1000), 3u);
  EXPECT_TRUE(exists());
  EXPECT_EQ(log.Take(), std::vector<std::u16string>{u"ProcmonDiagnosticCounter\\TIMER=3"});
  plat::PlatformRoot::Set(previous);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
