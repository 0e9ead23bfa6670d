#include "SpecialPagesServices.h"

#include <map>

#include "Attribute.h"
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

}  // namespace

SpecialPagesServices::SpecialPagesServices(const FeatureRefComponents& kroComponents)
    : m_oFeatureRefComponents(kroComponents), m_pSettings(&kroComponents.GetSettingsRef()) {}

SpecialPagesServices::SpecialPagesServices(const FeatureRefComponents& kroComponents, Settings& roSettings)
    : m_oFeatureRefComponents(kroComponents), m_pSettings(&roSettings) {}

SpecialPagesServices::~SpecialPagesServices() = default;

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
  rvItems.push_back(std::make_unique<SpecialPageItem>(uiIndex));
  return *rvItems.back();
}

void SpecialPagesServices::AddExceptionSummaryItems(SpecialPagesSummaryItemList& roSummary) const {
  const ListValue* kpoList = FindTopLevelList(kiPageOverrides);
  if (kpoList == nullptr) return;
  for (unsigned int i = 0; i < kpoList->GetSize(); ++i) {
    const ListValue* kpoEntry = Entry(*kpoList, i);
    const ListValue* kpoPages = kpoEntry == nullptr ? nullptr : FindListMember(*kpoEntry, kiPages);
    if (kpoPages == nullptr) continue;
    const SpecialPageItem& kroItem = GetOrCreateItem(m_vExceptionItems, i);
    for (unsigned int j = 0; j < kpoPages->GetSize(); ++j) {
      const AttributeValue& kroRange = kpoPages->GetAttributeByIndex(j).GetAttributeValue();
      if (kroRange.GetAttributeValueType() != AttributeValue::AVTE_RANGEOFINTEGER) continue;
      const auto& kro = static_cast<const RangeOfIntegerValue&>(kroRange);
      roSummary.AddSummaryItem(std::make_unique<ExceptionSummaryItem>(
          kroItem, ExceptionSummaryItem::PageRange{static_cast<uint32_t>(kro.GetLowerBound()),
                                                   static_cast<uint32_t>(kro.GetUpperBound())}));
    }
  }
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
