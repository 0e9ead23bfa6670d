// The data-source face: construction, integration into a model, the
// registrations, the update dispatcher and the change detection every update
// step ends with.
#include "MSDeviceCapabilities.h"

#include <cstring>

#include "ByteBuffer.h"
#include "CForms.h"
#include "Crc32.h"
#include "DataCache.h"
#include "DataModelObserverInterfaces.h"
#include "DeviceCapabilityRecords.h"
#include "DriverLoadedContext.h"
#include "EventId.h"
#include "FeatureChangeId.h"
#include "FeatureServices.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

using namespace DevCapsRecords;

namespace {

// The groups computed by UpdateCurrentSettings: all but the staple group,
// which joins them when neither the model nor the store has a staple answer.
constexpr DWORD kdwDevCapsCurrentSettingsGroups = 0x3891FF;
// Differs from the mask above in the single bit 0x10000, so a change to one mask has to be
// repeated in the other.
constexpr DWORD kdwDevCapsCurrentSettingsGroupsWithStaple = 0x3991FF;
// Starting value of m_dwPendingUpdateGroups, which RegisterForCurrentSettingsChanges computes
// before it watches any setting.
constexpr DWORD kdwDevCapsInitialPendingGroups = GROUP_PAPERS | GROUP_INPUT_BINS | GROUP_RESOLUTIONS;
// Used on two words: it is tested in the state loaded from the store and set in
// m_dwInitializationState, so the bit must keep the same place in both.
constexpr DWORD kdwDevCapsFormsInDatabase = 0x200;
constexpr DWORD kdwDevCapsSpoolerContextKnown = 0x20;

}  // namespace

// A new object is bound to no printer and no model; UpdateCapabilities does nothing until
// IntegrateSourceData sets the integrator pointer. Current and saved checksums both start at 0,
// and m_fFormsChanged starts true, so a first integration fills the model from the forms database
// unless the flag was cleared before.
MSDeviceCapabilities::MSDeviceCapabilities()
    : m_fReadOnly(false),
      m_hPrinter(INVALID_HANDLE_VALUE),
      m_poSourceDataIntegratorInterfaces(nullptr),
      m_poFeatureServices(nullptr),
      m_dwChangedGroups(0),
      m_dwStoredGroups(0),
      m_MSFormsCRC(0xFFFFFFFFu),
      m_adwCurrentCrc{},
      m_adwSavedCrc{},
      m_dwCustomPaperSizesCRC(0),
      m_uiPDL(0),
      m_fSpoolerContext(false),
      m_dwInitializationState(0),
      m_dwLastFormsDatabaseState(0),
      m_wDataCacheRegistryArea(12),
      m_fFormsChanged(true),
      m_fMediaReadyUpdated(false),
      m_bSheetCollateSupported(0),
      m_bPclPaperSourceSupported(0),
      m_dwPendingUpdateGroups(kdwDevCapsInitialPendingGroups),
      m_dwSeededWorkflowType(0),
      m_dwCallerMode(2),
      m_iCallerState(-1),
      m_dwCrcSeed(kdwFixedBaseSeed),
      m_fForceWrite(false),
      m_fReloadFormsDatabase(false) {}

// The owned members go in the order the class's description gives: product
// data and operating system last-declared first, then cache and buffers.
MSDeviceCapabilities::~MSDeviceCapabilities() {
  // The body runs before members are destroyed implicitly, so the data cache and the forms
  // database are released while the product data and operating system members still exist.
  m_apoDataCache.reset();
  ClearInMemoryCaches();
  m_apoFormsDatabase.reset();
}

void MSDeviceCapabilities::Dump() const {}

// Only a change in whether a feature is supported is watched here. Value changes are registered in
// RegisterForCurrentSettingsChanges, which lists the sheet collate feature again but not the PCL
// paper source one.
void MSDeviceCapabilities::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  const SettingsInstanceId oCapabilities(DataModelIds::SETTINGS_CAPABILITIES);
  const FeatureChangeId oSupportedChanged(DataModelIds::FEAT_CHANGE_SUPPORTED_CHANGED);
  for (DataModelIds::tagFeatureEnum eFeature :
       {DataModelIds::FEAT_SHEET_COLLATE, DataModelIds::FEAT_PCL_PAPER_SOURCE_COL}) {
    roObserverInterfaces.RegisterObserver(*this, oCapabilities, SettingIdentifier(eFeature), oSupportedChanged,
                                          DataModelIds::OBSERVER_PRIORITY_FEATURE_READ_ONLY);
  }
}

void MSDeviceCapabilities::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  // A new integration makes the media-ready refresh due again and drops the feature services of
  // the previous one, which stay null until UpdateCurrentSettings supplies new ones.
  m_fMediaReadyUpdated = false;
  m_poFeatureServices = nullptr;
  // A borrowed pointer that must outlive its use here. Setting it enables the update steps, and it
  // stays set even when this method returns early below.
  m_poSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  ICapabilitiesIntegrator& roCapabilities = roIntegratorInterfaces.GetCapabilitiesIntegrator();

  // Loads what the store has, media ready included, without verifying it. The result is ignored
  // because a missing cache is no error yet; the verifying pass further down leaves media ready
  // out.
  ValidateCachesForMostCommonCapabilities(LoadOnly, true, false);

  bool fFormsAlreadyAdded = false;
  std::unique_ptr<ByteBuffer> apobbFormsState = GetCache(kszFormsDatabase, false);
  if (apobbFormsState) {
    // Without a stored value this is skipped: the last state keeps its old value and the forms
    // count as not yet added.
    m_dwLastFormsDatabaseState = ReadDword(apobbFormsState->getLpbyte(), apobbFormsState->getDword(), 0);
    // A stored 0x220 passes this test and spares the spooler from adding the forms again; a stored
    // 0x20 does not.
    if ((m_dwLastFormsDatabaseState & kdwDevCapsFormsInDatabase) != 0) {
      m_dwInitializationState |= kdwDevCapsFormsInDatabase;
      fFormsAlreadyAdded = true;
    }
  }

  // The separate bit records that the question was answered, so an answer of false is remembered
  // too and the context is determined only once while the bit stays set.
  if ((m_dwInitializationState & kdwDevCapsSpoolerContextKnown) == 0) {
    m_fSpoolerContext = DriverLoadedContext().IsSpoolerContext();
    m_dwInitializationState |= kdwDevCapsSpoolerContextKnown;
  }

  // Only the spooler adds forms; elsewhere the model's sizes count as added.
  bool fFormsJustAdded = false;
  if (m_fSpoolerContext) {
    if (!fFormsAlreadyAdded) {
      AddModelPageSizesToFormsDatabase();
      fFormsJustAdded = true;
    }
  } else {
    m_dwInitializationState |= kdwDevCapsFormsInDatabase;
  }

  // The common validation folds every failure into E_FAIL; a driver that is
  // not ready answers E_NOTIMPL here, as a single validation would.
  const HRESULT hrValidation = FinalizeInitialization(false)
                                   ? ValidateCachesForMostCommonCapabilities(LoadVerifyAndKeep, true, false)
                                   : E_NOTIMPL;
  // Only the not-ready answer ends the integration. E_FAIL, a missing or stale cache for instance,
  // goes on to the choice below, which can still fill the model.
  if (hrValidation == E_NOTIMPL) {
    ORDAN_CHECK_FAIL_(Verify, "(ValidateAllCaches(LoadVerifyAndKeep) != ((HRESULT)0x80004001L))", true,
                      u"MSDeviceCapabilities::IntegrateSourceData - Unable to validate all caches because the "
                      u"driver isn't ready!");
    return;
  }
  // The paper cache is applied only if no forms were just added, none are flagged as changed and
  // the object was seeded with workflow type 1. The tests short-circuit, so ApplyPaperCacheToModel
  // runs last, and when it answers false the forms database fills the model instead.
  if (fFormsJustAdded || m_fFormsChanged || m_dwSeededWorkflowType != 1 || !ApplyPaperCacheToModel(roCapabilities)) {
    PopulateDataModelWithFormsDatabase(roCapabilities);
  }
}

void MSDeviceCapabilities::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  // Needs an earlier IntegrateSourceData, otherwise the call returns without computing anything.
  // It comes before the registrations, so the records exist before value changes are watched. The
  // pending mask is not cleared here.
  UpdateCapabilities(m_dwPendingUpdateGroups);

  const SettingsInstanceId oCapabilities(DataModelIds::SETTINGS_CAPABILITIES);
  const SettingsInstanceId oCurrent(DataModelIds::SETTINGS_CURRENT);
  const FeatureChangeId oValueChanged(DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
  const unsigned int uiPriority = DataModelIds::OBSERVER_PRIORITY_FEATURE_READ_ONLY;
  // Each row names a settings instance and a setting path. The instances are held by reference,
  // which is valid because both locals outlive the table. Print quality level, finishings and
  // device staple appear under both instances, since either side can change.
  const struct {
    const SettingsInstanceId& kroInstance;
    SettingIdentifier oSetting;
  } kaoWatched[] = {
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                                        DataModelIds::FEAT_MEDIA_SIZE_OPTION)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                                        DataModelIds::FEAT_MEDIA_TYPE)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                                        DataModelIds::FEAT_MEDIA_COLOR)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_SHEET_COLLATE)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_COLOR_SUPPORTED)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_SIDES)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_PRINTER_RESOLUTION)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_DEVICE_STAPLE)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_PRINT_QUALITY_LEVEL)},
      {oCurrent, SettingIdentifier(DataModelIds::FEAT_PRINT_QUALITY_LEVEL)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_FINISHINGS)},
      {oCurrent, SettingIdentifier(DataModelIds::FEAT_FINISHINGS)},
      {oCurrent, SettingIdentifier(DataModelIds::FEAT_DEVICE_STAPLE)},
      {oCurrent,
       SettingIdentifier(DataModelIds::FEAT_INPUT_TRAYS_COL, 0u, DataModelIds::FEAT_TRAY_FUSER_POSITION)},
      {oCurrent, SettingIdentifier(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                   DataModelIds::FEAT_INSTALLABLE_DUPLEX_UNIT_ACTUAL)},
      {oCapabilities, SettingIdentifier(DataModelIds::FEAT_MS_RESOLUTION)},
  };
  for (const auto& kroWatched : kaoWatched) {
    roObserverInterfaces.RegisterObserver(*this, kroWatched.kroInstance, kroWatched.oSetting, oValueChanged,
                                          uiPriority);
  }
}

void MSDeviceCapabilities::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  // Set before the update steps run, so that they can already reach the services through the
  // member.
  m_poFeatureServices = &roFeatureServices;
  DWORD dwGroups = kdwDevCapsCurrentSettingsGroups;
  // Anything but S_OK counts as no stored answer, and the model is asked only then. With E_FAIL
  // and an unsupported feature the mask is 0x3991FF; with E_FAIL and a supported one it stays
  // 0x3891FF.
  if (ValidateCache(DC_STAPLE, LoadOnly) != S_OK &&
      !IsFeatureSupported(DataModelIds::FEAT_DEVICE_STAPLE)) {
    dwGroups = kdwDevCapsCurrentSettingsGroupsWithStaple;
  }
  UpdateCapabilities(dwGroups);
  // The member was set from a reference above, so it can be null here only if something called in
  // between cleared it.
  if (m_poFeatureServices != nullptr) {
    const unsigned int uiPriority = DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT;
    for (DataModelIds::EventEnum eEvent :
         {DataModelIds::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE,
          DataModelIds::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED, DataModelIds::EVENT_DRIVER_UI_MAIN_OK,
          DataModelIds::EVENT_DRIVER_UI_MAIN_CANCEL}) {
      m_poFeatureServices->RegisterObserver(*this, EventId(eEvent), uiPriority);
    }
  }
}

void MSDeviceCapabilities::UpdateCapabilities(DWORD dwGroups) {
  // Groups requested without a model are dropped, not remembered for later.
  if (m_poSourceDataIntegratorInterfaces == nullptr) return;
  if (dwGroups & GROUP_PAPERS) UpdatePaperSizes();
  if (dwGroups & GROUP_INPUT_BINS) UpdateInputBins();
  if (dwGroups & GROUP_MEDIA_TYPES) UpdateMediaTypes();
  if (dwGroups & GROUP_MEDIA_COLORS) UpdateMediaColors();
  if (dwGroups & GROUP_PRINT_QUALITY_LEVELS) UpdatePrintQualityLevels();
  if (dwGroups & GROUP_STAPLING_OPTIONS) UpdateStaplingOptions();
  if (dwGroups & GROUP_HOLE_PUNCH_OPTIONS) UpdateHolePunchOptions();
  if (dwGroups & GROUP_BIND_FOLD_OPTIONS) UpdateBindFoldOptions();
  if (dwGroups & GROUP_MEDIA_READY) UpdateMediasReady();
  if (dwGroups & GROUP_DEPENDENT_FILES) UpdateDependentFiles();
  // The scalar group spans several bits, and one of them is enough to recompute its whole record.
  if (dwGroups & GROUP_SCALAR_CAPS) UpdateScalarCapabilities();
  if (dwGroups & GROUP_RESOLUTIONS) UpdateResolutionCapabilities();
  if (dwGroups & GROUP_STAPLE) UpdateStaple();
}

// Finds the buffer and checksum pair of one group. Apart from the scalar group the match is exact,
// so papers and input bins combined in one mask find no slot. The returned pointers refer to
// members of this object.
MSDeviceCapabilities::RecordSlot MSDeviceCapabilities::GetRecordSlot(DWORD dwGroup) {
  // The buffers' order, which the checksum arrays follow.
  static constexpr DWORD kadwGroups[13] = {GROUP_PAPERS,           GROUP_MEDIA_TYPES,          GROUP_MEDIA_COLORS,
                                           GROUP_PRINT_QUALITY_LEVELS, GROUP_STAPLING_OPTIONS, GROUP_HOLE_PUNCH_OPTIONS,
                                           GROUP_BIND_FOLD_OPTIONS, GROUP_MEDIA_READY,         GROUP_INPUT_BINS,
                                           GROUP_DEPENDENT_FILES,  GROUP_SCALAR_CAPS,          GROUP_STAPLE,
                                           GROUP_RESOLUTIONS};
  // Tied to the group table by position: GROUP_MEDIA_READY is index 7 in both and uses checksum
  // pair 7. A new group needs an entry at the same index in both tables, and larger bounds here
  // and in the checksum arrays.
  std::unique_ptr<ByteBuffer>* const kapapobb[13] = {
      &m_apobbCachedPaperData,           &m_apobbCachedMediaTypeData,      &m_apobbCachedMediaColorData,
      &m_apobbCachedPrintQualityLevelData, &m_apobbCachedStaplingOptionsData, &m_apobbCachedHolePunchOptionsData,
      &m_apobbCachedBindFoldOptionsData, &m_apobbCachedMediaReadyData,     &m_apobbCachedInputBinData,
      &m_apobbCachedDependentFilesData,  &m_apobbCachedDevCapsData,        &m_apobbCachedStapleData,
      &m_apobbCachedResolutionData};
  for (size_t i = 0; i < 13; ++i) {
    // Any bit of the scalar group names the whole group.
    if ((kadwGroups[i] == GROUP_SCALAR_CAPS) ? (dwGroup & GROUP_SCALAR_CAPS) != 0 : dwGroup == kadwGroups[i]) {
      return RecordSlot{kapapobb[i], &m_adwCurrentCrc[i], &m_adwSavedCrc[i]};
    }
  }
  // Callers recognise an unknown group by the null papobbRecord and must test it before using the
  // slot.
  return RecordSlot{nullptr, nullptr, nullptr};
}

// Takes ownership of the record and changes memory only; writing to the store is left to the save
// methods.
void MSDeviceCapabilities::StoreComputedRecord(DWORD dwGroup, std::unique_ptr<ByteBuffer> apobbRecord) {
  const RecordSlot oSlot = GetRecordSlot(dwGroup);
  if (oSlot.papobbRecord == nullptr) return;
  // Any scalar bit marks the whole scalar group, because all its values share one record.
  const DWORD dwMarked = (dwGroup & GROUP_SCALAR_CAPS) ? DWORD(GROUP_SCALAR_CAPS) : dwGroup;
  const DWORD dwChecksumOffset = (dwGroup == GROUP_PAPERS) ? kofsPaperChecksum : 0;
  // The record must at least contain its checksum field: with offset 0, 3 bytes are refused and 4
  // accepted. A refused record empties the buffer and marks the group, but leaves the current
  // checksum as it was.
  if (!apobbRecord || apobbRecord->getDword() < dwChecksumOffset + 4) {
    oSlot.papobbRecord->reset();
    m_dwChangedGroups |= dwMarked;
    return;
  }
  BYTE* pbRecord = apobbRecord->getLpbyte();
  const DWORD cbRecord = apobbRecord->getDword();
  // The field is zeroed first so that its old content cannot influence the result. Whoever
  // verifies the record must zero the same four bytes and use the same seed.
  WriteDword(pbRecord, cbRecord, dwChecksumOffset, 0);
  const DWORD dwChecksum = Crc32::GetCrc(pbRecord, cbRecord, m_dwCrcSeed);
  WriteDword(pbRecord, cbRecord, dwChecksumOffset, dwChecksum);
  *oSlot.papobbRecord = std::move(apobbRecord);
  // The buffer is replaced even when the content is equal; only the mark depends on the checksum.
  // Marks accumulate: content going from A to B and back to A stays marked, with the current
  // checksum again that of A.
  if (dwChecksum != *oSlot.pdwCurrentCrc) {
    m_dwChangedGroups |= dwMarked;
    *oSlot.pdwCurrentCrc = dwChecksum;
  }
}

void MSDeviceCapabilities::ReleaseRecordOfGroup(DWORD dwGroup) {
  const RecordSlot oSlot = GetRecordSlot(dwGroup);
  if (oSlot.papobbRecord == nullptr) return;
  oSlot.papobbRecord->reset();
  // The group is marked even if its buffer was already empty, so that a save can remove the stored
  // value. The checksums are not touched here.
  m_dwChangedGroups |= (dwGroup & GROUP_SCALAR_CAPS) ? DWORD(GROUP_SCALAR_CAPS) : dwGroup;
}
