#pragma once
// Conversions between category names and masks, and the bracketed name list
// that a message line can show.
#include "DebugMessageCategories.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CXString;

class TOOLBASE_API DebugMessageCategoryHelper {
 public:
  // The name of a mask that is exactly one table entry (one bit, or every bit
  // for "all"); otherwise a failed verification and the empty string.
  static const CXString& GetCategoryString(ULONGLONG ui64Mask);

  // The mask of a name (exact, case-sensitive), or 0 for an unknown name.
  static ULONGLONG GetCategoryFromString(const CXString& krcsName);

  // Appends "[ name name ... ] " for the set's names, in name order, to the
  // text already in the buffer; never "all". Appends are bounded and always
  // leave the text terminated; an invalid size or an unterminated buffer is
  // left untouched.
  static void AddCategoryStringsToBuffer(const DebugMessageCategories& kroCategories, LPWSTR pszBuffer,
                                         size_t cchBuffer);

  // The categories named by a comma-separated list: items are trimmed, empty
  // and unknown items select nothing, "all" selects every category.
  static DebugMessageCategories ParseCategoryList(const CXString& krcsList);

  // The included categories with the excluded ones removed, both given as
  // comma-separated lists.
  static DebugMessageCategories GetAllowedCategories(const CXString& krcsIncluded,
                                                     const CXString& krcsExcluded);

 private:
  static void EnsureMappingsAreInitialized();
};
