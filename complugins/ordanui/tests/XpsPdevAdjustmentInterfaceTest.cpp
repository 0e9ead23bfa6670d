// The XPS converter's imageable-area adjustment of the UI plug-in: the
// standard margins shrink the area by the model's PostScript margins; the
// other requests are the converter's.
#include <gtest/gtest.h>

#include <memory>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "Forms.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "PersistentAttributes.h"
#include "Printer.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"
#include "XpsPdevAdjustmentInterface.h"

namespace {

// The object is reference counted, so the smart pointer gives up its reference with Release
// instead of deleting the object directly.
struct XpsAdjustmentRelease {
  void operator()(XpsPdevAdjustmentInterface* p) const { p->Release(); }
};

class XpsPdevAdjustmentInterfaceTest : public workflowtest::WorkflowBindingTest {
 protected:
  // A Letter job, its private part holding the margins option (none: no
  // option at all).
  void MakeJob(LONG lMarginsOption) {
    m_apoDm = std::make_unique<CoreDriverDevmode>(CoreDriverKind::PostScript, 724, 5956);
    XDevmode::ClearOemDevmode(reinterpret_cast<OEMDEV*>(m_apoDm->CorePart() + 724));
    m_apoDm->Get()->dmPaperSize = 1;
    // Zero leaves the cleared part as it is. The job then carries no margins option at all, which
    // differs from one that holds a value.
    if (lMarginsOption == 0) return;
    XDevmode oX;
    oX.Initialize(m_apoDm->Get());
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS), AttributeBytesOptionValue(AttributeBytesValueId(lMarginsOption)));
    oX.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
  }
  // The device's custom-size margins, in hundredths of a point.
  static void SaveCustomSizeMargins(HANDLE hPrinter, LONG lEach) {
    AttributeBytesIndexedList oList;
    // All four margins get the same value, so the expected results do not depend on which feature
    // id belongs to which side.
    for (LONG lFeature : {422, 423, 424, 425})
      oList.SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesIntegerValue(lEach));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oList);
    Printer oPrinter(hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }

  // The object releases its workflow before the binding's teardown unloads
  // the workflow module.
  void TearDown() override {
    m_apoAdjustment.reset();
    WorkflowBindingTest::TearDown();
  }

  std::unique_ptr<CoreDriverDevmode> m_apoDm;
  std::unique_ptr<XpsPdevAdjustmentInterface, XpsAdjustmentRelease> m_apoAdjustment{new XpsPdevAdjustmentInterface()};
};

TEST_F(XpsPdevAdjustmentInterfaceTest, StandardMarginsShrinkTheAreaAndOtherMarginsKeepIt) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  ASSERT_NE(khPrinter, nullptr);
  SaveCustomSizeMargins(khPrinter, 1200);  // 12 points: 4233 thousandths of a millimetre
  // 12 points are 12/72 inch, or 4.233 mm, so left and top become 4233, right 215900 - 4233 =
  // 211667 and bottom 279400 - 4233 = 275167. A job without the option is treated like one with
  // standard margins; 8011 keeps the full sheet.
  const struct {
    const char* pszName;
    LONG lMarginsOption;
    RECTL rcExpected;
  } kaCases[] = {
      {"standard margins", 8010, {4233, 4233, 211667, 275167}},
      {"no margins option", 0, {4233, 4233, 211667, 275167}},
      {"no margins", 8011, {0, 0, 215900, 279400}},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    MakeJob(kroCase.lMarginsOption);
    // The rectangle is both input and output, in thousandths of a millimetre, and starts as a full
    // Letter sheet of 215.9 by 279.4 mm. It is set up again for each row because the call shrinks
    // it in place.
    RECTL rc{0, 0, 215900, 279400};
    EXPECT_EQ(m_apoAdjustment->AdjustImageableArea(khPrinter, 0, m_apoDm->Get(), 0, nullptr, &rc), S_OK);
    EXPECT_EQ(rc.left, kroCase.rcExpected.left);
    EXPECT_EQ(rc.top, kroCase.rcExpected.top);
    EXPECT_EQ(rc.right, kroCase.rcExpected.right);
    EXPECT_EQ(rc.bottom, kroCase.rcExpected.bottom);
  }
  RECTL rc{0, 0, 215900, 279400};
  // Without a DEVMODE the call fails, reports once and leaves the caller's rectangle as it was.
  EXPECT_EQ(m_apoAdjustment->AdjustImageableArea(khPrinter, 0, nullptr, 0, nullptr, &rc), E_FAIL);
  EXPECT_EQ(rc.right, 215900);
  EXPECT_EQ(recordedreports::CountReports(u"XpsPdevAdjustmentInterface::AdjustImageableArea returning E_FAIL!"), 1u);
}

TEST_F(XpsPdevAdjustmentInterfaceTest, ThePrivateImageableAreaQueryAnswersThePapersMargins) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  ASSERT_NE(khPrinter, nullptr);
  SaveCustomSizeMargins(khPrinter, 1200);
  MakeJob(0);
  // DEVMODE sizes are in tenths of a millimetre, so 2159 by 2794 is the same Letter sheet as in
  // the adjustment test.
  m_apoDm->Get()->dmPaperWidth = 2159;
  m_apoDm->Get()->dmPaperLength = 2794;
  auto* poUi = new OrdanUI();
  GetOrdanUiTracker().StartTrackingThisObject(poUi);
  const struct {
    const char* pszName;
    DEVMODEW* pDm;
    // The query answers the four margin widths, not the edges of an area: the right value is 4233
    // here, where the adjustment gives 211667. With no job it still succeeds and writes four
    // zeros.
    LONG alExpected[4];
  } kaCases[] = {
      {"a Letter job", m_apoDm->Get(), {4233, 4233, 4233, 4233}},
      {"no job", nullptr, {0, 0, 0, 0}},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    // The sevens show which elements were written. The fifth must stay 7, since the answer is four
    // LONGs, the 16 bytes given in dwResult.
    LONG alArea[5] = {7, 7, 7, 7, 7};
    DWORD dwResult = 0;
    EXPECT_EQ(poUi->DeviceCapabilities(nullptr, khPrinter, nullptr, 0xFFEE, alArea, kroCase.pDm, nullptr, 0,
                                       &dwResult),
              S_OK);
    EXPECT_EQ(dwResult, 16u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(alArea[i], kroCase.alExpected[i]) << i;
    EXPECT_EQ(alArea[4], 7) << "nothing past the rectangle";
  }
  // A result of zero shows that this was the last reference and that the query left none behind.
  EXPECT_EQ(poUi->Release(), 0u);
}

TEST_F(XpsPdevAdjustmentInterfaceTest, OnlyTheAdjustmentInterfaceIsAnsweredAndTheRestIsNotImplemented) {
  // The pointer starts out non-null, so the null found after the refused request must have been
  // written by QueryInterface.
  void* pv = &pv;
  EXPECT_EQ(m_apoAdjustment->QueryInterface(IID_IPrintOemUI, &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
  ASSERT_EQ(m_apoAdjustment->QueryInterface(IID_IPrintOemUIMXDC, &pv), S_OK);
  // The expected address is cast to the interface first, because a base class pointer may differ
  // from the address of the object itself.
  EXPECT_EQ(pv, static_cast<IPrintOemUIMXDC*>(m_apoAdjustment.get()));
  // The successful query added a reference to the one the fixture holds. This call gives it back,
  // and the 1 that remains is released by the smart pointer.
  EXPECT_EQ(m_apoAdjustment->Release(), 1u);
  // Both values are set beforehand to show that the unimplemented requests leave their in/out
  // arguments untouched.
  INT iCompression = 7;
  LONG lDpi = 600;
  EXPECT_EQ(m_apoAdjustment->AdjustImageCompression(nullptr, 0, nullptr, 0, nullptr, &iCompression), E_NOTIMPL);
  EXPECT_EQ(m_apoAdjustment->AdjustDPI(nullptr, 0, nullptr, 0, nullptr, &lDpi), E_NOTIMPL);
  EXPECT_EQ(iCompression, 7);
  EXPECT_EQ(lDpi, 600);
}

}  // namespace
