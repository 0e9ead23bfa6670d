#include "NamedPaperServices.h"

#include <utility>

#include "BasicExecutionContext.h"
#include "BooleanValue.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "DvcfTranslator.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeId.h"
#include "ListOfFeaturesRef.h"
#include "NamedPaperItem.h"
#include "NamedPaperItemList.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "SelectedNamedPaperItems.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "TransactionRef.h"
#include "User.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// The observations the services keep for their whole life, in registration
// order: settings first, then the property sheet's events.
struct NamedPaperSettingObservation {
  DM::SettingsEnum eInstance;
  DM::tagFeatureEnum eFeature;  // FEAT_ANY: the root
  DM::FeatureChangeEnum eChange;
};
constexpr NamedPaperSettingObservation kaNamedPaperSettingObservations[] = {
    {DM::SETTINGS_CAPABILITIES, DM::FEAT_ANY, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED},
    {DM::SETTINGS_CURRENT, DM::FEAT_MEDIA, DM::FEAT_CHANGE_VALUE_CHANGED},
    {DM::SETTINGS_CURRENT, DM::FEAT_ACTIVE_NAMED_PAPER_LIST, DM::FEAT_CHANGE_VALUE_CHANGED},
};

struct NamedPaperEventObservation {
  DM::EventEnum eEvent;
  DM::ObserverPriorityEnum ePriority;
};
constexpr NamedPaperEventObservation kaNamedPaperEventObservations[] = {
    {DM::EVENT_DRIVER_UI_MAIN_OK, DM::OBSERVER_PRIORITY_EVENT_DEFAULT},
    {DM::EVENT_DRIVER_UI_MAIN_CANCEL, DM::OBSERVER_PRIORITY_EVENT_DEFAULT},
    {DM::EVENT_DRIVER_UI_MAIN_APPLY, DM::OBSERVER_PRIORITY_EVENT_DEFAULT},
    {DM::EVENT_DRIVER_UI_NAMED_PAPER_REFRESH, DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED},
};

SettingIdentifier NamedPaperObservedSetting(DM::tagFeatureEnum eFeature) {
  return eFeature == DM::FEAT_ANY ? SettingIdentifier() : SettingIdentifier(eFeature);
}

// Every paper's name, wherever it stands.
SettingIdentifier AnyPaperNameSetting() {
  return SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME);
}

}  // namespace

NamedPaperServices::NamedPaperServices(const FeatureRefComponents& kroFeatureRefComponents,
                                       std::unique_ptr<DvcfTranslator> apoPrinterStocksTranslator,
                                       std::unique_ptr<DvcfTranslator> apoUserStocksTranslator)
    : m_oFeatureRefComponents(kroFeatureRefComponents),
      m_apoPrinterStocksTranslator(std::move(apoPrinterStocksTranslator)),
      m_apoUserStocksTranslator(std::move(apoUserStocksTranslator)) {
  ValueId oActiveList;
  m_fUserPaperListActive =
      GetSettings().GetOptionValue(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST), oActiveList) ==
          Settings::SSET_SPECIFIED &&
      oActiveList == ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER);

  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  for (const NamedPaperSettingObservation& kro : kaNamedPaperSettingObservations)
    roFeatureServices.RegisterObserver(*this, SettingsInstanceId(kro.eInstance), NamedPaperObservedSetting(kro.eFeature),
                                       FeatureChangeId(kro.eChange), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (const NamedPaperEventObservation& kro : kaNamedPaperEventObservations)
    roFeatureServices.RegisterObserver(*this, EventId(kro.eEvent), kro.ePriority);

  UpdateNamedPaperCapabilities();
}

// No notification may reach a destroyed service: the observations go first.
// Then the lists (user, printer) and the translators (user, printer).
NamedPaperServices::~NamedPaperServices() {
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  for (const NamedPaperSettingObservation& kro : kaNamedPaperSettingObservations)
    roFeatureServices.UnregisterObserver(*this, SettingsInstanceId(kro.eInstance),
                                         NamedPaperObservedSetting(kro.eFeature), FeatureChangeId(kro.eChange),
                                         DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (const NamedPaperEventObservation& kro : kaNamedPaperEventObservations)
    roFeatureServices.UnregisterObserver(*this, EventId(kro.eEvent), kro.ePriority);
  UnregisterForChangeNotifications();

  m_poActivePaperList = nullptr;
  m_apoUserPaperList.reset();
  m_apoPrinterPaperList.reset();
  m_apoUserStocksTranslator.reset();
  m_apoPrinterStocksTranslator.reset();
}

Settings& NamedPaperServices::GetSettings() const { return m_oFeatureRefComponents.GetSettingsRef(); }

void NamedPaperServices::NotifyNamedPaperChanges() {
  m_oFeatureRefComponents.GetDataModelFeatureServicesRef().NotifyObservers();
}

void NamedPaperServices::RegisterForChangeNotifications() {
  m_oFeatureRefComponents.GetDataModelFeatureServicesRef().RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), AnyPaperNameSetting(),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void NamedPaperServices::UnregisterForChangeNotifications() {
  m_oFeatureRefComponents.GetDataModelFeatureServicesRef().UnregisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), AnyPaperNameSetting(),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}


namespace {

// Runs the action when the scope ends, also when it ends by an exception.
template <class Action>
class NamedPaperScopeExit {
 public:
  explicit NamedPaperScopeExit(Action fnAction) : m_fnAction(std::move(fnAction)) {}
  ~NamedPaperScopeExit() { m_fnAction(); }
  NamedPaperScopeExit(const NamedPaperScopeExit&) = delete;
  NamedPaperScopeExit& operator=(const NamedPaperScopeExit&) = delete;

 private:
  Action m_fnAction;
};

// The printer's address becomes part of a file name: only letters, digits,
// "_" and "-" may stay in it, so that no address can lead out of the folder.
bool IsNamedPaperFileNamePart(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i) {
    const WCHAR wc = krcs[i];
    const bool fAllowed = (wc >= u'a' && wc <= u'z') || (wc >= u'A' && wc <= u'Z') || (wc >= u'0' && wc <= u'9') ||
                          wc == u'_' || wc == u'-';
    if (!fAllowed) return false;
  }
  return true;
}

SettingIdentifier NamedPaperUserListEntry(unsigned int uiIndex) {
  SettingIdentifier o = NamedPaperItem::GetListFeatureIdWithContext(true);
  o.PushListOfValuesItemId(uiIndex);
  return o;
}

}  // namespace

void NamedPaperServices::InitializeNamedPaperDvcfPaths() {
  try {
    User oUser(CXString(u"PrinterDriver"));
    const CXString csFolder = CXString::FormatString(u"%s\\Ordan", oUser.GetUserApplicationDirectory().GetLpcwstr());
    OperatingSystem::CreateDirectoryW(csFolder);

    CXString csAddress;
    GetSettings().GetStringValue(SettingIdentifier(DM::FEAT_DEVICE_BIDI_IP_ADDRESS), csAddress);
    if (csAddress.Find(u'.') < 0 && csAddress.Find(u':') >= 0)
      csAddress.Replace(u':', u'_');
    else
      csAddress.Replace(u'.', u'_');
    if (csAddress.IsEmpty()) {
      m_csPrinterStocksPath.Empty();
    } else if (!IsNamedPaperFileNamePart(csAddress)) {
      X_ASSERT(false, u"The printer address %s cannot be part of a file name: the printer's papers are not kept.",
               csAddress.GetLpcwstr());
      m_csPrinterStocksPath.Empty();
    } else {
      m_csPrinterStocksPath =
          CXString::FormatString(u"%s\\OdqPrinterStocks_%s.qvc", csFolder.GetLpcwstr(), csAddress.GetLpcwstr());
    }
    m_csUserStocksPath = CXString::FormatString(u"%s\\%s.qvc", csFolder.GetLpcwstr(), u"OdqUserStocks");
  } catch (const OrdanException& kroException) {
    m_csPrinterStocksPath.Empty();
    m_csUserStocksPath.Empty();
    X_ASSERT(false, u"InitializeNamedPaperDvcfPaths failed because of: %s",
             kroException.GetExceptionMesage().GetLpcwstr());
  }
}

const NamedPaperItemList& NamedPaperServices::GetNamedPaperItemList() const {
  NamedPaperServices& roThis = const_cast<NamedPaperServices&>(*this);
  roThis.ValidateNamedPapersImported();
  return roThis.GetOrCreateNamedPaperItemList();
}

NamedPaperItemList& NamedPaperServices::GetOrCreateNamedPaperItemList() {
  if (m_poActivePaperList == nullptr) {
    OdqUniquePtr<NamedPaperItemList>& rapoList = m_fUserPaperListActive ? m_apoUserPaperList : m_apoPrinterPaperList;
    rapoList.reset(new NamedPaperItemList(m_oFeatureRefComponents.GetDataModelFeatureServicesRef(), GetSettings(),
                                          m_fUserPaperListActive));
    m_poActivePaperList = rapoList.get();
    m_fPaperListStale = true;
  }
  if (m_fPaperListStale) {
    m_poActivePaperList->ReinitializeFromSettings();
    UpdateFlagForNamedPapersCurrentlyUsedInJob();
    if (m_poActivePaperList == m_apoUserPaperList.get()) ValidateUserPapersAgainstCurrentDevice();
    m_fPaperListStale = false;
  }
  return *m_poActivePaperList;
}

const NamedPaperItemList& NamedPaperServices::GetOrCreateNamedPaperItemList() const {
  return const_cast<NamedPaperServices&>(*this).GetOrCreateNamedPaperItemList();
}

void NamedPaperServices::RebuildUserPaperListObject() {
  m_poActivePaperList = nullptr;
  m_fUserPaperListActive = true;
  ValidateNamedPapersImported();
  OdqUniquePtr<NamedPaperItemList> apoUserList(new NamedPaperItemList(GetOrCreateNamedPaperItemList()));
  m_apoUserPaperList = std::move(apoUserList);
  m_fUserPaperListActive = false;
  m_poActivePaperList = m_apoPrinterPaperList.get();
  // The reading above was the user list's: the printer list is read again
  // before it is handed out, whatever happened to the store meanwhile.
  m_fPaperListStale = true;
}

NamedPaperItem* NamedPaperServices::FindUserDefinedPaper(const ValueId& kroName) {
  ValidateNamedPapersImported();
  if (!m_apoUserPaperList) {
    // The rebuilding stages the user list from the printer list's side; the
    // list the active-list setting shows stays the one handed out.
    const bool kfUserListShown = m_fUserPaperListActive;
    RebuildUserPaperListObject();
    if (kfUserListShown) {
      m_fUserPaperListActive = true;
      m_poActivePaperList = m_apoUserPaperList.get();
    }
  }
  m_apoUserPaperList->ResetIndex();
  while (NamedPaperItem* poItem = m_apoUserPaperList->GetNextItemPtr())
    if (poItem->GetName() == kroName) return poItem;
  return nullptr;
}

NamedPaperItem* NamedPaperServices::FindUserDefinedPaperAt(const SettingIdentifier& kroFeatureIdWithContext) {
  if (!m_apoUserPaperList) return nullptr;
  m_apoUserPaperList->ResetIndex();
  while (NamedPaperItem* poItem = m_apoUserPaperList->GetNextItemPtr())
    if (poItem->GetFeatureIdWithContext() == kroFeatureIdWithContext) return poItem;
  return nullptr;
}

void NamedPaperServices::SetPaperLoadedValue(bool fPaperLoaded) {
  m_fPaperLoaded = fPaperLoaded;
  m_poActivePaperList = nullptr;
}

ListOfFeaturesRef NamedPaperServices::GetNamedPaperFeatureRef(const NamedPaperItem& kroItem) {
  return ListOfFeaturesRef(m_oFeatureRefComponents, kroItem.GetFeatureIdWithContext());
}

void NamedPaperServices::UseInJob(const NamedPaperItem& kroItem, const SettingIdentifier& kroDestination) {
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  const OdqUniquePtr<TransactionRef> kapoTransaction = roFeatureServices.GetOpenTransactionRef();
  try {
    CopyNamedPaperSettings(kroItem.GetFeatureIdWithContext(), kroDestination);
    roFeatureServices.ProcessEvent(EventNotification(EventId(DM::EVENT_USER_CHANGED_DATA_MODEL)));
    NotifyNamedPaperChanges();
  } catch (...) {
    kapoTransaction->Close(false);
    throw;
  }
  kapoTransaction->Close(true);
}

void NamedPaperServices::InitializeNewEditNamedPaper(const NamedPaperItem* kpoItem) {
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  const SettingIdentifier koEditArea(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL);
  {
    roFeatureServices.BeginMassSet();
    NamedPaperScopeExit oEnd([&roFeatureServices] { roFeatureServices.EndMassSet(); });
    if (kpoItem != nullptr) {
      CopyNamedPaperSettings(kpoItem->GetFeatureIdWithContext(), koEditArea);
    } else {
      roFeatureServices.GetListOfFeatures(koEditArea).SetToDefaultValue();
      m_fPaperListStale = true;
    }
  }
  roFeatureServices.GetListOfFeatures(koEditArea).SetIsSpecified(true, false);
}

void NamedPaperServices::SaveNewEditNamedPaper(const NamedPaperItem* kpoItem) {
  const SettingIdentifier koEditArea(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL);
  if (kpoItem != nullptr) {
    CopyNamedPaperSettings(koEditArea, kpoItem->GetFeatureIdWithContext());
  } else {
    if (!m_apoUserPaperList) {
      X_ASSERT(false, u"SaveNewEditNamedPaper was called, but the User Papers list hasn't yet been created");
      return;
    }
    const SettingIdentifier koNewEntry = NamedPaperUserListEntry(m_apoUserPaperList->GetSize());
    CopyNamedPaperSettings(koEditArea, koNewEntry);
    const NamedPaperItem koNewItem(GetSettings(), koNewEntry);
    m_apoUserPaperList->InsertItemInSortedOrder(OdqUniquePtr<NamedPaperItem>(new NamedPaperItem(koNewItem)));
  }
  m_oFeatureRefComponents.GetDataModelFeatureServicesRef().GetListOfFeatures(koEditArea).SetIsSpecified(false, false);
  m_fPaperListStale = true;
  NotifyNamedPaperChanges();
  m_fUserPapersChanged = true;
}

void NamedPaperServices::CopyPrinterPapersToUserList(const SelectedNamedPaperItems& kroSelectedItems) {
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  {
    const OdqUniquePtr<TransactionRef> kapoTransaction = roFeatureServices.GetOpenTransactionRef();
    roFeatureServices.BeginMassSet();
    try {
      unsigned int uiNext = GetSettings().GetNumberOfChildren(NamedPaperItem::GetListFeatureIdWithContext(true));
      kroSelectedItems.ResetIndex();
      while (kroSelectedItems.HasMoreSelectedItems())
        CopyNamedPaperSettings(kroSelectedItems.GetNextSelectedItem().GetFeatureIdWithContext(),
                               NamedPaperUserListEntry(uiNext++));
    } catch (...) {
      kapoTransaction->Close(false);
      roFeatureServices.EndMassSet();
      throw;
    }
    m_fUserPapersChanged = true;
    roFeatureServices.EndMassSet();
    kapoTransaction->Close(true);
  }
  RebuildUserPaperListObject();
}

void NamedPaperServices::ReinitializeFromSettings() {
  ValidateNamedPapersImported();
  {
    UnregisterForChangeNotifications();
    NamedPaperScopeExit oResume([this] { RegisterForChangeNotifications(); });
    if (m_poActivePaperList != nullptr) {
      m_poActivePaperList->ReinitializeFromSettings();
      UpdateFlagForNamedPapersCurrentlyUsedInJob();
      if (m_poActivePaperList == m_apoUserPaperList.get()) ValidateUserPapersAgainstCurrentDevice();
    }
  }
  NotifyNamedPaperChanges();
}

OdqUniquePtr<NamedPaperItem> NamedPaperServices::CreateTemporaryNamedPaperItem(
    const SelectedNamedPaperItems& kroSelectedItems) {
  OdqUniquePtr<NamedPaperItem> apoItem;
  {
    UnregisterForChangeNotifications();
    NamedPaperScopeExit oResume([this] { RegisterForChangeNotifications(); });
    const ValueId koUnnamed(DM::VAL_UNSPECIFIED);
    // Either factory writes the (unspecified) name into the new entry.
    apoItem = kroSelectedItems.AreAnySelected()
                  ? NamedPaperItem::CreateCopyButWithDifferentName(kroSelectedItems.GetFirstSelectedItem(), koUnnamed)
                  : NamedPaperItem::CreateNewItem(GetSettings(), koUnnamed);
    GetSettings().SetValue(
        SettingIdentifier(apoItem->GetFeatureIdWithContext(), DM::FEAT_USE_MEDIA_BY_NAME),
        OdqUniquePtr<AttributeValue>(new BooleanValue(false)));
  }
  m_fPaperListStale = true;
  NotifyNamedPaperChanges();
  return apoItem;
}

void NamedPaperServices::DeleteItem(const NamedPaperItem* kpoItem) {
  SelectedNamedPaperItems oSelection;
  if (kpoItem != nullptr) oSelection.AddSelectedItem(const_cast<NamedPaperItem*>(kpoItem));
  DeleteItems(oSelection);
}

void NamedPaperServices::DeleteItems(const SelectedNamedPaperItems& kroSelectedItems) {
  if (!m_apoUserPaperList) {
    X_ASSERT(false, u"DeleteItems was called, but the User Papers list hasn't yet been created");
    return;
  }
  bool fDeleted = false;
  {
    UnregisterForChangeNotifications();
    NamedPaperScopeExit oResume([this, &fDeleted] {
      RegisterForChangeNotifications();
      if (fDeleted) {
        m_fPaperListStale = true;
        m_fUserPapersChanged = true;
      }
    });
    // Each deletion moves the items behind it down, these included.
    kroSelectedItems.ResetIndex();
    while (kroSelectedItems.HasMoreSelectedItems()) {
      const NamedPaperItem* kpoItem = &kroSelectedItems.GetNextSelectedItem();
      if (!m_apoUserPaperList->ContainsItem(kpoItem)) continue;
      m_apoUserPaperList->DeleteItem(kpoItem);
      fDeleted = true;
    }
  }
  if (fDeleted) NotifyNamedPaperChanges();
}

void NamedPaperServices::DeleteAllItems() {
  NamedPaperItemList& roList = GetOrCreateNamedPaperItemList();
  {
    UnregisterForChangeNotifications();
    NamedPaperScopeExit oResume([this] { RegisterForChangeNotifications(); });
    roList.DeleteAllItems();
  }
  m_fPaperListStale = true;
  m_fUserPapersChanged = true;
  NotifyNamedPaperChanges();
}

void NamedPaperServices::AddNamedPaper(OdqUniquePtr<NamedPaperItem> apoItem) {
  if (!m_apoUserPaperList) {
    X_ASSERT(false, u"AddNamedPaper was called, but the User Papers list hasn't yet been created");
    return;
  }
  {
    UnregisterForChangeNotifications();
    NamedPaperScopeExit oResume([this] { RegisterForChangeNotifications(); });
    m_apoUserPaperList->AddNamedPaper(*apoItem);
  }
  m_fUserPapersChanged = true;
  m_fPaperListStale = true;
  NotifyNamedPaperChanges();
}

void NamedPaperServices::EditAndCreateNamedPaper(const SelectedNamedPaperItems& kroSelectedItems,
                                                 const ValueId& kroName, OdqUniquePtr<NamedPaperItem> apoItem) {
  if (!m_apoUserPaperList) {
    X_ASSERT(false,
             u"NamedPaperServices::EditAndCreateNamedPaper was called, but the User Papers list hasn't yet been "
             u"created");
    return;
  }
  {
    UnregisterForChangeNotifications();
    NamedPaperScopeExit oResume([this] { RegisterForChangeNotifications(); });
    m_apoUserPaperList->EditAndCreateNamedPaper(kroSelectedItems, kroName, std::move(apoItem));
  }
  m_fUserPapersChanged = true;
  m_fPaperListStale = true;
  NotifyNamedPaperChanges();
}

void NamedPaperServices::ExportUserPaperChanges() {
  if (!m_fUserPapersChanged || m_csUserStocksPath.IsEmpty()) return;
  try {
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_EXPORT_USER_STOCKS_TO_FILE, CXString(__FILE__), CXString(u"NamedPaperServices::ExportUserPaperChanges"),
        static_cast<DWORD>(__LINE__), false, CXString::FormatString(u"File: %s", m_csUserStocksPath.GetLpcwstr())));
    m_apoUserStocksTranslator->ExportFile(m_csUserStocksPath, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    m_fUserPapersChanged = false;
  } catch (...) {
    X_ASSERT(false,
             u"NamedPaperServices::ExportUserPaperChanges() encountered an exception, likely due to registry access "
             u"issues.  This will be caught, but the functionality may fail");
  }
}
