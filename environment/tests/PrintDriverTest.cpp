/*
 * Checks how PrintDriver finds the driver directory, the driver record, the language package and
 * the string lists of a printer. A test adds a printer through the spooler calls, installs a
 * driver where it needs one, and compares what PrintDriver answers by handle and by printer name.
 * A printer may exist before its driver, so the driver lookups are tried on both sides of the
 * install. The last test works on a static cache instead, which outlives a test and is therefore
 * emptied at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../utilities/debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestText.h"

namespace {

using ordantest::Str;

using ordantest::CountRecordedLinesContaining;

constexpr char16_t kDriverFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";

class PrintDriverTest : public dbgtest::FreshRootTest {
 protected:
  // The base class sets up first, then recording starts with an empty list. Tests expect exact
  // counts of recorded lines, so lines left from earlier work would break them.
  void SetUp() override {
    dbgtest::FreshRootTest::SetUp();
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  static void InstallDriver(const std::u16string& name, const std::u16string& driverPath) {
    // The structure takes non-const pointers. These copies give it writable text that lives until
    // the spooler call returns.
    std::u16string n = name, path = driverPath;
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = n.data();
    info.pDriverPath = path.data();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
  }
  static HANDLE Add(const std::u16string& name, const std::u16string& driver) {
    PRINTER_INFO_2W info{};
    std::u16string n = name, d = driver, p = u"LPT1:";
    info.pPrinterName = n.data();
    info.pDriverName = d.data();
    info.pPortName = p.data();
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    // ASSERT cannot be used here because the function returns a value, so a failed add is noted
    // and a null handle goes back to the caller.
    EXPECT_NE(h, nullptr);
    return h;
  }
  static void SetRaw(HANDLE h, const char16_t* value, DWORD type, const std::u16string& units) {
    // Stores exactly the units given, two bytes each, and adds no terminator. That lets a case
    // hold embedded nulls or leave the final one out.
    ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", value, type, (LPBYTE)units.data(), DWORD(units.size() * 2)),
              0u);
  }
};

}  // namespace

TEST_F(PrintDriverTest, DirectoriesOfTheMachine) {
  EXPECT_EQ(Str(PrintDriver::GetPrinterDriverDirectoryRoot(CXString())), kDriverFolder);
  // Blanks name the local machine too, answered from the kept directory.
  EXPECT_EQ(Str(PrintDriver::GetPrinterDriverDirectoryRoot(CXString(u"   "))), kDriverFolder);
  EXPECT_EQ(Str(PrintDriver::GetOrdanDriverDataFilePath(CXString())), std::u16string(kDriverFolder) + u"\\Ordan");
  EXPECT_EQ(Str(PrintDriver::GetOrdanDriverDataFilePathFromHandle(nullptr)),
            std::u16string(kDriverFolder) + u"\\Ordan");
  // For a named server the path runs through its print$ share instead of the local folder.
  EXPECT_EQ(Str(PrintDriver::GetPrinterDriverDirectoryRoot(CXString(u"\\\\print-1"))), u"\\\\print-1\\print$\\x64\\3");
  // A server the spooler cannot name leaves the bare suffix, reported, and
  // does not spoil the kept local directory.
  EXPECT_EQ(Str(PrintDriver::GetPrinterDriverDirectoryRoot(CXString(u"no\\server"))), u"\\3");
  EXPECT_EQ(Str(PrintDriver::GetPrinterDriverDirectoryRoot(CXString())), kDriverFolder);
}

TEST_F(PrintDriverTest, DriverInformationAndFolder) {
  PrintDriver oDriver;
  EXPECT_THROW(oDriver.GetDriverInfo(INVALID_HANDLE_VALUE, 3), ExceptionPrintDriverFailure);
  HANDLE h = Add(u"Office", u"Ordan Driver");
  EXPECT_THROW(oDriver.GetDriverInfo(h, 3), ExceptionPrintDriverFailure);  // not installed
  // With the driver not installed, GetDriverInfo throws for this handle while GetDriverName
  // answers with an empty string.
  EXPECT_EQ(Str(oDriver.GetDriverName(h)), u"");
  InstallDriver(u"Ordan Driver", std::u16string(kDriverFolder) + u"\\ordanui.dll");
  EXPECT_EQ(Str(oDriver.GetDriverName(h)), u"Ordan Driver");
  // The object remembers the level of the last record it read: 1 after a name lookup, 3 after the
  // path lookup below.
  EXPECT_EQ(oDriver.GetDriverInfoLevel(), 1u);
  EXPECT_EQ(Str(oDriver.GetDriverName(u"Office")), u"Ordan Driver");
  EXPECT_EQ(Str(oDriver.GetDriverPathFromHandle(h)), kDriverFolder);
  EXPECT_EQ(oDriver.GetDriverInfoLevel(), 3u);
  EXPECT_EQ(Str(oDriver.GetDriverPathFromName(u"Office")), kDriverFolder);
  // An unknown printer gives ExceptionPrinterFailure; a printer whose driver record is of no use
  // gives ExceptionPrintDriverFailure.
  EXPECT_THROW(oDriver.GetDriverPathFromName(u"Nobody"), ExceptionPrinterFailure);

  // A driver path without a folder cannot give the driver's folder.
  InstallDriver(u"Bare Driver", u"bare.dll");
  HANDLE hBare = Add(u"Bare", u"Bare Driver");
  EXPECT_THROW(oDriver.GetDriverPathFromHandle(hBare), ExceptionPrintDriverFailure);
  ClosePrinter(hBare);
  ClosePrinter(h);
}

// The language package is chosen by "xResDll", whatever the letter case.
TEST_F(PrintDriverTest, LanguagePackageOfThePrinter) {
  InstallDriver(u"Ordan Driver", std::u16string(kDriverFolder) + u"\\ordanui.dll");
  HANDLE h = Add(u"Office", u"Ordan Driver");
  PrintDriver oDriver;
  const std::u16string folder = std::u16string(kDriverFolder) + u"\\";
  // No xResDll is stored yet, so no package can be chosen: the answer is empty and one recorded
  // line quotes the empty value.
  EXPECT_EQ(Str(oDriver.GetDriverFiles(h, PrintDriver::FT_TEXT_CAB, CXString())), u"");
  EXPECT_EQ(CountRecordedLinesContaining(u"PrintDriver::GetDriverFiles(): xResDll in PrinterDriver Data was ''."), 1u);
  // The lengths are spelled out because a plain literal would stop at its first null. Two
  // spellings lead to each package: X or O, FX or VL, D or K, S or R. So "fx" gives the driver
  // folder plus "ftextpack.cab". A null cab means the value is refused and the answer is empty.
  const struct {
    std::u16string value;
    const char16_t* cab;
  } cases[] = {
      {std::u16string(u"X\0", 2), u"textpack.cab"},
      {std::u16string(u"fx\0", 3), u"ftextpack.cab"},
      {std::u16string(u"d\0", 2), u"dtextpack.cab"},
      {std::u16string(u"S\0", 2), u"stextpack.cab"},
      {std::u16string(u"O\0", 2), u"textpack.cab"},
      {std::u16string(u"vl\0", 3), u"ftextpack.cab"},
      {std::u16string(u"K\0", 2), u"dtextpack.cab"},
      {std::u16string(u"r\0", 2), u"stextpack.cab"},
      {std::u16string(u"VL"), u"ftextpack.cab"},  // stored without its terminator
      {std::u16string(u"Q\0", 2), nullptr},
      {std::u16string(u"XX\0", 3), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    SetRaw(h, u"xResDll", REG_SZ, c.value);
    EXPECT_EQ(Str(oDriver.GetDriverFiles(h, PrintDriver::FT_TEXT_CAB, CXString())),
              c.cab != nullptr ? folder + c.cab : u"");
  }
  // The line quotes the refused value, so the later refusal of "XX" does not add to this count.
  EXPECT_EQ(CountRecordedLinesContaining(u"xResDll in PrinterDriver Data was 'Q'.  Must be either 'X', 'FX' or 'D'."), 1u);
  // An odd byte count keeps its whole characters only.
  ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"xResDll", REG_SZ, (LPBYTE)u"X", 3), 0u);
  // Three bytes are the two of "X" and half of the terminator. The half is dropped and "X"
  // remains.
  EXPECT_EQ(Str(oDriver.GetDriverFiles(h, PrintDriver::FT_TEXT_CAB, CXString())), folder + u"textpack.cab");
  EXPECT_EQ(Str(oDriver.GetDriverFiles(u"Office", PrintDriver::FT_TEXT_CAB, CXString())), folder + u"textpack.cab");
  // The stored "X" is still valid here; a file type without a file gives an empty string, not an
  // exception.
  EXPECT_EQ(Str(oDriver.GetDriverFiles(h, 11, CXString())), u"");
  EXPECT_THROW(oDriver.GetDriverFiles(u"Nobody", PrintDriver::FT_TEXT_CAB, CXString()), ExceptionPrinterFailure);
  ClosePrinter(h);
}

TEST_F(PrintDriverTest, FeatureValueStringLists) {
  HANDLE h = Add(u"Office", u"Ordan Driver");
  PrintDriver oDriver;
  // An empty string ends the list, so A, B, empty, C yields only A and B, and a leading null
  // yields nothing. Other registry types give an empty list even when their units would split.
  const struct {
    DWORD type;
    std::u16string units;
    std::vector<std::u16string> expected;
  } cases[] = {
      {REG_MULTI_SZ, std::u16string(u"A\0B\0\0C\0\0", 8), {u"A", u"B"}},
      {REG_MULTI_SZ, std::u16string(u"One\0Two", 7), {u"One", u"Two"}},  // no terminators at all
      {REG_MULTI_SZ, std::u16string(u"\0A\0\0", 4), {}},
      {REG_SZ, std::u16string(u"abc\0", 4), {}},
      {REG_EXPAND_SZ, std::u16string(u"A\0\0", 3), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    SetRaw(h, u"FilterStore", c.type, c.units);
    const std::vector<CXString> values = oDriver.GetDeviceFeatureValueStringsEx(h, u"PrinterDriverData", u"FilterStore");
    std::vector<std::u16string> got;
    for (const CXString& cs : values) got.push_back(Str(cs));
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_TRUE(oDriver.GetDeviceFeatureValueStringsEx(h, u"PrinterDriverData", u"Missing").empty());
  // The value still holds the last case, a REG_EXPAND_SZ, so the lookup by name finds it and lists
  // nothing.
  EXPECT_EQ(oDriver.GetDeviceFeatureValueStringsEx(u"Office", u"PrinterDriverData", u"FilterStore").size(), 0u);
  EXPECT_THROW(oDriver.GetDeviceFeatureValueStringsEx(u"Nobody", u"PrinterDriverData", u"FilterStore"),
               ExceptionPrinterFailure);
  ClosePrinter(h);
}

// The process-wide capability cache is keyed by driver name, with case.
TEST_F(PrintDriverTest, CapabilityCacheKeepsEachDriversWord) {
  PrintDriver::m_CapabilityCaches.ClearCache();
  // The highest and lowest bits are both set, so a word cut to 32 bits would come back as 0x11 and
  // fail.
  PrintDriver::m_CapabilityCaches.AddCacheEntry(CXString(u"Ordan Driver"), 0x8000000000000011ULL);
  ULONGLONG ull = 0;
  EXPECT_TRUE(PrintDriver::m_CapabilityCaches.CheckCacheEntry(CXString(u"Ordan Driver"), ull));
  EXPECT_EQ(ull, 0x8000000000000011ULL);
  EXPECT_FALSE(PrintDriver::m_CapabilityCaches.CheckCacheEntry(CXString(u"ordan driver"), ull));
  PrintDriver::m_CapabilityCaches.ClearCache();
  EXPECT_EQ(PrintDriver::m_CapabilityCaches.GetEntryCount(), 0u);
}
