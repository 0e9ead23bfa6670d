// The private-part callbacks of the core drivers' DevMode call and the UI
// plug-in's repair of the public resolution.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFeatureServicesDouble.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "LastError.h"
#include "PersistentAttributes.h"
#include "PlatformVersion.h"
#include "PrintOemUI.h"
#include "RecordedReports.h"
#include "XDevmode.h"

namespace {

// The four bytes are copied out rather than read through a cast pointer, so the offset needs no
// alignment. It must leave four bytes before the end of the part, because nothing here checks it.
DWORD CallbackDword(const OEMDEV& kro, size_t at) {
  DWORD dw = 0;
  std::memcpy(&dw, kro.m_abBytes + at, 4);
  return dw;
}

void CallbackPutDword(OEMDEV& ro, size_t at, DWORD dw) { std::memcpy(ro.m_abBytes + at, &dw, 4); }

class XDevmodeOemCallbacksTest : public recordedreports::RecordingTest {
 protected:
  // The defaults test replaces the locale's country. Without this reset, the last country it set
  // would still apply in whatever test runs next.
  void TearDown() override { plat::ResetLocaleInfoForTesting(); }
  // The first 16 bytes are the header that a cleared or converted part must carry: its size at 0,
  // its signature at 4, then 1 and 5900. The byte loops in the tests therefore start at 16.
  static void ExpectHeader(const OEMDEV& kro) {
    EXPECT_EQ(CallbackDword(kro, 0), 5956u);
    EXPECT_EQ(CallbackDword(kro, 4), 0x4F444D31u);
    EXPECT_EQ(CallbackDword(kro, 8), 1u);
    EXPECT_EQ(CallbackDword(kro, 12), 5900u);
  }
  // A non-zero fill exposes any byte that the callback leaves alone where zero is expected; with a
  // zeroed part such a gap would go unnoticed.
  std::unique_ptr<OEMDEV> FilledPart(BYTE bFill) {
    auto ap = std::make_unique<OEMDEV>();
    std::memset(ap->m_abBytes, bFill, sizeof(ap->m_abBytes));
    return ap;
  }
};

TEST_F(XDevmodeOemCallbacksTest, TheSizeIsAskedOnlyInItsModesAndBadCallsSetTheLastError) {
  OEMDMPARAM oParam{};
  EXPECT_EQ(XDevmode::handleSizeOrDefaultOEMDevMode(OEMDM_SIZE, &oParam), S_OK);
  EXPECT_EQ(oParam.cbBufSize, 5956u);
  // Each row fails for one reason: a mode that the called function does not take, or a missing
  // parameter block. OEMDM_SIZE belongs to the size call and OEMDM_CONVERT to the other one, so
  // each fails when sent to the wrong function, and 5 fails in both.
  const struct {
    DWORD dwMode;
    bool fBlock;
    bool fSizeCall;
  } kaCases[] = {{5, true, true}, {OEMDM_SIZE, false, true}, {OEMDM_CONVERT, true, true},
                 {OEMDM_SIZE, true, false}, {5, true, false}, {OEMDM_CONVERT, false, false}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.dwMode);
    // Cleared for each row, so that the 87 (ERROR_INVALID_PARAMETER) checked below cannot be left
    // over from the row before.
    SetLastError(0);
    OEMDMPARAM* pParam = kroCase.fBlock ? &oParam : nullptr;
    EXPECT_EQ(kroCase.fSizeCall ? XDevmode::handleSizeOrDefaultOEMDevMode(kroCase.dwMode, pParam)
                                : XDevmode::handleOEMDevMode(kroCase.dwMode, pParam),
              E_FAIL);
    EXPECT_EQ(GetLastError(), 87u);
  }
}

TEST_F(XDevmodeOemCallbacksTest, DefaultsFollowTheCountryOfTheUsersLocale) {
  const struct {
    const char16_t* pszCountry;
    SHORT sPaper, sLength, sWidth;
    const char16_t* pszForm;
  } kaCases[] = {
      {u"1", 1, 2794, 2159, u"Letter"}, {u"52", 1, 2794, 2159, u"Letter"}, {u"507", 1, 2794, 2159, u"Letter"},
      {u"44", 9, 2970, 2100, u"A4"},    {u"49", 9, 2970, 2100, u"A4"},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(std::string(kroCase.pszCountry, kroCase.pszCountry + std::char_traits<char16_t>::length(kroCase.pszCountry)));
    plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, kroCase.pszCountry);
    // This DEVMODE is passed as input, yet the callback writes the paper defaults into it in
    // place, so it is rebuilt for each country.
    DEVMODEW oPublic{};
    oPublic.dmSize = sizeof(DEVMODEW);
    oPublic.dmFields = DM_FORMNAME | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
    // The name starts as all x with no NUL. Copying just "A4" and its terminator would leave an x
    // in the last unit, which the check of CCHFORMNAME - 1 would catch.
    std::fill(std::begin(oPublic.dmFormName), std::end(oPublic.dmFormName), u'x');
    auto apoPart = FilledPart(0xAB);
    OEMDMPARAM oParam{};
    oParam.pPublicDMIn = &oPublic;
    oParam.pOEMDMOut = apoPart.get();
    EXPECT_EQ(XDevmode::handleSizeOrDefaultOEMDevMode(OEMDM_DEFAULT, &oParam), S_OK);
    EXPECT_EQ(oPublic.dmPaperSize, kroCase.sPaper);
    EXPECT_EQ(oPublic.dmPaperLength, kroCase.sLength);
    EXPECT_EQ(oPublic.dmPaperWidth, kroCase.sWidth);
    EXPECT_EQ(std::u16string(oPublic.dmFormName), kroCase.pszForm);
    EXPECT_EQ(oPublic.dmFormName[CCHFORMNAME - 1], 0);
    // The form name, length and width bits are dropped and DM_PAPERSIZE is added, so the paper is
    // chosen by its number alone even though the sizes are filled in. DM_COPIES shows that
    // unrelated bits survive.
    EXPECT_EQ(oPublic.dmFields, DWORD(DM_PAPERSIZE | DM_COPIES));
    EXPECT_EQ(oPublic.dmICMMethod, 4u);
    ExpectHeader(*apoPart);
    // ASSERT stops at the first wrong byte; EXPECT could print thousands of failures for one badly
    // cleared part.
    for (size_t i = 16; i < 5956; ++i) ASSERT_EQ(apoPart->m_abBytes[i], 0) << i;
  }
  // Without a public DEVMODE only the part is cleared.
  auto apoPart = FilledPart(0xAB);
  OEMDMPARAM oParam{};
  oParam.pOEMDMOut = apoPart.get();
  EXPECT_EQ(XDevmode::handleSizeOrDefaultOEMDevMode(OEMDM_DEFAULT, &oParam), S_OK);
  ExpectHeader(*apoPart);
  // Without a private part to write the caller gets the null-pointer error.
  oParam.pOEMDMOut = nullptr;
  EXPECT_EQ(recordedreports::MessageOf([&] { XDevmode::handleSizeOrDefaultOEMDevMode(OEMDM_DEFAULT, &oParam); }),
            u"Invalid argument, NULL Pointer to Devmode.");
}

TEST_F(XDevmodeOemCallbacksTest, ConversionCopiesAPartOfItsSignatureAndClearsAForeignOne) {
  struct Case {
    const char* pszName;
    DWORD dwInSize;
    DWORD dwInSignature;
    DWORD dwMode;
    // Bytes from 16 up to this index must hold the input's fill and the rest must be zero. With
    // 3000, bytes 16 to 2999 are 0x5A and 3000 to 5955 are 0.
    size_t cbCopied;
  };
  const Case kaCases[] = {
      {"a shorter part leaves the rest zero", 3000, 0x4F444D31u, OEMDM_CONVERT, 3000},
      {"a longer part is cut", 9000, 0x4F444D31u, OEMDM_MERGE, 5956},
      {"a foreign signature gives a cleared part", 5956, 0x50444D31u, OEMDM_CONVERT, 0},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    auto apoIn = FilledPart(0x5A);
    // Only size and signature are overwritten, so the input still holds 0x5A5A5A5A at offsets 8
    // and 12. ExpectHeader on the output thus proves that the header is written anew and not
    // copied along with the body.
    CallbackPutDword(*apoIn, 0, kroCase.dwInSize);
    CallbackPutDword(*apoIn, 4, kroCase.dwInSignature);
    auto apoOut = std::make_unique<OEMDEV>();
    XDevmode::ClearOemDevmode(apoOut.get());
    OEMDMPARAM oParam{};
    oParam.pOEMDMIn = apoIn.get();
    oParam.pOEMDMOut = apoOut.get();
    EXPECT_EQ(XDevmode::handleOEMDevMode(kroCase.dwMode, &oParam), S_OK);
    ExpectHeader(*apoOut);
    for (size_t i = 16; i < 5956; ++i) {
      ASSERT_EQ(apoOut->m_abBytes[i], i < kroCase.cbCopied ? 0x5A : 0) << i;
    }
  }
  EXPECT_FALSE(XDevmode::ConvertOEMDevmode(nullptr, nullptr));
}

TEST_F(XDevmodeOemCallbacksTest, AnIncomingPartIsNeverReadPastItsDevmode) {
  // A DEVMODE whose private bytes end 100 bytes into a part that claims the
  // full size: the part is foreign, nothing past the DEVMODE is read.
  for (WORD cbExtra : {WORD(8), WORD(100), WORD(5956)}) {
    SCOPED_TRACE(cbExtra);
    // The buffer ends exactly where the DEVMODE's extra bytes end, so a read that trusts the
    // part's claimed 5956 bytes would leave the allocation.
    std::vector<BYTE> vDevmode(sizeof(DEVMODEW) + cbExtra, 0);
    auto* pPublic = reinterpret_cast<DEVMODEW*>(vDevmode.data());
    pPublic->dmSize = sizeof(DEVMODEW);
    pPublic->dmDriverExtra = cbExtra;
    auto* pIn = reinterpret_cast<OEMDEV*>(vDevmode.data() + sizeof(DEVMODEW));
    std::memset(pIn, 0x5A, cbExtra);
    CallbackPutDword(*pIn, 0, 5956);
    CallbackPutDword(*pIn, 4, 0x4F444D31u);
    auto apoOut = std::make_unique<OEMDEV>();
    XDevmode::ClearOemDevmode(apoOut.get());
    OEMDMPARAM oParam{};
    oParam.pPublicDMIn = pPublic;
    oParam.pOEMDMIn = pIn;
    oParam.pOEMDMOut = apoOut.get();
    EXPECT_EQ(XDevmode::handleOEMDevMode(OEMDM_CONVERT, &oParam), S_OK);
    ExpectHeader(*apoOut);
    // Byte 50 lies within the 100 bytes that are really there, so the zero expected for that case
    // shows that a truncated part is refused as a whole, not copied as far as it goes.
    EXPECT_EQ(apoOut->m_abBytes[50], cbExtra == 5956 ? 0x5A : 0);
  }
}

// Services that support 200 and 600 dpi and nothing else.
class ResolutionServices : public portiontests::ApplicationFeatureServicesDouble {
 public:
  ResolutionServices() : portiontests::ApplicationFeatureServicesDouble(nullptr) {}
  // Both directions must match as well, so 200 by 600 counts as unsupported.
  bool IsResolutionSupported(Resolution oResolution) override {
    return oResolution.GetCrossFeedValue() == oResolution.GetFeedValue() &&
           (oResolution.GetFeedValue() == 200 || oResolution.GetFeedValue() == 600);
  }
};

TEST_F(XDevmodeOemCallbacksTest, TwoHundredDpiStaysOnAFaxJobOnly) {
  const struct {
    const char* pszName;
    SHORT sQuality, sY;
    bool fFax;
    SHORT sExpected;
  } kaCases[] = {
      {"200 dpi on a fax", 200, 200, true, 200},
      {"200 dpi on a print job", 200, 200, false, 600},
      {"a negative quality code", -4, 600, false, 600},
      {"a supported resolution", 600, 600, false, 600},
  };
  // These services accept 200 dpi, so the print job's move from 200 to 600 follows from its job
  // type and not from a missing capability.
  ResolutionServices oServices;
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    CoreDriverDevmode oDm{CoreDriverKind::PostScript, 724, 5956};
    // The plug-in's part starts behind the 724 bytes of the core driver's part. It gets a valid
    // header before XDevmode is initialized on the DEVMODE and stores settings there.
    XDevmode::ClearOemDevmode(reinterpret_cast<OEMDEV*>(oDm.CorePart() + 724));
    oDm.Get()->dmPrintQuality = kroCase.sQuality;
    oDm.Get()->dmYResolution = kroCase.sY;
    XDevmode oX;
    oX.Initialize(oDm.Get());
    AttributeBytesIndexedList oList;
    // The job type must be stored before MakeResolutionValid is called, because it decides whether
    // 200 dpi may stay.
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                            AttributeBytesOptionValue(AttributeBytesValueId(kroCase.fFax ? 7894 : 7890)));
    oX.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    EXPECT_TRUE(oX.MakeResolutionValid(&oServices));
    EXPECT_EQ(oDm.Get()->dmPrintQuality, kroCase.sExpected);
    EXPECT_EQ(oDm.Get()->dmYResolution, kroCase.sExpected);
  }
  // Without services the call still returns true and leaves one report that names the missing
  // argument.
  CoreDriverDevmode oDm{CoreDriverKind::PostScript, 724};
  XDevmode oX;
  oX.Initialize(oDm.Get());
  EXPECT_TRUE(oX.MakeResolutionValid(nullptr));
  EXPECT_EQ(recordedreports::CountReports(u"poApplicationFeatureServicesBase"), 1u);
}

}  // namespace
