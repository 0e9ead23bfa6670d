/*
 * Exercises listing, adding, sharing and describing printers, including the USB path that chooses
 * between an existing port and Plug and Play. The tests prepare queues, connections, trays or
 * devices, call Printer, and read the outcome back through a second Printer kept in the fixture,
 * so that the object under test is not the only witness. Names and attributes are compared as the
 * spooler stored them. The Plug and Play, PrintUI and operating system settings outlive a single
 * test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "Identity.h"
#include "OperatingSystem.h"
#include "PlatformPath.h"
#include "PlugAndPlay.h"
#include "PrintUI.h"
#include "Printer.h"
#include "SpoolerSeamTest.h"

using spooltest::Lines;
using spooltest::Str;

namespace {

class PrinterInstallationTest : public spooltest::SpoolerSeamTest {
 protected:
  void SetUp() override {
    spooltest::SpoolerSeamTest::SetUp();
    plat::ResetPlugAndPlayForTesting();
    plat::ResetPrintUIForTesting(0);
  }
  // The operating system value is static and one test overrides it, so it goes back to unknown
  // here. The base class is torn down last, the reverse of SetUp.
  void TearDown() override {
    plat::ResetPlugAndPlayForTesting();
    OperatingSystem::m_eOS = OperatingSystem::OS_UNKNOWN;
    spooltest::SpoolerSeamTest::TearDown();
  }
  // The texts it points to stay valid until the next call.
  PRINTER_INFO_2W Info2(HANDLE h) { return *static_cast<PRINTER_INFO_2W*>(m_oInfoReader.GetPrinterInfo(h, 2)); }
  // Copies the printer names out of an enumeration buffer, so they stay valid when the buffer is
  // used for the next call. It knows levels 2 and 4 only and treats a level other than 2 as 4.
  static std::vector<std::u16string> Names(const ByteBuffer& buf, int iCount, DWORD level) {
    std::vector<std::u16string> names;
    for (int i = 0; i < iCount; ++i) {
      // The records lie next to each other at the front of the buffer, so record i starts at i
      // times the size of its level's structure. A wrong level would give the wrong stride.
      const BYTE* p = buf.getLpbyte() + size_t(i) * (level == 2 ? sizeof(PRINTER_INFO_2W) : sizeof(PRINTER_INFO_4W));
      names.push_back(level == 2 ? reinterpret_cast<const PRINTER_INFO_2W*>(p)->pPrinterName
                                 : reinterpret_cast<const PRINTER_INFO_4W*>(p)->pPrinterName);
    }
    return names;
  }
  Printer m_oInfoReader;
};

}  // namespace

TEST_F(PrinterInstallationTest, EnumerationsListWhatTheirFlagsAskFor) {
  // The buffer starts with content and the count with 9, so the checks below can tell cleared
  // results from untouched ones.
  ByteBuffer buf(3, 1);
  DWORD dwCount = 9;
  // Without a place for the count the call is refused before the spooler is asked.
  EXPECT_FALSE(Printer::EnumeratePrinters(PRINTER_ENUM_LOCAL, 2, buf, nullptr));
  EXPECT_EQ(SpoolerSeamCallCount("EnumPrintersW"), 0u);
  EXPECT_TRUE(Printer::EnumeratePrinters(PRINTER_ENUM_LOCAL, 2, buf, &dwCount));
  EXPECT_EQ(dwCount, 0u);
  EXPECT_TRUE(buf.empty());
  EXPECT_EQ(Printer::EnumLocalPrinters(buf), 0);
  EXPECT_EQ(Lines(u"EnumPrinters: Failed"), 0u);

  AddPrinter(u"A");
  AddPrinter(u"B", u"Ordan Driver", u"LPT1:", PRINTER_ATTRIBUTE_SHARED);
  std::u16string mine = u"\\\\srv\\Mine", theirs = u"\\\\srv\\Theirs";
  ASSERT_TRUE(AddPrinterConnectionW(mine.data()));
  {
    // Printer connections belong to the user who made them, so this one must not appear in the
    // lists of the original account.
    plat::Identity::ThreadScope oOther(plat::Identity::Account(u"someone-else", false));
    ASSERT_TRUE(AddPrinterConnectionW(theirs.data()));
  }
  EXPECT_EQ(Names(buf, Printer::EnumLocalPrinters(buf), 2), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_EQ(Names(buf, Printer::EnumLocalAndNetworkPrinters(buf), 4),
            (std::vector<std::u16string>{u"\\\\srv\\Mine", u"A", u"B"}));
  ASSERT_TRUE(Printer::EnumeratePrinters(PRINTER_ENUM_CONNECTIONS, 4, buf, &dwCount));
  EXPECT_EQ(Names(buf, int(dwCount), 4), std::vector<std::u16string>{u"\\\\srv\\Mine"});
  // The request names a server, and only B is listed because A is not shared. The connections are
  // not part of the answer either.
  std::u16string server = u"\\\\srv";
  EXPECT_EQ(Names(buf, Printer::EnumeratePrintersForIPP(PRINTER_ENUM_NAME, server.data(), 2, buf), 2),
            std::vector<std::u16string>{u"B"});
  // A server name with further parts is malformed. The result is 0, the same as for an empty list,
  // so only the recorded line tells them apart.
  std::u16string bad = u"\\\\srv\\x\\y";
  EXPECT_EQ(Printer::EnumeratePrintersForIPP(PRINTER_ENUM_NAME, bad.data(), 2, buf), 0);
  EXPECT_EQ(Lines(u"Printer::EnumeratePrintersForIPP():  EnumPrinters: Failed due to Windows error"), 1u);

  // A printer added between the size query and the fill: a failure, not a partial list.
  SpoolerSeamAddPrinterAfterSizeQuery(u"Late");
  EXPECT_FALSE(Printer::EnumeratePrinters(PRINTER_ENUM_LOCAL, 2, buf, &dwCount));
  EXPECT_EQ(dwCount, 0u);
  EXPECT_TRUE(buf.empty());
  SpoolerSeamAddPrinterAfterSizeQuery(u"Later");
  EXPECT_EQ(Printer::EnumLocalPrinters(buf), 0);
  EXPECT_EQ(Lines(u"EnumPrinters: Failed due to Windows error"), 2u);
}

TEST_F(PrinterInstallationTest, DriverUsedMoreThanOnceComparesExactly) {
  // One queue uses the driver at first, so the answer is false until B repeats the exact name. C
  // and D differ only in case: a comparison ignoring case would find four queues for the spelling
  // mODEL, while the exact one finds none. An empty name is never counted as used.
  AddPrinter(u"A", u"Model");
  Printer o;
  EXPECT_FALSE(o.IsPrintDriverInstalledMultipleTimes(CXString(u"Model")));
  AddPrinter(u"B", u"Model");
  AddPrinter(u"C", u"model");
  AddPrinter(u"D", u"MODEL");
  EXPECT_TRUE(o.IsPrintDriverInstalledMultipleTimes(CXString(u"Model")));
  EXPECT_FALSE(o.IsPrintDriverInstalledMultipleTimes(CXString(u"mODEL")));
  EXPECT_FALSE(o.IsPrintDriverInstalledMultipleTimes(CXString()));
}

TEST_F(PrinterInstallationTest, LocalPrinterGetsAFreeNameAndItsFields) {
  AddPrinter(u"P");
  AddPrinter(u"P-2");
  Printer o;
  // The name goes in and comes out. P and P-2 are taken, so the first free one is P-3, and the
  // caller has to use the returned text from then on.
  CXString csName(u"P");
  // Both switches are on, and the share name and default printer checked below are their effects.
  // The share takes the name finally chosen, not the one asked for.
  ASSERT_EQ(o.AddLocalPrinter(csName, CXString(u"Model"), CXString(u"LPT1:"), true, true), Printer::PSF_PRINTER_ADDED);
  EXPECT_EQ(Str(csName), u"P-3");
  const PRINTER_INFO_2W info = Info2(o.GetPrinterHandle(false));
  EXPECT_EQ(info.Attributes, 0x248u);
  EXPECT_EQ(std::u16string(info.pShareName), u"P-3");
  EXPECT_EQ(std::u16string(info.pPrintProcessor), u"WinPrint");
  EXPECT_EQ(std::u16string(info.pDatatype), u"RAW");
  WCHAR szDefault[64];
  DWORD cch = 64;
  ASSERT_TRUE(GetDefaultPrinterW(szDefault, &cch));
  EXPECT_EQ(std::u16string(szDefault), u"P-3");
}

TEST_F(PrinterInstallationTest, SharingPicksAFreeShareNameAndUnsharingClears) {
  AddPrinter(u"Q");
  AddPrinter(u"Other");
  {
    Printer oOther(u"Other", true);
    // The record's texts belong to m_oInfoReader, and share has to live until SetPrinterW is done.
    // Other is shared directly under the name Q to occupy it before SharePrinter looks for a free
    // one.
    PRINTER_INFO_2W info = Info2(oOther.GetPrinterHandle(false));
    std::u16string share = u"Q";
    info.pShareName = share.data();
    info.Attributes |= PRINTER_ATTRIBUTE_SHARED;
    info.pDevMode = nullptr;
    ASSERT_TRUE(SetPrinterW(oOther.GetPrinterHandle(false), 2, reinterpret_cast<LPBYTE>(&info), 0));
  }
  Printer o;
  CXString csText;
  // A name of spaces only is refused, and the object is then used again for a proper one.
  EXPECT_FALSE(o.SharePrinter(CXString(u"   "), csText));
  ASSERT_TRUE(o.SharePrinter(CXString(u"Q"), csText));
  // The text handed back is Q although the share became Q-2, so it does not tell the caller which
  // share name was picked.
  EXPECT_EQ(Str(csText), u"Q");
  EXPECT_EQ(std::u16string(Info2(o.GetPrinterHandle(false)).pShareName), u"Q-2");
  EXPECT_TRUE(o.IsPrinterShared());

  // Unsharing clears the bit, also when asked twice.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(o.UnSharePrinter(nullptr));
    EXPECT_EQ(Info2(o.GetPrinterHandle(false)).Attributes & PRINTER_ATTRIBUTE_SHARED, 0u);
    // "Other" is still shared under the name Q.
    EXPECT_TRUE(o.IsPrinterShared());
  }
  // Neither this queue nor another one is shared under the name Alone, so here the answer is
  // false.
  Printer oAlone(AddPrinter(u"Alone"));
  EXPECT_FALSE(oAlone.IsPrinterShared());
}

TEST_F(PrinterInstallationTest, SeparatorPageIsAnyNonEmptyFile) {
  const HANDLE h = AddPrinter(u"P");
  Printer o(h);
  // An empty text stands for no separator page. A path counts as soon as it is set, and the test
  // creates no such file.
  for (const char16_t* file : {u"", u"C:\\Windows\\System32\\pcl.sep"}) {
    SCOPED_TRACE(std::u16string(file).size());
    PRINTER_INFO_2W info = Info2(h);
    std::u16string sep = file;
    info.pSepFile = sep.data();
    info.pDevMode = nullptr;
    ASSERT_TRUE(SetPrinterW(h, 2, reinterpret_cast<LPBYTE>(&info), 0));
    EXPECT_EQ(o.IsMSSeparatorPageSelected(), !sep.empty());
  }
}

TEST_F(PrinterInstallationTest, TraysAreReadWithOneSizeQueryEach) {
  AddPrinter(u"P");
  const WORD bins[] = {1, 2, 3, 4, 7, 15};
  // Tray names sit in fixed slots of 24 characters, so name i starts at character 24 times i and
  // the zeros behind it fill the slot.
  std::u16string names(6 * 24, u'\0');
  for (int i = 0; i < 6; ++i) names[size_t(i) * 24] = char16_t(u'A' + i);
  SpoolerSeamSetPrinterBins(u"P", bins, names.data(), 5, 0);
  Printer o;
  std::vector<WORD> vBins;
  ByteBuffer bufNames;
  EXPECT_EQ(o.GetSupportedTrays(CXString(u"P"), vBins, bufNames), 5u);
  // Only the first five entries are compared, since the returned count and not the vector's length
  // says how many are valid.
  EXPECT_EQ(std::vector<WORD>(vBins.begin(), vBins.begin() + 5), std::vector<WORD>(bins, bins + 5));
  // Five names of 24 two-byte characters take 240 bytes. The second name starts at byte 48, where
  // the low byte of B comes first.
  EXPECT_EQ(bufNames.size(), 240u);
  EXPECT_EQ(bufNames[48], BYTE('B'));

  // A tray fitted between the two size queries: the bins' fill answers more
  // than its own size query (the buffers have room for the larger answer).
  SpoolerSeamSetPrinterBins(u"P", bins, names.data(), 6, 1);
  // The answers no longer agree, so no trays are reported at all. The vector still holds six
  // entries, so its size must not be taken for a tray count.
  EXPECT_EQ(o.GetSupportedTrays(CXString(u"P"), vBins, bufNames), 0u);
  EXPECT_EQ(vBins.size(), 6u);
  SpoolerSeamSetPrinterBins(u"P", bins, names.data(), 0, 0);
  // A printer without trays and a printer that does not exist both give 0, so callers cannot tell
  // them apart by the count.
  EXPECT_EQ(o.GetSupportedTrays(CXString(u"P"), vBins, bufNames), 0u);
  EXPECT_EQ(o.GetSupportedTrays(CXString(u"Nobody"), vBins, bufNames), 0u);
}

TEST_F(PrinterInstallationTest, UsbPrinterUsesTheModelsPortElsePlugAndPlay) {
  OperatingSystem::m_eOS = OperatingSystem::OS_WIN10_64;
  // The driver is named by its Windows path, so the file is created at the place on the host which
  // that path maps to.
  const std::string host = plat::ToHostPath(u"C:\\Drv\\model.inf");
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  std::ofstream(host) << "[Version]";
  // The three driver names share a beginning and only the second is exactly the requested one.
  // Getting USB002 shows that neither a partial match nor the first USB port is taken.
  AddPrinter(u"First", u"Ordan Model X PCL", u"USB001");
  AddPrinter(u"Second", u"Ordan Model X", u"USB002");
  AddPrinter(u"Third", u"Ordan Model X PS", u"USB003");
  Printer o;
  ASSERT_EQ(o.AddUSBPrinter(CXString(u"New"), CXString(u"Model X"), CXString(u"C:\\Drv\\model.inf"),
                            CXString(u"Ordan Model X"), CXString(u"ORDANMX"), false, false),
            Printer::PSF_PRINTER_ADDED);
  EXPECT_EQ(std::u16string(Info2(o.GetPrinterHandle(false)).pPortName), u"USB002");
  // With a known port one PrintUI command adds the queue, and Plug and Play is left alone.
  EXPECT_EQ(plat::PrintUICommandLinesForTesting().size(), 1u);
  EXPECT_EQ(plat::PlugAndPlayInstallCallsForTesting(), 0u);

  // No printer of the model: Plug and Play learns of the device by a re-enumeration.
  plat::PlugInDeviceForTesting(u"USBPRINT\\ORDANMY", u"Model Y Queue", u"Ordan Model Y", u"USB009");
  Printer oY;
  ASSERT_EQ(oY.AddUSBPrinter(CXString(u"Y"), CXString(u"Model Y"), CXString(u"C:\\Drv\\model.inf"),
                             CXString(u"Ordan Model Y"), CXString(u"ORDANMY"), false, true),
            Printer::PSF_PRINTER_ADDED);
  EXPECT_EQ(plat::PlugAndPlayReenumerationsForTesting(), 1u);
  // The first installation finds no device, the re-enumeration makes it visible, and the second
  // installation succeeds. The count was 0 before, so both calls belong to this printer.
  EXPECT_EQ(plat::PlugAndPlayInstallCallsForTesting(), 2u);
  // Plug and Play names the queue itself, so the object has to take over that name in place of the
  // requested Y. The last argument asked for sharing, which must reach this queue as well.
  EXPECT_EQ(Str(oY.GetPrinterName()), u"Model Y Queue");
  EXPECT_TRUE(oY.IsPrinterShared());

  // Installed, but no queue appears.
  plat::PlugInDeviceForTesting(u"USBPRINT\\ORDANMZ", u"", u"", u"");
  Printer oZ;
  EXPECT_EQ(oZ.AddUSBPrinter(CXString(u"Z"), CXString(u"Model Z"), CXString(u"C:\\Drv\\model.inf"),
                             CXString(u"Ordan Model Z"), CXString(u"ORDANMZ"), false, false),
            Printer::PSF_DRIVER_INSTALLED_NO_QUEUE);
  // A device that never shows.
  EXPECT_EQ(oZ.AddUSBPrinter(CXString(u"W"), CXString(u"Model W"), CXString(u"C:\\Drv\\model.inf"),
                             CXString(u"Ordan Model W"), CXString(u"ORDANMW"), false, false),
            Printer::PSF_NOT_ADDED);
}
