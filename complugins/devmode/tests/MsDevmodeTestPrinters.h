#pragma once
// The fixture of the DEVMODE strategy tests: a fresh platform root with the
// debug output recorded, and one printer per capability word.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CapabilityWordPrinter.h"
#include "FreshPlatformRoot.h"
#include "RecordedReports.h"

namespace msdevmodetest {

class MsDevmodePrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_root.Enter("msdevmode", u"Administrator", true));
    recordedreports::ClearReports();
  }
  void TearDown() override {
    for (const auto& krEntry : m_handles) ClosePrinter(krEntry.second);
    m_root.Leave();
  }
  // One printer per word and test; its handle is closed at the end.
  HANDLE Printer(ULONGLONG ullCaps) {
    auto it = m_handles.find(ullCaps);
    if (it != m_handles.end()) return it->second;
    HANDLE h = AddPrinterWithCapabilities(ullCaps);
    EXPECT_NE(h, nullptr);
    if (h != nullptr) m_handles[ullCaps] = h;
    return h;
  }

 private:
  ordantest::FreshPlatformRoot m_root;
  std::map<ULONGLONG, HANDLE> m_handles;
};

}  // namespace msdevmodetest
