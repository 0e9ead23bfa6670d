// The DEVMODE a device context gets from the UI plug-in at CREATEDCPRE and
// RESETDCPRE: the plug-in's own copied whole, a foreign one merged by the
// spooler, an information context marked, sizes refused, and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "PersistentAttributes.h"
#include "CoreDriverDocumentEvents.h"
#include "ExceptionClasses.h"
#include "MessageText.h"
#include "OrdanPtProviderTestSupport.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "WorkflowObjectWithReusableDataModelLock.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"

namespace {

class OrdanUiDocumentEventDevmodeTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddInstalledFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
    m_poUi = new OrdanUI();
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
  }
  void TearDown() override {
    EXPECT_EQ(m_poUi->m_pDocEventDevmodeViaLocalAlloc, nullptr);
    EXPECT_EQ(m_poUi->Release(), 0u);
    WorkflowBindingTest::TearDown();
  }
  // The plug-in's own DEVMODE: a private part holding a settings item.
  static CoreDriverDevmode OwnDevmode() {
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    XDevmode oXDm;
    oXDm.Initialize(oDm.Get());
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_COLOR_MODE),
                            AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)));
    oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    oXDm.GenerateBinary(oXDm.GetPOemDm());
    return oDm;
  }
  static std::vector<BYTE> Bytes(const DEVMODEW* kpDm) {
    const auto* kpb = reinterpret_cast<const BYTE*>(kpDm);
    return std::vector<BYTE>(kpb, kpb + XDevmode::GetDevmodeSize(kpDm));
  }
  CoreDriverDocumentEvents Driver() {
    return CoreDriverDocumentEvents(m_poUi, m_hPrinter, u"Driver of Printer A", u"Printer A");
  }
  // The conversion itself, under the lock as the dispatcher holds it; the
  // bytes of the block it made (which it then frees).
  bool Convert(bool fIC, DEVMODEW* pDm, std::vector<BYTE>& rvBlock) {
    WorkflowObjectWithReusableDataModelLock oLock(m_poUi->m_oWorkflowWrapper);
    const bool kfDone =
        m_poUi->AllocateNewDevmodeConvertAndMergeForDocEvent(m_poUi->m_oWorkflowWrapper, m_hPrinter, fIC, pDm);
    rvBlock.clear();
    if (DEVMODEW* pBlock = m_poUi->m_pDocEventDevmodeViaLocalAlloc) {
      rvBlock = Bytes(pBlock);
      m_poUi->m_oWorkflowWrapper.ReleaseReusableObjects();
      LocalFree(pBlock);
      m_poUi->m_pDocEventDevmodeViaLocalAlloc = nullptr;
    }
    return kfDone;
  }

  HANDLE m_hPrinter = nullptr;
  OrdanUI* m_poUi = nullptr;
};

TEST_F(OrdanUiDocumentEventDevmodeTest, ThePluginsOwnDevmodeIsCopiedByteForByte) {
  // A DEVMODE this driver wrote and validated before (its paper fields
  // filled in by the first pass) comes back as it went in.
  CoreDriverDevmode oApp = OwnDevmode();
  std::vector<BYTE> vFirst;
  ASSERT_TRUE(Convert(false, oApp.Get(), vFirst));
  ASSERT_EQ(vFirst.size(), oApp.Size()) << "the copy has the input's full size";
  std::vector<BYTE> vBlock;
  ASSERT_TRUE(Convert(false, reinterpret_cast<DEVMODEW*>(vFirst.data()), vBlock));
  EXPECT_TRUE(vBlock == vFirst);
}

TEST_F(OrdanUiDocumentEventDevmodeTest, AForeignDevmodeIsTheSpoolersMergeWithTheDriversPrivateSize) {
  const LONG klSize = DocumentPropertiesW(nullptr, m_hPrinter, nullptr, nullptr, nullptr, 0);
  ASSERT_GE(klSize, 220);
  struct Case {
    WORD wSize;
    WORD wDriverExtra;
  };
  // A bare public part, one with a foreign private part, and public parts
  // shorter and longer than the platform's.
  for (const Case& krCase : {Case{220, 0}, Case{220, 40}, Case{156, 0}, Case{300, 16}}) {
    SCOPED_TRACE(krCase.wSize);
    std::vector<BYTE> vApp(size_t(krCase.wSize) + krCase.wDriverExtra + 220, 0xEE);
    auto* pApp = reinterpret_cast<DEVMODEW*>(vApp.data());
    std::memset(pApp, 0, 220);
    pApp->dmSize = krCase.wSize;
    pApp->dmDriverExtra = krCase.wDriverExtra;
    pApp->dmFields = DM_COPIES;
    pApp->dmCopies = 3;
    std::vector<BYTE> vBlock;
    Convert(false, pApp, vBlock);
    ASSERT_EQ(vBlock.size(), size_t(klSize)) << "the block describes itself";
    const auto* kpBlock = reinterpret_cast<const DEVMODEW*>(vBlock.data());
    EXPECT_EQ(kpBlock->dmSize, 220);
    EXPECT_EQ(kpBlock->dmDriverExtra, WORD(klSize - 220));
    EXPECT_EQ(kpBlock->dmCopies, 3) << "the application's public fields are merged";
  }
}

TEST_F(OrdanUiDocumentEventDevmodeTest, TheDeviceContextEventsMarkAnInformationContextAndFreeTheirDevmode) {
  CoreDriverDocumentEvents oDriver = Driver();
  HDC hdc = reinterpret_cast<HDC>(0x2000);
  for (bool fIC : {true, false}) {
    SCOPED_TRACE(fIC);
    CoreDriverDevmode oApp = OwnDevmode();
    const CoreDriverDocumentEvents::ContextAnswer koAnswer = oDriver.CreateDc(hdc, oApp.Get(), fIC);
    EXPECT_EQ(koAnswer.hrPre, S_OK);
    EXPECT_EQ(koAnswer.iPreResult, DOCUMENTEVENT_SUCCESS);
    ASSERT_TRUE(koAnswer.fDevmodeHandedOut);
    const auto* kpDm = reinterpret_cast<const DEVMODEW*>(koAnswer.vDevmode.data());
    EXPECT_EQ(kpDm->dmDisplayFrequency, fIC ? 4321u : 0u);
    EXPECT_EQ(koAnswer.hrPost, S_OK);
    EXPECT_EQ(koAnswer.iPostResult, DOCUMENTEVENT_SUCCESS);
    XDevmode oXDm;
    std::vector<BYTE> vCopy = koAnswer.vDevmode;
    oXDm.Initialize(reinterpret_cast<DEVMODEW*>(vCopy.data()));
    LONG lSource = 0;
    EXPECT_TRUE(oXDm.GetLongItem(11, lSource));
    EXPECT_EQ(lSource, LONG(SHORT(kpDm->dmDefaultSource)));
  }
  CoreDriverDevmode oReset = OwnDevmode();
  const CoreDriverDocumentEvents::ContextAnswer koReset = oDriver.ResetDc(hdc, oReset.Get());
  EXPECT_EQ(koReset.iPreResult, DOCUMENTEVENT_SUCCESS);
  EXPECT_TRUE(koReset.fDevmodeHandedOut);
  EXPECT_EQ(koReset.iPostResult, DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(oDriver.SimpleEvent(hdc, DOCUMENTEVENT_DELETEDC), DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(oDriver.RaisedEvents(), (std::vector<INT>{1, 14, 2, 1, 2, 3, 4, 10}));
}

TEST_F(OrdanUiDocumentEventDevmodeTest, UndersizedOrMissingInputsAreReportedAndAnsweredOne) {
  CoreDriverDocumentEvents oDriver = Driver();
  DEVMODEW oSmall{};
  oSmall.dmSize = 100;
  DEVMODEW* pSmall = &oSmall;
  DEVMODEW* pNull = nullptr;
  struct Case {
    INT iCode;
    void* pvIn;
  };
  for (const Case& krCase : {Case{1, nullptr}, Case{2, nullptr}, Case{2, &pNull}, Case{2, &pSmall},
                             Case{3, nullptr}, Case{3, &pSmall}, Case{4, nullptr}, Case{4, &pSmall}}) {
    SCOPED_TRACE(krCase.iCode);
    DEVMODEW* pOut = reinterpret_cast<DEVMODEW*>(0x1);
    INT iResult = 77;
    EXPECT_EQ(oDriver.DrvDocumentEvent(nullptr, krCase.iCode, 0, krCase.pvIn, sizeof(pOut), &pOut, iResult), S_OK);
    EXPECT_EQ(iResult, DOCUMENTEVENT_SUCCESS);
    if (krCase.iCode == 1 || krCase.iCode == 3) {
      EXPECT_EQ(pOut, nullptr);
    }
  }
  EXPECT_EQ(recordedreports::CountReports(u"size is invalid"), 4u);
}

TEST_F(OrdanUiDocumentEventDevmodeTest, AnInformationContextLaysTheApplicationsPublicPartOverTheUsersDefault) {
  CoreDriverDevmode oDefault = OwnDevmode();
  PRINTER_INFO_9W oInfo{};
  oInfo.pDevMode = oDefault.Get();
  ASSERT_TRUE(SetPrinterW(m_hPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo), 0));
  const std::vector<BYTE> kvDefault = Bytes(oDefault.Get());
  // A public part of the platform's size and an older, shorter one: the
  // block keeps the default's sizes and private part either way.
  for (WORD wSize : {WORD(220), WORD(156)}) {
    SCOPED_TRACE(wSize);
    std::vector<BYTE> vApp(220, 0);
    auto* pApp = reinterpret_cast<DEVMODEW*>(vApp.data());
    pApp->dmSize = wSize;
    pApp->dmFields = DM_COPIES;
    pApp->dmCopies = 4;
    std::vector<BYTE> vBlock;
    ASSERT_TRUE(Convert(true, pApp, vBlock));
    ASSERT_EQ(vBlock.size(), kvDefault.size());
    const auto* kpBlock = reinterpret_cast<const DEVMODEW*>(vBlock.data());
    EXPECT_EQ(kpBlock->dmSize, 220);
    EXPECT_EQ(kpBlock->dmDriverExtra, oDefault.Get()->dmDriverExtra);
    EXPECT_EQ(kpBlock->dmCopies, 4);
    EXPECT_TRUE(std::equal(vBlock.begin() + 220, vBlock.end(), kvDefault.begin() + 220)) << "the default's private part";
  }
}

TEST_F(OrdanUiDocumentEventDevmodeTest, WithoutAnApplicationDevmodeTheSpoolersDefaultIsTaken) {
  const LONG klSize = DocumentPropertiesW(nullptr, m_hPrinter, nullptr, nullptr, nullptr, 0);
  std::vector<BYTE> vDefault(size_t(klSize), 0);
  ASSERT_EQ(DocumentPropertiesW(nullptr, m_hPrinter, nullptr, reinterpret_cast<DEVMODEW*>(vDefault.data()), nullptr,
                                DM_OUT_BUFFER),
            1);
  std::vector<BYTE> vBlock;
  Convert(false, nullptr, vBlock);
  ASSERT_EQ(vBlock.size(), vDefault.size());
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(vBlock.data())->dmDriverExtra,
            reinterpret_cast<const DEVMODEW*>(vDefault.data())->dmDriverExtra);
}

LONG AnswerSize219(void*, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD dwMode) { return dwMode == 0 ? 219 : 1; }

TEST_F(OrdanUiDocumentEventDevmodeTest, ASpoolerSizeUnderThePublicPartThrowsInvalidArgument) {
  SpoolerSeamSetDriverDocumentPropertiesAnswer(u"Printer A", &AnswerSize219, nullptr);
  WorkflowObjectWithReusableDataModelLock oLock(m_poUi->m_oWorkflowWrapper);
  EXPECT_THROW(m_poUi->AllocateNewDevmodeConvertAndMergeForDocEvent(m_poUi->m_oWorkflowWrapper, m_hPrinter, false,
                                                                    nullptr),
               ExceptionInvalidArgument);
  EXPECT_EQ(m_poUi->m_pDocEventDevmodeViaLocalAlloc, nullptr) << "nothing was allocated";
  SpoolerSeamSetDriverDocumentPropertiesAnswer(u"Printer A", nullptr, nullptr);
}

}  // namespace
