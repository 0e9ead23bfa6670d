// Maps a kind number to a newly made, default-constructed object of the matching class.
// AttributeBytesValue's reader calls it after taking the kind byte, then sets the flag and fills
// in the payload itself. The factory keeps no state, so a temporary one serves for a single call.
// The caller owns the result.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesValueFactory.h"

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDataBlobValue.h"
#include "AttributeBytesDateTimeValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRangeOfDimensionValue.h"
#include "AttributeBytesRangeValue.h"
#include "AttributeBytesResolutionValue.h"
#include "AttributeBytesStringValue.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"

AttributeBytesValueFactory::AttributeBytesValueFactory() = default;

AttributeBytesValueFactory::~AttributeBytesValueFactory() = default;

std::unique_ptr<AttributeBytesValue> AttributeBytesValueFactory::CreateAttributeBytesValue(
    AttributeBytesValue::AttributeBytesValueEnum abvteValueType) const {
  std::unique_ptr<AttributeBytesValue> poValue;
  // A new kind needs its own case here as well as its name in GetDebugDisplayString; otherwise its
  // stored bytes can be written but not read back.
  switch (abvteValueType) {
    case AttributeBytesValue::ABVTE_OPTION:
      poValue = std::make_unique<AttributeBytesOptionValue>();
      break;
    case AttributeBytesValue::ABVTE_INTEGER:
      poValue = std::make_unique<AttributeBytesIntegerValue>();
      break;
    case AttributeBytesValue::ABVTE_STRING:
      poValue = std::make_unique<AttributeBytesStringValue>();
      break;
    case AttributeBytesValue::ABVTE_BOOLEAN:
      poValue = std::make_unique<AttributeBytesBooleanValue>();
      break;
    case AttributeBytesValue::ABVTE_RANGE:
      poValue = std::make_unique<AttributeBytesRangeValue>();
      break;
    case AttributeBytesValue::ABVTE_RANGEOFDIMENSION:
      poValue = std::make_unique<AttributeBytesRangeOfDimensionValue>();
      break;
    case AttributeBytesValue::ABVTE_DIMENSION:
      poValue = std::make_unique<AttributeBytesDimensionValue>();
      break;
    case AttributeBytesValue::ABVTE_RESOLUTION:
      poValue = std::make_unique<AttributeBytesResolutionValue>();
      break;
    case AttributeBytesValue::ABVTE_DATABLOB:
      poValue = std::make_unique<AttributeBytesDataBlobValue>();
      break;
    case AttributeBytesValue::ABVTE_LIST:
      poValue = std::make_unique<AttributeBytesListValue>();
      break;
    case AttributeBytesValue::ABVTE_DATETIME:
      poValue = std::make_unique<AttributeBytesDateTimeValue>();
      break;
    // Shared by kind 1 and by numbers outside the enum, such as 0 or 13, none of which has a class
    // to construct. The kind byte comes from the data being read, so such numbers can turn up
    // here.
    case AttributeBytesValue::ABVTE_UNSPECIFIED:
    default: {
      X_ASSERT((AttributeBytesValue::ABVTE_UNSPECIFIED != abvteValueType),
               u"The specified syntax, ABVTE_UNSPECIFIED, doesn't correspond to an "
               u"AttributeBytesValue-derived class!");
      // The enum is based on int, while the format string's %ld and %lx expect a long, hence the
      // conversion.
      const LONG lType = static_cast<LONG>(abvteValueType);
      X_THROW(ExceptionUnhandledSyntax, u"Unhandled AttributeBytesValue syntax, %s (%ld/0x%lx).",
              AttributeBytesValue::GetDebugDisplayString(abvteValueType).GetLpcwstr(), lType, lType);
    }
  }
  // The default branch throws, so poValue is set on each path that gets here.
  poValue->Dump(false);
  return poValue;
}

#undef ORDAN_FILE_CATEGORIES
