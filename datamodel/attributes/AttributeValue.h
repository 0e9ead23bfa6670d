#pragma once
// The base of the model's values. For now it names the syntax of a value,
// identifier or dictionary entry and the syntaxes' debug names.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API AttributeValue {
 public:
  enum AttributeValueEnum : int32_t {
    AVTE_UNSPECIFIED = 1,
    AVTE_OPTION = 2,
    AVTE_INTEGER = 3,
    AVTE_DIMENSION = 4,
    AVTE_STRING = 5,
    AVTE_BOOLEAN = 6,
    AVTE_RANGEOFINTEGER = 7,
    AVTE_RANGEOFDIMENSION = 8,
    AVTE_PAGESIZE = 9,
    AVTE_RESOLUTION = 10,
    AVTE_LISTOFVALUES = 11,
    AVTE_LISTOFATTRIBUTES = 12,
    AVTE_BYTES = 13,
    AVTE_DATETIME = 14,
  };

  // The enumerator's name; any other number is reported and named "UNKNOWN!".
  static CXString GetDebugDisplayString(AttributeValueEnum eSyntax);
};
