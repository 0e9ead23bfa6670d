/*
 * Builds the surroundings of a rule test in stages. A test declares settings on m_oSource, Model()
 * turns them into a data model, and State() gathers plain pointers to the model, printer, product
 * and DEVMODEs into one pass state. The accessors then read and write that same model, so a test
 * can prepare values before a rule runs and check them afterwards. The state owns nothing it
 * points to, so State() must be called again after Model() or UseProduct() has replaced an object.
 * Product mappings are static and shared by the process, which is why they are cleared before each
 * new product and at the end.
 */
#pragma once
// The rule groups of the job-ticket generation pass against a real model:
// a data source that supports exactly the settings a test names (with the
// option values it offers and the defaults it gives), a rendering base whose
// rendering workflow object is bound to the tests' workflow library and
// answers with that model, and the working state of one pass over a flowplug
// printer, its job data, its private DEVMODE and a product of map data.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ApplicationFeatureServicesDouble.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DeviceSettingsManager.h"
#include "DimensionFeatureRef.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MsFeatureManager.h"
#include "OptionFeatureRef.h"
#include "OrdanPtProviderTestSupport.h"
#include "PersistentAttributes.h"
#include "Printer.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "RenBase.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TestIds.h"
#include "ValueId.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"
#include "XOemPdev.h"

namespace renrulestest {

namespace DM = DataModelIds;
using ordantest::F;
using ordantest::V;

// Features are given from the outermost inwards, so Path({a, b}) names setting b inside a. An
// empty list gives the empty identifier.
inline SettingIdentifier Path(std::initializer_list<int32_t> kFeatures) {
  SettingIdentifier o;
  for (int32_t i : kFeatures) o.PushFeature(F(i));
  return o;
}

// Supports the settings it is told, each with every parent of its path, the
// options it offers and the defaults it is given.
class RulesSource : public DataSource {
 public:
  // Only records the path. The model learns of it at the next Model() call, so declarations made
  // later do not reach a model that already exists.
  void Support(const SettingIdentifier& kroPath) { m_vSupported.push_back(kroPath); }
  void Offer(const SettingIdentifier& kroPath, std::initializer_list<int32_t> kValues) {
    // Offering options implies support, so a test need not call Support for the same path.
    Support(kroPath);
    std::vector<ValueId> v;
    for (int32_t i : kValues) v.emplace_back(V(i));
    m_vOffers.emplace_back(kroPath, v);
  }
  // A text's length as a range, and its characters, as a device declares them.
  void Limit(const SettingIdentifier& kroPath, int iMinimum, int iMaximum, const std::u16string& krstrCharacters) {
    Support(kroPath);
    m_vLimits.push_back({kroPath, iMinimum, iMaximum, krstrCharacters});
  }
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    for (const SettingIdentifier& kroPath : m_vSupported) {
      // Walks the path from the top and declares each feature under the parent built so far. For
      // {a, b} the first step declares a under the empty identifier and the second declares b
      // under {a}, so a nested setting needs no separate declaration of its parents.
      SettingIdentifier oParent;
      for (const auto& krPair : kroPath.GetFeatIndexPairs()) {
        FeatureIdList oList;
        oList.AddFeature(krPair.first);
        roCaps.AddListOfFeaturesSupportedCapability(oParent, oList, true);
        // The index is kept along with the feature, so that the deeper levels are declared under
        // the same list item the path names.
        oParent.PushFeature(krPair.first, krPair.second);
      }
    }
    // Options and limits are added after every supported path has been declared, whatever order
    // the test named them in.
    for (const auto& [koPath, kvValues] : m_vOffers) roCaps.AddOptionsCapability(koPath, kvValues, true);
    for (const Limits& kr : m_vLimits) {
      roCaps.AddIntegerRangeCapability(kr.oPath, kr.iMinimum, kr.iMaximum);
      roCaps.AddSupportedCharactersCapability(kr.oPath, CXString(kr.strCharacters.c_str()));
    }
  }
  // Writes no current values. A test that needs one sets it through SetOption, SetString or
  // SetValues after Model().
  void UpdateCurrentSettings(FeatureServices&) override {}
  // Forgets the declarations but leaves an existing model as it is; the next Model() call starts
  // from what is declared after this.
  void Clear() {
    m_vSupported.clear();
    m_vOffers.clear();
    m_vLimits.clear();
  }

 private:
  // The field order matters because Limit fills the structure by position.
  struct Limits {
    SettingIdentifier oPath;
    int iMinimum, iMaximum;
    std::u16string strCharacters;
  };
  std::vector<Limits> m_vLimits;
  std::vector<SettingIdentifier> m_vSupported;
  std::vector<std::pair<SettingIdentifier, std::vector<ValueId>>> m_vOffers;
};

// The rendering workflow object: bound as dlgplug's would be, with the test's model.
class RulesWorkflow : public WorkflowObjectWithReusableDataModel {
 public:
  DataModelManager* GetDataModelManager() override { return m_poModel; }
  // Not owned: Model() sets it once the object is initialized, and the fixture destroys this
  // object before the model.
  DataModelManager* m_poModel = nullptr;
};

class RulesRenBase : public RenBase {
 public:
  RulesRenBase() : RenBase(nullptr) {}
  void ProvideDataSources(DataSourceVector&) override {}
  HRESULT ProcessVerticalFeaturesRequiringJobRedirection() override { return S_OK; }
};

class RenBaseRulesTest : public ptprovidertest::OrdanPtProviderTest {
 protected:
  void SetUp() override {
    OrdanPtProviderTest::SetUp();
    m_hPrinter = AddProviderPrinter(u"postscript");
    ASSERT_NE(m_hPrinter, nullptr);
    m_oPublic.Get()->dmOrientation = 1;
    m_oPublic.Get()->dmCopies = 1;
    m_oPublic.Get()->dmCollate = 1;
    // DEVMODE measures paper in tenths of a millimetre, so 2100 by 2970 is 210 by 297 mm, an A4
    // sheet.
    m_oPublic.Get()->dmPaperWidth = 2100;
    m_oPublic.Get()->dmPaperLength = 2970;
    // Built once the public fields are set, so that the private settings start from the finished
    // public part.
    m_apoPrivate = std::make_unique<XDevmode>(m_oPublic.Get());
    UseProduct(u"FAMPATH=QXX1;CONTROLLERFAMILY=T;");
  }
  void TearDown() override {
    // The workflow object points to the model, so it is released first.
    m_oRen.m_apWorkflowWrapperWithRenderingDataModel.reset();
    m_apoModel.reset();
    m_apoMs.reset();
    m_apoPrinterObject.reset();
    m_apoDeviceSettings.reset();
    m_apoPrivate.reset();
    m_apoProduct.reset();
    // Without this the mappings would still be there for the next test in the same process.
    ResetProductData();
    OrdanPtProviderTest::TearDown();
  }
  static void ResetProductData() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  // A product of these map data ("FAMPATH" is its product code).
  ProductData& UseProduct(const char16_t* pszMapData) {
    // The old product goes before the static mappings are cleared and refilled. The new one is
    // constructed last, under the same name as the mapping entry, so that the entry is in place
    // when the product is looked up.
    m_apoProduct.reset();
    ResetProductData();
    ProductData::m_sTransientPath = CXString(u"C:\\RulesProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Rules Test"),
                                                                         CXString(pszMapData));
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Ordan Rules Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    return *m_apoProduct;
  }

  // The model of the source, behind a bound rendering workflow object.
  DataModelManager& Model() {
    // Replacing the model destroys the previous one, so references and pass states taken from it
    // must not be used afterwards.
    m_oRen.m_apWorkflowWrapperWithRenderingDataModel.reset();
    m_apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    nullptr, false, true);
    std::vector<DataSource*> v{&m_oSource};
    m_apoModel->PopulateFromSourceData(v, false);
    auto apoWorkflow = std::make_unique<RulesWorkflow>();
    apoWorkflow->m_iLockCount = 1;
    // A failed initialization is recorded as a test failure, but the model is still attached and
    // returned.
    EXPECT_TRUE(apoWorkflow->InitializeWorkflowIfNotAlreadyInitialized(m_hPrinter));
    apoWorkflow->m_poModel = m_apoModel.get();
    m_oRen.m_apWorkflowWrapperWithRenderingDataModel = std::move(apoWorkflow);
    return *m_apoModel;
  }
  // The state of a pass over the model (made first when there is none).
  RenBase::JtkfPassState& State() {
    // An existing model is kept, together with the values a test has already set in it. After
    // changing m_oSource a test has to call Model() itself.
    if (!m_apoModel) Model();
    // Copies the collected private settings into the DEVMODE here, which is why Private and
    // PrivateOption have to be called first.
    m_apoPrivate->SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), m_oPrivateList);
    m_apoPrinterObject = std::make_unique<Printer>(m_hPrinter);
    m_apoDeviceSettings = std::make_unique<DeviceSettingsManager>(*m_apoPrinterObject);
    // Starts from a blank state, so nothing a rule stored in an earlier pass carries over.
    m_oState = RenBase::JtkfPassState();
    m_oState.hPrinter = m_hPrinter;
    m_oState.pPublicDevmode = m_oPublic.Get();
    m_oState.pXOemPdev = &m_oPdev;
    m_oState.pPrivateDevmode = m_apoPrivate.get();
    m_oState.pbufOutput = &m_bufOutput;
    m_oState.ullPdlType = m_ullPdl;
    m_oState.ullColorMode = m_ullColorMode;
    m_oState.pProductData = m_apoProduct.get();
    // The product code and controller family come from the current product, so a test that wants
    // others calls UseProduct before State().
    m_oState.csProductCode = m_apoProduct->GetPrinterProductUniqueId();
    m_oState.eControllerFamily = m_apoProduct->GetControllerFamily(true);
    // The document name is read from item 7 of m_oPdev at this point, so a test that needs one has
    // to store it there beforehand.
    m_oState.pXOemPdev->GetStringItem(7, m_oState.csDocumentName);
    m_oState.pPrinter = m_apoPrinterObject.get();
    m_oState.pDeviceSettings = m_apoDeviceSettings.get();
    m_oState.pInstalledOptions = &m_oInstalled;
    // Both fields refer to the same model, so a value written through one is seen through the
    // other.
    m_oState.pDataModelManager = m_apoModel.get();
    m_oState.pFeatureServices = m_apoModel.get();
    m_apoRoot = std::make_unique<ListOfFeaturesRef>(m_apoModel->GetFeatures());
    m_oState.pFeatures = m_apoRoot.get();
    if (m_fWithMsFeatureManager) {
      m_oServices.SetPrinterHandle(m_hPrinter);
      // The old manager is destroyed before the new one is created, so two never exist side by
      // side on the same DEVMODE and services object.
      m_apoMs.reset();
      m_apoMs = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
          m_hPrinter, *m_apoPrivate, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, &m_oServices);
      m_oState.pMsFeatureManager = m_apoMs.get();
    }
    return m_oState;
  }

  // Settings of the private DEVMODE (before State()).
  template <class Value>
  void Private(int32_t iFeature, const Value& kroValue) {
    m_oPrivateList.SetAttributeBytes(AttributeBytesFeatureId(iFeature), kroValue);
  }
  void PrivateOption(int32_t iFeature, int32_t iValue) {
    Private(iFeature, AttributeBytesOptionValue(AttributeBytesValueId(iValue)));
  }
  void InstalledOption(int32_t iFeature, int32_t iValue) {
    // The pass state points to this list, so options added after State() are still seen, unlike
    // private settings.
    m_oInstalled.SetAttributeBytes(AttributeBytesFeatureId(iFeature),
                                   AttributeBytesOptionValue(AttributeBytesValueId(iValue)));
  }
  // Device settings of the printer, as the device reported them.
  void SaveDeviceSettings(const AttributeBytesIndexedList& kroList) {
    // Saves through a temporary printer and manager of its own. State() creates another manager,
    // so the settings reach it only by way of the printer they were saved for.
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(kroList);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }

  // Reads and writes of the model's current settings.
  int32_t Option(const SettingIdentifier& kro) { return m_apoModel->GetOptionFeature(kro).GetValue().GetValueEnum(); }
  // The overloads that take a plain number address a top-level setting; nested ones need an
  // identifier from Path.
  int32_t Option(int32_t iFeature) { return Option(SettingIdentifier(F(iFeature))); }
  void SetOption(const SettingIdentifier& kro, int32_t iValue) {
    m_apoModel->GetOptionFeature(kro).SetValue(ValueId(V(iValue)), true, false);
  }
  void SetOption(int32_t iFeature, int32_t iValue) { SetOption(SettingIdentifier(F(iFeature)), iValue); }
  bool Specified(const SettingIdentifier& kro) { return m_apoModel->GetFeature(kro)->IsSpecified(); }
  bool Specified(int32_t iFeature) { return Specified(SettingIdentifier(F(iFeature))); }
  std::u16string String(const SettingIdentifier& kro) {
    // Unsupported settings are tolerated, so where no value is written the result stays the empty
    // string.
    CXString cs;
    m_apoModel->GetStringFeature(kro).GetValue(cs, DM::E_UNSUPPORTED_OK);
    return std::u16string(cs.GetLpcwstr());
  }
  std::u16string String(int32_t iFeature) { return String(SettingIdentifier(F(iFeature))); }
  void SetString(const SettingIdentifier& kro, const char16_t* psz) {
    m_apoModel->GetStringFeature(kro).SetValue(CXString(psz));
  }
  void SetString(int32_t iFeature, const char16_t* psz) { SetString(SettingIdentifier(F(iFeature)), psz); }
  ByteBuffer Bytes(const SettingIdentifier& kro) {
    ByteBuffer o;
    m_apoModel->GetBytesFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK);
    return o;
  }
  ByteBuffer Bytes(int32_t iFeature) { return Bytes(SettingIdentifier(F(iFeature))); }
  // The values of a list of options, in order.
  std::vector<int32_t> Values(int32_t iFeature) {
    std::vector<int32_t> v;
    ListOfValuesRef oList = m_apoModel->GetListOfValues(SettingIdentifier(F(iFeature)));
    for (unsigned int i = 0; i < oList.GetNumItems(); ++i) v.push_back(oList.GetOptionFeature(i).GetValue().GetValueEnum());
    return v;
  }
  // Replaces the whole list. Deleting always at index 0 empties it however the remaining items
  // shift, and an empty argument leaves the list empty.
  void SetValues(int32_t iFeature, std::initializer_list<int32_t> kValues) {
    ListOfValuesRef oList = m_apoModel->GetListOfValues(SettingIdentifier(F(iFeature)));
    while (oList.GetNumItems() > 0) oList.DeleteItem(0u);
    for (int32_t i : kValues) oList.CreateOptionFeature().SetValue(ValueId(V(i)), true, false);
  }

  HANDLE m_hPrinter = nullptr;
  CoreDriverDevmode m_oPublic = ptprovidertest::DevmodeWithPrivatePart();
  std::unique_ptr<XDevmode> m_apoPrivate;
  AttributeBytesIndexedList m_oPrivateList;
  AttributeBytesIndexedList m_oInstalled;
  XOemPdev m_oPdev;
  ByteBuffer m_bufOutput;
  // State() copies the PDL and colour values, so a test changes them before that call.
  ULONGLONG m_ullPdl = 0x200;
  ULONGLONG m_ullColorMode = 0x800;
  std::unique_ptr<ProductData> m_apoProduct;
  // A product of its own for the string loader, so that UseProduct can replace m_apoProduct
  // without leaving the loader with a dead reference.
  ProductData m_oLoaderProduct;
  ProductStringLoader m_oLoader{m_oLoaderProduct};
  RulesSource m_oSource;
  std::unique_ptr<DataModelManager> m_apoModel;
  std::unique_ptr<Printer> m_apoPrinterObject;
  std::unique_ptr<DeviceSettingsManager> m_apoDeviceSettings;
  std::unique_ptr<ListOfFeaturesRef> m_apoRoot;
  RenBase::JtkfPassState m_oState;
  // Off by default, which leaves the state's manager pointer at its initial value. A test sets it
  // before State().
  bool m_fWithMsFeatureManager = false;
  // Declared ahead of m_apoMs, which is given its address, so it is destroyed after the manager.
  portiontests::ApplicationFeatureServicesDouble m_oServices{nullptr};
  std::unique_ptr<MsFeatureManager> m_apoMs;
  // Declared last and so destroyed first: its workflow wrapper goes before the model even if
  // TearDown did not release it.
  RulesRenBase m_oRen;
};

}  // namespace renrulestest
