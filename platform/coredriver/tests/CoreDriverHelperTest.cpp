#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "CoreDriverDevmode.h"
#include "CoreDriverHelper.h"
#include "LastError.h"

namespace {

struct ReleaseHelper {
  void operator()(CoreDriverHelper* p) const { p->Release(); }
};
using HelperPtr = std::unique_ptr<CoreDriverHelper, ReleaseHelper>;

class CoreDriverHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pHelper->AddFeature("%PagePerSheet", {"1", "2", "4", "Booklet"});
    m_pHelper->AddFeature("Resolution", {"600x600dpi", "1200x1200dpi"}, "1200x1200dpi");
    m_pHelper->AddFeature("%TTDownloadFormat", {});
  }
  DWORD Size() const { return DWORD(m_dm.Size()); }
  HelperPtr m_pHelper{new CoreDriverHelper(u"Printer A")};
  CoreDriverDevmode m_dm{CoreDriverKind::PostScript, 724};
};

TEST_F(CoreDriverHelperTest, GetOptionAnswersTheSelectedOptionOrFails) {
  const struct {
    const char* feature;
    bool withDevmode;
    DWORD sizeDelta;
    HRESULT hr;
    const char* option;
  } cases[] = {
      {"%PagePerSheet", true, 0, S_OK, "1"},
      {"%PagePerSheet", false, 0, S_OK, "1"},
      {"Resolution", true, 0, S_OK, "1200x1200dpi"},
      {"resolution", true, 0, E_FAIL, nullptr},  // keywords are exact: an ordinary miss
      {"%TTDownloadFormat", true, 0, E_FAIL, nullptr},
      {"%PagePerSheet", true, 1, E_INVALIDARG, nullptr},  // a size that is not the DEVMODE's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.feature) + (c.withDevmode ? " with DEVMODE" : " without"));
    PCSTR pszOption = "unset";
    EXPECT_EQ(m_pHelper->GetOption(c.withDevmode ? m_dm.Get() : nullptr, c.withDevmode ? Size() + c.sizeDelta : 0,
                                   c.feature, &pszOption),
              c.hr);
    if (c.option == nullptr) {
      EXPECT_EQ(pszOption, nullptr);
    } else {
      ASSERT_NE(pszOption, nullptr);
      EXPECT_STREQ(pszOption, c.option);
    }
  }
  EXPECT_EQ(m_pHelper->GetOptionCalls(), std::size(cases));
}

TEST_F(CoreDriverHelperTest, SetOptionsSelectsInOrderAndStopsAtTheFirstUnknownPair) {
  const PRINT_FEATURE_OPTION pairs[] = {
      {"%PagePerSheet", "4"}, {"Resolution", "600x600dpi"}, {"Resolution", "300x300dpi"}, {"%PagePerSheet", "2"}};
  DWORD cWritten = 99, dwResult = 99;
  EXPECT_EQ(m_pHelper->SetOptions(m_dm.Get(), Size(), TRUE, pairs, 4, &cWritten, &dwResult), E_INVALIDARG);
  EXPECT_EQ(cWritten, 2u);
  EXPECT_EQ(dwResult, DWORD(SETOPTIONS_RESULT_NO_CONFLICT));
  EXPECT_EQ(m_pHelper->SelectedOption("%PagePerSheet"), "4");
  EXPECT_EQ(m_pHelper->SelectedOption("Resolution"), "600x600dpi");
  EXPECT_EQ(m_pHelper->WrittenPairs(), (std::vector<std::string>{"%PagePerSheet=4", "Resolution=600x600dpi"}));
  EXPECT_EQ(m_pHelper->SetOptionsCalls(), 1u);
}

TEST_F(CoreDriverHelperTest, FailingSeamAnswersItsResultWithOrWithoutTheWork) {
  const PRINT_FEATURE_OPTION pair{"%PagePerSheet", "Booklet"};
  PCSTR pszOption = nullptr;
  DWORD cWritten = 0, dwResult = 0;
  m_pHelper->FailCalls(E_FAIL);
  EXPECT_EQ(m_pHelper->GetOption(nullptr, 0, "%PagePerSheet", &pszOption), E_FAIL);
  EXPECT_EQ(pszOption, nullptr);
  EXPECT_EQ(m_pHelper->SetOptions(nullptr, 0, TRUE, &pair, 1, &cWritten, &dwResult), E_FAIL);
  EXPECT_EQ(cWritten, 0u);
  EXPECT_EQ(m_pHelper->SelectedOption("%PagePerSheet"), "1");

  m_pHelper->FailCalls(E_UNEXPECTED, true);
  EXPECT_EQ(m_pHelper->SetOptions(nullptr, 0, TRUE, &pair, 1, &cWritten, &dwResult), E_UNEXPECTED);
  EXPECT_EQ(cWritten, 1u);
  EXPECT_EQ(m_pHelper->GetOption(nullptr, 0, "%PagePerSheet", &pszOption), E_UNEXPECTED);
  ASSERT_NE(pszOption, nullptr);
  EXPECT_STREQ(pszOption, "Booklet");

  m_pHelper->FailCalls(S_OK);
  EXPECT_EQ(m_pHelper->GetOption(nullptr, 0, "%PagePerSheet", &pszOption), S_OK);
}

TEST_F(CoreDriverHelperTest, PaperSeamChangesThePaperOfTheDevmodeTheCallWrites) {
  m_pHelper->ChangePaperOnSetOptions(1, 2159, 2794, u"Letter", DM_PAPERSIZE | DM_FORMNAME);
  m_dm.Get()->dmFields |= DM_PAPERLENGTH;
  const DWORD dwOtherBits = m_dm.Get()->dmFields & ~DWORD(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
  const PRINT_FEATURE_OPTION good{"%PagePerSheet", "2"}, bad{"%PagePerSheet", "3"};
  DWORD cWritten = 0, dwResult = 0;

  // Nothing written: the paper stays.
  EXPECT_EQ(m_pHelper->SetOptions(m_dm.Get(), Size(), TRUE, &bad, 1, &cWritten, &dwResult), E_INVALIDARG);
  EXPECT_EQ(m_dm.Get()->dmPaperSize, 9);

  EXPECT_EQ(m_pHelper->SetOptions(m_dm.Get(), Size(), TRUE, &good, 1, &cWritten, &dwResult), S_OK);
  EXPECT_EQ(dwResult, DWORD(SETOPTIONS_RESULT_CONFLICT_RESOLVED));
  EXPECT_EQ(m_dm.Get()->dmPaperSize, 1);
  EXPECT_EQ(m_dm.Get()->dmPaperWidth, 2159);
  EXPECT_EQ(m_dm.Get()->dmPaperLength, 2794);
  EXPECT_EQ(std::u16string(m_dm.Get()->dmFormName), u"Letter");
  EXPECT_EQ(m_dm.Get()->dmFields & (DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME),
            DWORD(DM_PAPERSIZE | DM_FORMNAME));
  EXPECT_EQ(m_dm.Get()->dmFields & ~DWORD(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME), dwOtherBits);

  // Without a DEVMODE the call stands for the core driver's current one.
  CoreDriverDevmode current(CoreDriverKind::Gpd, 572);
  m_pHelper->SetCurrentDevmode(current.Get());
  EXPECT_EQ(m_pHelper->SetOptions(nullptr, 0, TRUE, &good, 1, &cWritten, &dwResult), S_OK);
  EXPECT_EQ(current.Get()->dmPaperSize, 1);
}

// The features a core driver makes of a printer description: a public
// field's option lands in the DEVMODE SetOptions names (or the current one)
// and GetOption reads it back from whichever DEVMODE it is asked about.
TEST(CoreDriverHelperFeaturesTest, PublicFeaturesWriteAndReadTheirDevmodeFields) {
  const auto Orientation = [](const DEVMODEW& kr) { return LONG(kr.dmOrientation); };
  const auto Duplex = [](const DEVMODEW& kr) { return LONG(kr.dmDuplex); };
  const auto Collate = [](const DEVMODEW& kr) { return LONG(kr.dmCollate); };
  const auto Paper = [](const DEVMODEW& kr) { return LONG(kr.dmPaperSize); };
  const auto Dpi = [](const DEVMODEW& kr) { return LONG(kr.dmPrintQuality) * 10000 + kr.dmYResolution; };
  const struct {
    CoreDriverKind eKind;
    const char* pszFeature;
    const char* pszOption;
    LONG (*pfnField)(const DEVMODEW&);
    LONG lExpected;
    DWORD dwBits;
  } cases[] = {
      {CoreDriverKind::PostScript, "%Orientation", "Landscape", Orientation, 2, DM_ORIENTATION},
      {CoreDriverKind::PostScript, "%Orientation", "RotatedLandscape", Orientation, 2, DM_ORIENTATION},
      {CoreDriverKind::PostScript, "Duplex", "DuplexTumble", Duplex, 3, DM_DUPLEX},
      {CoreDriverKind::PostScript, "Collate", "False", Collate, 0, DM_COLLATE},
      {CoreDriverKind::PostScript, "PageSize", "Letter", Paper, 1, DM_PAPERSIZE},
      {CoreDriverKind::PostScript, "Resolution", "1200x1200dpi", Dpi, 12001200, DM_PRINTQUALITY | DM_YRESOLUTION},
      {CoreDriverKind::Gpd, "Orientation", "LANDSCAPE_CC90", Orientation, 2, DM_ORIENTATION},
      {CoreDriverKind::Gpd, "Duplex", "VERTICAL", Duplex, 2, DM_DUPLEX},
      {CoreDriverKind::Gpd, "PaperSize", "A3", Paper, 8, DM_PAPERSIZE},
      {CoreDriverKind::Gpd, "Resolution", "Res1200x1200", Dpi, 12001200, DM_PRINTQUALITY | DM_YRESOLUTION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pszFeature) + "=" + c.pszOption);
    HelperPtr pHelper(new CoreDriverHelper(u"Printer"));
    pHelper->AddCoreDriverFeatures(c.eKind);
    CoreDriverDevmode written(c.eKind, 724), other(c.eKind, 724), current(c.eKind, 724);
    const DWORD kcbSize = DWORD(written.Size());
    written.Get()->dmFields &= ~c.dwBits;
    const LONG klBefore = c.pfnField(*other.Get());
    const PRINT_FEATURE_OPTION pair{c.pszFeature, c.pszOption};
    DWORD cWritten = 0, dwResult = 0;
    ASSERT_EQ(pHelper->SetOptions(written.Get(), kcbSize, TRUE, &pair, 1, &cWritten, &dwResult), S_OK);
    EXPECT_EQ(cWritten, 1u);
    EXPECT_EQ(c.pfnField(*written.Get()), c.lExpected);
    EXPECT_EQ(written.Get()->dmFields & c.dwBits, c.dwBits);
    PCSTR pszOption = nullptr;
    ASSERT_EQ(pHelper->GetOption(written.Get(), kcbSize, c.pszFeature, &pszOption), S_OK);
    EXPECT_STREQ(pszOption, c.pszOption);
    // Another DEVMODE answers what it holds itself, and is not written.
    ASSERT_EQ(pHelper->GetOption(other.Get(), kcbSize, c.pszFeature, &pszOption), S_OK);
    EXPECT_STRNE(pszOption, c.pszOption);
    EXPECT_EQ(c.pfnField(*other.Get()), klBefore);
    // Without a DEVMODE the call writes the current one.
    pHelper->SetCurrentDevmode(current.Get());
    ASSERT_EQ(pHelper->SetOptions(nullptr, 0, TRUE, &pair, 1, &cWritten, &dwResult), S_OK);
    EXPECT_EQ(c.pfnField(*current.Get()), c.lExpected);
  }
}

TEST(CoreDriverHelperFeaturesTest, FieldsOutsideTheDevmodeOrUnmarkedAreNeitherWrittenNorRead) {
  HelperPtr pHelper(new CoreDriverHelper(u"Printer"));
  pHelper->AddCoreDriverFeatures(CoreDriverKind::PostScript);
  CoreDriverDevmode dm(CoreDriverKind::PostScript, 0);
  DEVMODEW* pDm = dm.Get();
  const PRINT_FEATURE_OPTION pairs[] = {{"Duplex", "DuplexNoTumble"}, {"%Orientation", "Landscape"}};
  DWORD cWritten = 0, dwResult = 0;
  // A public part that ends before dmDuplex takes the orientation only.
  pDm->dmDuplex = 1;
  pDm->dmSize = WORD(offsetof(DEVMODEW, dmDuplex));
  pDm->dmDriverExtra = 0;
  ASSERT_EQ(pHelper->SetOptions(pDm, pDm->dmSize, TRUE, pairs, 2, &cWritten, &dwResult), S_OK);
  EXPECT_EQ(cWritten, 2u);
  EXPECT_EQ(pDm->dmDuplex, 1);
  EXPECT_EQ(pDm->dmOrientation, 2);
  // A field the DEVMODE does not mark reads as the option selected last.
  pDm->dmOrientation = 1;
  pDm->dmFields &= ~DWORD(DM_ORIENTATION);
  PCSTR pszOption = nullptr;
  ASSERT_EQ(pHelper->GetOption(pDm, pDm->dmSize, "%Orientation", &pszOption), S_OK);
  EXPECT_STREQ(pszOption, "Landscape");
  // The core driver's private features keep only their selection.
  ASSERT_EQ(pHelper->GetOption(pDm, pDm->dmSize, "%PagePerSheet", &pszOption), S_OK);
  EXPECT_STREQ(pszOption, "1");
}

}  // namespace

// Every helper starts from its kind's features with their first options,
// whatever another helper of the kind selected; a feature of the same
// keyword the helper had is replaced where it stood, its others stay.
TEST(CoreDriverHelperFeaturesTest, EachHelperStartsFromItsKindsFeaturesWhateverAnotherSelected) {
  const struct {
    CoreDriverKind eKind;
    const char* pszFeature;
    const char* pszFirst;
    const char* pszOther;
  } cases[] = {
      {CoreDriverKind::PostScript, "%Orientation", "Portrait", "Landscape"},
      {CoreDriverKind::Gpd, "Orientation", "PORTRAIT", "LANDSCAPE_CC90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszFeature);
    for (int iHelper = 0; iHelper < 2; ++iHelper) {
      HelperPtr pHelper(new CoreDriverHelper(u"Printer"));
      pHelper->AddFeature("Collate", {"Mine"});
      pHelper->AddFeature("%Own", {"A", "B"}, "B");
      pHelper->AddCoreDriverFeatures(c.eKind);
      EXPECT_EQ(pHelper->SelectedOption(c.pszFeature), c.pszFirst);
      EXPECT_EQ(pHelper->SelectedOption("Collate"), c.eKind == CoreDriverKind::PostScript ? "False" : "OFF");
      EXPECT_EQ(pHelper->SelectedOption("%Own"), "B");
      // The helper's own selection, which the next helper does not start from.
      const PRINT_FEATURE_OPTION pair{c.pszFeature, c.pszOther};
      CoreDriverDevmode dm(c.eKind, 724);
      DWORD cWritten = 0, dwResult = 0;
      ASSERT_EQ(pHelper->SetOptions(dm.Get(), DWORD(dm.Size()), TRUE, &pair, 1, &cWritten, &dwResult), S_OK);
      EXPECT_EQ(pHelper->SelectedOption(c.pszFeature), c.pszOther);
      // Added again: the kind's features as they are made.
      pHelper->AddCoreDriverFeatures(c.eKind);
      EXPECT_EQ(pHelper->SelectedOption(c.pszFeature), c.pszFirst);
    }
  }
}
