// The activation contexts of a module's own manifest. The modules here are
// libraries loaded as data, whose resources the test writes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../../textresources/tests/TextResourceTestSupport.h"
#include "PlatformActivationContext.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "dllentry.h"

namespace {

// "<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0"/>"
const std::string kManifest =
    "PGFzc2VtYmx5IHhtbG5zPSJ1cm46c2NoZW1hcy1taWNyb3NvZnQtY29tOmFzbS52MSIgbWFuaWZlc3RWZXJzaW9uPSIxLjAiLz4=";

// A library whose manifest resources have the given ids.
std::string LibraryWithManifests(const std::vector<int>& vIds) {
  std::string extra;
  for (int iId : vIds) extra += "R\t#24\t#" + std::to_string(iId) + "\t" + kManifest + "\n";
  return texttest::Table({{1, "One"}}, extra);
}

class ActivationContextTest : public ::testing::Test {
 protected:
  // Loads the library written at the relative path.
  HMODULE Load(const std::string& relative, const std::string& content) {
    m_folder.Write(relative, content);
    const HMODULE h = LoadLibraryW(m_folder.Path(relative).GetLpcwstr());
    EXPECT_NE(h, nullptr) << relative;
    return h;
  }
  void TearDown() override {
    for (HANDLE h : m_vMade) ReleaseActCtx(h);
  }
  HANDLE Keep(HANDLE h) {
    if (h != INVALID_HANDLE_VALUE) m_vMade.push_back(h);
    return h;
  }
  texttest::TempFolder m_folder;
  std::vector<HANDLE> m_vMade;
};

}  // namespace

TEST_F(ActivationContextTest, FromAManifestResourceOfTheModulesFile) {
  // Three folders of 190 characters: the path needs two doublings of the
  // 260-character buffer.
  const std::string strLong = std::string(190, 'a') + "/" + std::string(190, 'b') + "/" + std::string(190, 'c');
  const struct {
    const char* pszCase;
    std::string strRelative;
    std::vector<int> vManifests;
    WORD wResource;
    bool fMade;
  } cases[] = {
      {"resource 2", "two/plugin.dll", {2}, 2, true},
      {"another resource", "one/plugin.dll", {1}, 2, false},
      {"asked for resource 1", "one-too/plugin.dll", {1, 2}, 1, true},
      {"no manifest", "none/plugin.dll", {}, 2, false},
      {"path over 260 characters", strLong + "/plugin.dll", {2}, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    const HMODULE hModule = Load(c.strRelative, LibraryWithManifests(c.vManifests));
    WCHAR sz[MAX_PATH];
    if (c.strRelative.size() > MAX_PATH) {
      ASSERT_EQ(GetModuleFileNameW(hModule, sz, MAX_PATH), DWORD(MAX_PATH));
    }
    const HANDLE h = Keep(CreateActivationContextFromResource(hModule, MAKEINTRESOURCEW(c.wResource)));
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.fMade);
  }
  // A module whose path cannot be read.
  EXPECT_EQ(CreateActivationContextFromResource(reinterpret_cast<HMODULE>(0x10), MAKEINTRESOURCEW(2)),
            INVALID_HANDLE_VALUE);
}

TEST_F(ActivationContextTest, TheCallersVariableHoldsOneContext) {
  const HMODULE hModule = Load("plugin.dll", LibraryWithManifests({2}));
  HANDLE hActCtx = INVALID_HANDLE_VALUE;
  const HANDLE hFirst = Keep(GetMyActivationContext(hModule, &hActCtx));
  ASSERT_NE(hFirst, INVALID_HANDLE_VALUE);
  EXPECT_EQ(hActCtx, hFirst);
  EXPECT_EQ(GetMyActivationContext(hModule, &hActCtx), hFirst);  // made once
  EXPECT_TRUE(CreateMyActivationContext(hModule, &hActCtx));
  EXPECT_EQ(hActCtx, hFirst);

  // A variable that holds a context is answered as it is, whatever the module.
  HANDLE hGiven = hFirst;
  EXPECT_TRUE(CreateMyActivationContext(reinterpret_cast<HMODULE>(0x10), &hGiven));
  EXPECT_EQ(GetMyActivationContext(reinterpret_cast<HMODULE>(0x10), &hGiven), hFirst);

  // Threads that find the variable unset together still get one context.
  HANDLE hShared = INVALID_HANDLE_VALUE;
  std::vector<HANDLE> vSeen(8, nullptr);
  std::atomic<bool> fGo{false};
  std::vector<std::thread> vThreads;
  for (size_t i = 0; i < vSeen.size(); ++i)
    vThreads.emplace_back([&, i] {
      while (!fGo) std::this_thread::yield();
      vSeen[i] = GetMyActivationContext(hModule, &hShared);
    });
  fGo = true;
  for (auto& th : vThreads) th.join();
  Keep(hShared);
  for (HANDLE h : vSeen) EXPECT_EQ(h, hShared);
  EXPECT_NE(hShared, INVALID_HANDLE_VALUE);
}

TEST_F(ActivationContextTest, AFailedCreationIsTriedAgain) {
  const HMODULE hModule = Load("later.dll", LibraryWithManifests({}));
  HANDLE hActCtx = INVALID_HANDLE_VALUE;
  EXPECT_EQ(GetMyActivationContext(hModule, &hActCtx), INVALID_HANDLE_VALUE);
  EXPECT_EQ(hActCtx, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(CreateMyActivationContext(hModule, &hActCtx));
  // The module's file gains its manifest: the next call makes the context.
  m_folder.Write("later.dll", LibraryWithManifests({2}));
  EXPECT_TRUE(CreateMyActivationContext(hModule, &hActCtx));
  Keep(hActCtx);
  EXPECT_NE(hActCtx, INVALID_HANDLE_VALUE);
}
