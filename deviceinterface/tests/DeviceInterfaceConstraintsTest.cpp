// The rules the device interface adds in code: which sets a printer gets,
// decided by its print processor and its product code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BidiTestSupport.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DeviceInterface.h"
#include "DeviceInterfaceTestAccess.h"
#include "FeatureId.h"
#include "IConstraintsIntegratorMkII.h"
#include "Printer.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace {

class RecordingConstraintsIntegrator : public IConstraintsIntegratorMkII {
 public:
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) override {
    m_vDefinitions.push_back(kshpo);
  }
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>&) override {}
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>&) override {}
  std::vector<OdqSharedPtr<ConstraintMkIIDefinition>> m_vDefinitions;
};

class DeviceInterfaceConstraintsTest : public biditest::BidiTest {
 protected:
  void SetPrinterText(const char16_t* pszName, const std::u16string& krstr) {
    ASSERT_EQ(0u, SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", pszName, REG_SZ,
                                    reinterpret_cast<LPBYTE>(const_cast<char16_t*>(krstr.c_str())),
                                    DWORD((krstr.size() + 1) * 2)));
  }
  // The product's code is its family path.
  void MakeCodedProduct(const std::u16string& krstrCode) {
    MakeProduct(krstrCode, u"");
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test"), CXString((u"FAMPATH=" + krstrCode + u";PRINTERLANG=pscript;").c_str()));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
  }
  std::unique_ptr<DeviceInterface> Make() {
    CXString csName(u"Bidi Printer"), csPort;
    return std::make_unique<DeviceInterface>(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2,
                                             m_apoProduct.get(), nullptr, CXString(), CXString(), false);
  }
};

TEST_F(DeviceInterfaceConstraintsTest, TheMakersPrintProcessorInUseLeavesOnlyTheFirstSixRules) {
  const struct {
    const char* pszName;
    const char16_t* pszPrintProc;  // "xPrintProc"; null: not set
    bool fUsed;
    size_t cRules;
  } kaCases[] = {
      {"yes, used", u"Yes", true, 6},
      {"yes in other letter case inside the text", u"xxYESxx", true, 6},
      {"no", u"No", true, 11},
      {"not set", nullptr, true, 11},
      {"yes, not used", u"Yes", false, 11},
  };
  // The maker's print processor is installed on this machine.
  ASSERT_TRUE(AddPrintProcessorW(nullptr, nullptr, const_cast<LPWSTR>(u"ordanpp.dll"),
                                 const_cast<LPWSTR>(u"OrdanV5Print")));
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    MakeProduct(u"TST", u"PRINTERLANG=pscript;");
    if (c.pszPrintProc != nullptr) SetPrinterText(u"xPrintProc", c.pszPrintProc);
    else DeletePrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xPrintProc");
    Printer().SetPrintProcessorName(m_hPrinter, c.fUsed ? u"OrdanV5Print" : u"winprint");
    auto apo = Make();
    RecordingConstraintsIntegrator oRecorder;
    DeviceInterfaceTestAccess::AddCommon(*apo, oRecorder);
    EXPECT_EQ(c.cRules, oRecorder.m_vDefinitions.size());
  }
}

TEST_F(DeviceInterfaceConstraintsTest, ThePrintProcessorNotInstalledKeepsAllElevenRules) {
  MakeProduct(u"TST", u"PRINTERLANG=pscript;");
  SetPrinterText(u"xPrintProc", u"Yes");
  Printer().SetPrintProcessorName(m_hPrinter, u"OrdanV5Print");
  auto apo = Make();
  RecordingConstraintsIntegrator oRecorder;
  DeviceInterfaceTestAccess::AddCommon(*apo, oRecorder);
  EXPECT_EQ(11u, oRecorder.m_vDefinitions.size());
  // Rules 2 and 3 differ in their targets, not their triggers.
  EXPECT_FALSE(oRecorder.m_vDefinitions[1]->Equals(*oRecorder.m_vDefinitions[2]));
  EXPECT_EQ(DataModelIds::DBE_DISABLE_CONTROLS_AND_HIDE,
            oRecorder.m_vDefinitions[0]->GetConstraintOptions()->GetDisableBehaviorEnum());
}

TEST_F(DeviceInterfaceConstraintsTest, OnlyTheUniversalDriverGetsItsFourRules) {
  const struct {
    const char16_t* pszCode;
    size_t cRules;
  } kaCases[] = {{u"U5D0", 4}, {u"u5d0", 0}, {u"TST", 0}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(CXString(c.pszCode).GetAsMultiByte(0).data()));
    MakeCodedProduct(c.pszCode);
    auto apo = Make();
    RecordingConstraintsIntegrator oRecorder;
    DeviceInterfaceTestAccess::AddUniversal(*apo, oRecorder);
    EXPECT_EQ(c.cRules, oRecorder.m_vDefinitions.size());
  }
  // The model families are values of kvnd-printer-model-id from then on.
  ValueId o;
  EXPECT_TRUE(ValueId::FindValueId(FeatureId(CXString(u"kvnd-printer-model-id")), CXString(u"kvnd-hyl-family_e"), o));
}

TEST_F(DeviceInterfaceConstraintsTest, TheFamilySetsActForTheUniversalDriverOnly) {
  const struct {
    const char16_t* pszCode;
    size_t cPellor, cGlinter;
  } kaCases[] = {{u"U5D0", 2, 3}, {u"TST", 0, 0}};
  const FeatureId koSavedSettings(CXString(u"kvnd-saved-settings"));
  const CXString kcsSavedName = TextResourceLoader::LoadStringW(4022);
  ASSERT_FALSE(kcsSavedName.IsEmpty());
  ValueId oFirst;
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(CXString(c.pszCode).GetAsMultiByte(0).data()));
    MakeCodedProduct(c.pszCode);
    auto apo = Make();
    RecordingConstraintsIntegrator oPellor, oGlinter;
    DeviceInterfaceTestAccess::AddPellor(*apo, oPellor);
    EXPECT_EQ(c.cPellor, oPellor.m_vDefinitions.size());
    DeviceInterfaceTestAccess::AddGlinter(*apo, oGlinter);
    ASSERT_EQ(c.cGlinter, oGlinter.m_vDefinitions.size());
    if (c.cGlinter == 3) {
      EXPECT_EQ(2901u, oGlinter.m_vDefinitions[2]->GetConstraintOptions()->GetInfoBtnMsgId());
      EXPECT_EQ(0u, oGlinter.m_vDefinitions[0]->GetConstraintOptions()->GetInfoBtnMsgId());
    }
    // The saved-settings value of text 4022 exists after either call, made once.
    ValueId oNow;
    ASSERT_TRUE(ValueId::FindValueId(koSavedSettings, kcsSavedName, oNow));
    if (&c == &kaCases[0]) oFirst = oNow;
    EXPECT_EQ(oFirst.GetValueEnum(), oNow.GetValueEnum());
  }
}

}  // namespace
