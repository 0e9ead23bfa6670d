#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../datamodel/Handlers/tests/SupportedPaths.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataCache.h"
#include "DataEncrypter.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanUtilities.h"
#include "StringFeatureRef.h"
#include "ValueId.h"
#include "FreshPlatformRoot.h"
#include "FreshProcessStatuses.h"
#include "OperatingSystem.h"
#include "PlatformFiles.h"
#include "PlatformProcess.h"
#include "PlatformProfile.h"
#include "PlatformShell.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "TestPrinter.h"
#include "User.h"
#include "EventNotification.h"
#include "ZevOzeVerticalFeature.h"

namespace {

namespace DM = DataModelIds;

constexpr const char16_t* kpszPrinter = u"LAN Fax Printer";

// A recipient record as the fax dialog writes it.
struct RecordSpec {
  explicit RecordSpec(LONG lIdIn = 1, std::u16string nameIn = u"Ann", std::u16string faxIn = u"555,0100",
                      LONG lKindIn = 1)
      : lId(lIdIn), name(std::move(nameIn)), fax(std::move(faxIn)), lKind(lKindIn) {}
  LONG lId;
  std::u16string name;
  std::u16string fax;
  LONG lKind;
  std::u16string organization;
};

void PutText(std::vector<BYTE>& rv, size_t at, size_t cch, const std::u16string& krstr, bool fTerminate = true) {
  const size_t n = std::min(krstr.size(), fTerminate ? cch - 1 : cch);
  for (size_t i = 0; i < n; ++i) {
    rv[at + 2 * i] = BYTE(krstr[i] & 0xFF);
    rv[at + 2 * i + 1] = BYTE(krstr[i] >> 8);
  }
}

void PutInt(std::vector<BYTE>& rv, size_t at, LONG l) {
  for (int i = 0; i < 4; ++i) rv[at + i] = BYTE(static_cast<DWORD>(l) >> (8 * i));
}

std::vector<BYTE> Record(const RecordSpec& krSpec) {
  std::vector<BYTE> v(ZevOzeVerticalFeature::kcbRecipientRecord, 0);
  PutInt(v, 0, krSpec.lId);
  PutText(v, 4, 32, krSpec.name);
  PutText(v, 68, 47, krSpec.fax);
  PutText(v, 162, 60, krSpec.organization);
  PutInt(v, 500, krSpec.lKind);
  return v;
}

std::u16string Dec(long long ll) {
  const std::string str = std::to_string(ll);
  return std::u16string(str.begin(), str.end());
}

std::vector<BYTE> TextBytes(const std::u16string& krstr) {
  std::vector<BYTE> v(2 * krstr.size() + 2, 0);
  PutText(v, 0, krstr.size() + 1, krstr);
  return v;
}

class ZevOzeVerticalFeatureTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("zevoze", u"zevoze-user", true));
    ordantest::ForgetLowRightsStatuses();
    m_hPrinter = ordantest::AddTestPrinter(kpszPrinter);
    ASSERT_NE(nullptr, m_hPrinter);
    recordedreports::ClearReports();
  }
  void TearDown() override {
    m_apoFeature.reset();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  ZevOzeVerticalFeature& Feature() {
    if (!m_apoFeature) {
      m_apoFeature = std::make_unique<ZevOzeVerticalFeature>();
      m_apoFeature->Initialize(m_hPrinter);
    }
    return *m_apoFeature;
  }
  LPCWSTR File() { return Feature().GetLanFaxDataFileName().GetLpcwstr(); }
  void Put(LPCWSTR pszSection, LPCWSTR pszKey, const std::u16string& krstrValue) {
    ASSERT_TRUE(WritePrivateProfileStringW(pszSection, pszKey, krstrValue.c_str(), File()));
  }
  void PutStruct(LPCWSTR pszSection, LPCWSTR pszKey, std::vector<BYTE> v) {
    ASSERT_TRUE(WritePrivateProfileStructW(pszSection, pszKey, v.data(), static_cast<UINT>(v.size()), File()));
  }
  // A whole data file of the version (none when 0), as the fax dialog writes it.
  void WriteDataFile(int iVersion, const std::vector<RecordSpec>& krvRecipients, const std::u16string& krstrNote,
                     const std::u16string& krstrEmail) {
    if (iVersion != 0) Put(u"General", u"Version", Dec(iVersion));
    Put(u"Cover Sheet Note", u"Size", Dec(int(2 * krstrNote.size() + 2)));
    PutStruct(u"Cover Sheet Note", u"Text", TextBytes(krstrNote));
    Put(u"General", u"Recipients", Dec(int(krvRecipients.size())));
    for (size_t i = 0; i < krvRecipients.size(); ++i)
      PutStruct(u"Recipients", (u"Recipient_" + Dec(int(i + 1))).c_str(),
                Record(krvRecipients[i]));
    Put(u"Confirmation Email", u"EmailLength",
        Dec(int(2 * krstrEmail.size() + 2)));
    PutStruct(u"Confirmation Email", u"EmailRecipients", TextBytes(krstrEmail));
  }
  std::u16string Value(LPCWSTR pszSection, LPCWSTR pszKey) {
    std::u16string str(4096, u'\0');
    const DWORD cch = GetPrivateProfileStringW(pszSection, pszKey, u"<none>", str.data(), 4096, File());
    return str.substr(0, cch);
  }
  void SetPreference(const char16_t* kpszName, bool fValue) {
    User(CXString(u"PrinterDriver"))
        .StoreUserDataBooleanInRegistry(Feature().GetFaxPreferencesKey(), CXString(kpszName), false, fValue, false);
  }
  bool Exists() { return GetFileAttributesW(File()) != INVALID_FILE_ATTRIBUTES; }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<ZevOzeVerticalFeature> m_apoFeature;
};

TEST_F(ZevOzeVerticalFeatureTest, TheDataFileIsNamedByTheCrc32OfThePrinterNamesUtf16Bytes) {
  const CXString csAppData = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory();
  ASSERT_FALSE(csAppData.IsEmpty());
  for (const std::u16string& krstrName : {std::u16string(kpszPrinter), std::u16string(u"Fax \u00dcber \u20ac"),
                                           std::u16string(u"\\\\srv\\Fax")}) {
    SCOPED_TRACE(recordedreports::Narrow(krstrName));
    // zlib judges the checksum.
    const uLong ulCrc = crc32(0L, reinterpret_cast<const Bytef*>(krstrName.data()), uInt(krstrName.size() * 2));
    ZevOzeVerticalFeature oFeature;
    oFeature.GenerateDataFileName(CXString(krstrName.c_str()));
    EXPECT_EQ(std::u16string(csAppData.GetLpcwstr()) + u"\\Ordan\\xfd" +
                  Dec(static_cast<long long>(ulCrc)) + u".fax",
              std::u16string(oFeature.GetLanFaxDataFileName().GetLpcwstr()));
  }
  EXPECT_EQ(u"LAN Fax Printer", std::u16string(Feature().GetPrinterName().GetLpcwstr()));
  EXPECT_EQ(u"LPT1:", std::u16string(Feature().GetPortName().GetLpcwstr()));
  EXPECT_NE(std::u16string::npos, std::u16string(Feature().GetLanFaxDataFileName().GetLpcwstr()).find(u"xfd1349542054.fax"));
  EXPECT_NE(std::u16string::npos,
            std::u16string(Feature().GetFaxPreferencesKey().GetLpcwstr()).find(u"\\FaxPreferences"));
  EXPECT_EQ(std::u16string(csAppData.GetLpcwstr()) + u"\\Ordan\\OdqFaxWmV5.ini",
            std::u16string(Feature().GetINIPath().GetLpcwstr()));
  EXPECT_EQ(&Feature().GetINIPath(), &Feature().GetINIPath());
}

TEST_F(ZevOzeVerticalFeatureTest, TheVersionDecidesWhatIsRead) {
  struct Case {
    int iVersion;
    bool fRead;
    bool fEmail;
  } cases[] = {{0, false, false}, {4, false, false}, {5, true, false}, {6, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iVersion);
    DeleteFileW(File());
    WriteDataFile(c.iVersion, {RecordSpec(), RecordSpec(2, u"Bo", u"555 0101", 3)}, u"Call me", u"a@b.example");
    EXPECT_EQ(c.fRead, Feature().LoadDataFile(true, false));
    EXPECT_EQ(c.fRead ? u"Call me" : u"", std::u16string(Feature().GetCoverSheetNote().GetLpcwstr()));
    EXPECT_EQ(c.fEmail ? u"a@b.example" : u"", std::u16string(Feature().GetConfirmationEmail().GetLpcwstr()));
    ASSERT_EQ(c.fRead ? 2u : 0u, Feature().GetRecipients().size());
    // Nothing persists: an unusable file is cleared away.
    EXPECT_EQ(c.fRead, Exists());
    if (!c.fRead) continue;
    EXPECT_EQ(u"Bo", std::u16string(Feature().GetRecipients()[1].csName.GetLpcwstr()));
    EXPECT_EQ(u"555 0101", std::u16string(Feature().GetRecipients()[1].csFaxNumber.GetLpcwstr()));
    EXPECT_EQ(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_ENTRY, Feature().GetRecipients()[1].eKind);
    EXPECT_EQ(2, Feature().GetRecipients()[1].lId);
  }
  // Without the recipients flag only the note and e-mail are read.
  EXPECT_TRUE(Feature().LoadDataFile(false, false));
  EXPECT_TRUE(Feature().GetRecipients().empty());
  EXPECT_EQ(u"Call me", std::u16string(Feature().GetCoverSheetNote().GetLpcwstr()));
}

// The data file is outside input: a recipient's mailbox beyond the
// device's three digits is refused as it is read, with a report.
TEST_F(ZevOzeVerticalFeatureTest, AMailboxNumberOutsideThreeDigitsIsRefusedAsTheFileIsRead) {
  const LONG kalMailboxes[] = {0, 999, 1000, -1, 12345};
  Put(u"General", u"Version", u"6");
  Put(u"General", u"Recipients", Dec(int(std::size(kalMailboxes))));
  for (size_t i = 0; i < std::size(kalMailboxes); ++i) {
    std::vector<BYTE> v = Record(RecordSpec(LONG(i + 1)));
    PutInt(v, 496, kalMailboxes[i]);
    PutStruct(u"Recipients", (u"Recipient_" + Dec(int(i + 1))).c_str(), v);
  }
  ASSERT_TRUE(Feature().LoadDataFile(true, false));
  ASSERT_EQ(std::size(kalMailboxes), Feature().GetRecipients().size());
  const LONG kalWant[] = {0, 999, 0, 0, 0};
  for (size_t i = 0; i < std::size(kalWant); ++i)
    EXPECT_EQ(kalWant[i], Feature().GetRecipients()[i].lMailboxNumber) << i;
  EXPECT_EQ(3u, recordedreports::CountReports(u"is outside 0 to 999"));
}

TEST_F(ZevOzeVerticalFeatureTest, TheJobTicketsReadKeepsWhatItAsksFor) {
  struct Case {
    bool fRecipients, fNote, fEmail;
  } cases[] = {{true, true, true}, {true, false, true}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fRecipients << c.fNote << c.fEmail);
    WriteDataFile(6, {RecordSpec()}, u"Call me", u"a@b.example");
    ASSERT_TRUE(Feature().ReadFaxDataFile(c.fRecipients, c.fNote, false, c.fEmail));
    EXPECT_EQ(c.fRecipients ? 1u : 0u, Feature().GetRecipients().size());
    EXPECT_EQ(c.fNote ? u"Call me" : u"", std::u16string(Feature().GetCoverSheetNote().GetLpcwstr()));
    EXPECT_EQ(c.fEmail ? u"a@b.example" : u"", std::u16string(Feature().GetConfirmationEmail().GetLpcwstr()));
  }
  DeleteFileW(File());
  WriteDataFile(4, {RecordSpec()}, u"Call me", u"");
  EXPECT_FALSE(Feature().ReadFaxDataFile(true, true, false, true));
  EXPECT_TRUE(Feature().GetCoverSheetNote().IsEmpty());
  EXPECT_TRUE(Feature().GetRecipients().empty());
}

TEST_F(ZevOzeVerticalFeatureTest, DamagedValuesOfTheDataFileAreDropped) {
  std::vector<BYTE> vUnterminatedName = Record(RecordSpec());
  PutText(vUnterminatedName, 4, 32, std::u16string(40, u'N'), false);
  std::vector<BYTE> vUnterminatedFax = Record(RecordSpec());
  PutText(vUnterminatedFax, 68, 47, std::u16string(50, u'9'), false);
  std::vector<BYTE> vShort = Record(RecordSpec());
  vShort.pop_back();
  std::vector<BYTE> vLong = Record(RecordSpec());
  vLong.push_back(0);
  struct Case {
    const char* pszWhat;
    std::vector<BYTE> record;
    const char16_t* pszRecipientsValue;  // replaces the struct text when set
    size_t cRecipients;
    const char16_t* pszName;
  } cases[] = {
      {"whole record", Record(RecordSpec()), nullptr, 1, u"Ann"},
      {"name without terminator", vUnterminatedName, nullptr, 1, u""},
      {"fax number without terminator", vUnterminatedFax, nullptr, 0, nullptr},
      {"503 bytes", vShort, nullptr, 0, nullptr},
      {"505 bytes", vLong, nullptr, 0, nullptr},
      {"bad checksum", {}, u"0011", 0, nullptr},
      {"not hexadecimal", {}, u"zz", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    DeleteFileW(File());
    WriteDataFile(6, {}, u"note", u"");
    Put(u"General", u"Recipients", u"1");
    if (c.pszRecipientsValue != nullptr)
      Put(u"Recipients", u"Recipient_1", c.pszRecipientsValue);
    else
      PutStruct(u"Recipients", u"Recipient_1", c.record);
    ASSERT_TRUE(Feature().LoadDataFile(true, false));
    ASSERT_EQ(c.cRecipients, Feature().GetRecipients().size());
    if (c.cRecipients == 1) {
      EXPECT_EQ(c.pszName, std::u16string(Feature().GetRecipients()[0].csName.GetLpcwstr()));
    }
    EXPECT_EQ(u"note", std::u16string(Feature().GetCoverSheetNote().GetLpcwstr()));
  }
}

TEST_F(ZevOzeVerticalFeatureTest, NoteSizesAndRecipientCountsAreBoundedByWhatTheFileHolds) {
  struct Case {
    const char16_t* pszSize;
    const char16_t* pszCount;
    const char16_t* pszNote;
    size_t cRecipients;
  } cases[] = {{u"12", u"2", u"Hello", 2},        // as written
               {u"14", u"2", u"", 2},             // Size above the bytes: dropped
               {u"10", u"2", u"", 2},             // Size below the bytes: dropped
               {u"40000", u"2", u"", 2},          // above what a writer stores
               {u"12", u"1000000", u"Hello", 3},  // the count bounded by the keys
               {u"12", u"-3", u"Hello", 0},
               {u"12", u"1", u"Hello", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(recordedreports::Narrow(std::u16string(c.pszSize) + u"/" + c.pszCount));
    DeleteFileW(File());
    WriteDataFile(6, {RecordSpec(), RecordSpec(2, u"Bo"), RecordSpec(3, u"Cy")}, u"Hello", u"");
    Put(u"Cover Sheet Note", u"Size", c.pszSize);
    Put(u"General", u"Recipients", c.pszCount);
    // Keys the reader never names.
    PutStruct(u"Recipients", u"Recipient_04", Record(RecordSpec(4, u"Dee")));
    PutStruct(u"Recipients", u"Recipient_0", Record(RecordSpec(5, u"Eve")));
    ASSERT_TRUE(Feature().LoadDataFile(true, false));
    EXPECT_EQ(c.pszNote, std::u16string(Feature().GetCoverSheetNote().GetLpcwstr()));
    EXPECT_EQ(c.cRecipients, Feature().GetRecipients().size());
  }
}

TEST_F(ZevOzeVerticalFeatureTest, KindIndexesTurnBackIntoTheirValues) {
  struct Case {
    LONG lIndex;
    int32_t iValue;
  } cases[] = {{0, 10443},
               {1, DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY},
               {3, DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_ENTRY},
               {5, DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_DEVICE_ENTRY},
               {6, DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY},
               {-1, DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY}};
  std::vector<RecordSpec> v;
  for (const Case& c : cases) v.push_back(RecordSpec(1, u"X", u"1", c.lIndex));
  WriteDataFile(6, v, u"", u"");
  ASSERT_TRUE(Feature().LoadDataFile(true, false));
  ASSERT_EQ(std::size(cases), Feature().GetRecipients().size());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].lIndex);
    EXPECT_EQ(cases[i].iValue, Feature().GetRecipients()[i].eKind);
  }
}

TEST_F(ZevOzeVerticalFeatureTest, TheCommaRuleAppliesToTheFennickFamilyOnly) {
  struct Case {
    const char16_t* pszFamily;
    bool fCommaRule;
    const char16_t* pszFax;
  } cases[] = {{u"F", true, u"555-0100"}, {u"F", false, u"555,0100"}, {u"Q", true, u"555,0100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(recordedreports::Narrow(std::u16string(c.pszFamily)) + (c.fCommaRule ? " rule" : ""));
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath = CXString(u"C:\\FaxProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
        CXString(u"Ordan Fax Test"), CXString(u"CONTROLLERFAMILY=") + c.pszFamily + u";");
    ProductData oProduct(nullptr, CXString(u"Fax Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    ZevOzeVerticalFeature oFeature;
    oFeature.Initialize(m_hPrinter, &oProduct);
    WriteDataFile(6, {RecordSpec()}, u"", u"");
    ASSERT_TRUE(oFeature.LoadDataFile(true, c.fCommaRule));
    ASSERT_EQ(1u, oFeature.GetRecipients().size());
    EXPECT_EQ(c.pszFax, std::u16string(oFeature.GetRecipients()[0].csFaxNumber.GetLpcwstr()));
  }
  ProductData::m_oProductMappings.clear();
  ProductData::m_sTransientPath.Empty();
}

TEST_F(ZevOzeVerticalFeatureTest, ClearingFollowsThePersistPreferencesAndKeepsTheAttributes) {
  struct Case {
    const char* pszWhat;
    bool fRecipients, fNotes, fEmail;
  } cases[] = {{"nothing persists", false, false, false},
               {"recipients persist", true, false, false},
               {"notes persist", false, true, false},
               {"e-mail persists", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    SetPreference(u"PersistRecipients", c.fRecipients);
    SetPreference(u"PersistCoversheetNotes", c.fNotes);
    SetPreference(u"PersistConfirmationEmail", c.fEmail);
    SetFileAttributesW(File(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(File());
    WriteDataFile(6, {RecordSpec(), RecordSpec(2, u"Bo")}, u"Note", u"a@b.example");
    ASSERT_TRUE(SetFileAttributesW(File(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    Feature().ClearDataFile();
    EXPECT_EQ(c.fRecipients, Feature().m_fPersistRecipients);
    if (!c.fRecipients && !c.fNotes && !c.fEmail) {
      EXPECT_FALSE(Exists());
      continue;
    }
    ASSERT_TRUE(Exists());
    const DWORD dwAttributes = GetFileAttributesW(File());
    EXPECT_NE(0u, dwAttributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_NE(0u, dwAttributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(c.fRecipients ? u"2" : u"0", Value(u"General", u"Recipients"));
    EXPECT_EQ(!c.fRecipients, Value(u"Recipients", u"Recipient_1") == u"<none>");
    EXPECT_EQ(c.fNotes ? u"10" : u"2", Value(u"Cover Sheet Note", u"Size"));
    EXPECT_EQ(c.fEmail ? u"24" : u"2", Value(u"Confirmation Email", u"EmailLength"));
    ASSERT_TRUE(Feature().LoadDataFile(true, false));
    EXPECT_EQ(c.fRecipients ? 2u : 0u, Feature().GetRecipients().size());
    EXPECT_EQ(c.fNotes ? u"Note" : u"", std::u16string(Feature().GetCoverSheetNote().GetLpcwstr()));
    EXPECT_EQ(c.fEmail ? u"a@b.example" : u"", std::u16string(Feature().GetConfirmationEmail().GetLpcwstr()));
  }
}

TEST_F(ZevOzeVerticalFeatureTest, AfterUseTheFlagsAsTheyStandDecide) {
  SetPreference(u"PersistRecipients", true);
  WriteDataFile(6, {RecordSpec()}, u"Note", u"");
  // A job's own copy: its flags were cleared, so it goes, whatever the user keeps.
  Feature().m_fPersistRecipients = false;
  Feature().m_fPersistCoverSheetNotes = false;
  Feature().m_fPersistConfirmationEmail = false;
  Feature().UpdateFaxDataFileAfterUse();
  EXPECT_FALSE(Exists());
  Feature().UpdateFaxDataFileAfterUse();
  Feature().ClearDataFile();
  EXPECT_FALSE(Exists());
}

TEST_F(ZevOzeVerticalFeatureTest, PreferencesAreReadByTheirNames) {
  struct Case {
    int32_t iFeature;
    const char16_t* pszName;
  } cases[] = {{333, u"FirstTime"},         {351, u"AddDupRecPrompt"},        {352, u"RemoveRecPrompt"},
               {353, u"PersistRecipients"}, {354, u"PersistCoversheetNotes"}, {1053, u"PersistConfirmationEmail"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iFeature);
    bool f = false;
    Feature().LoadFaxPreferences(static_cast<DM::tagFeatureEnum>(c.iFeature), f, true);
    EXPECT_TRUE(f);
    SetPreference(c.pszName, false);
    Feature().LoadFaxPreferences(static_cast<DM::tagFeatureEnum>(c.iFeature), f, true);
    EXPECT_FALSE(f);
  }
  bool f = false;
  Feature().LoadFaxPreferences(DM::FEAT_FAX_OUT_COL, f, true);
  EXPECT_TRUE(f);
  EXPECT_EQ(1u, recordedreports::CountReports(u"unreachable code"));
  EXPECT_EQ(DM::VAL_UNSPECIFIED, Feature().GetCoverSheetWatermarkValue());
}

namespace zevozemodel {

namespace DM = DataModelIds;


class ZevOzeVerticalFeatureModelTest : public ZevOzeVerticalFeatureTest {
 protected:
  void SupportFax() {
    const SettingIdentifier kaPaths[] = {
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL, DataModelIds::FEAT_ZEVOZE_COVERSHEET_NOTES),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL, DataModelIds::FEAT_ZEVOZE_COVERSHEET_WATERMARK),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_CONFIRMATION_SHEET_EMAIL),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_RECIPIENT_NAME),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_DESTINATION_URI),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_RECIPIENT_ORGANIZATION),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_RECIPIENT_VOICE_PHONE_NUMBER),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_RECIPIENT_EMAIL_ADDRESS),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL, DataModelIds::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE),
        SettingIdentifier(DataModelIds::FEAT_PRIV_UI_ZEVOZE_PASSCODE)};
    for (const SettingIdentifier& kro : kaPaths) mediasizetests::SupportPath(m_oModel, kro);
  }
  std::u16string Text(const SettingIdentifier& kro) {
    CXString cs;
    m_oModel.GetStringFeature(kro).GetValue(cs, DM::E_UNSUPPORTED_OK);
    return std::u16string(cs.GetLpcwstr());
  }
  // The printer's low-rights storage takes writes directly in the spooler.
  bool StoreInSpooler(const ByteBuffer& krbuf) {
    ordantest::ContinueAsProcess(plat::ProcessKind::Spooler);
    const bool kf = DataCache(m_hPrinter, OrdanUtilities::GetZevOzePreferencesKey(), false, 0xFFFFFFFF, true)
                        .SetCachedValue(u"XFaxPasscode", krbuf, false);
    ordantest::ContinueAsProcess(plat::ProcessKind::Application);
    return kf;
  }
  capabilitiestests::CapabilitiesTestModel m_oModel;
};

TEST_F(ZevOzeVerticalFeatureModelTest, TheFaxDataReachesFaxOutCol) {
  SupportFax();
  WriteDataFile(6, {RecordSpec(), RecordSpec(2, u"Bo", u"555 0101", 3)}, u"Call me", u"a@b.example");
  ASSERT_TRUE(Feature().LoadDataFile(true, false));
  struct Case {
    bool fNoteOnly, fEmail;
    unsigned int cItems;
    const char16_t* pszEmail;
  } cases[] = {{true, false, 0, u""}, {false, true, 2, u"a@b.example"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cItems);
    ASSERT_TRUE(Feature().ApplyFaxDataToSettings(m_oModel, c.fNoteOnly, c.fEmail));
    EXPECT_EQ(u"Call me", Text(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL, DataModelIds::FEAT_ZEVOZE_COVERSHEET_NOTES)));
    EXPECT_EQ(c.pszEmail, Text(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_CONFIRMATION_SHEET_EMAIL)));
    const ListOfValuesRef oList = m_oModel.GetListOfValues(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL));
    ASSERT_EQ(c.cItems, oList.GetNumItems());
    if (c.cItems != 2) continue;
    CXString cs;
    oList.GetListOfFeatures(1).GetStringFeature(FeatureId(DataModelIds::FEAT_DESTINATION_URI)).GetValue(cs, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(u"555 0101", std::u16string(cs.GetLpcwstr()));
    EXPECT_EQ(ValueId(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_ENTRY).GetValueEnum(),
              oList.GetListOfFeatures(1).GetOptionFeature(FeatureId(DataModelIds::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE)).GetValue().GetValueEnum());
  }
  // A second apply replaces the list, it does not grow it.
  ASSERT_TRUE(Feature().ApplyFaxDataToSettings(m_oModel, false, true));
  EXPECT_EQ(2u, m_oModel.GetListOfValues(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_RECIPIENTS_COL)).GetNumItems());
}

TEST_F(ZevOzeVerticalFeatureModelTest, TheFaxPasscodeIsKeptProtectedAndReadBackIntoTheModel) {
  SupportFax();
  Feature().UpdateCurrentSettings(m_oModel);
  EXPECT_FALSE(Feature().GetFaxPasscodeFromRegistry());
  const ByteBuffer oProtected = DataEncrypter::EncryptString(CXString(u"4711"));
  EXPECT_EQ(std::string::npos, std::string(oProtected.begin(), oProtected.end()).find(std::string("4\0" "7\0" "1\0", 6)));
  ASSERT_TRUE(StoreInSpooler(oProtected));
  ASSERT_TRUE(Feature().GetFaxPasscodeFromRegistry());
  EXPECT_EQ(u"4711", Text(SettingIdentifier(DataModelIds::FEAT_PRIV_UI_ZEVOZE_PASSCODE)));
  // A value that is not the user's protection form puts nothing there.
  ASSERT_TRUE(StoreInSpooler(ByteBuffer(reinterpret_cast<const BYTE*>("4\0" "7\0"), 4)));
  EXPECT_FALSE(Feature().GetFaxPasscodeFromRegistry());
}

TEST_F(ZevOzeVerticalFeatureModelTest, TheCoverSheetWatermarkIsUnspecifiedWithoutServicesOrAValue) {
  // Its values are the user's fax watermarks, which the watermark list rebuild makes.
  SupportFax();
  EXPECT_EQ(DM::VAL_UNSPECIFIED, Feature().GetCoverSheetWatermarkValue());
  Feature().UpdateCurrentSettings(m_oModel);
  EXPECT_EQ(DM::VAL_UNSPECIFIED, Feature().GetCoverSheetWatermarkValue());
  Feature().ClearDataModelReferences();
  EXPECT_EQ(DM::VAL_UNSPECIFIED, Feature().GetCoverSheetWatermarkValue());
}

// The directory's enable and disable events set the interface's LDAP state;
// without services or the feature nothing is set.
TEST_F(ZevOzeVerticalFeatureModelTest, TheDirectoryEventsSetTheLdapState) {
  const SettingIdentifier koStatus(DataModelIds::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS);
  auto Event = [this](int32_t iEvent) {
    Feature().ProcessNotification(EventNotification(EventId(static_cast<DM::EventEnum>(iEvent))),
                                  DM::OBSERVER_PRIORITY_FEATURE_READ_ONLY);
  };
  EXPECT_FALSE(Feature().UpdateLDAPSettings(DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED));
  Feature().UpdateCurrentSettings(m_oModel);
  EXPECT_FALSE(Feature().UpdateLDAPSettings(DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED))
      << "not supported";
  mediasizetests::SupportPath(m_oModel, koStatus);
  const struct {
    int32_t iEvent;
    int32_t iState;
  } kCases[] = {{21104, 10441}, {21105, 10440}, {21104, 10441}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.iEvent);
    Event(c.iEvent);
    EXPECT_EQ(c.iState, int32_t(m_oModel.GetOptionFeature(koStatus).GetValue().GetValueEnum()));
  }
}

}  // namespace zevozemodel

}  // namespace
