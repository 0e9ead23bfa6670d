/*
 * Checks how Printer republishes a printer to the directory, warms the device capability caches
 * and marks the PrintTicket caches as dirty. Each result is judged from outside the object: by the
 * number of spooler calls, by the publishing values in the registry, and by the recorded messages.
 * Because call counts add up, tests reset the seam after their own setup calls. A republish first
 * writes level 5 back and goes on to level 7 only for a printer that is already published.
 */
#include <gtest/gtest.h>

#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "Identity.h"
#include "LowRightsStorage.h"
#include "PlatformProcess.h"
#include "Printer.h"
#include "Registry.h"
#include "SpoolerSeamTest.h"

using spooltest::Lines;

namespace {

class PrinterPublishingTest : public spooltest::SpoolerSeamTest {
 protected:
  void TearDown() override {
    // The process kind is shared by the whole process, and one test sets it to Spooler. Without
    // this, later tests would pass the rights check for the wrong reason.
    plat::SetProcessKind(plat::ProcessKind::Application);
    spooltest::SpoolerSeamTest::TearDown();
  }
  static void Publish(HANDLE h) {
    // Sets the published state directly through level 7, so it does not depend on the code being
    // tested.
    PRINTER_INFO_7W info{nullptr, DSPRINT_PUBLISH};
    ASSERT_TRUE(SetPrinterW(h, 7, reinterpret_cast<LPBYTE>(&info), 0));
  }
  static DWORD LastAction(const std::u16string& printer, bool* pfGuid) {
    HKEY h = nullptr;
    const std::u16string key = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + printer;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &h), 0);
    // action stays 0 when the value is missing, which matches none of the actions expected by the
    // callers.
    DWORD action = 0, cb = 4;
    RegQueryValueExW(h, u"DsLastAction", nullptr, nullptr, reinterpret_cast<LPBYTE>(&action), &cb);
    *pfGuid = RegQueryValueExW(h, u"DsLastObjectGUID", nullptr, nullptr, nullptr, &cb) == 0;
    RegCloseKey(h);
    return action;
  }
};

}  // namespace

TEST_F(PrinterPublishingTest, InvalidHandleMakesNoSpoolerCall) {
  Printer o;
  // Both forms of an unusable handle are tried, as either can reach this method.
  for (HANDLE h : {INVALID_HANDLE_VALUE, HANDLE(nullptr)}) EXPECT_FALSE(o.RepublishInformation(h));
  EXPECT_EQ(Lines(u"Printer::RepublishInformation failed because the handle is invalid"), 2u);
  EXPECT_EQ(SpoolerSeamCallCount("GetPrinterW") + SpoolerSeamCallCount("SetPrinterW"), 0u);
  EXPECT_FALSE(o.RepublishInformation(u"Nobody"));
  EXPECT_EQ(Lines(u"Printer::RepublishInformation(LPCTSTR) failed because the handle is invalid"), 1u);
}

TEST_F(PrinterPublishingTest, PublishedPrinterGetsOneUpdateWithoutGuid) {
  const HANDLE h = AddPrinter(u"P");
  Publish(h);
  // Forgets the SetPrinterW call made by Publish, so the 2 expected below belongs to the republish
  // alone.
  SpoolerSeamReset();
  Printer o(h);
  EXPECT_TRUE(o.RepublishInformation());
  EXPECT_EQ(SpoolerSeamCallCount("SetPrinterW"), 2u);  // level 5 back, then level 7
  // Starts as true so that the false expected below must come from the registry read.
  bool fGuid = true;
  EXPECT_EQ(LastAction(u"P", &fGuid), DWORD(DSPRINT_UPDATE));
  EXPECT_FALSE(fGuid);
  EXPECT_EQ(Lines(u"Request to publish to AD returned true"), 1u);

  // The spooler's "still under way" is a failure all the same.
  SpoolerSeamPendSetPrinterLevel(7, 1);
  // One level 7 write is made to report that it is pending. The caller gets false, although the
  // spooler may yet finish the job.
  EXPECT_FALSE(o.RepublishInformation(u"P"));
  EXPECT_EQ(Lines(u"Request to publish to AD returned false"), 1u);
}

TEST_F(PrinterPublishingTest, UnpublishedPrinterIsOnlyWrittenBackAtLevelFive) {
  const HANDLE h = AddPrinter(u"P");
  Printer o(h);
  SpoolerSeamReset();
  EXPECT_TRUE(o.RepublishInformation(h));
  EXPECT_EQ(SpoolerSeamCallCount("SetPrinterW"), 1u);
  // The action 4 is DSPRINT_UNPUBLISH. DSPRINT_PUBLISH is 1, so 4 & 1 is 0 and the level 7 write
  // is left out.
  EXPECT_EQ(Lines(u"Skipped publish to AD because ppi7->dwAction (4) & DSPRINT_PUBLISH is zero."), 1u);
}

TEST_F(PrinterPublishingTest, OnlyTheSpoolerAndAdministratorsRepublish) {
  const HANDLE h = AddPrinter(u"P");
  Publish(h);
  Printer o(h);
  plat::Identity::ThreadScope oUser(plat::Identity::Account(u"plain-user", false));
  SpoolerSeamReset();
  EXPECT_FALSE(o.RepublishInformation(h));
  EXPECT_FALSE(o.RepublishInformation(u"P"));
  // Two calls were refused but this text appears once: the call by name gives up without it, and
  // without opening a printer, as the zero count below shows.
  EXPECT_EQ(Lines(u"Printer::RepublishInformation failed/skipped because the User does not have Administrator rights"),
            1u);
  EXPECT_EQ(SpoolerSeamCallCount("SetPrinterW") + SpoolerSeamCallCount("OpenPrinterW"), 0u);
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  // The thread still runs as the plain user. Being inside the spooler process is enough on its
  // own.
  EXPECT_TRUE(o.RepublishInformation(h));
}

TEST_F(PrinterPublishingTest, WarmingAsksOneBinsQuery) {
  const HANDLE h = AddPrinter(u"P");
  SpoolerSeamReset();
  Printer::EnsureThatDeviceCapabilitiesAndInfoNuggetCachesAreReady(h, u"P");
  EXPECT_EQ(SpoolerSeamCallCount("DeviceCapabilitiesW"), 1u);
  // With the name given there is nothing to ask about the handle; the second call passes null and
  // therefore has to read the name.
  EXPECT_EQ(SpoolerSeamCallCount("GetPrinterW"), 0u);
  Printer::EnsureThatDeviceCapabilitiesAndInfoNuggetCachesAreReady(h, nullptr);
  EXPECT_EQ(SpoolerSeamCallCount("DeviceCapabilitiesW"), 2u);
  EXPECT_GT(SpoolerSeamCallCount("GetPrinterW"), 0u);  // the name, from the handle
}

TEST_F(PrinterPublishingTest, InvalidationMarksThePrintTicketCachesDirty) {
  const HANDLE h = AddPrinter(u"P");
  Printer o(h);
  // The second round shows that marking is repeated, and reported, even when the caches are
  // already dirty.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(o.InvalidateAllPrintTicketProviderCaches());
  EXPECT_EQ(Lines(u"++++Marking PrintTicket Provider Cache as dirty...will be purged on next access."), 2u);
  // Reads the flag back through a separate storage object. The default passed is false, so true
  // can only come from what was stored.
  LowRightsStorage oStorage(h, true, nullptr, nullptr, u"PtPcCache", nullptr, HKeyRegistry::Hkey_None);
  EXPECT_TRUE(oStorage.GetBooleanValue(nullptr, u"PtPcCachesDirty", false));

  // Without a valid handle the call must only report the problem; its return value is not tested.
  Printer oNone;
  oNone.InvalidateAllPrintTicketProviderCaches();
  EXPECT_EQ(Lines(u"Owned printer handle is invalid:"), 1u);
}
