// Job accounting: the accounting data of a job from the device settings, the
// PDEV's print-time prompt and the job settings, and the account-ID source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountIDSourceManager.h"
#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesReader.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "DataEncrypter.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "FreshPlatformRoot.h"
#include "JobAccountingVerticalFeature.h"
#include "Printer.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "SettingsListReader.h"
#include "TestPrinter.h"
#include "TestText.h"
#include "User.h"
#include "XOemPdev.h"

namespace jobaccountingtest {

namespace DM = DataModelIds;
using ordantest::Str;

using JobSettings = ordantest::SettingsListReader;

// Calls GetJobAccountingData with controlled device settings, PDEV items and job settings, and
// checks which source supplies the result. A Device describes the printer's settings, and
// SaveDevice has to store them before Ask makes the call, because the call is given only the
// printer handle to find them by. Ask gathers the results in an Outcome, so the table-driven tests
// can compare plain values. The last test leaves that path and follows the account-ID source
// manager, which the feature keeps while the printer stays the same and replaces when it changes.
struct Device {
  LONG lSystem = DM::VAL_UNSPECIFIED;  // 5001: absent
  LONG lPrompt = DM::VAL_UNSPECIFIED;
  bool fLastUpdatedByApi = false;
  bool fUseLoginName = false;
};

// Holds what one call to GetJobAccountingData gave back. Ask overwrites all the members, so the
// defaults here are not evidence that the call cleared anything.
struct Outcome {
  bool fResult = false;
  LONG lSystem = DM::VAL_UNSPECIFIED;
  std::u16string strUser, strAccount, strBilling;
  LONG lType = DM::VAL_UNSPECIFIED;
  ByteBuffer bufUserPasscode, bufBillingPasscode;
};

class JobAccountingVerticalFeatureTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-accounting", u"accounting-user", true));
    m_hPrinter = ordantest::AddTestPrinter(u"Accounting Printer");
    ASSERT_NE(m_hPrinter, nullptr);
  }
  // SetUp can stop at a failed assertion before a printer exists, and gtest still runs TearDown
  // then, hence the null check. The handle is closed before the platform root that holds the
  // printer is left.
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  // Writes the device settings the feature will read back. An unspecified system or prompt is left
  // out of the list altogether, which is how the cases express a device that does not report it;
  // the two flags are written even when false.
  void SaveDevice(const Device& kro) {
    AttributeBytesIndexedList oList;
    if (kro.lSystem != DM::VAL_UNSPECIFIED) {
      AttributeBytesRawList oInstalled;
      oInstalled.AddAttributeBytes(AttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION), AttributeBytesOptionValue(AttributeBytesValueId(kro.lSystem))));
      // The accounting system is not a top-level setting: it sits inside the collection of
      // installed options, as a list value with one member. The prompt option below is stored at
      // the top level.
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), AttributeBytesListValue(1, oInstalled));
    }
    if (kro.lPrompt != DM::VAL_UNSPECIFIED)
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION),
                              AttributeBytesOptionValue(AttributeBytesValueId(kro.lPrompt)));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_LAST_UPDATED_BY_API), AttributeBytesBooleanValue(kro.fLastUpdatedByApi));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_USE_LOGIN_NAME_STATUS), AttributeBytesBooleanValue(kro.fUseLoginName));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oList);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
  // Runs the call with outputs that already hold values and returns what it left in them. The
  // defaults for the last two parameters ask without a fallback system, which is what the tests on
  // ids and passcodes need.
  Outcome Ask(XOemPdev& roPdev, const JobSettings& kroJob, LONG lDefault = DM::VAL_UNSPECIFIED,
              bool fForce = false) {
    Outcome o;
    // The outputs start with a value of 1, the text stale or one byte. A refused call therefore
    // has to reset each of them; had they started empty, an output left untouched would look like
    // a cleared one.
    DM::tagValueEnum eSystem = static_cast<DM::tagValueEnum>(1), eType = static_cast<DM::tagValueEnum>(1);
    CXString csUser(u"stale"), csAccount(u"stale"), csBilling(u"stale");
    ByteBuffer bufUser, bufBilling;
    bufUser.appendByte(1);
    bufBilling.appendByte(1);
    o.fResult = JobAccountingVerticalFeature::GetJobAccountingData(
        m_hPrinter, m_oProduct, roPdev, kroJob, eSystem, csUser, csAccount, eType, csBilling, bufUser,
        bufBilling, static_cast<DM::tagValueEnum>(lDefault), fForce);
    o.lSystem = eSystem;
    o.lType = eType;
    o.strUser = Str(csUser);
    o.strAccount = Str(csAccount);
    o.strBilling = Str(csBilling);
    o.bufUserPasscode = bufUser;
    o.bufBillingPasscode = bufBilling;
    return o;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  ProductData m_oProduct;
};

TEST_F(JobAccountingVerticalFeatureTest,
       NoAccountingDataWithoutASystemThatPromptsOrWhenThePromptWasAnswered) {
  const struct {
    const char* pszName;
    Device oDevice;
    // The tables use -1 for an item that is not set at all, since 0 is a real value. Under the
    // standard system 1 refuses the data, while 0 and an absent item both let it through; under
    // the network system 1 does not refuse it.
    LONG lItem29;  // -1: absent
    // The fallback system is used only together with fForce. The forced case has a device whose
    // system is none and still yields the network system, but the same device marked as last
    // updated by the API yields nothing.
    LONG lDefault;
    bool fForce;
    bool fResult;
    LONG lSystem;
  } kCases[] = {
      {"no system",
       {DM::VAL_UNSPECIFIED, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB},
       -1,
       DM::VAL_UNSPECIFIED,
       false,
       false,
       DM::VAL_UNSPECIFIED},
      {"no prompt option",
       {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, DM::VAL_UNSPECIFIED},
       -1,
       DM::VAL_UNSPECIFIED,
       false,
       false,
       DM::VAL_UNSPECIFIED},
      {"system none",
       {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB},
       -1,
       DM::VAL_UNSPECIFIED,
       false,
       false,
       DM::VAL_UNSPECIFIED},
      {"prompt never",
       {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER},
       -1,
       DM::VAL_UNSPECIFIED,
       false,
       false,
       DM::VAL_UNSPECIFIED},
      {"standard, every job, item 29 = 1",
       {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB},
       1,
       DM::VAL_UNSPECIFIED,
       false,
       false,
       DM::VAL_UNSPECIFIED},
      {"standard, for colour, item 29 = 1",
       {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR},
       1,
       DM::VAL_UNSPECIFIED,
       false,
       false,
       DM::VAL_UNSPECIFIED},
      {"standard, every job, item 29 = 0",
       {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB},
       0,
       DM::VAL_UNSPECIFIED,
       false,
       true,
       DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD},
      {"standard, every job, no item 29",
       {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB},
       -1,
       DM::VAL_UNSPECIFIED,
       false,
       true,
       DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD},
      {"network, every job, item 29 = 1",
       {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB},
       1,
       DM::VAL_UNSPECIFIED,
       false,
       true,
       DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK},
      {"forced default",
       {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB},
       -1,
       DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK,
       true,
       true,
       DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK},
      {"forced default, device updated by the API",
       {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB, true},
       -1,
       DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK,
       true,
       false,
       DM::VAL_UNSPECIFIED},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    SaveDevice(c.oDevice);
    // A new PDEV for each case keeps an item 29 set by one row from reaching the next.
    XOemPdev oPdev;
    if (c.lItem29 >= 0) oPdev.SetLongItem(29, c.lItem29);
    // The prompt's user id is present in all rows, so a refused call that passed it on would show
    // up as a non-empty user below.
    oPdev.SetStringItem(13, CXString(u"pdev-user"));
    JobSettings oJob;
    const Outcome o = Ask(oPdev, oJob, c.lDefault, c.fForce);
    EXPECT_EQ(o.fResult, c.fResult);
    EXPECT_EQ(o.lSystem, c.lSystem);
    // Only refusals are checked for empty outputs; where the ids of an accepted call come from is
    // the subject of the next test.
    if (!c.fResult) {
      EXPECT_EQ(o.strUser, u"");
      EXPECT_EQ(o.strAccount, u"");
      EXPECT_EQ(o.strBilling, u"");
      EXPECT_EQ(o.lType, DM::VAL_UNSPECIFIED);
      EXPECT_TRUE(o.bufUserPasscode.empty());
      EXPECT_TRUE(o.bufBillingPasscode.empty());
    }
  }
}

TEST_F(JobAccountingVerticalFeatureTest, IdsComeFromThePromptItemsOrElseFromTheJobSettings) {
  const struct {
    const char* pszName;
    LONG lSystem;
    bool fPrompt;
    // The account type chosen at the prompt: 0 gives the default group, 1 general and 2 group.
    // Another number, such as 7, gives an unspecified type, and so does the network system even
    // with a valid 1.
    LONG lItem15;
    // Adds a configured account to the job settings. It takes the place of the job's own account
    // id and leaves the user, the billing id and the type as they were.
    bool fXmlConfigAccount;
    std::u16string strUser, strAccount, strBilling;
    LONG lType;
  } kCases[] = {
      {"prompt, default group", DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, true, 0, false, u"u13", u"a14", u"b25",
       DM::VAL_JOB_ACCOUNT_TYPE_DEFAULT_GROUP_ACCOUNT},
      {"prompt, general", DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, true, 1, false, u"u13", u"a14", u"b25",
       DM::VAL_JOB_ACCOUNT_TYPE_GENERAL_ACCOUNT},
      {"prompt, group", DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, true, 2, false, u"u13", u"a14", u"b25", DM::VAL_JOB_ACCOUNT_TYPE_GROUP_ACCOUNT},
      {"prompt, unknown type", DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, true, 7, false, u"u13", u"a14", u"b25",
       DM::VAL_UNSPECIFIED},
      {"prompt, network has no type", DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK, true, 1, false, u"u13", u"a14", u"b25",
       DM::VAL_UNSPECIFIED},
      {"job settings", DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, false, 0, false, u"job-user", u"job-account", u"job-billing",
       DM::VAL_JOB_ACCOUNT_TYPE_GROUP_ACCOUNT},
      {"job settings, configured account", DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, false, 0, true, u"job-user", u"xml-account",
       u"job-billing", DM::VAL_JOB_ACCOUNT_TYPE_GROUP_ACCOUNT},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    SaveDevice({c.lSystem, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB});
    XOemPdev oPdev;
    // With no prompt items at all the PDEV is empty, and the ids have to come from the job
    // settings instead.
    if (c.fPrompt) {
      oPdev.SetStringItem(13, CXString(u"u13"));
      oPdev.SetStringItem(14, CXString(u"a14"));
      oPdev.SetStringItem(25, CXString(u"b25"));
      oPdev.SetLongItem(15, c.lItem15);
    }
    // The job settings are filled for the prompt rows too. That makes those rows prove precedence:
    // u13 must win over job-user, and an unknown prompt type must stay unspecified although the
    // job says group account.
    JobSettings oJob;
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_KVND_JOB_ACCOUNTING_USER_ID),
                                   AttributeBytesStringValue(CXString(u"job-user")));
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_KVND_JOB_ACCOUNT_ID),
                                   AttributeBytesStringValue(CXString(u"job-account")));
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_KVND_JOB_BILLING_ID),
                                   AttributeBytesStringValue(CXString(u"job-billing")));
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_ACCOUNT_TYPE),
                                   AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_JOB_ACCOUNT_TYPE_GROUP_ACCOUNT)));
    if (c.fXmlConfigAccount)
      oJob.m_oList.SetAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_UI_BOOKLET_TRIM_HEIGHT),
          AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(u"xml-account"))));
    const Outcome o = Ask(oPdev, oJob);
    EXPECT_TRUE(o.fResult);
    EXPECT_EQ(o.lSystem, c.lSystem);
    EXPECT_EQ(o.strUser, c.strUser);
    EXPECT_EQ(o.strAccount, c.strAccount);
    EXPECT_EQ(o.strBilling, c.strBilling);
    EXPECT_EQ(o.lType, c.lType);
  }
}

TEST_F(JobAccountingVerticalFeatureTest,
       APasscodeIsScrambledOnlyUnderOrdanSimple1AndTheLoginNameCanReplaceTheUser) {
  const struct {
    const char* pszName;
    // The two passcodes are governed by separate encryption settings, so the rows switch them on
    // one at a time as well as together. Unspecified means that the setting is left out of the
    // job.
    LONG lUserEncryption, lBillingEncryption;
    bool fUseLoginName;
    // Whether bytes are expected for each passcode. Without the matching setting the result is an
    // empty buffer, not the passcode in plain text.
    bool fUserBytes, fBillingBytes;
    bool fPrompt;  // the ids and passcodes of the print-time prompt (PDEV items 13, 26, 27)
  } kCases[] = {
      {"both scrambled", DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, false, true, true, false},
      {"only the user-id passcode", DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, DM::VAL_UNSPECIFIED, false, true, false, false},
      {"only the billing passcode", DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, false, false, true, false},
      {"no encryption setting", DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, true, false, false, false},
      {"prompt, both scrambled", DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, false, true, true, true},
      {"prompt, no encryption setting", DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, false, false, false, true},
      {"prompt, login name", DM::VAL_UNSPECIFIED, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, true, false, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    SaveDevice({DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB, false, c.fUseLoginName});
    XOemPdev oPdev;
    if (c.fPrompt) {
      // The prompt's values differ from the job's (4321 against 1234, 56789 against 98765), so the
      // expected bytes also tell which source was read.
      oPdev.SetStringItem(13, CXString(u"prompted"));
      oPdev.SetStringItem(26, CXString(u"4321"));
      oPdev.SetStringItem(27, CXString(u"56789"));
    }
    JobSettings oJob;
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_KVND_JOB_ACCOUNTING_USER_ID),
                                   AttributeBytesStringValue(CXString(u"someone")));
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE),
                                   AttributeBytesStringValue(CXString(u"1234")));
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_BILLING_ID_PASSCODE),
                                   AttributeBytesStringValue(CXString(u"98765")));
    if (c.lUserEncryption != DM::VAL_UNSPECIFIED)
      oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE_ENCRYPTION),
                                     AttributeBytesOptionValue(AttributeBytesValueId(c.lUserEncryption)));
    if (c.lBillingEncryption != DM::VAL_UNSPECIFIED)
      oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_BILLING_ID_PASSCODE_ENCRYPTION),
                                     AttributeBytesOptionValue(AttributeBytesValueId(c.lBillingEncryption)));
    const Outcome o = Ask(oPdev, oJob);
    ASSERT_TRUE(o.fResult);
    // The expected bytes come from the same encrypter the product uses. The test therefore settles
    // which passcode was scrambled and when, and does not check the scrambling itself.
    const ByteBuffer kbufUser =
        DataEncrypter::EncryptStringWithOrdanSimple1(CXString(c.fPrompt ? u"4321" : u"1234"));
    const ByteBuffer kbufBilling =
        DataEncrypter::EncryptStringWithOrdanSimple1(CXString(c.fPrompt ? u"56789" : u"98765"));
    // Four characters give four bytes. Since the buffer is not empty, the comparisons below can
    // tell a scrambled passcode from an absent one.
    ASSERT_EQ(kbufUser.size(), 4u);
    EXPECT_TRUE(o.bufUserPasscode == (c.fUserBytes ? kbufUser : ByteBuffer()));
    EXPECT_TRUE(o.bufBillingPasscode == (c.fBillingBytes ? kbufBilling : ByteBuffer()));
    // The login name replaces the user id of the prompt as well as that of the job. In the row
    // with prompt and login name the user changes, but the billing passcode is still the prompt's
    // 56789.
    EXPECT_EQ(o.strUser, c.fUseLoginName ? Str(User::GetUserNameW())
                                         : std::u16string(c.fPrompt ? u"prompted" : u"someone"));
  }
}

TEST_F(JobAccountingVerticalFeatureTest, WithoutAConfiguredSourceTheAccountIdListIsEmpty) {
  JobAccountingVerticalFeature oFeature;
  // A feature that has not been given a printer has no source manager; the checks after
  // LoadAccountIDs show that it then has one, even though the load found no source.
  EXPECT_EQ(oFeature.GetAccountIDSourceManager(), nullptr);
  ProductData oProduct;
  oFeature.Initialize(m_hPrinter, &oProduct, nullptr);
  EXPECT_EQ(oFeature.GetPrinterHandle(), m_hPrinter);
  EXPECT_EQ(oFeature.GetProductData(), &oProduct);
  // The vector starts with an entry, so an empty result shows that a failed load clears the
  // caller's list and does not merely leave it alone.
  std::vector<CXString> vIds{CXString(u"left over")};
  EXPECT_FALSE(oFeature.LoadAccountIDs(vIds));
  EXPECT_TRUE(vIds.empty());
  // Kept to compare identity after the second load: the same pointer means that the manager was
  // reused.
  AccountIDSourceManager* poFirst = oFeature.GetAccountIDSourceManager();
  ASSERT_NE(poFirst, nullptr);
  EXPECT_EQ(Str(poFirst->GetPrinterName()), u"Accounting Printer");
  // The same printer keeps its source manager.
  EXPECT_FALSE(oFeature.LoadAccountIDs(vIds));
  EXPECT_EQ(oFeature.GetAccountIDSourceManager(), poFirst);
  // Another printer gets one of its own.
  HANDLE hOther = ordantest::AddTestPrinter(u"Other Accounting Printer");
  ASSERT_NE(hOther, nullptr);
  // Initialize is called again on the same feature, which must drop its tie to the first printer.
  oFeature.Initialize(hOther, &oProduct, nullptr);
  EXPECT_FALSE(oFeature.LoadAccountIDs(vIds));
  ASSERT_NE(oFeature.GetAccountIDSourceManager(), nullptr);
  // The printer name is compared and not the pointer, because a new object may be given the
  // address of a released one.
  EXPECT_EQ(Str(oFeature.GetAccountIDSourceManager()->GetPrinterName()), u"Other Accounting Printer");
  ClosePrinter(hOther);
}

}  // namespace jobaccountingtest
