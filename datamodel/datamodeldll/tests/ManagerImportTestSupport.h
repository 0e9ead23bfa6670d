#pragma once
// Data-model managers for the tests of the state, document and Kmsf members:
// each is populated, without the built-in sources, by the small printer's
// source of its seed, under a fresh platform root with the English texts
// loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "DataModelManager.h"
#include "DefaultSettings.h"
#include "FeatureId.h"
#include "FreshPlatformRoot.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "SmallPrinterSource.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace managerimporttests {

namespace DM = DataModelIds;
typedef IDefaultSettings::DefaultSettingsEnum Kind;

using namespace smallprinter;

class ManagerImportTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("m43d-manager", u"tester", false));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override {
    m_vapoManagers.clear();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }

  // A populated manager; the fixture owns it and its source.
  DataModelManager& Populated(int iSeed, bool fBuiltIns = false) {
    m_vapoSources.push_back(std::make_unique<SmallPrinterSource>(iSeed));
    m_vapoManagers.push_back(std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"),
                                                                m_oLoader, nullptr, false, false));
    std::vector<DataSource*> vpoSources{m_vapoSources.back().get()};
    m_vapoManagers.back()->PopulateFromSourceData(vpoSources, fBuiltIns);
    return *m_vapoManagers.back();
  }

  // Whole-model views.
  static ByteBuffer State(DataModelManager& ro) {
    ByteBuffer o;
    ro.ExportDataModelState(o, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    return o;
  }
  // One instance's top level in identifier order (an import may change the
  // order of a list's members, which carries no meaning).
  static ByteBuffer Instance(DataModelManager& ro, DM::SettingsEnum eSettings,
                             Kind eKind = DefaultSettings::DEFAULT_SETTINGS_ACTIVE) {
    AttributeBytesIndexedList oList;
    oList.ImportFromRawList(ro.ExportAttributeBytesRawList(eSettings, eKind, DM::FPE_ALL_FEATURES,
                                                           DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE));
    ByteBuffer o;
    oList.GetAttributeBytesIndexedListState(o);
    return o;
  }
  // Every instance and the active kind.
  static std::vector<ByteBuffer> Model(DataModelManager& ro) {
    std::vector<ByteBuffer> v;
    v.push_back(Instance(ro, DM::SETTINGS_CAPABILITIES));
    v.push_back(Instance(ro, DM::SETTINGS_CURRENT));
    for (Kind e : {DefaultSettings::DEFAULT_SETTINGS_STANDARD, DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN,
                   DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL, DefaultSettings::DEFAULT_SETTINGS_PRINTER})
      v.push_back(Instance(ro, DM::SETTINGS_DEFAULT, e));
    v.push_back(ByteBuffer::createFromLongValue(ro.GetAdvancedDefaultSettingsInterface().GetCurrentDefaultSettings()));
    return v;
  }
  // Current values; -1 or "<none>" when not specified.
  static DataModelFeatureServices& Services(DataModelManager& ro) {
    return static_cast<DataModelFeatureServices&>(ro.GetFeatureServices());
  }
  static int CurrentInt(DataModelManager& ro, int32_t iFeature) {
    int i = 0;
    return Services(ro).GetIntegerFeature(Id(iFeature)).GetValue(i, DM::E_UNSUPPORTED_OK) ? i : -1;
  }
  static std::u16string CurrentString(DataModelManager& ro, int32_t iFeature) {
    CXString cs;
    if (!Services(ro).GetStringFeature(Id(iFeature)).GetValue(cs, DM::E_UNSUPPORTED_OK)) return u"<none>";
    return recordedreports::Str(cs);
  }
  static int CurrentOption(DataModelManager& ro, const SettingIdentifier& krsid) {
    ValueId o(DM::VAL_UNSPECIFIED);
    return Services(ro).GetOptionFeature(krsid).GetValue(o, DM::E_UNSUPPORTED_OK) ? o.GetValueEnum() : -1;
  }
  static int CurrentOption(DataModelManager& ro, int32_t iFeature) { return CurrentOption(ro, Id(iFeature)); }

  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oProductData;
  ProductStringLoader m_oLoader{m_oProductData};
  std::vector<std::unique_ptr<SmallPrinterSource>> m_vapoSources;
  std::vector<std::unique_ptr<DataModelManager>> m_vapoManagers;
};

}  // namespace managerimporttests
