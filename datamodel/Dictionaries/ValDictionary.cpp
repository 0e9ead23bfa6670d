#include "ValDictionary.h"

#include <algorithm>
#include <memory>
#include <ranges>
#include <utility>

#include "DictionaryFillFault.h"
#include "ProcessTexts.h"
#include "ValueEnumIndex.h"
#include "ValueTableRows.h"

std::unique_ptr<ValueDictionaryEntry> ValDictionary::MakeRowEntry(size_t iRow) {
  const ValueTableRow r = GetValueTableRow(iRow);
  FeatureIdList oFeatures;
  oFeatures.Reserve(static_cast<uint32_t>(r.nFeatures));
  for (int32_t k = 0; k < r.nFeatures; ++k) oFeatures.AddFeature(static_cast<DataModelIds::tagFeatureEnum>(r.pnFeatures[k]));
  return std::unique_ptr<ValueDictionaryEntry>(
      new ValueDictionaryEntry(static_cast<DataModelIds::tagValueEnum>(r.nValue), std::move(oFeatures),
                               static_cast<AttributeValue::AttributeValueEnum>(r.nSyntax),
                               ProcessTexts::ValueKeywords()[iRow]));
}

void ValDictionary::AddBuilderRows(int nBuilder) {
  const size_t cRows = GetValueTableRowCount();
  ValueEnumIndex* const poRows = m_poDictionary->GetNumberOfIndexes() == 1
                                     ? dynamic_cast<ValueEnumIndex*>(m_poDictionary->GetPrimaryIndex())
                                     : nullptr;
  // The rows stand in builder order: the builder's run goes from the first
  // row of its number to the first of the next.
  const auto kRows = std::views::iota(size_t{0}, cRows);
  const auto kBuilderOf = [](size_t i) { return GetValueTableRow(i).nBuilder; };
  const size_t iFirst = *std::ranges::lower_bound(kRows, nBuilder, {}, kBuilderOf);
  const size_t iEnd = *std::ranges::lower_bound(kRows, nBuilder + 1, {}, kBuilderOf);
  for (size_t i = iFirst; i < iEnd; ++i) {
    DictionaryFillFault::BeforeRow();
    if (poRows != nullptr)
      poRows->OfferRow(i);
    else
      m_poDictionary->AddEntry(MakeRowEntry(i));
  }
}
