/*
 * Exercises the general reads and writes of printer information: opening with the rights
 * available, retries, levels rebuilt from level 2, error reports and CRC-tagged printer data. The
 * tests plan failures in the spooler by level, error and count, call Printer, and then look at the
 * result, the number of spooler calls, the account that made the last one and the recorded lines.
 * A planned failure is used up by the calls it hits, so its count decides whether a retry
 * succeeds. A Printer holds its latest answer along with level and size, and the accessors speak
 * about that answer, so they have to follow the read they check. Tests that replace the process
 * identity, the sessions or the program path put them back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "Identity.h"
#include "PeerProgram.h"
#include "PlatformProcess.h"
#include "PlatformTokens.h"
#include "PrintExecutionData.h"
#include "Printer.h"
#include "RevertToPrinterSelfWrapper.h"
#include "SpoolerSeamTest.h"
#include "TerminalSessions.h"
#include "ThreadTokenManager.h"

namespace {

using spooltest::Lines;

class PrinterInformationTest : public spooltest::SpoolerSeamTest {
 protected:
  // The port and the shared attribute given here are what the level 5 checks expect to find again.
  HANDLE Add(const std::u16string& name) {
    return AddPrinter(name, u"Ordan Driver", u"IP_10.0.0.5", PRINTER_ATTRIBUTE_SHARED);
  }
  // Gives the account under which the named spooler function was last called, or an empty string
  // if the spooler has no caller to name.
  static std::u16string LastCaller(const char* function) {
    WCHAR name[64] = {};
    return SpoolerSeamLastCaller(function, name, 64) ? std::u16string(name) : std::u16string();
  }
};

}  // namespace

TEST_F(PrinterInformationTest, AllAccessIsForAdministratorsTheGreatestAllowedFallsBack) {
  // The queue is added before the thread changes its account, since the account used below has no
  // administrator rights.
  ASSERT_NE(Add(u"Office"), nullptr);
  plat::Identity::ThreadScope oUser(plat::Identity::Account(u"plain-user", false));
  // A refused open does not throw. It leaves the object with INVALID_HANDLE_VALUE and one recorded
  // line, so callers have to test the handle.
  Printer oAll(u"Office", true);
  EXPECT_FALSE(oAll.IsValidHandle());
  EXPECT_EQ(oAll.GetPrinterHandle(false), INVALID_HANDLE_VALUE);
  EXPECT_EQ(Lines(u"Printer::Printer(Office) failed because"), 1u);

  Printer oGreatest;
  // All access is tried first and fails as above, then a normal open succeeds. The caller sees
  // only a valid handle and has to expect that it may lack administrative rights.
  ASSERT_TRUE(Printer::IsValidHandle(oGreatest.CreateGreatestAccessHandleAllowed(u"Office")));
  EXPECT_EQ(Lines(u"Failed to create All Access handle, trying a normal one."), 1u);
  // The handle it got is for use only: administering it is denied, quietly.
  PRINTER_INFO_5W oFive{};
  EXPECT_FALSE(oGreatest.SetPrinterInfo(5, reinterpret_cast<BYTE*>(&oFive), 0));
  EXPECT_EQ(Lines(u"(No assertion will be fired if 'access denied'"), 1u);
  EXPECT_EQ(Lines(u"Unable to SetPrinter with PRINTER_INFO_5"), 0u);
}

TEST_F(PrinterInformationTest, ReadsAreRetriedOnceAndMissingLevelsAreMadeFromLevelTwo) {
  HANDLE h = Add(u"Office");
  // The global DEVMODE that level 9 falls back to.
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + 4, 0);
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmDriverExtra = 4;
  dm.dmCopies = 6;
  std::memcpy(devmode.data(), &dm, sizeof(dm));
  PRINTER_INFO_2W two{};
  two.pDevMode = reinterpret_cast<LPDEVMODEW>(devmode.data());
  two.Attributes = PRINTER_ATTRIBUTE_SHARED;
  ASSERT_TRUE(SetPrinterW(h, 2, reinterpret_cast<LPBYTE>(&two), 0));
  Printer oPrinter(h);
  // The comma expression makes the read happen before its size is asked for. The size is kept to
  // compare with the rebuilt level 5 further down.
  const DWORD cbLevel2 = (oPrinter.GetPrinterInfo(2), oPrinter.GetPrinterInfoSize());

  // One failure after a good size query: reported, then the retry succeeds.
  SpoolerSeamFailGetPrinterRead(2, ERROR_INVALID_PARAMETER, 1);
  EXPECT_NE(oPrinter.GetPrinterInfo(2), nullptr);
  EXPECT_EQ(Lines(u"Will retry once."), 1u);
  EXPECT_EQ(Lines(u"Retry failed"), 0u);
  // Two failures: the retry fails too and nothing is held.
  SpoolerSeamFailGetPrinterRead(2, ERROR_INVALID_PARAMETER, 2);
  EXPECT_EQ(oPrinter.GetPrinterInfo(2), nullptr);
  EXPECT_EQ(Lines(u"Retry failed: Unable to get PRINTER_INFO_2"), 1u);
  EXPECT_EQ(oPrinter.GetPrinterInfoLevel(), 0xFFFFFFFFu);
  EXPECT_EQ(oPrinter.GetPrinterInfoPtr(), nullptr);

  // A server without level 5 or 9: they are made from level 2.
  SpoolerSeamRefuseGetPrinterLevel(5, ERROR_INVALID_LEVEL, 1);
  const auto* pFive = static_cast<const PRINTER_INFO_5W*>(oPrinter.GetPrinterInfo(5));
  ASSERT_NE(pFive, nullptr);
  EXPECT_EQ(std::u16string(pFive->pPrinterName), u"Office");
  EXPECT_EQ(std::u16string(pFive->pPortName), u"IP_10.0.0.5");
  // The queue was set up with the shared attribute only. The local bit is added by the spooler and
  // arrives through level 2.
  EXPECT_EQ(pFive->Attributes, DWORD(PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_LOCAL));
  // Level 2 has no timeouts to copy, so they have to be zero instead of whatever the buffer held.
  EXPECT_EQ(pFive->DeviceNotSelectedTimeout, 0u);
  EXPECT_EQ(pFive->TransmissionRetryTimeout, 0u);
  EXPECT_EQ(oPrinter.GetPrinterInfoLevel(), 5u);
  // The level says 5 but the size stays that of the level 2 answer, since the rebuilt structure is
  // made from that answer.
  EXPECT_EQ(oPrinter.GetPrinterInfoSize(), cbLevel2);

  SpoolerSeamRefuseGetPrinterLevel(9, ERROR_NOT_SUPPORTED, 1);
  const auto* pNine = static_cast<const PRINTER_INFO_9W*>(oPrinter.GetPrinterInfo(9));
  ASSERT_NE(pNine, nullptr);
  ASSERT_NE(pNine->pDevMode, nullptr);
  // No user default was set, so the DEVMODE can only be the printer's own, recognised by its 6
  // copies.
  EXPECT_EQ(pNine->pDevMode->dmCopies, 6);
  EXPECT_EQ(oPrinter.GetPrinterInfoLevel(), 9u);
  EXPECT_EQ(Lines(u"Attempting workaround - make a PRINTER_INFO_9 from a PRINTER_INFO_2"), 1u);
}

// An answer that fits the first read is read in one call; a larger one is
// read whole at the size the first read named. Either holds the answer's
// bytes only.
TEST_F(PrinterInformationTest, AnAnswerThatFitsIsReadInOneCallALargerOneWhole) {
  HANDLE h = Add(u"Office");
  // The comment takes 3000 bytes as UTF-16, which makes the level 2 answer too large for the first
  // read, while level 4 has no comment and stays small. The different last character reveals a
  // text that was cut or filled up.
  std::u16string comment(1500, u'c');
  comment.back() = u'e';
  PRINTER_INFO_2W two{};
  two.pComment = comment.data();
  two.Attributes = PRINTER_ATTRIBUTE_SHARED;
  ASSERT_TRUE(SetPrinterW(h, 2, reinterpret_cast<LPBYTE>(&two), 0));
  const struct {
    DWORD level;
    DWORD calls;
  } cases[] = {{4, 1}, {2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    DWORD cbAnswer = 0;
    // With no buffer the call fails but names the size it needs, which is the reference for the
    // size check below. It runs before the reset so that it is not counted.
    EXPECT_FALSE(GetPrinterW(h, c.level, nullptr, 0, &cbAnswer));
    SpoolerSeamReset();
    Printer oPrinter(h);
    const void* pvInfo = oPrinter.GetPrinterInfo(c.level);
    ASSERT_NE(pvInfo, nullptr);
    EXPECT_EQ(SpoolerSeamCallCount("GetPrinterW"), c.calls);
    // The size has to be that of the answer, not of the buffer offered for the first read, which
    // for level 4 can be larger.
    EXPECT_EQ(oPrinter.GetPrinterInfoSize(), cbAnswer);
    EXPECT_EQ(oPrinter.GetPrinterInfoLevel(), c.level);
    if (c.level == 4) {
      EXPECT_EQ(std::u16string(static_cast<const PRINTER_INFO_4W*>(pvInfo)->pPrinterName), u"Office");
    } else {
      const auto* pTwo = static_cast<const PRINTER_INFO_2W*>(pvInfo);
      EXPECT_EQ(std::u16string(pTwo->pPrinterName), u"Office");
      ASSERT_NE(pTwo->pComment, nullptr);
      EXPECT_EQ(std::u16string(pTwo->pComment), comment);
    }
  }
}

// The reports of a size query that fails without a size, by level.
TEST_F(PrinterInformationTest, SizeFailuresAreReportedByLevel) {
  HANDLE h = Add(u"Office");
  Printer oPrinter(h);
  const struct {
    DWORD level;
    size_t impersonationReports;
  } cases[] = {{4, 0}, {2, 1}, {8, 1}, {7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    // Recorded lines and call counts add up over the loop, so both are cleared for each case
    // before the refusal is planned.
    GetDebugMessageManager().ClearRecordedLines();
    SpoolerSeamReset();
    SpoolerSeamRefuseGetPrinterLevel(c.level, ERROR_INVALID_PARAMETER, 1);
    EXPECT_EQ(oPrinter.GetPrinterInfo(c.level), nullptr);
    // The error has to survive the reporting and, for levels other than 4, the extra read of the
    // IPP test, as callers look at it after a null result.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // The level is turned into one character, which works for levels 0 to 9: level 8 gives the
    // digit 8.
    const std::u16string size = u"Unable to get size of PRINTER_INFO_" + std::u16string(1, char16_t(u'0' + c.level));
    EXPECT_EQ(Lines(size), 1u);
    EXPECT_EQ(Lines(u"retrying while impersonating the logged in user was not successful"), c.impersonationReports);
    // Not an IPP printer (its level-4 test reads once): no impersonated
    // retry. Level 4 asks no IPP test.
    EXPECT_EQ(SpoolerSeamCallCount("GetPrinterW"), c.level == 4 ? 1u : 2u);
  }
}

// An IPP printer's failure is tried again as the logged-in user of the
// caller's own session, never as the user of another session.
TEST_F(PrinterInformationTest, IppFailuresAreRetriedAsTheCallersSessionUser) {
  // The web address in the queue's name is what makes it an IPP printer and so allows the
  // impersonated retry.
  HANDLE h = Add(u"\\\\http://print.example.com/ipp/q");
  const plat::Identity oBefore = plat::Identity::Process();
  // Windows gives out another session's user token only to LocalSystem, so the process has to run
  // as that account for the retry to be possible.
  plat::Identity::SetProcess(plat::Identity::LocalSystem());
  // Both alice and bob are active, and alice has the console. Picking the console or the first
  // active session would give alice, so seeing bob proves that the caller's session was used.
  plat::SetTerminalSessionsForTesting({{0, u"Services", WTSDisconnected},
                                       {1, u"Console", WTSActive, 0, 0, u"alice"},
                                       {2, u"RDP-Tcp#0", WTSActive, 0, 2, u"bob"}});
  // The execution data names this process id as the caller, and the id is recorded as belonging to
  // bob, who is logged on to session 2. The retry has to follow that chain.
  constexpr DWORD kClient = 424242;
  plat::RecordProcessIdentity(kClient, plat::Identity::Account(u"bob", false));
  plat::SetPrintExecutionDataForTesting(PRINT_EXECUTION_CONTEXT_WOW64, kClient);
  {
    Printer oPrinter(h);
    // The single refusal is used up by the call made under the process identity, so the retry
    // succeeds and the last caller is bob.
    SpoolerSeamRefuseGetPrinterLevel(2, ERROR_ACCESS_DENIED, 1);
    EXPECT_NE(oPrinter.GetPrinterInfo(2), nullptr);
    EXPECT_EQ(LastCaller("GetPrinterW"), u"bob");
    // The impersonation must end with the retry. Otherwise later work on this thread would run as
    // bob.
    EXPECT_FALSE(ThreadTokenManager::IsThisThreadImpersonating());
    EXPECT_EQ(Lines(u"Unable to get size of PRINTER_INFO_2"), 0u);

    // The same for a write that fails.
    SpoolerSeamFailSetPrinter(ERROR_INVALID_PARAMETER, 1);
    PRINTER_INFO_7W oSeven{nullptr, DSPRINT_PUBLISH};
    EXPECT_TRUE(oPrinter.SetPrinterInfo(7, reinterpret_cast<BYTE*>(&oSeven), 0));
    EXPECT_EQ(LastCaller("SetPrinterW"), u"bob");
    // A pending request is neither retried nor reported.
    SpoolerSeamFailSetPrinter(ERROR_IO_PENDING, 1);
    // The read count is taken before the write and must not change. Even the level 4 read of the
    // IPP test would raise it, so the pending case has to be recognised before that test.
    const DWORD dwReads = SpoolerSeamCallCount("GetPrinterW");
    EXPECT_FALSE(oPrinter.SetPrinterInfo(7, reinterpret_cast<BYTE*>(&oSeven), 0));
    EXPECT_EQ(SpoolerSeamCallCount("GetPrinterW"), dwReads);
    EXPECT_EQ(Lines(u"this seems to be harmless when seen in RepublishInformation"), 1u);
    EXPECT_EQ(Lines(u"Unable to SetPrinter"), 0u);
  }
  plat::ResetPrintExecutionDataForTesting();
  plat::ResetTerminalSessionsForTesting();
  plat::Identity::SetProcess(oBefore);
}

// A spooler thread that dropped its client's identity retries as that
// client, not as the calling application's session user.
TEST_F(PrinterInformationTest, IppFailuresOfARevertedSpoolerThreadAreRetriedAsItsClient) {
  HANDLE h = Add(u"\\\\http://print.example.com/ipp/q");
  const plat::Identity oBefore = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::LocalSystem());
  plat::SetTerminalSessionsForTesting(
      {{1, u"Console", WTSActive, 0, 0, u"alice"}, {2, u"RDP-Tcp#0", WTSActive, 0, 2, u"bob"}});
  constexpr DWORD kApplication = 424243;
  plat::RecordProcessIdentity(kApplication, plat::Identity::Account(u"bob", false));
  plat::SetPrintExecutionDataForTesting(PRINT_EXECUTION_CONTEXT_WOW64, kApplication);
  {
    // The thread serves carol, while the execution data names bob's process. This makes the two
    // possible identities for the retry distinguishable.
    plat::Identity::ThreadScope oServing(plat::Identity::Account(u"carol", false));
    Printer oPrinter(h);
    RevertToPrinterSelfWrapper oRevert;
    // The token is taken off the thread and kept by the wrapper, so the thread now runs as the
    // process and carol can be found only through the saved token.
    ASSERT_TRUE(oRevert.RemoveImpersonationToken());
    {
      // A nested wrapper finds nobody to drop and hides nothing.
      RevertToPrinterSelfWrapper oInner;
      EXPECT_FALSE(oInner.RemoveImpersonationToken());
    }
    ASSERT_NE(RevertToPrinterSelfWrapper::GetSavedPrinterClientToken(), nullptr);

    SpoolerSeamRefuseGetPrinterLevel(2, ERROR_ACCESS_DENIED, 1);
    EXPECT_NE(oPrinter.GetPrinterInfo(2), nullptr);
    // The saved client wins over the session user, although the execution data would lead to bob.
    EXPECT_EQ(LastCaller("GetPrinterW"), u"carol");
    // After the retry the thread is back in its reverted state and has not been left as carol.
    EXPECT_FALSE(ThreadTokenManager::IsThisThreadImpersonating());
    SpoolerSeamFailSetPrinter(ERROR_INVALID_PARAMETER, 1);
    PRINTER_INFO_7W oSeven{nullptr, DSPRINT_PUBLISH};
    EXPECT_TRUE(oPrinter.SetPrinterInfo(7, reinterpret_cast<BYTE*>(&oSeven), 0));
    EXPECT_EQ(LastCaller("SetPrinterW"), u"carol");
    EXPECT_FALSE(ThreadTokenManager::IsThisThreadImpersonating());

    // Given back, the token is offered no more.
    ASSERT_TRUE(oRevert.RestoreImpersonationToken());
    EXPECT_EQ(RevertToPrinterSelfWrapper::GetSavedPrinterClientToken(), nullptr);
    EXPECT_EQ(plat::Identity::Current().UserName(), u"carol");
  }
  // Without a saved client the retry is the application's session user's.
  {
    // The carol scope has ended, so no client token is saved and the same refusal now leads to
    // bob.
    Printer oPrinter(h);
    SpoolerSeamRefuseGetPrinterLevel(2, ERROR_ACCESS_DENIED, 1);
    EXPECT_NE(oPrinter.GetPrinterInfo(2), nullptr);
    EXPECT_EQ(LastCaller("GetPrinterW"), u"bob");
  }
  plat::ResetPrintExecutionDataForTesting();
  plat::ResetTerminalSessionsForTesting();
  plat::Identity::SetProcess(oBefore);
}

TEST_F(PrinterInformationTest, SetPrinterInfoReportsAllButTheQuietErrors) {
  HANDLE h = Add(u"Office");
  Printer oPrinter(h);
  PRINTER_INFO_9W oNine{};
  PRINTER_INFO_7W oSeven{nullptr, DSPRINT_PUBLISH};
  const char16_t* const kW3wp = u"C:\\Windows\\System32\\inetsrv\\w3wp.exe";
  const struct {
    DWORD error;
    DWORD level;
    const char16_t* program;  // null: the test program
    size_t reports;
  } cases[] = {{ERROR_ACCESS_DENIED, 9, nullptr, 0},
               {ERROR_NO_TOKEN, 9, nullptr, 0},
               {ERROR_SUCCESS, 9, nullptr, 0},
               {ERROR_NOT_SUPPORTED, 9, nullptr, 1},
               {ERROR_INVALID_PARAMETER, 9, nullptr, 1},
               {ERROR_INVALID_DATA, 9, nullptr, 1},
               // The web server's worker process does without level 9, quietly.
               {ERROR_NOT_SUPPORTED, 9, kW3wp, 0},
               {ERROR_NOT_SUPPORTED, 7, kW3wp, 1},
               {ERROR_INVALID_DATA, 9, kW3wp, 1},
               {ERROR_NOT_SUPPORTED, 9, u"C:\\Web\\my-w3wp.exe", 1}};
  // Each case plans one failure and still expects false, so an ordinary printer gets no second try
  // that would succeed. That holds for ERROR_SUCCESS too: a failed call without an error stays a
  // failure, just an unreported one. The path ending in my-w3wp.exe is still reported, which shows
  // that the whole file name has to match and not only its end.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "error " << c.error << " level " << c.level
                                    << (c.program != nullptr ? " in w3wp" : ""));
    // A null path removes the override and makes the program the test itself again, so one case
    // does not influence the next.
    plat::SetExecutablePathForTesting(c.program);
    GetDebugMessageManager().ClearRecordedLines();
    SpoolerSeamFailSetPrinter(c.error, 1);
    // The buffer has to have the structure that belongs to the level, so it is chosen together
    // with it.
    BYTE* pInfo = c.level == 9 ? reinterpret_cast<BYTE*>(&oNine) : reinterpret_cast<BYTE*>(&oSeven);
    EXPECT_FALSE(oPrinter.SetPrinterInfo(c.level, pInfo, 0));
    const std::u16string report =
        u"Unable to SetPrinter with PRINTER_INFO_" + std::u16string(1, char16_t(u'0' + c.level));
    EXPECT_EQ(Lines(report), c.reports);
  }
  plat::SetExecutablePathForTesting(nullptr);
  // With no failure planned the same level 9 record is accepted, so the failures above came from
  // the plan and not from the arguments.
  EXPECT_TRUE(oPrinter.SetPrinterInfo(9, reinterpret_cast<BYTE*>(&oNine), 0));
  EXPECT_FALSE(oPrinter.SetPrinterInfo(INVALID_HANDLE_VALUE, 9, reinterpret_cast<BYTE*>(&oNine), 0));
  // This overload has to open the printer by name first. The unknown name makes it fail and leaves
  // a line of its own.
  EXPECT_FALSE(oPrinter.SetPrinterInfo(u"Nobody", 9, reinterpret_cast<BYTE*>(&oNine), 0));
  EXPECT_EQ(Lines(u"Printer:SetPrinterInfo(LPCTSTR, DWORD, PBYTE, DWORD) failed because"), 1u);
}

// The CRC tag: the first four bytes are the CRC-32 of the rest, little-endian.
TEST_F(PrinterInformationTest, CrcTaggedValuesAreCheckedAndShortOnesRefused) {
  HANDLE h = Add(u"Office");
  const struct {
    std::vector<BYTE> bytes;
    bool matches;
    DWORD size;
  } cases[] = {
      // CRC-32("123456789") = 0xCBF43926.
      {{0x26, 0x39, 0xF4, 0xCB, '1', '2', '3', '4', '5', '6', '7', '8', '9'}, true, 9},
      {{0x26, 0x39, 0xF4, 0xCB, '1', '2', '3', '4', '5', '6', '7', '8', '8'}, false, 0},
      {{0, 0, 0, 0}, true, 0},
      {{1, 0, 0, 0}, false, 0},
      {{0x26, 0x39, 0xF4}, false, 0},
      {{7}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // The bytes are copied because the case is const and SetPrinterDataExW takes a writable
    // pointer.
    std::vector<BYTE> bytes = c.bytes;
    ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"Tagged", REG_BINARY, bytes.data(), DWORD(bytes.size())), 0u);
    Printer oPrinter(h);
    // The value has to be read first, as the CRC accessors below check the one the object holds.
    ASSERT_NE(oPrinter.GetPrinterData(h, u"Tagged"), nullptr);
    // Asking for the pointer performs the check and can drop the held value, so the sizes are
    // looked at only afterwards. A valid empty value gives a pointer that is not null with size 0,
    // so null alone means refused.
    BYTE* p = oPrinter.GetCrc32PrinterDataPtr();
    EXPECT_EQ(p != nullptr, c.matches);
    EXPECT_EQ(oPrinter.GetCrc32PrinterDataSize(), c.size);
    if (c.matches) {
      // The result points into the held value just behind the 4-byte tag and is not a copy.
      EXPECT_EQ(p, oPrinter.GetPrinterDataPtr() + 4);
    } else if (bytes.size() >= 4) {
      // A mismatch drops the value.
      EXPECT_EQ(oPrinter.GetPrinterDataSize(), 0u);
      EXPECT_EQ(oPrinter.GetPrinterDataType(), 0xFFFFFFFFu);
    } else {
      // Too short to carry a tag: kept as read, never checked.
      EXPECT_EQ(oPrinter.GetPrinterDataSize(), DWORD(bytes.size()));
    }
  }
}

// python3's zlib judges the tags: a value tagged with its CRC-32 is accepted.
TEST_F(PrinterInformationTest, TagsMadeByZlibAreAccepted) {
  if (access("/usr/bin/python3", X_OK) != 0) ORDAN_PEER_MISSING("python3");
  HANDLE h = Add(u"Office");
  // The last payload is built with its length, because its leading zero byte would end an ordinary
  // C string.
  const std::vector<std::string> payloads = {"", "123456789", std::string(1000, 'x'), std::string("\x00\xff\x10", 3)};
  // One run of python3 for all the payloads, a line each.
  std::string command = "/usr/bin/python3 -c 'import sys,zlib\nfor a in sys.argv[1:]: print(zlib.crc32(bytes.fromhex(a)))'";
  for (const std::string& payload : payloads) {
    std::string hex;
    // Reading the bytes as unsigned keeps the table index between 0 and 15. The byte 0xFF gives 15
    // twice and becomes ff, whereas a signed char would shift to a negative index.
    for (unsigned char c : payload) {
      static const char kHex[] = "0123456789abcdef";
      hex += kHex[c >> 4];
      hex += kHex[c & 15];
    }
    // The quotes keep the empty payload as an argument of its own, so python3 still prints a line
    // for it and the answers stay in step with the payloads.
    command += " '" + hex + "'";
  }
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<unsigned long> vCrcs(payloads.size());
  // The answers come back in the order of the arguments, one number each. A missing or unreadable
  // one stops the test before it is used as a tag.
  for (unsigned long& crc : vCrcs) ASSERT_EQ(fscanf(pipe, "%lu", &crc), 1);
  pclose(pipe);
  for (size_t i = 0; i < payloads.size(); ++i) {
    const std::string& payload = payloads[i];
    SCOPED_TRACE(payload.size());
    const unsigned long crc = vCrcs[i];
    std::vector<BYTE> bytes(4 + payload.size());
    // The tag is written lowest byte first: for 0xCBF43926 the shifts by 0, 8, 16 and 24 give 26,
    // 39, F4 and CB. The inner i hides the payload index, which is why payload and crc are fetched
    // before this loop.
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = BYTE(crc >> (8 * i));
    if (!payload.empty()) std::memcpy(bytes.data() + 4, payload.data(), payload.size());
    ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"Tagged", REG_BINARY, bytes.data(), DWORD(bytes.size())), 0u);
    Printer oPrinter(h);
    ASSERT_NE(oPrinter.GetPrinterData(h, u"Tagged"), nullptr);
    // The pointer must not be null even for the empty payload, whose stored value consists of the
    // tag alone.
    EXPECT_NE(oPrinter.GetCrc32PrinterDataPtr(), nullptr);
    EXPECT_EQ(oPrinter.GetCrc32PrinterDataSize(), DWORD(payload.size()));
  }
}
