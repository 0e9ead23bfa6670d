#include "CustomMediaTypesSourceText.h"

#include <algorithm>
#include <string>

#include "Number.h"
#include "SourceTextNumbers.h"

namespace {

const WCHAR kszKeywordPrefix[] = u"custom-media-type-";
constexpr LONG kMinId = 1;
constexpr LONG kMaxId = 150;

// The text before its first zero character.
CXString UpToFirstZero(const CXString& krcsText) {
  int i = 0;
  while (i < krcsText.GetLength() && krcsText[i] != 0) ++i;
  return i == krcsText.GetLength() ? krcsText : krcsText.Left(i);
}

using sourcetext::ReadRounded;

bool CodeUnitsLess(const CXString& a, const CXString& b) {
  return std::lexicographical_compare(a.GetLpcwstr(), a.GetLpcwstr() + a.GetLength(), b.GetLpcwstr(),
                                      b.GetLpcwstr() + b.GetLength());
}

void SortTypes(std::vector<_CustomMediaType>& rvTypes) {
  if (rvTypes.size() < 2) return;
  std::stable_sort(rvTypes.begin(), rvTypes.end(), [](const _CustomMediaType& a, const _CustomMediaType& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    return CodeUnitsLess(a.name, b.name);
  });
}

void AppendLong(ByteBuffer& rbuf, LONG lValue) { rbuf.append(ByteBuffer::createFromLongValue(lValue)); }

void AppendText(ByteBuffer& rbuf, const CXString& krcsText) {
  rbuf.append(krcsText);
  rbuf.appendNullChar();
}

// Cursor over cache bytes; every read fails (false) at the end of the data.
struct CacheCursor {
  const BYTE* p;
  DWORD left;
  bool Long(LONG& rl) {
    if (left < 4) return false;
    rl = ByteBuffer::WalkBufferToGetLong(p, left);
    return true;
  }
  bool Byte(BYTE& rb) {
    if (left < 1) return false;
    rb = ByteBuffer::WalkBufferToGetByte(p, left);
    return true;
  }
  bool Text(CXString& rcs) {
    std::u16string s;
    for (;;) {
      if (left < 2) return false;
      const WCHAR c = static_cast<WCHAR>(p[0] | (p[1] << 8));
      p += 2;
      left -= 2;
      if (c == 0) break;
      s.push_back(c);
    }
    rcs = CXString(s.data(), static_cast<int>(s.size()));
    return true;
  }
};

}  // namespace

bool CustomMediaTypesSourceText::Parse(const CXString& krcsText, std::vector<_CustomMediaType>& rvAll,
                                                     std::vector<_CustomMediaType>& rvVisible) {
  const CXString csText = UpToFirstZero(krcsText);
  if (csText.IsBlank()) return false;
  bool afSeen[kMaxId + 1] = {};
  const std::vector<CXString> vLines = csText.Tokenize(u'\n');
  for (size_t nLine = 1; nLine < vLines.size(); ++nLine) {  // the first line is the header
    const CXString& krcsLine = vLines[nLine];
    if (krcsLine.IsBlank()) continue;
    const std::vector<CXString> vColumns = krcsLine.Tokenize(u'\t');
    if (vColumns.size() < 6) continue;
    const LONG lId = ReadRounded(vColumns[0]);
    if (lId < kMinId || lId > kMaxId || afSeen[lId]) continue;
    afSeen[lId] = true;
    _CustomMediaType oType;
    oType.id = lId;
    oType.name = vColumns[1];
    oType.sortOrder = ReadRounded(vColumns[4]);
    CXString csHidden = vColumns[5];
    csHidden.Remove(u'\r');
    csHidden.Remove(u'\n');
    oType.visible = !CXString::CXStringEqualsWideString(csHidden, u"0");
    oType.keyword = kszKeywordPrefix;
    oType.keyword += CXString(std::to_string(lId).c_str());
    rvAll.push_back(oType);
    if (oType.visible) rvVisible.push_back(oType);
  }
  return true;
}

ByteBuffer CustomMediaTypesSourceText::BuildCacheBytes(const std::vector<_CustomMediaType>& kvAll) {
  ByteBuffer buf;
  for (const _CustomMediaType& kroType : kvAll) {
    AppendLong(buf, kroType.id);
    AppendText(buf, kroType.name);
    buf.appendByte(kroType.visible ? 1 : 0);
    AppendLong(buf, kroType.sortOrder);
    AppendText(buf, kroType.keyword);
  }
  AppendLong(buf, -1);
  buf.appendNullChar();
  buf.appendByte(0);
  AppendLong(buf, -1);
  buf.appendNullChar();
  return buf;
}

void CustomMediaTypesSourceText::ReadCacheBytes(const ByteBuffer& kbufCache, std::vector<_CustomMediaType>& rvAll,
                                                   std::vector<_CustomMediaType>& rvVisible) {
  CacheCursor cursor{kbufCache.getLpbyte(), kbufCache.getDword()};
  for (;;) {
    _CustomMediaType oType;
    BYTE bVisible = 0;
    if (!cursor.Long(oType.id) || oType.id == -1) return;
    if (!cursor.Text(oType.name) || !cursor.Byte(bVisible) || !cursor.Long(oType.sortOrder) ||
        !cursor.Text(oType.keyword))
      return;
    oType.visible = bVisible != 0;
    rvAll.push_back(oType);
    if (oType.visible) rvVisible.push_back(oType);
  }
}

void CustomMediaTypesSourceText::Sort(std::vector<_CustomMediaType>& rvTypes) { SortTypes(rvTypes); }
