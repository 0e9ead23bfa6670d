// The library's statics: the order in which the loader builds them, their
// states right after load, and their teardown at unload.
//
// The build order is read from the loaded library itself: the loader runs
// the constructors listed in its init array front to back, and the compiler
// names each constructor after its order number (and, with GCC, its source
// file). Each object registers its destructor when it has been built, so
// unload runs the destructors in the reverse order; the unload tests below
// watch that happen in child processes.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "ScratchFolder.h"
#include <link.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Application.h"
#include "CXString.h"
#include "CabBufferAsFile.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "FixedBlockSizeMemoryPool.h"
#include "GlobalSmartPtr.h"
#include "HKeyRegistry.h"
#include "LowRightsStorage.h"
#include "OperatingSystem.h"
#include "OrdanPortMonitor.h"
#include "OrdanPortMonitorHandler.h"
#include "OrdanUtilities.h"
#include "PlatformGlobalMemory.h"
#include "PlatformRoot.h"
#include "ProcessAdministrator.h"
#include "Spooler.h"
#include "TestAutomationSupport.h"
#include "TestText.h"

extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// The loaded library's image: its init array and symbol table.
// ---------------------------------------------------------------------------

struct LoadedImage {
  std::string strPath;
  uintptr_t uBase = 0;
  uintptr_t uInitArray = 0;  // address in the file's terms
  size_t cInitArrayEntries = 0;
  std::map<uintptr_t, std::string> mapFunctions;  // file address -> name
  std::map<std::string, uintptr_t> mapSymbols;    // name -> file address
};

// The library's file, read-only.
class MappedFile {
 public:
  explicit MappedFile(const std::string& krstrPath) {
    const int fd = open(krstrPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat oStat {};
    if (fd >= 0 && fstat(fd, &oStat) == 0 && oStat.st_size > 0) {
      void* pv = mmap(nullptr, size_t(oStat.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (pv != MAP_FAILED) {
        m_pchData = static_cast<const char*>(pv);
        m_cb = size_t(oStat.st_size);
      }
    }
    if (fd >= 0) close(fd);
  }
  ~MappedFile() {
    if (m_pchData != nullptr) munmap(const_cast<char*>(m_pchData), m_cb);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  const char* data() const { return m_pchData; }
  size_t size() const { return m_cb; }

 private:
  const char* m_pchData = nullptr;
  size_t m_cb = 0;
};

struct FindBase {
  std::string strPath;
  uintptr_t uBase = 0;
};

int OnLoadedObject(dl_phdr_info* pInfo, size_t, void* pvData) {
  FindBase* pFind = static_cast<FindBase*>(pvData);
  if (pInfo->dlpi_name != nullptr && pFind->strPath == pInfo->dlpi_name) {
    pFind->uBase = pInfo->dlpi_addr;
    return 1;
  }
  return 0;
}

bool ReadLoadedToolbase(LoadedImage& rImage) {
  Dl_info oInfo{};
  if (dladdr(reinterpret_cast<void*>(&TestAutomationSupport::IsTestAutomationEnabledWhenClosingUi), &oInfo) == 0 ||
      oInfo.dli_fname == nullptr)
    return false;
  FindBase oFind;
  oFind.strPath = oInfo.dli_fname;
  if (dl_iterate_phdr(&OnLoadedObject, &oFind) == 0) return false;
  rImage.strPath = oFind.strPath;
  rImage.uBase = oFind.uBase;

  const MappedFile bytes(rImage.strPath);
  if (bytes.size() < sizeof(Elf64_Ehdr)) return false;
  Elf64_Ehdr oHeader;
  std::memcpy(&oHeader, bytes.data(), sizeof(oHeader));
  if (std::memcmp(oHeader.e_ident, ELFMAG, SELFMAG) != 0 || oHeader.e_ident[EI_CLASS] != ELFCLASS64) return false;
  auto Section = [&](size_t i) {
    Elf64_Shdr oSection;
    std::memcpy(&oSection, bytes.data() + oHeader.e_shoff + i * sizeof(Elf64_Shdr), sizeof(oSection));
    return oSection;
  };
  const Elf64_Shdr oNames = Section(oHeader.e_shstrndx);
  for (size_t i = 0; i < oHeader.e_shnum; ++i) {
    const Elf64_Shdr oSection = Section(i);
    const std::string strName = bytes.data() + oNames.sh_offset + oSection.sh_name;
    if (strName == ".init_array") {
      rImage.uInitArray = oSection.sh_addr;
      rImage.cInitArrayEntries = oSection.sh_size / sizeof(void*);
    }
    if (oSection.sh_type != SHT_SYMTAB) continue;
    const Elf64_Shdr oStrings = Section(oSection.sh_link);
    for (size_t j = 0; j < oSection.sh_size / sizeof(Elf64_Sym); ++j) {
      Elf64_Sym oSymbol;
      std::memcpy(&oSymbol, bytes.data() + oSection.sh_offset + j * sizeof(Elf64_Sym), sizeof(oSymbol));
      if (oSymbol.st_value == 0 || oSymbol.st_name == 0) continue;
      const std::string strSymbol = bytes.data() + oStrings.sh_offset + oSymbol.st_name;
      rImage.mapSymbols.emplace(strSymbol, oSymbol.st_value);
      if (ELF64_ST_TYPE(oSymbol.st_info) == STT_FUNC) rImage.mapFunctions.emplace(oSymbol.st_value, strSymbol);
    }
  }
  return rImage.uInitArray != 0 && !rImage.mapFunctions.empty();
}

// One ordered constructor of the init array: its order number and, where the
// compiler names it, its source file.
struct OrderedConstructor {
  int iOrder;
  std::string strFile;
};

// A constructor of the loaded library, with the sources of its batch file.
struct BuiltConstructor : OrderedConstructor {
  std::vector<std::string> vBatchFiles;
};

// A library compiled in batches names its constructors after the batch file
// (build/utilities/unity/toolbase_<n>.cpp beside build/bin/); the sources it
// includes stand in for it. Empty for a name that is no batch file.
std::vector<std::string> SourcesOfBatch(const std::string& krstrLibrary, const std::string& krstrName) {
  std::ifstream oBatch(std::filesystem::path(krstrLibrary).parent_path().parent_path() / "utilities" / "unity" /
                       krstrName);
  std::vector<std::string> vFiles;
  for (std::string strLine; std::getline(oBatch, strLine);) {  // #include "../../../dir/Name.cpp"
    const size_t iSlash = strLine.find_last_of('/');
    const size_t iQuote = strLine.find_last_of('"');
    if (strLine.rfind("#include", 0) == 0 && iSlash != std::string::npos && iQuote > iSlash)
      vFiles.push_back(strLine.substr(iSlash + 1, iQuote - iSlash - 1));
  }
  return vFiles;
}

bool IsBuiltIn(const BuiltConstructor& kroBuilt, const std::string& krstrFile) {
  if (kroBuilt.strFile.empty() || kroBuilt.strFile == krstrFile) return true;
  for (const std::string& krstr : kroBuilt.vBatchFiles)
    if (krstr == krstrFile) return true;
  return false;
}

// GCC: "_GLOBAL__sub_I.01240_File.cpp"; Clang: "_GLOBAL__I_001240".
bool ParseConstructorName(const std::string& krstrName, OrderedConstructor& rEntry) {
  static const std::string kGcc = "_GLOBAL__sub_I.", kClang = "_GLOBAL__I_";
  if (krstrName.compare(0, kGcc.size(), kGcc) == 0 && krstrName.size() > kGcc.size() + 6 &&
      krstrName[kGcc.size() + 5] == '_') {
    rEntry.iOrder = std::stoi(krstrName.substr(kGcc.size(), 5));
    rEntry.strFile = krstrName.substr(kGcc.size() + 6);
    return true;
  }
  if (krstrName.compare(0, kClang.size(), kClang) == 0 && krstrName.size() == kClang.size() + 6) {
    rEntry.iOrder = std::stoi(krstrName.substr(kClang.size()));
    rEntry.strFile.clear();
    return true;
  }
  return false;
}

// The library's ordered constructors in the order in which the loader runs them.
std::vector<BuiltConstructor> OrderedConstructorsOfLoadedToolbase() {
  LoadedImage oImage;
  if (!ReadLoadedToolbase(oImage)) return {};
  std::vector<BuiltConstructor> vEntries;
  const auto* pEntries = reinterpret_cast<const uintptr_t*>(oImage.uBase + oImage.uInitArray);
  for (size_t i = 0; i < oImage.cInitArrayEntries; ++i) {
    const auto it = oImage.mapFunctions.find(pEntries[i] - oImage.uBase);
    BuiltConstructor oEntry{};
    if (it != oImage.mapFunctions.end() && ParseConstructorName(it->second, oEntry)) {
      oEntry.vBatchFiles = SourcesOfBatch(oImage.strPath, oEntry.strFile);
      vEntries.push_back(oEntry);
    }
  }
  return vEntries;
}

// ---------------------------------------------------------------------------
// Child processes.
// ---------------------------------------------------------------------------

// Runs fnChild in a forked child and returns its exit status (-1 when it
// did not exit normally).
template <typename Fn>
int RunInChild(Fn fnChild) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) fnChild();  // ends the child itself
  if (pid < 0) return -1;
  int iStatus = 0;
  if (waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus)) return -1;
  return WEXITSTATUS(iStatus);
}

using ordantest::Str;


class LibraryStaticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strOldRoot = plat::PlatformRoot::Get();
    std::string strDirTemplate = ordantest::TempTemplate("library-statics-XXXXXX");
    char* szDir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(szDir), nullptr);
    m_root = szDir;
    plat::PlatformRoot::Set(m_root.string());
  }
  void TearDown() override {
    plat::PlatformRoot::Set(m_strOldRoot);
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  // Runs this program again for the fresh-process test of that mode, with
  // this test's platform root (and as an administrator when asked); its exit
  // status, or -1.
  int RunFreshProcess(const std::string& krstrMode, bool fAdministrator = false) {
    std::vector<std::string> vEnvironment = {"ORDAN_LIBRARY_STATICS_FRESH=" + krstrMode,
                                             "ORDAN_PLATFORM_ROOT=" + m_root.string()};
    if (fAdministrator) vEnvironment.emplace_back(ordantest::kAdministratorEnvironment);
    for (char** ppsz = environ; *ppsz != nullptr; ++ppsz)
      if (std::strncmp(*ppsz, "ORDAN_PLATFORM_ROOT=", 20) != 0 && std::strncmp(*ppsz, "GTEST_", 6) != 0 &&
          (!fAdministrator || std::strncmp(*ppsz, "ORDAN_ADMINISTRATOR=", 20) != 0))
        vEnvironment.emplace_back(*ppsz);
    std::vector<char*> vEnv;
    for (std::string& str : vEnvironment) vEnv.push_back(str.data());
    vEnv.push_back(nullptr);
    std::string strProgram = std::filesystem::read_symlink("/proc/self/exe").string();
    // Only the test of that mode: a skipped one would mark this test skipped.
    std::string strFilter = std::string("--gtest_filter=LibraryStaticsFreshProcessTest.") +
                            (krstrMode == "states" ? "StatesRightAfterLoad" : "ReadsTheAutomationSwitchThenUnloads");
    char* apszArgs[] = {strProgram.data(), strFilter.data(), nullptr};
    fflush(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, strProgram.c_str(), nullptr, nullptr, apszArgs, vEnv.data()) != 0) return -1;
    int iStatus = 0;
    if (waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus)) return -1;
    return WEXITSTATUS(iStatus);
  }

  std::filesystem::path m_root;
  std::string m_strOldRoot;
};

bool IsFreshProcessFor(const char* pszMode) {
  const char* pszValue = getenv("ORDAN_LIBRARY_STATICS_FRESH");
  return pszValue != nullptr && std::strcmp(pszValue, pszMode) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Load order.
// ---------------------------------------------------------------------------

TEST(LibraryStaticsOrderTest, LoaderBuildsTheOrderedStaticsInTheirFixedOrder) {
  const std::vector<BuiltConstructor> vBuilt = OrderedConstructorsOfLoadedToolbase();
  ASSERT_FALSE(vBuilt.empty()) << "no ordered constructor found in the loaded library";

  // Every ordered constructor runs before any with a higher order number.
  for (size_t i = 1; i < vBuilt.size(); ++i)
    EXPECT_LE(vBuilt[i - 1].iOrder, vBuilt[i].iOrder) << vBuilt[i - 1].strFile << " before " << vBuilt[i].strFile;

  // The source files of the library's statics, in the order in which they
  // are built (several numbers in one file where its statics are apart).
  const OrderedConstructor kaExpected[] = {
      {1010, "Application.cpp"},
      {1020, "OperatingSystem.cpp"},
      {1030, "PrintDriver.cpp"},
      {1040, "Printer.cpp"},
      {1050, "ProductData.cpp"},
      {1060, "UtcTime.cpp"},
      {1070, "PersistentAttributes.cpp"},
      {1090, "CabCompressedBuffer.cpp"},
      {1100, "CabFileObjectManager.cpp"},
      {1110, "ConstraintExecutionContextBase.cpp"},
      {1120, "ExecutionContextBase.cpp"},
      {1130, "PerformanceEvents.cpp"},
      {1141, "AccountIDSourceManager.cpp"},
      {1142, "CommonConfigurationDataManager.cpp"},
      {1143, "CustomMediaTypesSourceManager.cpp"},
      {1144, "DefaultsConfigurationManager.cpp"},
      {1153, "Number.cpp"},
      {1180, "TestAutomationSupport.cpp"},
      {1200, "MemoryPoolManager.cpp"},
      {1210, "UtilitiesDllPerThreadStorage.cpp"},
      {1220, "DebugMessageManager.cpp"},
      {1240, "OrdanPortMonitor.cpp"},
      {1241, "LowRightsStorage.cpp"},
      {1242, "OrdanPortMonitor.cpp"},
      {1243, "ProcmonDiagnosticCounter.cpp"},
      {1244, "OrdanUtilitiesDiagnostics.cpp"},
      {1245, "User.cpp"},
      {1246, "OrdanUtilitiesEnvironment.cpp"},
      {1250, "OrdanUtilitiesLogon.cpp"},
      {1261, "XMLConfigFileManager.cpp"},
      {1262, "XMLConfigFileParser.cpp"},
      {60000, "dllentry.cpp"},
  };
  size_t iPosition = 0;
  for (const OrderedConstructor& krExpected : kaExpected) {
    bool fFound = false;
    for (size_t i = iPosition; i < vBuilt.size() && !fFound; ++i) {
      // Clang's names carry the number only.
      if (vBuilt[i].iOrder == krExpected.iOrder && IsBuiltIn(vBuilt[i], krExpected.strFile)) {
        fFound = true;
        iPosition = i + 1;
      }
    }
    EXPECT_TRUE(fFound) << krExpected.strFile << " (" << krExpected.iOrder << ") missing or out of order";
  }
}

// ---------------------------------------------------------------------------
// States right after load, in a process of their own.
// ---------------------------------------------------------------------------

// Runs only in the fresh process that the next test starts.
TEST(LibraryStaticsFreshProcessTest, StatesRightAfterLoad) {
  if (!IsFreshProcessFor("states")) GTEST_SKIP() << "runs in a fresh process only";

  // Status variables initialised at load read their value without an exception.
  EXPECT_EQ(LowRightsStorage::m_eRegistryStatusCheck.Get(), LowRightsStorage::SCE_UNKNOWN);
  EXPECT_EQ(LowRightsStorage::m_eDiskStatusCheck.Get(), LowRightsStorage::SCE_UNKNOWN);
  EXPECT_EQ(OrdanPortMonitor::m_goOrdanPortMonitorStatus.Get(), OrdanPortMonitor::PortMonitor_NoStatus);
  // The others raise until they are first set.
  EXPECT_THROW(LowRightsStorage::m_fPhase1Competed.Get(), ExceptionAccessPriorToInitialization);
  EXPECT_THROW(OrdanPortMonitor::m_goOrdanPortMonitorInstallationAllowed.Get(), ExceptionAccessPriorToInitialization);
  EXPECT_THROW(OrdanPortMonitor::m_goOrdanPortMonitorDisabled.Get(), ExceptionAccessPriorToInitialization);
  EXPECT_THROW(OrdanPortMonitor::goVirtualizedRegistry.Get(), ExceptionAccessPriorToInitialization);
  EXPECT_THROW(OrdanPortMonitor::m_sPortMonitorName.GetAsString(), ExceptionAccessPriorToInitialization);
  EXPECT_EQ(OrdanPortMonitor::m_gohXCV.Get(), nullptr);
  LowRightsStorage::m_fPhase1Competed.Set(true);
  EXPECT_TRUE(LowRightsStorage::m_fPhase1Competed.Get());

  EXPECT_TRUE(Application::GetAppSesssionIdForTelemetry().IsEmpty());
  EXPECT_TRUE(OperatingSystem::m_csDLLPath.IsEmpty());
  EXPECT_EQ(OperatingSystem::m_b64bitOS, OperatingSystem::TRI_VALUE_UNKNOWN);
  EXPECT_EQ(OperatingSystem::m_eOS, OperatingSystem::OS_UNKNOWN);
  EXPECT_FALSE(OperatingSystem::m_bInProtectedModeProcess);
  EXPECT_FALSE(TestAutomationSupport::IsTestAutomationEnabledWhenClosingUi());
}

// Reads the automation switch, then leaves through the library's unload.
TEST(LibraryStaticsFreshProcessTest, ReadsTheAutomationSwitchThenUnloads) {
  if (!IsFreshProcessFor("automation")) GTEST_SKIP() << "runs in a fresh process only";
  const bool fOn = TestAutomationSupport::IsTestAutomationEnabledWhenInitializingDriver();
  EXPECT_EQ(fOn, TestAutomationSupport::IsTestAutomationEnabledWhenClosingUi());
}

TEST_F(LibraryStaticsTest, StatesRightAfterLoadHoldInAFreshProcess) {
  EXPECT_EQ(RunFreshProcess("states"), 0) << "the fresh process's checks failed (see its output above)";
}

// ---------------------------------------------------------------------------
// Objects in use.
// ---------------------------------------------------------------------------

TEST_F(LibraryStaticsTest, BuffersOpenedOneAfterTheOtherGetConsecutiveHandles) {
  ByteBuffer bufFirst, bufSecond;
  bufFirst.push_back(1);
  bufSecond.push_back(2);
  CabBufferAsFile oFirst(CXString(u"first"), bufFirst);
  CabBufferAsFile oSecond(CXString(u"second"), bufSecond);
  int iError = 0;
  const INT_PTR hFirst = oFirst.OpenCabFile(0, 0, &iError);
  const INT_PTR hSecond = oSecond.OpenCabFile(0, 0, &iError);
  const INT_PTR hThird = oFirst.OpenCabFile(0, 0, &iError);
  ASSERT_NE(hFirst, -1);
  EXPECT_EQ(hSecond, hFirst + 1);
  EXPECT_EQ(hThird, hSecond + 1);
  oFirst.CloseAllFileHandles(&iError);
  oSecond.CloseAllFileHandles(&iError);
}

TEST_F(LibraryStaticsTest, ApplicationSessionIdIsKeptForTheProcess) {
  Application::SetAppSesssionIdForTelemetry();
  const CXString csFirst = Application::GetAppSesssionIdForTelemetry();
  EXPECT_EQ(36, csFirst.GetLength());
  EXPECT_EQ(Str(Application::GetAppSesssionIdForTelemetry()), Str(csFirst));
  Application::SetAppSesssionIdForTelemetry();
  EXPECT_NE(Str(Application::GetAppSesssionIdForTelemetry()), Str(csFirst));
}

TEST_F(LibraryStaticsTest, MonitorNameIsPublishedOnceAndItsMemoryFreed) {
  auto MakeBlock = [](const std::u16string& krstrText) {
    const SIZE_T cb = (krstrText.size() + 1) * sizeof(char16_t);
    HGLOBAL hBlock = GlobalAlloc(GPTR, cb);
    std::memcpy(hBlock, krstrText.c_str(), cb);
    return hBlock;
  };
  HGLOBAL hFirst = MakeBlock(u"Ordan Port Monitor");
  HGLOBAL hSecond = MakeBlock(u"Another Monitor");
  {
    GlobalStatusVariable<GlobalSmartPtr> oName;
    EXPECT_FALSE(oName.IsInitialized());
    EXPECT_THROW(oName.GetAsString(), ExceptionAccessPriorToInitialization);
    EXPECT_TRUE(oName.SetIfNotInitialized(hFirst));
    // A second publisher loses: its block is freed, the first name stays.
    EXPECT_FALSE(oName.SetIfNotInitialized(hSecond));
    EXPECT_EQ(GlobalSize(hSecond), SIZE_T(0));
    EXPECT_EQ(std::u16string(oName.GetAsString()), u"Ordan Port Monitor");
    EXPECT_NE(GlobalSize(hFirst), SIZE_T(0));
  }
  EXPECT_EQ(GlobalSize(hFirst), SIZE_T(0));  // freed with its holder
}

// ---------------------------------------------------------------------------
// Unload.
// ---------------------------------------------------------------------------

TEST_F(LibraryStaticsTest, TeardownClosesAnOpenPortMonitorChannelExactlyOnce) {
  const ordantest::ProcessAdministrator kAdministrator;  // to add the queue
  PRINTER_INFO_2W oInfo{};
  std::u16string strName = u"Channel Queue", strPort = u"LPT1:", strDriver = u"Ordan Driver";
  oInfo.pPrinterName = strName.data();
  oInfo.pPortName = strPort.data();
  oInfo.pDriverName = strDriver.data();
  HANDLE hAdded = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
  ASSERT_NE(hAdded, nullptr);
  ClosePrinter(hAdded);
  auto Open = [&] {
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterW(strName.data(), &h, nullptr));
    return h;
  };

  HANDLE hFirst = Open();
  HANDLE hSecond = Open();
  {
    OrdanPortMonitorHandler oChannel;
    oChannel.Set(hFirst);
    oChannel.Set(hFirst);  // the same channel again is kept open
    EXPECT_EQ(oChannel.Get(), hFirst);
    oChannel.Set(hSecond);  // replacing closes the first one
    EXPECT_FALSE(ClosePrinter(hFirst));
  }
  EXPECT_FALSE(ClosePrinter(hSecond));  // the teardown closed the second one

  // Nothing to close: the invalid values are never passed on.
  {
    OrdanPortMonitorHandler oChannel;
    oChannel.Set(INVALID_HANDLE_VALUE);
  }
  {
    OrdanPortMonitorHandler oChannel;
  }

  // The process's channel is closed by its teardown.
  HANDLE hProcessChannel = Open();
  const int iStatus = RunInChild([&] {
    OrdanPortMonitor::m_gohXCV.Set(hProcessChannel);
    OrdanPortMonitor::m_gohXCV.~OrdanPortMonitorHandler();
    // Leave without the library's own teardown running a second time.
    _exit(ClosePrinter(hProcessChannel) ? 1 : 0);
  });
  EXPECT_EQ(iStatus, 0);
  EXPECT_TRUE(ClosePrinter(hProcessChannel));  // the child's close was its own
}

TEST_F(LibraryStaticsTest, PoolGrownAfterThePoolManagerWentIsRefused) {
#if defined(ORDAN_PLAIN_POOLS)
  GTEST_SKIP() << "pools are plain new/delete in this build";
#endif
  const int iStatus = RunInChild([] {
    // Tear down the process's pool manager as unload does.
    LoadedImage oImage;
    if (!ReadLoadedToolbase(oImage)) _exit(10);
    const auto itManager = oImage.mapSymbols.find("_ZN12_GLOBAL__N_119goMemoryPoolManagerE");
    auto itDestructor = oImage.mapSymbols.find("_ZN17MemoryPoolManagerD1Ev");
    if (itDestructor == oImage.mapSymbols.end()) itDestructor = oImage.mapSymbols.find("_ZN17MemoryPoolManagerD2Ev");
    if (itManager == oImage.mapSymbols.end() || itDestructor == oImage.mapSymbols.end()) _exit(11);
    auto pfnDestroy = reinterpret_cast<void (*)(void*)>(oImage.uBase + itDestructor->second);
    pfnDestroy(reinterpret_cast<void*>(oImage.uBase + itManager->second));

    GetDebugMessageManager().ClearRecordedLines();
    FixedBlockSizeMemoryPool oPool(u"late pool", 48, 2, true, false);
    void* pBlock = oPool.AllocateFromPool(48);
    const size_t cReports =
        dbgtest::CountRecordedMessages(u"Object is not in a valid state! It's <destroyed>. Ignoring this method call");
    // Leave without running the library's destructors a second time.
    _exit(pBlock == nullptr && cReports == 1 ? 0 : 20);
  });
  EXPECT_EQ(iStatus, 0);
}

TEST_F(LibraryStaticsTest, UnloadRecordsTheClosedDriverUiAfterThePoolManagerWent) {
  // With test automation on, the pool manager's teardown records the time.
  // It needs the automation lock, built before the manager, so it works only
  // while unload destroys in the reverse order of building. The switch and
  // the time are machine-wide settings: test automation runs as an administrator.
  const ordantest::ProcessAdministrator kAdministrator;
  OrdanUtilities::Write32BitValueIntoRegistry(Hkey_Local_Machine_Printer_Driver_V5,
                                              CXString(u"UserPreferenceVerticalFeature"), CXString(u"Automation"), 1,
                                              true);
  EXPECT_EQ(RunFreshProcess("automation", true), 0);
  const CXString csKey(u"UserPreferenceVerticalFeature\\PerformanceData");
  const CXString csValue(u"DriverUIClosedTickCount");
  EXPECT_NE(OrdanUtilities::Get32BitValueFromRegistry(Hkey_Local_Machine_Printer_Driver_V5, csKey, csValue, 0, true),
            0u);

  // With the switch off, an unload records nothing.
  OrdanUtilities::DeleteRegistryValue(Hkey_Local_Machine_Printer_Driver_V5, csKey, csValue, true);
  OrdanUtilities::Write32BitValueIntoRegistry(Hkey_Local_Machine_Printer_Driver_V5,
                                              CXString(u"UserPreferenceVerticalFeature"), CXString(u"Automation"), 0,
                                              true);
  EXPECT_EQ(RunFreshProcess("automation", true), 0);
  EXPECT_EQ(
      OrdanUtilities::Get32BitValueFromRegistry(Hkey_Local_Machine_Printer_Driver_V5, csKey, csValue, 12345, true),
      12345u);
}
