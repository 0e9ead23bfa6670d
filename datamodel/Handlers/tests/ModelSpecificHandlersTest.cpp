// The model-specific handlers: the LAN fax passcode asked of the device once
// for two products, the toner saver's rendering options on PCL 5, and the
// user-defined media name wherever a user-defined media is accepted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "ConfiguredProductCodes.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "HandlerFeatureNumbers.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TonerSaverHandler.h"
#include "UserDefinableFeaturesChangedHandler.h"
#include "XSkelby.h"
#include "ZevOzePasscodeHandler.h"

namespace {

namespace DM = DataModelIds;
namespace MV = MediaHandlerVocabulary;
namespace HFN = HandlerFeatureNumbers;
using capabilitiestests::CapabilitiesTestModel;

const CXString kcsTransientProducts(u"Transient");

// Product data of a transient model whose product data items are the map data.
std::unique_ptr<ProductData> TransientModel(const char16_t* pszMapData) {
  ProductData::m_oProductMappings[kcsTransientProducts].clear();
  ProductData::m_oProductMappings[kcsTransientProducts].emplace_back(CXString(u"Ordan Model Test"),
                                                                      CXString(pszMapData));
  auto apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Model Test"),
                                                  ProductData::MT_MODEL_NAME_ONLY, CXString());
  EXPECT_TRUE(apoProduct->IsValidated());
  return apoProduct;
}

class ModelSpecificHandlersTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-model-specific", u"model-user", true));
    ResetProductData();
    plat::ClearSimulatedDeviceServicesForTesting();
  }
  void TearDown() override {
    plat::ClearSimulatedDeviceServicesForTesting();
    ResetProductData();
    m_oRoot.Leave();
  }
  static void ResetProductData() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  // A printer of the product on a standard TCP/IP port at the address.
  static HANDLE AddProductPrinter(const char16_t* pszName, const char16_t* pszProductCode,
                                  const std::u16string& krAddress) {
    const std::u16string strPort = u"IP_" + krAddress;
    HKEY hKey = nullptr;
    const std::u16string strKey =
        u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\" + strPort;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, strKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr),
              0);
    RegSetValueExW(hKey, u"IPAddress", 0, REG_SZ, reinterpret_cast<const BYTE*>(krAddress.c_str()),
                   static_cast<DWORD>((krAddress.size() + 1) * 2));
    RegCloseKey(hKey);
    const HANDLE hPrinter = ordantest::AddTestPrinter(pszName, strPort.c_str());
    std::u16string strCode(pszProductCode);
    SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ, reinterpret_cast<BYTE*>(strCode.data()),
                      static_cast<DWORD>((strCode.size() + 1) * 2));
    return hPrinter;
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

// The passcode choice of the defaults after the model names it there (the
// product data gives "kvnd-ui-fax-passcode-disable" to begin with).
class PasscodeRig {
 public:
  explicit PasscodeRig(ProductData& roProduct) : m_oHandler(&roProduct) {
    m_oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(), FeatureIdList(HFN::kInstallableFaxPasscode), true);
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
  }
  DM::tagValueEnum NameInDefaults() {
    Passcode().SetValue(ValueId(HFN::kFaxPasscodeDisable), true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
    return Passcode().GetValue().GetValueEnum();
  }
  OptionFeatureRef Passcode() {
    return m_oIntegrator.GetDefaultSettings().GetOptionFeature(FeatureId(HFN::kInstallableFaxPasscode));
  }

  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  ZevOzePasscodeHandler m_oHandler;
};

TEST_F(ModelSpecificHandlersTest, TheTwoProductsAskTheirDeviceOnceWhetherLanFaxNeedsAPasscode) {
  const CXString kcsLanFaxCode = ConfiguredProductCodes::GetCodes(ConfiguredProductCodes::LAN_FAX_PASSCODE).Left(4);
  const plat::SimulatedDeviceService koPasscode{true, true};
  const plat::SimulatedDeviceService koNoPasscode{true, false};
  const plat::SimulatedDeviceService koNotReady{false, true};
  plat::SetSimulatedDeviceServiceForTesting(u"10.0.0.5", &koPasscode);
  plat::SetSimulatedDeviceServiceForTesting(u"10.0.0.6", &koNoPasscode);
  plat::SetSimulatedDeviceServiceForTesting(u"10.0.0.7", &koNotReady);
  const struct Case {
    const char16_t* pszPrinter;
    const char16_t* pszAddress;
    DM::tagValueEnum eExpected;
  } kaCases[] = {
      {u"Fax A", u"10.0.0.5", HFN::kFaxPasscodeEnable},
      {u"Fax B", u"10.0.0.6", HFN::kFaxPasscodeDisable},
      {u"Fax C", u"10.0.0.7", HFN::kFaxPasscodeDisable},
      {u"Fax D", u"10.0.0.8", HFN::kFaxPasscodeDisable},  // nobody answers there
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszPrinter));
    const HANDLE hPrinter = AddProductPrinter(c.pszPrinter, kcsLanFaxCode.GetLpcwstr(), c.pszAddress);
    ASSERT_NE(hPrinter, nullptr);
    ProductData oProduct(hPrinter, kcsLanFaxCode, ProductData::MT_PRODUCT_FAMILY, CXString());
    ASSERT_EQ(recordedreports::Str(oProduct.GetPrinterProductUniqueId()), recordedreports::Str(kcsLanFaxCode));
    PasscodeRig oRig(oProduct);
    const size_t cAsked = plat::GetDeviceServiceQuestionsForTesting();
    EXPECT_EQ(oRig.NameInDefaults(), c.eExpected);
    EXPECT_GT(plat::GetDeviceServiceQuestionsForTesting(), cAsked);
    // Once only: a later change stays and the device is not asked again.
    const size_t cAskedOnce = plat::GetDeviceServiceQuestionsForTesting();
    EXPECT_EQ(oRig.NameInDefaults(), HFN::kFaxPasscodeDisable);
    oRig.Passcode().SetValue(ValueId(HFN::kFaxPasscodeEnable), true, false);
    oRig.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(oRig.Passcode().GetValue().GetValueEnum(), HFN::kFaxPasscodeEnable);
    EXPECT_EQ(plat::GetDeviceServiceQuestionsForTesting(), cAskedOnce);
    ClosePrinter(hPrinter);
  }
}

TEST_F(ModelSpecificHandlersTest, AnotherProductNeverAsksTheDevice) {
  const plat::SimulatedDeviceService koPasscode{true, true};
  plat::SetSimulatedDeviceServiceForTesting(u"10.0.0.5", &koPasscode);
  const HANDLE hPrinter = AddProductPrinter(u"Other Fax", u"S5K0", u"10.0.0.5");
  ProductData oProduct(hPrinter, CXString(u"S5K0"), ProductData::MT_PRODUCT_FAMILY, CXString());
  PasscodeRig oRig(oProduct);
  EXPECT_EQ(oRig.NameInDefaults(), HFN::kFaxPasscodeDisable);
  EXPECT_EQ(plat::GetDeviceServiceQuestionsForTesting(), 0u);
  ClosePrinter(hPrinter);
}

// The toner saver's rendering options, on a model whose current settings
// hold the driver's PDL.
class TonerRig {
 public:
  TonerRig(ProductData* pProduct, DM::tagValueEnum ePdl) : m_oHandler(pProduct) {
    m_oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(),
        FeatureIdList({HFN::kTonerSaver, MV::kDriverPdl, HFN::kUniGraphicsMode, HFN::kUniTrueTypeDlOption,
                       HFN::kUniPrintOpt}),
        true);
    Set(MV::kDriverPdl, ePdl);
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  void Set(DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(SettingIdentifier(eFeature)).SetValue(ValueId(eValue), true, false);
  }
  // graphics mode, TrueType download, print optimisation
  std::vector<int32_t> Rendering() {
    std::vector<int32_t> v;
    for (DM::tagFeatureEnum e : {HFN::kUniGraphicsMode, HFN::kUniTrueTypeDlOption, HFN::kUniPrintOpt})
      v.push_back(m_oModel.GetOptionFeature(SettingIdentifier(e)).GetValue().GetValueEnum());
    return v;
  }

  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  TonerSaverHandler m_oHandler;
};

TEST_F(ModelSpecificHandlersTest, TheTonerSaverSwitchesTheRenderingOptionsOnPcl5WithCustomHalftoning) {
  const std::vector<int32_t> kvStandard = {HFN::kUniGraphicsRaster, HFN::kUniTrueTypeNone, HFN::kUniPrintOptOff};
  const std::vector<int32_t> kvOther = {HFN::kUniGraphicsVector, HFN::kUniTrueTypeDownload, HFN::kUniPrintOptOn};
  const std::vector<int32_t> kvUntouched = {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED};
  const DM::tagValueEnum keTonerSaverNone = DataModelIds::VAL_NONE_7061;
  const struct Case {
    const char* pszName;
    const char16_t* pszMapData;
    DM::tagValueEnum ePdl;
    std::vector<int32_t> vAfterStandard, vAfterNone;
  } kaCases[] = {
      {"PCL 5 with halftoning", u"PRINTERLANG=PCL5;CUSTOMHALFTONING=Yes;", HFN::kPdlPcl5, kvStandard, kvOther},
      {"PostScript driver", u"PRINTERLANG=PCL5;CUSTOMHALFTONING=Yes;", DataModelIds::VAL_PDL_PS, kvUntouched, kvUntouched},
      {"no custom halftoning", u"PRINTERLANG=PCL5;CUSTOMHALFTONING=No;", HFN::kPdlPcl5, kvUntouched, kvUntouched},
      {"no product data", nullptr, HFN::kPdlPcl5, kvUntouched, kvUntouched},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    std::unique_ptr<ProductData> apoProduct = c.pszMapData != nullptr ? TransientModel(c.pszMapData) : nullptr;
    TonerRig oRig(apoProduct.get(), c.ePdl);
    oRig.Set(HFN::kTonerSaver, HFN::kTonerSaverStandard);
    EXPECT_EQ(oRig.Rendering(), c.vAfterStandard);
    oRig.Set(HFN::kTonerSaver, keTonerSaverNone);
    EXPECT_EQ(oRig.Rendering(), c.vAfterNone);
  }
}

TEST_F(ModelSpecificHandlersTest, TheDriversPdlIsReadOnceAtTheFirstChange) {
  std::unique_ptr<ProductData> apoProduct = TransientModel(u"PRINTERLANG=PCL5;CUSTOMHALFTONING=Yes;");
  TonerRig oRig(apoProduct.get(), DataModelIds::VAL_PDL_PS);  // pdl-ps
  oRig.Set(HFN::kTonerSaver, HFN::kTonerSaverStandard);
  oRig.Set(MV::kDriverPdl, HFN::kPdlPcl5);
  oRig.Set(HFN::kTonerSaver, DataModelIds::VAL_NONE_7061);
  EXPECT_EQ(oRig.Rendering(), (std::vector<int32_t>{DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED}));
}

TEST_F(ModelSpecificHandlersTest, AUserDefinedMediaBringsAUserDefinedMediaName) {
  CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator(oModel);
  UserDefinableFeaturesChangedHandler oHandler;
  oHandler.RegisterForIntegrateSourceDataChanges(oModel);
  oHandler.IntegrateSourceData(oIntegrator);
  ICapabilitiesIntegrator& ro = oModel.m_oCapabilities;
  ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(),
                                          FeatureIdList({MV::kMedia, MV::kMediaCol, HFN::kCoverFront, HFN::kCoverBack}),
                                          true);
  ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(HFN::kCoverFront),
                                          FeatureIdList({MV::kMedia, MV::kMediaCol, MV::kEffectiveCol}), true);
  ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(HFN::kCoverBack), FeatureIdList({MV::kMediaCol}), true);
  const struct Case {
    SettingIdentifier oContext;
    DM::tagFeatureEnum eUserDefined;
    bool fNameUserDefined;
  } kaCases[] = {
      {SettingIdentifier(), MV::kMedia, true},
      {SettingIdentifier(HFN::kCoverFront), MV::kMedia, true},
      {SettingIdentifier(HFN::kCoverBack), MV::kMediaType, false},
      {SettingIdentifier(MV::kMediaCol), MV::kMedia, false},
      {SettingIdentifier(HFN::kCoverFront, MV::kEffectiveCol), MV::kMedia, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(c.oContext));
    ro.AddFeatureSupportingUserDefinedValuesCapability(c.oContext, FeatureId(c.eUserDefined), true);
    oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(ro.AreUserDefinedValuesSupportedInContext(c.oContext, FeatureId(MV::kMediaOrMediaKeyName), true),
              c.fNameUserDefined);
  }
}

}  // namespace
