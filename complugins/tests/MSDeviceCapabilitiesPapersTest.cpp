// The paper, bin and resolution records built from a small model whose media
// handler answers from real page-size dictionaries and an in-memory tray map.
#include <gtest/gtest.h>

#include "DeviceCapabilitiesModelRig.h"
#include "OperatingSystem.h"
#include "PageSize.h"
#include "ResolutionFeatureRef.h"

namespace DM = DataModelIds;

namespace {

using namespace devcapsrig;

class MSDeviceCapabilitiesPapersTest : public DeviceCapabilitiesModelRig {};

// ---------------------------------------------------------------------------
// Papers

TEST_F(MSDeviceCapabilitiesPapersTest, WithoutTheEffectiveCollectionThereIsNoPaperRecord) {
  m_apoCaps->UpdateCapabilities(GROUP_PAPERS);
  EXPECT_EQ(TA::Record(*m_apoCaps, GROUP_PAPERS), nullptr);
  EXPECT_EQ(m_apoCaps->GetChangedGroups() & GROUP_PAPERS, DWORD(GROUP_PAPERS));
}

TEST_F(MSDeviceCapabilitiesPapersTest, AnEmptySizeListGivesTheCustomEntryAlone) {
  OfferSizes({});
  const std::vector<PaperEntry> v = Papers();
  ASSERT_EQ(v.size(), 1u);
  const bool kfEnglish = OperatingSystem().UseEnglishPaperSizes();
  EXPECT_EQ(v[0].wId, 256);
  EXPECT_EQ(v[0].wForms, 256);
  EXPECT_EQ(v[0].dwType, DWORD(DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES));
  EXPECT_EQ(v[0].sName, std::u16string(TextResourceLoader::LoadStringW(2704)));
  EXPECT_FALSE(v[0].sName.empty());
  EXPECT_EQ(v[0].dwValue, kfEnglish ? 6430u : 6436u);
  EXPECT_EQ(v[0].lWidth, kfEnglish ? 2159 : 2100);
  EXPECT_EQ(v[0].lLength, kfEnglish ? 2794 : 2970);
  // The header carries both checksums of the forms.
  const ByteBuffer* kp = TA::Record(*m_apoCaps, GROUP_PAPERS);
  EXPECT_EQ(ReadDword(kp->getLpbyte(), kp->getDword(), kofsPaperFormsCrc), m_apoCaps->ComputeFormsDatabaseCrc());
  EXPECT_EQ(ReadDword(kp->getLpbyte(), kp->getDword(), kofsPaperCustomCrc), m_apoCaps->ComputeCustomPaperSizesCrc());
}

TEST_F(MSDeviceCapabilitiesPapersTest, AFormNameUnlikeTheDisplayTextListsTheSizeTwice) {
  PageSize oForm = m_apoServices->AddNewMsForm(Dimension(150.0, Dimension::UNITS_MMS),
                                               Dimension(250.0, Dimension::UNITS_MMS), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), false,
                                               300, CXString(u"Shop Form"));
  oForm.SetOverrideDisplayString(CXString(u"Shop Form (150 x 250 mm)"));
  PageSize oSame = m_apoServices->AddNewMsForm(Dimension(160.0, Dimension::UNITS_MMS),
                                               Dimension(260.0, Dimension::UNITS_MMS), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), false,
                                               301, CXString(u"Plain Form"));
  OfferSizes({static_cast<int32_t>(oForm.GetValueId().GetValueEnum()),
              static_cast<int32_t>(oSame.GetValueId().GetValueEnum())});
  const std::vector<PaperEntry> v = Papers();
  ASSERT_EQ(v.size(), 4u);  // and the custom entry
  EXPECT_EQ(v[0].wId, 300);
  EXPECT_EQ(v[0].sName, u"Shop Form (150 x 250 mm)");
  EXPECT_EQ(v[0].wForms, 0);  // the test's platform has no forms
  EXPECT_EQ(v[1].wId, 300);
  EXPECT_EQ(v[1].dwType, 25004u);
  EXPECT_EQ(v[1].sName, u"Shop Form");
  EXPECT_EQ(v[1].wForms, 300);
  EXPECT_EQ(v[1].lWidth, 1500);
  EXPECT_EQ(v[1].lLength, 2500);
  // A form shown under its own name is listed once.
  EXPECT_EQ(v[2].wId, 301);
  EXPECT_EQ(v[2].sName, u"Plain Form");
  EXPECT_EQ(v[3].wId, 256);
}

TEST_F(MSDeviceCapabilitiesPapersTest, MixedSizesAndTransientSizesAreNotListed) {
  const PageSize oTransient = m_apoServices->AddCustomPageSize(
      Dimension(100.0, Dimension::UNITS_MMS), Dimension(150.0, Dimension::UNITS_MMS), CXString(u"Passing"), 0,
      DM::PAGE_SIZE_TYPE_TRANSIENT, false);
  OfferSizes({6430, static_cast<int32_t>(oTransient.GetValueId().GetValueEnum()), 6732});
  const std::vector<PaperEntry> v = Papers();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].wId, 1);
  EXPECT_EQ(v[1].wId, 256);
}

TEST_F(MSDeviceCapabilitiesPapersTest, ALandscapeSizeIsMissingAndReported) {
  // The dictionary turns every size upright to the thousandth of a
  // millimetre; one upright by less than that is landscape in the record's
  // tenths (1001 wide, 1000 long).
  const PageSize oWide = m_apoServices->AddCustomPageSize(
      Dimension(100.05049, Dimension::UNITS_MMS), Dimension(100.04951, Dimension::UNITS_MMS), CXString(u"Wide"), 0,
      DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, false);
  // As wide as long counts as portrait.
  const PageSize oSquare = m_apoServices->AddCustomPageSize(
      Dimension(200.0, Dimension::UNITS_MMS), Dimension(200.0, Dimension::UNITS_MMS), CXString(u"Square"), 0,
      DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, false);
  OfferSizes({6430, static_cast<int32_t>(oWide.GetValueId().GetValueEnum()),
              static_cast<int32_t>(oSquare.GetValueId().GetValueEnum())});
  const std::vector<PaperEntry> v = Papers();
  ASSERT_EQ(v.size(), 3u);  // letter, the square size and the custom entry
  EXPECT_EQ(v[0].wId, 1);
  EXPECT_EQ(v[1].sName, u"Square");
  EXPECT_EQ(v[1].lWidth, 2000);
  EXPECT_EQ(v[1].lLength, 2000);
  EXPECT_EQ(v[2].wId, 256);
  EXPECT_EQ(recordedreports::CountReports(u"pRegFormPtr->Size.cx <= pRegFormPtr->Size.cy"), 1u);
}

TEST_F(MSDeviceCapabilitiesPapersTest, APaperIdOf256LeavesOutTheCustomEntry) {
  const PageSize oUser = m_apoServices->AddCustomPageSize(
      Dimension(100.0, Dimension::UNITS_MMS), Dimension(200.0, Dimension::UNITS_MMS), CXString(u"Mine"), 256,
      DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, false);
  OfferSizes({static_cast<int32_t>(oUser.GetValueId().GetValueEnum())});
  const std::vector<PaperEntry> v = Papers();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].wId, 256);
  EXPECT_EQ(v[0].dwType, DWORD(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM));
}

TEST_F(MSDeviceCapabilitiesPapersTest, PapersSortByTypeThenUnitsThenTheLeadingIds) {
  // A3 (8), tabloid (17), A4 (9), legal (5), letter (1), an envelope.
  OfferSizes({6441, 6435, 6431, 6436, 6432, 6430});
  const std::vector<PaperEntry> v = Papers();
  ASSERT_GE(v.size(), 6u);
  const DWORD dwPreferred = OperatingSystem().UseEnglishPaperSizes() ? 7492u : 7491u;
  std::vector<WORD> vStandard;
  for (const PaperEntry& kro : v) {
    if (kro.dwType == 25001) vStandard.push_back(kro.wId);
  }
  // Preferred units first; letter, legal, A4 and A3 lead within their units.
  const std::vector<WORD> kvInches = {1, 5, 17};
  const std::vector<WORD> kvMillimetres = {9, 8};
  std::vector<WORD> vExpected = dwPreferred == 7492u ? kvInches : kvMillimetres;
  const std::vector<WORD>& krvOther = dwPreferred == 7492u ? kvMillimetres : kvInches;
  vExpected.insert(vExpected.end(), krvOther.begin(), krvOther.end());
  EXPECT_EQ(vStandard, vExpected);
  EXPECT_EQ(v[vStandard.size()].dwType, 25002u);
  EXPECT_EQ(v.back().wId, 256);
}

// ---------------------------------------------------------------------------
// Bins

TEST_F(MSDeviceCapabilitiesPapersTest, WithoutAutomaticABin15EntryStillComesFirst) {
  OfferTrays({7147, 7149});  // top, middle
  m_apoServices->AddTray(1, DataModelIds::VAL_MEDIA_TOP, CXString(u"Top"));
  const std::vector<BinEntry> v = Bins();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].wId, 15);
  EXPECT_EQ(v[0].dwTray, 7165u);
  EXPECT_EQ(v[0].sName, std::u16string(TextResourceLoader::LoadStringW(1514)));
  EXPECT_FALSE(v[0].sName.empty());
  EXPECT_EQ(v[1].wId, 1);
  EXPECT_EQ(v[1].sName, u"Top");
  EXPECT_EQ(v[2].wId, 3);  // middle has a platform number of its own
}

TEST_F(MSDeviceCapabilitiesPapersTest, NoTraysStillGiveTheAutomaticEntry) {
  const std::vector<BinEntry> v = Bins();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].wId, 15);
}

TEST_F(MSDeviceCapabilitiesPapersTest, TraysWithoutPlatformNumbersGetNewOnesAndAreRegistered) {
  OfferTrays({7165, 7126, 7127});  // automatic and two trays without numbers
  m_apoServices->AddTray(257, RecVal(9999), CXString(u"Taken"));
  const std::vector<BinEntry> v = Bins();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].wId, 15);
  // Walked from the last: the last tray takes the first free number.
  EXPECT_EQ(v[1].wId, 258);
  EXPECT_EQ(v[1].dwTray, 7127u);
  EXPECT_EQ(v[2].wId, 259);
  EXPECT_EQ(v[2].dwTray, 7126u);
  EXPECT_EQ(m_apoMedia->GetMsTrayId(ValueId(DataModelIds::VAL_MEDIA_20), true), 259u);
}

TEST_F(MSDeviceCapabilitiesPapersTest, BinsNamedAlikeBecomeUnique) {
  const struct {
    std::vector<std::u16string> vNames;
    std::vector<std::u16string> vExpected;
  } kaoCases[] = {
      {{u"Tray", u"Tray"}, {u"Tray", u"Tr~1"}},
      {{u"Tray", u"Tray", u"Tray"}, {u"Tray", u"Tr~1", u"Tr~2"}},
      {{u"Tray", u"Tr~1", u"Tray"}, {u"Tray", u"Tr~1", u"Tr~2"}},
      {{u"A", u"A"}, {u"A", u"~1"}},  // shorter than its suffix: the suffix alone
      {{u"tray", u"Tray"}, {u"tray", u"Tray"}},  // names compare with case
  };
  for (const auto& kro : kaoCases) {
    SCOPED_TRACE(testing::PrintToString(kro.vExpected.size()) + " bins");
    std::vector<_tag_InputBinRec> vBins;
    WORD wBin = 1;
    for (const std::u16string& krs : kro.vNames) {
      _tag_InputBinRec oBin{};
      oBin.wBinId = wBin++;
      oBin.eTrayValue = DM::VAL_UNSPECIFIED;
      std::copy(krs.begin(), krs.end(), oBin.szBinName);
      vBins.push_back(oBin);
    }
    MSDeviceCapabilitiesTestAccess::MakeNamesUnique(*m_apoCaps, vBins);
    std::vector<std::u16string> vNames;
    for (const _tag_InputBinRec& kroBin : vBins) vNames.emplace_back(kroBin.szBinName);
    EXPECT_EQ(vNames, kro.vExpected);
  }
}

TEST_F(MSDeviceCapabilitiesPapersTest, TwoTraysNamedTrayGiveTrayAndTr1InTheRecord) {
  OfferTrays({7165, 7147, 7149});
  m_apoServices->AddTray(1, DataModelIds::VAL_MEDIA_TOP, CXString(u"Tray"));
  m_apoServices->AddTray(3, DataModelIds::VAL_MEDIA_MIDDLE, CXString(u"Tray"));
  const std::vector<BinEntry> v = Bins();
  ASSERT_EQ(v.size(), 3u);  // automatic is a supported tray: no extra entry
  EXPECT_EQ(v[0].wId, 15);
  EXPECT_EQ(v[0].dwTray, 7165u);
  EXPECT_EQ(v[1].sName, u"Tray");
  EXPECT_EQ(v[2].sName, u"Tr~1");
  // The media handler keeps the names before they were made unique.
  EXPECT_EQ(std::u16string(m_apoMedia->GetTrayName(ValueId(DataModelIds::VAL_MEDIA_MIDDLE), true)), u"Tray");
}

TEST_F(MSDeviceCapabilitiesPapersTest, MappedTraysRenameTheirBinsAndTheSecondPassAddsNoSecondAutomatic) {
  OfferTrays({7147});
  m_apoServices->AddTray(1, DataModelIds::VAL_MEDIA_TOP, CXString(u"Top"));
  m_apoServices->AddMappingEntry(1, DataModelIds::VAL_MEDIA_TOP, u"Mapped Top");
  m_apoServices->AddMappingEntry(40, DataModelIds::VAL_MEDIA_MIDDLE, u"Mapped Middle");
  const std::vector<BinEntry> v = Bins();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].wId, 15);
  EXPECT_EQ(v[1].wId, 1);
  EXPECT_EQ(v[1].sName, u"Mapped Top");
  EXPECT_EQ(v[2].wId, 40);
  EXPECT_EQ(v[2].sName, u"Mapped Middle");
}

// ---------------------------------------------------------------------------
// Resolutions

TEST_F(MSDeviceCapabilitiesPapersTest, WithoutTheDefaultSixHundredOrElseTheFirstResolutionBecomesTheDefault) {
  const struct {
    const char* pszCase;
    std::vector<Resolution> vResolutions;
    LONG xDefault;
    size_t nReports;
  } kaCases[] = {
      {"no 600 x 600: the first, reported", {Resolution(300, 300, 3), Resolution(1200, 1200, 3)}, 300, 1},
      {"600 x 600: silently", {Resolution(300, 300, 3), Resolution(600, 600, 3)}, 600, 0},
  };
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(kro.pszCase);
    recordedreports::ClearReports();
    m_apoModel->m_oCapabilities.RemoveFeatureCapability(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION));
    OfferResolutions(kro.vResolutions, Resolution(400, 400, 3));
    const std::vector<ResolutionEntry> v = Resolutions();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].dwKind, 0u);
    EXPECT_EQ(v[0].x, kro.xDefault);
    EXPECT_EQ(v[1].dwKind, 1u);
    EXPECT_EQ(recordedreports::CountReports(u"UpdateResolutionCapabilities(). Failed to get a default resolution. "
                                            u"Defaulting to available resolution as the default one."),
              kro.nReports);
  }
}

TEST_F(MSDeviceCapabilitiesPapersTest, ATwoHundredEntrySetsTheFlagAndSortsLast) {
  OfferResolutions({Resolution(200, 200, 3), Resolution(1200, 600, 3), Resolution(600, 600, 3),
                    Resolution(120, 120, 4)},
                   Resolution(600, 600, 3));
  DWORD dwFlag = 0;
  const std::vector<ResolutionEntry> v = Resolutions(&dwFlag);
  EXPECT_EQ(dwFlag, 1u);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].dwKind, 0u);
  EXPECT_EQ(v[0].x, 600);
  EXPECT_EQ(v[1].x, 120);
  EXPECT_EQ(v[2].x, 1200);
  EXPECT_EQ(v[3].dwKind, 2u);
  EXPECT_EQ(v[3].x, 200);
  CXString csDpi;
  csDpi.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(3715)), 600, 600);
  EXPECT_EQ(v[0].sName, std::u16string(csDpi));
  CXString csOther;
  csOther.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(1027)), 120, 120);
  EXPECT_EQ(v[1].sName, std::u16string(csOther));
  EXPECT_FALSE(v[0].sName.empty());
}

TEST_F(MSDeviceCapabilitiesPapersTest, AModelWithoutPrinterResolutionGivesAnEmptyRecord) {
  DWORD dwFlag = 7;
  const std::vector<ResolutionEntry> v = Resolutions(&dwFlag);
  EXPECT_TRUE(v.empty());
  ASSERT_NE(TA::Record(*m_apoCaps, GROUP_RESOLUTIONS), nullptr);
  EXPECT_EQ(TA::Record(*m_apoCaps, GROUP_RESOLUTIONS)->getDword(), kcbResolutionHeader);
  EXPECT_EQ(dwFlag, 0u);
}

}  // namespace
