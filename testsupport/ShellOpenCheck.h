#pragma once
// What a test's step asked the shell to open, checked and taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiShell.h"

namespace ordantest {

// The shell opened exactly the file or address given, or (empty) nothing.
// A fatal failure here: call under ASSERT_NO_FATAL_FAILURE.
inline void ExpectShellOpenedOnly(const std::u16string& krstrOpened) {
  const std::vector<plat::ShellExecution> kv = plat::TakeShellExecutions();
  if (krstrOpened.empty()) {
    EXPECT_TRUE(kv.empty());
  } else {
    ASSERT_EQ(1u, kv.size());
    EXPECT_EQ(u"open", kv[0].strVerb);
    EXPECT_EQ(krstrOpened, kv[0].strFile);
  }
}

}  // namespace ordantest
