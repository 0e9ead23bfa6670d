// The upgrade of imported settings: each rule on the current settings and on
// the defaults, reached as an import reaches it (the upgrade services'
// bundle of the settings the import wrote), and the cases that change
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/ManagerImportTestSupport.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "DriverVersionAttributes.h"
#include "IntegerValue.h"
#include "OptionFeatureRef.h"
#include "OptionValue.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "SetOfSettingIds.h"
#include "UpgradeImportedDataHandler.h"
#include "UpgradePrinterSource.h"

namespace upgradeimporttests {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using capabilitiestests::Support;

// The cases keep ids as plain int32_t while the model takes enums. The casts check nothing, so a
// wrong number goes through unnoticed.
DM::tagFeatureEnum UF(int32_t i) { return static_cast<DM::tagFeatureEnum>(i); }
DM::tagValueEnum UV(int32_t i) { return static_cast<DM::tagValueEnum>(i); }

// A setting given before the import, or expected after it.
struct Option {
  // The same type serves for given, expected and read settings, so RunCases can compare value and
  // state field by field.
  SettingIdentifier oSetting;
  int32_t iValue;
  Settings::SettingsStateEnum eState;  // SSET_NONEXISTENT: absent
};

// An unspecified setting still holds a value; just its state differs. Several cases use this to
// show that a rule carries the state over together with the value.
Option Given(const SettingIdentifier& kro, int32_t iValue, bool fSpecified = true) {
  return {kro, iValue, fSpecified ? Settings::SSET_SPECIFIED : Settings::SSET_UNSPECIFIED};
}
// The value matches what UpgradeRig::Read returns for a setting that does not exist, so both
// comparisons in RunCases hold for an absent setting.
Option Absent(const SettingIdentifier& kro) { return {kro, DM::VAL_UNSPECIFIED, Settings::SSET_NONEXISTENT}; }

// Who wrote the imported data: controller family and driver version (0: none).
struct Writer {
  int32_t iFamily;
  // Four parts, the most significant first. A first part of 0 means that no version is recorded,
  // whatever the other parts hold.
  unsigned short ausVersion[4];
};

// Distinguishes just the two instances the cases run on; anything but the current settings is
// named "defaults".
const char* InstanceName(DM::SettingsEnum e) { return e == DM::SETTINGS_CURRENT ? "current" : "defaults"; }

// A model as the handler sees it after start-up.
class UpgradeRig {
 public:
  // The handler is given the model and the integrator during start-up. They are declared before
  // it, so they are destroyed after it.
  UpgradeRig() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(m_oIntegrator);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.SaveFeatureServicesReferenceForUpgradeHandling(m_oModel);
  }
  // Gives direct access to the store of one instance, so that values can be prepared and read
  // without going through the handler. Any instance but the current settings leads to the
  // defaults.
  Settings& Store(DM::SettingsEnum e) {
    return e == DM::SETTINGS_CURRENT ? m_oModel.m_oCurrent : m_oModel.m_oStandard;
  }
  // Writes a value in either state. An option made by Absent would be stored as unspecified rather
  // than left out, so Absent belongs in the expected lists and not in the given ones.
  void Set(DM::SettingsEnum e, const Option& kro) {
    Store(e).SetOptionValue(kro.oSetting, ValueId(UV(kro.iValue)), kro.eState == Settings::SSET_SPECIFIED);
  }
  // The value is replaced by VAL_UNSPECIFIED when the setting does not exist, so the result does
  // not depend on what the store left in the variable.
  Option Read(DM::SettingsEnum e, const SettingIdentifier& kro) {
    ValueId o(DM::VAL_UNSPECIFIED);
    const Settings::SettingsStateEnum keState = Store(e).GetOptionValue(kro, o);
    return {kro, keState == Settings::SSET_NONEXISTENT ? DM::VAL_UNSPECIFIED : o.GetValueEnum(), keState};
  }
  // The imported data's record of its writer, as a translator files it.
  void WrittenBy(const Writer& kroWriter) {
    // The record is built from a temporary store, so the family and version never appear among the
    // settings under test.
    Settings oBlock = capabilitiestests::MakeStore(DM::SETTINGS_TEMP, m_oModel.m_oFeatureChanges,
                                                   m_oModel.m_oEvents, m_oModel.m_oCapabilities);
    // A family of 0 leaves the feature out of the block altogether, instead of storing a 0.
    if (kroWriter.iFamily != 0)
      oBlock.SetOptionValue(SettingIdentifier(DataModelIds::FEAT_PRINTER_CONTROLLER_FAMILY), ValueId(UV(kroWriter.iFamily)), true);
    if (kroWriter.ausVersion[0] != 0) {
      const unsigned short* p = kroWriter.ausVersion;
      // Two version parts share one integer, the first in the upper 16 bits. Version 5091.9
      // becomes 5091 * 65536 + 9 = 333643785. The first part must stay below 32768 to fit a signed
      // 32-bit integer.
      oBlock.SetValue(
          SettingIdentifier(DataModelIds::FEAT_DRIVER_VERSION_HIGH),
          OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int32_t>(p[0]) << 16 | p[1])));
      // The third and fourth parts are packed in the same way into the low half of the version.
      oBlock.SetValue(
          SettingIdentifier(DataModelIds::FEAT_DRIVER_VERSION_LOW),
          OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int32_t>(p[2]) << 16 | p[3])));
    }
    // Replaces the record held by the upgrade services. This has to happen before Imported,
    // because the colour rule decides by the writer's family and version.
    m_oModel.m_oUpgradeServices.GetDriverVersionAttributes(DriverVersionAttributes::KODD_ATTRIBUTE_BYTES) =
        DriverVersionAttributes(oBlock, DriverVersionAttributes::KODD_ATTRIBUTE_BYTES);
  }
  // Stands in for the end of an import: it names the settings that were written and then has the
  // observers notified. The values must already be in the store. The result can be read as soon as
  // this returns.
  void Imported(DM::SettingsEnum e, const std::vector<SettingIdentifier>& kvSettings) {
    SetOfSettingIds oImported;
    for (const SettingIdentifier& kro : kvSettings) oImported.InsertSetting(kro);
    m_oModel.m_oUpgradeServices.AddUpgradeNotification(SettingsInstanceId(e), oImported);
    m_oModel.m_oUpgradeServices.NotifyUpgradeObservers();
  }

  CapabilitiesTestModel m_oModel;
  // The integrator is initialised with the model, so the model must stay declared before it.
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  UpgradeImportedDataHandler m_oHandler;
};

// One row of a table: the stored settings, the part of them the import claims to have written, and
// the settings to find afterwards. Given and imported are separate on purpose, since a rule must
// act on the imported settings and not on everything that is stored.
struct Case {
  const char* pszWhat;
  std::vector<Option> vGiven;
  std::vector<SettingIdentifier> vImported;
  std::vector<Option> vExpected;
  // Left empty when a rule needs no supported features, or when the case is about a feature that
  // is not supported.
  std::function<void(CapabilitiesTestModel&)> fnSupport = {};
  // The default is a version old enough for the colour rule, so a case has to name another writer
  // when the age of the data is its subject.
  Writer oWriter = {0, {5091, 9, 0, 0}};
};

// Runs the whole table once for the current settings and once for the defaults, with a new rig for
// each case so that no value or writer record carries over.
void RunCases(const std::vector<Case>& kvCases) {
  for (DM::SettingsEnum eInstance : {DM::SETTINGS_CURRENT, DM::SETTINGS_DEFAULT}) {
    for (const Case& c : kvCases) {
      SCOPED_TRACE(std::string(InstanceName(eInstance)) + ": " + c.pszWhat);
      UpgradeRig r;
      // Support, stored values and the writer's record are all in place before Imported is called,
      // because that call runs the upgrade.
      if (c.fnSupport) c.fnSupport(r.m_oModel);
      for (const Option& kro : c.vGiven) r.Set(eInstance, kro);
      r.WrittenBy(c.oWriter);
      r.Imported(eInstance, c.vImported);
      for (const Option& kro : c.vExpected) {
        // The setting's path is added to the case's name, since a case can expect several
        // settings.
        SCOPED_TRACE(capabilitiestests::FeaturePath(kro.oSetting));
        const Option koRead = r.Read(eInstance, kro.oSetting);
        EXPECT_EQ(koRead.iValue, kro.iValue);
        EXPECT_EQ(koRead.eState, kro.eState);
      }
      // The other instance is not touched.
      const DM::SettingsEnum keOther =
          eInstance == DM::SETTINGS_CURRENT ? DM::SETTINGS_DEFAULT : DM::SETTINGS_CURRENT;
      // The rig is new and the case wrote to one instance only, so any setting found in the other
      // one must have been put there by the upgrade.
      for (const Option& kro : c.vExpected)
        EXPECT_EQ(r.Read(keOther, kro.oSetting).eState, Settings::SSET_NONEXISTENT);
    }
  }
}

// A driver older than the colour rule's limit (the cases' default).
const Writer kOlderDriver{0, {5091, 9, 0, 0}};

SettingIdentifier Top(int32_t i) { return SettingIdentifier(UF(i)); }

// Each case imports an old feature or an old value and expects its present form. Where a feature
// is replaced, the new one is written beside it and the old one stays, as the first banner sheet
// case and the black enhancement case check. Where only a value is outdated, it is changed in
// place, and values that are already in present form stay as they are.
TEST(UpgradeImportedDataHandlerTest, ReplacedFeaturesAndValuesTakeTheirPresentForm) {
  // A saved job can be described by two settings below the same parent: where it is saved, and
  // whether it is also printed. The personal-saved cases check which of the two is written.
  const SettingIdentifier koContext(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_CONTEXT);
  const SettingIdentifier koDisposition(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION);
  // Support is given level by level: first the collection at the top, then the member inside it.
  // The save context is left unsupported.
  auto SupportDispositionOnly = [](CapabilitiesTestModel& r) {
    Support(r.Capabilities(), SettingIdentifier(), {DM::FEAT_JOB_SAVE_DISPOSITION});
    Support(r.Capabilities(), Top(DM::FEAT_JOB_SAVE_DISPOSITION), {DM::FEAT_SAVE_DISPOSITION});
  };
  // The save context lies one level deeper than the disposition, so its own parent has to be
  // supported as well.
  auto SupportBoth = [](CapabilitiesTestModel& r) {
    Support(r.Capabilities(), SettingIdentifier(), {DM::FEAT_JOB_SAVE_DISPOSITION});
    Support(r.Capabilities(), Top(DM::FEAT_JOB_SAVE_DISPOSITION),
            {DM::FEAT_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO});
    Support(r.Capabilities(), SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO),
            {DM::FEAT_SAVE_CONTEXT});
  };
  // Only the plain saved job depends on support here. With both settings supported it writes "save
  // only" and a public context, with the disposition alone just the first, and with neither
  // nothing at all. The private job and "saved and printed" write their one setting although their
  // cases support nothing. The two enhancement cases move a value from a single collection into
  // entry 0 of a list.
  const std::vector<Case> kvCases = {
      {"an unspecified banner sheet gives an unspecified start sheet",
       {Given(Top(DM::FEAT_BANNER_SHEET), DM::VAL_BANNER_SHEET_ENABLED, false)},
       {Top(DM::FEAT_BANNER_SHEET)},
       {Given(Top(DM::FEAT_JOB_SHEETS), DM::VAL_JOB_SHEETS_START_SHEET, false),
        Given(Top(DM::FEAT_BANNER_SHEET), DM::VAL_BANNER_SHEET_ENABLED, false)}},
      {"a disabled banner sheet gives no job sheets",
       {Given(Top(DM::FEAT_BANNER_SHEET), DM::VAL_BANNER_SHEET_DISABLED)},
       {Top(DM::FEAT_BANNER_SHEET)},
       {Given(Top(DM::FEAT_JOB_SHEETS), DM::VAL_JOB_SHEETS_NONE)}},
      {"normal edge first becomes long edge first",
       {Given(Top(DM::FEAT_FEED_ORIENTATION), DM::VAL_FEED_ORIENTATION_NORMAL_EDGE_FIRST)},
       {Top(DM::FEAT_FEED_ORIENTATION)},
       {Given(Top(DM::FEAT_FEED_ORIENTATION), DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST)}},
      {"short edge first stays",
       {Given(Top(DM::FEAT_FEED_ORIENTATION), DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST)},
       {Top(DM::FEAT_FEED_ORIENTATION)},
       {Given(Top(DM::FEAT_FEED_ORIENTATION), DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST)}},
      {"long edge first stays",
       {Given(Top(DM::FEAT_FEED_ORIENTATION), DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, false)},
       {Top(DM::FEAT_FEED_ORIENTATION)},
       {Given(Top(DM::FEAT_FEED_ORIENTATION), DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, false)}},
      {"draft mode gives the standard toner saver",
       {Given(Top(DM::FEAT_DRAFT_MODE), DM::VAL_DRAFT_MODE_ENABLED)},
       {Top(DM::FEAT_DRAFT_MODE)},
       {Given(Top(DM::FEAT_TONER_SAVER), DM::VAL_TONER_SAVER_STANDARD)}},
      {"no draft mode gives no toner saver",
       {Given(Top(DM::FEAT_DRAFT_MODE), DM::VAL_DRAFT_MODE_DISABLED)},
       {Top(DM::FEAT_DRAFT_MODE)},
       {Given(Top(DM::FEAT_TONER_SAVER), DM::VAL_TONER_SAVER_NONE)}},
      {"colour trapping traps all",
       {Given(Top(DM::FEAT_COLOR_TRAPPING), DM::VAL_COLOR_TRAPPING_ENABLED)},
       {Top(DM::FEAT_COLOR_TRAPPING)},
       {Given(Top(DM::FEAT_TRAPPING), DM::VAL_TRAPPING_ALL)}},
      {"other colour trapping leaves trapping alone",
       {Given(Top(DM::FEAT_COLOR_TRAPPING), DM::VAL_UNSPECIFIED, false)},
       {Top(DM::FEAT_COLOR_TRAPPING)},
       {Absent(Top(DM::FEAT_TRAPPING))}},
      {"automatic binding",
       {Given(Top(DM::FEAT_FINISHING_BINDING_EDGE), DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC_DEPRECATED)},
       {Top(DM::FEAT_FINISHING_BINDING_EDGE)},
       {Given(Top(DM::FEAT_FINISHING_BINDING_EDGE), DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC)}},
      {"long-edge binding",
       {Given(Top(DM::FEAT_FINISHING_BINDING_EDGE), DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE_DEPRECATED)},
       {Top(DM::FEAT_FINISHING_BINDING_EDGE)},
       {Given(Top(DM::FEAT_FINISHING_BINDING_EDGE), DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE)}},
      {"short-edge binding",
       {Given(Top(DM::FEAT_FINISHING_BINDING_EDGE), DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE_DEPRECATED, false)},
       {Top(DM::FEAT_FINISHING_BINDING_EDGE)},
       {Given(Top(DM::FEAT_FINISHING_BINDING_EDGE), DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE, false)}},
      {"black enhancement moves into the first entry",
       {Given(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL_DEPRECATED,
                                DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL),
              DM::VAL_BLACK_ENHANCEMENT_LEVEL_STANDARD)},
       {SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL_DEPRECATED,
                          DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL)},
       {Given(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL, 0u,
                                DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL),
              DM::VAL_BLACK_ENHANCEMENT_LEVEL_STANDARD),
        Given(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL_DEPRECATED,
                                DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL),
              DM::VAL_BLACK_ENHANCEMENT_LEVEL_STANDARD)}},
      {"edge enhancement moves into the first entry",
       {Given(SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL_DEPRECATED,
                                DataModelIds::FEAT_ENHANCEMENT_LEVEL),
              DM::VAL_ENHANCEMENT_LEVEL_STANDARD, false)},
       {SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL_DEPRECATED,
                          DataModelIds::FEAT_ENHANCEMENT_LEVEL)},
       {Given(SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL, 0u,
                                DataModelIds::FEAT_ENHANCEMENT_LEVEL),
              DM::VAL_ENHANCEMENT_LEVEL_STANDARD, false)}},
      {"a personal saved job is saved privately",
       {Given(Top(DM::FEAT_PERSONAL_SAVED_AND_PRINT), DM::VAL_PERSONAL_SAVED_AND_PRINT_JOB)},
       {Top(DM::FEAT_PERSONAL_SAVED_AND_PRINT)},
       {Given(koContext, DM::VAL_SAVE_CONTEXT_PRIVATE), Absent(koDisposition)}},
      {"saved and printed",
       {Given(Top(DM::FEAT_PERSONAL_SAVED_AND_PRINT), DM::VAL_PERSONAL_SAVED_AND_PRINT_SAVED_AND_PRINT, false)},
       {Top(DM::FEAT_PERSONAL_SAVED_AND_PRINT)},
       {Given(koDisposition, DM::VAL_SAVE_DISPOSITION_PRINT_SAVE, false), Absent(koContext)}},
      {"a saved job where only the disposition is supported",
       {Given(Top(DM::FEAT_PERSONAL_SAVED_AND_PRINT), DM::VAL_PERSONAL_SAVED_AND_PRINT_SAVED_JOB)},
       {Top(DM::FEAT_PERSONAL_SAVED_AND_PRINT)},
       {Given(koDisposition, DM::VAL_SAVE_DISPOSITION_ONLY), Absent(koContext)},
       SupportDispositionOnly},
      {"a saved job where both are supported",
       {Given(Top(DM::FEAT_PERSONAL_SAVED_AND_PRINT), DM::VAL_PERSONAL_SAVED_AND_PRINT_SAVED_JOB)},
       {Top(DM::FEAT_PERSONAL_SAVED_AND_PRINT)},
       {Given(koDisposition, DM::VAL_SAVE_DISPOSITION_ONLY), Given(koContext, DM::VAL_SAVE_CONTEXT_PUBLIC)},
       SupportBoth},
      {"a saved job where neither is supported",
       {Given(Top(DM::FEAT_PERSONAL_SAVED_AND_PRINT), DM::VAL_PERSONAL_SAVED_AND_PRINT_SAVED_JOB)},
       {Top(DM::FEAT_PERSONAL_SAVED_AND_PRINT)},
       {Absent(koDisposition), Absent(koContext)}},
      {"document encryption is accepted and changes nothing",
       {Given(Top(DM::FEAT_ADV_DOC_ENCRYPTION), DM::VAL_ADV_DOC_ENCRYPTION_ON)},
       {Top(DM::FEAT_ADV_DOC_ENCRYPTION)},
       {Given(Top(DM::FEAT_ADV_DOC_ENCRYPTION), DM::VAL_ADV_DOC_ENCRYPTION_ON)}},
  };
  // SCOPED_TRACE applies to the thread that sets it, so the traces are made inside RunCases, on
  // the same thread as the checks. The table is captured by reference and has to outlive the run.
  recordedreports::OnNewThread([&] { RunCases(kvCases); });
}

// The rule needs several things at once: data from an older driver, an imported colour effect at
// the top level, a colour mode that does not contradict it, and no imported display correction.
// The cases take away one condition at a time and expect that nothing is written.
TEST(UpgradeImportedDataHandlerTest, TheColourRuleUpgradesOnlyOlderDriversData) {
  // The colour mode is left out here, which the rule treats like a mode that agrees with the
  // effect.
  const std::vector<Option> kvMonochrome = {
      Given(Top(DM::FEAT_COLOR_EFFECTS_TYPE), DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE),
      Given(Top(DM::FEAT_COLOR_OUTPUT_CORRECTION), DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC)};
  // The colour mode is named as imported even in cases that store none. The rule then has to cope
  // with an import notice for a setting without a value.
  const std::vector<SettingIdentifier> kvImported = {Top(DM::FEAT_COLOR_EFFECTS_TYPE),
                                                     Top(DM::FEAT_COLOR_OUTPUT_CORRECTION),
                                                     Top(DM::FEAT_MS_COLOR_MODE)};
  // The rule writes the same correction to two features: it replaces the automatic output
  // correction and creates the display correction.
  const std::vector<Option> kvMonochromeWritten = {
      Given(Top(DM::FEAT_COLOR_OUTPUT_CORRECTION), DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE),
      Given(Top(DM::FEAT_DISPLAY_COLOR_CORRECTION), DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE)};
  // The display correction is the telling part, because it exists only if the rule has run.
  const std::vector<Option> kvNothingWritten = {
      Given(Top(DM::FEAT_COLOR_OUTPUT_CORRECTION), DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC),
      Absent(Top(DM::FEAT_DISPLAY_COLOR_CORRECTION))};
  // With a first part of 0, WrittenBy files a record that contains no version at all.
  const Writer kNoVersion{0, {0, 0, 0, 0}};
  // Version 5091.9 is upgraded and 5092.0 is not, so the limit lies between them. Data without a
  // version is not taken for old. Family 8432 is exempt even at version 5091.0, while 8433 at the
  // same version is upgraded. For colour effects in colour mode the rule writes the automatic
  // correction to both features, even though no correction was given. Monochrome effects in colour
  // mode contradict each other, and neither correction is written.
  const std::vector<Case> kvCases = {
      {"monochrome, no mode, automatic correction",
       kvMonochrome,
       kvImported,
       kvMonochromeWritten,
       {},
       kOlderDriver},
      {"monochrome, monochrome mode",
       {Given(Top(DM::FEAT_COLOR_EFFECTS_TYPE), DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE),
        Given(Top(DM::FEAT_MS_COLOR_MODE), DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)},
       kvImported,
       kvMonochromeWritten,
       {},
       kOlderDriver},
      {"colour, colour mode, no correction",
       {Given(Top(DM::FEAT_COLOR_EFFECTS_TYPE), DM::VAL_MS_COLOR_MODE_COLOR),
        Given(Top(DM::FEAT_MS_COLOR_MODE), DM::VAL_MS_COLOR_MODE_COLOR)},
       kvImported,
       {Given(Top(DM::FEAT_COLOR_OUTPUT_CORRECTION), DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC),
        Given(Top(DM::FEAT_DISPLAY_COLOR_CORRECTION), DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC)},
       {},
       kOlderDriver},
      {"monochrome effects in colour mode",
       {Given(Top(DM::FEAT_COLOR_EFFECTS_TYPE), DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE),
        Given(Top(DM::FEAT_MS_COLOR_MODE), DM::VAL_MS_COLOR_MODE_COLOR)},
       kvImported,
       {Absent(Top(DM::FEAT_COLOR_OUTPUT_CORRECTION)), Absent(Top(DM::FEAT_DISPLAY_COLOR_CORRECTION))},
       {},
       kOlderDriver},
      {"the present driver's version",
       kvMonochrome,
       kvImported,
       kvNothingWritten,
       {},
       Writer{0, {5092, 0, 0, 0}}},
      {"a later version", kvMonochrome, kvImported, kvNothingWritten, {}, Writer{0, {5093, 1, 0, 0}}},
      {"no version", kvMonochrome, kvImported, kvNothingWritten, {}, kNoVersion},
      {"the quillon family", kvMonochrome, kvImported, kvNothingWritten, {}, Writer{8432, {5091, 0, 0, 0}}},
      {"another family", kvMonochrome, kvImported, kvMonochromeWritten, {}, Writer{8433, {5091, 0, 0, 0}}},
      {"adjustment set imported too",
       kvMonochrome,
       {Top(DM::FEAT_COLOR_EFFECTS_TYPE), Top(DM::FEAT_COLOR_OUTPUT_CORRECTION),
        Top(DM::FEAT_DISPLAY_COLOR_CORRECTION)},
       kvNothingWritten,
       {},
       kOlderDriver},
      {"effects not imported",
       kvMonochrome,
       {Top(DM::FEAT_COLOR_OUTPUT_CORRECTION), Top(DM::FEAT_MS_COLOR_MODE)},
       kvNothingWritten,
       {},
       kOlderDriver},
      {"effects inside a collection",
       kvMonochrome,
       {SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_COLOR_EFFECTS_TYPE)},
       kvNothingWritten,
       {},
       kOlderDriver},
  };
  // The table mixes writers, which works because each case gets its own rig and files its own
  // record before the import.
  recordedreports::OnNewThread([&] { RunCases(kvCases); });
}

// The old tray stands directly below its parent, while the present one stands in the media
// collection of that same parent. The rule therefore has to keep the leading part of the path,
// including a list index, and insert the collection before the tray.
TEST(UpgradeImportedDataHandlerTest, ADeprecatedTrayMovesIntoTheMediaOfItsParent) {
  const SettingIdentifier koInCover(DM::FEAT_COVER_FRONT, DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED);
  // The index 1 is the second entry of the list, so a rule that dropped the index or fell back to
  // the first entry would be noticed.
  const SettingIdentifier koInInsert(DM::FEAT_PAGE_INSERT, 1u,
                                     DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED);
  // In the last case entry 0 also holds an old tray, but the import does not name it, so its media
  // collection must stay without a tray. Entry 1 and the top level are named together and must
  // both move in one pass, each with its own value: VAL_MEDIA_3 and VAL_MEDIA_2.
  const std::vector<Case> kvCases = {
      {"under cover-front",
       {Given(koInCover, DM::VAL_MEDIA_2)},
       {koInCover},
       {Given(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY),
              DM::VAL_MEDIA_2)}},
      {"at the top, unspecified",
       {Given(Top(DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED), DM::VAL_MEDIA_2, false)},
       {Top(DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED)},
       {Given(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), DM::VAL_MEDIA_2, false)}},
      {"in the second entry of a list and at the top",
       {Given(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED),
              DM::VAL_MEDIA_4),
        Given(koInInsert, DM::VAL_MEDIA_3),
        Given(Top(DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED), DM::VAL_MEDIA_2)},
       {koInInsert, Top(DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED)},
       {Given(SettingIdentifier(DM::FEAT_PAGE_INSERT, 1u, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY),
              DM::VAL_MEDIA_3),
        Given(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), DM::VAL_MEDIA_2),
        Absent(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY))}},
  };
  recordedreports::OnNewThread([&] {
    RunCases(kvCases);
    // Both forms of the tray in one import: reported, and the old one still moves.
    recordedreports::ClearReports();
    // No writer is recorded for this rig and the tray is still expected to move, so this rule does
    // not depend on the driver's version.
    UpgradeRig r;
    r.Set(DM::SETTINGS_CURRENT, Given(koInCover, DM::VAL_MEDIA_2));
    // The present tray is named as imported, but no value is stored for it. What is read from it
    // afterwards must come from the old tray.
    r.Imported(DM::SETTINGS_CURRENT,
               {koInCover, SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY)});
    // The reports were cleared after the table had run, so this one can only come from the import
    // above.
    EXPECT_EQ(
        recordedreports::CountReports(u"Not expecting to receive notifications for both FEAT_INPUT_TRAY"),
        1u);
    // The tray was given as VAL_MEDIA_2 and is checked here as a plain number, which ties the
    // check to the id itself as well as to the name.
    EXPECT_EQ(r.Read(DM::SETTINGS_CURRENT,
                     SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY))
                  .iValue,
              7121);
  });
}

// The rule runs when the fit to page and the output size choice are imported together, fit to new
// size is supported, and fit to new size was not imported itself. The last three cases break one
// of these conditions each and expect the stored values to stay.
TEST(UpgradeImportedDataHandlerTest, OlderScalingTakesItsPresentFormWhenFitToNewSizeIsSupported) {
  // This is the size of the printed page, from which the rule takes the new size when the last
  // output size is to be honoured.
  const SettingIdentifier koSizeOption(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                       DM::FEAT_MEDIA_SIZE_OPTION);
  auto SupportFit = [](CapabilitiesTestModel& r) {
    // The last case leaves this out, which makes support the only difference from an import that
    // would be upgraded.
    Support(r.Capabilities(), SettingIdentifier(), {DM::FEAT_FIT_TO_NEW_SIZE});
  };
  // Both settings are needed: the case that imports the fit to page alone changes nothing,
  // although the output size choice is in the store.
  const std::vector<SettingIdentifier> kvScaling = {Top(DM::FEAT_FIT_FORCE_TO_PAGE),
                                                    Top(DM::FEAT_HONOR_OUTPUT_SIZE)};
  // Automatic scaling that does not honour the output size ends as "no scale", unspecified, and
  // clears the new size even when Letter was stored. When the output size is honoured, scaling
  // stays automatic and the new size is copied from the printed page with its state, so an
  // unspecified A4 stays unspecified. A new size that is already given is kept: Letter stays,
  // although the printed page is A4. Without scaling the new size is cleared as well.
  const std::vector<Case> kvCases = {
      {"automatic scaling without honouring the output size",
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
        Given(Top(DM::FEAT_HONOR_OUTPUT_SIZE), DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE),
        Given(Top(DM::FEAT_FIT_TO_NEW_SIZE), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)},
       kvScaling,
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, false),
        Given(Top(DM::FEAT_FIT_TO_NEW_SIZE), DM::VAL_UNSPECIFIED, false)},
       SupportFit},
      {"automatic scaling to the last output size",
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
        Given(Top(DM::FEAT_HONOR_OUTPUT_SIZE), DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE),
        Given(koSizeOption, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, false)},
       kvScaling,
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
        Given(Top(DM::FEAT_FIT_TO_NEW_SIZE), DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, false)},
       SupportFit},
      {"automatic scaling to the last output size, fit already given",
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
        Given(Top(DM::FEAT_HONOR_OUTPUT_SIZE), DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE),
        Given(koSizeOption, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4),
        Given(Top(DM::FEAT_FIT_TO_NEW_SIZE), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)},
       kvScaling,
       {Given(Top(DM::FEAT_FIT_TO_NEW_SIZE), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)},
       SupportFit},
      {"no scaling",
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE),
        Given(Top(DM::FEAT_HONOR_OUTPUT_SIZE), DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE),
        Given(Top(DM::FEAT_FIT_TO_NEW_SIZE), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)},
       kvScaling,
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE),
        Given(Top(DM::FEAT_FIT_TO_NEW_SIZE), DM::VAL_UNSPECIFIED, false)},
       SupportFit},
      {"fit to new size imported with them",
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
        Given(Top(DM::FEAT_HONOR_OUTPUT_SIZE), DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE),
        Given(Top(DM::FEAT_FIT_TO_NEW_SIZE), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)},
       {Top(DM::FEAT_FIT_FORCE_TO_PAGE), Top(DM::FEAT_HONOR_OUTPUT_SIZE),
        Top(DM::FEAT_FIT_TO_NEW_SIZE)},
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
        Given(Top(DM::FEAT_FIT_TO_NEW_SIZE), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)},
       SupportFit},
      {"only the fit to page imported",
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
        Given(Top(DM::FEAT_HONOR_OUTPUT_SIZE), DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE)},
       {Top(DM::FEAT_FIT_FORCE_TO_PAGE)},
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
        Absent(Top(DM::FEAT_FIT_TO_NEW_SIZE))},
       SupportFit},
      {"fit to new size not supported",
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
        Given(Top(DM::FEAT_HONOR_OUTPUT_SIZE), DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE)},
       kvScaling,
       {Given(Top(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
        Absent(Top(DM::FEAT_FIT_TO_NEW_SIZE))}},
  };
  recordedreports::OnNewThread([&] { RunCases(kvCases); });
}

// Observers see the changes of one upgrade pass as one batch, after it.
TEST(UpgradeImportedDataHandlerTest, TheChangesOfOnePassReachObserversTogether) {
  recordedreports::OnNewThread([] {
    // The observer refers to the log, so the log is declared before it.
    UpgradeRig r;
    // Two settings handled by different rules are prepared, so that one pass has more than one
    // change to deliver.
    r.Set(DM::SETTINGS_CURRENT, Given(Top(DM::FEAT_BANNER_SHEET), DM::VAL_BANNER_SHEET_ENABLED));
    r.Set(DM::SETTINGS_CURRENT, Given(Top(DM::FEAT_DRAFT_MODE), DM::VAL_DRAFT_MODE_ENABLED));
    // Sends out whatever the preparation left pending while nobody is watching yet. Otherwise
    // these changes could end up in the log.
    r.m_oModel.NotifyObservers();
    std::vector<notificationtests::Delivery> vLog;
    notificationtests::RecordingObserver oWatch(vLog, "watch");
    // The features watched are the ones the rules write, job sheets and toner saver, and not the
    // old ones that are named as imported.
    for (int32_t iFeature : {DM::FEAT_JOB_SHEETS, DM::FEAT_TONER_SAVER})
      r.m_oModel.RegisterObserver(oWatch, SettingsInstanceId(DM::SETTINGS_CURRENT), Top(iFeature),
                                  FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                  DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    r.Imported(DM::SETTINGS_CURRENT, {Top(DM::FEAT_BANNER_SHEET), Top(DM::FEAT_DRAFT_MODE)});
    // This has to be a fatal check, because the next line reads the first entry. Two entries would
    // mean that the rules had notified separately.
    ASSERT_EQ(vLog.size(), 1u);
    std::vector<int32_t> vFeatures = vLog[0].vFeatures;
    // The order of the changes within the batch is not part of the test. After sorting, the
    // expected list has to be written in ascending order of the feature numbers.
    std::sort(vFeatures.begin(), vFeatures.end());
    EXPECT_EQ(vFeatures, (std::vector<int32_t>{DM::FEAT_TONER_SAVER, DM::FEAT_JOB_SHEETS}));
  });
}

// Three ways of missing the upgrade are tried on one rig: a single notification, an import of a
// setting that has no rule, and a bundle for an instance that is not registered. The stored feed
// orientation is the witness throughout.
TEST(UpgradeImportedDataHandlerTest, WhatIsNotAnImportOfRegisteredSettingsChangesNothing) {
  recordedreports::OnNewThread([] {
    recordedreports::ClearReports();
    UpgradeRig r;
    // This value would become "long edge first" if the rule ran, so finding it unchanged shows
    // that the rule did not.
    r.Set(DM::SETTINGS_CURRENT, Given(Top(DM::FEAT_FEED_ORIENTATION), DM::VAL_FEED_ORIENTATION_NORMAL_EDGE_FIRST));
    // A single notification, not a bundle.
    r.m_oHandler.ProcessNotification(
        FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), Top(DM::FEAT_FEED_ORIENTATION),
                                  FeatureChangeId(DM::FEAT_CHANGE_FEATURE_IMPORTED)),
        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    // A setting it did not register for never reaches it.
    r.Imported(DM::SETTINGS_CURRENT, {Top(DM::FEAT_JOB_SHEETS)});
    // The number is that of "normal edge first" as set above. One check covers both attempts,
    // because neither may touch the value.
    EXPECT_EQ(r.Read(DM::SETTINGS_CURRENT, Top(DM::FEAT_FEED_ORIENTATION)).iValue, 5442);
    // Had the job sheets notice reached the handler, it would have found no rule for the setting.
    // The missing report shows that it was held back before that.
    EXPECT_EQ(recordedreports::CountReports(u"No case to handle this feature"), 0u);

    // An instance it never registered for is reported and ignored.
    NotificationBundle oBundle;
    // The notification differs from one that would be upgraded only in its instance: the feature
    // and the kind of change are the right ones.
    const FeatureChangeNotification koTemporary(SettingsInstanceId(DM::SETTINGS_TEMP),
                                                Top(DM::FEAT_FEED_ORIENTATION),
                                                FeatureChangeId(DM::FEAT_CHANGE_FEATURE_IMPORTED));
    oBundle.AddNotification(koTemporary);
    // The bundle is handed to the handler directly, since the model would not deliver one for an
    // instance the handler never registered for.
    r.m_oHandler.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    EXPECT_EQ(recordedreports::CountReports(u"Only registed on Current Settings and Default Settings today"),
              1u);
    // The current settings hold the same feature, so this also shows that the handler did not
    // apply the temporary instance's notice to them.
    EXPECT_EQ(r.Read(DM::SETTINGS_CURRENT, Top(DM::FEAT_FEED_ORIENTATION)).iValue, 5442);
  });
}

// Attribute bytes of an older driver imported into a whole model, with
// every built-in data source: the import ends with the upgrade pass.
class UpgradeOfImportsTest : public managerimporttests::ManagerImportTest {
 protected:
  // The managers were populated from plain pointers to these sources, so the sources are released
  // only after the base class has done its own clean-up.
  void TearDown() override {
    ManagerImportTest::TearDown();
    m_vapoUpgradeSources.clear();
  }
  // Each call builds a new source and a new manager, so settings from an earlier call are not
  // seen. The returned reference stays valid when the vector grows, because the vector holds
  // pointers and the manager itself does not move.
  DataModelManager& WithBuiltIns() {
    m_vapoUpgradeSources.push_back(std::make_unique<upgradeprinter::UpgradePrinterSource>());
    m_vapoManagers.push_back(std::make_unique<DataModelManager>(
        DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false, false));
    // This vector only lends the source to the manager; the fixture's member owns it and keeps it
    // alive after this function returns.
    std::vector<DataSource*> vpoSources{m_vapoUpgradeSources.back().get()};
    m_vapoManagers.back()->PopulateFromSourceData(vpoSources, true);
    return *m_vapoManagers.back();
  }
  // Reads the value back through an export, so the checks see what a caller of the manager would
  // get and not just what is in the store. The feature is looked up by a plain id, which is enough
  // for the top-level features used here.
  static int32_t Held(DataModelManager& ro, DM::SettingsEnum eInstance, int32_t iFeature) {
    AttributeBytesIndexedList oList;
    oList.ImportFromRawList(
        ro.ExportAttributeBytesRawList(eInstance, DefaultSettings::DEFAULT_SETTINGS_ACTIVE,
                                       DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE));
    return oList.GetOptionValue(AttributeBytesFeatureId(iFeature));
  }

  std::vector<std::unique_ptr<upgradeprinter::UpgradePrinterSource>> m_vapoUpgradeSources;
};

TEST_F(UpgradeOfImportsTest, AnOlderDriversAttributeBytesAreUpgradedAfterTheImport) {
  // A new manager for each instance keeps the first import from supplying the values that the
  // second one is checked for.
  for (DM::SettingsEnum eInstance : {DM::SETTINGS_CURRENT, DM::SETTINGS_DEFAULT}) {
    SCOPED_TRACE(InstanceName(eInstance));
    DataModelManager& ro = WithBuiltIns();
    AttributeBytesIndexedList oList;
    // Within this loop the name stands for the lambda and hides the struct of the same name. It
    // captures the list by reference, so its calls fill the list that is imported below.
    auto Option = [&oList](int32_t iFeature, int32_t iValue) {
      oList.SetAttributeBytes(AttributeBytesFeatureId(iFeature),
                              AttributeBytesOptionValue(AttributeBytesValueId(iValue)));
    };
    // These four values feed three rules: banner sheet to job sheets, an outdated feed
    // orientation, and the colour rule. The last one needs the colour effect and is the only one
    // of the three that looks at the version.
    Option(DM::FEAT_BANNER_SHEET, DM::VAL_BANNER_SHEET_ENABLED);
    Option(DM::FEAT_FEED_ORIENTATION, DM::VAL_FEED_ORIENTATION_NORMAL_EDGE_FIRST);
    Option(DM::FEAT_COLOR_EFFECTS_TYPE, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
    Option(DM::FEAT_COLOR_OUTPUT_CORRECTION, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
    // This is version 5091.0.0.0, with 5091 in the upper half of the integer. It is below the
    // 5092.0 that the colour rule already leaves alone, so the rule has to apply.
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DRIVER_VERSION_HIGH), AttributeBytesIntegerValue(5091 << 16));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DRIVER_VERSION_LOW), AttributeBytesIntegerValue(0));
    // The version travels inside the imported list, so here the import itself has to file the
    // writer's record that the other tests file by hand with WrittenBy.
    ro.ImportAttributeBytesList(oList, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                AttributeTranslator::E_ACTION_MERGE, eInstance,
                                DefaultSettings::DEFAULT_SETTINGS_ACTIVE, DM::FPE_ALL_FEATURES,
                                DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    // The job sheets were not in the list, so a value here can only come from the banner sheet
    // rule.
    EXPECT_EQ(Held(ro, eInstance, DM::FEAT_JOB_SHEETS), 9587);
    EXPECT_EQ(Held(ro, eInstance, DM::FEAT_FEED_ORIENTATION), 5440);
    // The list had the automatic correction; the rule replaces it and writes the same monochrome
    // value to the display correction, which was not imported.
    EXPECT_EQ(Held(ro, eInstance, DM::FEAT_COLOR_OUTPUT_CORRECTION), 6018);
    EXPECT_EQ(Held(ro, eInstance, DM::FEAT_DISPLAY_COLOR_CORRECTION), 6018);
    // The record of the imported data lives only for its upgrade.
    EXPECT_FALSE(ro.GetUpgradeServices().GetImportedDriverVersionAttributes());
  }
}

// The pass ends every import, also one that wrote nothing: the event goes
// out and the record of the data's writer is dropped, so that no later
// import is upgraded by a record that is not its own.
TEST_F(UpgradeOfImportsTest, AnImportThatWritesNothingStillEndsTheUpgradePass) {
  DataModelManager& ro = WithBuiltIns();
  // The log comes before the observer that refers to it, and so outlives it.
  std::vector<notificationtests::Delivery> vEvents;
  notificationtests::RecordingObserver oEvents(vEvents, "ready");
  ro.GetUpgradeServices().RegisterForUpgradeEvent(oEvents, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // This list names its writer but holds no setting, so the import has a record to file and
  // nothing to upgrade.
  AttributeBytesIndexedList oWriterOnly;
  oWriterOnly.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DRIVER_VERSION_HIGH), AttributeBytesIntegerValue(5091 << 16));
  oWriterOnly.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DRIVER_VERSION_LOW), AttributeBytesIntegerValue(0));
  // Both imports go to the same manager. The empty list comes first and the one with a version
  // second, so the second also shows that the pass still ends properly after an import that had
  // nothing in it.
  for (const AttributeBytesIndexedList& kroList : {AttributeBytesIndexedList(), oWriterOnly}) {
    // Cleared for each import, so the count below is per import and not a running total.
    vEvents.clear();
    ro.ImportAttributeBytesList(kroList, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                AttributeTranslator::E_ACTION_MERGE, DM::SETTINGS_CURRENT,
                                DefaultSettings::DEFAULT_SETTINGS_ACTIVE, DM::FPE_ALL_FEATURES,
                                DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    // This matters most for the second list, whose version would otherwise stay behind and be
    // applied to a later import that brings none.
    EXPECT_FALSE(ro.GetUpgradeServices().GetImportedDriverVersionAttributes());
    // Exactly one event is expected: none would leave those waiting for the end of the upgrade
    // without an answer, and two would mean that the pass ran twice.
    EXPECT_EQ(vEvents.size(), 1u);
  }
  // The manager lives on in the fixture until TearDown, while the observer ends with this
  // function, so the observer has to be taken off first. The priority is the one it was registered
  // with.
  ro.GetUpgradeServices().UnregisterForUpgradeEvent(oEvents, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

}  // namespace upgradeimporttests
