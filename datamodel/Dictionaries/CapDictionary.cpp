#include "CapDictionary.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "CapabilityDictionary.h"
#include "CapabilityEnumAndTypeIndex.h"
#include "CapabilityId.h"
#include "CapabilityTableRows.h"
#include "ListOfValuesItemId.h"
#include "DictionaryFillFault.h"
#include "ProcessTexts.h"

std::unique_ptr<CapabilityDictionaryEntry> CapDictionary::MakeRowEntry(size_t iRow) {
  const CapabilityTableRow& r = GetCapabilityTableRows()[iRow];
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
  const CapabilityTableRow* const pRows = GetCapabilityTableRows();
  const size_t cRows = GetCapabilityTableRowCount();
  CapabilityEnumAndTypeIndex* const poKeys =
      m_poDictionary->GetNumberOfIndexes() == 1
          ? dynamic_cast<CapabilityEnumAndTypeIndex*>(m_poDictionary->GetPrimaryIndex())
          : nullptr;
  // The rows stand in builder order: the builder's run starts at the first
  // row of its number.
  const size_t iFirst =
      std::lower_bound(pRows, pRows + cRows, nBuilder,
                       [](const CapabilityTableRow& kroRow, int n) { return kroRow.nBuilder < n; }) -
      pRows;
  for (size_t i = iFirst; i < cRows && pRows[i].nBuilder == nBuilder; ++i) {
    DictionaryFillFault::BeforeRow();
    if (poKeys != nullptr)
      poKeys->OfferRow(i);
    else
      m_poDictionary->AddEntry(MakeRowEntry(i));
  }
}
