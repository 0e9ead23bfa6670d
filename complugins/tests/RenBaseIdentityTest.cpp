// The job-identity group of the generation pass: what each accounting system
// writes, empty passcodes and IDs, the deskforge fax rule, hold times, job
// name, users, host address and its type, originator and the client job id.
#include <gtest/gtest.h>

#include <string>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesStringValue.h"
#include "DataEncrypter.h"
#include "DataModelIds.h"
#include "DateTimeFeatureRef.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformProfile.h"
#include "PrintJob.h"
#include "RenBaseRulesTestSupport.h"
#include "RenderingHelper.h"
#include "User.h"
#include "UtcTime.h"
#include "ZevOzeVerticalFeature.h"

namespace DM = DataModelIds;

namespace renidentitytest {

using namespace renrulestest;

// The tests put data into the sources the rules read, namely device settings, private settings and
// job data, then build the model, run the rules and read the ticket's settings back from the
// model. What a rule writes must be supported by m_oSource, so SetUp() declares it before any
// Model().
class RenBaseIdentityTest : public RenBaseRulesTest {
 protected:
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    // These settings hold free values such as texts, passcodes or a time, so they are declared
    // supported without a list. Those that choose among fixed values get their lists through
    // Offer() below.
    for (int32_t i :
         {DM::FEAT_JOB_ACCOUNT_ID, DM::FEAT_JOB_ACCOUNTING_USER_ID, DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE,
          DM::FEAT_JOB_BILLING_ID, DM::FEAT_JOB_BILLING_PASSCODE, DM::FEAT_JOB_ACCOUNT_GENERAL_ID,
          DM::FEAT_JOB_ACCOUNT_GROUP_ID, DM::FEAT_JOB_NAME, DM::FEAT_REQUESTING_USER_NAME,
          DM::FEAT_JOB_RECIPIENT_NAME, DM::FEAT_JOB_ORIGINATING_USER_NAME,
          DM::FEAT_JOB_ORIGINATING_USER_DOMAIN, DM::FEAT_JOB_HOLD_UNTIL_TIME})
      m_oSource.Support(SettingIdentifier(F(i)));
    for (int32_t i :
         {DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE_ENCRYPTION, DM::FEAT_JOB_BILLING_PASSCODE_ENCRYPTION})
      m_oSource.Offer(SettingIdentifier(F(i)), {DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1});
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_JOB_TYPE)), {DM::VAL_JOB_TYPE_NORMAL_PRINT, DM::VAL_JOB_TYPE_FAX});
    // The host address and its type are members of a collection, so they are reached by a path
    // through FEAT_HOST_ADDRESS_COL and not by a single id.
    m_oSource.Offer(Path({DM::FEAT_HOST_ADDRESS_COL, DM::FEAT_HOST_ADDRESS_TYPE}),
                    {DM::VAL_HOST_ADDRESS_TYPE_IPV4, DM::VAL_HOST_ADDRESS_TYPE_IPV6, DM::VAL_HOST_ADDRESS_TYPE_MAC});
    m_oSource.Support(Path({DM::FEAT_HOST_ADDRESS_COL, DM::FEAT_HOST_ADDRESS}));
  }
  // The device's accounting system, prompting for every job.
  void Device(int32_t iSystem) {
    // The accounting system sits one level down: it goes into a list of its own, which is turned
    // into a raw list and stored as the value of the installable-options collection. The prompt
    // option is stored beside that collection, at the top level.
    AttributeBytesIndexedList oInstalled, oDevice;
    oInstalled.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION), AttributeBytesOptionValue(AttributeBytesValueId(iSystem)));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oInstalled);
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), AttributeBytesListValue(BYTE(0), oRaw));
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB)));
    SaveDeviceSettings(oDevice);
  }
  // The accounting data of the job settings, passcodes to be encrypted.
  void JobAccounting(const char16_t* pszUser, const char16_t* pszAccount, int32_t iType, const char16_t* pszBilling,
                     const char16_t* pszUserPasscode, const char16_t* pszBillingPasscode) {
    // The data is stored under the private settings' own ids, which differ from the ids the tests
    // read afterwards: FEAT_KVND_JOB_ACCOUNT_ID here, FEAT_JOB_ACCOUNT_ID in the ticket. A value
    // found in the ticket was therefore carried over by the rules.
    Private(DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID, AttributeBytesStringValue(CXString(pszUser)));
    Private(DM::FEAT_KVND_JOB_ACCOUNT_ID, AttributeBytesStringValue(CXString(pszAccount)));
    PrivateOption(246, iType);
    Private(DM::FEAT_KVND_JOB_BILLING_ID, AttributeBytesStringValue(CXString(pszBilling)));
    Private(DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE,
            AttributeBytesStringValue(CXString(pszUserPasscode)));
    Private(DM::FEAT_JOB_BILLING_ID_PASSCODE, AttributeBytesStringValue(CXString(pszBillingPasscode)));
    PrivateOption(843, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
    PrivateOption(844, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
  }
  // Each run asks for the state itself. Tests that change the state or look at it afterwards call
  // State() on their own and pass the reference they keep.
  void Run() { m_oRen.ApplyJobIdentityAndAccountingRules(State()); }
};

TEST_F(RenBaseIdentityTest, EachAccountingSystemWritesItsColumns) {
  // The expected passcodes are made with the same encrypter the settings ask for. Comparing bytes
  // works because equal texts encrypt to equal bytes under this scheme.
  const ByteBuffer kbufUserPass = DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"1234"));
  const ByteBuffer kbufBillingPass = DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"9876"));
  // Expected texts: u user ID, a account ID, b billing ID; "" not written.
  const struct {
    int32_t iSystem;
    int32_t iType;
    const char16_t *pszAccount, *pszGeneral, *pszGroup, *pszUser;
    bool fUserPasscode;
    int32_t iUserEncryption;
    const char16_t* pszBilling;
    bool fBillingPasscode;
  } kCases[] = {
      {7621, 7682, u"", u"", u"acct", u"user", false, 5001, u"", false},  // standard, group account
      {7621, 7681, u"", u"acct", u"", u"user", false, 5001, u"", false},  // standard, general account
      {7621, 7680, u"", u"", u"", u"user", false, 5001, u"", false},  // standard, default group: user only
      {7621, 5001, u"acct", u"", u"", u"user", false, 5001, u"", false},  // standard, other type
      {7622, 7682, u"acct", u"", u"", u"user", false, 5001, u"", false},  // network: the account ID
      {7623, 5001, u"", u"", u"", u"user", true, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, u"", false},  // fennick user only
      {7624, 5001, u"acct", u"", u"", u"", false, 5001, u"", false},                   // fennick account only
      {7625, 5001, u"", u"", u"", u"", false, 5001, u"bill", true},                    // fennick billing only
      {7626, 5001, u"acct", u"", u"", u"user", true, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, u"",
       false},  // fennick user and account
      {7627, 5001, u"acct", u"", u"", u"user", true, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, u"bill", true},  // fennick all
      {7628, 5001, u"acct", u"", u"", u"user", true, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, u"bill",
       true},                                                                // local billing secure
      {7629, 5001, u"acct", u"", u"", u"user", false, 5001, u"bill", true},  // network billing
      {7630, 5001, u"", u"", u"", u"user", true, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, u"bill", true},  // internal tally
      {7631, 5001, u"", u"", u"", u"", false, 5001, u"bill", true},                       // billing
  };
  // Every case is given the same full data, so an empty column means that the system leaves it
  // out, not that there was nothing to write. The account type matters for 7621: acct goes to the
  // group ID with 7682, to the general ID with 7681, nowhere with 7680 and to the account ID with
  // 5001. System 7622 with the same 7682 writes the plain account ID.
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "system " << k.iSystem << " type " << k.iType);
    Device(k.iSystem);
    JobAccounting(u"user", u"acct", k.iType, u"bill", u"1234", u"9876");
    Model();
    Run();
    EXPECT_EQ(String(DM::FEAT_JOB_ACCOUNT_ID), k.pszAccount);
    EXPECT_EQ(String(DM::FEAT_JOB_ACCOUNT_GENERAL_ID), k.pszGeneral);
    EXPECT_EQ(String(DM::FEAT_JOB_ACCOUNT_GROUP_ID), k.pszGroup);
    EXPECT_EQ(String(DM::FEAT_JOB_ACCOUNTING_USER_ID), k.pszUser);
    // Presence is checked in every case, but the bytes only where a passcode is expected, as there
    // is nothing to compare otherwise.
    EXPECT_EQ(Specified(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE), k.fUserPasscode);
    if (k.fUserPasscode) {
      EXPECT_EQ(Bytes(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE), kbufUserPass);
    }
    // The encryption of the user passcode is written together with that passcode and reads 5001,
    // no value, without it. Case 7629 shows that a user ID alone is not enough: the user is
    // written, but neither passcode nor encryption.
    EXPECT_EQ(Option(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE_ENCRYPTION), k.iUserEncryption);
    EXPECT_EQ(String(DM::FEAT_JOB_BILLING_ID), k.pszBilling);
    EXPECT_EQ(Specified(DM::FEAT_JOB_BILLING_PASSCODE), k.fBillingPasscode);
    if (k.fBillingPasscode) {
      EXPECT_EQ(Bytes(DM::FEAT_JOB_BILLING_PASSCODE), kbufBillingPass);
    }
  }
}

TEST_F(RenBaseIdentityTest, EmptyPasscodesAndIdsEndUnspecified) {
  Device(DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE);  // local billing secure writes everything
  // Everything but the user ID is empty, on a system that would write all of it if there were
  // something to write.
  JobAccounting(u"user", u"", 5001, u"", u"", u"");
  Model();
  // The encryption is given a value before the run, so the 5001 expected below proves that the
  // rules remove it when the passcode is empty, and not merely that they refrain from setting it.
  SetOption(DM::FEAT_JOB_BILLING_PASSCODE_ENCRYPTION, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
  Run();
  for (int32_t i : {DM::FEAT_JOB_BILLING_PASSCODE, DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE,
                    DM::FEAT_JOB_ACCOUNT_ID, DM::FEAT_JOB_BILLING_ID}) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(Specified(i));
  }
  EXPECT_EQ(Option(DM::FEAT_JOB_BILLING_PASSCODE_ENCRYPTION), 5001);
  EXPECT_EQ(Option(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE_ENCRYPTION), 5001);
  // The user ID still arrives, which shows that the accounting rules ran and that the unspecified
  // settings above are not the result of a skipped group.
  EXPECT_EQ(String(DM::FEAT_JOB_ACCOUNTING_USER_ID), u"user");
}

TEST_F(RenBaseIdentityTest, TheAccountingGroupSendsNoFaxUserOnADeskforgeMfp) {
  // The user is dropped when three conditions meet: product QAC1 or QAC2, installed family 10648
  // and a fax job. Each of the last three cases breaks one of them, by a normal print, by no
  // family or by product QXX1, and the user is kept.
  const struct {
    const char16_t* pszProduct;
    int32_t iFamily;
    int32_t iJobType;
    bool fUserKept;
  } kCases[] = {
      {u"FAMPATH=QAC1;", 10648, DM::VAL_JOB_TYPE_FAX, false},
      {u"FAMPATH=QAC2;", 10648, DM::VAL_JOB_TYPE_FAX, false},
      {u"FAMPATH=QAC1;", 10648, DM::VAL_JOB_TYPE_NORMAL_PRINT, true},
      {u"FAMPATH=QAC1;", 5001, DM::VAL_JOB_TYPE_FAX, true},
      {u"FAMPATH=QXX1;", 10648, DM::VAL_JOB_TYPE_FAX, true},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << static_cast<const void*>(k.pszProduct) << " " << k.iFamily << " " << k.iJobType);
    UseProduct(k.pszProduct);
    Device(DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL);
    JobAccounting(u"user", u"acct", 5001, u"bill", u"1234", u"9876");
    // The installed options are emptied for each case, as the family stored by an earlier one
    // would otherwise remain. A family of 5001 stands for none and is not stored.
    m_oInstalled = AttributeBytesIndexedList();
    if (k.iFamily != 5001) InstalledOption(DM::FEAT_INSTALLABLE_PRODUCT_FAMILY_ACTUAL, k.iFamily);
    Model();
    SetOption(DM::FEAT_JOB_TYPE, k.iJobType);
    Run();
    // The user ID, the passcode and its encryption stay or go together; a passcode without its
    // user would be left over otherwise.
    EXPECT_EQ(Specified(DM::FEAT_JOB_ACCOUNTING_USER_ID), k.fUserKept);
    EXPECT_EQ(Specified(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE), k.fUserKept);
    EXPECT_EQ(Option(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE_ENCRYPTION),
              k.fUserKept ? DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1 : 5001);
  }
}

TEST_F(RenBaseIdentityTest, TheJobNameComesFromTheOverrideTheDocumentOrTheRenderingHelper) {
  // The sources are tried in order: an override that is not empty, then the document name if the
  // flag asks for it, then the rendering helper. With QD07 the semicolon in Report;v2.docx becomes
  // an underscore, in the job name and in the state's document name alike. The fourth case has the
  // same product but does not take its name from the document, and there the document name keeps
  // its semicolon.
  const struct {
    const char16_t* pszProduct;
    const char16_t* pszOverride;  // null: absent
    bool fDocNameAsJobName;
    const char16_t* pszExpected;  // null: what the rendering helper names
    const char16_t* pszDocumentAfter;
    const char16_t* pszDevmodeJobName = u"Devmode\rjob";  // null: absent
  } kCases[] = {
      {u"FAMPATH=QXX1;", u"Override", true, u"Override", u"Report;v2.docx"},
      {u"FAMPATH=QXX1;", u"", true, u"Report;v2.docx", u"Report;v2.docx"},  // found but empty falls through
      {u"FAMPATH=QD07;", u"", true, u"Report_v2.docx", u"Report_v2.docx"},  // the document-name group
      {u"FAMPATH=QD07;", nullptr, false, nullptr, u"Report;v2.docx"},
      // No job name in the DEVMODE: the job goes by the document's name.
      {u"FAMPATH=QXX1;", nullptr, false, u"Report;v2.docx", u"Report;v2.docx", u""},
      {u"FAMPATH=QXX1;", u"", false, u"Report;v2.docx", u"Report;v2.docx", nullptr},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << static_cast<const void*>(k.pszOverride) << k.fDocNameAsJobName);
    UseProduct(k.pszProduct);
    m_oPrivateList = AttributeBytesIndexedList();
    // An absent override and an empty one are different inputs, so null stores nothing and an
    // empty text is stored as such.
    if (k.pszOverride != nullptr)
      Private(DM::FEAT_JOB_NAME_OVERRIDE, AttributeBytesStringValue(CXString(k.pszOverride)));
    Private(DM::FEAT_DOC_NAME_AS_JOB_NAME, AttributeBytesBooleanValue(k.fDocNameAsJobName));
    if (k.pszDevmodeJobName != nullptr)
      Private(DM::FEAT_JOB_NAME, AttributeBytesStringValue(CXString(k.pszDevmodeJobName)));
    // Item 7 of the job data is where the rules find the document name.
    m_oPdev.SetStringItem(7, CXString(u"Report;v2.docx"));
    Model();
    // The reference is kept because the rules write the names they settle on into the state as
    // well as into the model, and both are checked.
    RenBase::JtkfPassState& rState = State();
    m_oRen.ApplyJobIdentityAndAccountingRules(rState);
    // A null expectation is worked out by the rendering helper from the same private settings and
    // printer. The literal passed to it is the default pszDevmodeJobName, which is what the one
    // case with a null expectation uses.
    const std::u16string kstrExpected =
        k.pszExpected != nullptr
            ? std::u16string(k.pszExpected)
            : std::u16string(RenderingHelper::GetJobName(*m_apoPrivate, m_hPrinter, CXString(u"Devmode\rjob")).GetLpcwstr());
    EXPECT_EQ(String(DM::FEAT_JOB_NAME), kstrExpected);
    EXPECT_EQ(std::u16string(rState.csJobName.GetLpcwstr()), kstrExpected);
    EXPECT_EQ(std::u16string(rState.csDocumentName.GetLpcwstr()), k.pszDocumentAfter);
  }
}

// Whatever a name of the job holds, the ticket carries it on one line (a
// line break would start a new line of the PJL-comment form) and within the
// length its setting holds, as a name set through the settings interface is.
TEST_F(RenBaseIdentityTest, EveryNameOfTheJobIsOneLineWithinItsSettingsLength) {
  const std::u16string kstrLong(100000, u'd');
  // Each carriage return and each line feed becomes one space, so a pair of them leaves two:
  // bob\r\nx gives bob, two spaces, x. The limit is 1024 code units. With 1023 letters followed by
  // a surrogate pair the text has 1025 units, and a cut at 1024 would keep half of the pair, so
  // the result stops at 1023.
  const struct {
    int32_t iPrivate;  // the private-DEVMODE string the name comes from; 0: the document name
    std::u16string strGiven;
    int32_t iTicket;
    std::u16string strTicket;
  } kCases[] = {
      {1014, u"bob\n@PJL SET X=1", DM::FEAT_REQUESTING_USER_NAME, u"bob @PJL SET X=1"},
      {82, u"bob\r\nx", DM::FEAT_REQUESTING_USER_NAME, u"bob  x"},
      {83, u"to\nyou", DM::FEAT_JOB_RECIPIENT_NAME, u"to you"},
      {1015, u"job\r%%Title", DM::FEAT_JOB_NAME, u"job %%Title"},
      {0, u"doc\r\nname", DM::FEAT_JOB_NAME, u"doc  name"},
      {0, kstrLong, DM::FEAT_JOB_NAME, kstrLong.substr(0, 1024)},
      // A character of two code units at the bound is left out whole.
      {0, std::u16string(1023, u'd') + u"\U0001F600", DM::FEAT_JOB_NAME, std::u16string(1023, u'd')},
      {1015, kstrLong.substr(0, 5000), DM::FEAT_JOB_NAME, kstrLong.substr(0, 1024)},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.iPrivate << " " << k.strGiven.size());
    m_oPrivateList = AttributeBytesIndexedList();
    // The document name is asked for in all cases. Where 1015 is set the job name nevertheless
    // comes from it and not from Report.docx, so both sources of the name are put through the same
    // clean-up.
    Private(DM::FEAT_DOC_NAME_AS_JOB_NAME, AttributeBytesBooleanValue(true));
    m_oPdev.SetStringItem(7, CXString(k.iPrivate == 0 ? k.strGiven.c_str() : u"Report.docx"));
    if (k.iPrivate != 0) Private(k.iPrivate, AttributeBytesStringValue(CXString(k.strGiven.c_str())));
    Model();
    RenBase::JtkfPassState& rState = State();
    m_oRen.ApplyJobIdentityAndAccountingRules(rState);
    EXPECT_EQ(String(k.iTicket), k.strTicket);
    // The state keeps a copy of the job name, which must be as short and as free of line breaks as
    // the one in the ticket.
    if (k.iTicket == DM::FEAT_JOB_NAME) {
      EXPECT_EQ(std::u16string(rState.csJobName.GetLpcwstr()), k.strTicket);
    }
  }
}

TEST_F(RenBaseIdentityTest, RequestingUserAndRecipientFollowTheirSources) {
  // An override that is not empty beats the login-name flag, so Boss is used although the flag is
  // set. An empty override falls through to the flag and gives the job's user. With no override
  // and no flag, the names stored in the private settings are used. The recipient has its own flag
  // and ignores the override.
  const struct {
    const char16_t* pszOverride;
    bool fLoginAsSender, fLoginAsRecipient;
    bool fUserIsJobUser;  // else the given text
    const char16_t* pszRequesting;
    bool fRecipientIsJobUser;
  } kCases[] = {
      {u"Boss", true, false, false, u"Boss", false},
      {u"", true, true, true, nullptr, true},
      {nullptr, false, false, false, u"devmode-user", false},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.fLoginAsSender << k.fLoginAsRecipient);
    m_oPrivateList = AttributeBytesIndexedList();
    if (k.pszOverride != nullptr)
      Private(DM::FEAT_USER_NAME_OVERRIDE, AttributeBytesStringValue(CXString(k.pszOverride)));
    Private(DM::FEAT_LOGIN_NAME_AS_SENDER_NAME, AttributeBytesBooleanValue(k.fLoginAsSender));
    Private(DM::FEAT_LOGIN_NAME_AS_RECIPIENT_NAME, AttributeBytesBooleanValue(k.fLoginAsRecipient));
    Private(DM::FEAT_REQUESTING_USER_NAME, AttributeBytesStringValue(CXString(u"devmode-user")));
    Private(DM::FEAT_JOB_RECIPIENT_NAME, AttributeBytesStringValue(CXString(u"devmode-recipient")));
    Model();
    RenBase::JtkfPassState& rState = State();
    m_oRen.ApplyJobIdentityAndAccountingRules(rState);
    // The job's user is read from the state after the rules have run, since the expected name is
    // whatever they settled on and not a fixed text.
    const std::u16string kstrJobUser(rState.csJobUserName.GetLpcwstr());
    // The second case has a null pszRequesting, which must not reach the string constructor; the
    // flag picks the job's user there and the null is not touched.
    EXPECT_EQ(String(DM::FEAT_REQUESTING_USER_NAME),
              k.fUserIsJobUser ? kstrJobUser : std::u16string(k.pszRequesting));
    EXPECT_EQ(String(DM::FEAT_JOB_RECIPIENT_NAME),
              k.fRecipientIsJobUser ? kstrJobUser : std::u16string(u"devmode-recipient"));
    // The originating user is the job's user in all cases, whatever was chosen as the requesting
    // user.
    EXPECT_EQ(String(DM::FEAT_JOB_ORIGINATING_USER_NAME), kstrJobUser);
  }
}

TEST_F(RenBaseIdentityTest, TheHostAddressIsWrittenWithItsType) {
  const struct {
    const char16_t* pszHost;
    int32_t iType;
  } kCases[] = {
      {u"192.0.2.7", 10097},
      {u"2001:db8::1", 10098},
      {u"printhost.example", 10099},  // no IP address: a hardware address or name
      {u"00-1B-44-11-3A-B7", 10099},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszHost));
    const std::u16string kstrHost = std::u16string(k.pszHost) + u'\0';
    ByteBuffer bufHost(reinterpret_cast<const BYTE*>(kstrHost.data()), DWORD(kstrHost.size() * 2));
    ASSERT_TRUE(m_apoPrivate->StoreItem(22, bufHost));
    Model();
    Run();
    EXPECT_EQ(String(Path({DM::FEAT_HOST_ADDRESS_COL, DM::FEAT_HOST_ADDRESS})), k.pszHost);
    EXPECT_EQ(Option(Path({DM::FEAT_HOST_ADDRESS_COL, DM::FEAT_HOST_ADDRESS_TYPE})), k.iType);
  }
}

TEST_F(RenBaseIdentityTest, TheDomainComesFromTheJobDataElseFromTheCurrentUser) {
  m_oPdev.SetStringItem(47, CXString(u"CORP"));
  Model();
  Run();
  EXPECT_EQ(String(DM::FEAT_JOB_ORIGINATING_USER_DOMAIN), u"CORP");

  // An empty domain in the job data counts as none. The model is built again before the second
  // run, so the CORP written by the first is not what gets read.
  m_oPdev.SetStringItem(47, CXString());
  Model();
  Run();
  CXString csDomain;
  // The fallback depends on the account the tests run under, so the expected text is asked for at
  // run time.
  User::GetCurrentUsersDomain(csDomain);
  EXPECT_EQ(String(DM::FEAT_JOB_ORIGINATING_USER_DOMAIN), std::u16string(csDomain.GetLpcwstr()));
}

TEST_F(RenBaseIdentityTest, AHoldTimeIsMovedIntoTheNextDay) {
  Model();
  UtcTime oPast;
  // A new UtcTime holds the current time, as its use for oNow below shows, so this hold time lies
  // three days in the past.
  oPast.ModifyTimeInDays(-3);
  m_apoModel->GetDateTimeFeature(SettingIdentifier(F(DM::FEAT_JOB_HOLD_UNTIL_TIME))).SetValue(oPast);
  Run();
  UtcTime oHeld, oNow;
  ASSERT_TRUE(m_apoModel->GetDateTimeFeature(SettingIdentifier(F(DM::FEAT_JOB_HOLD_UNTIL_TIME)))
                  .GetValue(oHeld, DM::E_UNSUPPORTED_OK));
  // oNow is taken when the rules have already run, so a hold time moved to the very moment the
  // test began may lie slightly behind it; the one second allows for that. The upper bound of
  // 86400 seconds is one day.
  EXPECT_GE(oHeld.GetAsTime64(), oNow.GetAsTime64() - 1);
  EXPECT_LE(oHeld.GetAsTime64(), oNow.GetAsTime64() + 86400);
}

TEST_F(RenBaseIdentityTest, ALanFaxJobTakesTheDataFileOnlyWhenItCanBeRead) {
  const SettingIdentifier koNote = Path(
      {DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL, DM::FEAT_ZEVOZE_COVERSHEET_NOTES});
  const SettingIdentifier koEmail = Path({DM::FEAT_FAX_OUT_COL, DM::FEAT_CONFIRMATION_SHEET_EMAIL});
  m_oSource.Support(koNote);
  m_oSource.Support(koEmail);
  ZevOzeVerticalFeature oFax;
  oFax.Initialize(m_hPrinter);
  const CXString kcsFile = oFax.GetLanFaxDataFileName();
  ASSERT_FALSE(kcsFile.IsEmpty());
  // An ASSERT inside a lambda leaves the lambda and not the test, so a failed write is recorded
  // while the test goes on.
  const auto kWrite = [&](const char16_t* pszSection, const char16_t* pszKey, const std::u16string& krstr) {
    ASSERT_TRUE(WritePrivateProfileStringW(pszSection, pszKey, krstr.c_str(), kcsFile.GetLpcwstr()));
  };
  const auto kWriteText = [&](const char16_t* pszSection, const char16_t* pszSize, const char16_t* pszKey,
                              const std::u16string& krstr) {
    // The text is laid out as UTF-16 with the low byte first, terminator included, because the
    // profile function stores raw bytes.
    std::vector<BYTE> v;
    for (char16_t c : krstr + u'\0') {
      v.push_back(BYTE(c));
      v.push_back(BYTE(c >> 8));
    }
    kWrite(pszSection, pszSize, std::u16string(u"") + char16_t(u'0' + v.size() / 10) + char16_t(u'0' + v.size() % 10));
    ASSERT_TRUE(WritePrivateProfileStructW(pszSection, pszKey, v.data(), UINT(v.size()), kcsFile.GetLpcwstr()));
  };
  for (int iVersion : {4, 6}) {
    SCOPED_TRACE(iVersion);
    DeleteFileW(kcsFile.GetLpcwstr());
    // Writing a profile string creates a missing file but not a missing directory, so the part of
    // the path before the last backslash is created first. The file itself is deleted above so
    // that each version starts from an empty one.
    CreateDirectoryW(CXString(kcsFile.Left(kcsFile.ReverseFind(u'\\'))).GetLpcwstr(), nullptr);
    kWrite(u"General", u"Version", std::u16string(1, char16_t(u'0' + iVersion)));
    kWrite(u"General", u"Recipients", u"0");
    kWriteText(u"Cover Sheet Note", u"Size", u"Text", u"See page 2");
    kWriteText(u"Confirmation Email", u"EmailLength", u"EmailRecipients", u"me@example.org");
    Model();
    SetOption(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_FAX);
    // The note has a value beforehand and the e-mail address has none. With version 4 both must
    // stay that way, untouched and empty; with version 6 both come from the file.
    SetString(koNote, u"untouched");
    RenBase::JtkfPassState& rState = State();
    // The state holds a plain pointer to the local oFax, which has to outlive the rules' use of
    // it. oFax was initialized before either file was written, so the differing results show that
    // the file is read later than that.
    rState.pLanFax = &oFax;
    m_oRen.ApplyJobIdentityAndAccountingRules(rState);
    EXPECT_EQ(String(koNote), iVersion >= 5 ? u"See page 2" : u"untouched");
    EXPECT_EQ(String(koEmail), iVersion >= 5 ? u"me@example.org" : u"");
  }
}

TEST_F(RenBaseIdentityTest, TheClientJobIdIsTheJobsTrackingKey) {
  m_oSource.Support(SettingIdentifier(F(DM::FEAT_JOB_ID_FROM_CLIENT)));
  Model();
  RenBase::JtkfPassState& rState = State();
  // The first call has no job id to work with and must write nothing. Item 16 then supplies the
  // id, and the same rule is called again on the same state.
  m_oRen.ApplyClientJobIdRule(rState);
  EXPECT_FALSE(Specified(DM::FEAT_JOB_ID_FROM_CLIENT)) << "no job id";
  m_oPdev.SetLongItem(16, 42);
  // ApplyJobIdentityAndAccountingRules() is not called in this test, so the user name that goes
  // into the key is put into the state by hand.
  rState.csJobUserName = CXString(u"jobuser");
  m_oRen.ApplyClientJobIdRule(rState);
  CXString csUser(u"jobuser");
  const CXString kcsKey = PrintJob().GetGlinterPrintJobIDkey(m_hPrinter, 42, csUser);
  // The expected key is built from the same printer, id 42 and user. The comparison covers its
  // first 40 characters, and what follows them is not checked.
  EXPECT_EQ(String(DM::FEAT_JOB_ID_FROM_CLIENT).substr(0, 40),
            std::u16string(kcsKey.GetLpcwstr()).substr(0, 40));
}

}  // namespace renidentitytest
