#pragma once
// The account-ID file and the cached list, as data: the file's text (a
// header line, then per ID a tab-separated line of slot, ID, enabled flag
// and sort order) and the per-user cache layout.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ToolbaseExport.h"

class TOOLBASE_API AccountIDSourceText {
 public:
  // The IDs of a file's text in list order: valid (every character in
  // krcsAllowed), cut to 32 characters, enabled, first line per slot,
  // ordered by sort order (file order within one), exact repeats removed.
  static std::vector<CXString> BuildList(const CXString& krcsText, const CXString& krcsAllowed);
  // False for an empty ID or an empty allowed text.
  static bool IsValidWith(const CXString& krcsId, const CXString& krcsAllowed);
  // Each ID and a zero character, then one more zero character.
  static ByteBuffer BuildCacheBytes(const std::vector<CXString>& kvIds);
  // The IDs up to the first empty one or the end of the data; an ID cut
  // off by the end of the data is dropped.
  static std::vector<CXString> ReadCacheBytes(const ByteBuffer& kbufCache);
};
