/*
 * Checks how Printer reads, writes, deletes and lists the data values stored with a printer. The
 * object keeps the bytes, size and type of a current value, and much of the checking is about
 * which calls replace it and which leave it alone. The fixture adds one printer for each test and
 * can read a value straight from the spooler, past the object. Call counters and recorded lines
 * show how often the spooler was asked and what was reported.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "Printer.h"
#include "SpoolerSeamTest.h"

namespace {

using spooltest::Lines;
using spooltest::Str;

class PrinterDataAccessTest : public spooltest::SpoolerSeamTest {
 protected:
  void SetUp() override {
    spooltest::SpoolerSeamTest::SetUp();
    m_h = AddPrinter(u"Office");
    ASSERT_NE(m_h, nullptr);
  }
  // The stored value, straight from the spooler.
  std::vector<BYTE> Stored(LPCWSTR key, LPCWSTR value, DWORD* type) {
    DWORD needed = 0;
    // First asks for the size with no buffer, then reads that many bytes. A result other than
    // ERROR_MORE_DATA gives an empty vector, so a missing value and one without bytes look alike
    // to the caller.
    if (GetPrinterDataExW(m_h, key, value, type, nullptr, 0, &needed) != ERROR_MORE_DATA) return {};
    std::vector<BYTE> bytes(needed);
    GetPrinterDataExW(m_h, key, value, type, bytes.data(), needed, &needed);
    return bytes;
  }
  HANDLE m_h = nullptr;
};

}  // namespace

// A value that fits the first read's room is read with one call; a larger
// one takes a second at the size the first named.
TEST_F(PrinterDataAccessTest, AValueThatFitsTheFirstReadTakesOneCall) {
  // The boundary lies at 256 bytes: that size is still read with one call, and 257 needs a second.
  const struct {
    size_t cb;
    unsigned calls;
  } cases[] = {{1, 1}, {64, 1}, {256, 1}, {257, 2}, {5000, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cb);
    std::vector<BYTE> data(c.cb);
    // Stepping by 7 changes every byte from its neighbour and repeats only after 256 bytes, so
    // shifted or missing data shows up.
    for (size_t i = 0; i < data.size(); ++i) data[i] = BYTE(i * 7 + 1);
    ASSERT_EQ(SetPrinterDataExW(m_h, u"PrinterDriverData", u"Sized", REG_BINARY, data.data(), DWORD(data.size())), 0u);
    Printer oPrinter(m_h);
    // Reset comes after the Printer is built, so that only the calls of the read itself are
    // counted.
    SpoolerSeamReset();
    const BYTE* kp = static_cast<const BYTE*>(oPrinter.GetPrinterData(u"Sized"));
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(std::vector<BYTE>(kp, kp + oPrinter.GetPrinterDataSize()), data);
    EXPECT_EQ(oPrinter.GetPrinterDataType(), DWORD(REG_BINARY));
    EXPECT_EQ(SpoolerSeamCallCount("GetPrinterDataExW"), c.calls);
  }
}

// A value larger than the first read's room that another writer enlarges
// before every read (the first read, which names its size, among them):
// once its size is known, the read follows it up to five times.
TEST_F(PrinterDataAccessTest, GrowingValuesAreReadAgainUpToFiveTimes) {
  // Up to one growth passes without a report, two to four are reported with their number of
  // retries, five succeed with a different report, and six end in failure.
  const struct {
    DWORD growths;
    bool read;
    size_t fewRetriesReports;
    size_t sleptReports;
  } cases[] = {{0, true, 0, 0}, {1, true, 0, 0}, {2, true, 1, 0}, {4, true, 1, 0}, {5, true, 0, 1}, {6, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.growths << " growths");
    GetDebugMessageManager().ClearRecordedLines();
    std::vector<BYTE> data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = BYTE(i + 1);
    ASSERT_EQ(SetPrinterDataExW(m_h, u"PrinterDriverData", u"Grows", REG_BINARY, data.data(), 300), 0u);
    // One growth more than the case names, because the read that first learns the size uses one
    // up.
    SpoolerSeamGrowPrinterData(u"Grows", c.growths + 1, 2);
    Printer oPrinter;
    BYTE* p = static_cast<BYTE*>(oPrinter.GetPrinterData(m_h, u"Grows"));
    EXPECT_EQ(p != nullptr, c.read);
    if (c.read) {
      // Each growth adds 2 bytes. With 4 growths in the case the value grew 5 times, so 300 bytes
      // became 310.
      EXPECT_EQ(oPrinter.GetPrinterDataSize(), 300 + 2 * (c.growths + 1));
      EXPECT_EQ(oPrinter.GetPrinterDataType(), DWORD(REG_BINARY));
      EXPECT_EQ(std::memcmp(p, data.data(), 300), 0);
    } else {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_MORE_DATA));
    }
    // One digit is enough since the cases stay below ten; 2 growths look for "required 2 retries".
    const std::u16string few = u"initially failed with error 234, and required " +
                               std::u16string(1, char16_t(u'0' + c.growths)) + u" retries before it succeeded";
    // Counting the bare word as well shows that no report with another number was written.
    EXPECT_EQ(Lines(u"required"), c.fewRetriesReports);
    EXPECT_EQ(Lines(few), c.fewRetriesReports);
    EXPECT_EQ(Lines(u"initially failed with error 234, failed 4 retries"), c.sleptReports);
  }
}

TEST_F(PrinterDataAccessTest, ReadsWritesAndTheCurrentValue) {
  Printer oPrinter(m_h);
  // A missing value.
  EXPECT_EQ(oPrinter.GetPrinterData(u"Missing"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(oPrinter.GetPrinterDataSize(), 0u);
  EXPECT_EQ(Str(oPrinter.GetPrinterDataString(u"PrinterDriverData", u"Missing")), u"");
  // A missing string still becomes the current value as an empty string: 2 bytes, just the
  // terminator.
  EXPECT_EQ(oPrinter.GetPrinterDataSize(), 2u);
  ByteBuffer oOut;
  EXPECT_FALSE(oPrinter.GetPrinterData(u"Missing", oOut));
  EXPECT_EQ(oPrinter.GetPrinterData(u"Nobody", u"Missing"), nullptr);
  // Only the lookup that names a key writes this line; the two misses by value name alone before
  // it do not add to the count.
  EXPECT_EQ(Lines(u"Printer:GetPrinterData(LPCTSTR, LPCTSTR) failed because"), 1u);

  // A string of three characters: 8 bytes of REG_SZ; the current value stays.
  oPrinter.GetPrinterDataString(u"PrinterDriverData", u"Missing");
  ASSERT_TRUE(oPrinter.SetPrinterDataString(u"Name", CXString(u"abc")));
  // Still the 2 bytes of the missing string read just before, not the 8 bytes written.
  EXPECT_EQ(oPrinter.GetPrinterDataSize(), 2u);
  DWORD type = 0;
  EXPECT_EQ(Stored(u"PrinterDriverData", u"Name", &type).size(), 8u);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(Str(oPrinter.GetPrinterDataString(u"PrinterDriverData", u"Name")), u"abc");

  // ZeroOutPrinterData: four zero bytes with the caller's type.
  ASSERT_TRUE(oPrinter.ZeroOutPrinterData(m_h, u"Saved", u"Setting", REG_BINARY));
  EXPECT_EQ(Stored(u"Saved", u"Setting", &type), std::vector<BYTE>(4, 0));
  EXPECT_EQ(type, DWORD(REG_BINARY));

  // A write leaves its bytes as the current value.
  DWORD dwValue = 0x01020304;
  ASSERT_TRUE(oPrinter.SetPrinterDataEx(u"PrinterDriverData", u"Number", REG_DWORD, &dwValue, 4));
  EXPECT_EQ(oPrinter.GetPrinterDataSize(), 4u);
  EXPECT_EQ(oPrinter.GetPrinterDataType(), DWORD(REG_DWORD));
  ASSERT_TRUE(oPrinter.GetPrinterData(u"Number", oOut));
  EXPECT_EQ(oOut.size(), 4u);
  // Reads through the printer's name. The pointer is used at once, because a later read or write
  // may replace the current value.
  EXPECT_EQ(*static_cast<DWORD*>(oPrinter.GetPrinterDataEx(u"Office", u"PrinterDriverData", u"Number")), dwValue);

  // No data with a size: reported, nothing written, false.
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_FALSE(oPrinter.SetPrinterDataEx(m_h, u"PrinterDriverData", u"Nothing", REG_BINARY, nullptr, 16));
  EXPECT_EQ(Lines(u"pPrinterData"), 1u);
  EXPECT_TRUE(Stored(u"PrinterDriverData", u"Nothing", &type).empty());
  // The refused write also drops the current value, which had been the 4 bytes of "Number".
  EXPECT_EQ(oPrinter.GetPrinterDataSize(), 0u);
  // No data and no size: an empty value is written.
  EXPECT_TRUE(oPrinter.SetPrinterData(m_h, u"Empty", REG_BINARY, nullptr, 0));
  // A value without bytes reads as null just as a missing one does, so a null pointer alone does
  // not say that the value is absent.
  EXPECT_EQ(oPrinter.GetPrinterData(u"Empty"), nullptr);

  // Deletes.
  EXPECT_TRUE(oPrinter.DeletePrinterData(u"Office", u"Number"));
  // The value is already gone, so the second delete returns false, and the next line shows that
  // this is not reported.
  EXPECT_FALSE(oPrinter.DeletePrinterData(u"Number"));
  EXPECT_EQ(Lines(u"Unable to delete requested value"), 0u);
  EXPECT_TRUE(oPrinter.DeletePrinterDataEx(m_h, u"Saved", u"Setting"));
}

TEST_F(PrinterDataAccessTest, ValueAndKeyNamesAreListed) {
  Printer oPrinter(m_h);
  // The list starts with an old entry to show that it is emptied even when the key does not exist.
  std::vector<CXString> vNames{CXString(u"stale")};
  oPrinter.EnumPrinterDataEx(CXString(u"Missing"), vNames);
  EXPECT_TRUE(vNames.empty());
  DWORD one = 1;
  // "BC" is longer than its neighbours, so names split at a fixed length would not join to "ABCD"
  // below.
  for (const char16_t* name : {u"A", u"BC", u"D"})
    ASSERT_TRUE(oPrinter.SetPrinterDataEx(u"Finishing", name, REG_DWORD, &one, 4));
  ASSERT_TRUE(oPrinter.SetPrinterDataEx(u"Finishing\\Trays", u"X", REG_DWORD, &one, 4));
  ASSERT_TRUE(oPrinter.SetPrinterDataEx(u"Finishing\\Staples", u"X", REG_DWORD, &one, 4));
  oPrinter.EnumPrinterDataEx(m_h, CXString(u"Finishing"), vNames);
  // The value "X" belongs to the two keys underneath and must not appear among the three.
  ASSERT_EQ(vNames.size(), 3u);
  EXPECT_EQ(Str(vNames[0]) + Str(vNames[1]) + Str(vNames[2]), u"ABCD");
  std::vector<CXString> vKeys{CXString(u"stale")};
  oPrinter.EnumPrinterKeyW(m_h, CXString(u"Finishing"), vKeys);
  ASSERT_EQ(vKeys.size(), 2u);
  // Key names come without their parent path, and in alphabetical order although "Trays" was
  // created first.
  EXPECT_EQ(Str(vKeys[0]) + Str(vKeys[1]), u"StaplesTrays");
  // This key holds a value but no keys of its own, so the two earlier names are cleared.
  oPrinter.EnumPrinterKeyW(m_h, CXString(u"Finishing\\Trays"), vKeys);
  EXPECT_TRUE(vKeys.empty());
  oPrinter.EnumPrinterKeyW(m_h, CXString(u"Missing"), vKeys);
  EXPECT_TRUE(vKeys.empty());
  EXPECT_EQ(Lines(u"Failed for key"), 0u);
}

// The data of a Point and Print connection belong to its server: writes and
// deletes through the object are reported, and done all the same.
TEST_F(PrinterDataAccessTest, PointAndPrintWritesAreReported) {
  ASSERT_TRUE(AddPrinterConnectionW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2")));
  Printer oConnection(u"\\\\print-1\\Floor 2", true);  // all access: its writes are allowed
  ASSERT_TRUE(oConnection.IsValidHandle());
  DWORD one = 1;
  // Each call must succeed, and its reports are counted twice, by the failed condition and by the
  // message. The condition shows which handle was tested: m_hPrinter for the object's own,
  // hPrinter for one found by name. The cases build on each other, as the last one deletes the "V"
  // that the first one wrote.
  const struct {
    const char* what;
    std::function<bool()> call;
    const char16_t* check;
    size_t reports;
  } cases[] = {
      {"SetPrinterDataEx own", [&] { return oConnection.SetPrinterDataEx(u"PrinterDriverData", u"V", REG_DWORD, &one, 4); },
       u"!IsRemotePrinterConnection(m_hPrinter)", 1},
      {"SetPrinterData own", [&] { return oConnection.SetPrinterData(u"W", REG_DWORD, &one, 4); }, u"IsRemotePrinterConnection", 0},
      {"SetPrinterData by name",
       [&] { return oConnection.SetPrinterData(u"\\\\print-1\\Floor 2", u"X", REG_DWORD, &one, 4); },
       u"!IsRemotePrinterConnection(hPrinter)", 1},
      {"DeletePrinterData own", [&] { return oConnection.DeletePrinterData(u"V"); }, u"IsRemotePrinterConnection", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, otherwise the counts would add up over the loop.
    GetDebugMessageManager().ClearRecordedLines();
    EXPECT_TRUE(c.call());
    EXPECT_EQ(Lines(c.check), c.reports);
    EXPECT_EQ(Lines(u"CODING ERROR: A Point and Print client"), c.reports);
  }
  DWORD type = 0, needed = 0;
  const HANDLE h = oConnection.GetPrinterHandle(false);
  EXPECT_EQ(GetPrinterDataExW(h, u"PrinterDriverData", u"V", &type, nullptr, 0, &needed), DWORD(ERROR_FILE_NOT_FOUND));
  // ERROR_MORE_DATA with no buffer means that the value exists and has bytes, so "W" was really
  // written although nothing was reported.
  EXPECT_EQ(GetPrinterDataExW(h, u"PrinterDriverData", u"W", &type, nullptr, 0, &needed), DWORD(ERROR_MORE_DATA));
}

// An identical write is skipped; the same bytes with another type are written.
TEST_F(PrinterDataAccessTest, UnchangedWritesAreSkipped) {
  DWORD value = 7;
  // Each case meets the value the one before it left behind, so their order matters. The first
  // writes because nothing is stored, the second finds the same bytes and type, and the third
  // differs in type alone.
  const struct {
    DWORD type;
    DWORD writes;
  } cases[] = {{REG_DWORD, 1}, {REG_DWORD, 0}, {REG_BINARY, 1}, {REG_BINARY, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    SpoolerSeamReset();
    // The result is 0 for a skipped write too, so only the call count tells the two apart.
    EXPECT_EQ(Printer::SetPrinterDataExMandatoryWrapper(m_h, u"PrinterDriverData", u"Same", c.type,
                                                        reinterpret_cast<BYTE*>(&value), 4),
              0u);
    EXPECT_EQ(SpoolerSeamCallCount("SetPrinterDataExW"), c.writes);
  }
}
