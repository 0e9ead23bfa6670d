#pragma once
// The text type of the whole system: UTF-16 text with its length in one
// reference-counted block that copies share until one of them writes.
#include <vector>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "WideFormat.h"

// The block header; capacity + 1 characters follow it directly. Every
// deliverable reads this layout through the inline members.
class ByteBuffer;

struct CXStringData {
  LONG nRefs;        // holders; -1 for a locked block or the shared empty block
  int nDataLength;   // characters, terminator not counted
  int nAllocLength;  // room in characters, terminator not counted

  WCHAR* data() { return reinterpret_cast<WCHAR*>(this + 1); }
};

class TOOLBASE_API CXString {
 public:
  // Construction and lifetime.
  CXString();
  // Sharing a counted block is the hot path of the whole system: inline.
  CXString(const CXString& stringSrc) {
    CXStringData* pSrc = stringSrc.GetData();
    if (__atomic_load_n(&pSrc->nRefs, __ATOMIC_RELAXED) >= 0) {
      __atomic_fetch_add(&pSrc->nRefs, 1, __ATOMIC_RELAXED);
      m_pchData = stringSrc.m_pchData;
    } else {
      InitAsPrivateCopy(stringSrc);
    }
  }
  CXString(LPCWSTR lpsz);
  CXString(LPCWSTR lpch, int nLength);
  CXString(WCHAR ch, int nRepeat);
  CXString(const char* lpsz);
  CXString(const char* lpsz, int nLength);
  ~CXString() {
    CXStringData* pData = GetData();
    if (__atomic_load_n(&pData->nRefs, __ATOMIC_RELAXED) > 0) {
      if (__atomic_sub_fetch(&pData->nRefs, 1, __ATOMIC_ACQ_REL) == 0) FreeData(pData);
    } else {
      Release(pData);  // locked, or the shared empty block
    }
  }

  // Assignment.
  CXString& operator=(const CXString& stringSrc);
  CXString& operator=(LPCWSTR lpsz);
  CXString& operator=(WCHAR ch);
  CXString& operator=(const char* lpsz);
  void AssignCopy(int nSrcLen, LPCWSTR lpszSrcData);
  void swap(CXString& other);
  void swap(CXString&& other);

  // Appending.
  CXString& operator+=(LPCWSTR lpsz);
  CXString& operator+=(WCHAR ch);
  CXString& operator+=(const CXString& string);

  // Accessors.
  int GetLength() const { return GetData()->nDataLength; }
  int IsEmpty() const { return GetData()->nDataLength == 0 ? 1 : 0; }
  int GetAllocLength() const { return GetData()->nAllocLength; }
  WCHAR GetAt(int nIndex) const { return m_pchData[nIndex]; }
  const WCHAR& operator[](int nIndex) const { return m_pchData[nIndex]; }
  operator LPCWSTR() const { return m_pchData; }
  LPCWSTR GetLpcwstr() const { return m_pchData; }
  LPWSTR GetLpwstrForReadingOnly() const { return m_pchData; }
  ULONGLONG GetHashValue() const;

  // Direct buffer access.
  LPWSTR GetBuffer(int nMinBufLength);
  void ReleaseBuffer(int nNewLength = -1);
  LPWSTR GetBufferSetLength(int nNewLength);
  void FreeExtra();
  LPWSTR LockBuffer();
  void UnlockBuffer();
  void Empty();

  // Comparison.
  int Compare(LPCWSTR lpsz) const;
  int compare(LPCWSTR lpsz) const;
  int CompareNoCase(LPCWSTR lpsz) const;
  static bool CXStringEqualsWideString(const CXString& str, LPCWSTR lpsz);
  static bool CXStringEqualsCXString(const CXString& str1, const CXString& str2);
  static int CompareWideStrings(LPCWSTR lpsz1, LPCWSTR lpsz2);

  // Search; -1 means not found.
  int Find(WCHAR ch) const;
  int Find(WCHAR ch, int nStart) const;
  int ReverseFind(WCHAR ch) const;
  int Find(LPCWSTR lpszSub) const;
  int Find(LPCWSTR lpszSub, int nStart) const;
  int FindNoCase(WCHAR ch) const;
  int FindNoCase(WCHAR ch, int nStart) const;
  int FindNoCase(LPCWSTR lpszSub) const;
  int FindNoCase(LPCWSTR lpszSub, int nStart) const;

  // Extraction.
  CXString Mid(int nFirst) const;
  CXString Mid(int nFirst, int nCount) const;
  CXString Left(int nCount) const;
  CXString Right(int nCount) const;
  CXString SpanIncluding(LPCWSTR lpszCharSet) const;
  CXString SpanExcluding(LPCWSTR lpszCharSet) const;

  // Case and order.
  void MakeUpper();
  void MakeLower();
  void MakeReverse();

  // Trimming.
  void TrimRight();
  void TrimRight(WCHAR chTarget);
  void TrimRight(LPCWSTR lpszTargets);
  void TrimLeft();
  void TrimLeft(WCHAR chTarget);
  void TrimLeft(LPCWSTR lpszTargets);

  // Editing.
  int Delete(int nIndex, int nCount);
  int Insert(int nIndex, WCHAR ch);
  int Insert(int nIndex, LPCWSTR pstr);
  int Replace(WCHAR chOld, WCHAR chNew);
  int Replace(LPCWSTR lpszOld, LPCWSTR lpszNew);
  int ReplaceNoCase(LPCWSTR lpszOld, LPCWSTR lpszNew);
  int Remove(WCHAR chRemove);
  int Filter(const CXString& strSet);
  int Filter(bool bLetters, bool bDigits, const CXString& strSet);
  void SetAt(int nIndex, WCHAR ch);

  // Predicates.
  int IsBlank() const;
  int IsContainNumericCharsOnly() const;

  // Splitting.
  std::vector<CXString> Tokenize(WCHAR chSeparator) const;
  std::vector<CXString> TokenizeUsingWhitespace() const;

  // printf-style formatting in the platform's wide dialect; the arguments are
  // typed, so a conversion that does not fit its argument is reported.
  // clang-format off
  template <class... A>
  void Format(LPCWSTR lpszFormat, const A&... a) { const plat::FormatArg v[] = {plat::FormatArg(a)..., plat::FormatArg()}; Format(lpszFormat, plat::FormatArgList{v, sizeof...(A)}); }
  template <class... A>
  void Format(HINSTANCE hInstRes, UINT nFormatID, const A&... a) { const plat::FormatArg v[] = {plat::FormatArg(a)..., plat::FormatArg()}; Format(hInstRes, nFormatID, plat::FormatArgList{v, sizeof...(A)}); }
  template <class... A>
  static CXString FormatString(LPCWSTR lpszFormat, const A&... a) { const plat::FormatArg v[] = {plat::FormatArg(a)..., plat::FormatArg()}; return FormatString(lpszFormat, plat::FormatArgList{v, sizeof...(A)}); }
  template <class... A>
  void FormatMessageW(LPCWSTR lpszFormat, const A&... a) { const plat::FormatArg v[] = {plat::FormatArg(a)..., plat::FormatArg()}; FormatMessageW(lpszFormat, plat::FormatArgList{v, sizeof...(A)}); }
  template <class... A>
  void FormatMessageW(HINSTANCE hInstRes, UINT nFormatID, const A&... a) { const plat::FormatArg v[] = {plat::FormatArg(a)..., plat::FormatArg()}; FormatMessageW(hInstRes, nFormatID, plat::FormatArgList{v, sizeof...(A)}); }

  // clang-format on

  // The argument-list forms behind the templates above.
  void FormatV(LPCWSTR lpszFormat, plat::FormatArgList argList);
  void Format(LPCWSTR lpszFormat, plat::FormatArgList argList);
  void Format(HINSTANCE hInstRes, UINT nFormatID, plat::FormatArgList argList);
  static CXString FormatString(LPCWSTR lpszFormat, plat::FormatArgList argList);
  void FormatMessageW(LPCWSTR lpszFormat, plat::FormatArgList argList);
  void FormatMessageW(HINSTANCE hInstRes, UINT nFormatID, plat::FormatArgList argList);

  // Resource text.
  int LoadStringW(HINSTANCE hInstance, UINT nID);

  // Narrow text. The buffer form converts length + 1 units into the ANSI
  // code page and answers the bytes written (or needed, with a null buffer
  // and size 0); 0 on failure. The code-page form answers the text and its
  // 0 byte, empty when the platform cannot convert.
  int GetAsMultiByte(char* pszBuffer, size_t cbSize) const;
  std::vector<char> GetAsMultiByte(UINT uCodePage) const;

  // Window text.
  int GetWindowTextW(HWND hWnd);
  BOOL SetWindowTextW(HWND hWnd) const;

  // Base64 of the string's code units (little-endian bytes) or of a byte
  // buffer; no flags means padding and lines of 76 characters.
  CXString Base64EncodeUnicodeString() const;
  CXString Base64DecodeAsUnicodeString() const;
  static CXString Base64EncodeBinaryData(ByteBuffer& roData);
  static CXString Base64EncodeBinaryData(const ByteBuffer& kroData, DWORD dwFlags);
  ByteBuffer Base64DecodeAsBinaryData() const;

  // Content comparison goes through Compare and the equality tests; the
  // pointer conversion must not turn these into address comparisons.
  friend bool operator==(const CXString&, const CXString&) = delete;
  friend bool operator==(const CXString&, LPCWSTR) = delete;
  friend bool operator==(LPCWSTR, const CXString&) = delete;
  friend bool operator<(const CXString&, const CXString&) = delete;
  friend bool operator<(const CXString&, LPCWSTR) = delete;
  friend bool operator<(LPCWSTR, const CXString&) = delete;
  friend bool operator>(const CXString&, const CXString&) = delete;
  friend bool operator>(const CXString&, LPCWSTR) = delete;
  friend bool operator>(LPCWSTR, const CXString&) = delete;
  friend bool operator<=(const CXString&, const CXString&) = delete;
  friend bool operator<=(const CXString&, LPCWSTR) = delete;
  friend bool operator<=(LPCWSTR, const CXString&) = delete;
  friend bool operator>=(const CXString&, const CXString&) = delete;
  friend bool operator>=(const CXString&, LPCWSTR) = delete;
  friend bool operator>=(LPCWSTR, const CXString&) = delete;

  friend TOOLBASE_API CXString operator+(const CXString& string1, const CXString& string2);
  friend TOOLBASE_API CXString operator+(const CXString& string, LPCWSTR lpsz);
  friend TOOLBASE_API CXString operator+(LPCWSTR lpsz, const CXString& string);
  friend TOOLBASE_API CXString operator+(const CXString& string, WCHAR ch);
  friend TOOLBASE_API CXString operator+(WCHAR ch, const CXString& string);

 protected:
  CXStringData* GetData() const { return reinterpret_cast<CXStringData*>(m_pchData) - 1; }
  static int SafeStrlen(LPCWSTR lpsz);

  void Init();
  void AllocBuffer(int nLen);
  void AllocBeforeWrite(int nLen);
  void CopyBeforeWrite();
  void AllocCopy(CXString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const;
  void ConcatCopy(int nSrc1Len, LPCWSTR lpszSrc1Data, int nSrc2Len, LPCWSTR lpszSrc2Data);
  void ConcatInPlace(int nSrcLen, LPCWSTR lpszSrcData);
  void Release();
  static void Release(CXStringData* pData);
  static void FreeData(CXStringData* pData);
  // Copy construction from a locked block or the shared empty block.
  void InitAsPrivateCopy(const CXString& stringSrc);

  LPWSTR m_pchData;
};

TOOLBASE_API CXString operator+(const CXString& string1, const CXString& string2);
TOOLBASE_API CXString operator+(const CXString& string, LPCWSTR lpsz);
TOOLBASE_API CXString operator+(LPCWSTR lpsz, const CXString& string);
TOOLBASE_API CXString operator+(const CXString& string, WCHAR ch);
TOOLBASE_API CXString operator+(WCHAR ch, const CXString& string);

// Converts the ANSI text and its terminator into `pszWide` (at most `count`
// characters); answers the characters written, or needed for a null
// destination and a count of 0; 0 on failure.
TOOLBASE_API int xfc_mbstowcsz(WCHAR* pszWide, const char* mbstr, size_t count);
