// Delay-loaded bindings: the helper's notifications to the module's hook,
// the binding kept per module and library, failures through the failure
// hook and the delay-load exception, and unloading by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LastError.h"
#include "PlatformBuiltInLibraries.h"
#include "PlatformDelayLoad.h"
#include "PlatformResources.h"
#include "PlatformSystemInfo.h"

namespace {

INT_PTR ProbeOne() { return 1; }
INT_PTR ProbeTwo() { return 2; }

FARPROC ProbeLookup(const char* pszProcName) {
  if (std::strcmp(pszProcName, "ProbeOne") == 0) return &ProbeOne;
  if (std::strcmp(pszProcName, "ProbeTwo") == 0) return &ProbeTwo;
  return nullptr;
}

// What the hooks saw and what they answer; one test at a time.
struct HookScript {
  std::vector<unsigned> vNotifications;
  std::vector<std::string> vDlls;
  HMODULE hLoad = nullptr;        // the answer to dliNotePreLoadLibrary
  HMODULE hFailLoad = nullptr;    // the answer to dliFailLoadLib
  FARPROC pfnStart = nullptr;     // the answer to dliStartProcessing
  FARPROC pfnFailProc = nullptr;  // the answer to dliFailGetProc
};
HookScript* gpScript = nullptr;

FARPROC NotifyHook(unsigned dliNotify, PDelayLoadInfo pdli) {
  gpScript->vNotifications.push_back(dliNotify);
  gpScript->vDlls.push_back(pdli->szDll);
  if (dliNotify == dliStartProcessing) return gpScript->pfnStart;
  if (dliNotify == dliNotePreLoadLibrary) return reinterpret_cast<FARPROC>(gpScript->hLoad);
  return nullptr;
}

FARPROC FailureHook(unsigned dliNotify, PDelayLoadInfo pdli) {
  gpScript->vNotifications.push_back(dliNotify);
  gpScript->vDlls.push_back(pdli->szDll);
  if (dliNotify == dliFailLoadLib) return reinterpret_cast<FARPROC>(gpScript->hFailLoad);
  return gpScript->pfnFailProc;
}

class PlatformDelayLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterBuiltInLibrary(u"dlprobe.dll", &ProbeLookup);
    WCHAR szSystem[MAX_PATH] = {};
    ASSERT_NE(GetSystemDirectoryW(szSystem, MAX_PATH), 0u);
    m_hProbe = LoadLibraryW((std::u16string(szSystem) + u"\\dlprobe.dll").c_str());
    ASSERT_NE(m_hProbe, nullptr);
    gpScript = &m_oScript;
    plat::SetDelayLoadHooks(Module(), &NotifyHook, &FailureHook);
  }
  void TearDown() override {
    plat::SetDelayLoadHooks(Module(), nullptr, nullptr);
    gpScript = nullptr;
  }
  // A module of our own making: only its handle matters.
  HMODULE Module() { return reinterpret_cast<HMODULE>(&m_oScript); }

  HookScript m_oScript;
  HMODULE m_hProbe = nullptr;
};

TEST_F(PlatformDelayLoadTest, FirstBindingLoadsThroughTheHookAndLaterOnesReuseTheLibrary) {
  m_oScript.hLoad = m_hProbe;
  EXPECT_EQ(plat::DelayLoadBinding(Module(), "dlprobe.dll", "ProbeOne"), &ProbeOne);
  EXPECT_EQ(m_oScript.vNotifications,
            (std::vector<unsigned>{dliStartProcessing, dliNotePreLoadLibrary, dliNotePreGetProcAddress,
                                   dliNoteEndProcessing}));
  EXPECT_TRUE(plat::IsDelayLoadedDllBound(Module(), "dlprobe.dll"));
  m_oScript.vNotifications.clear();
  EXPECT_EQ(plat::DelayLoadBinding(Module(), "dlprobe.dll", "ProbeTwo"), &ProbeTwo);
  EXPECT_EQ(m_oScript.vNotifications,
            (std::vector<unsigned>{dliStartProcessing, dliNotePreGetProcAddress, dliNoteEndProcessing}));
  // Another module binds for itself.
  EXPECT_FALSE(plat::IsDelayLoadedDllBound(reinterpret_cast<HMODULE>(&m_hProbe), "dlprobe.dll"));
}

TEST_F(PlatformDelayLoadTest, AnAnswerAtTheStartIsTheFunction) {
  m_oScript.pfnStart = &ProbeTwo;
  EXPECT_EQ(plat::DelayLoadBinding(Module(), "dlprobe.dll", "ProbeOne"), &ProbeTwo);
  EXPECT_EQ(m_oScript.vNotifications, (std::vector<unsigned>{dliStartProcessing}));
  EXPECT_FALSE(plat::IsDelayLoadedDllBound(Module(), "dlprobe.dll"));
}

TEST_F(PlatformDelayLoadTest, FailuresGoToTheFailureHookThenRaiseTheDelayLoadException) {
  struct Case {
    const char* name;
    bool fHookLoads;       // the notification hook loads the library
    bool fFailureLoads;    // the failure hook supplies it
    const char* pszProc;
    bool fFailureSupplies; // the failure hook supplies a function
    DWORD dwCode;          // 0: bound
    std::vector<unsigned> vExpected;
  };
  const Case kCases[] = {
      {"library declined by both hooks", false, false, "ProbeOne", false, 0xC06D007Eu,
       {dliStartProcessing, dliNotePreLoadLibrary, dliFailLoadLib}},
      {"library supplied by the failure hook", false, true, "ProbeOne", false, 0,
       {dliStartProcessing, dliNotePreLoadLibrary, dliFailLoadLib, dliNotePreGetProcAddress, dliNoteEndProcessing}},
      {"missing function", true, false, "Absent", false, 0xC06D007Fu,
       {dliStartProcessing, dliNotePreLoadLibrary, dliNotePreGetProcAddress, dliFailGetProc}},
      {"function supplied by the failure hook", true, false, "Absent", true, 0,
       {dliStartProcessing, dliNotePreLoadLibrary, dliNotePreGetProcAddress, dliFailGetProc,
        dliNoteEndProcessing}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    plat::UnloadDelayLoadedDll(Module(), "dlprobe.dll");
    m_oScript = HookScript{};
    m_oScript.hLoad = c.fHookLoads ? m_hProbe : nullptr;
    m_oScript.hFailLoad = c.fFailureLoads ? m_hProbe : nullptr;
    m_oScript.pfnFailProc = c.fFailureSupplies ? &ProbeTwo : nullptr;
    DWORD dwCode = 0;
    try {
      plat::DelayLoadBinding(Module(), "dlprobe.dll", c.pszProc);
    } catch (const plat::DelayLoadFailure& e) {
      dwCode = e.GetCode();
      EXPECT_EQ(e.GetDllName(), "dlprobe.dll");
      EXPECT_EQ(e.GetLastErrorValue(), dwCode == 0xC06D007Eu ? static_cast<DWORD>(ERROR_MOD_NOT_FOUND)
                                                             : static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    EXPECT_EQ(dwCode, c.dwCode);
    EXPECT_EQ(m_oScript.vNotifications, c.vExpected);
    EXPECT_EQ(plat::IsDelayLoadedDllBound(Module(), "dlprobe.dll"), c.fHookLoads || c.fFailureLoads);
  }
}

TEST_F(PlatformDelayLoadTest, UnloadingByExactNameForgetsTheBindingOnce) {
  m_oScript.hLoad = m_hProbe;
  plat::DelayLoadBinding(Module(), "dlprobe.dll", "ProbeOne");
  EXPECT_FALSE(plat::UnloadDelayLoadedDll(Module(), "DLPROBE.DLL"));
  EXPECT_FALSE(plat::UnloadDelayLoadedDll(reinterpret_cast<HMODULE>(&m_hProbe), "dlprobe.dll"));
  EXPECT_TRUE(plat::UnloadDelayLoadedDll(Module(), "dlprobe.dll"));
  EXPECT_FALSE(plat::UnloadDelayLoadedDll(Module(), "dlprobe.dll"));
  // The next call binds it again, through the hook.
  m_oScript.vNotifications.clear();
  plat::DelayLoadBinding(Module(), "dlprobe.dll", "ProbeOne");
  EXPECT_EQ(m_oScript.vNotifications[1], static_cast<unsigned>(dliNotePreLoadLibrary));
}

TEST_F(PlatformDelayLoadTest, AModuleWithoutHooksCannotBind) {
  plat::SetDelayLoadHooks(Module(), nullptr, nullptr);
  EXPECT_THROW(plat::DelayLoadBinding(Module(), "dlprobe.dll", "ProbeOne"), plat::DelayLoadFailure);
  EXPECT_TRUE(m_oScript.vNotifications.empty());
}

}  // namespace
