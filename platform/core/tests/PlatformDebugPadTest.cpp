#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "PlatformDebugPad.h"
#include "PlatformRoot.h"
#include "ScratchFolder.h"

// The mailbox works below a platform root too deep for a socket address.
TEST(PlatformDebugPadTest, LinesReachTheListenerBelowADeepRoot) {
  std::string strDirTemplate = ordantest::TempTemplate("debugpad-test-XXXXXX");
  char* dir = strDirTemplate.data();
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string base = dir;
  const std::string root = base + "/" + std::string(120, 'd');
  const char* previousRoot = getenv("ORDAN_PLATFORM_ROOT");
  const std::string savedRoot = previousRoot != nullptr ? previousRoot : "";
  plat::PlatformRoot::Set(root);
  ASSERT_GE(plat::DebugPadSocketPath().size(), 108u);

  EXPECT_EQ(plat::DebugPadFindViewer(), -1);
  {
    plat::DebugPadListener listener;
    ASSERT_TRUE(listener.Open());
    const int viewer = plat::DebugPadFindViewer();
    ASSERT_GE(viewer, 0);
    const std::u16string line = u"hello \u00e9";
    EXPECT_TRUE(plat::DebugPadPost(viewer, line.data(), line.size()));
    EXPECT_TRUE(plat::DebugPadSend(viewer, u"second", 6, 100));
    std::u16string got;
    ASSERT_TRUE(listener.Receive(got, 1000));
    EXPECT_EQ(got, line);
    ASSERT_TRUE(listener.Receive(got, 1000));
    EXPECT_EQ(got, u"second");
    EXPECT_FALSE(listener.Receive(got, 10));
    plat::DebugPadClose(viewer);
  }
  // The listener took its socket away with it.
  EXPECT_EQ(plat::DebugPadFindViewer(), -1);
  if (!savedRoot.empty()) plat::PlatformRoot::Set(savedRoot);
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}
