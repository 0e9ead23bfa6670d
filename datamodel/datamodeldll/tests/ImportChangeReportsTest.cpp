// Attribute-bytes imports into a populated model's current settings and
// active defaults: the top-level settings the import takes part in reach
// observers as value changes, once each, and the constraint engine reacts
// to an imported value as to the same value written directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "IConstraintsIntegratorMkII.h"
#include "IObserver.h"
#include "ManagerImportTestSupport.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "PlatformPath.h"
#include "SettingsInstanceId.h"

namespace DM = DataModelIds;

using namespace managerimporttests;
using namespace recordedreports;

namespace {

// Value changes of one setting (FEAT_ANY: of every setting) of an instance,
// heard while it lives: the settings delivered, and a hook run at each.
class ValueChangeWatch : public IObserver {
 public:
  // Registration comes in the body, when the members it passes are set. The destructor repeats the
  // same instance, setting, change and priority, which is why they are kept as members or
  // constants.
  ValueChangeWatch(DataModelManager& ro, DM::SettingsEnum eInstance, const SettingIdentifier& kroSetting)
      : m_roManager(ro), m_oInstance(eInstance), m_oSetting(kroSetting) {
    Services().RegisterObserver(*this, m_oInstance, m_oSetting,
                                FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), kPriority);
  }
  // The manager has to outlive the watch, since the services are fetched from it again here.
  ~ValueChangeWatch() override {
    Services().UnregisterObserver(*this, m_oInstance, m_oSetting,
                                  FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), kPriority);
  }
  // Takes apart bundles only; any other notification is passed over. Within a bundle, entries that
  // are not value changes are skipped.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
    if (kpoBundle == nullptr) return;
    // GetNext moves the iterator on, so each pass must call it exactly once, also on the path that
    // continues.
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kpo == nullptr || kpo->GetFeatureChangeId().GetFeatureChangeEnum() != DM::FEAT_CHANGE_VALUE_CHANGED)
        continue;
      // Stored before the hook runs, so the hook can already find this setting in the list.
      vSettings.push_back(kpo->GetSettingIdWithContext());
      if (fnOnDelivery) fnOnDelivery();
    }
  }
  std::vector<SettingIdentifier> vSettings;
  // Optional. It runs inside the delivery, so what it reads from the manager is what an observer
  // sees at that moment.
  std::function<void()> fnOnDelivery;

 private:
  DataModelFeatureServices& Services() {
    return static_cast<DataModelFeatureServices&>(m_roManager.GetFeatureServices());
  }

  static constexpr unsigned int kPriority = DM::OBSERVER_PRIORITY_FEATURE_DEFAULT;
  DataModelManager& m_roManager;
  const SettingsInstanceId m_oInstance;
  const SettingIdentifier m_oSetting;
};

// The small printer with one restriction: two-sided long-edge printing
// makes seven copies.
class RestrictedPrinterSource : public SmallPrinterSource {
 public:
  RestrictedPrinterSource() : SmallPrinterSource(1) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    // Without the base call the model would get the rule but not the small printer it applies to.
    SmallPrinterSource::IntegrateSourceData(ro);
    // The first condition is the trigger, the second what it demands: once sides equals two-sided
    // long-edge, copies must equal 7, whatever they were.
    ro.GetConstraintsIntegrator().AddConstraintMkIIDefinition(
        OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
            Condition(ConstrainableFeature(DM::FEAT_SIDES), DM::EQUAL_TO,
                      ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)),
            Condition(ConstrainableFeature(DM::FEAT_COPIES), DM::EQUAL_TO, 7), ConstraintMkIIOptions())));
  }
};

// The small printer whose constraint file holds one rule: two-sided
// long-edge printing makes 500 copies, past the 1..99 copies take.
class FileRestrictedPrinterSource : public SmallPrinterSource {
 public:
  // Only the path is kept here; the file is imported when the source data are integrated, so it
  // must be written before the model is populated.
  explicit FileRestrictedPrinterSource(std::string sPath) : SmallPrinterSource(1), m_sPath(std::move(sPath)) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    SmallPrinterSource::IntegrateSourceData(ro);
    ro.ImportXmlConstraints(CXString(plat::ToWindowsPath(m_sPath).c_str()));
  }

 private:
  std::string m_sPath;
};

class ImportChangeReportsTest : public ManagerImportTest {
 protected:
  void TearDown() override {
    // The models go before their sources.
    ManagerImportTest::TearDown();
    m_vapoRestricted.clear();
    m_vapoFromFile.clear();
  }

  DataModelManager& PopulatedWithRestriction() {
    m_vapoRestricted.push_back(std::make_unique<RestrictedPrinterSource>());
    m_vapoManagers.push_back(std::make_unique<DataModelManager>(
        DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false, false));
    // The list is local, but the source it points to stays owned by the fixture; being held by
    // unique_ptr, it keeps its address when the vector grows.
    std::vector<DataSource*> vpoSources{m_vapoRestricted.back().get()};
    m_vapoManagers.back()->PopulateFromSourceData(vpoSources, false);
    return *m_vapoManagers.back();
  }
  static AttributeBytesIndexedList Held(DataModelManager& ro, DM::SettingsEnum eInstance) {
    AttributeBytesIndexedList oList;
    oList.ImportFromRawList(
        ro.ExportAttributeBytesRawList(eInstance, DefaultSettings::DEFAULT_SETTINGS_ACTIVE,
                                       DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE));
    return oList;
  }
  // Exports the whole instance afresh at each call, so it shows the model as it is at that moment,
  // even from within a delivery.
  static LONG Sides(DataModelManager& ro, DM::SettingsEnum eInstance) {
    return Held(ro, eInstance).GetOptionValue(AttributeBytesFeatureId(DM::FEAT_SIDES));
  }
  // What the instance holds, with sides two-sided long-edge, imported back
  // as a whole (so only sides differs from what is there).
  static void ImportTwoSided(DataModelManager& ro, DM::SettingsEnum eInstance) {
    AttributeBytesIndexedList oList = Held(ro, eInstance);
    oList.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_SIDES),
                            AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)));
    ro.ImportAttributeBytesList(oList, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                AttributeTranslator::E_ACTION_REPLACE, eInstance,
                                DefaultSettings::DEFAULT_SETTINGS_ACTIVE, DM::FPE_ALL_FEATURES,
                                DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  }

  // A model whose source reads the constraint file holding ksRules.
  DataModelManager& PopulatedFromConstraintFile(const std::string& ksRules) {
    std::filesystem::create_directories(m_oRoot.Root() + "/drive_c");
    const std::string ksPath = m_oRoot.Root() + "/drive_c/constraints.xml";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the source reads it. Binary mode writes the rule text byte for byte.
    std::ofstream(ksPath, std::ios::binary) << ksRules;
    m_vapoFromFile.push_back(std::make_unique<FileRestrictedPrinterSource>(ksPath));
    m_vapoManagers.push_back(std::make_unique<DataModelManager>(
        DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false, false));
    std::vector<DataSource*> vpoSources{m_vapoFromFile.back().get()};
    m_vapoManagers.back()->PopulateFromSourceData(vpoSources, true);
    return *m_vapoManagers.back();
  }

  // Owners of the sources, which the managers get as raw pointers. As members of the derived class
  // they would be destroyed before the base's managers, which is why TearDown sets the order
  // explicitly.
  std::vector<std::unique_ptr<RestrictedPrinterSource>> m_vapoRestricted;
  std::vector<std::unique_ptr<FileRestrictedPrinterSource>> m_vapoFromFile;
};

TEST_F(ImportChangeReportsTest, AnImportReportsEachTopLevelFeatureItTakesPartInOnce) {
  for (DM::SettingsEnum eInstance : {DM::SETTINGS_CURRENT, DM::SETTINGS_DEFAULT}) {
    SCOPED_TRACE(eInstance);
    DataModelManager& ro = Populated(1);
    // Guards the premise: if sides were two-sided already, the import would change nothing.
    ASSERT_EQ(Sides(ro, eInstance), DM::VAL_SIDES_ONE_SIDED);
    ValueChangeWatch oSides(ro, eInstance, Id(DM::FEAT_SIDES));
    std::vector<LONG> vSidesHeard;
    // Reads sides back during the delivery, so the imported value must be in the store before
    // observers are told of it.
    oSides.fnOnDelivery = [&] { vSidesHeard.push_back(Sides(ro, eInstance)); };
    ValueChangeWatch oAll(ro, eInstance, SettingIdentifier(DM::FEAT_ANY));
    ClearReports();

    ImportTwoSided(ro, eInstance);
    Services(ro).NotifyObservers();
    // One element says two things: sides was delivered once, and it already had the new value.
    EXPECT_EQ(vSidesHeard, std::vector<LONG>{DM::VAL_SIDES_TWO_SIDED_LONG_EDGE});
    // Every feature the job level supports took part, changed or not, and
    // is named by its top-level setting.
    std::vector<int32_t> vHeard;
    for (const SettingIdentifier& kro : oAll.vSettings) {
      // A path of two or more components would mean that a member inside a collection such as
      // media-col was reported by itself.
      EXPECT_EQ(kro.GetNumberOfComponents(), 1u);
      vHeard.push_back(kro.GetLeafFeatureEnum());
    }
    // The order of delivery does not matter, but sorting keeps duplicates, so a feature reported
    // twice makes the comparison fail. The expected list has to be in ascending numbers to match.
    std::sort(vHeard.begin(), vHeard.end());
    EXPECT_EQ(vHeard,
              (std::vector<int32_t>{DM::FEAT_COPIES, DM::FEAT_SIDES, DM::FEAT_JOB_NAME, DM::FEAT_MEDIA_COL,
                                    DM::FEAT_PRINTER_NAME, DM::FEAT_PRINTER_LOCATION}));
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

TEST_F(ImportChangeReportsTest, ARestrictionFiresOnAnImportedValueAsOnTheSameValueWrittenDirectly) {
  struct Case {
    const char* kpszName;
    std::function<void(DataModelManager&)> fnChangeSides;
  };
  // Both ways start from a model of their own with copies at 1 and set the same trigger value;
  // only the path to the store differs.
  const Case kCases[] = {
      {"written directly",
       [](DataModelManager& ro) {
         Services(ro)
             .GetOptionFeature(Id(DM::FEAT_SIDES))
             .SetValue(ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE), true, false);
       }},
      {"imported", [](DataModelManager& ro) { ImportTwoSided(ro, DM::SETTINGS_CURRENT); }},
  };
  std::vector<ByteBuffer> vAfter;
  for (const Case& kro : kCases) {
    SCOPED_TRACE(kro.kpszName);
    DataModelManager& ro = PopulatedWithRestriction();
    ASSERT_EQ(CurrentInt(ro, DM::FEAT_COPIES), 1);
    kro.fnChangeSides(ro);
    Services(ro).NotifyObservers();
    EXPECT_EQ(CurrentOption(ro, DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    EXPECT_EQ(CurrentInt(ro, DM::FEAT_COPIES), 7);
    vAfter.push_back(ManagerImportTest::Instance(ro, DM::SETTINGS_CURRENT));
  }
  // Compares the bytes of the current settings as a whole, so a side effect of the import on a
  // setting other than sides and copies would show up too.
  EXPECT_EQ(vAfter[1], vAfter[0]);
}

// A rule of the constraint file whose target is an integer copies never
// takes: read by the file's reader and run by the model, it either undoes
// its trigger or is reported; it never leaves the trigger standing unseen.
TEST_F(ImportChangeReportsTest, AConstraintFileRuleForcingCopiesPastTheirRangeIsReportedOrUndoesItsTrigger) {
  // The if part names the trigger and the then part its demand: sides at two-sided-long-edge asks
  // for 500 copies, while copies take 1 to 99 and start at 1.
  const std::string ksRules =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<inter-attribute-relationships version=\"1.0\">\n"
      "<inter-attribute-relationship relationship-type=\"restriction\" id=\"g1\"><if>"
      "<attribute attribute-name=\"sides\"/><operation test-value=\"equal-to\">"
      "<value syntax=\"keyword\">two-sided-long-edge</value></operation></if><then>"
      "<attribute attribute-name=\"copies\"/><operation test-value=\"equal-to\">"
      "<value syntax=\"integer\">500</value></operation></then></inter-attribute-relationship>\n"
      "</inter-attribute-relationships>\n";
  DataModelManager& ro = PopulatedFromConstraintFile(ksRules);
  ASSERT_EQ(CurrentInt(ro, DM::FEAT_COPIES), 1);
  // Reports made while the model was populated are dropped, so a hit below comes from the change
  // of sides.
  ClearReports();
  Services(ro).GetOptionFeature(Id(DM::FEAT_SIDES)).SetValue(ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE), true, false);
  Services(ro).NotifyObservers();
  const int iCopies = CurrentInt(ro, DM::FEAT_COPIES);
  // Holds for both outcomes: a refused 500 must leave copies within 1 to 99, whether or not sides
  // goes back.
  EXPECT_GE(iCopies, 1);
  EXPECT_LE(iCopies, 99) << "copies past their range were written";
  // Either outcome is accepted. The last check fails only when sides stays two-sided and no report
  // says that the rule could not be enforced.
  const bool fTriggerUndone = CurrentOption(ro, DM::FEAT_SIDES) != DM::VAL_SIDES_TWO_SIDED_LONG_EDGE;
  const bool fReported = CountReports(u"could not be enforced") > 0;
  EXPECT_TRUE(fTriggerUndone || fReported) << "the rule neither held nor was reported";
}

}  // namespace
