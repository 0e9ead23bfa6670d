#pragma once
// The numbers that name the model's features and values. Code compares these
// numbers; the keywords live in the dictionaries alone. Only the enumerators
// that code names are listed: every other number of the dictionaries is a
// valid value of the enumeration all the same (a value made at run time
// takes a number from VAL_FIRST_DYNAMIC_ENUM_VALUE on).
#include <cstdint>

namespace DataModelIds {

enum tagFeatureEnum : int32_t {
  FEATURE_ENUMS_BASE = 0,
  FEAT_ANY = 1,
};

enum tagValueEnum : int32_t {
  VAL_UNSPECIFIED = 5001,

  // print-quality-level
  VAL_PRINT_QUALITY_HIGHEST_RESOLUTION = 5478,
  VAL_PRINT_QUALITY_HIGHEST_QUALITY = 5479,
  VAL_PRINT_QUALITY_HIGH_SPEED = 5480,

  // rgb-monochrome-grayline-mapping
  VAL_NEUTRAL_GRAY_PURE_BLK = 8411,
  VAL_NEUTRAL_GRAY_COMPOSITE = 8412,

  // kvnd-printer-controller-family
  VAL_KVND_TARVOS = 8430,
  VAL_KVND_PELLOR = 8431,
  VAL_KVND_QUILLON = 8432,
  VAL_KVND_FENNICK = 8433,
  VAL_KVND_SORVANE = 8434,
  VAL_KVND_TIDEWICK = 11159,
  VAL_KVND_A1 = 11298,
  VAL_KVND_DAREVI = 11322,

  // kvnd-printer-company-name
  VAL_KVND_PRINTER_COMPANY_NAME_ORDAN = 8725,
  VAL_KVND_PRINTER_COMPANY_NAME_VELMONT = 8726,
  VAL_KVND_PRINTER_COMPANY_NAME_CORVANE = 8727,
  VAL_KVND_PRINTER_COMPANY_NAME_VANTREL = 8728,

  VAL_FIRST_DYNAMIC_ENUM_VALUE = 11342,
};

}  // namespace DataModelIds
