#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gdi.h"

namespace {

TEST(GdiEscapeTest, OnlyPrinterContextsTakePassThroughData) {
  HDC hPrinter = CreateDCW(u"WINSPOOL", u"Printer", nullptr, nullptr);
  HDC hMemory = CreateCompatibleDC(nullptr);
  ASSERT_NE(nullptr, hPrinter);
  const char achBlock[] = {3, 0, 'a', 'b', 'c', 'd'};
  const DWORD dwPassThrough = PASSTHROUGH;
  struct Case {
    const char* name;
    HDC hdc;
    int escape;
    const char* input;
    int result;
  } cases[] = {
      {"pass-through to a printer", hPrinter, PASSTHROUGH, achBlock, 3},
      {"pass-through to memory", hMemory, PASSTHROUGH, achBlock, 0},
      {"no input", hPrinter, PASSTHROUGH, nullptr, SP_ERROR},
      {"unknown escape", hPrinter, 4242, achBlock, 0},
      {"query on a printer", hPrinter, QUERYESCSUPPORT, reinterpret_cast<const char*>(&dwPassThrough), 1},
      {"query on memory", hMemory, QUERYESCSUPPORT, reinterpret_cast<const char*>(&dwPassThrough), 0},
      {"no context", reinterpret_cast<HDC>(0x77), PASSTHROUGH, achBlock, SP_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, Escape(c.hdc, c.escape, 0, c.input, nullptr));
  }
  EXPECT_EQ(std::vector<std::string>{"abc"}, plat::GetPassThroughDataForTesting(hPrinter));
  EXPECT_TRUE(DeleteDC(hPrinter));
  EXPECT_TRUE(DeleteDC(hMemory));
}

}  // namespace
