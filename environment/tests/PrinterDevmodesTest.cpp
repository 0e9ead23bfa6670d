/*
 * Exercises how Printer reads the raw system and user default DEVMODEs and how it reads,
 * recognises and selects print processors. A test adds queues to the spooler behind the fixture,
 * plants state there or directly in the registry, and then checks what Printer returns, throws or
 * writes to the recorded lines. DEVMODEs are compared as whole byte vectors, so the private part
 * behind the public structure counts as much as the fields. Identity matters throughout: a
 * ThreadScope changes the account of the thread, which changes both the user default that is found
 * and the rights a handle can get.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "Printer.h"
#include "Registry.h"
#include "SpoolerSeamTest.h"

using spooltest::Lines;
using spooltest::Str;

namespace {

// A DEVMODE of the full public size with a private part of its own bytes.
std::vector<BYTE> Devmode(BYTE fill, WORD cbPrivate) {
  // The total length equals dmSize plus dmDriverExtra, so the result is consistent with its own
  // header. A reader that returns only the public part gives a shorter vector and fails the
  // comparison.
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + cbPrivate, 0);
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmDriverExtra = cbPrivate;
  dm.dmCopies = fill;
  std::memcpy(bytes.data(), &dm, sizeof(dm));
  // The private bytes count up from fill, so Devmode(7, 24) ends in the bytes 7 to 30. A shifted
  // or truncated private part cannot compare equal.
  for (WORD i = 0; i < cbPrivate; ++i) bytes[sizeof(DEVMODEW) + i] = BYTE(fill + i);
  return bytes;
}

std::vector<BYTE> DevmodeBytes(const ByteBuffer& buf) { return std::vector<BYTE>(buf.begin(), buf.end()); }

class PrinterDevmodesTest : public spooltest::SpoolerSeamTest {
 protected:
  // SetPrinterW at level 2 takes the whole record, so the current one is read first and only
  // pDevMode is replaced. The other pointers in info still lead into the buffer held by o, which
  // therefore has to live until the call is done. A failed assertion leaves only this helper, not
  // the calling test.
  static void SetGlobalDevmode(HANDLE h, std::vector<BYTE> devmode) {
    PRINTER_INFO_2W info{};
    Printer o(h);
    info = *static_cast<PRINTER_INFO_2W*>(o.GetPrinterInfo(2));
    info.pDevMode = reinterpret_cast<DEVMODEW*>(devmode.data());
    ASSERT_TRUE(SetPrinterW(h, 2, reinterpret_cast<LPBYTE>(&info), 0));
  }
  // Level 9 is the default of the current user, so the account on the calling thread decides whose
  // DEVMODE is set. The structure carries just a pointer, and devmode owns the bytes during the
  // call.
  static void SetUserDevmode(HANDLE h, std::vector<BYTE> devmode) {
    PRINTER_INFO_9W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
    ASSERT_TRUE(SetPrinterW(h, 9, reinterpret_cast<LPBYTE>(&info), 0));
  }
  // DevmodeBytes the spooler keeps as the printer's DEVMODE, whatever they hold.
  static void StoreRawGlobalDevmode(const std::u16string& printer, const std::vector<BYTE>& bytes) {
    // Writing the value directly allows headers whose sizes contradict the stored length, without
    // passing through SetPrinterW. The key is opened and not created, so the printer must have
    // been added before.
    HKEY h = nullptr;
    const std::u16string key = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + printer;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_WRITE, &h), 0);
    RegSetValueExW(h, u"Default DevMode", 0, REG_BINARY, bytes.data(), DWORD(bytes.size()));
    RegCloseKey(h);
  }
};

}  // namespace

TEST_F(PrinterDevmodesTest, UserDefaultFallsBackToThePrintersWithItsPrivatePart) {
  const HANDLE h = AddPrinter(u"P");
  const std::vector<BYTE> global = Devmode(7, 24);
  SetGlobalDevmode(h, global);
  EXPECT_EQ(DevmodeBytes(Printer::GetRawSystemDefaultDevmode(h)), global);
  EXPECT_EQ(DevmodeBytes(Printer::GetRawUserDefaultDevmode(h)), global);

  // The private part is 4 bytes here against 24 in the global one, so the two differ in length as
  // well as in content and cannot be confused.
  const std::vector<BYTE> own = Devmode(9, 4);
  SetUserDevmode(h, own);
  EXPECT_EQ(DevmodeBytes(Printer::GetRawUserDefaultDevmode(h)), own);
  EXPECT_EQ(DevmodeBytes(Printer::GetRawSystemDefaultDevmode(h)), global);
  {
    // The user default belongs to the account that set it. Another account has none of its own, so
    // the same handle yields the printer's DEVMODE again.
    plat::Identity::ThreadScope oOther(plat::Identity::Account(u"someone-else", false));
    EXPECT_EQ(DevmodeBytes(Printer::GetRawUserDefaultDevmode(h)), global);
  }
}

TEST_F(PrinterDevmodesTest, DevmodesThatDoNotHoldTogetherThrowTheZeroLengthFailure) {
  AddPrinter(u"P");
  Printer o(u"P", false);
  DEVMODEW dm{};
  std::vector<BYTE> head(sizeof(dm));
  const struct {
    WORD dmSize;
    WORD dmDriverExtra;
    size_t cbStored;
  } cases[] = {
      {0, 0, sizeof(DEVMODEW)},                   // claims nothing
      {0, 16, sizeof(DEVMODEW)},                  // a private part without the public one
      {sizeof(DEVMODEW), 64, sizeof(DEVMODEW)},   // private part beyond the bytes returned
      {0xFFFF, 0xFFFF, sizeof(DEVMODEW)},         // far beyond
      {20, 0, sizeof(DEVMODEW)},                  // shorter than any public part
  };
  // Each header is stored in exactly sizeof(DEVMODEW) bytes. The sum 0xFFFF + 0xFFFF is 131070,
  // which 16-bit arithmetic would wrap to 65534, so the sizes have to be added in a wider type.
  // The size 20 lies within the stored bytes, so an upper bound alone would accept it and a
  // minimum is needed too.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dmSize << "+" << c.dmDriverExtra);
    dm.dmSize = c.dmSize;
    dm.dmDriverExtra = c.dmDriverExtra;
    std::vector<BYTE> stored(c.cbStored, 0xAB);
    std::memcpy(stored.data(), &dm, sizeof(dm));
    StoreRawGlobalDevmode(u"P", stored);
    // The exception is caught by hand because EXPECT_THROW checks only the type, while the message
    // matters here. ADD_FAILURE is reached only if the call returns normally.
    try {
      Printer::GetRawSystemDefaultDevmode(o.GetPrinterHandle(false));
      ADD_FAILURE() << "no exception";
    } catch (const ExceptionPrinterFailure& e) {
      EXPECT_EQ(Str(e.GetExceptionMesage()), u"GetPrinterInfo(8) returned an invalid zero-length devmode!");
    }
    // No user default exists, so this read falls back to the same broken printer DEVMODE and has
    // to fail as well.
    EXPECT_THROW(Printer::GetRawUserDefaultDevmode(o.GetPrinterHandle(false)), ExceptionPrinterFailure);
  }
}

TEST_F(PrinterDevmodesTest, NoDevmodeOrNoPrinterThrowsWithTheError) {
  const HANDLE h = AddPrinter(u"P");
  try {
    // The last error is cleared first, so the error named in the message must come from the call
    // itself and not from something earlier on this thread.
    SetLastError(ERROR_SUCCESS);
    Printer::GetRawSystemDefaultDevmode(h);
    ADD_FAILURE() << "no exception";
  } catch (const ExceptionPrinterFailure& e) {
    // Searching backwards from position 0 is a prefix test: the result is 0 only if the message
    // starts with this text.
    EXPECT_EQ(Str(e.GetExceptionMesage()).rfind(u"GetPrinterInfo(8) failed with Windows error ", 0), 0u);
    // A queue with no default DEVMODE is a failure with a real error, not
    // the success the spooler's answer left behind.
    EXPECT_EQ(Str(e.GetExceptionMesage()).find(u"completed successfully"), std::u16string::npos);
    EXPECT_NE(Str(e.GetExceptionMesage()).find(u"Element not found."), std::u16string::npos);
  }
  EXPECT_THROW(Printer::GetRawUserDefaultDevmode(h), ExceptionPrinterFailure);
  EXPECT_THROW(Printer::GetRawSystemDefaultDevmode(INVALID_HANDLE_VALUE), ExceptionPrinterFailure);
}

TEST_F(PrinterDevmodesTest, PrintProcessorTestsCompareWithoutCase) {
  const HANDLE h = AddPrinter(u"P");
  Printer o(h);
  const struct {
    const char16_t* processor;
    bool ordan, winprint, xps;
  } cases[] = {
      {u"WINPRINT", false, true, false},
      {u"ordanv5print", true, false, false},
      {u"MS_XPS", false, false, true},
      {u"Other", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    // The processor is set and read back in the spelling given, so the checks below show that only
    // the comparison ignores case, not that the name is normalised when stored.
    ASSERT_TRUE(o.SetPrintProcessorName(h, c.processor));
    CXString csName;
    EXPECT_TRUE(o.GetPrintProcessorName(u"P", csName));
    EXPECT_EQ(Str(csName), c.processor);
    EXPECT_EQ(o.IsUsingOrdanMarrowPrintProcessor(h), c.ordan);
    EXPECT_EQ(o.IsUsingWinPrintPrintProcessor(h), c.winprint);
    EXPECT_EQ(o.IsUsingMs_XpsPrintProcessor(h), c.xps);
    EXPECT_TRUE(o.IsPrintProcessorInstalled(c.processor, h));
  }
  // A processor that cannot be read is none of the three.
  Printer oGone(h);
  // Deleting the queue makes later reads through h fail. The recognising test then answers false
  // without throwing, and the read by name reports its failure in one line.
  ASSERT_TRUE(DeletePrinter(h));
  EXPECT_FALSE(oGone.IsUsingWinPrintPrintProcessor(h));
  CXString csName(u"x");
  EXPECT_FALSE(oGone.GetPrintProcessorName(u"P", csName));
  EXPECT_EQ(Lines(u"Printer:GetPrintProcessor(LPCTSTR, CXString) failed because"), 1u);
}

TEST_F(PrinterDevmodesTest, MachineListsItsInstalledProcessors) {
  // This Printer has no queue and no handle is passed, so the question is answered from the
  // machine's list of processors. That list starts without winprint, and adding another processor
  // does not bring it in.
  Printer o;
  EXPECT_FALSE(o.IsPrintProcessorInstalled(u"winprint"));
  std::u16string path = u"C:\\Windows\\System32\\spool\\prtprocs\\x64\\ordanv5.dll", name = u"OrdanV5Print";
  ASSERT_TRUE(AddPrintProcessorW(nullptr, nullptr, path.data(), name.data()));
  EXPECT_TRUE(o.IsPrintProcessorInstalled(u"ordanV5print"));
  EXPECT_FALSE(o.IsPrintProcessorInstalled(u"winprint"));
}

TEST_F(PrinterDevmodesTest, SelectingAProcessorRetriesWithAllAccessAndSparesConnections) {
  AddPrinter(u"P");
  std::u16string name = u"\\\\srv\\Shared";
  ASSERT_TRUE(AddPrinterConnectionW(name.data()));
  {
    Printer oConnection(name.c_str(), false);
    // The counters are reset after the connection is opened, so the zero below shows that the
    // refusal comes before any attempt to write.
    SpoolerSeamReset();
    EXPECT_FALSE(oConnection.SetPrintProcessorName(u"MS_XPS"));
    EXPECT_EQ(SpoolerSeamCallCount("SetPrinterW"), 0u);
    EXPECT_EQ(Lines(u"Printer::SetPrintProcessorName: failed because the printer is a remote printer!"), 1u);
  }
  // A handle with use rights: the second try opens the printer with all access.
  Printer oUse(u"P", false);
  SpoolerSeamReset();
  // The first SetPrinterW through the use-only handle is denied and the second, through the
  // all-access handle, succeeds, which makes two calls.
  EXPECT_TRUE(oUse.SetPrintProcessorName(u"MS_XPS"));
  EXPECT_EQ(SpoolerSeamCallCount("SetPrinterW"), 2u);
  EXPECT_TRUE(oUse.IsUsingMs_XpsPrintProcessor(oUse.GetPrinterHandle(false)));
  {
    // This account cannot get all access, so the second try does not help. Both the form using the
    // object's own printer and the form taking a printer name must return false.
    plat::Identity::ThreadScope oUser(plat::Identity::Account(u"plain-user", false));
    Printer oPlain(u"P", false);
    EXPECT_FALSE(oPlain.SetPrintProcessorName(u"winprint"));
    EXPECT_EQ(Lines(u"Printer::SetPrintProcessorName: failed because"), 2u);
    EXPECT_FALSE(oPlain.SetPrintProcessorName(u"P", u"winprint"));
    EXPECT_EQ(Lines(u"Printer:SetPrinterProcessorName(LPCTSTR, LPCTSTR) failed because"), 1u);
  }
  // Processor MS_XPS is still selected, so the refused attempts changed nothing.
  EXPECT_TRUE(oUse.IsUsingMs_XpsPrintProcessor(oUse.GetPrinterHandle(false)));
}
