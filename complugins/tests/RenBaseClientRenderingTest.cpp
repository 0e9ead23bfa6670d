// At the start of a job a queue whose EMF despooling was switched back on is
// switched off again; any other value, or none, is left as it is.
#include <gtest/gtest.h>

#include <optional>

#include "FreshPlatformRoot.h"
#include "Registry.h"
#include "RenBase.h"
#include "Spooler.h"
#include "TestPrinter.h"

namespace {

constexpr const char16_t* kpszValue = u"EmfDespoolingSetting";

// Any status other than ERROR_SUCCESS comes back as nullopt, so an absent value and a failed read
// look the same to the caller.
std::optional<DWORD> ReadSetting(HANDLE h) {
  DWORD dwType = 0, dwValue = 0, cbNeeded = 0;
  if (GetPrinterDataExW(h, u"PrinterDriverData", kpszValue, &dwType, reinterpret_cast<LPBYTE>(&dwValue),
                        sizeof(dwValue), &cbNeeded) != ERROR_SUCCESS)
    return std::nullopt;
  return dwValue;
}

TEST(RenBaseClientRenderingTest, AJobStartTurnsEmfDespoolingOffOnlyWhereItIsOne) {
  struct Case {
    std::optional<DWORD> before, after;
  };
  // The pair 2 to 2 shows that the rule looks for exactly one and not for any nonzero value. The
  // nullopt pair shows that no value is created where there was none.
  const Case kaCases[] = {{1u, 0u}, {0u, 0u}, {2u, 2u}, {std::nullopt, std::nullopt}};
  for (const Case& k : kaCases) {
    // Each case has its own root, so a setting stored by one case cannot be read by the next.
    ordantest::FreshPlatformRoot oRoot;
    ASSERT_TRUE(oRoot.Enter("emfdespool", u"tester", true));
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\core.dll", u""));
    HANDLE h = ordantest::AddTestPrinter(u"Queue");
    ASSERT_NE(h, nullptr);
    if (k.before) {
      DWORD dw = *k.before;
      ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", kpszValue, REG_DWORD, reinterpret_cast<LPBYTE>(&dw),
                                  sizeof(dw)),
                static_cast<DWORD>(ERROR_SUCCESS));
    }
    RenBase::ForceRenderPrintJobsOnClientComputersOn(h);
    // In the failure message 99 marks the case that starts without a value.
    EXPECT_EQ(ReadSetting(h), k.after) << (k.before ? *k.before : 99u);
    ClosePrinter(h);
    oRoot.Leave();
  }
  // A null printer handle has to be survived; nothing is expected of the call beyond its return.
  RenBase::ForceRenderPrintJobsOnClientComputersOn(nullptr);
}

}  // namespace
