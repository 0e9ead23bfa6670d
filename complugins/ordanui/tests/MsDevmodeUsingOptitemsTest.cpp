// The property-sheet item strategy of the UI plug-in, the base's selection
// translation and bin list, and the test whether the core helper reads a
// DEVMODE.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreDriverDevmode.h"
#include "CoreDriverHelper.h"
#include "ExceptionClasses.h"
#include "MsDevmodeTestPrinters.h"
#include "MsDevmodeUsingIPrintCoreHelper.h"
#include "MsDevmodeUsingOptitems.h"
#include "SpoolerFaultSeam.h"

namespace {

using namespace DataModelIds;
using recordedreports::MessageOf;

// The core driver's UI helper: records the updates, fails when told.
class RecordingDriverUi : public ComObject<IPrintOemDriverUI> {
 public:
  RecordingDriverUi() : ComObject<IPrintOemDriverUI>(IID_IPrintOemDriverUI) {}
  HRESULT DrvGetDriverSetting(void*, PCSTR, void*, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  HRESULT DrvUpdateUISetting(void* pci, void* pOptItem, DWORD dwPrevious, DWORD dwMode) override {
    vCalls.push_back({pci, pOptItem, dwPrevious, dwMode});
    return hrAnswer;
  }
  struct Call {
    void* pci;
    void* pItem;
    DWORD dwPrevious;
    DWORD dwMode;
  };
  std::vector<Call> vCalls;
  HRESULT hrAnswer = S_OK;
};

// Opens the feature records to the tests.
class OptitemsProbe : public MsDevmodeUsingOptitems {
 public:
  using MsDevmodeUsingOptitems::MsDevmodeUsingOptitems;
  MsFeatureRow* Row(tagFeatureEnum eFeature) {
    for (MsFeatureRow& rRow : m_vecFeatures)
      if (rRow.eFeature == eFeature) return &rRow;
    return nullptr;
  }
};

OPTITEM OptItem(BYTE bDmPub, LPWSTR pName = nullptr, LONG_PTR lSel = 0, DWORD dwFlags = 0) {
  OPTITEM oItem{};
  oItem.cbSize = sizeof(OPTITEM);
  oItem.DMPubID = bDmPub;
  oItem.pName = pName;
  oItem.Sel = lSel;
  oItem.Flags = dwFlags;
  return oItem;
}

LPWSTR OptResourceName(ULONG_PTR id) { return reinterpret_cast<LPWSTR>(id); }

class MsDevmodeUsingOptitemsTest : public msdevmodetest::MsDevmodePrinterTest {
 protected:
  void TearDown() override {
    m_pUi->Release();
    msdevmodetest::MsDevmodePrinterTest::TearDown();
  }
  std::unique_ptr<OptitemsProbe> Make(ULONGLONG ullCaps, std::vector<OPTITEM> vItems) {
    m_vItems = std::move(vItems);
    m_oParam = OEMCUIPPARAM{};
    m_oParam.cbSize = sizeof(OEMCUIPPARAM);
    m_oParam.poemuiobj = reinterpret_cast<POEMUIOBJ>(&m_oParam);
    m_oParam.hPrinter = Printer(ullCaps);
    m_oParam.pDrvOptItems = m_vItems.data();
    m_oParam.cDrvOptItems = DWORD(m_vItems.size());
    return std::make_unique<OptitemsProbe>(&m_oParam, m_pUi, m_dm.Get());
  }

  RecordingDriverUi* m_pUi = new RecordingDriverUi();
  OEMCUIPPARAM m_oParam{};
  std::vector<OPTITEM> m_vItems;
  CoreDriverDevmode m_dm{CoreDriverKind::PostScript, 724};
};

TEST_F(MsDevmodeUsingOptitemsTest, CollationIsTheCopiesItemsCheckBoxAndAnUnchangedStateCallsNothing) {
  auto apoStrategy = Make(msdevmodetest::kPsColor, {OptItem(DMPUB_COPIES_COLLATE)});
  OPTITEM& rCopies = m_vItems[0];
  EXPECT_EQ(apoStrategy->GetMsFeatureValue(FEAT_MS_COLLATION, true), 5411);
  const struct {
    LONG lValue;
    bool fIsValueEnum;
    bool fChecked;
    size_t cCalls;
  } kaSteps[] = {
      {1, false, true, 1},     {5410, true, true, 1},   {1, false, true, 1},
      {0, false, false, 2},    {5411, true, false, 2},  {5410, true, true, 3},
  };
  for (const auto& kroStep : kaSteps) {
    SCOPED_TRACE(kroStep.lValue);
    apoStrategy->SetMsFeatureValue(FEAT_MS_COLLATION, kroStep.lValue, kroStep.fIsValueEnum);
    EXPECT_EQ((rCopies.Flags & 0x40) != 0, kroStep.fChecked);
    EXPECT_EQ(m_pUi->vCalls.size(), kroStep.cCalls);
    EXPECT_EQ(apoStrategy->GetMsFeatureValue(FEAT_MS_COLLATION, false), kroStep.fChecked ? 1 : 0);
  }
  EXPECT_NE(rCopies.Flags & 0x08, 0u);
  EXPECT_EQ(m_pUi->vCalls[0].pItem, &rCopies);
  EXPECT_EQ(m_pUi->vCalls[0].pci, m_oParam.poemuiobj);
  EXPECT_EQ(m_pUi->vCalls[0].dwPrevious, 0u);
  EXPECT_EQ(m_pUi->vCalls[0].dwMode, DWORD(OEMCUIP_DOCPROP));
}

TEST_F(MsDevmodeUsingOptitemsTest, SelectionsMapThroughTheValueTablesAndSharedItemsStayAlone) {
  // Pages per sheet and booklet share item 16: selection 6 is booklet.
  auto apoStrategy = Make(msdevmodetest::kPsColor, {OptItem(16, nullptr, 6)});
  const LONG klNup = apoStrategy->GetMsFeatureValue(FEAT_MS_INTERNAL_NUP, true);
  apoStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, klNup, true);
  EXPECT_EQ(m_vItems[0].Sel, 6);
  EXPECT_TRUE(m_pUi->vCalls.empty());
  // DEVMODE value 1 is 2-up, at selection 1.
  apoStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 1, false);
  EXPECT_EQ(m_vItems[0].Sel, 1);
  EXPECT_EQ(m_pUi->vCalls.size(), 1u);
  EXPECT_EQ(apoStrategy->GetMsFeatureValue(FEAT_MS_INTERNAL_NUP, true), 7241);

  // A value without a row, and a refused update after the item changed.
  EXPECT_NE(MessageOf([&] { apoStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 5001, true); })
                .find(u"= VAL_UNSPECIFIED.  VAL_UNSPECIFIED is not a valid value for this feature!"),
            std::u16string::npos);
  EXPECT_NE(MessageOf([&] { apoStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 77, false); })
                .find(u"Value=77 (Value is a Dm Value)"),
            std::u16string::npos);
  EXPECT_NE(MessageOf([&] { apoStrategy->GetFeatureValueFromOptitemSelValue_Helper(FEAT_MS_INTERNAL_NUP, 40, true); })
                .find(u"GetFeatureValueFromOptitemSelValue_Helper() failed for"),
            std::u16string::npos);
  m_pUi->hrAnswer = E_FAIL;
  EXPECT_NE(MessageOf([&] { apoStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 2, false); })
                .find(u"DrvUpdateUISetting() failed, make sure 2 is a valid .Sel value for Feature"),
            std::u16string::npos);
  EXPECT_EQ(m_vItems[0].Sel, 2);
  // A feature without an item lives in the public DEVMODE.
  apoStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, 15, false);
  EXPECT_EQ(m_dm.Get()->dmDefaultSource, 15);
  EXPECT_EQ(apoStrategy->GetMsFeatureValue(FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, false), 15);
}

TEST_F(MsDevmodeUsingOptitemsTest, ItemsAreFoundByNumberFirstAndResourceNamesWithoutLoading) {
  auto apoStrategy = Make(msdevmodetest::kPsColor,
                          {OptItem(0, OptResourceName(419)), OptItem(0, OptResourceName(454)), OptItem(DMPUB_ORIENTATION)});
  EXPECT_EQ(apoStrategy->FindOptitem(FEAT_MS_ADV_PRINTING_FEATURES), &m_vItems[0]);
  EXPECT_EQ(apoStrategy->FindOptitem(FEAT_MS_PS_OUTPUT_FORMAT), &m_vItems[1]);
  EXPECT_TRUE(apoStrategy->IsMsFeatureAvailable(FEAT_MS_PS_OUTPUT_FORMAT));
  EXPECT_FALSE(apoStrategy->IsMsFeatureAvailable(FEAT_MS_PS_MIRRORED_IMAGE));
  // A record with both a number and a name is found by the number only.
  MsFeatureRow* pRow = apoStrategy->Row(FEAT_MS_ORIENTATION);
  ASSERT_NE(pRow, nullptr);
  pRow->dwSheetItem = 419;
  EXPECT_EQ(apoStrategy->FindOptitem(FEAT_MS_ORIENTATION), &m_vItems[2]);
  pRow->dwDmPub = 9;
  EXPECT_NE(MessageOf([&] { apoStrategy->FindOptitem(FEAT_MS_ORIENTATION); })
                .find(u"No OPTITEM was found with DMPubID=9."),
            std::u16string::npos);
  // A promised item the driver does not show; a text name is compared exactly.
  EXPECT_NE(MessageOf([&] { apoStrategy->FindOptitem(FEAT_MS_PS_MIRRORED_IMAGE); })
                .find(u"No OPTITEM was found with name string ID=423."),
            std::u16string::npos);
  EXPECT_EQ(apoStrategy->FindOptitem(FEAT_MS_INTERNAL_PAPER_SIZE), nullptr);

  std::u16string strText = u"ODQ_GPD_EDGE_TO_EDGE";
  auto apoUni = Make(msdevmodetest::kPclXlColor, {OptItem(0, strText.data())});
  EXPECT_EQ(apoUni->FindOptitem(FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE), &m_vItems[0]);
  EXPECT_FALSE(apoUni->IsMsFeatureAvailable(FEAT_MS_UNI_TRUE_TYPE_DOWNLOAD_OPTION));
  const MsFeatureRow* kpEdge = apoUni->Row(FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE);
  ASSERT_NE(kpEdge, nullptr);
  EXPECT_EQ(std::u16string(apoUni->GetOptitemNameString(&m_vItems[0], *kpEdge).GetLpcwstr()), strText);
}

TEST_F(MsDevmodeUsingOptitemsTest, AUnidrvDriverGetsItsBinsAsTheDefaultSourceTable) {
  const HANDLE khPrinter = Printer(msdevmodetest::kPclXlColor);
  const std::u16string kstrName = u"Printer " + msdevmodetest::CapsText(msdevmodetest::kPclXlColor);
  const WORD kawBins[] = {15};
  const WCHAR kaszNames[24] = u"Tray 1";
  SpoolerSeamSetPrinterBins(kstrName.c_str(), kawBins, kaszNames, 1, 0);
  ASSERT_NE(khPrinter, nullptr);
  auto apoStrategy = Make(msdevmodetest::kPclXlColor, {OptItem(DMPUB_DEFSOURCE, nullptr, 0)});
  apoStrategy->CompleteConstruction();
  EXPECT_GE(recordedreports::CountReports(u"falling back to ::DeviceCapabilities()"), 1u);
  const MsFeatureRow* kpRow = apoStrategy->Row(FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE);
  ASSERT_NE(kpRow, nullptr);
  EXPECT_EQ(kpRow->dwDmPub, 4u);
  ASSERT_NE(kpRow->pValueTable, nullptr);
  EXPECT_EQ(MsDevmodeTables::CountValueRows(kpRow->pValueTable), 1u);
  EXPECT_EQ(kpRow->pValueTable[0].lDmValue, 15);
  EXPECT_EQ(kpRow->pValueTable[0].lPosition, 0);
  EXPECT_EQ(kpRow->pValueTable[1].pszDisplayName, nullptr);
  EXPECT_EQ(apoStrategy->GetMsFeatureValue(FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, false), 15);

  // A PostScript driver keeps its table.
  auto apoPs = Make(msdevmodetest::kPsColor, {});
  apoPs->CompleteConstruction();
  const MsFeatureRow* kpPsRow = apoPs->Row(FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE);
  ASSERT_NE(kpPsRow, nullptr);
  EXPECT_EQ(kpPsRow->dwDmPub, 0u);
}

TEST_F(MsDevmodeUsingOptitemsTest, TheCoreHelperIsAskedWhetherItReadsADevmode) {
  CoreDriverHelper* pHelper = new CoreDriverHelper(u"Printer");
  CoreDriverDevmode oPublicOnly{CoreDriverKind::PostScript, 0};
  oPublicOnly.SetDriverExtra(0);
  DEVMODEW oShort{};
  oShort.dmSize = 200;
  const struct {
    const char* pszName;
    IPrintCoreHelper* pHelper;
    const DEVMODEW* kpDm;
    HRESULT hrExpected;
    DWORD cCalls;
  } kaCases[] = {
      {"no helper", nullptr, m_dm.Get(), E_POINTER, 0},
      {"no DEVMODE", pHelper, nullptr, E_FAIL, 0},
      {"shorter than 220 bytes", pHelper, &oShort, E_FAIL, 0},
      {"exactly 220 bytes is still asked, and unreadable", pHelper, oPublicOnly.Get(), E_FAIL, 1},
      {"a DEVMODE with its private part", pHelper, m_dm.Get(), S_OK, 1},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    const DWORD kcBefore = pHelper->GetOptionCalls();
    EXPECT_EQ(MsDevmodeUsingIPrintCoreHelper::CanIPrintCoreHelperReadDevmode(kroCase.pHelper, kroCase.kpDm),
              kroCase.hrExpected);
    EXPECT_EQ(pHelper->GetOptionCalls() - kcBefore, kroCase.cCalls);
  }
  EXPECT_EQ(oPublicOnly.Get()->dmSize + oPublicOnly.Get()->dmDriverExtra, 220);
  pHelper->Release();
}

}  // namespace
