#include "ValDictionary.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "BuilderTableRows.h"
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
  AddBuilderTableRows<ValueEnumIndex>(
      *m_poDictionary, GetValueTableRowCount(), nBuilder, [](size_t i) { return GetValueTableRow(i).nBuilder; },
      MakeRowEntry);
}
