#include "ImportExportDlg.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "WideString.h"

namespace {

// A piece's text with the byte offset each unit starts at, and one more
// for the end, so that a record's length in the file is known exactly
// even when a byte did not decode.
struct DecodedPiece {
  std::u16string str;
  std::vector<DWORD> vOffsets;
};

// UTF-8 as RFC 3629: a byte that starts no valid sequence becomes U+FFFD on
// its own, and the next byte is read afresh.
void DecodeUtf8(const BYTE* pb, DWORD n, DecodedPiece& roOut) {
  for (DWORD i = 0; i < n;) {
    const BYTE kb = pb[i];
    DWORD cb = 0;
    char32_t c = 0;
    if (kb < 0x80) cb = 1, c = kb;
    else if (kb >= 0xC2 && kb <= 0xDF) cb = 2, c = kb & 0x1F;
    else if (kb >= 0xE0 && kb <= 0xEF) cb = 3, c = kb & 0x0F;
    else if (kb >= 0xF0 && kb <= 0xF4) cb = 4, c = kb & 0x07;
    bool fValid = cb != 0 && i + cb <= n;
    for (DWORD k = 1; fValid && k < cb; ++k) {
      fValid = (pb[i + k] & 0xC0) == 0x80;
      c = (c << 6) | (pb[i + k] & 0x3F);
    }
    if (fValid && ((cb == 3 && c < 0x800) || (c >= 0xD800 && c < 0xE000) || (cb == 4 && (c < 0x10000 || c > 0x10FFFF))))
      fValid = false;
    if (!fValid) cb = 1, c = 0xFFFD;
    if (c >= 0x10000) {
      roOut.str.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      roOut.vOffsets.push_back(i);
      c = 0xDC00 + ((c - 0x10000) & 0x3FF);
    }
    roOut.str.push_back(static_cast<char16_t>(c));
    roOut.vOffsets.push_back(i);
    i += cb;
  }
  roOut.vOffsets.push_back(n);
}

// The text of a piece: UTF-8 or UTF-16LE (by its second byte) with the
// option, else the ANSI code page (without offsets); up to the first zero.
DecodedPiece DecodePiece(const BYTE* pb, DWORD cb, bool fUtf8) {
  DecodedPiece o;
  if (fUtf8 && cb >= 2 && pb[1] == 0) {
    DWORD n = 0;
    while (n + 1 < cb && (pb[n] != 0 || pb[n + 1] != 0)) n += 2;
    for (DWORD i = 0; i < n; i += 2) {
      o.str.push_back(static_cast<char16_t>(pb[i] | (pb[i + 1] << 8)));
      o.vOffsets.push_back(i);
    }
    o.vOffsets.push_back(n);
    return o;
  }
  DWORD n = 0;
  while (n < cb && pb[n] != 0) ++n;
  if (fUtf8) {
    DecodeUtf8(pb, n, o);
  } else if (n != 0) {
    const CXString kcs(reinterpret_cast<const char*>(pb), static_cast<int>(n));
    o.str.assign(kcs.GetLpcwstr(), static_cast<size_t>(kcs.GetLength()));
  }
  return o;
}

uint64_t AnsiSize(const CXString& krcs) {
  const std::vector<char> kv = krcs.GetAsMultiByte(0);
  return kv.empty() ? 0 : kv.size() - 1;
}

std::u16string Text(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr(), static_cast<size_t>(krcs.GetLength())); }

// One value of a record as RFC 4180 reads it: a value that begins with a
// double quote runs to the closing quote ("" inside it is one quote), so
// delimiters, CR and LF inside it are its own; text after the closing quote
// up to the delimiter is kept as written.
struct ScannedValue {
  std::u16string str;
  bool fQuoted = false;
  bool fClosed = false;     // the quote was closed
  enum { kByField, kByRecord, kByEnd } eEnd = kByEnd;
  size_t iNext = 0;         // after a field delimiter; at a record delimiter or the end
};

ScannedValue ScanValue(const std::u16string& krstr, size_t i, const std::u16string& krstrField,
                       const std::u16string& krstrRecord) {
  ScannedValue o;
  if (i < krstr.size() && krstr[i] == u'"') {
    o.fQuoted = true;
    for (++i; i < krstr.size(); ++i) {
      if (krstr[i] != u'"') {
        o.str.push_back(krstr[i]);
      } else if (i + 1 < krstr.size() && krstr[i + 1] == u'"') {
        o.str.push_back(u'"');
        ++i;
      } else {
        o.fClosed = true;
        ++i;
        break;
      }
    }
  }
  for (; i < krstr.size(); ++i) {
    if (!krstrRecord.empty() && krstr.compare(i, krstrRecord.size(), krstrRecord) == 0) {
      o.eEnd = ScannedValue::kByRecord;
      o.iNext = i;
      return o;
    }
    if (!krstrField.empty() && krstr.compare(i, krstrField.size(), krstrField) == 0) {
      o.eEnd = ScannedValue::kByField;
      o.iNext = i + krstrField.size();
      return o;
    }
    o.str.push_back(krstr[i]);
  }
  o.iNext = krstr.size();
  return o;
}

// Where the first record of the text ends (its delimiter's index), -1 when
// the text holds no delimiter outside a quoted value. With one delimiter for
// both, every N-th delimiter ends a record.
int RecordEnd(const PhonebookTextFormat& krFormat, const std::u16string& krstr, size_t cFields) {
  const std::u16string kstrRecord = Text(krFormat.csRecord), kstrField = Text(krFormat.csField);
  const bool kfShared = kstrRecord == kstrField;
  size_t i = 0;
  for (size_t k = 1;; ++k) {
    const ScannedValue ko = ScanValue(krstr, i, kstrField, kfShared ? std::u16string() : kstrRecord);
    if (ko.eEnd == ScannedValue::kByRecord) return static_cast<int>(ko.iNext);
    if (ko.eEnd == ScannedValue::kByEnd) return -1;
    if (kfShared && k == cFields) return static_cast<int>(ko.iNext - kstrField.size());
    i = ko.iNext;
  }
}

// Formula characters of spreadsheets. An exported value that begins with
// one, after any number of apostrophes, gets one apostrophe more (and
// quotes); an imported quoted value of that form loses one. So no value is
// a formula when the file is opened, and every value comes back as it was.
constexpr char16_t kszFormulaStart[] = u"=+-@";

bool IsFormulaLike(const std::u16string& krstr, size_t cMinApostrophes) {
  size_t i = 0;
  while (i < krstr.size() && krstr[i] == u'\'') ++i;
  return i >= cMinApostrophes && i < krstr.size() && std::u16string_view(kszFormulaStart).find(krstr[i]) != std::u16string_view::npos;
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
    const DecodedPiece koPiece = DecodePiece(vPiece.data(), std::min(kcbRead, kcbPiece), krFormat.fUtf8);
    if (koPiece.str.empty()) return;  // nothing to move past: the import ends
    const int kiEnd = krFormat.csRecord.IsEmpty() ? -1 : RecordEnd(krFormat, koPiece.str, kcFields);
    if (kiEnd < 0) {
      krHandle(CXString(koPiece.str.data(), static_cast<int>(koPiece.str.size())));
      return;
    }
    const CXString kcsRecord(koPiece.str.data(), kiEnd);
    const bool kfGoOn = krHandle(kcsRecord);
    const size_t kiNext = static_cast<size_t>(kiEnd) + static_cast<size_t>(krFormat.csRecord.GetLength());
    const uint64_t kullAdvance = koPiece.vOffsets.empty() ? AnsiSize(kcsRecord + krFormat.csRecord)
                                                          : koPiece.vOffsets[std::min(kiNext, koPiece.str.size())];
    if (!kfGoOn || kullAdvance == 0) return;
    ullOffset += kullAdvance;
  }
}

bool SplitPhonebookRecord(const PhonebookTextFormat& krFormat, const CXString& krcsRecord, PhonebookValues& rValues) {
  for (CXString& rcs : rValues) rcs.Empty();
  const std::u16string kstrRecord = Text(krcsRecord), kstrField = Text(krFormat.csField);
  size_t i = 0;
  bool fEnded = false;
  for (int iField : krFormat.vFields) {
    if (iField < 0 || iField >= kFieldCount) continue;
    ScannedValue o;
    if (!fEnded) o = ScanValue(kstrRecord, i, kstrField, std::u16string());
    i = o.iNext;
    // An unquoted value that is not followed by a delimiter is the record's
    // last: valid only once a name or fax number came.
    if (fEnded || (o.eEnd == ScannedValue::kByEnd && !o.fClosed)) {
      if (rValues[kFieldName].IsEmpty() && rValues[kFieldFirstName].IsEmpty() && rValues[kFieldLastName].IsEmpty() &&
          rValues[kFieldFax].IsEmpty())
        return false;
    }
    if (o.eEnd == ScannedValue::kByEnd) fEnded = true;
    CXString csValue(o.str.data(), static_cast<int>(o.str.size()));
    if (!o.fQuoted) {
      csValue.TrimLeft();
      csValue.TrimRight();
    } else if (IsFormulaLike(o.str, 1)) {
      csValue = csValue.Mid(1);
    }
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
  const std::u16string kstrField = Text(krFormat.csField), kstrRecord = Text(krFormat.csRecord);
  bool fFirst = true;
  for (int iField : krFormat.vFields) {
    if (iField < 0 || iField >= kFieldCount) continue;
    const std::u16string kstrValue = Text(krValues[static_cast<size_t>(iField)]);
    if (!fFirst) str += kstrField;
    fFirst = false;
    // Quoted (RFC 4180) when reading would otherwise change it: delimiters,
    // quotes, line ends, blanks the import trims, a formula start.
    const bool kfFormula = IsFormulaLike(kstrValue, 0);
    const bool kfQuote =
        kfFormula || kstrValue.find_first_of(u"\"\r\n") != std::u16string::npos ||
        (!kstrField.empty() && kstrValue.find(kstrField) != std::u16string::npos) ||
        (!kstrRecord.empty() && kstrValue.find(kstrRecord) != std::u16string::npos) ||
        (!kstrValue.empty() && (plat::iswspace(kstrValue.front()) || plat::iswspace(kstrValue.back())));
    if (!kfQuote) {
      str += kstrValue;
      continue;
    }
    str += u'"';
    if (kfFormula) str += u'\'';
    for (char16_t c : kstrValue) {
      if (c == u'"') str += u'"';
      str += c;
    }
    str += u'"';
  }
  str += kstrRecord;
  return CXString(str.data(), static_cast<int>(str.size()));
}

CXString ExportPathOf(const CXString& krcsPath) {
  CXString csTail = krcsPath.Right(4);
  if (csTail.CompareNoCase(u".csv") == 0 || csTail.CompareNoCase(u".txt") == 0) return krcsPath;
  if (!krcsPath.IsEmpty() && krcsPath[krcsPath.GetLength() - 1] == u'.') return krcsPath + CXString(u"csv");
  return krcsPath + CXString(u".csv");
}

