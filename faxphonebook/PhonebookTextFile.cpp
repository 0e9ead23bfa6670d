#include "ImportExportDlg.h"

#include <string>
#include <string_view>

#include "OrdanUtilities.h"

namespace {

// The text of a piece: UTF-8 or UTF-16LE (by its second byte) with the
// option, else the ANSI code page; up to the first zero.
CXString DecodePiece(const BYTE* pb, DWORD cb, bool fUtf8) {
  if (fUtf8 && cb >= 2 && pb[1] == 0) {
    DWORD n = 0;
    while (n + 1 < cb && (pb[n] != 0 || pb[n + 1] != 0)) n += 2;
    std::u16string str;
    for (DWORD i = 0; i < n; i += 2) str.push_back(static_cast<char16_t>(pb[i] | (pb[i + 1] << 8)));
    return CXString(str.c_str(), static_cast<int>(str.size()));
  }
  DWORD n = 0;
  while (n < cb && pb[n] != 0) ++n;
  if (n == 0) return CXString();
  if (fUtf8) {
    const ByteBuffer kb = OrdanUtilities::UTF8_Decode(reinterpret_cast<const char*>(pb), n);
    return CXString(reinterpret_cast<const WCHAR*>(kb.getLpbyte()), static_cast<int>(kb.getDword() / 2));
  }
  return CXString(reinterpret_cast<const char*>(pb), static_cast<int>(n));
}

uint64_t EncodedSize(const CXString& krcs, bool fUtf8, bool fWide) {
  if (fWide) return static_cast<uint64_t>(krcs.GetLength()) * 2;
  if (fUtf8) return OrdanUtilities::UTF8_Encode(krcs.GetLpcwstr(), static_cast<DWORD>(krcs.GetLength())).getDword();
  const std::vector<char> kv = krcs.GetAsMultiByte(0);
  return kv.empty() ? 0 : kv.size() - 1;
}

int FindNth(const CXString& krcs, const CXString& krcsWhat, int iNth) {
  int iAt = -1;
  for (int i = 0; i < iNth; ++i) {
    iAt = krcs.Find(krcsWhat.GetLpcwstr(), i == 0 ? 0 : iAt + krcsWhat.GetLength());
    if (iAt < 0) return -1;
  }
  return iAt;
}

}  // namespace

void ReadPhonebookText(const PhonebookTextFormat& krFormat, uint64_t ullSize,
                       const std::function<DWORD(uint64_t, BYTE*, DWORD)>& krRead,
                       const std::function<bool(const CXString&)>& krHandle) {
  const DWORD kcFields = static_cast<DWORD>(krFormat.vFields.size());
  if (kcFields == 0 || kcFields > kFieldCount) return;
  const DWORD kcbPiece = kcFields * 120;
  std::vector<BYTE> vPiece(kcbPiece + 3);
  uint64_t ullOffset = 0;
  while (ullOffset < ullSize) {
    std::fill(vPiece.begin(), vPiece.end(), 0);
    const DWORD kcbRead = krRead(ullOffset, vPiece.data(), kcbPiece);
    if (kcbRead == 0) return;
    const bool kfWide = krFormat.fUtf8 && kcbRead >= 2 && vPiece[1] == 0;
    const CXString kcsText = DecodePiece(vPiece.data(), std::min(kcbRead, kcbPiece), krFormat.fUtf8);
    if (kcsText.IsEmpty()) return;  // nothing to move past: the import ends
    int iEnd = -1;
    if (!krFormat.csRecord.IsEmpty())
      iEnd = krFormat.csRecord.Compare(krFormat.csField.GetLpcwstr()) != 0
                 ? kcsText.Find(krFormat.csRecord.GetLpcwstr())
                 : FindNth(kcsText, krFormat.csRecord, static_cast<int>(kcFields));
    if (iEnd < 0) {
      krHandle(kcsText);
      return;
    }
    const CXString kcsRecord = kcsText.Left(iEnd);
    const bool kfGoOn = krHandle(kcsRecord);
    const uint64_t kullAdvance = EncodedSize(kcsRecord + krFormat.csRecord, krFormat.fUtf8, kfWide);
    if (!kfGoOn || kullAdvance == 0) return;
    ullOffset += kullAdvance;
  }
}

bool SplitPhonebookRecord(const PhonebookTextFormat& krFormat, const CXString& krcsRecord, PhonebookValues& rValues) {
  for (CXString& rcs : rValues) rcs.Empty();
  CXString csRest = krcsRecord;
  const int kcDelimiter = krFormat.csField.GetLength();
  for (int iField : krFormat.vFields) {
    if (iField < 0 || iField >= kFieldCount) continue;
    CXString csValue;
    bool fWhole = false;
    if (!csRest.IsEmpty() && csRest[0] == u'"') {
      int i = 0;
      while (i < csRest.GetLength() && csRest[i] == u'"') ++i;
      csRest = csRest.Mid(i);
      const int kiQuote = csRest.Find(u'"');
      if (kiQuote >= 0) {
        csValue = csRest.Left(kiQuote);
        csRest = csRest.Mid(std::min(csRest.GetLength(), kiQuote + 1 + kcDelimiter));
      } else {
        fWhole = true;
      }
    } else {
      const int kiAt = kcDelimiter > 0 ? csRest.Find(krFormat.csField.GetLpcwstr()) : -1;
      if (kiAt >= 0) {
        csValue = csRest.Left(kiAt);
        csRest = csRest.Mid(kiAt + kcDelimiter);
      } else {
        fWhole = true;
      }
    }
    if (fWhole) {
      if (rValues[kFieldName].IsEmpty() && rValues[kFieldFirstName].IsEmpty() && rValues[kFieldLastName].IsEmpty() &&
          rValues[kFieldFax].IsEmpty())
        return false;
      csValue = csRest;
      csRest.Empty();
    }
    csValue.TrimLeft();
    csValue.TrimRight();
    if (iField == kFieldFax) csValue.Remove(u'-');
    rValues[static_cast<size_t>(iField)] = csValue;
  }
  if (rValues[kFieldName].IsEmpty())
    rValues[kFieldName] = rValues[kFieldFirstName] + CXString(u" ") + rValues[kFieldLastName];
  return true;
}

CXString BuildPhonebookRecord(const PhonebookTextFormat& krFormat, const PhonebookValues& krValues) {
  // Built in one buffer: joining texts would copy the record once a field.
  std::u16string str;
  str.reserve(256);
  const std::u16string_view kvField(krFormat.csField.GetLpcwstr(), static_cast<size_t>(krFormat.csField.GetLength()));
  bool fFirst = true;
  for (int iField : krFormat.vFields) {
    if (iField < 0 || iField >= kFieldCount) continue;
    const CXString& krcsValue = krValues[static_cast<size_t>(iField)];
    const std::u16string_view kvValue(krcsValue.GetLpcwstr(), static_cast<size_t>(krcsValue.GetLength()));
    if (!fFirst) str += kvField;
    fFirst = false;
    if (!krFormat.csField.IsEmpty() && krcsValue.Find(krFormat.csField.GetLpcwstr()) >= 0) {
      str += u'"';
      str += kvValue;
      str += u'"';
    } else {
      str += kvValue;
    }
  }
  str.append(krFormat.csRecord.GetLpcwstr(), static_cast<size_t>(krFormat.csRecord.GetLength()));
  return CXString(str.data(), static_cast<int>(str.size()));
}

CXString ExportPathOf(const CXString& krcsPath) {
  CXString csTail = krcsPath.Right(4);
  if (csTail.CompareNoCase(u".csv") == 0 || csTail.CompareNoCase(u".txt") == 0) return krcsPath;
  if (!krcsPath.IsEmpty() && krcsPath[krcsPath.GetLength() - 1] == u'.') return krcsPath + CXString(u"csv");
  return krcsPath + CXString(u".csv");
}

