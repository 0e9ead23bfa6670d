#include "SpecialPagesServices.h"

#include <algorithm>

#include "BooleanValue.h"
#include "CapabilitiesManager.h"
#include "CoverItem.h"
#include "CoverSummaryItem.h"
#include "Covers.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "ExceptionList.h"
#include "ExceptionSummaryItem.h"
#include "FeatureId.h"
#include "InsertList.h"
#include "InsertSummaryItem.h"
#include "IntegerValue.h"
#include "ListOfFeaturesRef.h"
#include "OrdanAssert.h"
#include "PageRange.h"
#include "SelectedSpecialPageItems.h"
#include "Settings.h"
#include "SpecialPagesSummaryItemList.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagValueEnum kaeBookletFinishings[] = {DM::VAL_FIN_BOOKLET_FOLD, DM::VAL_FIN_BOOKLET_FOLD_STAPLE, DM::VAL_FIN_ZFOLD_HALFSHEET_LB,
                                                     DM::VAL_FIN_ZFOLD_HALFSHEET_RB};

// The option's value when it is read in the specified state.
bool ReadSpecifiedOption(const Settings& kroSettings, const SettingIdentifier& kroSetting,
                         DM::tagValueEnum& reValue) {
  ValueId oValue;
  if (kroSettings.GetOptionValue(kroSetting, oValue) != Settings::SSET_SPECIFIED) return false;
  reValue = oValue.GetValueEnum();
  return true;
}

// Sets a collection's specified flag without a value.
void SetCollectionSpecified(Settings& roSettings, const SettingIdentifier& kroCollection, bool fSpecified) {
  roSettings.SetValueHelper(kroCollection, OdqUniquePtr<AttributeValue>(), &fSpecified, false, false,
                            nullptr);
}

}  // namespace

SpecialPagesServices::SpecialPagesServices(const FeatureRefComponents& kroComponents)
    : m_oFeatureRefComponents(kroComponents), m_pSettings(&kroComponents.GetSettingsRef()) {
  GetOrCreateExceptions();
  GetOrCreateInserts();
  GetOrCreateCovers();
}

SpecialPagesServices::SpecialPagesServices(const FeatureRefComponents& kroComponents, Settings& roSettings)
    : m_oFeatureRefComponents(kroComponents), m_pSettings(&roSettings) {}

// The lists leave the observer manager with the services, so that services
// made for one import or export leave nothing behind there.
SpecialPagesServices::~SpecialPagesServices() {
  if (m_apoCovers && m_apoCovers->IsRegisteredForChanges()) m_apoCovers->UnregisterForChangeNotifications();
  m_apoCovers.reset();
  if (m_apoInsertList && m_apoInsertList->IsRegisteredForChanges())
    m_apoInsertList->UnregisterForChangeNotifications();
  m_apoInsertList.reset();
  if (m_apoExceptionList && m_apoExceptionList->IsRegisteredForChanges())
    m_apoExceptionList->UnregisterForChangeNotifications();
  m_apoExceptionList.reset();
  m_apoOwnedSettings.reset();
}

ExceptionList& SpecialPagesServices::GetOrCreateExceptions() const {
  if (!m_apoExceptionList) {
    m_apoExceptionList =
        std::make_unique<ExceptionList>(m_oFeatureRefComponents.GetFeatureServicesRef(), *m_pSettings);
    m_apoExceptionList->ReinitializeFromSettings();
  }
  return *m_apoExceptionList;
}

InsertList& SpecialPagesServices::GetOrCreateInserts() const {
  if (!m_apoInsertList) {
    m_apoInsertList =
        std::make_unique<InsertList>(m_oFeatureRefComponents.GetFeatureServicesRef(), *m_pSettings);
    m_apoInsertList->ReinitializeFromSettings();
  }
  return *m_apoInsertList;
}

Covers& SpecialPagesServices::GetOrCreateCovers() const {
  if (!m_apoCovers)
    m_apoCovers =
        std::make_unique<Covers>(m_oFeatureRefComponents.GetDataModelFeatureServicesRef(), *m_pSettings);
  return *m_apoCovers;
}

void SpecialPagesServices::UnregisterForChangeNotifications() {
  if (m_apoExceptionList) m_apoExceptionList->UnregisterForChangeNotifications();
  if (m_apoInsertList) m_apoInsertList->UnregisterForChangeNotifications();
  if (m_apoCovers) m_apoCovers->UnregisterForChangeNotifications();
}

void SpecialPagesServices::RegisterForChangeNotifications() {
  if (m_apoExceptionList) m_apoExceptionList->RegisterForChangeNotifications();
  if (m_apoInsertList) m_apoInsertList->RegisterForChangeNotifications();
  if (m_apoCovers) m_apoCovers->RegisterForChangeNotifications();
}

void SpecialPagesServices::NotifySpecialPagesChanges() {
  m_oFeatureRefComponents.GetDataModelFeatureServicesRef().NotifyObservers();
}

void SpecialPagesServices::RunPaused(const std::function<void()>& krfnChange) {
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  UnregisterForChangeNotifications();
  roFeatureServices.BeginMassSet();
  try {
    krfnChange();
  } catch (...) {
    roFeatureServices.EndMassSet();
    RegisterForChangeNotifications();
    throw;
  }
  roFeatureServices.EndMassSet();
  RegisterForChangeNotifications();
}

ListOfFeaturesRef SpecialPagesServices::GetSpecialPageFeatureRef(const SpecialPageItem& kroItem) {
  return ListOfFeaturesRef(m_oFeatureRefComponents, kroItem.GetFeatureIdWithContext());
}

ListOfFeaturesRef SpecialPagesServices::GetSpecialPageFeatureRef(const SpecialPageSummaryItem& kroItem) {
  return GetSpecialPageFeatureRef(kroItem.GetSpecialPageItem());
}

namespace {

bool IsSelectionOfInserts(const SelectedSpecialPageItems& kroSelection) {
  return kroSelection.AreAnySelected() && kroSelection.AreItemsOfOneType() &&
         kroSelection.GetFirstSelectedItem().GetSamePageOrderEnum() == SpecialPageSummaryItem::ORDER_INSERT;
}

}  // namespace

bool SpecialPagesServices::AreSelectedInsertsPromotable(const SelectedSpecialPageItems& kroSelection) const {
  return IsSelectionOfInserts(kroSelection) &&
         GetOrCreateInserts().AreSelectedInsertsPromotable(kroSelection);
}

bool SpecialPagesServices::AreSelectedInsertsDemotable(const SelectedSpecialPageItems& kroSelection) const {
  return IsSelectionOfInserts(kroSelection) && GetOrCreateInserts().AreSelectedInsertsDemotable(kroSelection);
}

namespace {

// The selected row as a row of its kind whose special page is one of the
// list's items; null (reported) for another row.
template <class Row, class Item>
const Row* SpecialPagesOwnRow(const SpecialPageSummaryItem& kroSelected,
                              const std::vector<OdqSharedPtr<Item>>& krvItems) {
  const Row* kpoRow = dynamic_cast<const Row*>(&kroSelected);
  const bool fOwn = kpoRow != nullptr &&
                    std::any_of(krvItems.begin(), krvItems.end(), [&](const OdqSharedPtr<Item>& kshpo) {
                      return kshpo.get() == &kpoRow->GetSpecialPageItem();
                    });
  X_ASSERT(fOwn, u"The selected row is not one of these special pages; it is skipped.");
  return fOwn ? kpoRow : nullptr;
}

}  // namespace

void SpecialPagesServices::InitializeTempCollection(
    SelectedSpecialPageItems& roSelection, const SettingIdentifier& kroTemp,
    const std::function<const SpecialPageItem*(const SpecialPageSummaryItem&)>& krfnOwnItem,
    const std::function<void(const SpecialPageSummaryItem&)>& krfnCopyFirst) {
  RunPaused([&] {
    if (!roSelection.AreAnySelected()) {
      m_oFeatureRefComponents.GetDataModelFeatureServicesRef()
          .GetListOfFeatures(kroTemp)
          .RestoreToDefaultValue();
    } else {
      bool fFirst = true;
      for (roSelection.ResetIndex(); roSelection.HasMoreSelectedItems();) {
        const SpecialPageSummaryItem& kroRow = roSelection.GetNextSelectedItem();
        const SpecialPageItem* kpoItem = krfnOwnItem(kroRow);
        if (kpoItem == nullptr) continue;
        if (fFirst)
          krfnCopyFirst(kroRow);
        else
          m_pSettings->IntersectSettings(kpoItem->GetFeatureIdWithContext(), kroTemp);
        fFirst = false;
      }
    }
    SetCollectionSpecified(*m_pSettings, kroTemp, true);
  });
  NotifySpecialPagesChanges();
}

void SpecialPagesServices::InitializeTempExceptionCollectionForAddOrEdit(
    SelectedSpecialPageItems& roSelection) {
  const ExceptionList& kroExceptions = GetOrCreateExceptions();
  const SettingIdentifier koTemp(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL);
  InitializeTempCollection(
      roSelection, koTemp,
      [&](const SpecialPageSummaryItem& kroRow) -> const SpecialPageItem* {
        const auto* kpoRow = SpecialPagesOwnRow<ExceptionSummaryItem>(kroRow, kroExceptions.GetItems());
        return kpoRow != nullptr ? &kpoRow->GetExceptionItem() : nullptr;
      },
      [&](const SpecialPageSummaryItem& kroRow) {
        Settings::SettingsStateEnum eState;
        m_pSettings->CopyValue(
            m_pSettings->GetValue(kroRow.GetSpecialPageItem().GetFeatureIdWithContext(), eState), koTemp);
      });
}

void SpecialPagesServices::InitializeTempInsertCollectionForAddOrEdit(SelectedSpecialPageItems& roSelection) {
  const InsertList& kroInserts = GetOrCreateInserts();
  const SettingIdentifier koTemp(DM::FEAT_UI_PAGE_INSERT_TEMP_COL);
  InitializeTempCollection(
      roSelection, koTemp,
      [&](const SpecialPageSummaryItem& kroRow) -> const SpecialPageItem* {
        const auto* kpoRow = SpecialPagesOwnRow<InsertSummaryItem>(kroRow, kroInserts.GetItems());
        return kpoRow != nullptr ? &kpoRow->GetInsertItem() : nullptr;
      },
      [&](const SpecialPageSummaryItem& kroRow) {
        // The page list stays out; the count is the row's own.
        m_pSettings->CopyFilteredListOfAttributes(
            kroRow.GetSpecialPageItem().GetFeatureIdWithContext(), koTemp,
            {OdqSharedPtr<SettingId>(new FeatureId(DM::FEAT_PAGE_INSERTS_PAGES_COL))});
        m_pSettings->SetValue(SettingIdentifier(koTemp).PushFeature(DM::FEAT_INSERT_COUNT),
                              OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int>(
                                  static_cast<const InsertSummaryItem&>(kroRow).GetQuantity()))));
      });
}

namespace {

[[noreturn]] void ThrowTooManyExceptions(uint32_t uiTotal, uint32_t uiMaximum) {
  X_THROW(ExceptionMaximumSpecialPageItemsExceeded,
          u"The number of resulting exceptions (%lu) exceeds the specified maximum value (%lu)! This method "
          u"will do "
          u"nothing.\r\n\r\nIf you're receiving a 'first-chance' message for this exception in the debugger "
          u"then just "
          u"let this go. It should be caught by the UI.\r\n",
          uiTotal, uiMaximum);
}

[[noreturn]] void ThrowTooManyInserts(uint32_t uiExisting, uint32_t uiAdded, uint32_t uiMaximum) {
  X_THROW(
      ExceptionMaximumSpecialPageItemsExceeded,
      u"The number of existing inserts (%lu) plus the number of inserts to be added (%lu) exceeds the "
      u"specified "
      u"maximum value (%lu > %lu)! This method will do nothing.\r\n\r\nIf you're receiving a 'first-chance' "
      u"message for this exception in the debugger then just let this go. It should be caught by the UI.\r\n",
      uiExisting, uiAdded, uiExisting + uiAdded, uiMaximum);
}

}  // namespace

void SpecialPagesServices::AddExceptions(const std::vector<PageRange>& krvRanges, uint32_t uiMaximum) {
  ExceptionList& roExceptions = GetOrCreateExceptions();
  // The list refuses an add without pages (and says so); the temporary
  // collection stays as it is, or the user's next add would copy it
  // unspecified and its pages would not land.
  if (krvRanges.empty()) {
    roExceptions.AddExceptions(krvRanges);
    return;
  }
  RunPaused([&] {
    roExceptions.AddExceptions(krvRanges);
    SetCollectionSpecified(*m_pSettings, SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL), false);
  });
  NotifySpecialPagesChanges();
  if (roExceptions.GetTotalPageRanges() > uiMaximum)
    ThrowTooManyExceptions(roExceptions.GetTotalPageRanges(), uiMaximum);
}

void SpecialPagesServices::EditAndCreateExceptions(SelectedSpecialPageItems& roSelection,
                                                   const std::vector<PageRange>& krvRanges,
                                                   uint32_t uiMaximum) {
  ExceptionList& roExceptions = GetOrCreateExceptions();
  RunPaused([&] {
    roExceptions.EditAndCreateExceptions(roSelection, krvRanges);
    SetCollectionSpecified(*m_pSettings, SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL), false);
  });
  NotifySpecialPagesChanges();
  if (roExceptions.GetTotalPageRanges() > uiMaximum)
    ThrowTooManyExceptions(roExceptions.GetTotalPageRanges(), uiMaximum);
}

void SpecialPagesServices::AddInserts(const std::vector<uint32_t>& krvPages, uint32_t uiMaximum) {
  InsertList& roInserts = GetOrCreateInserts();
  const uint64_t uiExisting = roInserts.GetTotalInserts();
  if (uiExisting + krvPages.size() > uiMaximum)
    ThrowTooManyInserts(static_cast<uint32_t>(uiExisting), static_cast<uint32_t>(krvPages.size()), uiMaximum);
  RunPaused([&] {
    roInserts.AddInserts(krvPages, nullptr, true);
    SetCollectionSpecified(*m_pSettings, SettingIdentifier(DM::FEAT_UI_PAGE_INSERT_TEMP_COL), false);
  });
  NotifySpecialPagesChanges();
}

void SpecialPagesServices::EditAndCreateInserts(SelectedSpecialPageItems& roSelection,
                                                const std::vector<uint32_t>& krvPages, uint32_t uiMaximum) {
  InsertList& roInserts = GetOrCreateInserts();
  const uint64_t uiExisting = roInserts.GetTotalInserts();
  const int64_t iResult = static_cast<int64_t>(uiExisting + krvPages.size()) -
                          static_cast<int64_t>(roSelection.GetNumberSelected());
  if (iResult > static_cast<int64_t>(uiMaximum))
    ThrowTooManyInserts(static_cast<uint32_t>(uiExisting), static_cast<uint32_t>(krvPages.size()), uiMaximum);
  RunPaused([&] {
    roInserts.EditAndCreateInserts(roSelection, krvPages);
    SetCollectionSpecified(*m_pSettings, SettingIdentifier(DM::FEAT_UI_PAGE_INSERT_TEMP_COL), false);
  });
  NotifySpecialPagesChanges();
}

void SpecialPagesServices::PromoteInserts(SelectedSpecialPageItems& roSelection) {
  if (!IsSelectionOfInserts(roSelection)) {
    X_UNREACHABLE();
    return;
  }
  InsertList& roInserts = GetOrCreateInserts();
  RunPaused([&] { roInserts.PromoteInserts(roSelection); });
  NotifySpecialPagesChanges();
}

void SpecialPagesServices::DemoteInserts(SelectedSpecialPageItems& roSelection) {
  if (!IsSelectionOfInserts(roSelection)) {
    X_UNREACHABLE();
    return;
  }
  InsertList& roInserts = GetOrCreateInserts();
  RunPaused([&] { roInserts.DemoteInserts(roSelection); });
  NotifySpecialPagesChanges();
}

void SpecialPagesServices::DeleteCover(const CoverItem& kroCover) {
  Covers& roCovers = GetOrCreateCovers();
  RunPaused([&] { roCovers.DeleteItem(kroCover); });
  NotifySpecialPagesChanges();
}

void SpecialPagesServices::DeleteItems(SelectedSpecialPageItems& roSelection) {
  ExceptionList& roExceptions = GetOrCreateExceptions();
  InsertList& roInserts = GetOrCreateInserts();
  Covers& roCovers = GetOrCreateCovers();
  std::vector<const ExceptionSummaryItem*> vExceptionRows;
  SelectedSpecialPageItems oInsertRows;
  std::vector<const CoverSummaryItem*> vCoverRows;
  for (roSelection.ResetIndex(); roSelection.HasMoreSelectedItems();) {
    const SpecialPageSummaryItem& kroRow = roSelection.GetNextSelectedItem();
    if (const auto* kpoException = dynamic_cast<const ExceptionSummaryItem*>(&kroRow))
      vExceptionRows.push_back(kpoException);
    else if (kroRow.GetSamePageOrderEnum() == SpecialPageSummaryItem::ORDER_INSERT)
      oInsertRows.AddSelectedItem(kroRow);
    else if (const auto* kpoCover = dynamic_cast<const CoverSummaryItem*>(&kroRow))
      vCoverRows.push_back(kpoCover);
  }
  RunPaused([&] {
    roExceptions.DeleteItems(vExceptionRows);
    roInserts.DeleteItems(oInsertRows);
    for (const CoverSummaryItem* kpoRow : vCoverRows) roCovers.DeleteItem(kpoRow->GetCoverItem());
  });
  NotifySpecialPagesChanges();
}

void SpecialPagesServices::DeleteAllItems() {
  ExceptionList& roExceptions = GetOrCreateExceptions();
  InsertList& roInserts = GetOrCreateInserts();
  Covers& roCovers = GetOrCreateCovers();
  RunPaused([&] {
    roExceptions.DeleteAllItems();
    roInserts.DeleteAllItems();
    roCovers.DeleteAllItems();
  });
  NotifySpecialPagesChanges();
}

void SpecialPagesServices::ProcessUndo() {
  m_oFeatureRefComponents.GetDataModelFeatureServicesRef().UndoLastTransaction();
  GetOrCreateInserts().ReinitializeFromSettings();
  GetOrCreateExceptions().ReinitializeFromSettings();
}

void SpecialPagesServices::ReinitializeFromSettings() {
  RunPaused([&] {
    if (m_apoExceptionList) m_apoExceptionList->ReinitializeFromSettings();
    if (m_apoInsertList) m_apoInsertList->ReinitializeFromSettings();
  });
  NotifySpecialPagesChanges();
}

std::unique_ptr<const SpecialPagesServices> SpecialPagesServices::PopulateSummaryList(
    const SpecialPagesServices& kroServices, const Settings& kroSettings,
    SpecialPageSummaryItem::OrderEnum eOrder, SpecialPagesSummaryItemList& roSummary) {
  auto apoCopy = std::make_unique<Settings>(kroSettings);
  apoCopy->PermanentlyDisableNotifications();
  auto apoServices = std::make_unique<SpecialPagesServices>(kroServices.m_oFeatureRefComponents, *apoCopy);
  apoServices->m_apoOwnedSettings = std::move(apoCopy);
  if (eOrder == SpecialPageSummaryItem::ORDER_EXCEPTION) {
    roSummary.PopulateFromSpecialPages(*apoServices, false, true, false);
  } else if (eOrder == SpecialPageSummaryItem::ORDER_INSERT) {
    roSummary.PopulateFromSpecialPages(*apoServices, false, false, true);
  } else {
    X_ASSERT((false), u"Unexpected request!");
  }
  return apoServices;
}

void SpecialPagesServices::AddInsertFeaturesToExcludeFromUICopy(
    const std::vector<OdqSharedPtr<SettingId>>& krvFeatures) {
  GetOrCreateInserts().AddFeaturesToExcludeFromUICopy(krvFeatures);
}

void SpecialPagesServices::AddExceptionFeaturesToExcludeFromUICopy(
    const std::vector<OdqSharedPtr<SettingId>>& krvFeatures) {
  GetOrCreateExceptions().AddFeaturesToExcludeFromUICopy(krvFeatures);
}

bool SpecialPagesServices::IsBookletJob() const {
  bool fBooklet = false;
  if (m_pSettings->GetBooleanValue(SettingIdentifier(DM::FEAT_BOOKLET), fBooklet) ==
          Settings::SSET_SPECIFIED &&
      fBooklet)
    return true;
  ValueId oFinishings;
  if (m_pSettings->GetOptionValue(SettingIdentifier(DM::FEAT_FINISHINGS), oFinishings) !=
      Settings::SSET_NONEXISTENT)
    for (DM::tagValueEnum e : kaeBookletFinishings)
      if (oFinishings.GetValueEnum() == e) return true;
  DM::tagValueEnum eFoldType = DM::VAL_UNSPECIFIED;
  return m_pSettings->IsSpecified(SettingIdentifier(DM::FEAT_FINISHINGS_COL)) &&
         ReadSpecifiedOption(
             *m_pSettings,
             SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_FOLD_TYPE),
             eFoldType) &&
         eFoldType == DM::VAL_BOOKLET_FOLD_TYPE_SHORT_EDGE_N_SHEET_CONVEX;
}

void SpecialPagesServices::MakePrintInstructionAdjustments() {
  if (IsBookletJob()) {
    Covers& roCovers = GetOrCreateCovers();
    if (roCovers.IsAFrontCover(false) && roCovers.IsABackCover(false)) {
      RunPaused([&] { roCovers.DeleteItem(roCovers.GetBackCover()); });
    }
  }
  const SettingIdentifier koEffectiveMediaCol(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
  DM::tagValueEnum eSizeOption = DM::VAL_UNSPECIFIED;
  const bool fOneSize =
      ReadSpecifiedOption(*m_pSettings,
                          SettingIdentifier(koEffectiveMediaCol).PushFeature(DM::FEAT_MEDIA_SIZE_OPTION),
                          eSizeOption) &&
      eSizeOption != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES;
  Dimension oWidth, oHeight;
  m_pSettings->GetDimensionValue(
      SettingIdentifier(koEffectiveMediaCol).PushFeatures(DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION), oWidth);
  m_pSettings->GetDimensionValue(
      SettingIdentifier(koEffectiveMediaCol).PushFeatures(DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION),
      oHeight);
  const SettingIdentifier koJobMediaSize(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE);
  const bool fJobMediaSize = m_pSettings->IsSpecified(koJobMediaSize);
  bool fAdjust = fOneSize;
  if (fAdjust && fJobMediaSize &&
      m_oFeatureRefComponents.GetCapabilitiesRef().IsPrintedJtkfCapable(koJobMediaSize))
    fAdjust = m_oFeatureRefComponents.GetCapabilitiesRef().IsSupported(
        SettingIdentifier(DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
        true, true);
  if (fAdjust) {
    DM::tagValueEnum eValue = DM::VAL_UNSPECIFIED;
    const bool fFitToPageByAutoScale =
        fJobMediaSize &&
        ReadSpecifiedOption(*m_pSettings, SettingIdentifier(DM::FEAT_FIT_FORCE_TO_PAGE), eValue) &&
        eValue == DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE;
    const bool fPellor =
        ReadSpecifiedOption(*m_pSettings, SettingIdentifier(DM::FEAT_PRINTER_CONTROLLER_FAMILY),
                            eValue) &&
        eValue == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR;
    InsertList& roInserts = GetOrCreateInserts();
    Covers& roCovers = GetOrCreateCovers();
    if (fFitToPageByAutoScale) GetOrCreateExceptions();
    RunPaused([&] {
      roInserts.EnsurePaperSizeIsSpecified(oWidth, oHeight);
      if (fFitToPageByAutoScale) m_apoExceptionList->EnsurePaperSizeIsSpecified(oWidth, oHeight);
      if (m_oFeatureRefComponents.GetDataModelFeatureServicesRef().IsFeatureSupported(
              SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE,
                                DM::FEAT_X_DIMENSION),
              true) &&
          !fPellor)
        roCovers.EnsurePaperSizeIsSpecified(oWidth, oHeight, !fFitToPageByAutoScale);
    });
  }
  NotifySpecialPagesChanges();
}

void SpecialPagesServices::UpgradeExceptionsInSettingsAndDoNotNotify() {
  UnregisterForChangeNotifications();
  m_apoExceptionList =
      std::make_unique<ExceptionList>(m_oFeatureRefComponents.GetFeatureServicesRef(), *m_pSettings);
  m_apoExceptionList->UpgradeListDataInSettings();
  m_apoExceptionList->UnregisterForChangeNotifications();
  m_apoExceptionList.reset();
  if (m_apoInsertList) m_apoInsertList->RegisterForChangeNotifications();
  if (m_apoCovers) m_apoCovers->RegisterForChangeNotifications();
}

void SpecialPagesServices::UpgradeInsertsInSettingsAndDoNotNotify() {
  UnregisterForChangeNotifications();
  m_apoInsertList =
      std::make_unique<InsertList>(m_oFeatureRefComponents.GetFeatureServicesRef(), *m_pSettings);
  m_apoInsertList->UpgradeListDataInSettings();
  m_apoInsertList->UnregisterForChangeNotifications();
  m_apoInsertList.reset();
  if (m_apoExceptionList) m_apoExceptionList->RegisterForChangeNotifications();
  if (m_apoCovers) m_apoCovers->RegisterForChangeNotifications();
}
