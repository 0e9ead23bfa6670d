// What the UI plug-in's DEVMODE merge adds to the saved settings: the
// application defaults read with the hash that guards them, and the
// administrator's document settings written straight into a DEVMODE with
// the per-printer black-and-white synchronisation cache. Compiled into
// dlgplug only.
#include <memory>
#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "CommonFeatureConfigMgr.h"
#include "ExceptionClasses.h"
#include "Hash32.h"
#include "LowRightsStorage.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "RegistryKey.h"
#include "SavedSettingsMgr.h"
#include "XDevmode.h"

namespace {

namespace DM = DataModelIds;

constexpr DWORD kdwAppDefaultsKeyRead = 0x20019;
constexpr DWORD kdwAppDefaultsKeyWrite = 0x20006;
// The closing separator is part of the text because OpenAppDefaultsKey appends the model's key
// name directly.
constexpr const char16_t* kszAppDefaultsKey = u"ApplicationDefaults\\";
// The hash lies beside the value it belongs to: the hash of a value "Writer" is stored as
// "Writer_hash" in the same key.
constexpr const char16_t* kszAppDefaultsHashSuffix = u"_hash";

constexpr int kiCfgEnforcedSetting = 2;
constexpr int kiCfgDocumentMode = 1;
constexpr BYTE kbyCfgListOfValues = 0;

// The features whose configured value replaces (or, unspecified, removes)
// the private list's option.
bool IsCfgGenericOptionFeature(LONG lFeature) {
  // A feature that is one plain option of the private list needs only its case here. One that also
  // touches the public DEVMODE, or holds a list, needs its own case in
  // ApplyCommonFeatureSettingsToDevmode, where the explicit cases are matched before this list is
  // asked.
  switch (lFeature) {
    case DM::FEAT_PRINT_QUALITY_LEVEL:
    case DM::FEAT_DRAFT_MODE:
    case DM::FEAT_TONER_SAVER:
    case DM::FEAT_PAGE_LAYOUT:
    case DM::FEAT_DISPLAY_COLOR_CORRECTION:
    case DM::FEAT_JOB_SHEETS:
    case DM::FEAT_ADV_SMART_2_UP:
    case DM::FEAT_JOB_IDENTIFICATION:
    case DM::FEAT_SIZES_TO_ROTATE:
    case DM::FEAT_ORIENTATION:
    case DM::FEAT_INTELLIGENT_ROTATION:
    case DM::FEAT_SUBSEQUENT_ROTATION:
    case DM::FEAT_IMAGE_COMPRESSION:
      return true;
    default:
      return false;
  }
}

std::unique_ptr<RegistryKey> OpenAppDefaultsKey(const CXString& krcsModelKeyName, bool fWrite) {
  RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5, false, false);
  const CXString kcsPath = CXString(kszAppDefaultsKey) + krcsModelKeyName;
  LONG lStatus = 0;
  // Writing creates a missing key, while reading only opens an existing one and gives null
  // otherwise, so that a mere look at the defaults leaves no empty key behind.
  if (fWrite) return RegistryKey::CreateRegistryKey(oRoot, kcsPath, kdwAppDefaultsKeyWrite, lStatus, false);
  std::unique_ptr<RegistryKey> apoKey;
  if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, kcsPath, kdwAppDefaultsKeyRead, lStatus)) return nullptr;
  return apoKey;
}

LONG CfgPrivateOption(const AttributeBytesIndexedList& kroList, LONG lFeature) {
  return kroList.GetOptionValue(AttributeBytesFeatureId(DM::tagFeatureEnum(lFeature)));
}

void CfgSetPrivateOption(AttributeBytesIndexedList& roList, LONG lFeature, LONG lValue) {
  roList.SetAttributeBytes(AttributeBytesFeatureId(DM::tagFeatureEnum(lFeature)),
                           AttributeBytesOptionValue(AttributeBytesValueId(lValue)));
}

}  // namespace

ByteBuffer SavedSettingsMgr::GetAppSavedSettingsAttributeBytes(const CXString& krcsValueName,
                                                               const CXString& krcsModelKeyName) {
  const std::unique_ptr<RegistryKey> kapoKey = OpenAppDefaultsKey(krcsModelKeyName, false);
  ByteBuffer bufBytes;
  // A missing key and a missing value give the same empty buffer; the caller cannot tell them from
  // a value stored empty.
  if (kapoKey == nullptr || !kapoKey->GetValue(krcsValueName, bufBytes)) return ByteBuffer();
  return bufBytes;
}

// The hash is both input and output: the caller passes the one it knows and gets the new one back
// if the stored bytes differ from it. The bytes are returned whether or not the new hash could be
// stored.
ByteBuffer SavedSettingsMgr::GetAppSavedSettingsPersistedAttributeBytes(const CXString& krcsValueName,
                                                                        const CXString& krcsModelKeyName,
                                                                        DWORD& rdwHash) {
  const ByteBuffer kbufBytes = GetAppSavedSettingsAttributeBytes(krcsValueName, krcsModelKeyName);
  // An empty buffer is hashed too, so defaults that have vanished are compared with the caller's
  // hash like any other change.
  const DWORD kdwComputed = Hash32::GetHash32(kbufBytes);
  if (kdwComputed != rdwHash) {
    try {
      std::unique_ptr<RegistryKey> apoKey = OpenAppDefaultsKey(krcsModelKeyName, true);
      // Thrown inside the try on purpose of control flow: the handler below logs it, and the
      // caller still gets the bytes.
      if (apoKey == nullptr)
        X_THROW(ExceptionRegistryRequest, u"The application defaults key of %s cannot be written.",
                krcsModelKeyName.GetLpcwstr());
      apoKey->SetLongValue(krcsValueName + kszAppDefaultsHashSuffix, LONG(kdwComputed));
      // Set only after the registry write. If that write throws, the caller keeps its old hash,
      // the mismatch remains, and a further call with it tries the write again.
      rdwHash = kdwComputed;
    } catch (const OrdanException& kroException) {
      X_DEBUG_MSG(DebugMessageCategories::devmode, u"Exception thrown while attemping to write %s_hash - %s",
                  krcsValueName.GetLpcwstr(), kroException.GetExceptionMesage().GetLpcwstr());
    }
  }
  return kbufBytes;
}

// Runs once through the configured settings and writes each to its place: public options through
// the feature manager, private ones into the attribute-bytes list, the black-and-white
// synchronisation into the cache. The result speaks of the private settings and the colour
// effects; a TrueType, ICM or sides value set through the feature manager does not make it true.
bool SavedSettingsMgr::ApplyCommonFeatureSettingsToDevmode(XDevmode& roDevmode,
                                                           AttributeBytesIndexedList*& rpPrivateList,
                                                           MsFeatureManager& roFeatureManager, HANDLE hPrinter,
                                                           const CXString& krcsConfiguration1,
                                                           const CXString& krcsConfiguration2, bool fOnlyEnforced,
                                                           int iWorkflowType, bool& rfColorEffectsEnforced,
                                                           bool fColorCapable) {
  bool fChanged = false;
  try {
    CommonFeatureConfigMgr oConfiguration;
    oConfiguration.Initialize(hPrinter, krcsConfiguration1, krcsConfiguration2, iWorkflowType);
    std::vector<ConfigSettingEntry> vEntries;
    oConfiguration.GetConfiguredSettings(vEntries);

    // The black-and-white synchronisation remembered for the printer.
    LONG lRememberedBw = DM::VAL_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE_SYNC_BW_OFF;
    // Stays null without a valid handle and a printer name. The remembered value is then off, and
    // the write after the loop is skipped.
    std::unique_ptr<LowRightsStorage> apoCache;
    Printer oPrinter(hPrinter);
    CXString csPrinterName;
    if (hPrinter != nullptr && hPrinter != INVALID_HANDLE_VALUE && oPrinter.GetPrinterName(hPrinter, csPrinterName) &&
        !csPrinterName.IsEmpty()) {
      const CXString kcsSubPath = csPrinterName + u"\\" + OrdanUtilities::GetAdminKey();
      apoCache = std::make_unique<LowRightsStorage>(csPrinterName.GetLpcwstr(), nullptr, kcsSubPath.GetLpcwstr(),
                                                    nullptr, Hkey_None);
      const ByteBuffer kbufBw = apoCache->GetLowRightsDataValues(OrdanUtilities::GetBWSyncKey().GetLpcwstr(),
                                                                 ByteBuffer(), false, 0, nullptr, u".cache");
      if (kbufBw.getDword() != 0 && kbufBw.getAsBoolValue()) lRememberedBw = DM::VAL_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE_SYNC_BW_ON;
    }
    // Starts equal to the remembered value, so a configuration without a synchronisation entry
    // leaves the cache unwritten.
    LONG lCurrentBw = lRememberedBw;

    // Fetches the private list from the DEVMODE only when a setting first needs it. The pointer is
    // the caller's own, by reference: one passed in is used as it is, a null one is filled here
    // and remains set for the caller.
    auto PrivateList = [&]() -> AttributeBytesIndexedList& {
      if (rpPrivateList == nullptr) rpPrivateList = &roDevmode.GetAttributeBytesIndexedListRef();
      return *rpPrivateList;
    };
    for (const ConfigSettingEntry& krEntry : vEntries) {
      const LONG klFeature = LONG(krEntry.m_eFeature);
      const LONG klValue = LONG(krEntry.m_eValue);
      // With fOnlyEnforced set, only entries of enforcement 2 apply; an entry of enforcement 1 is
      // passed over. With it clear, both apply.
      const bool kfApplies = krEntry.m_iEnforcement == kiCfgEnforcedSetting || !fOnlyEnforced;
      switch (klFeature) {
        case DM::FEAT_MS_TRUE_TYPE_OPTION:
          if (kfApplies) roFeatureManager.SetMsOptionFeatureValue(DM::tagFeatureEnum(klFeature), klValue);
          break;
        case DM::FEAT_MS_ICM_METHOD:
          // A device without colour keeps its ICM method, even if the entry is enforced.
          if (fColorCapable && kfApplies) roFeatureManager.SetMsOptionFeatureValue(DM::tagFeatureEnum(klFeature), klValue);
          break;
        case DM::FEAT_JOB_TYPE:
          // Compared before writing, so that a job type already in place is not reported as a
          // change.
          if (kfApplies && CfgPrivateOption(PrivateList(), klFeature) != klValue) {
            CfgSetPrivateOption(PrivateList(), klFeature, klValue);
            fChanged = true;
          }
          break;
        case DM::FEAT_SIDES:
          if (kfApplies) {
            LONG lTarget = klValue;
            // "TwoSidedAny" keeps a two-sided DEVMODE as it is and makes a
            // one-sided one long edge.
            if (klValue == DM::VAL_SIDES_TWO_SIDED_ANY) {
              // The current value decides what "any" means: short edge stays short edge, one-sided
              // becomes long edge. The feature manager is thus handed a definite kind of sides
              // instead of the "any" value.
              lTarget = roFeatureManager.GetMsOptionFeatureCurrentValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED);
              if (lTarget == DM::VAL_SIDES_ONE_SIDED) lTarget = DM::VAL_SIDES_TWO_SIDED_LONG_EDGE;
            }
            roFeatureManager.SetMsOptionFeatureValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED, lTarget);
          }
          break;
        case DM::FEAT_COLOR_EFFECTS_TYPE:
          if (kfApplies) {
            // The public colour too: a job of a DEVMODE without settings
            // takes its colour from there.
            if (klValue == DM::VAL_MS_COLOR_MODE_COLOR || klValue == DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)
              roFeatureManager.SetMsOptionFeatureValue(DM::FEAT_MS_COLOR_MODE, klValue);
            // An unspecified value takes the option out of the list instead of being stored in it.
            if (CfgPrivateOption(PrivateList(), klFeature) != klValue) {
              if (klValue == DM::VAL_UNSPECIFIED)
                PrivateList().DeleteAttributesBytes(AttributeBytesFeatureId(DM::tagFeatureEnum(klFeature)));
              else
                CfgSetPrivateOption(PrivateList(), klFeature, klValue);
              // The flag is only ever raised here, never cleared, so the caller must set it to
              // false before the call if it wants this call's answer alone.
              rfColorEffectsEnforced = true;
              fChanged = true;
            } else {
              ByteBuffer bufAdminDefaults;
              // The list already holds the configured value, so nothing is written to it. The
              // colour still counts as enforced and changed if the printer's data hold
              // administrator defaults whose leading number is not zero.
              if (oPrinter.GetPrinterData(u"AdminDocDefaults", bufAdminDefaults) && bufAdminDefaults.getDword() != 0) {
                rfColorEffectsEnforced = true;
                fChanged = true;
              }
            }
          }
          break;
        case DM::FEAT_FINISHINGS:
          if (kfApplies) {
            AttributeBytesIndexedList oFinishings;
            const bool kfHeld = PrivateList().GetCollection(
                AttributeBytesFeatureId(DM::tagFeatureEnum(klFeature)), oFinishings);
            // The held collection matches only if it is exactly the one configured finishing. With
            // two held, say stapling and punching, and stapling configured, the count of 2 differs
            // from 1 and the list is replaced. The count is tested first, so index 0 is read only
            // when there is an item.
            if (!kfHeld || oFinishings.GetNumberOfAttributeBytes() != 1 ||
                oFinishings.GetOptionValueByIndex(0) != klValue) {
              AttributeBytesRawList oItems;
              // The new list has a single item, numbered 0, and SetAttributeBytes puts it in place
              // of the feature's value as a whole.
              oItems.AddAttributeBytes(AttributeBytesListOfValuesItemId(0),
                                       AttributeBytesOptionValue(AttributeBytesValueId(klValue)));
              PrivateList().SetAttributeBytes(AttributeBytesFeatureId(DM::tagFeatureEnum(klFeature)),
                                              AttributeBytesListValue(kbyCfgListOfValues, std::move(oItems)));
              fChanged = true;
            }
          }
          break;
        case DM::FEAT_DEVICE_SECURE_PRINT_ONLY:
          // Neither the entry's value nor its enforcement is looked at: the entry only prompts the
          // question whether the private list has secure-print-only enabled, and if so the job
          // type becomes secure print.
          if (CfgPrivateOption(PrivateList(), klFeature) == DM::VAL_DEVICE_SECURE_PRINT_ONLY_ENABLED) {
            CfgSetPrivateOption(PrivateList(), DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_SECURE_PRINT);
            fChanged = true;
          }
          break;
        case DM::FEAT_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE:
          // Only noted here, whatever the enforcement, and not put into the DEVMODE. With several
          // such entries the last one counts.
          lCurrentBw = klValue;
          break;
        default:
          if (IsCfgGenericOptionFeature(klFeature)) {
            if (kfApplies && CfgPrivateOption(PrivateList(), klFeature) != klValue) {
              if (klValue == DM::VAL_UNSPECIFIED)
                PrivateList().DeleteAttributesBytes(AttributeBytesFeatureId(DM::tagFeatureEnum(klFeature)));
              else
                CfgSetPrivateOption(PrivateList(), klFeature, klValue);
              fChanged = true;
            }
          } else if (krEntry.m_iScope == kiCfgDocumentMode) {
            // Reached by a document setting that has neither a case above nor a place in
            // IsCfgGenericOptionFeature. Unhandled settings of another scope are passed over
            // silently.
            X_ASSERT(0,
                     u"No handler for FeatureEnum '%u' in SavedSettingsMgr::ApplyCommonFeatureSettingsToDevmode(). A "
                     u"handler must be added to this method any time a new document feature is added to XML-Config.",
                     DWORD(klFeature));
          }
          break;
      }
    }
    // Written only on a change: with off remembered and on configured, true is stored, and a later
    // call that reads it back finds both equal and writes nothing. An exception in the loop skips
    // this step, so the cache keeps its former value.
    if (lCurrentBw != lRememberedBw && apoCache) {
      apoCache->SetLowRightsDataValues(OrdanUtilities::GetBWSyncKey().GetLpcwstr(),
                                       ByteBuffer::createFromBoolValue(lCurrentBw == DM::VAL_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE_SYNC_BW_ON),
                                       false, nullptr, u".cache");
    }
  } catch (const OrdanException& kroException) {
    // The exception is reported and goes no further. Settings applied before it stay in the
    // DEVMODE, and the result still tells of the changes noted up to then.
    OrdanException::DisplayExceptionMessage(
        false, false, &kroException, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
        CXString(u"SavedSettingsMgr::ApplyCommonFeatureSettingsToDevmode"), nullptr, nullptr, CXString(),
        CXString(u"An exception was thrown while applying common feature settings to Devmode:"));
  }
  return fChanged;
}
