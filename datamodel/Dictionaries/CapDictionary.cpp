#include "CapDictionary.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ranges>

#include "CapabilityDictionary.h"
#include "CapabilityEnumAndTypeIndex.h"
#include "CapabilityId.h"
#include "CapabilityTableRows.h"
#include "ListOfValuesItemId.h"
#include "DictionaryFillFault.h"
#include "ProcessTexts.h"

std::unique_ptr<CapabilityDictionaryEntry> CapDictionary::MakeRowEntry(size_t iRow) {
  const CapabilityTableRow r = GetCapabilityTableRow(iRow);
  const CapabilityId oCapability(static_cast<DataModelIds::tagFeatureEnum>(r.nFeature),
                                 static_cast<DataModelIds::CapabilityTypeEnum>(r.nType));
  const CXString& kcsName = ProcessTexts::CapabilityNames()[iRow];
  std::optional<NestedAttributeId> oId;
  if (r.bListOfValuesItem) {
    oId.emplace(static_cast<const AttributeId&>(CapabilityDictionary::GetSharedListItem()));
    CapabilityDictionary::SetListOfValuesParentFromCapability(*oId, oCapability, kcsName);
  } else {
    oId.emplace(oCapability);
  }
  return std::unique_ptr<CapabilityDictionaryEntry>(new CapabilityDictionaryEntry(
      *oId, r.bListOfValuesItem ? CapabilityDictionary::GetSharedValueName() : kcsName,
      static_cast<AttributeValue::AttributeValueEnum>(r.nSyntax),
      QtsySyntax(static_cast<QtsySyntax::QtsySyntaxEnum>(r.nQtsySyntax)),
      static_cast<DataModelIds::QtsyDefinedFlagEnum>(r.nQtsyDefinedFlag)));
}

void CapDictionary::AddBuilderRows(int nBuilder) {
  const size_t cRows = GetCapabilityTableRowCount();
  CapabilityEnumAndTypeIndex* const poKeys =
      m_poDictionary->GetNumberOfIndexes() == 1
          ? dynamic_cast<CapabilityEnumAndTypeIndex*>(m_poDictionary->GetPrimaryIndex())
          : nullptr;
  // The rows stand in builder order: the builder's run goes from the first
  // row of its number to the first of the next.
  const auto kRows = std::views::iota(size_t{0}, cRows);
  const auto kBuilderOf = [](size_t i) { return GetCapabilityTableRow(i).nBuilder; };
  const size_t iFirst = *std::ranges::lower_bound(kRows, nBuilder, {}, kBuilderOf);
  const size_t iEnd = *std::ranges::lower_bound(kRows, nBuilder + 1, {}, kBuilderOf);
  for (size_t i = iFirst; i < iEnd; ++i) {
    DictionaryFillFault::BeforeRow();
    if (poKeys != nullptr)
      poKeys->OfferRow(i);
    else
      m_poDictionary->AddEntry(MakeRowEntry(i));
  }
}
