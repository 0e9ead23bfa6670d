/*
 * Runs the LAN fax feature against a fresh platform root with a test printer, following a fax from
 * the dialog to the start of the print job. The dialog side fills a settings model, lets the
 * feature write its data file and reads that file back through the profile functions. The job side
 * packs fax settings into a DEVMODE, from which the feature builds its job and cover sheet
 * records. For whole jobs a recording driver stands behind the printer contexts; the
 * start-of-document handlers must run in order, with the job's DEVMODE and number stored between
 * them. Registry associations, the passcode and the watermark list are covered as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../datamodel/Handlers/tests/SupportedPaths.h"
#include "AttributeBytesDateTimeValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "FreshPlatformRoot.h"
#include "FreshProcessStatuses.h"
#include "PlatformTime.h"
#include "UtcTime.h"
#include "BytesFeatureRef.h"
#include "DataCache.h"
#include "DataEncrypter.h"
#include "EventId.h"
#include "EventNotification.h"
#include "OrdanUtilities.h"
#include "PhonebookDB.h"
#include "Registry.h"
#include "Gdi.h"
#include "GdiSurface.h"
#include "PjlPostScriptJob.h"
#include "GdiPrinting.h"
#include "PrintJob.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "PdlWatermarkMacro.h"
#include "PortionTestIntegrator.h"
#include "WatermarkIniApi.h"
#include "PersistentAttributes.h"
#include "PlatformFiles.h"
#include "PlatformProcess.h"
#include "PlatformProfile.h"
#include "PrivatePartDevmode.h"
#include "StringFeatureRef.h"
#include "CapabilityWordPrinter.h"
#include "TestPrinter.h"
#include "ValueId.h"
#include "XDevmode.h"
#include "ZevOzeVerticalFeature.h"
#include "RecordedReports.h"

namespace zevozeuiplugintest {

namespace DM = DataModelIds;


// The digits and the minus sign are plain ASCII, so widening them one by one gives the right
// UTF-16 text.
std::u16string Dec(long long ll) {
  const std::string str = std::to_string(ll);
  return std::u16string(str.begin(), str.end());
}

class ZevOzeUiPluginTest : public testing::Test {
 protected:
  // The fresh root has to be entered before the printer is added, so that the printer is created
  // inside it, and the feature can be initialized only once the handle exists.
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("zevozeui", u"zevoze-ui-user", true));
    ordantest::ForgetLowRightsStatuses();
    m_hPrinter = ordantest::AddTestPrinter(u"LAN Fax UI Printer");
    ASSERT_NE(nullptr, m_hPrinter);
    m_oFeature.Initialize(m_hPrinter);
  }
  // This also runs when SetUp stopped at a failed ASSERT, hence the null check. The printer is
  // closed while its root is still in place.
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  // Registers the fax settings that the data file tests fill in or that the feature reads from the
  // model. It must run before those settings are fetched from the model.
  void SupportFax() {
    const SettingIdentifier kaPaths[] = {
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL, DataModelIds::FEAT_ZEVOZE_COVERSHEET_NOTES),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_CONFIRMATION_SHEET_EMAIL),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_RECIPIENT_NAME),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_DESTINATION_URI),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE)};
    for (const SettingIdentifier& kro : kaPaths) mediasizetests::SupportPath(m_oModel, kro);
  }
  std::u16string Value(LPCWSTR pszSection, LPCWSTR pszKey) {
    std::u16string str(70000, u'\0');
    const DWORD cch = GetPrivateProfileStringW(pszSection, pszKey, u"<none>", str.data(), 70000,
                                               m_oFeature.GetLanFaxDataFileName().GetLpcwstr());
    return str.substr(0, cch);
  }
  // An empty vector means that the entry could not be read with this size, so the callers check
  // the size before they index into the result.
  std::vector<BYTE> Struct(LPCWSTR pszSection, LPCWSTR pszKey, UINT cb) {
    std::vector<BYTE> v(cb, 0xEE);
    if (!GetPrivateProfileStructW(pszSection, pszKey, v.data(), cb, m_oFeature.GetLanFaxDataFileName().GetLpcwstr()))
      v.clear();
    return v;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  ZevOzeVerticalFeature m_oFeature;
  capabilitiestests::CapabilitiesTestModel m_oModel;
};

// ---- the data file the fax dialog writes ----

TEST_F(ZevOzeUiPluginTest, TheDataFileHoldsCappedTextsKindIndexesAndEveryRecipient) {
  SupportFax();
  const ListOfFeaturesRef oFax = m_oModel.GetListOfFeatures(SettingIdentifier(DM::FEAT_FAX_OUT_COL));
  // 20000 characters take 40000 bytes, more than the note may hold. The stored text is cut to
  // 32766 bytes, which is 16383 characters.
  oFax.GetListOfFeatures(FeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL)).GetStringFeature(FeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_NOTES)).SetValue(CXString(std::u16string(20000, u'n').c_str()));
  // An empty address is still written as its terminator alone, which is why the length below is 2
  // and the data two zero bytes.
  oFax.GetStringFeature(FeatureId(DataModelIds::FEAT_CONFIRMATION_SHEET_EMAIL)).SetValue(CXString());
  ListOfValuesRef oList = oFax.GetListOfValues(FeatureId(DataModelIds::FEAT_RECIPIENTS_COL));
  // Twelve recipients take the key numbers into two digits. Even indexes get kind 10645 and odd
  // ones 10447, except index 2, which gets a value that is no recipient kind.
  for (int i = 0; i < 12; ++i) {
    const ListOfFeaturesRef oItem = oList.CreateListOfFeatures();
    oItem.GetIntegerFeature(FeatureId(DataModelIds::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID)).SetValue(100 + i);
    oItem.GetStringFeature(FeatureId(DataModelIds::FEAT_DESTINATION_URI)).SetValue(CXString((u"555-" + Dec(i)).c_str()));
    // The third is of no recipient kind at all.
    oItem.GetOptionFeature(FeatureId(DataModelIds::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE))
        .SetValue(ValueId(static_cast<DM::tagValueEnum>(i == 2 ? 7894 : (i % 2 == 0 ? 10645 : 10447))), true, false);
  }
  m_oFeature.UpdateCurrentSettings(m_oModel);
  // The call returns false here although the file is complete, as the checks below show, so the
  // result must not be read as a success flag.
  EXPECT_FALSE(m_oFeature.SaveDataFile());
  EXPECT_EQ(u"6", Value(u"General", u"Version"));
  EXPECT_EQ(u"12", Value(u"General", u"Recipients"));
  EXPECT_EQ(u"32766", Value(u"Cover Sheet Note", u"Size"));
  const std::vector<BYTE> kvNote = Struct(u"Cover Sheet Note", u"Text", 32766);
  ASSERT_EQ(32766u, kvNote.size());
  EXPECT_EQ('n', kvNote[32764]);  // the 16383rd character, and no NUL
  EXPECT_EQ(u"2", Value(u"Confirmation Email", u"EmailLength"));
  // The extra parentheses keep the commas inside the braces from being taken as separators of the
  // macro's arguments.
  EXPECT_EQ((std::vector<BYTE>{0, 0}), Struct(u"Confirmation Email", u"EmailRecipients", 2));
  struct Case {
    int iNumber;
    // Keys count from 1 and the loop from 0, so Recipient_12 is index 11 with id 111. Kind 10645
    // is stored as index 5, 10447 as 4, and the unknown kind of the third recipient falls back to
    // 1.
    LONG lId, lKindIndex;
  } cases[] = {{1, 100, 5}, {2, 101, 4}, {3, 102, 1}, {12, 111, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iNumber);
    const std::u16string kKey = u"Recipient_" + Dec(c.iNumber);
    const std::vector<BYTE> kv = Struct(u"Recipients", kKey.c_str(), ZevOzeVerticalFeature::kcbRecipientRecord);
    ASSERT_EQ(ZevOzeVerticalFeature::kcbRecipientRecord, kv.size());
    // The id is stored low byte first. Two bytes are enough to compare ids between 100 and 111.
    EXPECT_EQ(c.lId, LONG(kv[0] | kv[1] << 8));
    EXPECT_EQ(c.lKindIndex, LONG(kv[500]));
  }
  EXPECT_EQ(u"<none>", Value(u"Recipients", u"Recipient_13"));
  EXPECT_TRUE(m_oFeature.CheckForRecipients());
}

TEST_F(ZevOzeUiPluginTest, WithoutAFileOrRecipientsThereAreNone) {
  EXPECT_FALSE(m_oFeature.CheckForRecipients());
  // A file that exists but counts zero recipients must give the same answer as no file at all.
  ASSERT_TRUE(WritePrivateProfileStringW(u"General", u"Recipients", u"0", m_oFeature.GetLanFaxDataFileName().GetLpcwstr()));
  EXPECT_FALSE(m_oFeature.CheckForRecipients());
}

// ---- the recipient list message ----

TEST_F(ZevOzeUiPluginTest, TheRecipientCountIsWhatIsHeldAndFieldsAreCutAndTerminated) {
  // The mailbox is accepted from 0 to 999 and becomes "0" outside that range. A mailbox of 0 is
  // not refused either, but its row holds no recipients, so its text is not compared.
  struct Case {
    size_t cRecipients;
    std::u16string strFax;
    LONG lMailbox;
    const char16_t* pszMailbox;
  } cases[] = {{0, u"", 0, u""},     {1, u"555", 7, u"7"},   {1, u"555", 999, u"999"},
               {1, u"555", -1, u"0"}, {1, u"555", 1000, u"0"}, {3, std::u16string(60, u'9'), 12345, u"0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cRecipients << " recipients, mailbox " << c.lMailbox);
    // Reports pile up across rows otherwise, and the count at the end of the loop is meant for
    // this row alone.
    recordedreports::ClearReports();
    std::vector<ZevOzeVerticalFeature::Recipient> v(c.cRecipients);
    for (auto& ro : v) {
      ro.csFaxNumber = CXString(c.strFax.c_str());
      ro.lMailboxNumber = c.lMailbox;
    }
    m_oFeature.SetRecipients(v);
    const ByteBuffer kbuf = m_oFeature.BuildRecipientListMessage();
    // Each recipient takes 102 bytes and the rest of the message 108, so three recipients give 3 *
    // 102 + 108 = 414 bytes. The count at the front must match the recipients held.
    ASSERT_EQ(c.cRecipients * 102 + 108, kbuf.size());
    EXPECT_EQ(c.cRecipients, size_t(kbuf[0] | kbuf[1] << 8));
    for (size_t i = 0; i < c.cRecipients; ++i) {
      // The list starts behind a 4-byte head. One entry is 47 two-byte units of fax number (94
      // bytes) followed by 4 units of mailbox (8 bytes), which makes the stride of 102.
      const BYTE* kpb = kbuf.data() + 4 + i * 102;
      std::u16string strFax, strMailbox;
      for (size_t k = 0; k < 47 && kpb[2 * k] != 0; ++k) strFax.push_back(char16_t(kpb[2 * k]));
      for (size_t k = 0; k < 4 && kpb[94 + 2 * k] != 0; ++k) strMailbox.push_back(char16_t(kpb[94 + 2 * k]));
      // The 60 nines are cut to 46, since the 47th unit is kept for the terminator.
      EXPECT_EQ(c.strFax.substr(0, 46), strFax);
      EXPECT_EQ(0, kpb[92] | kpb[93]);  // the fax field's last unit is its NUL
      EXPECT_EQ(c.pszMailbox, strMailbox);
      EXPECT_EQ(0, kpb[100] | kpb[101]);
    }
    // A mailbox beyond three digits is refused with a report, never cut.
    const bool kfRefused = c.lMailbox < 0 || c.lMailbox > 999;
    // One report is expected for each refused recipient, so the row with three recipients and
    // mailbox 12345 expects three.
    EXPECT_EQ(kfRefused ? c.cRecipients : 0u, recordedreports::CountReports(u"is outside 0 to 999"));
  }
}

// ---- the job's records from its DEVMODE ----

// With a resolution and a colour mode, item 1 holds them.
std::vector<BYTE> FaxDevmode(LONG lJobType, LONG lCoverSheet, LONG lWidth, const std::u16string& krstrPrefix,
                             const UtcTime* kpoSendTime = nullptr, LONG lResolution = 0, LONG lColorMode = 0) {
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  // The settings nest: the cover sheet's list goes into the fax list, which goes into the job's
  // list. Each inner list is filled before it is wrapped into a value for the next one.
  AttributeBytesRawList oCover;
  // Forty characters are more than the record's name field of 32 units can take, so that the cut
  // can be checked.
  oCover.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_NAME), AttributeBytesStringValue(CXString(std::u16string(40, u's').c_str())));
  oCover.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE_X), AttributeBytesIntegerValue(lWidth));
  oCover.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE_Y), AttributeBytesIntegerValue(2970));
  AttributeBytesRawList oFax;
  oFax.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET), AttributeBytesOptionValue(AttributeBytesValueId(lCoverSheet)));
  oFax.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_RECIPIENTINFO), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_ZEVOZE_RECIPIENTINFO_SHOW)));
  // An arbitrary number that is easy to recognise when it turns up in the job record at offset 20.
  oFax.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_OUTPUT_QUALITY), AttributeBytesOptionValue(AttributeBytesValueId(4242)));
  oFax.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL), AttributeBytesListValue(1, oCover));
  if (kpoSendTime != nullptr)
    oFax.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME), AttributeBytesDateTimeValue(*kpoSendTime));
  AttributeBytesIndexedList oList;
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(lJobType)));
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_PREFIX), AttributeBytesStringValue(CXString(krstrPrefix.c_str())));
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FAX_OUT_COL), AttributeBytesListValue(1, oFax));
  // Zero leaves the option out of the list altogether, and the colour mode below is treated the
  // same way.
  if (lResolution != 0)
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_RESOLUTION), AttributeBytesOptionValue(AttributeBytesValueId(lResolution)));
  if (lColorMode != 0)
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_COLOR_MODE), AttributeBytesOptionValue(AttributeBytesValueId(lColorMode)));
  XDevmode oXDm;
  oXDm.Initialize(oDm.Get());
  oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
  // The list becomes part of the DEVMODE's private bytes in this step, so the DEVMODE may be
  // copied only afterwards.
  oXDm.GenerateBinary(oXDm.GetPOemDm());
  const auto* kpb = reinterpret_cast<const BYTE*>(oDm.Get());
  // The public part and the private bytes behind it are copied together, because the DEVMODE
  // itself goes away with this function. Callers get plain bytes and cast them back to a DEVMODEW.
  return std::vector<BYTE>(kpb, kpb + XDevmode::GetDevmodeSize(oDm.Get()));
}

// Reads four bytes, lowest first. The top byte is widened to an unsigned type before the shift,
// since a value of 0x80 or more would not fit into a signed int there.
LONG At(const ByteBuffer& krbuf, size_t at) {
  return LONG(krbuf[at] | krbuf[at + 1] << 8 | krbuf[at + 2] << 16 | DWORD(krbuf[at + 3]) << 24);
}

// Stops at the first zero unit or after the given number of units, so a field that has lost its
// terminator yields a longer text instead of a read into the next field.
std::u16string TextAt(const ByteBuffer& krbuf, size_t at, size_t cch) {
  std::u16string str;
  for (size_t i = 0; i < cch && (krbuf[at + 2 * i] | krbuf[at + 2 * i + 1]) != 0; ++i)
    str.push_back(char16_t(krbuf[at + 2 * i] | krbuf[at + 2 * i + 1] << 8));
  return str;
}

TEST_F(ZevOzeUiPluginTest, TheRecordsComeFromTheDevmode) {
  // A print job (7891) is declined and gives no records to check. The fennick family gets the
  // comma of the prefix "9,1" as a hyphen while the other family keeps it, and the cover sheet
  // record exists only with 8211.
  struct Case {
    LONG lJobType, lCoverSheet;
    DM::tagValueEnum eFamily;
    bool fFax;
    const char16_t* pszPrefix;
    bool fCoverRecord;
  } cases[] = {{7891, 8211, DM::VAL_UNSPECIFIED, false, u"", false},
               {7894, 8211, DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK, true, u"9-1", true},
               {7894, 8210, DM::VAL_UNSPECIFIED, true, u"9,1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lJobType);
    std::vector<BYTE> vDm = FaxDevmode(c.lJobType, c.lCoverSheet, 2100, u"9,1");
    m_oFeature.SetControllerFamily(c.eFamily);
    ASSERT_EQ(c.fFax, m_oFeature.LoadFaxJobData(reinterpret_cast<DEVMODEW*>(vDm.data()), true, nullptr));
    if (!c.fFax) continue;
    const ByteBuffer& krJob = m_oFeature.GetFaxJobRecord();
    ASSERT_EQ(ZevOzeVerticalFeature::kcbFaxJobRecord, krJob.size());
    EXPECT_EQ(c.lCoverSheet, At(krJob, 0));
    EXPECT_EQ(8360, At(krJob, 4));
    EXPECT_EQ(4242, At(krJob, 20));
    EXPECT_EQ(c.pszPrefix, TextAt(krJob, 30, 4));
    // This byte says whether a send time was given; none is in these rows.
    EXPECT_EQ(0, krJob[28]);
    // The same feature object serves all rows, so the last one also shows that the cover sheet
    // record of the row before does not linger when the cover sheet is off.
    EXPECT_EQ(c.fCoverRecord, m_oFeature.GetCoverSheetRecord().size() == ZevOzeVerticalFeature::kcbCoverSheetRecord);
    if (!c.fCoverRecord) continue;
    const ByteBuffer& krCover = m_oFeature.GetCoverSheetRecord();
    EXPECT_EQ(std::u16string(31, u's'), TextAt(krCover, 0, 32));  // cut, its NUL kept
    // The width given to FaxDevmode arrives unchanged at its offset in the cover sheet record.
    EXPECT_EQ(2100, At(krCover, 576));
    EXPECT_EQ(7172, At(krCover, 572));
  }
}

// The send time of 14:05 on 2 January 2024 (the clock's local time is UTC)
// is the hour and minute for the fennick family, all fourteen digits for the
// others; the record says that a time was given.
TEST_F(ZevOzeUiPluginTest, TheSendTimeIsWrittenInTheFamilysForm) {
  // The clock is fixed at 10:00 on the day of sending, so the send time lies ahead and the result
  // does not depend on when or where the test runs.
  plat::FakeClock oClock;
  SYSTEMTIME oNow{};
  oNow.wYear = 2024;
  oNow.wMonth = 1;
  oNow.wDay = 2;
  oNow.wHour = 10;
  ASSERT_TRUE(oClock.SetSystemTime(oNow));
  plat::ScopedClockForTesting oUseClock(oClock);
  const UtcTime koSendTime(CXString(u"2024-01-02T14:05:00Z"));
  struct Case {
    DM::tagValueEnum eFamily;
    const char16_t* pszTime;
  } cases[] = {{DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK, u"14:05"}, {DM::VAL_UNSPECIFIED, u"20240102140500"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pszTime, c.pszTime + std::char_traits<char16_t>::length(c.pszTime)));
    std::vector<BYTE> vDm =
        FaxDevmode(DM::VAL_JOB_TYPE_FAX, DM::VAL_ZEVOZE_COVERSHEET_OFF, 2100, u"", &koSendTime);
    m_oFeature.SetControllerFamily(c.eFamily);
    ASSERT_TRUE(m_oFeature.LoadFaxJobData(reinterpret_cast<DEVMODEW*>(vDm.data()), true, nullptr));
    const ByteBuffer& krJob = m_oFeature.GetFaxJobRecord();
    // The field is read with 15 units, enough for the fourteen digits and their terminator. The
    // short form ends at its NUL after "14:05".
    EXPECT_EQ(c.pszTime, TextAt(krJob, 72, 15));
    EXPECT_EQ(1, krJob[28]);
  }
}

TEST_F(ZevOzeUiPluginTest, ACoverSheetWithoutAWidthFailsBeforeAPrinterIsOpened) {
  struct Case {
    // With the cover sheet off the call answers E_NOTIMPL even though the width is good. With it
    // on, a width of 0 ends in E_FAIL.
    LONG lCoverSheet, lWidth;
    HRESULT hr;
  } cases[] = {{8210, 2100, E_NOTIMPL}, {8211, 0, E_FAIL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lWidth);
    std::vector<BYTE> vDm = FaxDevmode(DM::VAL_JOB_TYPE_FAX, c.lCoverSheet, c.lWidth, u"");
    ASSERT_TRUE(m_oFeature.LoadFaxJobData(reinterpret_cast<DEVMODEW*>(vDm.data()), true, nullptr));
    // The handle value 1 belongs to no printer and the last two arguments are null, so the result
    // has to be decided from the loaded records alone.
    EXPECT_EQ(c.hr, m_oFeature.CreateCoverSheet(reinterpret_cast<HANDLE>(1), reinterpret_cast<DEVMODEW*>(vDm.data()),
                                                nullptr, nullptr));
  }
}

// ---- the side job's file ----

class ZevOzeCoverSheetFileTest : public ZevOzeUiPluginTest {
 protected:
  // The name is a Windows path, so it is resolved to the host's path before the standard stream
  // opens it. Binary mode keeps line ends and control bytes as given, which the search for the
  // markers depends on.
  CXString File(const std::string& krstr) {
    const CXString kcs = ZevOzeVerticalFeature::CreateExclusiveTempFile(u"XLF");
    std::ofstream(plat::ResolveHostPath(kcs.GetLpcwstr()), std::ios::binary) << krstr;
    m_vFiles.push_back(kcs);
    return kcs;
  }
  std::string Pdl() {
    const ByteBuffer& krbuf = m_oFeature.GetCoverSheetPdl();
    return std::string(krbuf.begin(), krbuf.end());
  }
  std::vector<CXString> m_vFiles;
};

TEST_F(ZevOzeCoverSheetFileTest, ThePageIsCutBetweenItsMarkers) {
  // With 0x200 the page lies between "%%BeginProlog" and the end marker and gets "showpage\r"
  // appended; a missing marker on either side fails. With 0x80 it runs from the line after ENTER
  // LANGUAGE, ended by \r or \n, to the next escape sequence that leaves the language. One form
  // feed at its end is dropped, those inside stay. The 0x40 row gives its length of 22 explicitly,
  // because the bytes contain zeros that would end a C string early.
  struct Case {
    ULONGLONG ullPdl;
    std::string strFile;
    HRESULT hr;
    std::string strPdl;
  } cases[] = {
      {0x200, "%!PS\n%%BeginProlog PAGE %%EnDOdQZeVoZe\rtail", S_OK, " PAGE showpage\r"},
      {0x200, "%!PS\n PAGE %%EnDOdQZeVoZe\r", E_FAIL, ""},
      {0x200, "%!PS\n%%BeginProlog PAGE", E_FAIL, ""},
      {0x80, "\x1B%-12345X@PJL ENTER LANGUAGE=PCL\nP1\x0CP2\x0C\x1B%-12345X", S_OK, "P1\x0CP2"},
      {0x80, "@PJL ENTER LANGUAGE=PCL\rP1\x1B%-12345X@PJL EOJ\n\x1B%-12345X", S_OK, "P1"},
      {0x40, std::string("\x41\xC0\x00\xF8\x88\xC0\x00\xF8\x82\x48XL\x49\x42\x00\x25\x2D\x31\x32\x33\x34\x35", 22), S_OK,
       "XL"},
      {0x40, "no stream", E_FAIL, ""},
      {0x200, "", E_FAIL, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strFile);
    m_oFeature.SetDriverCapability(c.ullPdl);
    EXPECT_EQ(c.hr, m_oFeature.GetZevOzeCoversheet(nullptr, File(c.strFile), 7172));
    // The page is compared on success only; nothing is claimed about the buffer after a failure.
    if (c.hr == S_OK) {
      EXPECT_EQ(c.strPdl, Pdl());
    }
  }
}

// A macro record of drawkit's layout with three blocks "P", "E", "S".
std::vector<BYTE> Macro(DWORD dwSetupOffset) {
  // The three one-byte blocks sit directly behind the 32-byte header at offsets 32, 33 and 34, so
  // the record is 35 bytes long and 34 is the last offset at which a block of one byte fits.
  std::vector<BYTE> v(sizeof(PDLMACRO) + 3, 0);
  // Points into the vector, so the vector must not grow while the fields are being set.
  auto* p = reinterpret_cast<PDLMACRO*>(v.data());
  p->dwSize = DWORD(v.size());
  p->dwPageOffset = 32;
  p->dwPageSize = 1;
  p->dwEndOffset = 33;
  p->dwEndSize = 1;
  p->dwSetupOffset = dwSetupOffset;
  p->dwSetupSize = 1;
  v[32] = 'P';
  v[33] = 'E';
  v[34] = 'S';
  return v;
}

TEST_F(ZevOzeCoverSheetFileTest, TheMacroBlocksGoAroundThePageOnlyWhenTheyLieInsideIt) {
  // The blocks follow the page in the order setup, page, end, hence "pageSPE". Offset 35 is one
  // past the last byte. For 0xFFFFFFFF, offset plus size wraps round to 0 in 32 bits, so a check
  // that merely compares that sum with the record's size would let it through.
  struct Case {
    DWORD dwSetupOffset;
    LONG lDrawMode;
    HRESULT hr;
    std::string strPdl;
  } cases[] = {{34, 7172, S_OK, "pageSPE"},
               {34, 7170, S_OK, "page"},  // background without a text watermark: no blocks
               {35, 7172, E_FAIL, ""},    // a block past the end
               {0xFFFFFFFF, 7172, E_FAIL, ""}};
  m_oFeature.SetDriverCapability(0x80);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dwSetupOffset);
    const std::vector<BYTE> kv = Macro(c.dwSetupOffset);
    EXPECT_EQ(c.hr, m_oFeature.GetZevOzeCoversheet(reinterpret_cast<const PDLMACRO*>(kv.data()),
                                                   File("@PJL ENTER LANGUAGE=PCL\npage\x0C"), c.lDrawMode));
    if (c.hr == S_OK) {
      EXPECT_EQ(c.strPdl, Pdl());
    }
  }
}

TEST_F(ZevOzeCoverSheetFileTest, TheSideJobsFileIsMadeNewEveryTime) {
  const CXString kcsFirst = ZevOzeVerticalFeature::CreateExclusiveTempFile(u"XLF");
  const CXString kcsSecond = ZevOzeVerticalFeature::CreateExclusiveTempFile(u"XLF");
  ASSERT_FALSE(kcsFirst.IsEmpty());
  // Both calls use the same prefix, and the files must still have different names. The checks
  // below show that each one is really created and not just named.
  EXPECT_NE(0, kcsFirst.Compare(kcsSecond.GetLpcwstr()));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(kcsFirst.GetLpcwstr()));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(kcsSecond.GetLpcwstr()));
}

// ---- the cover sheet watermark's draw options ----

TEST_F(ZevOzeUiPluginTest, DrawOptionsFollowTheModeTheLanguageAndTheFamily) {
  // The tarvos family adds 0x8000 to the options: the last row's 0xC820 is the 0x4820 of the row
  // above with that bit set. The check after the loop finds the same bit in the general draw
  // options.
  struct Case {
    LONG lMode;
    ULONGLONG ullPdl;
    DM::tagValueEnum eGraphics, eFamily;
    DWORD dwMacro;
  } cases[] = {{7170, 0x200, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, 0x4834},
               {7172, 0x80, DM::VAL_MS_UNI_GRAPHICS_MODE_RASTER, DM::VAL_UNSPECIFIED, 0x482A},
               {7171, 0x80, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, 0x4820},
               {7171, 0x40, DM::VAL_MS_UNI_GRAPHICS_MODE_RASTER, DM::VAL_UNSPECIFIED, 0x4820},
               {7171, 0x40, DM::VAL_UNSPECIFIED, DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, 0xC820}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dwMacro);
    m_oFeature.SetDriverCapability(c.ullPdl);
    m_oFeature.SetGraphicsMode(c.eGraphics);
    m_oFeature.SetControllerFamily(c.eFamily);
    EXPECT_EQ(c.dwMacro, m_oFeature.GetMacroDrawOptions(c.lMode));
  }
  m_oFeature.SetControllerFamily(DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS);
  EXPECT_EQ(0x4823 | 0x8000, m_oFeature.GetDrawOptions());  // blended without a record
}

}  // namespace zevozeuiplugintest

// ---- the fax job at the start of the document ----

namespace zevozeuiplugintest {

// The driver behind every printer context of the test: it keeps each
// context's job-data items, records the other escapes and writes a
// document's pass-through bytes, behind a PostScript header, to its output.
class FaxJobDriver : public plat::GdiPrinterDriver {
 public:
  struct Escaped {
    HDC hdc;
    DWORD dwEscape;
    std::string strBytes;
  };
  // The output name is kept per context for EndDoc; an empty one means that the document has no
  // file of its own. The hook runs here so that a test can look at the main job at the moment the
  // side job starts.
  int StartDoc(HDC hdc, const DOCINFOW& kro) override {
    m_mapOutput[hdc] = kro.lpszOutput != nullptr ? std::u16string(kro.lpszOutput) : std::u16string();
    m_vDocuments.push_back(kro.lpszDocName != nullptr ? std::u16string(kro.lpszDocName) : std::u16string());
    if (m_fnAtStartDoc) m_fnAtStartDoc(hdc);
    return 41;
  }
  int StartPage(HDC) override { return 1; }
  int EndPage(HDC) override { return 1; }
  // A document with an output file gets its bytes written now, behind a header ending in
  // "%%BeginProlog". That is the marker from which the feature cuts the page, so the side job's
  // file can be processed like a real one.
  int EndDoc(HDC hdc) override {
    if (!m_mapOutput[hdc].empty())
      std::ofstream(plat::ResolveHostPath(m_mapOutput[hdc].c_str()), std::ios::binary)
          << "%!PS-Adobe-3.0\n%%BeginProlog" << m_mapPassThrough[hdc];
    return 1;
  }
  int AbortDoc(HDC) override { return 1; }
  bool ResetDC(HDC, const void*) override { return true; }
  int Escape(HDC hdc, int iEscape, int cjIn, const char* pIn, int cjOut, char* pOut) override {
    const DWORD kdw = static_cast<DWORD>(iEscape);
    auto& rItems = m_mapItems[hdc];
    // Stores a job item: four bytes of id, four of length, then the data. The claimed length is
    // limited to the bytes that really follow, so a wrong length cannot cause a read past the
    // input.
    if (kdw == 0xF43574AAu && cjIn >= 8) {
      const LONG klId = LONG(At(pIn, 0));
      rItems[klId] = std::string(pIn + 8, std::min<size_t>(At(pIn, 4), size_t(cjIn) - 8));
      return 1;
    }
    // These two answer from the stored items: the first gives an item's size, the second its data,
    // cut to the caller's buffer. An id that this context does not hold gives 0.
    if ((kdw == 0xF43574ABu || kdw == 0xF43574ACu) && cjIn >= 4) {
      const auto kit = rItems.find(LONG(At(pIn, 0)));
      if (kit == rItems.end()) return 0;
      if (kdw == 0xF43574ABu && cjOut >= 4) {
        const DWORD kdwSize = DWORD(kit->second.size());
        std::memcpy(pOut, &kdwSize, 4);
      } else {
        std::memcpy(pOut, kit->second.data(), std::min<size_t>(kit->second.size(), size_t(cjOut)));
      }
      return 1;
    }
    // Pass-through data starts with a two-byte count, low byte first. The bytes behind it are
    // collected until EndDoc, since one page may arrive in several calls.
    if (iEscape == PASSTHROUGH) {
      const size_t kn = size_t(BYTE(pIn[0]) | BYTE(pIn[1]) << 8);
      m_mapPassThrough[hdc].append(pIn + 2, kn);
      return 1;
    }
    // Whatever is left counts as a message of the feature and is kept in the order sent. Item and
    // pass-through escapes have returned before this point, so they do not appear in the lists
    // that the tests compare.
    m_vEscapes.push_back({hdc, kdw, std::string(pIn != nullptr ? pIn : "", pIn != nullptr ? size_t(cjIn) : 0)});
    return 1;
  }
  bool TextOut(HDC, const plat::GdiPrinterText&) override { return true; }
  bool PaintPath(HDC, const GdiPathRecord&) override { return true; }
  void DeleteDC(HDC) override {}
  std::vector<BYTE> Devmode() const override { return {}; }

  static DWORD At(const char* kp, size_t at) {
    return DWORD(BYTE(kp[at])) | DWORD(BYTE(kp[at + 1])) << 8 | DWORD(BYTE(kp[at + 2])) << 16 |
           DWORD(BYTE(kp[at + 3])) << 24;
  }
  // A missing item and one that is not four bytes long both read as 0, so this suits items whose
  // expected value is not 0.
  LONG Item(HDC hdc, LONG lId) {
    const auto kit = m_mapItems[hdc].find(lId);
    return kit == m_mapItems[hdc].end() || kit->second.size() != 4 ? 0 : LONG(At(kit->second.data(), 0));
  }
  std::vector<DWORD> EscapesOf(HDC hdc) const {
    std::vector<DWORD> v;
    for (const Escaped& kro : m_vEscapes)
      if (kro.hdc == hdc) v.push_back(kro.dwEscape);
    return v;
  }
  // Returns the first match as a pointer into the list of escapes. It is valid only until another
  // escape is recorded or the list is cleared.
  const Escaped* Find(HDC hdc, DWORD dw) const {
    for (const Escaped& kro : m_vEscapes)
      if (kro.hdc == hdc && kro.dwEscape == dw) return &kro;
    return nullptr;
  }

  // Items, outputs and pass-through bytes are kept per context, because the main job and the cover
  // sheet's side job run at the same time, each with its own.
  std::map<HDC, std::map<LONG, std::string>> m_mapItems;
  std::map<HDC, std::u16string> m_mapOutput;
  std::map<HDC, std::string> m_mapPassThrough;
  std::vector<std::u16string> m_vDocuments;
  std::vector<Escaped> m_vEscapes;
  std::function<void(HDC)> m_fnAtStartDoc;
};

// Builds a record as the data file stores it: the name at byte 4, the fax number at 68, two bytes
// per character. Only low bytes are set, so the texts must be ASCII, and a name must stay below 32
// characters to keep its terminator.
std::vector<BYTE> RecipientRecord(const std::u16string& krstrName, const std::u16string& krstrFax) {
  std::vector<BYTE> v(ZevOzeVerticalFeature::kcbRecipientRecord, 0);
  for (size_t i = 0; i < krstrName.size(); ++i) v[4 + 2 * i] = BYTE(krstrName[i]);
  for (size_t i = 0; i < krstrFax.size(); ++i) v[68 + 2 * i] = BYTE(krstrFax[i]);
  return v;
}

class ZevOzeFaxJobTest : public ZevOzeUiPluginTest {
 protected:
  void SetUp() override {
    ZevOzeUiPluginTest::SetUp();
    m_spDriver = std::make_shared<FaxJobDriver>();
    // Every context that is opened gets the same driver object, so the main job's escapes and the
    // side job's document end up in one place where the test can read them.
    plat::SetPrinterDriverOpener([this](HDC, LPCWSTR, LPCWSTR, const void*, bool,
                                        std::shared_ptr<plat::GdiPrinterDriver>& rsp) {
      rsp = m_spDriver;
      return true;
    });
    // 0x200 selects PostScript, which matches the header that the driver writes in EndDoc.
    m_oFeature.SetDriverCapability(0x200);
    TextResourceLoader::Initialize(m_hPrinter, false);
  }
  void TearDown() override {
    // The opener captures this fixture, so it is removed before the fixture goes away.
    plat::SetPrinterDriverOpener(nullptr);
    ZevOzeUiPluginTest::TearDown();
  }
  // Writes the file as the dialog would leave it. It is called again for each row, because a
  // finished fax job deletes the file.
  void WriteDataFile() {
    const LPCWSTR kpszFile = m_oFeature.GetLanFaxDataFileName().GetLpcwstr();
    ASSERT_TRUE(WritePrivateProfileStringW(u"General", u"Version", u"6", kpszFile));
    ASSERT_TRUE(WritePrivateProfileStringW(u"General", u"Recipients", u"2", kpszFile));
    std::vector<BYTE> v = RecipientRecord(u"Ann", u"555 0100");
    ASSERT_TRUE(WritePrivateProfileStructW(u"Recipients", u"Recipient_1", v.data(), UINT(v.size()), kpszFile));
    v = RecipientRecord(u"Bo", u"555 0101");
    ASSERT_TRUE(WritePrivateProfileStructW(u"Recipients", u"Recipient_2", v.data(), UINT(v.size()), kpszFile));
    // The address is UTF-16 with its terminator: four units, hence the length of 8. It reaches the
    // driver as the three narrow characters "a@b".
    const BYTE abEmail[] = {'a', 0, '@', 0, 'b', 0, 0, 0};
    ASSERT_TRUE(WritePrivateProfileStringW(u"Confirmation Email", u"EmailLength", u"8", kpszFile));
    ASSERT_TRUE(WritePrivateProfileStructW(u"Confirmation Email", u"EmailRecipients", const_cast<BYTE*>(abEmail), 8,
                                           kpszFile));
  }
  // Starts the job in the spooler and returns its number, which the tests store as item 16 so that
  // the feature can find and pause this job.
  DWORD StartMainJob(bool fPaused) {
    DOC_INFO_1W oDoc{const_cast<LPWSTR>(u"Fax"), nullptr, const_cast<LPWSTR>(u"RAW")};
    const DWORD kdwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    if (fPaused) SetJobW(m_hPrinter, kdwJob, 0, nullptr, JOB_CONTROL_PAUSE);
    return kdwJob;
  }
  bool IsPaused(DWORD dwJob) {
    PrintJob oJob(m_hPrinter, dwJob, 1);
    const auto* kp = reinterpret_cast<const JOB_INFO_1W*>(oJob.GetJobInfoPtr());
    // A job whose information cannot be read counts as not paused.
    return kp != nullptr && (kp->Status & JOB_STATUS_PAUSED) != 0;
  }
  std::shared_ptr<FaxJobDriver> m_spDriver;
};

TEST_F(ZevOzeFaxJobTest, AFaxJobHandsOverItsDataAndItsCoverSheetWithTheJobPaused) {
  // The job must be paused while the side job runs and afterwards be in the state it had before:
  // running in the first row, still paused in the second. Without the call before the document
  // starts, as in the third row, nothing is sent and no side job is made.
  struct Case {
    bool fStarted, fPausedBefore;
    std::vector<DWORD> vEscapes;
    bool fPausedAfter, fSideJob;
  } cases[] = {{true, false, {0xF43575CC, 0xF43575CF, 0xF43575D0, 0xF43575CD}, false, true},
               {true, true, {0xF43575CC, 0xF43575CF, 0xF43575D0, 0xF43575CD}, true, true},
               {false, false, {}, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fStarted * 2 + c.fPausedBefore);
    WriteDataFile();
    m_spDriver->m_vEscapes.clear();
    m_spDriver->m_vDocuments.clear();
    const DWORD kdwJob = StartMainJob(c.fPausedBefore);
    DEVMODEW dm{};
    dm.dmSize = sizeof(DEVMODEW);
    HDC hdc = CreateDCW(nullptr, u"LAN Fax UI Printer", nullptr, &dm);
    ASSERT_NE(nullptr, hdc);
    if (c.fStarted) ZevOzeVerticalFeature::DrvDocumentEventHandler_STARTDOCPRE(m_hPrinter, hdc);
    std::vector<BYTE> vDm = FaxDevmode(DM::VAL_JOB_TYPE_FAX, DM::VAL_ZEVOZE_COVERSHEET_ON, 2100, u"");
    VirtualizedPDevJobDataMgr oJobData(static_cast<HANDLE>(hdc), m_hPrinter);
    // Item 1 is the job's DEVMODE and item 16 its spooler number. Both must be stored before the
    // handler below runs, since they are how the job's settings and number reach it.
    oJobData.StorePDevItemViaVirtualizedPDev(1, ByteBuffer(vDm.data(), DWORD(vDm.size())));
    oJobData.StorePDevItemViaVirtualizedPDev(16, LONG(kdwJob));
    bool fPausedDuringSideJob = false;
    HDC hdcSide = nullptr;
    // Runs inside the side job's StartDoc and takes the main job's state at that moment. After the
    // handler has returned, the pause may already have been lifted.
    m_spDriver->m_fnAtStartDoc = [&](HDC hdcDoc) {
      hdcSide = hdcDoc;
      fPausedDuringSideJob = IsPaused(kdwJob);
    };
    EXPECT_EQ(0, m_oFeature.DrvDocumentEventHandler_STARTDOCPOST(nullptr, m_hPrinter, hdc, nullptr));
    EXPECT_EQ(c.vEscapes, m_spDriver->EscapesOf(hdc));
    EXPECT_EQ(c.fPausedAfter, IsPaused(kdwJob));
    // A null context means that no side job was started. ASSERT is used because the checks below
    // look things up by this context.
    ASSERT_EQ(c.fSideJob, hdcSide != nullptr);
    if (c.fSideJob) {
      EXPECT_TRUE(fPausedDuringSideJob);
      EXPECT_EQ(std::vector<std::u16string>{u"ZevOze Cover Sheet"}, m_spDriver->m_vDocuments);
      EXPECT_EQ(2, m_spDriver->Item(hdcSide, 11));
      EXPECT_TRUE(m_spDriver->EscapesOf(hdcSide).empty());  // the side job itself sends nothing
      const FaxJobDriver::Escaped* kpList = m_spDriver->Find(hdc, 0xF43575CC);
      ASSERT_NE(nullptr, kpList);
      // Two recipients give 2 * 102 + 108 = 312 bytes.
      ASSERT_EQ(2u * 102 + 108, kpList->strBytes.size());
      EXPECT_EQ(2u, FaxJobDriver::At(kpList->strBytes.data(), 0));
      EXPECT_EQ(88u, m_spDriver->Find(hdc, 0xF43575CF)->strBytes.size());
      EXPECT_EQ("a@b", m_spDriver->Find(hdc, 0xF43575D0)->strBytes);
      const std::string& krCover = m_spDriver->Find(hdc, 0xF43575CD)->strBytes;
      EXPECT_EQ(0u, krCover.find("%%Begin ZevOze Coversheet\r"));
      EXPECT_NE(std::string::npos, krCover.find("xF\n"));  // the texts as filled outlines
      // The end marker limits the cut and must not travel on to the printer with the page.
      EXPECT_EQ(std::string::npos, krCover.find("%%EnDOdQZeVoZe"));
      // "showpage\r" has nine characters, so finding it at size - 9 means that the page ends with
      // it.
      EXPECT_EQ(krCover.size() - 9, krCover.rfind("showpage\r"));
      // Ghostscript draws it, in the device units the main job's page sets
      // up, as one A4 page with the texts' ink in its upper part.
      const int kiR = reinterpret_cast<const DEVMODEW*>(vDm.data())->dmPrintQuality;
      // The matrix turns device units with the origin at the top left and y running down into
      // points. At 600 dpi, 600 units become 72 points, y = 0 lands on 842, the top of A4, and y =
      // 600 on 770.
      const std::string kstrSetup = "%!PS-Adobe-3.0\n<</PageSize [595 842]>> setpagedevice [72 " + std::to_string(kiR) +
                                    " div 0 0 -72 " + std::to_string(kiR) + " div 0 842] concat\n";
      const auto kvPages =
          pjlpostscriptjob::Render(kstrSetup + krCover, std::filesystem::path(m_oRoot.Root()) / "gs-cover");
      ASSERT_EQ(1u, kvPages.size());
      const auto kspPage = GdiSurface::ReadPng(kvPages[0].string().c_str());
      ASSERT_TRUE(kspPage);
      // Counts the non-white pixels in the upper and lower half. The index 2 * y / height is 0 in
      // the upper half and 1 in the lower: with a height of 842, row 420 gives 0 and row 421 gives
      // 1.
      size_t acInk[2] = {0, 0};
      for (int y = 0; y < kspPage->Height(); ++y)
        for (int x = 0; x < kspPage->Width(); ++x)
          if ((kspPage->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++acInk[2 * y / kspPage->Height()];
      EXPECT_GT(acInk[0], 50u);
      EXPECT_EQ(0u, acInk[1]);
      // Nothing persists: the data file is gone after the job.
      EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(m_oFeature.GetLanFaxDataFileName().GetLpcwstr()));
    }
    // The hook refers to this row's local variables, so it must not outlive them.
    m_spDriver->m_fnAtStartDoc = nullptr;
    DeleteDC(hdc);
    EndDocPrinter(m_hPrinter);
  }
}

// The cover sheet is drawn in the main job's device units and colour: the
// job's settings' (item 1), whatever the public fields say.
TEST_F(ZevOzeFaxJobTest, TheCoverSheetsResolutionAndColourAreTheJobsWhateverThePublicFieldsSay) {
  // The printer's driver, a PostScript one.
  ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\core.dll", u"C:\\D\\core.dll"));
  msdevmodetest::GivePrinterCapabilities(m_hPrinter, msdevmodetest::kPsColor);
  // The capabilities were changed after the printer was added. Without this, an entry cached
  // earlier could hide them.
  PrintDriver::m_CapabilityCaches.ClearCache();
  struct Case {
    const char* pszName;
    LONG lColorMode;  // item 1's, at 600 dpi
    SHORT sDmPrintQuality, sDmColor;
    const char* pszSpace;
  } cases[] = {
      {"colour, agreeing", DataModelIds::VAL_MS_COLOR_MODE_COLOR, 600, 2, "[/Pattern /DeviceRGB]"},
      {"colour, dmPrintQuality 300", DataModelIds::VAL_MS_COLOR_MODE_COLOR, 300, 2, "[/Pattern /DeviceRGB]"},
      {"colour, dmColor monochrome", DataModelIds::VAL_MS_COLOR_MODE_COLOR, 600, 1, "[/Pattern /DeviceRGB]"},
      {"monochrome, agreeing", DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, 600, 1, "[/Pattern /DeviceGray]"},
      {"monochrome, both disagree", DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, 1200, 2, "[/Pattern /DeviceGray]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    WriteDataFile();
    m_spDriver->m_vEscapes.clear();
    m_spDriver->m_vDocuments.clear();
    const DWORD kdwJob = StartMainJob(false);
    DEVMODEW dm{};
    dm.dmSize = sizeof(DEVMODEW);
    HDC hdc = CreateDCW(nullptr, u"LAN Fax UI Printer", nullptr, &dm);
    ASSERT_NE(nullptr, hdc);
    ZevOzeVerticalFeature::DrvDocumentEventHandler_STARTDOCPRE(m_hPrinter, hdc);
    std::vector<BYTE> vDm = FaxDevmode(DM::VAL_JOB_TYPE_FAX, DM::VAL_ZEVOZE_COVERSHEET_ON, 2100, u"", nullptr,
                                       DataModelIds::VAL_RESOLUTION_600_X_600_DPI, c.lColorMode);
    auto* pDm = reinterpret_cast<DEVMODEW*>(vDm.data());
    // The public fields are changed only after the private settings have been written, so in some
    // rows the two disagree, for example 300 dpi here against 600 in the settings.
    pDm->dmPrintQuality = c.sDmPrintQuality;
    pDm->dmYResolution = c.sDmPrintQuality;
    pDm->dmColor = c.sDmColor;
    VirtualizedPDevJobDataMgr oJobData(static_cast<HANDLE>(hdc), m_hPrinter);
    oJobData.StorePDevItemViaVirtualizedPDev(1, ByteBuffer(vDm.data(), DWORD(vDm.size())));
    oJobData.StorePDevItemViaVirtualizedPDev(16, LONG(kdwJob));
    EXPECT_EQ(0, m_oFeature.DrvDocumentEventHandler_STARTDOCPOST(nullptr, m_hPrinter, hdc, nullptr));
    const FaxJobDriver::Escaped* kpCover = m_spDriver->Find(hdc, 0xF43575CD);
    ASSERT_NE(nullptr, kpCover);
    // The matrix must divide by 600 in every row, including those whose public quality says 300 or
    // 1200.
    EXPECT_NE(std::string::npos, kpCover->strBytes.find("/LFMatrix [72 600 xV 0 0 -72 600 xV 0 "));
    EXPECT_NE(std::string::npos, kpCover->strBytes.find(c.pszSpace));
    DeleteDC(hdc);
    EndDocPrinter(m_hPrinter);
  }
  // Cleared again so that later tests do not pick up the capabilities given to this test's
  // printer.
  PrintDriver::m_CapabilityCaches.ClearCache();
}

}  // namespace zevozeuiplugintest

// ---- printer events, the passcode and the dialog's notifications ----

namespace zevozeuiplugintest {

std::u16string ClassesDefault(const char16_t* pszKey) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, pszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return u"<none>";
  // Zero-filled, so that a value stored without a terminator still reads as a finished text if it
  // is shorter than the buffer.
  char16_t sz[512] = {};
  DWORD cb = sizeof sz;
  DWORD dwType = 0;
  const LONG klStatus = RegQueryValueExW(hKey, nullptr, nullptr, &dwType, reinterpret_cast<BYTE*>(sz), &cb);
  RegCloseKey(hKey);
  return klStatus == ERROR_SUCCESS ? std::u16string(sz) : u"<no value>";
}

TEST_F(ZevOzeUiPluginTest, PrinterEventsAssociateThePhoneBookOnceAndLeaveOtherEventsAlone) {
  // Another program's association of one extension stays.
  HKEY hKey = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, u".qbk", 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr));
  const char16_t kszOther[] = u"Other.Document";
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kszOther), sizeof kszOther));
  RegCloseKey(hKey);
  struct Case {
    // Event 3 makes the association and comes twice to show that a repeat changes nothing. 10500
    // clears the data file without associating anything, and 12 does neither.
    int iEvent;
    const char16_t* pszV2Command;
  } cases[] = {{12, u"<none>"}, {10500, u"<none>"}, {3, u"faxdesk.exe -f \"%1\""}, {3, u"faxdesk.exe -f \"%1\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iEvent);
    // The file is made anew for each row, so that its absence afterwards can be put down to this
    // row's event.
    ASSERT_TRUE(WritePrivateProfileStringW(u"General", u"Recipients", u"1", m_oFeature.GetLanFaxDataFileName().GetLpcwstr()));
    m_oFeature.HandlePrinterEvent(c.iEvent);
    EXPECT_EQ(c.pszV2Command, ClassesDefault(u"OrdanPhoneBookV2.Document\\shell\\open\\command"));
    // Event 12 keeps the data file; the others clear it.
    EXPECT_EQ(c.iEvent == 12, GetFileAttributesW(m_oFeature.GetLanFaxDataFileName().GetLpcwstr()) != INVALID_FILE_ATTRIBUTES);
  }
  // The extension that already belonged to another program keeps its owner, while the free one is
  // taken.
  EXPECT_EQ(u"Other.Document", ClassesDefault(u".qbk"));
  EXPECT_EQ(u"OrdanPhoneBookV2.Document", ClassesDefault(u".qbk2"));
  EXPECT_EQ(u"faxdesk.exe,0", ClassesDefault(u"OrdanPhoneBook.Document\\DefaultIcon"));
  // The phone book library is installed beside toolbase: phone books can be made.
  PhonebookDB oPhonebook;
  EXPECT_TRUE(oPhonebook.Initialize(nullptr, CXString(u"LAN Fax UI Printer"), false));
  EXPECT_TRUE(oPhonebook.IsReady());
  EXPECT_TRUE(oPhonebook.CreatePhonebook(CXString(u"C:\\default.qbk2"), true));
}

TEST_F(ZevOzeUiPluginTest, TheFaxPasscodeGoesIntoTheJobAndProtectedIntoThePreferences) {
  const SettingIdentifier kaPaths[] = {SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_JOB_ORIGINATING_USER_PASSWORD),
                                       SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION), SettingIdentifier(DataModelIds::FEAT_PRIV_UI_ZEVOZE_PASSCODE)};
  for (const SettingIdentifier& kro : kaPaths) mediasizetests::SupportPath(m_oModel, kro);
  m_oFeature.UpdateCurrentSettings(m_oModel);
  // The empty passcode comes second on purpose: it has to remove the two job settings that the
  // first row left behind, not merely refrain from setting them.
  struct Case {
    const char16_t* pszPasscode;
    bool fSpecified;
  } cases[] = {{u"4711", true}, {u"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fSpecified);
    m_oModel.GetStringFeature(SettingIdentifier(DataModelIds::FEAT_PRIV_UI_ZEVOZE_PASSCODE)).SetValue(CXString(c.pszPasscode));
    // The dialog's notification stores it (the printer's low-rights storage
    // takes writes directly in the spooler).
    ordantest::ContinueAsProcess(plat::ProcessKind::Spooler);
    m_oFeature.ProcessNotification(EventNotification(EventId(static_cast<DM::EventEnum>(21189)), nullptr), 0);
    // Back to an ordinary application process, so that the stored passcode is read back outside
    // the spooler.
    ordantest::ContinueAsProcess(plat::ProcessKind::Application);
    EXPECT_EQ(c.fSpecified, m_oModel.GetBytesFeature(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_JOB_ORIGINATING_USER_PASSWORD)).IsSpecified());
    EXPECT_EQ(c.fSpecified, m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION)).IsSpecified());
    ByteBuffer bufStored;
    DataCache(m_hPrinter, OrdanUtilities::GetZevOzePreferencesKey(), false, 0xFFFFFFFF, true)
        .GetCachedBytesValue(u"XFaxPasscode", bufStored, nullptr, false);
    ASSERT_FALSE(bufStored.empty());  // the protected form, even of the empty passcode
    // Decrypting must return the text as entered, also for the empty passcode, whose stored form
    // is not empty.
    EXPECT_EQ(std::u16string(c.pszPasscode), std::u16string(DataEncrypter::DecryptString(bufStored).GetLpcwstr()));
  }
}

TEST_F(ZevOzeUiPluginTest, TheDialogsTabAndOkReachTheFeature) {
  SupportFax();
  mediasizetests::SupportPath(m_oModel, SettingIdentifier(DataModelIds::FEAT_JOB_TYPE));
  m_oFeature.UpdateCurrentSettings(m_oModel);
  const ListOfFeaturesRef oFax = m_oModel.GetListOfFeatures(SettingIdentifier(DM::FEAT_FAX_OUT_COL));
  oFax.GetListOfFeatures(FeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL)).GetStringFeature(FeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_NOTES)).SetValue(CXString(u"Note"));
  // The value is only compared and stands for no real window.
  HWND hwnd = reinterpret_cast<HWND>(0x1234);
  m_oFeature.ProcessNotification(EventNotification(EventId(static_cast<DM::EventEnum>(21023)), hwnd), 0);
  EXPECT_EQ(hwnd, m_oFeature.GetWindowHandle());
  // The print job comes first because the data file must not exist yet. Once the fax row has
  // written it, a wrongly written file could no longer be told apart. "Note" with its terminator
  // is five units, hence the size of 10.
  struct Case {
    LONG lJobType;
    bool fWritten;
  } cases[] = {{7891, false}, {7894, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lJobType);
    m_oModel.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_JOB_TYPE)).SetValue(ValueId(static_cast<DM::tagValueEnum>(c.lJobType)), true, false);
    m_oFeature.ProcessNotification(EventNotification(EventId(static_cast<DM::EventEnum>(21156)), nullptr), 0);
    EXPECT_EQ(c.fWritten, Value(u"Cover Sheet Note", u"Size") == u"10");
  }
}

}  // namespace zevozeuiplugintest

// ---- the cover sheet watermarks of the fax dialog ----

namespace zevozeuiplugintest {

TEST_F(ZevOzeUiPluginTest, ANewWatermarkIsListedAndSelectedAndADeletedOneGoesBackToNone) {
  mediasizetests::SupportPath(m_oModel, SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL, DataModelIds::FEAT_ZEVOZE_COVERSHEET_WATERMARK));
  const CXString kcsIni = m_oFeature.GetINIPath();
  m_oFeature.HandlePrinterEvent(10500);  // makes the user's folder
  // The default watermarks take their texts from the thread's library (an
  // earlier test's library on this thread is dropped first).
  TextResourceLoader::ForgetThreadsForTesting();
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  ASSERT_EQ(3, Add3PreExistingWm(kcsIni));
  TextResourceLoader::ForgetThreadsForTesting();
  portiontests::PortionTestIntegrator oIntegrator(m_oModel);
  // The source data, with the watermarks found in the ini file, is integrated before the feature
  // takes over the model, so the defaults must have been added to the file by then.
  m_oFeature.IntegrateSourceData(oIntegrator);
  m_oFeature.UpdateCurrentSettings(m_oModel);
  auto SelectedName = [&] {
    const DM::tagValueEnum ke = m_oFeature.GetCoverSheetWatermarkValue();
    return ke == DM::VAL_UNSPECIFIED ? std::u16string(u"<none>")
                                     : std::u16string(ValueId(ke).GetValueName().GetLpcwstr());
  };
  auto Numbers = [&] {
    std::u16string strIni(kcsIni.GetLpcwstr());
    std::vector<int> v;
    std::vector<WCHAR> vName(256, 0);
    // Each search continues from the number found last and ends when nothing is found or the
    // number drops below 1. The limit of ten keeps a search that does not advance from looping
    // forever.
    for (int iNumber = 0, iNext = 0; v.size() < 10; iNumber = iNext) {
      if (xWmFindWatermark(strIni.data(), iNumber, vName.data(), 256, &iNext) == 0 || iNext < 1) break;
      v.push_back(iNext);
    }
    return v;
  };
  const std::vector<int> kvBefore = Numbers();
  // ASSERT, because the elements 0 to 2 are used below.
  ASSERT_EQ(3u, kvBefore.size());
  EXPECT_EQ(u"<none>", SelectedName());
  // EVENT_UPDATE_ZEVOZE_WATERMARK_LIST_NEW with the new watermark's number.
  m_oFeature.ProcessNotification(EventNotification(EventId(static_cast<DM::EventEnum>(21152)),
                                                   reinterpret_cast<void*>(intptr_t(kvBefore[1]))), 0);
  EXPECT_EQ(Dec(kvBefore[1]), SelectedName());
  // Button 5 deletes the selected watermark, here the middle one. Both its neighbours must keep
  // their numbers, and the selection falls back to "0".
  m_oFeature.OnUiButton(5);
  EXPECT_EQ(u"0", SelectedName());
  EXPECT_EQ((std::vector<int>{kvBefore[0], kvBefore[2]}), Numbers());
  // With no watermark selected, deleting does nothing.
  m_oFeature.OnUiButton(5);
  EXPECT_EQ(2u, Numbers().size());
}

}  // namespace zevozeuiplugintest
