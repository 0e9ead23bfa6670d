/*
 * Covers the core of Printer: who owns and closes a handle, how names and connections are read,
 * the model identity values, printer data with its mirrored copy, per-thread flags and the port
 * cache. Each test starts on a fresh root with message recording cleared, adds queues with Add,
 * and closes the handles it was given. Printer data goes through the wrapper methods, while direct
 * spooler and registry calls are used to make the two sides disagree. That shows which side
 * answers a read and whether a write or delete reached both.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "../../utilities/debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "Printer.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestText.h"

namespace {

using ordantest::Str;

using ordantest::CountRecordedLinesContaining;

// Ends in a backslash because a printer name is appended to reach that printer's own key.
constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
// The machine-wide area of the driver; with a printer name appended it holds that printer's
// mirroring switches and copied data.
constexpr char16_t kArea[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\";

// Gives each test a clean recording and queues of its own, plus helpers that touch the registry
// directly and so bypass the behaviour being tested.
class PrinterTest : public dbgtest::FreshRootTest {
 protected:
  void SetUp() override {
    dbgtest::FreshRootTest::SetUp();
    GetDebugMessageManager().StartRecordingForTesting();
    // Drops whatever the setup itself recorded, so that exact line counts in the tests start from
    // zero.
    GetDebugMessageManager().ClearRecordedLines();
  }
  void TearDown() override {
    // The port cache is process-wide by printer name; the next root's
    // printers of the same name have other ports.
    Printer::m_PortCaches.clear();
    dbgtest::FreshRootTest::TearDown();
  }

  // A local queue; the handle is closed by the test.
  HANDLE Add(const std::u16string& name, const std::u16string& port = u"IP_10.0.0.5") {
    PRINTER_INFO_2W info{};
    // The structure takes writable pointers, so the texts are copied. The copies live until
    // AddPrinterW has returned.
    std::u16string n = name, p = port, d = u"Ordan Driver";
    info.pPrinterName = n.data();
    info.pPortName = p.data();
    info.pDriverName = d.data();
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(h, nullptr);
    return h;
  }
  static void SetMachineDword(const std::u16string& key, const char16_t* name, DWORD value) {
    HKEY h = nullptr;
    // Creates the key if it is not there yet, so tests can set a switch for a printer before the
    // code has made its area.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), 0);
    RegSetValueExW(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(h);
  }
  static void SetMachineText(const std::u16string& key, const char16_t* name, const std::u16string& text) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), 0);
    RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD((text.size() + 1) * 2));
    RegCloseKey(h);
  }
  static bool MachineValueExists(const std::u16string& key, const char16_t* name) {
    HKEY h = nullptr;
    // A missing key counts as a missing value.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &h) != 0) return false;
    DWORD cb = 0;
    const bool f = RegQueryValueExW(h, name, nullptr, nullptr, nullptr, &cb) == 0;
    RegCloseKey(h);
    return f;
  }
  static DWORD SetText(HANDLE h, const char16_t* key, const char16_t* value, const std::u16string& text,
                       DWORD type = REG_SZ) {
    // Writes through the wrapper, so the value also reaches the mirrored copy when mirroring is
    // on. The result is an error code, 0 for success.
    return Printer::SetPrinterDataExMandatoryWrapper(h, key, value, type, (BYTE*)text.c_str(),
                                                     DWORD((text.size() + 1) * 2));
  }
};

}  // namespace

TEST_F(PrinterTest, HandleOwnershipAndOpening) {
  {
    Printer oNone;
    EXPECT_FALSE(oNone.IsValidHandle());
    EXPECT_EQ(oNone.GetPrinterHandle(false), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CountRecordedLinesContaining(u"Printer::GetPrinterHandle(): The current printer handle is invalid!"), 1u);
    EXPECT_FALSE(oNone.ClosePrinterHandleIfOwned());
    // The two ways of opening differ in how they fail: CreateHandle throws, TryToCreateHandle
    // returns an invalid handle. After either one the object must still be without a handle.
    EXPECT_THROW(oNone.CreateHandle(u"Missing"), ExceptionPrinterFailure);
    EXPECT_EQ(oNone.TryToCreateHandle(u"Missing", nullptr), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(oNone.IsValidHandle());
  }
  // The opening constructor reports a failure and leaves a null handle.
  {
    Printer oMissing(u"Missing", false);
    EXPECT_FALSE(oMissing.IsValidHandle());
    EXPECT_EQ(CountRecordedLinesContaining(u"Printer::Printer(Missing) failed because"), 1u);
  }

  HANDLE hAdded = Add(u"Office");
  // Kept outside the block so the handle value can be tried again once its owner is gone.
  HANDLE hKept = nullptr;
  {
    Printer oOpen(u"Office", true);
    ASSERT_TRUE(oOpen.IsValidHandle());
    hKept = oOpen.GetPrinterHandle(false);
    EXPECT_EQ(Str(oOpen.GetPrinterName()), u"Office");
    // Giving the object its own owned handle again is reported and keeps the
    // handle open (closing it first would leave the object a dead handle).
    oOpen.SetPrinterHandle(hKept, true);
    EXPECT_EQ(CountRecordedLinesContaining(u"Called with the handle already owned by this printer object"), 1u);
    EXPECT_EQ(Str(oOpen.GetPrinterName()), u"Office");
    // Offering the object its own handle as the one to open from is refused with an exception, and
    // the handle is not replaced.
    EXPECT_THROW(oOpen.CreateHandle(hKept, nullptr), ExceptionPrinterFailure);
  }
  // The owner closed its handle when it went.
  CXString csName;
  // A temporary object without a handle of its own does the reading, so only the state of hKept
  // decides the answer. Failure shows that it was closed.
  EXPECT_FALSE(Printer().GetPrinterName(hKept, csName));

  // A borrowed handle survives the borrower; a released one survives its owner.
  {
    Printer oBorrow(hAdded);
    EXPECT_TRUE(oBorrow.IsValidHandle());
  }
  EXPECT_TRUE(Printer().GetPrinterName(hAdded, csName));
  HANDLE hReleased = nullptr;
  {
    Printer oOwner;
    oOwner.CreateGreatestAccessHandleAllowed(u"Office");
    // Passing true gives up ownership along with the handle, so the destructor leaves it open.
    // Passing false, as elsewhere, only looks at the handle.
    hReleased = oOwner.GetPrinterHandle(true);
    // A second object opens a handle of its own on the same printer.
    Printer oSecond;
    // The handle passed in only says which printer to open. oSecond closes its own handle at the
    // end of the block, and hReleased must survive that.
    EXPECT_NE(oSecond.CreateAllAccessHandle(hReleased), hReleased);
  }
  EXPECT_TRUE(Printer().GetPrinterName(hReleased, csName));
  // Once released or merely lent, a handle is the caller's to close. That ClosePrinter succeeds
  // also proves nobody closed it earlier.
  EXPECT_TRUE(ClosePrinter(hReleased));
  EXPECT_TRUE(ClosePrinter(hAdded));
}

TEST_F(PrinterTest, NamesAndConnectionKinds) {
  HANDLE hLocal = Add(u"\\\\server\\Queue");  // a local queue with a connection-like name
  ASSERT_TRUE(AddPrinterConnectionW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2")));
  Printer oRemote(u"\\\\print-1\\Floor 2", false);
  ASSERT_TRUE(oRemote.IsValidHandle());

  Printer oLocal(hLocal);
  // Whether a printer is a connection is not judged by its name: this queue is called
  // \\server\Queue and is still local.
  EXPECT_FALSE(oLocal.IsRemotePrinterConnection());
  // The handle passed in decides, not the one the object holds.
  EXPECT_TRUE(oLocal.IsRemotePrinterConnection(oRemote.GetPrinterHandle(false)));
  EXPECT_TRUE(oRemote.IsRemotePrinterConnection());
  EXPECT_TRUE(Printer().IsRemotePrinterConnection(u"\\\\print-1\\Floor 2"));
  EXPECT_FALSE(Printer().IsRemotePrinterConnection(u"\\\\server\\Queue"));
  EXPECT_FALSE(Printer().IsRemotePrinterConnection(u"Nobody"));
  // The server name keeps its two leading backslashes, and a local queue has none even if its name
  // looks like a connection.
  EXPECT_EQ(Str(oRemote.GetServerName()), u"\\\\print-1");
  EXPECT_EQ(Str(oLocal.GetServerName()), u"");

  CXString csName(u"kept");
  EXPECT_TRUE(oRemote.GetShareName(csName));
  // The share is the part after the server, including any blanks in it.
  EXPECT_EQ(Str(csName), u"Floor 2");
  EXPECT_TRUE(oLocal.GetPrintDriverName(csName));
  EXPECT_EQ(Str(csName), u"Ordan Driver");
  // A failed read empties the name and is reported.
  EXPECT_FALSE(oLocal.GetPrinterName(INVALID_HANDLE_VALUE, csName));
  EXPECT_EQ(Str(csName), u"");
  EXPECT_EQ(CountRecordedLinesContaining(u"GetPrinterName() failed: GetPrinterInfo(level 4) failed unexpectedly."), 1u);
  EXPECT_FALSE(oLocal.IsRemotePrinterConnection(INVALID_HANDLE_VALUE));

  // Information pointers belong to the last read.
  EXPECT_NE(oLocal.GetPrinterInfo(2), nullptr);
  EXPECT_EQ(oLocal.GetPrinterInfoLevel(), 2u);
  EXPECT_NE(oLocal.GetPrinterInfo(4), nullptr);
  EXPECT_EQ(oLocal.GetPrinterInfoLevel(), 4u);
  EXPECT_EQ(oLocal.GetPrinterInfo(INVALID_HANDLE_VALUE, 2), nullptr);
  EXPECT_EQ(oLocal.GetPrinterInfoLevel(), 4u);  // an invalid handle leaves what was read
  // A printer that cannot be opened by name gives null, just as an invalid handle does.
  EXPECT_EQ(oLocal.GetPrinterInfo(u"Nobody", 2), nullptr);

  // The hidden marker \\CSR| is found anywhere in the name, but only in capitals. An IPP printer
  // is known by a scheme with "://", in any case and at any place, so "http printer" does not
  // count.
  const struct {
    const char16_t* name;
    bool hidden;
    bool ipp;
  } cases[] = {
      {u"\\\\CSR|4d2f-11", true, false},
      {u"Lobby \\\\CSR|x", true, false},
      {u"\\\\csr|4d2f", false, false},
      {u"\\\\HTTPS://print.example.com/ipp", false, true},
      {u"\\\\http://host/printers/a", false, true},
      {u"Office IPP://x", false, true},
      {u"http printer", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(Printer::IsHiddenGuidPrinter(c.name), c.hidden);
    HANDLE h = Add(c.name);
    Printer oPrinter(h);
    EXPECT_EQ(oPrinter.IsIppPrinter(), c.ipp);
    ClosePrinter(h);
  }
  // A null name is allowed and means "not hidden".
  EXPECT_FALSE(Printer::IsHiddenGuidPrinter(nullptr));
  ClosePrinter(hLocal);
}

// The model identity values and their lengths.
TEST_F(PrinterTest, ModelIdentity) {
  HANDLE h = Add(u"Office");
  Printer oPrinter(h);
  // A printer without these values gives empty ids and version 1, so callers have to treat an
  // empty id as "unknown".
  EXPECT_EQ(Str(oPrinter.GetPrinterProductUniqueIdFromIniFile()), u"");
  EXPECT_EQ(Str(oPrinter.GetPrinterModelIdFromIniFile()), u"");
  EXPECT_EQ(oPrinter.GetPrinterModelVersion(), 1u);
  // A product id counts only with three or four characters: ABC and ABCD pass, AB and ABCDE give
  // an empty text. For the model id, 0 and 7 are turned down and M7 is accepted.
  const struct {
    const char16_t* value;
    const char16_t* text;
    const char16_t* expected;
  } cases[] = {
      {u"xProdUID", u"AB", u""},     {u"xProdUID", u"ABC", u"ABC"}, {u"xProdUID", u"ABCD", u"ABCD"},
      {u"xProdUID", u"ABCDE", u""},  {u"xModelId", u"0", u""},      {u"xModelId", u"7", u""},
      {u"xModelId", u"M7", u"M7"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SetText(h, u"PrinterDriverData", c.value, c.text), 0u);
    // The loop writes two different values, so the matching reader is picked by the value's name.
    const CXString cs = std::u16string(c.value) == u"xProdUID" ? oPrinter.GetPrinterProductUniqueIdFromIniFile()
                                                              : oPrinter.GetPrinterModelIdFromIniFile();
    EXPECT_EQ(Str(cs), c.expected) << Str(CXString(c.text)).size();
  }
  EXPECT_EQ(CountRecordedLinesContaining(u"the Model Id read was '0', which is not valid"), 1u);
  // A value that fills the whole room without a terminator is invalid.
  ASSERT_EQ(SetText(h, u"PrinterDriverData", u"xProdUID", std::u16string(49, u'A') + u"BCD"), 0u);
  EXPECT_EQ(Str(oPrinter.GetPrinterProductUniqueIdFromIniFile()), u"");
  ASSERT_EQ(SetText(h, u"PrinterDriverData", u"xModelVersion", u" 12abc"), 0u);
  // Leading blanks are skipped and reading stops at the first character that is not a digit, so "
  // 12abc" gives 12. Text without a number falls back to 1, like a missing value.
  EXPECT_EQ(oPrinter.GetPrinterModelVersion(), 12u);
  ASSERT_EQ(SetText(h, u"PrinterDriverData", u"xModelVersion", u"x"), 0u);
  EXPECT_EQ(oPrinter.GetPrinterModelVersion(), 1u);
  ClosePrinter(h);
}

TEST_F(PrinterTest, PrinterDataReadsAndWrites) {
  HANDLE h = Add(u"Office");
  // Has no handle of its own; the handle is passed with each call, and the object merely holds the
  // data last read.
  Printer oPrinter;
  EXPECT_TRUE(oPrinter.SetPrinterDataString(h, u"AccountIDSourceFile", CXString(u"C:\\ids.txt")));
  void* p =
      oPrinter.Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
          h, u"PrinterDriverData", u"AccountIDSourceFile");
  ASSERT_NE(p, nullptr);
  // The returned pointer is the object's own buffer, so the next read through this object ends its
  // use.
  EXPECT_EQ(p, oPrinter.GetPrinterDataPtr());
  EXPECT_EQ(oPrinter.GetPrinterDataType(), DWORD(REG_SZ));
  // Ten characters and a terminator at two bytes each make 22.
  EXPECT_EQ(oPrinter.GetPrinterDataSize(), 22u);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(p)), u"C:\\ids.txt");

  // A missing value clears what was held and sets the last error.
  EXPECT_EQ(oPrinter.Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
                h, u"PrinterDriverData", u"Missing"),
            nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(oPrinter.GetPrinterDataSize(), 0u);
  // 0xFFFFFFFF stands for "nothing read", because 0 is a real type, REG_NONE.
  EXPECT_EQ(oPrinter.GetPrinterDataType(), 0xFFFFFFFFu);

  ByteBuffer oBuffer;
  // One byte is put in beforehand to show that a failed read does not empty the caller's buffer.
  oBuffer.push_back(9);
  EXPECT_FALSE(Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
      h, CXString(u"Missing"), oBuffer));
  EXPECT_EQ(oBuffer.size(), 1u);  // unchanged
  EXPECT_TRUE(Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
      h, CXString(u"AccountIDSourceFile"), oBuffer));
  EXPECT_EQ(oBuffer.size(), 22u);
  // This form returns a new buffer instead of filling one, and needs no Printer object to hold the
  // data.
  auto apoData =
      Printer::Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
          h, CXString(u"PrinterDriverData"), CXString(u"AccountIDSourceFile"));
  ASSERT_NE(apoData, nullptr);
  EXPECT_EQ(apoData->size(), 22u);

  // The same bytes under another type are written, not skipped as unchanged.
  ASSERT_EQ(SetText(h, u"PrinterDriverData", u"AccountIDSourceFile", u"C:\\ids.txt", REG_EXPAND_SZ), 0u);
  oPrinter.Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
      h, u"PrinterDriverData", u"AccountIDSourceFile");
  EXPECT_EQ(oPrinter.GetPrinterDataType(), DWORD(REG_EXPAND_SZ));
  ASSERT_EQ(SetText(h, u"PrinterDriverData", u"AccountIDSourceFile", u"C:\\ids.txt", REG_EXPAND_SZ), 0u);
  // The first delete succeeds and the second finds nothing. The wrapper passes that on as an error
  // code and does not hide it.
  EXPECT_EQ(Printer::DeletePrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"AccountIDSourceFile"), 0u);
  EXPECT_EQ(Printer::DeletePrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"AccountIDSourceFile"),
            DWORD(ERROR_FILE_NOT_FOUND));

  // A write through a handle that is not open fails with the spooler's code.
  EXPECT_FALSE(oPrinter.SetPrinterDataString(INVALID_HANDLE_VALUE, u"X", CXString(u"y")));
  EXPECT_EQ(CountRecordedLinesContaining(u"Printer::SetPrinterDataString(): Failed setting X to y"), 1u);
  ClosePrinter(h);
}

// A mirrored printer keeps a copy of its data in the machine hive and answers
// from it what the spooler does not know.
TEST_F(PrinterTest, MirroredPrinterData) {
  HANDLE h = Add(u"Samba Queue");
  const std::u16string area = std::u16string(kArea) + u"Samba Queue";
  EXPECT_EQ(Str(Printer::GetRegPathForMirroredPrinterData(h)), area);
  // The path can be worked out for any printer; mirroring counts as on only after the switch has
  // been set.
  EXPECT_FALSE(Printer::IsPrinterDataMirrored(CXString(area.c_str())));

  // Not mirrored: a missing value is simply missing.
  DWORD type = 0, needed = 0;
  BYTE buffer[64] = {};
  EXPECT_EQ(Printer::GetPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"A", &type, buffer, 64, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));

  // This machine value forbids turning mirroring on. The call returns the state that results, so
  // false here means that mirroring stayed off.
  SetMachineDword(area, u"PreventInitOfMirroring", 1);
  EXPECT_FALSE(Printer::SetFlagToEnablePrinterDriverDataMirroring(h, true));
  SetMachineDword(area, u"PreventInitOfMirroring", 0);
  EXPECT_TRUE(Printer::SetFlagToEnablePrinterDriverDataMirroring(h, true));
  EXPECT_TRUE(Printer::IsPrinterDataMirrored(CXString(area.c_str())));

  // Writes go to both; what the spooler lost is read back from the copy.
  const DWORD four = 4;
  ASSERT_EQ(Printer::SetPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"A", REG_DWORD, (BYTE*)&four, 4), 0u);
  ASSERT_EQ(SetText(h, u"PrinterDriverData", u"BC", u"xy"), 0u);
  // The copy lies below the printer's area, under Mirrored and then the name of the data key.
  EXPECT_TRUE(MachineValueExists(area + u"\\Mirrored\\PrinterDriverData", u"A"));
  // Deletes at the spooler directly, so the copy is not told. From here on only the copy still has
  // A and BC.
  ASSERT_EQ(DeletePrinterDataExW(h, u"PrinterDriverData", u"A"), 0u);
  ASSERT_EQ(DeletePrinterDataExW(h, u"PrinterDriverData", u"BC"), 0u);
  // Answers from the copy must behave like the spooler's: two bytes are too few for a DWORD, so
  // the call fails and reports the four it needs.
  EXPECT_EQ(Printer::GetPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"A", &type, buffer, 2, &needed),
            DWORD(ERROR_MORE_DATA));
  EXPECT_EQ(needed, 4u);
  EXPECT_EQ(Printer::GetPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"A", &type, buffer, 64, &needed), 0u);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(*reinterpret_cast<DWORD*>(buffer), 4u);
  EXPECT_EQ(Printer::GetPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"Z", &type, buffer, 64, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  // Here not even the key exists in the copy, yet the caller sees the same code as for a missing
  // value.
  EXPECT_EQ(Printer::GetPrinterDataExMandatoryWrapper(h, u"NeverMirrored", u"Z", &type, buffer, 64, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  // What the spooler knows wins over the copy.
  const DWORD five = 5;
  // Written past the wrapper, so the spooler now has 5 while the copy still has 4.
  ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"A", REG_DWORD, (BYTE*)&five, 4), 0u);
  EXPECT_EQ(Printer::GetPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"A", &type, buffer, 64, &needed), 0u);
  EXPECT_EQ(*reinterpret_cast<DWORD*>(buffer), 5u);
  // Takes the value away again, so that the enumeration below has to be answered from the copy.
  ASSERT_EQ(DeletePrinterDataExW(h, u"PrinterDriverData", u"A"), 0u);

  // Enumeration from the copy: two records, then names and data.
  DWORD cb = 0, n = 0;
  EXPECT_EQ(Printer::EnumPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", nullptr, 0, &cb, &n),
            DWORD(ERROR_MORE_DATA));
  // Two records of 32 bytes make 64. The names with terminators take 4 + 6 and the data takes 4 +
  // 6, so the total is 84.
  EXPECT_EQ(cb, 84u);
  EXPECT_EQ(n, 2u);
  // Eleven 64-bit words give 88 bytes, enough for 84, and align the block for the pointers inside
  // the records.
  std::vector<uint64_t> block(11);
  // One byte short must fail just like no buffer at all.
  EXPECT_EQ(Printer::EnumPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", (BYTE*)block.data(), 83, &cb, &n),
            DWORD(ERROR_MORE_DATA));
  ASSERT_EQ(Printer::EnumPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", (BYTE*)block.data(), 84, &cb, &n), 0u);
  auto* records = reinterpret_cast<PRINTER_ENUM_VALUESW*>(block.data());
  EXPECT_EQ(std::u16string(records[0].pValueName), u"A");
  EXPECT_EQ(std::u16string(records[1].pValueName), u"BC");
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(records[1].pData)), u"xy");
  // The data of the last record, "xy" with its terminator, is 6 bytes long and ends exactly at the
  // end of the block.
  EXPECT_EQ(records[1].pData + 6, reinterpret_cast<BYTE*>(block.data()) + 84);

  // A delete removes the copy too; switching off keeps the copy.
  EXPECT_EQ(Printer::DeletePrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"A"), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(MachineValueExists(area + u"\\Mirrored\\PrinterDriverData", u"A"));
  // Returns the new state, so false is the expected answer to switching off and not a failure.
  EXPECT_FALSE(Printer::SetFlagToEnablePrinterDriverDataMirroring(h, false));
  EXPECT_TRUE(MachineValueExists(area + u"\\Mirrored\\PrinterDriverData", u"BC"));
  // BC is still in the copy, but with mirroring off the copy is no longer asked.
  EXPECT_EQ(Printer::GetPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"BC", &type, buffer, 64, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  ClosePrinter(h);
}

// A hidden printer's area is found through its published name, read through
// the same wrappers: a missing name must not send them round in circles.
TEST_F(PrinterTest, HiddenPrinterWithoutPublishedNameReadsMissingValues) {
  HANDLE h = Add(u"\\\\CSR|1234");
  DWORD type = 0, needed = 0;
  // Getting an answer at all is the point: endless calls between the wrapper and the area lookup
  // would exhaust the stack. The answer is the plain code for a missing value.
  EXPECT_EQ(Printer::GetPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", u"A", &type, nullptr, 0, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  Printer oPrinter(h);
  // The model id is read along the same path and must also come back empty.
  EXPECT_EQ(Str(oPrinter.GetPrinterModelIdFromIniFile()), u"");
  ClosePrinter(h);
}

TEST_F(PrinterTest, RestrictionFlagsArePerThread) {
  Printer::SetflagToRestrictPrinterDriverDataOnRendering(true);
  Printer::SetflagToRestrictPrinterDriverDatFromDeviceCapabilities(true);
  // Both start as true, so the false values checked below must have been written by the new
  // thread. The join makes them ready to read.
  bool fOther[2] = {true, true};
  std::thread([&] {
    fOther[0] = Printer::GetflagToRestrictPrinterDriverDataOnRendering();
    fOther[1] = Printer::GetflagToRestrictPrinterDriverDataFromDeviceCapabilities();
  }).join();
  EXPECT_FALSE(fOther[0]);
  EXPECT_FALSE(fOther[1]);
  EXPECT_TRUE(Printer::GetflagToRestrictPrinterDriverDataOnRendering());
  EXPECT_TRUE(Printer::GetflagToRestrictPrinterDriverDataFromDeviceCapabilities());
  // The flags belong to the thread and outlive this test, so they are cleared for the tests that
  // run after it.
  Printer::SetflagToRestrictPrinterDriverDataOnRendering(false);
  Printer::SetflagToRestrictPrinterDriverDatFromDeviceCapabilities(false);
  EXPECT_FALSE(Printer::GetflagToRestrictPrinterDriverDataOnRendering());
}

// The port is read once per printer and then served from the process-wide
// cache until the port is said to have changed.
TEST_F(PrinterTest, PortCacheFollowsPortChanges) {
  HANDLE h = Add(u"Port Queue", u"IP_10.0.0.5");
  Printer oPrinter(h);
  CXString csPort;
  EXPECT_TRUE(oPrinter.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"IP_10.0.0.5");
  // Changes the port where the spooler keeps it, without telling Printer.
  SetMachineText(std::u16string(kPrintersKey) + u"Port Queue", u"Port", u"WSD-1");
  EXPECT_TRUE(oPrinter.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"IP_10.0.0.5");
  // Shows that the old port came from the cache and not from another query.
  EXPECT_EQ(CountRecordedLinesContaining(u"Found Cached Value"), 1u);
  EXPECT_TRUE(oPrinter.UpdatePortCacheAsPortChanged());
  EXPECT_TRUE(oPrinter.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"WSD-1");
  // An empty port is no entry: the next query asks the spooler again.
  SetMachineText(std::u16string(kPrintersKey) + u"Port Queue", u"Port", u"");
  // Returns false because there is no port to store, and the old entry is dropped as well. That is
  // why the next read finds LPT1: without a further update call.
  EXPECT_FALSE(oPrinter.UpdatePortCacheAsPortChanged());
  SetMachineText(std::u16string(kPrintersKey) + u"Port Queue", u"Port", u"LPT1:");
  EXPECT_TRUE(oPrinter.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"LPT1:");
  Printer oNull(static_cast<HANDLE>(nullptr));
  EXPECT_FALSE(oNull.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"LPT1:");  // untouched
  ClosePrinter(h);
}
