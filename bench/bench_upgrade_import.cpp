// An older driver's saved settings imported into the current settings of a
// model built with every built-in data source, with the upgrade pass that
// ends each import, against the same import into the same kind of model
// whose upgrade observers are withdrawn (the import then skips the pass).
// The list holds 500 settings: the older forms the upgrade rewrites (banner
// sheet, draft mode, feed edge, trapping, binding edge, colour with the
// writer's driver version, saved-and-print, scaling) and the delayed-print
// fields, then integer members of entries of a list of collections.
//
//   UpgradeImport/WithUpgradeObservers   ImportAttributeBytesList into the
//                                        current settings, upgrade included
//   UpgradeImport/NoUpgradeObserver      the same import, no upgrade pass
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "../datamodel/Handlers/tests/UpgradePrinterSource.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "BenchFeaturePolicies.h"
#include "BenchIntegerFeatures.h"
#include "BenchMain.h"
#include "DataModelManager.h"
#include "DefaultSettings.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "IntegerFeatureRef.h"
#include "IntegerValue.h"
#include "JobTypeHandler.h"
#include "OptionFeatureRef.h"
#include "OptionValue.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsInstanceId.h"
#include "SpecialPagesDataSource.h"
#include "StringValue.h"
#include "UpgradeImportedDataHandler.h"
#include "UpgradeServices.h"

namespace {

namespace DM = DataModelIds;
using upgradeprinter::F;
using upgradeprinter::V;

using bench::kaIntegerFeatures;
// The total for the whole list. It also scales the item count reported at the end.
constexpr unsigned kSettings = 500;

// The printer with the entries' integer members too.
class BenchPrinterSource : public upgradeprinter::UpgradePrinterSource {
 public:
  // Runs the base printer's integration first and then adds to it. The collection is declared
  // supported at the top level and its integer members are declared under the collection, matching
  // the identifiers that OlderDriversSettings writes.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    UpgradePrinterSource::IntegrateSourceData(ro);
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_INPUT_TRAYS_COL), true);
    FeatureIdList oMembers;
    for (int32_t i : kaIntegerFeatures) oMembers.AddFeature(F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL), oMembers, true);
  }
};

// The 500 settings as an older driver's attribute bytes.
AttributeBytesIndexedList OlderDriversSettings() {
  // The settings are built in a stand-alone Settings object with its own observer managers, apart
  // from the model under test. The managers and policies are declared first so that they outlive
  // the objects that use them.
  FeatureChangeObserverManager oChanges(CXString(u"DataModelFeatureChangeObserverManager"), true);
  EventObserverManager oEvents(CXString(u"DataModelEventObserverManager"), true);
  bench::BenchFeaturePolicies oPolicies;
  Settings oSettings(SettingsContext(SettingsInstanceId(DM::SETTINGS_CURRENT), oChanges, oEvents, nullptr,
                                     false, false, nullptr, nullptr, nullptr, nullptr, true,
                                     DM::IOECONTEXT_EXCLUSIVE, DefaultSettings::DEFAULT_SETTINGS_ACTIVE));
  // Counts calls, not distinct settings. Setting the same identifier twice would count twice and
  // leave the list with fewer than 500 settings.
  unsigned cSettings = 0;
  auto Option = [&](const SettingIdentifier& kro, int32_t iValue) {
    // The new value goes straight into an owning pointer, so no raw pointer is left to release
    // here.
    oSettings.SetValue(kro, OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(V(iValue)))));
    ++cSettings;
  };
  auto Integer = [&](const SettingIdentifier& kro, int32_t iValue) {
    oSettings.SetValue(kro, OdqUniquePtr<AttributeValue>(new IntegerValue(iValue)));
    ++cSettings;
  };
  // For settings kept as strings; the hour and minute of the delayed print are written as text,
  // not as numbers.
  auto Text = [&](const SettingIdentifier& kro, const char16_t* psz) {
    oSettings.SetValue(kro, OdqUniquePtr<AttributeValue>(new StringValue(CXString(psz))));
    ++cSettings;
  };
  Option(SettingIdentifier(DataModelIds::FEAT_BANNER_SHEET),
         DataModelIds::VAL_BANNER_SHEET_ENABLED);  // banner sheet
  Option(SettingIdentifier(DataModelIds::FEAT_DRAFT_MODE),
         DataModelIds::VAL_DRAFT_MODE_ENABLED);  // draft mode
  Option(SettingIdentifier(DataModelIds::FEAT_FEED_ORIENTATION), DataModelIds::VAL_FEED_ORIENTATION_NORMAL_EDGE_FIRST);
  Option(SettingIdentifier(DataModelIds::FEAT_COLOR_TRAPPING),
         DataModelIds::VAL_COLOR_TRAPPING_ENABLED);  // colour trapping
  Option(SettingIdentifier(DataModelIds::FEAT_FINISHING_BINDING_EDGE),
         DataModelIds::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE_DEPRECATED);  // deprecated binding edge
  Option(SettingIdentifier(DataModelIds::FEAT_PERSONAL_SAVED_AND_PRINT),
         DataModelIds::VAL_PERSONAL_SAVED_AND_PRINT_SAVED_AND_PRINT);  // saved and printed
  Option(SettingIdentifier(DataModelIds::FEAT_MS_COLOR_MODE),
         DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);  // colour mode, effects, correction
  Option(SettingIdentifier(DataModelIds::FEAT_COLOR_EFFECTS_TYPE),
         DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  Option(SettingIdentifier(DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION),
         DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
  Option(SettingIdentifier(DataModelIds::FEAT_FIT_FORCE_TO_PAGE),
         DataModelIds::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE);  // scaling
  Option(SettingIdentifier(DataModelIds::FEAT_HONOR_OUTPUT_SIZE),
         DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE);
  Option(SettingIdentifier(DataModelIds::FEAT_JOB_TYPE),
         DataModelIds::VAL_JOB_TYPE_DELAYED_PRINT);  // delayed print at 7:30 PM
  Text(SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_HOUR), u"7");
  Text(SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_MINUTE), u"30");
  Option(SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_AM_PM), DataModelIds::VAL_DELAY_PRINT_AM_PM_PM);
  // The version sits in the upper 16 bits: 5091 << 16 is 333,643,776, which still fits a signed
  // 32-bit value. The low part is a setting of its own.
  Integer(SettingIdentifier(DataModelIds::FEAT_DRIVER_VERSION_HIGH), 5091 << 16);  // the writer's driver version
  Integer(SettingIdentifier(DataModelIds::FEAT_DRIVER_VERSION_LOW), 0);
  // 17 settings are in place by now, so this loop adds 483. The inner test stops in the middle of
  // an entry once 500 is reached. Each member's feature number doubles as its value.
  // kaIntegerFeatures must not be empty, or the count would never advance and the loop would not
  // end.
  for (unsigned uiEntry = 0; cSettings < kSettings; ++uiEntry)
    for (int32_t iMember : kaIntegerFeatures)
      if (cSettings < kSettings)
        Integer(SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL, uiEntry, F(iMember)), iMember);
  // The exporter turns the settings into a raw list of attribute bytes, and the indexed list that
  // the import takes is then filled from that raw list.
  AttributeBytesListTranslator oExporter(OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(
                                             oPolicies, DM::IOECONTEXT_INCLUSIVE, false)),
                                         oSettings);
  AttributeBytesIndexedList oList;
  oList.ImportFromRawList(oExporter.ExportSettings());
  return oList;
}

// Every upgrade registration of the built-in sources, withdrawn as it was made.
void WithdrawUpgradeObservers(DataModelManager& roModel, const std::vector<DataSource*>& krvpoSources) {
  // A withdrawal names the observer, settings instance, setting and priority. When a handler's
  // registrations change, the lists below must change with them, or HasUpgradeObservers will still
  // report true.
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT), koDefault(DM::SETTINGS_DEFAULT);
  for (DataSource* poSource : krvpoSources) {
    // The source's dynamic type decides which registrations to withdraw; a source of none of the
    // three types is passed over.
    if (auto* poUpgrade = dynamic_cast<UpgradeImportedDataHandler*>(poSource)) {
      // Settings with a parent need their full path, so they are listed here. The single-feature
      // ones are appended by the loop below.
      std::vector<SettingIdentifier> vRegistered = {
          SettingIdentifier(DM::FEAT_ANY, DataModelIds::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED),
          SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY),
          SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL_DEPRECATED, DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL), SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL_DEPRECATED, DataModelIds::FEAT_ENHANCEMENT_LEVEL)};
      for (DM::tagFeatureEnum e :
           {DM::FEAT_MS_COLOR_MODE, DM::FEAT_COLOR_EFFECTS_TYPE, DM::FEAT_COLOR_OUTPUT_CORRECTION,
            DM::FEAT_DISPLAY_COLOR_CORRECTION, DM::FEAT_BANNER_SHEET, DM::FEAT_DRAFT_MODE,
            DM::FEAT_PERSONAL_SAVED_AND_PRINT, DM::FEAT_COLOR_TRAPPING,
            DM::FEAT_FINISHING_BINDING_EDGE, DM::FEAT_ADV_DOC_ENCRYPTION, DM::FEAT_FEED_ORIENTATION,
            DM::FEAT_FIT_FORCE_TO_PAGE, DM::FEAT_HONOR_OUTPUT_SIZE, DM::FEAT_FIT_TO_NEW_SIZE})
        vRegistered.emplace_back(e);
      // 18 settings, 4 with a path and 14 without, for two instances each: 36 withdrawals.
      for (const SettingIdentifier& kro : vRegistered)
        for (const SettingsInstanceId& kroInstance : {koCurrent, koDefault})
          roModel.UnregisterUpgradeObserver(*poUpgrade, kroInstance, kro, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    } else if (auto* poJobType = dynamic_cast<JobTypeHandler*>(poSource)) {
      // Three delayed-print fields at the top level and four inside the fax collection. With the
      // current and the default instance that makes 14 withdrawals.
      const SettingIdentifier kaFields[] = {
          SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_HOUR),          SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_MINUTE),
          SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_AM_PM),          SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_SEND),
          SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_DELAY_HOUR), SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_DELAY_MINUTE),
          SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_DELAY_AM_PM)};
      for (const SettingIdentifier& kro : kaFields)
        for (const SettingsInstanceId& kroInstance : {koCurrent, koDefault})
          roModel.UnregisterUpgradeObserver(*poJobType, kroInstance, kro, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    } else if (auto* poSpecialPages = dynamic_cast<SpecialPagesDataSource*>(poSource)) {
      // The two instances differ here: the default settings have four registrations, covers
      // included, while the current settings have just the page exception and page insert below.
      for (DM::tagFeatureEnum e :
           {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT, DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK})
        roModel.UnregisterUpgradeObserver(*poSpecialPages, koDefault, SettingIdentifier(e),
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      for (DM::tagFeatureEnum e : {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT})
        roModel.UnregisterUpgradeObserver(*poSpecialPages, koCurrent, SettingIdentifier(e),
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    }
  }
}

void ImportOlderSettings(benchmark::State& state, bool fWithUpgradeObservers) {
  ProductData oProductData;
  ProductStringLoader oLoader(oProductData);
  // Declared before the model, so the source is still alive when the model is destroyed.
  BenchPrinterSource oSource;
  DataModelManager oModel(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
  // Starts with one source. WithdrawUpgradeObservers can find the built-in handlers only if
  // populating the model has put them into this same vector.
  std::vector<DataSource*> vpoSources{&oSource};
  oModel.PopulateFromSourceData(vpoSources, true);
  // Must come after populating, when the registrations exist, and before the first import.
  if (!fWithUpgradeObservers) WithdrawUpgradeObservers(oModel, vpoSources);
  // Tested in both directions: the first case needs at least one upgrade observer, the second none
  // at all. One registration missed by the withdrawal ends the case here instead of skewing its
  // time.
  if (oModel.GetUpgradeServices().HasUpgradeObservers() != fWithUpgradeObservers) {
    state.SkipWithError("the model's upgrade observers are not as the case needs them");
    return;
  }
  // Built once, outside the timed loop, and imported unchanged in each round.
  const AttributeBytesIndexedList koList = OlderDriversSettings();
  auto Import = [&] {
    // The data is marked as possibly from an old version, and both cases pass the same arguments.
    // The presence of upgrade observers is therefore the difference between them.
    oModel.ImportAttributeBytesList(koList, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                    AttributeTranslator::E_ACTION_REPLACE, DM::SETTINGS_CURRENT,
                                    DefaultSettings::DEFAULT_SETTINGS_ACTIVE, DM::FPE_ALL_FEATURES,
                                    DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    // Part of each import in both cases, so the cost of notifying is in both times.
    oModel.NotifyObservers();
  };
  // The list lands, and the banner sheet's present form follows it exactly
  // when there is an upgrade pass.
  Import();
  // Receives the value but is not compared; what counts is whether GetValue succeeds.
  int iLast = 0;
  // 483 members are spread over the entries, so entry 68 is reached only while kaIntegerFeatures
  // has at most seven members: 68 * 7 = 476 come before it. A longer member list needs a lower
  // entry number here.
  const bool kfLanded =
      oModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL, 68u, F(kaIntegerFeatures[0])))
          .GetValue(iLast, DM::E_UNSUPPORTED_OK);
  // The list sets the old banner sheet and never the job sheets, so a start sheet here is taken as
  // the work of the upgrade pass.
  const bool kfUpgraded =
      oModel.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_JOB_SHEETS)).GetValue().GetValueEnum() == DataModelIds::VAL_JOB_SHEETS_START_SHEET;
  // The second test also fails the case without observers if the start sheet shows up anyway, for
  // instance as a default.
  if (!kfLanded || kfUpgraded != fWithUpgradeObservers) {
    state.SkipWithError("the import does not land as the case needs it");
    return;
  }
  // The check above has already imported once, so even the first timed round writes over settings
  // that are in place.
  for (auto _ : state) Import();
  // Counts 500 items per round, so the report gives settings per second and the two cases compare
  // directly.
  state.SetItemsProcessed(state.iterations() * kSettings);
}

void BM_UpgradeImportWithUpgradeObservers(benchmark::State& state) { ImportOlderSettings(state, true); }
void BM_UpgradeImportNoUpgradeObserver(benchmark::State& state) { ImportOlderSettings(state, false); }

}  // namespace

BENCHMARK(BM_UpgradeImportWithUpgradeObservers)->Name("UpgradeImport/WithUpgradeObservers");
BENCHMARK(BM_UpgradeImportNoUpgradeObserver)->Name("UpgradeImport/NoUpgradeObserver");

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
