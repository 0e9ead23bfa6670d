// The LAN fax feature's rendering end in the PostScript plug-in: the escapes
// that bring the fax data, the cover sheet at the prolog and the family's job
// attribute lines in the insertion list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "FreshPlatformRoot.h"
#include "PersistentAttributes.h"
#include "PsSpoolDoubles.h"
#include "TestPrinter.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"
#include "XOemPdevPs.h"
#include "XPdlInsertionData.h"
#include "ZevOzeVerticalFeature.h"

namespace zevozerenderingtest {

constexpr ULONG kCC = 0xF43575CC, kCF = 0xF43575CF, kCD = 0xF43575CD, kD0 = 0xF43575D0;
constexpr LONG kFennick = 8433, kPellor = 8431;

class Writer : public psspooldoubles::PsHelperDouble {
 public:
  HRESULT DrvWriteSpoolBuf(PDEVOBJ, void* pBuffer, DWORD cbSize, DWORD* pdwBytesWritten) override {
    m_str.append(static_cast<const char*>(pBuffer), cbSize);
    if (pdwBytesWritten != nullptr) *pdwBytesWritten = cbSize;
    return S_OK;
  }
  std::string m_str;
};

void PutText(std::vector<BYTE>& rv, size_t at, const std::u16string& krstr) {
  for (size_t i = 0; i < krstr.size(); ++i) {
    rv[at + 2 * i] = BYTE(krstr[i] & 0xFF);
    rv[at + 2 * i + 1] = BYTE(krstr[i] >> 8);
  }
}
void PutInt(std::vector<BYTE>& rv, size_t at, LONG l) { std::memcpy(rv.data() + at, &l, 4); }

struct Recipient {
  std::u16string strNumber, strMailbox;
};

std::vector<BYTE> RecipientList(const std::vector<Recipient>& kv, size_t cbExtra = 108) {
  std::vector<BYTE> v(4 + kv.size() * 102 + cbExtra, 0);
  PutInt(v, 0, LONG(kv.size()));
  for (size_t i = 0; i < kv.size(); ++i) {
    PutText(v, 4 + i * 102, kv[i].strNumber);
    PutText(v, 4 + i * 102 + 94, kv[i].strMailbox);
  }
  return v;
}

struct Options {
  LONG lConfirmation = 8221, lResolution = 8111, lFaxType = 8105;
  bool fDelayed = false;
  std::u16string strPrefix, strBilling, strTime;
};

std::vector<BYTE> OptionRecord(const Options& ko) {
  std::vector<BYTE> v(88, 0);
  PutInt(v, 0, ko.lConfirmation);
  PutInt(v, 4, ko.lResolution);
  PutInt(v, 8, ko.lFaxType);
  v[12] = ko.fDelayed ? 1 : 0;
  PutText(v, 14, ko.strPrefix);
  PutText(v, 22, ko.strBilling);
  PutText(v, 56, ko.strTime);
  return v;
}

class ZevOzeRenderingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("zevozerender", u"zevoze-render-user", true));
    m_hPrinter = ordantest::AddTestPrinter(u"LAN Fax Rendering Printer");
    ASSERT_NE(nullptr, m_hPrinter);
    m_oDevobj.pdevOEM = &m_oPdev;
    m_oDevobj.hPrinter = m_hPrinter;
  }
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  // A job DEVMODE whose private part says fax or not.
  void Enable(LONG lFamily, bool fFax, ULONGLONG ullCapability = 0x200, DEVINFO* pDevInfo = nullptr) {
    CoreDriverDevmode oDm(CoreDriverKind::PostScript, 724, static_cast<WORD>(xdevmodebytes::kcbPart));
    const std::vector<uint8_t> kvPart = xdevmodebytes::Part({});
    std::copy(kvPart.begin(), kvPart.end(), oDm.CorePart() + oDm.CorePartSize());
    m_vDevmode.assign(reinterpret_cast<const BYTE*>(oDm.Get()), reinterpret_cast<const BYTE*>(oDm.Get()) + oDm.Size());
    {
      XDevmode oXDm(reinterpret_cast<DEVMODEW*>(m_vDevmode.data()));
      AttributeBytesIndexedList oList;
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(fFax ? 7894 : 7890)));
      oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    }
    m_oDevobj.pPublicDM = reinterpret_cast<DEVMODEW*>(m_vDevmode.data());
    XDevmode oXDm(m_oDevobj.pPublicDM);
    EXPECT_EQ(S_OK, m_oFeature.EnablePDEVHandler(&m_oDevobj, &oXDm, &m_oWriter, ullCapability, lFamily, pDevInfo));
  }
  HRESULT Escape(ULONG ul, const std::vector<BYTE>& krv, ULONG cjOut = 1, BYTE* pbOut = nullptr) {
    BYTE bOut = 0x55;
    const HRESULT khr = m_oFeature.EscapeHandler(&m_oSurface, &m_oDevobj, &m_oPdev, ul, ULONG(krv.size()),
                                                 krv.empty() ? nullptr : krv.data(), cjOut,
                                                 cjOut == 0 ? nullptr : (pbOut != nullptr ? pbOut : &bOut));
    return khr;
  }
  static std::vector<BYTE> Bytes(const std::string& krstr) { return std::vector<BYTE>(krstr.begin(), krstr.end()); }
  // The attribute lines queued, in order, each with its point.
  std::vector<std::string> Lines(DWORD* pdwPoint = nullptr) {
    XPdlInsertionData oList;
    oList.StartUpdate();
    XDevmode oXDm(m_oDevobj.pPublicDM);
    EXPECT_TRUE(m_oFeature.AddJobAttributes(&m_oPdev, oXDm, oList, nullptr));
    oList.UpdateDone();
    std::vector<std::string> v;
    for (const PdlInsertion& kro : oList.m_lstItems) {
      EXPECT_EQ(0, kro.iFeatUniqueId);
      EXPECT_EQ(PdlInsertion::PDLMODE_ONCE_PER_UPDATE, kro.eMode);
      if (pdwPoint != nullptr) *pdwPoint = kro.dwInsertionPoint;
      v.emplace_back(reinterpret_cast<const char*>(kro.bbData.data()), kro.bbData.size());
    }
    return v;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  ZevOzeVerticalFeature m_oFeature;
  XOemPdevPs m_oPdev;
  DEVOBJ m_oDevobj{};
  SURFOBJ m_oSurface{};
  Writer m_oWriter;
  std::vector<BYTE> m_vDevmode;
};

TEST_F(ZevOzeRenderingTest, EscapesAreStoredOnceAndRefusedWhenTheirSizesDoNotFit) {
  Enable(kPellor, true);
  const std::vector<BYTE> kvTwo = RecipientList({{u"5550100", u"0"}, {u"5550101", u""}});
  std::vector<BYTE> vShort = RecipientList({{u"1", u""}, {u"2", u""}}, 0);
  PutInt(vShort, 0, 3);  // claims three, holds two
  std::vector<BYTE> vNegative = kvTwo;
  PutInt(vNegative, 0, -1);
  std::vector<BYTE> vHuge = kvTwo;
  PutInt(vHuge, 0, 0x7FFFFFFF);
  const struct Case {
    const char* pszName;
    ULONG ulEscape;
    std::vector<BYTE> vIn;
    ULONG cjOut;
    HRESULT hr;
    BYTE bOut;
  } kCases[] = {
      {"a count beyond the bytes", kCC, vShort, 1, E_FAIL, 0},
      {"a negative count", kCC, vNegative, 1, E_FAIL, 0},
      {"a count whose size wraps", kCC, vHuge, 1, E_FAIL, 0},
      {"an output of two bytes", kCC, kvTwo, 2, E_FAIL, 0x55},
      {"no input", kCC, {}, 1, E_FAIL, 0},
      {"the recipients", kCC, kvTwo, 1, S_OK, 1},
      {"a second recipient list", kCC, RecipientList({{u"999", u""}}), 1, E_FAIL, 0},
      {"a fax option record of 87 bytes", kCF, std::vector<BYTE>(87, 0), 1, E_FAIL, 0},
      {"the fax options", kCF, OptionRecord(Options{}), 0, S_OK, 0x55},
      {"second fax options", kCF, OptionRecord(Options{}), 1, E_FAIL, 0},
      {"the e-mail", kD0, Bytes("a@b"), 1, S_OK, 1},
      {"the e-mail again", kD0, Bytes("c@d"), 1, S_OK, 1},
      {"another private escape", 0xF43575CE, Bytes("x"), 1, E_NOTIMPL, 0x55},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    BYTE bOut = 0x55;
    EXPECT_EQ(kc.hr, Escape(kc.ulEscape, kc.vIn, kc.cjOut, &bOut));
    EXPECT_EQ(kc.bOut, bOut);
  }
  EXPECT_TRUE(m_oFeature.HasRenderingRecipients());
  EXPECT_EQ("c@d", m_oFeature.GetNotificationEmail());
  // The first list is the one kept.
  const std::vector<std::string> kvLines = Lines();
  ASSERT_FALSE(kvLines.empty());
  EXPECT_EQ("%%OID_ATT_FAX_DESTINATION_PHONE \"5550100\";\n", kvLines[kvLines.size() - 2]);
  EXPECT_EQ("%%OID_ATT_FAX_DESTINATION_PHONE \"5550101\";\n", kvLines.back());
}

TEST_F(ZevOzeRenderingTest, TheCoverSheetGoesOutAtThePrologOrAtOnceWhenItComesLater) {
  struct Case {
    const char* pszName;
    bool fBeforeProlog;
    LONG lSideJob;
    std::string strWritten;
  } kCases[] = {{"before the prolog", true, 0, "COVER showpage\r"},
                {"after the prolog", false, 0, "COVER showpage\r"},
                {"in a side job", true, 2, ""}};
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    ZevOzeVerticalFeature oFeature;
    XOemPdevPs oPdev;
    m_oDevobj.pdevOEM = &oPdev;
    Writer oWriter;
    oFeature.EnablePDEVHandler(&m_oDevobj, nullptr, &oWriter, 0x200, kPellor, nullptr);
    if (kc.lSideJob != 0) oPdev.SetLongItem(11, kc.lSideJob);
    const std::vector<BYTE> kvCover = Bytes("COVER showpage\r");
    if (kc.fBeforeProlog) {
      EXPECT_EQ(S_OK, oFeature.EscapeHandler(&m_oSurface, &m_oDevobj, &oPdev, kCD, ULONG(kvCover.size()),
                                             kvCover.data(), 0, nullptr));
    }
    EXPECT_TRUE(oWriter.m_str.empty());
    const HRESULT khrProlog = oFeature.CommandHandler_PSINJECT_BEGINPROLOG(&m_oDevobj, &oPdev, nullptr);
    if (!kc.fBeforeProlog) {
      EXPECT_EQ(E_FAIL, khrProlog);  // nothing to write yet
      EXPECT_EQ(S_OK, oFeature.EscapeHandler(&m_oSurface, &m_oDevobj, &oPdev, kCD, ULONG(kvCover.size()),
                                             kvCover.data(), 0, nullptr));
    }
    EXPECT_EQ(kc.strWritten, oWriter.m_str);
    if (kc.lSideJob == 0) {
      EXPECT_TRUE(oFeature.IsCoverSheetDone());
      // A second cover sheet is stored but no longer written.
      const std::vector<BYTE> kvSecond = Bytes("SECOND");
      EXPECT_EQ(S_OK, oFeature.EscapeHandler(&m_oSurface, &m_oDevobj, &oPdev, kCD, ULONG(kvSecond.size()),
                                             kvSecond.data(), 0, nullptr));
      EXPECT_EQ(kc.strWritten, oWriter.m_str);
    }
  }
  m_oDevobj.pdevOEM = &m_oPdev;
}

TEST_F(ZevOzeRenderingTest, AFaxJobTurnsEmfSpoolingOffAndAResetPdevTakesOverItsData) {
  DEVINFO oInfo{};
  Enable(kPellor, false, 0x200, &oInfo);
  EXPECT_EQ(0u, oInfo.flGraphicsCaps & 0x2000);
  Enable(kPellor, true, 0x200, &oInfo);
  EXPECT_EQ(0x2000u, oInfo.flGraphicsCaps & 0x2000);
  ASSERT_EQ(S_OK, Escape(kCC, RecipientList({{u"123", u""}})));
  ASSERT_EQ(S_OK, Escape(kCF, OptionRecord(Options{})));
  const std::vector<BYTE> kvCover = Bytes("COVER");
  ASSERT_EQ(S_OK, Escape(kCD, kvCover));
  m_oFeature.CommandHandler_PSINJECT_BEGINPROLOG(&m_oDevobj, &m_oPdev, nullptr);
  ZevOzeVerticalFeature oNew;
  XDevmode oXDm(m_oDevobj.pPublicDM);
  oNew.EnablePDEVHandler(&m_oDevobj, &oXDm, &m_oWriter, 0x200, kPellor, nullptr);
  oNew.TakeOverFaxDataFrom(m_oFeature);
  EXPECT_TRUE(oNew.HasRenderingRecipients());
  EXPECT_FALSE(oNew.IsPrologReached());
  EXPECT_FALSE(oNew.IsCoverSheetDone());
}

TEST_F(ZevOzeRenderingTest, FennickLinesCarryTheNumbersPrefixesMailboxesAndOptions) {
  const struct Case {
    const char* pszName;
    Options oOptions;
    std::vector<Recipient> vRecipients;
    std::vector<std::string> vLines;
  } kCases[] = {
      {"mailbox 7, no prefix",
       Options{8220, 8110, 8102, false, u"", u"", u""},
       {{u"5550100", u"7"}},
       {"@PJL SET JOBATTR=\"@FARE=NORMAL\"\n", "@PJL SET JOBATTR=\"@TRRE=OFF\"\n", "@PJL SET JOBATTR=\"@TXHE=ON\"\n",
        "@PJL SET JOBATTR=\"@FAEN=5550100{20}{31}{40007}\"\n", "@PJL ENTER LANGUAGE=POSTSCRIPT\n"}},
      {"prefix 9, mailbox 0, delayed",
       Options{8222, 8113, 8109, true, u"9", u"", u"14:05"},
       {{u"5550100", u"0"}, {u"5550101", u"1234"}},
       {"@PJL SET JOBATTR=\"@FARE=ULTRAFINE\"\n", "@PJL SET JOBATTR=\"@TRRE=ONERROR\"\n",
        "@PJL SET JOBATTR=\"@TXHE=ON\"\n", "@PJL SET JOBATTR=\"@FAEN=9-5550100{20}{34}\"\n",
        "@PJL SET JOBATTR=\"@FAEN=9-5550101{20}{34}{41234}\"\n", "@PJL SET JOBATTR=\"@DESE=14:05\"\n",
        "@PJL ENTER LANGUAGE=POSTSCRIPT\n"}},
      {"a number with a quote and a line feed",
       Options{8221, 8112, 8108, false, u"", u"", u""},
       {{u"55\"5\n0", u""}},
       {"@PJL SET JOBATTR=\"@FARE=SUPERFINE\"\n", "@PJL SET JOBATTR=\"@TRRE=ON\"\n", "@PJL SET JOBATTR=\"@TXHE=ON\"\n",
        "@PJL SET JOBATTR=\"@FAEN=55'5 0{20}{32}\"\n", "@PJL ENTER LANGUAGE=POSTSCRIPT\n"}},
      {"no recipients", Options{}, {}, {"@PJL ENTER LANGUAGE=POSTSCRIPT\n"}},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    m_oFeature.ReleaseFaxData();
    Enable(kFennick, true);
    if (!kc.vRecipients.empty()) {
      ASSERT_EQ(S_OK, Escape(kCC, RecipientList(kc.vRecipients)));
    }
    ASSERT_EQ(S_OK, Escape(kCF, OptionRecord(kc.oOptions)));
    DWORD dwPoint = 0;
    EXPECT_EQ(kc.vLines, Lines(&dwPoint));
    EXPECT_EQ(1u, dwPoint);
  }
  // A job that is not a fax job gets nothing: its generator enters the language.
  m_oFeature.ReleaseFaxData();
  Enable(kFennick, false);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ZevOzeRenderingTest, OtherFamiliesWriteCommentLinesInTheFormOfTheirLanguage) {
  const struct Case {
    const char* pszName;
    ULONGLONG ullCapability;
    Options oOptions;
    std::vector<Recipient> vRecipients;
    bool fCoverSheet;
    std::vector<std::string> vLines;
    DWORD dwPoint;
  } kCases[] = {
      {"PostScript, prefix 9, mailbox",
       0x200,
       Options{8221, 8110, 8100, true, u"9", u"Card 12", u"20240102140500"},
       {{u"5550100", u"42"}},
       true,
       {"%%OID_ATT_FAX_COVER_SHEET TRUE;\n", "%%OID_ATT_FAX_CONFIRMATION_SHEET TRUE;\n",
        "%%OID_ATT_FAX_RESOLUTION 0;\n", "%%OID_ATT_FAX_TYPE OID_VAL_FAX_TYPE_G3_FORCED_4800;\n",
        "%%OID_ATT_CREDIT_CARD \"Card 12\";\n", "%%OID_ATT_JOB_FAX_AFTER \"20240102140500\";\n",
        "%%OID_ATT_FAX_DESTINATION_PHONE \"9,5550100\";\n", "%%OID_ATT_FAX_MAILBOX 42;\n"},
       1},
      {"PCL, no cover sheet",
       0x80,
       Options{8222, 8112, 8102, false, u"", u"", u""},
       {{u"5550100", u"0"}},
       false,
       {"@PJL COMMENT OID_ATT_FAX_COVER_SHEET FALSE;\n", "@PJL COMMENT OID_ATT_FAX_CONFIRMATION_SHEET FALSE;\n",
        "@PJL COMMENT OID_ATT_FAX_RESOLUTION 2;\n", "@PJL COMMENT OID_ATT_FAX_TYPE OID_VAL_FAX_TYPE_G3_14400;\n",
        "@PJL COMMENT OID_ATT_FAX_DESTINATION_PHONE \"5550100\";\n"},
       2},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    m_oFeature.ReleaseFaxData();
    Enable(kPellor, true, kc.ullCapability);
    ASSERT_EQ(S_OK, Escape(kCC, RecipientList(kc.vRecipients)));
    ASSERT_EQ(S_OK, Escape(kCF, OptionRecord(kc.oOptions)));
    if (kc.fCoverSheet) {
      ASSERT_EQ(S_OK, Escape(kCD, Bytes("COVER")));
    }
    DWORD dwPoint = 0;
    EXPECT_EQ(kc.vLines, Lines(&dwPoint));
    EXPECT_EQ(kc.dwPoint, dwPoint);
  }
  // Without fax options nothing at all.
  m_oFeature.ReleaseFaxData();
  Enable(kPellor, true);
  ASSERT_EQ(S_OK, Escape(kCC, RecipientList({{u"1", u""}})));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ZevOzeRenderingTest, NotificationListsGetSingleSeparators) {
  const struct {
    const char16_t* pszIn;
    const char16_t* pszOut;
  } kCases[] = {{u";a@b.c, d@e.f;", u"a@b.c;d@e.f"},
                {u"a@b", u"a@b"},
                {u" ,;", u""},
                {u"a@b ;; c@d", u"a@b;c@d"}};
  for (const auto& kc : kCases)
    EXPECT_EQ(std::u16string(kc.pszOut),
              std::u16string(ZevOzeVerticalFeature::NormalizeEmailList(CXString(kc.pszIn)).GetLpcwstr()));
}

}  // namespace zevozerenderingtest
