/*
 * Turns one bundle of imported settings into writes of their present counterparts, separately for
 * the current and the default settings. The two interface pointers must be saved before a
 * notification arrives, because the rules reach the current settings through the feature services
 * and the defaults through the source data integrator. One walk over the bundle either runs a rule
 * at once or notes what it met in a record per instance. Rules that depend on several settings
 * work from those records afterwards. Small helpers carry a value and its specified state together
 * from the old setting to the new one.
 */
#include "UpgradeImportedDataHandler.h"

#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "DriverVersion.h"
#include "DriverVersionAttributes.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TranslatorUpgradeServices.h"
#include "UpgradeServices.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// A rule's read: the value and whether it is specified.
struct UpgradeRead {
  // The start value stands if GetValue does not fill it in, and then no upgrade table finds a
  // matching row.
  ValueId oValue{DM::VAL_UNSPECIFIED};
  bool fSpecified = false;
};

// The value and the specified state are fetched in one call, so a rule can hand both on unchanged.
// The tray rule passes E_UNSUPPORTED_OK in place of the default policy, since it may read a
// feature the model does not support.
UpgradeRead ReadForUpgrade(const OptionFeatureRef& kroRef,
                           DM::UnsupportedFeatureAssertEnum ePolicy = DM::E_ASSERT_IF_UNSUPPORTED) {
  UpgradeRead oRead;
  oRead.fSpecified = kroRef.GetValue(oRead.oValue, ePolicy);
  return oRead;
}

// Reaches only direct members of the root. A setting inside a collection has to be read through
// GetOptionFeatureFromContext with its whole path.
UpgradeRead ReadMember(const ListOfFeaturesRef& kroRoot, DM::tagFeatureEnum eFeature) {
  return ReadForUpgrade(kroRoot.GetOptionFeature(FeatureId(eFeature)));
}

// The specified state is a separate argument because the value does not imply it: the scaling rule
// writes NO_SCALE as unspecified, while the colour rule writes its result as specified whatever
// the old state was.
void WriteMember(const ListOfFeaturesRef& kroRoot, DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue,
                 bool fSpecified) {
  kroRoot.GetOptionFeature(FeatureId(eFeature)).SetValue(ValueId(eValue), fSpecified, false);
}

// Rules of one feature that map old values to new ones: the first row whose
// old value matches writes its new value, as specified as the old one.
struct UpgradeRow {
  DM::tagValueEnum eOld;
  DM::tagValueEnum eNew;
};

// N is deduced from the array, so a row can be added to a table without changing the call. An old
// value that has no row leaves the new feature as it is.
template <size_t N>
void UpgradeByTable(const ListOfFeaturesRef& kroRoot, DM::tagFeatureEnum eOld, DM::tagFeatureEnum eNew,
                    const UpgradeRow (&kaRows)[N]) {
  // Taken as a copy before the write, because eOld and eNew may name the same feature, as they do
  // for the binding edge and the feed orientation.
  const UpgradeRead koOld = ReadMember(kroRoot, eOld);
  for (const UpgradeRow& kroRow : kaRows) {
    if (koOld.oValue.GetValueEnum() != kroRow.eOld) continue;
    // For example, a specified BANNER_SHEET_ENABLED writes JOB_SHEETS_START_SHEET as specified;
    // the same old value, unspecified, writes the same new value as unspecified.
    WriteMember(kroRoot, eNew, kroRow.eNew, koOld.fSpecified);
    return;
  }
}

// A member of a deprecated collection moves into the first entry of the
// list that replaced it, value unchanged.
void MoveIntoFirstEntry(const ListOfFeaturesRef& kroRoot, DM::tagFeatureEnum eDeprecated,
                        DM::tagFeatureEnum eList, DM::tagFeatureEnum eMember) {
  // Both paths end in the same member and differ in the collection, with index 0 added for the
  // list. Entries from index 1 on are not touched.
  const UpgradeRead koOld =
      ReadForUpgrade(kroRoot.GetOptionFeatureFromContext(SettingIdentifier(eDeprecated, eMember)));
  kroRoot.GetOptionFeatureFromContext(SettingIdentifier(eList, 0u, eMember))
      .SetValue(koOld.oValue, koOld.fSpecified, false);
}

// What one import wrote into one settings instance, as far as the rules that
// run after the walk need it.
struct ImportedIntoInstance {
  // Feature numbers of the colour settings met directly under the job. As a set it answers whether
  // a feature was imported, and a repeated change counts once.
  std::set<int32_t> setColor;
  // Whole paths, not just the leaf, because the deprecated tray is registered under any parent and
  // the rule has to write next to the place it was found. Kept in bundle order, duplicates
  // included.
  std::vector<SettingIdentifier> vDeprecatedTrays;
  // The three flags record that a setting was met in the import, not what value it had; the
  // scaling rule reads the values itself.
  bool fFitForceToPage = false;
  bool fHonorOutputSize = false;
  bool fFitToNewSize = false;
};

}  // namespace

UpgradeImportedDataHandler::UpgradeImportedDataHandler() = default;

UpgradeImportedDataHandler::~UpgradeImportedDataHandler() = default;

// The same list serves both instances. The leaf of each path registered here is what the switch in
// UpgradeOneImport selects on, so a new registration also needs a case there, or its changes end
// in the default branch and are reported as unreachable.
void UpgradeImportedDataHandler::RegisterForUpgrades(DataModelObserverInterfaces& roObserverInterfaces,
                                                     DM::SettingsEnum eInstance) {
  const SettingsInstanceId koInstance(eInstance);
  // Plain features, in the order of the registrations after the two trays
  // and before the two deprecated collections, then after them.
  const DM::tagFeatureEnum kaeBefore[] = {DM::FEAT_MS_COLOR_MODE,
                                          DM::FEAT_COLOR_EFFECTS_TYPE,
                                          DM::FEAT_COLOR_OUTPUT_CORRECTION,
                                          DM::FEAT_DISPLAY_COLOR_CORRECTION,
                                          DM::FEAT_BANNER_SHEET,
                                          DM::FEAT_DRAFT_MODE,
                                          DM::FEAT_PERSONAL_SAVED_AND_PRINT};
  const DM::tagFeatureEnum kaeAfter[] = {
      DM::FEAT_COLOR_TRAPPING, DM::FEAT_FINISHING_BINDING_EDGE, DM::FEAT_ADV_DOC_ENCRYPTION,
      DM::FEAT_FEED_ORIENTATION,    DM::FEAT_FIT_FORCE_TO_PAGE,      DM::FEAT_HONOR_OUTPUT_SIZE,
      DM::FEAT_FIT_TO_NEW_SIZE};
  // Takes an rvalue because the identifier is moved on into the registration; each call therefore
  // builds a fresh one.
  auto Register = [&](SettingIdentifier&& rroSetting) {
    roObserverInterfaces.RegisterUpgradeObserver(*this, koInstance, std::move(rroSetting),
                                                 DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  };
  // FEAT_ANY as the parent lets the tray be heard wherever it occurs, so the path in the change is
  // needed later to tell where that was.
  Register(SettingIdentifier(DM::FEAT_ANY, DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED));
  Register(SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY));
  for (DM::tagFeatureEnum eFeature : kaeBefore) Register(SettingIdentifier(eFeature));
  // Registered with the deprecated collection as parent. The switch sees only the leaf, which the
  // replacing list uses too, so it is this path that limits the rule to the old form.
  Register(
      SettingIdentifier(DM::FEAT_BLACK_ENHANCEMENT_COL_DEPRECATED, DM::FEAT_BLACK_ENHANCEMENT_LEVEL));
  Register(SettingIdentifier(DM::FEAT_EDGE_ENHANCEMENT_COL_DEPRECATED, DM::FEAT_ENHANCEMENT_LEVEL));
  for (DM::tagFeatureEnum eFeature : kaeAfter) Register(SettingIdentifier(eFeature));
}

void UpgradeImportedDataHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  RegisterForUpgrades(roObserverInterfaces, DM::SETTINGS_DEFAULT);
}

void UpgradeImportedDataHandler::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  // Only the address is kept, so the object has to outlive every notification handled here.
  // Besides the defaults it also serves the saved-job rule, even when that rule runs on the
  // current settings.
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

// Nothing to do at this point: the defaults are changed in ProcessNotification, through the
// pointer kept by the save step.
void UpgradeImportedDataHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UpgradeImportedDataHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  RegisterForUpgrades(roObserverInterfaces, DM::SETTINGS_CURRENT);
}

void UpgradeImportedDataHandler::SaveFeatureServicesReferenceForUpgradeHandling(
    FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void UpgradeImportedDataHandler::UpdateCurrentSettings(FeatureServices&) {}

// Any instance other than the current settings is answered as if it were the defaults, so callers
// rule out other instances first.
bool UpgradeImportedDataHandler::CanReach(DM::SettingsEnum eInstance) const {
  if (eInstance == DM::SETTINGS_CURRENT) {
    X_ASSERT(
        (0 != m_pFeatureServices),
        u"Not expecting to receive changes for Current Settings before we have access to FeatureServices!");
    // The cast of a null pointer gives null, so this one test covers both a missing interface and
    // one of another type. A true result is what allows the reference casts to the same type
    // elsewhere.
    return dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices) != nullptr;
  }
  X_ASSERT((0 != m_pSourceDataIntegratorInterfaces),
           u"Not expecting to receive changes for Default Settings before we have access to "
           u"SourceDataIntegratorInterfaces!");
  return m_pSourceDataIntegratorInterfaces != nullptr;
}

// Dereferences the pointer unchecked, and the reference cast throws std::bad_cast on a mismatch,
// which is why CanReach has to have returned true for the same instance.
ListOfFeaturesRef UpgradeImportedDataHandler::RootOf(DM::SettingsEnum eInstance) {
  if (eInstance == DM::SETTINGS_CURRENT)
    return dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices).GetFeatures();
  return m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
}

// The pass's changes reach the model's observers as one batch, after it.
void UpgradeImportedDataHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // Without feature services there is no batch to open, but the rules still run, since an import
  // into the defaults does not need them.
  DataModelObserverInterfaces* poMassSet = m_pFeatureServices;
  if (poMassSet != nullptr) poMassSet->BeginMassSet();
  try {
    UpgradeOneImport(kroNotification);
  } catch (...) {
    // The batch is closed before the exception goes on, so that each BeginMassSet has its
    // EndMassSet even when a rule throws.
    if (poMassSet != nullptr) poMassSet->EndMassSet();
    throw;
  }
  if (poMassSet != nullptr) poMassSet->EndMassSet();
}

void UpgradeImportedDataHandler::UpgradeOneImport(const INotification& kroNotification) {
  // Local to the call, so that what one import brought cannot set off a rule for the next one.
  ImportedIntoInstance oCurrent, oDefault;
  bool fEncounteredFeatInputTray = false;
  bool fEncounteredFeatInputTrayNoParentDeprecated = false;

  auto Handle = [&](const FeatureChangeNotification& kroChange) {
    X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    const DM::SettingsEnum keInstance = kroChange.GetSettingsInstanceId().GetSettingsEnum();
    // The job itself is tested first, and its leaf feature is not asked for. The same number is
    // later stored in setColor, which is why it is kept as a plain integer.
    const int32_t kiLast = kroSetting.IsFeatJob() ? 0 : static_cast<int32_t>(kroSetting.GetLeafFeatureEnum());
    // Every case but the tray and the document encryption keeps to the two
    // instances it registered for.
    auto InRegisteredInstance = [&] {
      if (keInstance == DM::SETTINGS_CURRENT || keInstance == DM::SETTINGS_DEFAULT) return true;
      X_UNREACHABLE(
          u"Only registed on Current Settings and Default Settings today. Not expecting to receive "
          u"notifications for %s",
          SettingsInstanceId::GetDebugDisplayString(keInstance).GetLpcwstr());
      return false;
    };
    // Any instance but the current one selects the record of the defaults here, so a case must
    // pass InRegisteredInstance before it writes to the record.
    ImportedIntoInstance& roImported = keInstance == DM::SETTINGS_CURRENT ? oCurrent : oDefault;
    // A rule that runs at once, on the root of the instance.
    auto RunNow = [&](void (UpgradeImportedDataHandler::*pfnRule)(ListOfFeaturesRef&)) {
      if (!InRegisteredInstance() || !CanReach(keInstance)) return;
      // A named variable is needed because the rules take the root by non-const reference.
      ListOfFeaturesRef oRoot = RootOf(keInstance);
      (this->*pfnRule)(oRoot);
    };
    switch (kiLast) {
      case DM::FEAT_MS_COLOR_MODE:
      case DM::FEAT_COLOR_EFFECTS_TYPE:
      case DM::FEAT_COLOR_OUTPUT_CORRECTION:
      case DM::FEAT_DISPLAY_COLOR_CORRECTION: {
        if (!InRegisteredInstance()) break;
        const SettingIdentifier::FeatIndexPairVector& krvPath = kroSetting.GetFeatIndexPairs();
        // The colour rule reads direct members of the root, so a colour setting nested in another
        // collection must not start it. A path of one entry counts, as does one whose
        // second-to-last entry is FEAT_JOB; with another collection in that position the change is
        // ignored.
        if (krvPath.size() >= 2 && krvPath[krvPath.size() - 2].first != DM::FEAT_JOB) break;
        roImported.setColor.insert(kiLast);
        break;
      }
      case DM::FEAT_PERSONAL_SAVED_AND_PRINT:
        RunNow(&UpgradeImportedDataHandler::ProcessPersonalSavedAndPrintUpgradeInParticularSettings);
        break;
      case DM::FEAT_BANNER_SHEET:
        RunNow(&UpgradeImportedDataHandler::ProcessJobSheetUpgradeInParticularSettings);
        break;
      case DM::FEAT_FEED_ORIENTATION:
        RunNow(&UpgradeImportedDataHandler::ProcessFeedEdgeUpgradeInParticularSettings);
        break;
      case DM::FEAT_DRAFT_MODE:
        RunNow(&UpgradeImportedDataHandler::ProcessDraftModeUpgradeInParticularSettings);
        break;
      case DM::FEAT_COLOR_TRAPPING:
        RunNow(&UpgradeImportedDataHandler::ProcessColorTrappingUpgradeInParticularSettings);
        break;
      case DM::FEAT_ENHANCEMENT_LEVEL:
        RunNow(&UpgradeImportedDataHandler::ProcessEdgeEnhancementUpgradeInParticularSettings);
        break;
      case DM::FEAT_BLACK_ENHANCEMENT_LEVEL:
        RunNow(&UpgradeImportedDataHandler::ProcessBlackEnhancementUpgradeInParticularSettings);
        break;
      case DM::FEAT_FINISHING_BINDING_EDGE:
        RunNow(&UpgradeImportedDataHandler::ProcessFinishingBindingEdgeUpgradeInParticularSettings);
        break;
      case DM::FEAT_INPUT_TRAY:
        // Noted for any instance, and used only to check that the old and the present tray do not
        // come in the same import.
        fEncounteredFeatInputTray = true;
        break;
      case DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED:
        if (!InRegisteredInstance()) break;
        fEncounteredFeatInputTrayNoParentDeprecated = true;
        // The upgrade waits until the walk is over, so that the check for both tray forms sees the
        // whole import whatever the order of its changes.
        roImported.vDeprecatedTrays.push_back(kroSetting);
        break;
      case DM::FEAT_FIT_FORCE_TO_PAGE:
        // A note only: whether scaling applies depends on all three size settings, and they may
        // come in any order.
        if (InRegisteredInstance()) roImported.fFitForceToPage = true;
        break;
      case DM::FEAT_HONOR_OUTPUT_SIZE:
        if (InRegisteredInstance()) roImported.fHonorOutputSize = true;
        break;
      case DM::FEAT_FIT_TO_NEW_SIZE:
        if (InRegisteredInstance()) roImported.fFitToNewSize = true;
        break;
      // Registered but without a rule; the case keeps the change out of the default branch.
      case DM::FEAT_ADV_DOC_ENCRYPTION:
        break;
      default:
        X_UNREACHABLE(u"No case to handle this feature. Need to extend the switch statement, probably. %s",
                      kroSetting.GetDumpDisplayString().GetLpcwstr());
        break;
    }
    return true;
  };
  FeatureChangeNotification::ForEachInBundle(kroNotification, Handle);

  // Waits for the end of the walk because the rule depends on a setting being absent from the
  // import, which is known only once every change has been seen.
  if (!oCurrent.setColor.empty() && CanReach(DM::SETTINGS_CURRENT)) {
    ListOfFeaturesRef oRoot = RootOf(DM::SETTINGS_CURRENT);
    ProcessColorUpgradeInParticularSettings(
        dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices).GetTranslatorUpgradeServicesRef(),
        oCurrent.setColor, oRoot);
  }
  if (!oDefault.setColor.empty() && CanReach(DM::SETTINGS_DEFAULT)) {
    ListOfFeaturesRef oRoot = RootOf(DM::SETTINGS_DEFAULT);
    // The upgrade services come from the integrator here and from the feature services above, so
    // each instance is judged by the driver version its own interface reports.
    ProcessColorUpgradeInParticularSettings(m_pSourceDataIntegratorInterfaces->GetUpgradeServices(),
                                            oDefault.setColor, oRoot);
  }
  if (fEncounteredFeatInputTrayNoParentDeprecated) {
    // Both flags cover the two instances together, so an old tray in the current settings and a
    // present one in the defaults count as a clash as well.
    X_ASSERT(
        (!fEncounteredFeatInputTray || !fEncounteredFeatInputTrayNoParentDeprecated),
        u"Not expecting to receive notifications for both FEAT_INPUT_TRAY or "
        u"FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED in one set of imported data. Talk to Selvo because an "
        u"assumption has been violated and the UpgradeImportedDataHandler will likely need to be fixed.");
    if (!oCurrent.vDeprecatedTrays.empty() && CanReach(DM::SETTINGS_CURRENT)) {
      ListOfFeaturesRef oRoot = RootOf(DM::SETTINGS_CURRENT);
      ProcessInputTrayUpgradeInParticularSettings(oCurrent.vDeprecatedTrays, oRoot);
    }
    if (!oDefault.vDeprecatedTrays.empty() && CanReach(DM::SETTINGS_DEFAULT)) {
      ListOfFeaturesRef oRoot = RootOf(DM::SETTINGS_DEFAULT);
      ProcessInputTrayUpgradeInParticularSettings(oDefault.vDeprecatedTrays, oRoot);
    }
  }
  // The scaling of older drivers, unless the import brought its present
  // form along.
  const SettingIdentifier koFitToNewSize(DM::FEAT_FIT_TO_NEW_SIZE);
  // For example, an import with FIT_FORCE_TO_PAGE and HONOR_OUTPUT_SIZE qualifies; with only one
  // of them, or with FIT_TO_NEW_SIZE as well, the scaling settings stay as imported.
  auto WantsScaling = [](const ImportedIntoInstance& kro) {
    return kro.fFitForceToPage && kro.fHonorOutputSize && !kro.fFitToNewSize;
  };
  // The order of the conditions matters: CanReach has to come before the cast and the call through
  // the pointer. A model without FIT_TO_NEW_SIZE is left alone, as the rule would have nowhere to
  // write.
  if (WantsScaling(oCurrent) && CanReach(DM::SETTINGS_CURRENT) &&
      dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices).IsFeatureSupported(koFitToNewSize, true)) {
    ListOfFeaturesRef oRoot = RootOf(DM::SETTINGS_CURRENT);
    ProcessScalingAndFitToSizeInParticularSettings(oRoot);
  }
  if (WantsScaling(oDefault) && CanReach(DM::SETTINGS_DEFAULT) &&
      m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(koFitToNewSize, true,
                                                                                 true)) {
    ListOfFeaturesRef oRoot = RootOf(DM::SETTINGS_DEFAULT);
    ProcessScalingAndFitToSizeInParticularSettings(oRoot);
  }
}

void UpgradeImportedDataHandler::ProcessColorUpgradeInParticularSettings(UpgradeServices& roUpgradeServices,
                                                                         const ColorFeatureSet& kroImported,
                                                                         ListOfFeaturesRef& roRoot) {
  const OdqSharedPtr<DriverVersionAttributes> shpoImportedDriverVersionAttributes =
      roUpgradeServices.GetImportedDriverVersionAttributes();
  X_ASSERT(
      (0 != shpoImportedDriverVersionAttributes.get()),
      u"Failed to retrieve DriverVersionAttributes information for the imported attributes during upgrade "
      u"processing. This shouldn't happen. Tell Selvo if you see this message.");
  if (!shpoImportedDriverVersionAttributes) return;
  // Only data of an older driver that says which it was, and not of the
  // one controller family that never wrote the older form.
  bool fHasVersion = false;
  // The version means something only when fHasVersion comes back true, so the flag is tested
  // before the comparison. The limit is exclusive: 5091.0.0.0 is upgraded, 5092.0.0.0 is not.
  const DriverVersion koVersion = shpoImportedDriverVersionAttributes->GetDriverVersion(fHasVersion);
  if (shpoImportedDriverVersionAttributes->GetPrinterControllerFamily().GetValueEnum() ==
          DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON ||
      !fHasVersion || !(koVersion < DriverVersion(5092, 0, 0, 0)))
    return;
  // The effects type must have been imported, and an imported display correction is already the
  // present form and must not be overwritten. An import with just the colour mode or the output
  // correction stops here too.
  if (kroImported.count(DM::FEAT_COLOR_EFFECTS_TYPE) == 0 ||
      kroImported.count(DM::FEAT_DISPLAY_COLOR_CORRECTION) != 0)
    return;
  // The effects type is compared below with the values of the colour mode, as the two features
  // share them.
  const DM::tagValueEnum keEffects =
      roRoot.GetOptionFeature(FeatureId(DM::FEAT_COLOR_EFFECTS_TYPE)).GetValue().GetValueEnum();
  const DM::tagValueEnum keMode =
      roRoot.GetOptionFeature(FeatureId(DM::FEAT_MS_COLOR_MODE)).GetValue().GetValueEnum();
  const DM::tagValueEnum keCorrection =
      roRoot.GetOptionFeature(FeatureId(DM::FEAT_COLOR_OUTPUT_CORRECTION)).GetValue().GetValueEnum();
  // An output correction that was never chosen counts as automatic; any other explicit choice
  // blocks the upgrade and is kept.
  const bool kfAutomaticCorrection =
      keCorrection == DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC || keCorrection == DM::VAL_UNSPECIFIED;
  // Doubles as the mark for "no rule applies". With mode unspecified, effects grayscale and
  // correction automatic, both corrections become grayscale. With mode colour and effects
  // grayscale the two disagree, neither branch is taken and nothing is written.
  DM::tagValueEnum eNew = DM::VAL_UNSPECIFIED;
  if ((keMode == DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE || keMode == DM::VAL_UNSPECIFIED) &&
      keEffects == DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE && kfAutomaticCorrection)
    eNew = DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE;
  else if ((keMode == DM::VAL_MS_COLOR_MODE_COLOR || keMode == DM::VAL_UNSPECIFIED) && keEffects == DM::VAL_MS_COLOR_MODE_COLOR &&
           kfAutomaticCorrection)
    eNew = DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC;
  if (eNew == DM::VAL_UNSPECIFIED) return;
  // The output correction was read above, before this write, so the decision rests on the imported
  // value. Both settings get the same value and are marked specified even if the old ones were
  // not.
  WriteMember(roRoot, DM::FEAT_COLOR_OUTPUT_CORRECTION, eNew, true);
  WriteMember(roRoot, DM::FEAT_DISPLAY_COLOR_CORRECTION, eNew, true);
}

void UpgradeImportedDataHandler::ProcessInputTrayUpgradeInParticularSettings(
    const std::vector<SettingIdentifier>& krvImported, ListOfFeaturesRef& roRoot) {
  for (const SettingIdentifier& kroImported : krvImported) {
    // The job test comes first so that the leaf is asked for only on a path that has one.
    if (kroImported.IsFeatJob() ||
        kroImported.GetLeafFeatureEnum() != DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED)
      continue;
    const UpgradeRead koOld =
        ReadForUpgrade(roRoot.GetOptionFeatureFromContext(kroImported), DM::E_UNSUPPORTED_OK);
    // Works on a copy, as the imported path is const. The leaf is replaced by the media collection
    // and the tray is put below it: parent/INPUT_TRAY_NO_PARENT_DEPRECATED becomes
    // parent/MEDIA_COL/INPUT_TRAY, under the same parent.
    SettingIdentifier oTray(kroImported);
    oTray.SetFeatureId(DM::FEAT_MEDIA_COL).PushFeature(DM::FEAT_INPUT_TRAY);
    roRoot.GetOptionFeatureFromContext(oTray).SetValue(koOld.oValue, koOld.fSpecified, false);
  }
}

void UpgradeImportedDataHandler::ProcessJobSheetUpgradeInParticularSettings(ListOfFeaturesRef& roRoot) {
  static const UpgradeRow kaRows[] = {{DM::VAL_BANNER_SHEET_ENABLED, DM::VAL_JOB_SHEETS_START_SHEET},
                                      {DM::VAL_BANNER_SHEET_DISABLED, DM::VAL_JOB_SHEETS_NONE}};
  UpgradeByTable(roRoot, DM::FEAT_BANNER_SHEET, DM::FEAT_JOB_SHEETS, kaRows);
}

void UpgradeImportedDataHandler::ProcessDraftModeUpgradeInParticularSettings(ListOfFeaturesRef& roRoot) {
  static const UpgradeRow kaRows[] = {{DM::VAL_DRAFT_MODE_ENABLED, DM::VAL_TONER_SAVER_STANDARD},
                                      {DM::VAL_DRAFT_MODE_DISABLED, DM::VAL_TONER_SAVER_NONE}};
  UpgradeByTable(roRoot, DM::FEAT_DRAFT_MODE, DM::FEAT_TONER_SAVER, kaRows);
}

// The old feature packed two questions into one value: who may see the saved job, and whether it
// is also printed. Depending on the value, one or both of the present settings are written; a
// value without a case writes nothing.
void UpgradeImportedDataHandler::ProcessPersonalSavedAndPrintUpgradeInParticularSettings(
    ListOfFeaturesRef& roRoot) {
  const SettingIdentifier koSaveContext(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                                        DM::FEAT_SAVE_CONTEXT);
  const SettingIdentifier koSaveDisposition(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION);
  const UpgradeRead koOld = ReadMember(roRoot, DM::FEAT_PERSONAL_SAVED_AND_PRINT);
  switch (static_cast<int32_t>(koOld.oValue.GetValueEnum())) {
    case DM::VAL_PERSONAL_SAVED_AND_PRINT_JOB:
      roRoot.GetOptionFeatureFromContext(koSaveContext)
          .SetValue(ValueId(DM::VAL_SAVE_CONTEXT_PRIVATE), koOld.fSpecified, false);
      break;
    case DM::VAL_PERSONAL_SAVED_AND_PRINT_SAVED_AND_PRINT:
      roRoot.GetOptionFeatureFromContext(koSaveDisposition)
          .SetValue(ValueId(DM::VAL_SAVE_DISPOSITION_PRINT_SAVE), koOld.fSpecified, false);
      break;
    case DM::VAL_PERSONAL_SAVED_AND_PRINT_SAVED_JOB: {
      X_ASSERT((0 != m_pSourceDataIntegratorInterfaces),
               u"Not expecting to receive changes before we have access to SourceDataIntegratorInterfaces!");
      // Needed although the root was reachable: for the current settings CanReach looks only at
      // the feature services, while the capabilities come from the integrator.
      if (m_pSourceDataIntegratorInterfaces == nullptr) break;
      // Each target only where the model has it.
      ICapabilitiesIntegrator& roCapabilities =
          m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
      // The two targets are tested separately, so a model that has just one of them still gets
      // that one.
      if (roCapabilities.IsSupported(koSaveContext, true, true))
        roRoot.GetOptionFeatureFromContext(koSaveContext)
            .SetValue(ValueId(DM::VAL_SAVE_CONTEXT_PUBLIC), koOld.fSpecified, false);
      if (roCapabilities.IsSupported(koSaveDisposition, true, true))
        roRoot.GetOptionFeatureFromContext(koSaveDisposition)
            .SetValue(ValueId(DM::VAL_SAVE_DISPOSITION_ONLY), koOld.fSpecified, false);
      break;
    }
    default:
      break;
  }
}

void UpgradeImportedDataHandler::ProcessBlackEnhancementUpgradeInParticularSettings(
    ListOfFeaturesRef& roRoot) {
  MoveIntoFirstEntry(roRoot, DM::FEAT_BLACK_ENHANCEMENT_COL_DEPRECATED, DM::FEAT_BLACK_ENHANCEMENT_COL,
                     DM::FEAT_BLACK_ENHANCEMENT_LEVEL);
}

void UpgradeImportedDataHandler::ProcessEdgeEnhancementUpgradeInParticularSettings(
    ListOfFeaturesRef& roRoot) {
  MoveIntoFirstEntry(roRoot, DM::FEAT_EDGE_ENHANCEMENT_COL_DEPRECATED, DM::FEAT_EDGE_ENHANCEMENT_COL,
                     DM::FEAT_ENHANCEMENT_LEVEL);
}

void UpgradeImportedDataHandler::ProcessColorTrappingUpgradeInParticularSettings(ListOfFeaturesRef& roRoot) {
  // Only the enabled state has a row. Any other old value, disabled included, leaves FEAT_TRAPPING
  // as it was.
  static const UpgradeRow kaRows[] = {{DM::VAL_COLOR_TRAPPING_ENABLED, DM::VAL_TRAPPING_ALL}};
  UpgradeByTable(roRoot, DM::FEAT_COLOR_TRAPPING, DM::FEAT_TRAPPING, kaRows);
}

void UpgradeImportedDataHandler::ProcessFinishingBindingEdgeUpgradeInParticularSettings(
    ListOfFeaturesRef& roRoot) {
  // Old and new are values of the same feature, so the write replaces the imported value in place.
  // A present value matches no row and stays.
  static const UpgradeRow kaRows[] = {{DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC_DEPRECATED, DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC},
                                      {DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE_DEPRECATED, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE},
                                      {DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE_DEPRECATED, DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE}};
  UpgradeByTable(roRoot, DM::FEAT_FINISHING_BINDING_EDGE, DM::FEAT_FINISHING_BINDING_EDGE, kaRows);
}

void UpgradeImportedDataHandler::ProcessFeedEdgeUpgradeInParticularSettings(ListOfFeaturesRef& roRoot) {
  // Also an upgrade in place: NORMAL_EDGE_FIRST turns into LONG_EDGE_FIRST, and other orientations
  // are kept.
  static const UpgradeRow kaRows[] = {{DM::VAL_FEED_ORIENTATION_NORMAL_EDGE_FIRST, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST}};
  UpgradeByTable(roRoot, DM::FEAT_FEED_ORIENTATION, DM::FEAT_FEED_ORIENTATION, kaRows);
}

// Three outcomes. Without AUTO_SCALE, FIT_TO_NEW_SIZE is reset to unspecified. With AUTO_SCALE but
// no LAST_OUTPUT_SIZE_TRUE, scaling is turned off as well. With both, FIT_TO_NEW_SIZE takes the
// effective media size, unless it is already specified.
void UpgradeImportedDataHandler::ProcessScalingAndFitToSizeInParticularSettings(ListOfFeaturesRef& roRoot) {
  const UpgradeRead koFitForce = ReadMember(roRoot, DM::FEAT_FIT_FORCE_TO_PAGE);
  const bool fFitForceIsSpecified = koFitForce.fSpecified;
  X_ASSERT(fFitForceIsSpecified);
  // Read before any of the writes below, which could change the answer. The import did not bring
  // this setting, so a specified value was not written by it.
  const bool kfFitToNewSizeIsSpecified = ReadMember(roRoot, DM::FEAT_FIT_TO_NEW_SIZE).fSpecified;
  if (koFitForce.oValue.GetValueEnum() != DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE) {
    WriteMember(roRoot, DM::FEAT_FIT_TO_NEW_SIZE, DM::VAL_UNSPECIFIED, false);
    return;
  }
  const UpgradeRead koHonor = ReadMember(roRoot, DM::FEAT_HONOR_OUTPUT_SIZE);
  const bool fHonorOutputSizeIsSpecified = koHonor.fSpecified;
  X_ASSERT(fHonorOutputSizeIsSpecified);
  if (koHonor.oValue.GetValueEnum() != DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE) {
    // Written as unspecified, so the setting shows no scaling without counting as a choice.
    WriteMember(roRoot, DM::FEAT_FIT_FORCE_TO_PAGE, DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, false);
    WriteMember(roRoot, DM::FEAT_FIT_TO_NEW_SIZE, DM::VAL_UNSPECIFIED, false);
  } else if (!kfFitToNewSizeIsSpecified) {
    // Fit to the size of the effective media, as the older driver did.
    const UpgradeRead koSize = ReadForUpgrade(roRoot.GetOptionFeatureFromContext(
        SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION)));
    // The specified state is taken from the effective media size, so an unspecified size gives an
    // unspecified target.
    roRoot.GetOptionFeature(FeatureId(DM::FEAT_FIT_TO_NEW_SIZE))
        .SetValue(koSize.oValue, koSize.fSpecified, false);
  }
}
