/*
 * Takes GetPrinterDriverDirectoryA through a size query, a buffer one byte short and an exact
 * buffer, for local and remote servers. Refused rows stop after the size query, where the error is
 * already known.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LastError.h"
#include "Spooler.h"

TEST(PrinterDriverDirectoryAnsiTest, AnswersTheWideFolderInTheAnsiCodePage) {
  const struct {
    const char* server;
    DWORD level;
    const char* expected;  // null: refused with `error`
    DWORD error;
  } cases[] = {
      {nullptr, 1, "C:\\Windows\\System32\\spool\\drivers\\x64", 0},
      {"", 1, "C:\\Windows\\System32\\spool\\drivers\\x64", 0},
      {"\\\\print-1", 1, "\\\\print-1\\print$\\x64", 0},
      {"print-1", 1, nullptr, ERROR_INVALID_NAME},
      {nullptr, 2, nullptr, ERROR_INVALID_LEVEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.server ? c.server : "(null)") << " level " << c.level);
    std::string server = c.server ? c.server : "";
    LPSTR pszServer = c.server ? server.data() : nullptr;
    DWORD needed = 0;
    // Clears the error left by the previous row, so the checks below read the one set by this
    // call.
    SetLastError(0);
    EXPECT_FALSE(GetPrinterDriverDirectoryA(pszServer, nullptr, c.level, nullptr, 0, &needed));
    if (c.expected == nullptr) {
      EXPECT_EQ(GetLastError(), c.error);
      continue;
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_EQ(needed, std::string(c.expected).size() + 1) << "bytes of the ANSI text with its terminator";
    // The filler shows any write by the short call. For \\print-1\print$\x64, 20 characters,
    // needed is 21: the next call offers 20 bytes and must leave the x, the last offers 21 and
    // succeeds.
    std::vector<char> buffer(needed, 'x');
    EXPECT_FALSE(GetPrinterDriverDirectoryA(pszServer, nullptr, c.level, reinterpret_cast<LPBYTE>(buffer.data()),
                                            needed - 1, &needed));
    EXPECT_EQ(buffer[0], 'x') << "a short buffer is left alone";
    ASSERT_TRUE(GetPrinterDriverDirectoryA(pszServer, nullptr, c.level, reinterpret_cast<LPBYTE>(buffer.data()),
                                           needed, &needed));
    EXPECT_EQ(std::string(buffer.data()), c.expected);
  }
}
