#include "CapDictionary.h"

#include <algorithm>
#include <memory>

#include "CapabilityDictionary.h"
#include "CapabilityId.h"
#include "CapabilityTableRows.h"
#include "ListOfValuesItemId.h"
#include "DictionaryFillFault.h"

void CapDictionary::AddBuilderRows(int nBuilder) {
  const CapabilityTableRow* const pRows = GetCapabilityTableRows();
  const size_t cRows = GetCapabilityTableRowCount();
  // The rows stand in builder order: the builder's run starts at the first
  // row of its number.
  const size_t iFirst =
      std::lower_bound(pRows, pRows + cRows, nBuilder,
                       [](const CapabilityTableRow& kroRow, int n) { return kroRow.nBuilder < n; }) -
      pRows;
  for (size_t i = iFirst; i < cRows && pRows[i].nBuilder == nBuilder; ++i) {
    const CapabilityTableRow& r = pRows[i];
    DictionaryFillFault::BeforeRow();
    const CapabilityId oCapability(static_cast<DataModelIds::tagFeatureEnum>(r.nFeature),
                                   static_cast<DataModelIds::CapabilityTypeEnum>(r.nType));
    const CXString csName(r.pszName);
    std::unique_ptr<NestedAttributeId> apId;
    if (r.bListOfValuesItem) {
      apId.reset(new NestedAttributeId(static_cast<const AttributeId&>(CapabilityDictionary::GetSharedListItem())));
      CapabilityDictionary::SetListOfValuesParentFromCapability(*apId, oCapability, csName);
    } else {
      apId.reset(new NestedAttributeId(oCapability));
    }
    std::unique_ptr<CapabilityDictionaryEntry> apEntry(new CapabilityDictionaryEntry(
        *apId, r.bListOfValuesItem ? CapabilityDictionary::GetSharedValueName() : csName,
        static_cast<AttributeValue::AttributeValueEnum>(r.nSyntax),
        QtsySyntax(static_cast<QtsySyntax::QtsySyntaxEnum>(r.nQtsySyntax)),
        static_cast<DataModelIds::QtsyDefinedFlagEnum>(r.nQtsyDefinedFlag)));
    m_poDictionary->AddEntry(std::move(apEntry));
  }
}
