#pragma once
// A data-model manager over a printer that knows named papers, under a fresh
// platform root, with its named-paper services, the import handler that
// completes what they read, the stock files where the services look for
// them, and a device that answers the two load events by copying a fixture
// stock file to the event's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../../testsupport/TestIds.h"
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "DataModelVocabulary.h"
#include "DataSource.h"
#include "DimensionFeatureRef.h"
#include "DvcfTranslator.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "IObserver.h"
#include "IntegerFeatureRef.h"
#include "IntegerValue.h"
#include "ListOfFeaturesRef.h"
#include "NamedPaperItem.h"
#include "NamedPaperItemList.h"
#include "NamedPaperPrinterSource.h"
#include "NamedPaperServices.h"
#include "NamedPaperTestRig.h"
#include "OptionFeatureRef.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UiCursors.h"
#include "User.h"
#include "ValueId.h"

namespace namedpaperservicestests {

// The device interface of the tests: on either load event it copies the
// fixture (when there is one) to the path the event carries.
class FixtureDevice : public IObserver {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpo = dynamic_cast<const EventNotification*>(&kroNotification);
    if (kpo == nullptr) return;
    vEvents.push_back(kpo->GetEventId().GetEventEnum());
    const CXString& krcsPath = *static_cast<const CXString*>(kpo->GetParam());
    vcsPaths.push_back(krcsPath);
    hCursorMeanwhile = GetCursor();
    if (!sFixture.empty())
      std::filesystem::copy_file(sFixture, plat::ToHostPath(krcsPath.GetLpcwstr()),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  std::string sFixture;  // host path; empty: the device gives nothing
  std::vector<int32_t> vEvents;
  std::vector<CXString> vcsPaths;
  HCURSOR hCursorMeanwhile = nullptr;
};

class NamedPaperServicesFixture : public recordedreports::RecordingTest {
 public:
  // The failed checks recorded, for a failure message.
  static std::string FailedChecks() {
    std::string s;
    for (const auto& kr : GetDebugMessageManager().GetRecordedLines()) {
      const std::u16string kstr = recordedreports::Str(kr.csLine);
      if (kstr.find(u"Failure!") != std::u16string::npos || kstr.find(u"Details:") != std::u16string::npos)
        s += recordedreports::Narrow(kstr) + "\n";
    }
    return s;
  }
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-namedpaper", u"paper-user", false));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override {
    if (m_apoManager) {
      for (auto& krapo : m_vapoDevices)
        for (DM::EventEnum e : {DM::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE, DM::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE})
          Services().UnregisterObserver(*krapo, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    }
    m_apoManager.reset();
    m_apoImport.reset();
    m_vapoDevices.clear();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }

  // The model of the printer; its named-paper services are made on first use.
  DataModelManager& Build(const NamedPaperPrinter& kroPrinter = NamedPaperPrinter()) {
    m_apoManager.reset();
    m_apoSource = std::make_unique<NamedPaperPrinterSource>(kroPrinter);
    m_apoImport = std::make_unique<NamedPaperImportCompletion>();
    m_apoManager = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                      nullptr, false, false);
    std::vector<DataSource*> vpo{m_apoSource.get(), &m_apoImport->Source()};
    m_apoManager->PopulateFromSourceData(vpo, false);
    if (kroPrinter.pszAddress != nullptr)
      Services()
          .GetStringFeature(SettingIdentifier(DM::FEAT_DEVICE_BIDI_IP_ADDRESS))
          .SetValue(CXString(kroPrinter.pszAddress));
    Services()
        .GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
        .SetValue(ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), true, false);
    Papers();
    return *m_apoManager;
  }
  DataModelManager& Model() { return *m_apoManager; }
  DataModelFeatureServices& Services() { return static_cast<DataModelFeatureServices&>(m_apoManager->GetFeatureServices()); }
  NamedPaperServices& Papers() { return m_apoManager->GetNamedPaperServices(); }
  Settings& Current() { return Papers().GetFeatureRefComponents().GetSettingsRef(); }

  FixtureDevice& Device() {
    m_vapoDevices.push_back(std::make_unique<FixtureDevice>());
    for (DM::EventEnum e : {DM::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE, DM::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE})
      Services().RegisterObserver(*m_vapoDevices.back(), EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    return *m_vapoDevices.back();
  }

  // Where the services keep the stock files: the user's application-data
  // folder, "Ordan" below it.
  static CXString StockFolder() {
    return CXString::FormatString(u"%s\\Ordan", User(CXString(u"PrinterDriver")).GetUserApplicationDirectory().GetLpcwstr());
  }
  static CXString UserStocksPath() { return CXString::FormatString(u"%s\\OdqUserStocks.qvc", StockFolder().GetLpcwstr()); }
  static CXString PrinterStocksPath(const std::u16string& krstrFileAddress) {
    return CXString::FormatString(u"%s\\OdqPrinterStocks_%s.qvc", StockFolder().GetLpcwstr(), krstrFileAddress.c_str());
  }
  static std::string Host(const CXString& krcs) { return plat::ToHostPath(krcs.GetLpcwstr()); }

  // Papers in the store.
  static ValueId Name(const std::u16string& krstr) {
    return ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_KEY), CXString(krstr.c_str()));
  }
  static SettingIdentifier Entry(bool fUser, unsigned int ui) { return namedpapertests::NamedPaperRig::Entry(fUser, ui); }
  static SettingIdentifier InMediaCol(const SettingIdentifier& kro, DM::tagFeatureEnum e) {
    return SettingIdentifier(kro, DM::FEAT_MEDIA_COL, e);
  }
  static SettingIdentifier InEffective(const SettingIdentifier& kro, DM::tagFeatureEnum e) {
    return SettingIdentifier(kro, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, e);
  }
  void SetOption(const SettingIdentifier& kro, const ValueId& kroValue) {
    Services().GetOptionFeature(kro).SetValue(kroValue, true, false);
  }
  ValueId Option(const SettingIdentifier& kro) { return Services().GetOptionFeature(kro).GetValue(); }
  // A paper appended to a list: its name, and the options given.
  SettingIdentifier AddPaper(bool fUser, const std::u16string& krstrName,
                             std::initializer_list<std::pair<DM::tagFeatureEnum, ValueId>> kOptions = {}) {
    const SettingIdentifier koEntry =
        Entry(fUser, Current().GetNumberOfChildren(NamedPaperItem::GetListFeatureIdWithContext(fUser)));
    SetOption(InMediaCol(koEntry, DM::FEAT_MEDIA_KEY), Name(krstrName));
    for (const auto& kr : kOptions) SetOption(InMediaCol(koEntry, kr.first), kr.second);
    return koEntry;
  }
  // Straight into the store, as a stock file's import writes it.
  void SetOrderCount(const SettingIdentifier& kroEntry, int i) {
    Current().SetValue(InMediaCol(kroEntry, DM::FEAT_MEDIA_ORDER_COUNT),
                       OdqUniquePtr<AttributeValue>(new IntegerValue(i)));
  }
  // Writes the list of the store to its stock file (the printer's at the
  // address given), then empties the list, so that only a read brings it back.
  void WriteStockFile(bool fUser, const CXString& krcsPath) {
    DvcfTranslator* po = fUser ? Papers().GetUserStocksTranslator() : Papers().GetPrinterStocksTranslator();
    std::filesystem::create_directories(std::filesystem::path(Host(krcsPath)).parent_path());
    po->ExportFile(krcsPath, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    Current().DeleteAllValues(NamedPaperItem::GetListFeatureIdWithContext(fUser));
  }
  std::vector<std::u16string> StoredNames(bool fUser) {
    std::vector<std::u16string> v;
    const unsigned int kuiCount = Current().GetNumberOfChildren(NamedPaperItem::GetListFeatureIdWithContext(fUser));
    for (unsigned int ui = 0; ui < kuiCount; ++ui)
      v.push_back(
          recordedreports::Str(Option(InMediaCol(Entry(fUser, ui), DM::FEAT_MEDIA_KEY)).GetDisplayString()));
    return v;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oProductData;
  ProductStringLoader m_oLoader{m_oProductData};
  std::unique_ptr<NamedPaperPrinterSource> m_apoSource;
  std::unique_ptr<NamedPaperImportCompletion> m_apoImport;
  std::unique_ptr<DataModelManager> m_apoManager;
  std::vector<std::unique_ptr<FixtureDevice>> m_vapoDevices;
};

}  // namespace namedpaperservicestests
