#include "ExceptionItem.h"

#include "CoreDllPerThreadStorage.h"
#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "ExceptionSummaryItem.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "RangeOfInteger.h"
#include "Settings.h"
#include "SpecialPagesSummaryItemList.h"

namespace {

CoreDllPerThreadStorage& ExceptionConstants() {
  return *CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
}

// A stored range as a page range: a negative bound names no page.
PageRange ExceptionPageRangeFromStored(const RangeOfInteger& kroRange) {
  if (kroRange.GetLowerBound() < 0 || kroRange.GetUpperBound() < 0)
    X_THROW(ExceptionPageNumberTooSmall, u"The stored page range (%ld, %ld) has a negative bound.",
            static_cast<LONG>(kroRange.GetLowerBound()), static_cast<LONG>(kroRange.GetUpperBound()));
  return PageRange(static_cast<uint32_t>(kroRange.GetLowerBound()),
                   static_cast<uint32_t>(kroRange.GetUpperBound()));
}

std::vector<RangeOfInteger> ExceptionRangesToStore(const std::vector<PageRange>& krvRanges) {
  std::vector<RangeOfInteger> v;
  v.reserve(krvRanges.size());
  for (const PageRange& kro : krvRanges)
    v.emplace_back(static_cast<int>(kro.GetFrom()), static_cast<int>(kro.GetTo()));
  return v;
}

}  // namespace

const SettingIdentifier& ExceptionItem::GetRootFeatureIdWithContextRef() {
  return ExceptionConstants().GetConstantSettingIdWithContext(DataModelIds::FEAT_PAGE_EXCEPTION);
}

const FeatureId& ExceptionItem::GetRootFeatureIdRef() {
  return ExceptionConstants().GetConstantFeatureId(DataModelIds::FEAT_PAGE_EXCEPTION);
}

const FeatureId* ExceptionItem::GetLocationFeatureIdPtrRef() { return &GetPageRangeFeatureIdRef(); }

const FeatureId& ExceptionItem::GetPageRangeFeatureIdRef() {
  return ExceptionConstants().GetConstantFeatureId(DataModelIds::FEAT_PAGES);
}

const SettingIdentifier& ExceptionItem::GetLocationFeatureRelativeIdWithContextRef() {
  return ExceptionConstants().GetConstantSettingIdWithContext(DataModelIds::FEAT_PAGES);
}

void ExceptionItem::GetFeaturesToObserveRef(std::vector<SettingIdentifier>& rvFeatures) {
  rvFeatures.clear();
  rvFeatures.push_back(SettingIdentifier(GetRootFeatureIdWithContextRef())
                           .PushFeature(DataModelIds::FEAT_ANY)
                           .PushFeature(DataModelIds::FEAT_PAGES));
}

ExceptionItem::ExceptionItem(Settings& roSettings, const SettingIdentifier& kroFeatureIdWithContext)
    : SpecialPageItem(roSettings, kroFeatureIdWithContext,
                      DeriveIndexInSettingsFromFeatureIdWithContext(kroFeatureIdWithContext)) {
  if (kroFeatureIdWithContext.GetLeafFeatureEnum() != DataModelIds::FEAT_PAGE_EXCEPTION)
    X_THROW(ExceptionInappropriateAttributeId,
            u"Expecting a leaf FeatureId of '%s', but received '%s'. Cannot construct the ExceptionItem.",
            GetRootFeatureIdRef().GetDumpDisplayString(true).GetLpcwstr(),
            kroFeatureIdWithContext.GetDumpDisplayString().GetLpcwstr());
  ReinitializeFromSettings();
}

ExceptionItem::ExceptionItem(Settings& roSettings, uint32_t uiIndex)
    : SpecialPageItem(roSettings, SettingIdentifier(GetRootFeatureIdRef(), ListOfValuesItemId(uiIndex)),
                      uiIndex) {
  ReinitializeFromSettings();
}

ExceptionItem::ExceptionItem(Settings& roSettings, const std::vector<PageRange>& krvRanges)
    : SpecialPageItem(roSettings, SettingIdentifier(), 0), m_oPageRangeList(krvRanges) {}

ExceptionItem::ExceptionItem(const ExceptionItem& kroOther) = default;

ExceptionItem::~ExceptionItem() = default;

SettingIdentifier ExceptionItem::GetPagesId() const {
  return SettingIdentifier(m_oFeatureIdWithContext).PushFeature(GetPageRangeFeatureIdRef());
}

OdqSharedPtr<ExceptionItem> ExceptionItem::CreateCopyButWithDifferentRanges(
    SettingIdentifier oSource, Settings& roSettings, const std::vector<PageRange>& krvRanges,
    const std::vector<OdqSharedPtr<SettingId>>& krvExcluded) {
  OdqSharedPtr<ExceptionItem> shpoItem(new ExceptionItem(roSettings, krvRanges));
  const uint32_t uiNext = roSettings.GetNumberOfChildren(GetRootFeatureIdWithContextRef());
  shpoItem->SetFeatureIdWithContext(SettingIdentifier(GetRootFeatureIdRef(), ListOfValuesItemId(uiNext)));
  roSettings.CopyFilteredListOfAttributes(oSource, shpoItem->m_oFeatureIdWithContext, krvExcluded);
  shpoItem->StorePageRanges();
  return shpoItem;
}

void ExceptionItem::GetPagesFromSettingsItem(const Settings& kroSettings, uint32_t uiIndex,
                                             std::vector<PageRange>& rvRanges) {
  rvRanges.clear();
  std::vector<RangeOfInteger> vStored;
  const SettingIdentifier koPages = SettingIdentifier(GetRootFeatureIdRef(), ListOfValuesItemId(uiIndex))
                                        .PushFeature(GetPageRangeFeatureIdRef());
  if (kroSettings.GetListOfRangeValues(koPages, vStored) != Settings::SSET_SPECIFIED) return;
  for (const RangeOfInteger& kro : vStored) rvRanges.push_back(ExceptionPageRangeFromStored(kro));
}

void ExceptionItem::ReinitializeFromSettings() {
  std::vector<RangeOfInteger> vStored;
  const SettingIdentifier koPages = GetPagesId();
  if (GetSettings().GetListOfRangeValues(koPages, vStored) != Settings::SSET_SPECIFIED)
    X_THROW(ExceptionFeatureNotFound,
            u"The specified page range feature, '%s', can't be found. Cannot construct the ExceptionItem.",
            koPages.GetDumpDisplayString().GetLpcwstr());
  for (const RangeOfInteger& kro : vStored) m_oPageRangeList.AddPageRange(ExceptionPageRangeFromStored(kro));
  SetProcessingStatus(PROCESSING_STATUS_UNCHANGED);
}

void ExceptionItem::GetPageRangesAsRangeOfInteger(std::vector<RangeOfInteger>& rvRanges) const {
  const std::vector<RangeOfInteger> v = ExceptionRangesToStore(m_oPageRangeList.GetPageRanges());
  rvRanges.insert(rvRanges.end(), v.begin(), v.end());
}

void ExceptionItem::StorePageRanges() {
  GetSettings().SetListOfRangeValues(GetPagesId(), ExceptionRangesToStore(m_oPageRangeList.GetPageRanges()));
}

void ExceptionItem::UpdatePageRangesInSettings() {
  GetSettings().DeleteAllValues(GetPagesId());
  StorePageRanges();
}

void ExceptionItem::AddPageRanges(const std::vector<PageRange>& krvRanges) {
  m_oPageRangeList.AddPageRanges(krvRanges);
  UpdatePageRangesInSettings();
  SetProcessingStatus(PROCESSING_STATUS_MODIFIED);
}

bool ExceptionItem::RemovePages(const std::vector<PageRange>& krvRanges) {
  if (krvRanges.empty() || !m_oPageRangeList.RemovePages(krvRanges)) return false;
  UpdatePageRangesInSettings();
  SetProcessingStatus(m_oPageRangeList.IsEmpty() ? PROCESSING_STATUS_TO_BE_DELETED
                                                 : PROCESSING_STATUS_MODIFIED);
  return true;
}

bool ExceptionItem::AreSettingsTheSameExceptFor(
    SettingIdentifier oOther, const std::vector<OdqSharedPtr<SettingId>>& krvExcluded) const {
  std::vector<OdqSharedPtr<SettingId>> vIgnored;
  vIgnored.reserve(krvExcluded.size() + 1);
  for (const OdqSharedPtr<SettingId>& kshpo : krvExcluded)
    vIgnored.push_back(OdqSharedPtr<SettingId>(new FeatureId(dynamic_cast<const FeatureId&>(*kshpo))));
  vIgnored.push_back(OdqSharedPtr<SettingId>(new FeatureId(GetPageRangeFeatureIdRef())));
  return GetSettings().AreEqualValuesExcept(m_oFeatureIdWithContext, oOther, vIgnored);
}

void ExceptionItem::AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& roSummary) const {
  for (const PageRange& kroRange : m_oPageRangeList.GetPageRanges())
    roSummary.AddSummaryItem(std::make_unique<ExceptionSummaryItem>(*this, kroRange));
}

CXString ExceptionItem::GetDumpDisplayString(bool fVerbose) const {
  return CXString::FormatString(u"ExceptionItem - Page Range(s) %s for %s",
                                m_oPageRangeList.GetDumpDisplayString(false).GetLpcwstr(),
                                SpecialPageItem::GetDumpDisplayString(fVerbose).GetLpcwstr());
}
