#include "CapDictionary.h"

#include <memory>

#include "CapabilityDictionary.h"
#include "CapabilityId.h"
#include "CapabilityTableRows.h"
#include "ListOfValuesItemId.h"
#include "DictionaryFillFault.h"

void CapDictionary::AddBuilderRows(int nBuilder) {
  const CapabilityTableRow* const pRows = GetCapabilityTableRows();
  const size_t cRows = GetCapabilityTableRowCount();
  for (size_t i = 0; i < cRows; ++i) {
    const CapabilityTableRow& r = pRows[i];
    if (r.nBuilder != nBuilder) continue;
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
