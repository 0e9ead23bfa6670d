#pragma once
// The numbers that name the model's features and values. Code compares these
// numbers; the keywords live in the dictionaries alone. Only the enumerators
// that code names are listed: every other number of the dictionaries is a
// valid value of the enumeration all the same (a value made at run time
// takes a number from VAL_FIRST_DYNAMIC_ENUM_VALUE on).
#include <cstdint>

namespace DataModelIds {

// Feature numbers: 0 is no feature, 1 the wildcard; built-in features run from
// 2 to 1175 and built-in private features from 2000 to 2475. Features made at
// run time take 1176 to 1999 (public) and 2476 to 4999 (private).
enum tagFeatureEnum : int32_t {
  FEATURE_ENUMS_BASE = 0,
  FEAT_ANY = 1,
  FEAT_JOB = 2,
  FEAT_PRINTER_RESOLUTION = 94,
  FEAT_KVND_MEDIA_SIZE_OPTION = 168,
  FEAT_MEDIA_COL = 210,
  FEAT_PRINT_Jtkf = 286,
  FEAT_FAX_OUT_COL = 332,
  FEAT_JOB_HOLD_UNTIL_TIME = 827,
  FEAT_LAST_BUILT_IN_PUBLIC_ENUM_VALUE = 1175,
  FEAT_FIRST_DYNAMIC_ENUM_VALUE = 1176,
  PRIVATE_FEATURE_ENUMS_BASE = 2000,
  FEAT_LAST_BUILT_IN_PRIVATE_ENUM_VALUE = 2475,
  FEAT_FIRST_DYNAMIC_PRIVATE_ENUM_VALUE = 2476,
  FEAT_LAST_DYNAMIC_ENUM_VALUE = 4999,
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

  // kvnd-media-size-option: Letter (every page-size dictionary's fallback)
  // and the custom page size; the display units of page sizes.
  VAL_NA_LETTER = 6430,
  VAL_ORDAN_CUSTOM = 6730,
  VAL_DRV_UNITS_MILLIMETERS = 7491,
  VAL_DRV_UNITS_INCHES = 7492,

  VAL_FIRST_DYNAMIC_ENUM_VALUE = 11342,
  // Values made at run time from the counter stay below the private range;
  // values whose numbers a caller brings lie in the private range, which ends
  // below the event numbers.
  BEGIN_PRIVATE_VALUE_ENUM_OFFSET = 5000,
  VAL_FIRST_PRIVATE_ENUM_VALUE = VAL_FIRST_DYNAMIC_ENUM_VALUE + BEGIN_PRIVATE_VALUE_ENUM_OFFSET,
  BEGIN_EVENT_ENUMS = 21001,
};

// The seventeen feature policies, in the order dictionary entries hold them.
// Their numbers do not overlap, so a number alone names its policy.
enum DataModelModeEnum : int32_t { DM_MODE_DOCUMENT = 1, DM_MODE_DEVICE = 2, DM_MODE_DOC_AND_DEVICE = 3 };
enum CapabilitySourceEnum : int32_t { E_CAPSOURCE_DEVICE = 110, E_CAPSOURCE_OTHER = 111 };
enum QtsyDefinedFlagEnum : int32_t { E_IS_QTSY_DEFINED = 161, E_NOT_QTSY_DEFINED = 162 };
enum RequiredPolicyEnum : int32_t { E_REQUIRED_ALWAYS = 21, E_REQUIRED_NEVER = 22, E_REQUIRED_MAYBE = 23 };
enum ImmutablePolicyEnum : int32_t { E_IMMUTABLE_NEVER = 11, E_IMMUTABLE_ALWAYS = 12, E_IMMUTABLE_MAYBE = 13 };
enum StatusFlagEnum : int32_t { E_IS_STATUS = 31, E_NOT_STATUS = 32 };
enum JtkfParticipationEnum : int32_t {
  E_Jtkf_NO_PARTICIPATION = 41,
  E_Jtkf_PRINT_ONLY = 42,
  E_Jtkf_EXPORT_ONLY = 43,
  E_Jtkf_IMPORT_ONLY = 44,
  E_Jtkf_PRINT_AND_EXPORT_ONLY = 45,
  E_Jtkf_PRINT_AND_IMPORT_ONLY = 46,
  E_Jtkf_EXPORT_AND_IMPORT_ONLY = 47,
  E_Jtkf_PRINT_EXPORT_AND_IMPORT = 48,
};
enum CodeDrivenFlagEnum : int32_t { E_IS_CODE_DRIVEN = 51, E_NOT_CODE_DRIVEN = 52 };
enum DevmodeParticipationEnum : int32_t {
  E_DEVMODE_SAVE_AND_LOAD = 61,
  E_DEVMODE_NO_PARTICIPATION = 62,
  E_DEVMODE_SAVE_ONLY = 63,
  E_DEVMODE_LOAD_ONLY = 64,
};
enum SavedSettingsParticipationEnum : int32_t {
  E_SAVED_SETTINGS_SAVE_AND_LOAD = 81,
  E_SAVED_SETTINGS_NO_PARTICIPATION = 82,
  E_SAVED_SETTINGS_SAVE_ONLY = 83,
  E_SAVED_SETTINGS_LOAD_ONLY = 84,
};
enum DefaultSettingsParticipationEnum : int32_t {
  E_DEFAULT_SETTINGS_SAVE_AND_LOAD = 91,
  E_DEFAULT_SETTINGS_NO_PARTICIPATION = 92,
  E_DEFAULT_SETTINGS_SAVE_ONLY = 93,
  E_DEFAULT_SETTINGS_LOAD_ONLY = 94,
};
enum DriverDefaultsParticipationEnum : int32_t {
  E_DRIVER_DEFAULTS_FULL_PARTICIPATION = 171,
  E_DRIVER_DEFAULTS_NO_PARTICIPATION = 172,
};
enum StockListParticipateEnum : int32_t {
  E_STOCK_LIST_NO_PARTICIPATION = 181,
  E_STOCK_LIST_USER_ONLY = 182,
  E_STOCK_LIST_PRINTER_ONLY = 183,
  E_STOCK_LIST_ANY = 184,
  E_STOCK_LIST_ANY_IF_PARENT = 185,
  E_STOCK_LIST_ANY_IF_PARENT_OR_PRINTER = 186,
};
enum CapabilitiesValidationPolicyEnum : int32_t {
  E_CAPABILITIES_NOT_VALIDATED = 191,
  E_CAPABILITIES_FULLY_VALIDATED = 192,
  E_CAPABILITIES_FULLY_VALIDATED_IF_IN_EFFECTIVE_COL = 193,
  E_CAPABILITIES_ONLY_CHILDREN_VALIDATED = 194,
  E_CAPABILITIES_ALL_BUT_VALUE_VALIDATED = 195,
};
enum StateOnlyFlagEnum : int32_t { E_NOT_STATE_ONLY = 101, E_IS_STATE_ONLY = 102 };
enum ParentTypeEnum : int32_t {
  E_NOT_A_PARENT = 131,
  E_UNMANAGED_CONTEXT_PARENT = 132,
  E_MANAGED_CONTEXT_PARENT = 133,
  E_QTSY_XXX_CONTEXT_PARENT = 134,
};
enum XxxDefaultFlagEnum : int32_t { E_DOES_NOT_HAVE_XXX_DEFAULT = 221, E_HAS_XXX_DEFAULT = 222 };

// The kinds of capability; a capability's key is type x 65536 + feature number.
enum CapabilityTypeEnum : int32_t {
  CAPTYPE_ANY = 24001,
  CAPTYPE_INT_RANGE = 24002,
  CAPTYPE_DIMENSION_RANGE = 24003,
  CAPTYPE_SUPPORTED_FEATURES = 24004,
  CAPTYPE_SUPPORTED_VALUES = 24005,
  CAPTYPE_SUPPORTED_CHARS = 24006,
  CAPTYPE_REQUIRED_FEATURES = 24007,
  CAPTYPE_USER_DEFINABLE = 24008,
  CAPTYPE_IS_SUPPORTED = 24009,
  CAPTYPE_LIST_OF_RANGES = 24010,
  CAPTYPE_FEATURE_STATE = 24011,
  CAPTYPE_OPTION_STATE = 24012,
  CAPTYPE_UNSPECIFIED_STATE = 24013,
  CAPTYPE_NO_MORE_ENUMS = 24014,
};

// The settings instances of a model; SETTINGS_ANY is the wildcard.
enum SettingsEnum : int32_t {
  SETTINGS_ANY = 23001,
  SETTINGS_CURRENT = 23002,
  SETTINGS_DEFAULT = 23003,
  SETTINGS_CAPABILITIES = 23004,
  SETTINGS_SUPPLEMENTAL_DEFAULT = 23005,
  SETTINGS_PRINTER_DEFAULT = 23006,
  SETTINGS_CBRS = 23007,
  SETTINGS_TEMP = 23008,
  SETTINGS_NO_MORE_SETTINGS = 23009,
};
constexpr int32_t BEGIN_SETTINGS_ENUMS = SETTINGS_ANY;

// How one range lies against another, read from the range asked.
enum RangeCompareEnum : int32_t {
  RANGE_COMPARE_EQUAL = 0,
  RANGE_COMPARE_COVERS = 1,
  RANGE_COMPARE_INSIDE = 2,
  RANGE_COMPARE_BELOW = 3,
  RANGE_COMPARE_ABOVE = 4,
  RANGE_COMPARE_NO_OVERLAP = 5,
};

// The kind of a page size; PAGE_SIZE_TYPE_ANY_CUSTOM matches the three
// custom kinds and is never the type of an entry.
enum PageSizeTypeEnum : int32_t {
  PAGE_SIZE_TYPE_ODQ_STANDARD = 25001,
  PAGE_SIZE_TYPE_ODQ_ENVELOPE = 25002,
  PAGE_SIZE_TYPE_ODQ_CUSTOM = 25003,
  PAGE_SIZE_TYPE_MS_STANDARD = 25004,
  PAGE_SIZE_TYPE_MS_CUSTOM = 25005,
  PAGE_SIZE_TYPE_PRIVATE = 25006,
  PAGE_SIZE_TYPE_TRANSIENT = 25007,
  PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES = 25008,
  PAGE_SIZE_TYPE_ANY_CUSTOM = 25009,
};

}  // namespace DataModelIds
