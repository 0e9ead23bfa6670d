#include "AccountIDSourceText.h"

#include <algorithm>
#include <string>

#include "Number.h"
#include "SourceTextNumbers.h"

namespace {

constexpr int kMaxIdLength = 32;
constexpr LONG kMinSlot = 1;
constexpr LONG kMaxSlot = 150;

using sourcetext::ReadRounded;

struct Entry {
  CXString csId;
  LONG lSortOrder;
};

}  // namespace

LONG sourcetext::ReadRounded(const CXString& krcsText) {
  constexpr double kRoundingThreshold = 0.499999;
  Number oNumber;
  oNumber.SetStringValue(krcsText, false);
  return oNumber.GetLongValue(kRoundingThreshold);
}

bool AccountIDSourceText::IsValidWith(const CXString& krcsId, const CXString& krcsAllowed) {
  if (krcsId.IsEmpty() || krcsAllowed.IsEmpty()) return false;
  for (int i = 0; i < krcsId.GetLength(); ++i)
    if (krcsAllowed.Find(krcsId[i]) < 0) return false;
  return true;
}

std::vector<CXString> AccountIDSourceText::BuildList(const CXString& krcsText, const CXString& krcsAllowed) {
  std::vector<CXString> vResult;
  int iEnd = 0;
  while (iEnd < krcsText.GetLength() && krcsText[iEnd] != 0) ++iEnd;
  const CXString csText = krcsText.Left(iEnd);
  if (csText.IsBlank()) return vResult;
  const std::vector<CXString> vLines = csText.Tokenize(u'\n');
  bool afSlotSeen[kMaxSlot + 1] = {};
  std::vector<Entry> vEntries;
  for (size_t nLine = 1; nLine < vLines.size(); ++nLine) {  // the first line is the header
    if (vLines[nLine].IsBlank()) continue;
    const std::vector<CXString> vColumns = vLines[nLine].Tokenize(u'\t');
    if (vColumns.size() < 4) continue;
    const LONG lSlot = ReadRounded(vColumns[0]);
    if (lSlot < kMinSlot || lSlot > kMaxSlot || afSlotSeen[lSlot]) continue;
    afSlotSeen[lSlot] = true;  // taken even when the line is dropped below
    if (!IsValidWith(vColumns[1], krcsAllowed)) continue;
    if (CXString::CXStringEqualsWideString(vColumns[2], u"0")) continue;
    vEntries.push_back({vColumns[1].GetLength() > kMaxIdLength ? vColumns[1].Left(kMaxIdLength) : vColumns[1],
                        ReadRounded(vColumns[3])});
  }
  std::stable_sort(vEntries.begin(), vEntries.end(),
                   [](const Entry& a, const Entry& b) { return a.lSortOrder < b.lSortOrder; });
  for (const Entry& kroEntry : vEntries) {
    const bool fRepeat = std::any_of(vResult.begin(), vResult.end(), [&](const CXString& krcs) {
      return CXString::CXStringEqualsCXString(krcs, kroEntry.csId);
    });
    if (!fRepeat) vResult.push_back(kroEntry.csId);
  }
  return vResult;
}

ByteBuffer AccountIDSourceText::BuildCacheBytes(const std::vector<CXString>& kvIds) {
  ByteBuffer buf;
  for (const CXString& krcsId : kvIds) {
    buf.append(krcsId);
    buf.appendNullChar();
  }
  buf.appendNullChar();
  return buf;
}

std::vector<CXString> AccountIDSourceText::ReadCacheBytes(const ByteBuffer& kbufCache) {
  std::vector<CXString> vIds;
  const BYTE* p = kbufCache.getLpbyte();
  DWORD dwLeft = kbufCache.getDword();
  std::u16string s;
  while (dwLeft >= 2) {
    const WCHAR c = static_cast<WCHAR>(p[0] | (p[1] << 8));
    p += 2;
    dwLeft -= 2;
    if (c != 0) {
      s.push_back(c);
      continue;
    }
    if (s.empty()) break;  // the empty string ends the list
    vIds.emplace_back(s.data(), static_cast<int>(s.size()));
    s.clear();
  }
  return vIds;  // an ID cut off by the end of the data is dropped
}

