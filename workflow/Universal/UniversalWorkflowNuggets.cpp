// The readers of the printer's cached model information (the info nuggets),
// answered without a model. The cache is outside data: its records come
// through FindCachedInfoNugget's bounded reading, and an item of another
// kind than the one asked, or unspecified, reads as not there.
#include <memory>

#include "AttributeBytes.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesValueId.h"
#include "UniversalWorkflow.h"
#include "ValueId.h"

namespace {

// The item's value when it is specified and of that kind; null otherwise.
const AttributeBytesValue* SpecifiedValueOfKind(const std::unique_ptr<AttributeBytes>& krapoRecord,
                                                AttributeBytesValue::AttributeBytesValueEnum eKind) {
  if (!krapoRecord) return nullptr;
  const AttributeBytesValue& kroValue = krapoRecord->GetAttributeBytesValue();
  if (kroValue.GetAttributeBytesValueType() != eKind || !kroValue.IsSpecified()) return nullptr;
  return &kroValue;
}

}  // namespace

void UniversalWorkflow::GetOptionFromCachedDataModelInfoNuggets(HANDLE hPrinter, LONG lItem, CXString& rcsOption,
                                                                bool& rfFound) {
  rfFound = false;
  rcsOption = CXString(u"unspecified");
  std::unique_ptr<AttributeBytes> apoRecord;
  FindCachedInfoNugget(hPrinter, lItem, apoRecord);
  const auto* kpoOption = static_cast<const AttributeBytesOptionValue*>(
      SpecifiedValueOfKind(apoRecord, AttributeBytesValue::ABVTE_OPTION));
  if (kpoOption == nullptr) return;
  const AttributeBytesId& kroValue = kpoOption->GetValue();
  switch (kroValue.GetAttributeBytesIdType()) {
    case AttributeBytesId::ABIDE_VALUE: {
      // A number this process's dictionary does not know reads as absent.
      const auto eValue =
          static_cast<DataModelIds::tagValueEnum>(static_cast<const AttributeBytesValueId&>(kroValue).GetValueId());
      if (eValue == DataModelIds::VAL_UNSPECIFIED || !ValueId::DoesValueIdExist(eValue)) return;
      rcsOption = ValueId(eValue).GetValueName();
      rfFound = true;
      return;
    }
    case AttributeBytesId::ABIDE_NEWVALUE: {
      const CXString csKeyword = static_cast<const AttributeBytesNewValueId&>(kroValue).GetNewValueId();
      if (csKeyword.IsEmpty()) return;
      rcsOption = csKeyword;
      rfFound = true;
      return;
    }
    default:
      return;
  }
}

bool UniversalWorkflow::GetBooleanFromCachedDataModelInfoNuggets(HANDLE hPrinter, LONG lItem, bool& rfFound) {
  rfFound = false;
  std::unique_ptr<AttributeBytes> apoRecord;
  FindCachedInfoNugget(hPrinter, lItem, apoRecord);
  const auto* kpoBoolean = static_cast<const AttributeBytesBooleanValue*>(
      SpecifiedValueOfKind(apoRecord, AttributeBytesValue::ABVTE_BOOLEAN));
  if (kpoBoolean == nullptr) return false;
  rfFound = true;
  return kpoBoolean->GetValue();
}

LONG UniversalWorkflow::GetIntegerFromCachedDataModelInfoNuggets(HANDLE hPrinter, LONG lItem, bool& rfFound) {
  rfFound = false;
  std::unique_ptr<AttributeBytes> apoRecord;
  FindCachedInfoNugget(hPrinter, lItem, apoRecord);
  const auto* kpoInteger = static_cast<const AttributeBytesIntegerValue*>(
      SpecifiedValueOfKind(apoRecord, AttributeBytesValue::ABVTE_INTEGER));
  if (kpoInteger == nullptr) return 0;
  rfFound = true;
  return kpoInteger->GetValue();
}
