#pragma once
// A data-model manager over a printer that knows named papers, under a fresh
// platform root, with its named-paper services, the stock files where the
// services look for them, and a device that answers the two load events by
// copying a fixture stock file to the event's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../../testsupport/TestIds.h"
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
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
#include "NamedPaperServices.h"
#include "NamedPaperVocabulary.h"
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

// The services' private members for the tests: the members that have no
// public caller of their own, and the media-support flag, which the
// capability declarations keep.
class NamedPaperServicesTestAccess {
 public:
  static void ValidateNamedPapersImported(NamedPaperServices& ro) { ro.ValidateNamedPapersImported(); }
  static NamedPaperItemList& ActiveList(NamedPaperServices& ro) { return ro.GetOrCreateNamedPaperItemList(); }
  static NamedPaperItemList* UserList(NamedPaperServices& ro) { return ro.m_apoUserPaperList.get(); }
  static NamedPaperItemList* PrinterList(NamedPaperServices& ro) { return ro.m_apoPrinterPaperList.get(); }
  static void ValidateUserPapersAgainstCurrentDevice(NamedPaperServices& ro) {
    ro.ValidateUserPapersAgainstCurrentDevice();
  }
  static void CopyNamedPaperSettings(NamedPaperServices& ro, const SettingIdentifier& kroSource,
                                     const SettingIdentifier& kroDestination) {
    ro.CopyNamedPaperSettings(kroSource, kroDestination);
  }
  static bool IsPaperLoaded(const NamedPaperServices& ro) { return ro.m_fPaperLoaded; }
  static bool IsMediaSupported(const NamedPaperServices& ro) { return ro.m_fMediaSupported; }
  // What the capability declarations conclude from the device's support
  // of "media"; they have made it so already where they are built.
  static void FollowMediaSupport(NamedPaperServices& ro, bool fSupported) { ro.m_fMediaSupported = fSupported; }
  static void ShowList(NamedPaperServices& ro, bool fUser) {
    ro.m_fUserPaperListActive = fUser;
    ro.m_poActivePaperList = nullptr;
  }
};

namespace namedpaperservicestests {

namespace DM = DataModelIds;
namespace NPV = NamedPaperVocabulary;

constexpr DM::tagFeatureEnum NpsFeature(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }
constexpr DM::tagValueEnum NpsValue(int32_t n) { return static_cast<DM::tagValueEnum>(n); }

// Values of the built-in dictionary the tests name.
constexpr DM::tagValueEnum kWhite = NpsValue(6751), kPink = NpsValue(6752), kYellow = NpsValue(6753), kBlue = NpsValue(6754);
constexpr DM::tagValueEnum kStationery = NpsValue(6800), kTransparency = NpsValue(6801), kLabels = NpsValue(6805);
constexpr DM::tagValueEnum kRecycledStandard = NpsValue(6910), kRecycledNone = NpsValue(6911);
constexpr DM::tagValueEnum kUncoated = NpsValue(6980), kOneSided = NpsValue(6981);
constexpr DM::tagValueEnum kGlossy = NpsValue(6931), kHighGloss = NpsValue(6932);
constexpr DM::tagValueEnum kNaLetter = DM::VAL_NA_LETTER, kIsoA4 = NpsValue(6436);
constexpr DM::tagFeatureEnum kCoverFront = NpsFeature(197);

// What the printer offers; every test picks its own.
struct NamedPaperPrinter {
  bool fMedia = true;
  bool fPrivUiNamedPaper = false;
  bool fHoleCount = true;
  std::vector<DM::tagValueEnum> vColors{kWhite, kPink};
  bool fUserDefinedColors = false;
  std::vector<RangeOfInteger> vOrderCounts{RangeOfInteger(1, 10)};
  const char16_t* pszAddress = u"10.1.2.3";
};

inline FeatureIdList NamedPaperFeatures(std::initializer_list<DM::tagFeatureEnum> k) {
  FeatureIdList o;
  for (DM::tagFeatureEnum e : k) o.AddFeature(e);
  return o;
}

class NamedPaperPrinterSource : public DataSource {
 public:
  explicit NamedPaperPrinterSource(const NamedPaperPrinter& kro) : m_ko(kro) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    const SettingIdentifier koRoot;
    FeatureIdList oRoot = NamedPaperFeatures({NPV::kMediaCol, NPV::kEffectiveCol, NPV::kMediaOrMediaKeyName,
                                              NPV::kNamedPaperListOrigin, NPV::kDeviceBidiIpAddress, kCoverFront,
                                              NPV::kMediaColDatabase, NPV::kUserPaperCol, NPV::kActiveNamedPaperList,
                                              NPV::kNewEditNamedPaperCol, NPV::kUseMediaByName});
    if (m_ko.fMedia) oRoot.AddFeature(NPV::kMedia);
    if (m_ko.fPrivUiNamedPaper) oRoot.AddFeature(NPV::kPrivUiNamedPaper);
    roCaps.AddListOfFeaturesSupportedCapability(koRoot, oRoot, true);
    // A cover is a special page that names its paper.
    roCaps.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(kCoverFront),
        NamedPaperFeatures({NPV::kMediaCol, NPV::kEffectiveCol, NPV::kMediaOrMediaKeyName, NPV::kNamedPaperListOrigin}),
        true);
    // The collections of the job, of a cover and of the papers alike.
    const SettingIdentifier koPrinterPapers(NPV::kMediaColDatabase);
    const SettingIdentifier koUserPapers(NPV::kUserPaperCol, NPV::kMediaColDatabase);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(NPV::kUserPaperCol),
                                                NamedPaperFeatures({NPV::kMediaColDatabase}), true);
    FeatureIdList oMediaCol =
        NamedPaperFeatures({NPV::kMediaKey, NPV::kMediaType, NPV::kMediaColor, NPV::kMediaOrderCount,
                            NPV::kMediaSize, NPV::kMediaSizeOption, NPV::kMediaSidesCoated, NPV::kMediaCoating,
                            NPV::kMediaFrontCoating, NPV::kMediaBackCoating, NPV::kMediaRecycled});
    if (m_ko.fHoleCount) oMediaCol.AddFeature(NPV::kMediaHoleCount);
    for (const SettingIdentifier& kroContext : {koRoot, SettingIdentifier(kCoverFront), koPrinterPapers, koUserPapers}) {
      if (!kroContext.IsFeatJob() && kroContext.GetLeafFeatureEnum() == NPV::kMediaColDatabase)
        roCaps.AddListOfFeaturesSupportedCapability(kroContext, NamedPaperFeatures({NPV::kMediaCol, NPV::kEffectiveCol}),
                                                    true);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, NPV::kMediaCol), oMediaCol, true);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, NPV::kMediaCol, NPV::kMediaSize),
                                                  NamedPaperFeatures({NPV::kXDimension, NPV::kYDimension}), true);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, NPV::kEffectiveCol),
                                                  NamedPaperFeatures({NPV::kMediaCol}), true);
      const SettingIdentifier koEffective(kroContext, NPV::kEffectiveCol, NPV::kMediaCol);
      roCaps.AddListOfFeaturesSupportedCapability(
          koEffective, NamedPaperFeatures({NPV::kMediaSize, NPV::kMediaType, NPV::kMediaSizeOption}), true);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(koEffective, NPV::kMediaSize),
                                                  NamedPaperFeatures({NPV::kXDimension, NPV::kYDimension}), true);
    }
    // Names and effective values the printer or the user make.
    for (const SettingIdentifier& kroList : {koPrinterPapers, koUserPapers}) {
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
          SettingIdentifier(kroList, NPV::kMediaCol),
          NamedPaperFeatures({NPV::kMediaType, NPV::kMediaSizeOption, NPV::kMediaKey, NPV::kMediaColor}), true);
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
          SettingIdentifier(kroList, NPV::kEffectiveCol, NPV::kMediaCol),
          NamedPaperFeatures({NPV::kMediaType, NPV::kMediaSizeOption}), true);
    }
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(koRoot, NamedPaperFeatures({NPV::kMediaOrMediaKeyName}),
                                                                  true);
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
        SettingIdentifier(kCoverFront), NamedPaperFeatures({NPV::kMediaOrMediaKeyName}), true);
    if (m_ko.fUserDefinedColors)
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(SettingIdentifier(NPV::kMediaCol),
                                                                    NamedPaperFeatures({NPV::kMediaColor}), true);

    // The device's offers.
    std::vector<ValueId> vColors;
    for (DM::tagValueEnum e : m_ko.vColors) vColors.emplace_back(e);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaColor), vColors, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaType),
                                {ValueId(kStationery), ValueId(kTransparency), ValueId(kLabels)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaSidesCoated),
                                {ValueId(kUncoated), ValueId(kOneSided)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaFrontCoating), {ValueId(kGlossy)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaRecycled),
                                {ValueId(kRecycledStandard), ValueId(kRecycledNone)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kActiveNamedPaperList),
                                {ValueId(NPV::kNamedPaperPrinter), ValueId(NPV::kNamedPaperUser)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kNamedPaperListOrigin),
                                {ValueId(NPV::kNamedPaperPrinter), ValueId(NPV::kNamedPaperUser)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(kCoverFront, NPV::kNamedPaperListOrigin),
                                {ValueId(NPV::kNamedPaperPrinter), ValueId(NPV::kNamedPaperUser)}, true);
    roCaps.AddListOfRangesCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaOrderCount), m_ko.vOrderCounts, true);
    for (const SettingIdentifier& kroContext : {koRoot, SettingIdentifier(kCoverFront)})
      roCaps.AddOptionsCapability(SettingIdentifier(kroContext, NPV::kEffectiveCol, NPV::kMediaCol, NPV::kMediaType),
                                  {ValueId(kStationery), ValueId(kTransparency), ValueId(kLabels),
                                   ValueId(NpsValue(6865))},
                                  true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  NamedPaperPrinter m_ko;
};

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
    m_vapoDevices.clear();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }

  // The model of the printer; its named-paper services are made on first use.
  DataModelManager& Build(const NamedPaperPrinter& kroPrinter = NamedPaperPrinter()) {
    m_apoSource = std::make_unique<NamedPaperPrinterSource>(kroPrinter);
    m_apoManager = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                      nullptr, false, false);
    std::vector<DataSource*> vpo{m_apoSource.get()};
    m_apoManager->PopulateFromSourceData(vpo, false);
    if (kroPrinter.pszAddress != nullptr)
      Services().GetStringFeature(SettingIdentifier(NPV::kDeviceBidiIpAddress)).SetValue(CXString(kroPrinter.pszAddress));
    Services().GetOptionFeature(SettingIdentifier(NPV::kActiveNamedPaperList))
        .SetValue(ValueId(NPV::kNamedPaperPrinter), true, false);
    NamedPaperServices& ro = Papers();
    if (!NamedPaperServicesTestAccess::IsMediaSupported(ro))
      NamedPaperServicesTestAccess::FollowMediaSupport(ro, kroPrinter.fMedia);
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
    return ValueId::GetValueIdForStringValue(FeatureId(NPV::kMediaKey), CXString(krstr.c_str()));
  }
  static SettingIdentifier Entry(bool fUser, unsigned int ui) {
    SettingIdentifier o = NamedPaperItem::GetListFeatureIdWithContext(fUser);
    o.PushListOfValuesItemId(ui);
    return o;
  }
  static SettingIdentifier InMediaCol(const SettingIdentifier& kro, DM::tagFeatureEnum e) {
    return SettingIdentifier(kro, NPV::kMediaCol, e);
  }
  static SettingIdentifier InEffective(const SettingIdentifier& kro, DM::tagFeatureEnum e) {
    return SettingIdentifier(kro, NPV::kEffectiveCol, NPV::kMediaCol, e);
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
    SetOption(InMediaCol(koEntry, NPV::kMediaKey), Name(krstrName));
    for (const auto& kr : kOptions) SetOption(InMediaCol(koEntry, kr.first), kr.second);
    return koEntry;
  }
  // Straight into the store, as a stock file's import writes it.
  void SetOrderCount(const SettingIdentifier& kroEntry, int i) {
    Current().SetValue(InMediaCol(kroEntry, NPV::kMediaOrderCount), OdqUniquePtr<AttributeValue>(new IntegerValue(i)));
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
      v.push_back(recordedreports::Str(Option(InMediaCol(Entry(fUser, ui), NPV::kMediaKey)).GetDisplayString()));
    return v;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oProductData;
  ProductStringLoader m_oLoader{m_oProductData};
  std::unique_ptr<NamedPaperPrinterSource> m_apoSource;
  std::unique_ptr<DataModelManager> m_apoManager;
  std::vector<std::unique_ptr<FixtureDevice>> m_vapoDevices;
};

}  // namespace namedpaperservicestests
