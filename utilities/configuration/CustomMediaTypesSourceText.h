#pragma once
// The custom media types source file and the cached list, as data: the
// file's text (a header line, then per type a tab-separated line of number,
// name, two unread columns, sort order and the hidden flag "0") and the
// flat byte layout of the per-user cache.
#include <vector>

#include "ByteBuffer.h"
#include "CustomMediaType.h"
#include "CXString.h"
#include "ToolbaseExport.h"

class TOOLBASE_API CustomMediaTypesSourceText {
 public:
  // The types of a source text, in file order: appended to all types and,
  // when visible, to visible types. True when the text holds a character
  // other than a space (before its first zero character).
  static bool Parse(const CXString& krcsText, std::vector<_CustomMediaType>& rvAll,
                    std::vector<_CustomMediaType>& rvVisible);
  // By sort order, then name by code units (case-sensitive, no locale).
  static void Sort(std::vector<_CustomMediaType>& rvTypes);
  // The cache layout of a list: per type id, name, visible byte, sort order,
  // keyword, then the end record with id -1.
  static ByteBuffer BuildCacheBytes(const std::vector<_CustomMediaType>& kvAll);
  // Appends the records of cache bytes up to the end record or the end of
  // the data, whichever comes first; a record cut short is dropped.
  static void ReadCacheBytes(const ByteBuffer& kbufCache, std::vector<_CustomMediaType>& rvAll,
                             std::vector<_CustomMediaType>& rvVisible);
};
