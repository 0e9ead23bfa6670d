// The model-specific handlers: the LAN fax passcode asked of the device once
// for two products, the toner saver's rendering options on PCL 5, and the
// user-defined media name wherever a user-defined media is accepted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "ConfiguredProductCodes.h"
#include "DataModelVocabulary.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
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
using capabilitiestests::CapabilitiesTestModel;

// Key under which the test's single product entry is kept in the static mapping table.
const CXString kcsTransientProducts(u"Transient");

// Product data of a transient model whose product data items are the map data.
std::unique_ptr<ProductData> TransientModel(const char16_t* pszMapData) {
  // The table is static, so entries of an earlier call would still be there. Clearing first leaves
  // exactly one entry, whose second string is the map data the product will read.
  ProductData::m_oProductMappings[kcsTransientProducts].clear();
  ProductData::m_oProductMappings[kcsTransientProducts].emplace_back(CXString(u"Ordan Model Test"),
                                                                      CXString(pszMapData));
  // There is no printer behind this product, hence the null handle and the lookup by model name.
  // The entry is filed as "Ordan Model Test" and asked for as "Model Test"; the validation check
  // below shows that the two were matched.
  auto apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Model Test"),
                                                  ProductData::MT_MODEL_NAME_ONLY, CXString());
  // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(apoProduct->IsValidated());
  return apoProduct;
}

class ModelSpecificHandlersTest : public recordedreports::RecordingTest {
 protected:
  // The product tables and simulated devices outlive a single test, so they are emptied before
  // each test as well as after it. A test then does not depend on what ran earlier.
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
  // There are two mapping tables whose names differ only slightly, and both must be emptied along
  // with the transient path.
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
    // SetPrinterDataExW takes a pointer to non-const data, so the code is copied into a local
    // string first. For a code of four characters the size is 10 bytes.
    SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ, reinterpret_cast<BYTE*>(strCode.data()),
                      static_cast<DWORD>((strCode.size() + 1) * 2));
    // The caller owns the handle and closes it with ClosePrinter.
    return hPrinter;
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

// The passcode choice of the defaults after the model names it there (the
// product data gives "kvnd-ui-fax-passcode-disable" to begin with).
class PasscodeRig {
 public:
  // The handler is registered for source data only and is never given current settings. What it
  // decides shows up in the integrator's defaults, which is where Passcode() looks.
  explicit PasscodeRig(ProductData& roProduct) : m_oHandler(&roProduct) {
    m_oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(), FeatureIdList(DM::FEAT_UI_INSTALLABLE_FAX_PASSCODE), true);
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
  }
  // Writes "disable" first and then lets the observers run, so the value returned is whatever the
  // handler made of it. "Enable" can come back only if the handler changed it after the write.
  DM::tagValueEnum NameInDefaults() {
    Passcode().SetValue(ValueId(DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_DISABLE), true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
    return Passcode().GetValue().GetValueEnum();
  }
  OptionFeatureRef Passcode() {
    return m_oIntegrator.GetDefaultSettings().GetOptionFeature(
        FeatureId(DM::FEAT_UI_INSTALLABLE_FAX_PASSCODE));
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
      {u"Fax A", u"10.0.0.5", DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE},
      {u"Fax B", u"10.0.0.6", DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_DISABLE},
      {u"Fax C", u"10.0.0.7", DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_DISABLE},
      {u"Fax D", u"10.0.0.8", DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_DISABLE},  // nobody answers there
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszPrinter));
    const HANDLE hPrinter = AddProductPrinter(c.pszPrinter, kcsLanFaxCode.GetLpcwstr(), c.pszAddress);
    ASSERT_NE(hPrinter, nullptr);
    ProductData oProduct(hPrinter, kcsLanFaxCode, ProductData::MT_PRODUCT_FAMILY, CXString());
    // A precondition for the rest: if the product did not carry the configured code, the handler
    // would have no reason to ask and the counts below would mislead.
    ASSERT_EQ(recordedreports::Str(oProduct.GetPrinterProductUniqueId()), recordedreports::Str(kcsLanFaxCode));
    PasscodeRig oRig(oProduct);
    // The counter runs on through all cases of this loop, so each case compares it with a reading
    // taken just before, not with a fixed number. It must rise even when the device is not ready
    // or does not answer.
    const size_t cAsked = plat::GetDeviceServiceQuestionsForTesting();
    EXPECT_EQ(oRig.NameInDefaults(), c.eExpected);
    EXPECT_GT(plat::GetDeviceServiceQuestionsForTesting(), cAsked);
    // Once only: a later change stays and the device is not asked again.
    const size_t cAskedOnce = plat::GetDeviceServiceQuestionsForTesting();
    EXPECT_EQ(oRig.NameInDefaults(), DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_DISABLE);
    // The opposite change has to stay as well, including on devices that gave no passcode.
    // Together the two steps show that the handler has stopped interfering in either direction.
    oRig.Passcode().SetValue(ValueId(DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE), true, false);
    oRig.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(oRig.Passcode().GetValue().GetValueEnum(), DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE);
    EXPECT_EQ(plat::GetDeviceServiceQuestionsForTesting(), cAskedOnce);
    ClosePrinter(hPrinter);
  }
}

// The device at this address would answer that a passcode is needed, so a handler that ignored the
// product would both ask and enable it. The count is compared with zero itself, which relies on
// each test starting with a fresh counter.
TEST_F(ModelSpecificHandlersTest, AnotherProductNeverAsksTheDevice) {
  const plat::SimulatedDeviceService koPasscode{true, true};
  plat::SetSimulatedDeviceServiceForTesting(u"10.0.0.5", &koPasscode);
  const HANDLE hPrinter = AddProductPrinter(u"Other Fax", u"S5K0", u"10.0.0.5");
  ProductData oProduct(hPrinter, CXString(u"S5K0"), ProductData::MT_PRODUCT_FAMILY, CXString());
  PasscodeRig oRig(oProduct);
  EXPECT_EQ(oRig.NameInDefaults(), DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_DISABLE);
  EXPECT_EQ(plat::GetDeviceServiceQuestionsForTesting(), 0u);
  ClosePrinter(hPrinter);
}

// The toner saver's rendering options, on a model whose current settings
// hold the driver's PDL.
class TonerRig {
 public:
  // The product pointer may be null; one of the cases below runs without product data. The
  // driver's PDL is set before the handler starts because it is read at the first change of the
  // toner saver and kept from then on.
  TonerRig(ProductData* pProduct, DM::tagValueEnum ePdl) : m_oHandler(pProduct) {
    m_oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(),
        FeatureIdList({DM::FEAT_TONER_SAVER, DM::FEAT_DRIVER_PDL, DM::FEAT_MS_UNI_GRAPHICS_MODE,
                       DM::FEAT_MS_UNI_TRUE_TYPE_DOWNLOAD_OPTION, DM::FEAT_MS_UNI_PRINT_OPTIMIZATION}),
        true);
    Set(DM::FEAT_DRIVER_PDL, ePdl);
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  void Set(DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(SettingIdentifier(eFeature)).SetValue(ValueId(eValue), true, false);
  }
  // graphics mode, TrueType download, print optimisation
  std::vector<int32_t> Rendering() {
    // The values are gathered as plain integers in a fixed order, so one comparison checks all
    // three options, and the expected vectors must keep that order.
    std::vector<int32_t> v;
    for (DM::tagFeatureEnum e : {DM::FEAT_MS_UNI_GRAPHICS_MODE, DM::FEAT_MS_UNI_TRUE_TYPE_DOWNLOAD_OPTION,
                                 DM::FEAT_MS_UNI_PRINT_OPTIMIZATION})
      v.push_back(m_oModel.GetOptionFeature(SettingIdentifier(e)).GetValue().GetValueEnum());
    return v;
  }

  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  TonerSaverHandler m_oHandler;
};

// With PCL 5 and custom halftoning, the standard toner saver gives raster, no TrueType download
// and no optimisation, and switching it off gives vector, TrueType and optimisation on. Switching
// off thus sets a second fixed state; it does not return the options to unspecified. In the other
// cases all three stay unspecified throughout, which shows that the handler wrote nothing.
TEST_F(ModelSpecificHandlersTest, TheTonerSaverSwitchesTheRenderingOptionsOnPcl5WithCustomHalftoning) {
  const std::vector<int32_t> kvStandard = {DM::VAL_MS_UNI_GRAPHICS_MODE_RASTER, DM::VAL_MS_UNI_TRUE_TYPE_DL_OPTION_NONE, DM::VAL_MS_UNI_PRINT_OPT_OFF};
  const std::vector<int32_t> kvOther = {DM::VAL_MS_UNI_GRAPHICS_MODE_VECTOR, DM::VAL_MS_UNI_TRUE_TYPE_DL_OPTION_TRUE_TYPE, DM::VAL_MS_UNI_PRINT_OPT_ON};
  const std::vector<int32_t> kvUntouched = {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED};
  const struct Case {
    const char* pszName;
    const char16_t* pszMapData;
    DM::tagValueEnum ePdl;
    std::vector<int32_t> vAfterStandard, vAfterNone;
  } kaCases[] = {
      {"PCL 5 with halftoning", u"PRINTERLANG=PCL5;CUSTOMHALFTONING=Yes;", DM::VAL_DRIVER_PDL_PCL5, kvStandard,
       kvOther},
      {"PostScript driver", u"PRINTERLANG=PCL5;CUSTOMHALFTONING=Yes;", DM::VAL_DRIVER_PDL_PS, kvUntouched,
       kvUntouched},
      {"no custom halftoning", u"PRINTERLANG=PCL5;CUSTOMHALFTONING=No;", DM::VAL_DRIVER_PDL_PCL5, kvUntouched,
       kvUntouched},
      {"no product data", nullptr, DM::VAL_DRIVER_PDL_PCL5, kvUntouched, kvUntouched},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Declared before the rig, so the product is destroyed after the handler that holds a pointer
    // to it. Without map data the pointer stays null.
    std::unique_ptr<ProductData> apoProduct = c.pszMapData != nullptr ? TransientModel(c.pszMapData) : nullptr;
    TonerRig oRig(apoProduct.get(), c.ePdl);
    oRig.Set(DM::FEAT_TONER_SAVER, DM::VAL_TONER_SAVER_STANDARD);
    EXPECT_EQ(oRig.Rendering(), c.vAfterStandard);
    oRig.Set(DM::FEAT_TONER_SAVER, DM::VAL_TONER_SAVER_NONE);
    EXPECT_EQ(oRig.Rendering(), c.vAfterNone);
  }
}

// The first toner saver change happens under PostScript, and that reading is kept. When the PDL
// then becomes PCL 5, a second reading would make the last change set vector, TrueType and
// optimisation on; all three must stay unspecified instead.
TEST_F(ModelSpecificHandlersTest, TheDriversPdlIsReadOnceAtTheFirstChange) {
  std::unique_ptr<ProductData> apoProduct = TransientModel(u"PRINTERLANG=PCL5;CUSTOMHALFTONING=Yes;");
  TonerRig oRig(apoProduct.get(), DataModelIds::VAL_DRIVER_PDL_PS);  // pdl-ps
  oRig.Set(DM::FEAT_TONER_SAVER, DM::VAL_TONER_SAVER_STANDARD);
  oRig.Set(DM::FEAT_DRIVER_PDL, DM::VAL_DRIVER_PDL_PCL5);
  oRig.Set(DM::FEAT_TONER_SAVER, DM::VAL_TONER_SAVER_NONE);
  EXPECT_EQ(oRig.Rendering(), (std::vector<int32_t>{DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED}));
}

TEST_F(ModelSpecificHandlersTest, AUserDefinedMediaBringsAUserDefinedMediaName) {
  CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator(oModel);
  UserDefinableFeaturesChangedHandler oHandler;
  // The handler starts on a model that supports nothing yet, so everything it does later is a
  // reaction to capabilities being added.
  oHandler.RegisterForIntegrateSourceDataChanges(oModel);
  oHandler.IntegrateSourceData(oIntegrator);
  ICapabilitiesIntegrator& ro = oModel.m_oCapabilities;
  ro.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(),
      FeatureIdList({DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL, DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK}), true);
  ro.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(DM::FEAT_COVER_FRONT),
      FeatureIdList({DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL}), true);
  ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_COVER_BACK),
                                          FeatureIdList({DM::FEAT_MEDIA_COL}), true);
  // The name becomes user-defined where user-defined media is accepted directly in the job or in
  // the front cover. It does not for a media type, nor for media accepted inside a media
  // collection or an effective collection.
  const struct Case {
    SettingIdentifier oContext;
    DM::tagFeatureEnum eUserDefined;
    bool fNameUserDefined;
  } kaCases[] = {
      {SettingIdentifier(), DM::FEAT_MEDIA, true},
      {SettingIdentifier(DM::FEAT_COVER_FRONT), DM::FEAT_MEDIA, true},
      {SettingIdentifier(DM::FEAT_COVER_BACK), DM::FEAT_MEDIA_TYPE, false},
      {SettingIdentifier(DM::FEAT_MEDIA_COL), DM::FEAT_MEDIA, false},
      {SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_EFFECTIVE_COL), DM::FEAT_MEDIA, false},
  };
  // All cases share one model, so capabilities pile up as the loop runs; each case names a context
  // of its own.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(c.oContext));
    ro.AddFeatureSupportingUserDefinedValuesCapability(c.oContext, FeatureId(c.eUserDefined), true);
    // The added capability is passed on to the handler here; the query below must come after it.
    oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(ro.AreUserDefinedValuesSupportedInContext(
                  c.oContext, FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), true),
              c.fNameUserDefined);
  }
}

}  // namespace
