/*
 * Checks what Escape and ExtEscape return for printer contexts, memory contexts and a handle that
 * names no context. Each test makes its contexts, runs a table of calls against them, and then
 * looks at what the accepted calls left behind: the recorded pass-through data, or the calls a
 * handler received. The contexts are deleted last, because those checks still need them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gdi.h"
#include "LastError.h"

namespace {

TEST(GdiEscapeTest, OnlyPrinterContextsTakePassThroughData) {
  HDC hPrinter = CreateDCW(u"WINSPOOL", u"Printer", nullptr, nullptr);
  HDC hMemory = CreateCompatibleDC(nullptr);
  ASSERT_NE(nullptr, hPrinter);
  // The block carries its own length: the first two bytes, low byte first, say 3, so "abc" is
  // taken and the 'd' after it is not. The same 3 is the expected result.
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
  // Seven calls were made, but the printer keeps one block: the query, the unknown escape and the
  // failed calls must add nothing.
  EXPECT_EQ(std::vector<std::string>{"abc"}, plat::GetPassThroughDataForTesting(hPrinter));
  EXPECT_TRUE(DeleteDC(hPrinter));
  EXPECT_TRUE(DeleteDC(hMemory));
}

TEST(GdiEscapeTest, DriverEscapesOfAPrinterContextReachItsHandler) {
  HDC hPrinter = CreateDCW(u"WINSPOOL", u"Printer", nullptr, nullptr);
  HDC hOther = CreateDCW(u"WINSPOOL", u"Other printer", nullptr, nullptr);
  HDC hMemory = CreateCompatibleDC(nullptr);
  ASSERT_NE(nullptr, hPrinter);
  std::vector<std::string> vReceived;
  ASSERT_TRUE(plat::SetPrinterEscapeHandler(
      hPrinter, [&](int iEscape, int cjIn, const char* pIn, int cjOut, char* pOut) {
        // Exactly cjIn bytes are copied, so a null input works only with a count of 0, giving
        // "4100:". A larger count would read past the empty string, so ExtEscape has to refuse it
        // before the handler runs.
        vReceived.push_back(std::to_string(iEscape) + ":" + std::string(pIn != nullptr ? pIn : "", cjIn));
        if (cjOut > 0) pOut[0] = 'r';
        return 7;
      }));
  EXPECT_FALSE(plat::SetPrinterEscapeHandler(hMemory, [](int, int, const char*, int, char*) { return 1; }));
  EXPECT_EQ(DWORD{ERROR_INVALID_HANDLE}, GetLastError());
  char chOut = 0;
  struct Case {
    const char* name;
    HDC hdc;
    int cjIn;
    const char* pIn;
    int cjOut;
    char* pOut;
    int result;
  } cases[] = {
      {"to the handler", hPrinter, 3, "abc", 0, nullptr, 7},
      {"with an output", hPrinter, 0, nullptr, 1, &chOut, 7},
      {"a printer without a handler", hOther, 3, "abc", 0, nullptr, 0},
      {"a memory context", hMemory, 3, "abc", 0, nullptr, 0},
      {"a count without input", hPrinter, 3, nullptr, 0, nullptr, SP_ERROR},
      {"a negative count", hPrinter, -1, "abc", 0, nullptr, SP_ERROR},
      {"a count without output", hPrinter, 0, nullptr, 1, nullptr, SP_ERROR},
      {"no context", reinterpret_cast<HDC>(0x77), 3, "abc", 0, nullptr, SP_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, ExtEscape(c.hdc, 4100, c.cjIn, c.pIn, c.cjOut, c.pOut));
  }
  // Two of the eight calls reach the handler; the refused ones must not. The extra parentheses
  // keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<std::string>{"4100:abc", "4100:"}), vReceived);
  EXPECT_EQ('r', chOut);
  // A null handler takes the old one away, after which the printer answers 0 like the one that
  // never had any.
  ASSERT_TRUE(plat::SetPrinterEscapeHandler(hPrinter, nullptr));
  EXPECT_EQ(0, ExtEscape(hPrinter, 4100, 3, "abc", 0, nullptr));
  EXPECT_TRUE(DeleteDC(hPrinter));
  EXPECT_TRUE(DeleteDC(hOther));
  EXPECT_TRUE(DeleteDC(hMemory));
}

}  // namespace
