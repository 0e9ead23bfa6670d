#pragma once
// Tests that let a real outside program judge our output skip when the
// program is missing on a developer's machine; under CI (CI=true) the set-up
// installs every peer, so a missing one fails the test instead of hiding it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace ordantest {

inline bool RunningUnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

}  // namespace ordantest

// Use as a statement in a test body (or SetUp) when the peer is missing.
#define ORDAN_PEER_MISSING(what)                                                 \
  do {                                                                           \
    if (::ordantest::RunningUnderCi()) {                                         \
      GTEST_FAIL() << what << " is missing; the set-up must install it";         \
    } else {                                                                     \
      GTEST_SKIP() << what << " is not installed";                               \
    }                                                                            \
  } while (0)
