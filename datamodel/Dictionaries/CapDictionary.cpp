#include "CapDictionary.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "BuilderTableRows.h"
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
  AddBuilderTableRows<CapabilityEnumAndTypeIndex>(
      *m_poDictionary, GetCapabilityTableRowCount(), nBuilder,
      GetCapabilityTableRowBuilder, MakeRowEntry);
}
