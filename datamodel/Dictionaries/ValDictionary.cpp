#include "ValDictionary.h"

#include <memory>
#include <utility>

#include "DictionaryFillFault.h"
#include "ValueTableRows.h"

void ValDictionary::AddBuilderRows(int nBuilder) {
  const ValueTableRow* const pRows = GetValueTableRows();
  const size_t cRows = GetValueTableRowCount();
  for (size_t i = 0; i < cRows; ++i) {
    const ValueTableRow& r = pRows[i];
    if (r.nBuilder != nBuilder) continue;
    DictionaryFillFault::BeforeRow();
    FeatureIdList oFeatures;
    for (int32_t k = 0; k < r.nFeatures; ++k) oFeatures.AddFeature(static_cast<DataModelIds::tagFeatureEnum>(r.pnFeatures[k]));
    std::unique_ptr<ValueDictionaryEntry> apEntry(
        new ValueDictionaryEntry(static_cast<DataModelIds::tagValueEnum>(r.nValue), std::move(oFeatures),
                                 static_cast<AttributeValue::AttributeValueEnum>(r.nSyntax), CXString(r.pszKeyword)));
    m_poDictionary->AddEntry(std::move(apEntry));
  }
}
