#pragma once
// The keyword tables of a constraint file's conditions that both readers
// share: comparisons, value syntaxes, page-size and tray types, and the
// attributes of condition-options and relationship-options. Each look-up
// answers what the keyword means; what a reader does with an unknown one is
// the reader's.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "PlatformTypes.h"

class ConditionOptions;
class ConstraintMkIIOptions;
class XmlConstraintConditionBuilder;

class HUBMODEL_API XmlConstraintValueKeywords {
 public:
  // Codes of GetConditionOption beyond the streaming reader's -15 to -18.
  static constexpr LONG kBadTestResolution = -19;
  static constexpr LONG kBadMixedSizeAssertion = -20;

  // The eight comparisons the streaming reader accepts in test-value.
  static bool IsStreamingComparisonKeyword(const CXString& krcsKeyword);
  // 1 keyword, 2 integer, 3 text, 4 boolean, 5 dimension, 6 rangeOfInteger,
  // 7 page-size-type, 8 media-size-range, 9 tray-type; 0 for another syntax.
  static int GetValueTypeCode(const CXString& krcsSyntax);
  // Appends the page-size types of the keyword; false (nothing appended) for
  // an unknown keyword.
  static bool AppendPageSizeTypes(const CXString& krcsKeyword, std::vector<DataModelIds::PageSizeTypeEnum>& rvTypes);
  // 0 for the tray's media type, 1 for the tray; -1 for another text.
  static int GetTrayType(const CXString& krcsKeyword);
  // One condition-options attribute as the choice it sets: 0; -15 for an
  // unknown attribute; -16, -17, -18, kBadTestResolution or
  // kBadMixedSizeAssertion for a value the attribute does not take.
  static LONG GetConditionOption(const CXString& krcsName, const CXString& krcsValue, ConditionOptions& roChoice);
  // One relationship-options attribute as the option it sets: 0; -10 for an
  // unknown attribute; -11 to -14 for a value "priority", "capability-removal",
  // "rollback" or "debug" does not take. "info-msg" is a number, rounded.
  static LONG GetConstraintOption(const CXString& krcsName, const CXString& krcsValue, ConstraintMkIIOptions& roOption);
  // An integer test value: a dimension in hundredths of a millimetre when
  // the left feature's syntax is a dimension, an integer otherwise.
  static void SetIntegerValue(XmlConstraintConditionBuilder& roBuilder, int iValue);
  // A number of the file as an integer: the nearest one, a fraction from
  // 0.499999 rounding up.
  static int Rounded(const CXString& krcsText);
};
