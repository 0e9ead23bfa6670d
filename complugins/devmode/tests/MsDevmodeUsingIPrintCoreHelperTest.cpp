#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CoreDriverDevmode.h"
#include "CoreDriverHelper.h"
#include "LastError.h"
#include "MsDevmodeTestPrinters.h"
#include "MsDevmodeUsingIPrintCoreHelper.h"

namespace {

using namespace DataModelIds;
using recordedreports::CountReports;

struct ReleaseCoreHelper {
  void operator()(CoreDriverHelper* p) const { p->Release(); }
};

// A PostScript printer's helper with the options its printer description
// lists, over a PostScript DEVMODE.
class MsDevmodeUsingIPrintCoreHelperTest : public msdevmodetest::MsDevmodePrinterTest {
 protected:
  void SetUp() override {
    msdevmodetest::MsDevmodePrinterTest::SetUp();
    m_pHelper->AddFeature("%MetafileSpooling", {"True", "False"});
    m_pHelper->AddFeature("%PagePerSheet", {"1", "2", "4", "6", "9", "16", "Booklet"});
    m_pHelper->AddFeature("%PageOrder", {"FrontToBack", "BackToFront"});
    m_pHelper->AddFeature("%Orientation", {"Portrait", "Landscape", "RotatedLandscape"});
    m_pHelper->AddFeature("PageOrientation", {"Portrait", "Landscape"}, "Landscape");
    m_pHelper->AddFeature("%OutputFormat", {"Speed", "Portability", "EPS", "Archive"});
    m_pHelper->AddFeature("%Mirroring", {"False", "True"});
    m_pHelper->AddFeature("%Negative", {"False", "True"});
    m_pHelper->AddFeature("%OutputPSLevel", {"3", "2", "1"});
    m_pHelper->AddFeature("%PSErrorHandler", {"True", "False"});
    m_pHelper->AddFeature("%TTDownloadFormat", {"Automatic", "Outline", "Bitmap", "NativeTrueType"});
    m_pHelper->AddFeature("Resolution", {"600x600dpi", "1200x1200dpi"});
    m_pHelper->AddFeature("Duplex", {"None", "DuplexNoTumble", "DuplexTumble"});
    m_pHelper->SetCurrentDevmode(m_dm.Get());
  }
  std::unique_ptr<MsDevmodeUsingIPrintCoreHelper> Make(ULONGLONG ullCaps, LONG lContext = 1, bool fHelperDm = true) {
    return std::make_unique<MsDevmodeUsingIPrintCoreHelper>(Printer(ullCaps), m_pHelper.get(),
                                                            fHelperDm ? m_dm.Get() : nullptr, m_dm.Get(), lContext);
  }
  std::vector<int> Features(const MsDevmodeBase& krStrategy) const {
    std::vector<int> features;
    for (const MsFeatureRow& krRow : krStrategy.GetVectorOfFeatures()) features.push_back(krRow.eFeature);
    return features;
  }
  // The DEVMODE's address as the reports print it.
  std::u16string DevmodeText() {
    char text[32];
    std::snprintf(text, sizeof(text), "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(m_dm.Get())));
    return std::u16string(text, text + std::strlen(text));
  }
  std::unique_ptr<CoreDriverHelper, ReleaseCoreHelper> m_pHelper{new CoreDriverHelper(u"Printer")};
  CoreDriverDevmode m_dm{CoreDriverKind::PostScript, 724};
};

TEST_F(MsDevmodeUsingIPrintCoreHelperTest, ReadsTheCoreDriversOptionsAndPublicFieldsWithoutACall) {
  auto pStrategy = Make(msdevmodetest::kPsColor);
  const struct {
    tagFeatureEnum feature;
    LONG dm, value;
    DWORD calls;  // helper calls for the two reads
  } cases[] = {
      {FEAT_MS_PS_LANGUAGE_LEVEL, 3, 5172, 2},
      {FEAT_MS_INTERNAL_SIDES_IMAGED, 1, 5420, 2},
      {FEAT_MS_RESOLUTION, 39322200, 5023, 2},
      {FEAT_MS_ORIENTATION, 1, 5010, 2},
      {FEAT_MS_INTERNAL_NUP, 0, 7240, 2},
      {FEAT_MS_INTERNAL_BOOKLET, 0, 5110, 2},
      {FEAT_MS_COPIES, 1, 1, 0},
      {FEAT_MS_COLOR_MODE, 2, 5970, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feature);
    const DWORD before = m_pHelper->GetOptionCalls();
    EXPECT_EQ(pStrategy->GetMsFeatureValue(c.feature, false), c.dm);
    EXPECT_EQ(pStrategy->GetMsFeatureValue(c.feature, true), c.value);
    EXPECT_EQ(m_pHelper->GetOptionCalls() - before, c.calls);
  }
  EXPECT_EQ(m_pHelper->LastDevmode(), m_dm.Get());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(MsDevmodeUsingIPrintCoreHelperTest, ContextThreeReadsPublicFieldsFirst) {
  for (LONG lContext : {1, 3}) {
    SCOPED_TRACE(lContext);
    auto pStrategy = Make(msdevmodetest::kPsColor, lContext);
    m_dm.Get()->dmOrientation = 2;
    m_dm.Get()->dmCopies = 4;
    const DWORD before = m_pHelper->GetOptionCalls();
    EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_COPIES, false), 4);
    EXPECT_EQ(m_pHelper->GetOptionCalls(), before);
    // Orientation is public and the core driver's: context 3 takes the field.
    EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_ORIENTATION, false), lContext == 3 ? 2 : 1);
    EXPECT_EQ(m_pHelper->GetOptionCalls() - before, lContext == 3 ? 0u : 1u);
    // A private feature still asks the helper.
    EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_PS_LANGUAGE_LEVEL, false), 3);
  }
}

TEST_F(MsDevmodeUsingIPrintCoreHelperTest, SettingNupOrBookletToItsCurrentValueMakesNoHelperCall) {
  auto pStrategy = Make(msdevmodetest::kPsColor);
  const DWORD before = m_pHelper->SetOptionsCalls();
  pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 0, false);
  pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 7240, true);
  pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_BOOKLET, 0, false);
  EXPECT_EQ(m_pHelper->SetOptionsCalls(), before);

  pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_BOOKLET, 5111, true);
  EXPECT_EQ(m_pHelper->SelectedOption("%PagePerSheet"), "Booklet");
  // Booklet reads as 1-up: N-up 0 is its current value and leaves booklet on.
  pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 0, false);
  EXPECT_EQ(m_pHelper->SelectedOption("%PagePerSheet"), "Booklet");
  pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 2, false);
  EXPECT_EQ(m_pHelper->SelectedOption("%PagePerSheet"), "4");
  EXPECT_EQ(m_pHelper->WrittenPairs(), (std::vector<std::string>{"%PagePerSheet=Booklet", "%PagePerSheet=4"}));
  EXPECT_EQ(m_pHelper->SetOptionsCalls() - before, 2u);
}

TEST_F(MsDevmodeUsingIPrintCoreHelperTest, AHelperCallThatChangesThePaperLeavesThePaperAsItWas) {
  DEVMODEW* pDm = m_dm.Get();
  pDm->dmPaperSize = 9;
  pDm->dmPaperWidth = 2100;
  pDm->dmPaperLength = 2970;
  pDm->dmFields = (pDm->dmFields | DM_PAPERSIZE | DM_FORMNAME) & ~DWORD(DM_PAPERWIDTH | DM_PAPERLENGTH);
  m_pHelper->ChangePaperOnSetOptions(1, 2159, 2794, u"Letter", DM_PAPERWIDTH | DM_PAPERLENGTH);
  for (bool fHelperDm : {true, false}) {
    SCOPED_TRACE(fHelperDm ? "the DEVMODE passed" : "the helper's own DEVMODE");
    auto pStrategy = Make(msdevmodetest::kPsColor, 1, fHelperDm);
    const DEVMODEW before = *pDm;
    pStrategy->SetMsFeatureValue(FEAT_MS_PS_LANGUAGE_LEVEL, 5171, true);
    EXPECT_EQ(m_pHelper->SelectedOption("%OutputPSLevel"), "2");
    EXPECT_EQ(std::memcmp(&before, pDm, sizeof(before)), 0);
    EXPECT_EQ(std::u16string(pDm->dmFormName), u"A4");
    m_pHelper->AddFeature("%OutputPSLevel", {"3", "2", "1"});
  }
}

TEST_F(MsDevmodeUsingIPrintCoreHelperTest, FailedReadsGiveTheDefaultWithTheirReports) {
  auto pStrategy = Make(msdevmodetest::kPsColor);
  // A resolution the printer description does not list.
  m_pHelper->AddFeature("Resolution", {});
  recordedreports::ClearReports();
  EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_RESOLUTION, true), 5023);
  EXPECT_EQ(CountReports(u"IPrintCoreHelper GetOption() failed for Resolution. Public devmode resolution=600x600, "
                         u"probably is not one listed in the .PPD/.GPD. Returning default, ValueEnum=5023."),
            1u);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  m_pHelper->FailCalls(E_FAIL);
  recordedreports::ClearReports();
  EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_PS_TRUE_TYPE_DOWNLOAD_OPTION, true), 5210);
  EXPECT_EQ(CountReports(u"IPrintCoreHelper GetOption() failed for %TTDownloadFormat. Private devmode "
                         u"TTDownloadFormat may not be in the devmode being used. Returning default, ValueEnum=5210."),
            1u);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_PS_LANGUAGE_LEVEL, false), 3);
  EXPECT_EQ(CountReports(u"(((HRESULT)(hr)) >= 0)"), 1u);
  EXPECT_EQ(CountReports(u"IPrintCoreHelper GetOption() failed for %OutputPSLevel, returning ValueEnum=3, Supported "
                         u"= true."),
            1u);
}

TEST_F(MsDevmodeUsingIPrintCoreHelperTest, FailedWritesAreReportedAndLost) {
  auto pStrategy = Make(msdevmodetest::kPsColor);
  const struct {
    const char* name;
    HRESULT hr;
    bool apply;
    tagFeatureEnum feature;
    LONG value;
    bool reported;
  } cases[] = {
      {"refused", E_FAIL, false, FEAT_MS_PS_LANGUAGE_LEVEL, 5171, true},
      {"written with E_UNEXPECTED", E_UNEXPECTED, true, FEAT_MS_PS_LANGUAGE_LEVEL, 5170, false},
      {"written with another failure", E_FAIL, true, FEAT_MS_PS_LANGUAGE_LEVEL, 5172, true},
      {"TrueType download, refused", E_FAIL, false, FEAT_MS_PS_TRUE_TYPE_DOWNLOAD_OPTION, 5211, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recordedreports::ClearReports();
    m_pHelper->FailCalls(c.hr, c.apply);
    pStrategy->SetMsFeatureValue(c.feature, c.value, true);
    EXPECT_EQ(CountReports(u"SetOption() failed for Feature: %OutputPSLevel"), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(ordantest::CountRecordedLinesContaining(u"SetOption() failed for Feature: %OutputPSLevel, Value: " +
                             std::u16string(c.value == 5171 ? u"2" : u"3") + u", (Value as int: " +
                             (c.value == 5171 ? u"5171" : u"5172") + u"), Devmode=" + DevmodeText() +
                             u", HRESULT=80004005, pairs written=" + (c.apply ? u"1" : u"0") +
                             u". One possible cause"),
                1u);
    }
    EXPECT_EQ(CountReports(u"Failure!"), c.reported ? 1u : 0u);
  }
  m_pHelper->FailCalls(S_OK);
  EXPECT_EQ(m_pHelper->SelectedOption("%OutputPSLevel"), "3");
  EXPECT_EQ(m_pHelper->SelectedOption("%TTDownloadFormat"), "Automatic");
  // An unknown value throws before any call.
  const DWORD before = m_pHelper->SetOptionsCalls();
  EXPECT_NE(recordedreports::MessageOf([&] { pStrategy->SetMsFeatureValue(FEAT_MS_PS_LANGUAGE_LEVEL, 4, false); }),
            u"<no exception>");
  EXPECT_EQ(m_pHelper->SetOptionsCalls(), before);
  // Features without a keyword go to the public field.
  pStrategy->SetMsFeatureValue(FEAT_MS_COPIES, 5, false);
  EXPECT_EQ(m_dm.Get()->dmCopies, 5);
  EXPECT_EQ(m_pHelper->SetOptionsCalls(), before);
}

TEST_F(MsDevmodeUsingIPrintCoreHelperTest, AvailabilityAsksTheHelperOnlyForKeywordFeatures) {
  auto pStrategy = Make(msdevmodetest::kPsMono);
  auto pColour = Make(msdevmodetest::kPsColor);
  const DWORD before = m_pHelper->GetOptionCalls();
  EXPECT_TRUE(pStrategy->IsMsFeatureAvailable(FEAT_MS_COPIES));
  EXPECT_TRUE(pStrategy->IsMsFeatureAvailable(FEAT_MS_ICM_METHOD));
  // No row of the feature fits a PostScript driver: no keyword to ask for.
  EXPECT_TRUE(pStrategy->IsMsFeatureAvailable(FEAT_MS_UNI_HALFTONE));
  // Negative image is a feature of monochrome PostScript drivers only.
  EXPECT_TRUE(pColour->IsMsFeatureAvailable(FEAT_MS_PS_NEGATIVE_IMAGE));
  EXPECT_EQ(m_pHelper->GetOptionCalls(), before);
  EXPECT_TRUE(pStrategy->IsMsFeatureAvailable(FEAT_MS_PS_NEGATIVE_IMAGE));
  EXPECT_EQ(m_pHelper->GetOptionCalls() - before, 1u);
  m_pHelper->AddFeature("%Negative", {});
  EXPECT_FALSE(pStrategy->IsMsFeatureAvailable(FEAT_MS_PS_NEGATIVE_IMAGE));
}

TEST_F(MsDevmodeUsingIPrintCoreHelperTest, FeaturesTheCoreDriverLacksArePruned) {
  // Negative image is a feature of monochrome PostScript drivers only.
  const size_t cAll = Make(msdevmodetest::kPsMono)->GetVectorOfFeatures().size();
  m_pHelper->AddFeature("%MetafileSpooling", {});
  m_pHelper->AddFeature("%Negative", {});
  auto pStrategy = Make(msdevmodetest::kPsMono);
  const std::vector<int> features = Features(*pStrategy);
  EXPECT_EQ(features.size(), cAll - 3);
  for (int iGone : {FEAT_MS_PAGE_ORDER, FEAT_MS_ADV_PRINTING_FEATURES, FEAT_MS_PS_NEGATIVE_IMAGE})
    EXPECT_EQ(std::count(features.begin(), features.end(), iGone), 0) << iGone;
}

TEST_F(MsDevmodeUsingIPrintCoreHelperTest, OrientationOfTheXpsDriverOverThePostScriptInterfaceIsPageOrientation) {
  auto pStrategy = Make(msdevmodetest::kXpsPsUiColor);
  EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_ORIENTATION, true), 5011);
  pStrategy->SetMsFeatureValue(FEAT_MS_ORIENTATION, 5010, true);
  EXPECT_EQ(m_pHelper->WrittenPairs().back(), "PageOrientation=Portrait");
}

TEST_F(MsDevmodeUsingIPrintCoreHelperTest, ReinitializingMovesTheHelperDevmodeOnlyWhenOneWasSet) {
  CoreDriverDevmode other(CoreDriverKind::PostScript, 708);
  for (bool fHelperDm : {true, false}) {
    SCOPED_TRACE(fHelperDm);
    auto pStrategy = Make(msdevmodetest::kPsColor, 1, fHelperDm);
    pStrategy->Reinitialize(other.Get());
    EXPECT_EQ(pStrategy->GetDevmode(), other.Get());
    pStrategy->GetMsFeatureValue(FEAT_MS_PS_LANGUAGE_LEVEL, false);
    EXPECT_EQ(m_pHelper->LastDevmode(), fHelperDm ? other.Get() : nullptr);
  }
}

}  // namespace
