// The stock files read into the current settings, the printer's refetched
// from the device, and the marks on the papers: user papers the device
// cannot produce, papers the job uses.
#include <memory>

#include "BasicExecutionContext.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "DisableSettingsNotifications.h"
#include "DvcfTranslator.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExecutionContextLifetime.h"
#include "IntegerFeatureRef.h"
#include "MouseCursor.h"
#include "NamedPaperItem.h"
#include "NamedPaperItemList.h"
#include "NamedPaperMediaValues.h"
#include "NamedPaperServices.h"
#include "OperatingSystem.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "RangeCapability.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "TransactionRef.h"
#include "UiCursors.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace NPM = NamedPaperMediaValues;

namespace {

// One stock file into the current settings, completed by the import handler
// inside the import event, without the store's own notifications.
void ImportNamedPaperStockFile(DataModelFeatureServices& roFeatureServices, DvcfTranslator& roTranslator,
                               const CXString& krcsPath, ExecutionContextIdType eContext, DM::EventEnum eImported) {
  const OdqUniquePtr<DisableSettingsNotifications> kapoQuiet =
      roFeatureServices.GetDisableSettingsNotificationsAutoPtr(DM::SETTINGS_CURRENT);
  const ExecutionContextLifetime koContext(std::make_unique<BasicExecutionContext>(
      eContext, CXString(__FILE__), CXString(u"NamedPaperServices::ImportStockFile"), static_cast<DWORD>(__LINE__),
      false, CXString::FormatString(u"File: %s", krcsPath.GetLpcwstr())));
  roTranslator.ImportFile(krcsPath, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                          AttributeTranslator::E_ACTION_REPLACE);
  roFeatureServices.ProcessEvent(EventNotification(EventId(eImported)));
  roFeatureServices.NotifyObservers();
}

// Reading stock files is all or nothing: a file that cannot be read leaves
// the current settings as they were before the first file was read, closes
// the transaction without keeping it and lets the translator's exception go on.
class NamedPaperImportScope {
 public:
  explicit NamedPaperImportScope(DataModelFeatureServices& roFeatureServices, Settings& roCurrent)
      : m_apoTransaction(roFeatureServices.GetOpenTransactionRef()), m_roCurrent(roCurrent), m_oBefore(roCurrent) {}
  ~NamedPaperImportScope() {
    if (m_apoTransaction->IsClosed()) return;
    try {
      m_roCurrent = m_oBefore;
      m_apoTransaction->Close(false);
    } catch (...) {
    }
  }
  NamedPaperImportScope(const NamedPaperImportScope&) = delete;
  NamedPaperImportScope& operator=(const NamedPaperImportScope&) = delete;
  void Commit() { m_apoTransaction->Close(true); }

 private:
  OdqUniquePtr<TransactionRef> m_apoTransaction;
  Settings& m_roCurrent;
  const Settings m_oBefore;
};

SettingIdentifier NamedPaperMediaColMember(const SettingIdentifier& kroContext, DM::tagFeatureEnum eFeature) {
  return SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, eFeature);
}

SettingIdentifier NamedPaperEffectiveMember(const SettingIdentifier& kroContext, DM::tagFeatureEnum eFeature) {
  return SettingIdentifier(kroContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, eFeature);
}

void ClearNamedPapersUsedInJob(NamedPaperItemList* poList) {
  if (poList == nullptr) return;
  poList->ResetIndex();
  while (NamedPaperItem* po = poList->GetNextItemPtr()) po->SetIsUsedInJob(false);
}

// Whether the paper at the item's path is the one the job's collection at
// the context uses (same name assumed).
bool NamedPaperMatchesContext(DataModelFeatureServices& roFeatureServices, const Settings& kroSettings,
                              const SettingIdentifier& kroContext, const SettingIdentifier& kroItem) {
  auto Option = [&](const SettingIdentifier& kro) { return roFeatureServices.GetOptionFeature(kro).GetValue(); };
  auto SameInMediaCol = [&](DM::tagFeatureEnum eFeature) {
    return Option(NamedPaperMediaColMember(kroContext, eFeature)) == Option(NamedPaperMediaColMember(kroItem, eFeature));
  };

  // A paper without a size fits every size of the job itself, but no
  // special page that asks for one.
  const ValueId koContextSize =
      Option(NamedPaperEffectiveMember(kroContext, DM::FEAT_MEDIA_SIZE_OPTION));
  const ValueId koItemSize = Option(NamedPaperEffectiveMember(kroItem, DM::FEAT_MEDIA_SIZE_OPTION));
  const bool kfJobLevel = kroContext.IsFeatJob() || kroContext.GetLeafFeatureEnum() == DM::FEAT_JOB;
  if (koItemSize.GetValueEnum() == DM::VAL_UNSPECIFIED && koContextSize.GetValueEnum() != DM::VAL_UNSPECIFIED &&
      !kfJobLevel)
    return false;

  const ValueId koEffectiveType = Option(NamedPaperEffectiveMember(kroContext, DM::FEAT_MEDIA_TYPE));
  if (koEffectiveType != Option(NamedPaperEffectiveMember(kroItem, DM::FEAT_MEDIA_TYPE))) return false;
  if (!SameInMediaCol(DM::FEAT_MEDIA_TYPE)) return false;
  // Tabs and ordered stocks are told apart by their order count.
  const DM::tagValueEnum keEffectiveType = koEffectiveType.GetValueEnum();
  if (keEffectiveType == DM::VAL_MEDIA_TYPE_PRE_CUT_TABS || keEffectiveType == DM::VAL_MEDIA_TYPE_ORDERED_STOCK ||
      keEffectiveType == DM::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED ||
      keEffectiveType == DM::VAL_MEDIA_TYPE_ORDERED_TEXTURED) {
    int iContextCount = 0, iItemCount = 0;
    const bool kfContextCount = NPM::ReadStoredInteger(
        kroSettings, NamedPaperMediaColMember(kroContext, DM::FEAT_MEDIA_ORDER_COUNT), iContextCount);
    const bool kfItemCount = NPM::ReadStoredInteger(
        kroSettings, NamedPaperMediaColMember(kroItem, DM::FEAT_MEDIA_ORDER_COUNT), iItemCount);
    if (kfContextCount != kfItemCount || iContextCount != iItemCount) return false;
  }
  if (!SameInMediaCol(DM::FEAT_MEDIA_COLOR) || !SameInMediaCol(DM::FEAT_MEDIA_HOLE_COUNT) ||
      !SameInMediaCol(DM::FEAT_MEDIA_SIDES_COATED))
    return false;
  const DM::tagValueEnum keSidesCoated =
      Option(NamedPaperMediaColMember(kroContext, DM::FEAT_MEDIA_SIDES_COATED)).GetValueEnum();
  if ((keSidesCoated == DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED || keSidesCoated == DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED) &&
      !SameInMediaCol(DM::FEAT_MEDIA_COATING))
    return false;
  for (DM::tagFeatureEnum eFeature : {DM::FEAT_MEDIA_TOOTH, DM::FEAT_MEDIA_GRAIN})
    if (roFeatureServices.IsFeatureSupported(NamedPaperMediaColMember(kroContext, eFeature), true) &&
        !SameInMediaCol(eFeature))
      return false;
  return true;
}

}  // namespace

void NamedPaperServices::ValidateNamedPapersImported() {
  if (!m_fMediaSupported || m_fPaperLoaded) return;
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  NamedPaperImportScope oImport(roFeatureServices, GetSettings());
  InitializeNamedPaperDvcfPaths();
  OperatingSystem oOperatingSystem;

  if (m_csUserStocksPath.IsEmpty())
    X_ASSERT(false,
             u"The user stocks dvcf cannot be loaded due to a failure to obtain its path. Please report this to Dorrin.");
  else if (oOperatingSystem.FileExists(m_csUserStocksPath))  // none yet: the user has made no papers
    ImportNamedPaperStockFile(roFeatureServices, *m_apoUserStocksTranslator, m_csUserStocksPath,
                              ECIE_IMPORT_USER_STOCKS_FROM_FILE, DM::EVENT_USER_PAPER_IMPORT);

  bool fDeviceNeedsToBeQueried = m_fDeviceNeedsToBeQueried;
  if (!m_csPrinterStocksPath.IsEmpty()) {
    if (oOperatingSystem.FileExists(m_csPrinterStocksPath))
      ImportNamedPaperStockFile(roFeatureServices, *m_apoPrinterStocksTranslator, m_csPrinterStocksPath,
                                ECIE_IMPORT_PRINTER_STOCKS_FROM_FILE, DM::EVENT_PRINTER_PAPER_IMPORT);
    else
      fDeviceNeedsToBeQueried = true;
  }

  oImport.Commit();
  m_fDeviceNeedsToBeQueried = fDeviceNeedsToBeQueried;
  m_fPaperLoaded = true;
  m_fPaperListStale = true;
}

void NamedPaperServices::RefreshPrinterPapers(DM::EventEnum eEvent) {
  const MouseCursor koWait(IDC_WAIT, nullptr);
  if (!m_csPrinterStocksPath.IsEmpty()) {
    DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
    NamedPaperImportScope oImport(roFeatureServices, GetSettings());
    // The device interface writes the device's papers into the file.
    roFeatureServices.ProcessEvent(EventNotification(EventId(eEvent), &m_csPrinterStocksPath));
    if (OperatingSystem().FileExists(m_csPrinterStocksPath))
      ImportNamedPaperStockFile(roFeatureServices, *m_apoPrinterStocksTranslator, m_csPrinterStocksPath,
                                ECIE_IMPORT_PRINTER_STOCKS_FROM_FILE, DM::EVENT_PRINTER_PAPER_IMPORT);
    roFeatureServices.NotifyObservers();
    oImport.Commit();
    m_fPaperListStale = true;
  }
  m_fDeviceNeedsToBeQueried = false;
}

void NamedPaperServices::ValidateUserPapersAgainstCurrentDevice() {
  if (!m_apoUserPaperList || m_apoUserPaperList->IsEmpty()) return;
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();

  // What the device offers, from the job's own media collection.
  const OdqUniquePtr<RangeCapability> kapoOrderCounts =
      roFeatureServices.GetIntegerFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT))
          .GetRangeCapabilities();
  auto Offered = [&](DM::tagFeatureEnum eFeature) {
    const SettingIdentifier koSetting(DM::FEAT_MEDIA_COL, eFeature);
    return roFeatureServices.IsFeatureSupported(koSetting, true)
               ? roFeatureServices.GetOptionFeature(koSetting).GetOptionCapabilities()
               : OdqUniquePtr<const OptionCapability>();
  };
  const OdqUniquePtr<const OptionCapability> kapoTypes = Offered(DM::FEAT_MEDIA_TYPE);
  const OdqUniquePtr<const OptionCapability> kapoColors = Offered(DM::FEAT_MEDIA_COLOR);
  const OdqUniquePtr<const OptionCapability> kapoHoleCounts = Offered(DM::FEAT_MEDIA_HOLE_COUNT);
  const OdqUniquePtr<const OptionCapability> kapoSidesCoated = Offered(DM::FEAT_MEDIA_SIDES_COATED);
  const OdqUniquePtr<const OptionCapability> kapoCoatings = Offered(DM::FEAT_MEDIA_FRONT_COATING);
  const OdqUniquePtr<const OptionCapability> kapoTooth = Offered(DM::FEAT_MEDIA_TOOTH);
  const OdqUniquePtr<const OptionCapability> kapoGrain = Offered(DM::FEAT_MEDIA_GRAIN);

  m_apoUserPaperList->ResetIndex();
  while (NamedPaperItem* poItem = m_apoUserPaperList->GetNextItemPtr()) {
    const SettingIdentifier& kroItem = poItem->GetFeatureIdWithContext();
    auto Check = [&](const SettingIdentifier& kroSetting, const OdqUniquePtr<const OptionCapability>& krapo) {
      ValidateUserPaperOptionFeature(roFeatureServices, *poItem, kroSetting, krapo.get());
    };
    Check(NamedPaperEffectiveMember(kroItem, DM::FEAT_MEDIA_TYPE), kapoTypes);
    Check(NamedPaperMediaColMember(kroItem, DM::FEAT_MEDIA_COLOR), kapoColors);
    Check(NamedPaperMediaColMember(kroItem, DM::FEAT_MEDIA_HOLE_COUNT), kapoHoleCounts);
    Check(NamedPaperMediaColMember(kroItem, DM::FEAT_MEDIA_SIDES_COATED), kapoSidesCoated);
    // A back coating means nothing without a front one.
    if (roFeatureServices.GetOptionFeature(NamedPaperMediaColMember(kroItem, DM::FEAT_MEDIA_FRONT_COATING))
            .GetValue()
            .GetValueEnum() != DM::VAL_UNSPECIFIED) {
      Check(NamedPaperMediaColMember(kroItem, DM::FEAT_MEDIA_FRONT_COATING), kapoCoatings);
      Check(NamedPaperMediaColMember(kroItem, DM::FEAT_MEDIA_BACK_COATING), kapoCoatings);
    }
    Check(NamedPaperMediaColMember(kroItem, DM::FEAT_MEDIA_TOOTH), kapoTooth);
    Check(NamedPaperMediaColMember(kroItem, DM::FEAT_MEDIA_GRAIN), kapoGrain);

    int iOrderCount = 0;
    if (NPM::ReadStoredInteger(GetSettings(), NamedPaperMediaColMember(kroItem, DM::FEAT_MEDIA_ORDER_COUNT),
                               iOrderCount)) {
      bool fInRange = false;
      for (unsigned int ui = 0; kapoOrderCounts && ui < kapoOrderCounts->GetNumberOfValues() && !fInRange; ++ui) {
        const RangeOfInteger& kroRange = kapoOrderCounts->GetRangeValueByIndex(ui);
        fInRange = kroRange.GetLowerBound() <= iOrderCount && iOrderCount <= kroRange.GetUpperBound();
      }
      if (!fInRange) poItem->IdentifyFeatureAsHavingAnUnsupportedValue(FeatureId(DM::FEAT_MEDIA_ORDER_COUNT));
    }
  }
}

void NamedPaperServices::ValidateUserPaperOptionFeature(FeatureServices&, NamedPaperItem& roItem,
                                                        const SettingIdentifier& kroFeatureIdWithContext,
                                                        const OptionCapability* kpoCapability) {
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  const ValueId koValue = roFeatureServices.GetOptionFeature(kroFeatureIdWithContext).GetValue();
  if (koValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return;
  if (kpoCapability == nullptr) {
    roItem.IdentifyFeatureAsUnsupported(kroFeatureIdWithContext.GetFeatureIdByRef());
    return;
  }
  bool fAcceptable = false;
  if (koValue.GetValueEnum() <= DM::VAL_LAST_BUILT_IN_ENUM_VALUE) {
    for (int i = 0; i < kpoCapability->GetNumberOfValues() && !fAcceptable; ++i)
      fAcceptable = kpoCapability->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId() == koValue;
  } else {
    fAcceptable = kpoCapability->SupportsUserDefinedValues();
  }
  if (!fAcceptable) roItem.IdentifyFeatureAsHavingAnUnsupportedValue(kroFeatureIdWithContext.GetFeatureIdByRef());
}

void NamedPaperServices::UpdateFlagForNamedPapersCurrentlyUsedInJob() {
  NamedPaperItemList* const kpoUserList = m_apoUserPaperList.get();
  NamedPaperItemList* const kpoPrinterList = m_apoPrinterPaperList.get();
  if ((kpoUserList == nullptr || kpoUserList->IsEmpty()) && (kpoPrinterList == nullptr || kpoPrinterList->IsEmpty()))
    return;
  ClearNamedPapersUsedInJob(kpoUserList);
  ClearNamedPapersUsedInJob(kpoPrinterList);

  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  std::vector<SettingIdentifier> voContexts;
  roFeatureServices.GetAllContextsForFeature(FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), voContexts);
  for (const SettingIdentifier& koContext : voContexts) {
    const ValueId koPaperName =
        roFeatureServices
            .GetOptionFeature(SettingIdentifier(koContext, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME))
            .GetValue();
    if (koPaperName.GetValueEnum() == DM::VAL_UNSPECIFIED) continue;
    const DM::tagValueEnum keOrigin =
        roFeatureServices
            .GetOptionFeature(SettingIdentifier(koContext, DM::FEAT_NAMED_PAPER_LIST_ORIGIN))
            .GetValue()
            .GetValueEnum();
    NamedPaperItemList* const kpoList = keOrigin == DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER ? kpoPrinterList
                                        : keOrigin == DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER  ? kpoUserList
                                                                                : nullptr;
    if (kpoList == nullptr || kpoList->IsEmpty()) continue;
    kpoList->ResetIndex();
    while (NamedPaperItem* poItem = kpoList->GetNextItemPtr())
      if (poItem->GetName() == koPaperName &&
          NamedPaperMatchesContext(roFeatureServices, GetSettings(), koContext, poItem->GetFeatureIdWithContext()))
        poItem->SetIsUsedInJob(true);
  }
}
