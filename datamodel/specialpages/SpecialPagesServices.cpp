#include "SpecialPagesServices.h"

#include <map>

#include "Attribute.h"
#include "CoreDllPerThreadStorage.h"
#include "ExceptionList.h"
#include "ExceptionSummaryItem.h"
#include "FeatureId.h"
#include "InsertSummaryItem.h"
#include "IntegerValue.h"
#include "ListValue.h"
#include "OrdanAssert.h"
#include "RangeOfIntegerValue.h"
#include "Settings.h"
#include "SpecialPageItem.h"
#include "SpecialPagesSummaryItemList.h"

namespace {

namespace DM = DataModelIds;

constexpr int32_t kiPages = SpecialPagesServices::kFeaturePages;
constexpr int32_t kiInsertAfterPageNumber = SpecialPagesServices::kFeatureInsertAfterPageNumber;
constexpr int32_t kiInsertCount = SpecialPagesServices::kFeatureInsertCount;
constexpr int32_t kiPageOverrides = SpecialPagesServices::kFeaturePageOverrides;
constexpr int32_t kiInsertSheet = SpecialPagesServices::kFeatureInsertSheet;
constexpr int32_t kiInsertPagesCol = 808;
constexpr int32_t kiInsertAfterIndex = 810;

const Attribute* FindMember(const ListValue& kroList, int32_t iFeature) {
  return kroList.FindAttribute(FeatureId(static_cast<DM::tagFeatureEnum>(iFeature)));
}

const ListValue* FindListMember(const ListValue& kroList, int32_t iFeature) {
  const Attribute* kpo = FindMember(kroList, iFeature);
  if (kpo == nullptr || !kpo->GetAttributeValue().IsList() || !kpo->GetAttributeValue().IsSpecified())
    return nullptr;
  return &kpo->GetAttributeValue().GetListValue();
}

bool ReadInteger(const ListValue& kroList, int32_t iFeature, int32_t& riValue) {
  const Attribute* kpo = FindMember(kroList, iFeature);
  if (kpo == nullptr || !kpo->GetAttributeValue().IsSpecified() ||
      kpo->GetAttributeValue().GetAttributeValueType() != AttributeValue::AVTE_INTEGER)
    return false;
  riValue = static_cast<const IntegerValue&>(kpo->GetAttributeValue()).GetValue();
  return true;
}

// The collection of entry i of a list of collections; null for another value.
const ListValue* Entry(const ListValue& kroList, unsigned int i) {
  const Attribute* kpo = kroList.FindAttributeByIndex(i);
  if (kpo == nullptr ||
      kpo->GetAttributeValue().GetAttributeValueType() != AttributeValue::AVTE_LISTOFATTRIBUTES)
    return nullptr;
  return &kpo->GetAttributeValue().GetListValue();
}

// Until the insert list reads them, an insert entry is only its index.
class SpecialPagesLegacyInsertItem : public SpecialPageItem {
 public:
  SpecialPagesLegacyInsertItem(Settings& roSettings, uint32_t uiIndex)
      : SpecialPageItem(roSettings, SettingIdentifier(DM::tagFeatureEnum(kiInsertSheet), uiIndex), uiIndex) {}
  void Dump(bool) const override {}
  const SettingIdentifier& GetRootFeatureIdWithContext() const override {
    return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetConstantSettingIdWithContext(
        DM::tagFeatureEnum(kiInsertSheet));
  }
  const FeatureId& GetRootFeatureId() const override {
    return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetConstantFeatureId(
        DM::tagFeatureEnum(kiInsertSheet));
  }
  const FeatureId* GetLocationFeatureIdPtr() const override { return nullptr; }
  const SettingIdentifier& GetLocationFeatureRelativeIdWithContext() const override {
    return GetRootFeatureIdWithContext();
  }

 protected:
  void ReinitializeFromSettings() override {}
};

}  // namespace

SpecialPagesServices::SpecialPagesServices(const FeatureRefComponents& kroComponents)
    : m_oFeatureRefComponents(kroComponents), m_pSettings(&kroComponents.GetSettingsRef()) {}

SpecialPagesServices::SpecialPagesServices(const FeatureRefComponents& kroComponents, Settings& roSettings)
    : m_oFeatureRefComponents(kroComponents), m_pSettings(&roSettings) {}

SpecialPagesServices::~SpecialPagesServices() {
  if (m_apoExceptionList && m_apoExceptionList->IsRegisteredForChanges())
    m_apoExceptionList->UnregisterForChangeNotifications();
}

ExceptionList& SpecialPagesServices::GetOrCreateExceptions() const {
  if (!m_apoExceptionList) {
    m_apoExceptionList =
        std::make_unique<ExceptionList>(m_oFeatureRefComponents.GetFeatureServicesRef(), *m_pSettings);
    m_apoExceptionList->ReinitializeFromSettings();
  }
  return *m_apoExceptionList;
}

std::unique_ptr<const SpecialPagesServices> SpecialPagesServices::PopulateSummaryList(
    const SpecialPagesServices& kroServices, const Settings& kroSettings,
    SpecialPageSummaryItem::OrderEnum eOrder, SpecialPagesSummaryItemList& roSummary) {
  auto apoServices =
      std::make_unique<SpecialPagesServices>(kroServices.m_oFeatureRefComponents, const_cast<Settings&>(kroSettings));
  if (eOrder == SpecialPageSummaryItem::ORDER_EXCEPTION) {
    roSummary.PopulateFromSpecialPages(*apoServices, false, true, false);
  } else if (eOrder == SpecialPageSummaryItem::ORDER_INSERT) {
    roSummary.PopulateFromSpecialPages(*apoServices, false, false, true);
  } else {
    X_ASSERT((false), u"Unexpected request!");
  }
  return apoServices;
}

const ListValue* SpecialPagesServices::FindTopLevelList(int32_t iFeature) const {
  return FindListMember(GetSettings().GetRootList(), iFeature);
}

const SpecialPageItem& SpecialPagesServices::GetOrCreateItem(
    std::vector<std::unique_ptr<SpecialPageItem>>& rvItems, unsigned int uiIndex) const {
  for (const auto& krapo : rvItems)
    if (krapo->GetIndexInSettings() == uiIndex) return *krapo;
  rvItems.push_back(std::make_unique<SpecialPagesLegacyInsertItem>(*m_pSettings, uiIndex));
  return *rvItems.back();
}

void SpecialPagesServices::AddExceptionSummaryItems(SpecialPagesSummaryItemList& roSummary) const {
  GetOrCreateExceptions().AddSummaryItemsToSummaryItemList(roSummary);
}

void SpecialPagesServices::AddInsertSummaryItems(SpecialPagesSummaryItemList& roSummary) const {
  const ListValue* kpoList = FindTopLevelList(kiInsertSheet);
  if (kpoList == nullptr) return;
  std::map<uint32_t, int32_t> mapNextPosition;  // the older form takes the next free place after its page
  for (unsigned int i = 0; i < kpoList->GetSize(); ++i) {
    const ListValue* kpoEntry = Entry(*kpoList, i);
    if (kpoEntry == nullptr) continue;
    const ListValue* kpoPagesCol = FindListMember(*kpoEntry, kiInsertPagesCol);
    if (kpoPagesCol != nullptr && !kpoPagesCol->IsEmpty()) {
      const SpecialPageItem& kroItem = GetOrCreateItem(m_vInsertItems, i);
      for (unsigned int j = 0; j < kpoPagesCol->GetSize(); ++j) {
        const ListValue* kpoPage = Entry(*kpoPagesCol, j);
        int32_t iAfter = 0, iCount = 0, iOrder = 0;
        if (kpoPage == nullptr || !ReadInteger(*kpoPage, kiInsertAfterPageNumber, iAfter) ||
            !ReadInteger(*kpoPage, kiInsertCount, iCount)) {
          X_VERIFY((false), u"Insert %u, page entry %u, has no after page or count; it is left out.", i, j);
          continue;
        }
        ReadInteger(*kpoPage, kiInsertAfterIndex, iOrder);
        int32_t& riNext = mapNextPosition[static_cast<uint32_t>(iAfter)];
        if (iOrder >= riNext) riNext = iOrder + 1;
        roSummary.AddSummaryItem(
            std::make_unique<InsertSummaryItem>(kroItem, static_cast<uint32_t>(iAfter), iCount, iOrder));
      }
      continue;
    }
    int32_t iAfter = 0, iCount = 0;
    if (!ReadInteger(*kpoEntry, kiInsertAfterPageNumber, iAfter) ||
        !ReadInteger(*kpoEntry, kiInsertCount, iCount)) {
      X_VERIFY((false), u"Insert %u has neither a page list nor an after page and count; it is left out.", i);
      continue;
    }
    const int32_t iOrder = mapNextPosition[static_cast<uint32_t>(iAfter)]++;
    roSummary.AddSummaryItem(std::make_unique<InsertSummaryItem>(
        GetOrCreateItem(m_vInsertItems, i), static_cast<uint32_t>(iAfter), iCount, iOrder));
  }
}
