#include "ValDictionary.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "DictionaryFillFault.h"
#include "ProcessTexts.h"
#include "ValueEnumIndex.h"
#include "ValueTableRows.h"

std::unique_ptr<ValueDictionaryEntry> ValDictionary::MakeRowEntry(size_t iRow) {
  const ValueTableRow& r = GetValueTableRows()[iRow];
  FeatureIdList oFeatures;
  oFeatures.Reserve(static_cast<uint32_t>(r.nFeatures));
  for (int32_t k = 0; k < r.nFeatures; ++k) oFeatures.AddFeature(static_cast<DataModelIds::tagFeatureEnum>(r.pnFeatures[k]));
  return std::unique_ptr<ValueDictionaryEntry>(
      new ValueDictionaryEntry(static_cast<DataModelIds::tagValueEnum>(r.nValue), std::move(oFeatures),
                               static_cast<AttributeValue::AttributeValueEnum>(r.nSyntax),
                               ProcessTexts::ValueKeywords()[iRow]));
}

void ValDictionary::AddBuilderRows(int nBuilder) {
  const ValueTableRow* const pRows = GetValueTableRows();
  const size_t cRows = GetValueTableRowCount();
  ValueEnumIndex* const poRows = m_poDictionary->GetNumberOfIndexes() == 1
                                     ? dynamic_cast<ValueEnumIndex*>(m_poDictionary->GetPrimaryIndex())
                                     : nullptr;
  // The rows stand in builder order: the builder's run starts at the first
  // row of its number.
  const size_t iFirst =
      std::lower_bound(pRows, pRows + cRows, nBuilder,
                       [](const ValueTableRow& kroRow, int n) { return kroRow.nBuilder < n; }) -
      pRows;
  for (size_t i = iFirst; i < cRows && pRows[i].nBuilder == nBuilder; ++i) {
    DictionaryFillFault::BeforeRow();
    if (poRows != nullptr)
      poRows->OfferRow(i);
    else
      m_poDictionary->AddEntry(MakeRowEntry(i));
  }
}
