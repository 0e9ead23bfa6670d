#pragma once
// Whole models for the tests of the named paper services: a data-model
// manager, under a fresh platform root, populated by a small printer whose
// top-level media collection holds the members a test names. The manager
// makes the services with its own stock-file translators; the import
// handler completes what they read. Paper lists are written entry by entry
// into the current settings, the names as run-time "media-key" values.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/ManagerImportTestSupport.h"
#include "AttributeValue.h"
#include "CapabilitiesManager.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "DataSource.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "NamedPaperItem.h"
#include "NamedPaperItemList.h"
#include "NamedPaperPrinterSource.h"
#include "NamedPaperServices.h"
#include "NamedPaperServicesTestAccess.h"
#include "NamedPaperTestRig.h"
#include "OptionValue.h"
#include "PlatformPath.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringValue.h"
#include "User.h"
#include "ValueId.h"

namespace namedpapermodeltests {

namespace DM = DataModelIds;
using Access = NamedPaperServicesTestAccess;
using namedpapertests::FindByName;
using namedpapertests::ListNames;

// What the small printer offers for named papers.
struct PaperPrinter {
  bool fMedia = true;
  std::vector<DM::tagFeatureEnum> vMediaColMembers{DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_TYPE,
                                                   DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_SIZE,
                                                   DM::FEAT_MEDIA_ORDER_COUNT};
  bool fPaperCatalog = false;
  bool fUserDefinedMediaTypes = true;
  std::vector<RangeOfInteger> vOrderCounts{RangeOfInteger(1, 10)};
};

class PaperPrinterSource : public DataSource {
 public:
  explicit PaperPrinterSource(const PaperPrinter& kro) : m_oPrinter(kro) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob({DM::FEAT_MEDIA_COL, DM::FEAT_DEVICE_BIDI_IP_ADDRESS});
    if (m_oPrinter.fMedia) oJob.AddFeature(DM::FEAT_MEDIA);
    if (m_oPrinter.fPaperCatalog) oJob.AddFeature(DM::FEAT_PRIV_UI_PAPER_CATALOG);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    FeatureIdList oMembers;
    for (DM::tagFeatureEnum e : m_oPrinter.vMediaColMembers) oMembers.AddFeature(e);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), oMembers, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
                                {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY)}, true);
    if (m_oPrinter.fUserDefinedMediaTypes)
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(SettingIdentifier(DM::FEAT_MEDIA_COL),
                                                                    FeatureIdList(DM::FEAT_MEDIA_TYPE), true);
    for (DM::tagFeatureEnum e : m_oPrinter.vMediaColMembers)
      if (e == DM::FEAT_MEDIA_ORDER_COUNT)
        roCaps.AddListOfRangesCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT),
                                         m_oPrinter.vOrderCounts, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  PaperPrinter m_oPrinter;
};

// The manager with its current settings open to the tests.
class PaperModel : public DataModelManager {
 public:
  using DataModelManager::DataModelManager;
  using DataModelManager::GetCurrentSettingsRef;
  using DataModelManager::GetFeatureRefComponents;
};

class NamedPaperServicesTest : public managerimporttests::ManagerImportTest {
 protected:
  void TearDown() override {
    m_vapoPaperManagers.clear();
    m_vapoImports.clear();
    m_vapoPaperSources.clear();
    ManagerImportTest::TearDown();
  }

  // A populated model of the printer; its services are made on the first
  // Services() call, so that a test can write the store before.
  PaperModel& Model(const PaperPrinter& kroPrinter = PaperPrinter()) {
    m_vapoPaperSources.push_back(std::make_unique<PaperPrinterSource>(kroPrinter));
    m_vapoImports.push_back(std::make_unique<namedpaperservicestests::NamedPaperImportCompletion>());
    m_vapoPaperManagers.push_back(std::make_unique<PaperModel>(
        DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false, false));
    std::vector<DataSource*> vpoSources{m_vapoPaperSources.back().get(), &m_vapoImports.back()->Source()};
    m_vapoPaperManagers.back()->PopulateFromSourceData(vpoSources, false);
    m_poModel = m_vapoPaperManagers.back().get();
    return *m_poModel;
  }
  NamedPaperServices& Paper() { return m_poModel->GetNamedPaperServices(); }
  DataModelFeatureServices& Features() { return Services(*m_poModel); }
  CapabilitiesManager& Caps() { return Paper().GetFeatureRefComponents().GetCapabilitiesRef(); }

  static ValueId Name(const std::u16string& krstrName) {
    return ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_KEY), CXString(krstrName.c_str()));
  }
  static SettingIdentifier Entry(bool fUserPaper, unsigned int uiIndex) {
    SettingIdentifier o = NamedPaperItem::GetListFeatureIdWithContext(fUserPaper);
    o.PushListOfValuesItemId(uiIndex);
    return o;
  }
  // Writes into the store directly, as an import would.
  void SetOption(const SettingIdentifier& kroSetting, const ValueId& kroValue) {
    CurrentStore().SetValue(kroSetting, OdqUniquePtr<AttributeValue>(new OptionValue(kroValue)));
  }
  void AddEntries(bool fUserPaper, const std::vector<std::u16string>& krvNames) {
    for (const std::u16string& krstr : krvNames) {
      const SettingIdentifier koEntry = Entry(
          fUserPaper, CurrentStore().GetNumberOfChildren(NamedPaperItem::GetListFeatureIdWithContext(fUserPaper)));
      SetOption(SettingIdentifier(koEntry, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY), Name(krstr));
    }
  }
  void SetAddress(const std::u16string& krstrAddress) {
    CurrentStore().SetValue(SettingIdentifier(DM::FEAT_DEVICE_BIDI_IP_ADDRESS),
                            OdqUniquePtr<AttributeValue>(new StringValue(CXString(krstrAddress.c_str()))));
  }
  // The user list is shown when the services are made (before any is made:
  // the change is announced to nobody).
  void ShowUserListFromTheStart() {
    SetOption(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST), ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER));
    Features().NotifyObservers();
  }
  // Shows the list by a value change of the current settings, as the user
  // interface does.
  void ShowList(DM::tagValueEnum eList) {
    Features()
        .GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
        .SetValue(ValueId(eList), true, false);
  }

  std::u16string StoredName(const SettingIdentifier& kroEntry) {
    ValueId oName;
    if (CurrentStore().GetOptionValue(SettingIdentifier(kroEntry, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY),
                                      oName) != Settings::SSET_SPECIFIED)
      return u"";
    return recordedreports::Str(oName.GetDisplayString());
  }
  std::vector<std::u16string> StoredNames(bool fUserPaper) {
    std::vector<std::u16string> v;
    const unsigned int uiCount =
        CurrentStore().GetNumberOfChildren(NamedPaperItem::GetListFeatureIdWithContext(fUserPaper));
    for (unsigned int ui = 0; ui < uiCount; ++ui) v.push_back(StoredName(Entry(fUserPaper, ui)));
    return v;
  }
  // Every item's path names the entry that holds the item's own name.
  void ExpectItemsOnTheirOwnEntries(const NamedPaperItemList& kroList) {
    kroList.ResetIndex();
    while (const NamedPaperItem* kpo = kroList.GetNextItemPtr())
      EXPECT_EQ(StoredName(kpo->GetFeatureIdWithContext()), recordedreports::Str(kpo->GetName().GetDisplayString()));
  }

  // The stock files' folder as the user's application-data folder gives it.
  static CXString StockFolder() {
    User oUser(CXString(u"PrinterDriver"));
    return oUser.GetUserApplicationDirectory() + CXString(u"\\Ordan");
  }
  static std::string Host(const CXString& krcsPath) { return plat::ToHostPath(krcsPath.GetLpcwstr()); }

  Settings& CurrentStore() { return m_poModel->GetCurrentSettingsRef(); }

  std::vector<std::unique_ptr<PaperPrinterSource>> m_vapoPaperSources;
  std::vector<std::unique_ptr<namedpaperservicestests::NamedPaperImportCompletion>> m_vapoImports;
  std::vector<std::unique_ptr<PaperModel>> m_vapoPaperManagers;
  PaperModel* m_poModel = nullptr;
};

}  // namespace namedpapermodeltests
