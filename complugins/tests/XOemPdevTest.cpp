#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "Gdi.h"
#include "JobDataEscape.h"
#include "OrdanException.h"
#include "PDLEncryption.h"
#include "ProcessAdministrator.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "XOemPdev.h"
#include "XOemPdevXps.h"
#include "ZevOzeVerticalFeature.h"

namespace {

using recordedreports::Str;

ByteBuffer BytesOf(std::initializer_list<BYTE> ilBytes) { return ByteBuffer(ilBytes.begin(), static_cast<DWORD>(ilBytes.size())); }

TEST(XOemPdevTest, ItemsAreStoredReplacedAndReadInTheirForms) {
  XOemPdev oPdev;
  oPdev.SetLongItem(16, 0x01020304);
  oPdev.SetStringItem(7, CXString(u"Quarterly report.docx"));
  oPdev.SetItem(30, BytesOf({9, 8, 7}));
  oPdev.SetItem(30, BytesOf({6}));
  oPdev.SetStringItem(8, CXString());

  ByteBuffer bufValue;
  ASSERT_TRUE(oPdev.GetItem(16, bufValue));
  EXPECT_EQ(BytesOf({4, 3, 2, 1}), bufValue);
  LONG lValue = -1;
  EXPECT_TRUE(oPdev.GetLongItem(16, lValue));
  EXPECT_EQ(0x01020304, lValue);
  ASSERT_TRUE(oPdev.GetItem(7, bufValue));
  EXPECT_EQ(21u * 2 + 2, bufValue.size());  // UTF-16LE units and one NUL
  CXString csValue;
  EXPECT_TRUE(oPdev.GetStringItem(7, csValue));
  EXPECT_EQ(u"Quarterly report.docx", Str(csValue));
  EXPECT_TRUE(oPdev.GetStringItem(8, csValue));
  EXPECT_EQ(u"", Str(csValue));
  ASSERT_TRUE(oPdev.GetItem(30, bufValue));
  EXPECT_EQ(BytesOf({6}), bufValue);
  // Presence alone, as GetItem answers it: an item of no bytes is there.
  oPdev.SetItem(40, ByteBuffer());
  for (const LONG klId : {16, 7, 8, 30, 40}) EXPECT_TRUE(oPdev.HasItem(klId)) << klId;
  // Too short for a number: never a read past it, and no throw that would
  // cost its reader everything else it builds: answered as absent, reported.
  recordedreports::ClearReports();
  lValue = 5;
  EXPECT_FALSE(oPdev.GetLongItem(30, lValue));
  EXPECT_EQ(0, lValue);
  EXPECT_EQ(1u, recordedreports::CountReports(u"fewer than a number's 4"));

  // Absent items clear what they are asked for.
  struct Case {
    const char* name;
    LONG lId;
  } cases[] = {{"never stored", 99}, {"negative id", -16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bufValue = BytesOf({1, 2});
    csValue = CXString(u"left over");
    lValue = 5;
    EXPECT_FALSE(oPdev.GetItem(c.lId, bufValue));
    EXPECT_TRUE(bufValue.empty());
    EXPECT_FALSE(oPdev.GetStringItem(c.lId, csValue));
    EXPECT_TRUE(csValue.IsEmpty());
    EXPECT_FALSE(oPdev.GetLongItem(c.lId, lValue));
    EXPECT_EQ(0, lValue);
    EXPECT_FALSE(oPdev.HasItem(c.lId));
  }

  oPdev.ClearItems();
  EXPECT_FALSE(oPdev.GetItem(16, bufValue));
  EXPECT_FALSE(oPdev.HasItem(16));
}

TEST(XOemPdevTest, StoringTheJobSettingsEmptiesTheirDerivedCopy) {
  XOemPdev oPdev;
  ByteBuffer bufValue;
  EXPECT_FALSE(oPdev.GetItem(XOemPdev::kDerivedSettingsItem, bufValue));
  oPdev.SetItem(XOemPdev::kDerivedSettingsItem, BytesOf({1, 2, 3}));
  oPdev.SetItem(XOemPdev::kJobSettingsItem, BytesOf({4, 5}));
  bufValue = BytesOf({0xFF});
  EXPECT_TRUE(oPdev.GetItem(XOemPdev::kDerivedSettingsItem, bufValue));
  EXPECT_TRUE(bufValue.empty());
  ASSERT_TRUE(oPdev.GetItem(XOemPdev::kJobSettingsItem, bufValue));
  EXPECT_EQ(BytesOf({4, 5}), bufValue);
}

// A share is what GetItem copies, and keeps those bytes whatever is stored
// after it: the PostScript points read the job's settings through one.
TEST(XOemPdevTest, AShareKeepsTheBytesItWasTakenWith) {
  XOemPdev oPdev;
  EXPECT_FALSE(oPdev.ShareItem(XOemPdev::kJobSettingsItem).has_value());
  oPdev.SetItem(XOemPdev::kJobSettingsItem, BytesOf({4, 5, 6}));
  const std::optional<OdqSharedPtr<ByteBuffer>> koShare = oPdev.ShareItem(XOemPdev::kJobSettingsItem);
  ASSERT_TRUE(koShare.has_value());
  ByteBuffer bufCopy;
  ASSERT_TRUE(oPdev.GetItem(XOemPdev::kJobSettingsItem, bufCopy));
  EXPECT_EQ(bufCopy, **koShare);
  oPdev.SetItem(XOemPdev::kJobSettingsItem, BytesOf({7}));
  EXPECT_EQ(BytesOf({4, 5, 6}), **koShare);
  oPdev.ClearItems();
  EXPECT_EQ(BytesOf({4, 5, 6}), **koShare);
  EXPECT_FALSE(oPdev.ShareItem(XOemPdev::kJobSettingsItem).has_value());
}

TEST(XOemPdevTest, AFreshPdevStartsWithTheRenderingDefaultsAndOneEncryptionState) {
  XOemPdev oPdev;
  EXPECT_EQ(DataModelIds::VAL_UNSPECIFIED, oPdev.m_eCurrentInputTray);
  EXPECT_EQ(5420, oPdev.m_eCollationSides);
  EXPECT_EQ(7240, oPdev.m_eCollationPageLayout);
  EXPECT_EQ(100, oPdev.m_lCollationScalingPercentage);
  EXPECT_EQ(0, oPdev.m_lCollationCopies);
  EXPECT_EQ(INVALID_HANDLE_VALUE, oPdev.m_hPreviousPaperRecord);
  EXPECT_EQ(-1, oPdev.m_lPreviousPaperIndex);
  EXPECT_TRUE(oPdev.m_sJobPassword.IsEmpty());
  EXPECT_TRUE(oPdev.m_mapTelemetryStrings.empty());

  PDLEncryption* poState = oPdev.PDLEncryption_InitializeState();
  ASSERT_NE(nullptr, poState);
  EXPECT_EQ(poState, oPdev.PDLEncryption_InitializeState());
  EXPECT_EQ(0, poState->m_lSearchOffset);
  EXPECT_FALSE(poState->m_fEnabled);
  EXPECT_TRUE(poState->m_fInHeader);
  EXPECT_FALSE(poState->m_spEncryption);
  EXPECT_EQ(nullptr, poState->m_apoLanguageMatch);
  EXPECT_EQ(nullptr, poState->m_apoLineEndMatch);
  EXPECT_EQ(nullptr, poState->m_apoExitMatch);
  EXPECT_FALSE(poState->m_spHeldBytes);
  EXPECT_TRUE(poState->m_csPrinterName.IsEmpty());
  EXPECT_FALSE(poState->m_fSideJob);
  EXPECT_EQ(1u, poState->m_dwEncryptionOption);
  EXPECT_TRUE(poState->m_fEmitSalt);
  // The password starts as the machine's configured one: none or 29 printable characters.
  const std::u16string strPassword = Str(poState->m_csPassword);
  EXPECT_TRUE(strPassword.empty() || strPassword.size() == 29u) << strPassword.size();
  for (char16_t ch : strPassword) EXPECT_TRUE(ch > 0x20 && ch < 0x7F) << static_cast<int>(ch);
}

// A LAN fax feature that tells when it goes.
class ObservedZevOzeFeature : public ZevOzeVerticalFeature {
 public:
  explicit ObservedZevOzeFeature(bool& rfDeleted) : m_rfDeleted(rfDeleted) {}
  ~ObservedZevOzeFeature() override { m_rfDeleted = true; }

 private:
  bool& m_rfDeleted;
};

TEST(XOemPdevTest, TheXpsStoreOwnsItsLanFaxFeature) {
  bool fDeleted = false;
  {
    XOemPdevXps oStore(std::make_unique<ObservedZevOzeFeature>(fDeleted));
    ASSERT_NE(nullptr, oStore.GetZevOzeVerticalFeature());
    oStore.GetZevOzeVerticalFeature()->SetLanFaxDataFileName(CXString(u"C:\\Temp\\fax.fax"));
    oStore.SetLongItem(16, 12);
    EXPECT_FALSE(fDeleted);
  }
  EXPECT_TRUE(fDeleted);
  XOemPdevXps oWithout(nullptr);
  EXPECT_EQ(nullptr, oWithout.GetZevOzeVerticalFeature());
}

// A printer context whose rendering side records each escape it receives.
class JobDataEscapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hdc = CreateDCW(u"WINSPOOL", u"Escape printer", nullptr, nullptr);
    ASSERT_NE(nullptr, m_hdc);
    ASSERT_TRUE(plat::SetPrinterEscapeHandler(m_hdc, [this](int iEscape, int cjIn, const char* pIn, int cjOut,
                                                            char* pOut) {
      m_vEscapes.push_back(
          {static_cast<DWORD>(iEscape), std::string(pIn, static_cast<size_t>(cjIn)), cjOut, pOut != nullptr});
      return 1;
    }));
  }
  void TearDown() override { DeleteDC(m_hdc); }

  struct Received {
    DWORD dwEscape;
    std::string strInput;
    int cjOutput;
    bool fOutput;
  };
  HDC m_hdc = nullptr;
  std::vector<Received> m_vEscapes;
};

TEST_F(JobDataEscapeTest, OneItemTravelsAsIdLengthDataAndThreeZeros) {
  struct Case {
    const char* name;
    LONG lId;
    ByteBuffer bufData;
    std::string strExpected;
  } cases[] = {
      {"empty", 41, ByteBuffer(), std::string("\x29\0\0\0\0\0\0\0\0\0\0", 11)},
      {"a number", 16, ByteBuffer::createFromLongValue(0x0A0B0C0D),
       std::string("\x10\0\0\0\x04\0\0\0\x0D\x0C\x0B\x0A\0\0\0", 15)},
      {"a negative id", -2, BytesOf({0xAB}), std::string("\xFE\xFF\xFF\xFF\x01\0\0\0\xAB\0\0\0", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_vEscapes.clear();
    SendJobDataEscape(m_hdc, c.lId, c.bufData);
    ASSERT_EQ(1u, m_vEscapes.size());
    EXPECT_EQ(0xF43574AAu, m_vEscapes[0].dwEscape);
    EXPECT_EQ(c.strExpected, m_vEscapes[0].strInput);
    EXPECT_EQ(c.bufData.size() + 11, m_vEscapes[0].strInput.size());
    EXPECT_EQ(0, m_vEscapes[0].cjOutput);
    EXPECT_FALSE(m_vEscapes[0].fOutput);
  }
}

}  // namespace

// The default password is a setting of the machine; a missing or unusable
// one leaves the password empty, never a built-in stand-in.
TEST(XOemPdevTest, TheDefaultPasswordIsTheMachinesSettingWhenItIsOne) {
  const struct {
    const char* pszCase;
    const char16_t* pszSetting;  // null: none
    std::u16string strExpected;
  } kaCases[] = {
      {"none", nullptr, u""},
      {"a key of its own", u"abcdefghijklmnopqrstuvwxyz123", u"abcdefghijklmnopqrstuvwxyz123"},
      {"too short", u"abc", u""},
      {"too long", u"abcdefghijklmnopqrstuvwxyz1234", u""},
      {"a blank inside", u"abcdefghijklmn pqrstuvwxyz123", u""},
  };
  HKEY hKey = nullptr;
  {
    // The machine's settings are an administrator's; the driver reads them as whoever prints.
    const ordantest::ProcessAdministrator kAdministrator;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &hKey, nullptr),
              ERROR_SUCCESS);
  }
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    RegDeleteValueW(hKey, u"PDLEncryptionKey");
    if (kr.pszSetting != nullptr) {
      const std::u16string str(kr.pszSetting);
      RegSetValueExW(hKey, u"PDLEncryptionKey", 0, REG_SZ, reinterpret_cast<const BYTE*>(str.c_str()),
                     static_cast<DWORD>((str.size() + 1) * sizeof(char16_t)));
    }
    EXPECT_EQ(Str(PDLEncryption::GetDefaultPassword()), kr.strExpected);
    XOemPdev oPdev;
    EXPECT_EQ(Str(oPdev.PDLEncryption_InitializeState()->m_csPassword), kr.strExpected);
  }
  RegDeleteValueW(hKey, u"PDLEncryptionKey");
  RegCloseKey(hKey);
}
