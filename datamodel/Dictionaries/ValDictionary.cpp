#include "ValDictionary.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "DictionaryFillFault.h"
#include "ProcessTexts.h"
#include "ValueTableRows.h"

void ValDictionary::AddBuilderRows(int nBuilder) {
  const ProcessTexts& kroKeywords = ProcessTexts::ValueKeywords();
  const ValueTableRow* const pRows = GetValueTableRows();
  const size_t cRows = GetValueTableRowCount();
  // The rows stand in builder order: the builder's run starts at the first
  // row of its number.
  const size_t iFirst =
      std::lower_bound(pRows, pRows + cRows, nBuilder,
                       [](const ValueTableRow& kroRow, int n) { return kroRow.nBuilder < n; }) -
      pRows;
  for (size_t i = iFirst; i < cRows && pRows[i].nBuilder == nBuilder; ++i) {
    const ValueTableRow& r = pRows[i];
    DictionaryFillFault::BeforeRow();
    FeatureIdList oFeatures;
    oFeatures.Reserve(static_cast<uint32_t>(r.nFeatures));
    for (int32_t k = 0; k < r.nFeatures; ++k) oFeatures.AddFeature(static_cast<DataModelIds::tagFeatureEnum>(r.pnFeatures[k]));
    std::unique_ptr<ValueDictionaryEntry> apEntry(
        new ValueDictionaryEntry(static_cast<DataModelIds::tagValueEnum>(r.nValue), std::move(oFeatures),
                                 static_cast<AttributeValue::AttributeValueEnum>(r.nSyntax), kroKeywords[i]));
    m_poDictionary->AddEntry(std::move(apEntry));
  }
}
