#include "CXString.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "ByteBuffer.h"
#include "CodePages.h"
#include "LastError.h"
#include "MessageText.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformResources.h"
#include "UiWindows.h"
#include "WideString.h"

// The check texts below name the buffer size in TCHARs.
typedef WCHAR TCHAR;

namespace {

// The shared empty representation: never counted, never written, and usable
// before any dynamic initialisation has run.
struct SharedEmptyBlock {
  CXStringData header;
  WCHAR chars[2];
};
constinit SharedEmptyBlock g_oSharedEmpty = {{-1, 0, 0}, {0, 0}};
static_assert(offsetof(SharedEmptyBlock, chars) == sizeof(CXStringData), "characters follow the header");

inline CXStringData* EmptyData() { return &g_oSharedEmpty.header; }
inline LPWSTR EmptyChars() { return g_oSharedEmpty.chars; }
inline CXStringData* DataOf(LPCWSTR pch) {
  return reinterpret_cast<CXStringData*>(const_cast<LPWSTR>(pch)) - 1;
}

// Counts change only atomically; the shared/unshared decision reads them
// without a lock.
inline LONG LoadRefs(const CXStringData* pData) { return __atomic_load_n(&pData->nRefs, __ATOMIC_ACQUIRE); }
inline void StoreRefs(CXStringData* pData, LONG lRefs) {
  __atomic_store_n(&pData->nRefs, lRefs, __ATOMIC_RELEASE);
}
inline void AddRef(CXStringData* pData) { __atomic_fetch_add(&pData->nRefs, 1, __ATOMIC_RELAXED); }
inline LONG DecRef(CXStringData* pData) { return __atomic_sub_fetch(&pData->nRefs, 1, __ATOMIC_ACQ_REL); }

constexpr int kiLargestCapacityClass = 512;

// The classes: 6, 12, 16, 20, 24, then the powers of two up to the largest.
// Every new block asks: computed, not searched.
int CapacityClass(int nLen) {
  if (nLen <= 6) return 6;
  if (nLen <= 12) return 12;
  if (nLen <= 24) return (nLen + 3) & ~3;
  if (nLen <= kiLargestCapacityClass) return static_cast<int>(std::bit_ceil(static_cast<unsigned>(nLen)));
  return nLen;
}

// The room of a block that an unshared string outgrows by appending. Beyond
// the classes a block fitted to its length would be copied whole by every
// append; growing by half again keeps n appends at O(n) copied characters.
int AppendCapacity(int nOldAlloc, int nNewLen) {
  if (nNewLen <= kiLargestCapacityClass) return CapacityClass(nNewLen);
  const long long llGrown = static_cast<long long>(nOldAlloc) + nOldAlloc / 2;
  return static_cast<int>(std::clamp<long long>(llGrown, nNewLen, INT_MAX));
}

// A block of nAlloc characters holding nLen (terminated, otherwise unfilled),
// counted once.
CXStringData* NewBlock(int nLen, int nAlloc) {
  void* pBlock = ::operator new[](sizeof(CXStringData) + (static_cast<size_t>(nAlloc) + 1) * sizeof(WCHAR));
  CXStringData* pData = static_cast<CXStringData*>(pBlock);
  pData->nRefs = 1;
  pData->nDataLength = nLen;
  pData->nAllocLength = nAlloc;
  pData->data()[nLen] = 0;
  return pData;
}

// Sets the length and the terminator; the shared empty block is left alone.
inline void SetLengthOf(LPWSTR pch, int nLen) {
  CXStringData* pData = DataOf(pch);
  if (pData == EmptyData()) return;
  pData->nDataLength = nLen;
  pch[nLen] = 0;
}

// Lengths beyond the 32-bit count cannot be represented: treat as no memory.
inline int CheckedLength(long long llLen) {
  if (llLen > INT_MAX) throw std::bad_alloc();
  return static_cast<int>(llLen);
}

// Measured here, not through the platform library: appends of short texts
// measure on every call.
// Four units a turn, never reading past the terminator: one branch back
// per four units instead of one per unit.
inline int TextLength(LPCWSTR psz) {
  size_t n = 0;
  for (;; n += 4) {
    if (psz[n] == 0) break;
    if (psz[n + 1] == 0) {
      n += 1;
      break;
    }
    if (psz[n + 2] == 0) {
      n += 2;
      break;
    }
    if (psz[n + 3] == 0) {
      n += 3;
      break;
    }
  }
  return CheckedLength(static_cast<long long>(n));
}

// Characters before the first 0, looking at no more than nMax.
inline int BoundedLength(LPCWSTR psz, int nMax) {
  int n = 0;
  while (n < nMax && psz[n] != 0) ++n;
  return n;
}

inline bool IsInSet(LPCWSTR pszSet, WCHAR ch) { return ch != 0 && plat::u16chr(pszSet, ch) != nullptr; }

inline bool IsAsciiDigit(WCHAR ch) { return ch >= u'0' && ch <= u'9'; }
inline bool IsAsciiLetter(WCHAR ch) { return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'); }

inline int OrdinalCompare(LPCWSTR psz1, LPCWSTR psz2) {
  if (psz1 == nullptr) psz1 = u"";
  if (psz2 == nullptr) psz2 = u"";
  size_t i = 0;
  while (psz2[i] != 0 && psz1[i] == psz2[i]) ++i;
  return static_cast<int>(static_cast<USHORT>(psz1[i])) - static_cast<int>(static_cast<USHORT>(psz2[i]));
}

// True when p points into the characters of the block behind pch.
inline bool PointsInto(LPCWSTR p, LPCWSTR pch) {
  const CXStringData* pData = DataOf(pch);
  if (p == nullptr || pData == EmptyData()) return false;
  const auto uP = reinterpret_cast<uintptr_t>(p);
  const auto uBegin = reinterpret_cast<uintptr_t>(pch);
  return uP >= uBegin && uP <= uBegin + static_cast<uintptr_t>(pData->nAllocLength) * sizeof(WCHAR);
}

bool XfcIsValidString(LPCWSTR psz) { return psz != nullptr; }
bool XfcIsValidAddress(const void* p, size_t nBytes) { return p != nullptr && nBytes > 0; }

}  // namespace

int xfc_mbstowcsz(WCHAR* pszWide, const char* mbstr, size_t count);

// ---------------------------------------------------------------------------
// Representation and lifetime
// ---------------------------------------------------------------------------

void CXString::Init() { m_pchData = EmptyChars(); }

int CXString::SafeStrlen(LPCWSTR lpsz) { return lpsz == nullptr ? 0 : TextLength(lpsz); }

void CXString::AllocBuffer(int nLen) {
  if (nLen <= 0) {
    Init();
    return;
  }
  m_pchData = NewBlock(nLen, CapacityClass(nLen))->data();
}

// Inlined into a destructor beside a default-constructed string (in a batch
// of sources), GCC follows the shared empty block down the counted branch it
// never takes and warns that a global is deleted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
void CXString::FreeData(CXStringData* pData) { ::operator delete[](static_cast<void*>(pData)); }
#pragma GCC diagnostic pop

void CXString::Release(CXStringData* pData) {
  if (pData == EmptyData()) return;
  if (DecRef(pData) <= 0) FreeData(pData);
}

void CXString::Release() {
  Release(GetData());
  Init();
}

void CXString::CopyBeforeWrite() {
  CXStringData* pData = GetData();
  if (LoadRefs(pData) <= 1) return;
  // Copy first, release after: another holder may drop the old block the
  // moment our reference is gone.
  CXString oCopy;
  oCopy.AllocBuffer(pData->nDataLength);
  if (pData->nDataLength > 0) {
    std::memcpy(oCopy.m_pchData, m_pchData, (static_cast<size_t>(pData->nDataLength) + 1) * sizeof(WCHAR));
  }
  swap(oCopy);
}

void CXString::AllocBeforeWrite(int nLen) {
  if (nLen < 0) nLen = 0;
  CXStringData* pData = GetData();
  if (LoadRefs(pData) <= 1 && nLen <= pData->nAllocLength) return;
  Release();
  AllocBuffer(nLen);
}

void CXString::AllocCopy(CXString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const {
  const int nNewLen = CheckedLength(static_cast<long long>(nCopyLen) + nExtraLen);
  dest.Release();
  if (nNewLen <= 0) return;
  dest.AllocBuffer(nNewLen);
  if (nCopyLen > 0)
    std::memcpy(dest.m_pchData, m_pchData + nCopyIndex, static_cast<size_t>(nCopyLen) * sizeof(WCHAR));
}

void CXString::ConcatCopy(int nSrc1Len, LPCWSTR lpszSrc1Data, int nSrc2Len, LPCWSTR lpszSrc2Data) {
  const int nNewLen = CheckedLength(static_cast<long long>(nSrc1Len) + nSrc2Len);
  if (nNewLen <= 0) return;
  AllocBuffer(nNewLen);
  if (nSrc1Len > 0) std::memcpy(m_pchData, lpszSrc1Data, static_cast<size_t>(nSrc1Len) * sizeof(WCHAR));
  if (nSrc2Len > 0)
    std::memcpy(m_pchData + nSrc1Len, lpszSrc2Data, static_cast<size_t>(nSrc2Len) * sizeof(WCHAR));
}

void CXString::ConcatInPlace(int nSrcLen, LPCWSTR lpszSrcData) {
  if (nSrcLen <= 0) return;
  CXStringData* pData = GetData();
  const int nNewLen = CheckedLength(static_cast<long long>(pData->nDataLength) + nSrcLen);
  if (LoadRefs(pData) <= 1 && nNewLen <= pData->nAllocLength) {
    std::memmove(m_pchData + pData->nDataLength, lpszSrcData, static_cast<size_t>(nSrcLen) * sizeof(WCHAR));
    pData->nDataLength = nNewLen;
    m_pchData[nNewLen] = 0;
    return;
  }
  // A string that holds its block alone keeps growing in it: room to spare.
  // A shared one gets a block of its new length's class. The old block is
  // released only after the copy, so s += s works.
  const int nOldLen = pData->nDataLength;
  const int nAlloc =
      LoadRefs(pData) <= 1 ? AppendCapacity(pData->nAllocLength, nNewLen) : CapacityClass(nNewLen);
  CXString oNew;
  oNew.m_pchData = NewBlock(nNewLen, nAlloc)->data();
  std::memcpy(oNew.m_pchData, m_pchData, static_cast<size_t>(nOldLen) * sizeof(WCHAR));
  std::memcpy(oNew.m_pchData + nOldLen, lpszSrcData, static_cast<size_t>(nSrcLen) * sizeof(WCHAR));
  swap(oNew);
}

CXString::CXString() { Init(); }

void CXString::InitAsPrivateCopy(const CXString& stringSrc) {
  // Locked or the shared empty block: a private copy up to the first 0.
  Init();
  if (stringSrc.GetData() == EmptyData()) return;
  const int nLen = TextLength(stringSrc.m_pchData);
  if (nLen > 0) {
    AllocBuffer(nLen);
    std::memcpy(m_pchData, stringSrc.m_pchData, static_cast<size_t>(nLen) * sizeof(WCHAR));
  }
}

CXString::CXString(LPCWSTR lpsz) {
  Init();
  const int nLen = SafeStrlen(lpsz);
  if (nLen > 0) {
    AllocBuffer(nLen);
    std::memcpy(m_pchData, lpsz, static_cast<size_t>(nLen) * sizeof(WCHAR));
  }
}

CXString::CXString(LPCWSTR lpch, int nLength) {
  Init();
  if (nLength > 0 && lpch != nullptr) {
    AllocBuffer(nLength);
    std::memcpy(m_pchData, lpch, static_cast<size_t>(nLength) * sizeof(WCHAR));
  }
}

CXString::CXString(WCHAR ch, int nRepeat) {
  Init();
  if (nRepeat > 0) {
    AllocBuffer(nRepeat);
    std::char_traits<WCHAR>::assign(m_pchData, static_cast<size_t>(nRepeat), ch);
  }
}

CXString::CXString(const char* lpsz) {
  Init();
  if (lpsz == nullptr || *lpsz == 0) return;
  const int nLen = CheckedLength(static_cast<long long>(std::strlen(lpsz)));
  AllocBuffer(nLen);
  m_pchData[0] = 0;
  const int nResult = xfc_mbstowcsz(m_pchData, lpsz, static_cast<size_t>(nLen) + 1);
  SetLengthOf(m_pchData, nResult > 0 ? BoundedLength(m_pchData, nLen) : 0);
}

CXString::CXString(const char* lpsz, int nLength) {
  Init();
  if (nLength <= 0 || lpsz == nullptr) return;
  AllocBuffer(nLength);
  int nResult = ::MultiByteToWideChar(CP_ACP, 0, lpsz, nLength, m_pchData, nLength + 1);
  if (nResult < 0) nResult = 0;
  if (nResult > nLength) nResult = nLength;
  SetLengthOf(m_pchData, nResult);
}

CXString& CXString::operator=(const CXString& stringSrc) {
  if (m_pchData == stringSrc.m_pchData) return *this;
  CXStringData* pData = GetData();
  CXStringData* pSrc = stringSrc.GetData();
  if ((LoadRefs(pData) < 0 && pData != EmptyData()) || LoadRefs(pSrc) < 0) {
    AssignCopy(pSrc->nDataLength, stringSrc.m_pchData);
  } else {
    AddRef(pSrc);
    Release();
    m_pchData = stringSrc.m_pchData;
  }
  return *this;
}

CXString& CXString::operator=(LPCWSTR lpsz) {
  AssignCopy(SafeStrlen(lpsz), lpsz);
  return *this;
}

CXString& CXString::operator=(WCHAR ch) {
  AllocBeforeWrite(1);
  m_pchData[0] = ch;
  SetLengthOf(m_pchData, 1);
  return *this;
}

CXString& CXString::operator=(const char* lpsz) {
  const int nLen = lpsz == nullptr ? 0 : CheckedLength(static_cast<long long>(std::strlen(lpsz)));
  AllocBeforeWrite(nLen);
  if (nLen == 0) {
    SetLengthOf(m_pchData, 0);
    return *this;
  }
  m_pchData[0] = 0;
  const int nResult = xfc_mbstowcsz(m_pchData, lpsz, static_cast<size_t>(nLen) + 1);
  SetLengthOf(m_pchData, nResult > 0 ? BoundedLength(m_pchData, nLen) : 0);
  return *this;
}

void CXString::AssignCopy(int nSrcLen, LPCWSTR lpszSrcData) {
  if (nSrcLen < 0 || lpszSrcData == nullptr) nSrcLen = 0;
  // The source may lie in this string's own block; keep that block alive.
  CXString oKeep;
  if (PointsInto(lpszSrcData, m_pchData) && LoadRefs(GetData()) > 1) oKeep = *this;
  AllocBeforeWrite(nSrcLen);
  if (nSrcLen > 0) std::memmove(m_pchData, lpszSrcData, static_cast<size_t>(nSrcLen) * sizeof(WCHAR));
  SetLengthOf(m_pchData, nSrcLen);
}

void CXString::swap(CXString& other) { std::swap(m_pchData, other.m_pchData); }

void CXString::swap(CXString&& other) { swap(other); }

CXString& CXString::operator+=(LPCWSTR lpsz) {
  ConcatInPlace(SafeStrlen(lpsz), lpsz);
  return *this;
}

CXString& CXString::operator+=(WCHAR ch) {
  ConcatInPlace(1, &ch);
  return *this;
}

CXString& CXString::operator+=(const CXString& string) {
  ConcatInPlace(string.GetData()->nDataLength, string.m_pchData);
  return *this;
}

CXString operator+(const CXString& string1, const CXString& string2) {
  CXString s;
  s.ConcatCopy(string1.GetData()->nDataLength, string1.m_pchData, string2.GetData()->nDataLength,
               string2.m_pchData);
  return s;
}

CXString operator+(const CXString& string, LPCWSTR lpsz) {
  CXString s;
  s.ConcatCopy(string.GetData()->nDataLength, string.m_pchData, CXString::SafeStrlen(lpsz), lpsz);
  return s;
}

CXString operator+(LPCWSTR lpsz, const CXString& string) {
  CXString s;
  s.ConcatCopy(CXString::SafeStrlen(lpsz), lpsz, string.GetData()->nDataLength, string.m_pchData);
  return s;
}

CXString operator+(const CXString& string, WCHAR ch) {
  CXString s;
  s.ConcatCopy(string.GetData()->nDataLength, string.m_pchData, 1, &ch);
  return s;
}

CXString operator+(WCHAR ch, const CXString& string) {
  CXString s;
  s.ConcatCopy(1, &ch, string.GetData()->nDataLength, string.m_pchData);
  return s;
}

ULONGLONG CXString::GetHashValue() const {
  ULONGLONG ullHash = 0;
  for (LPCWSTR p = m_pchData; *p != 0; ++p) ullHash = ullHash * 31 + static_cast<USHORT>(*p);
  return ullHash;
}

LPWSTR CXString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength < 0) nMinBufLength = 0;
  CXStringData* pData = GetData();
  if (LoadRefs(pData) <= 1 && pData->nAllocLength >= nMinBufLength) return m_pchData;
  const int nOldLen = pData->nDataLength;
  CXString oNew;
  oNew.AllocBuffer(nMinBufLength > nOldLen ? nMinBufLength : nOldLen);
  if (oNew.GetData() != EmptyData()) {
    std::memcpy(oNew.m_pchData, m_pchData, (static_cast<size_t>(nOldLen) + 1) * sizeof(WCHAR));
    oNew.GetData()->nDataLength = nOldLen;
  }
  swap(oNew);
  return m_pchData;
}

void CXString::ReleaseBuffer(int nNewLength) {
  CopyBeforeWrite();
  CXStringData* pData = GetData();
  if (pData == EmptyData()) return;
  // Bounded by the capacity: a length the buffer cannot hold is cut to it.
  if (nNewLength == -1) nNewLength = BoundedLength(m_pchData, pData->nAllocLength);
  if (nNewLength < 0) nNewLength = 0;
  if (nNewLength > pData->nAllocLength) nNewLength = pData->nAllocLength;
  pData->nDataLength = nNewLength;
  m_pchData[nNewLength] = 0;
}

LPWSTR CXString::GetBufferSetLength(int nNewLength) {
  if (nNewLength < 0) nNewLength = 0;
  GetBuffer(nNewLength);
  SetLengthOf(m_pchData, nNewLength);
  return m_pchData;
}

void CXString::FreeExtra() {
  CXStringData* pData = GetData();
  if (pData->nDataLength == pData->nAllocLength) return;
  CXString oNew;
  oNew.AllocBuffer(pData->nDataLength);
  if (pData->nDataLength > 0) {
    std::memcpy(oNew.m_pchData, m_pchData, static_cast<size_t>(pData->nDataLength) * sizeof(WCHAR));
  }
  swap(oNew);
}

LPWSTR CXString::LockBuffer() {
  LPWSTR lpsz = GetBuffer(0);
  if (GetData() != EmptyData()) StoreRefs(GetData(), -1);
  return lpsz;
}

void CXString::UnlockBuffer() {
  // Only a locked block: a count of a shared block must never be overwritten.
  CXStringData* pData = GetData();
  if (pData != EmptyData() && LoadRefs(pData) < 0) StoreRefs(pData, 1);
}

void CXString::Empty() {
  CXStringData* pData = GetData();
  if (pData->nDataLength == 0) return;
  if (LoadRefs(pData) < 0) {
    AssignCopy(0, u"");
  } else {
    Release();
  }
}

// ---------------------------------------------------------------------------
// Comparison and search
// ---------------------------------------------------------------------------

int CXString::Compare(LPCWSTR lpsz) const { return OrdinalCompare(m_pchData, lpsz); }

int CXString::compare(LPCWSTR lpsz) const { return OrdinalCompare(m_pchData, lpsz); }

int CXString::CompareNoCase(LPCWSTR lpsz) const {
  return plat::u16icmp(m_pchData, lpsz == nullptr ? u"" : lpsz);
}

bool CXString::CXStringEqualsWideString(const CXString& str, LPCWSTR lpsz) {
  return OrdinalCompare(str.m_pchData, lpsz) == 0;
}

bool CXString::CXStringEqualsCXString(const CXString& str1, const CXString& str2) {
  return OrdinalCompare(str1.m_pchData, str2.m_pchData) == 0;
}

int CXString::CompareWideStrings(LPCWSTR lpsz1, LPCWSTR lpsz2) { return OrdinalCompare(lpsz1, lpsz2); }

int CXString::Find(WCHAR ch) const {
  if (GetData()->nDataLength == 0) return -1;
  LPCWSTR lpsz = plat::u16chr(m_pchData, ch);
  return lpsz == nullptr ? -1 : static_cast<int>(lpsz - m_pchData);
}

int CXString::Find(WCHAR ch, int nStart) const {
  X_ASSERT(nStart >= 0);
  if (nStart < 0 || nStart >= GetData()->nDataLength) return -1;
  LPCWSTR lpsz = plat::u16chr(m_pchData + nStart, ch);
  return lpsz == nullptr ? -1 : static_cast<int>(lpsz - m_pchData);
}

int CXString::ReverseFind(WCHAR ch) const {
  LPCWSTR lpsz = plat::u16rchr(m_pchData, ch);
  return lpsz == nullptr ? -1 : static_cast<int>(lpsz - m_pchData);
}

int CXString::Find(LPCWSTR lpszSub) const { return Find(lpszSub, 0); }

int CXString::Find(LPCWSTR lpszSub, int nStart) const {
  X_ASSERT(XfcIsValidString(lpszSub));
  X_ASSERT(nStart >= 0);
  if (lpszSub == nullptr || nStart < 0 || nStart > GetData()->nDataLength) return -1;
  LPCWSTR lpsz = plat::u16str(m_pchData + nStart, lpszSub);
  return lpsz == nullptr ? -1 : static_cast<int>(lpsz - m_pchData);
}

int CXString::FindNoCase(WCHAR ch) const {
  if (GetData()->nDataLength == 0) return -1;
  LPCWSTR lpsz = ::StrChrIW(m_pchData, ch);
  return lpsz == nullptr ? -1 : static_cast<int>(lpsz - m_pchData);
}

int CXString::FindNoCase(WCHAR ch, int nStart) const {
  X_ASSERT(nStart >= 0);
  if (nStart < 0 || nStart >= GetData()->nDataLength) return -1;
  LPCWSTR lpsz = ::StrChrIW(m_pchData + nStart, ch);
  return lpsz == nullptr ? -1 : static_cast<int>(lpsz - m_pchData);
}

int CXString::FindNoCase(LPCWSTR lpszSub) const { return FindNoCase(lpszSub, 0); }

int CXString::FindNoCase(LPCWSTR lpszSub, int nStart) const {
  X_ASSERT(XfcIsValidString(lpszSub));
  X_ASSERT(nStart >= 0);
  if (lpszSub == nullptr || nStart < 0 || nStart > GetData()->nDataLength) return -1;
  LPCWSTR lpsz = ::StrStrIW(m_pchData + nStart, lpszSub);
  return lpsz == nullptr ? -1 : static_cast<int>(lpsz - m_pchData);
}

// ---------------------------------------------------------------------------
// Extraction
// ---------------------------------------------------------------------------

CXString CXString::Mid(int nFirst) const { return Mid(nFirst, GetData()->nDataLength - nFirst); }

CXString CXString::Mid(int nFirst, int nCount) const {
  const int nLength = GetData()->nDataLength;
  if (nFirst < 0) nFirst = 0;
  if (nCount < 0) nCount = 0;
  if (nFirst > nLength) {
    nCount = 0;
  } else if (static_cast<long long>(nFirst) + nCount > nLength) {
    nCount = nLength - nFirst;
  }
  // Fails only for a start beyond the text; nCount is 0 then, so nothing is read.
  X_ASSERT(nFirst + nCount <= GetData()->nDataLength);
  if (nFirst == 0 && nCount == nLength) return *this;
  CXString dest;
  if (nCount > 0) AllocCopy(dest, nCount, nFirst, 0);
  return dest;
}

CXString CXString::Left(int nCount) const {
  if (nCount < 0) nCount = 0;
  if (nCount >= GetData()->nDataLength) return *this;
  CXString dest;
  if (nCount > 0) AllocCopy(dest, nCount, 0, 0);
  return dest;
}

CXString CXString::Right(int nCount) const {
  if (nCount < 0) nCount = 0;
  const int nLength = GetData()->nDataLength;
  if (nCount >= nLength) return *this;
  CXString dest;
  if (nCount > 0) AllocCopy(dest, nCount, nLength - nCount, 0);
  return dest;
}

CXString CXString::SpanIncluding(LPCWSTR lpszCharSet) const {
  X_ASSERT(XfcIsValidString(lpszCharSet));
  if (lpszCharSet == nullptr) return CXString();
  return Left(static_cast<int>(plat::u16spn(m_pchData, lpszCharSet)));
}

CXString CXString::SpanExcluding(LPCWSTR lpszCharSet) const {
  X_ASSERT(XfcIsValidString(lpszCharSet));
  if (lpszCharSet == nullptr) return CXString();
  return Left(static_cast<int>(plat::u16cspn(m_pchData, lpszCharSet)));
}

// ---------------------------------------------------------------------------
// Case, order and trimming
// ---------------------------------------------------------------------------

void CXString::MakeUpper() {
  CopyBeforeWrite();
  if (GetData() != EmptyData()) plat::u16upr(m_pchData);
}

void CXString::MakeLower() {
  CopyBeforeWrite();
  if (GetData() != EmptyData()) plat::u16lwr(m_pchData);
}

void CXString::MakeReverse() {
  CopyBeforeWrite();
  if (GetData() != EmptyData()) plat::u16rev(m_pchData);
}

namespace {

// Start of the final run of characters accepted by `fnInRun`, or null.
template <class F>
LPWSTR FinalRun(LPWSTR lpsz, F fnInRun) {
  LPWSTR lpszRun = nullptr;
  for (; *lpsz != 0; ++lpsz) {
    if (fnInRun(*lpsz)) {
      if (lpszRun == nullptr) lpszRun = lpsz;
    } else {
      lpszRun = nullptr;
    }
  }
  return lpszRun;
}

}  // namespace

void CXString::TrimRight() {
  CopyBeforeWrite();
  LPWSTR lpszRun = FinalRun(m_pchData, [](WCHAR c) { return plat::iswspace(c) != 0; });
  if (lpszRun != nullptr) SetLengthOf(m_pchData, static_cast<int>(lpszRun - m_pchData));
}

void CXString::TrimRight(WCHAR chTarget) {
  CopyBeforeWrite();
  LPWSTR lpszRun = FinalRun(m_pchData, [chTarget](WCHAR c) { return c == chTarget; });
  if (lpszRun != nullptr) SetLengthOf(m_pchData, static_cast<int>(lpszRun - m_pchData));
}

void CXString::TrimRight(LPCWSTR lpszTargets) {
  CopyBeforeWrite();
  if (lpszTargets == nullptr || *lpszTargets == 0) return;
  LPWSTR lpszRun = FinalRun(m_pchData, [lpszTargets](WCHAR c) { return IsInSet(lpszTargets, c); });
  if (lpszRun != nullptr) SetLengthOf(m_pchData, static_cast<int>(lpszRun - m_pchData));
}

namespace {

// Drops the first nSkip characters, moving the rest of the stored text.
void DropLeading(LPWSTR pch, int nSkip) {
  if (nSkip <= 0) return;
  CXStringData* pData = DataOf(pch);
  const int nNewLength = pData->nDataLength - nSkip;
  std::memmove(pch, pch + nSkip, (static_cast<size_t>(nNewLength) + 1) * sizeof(WCHAR));
  pData->nDataLength = nNewLength;
}

}  // namespace

void CXString::TrimLeft() {
  CopyBeforeWrite();
  int n = 0;
  while (m_pchData[n] != 0 && plat::iswspace(m_pchData[n])) ++n;
  DropLeading(m_pchData, n);
}

void CXString::TrimLeft(WCHAR chTarget) {
  CopyBeforeWrite();
  int n = 0;
  while (chTarget != 0 && m_pchData[n] == chTarget) ++n;
  DropLeading(m_pchData, n);
}

void CXString::TrimLeft(LPCWSTR lpszTargets) {
  if (lpszTargets == nullptr || *lpszTargets == 0) return;
  CopyBeforeWrite();
  int n = 0;
  while (IsInSet(lpszTargets, m_pchData[n])) ++n;
  DropLeading(m_pchData, n);
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

int CXString::Delete(int nIndex, int nCount) {
  if (nIndex < 0) nIndex = 0;
  const int nOldLength = GetData()->nDataLength;
  if (nCount > 0 && nIndex < nOldLength) {
    // Past the end only the rest of the text is deleted.
    X_ASSERT(nCount <= nOldLength - nIndex);
    if (nCount > nOldLength - nIndex) nCount = nOldLength - nIndex;
    CopyBeforeWrite();
    const int nCharsToMove = nOldLength - (nIndex + nCount) + 1;
    std::memmove(m_pchData + nIndex, m_pchData + nIndex + nCount,
                 static_cast<size_t>(nCharsToMove) * sizeof(WCHAR));
    GetData()->nDataLength = nOldLength - nCount;
  }
  return nOldLength;
}

namespace {

// Inserts n characters before nIndex (clamped to the text); the caller has
// made sure they do not lie in the string's own block.
int InsertChars(CXString& s, int nIndex, LPCWSTR pch, int n) {
  const int nOldLength = s.GetLength();
  const int nNewLength = CheckedLength(static_cast<long long>(nOldLength) + n);
  LPWSTR p = s.GetBuffer(nNewLength);
  if (nIndex < 0) nIndex = 0;
  if (nIndex > nOldLength) nIndex = nOldLength;
  std::memmove(p + nIndex + n, p + nIndex, (static_cast<size_t>(nOldLength - nIndex) + 1) * sizeof(WCHAR));
  std::memcpy(p + nIndex, pch, static_cast<size_t>(n) * sizeof(WCHAR));
  s.ReleaseBuffer(nNewLength);
  return nNewLength;
}

}  // namespace

int CXString::Insert(int nIndex, WCHAR ch) {
  CopyBeforeWrite();
  return InsertChars(*this, nIndex, &ch, 1);
}

int CXString::Insert(int nIndex, LPCWSTR pstr) {
  const int nInsertLength = SafeStrlen(pstr);
  if (nInsertLength == 0) return GetData()->nDataLength;
  CopyBeforeWrite();
  if (PointsInto(pstr, m_pchData)) {
    const CXString oText(pstr, nInsertLength);
    return InsertChars(*this, nIndex, oText, nInsertLength);
  }
  return InsertChars(*this, nIndex, pstr, nInsertLength);
}

namespace {

LPCWSTR FindOrdinal(LPCWSTR psz, LPCWSTR pszSub) { return plat::u16str(psz, pszSub); }
LPCWSTR FindNoCaseText(LPCWSTR psz, LPCWSTR pszSub) { return ::StrStrIW(psz, pszSub); }

// The common walk of Replace and ReplaceNoCase. Text with 0 characters is
// searched segment by segment up to the stored length. Returns the number of
// matches replaced; the string is left with its old length field and its new
// text ending at rnNewLength, for the caller to check and set.
int ReplaceTexts(CXString& s, LPCWSTR lpszOld, LPCWSTR lpszNew, LPCWSTR (*pfnFind)(LPCWSTR, LPCWSTR),
                 int& rnNewLength) {
  const int nSourceLen = lpszOld == nullptr ? 0 : TextLength(lpszOld);
  if (nSourceLen == 0) return 0;
  const int nReplacementLen = lpszNew == nullptr ? 0 : TextLength(lpszNew);

  const int nOldLength = s.GetLength();
  LPCWSTR pText = s;
  int nCount = 0;
  for (LPCWSTR lpszStart = pText; lpszStart < pText + nOldLength; lpszStart += TextLength(lpszStart) + 1) {
    LPCWSTR lpszTarget;
    while ((lpszTarget = pfnFind(lpszStart, lpszOld)) != nullptr) {
      ++nCount;
      lpszStart = lpszTarget + nSourceLen;
    }
  }
  if (nCount == 0) return 0;

  // Texts from the string's own block are copied before it changes.
  const CXString oOld(PointsInto(lpszOld, pText) ? lpszOld : nullptr);
  const CXString oNew(PointsInto(lpszNew, pText) ? lpszNew : nullptr);
  if (!oOld.IsEmpty()) lpszOld = oOld;
  if (!oNew.IsEmpty()) lpszNew = oNew;

  const int nNewLength =
      CheckedLength(nOldLength + static_cast<long long>(nReplacementLen - nSourceLen) * nCount);
  LPWSTR p = s.GetBuffer(nNewLength);
  int nCurLength = nOldLength;
  for (LPWSTR lpszStart = p; lpszStart < p + nCurLength; lpszStart += TextLength(lpszStart) + 1) {
    LPWSTR lpszTarget;
    while ((lpszTarget = const_cast<LPWSTR>(pfnFind(lpszStart, lpszOld))) != nullptr) {
      const int nBalance = nCurLength - static_cast<int>(lpszTarget - p + nSourceLen);
      std::memmove(lpszTarget + nReplacementLen, lpszTarget + nSourceLen,
                   static_cast<size_t>(nBalance) * sizeof(WCHAR));
      if (nReplacementLen > 0)
        std::memcpy(lpszTarget, lpszNew, static_cast<size_t>(nReplacementLen) * sizeof(WCHAR));
      lpszStart = lpszTarget + nReplacementLen;
      lpszStart[nBalance] = 0;
      nCurLength += nReplacementLen - nSourceLen;
    }
  }
  rnNewLength = nNewLength;
  return nCount;
}

}  // namespace

int CXString::Replace(WCHAR chOld, WCHAR chNew) {
  if (chOld == chNew) return 0;
  const int nLength = GetData()->nDataLength;
  // A shared block is copied only when a character changes.
  int iFirst = 0;
  while (iFirst < nLength && m_pchData[iFirst] != chOld) ++iFirst;
  if (iFirst == nLength) return 0;
  CopyBeforeWrite();
  int nCount = 0;
  for (int i = iFirst; i < nLength; ++i) {
    if (m_pchData[i] == chOld) {
      m_pchData[i] = chNew;
      ++nCount;
    }
  }
  return nCount;
}

int CXString::Replace(LPCWSTR lpszOld, LPCWSTR lpszNew) {
  int nNewLength = 0;
  const int nCount = ReplaceTexts(*this, lpszOld, lpszNew, &FindOrdinal, nNewLength);
  if (nCount > 0) {
    X_ASSERT((m_pchData[nNewLength] == '\0'), u"Last character in the string is not '\\0'");
    SetLengthOf(m_pchData, nNewLength);
  }
  return nCount;
}

int CXString::ReplaceNoCase(LPCWSTR lpszOld, LPCWSTR lpszNew) {
  int nNewLength = 0;
  const int nCount = ReplaceTexts(*this, lpszOld, lpszNew, &FindNoCaseText, nNewLength);
  if (nCount > 0) {
    X_ASSERT((m_pchData[nNewLength] == '\0'), u"Last character in the string is not '\\0'");
    SetLengthOf(m_pchData, nNewLength);
  }
  return nCount;
}

int CXString::Remove(WCHAR chRemove) {
  CopyBeforeWrite();
  const int nLength = GetData()->nDataLength;
  int nDest = 0;
  for (int i = 0; i < nLength; ++i) {
    if (m_pchData[i] != chRemove) m_pchData[nDest++] = m_pchData[i];
  }
  const int nCount = nLength - nDest;
  if (nCount > 0) SetLengthOf(m_pchData, nDest);
  return nCount;
}

namespace {

// Compacts the kept characters before the first 0 to the front; what follows
// that 0 moves down with them, so the terminator stays at the new length.
template <class F>
void FilterText(LPWSTR pch, F fnKeep) {
  CXStringData* pData = DataOf(pch);
  const int nLength = pData->nDataLength;
  const int nFirstZero = BoundedLength(pch, nLength);
  int nDest = 0;
  for (int i = 0; i < nFirstZero; ++i) {
    if (fnKeep(pch[i])) pch[nDest++] = pch[i];
  }
  const int nRemoved = nFirstZero - nDest;
  if (nRemoved == 0) return;
  std::memmove(pch + nDest, pch + nFirstZero,
               (static_cast<size_t>(nLength - nFirstZero) + 1) * sizeof(WCHAR));
  pData->nDataLength = nLength - nRemoved;
}

}  // namespace

int CXString::Filter(const CXString& strSet) {
  const CXString oSet(strSet);  // the set may be this very string
  CopyBeforeWrite();
  LPCWSTR lpszSet = oSet;
  FilterText(m_pchData, [lpszSet](WCHAR c) { return !IsInSet(lpszSet, c); });
  return GetData()->nDataLength;
}

int CXString::Filter(bool bLetters, bool bDigits, const CXString& strSet) {
  const CXString oSet(strSet);
  CopyBeforeWrite();
  LPCWSTR lpszSet = oSet;
  FilterText(m_pchData, [=](WCHAR c) {
    return (bLetters && IsAsciiLetter(c)) || (bDigits && IsAsciiDigit(c)) || IsInSet(lpszSet, c);
  });
  return GetData()->nDataLength;
}

void CXString::SetAt(int nIndex, WCHAR ch) {
  X_ASSERT(nIndex >= 0);
  X_ASSERT(nIndex < GetData()->nDataLength);
  if (nIndex < 0 || nIndex >= GetData()->nDataLength) return;
  CopyBeforeWrite();
  m_pchData[nIndex] = ch;
}

int CXString::IsBlank() const {
  for (LPCWSTR p = m_pchData; *p != 0; ++p) {
    if (*p != u' ') return 0;
  }
  return 1;
}

int CXString::IsContainNumericCharsOnly() const {
  const int nLength = GetData()->nDataLength;
  if (nLength == 0) return 0;
  for (int i = 0; i < nLength; ++i) {
    if (!IsAsciiDigit(m_pchData[i])) return 0;
  }
  return 1;
}

std::vector<CXString> CXString::Tokenize(WCHAR chSeparator) const {
  std::vector<CXString> vTokens;
  LPCWSTR lpszPos = m_pchData;
  if (chSeparator != 0) {
    for (LPCWSTR lpszSep; (lpszSep = plat::u16chr(lpszPos, chSeparator)) != nullptr; lpszPos = lpszSep + 1) {
      vTokens.emplace_back(lpszPos, static_cast<int>(lpszSep - lpszPos));
    }
  }
  vTokens.emplace_back(lpszPos);
  return vTokens;
}

std::vector<CXString> CXString::TokenizeUsingWhitespace() const {
  const int nLength = GetData()->nDataLength;
  CXString oNormal;
  LPWSTR p = oNormal.GetBuffer(nLength);
  int nOut = 0;
  bool fSpaceBetween = false;
  for (int i = 0; i < nLength; ++i) {
    const WCHAR ch = m_pchData[i];
    if (plat::iswspace(ch)) {
      fSpaceBetween = nOut > 0;
      continue;
    }
    if (fSpaceBetween) p[nOut++] = u' ';
    fSpaceBetween = false;
    p[nOut++] = ch;
  }
  oNormal.ReleaseBuffer(nOut);
  return oNormal.Tokenize(u' ');
}

// ---------------------------------------------------------------------------
// Formatting and resource text
// ---------------------------------------------------------------------------

namespace {

// The sizing pass reads the typed arguments in order and never beyond the
// list; a missing argument reads as 0 or null.
class SizingArguments {
 public:
  explicit SizingArguments(plat::FormatArgList oList) : m_oList(oList) {}

  const plat::FormatArg* Next() { return m_iNext < m_oList.count ? &m_oList.args[m_iNext++] : nullptr; }

  int NextInt() {
    const plat::FormatArg* pArg = Next();
    if (pArg == nullptr) return 0;
    switch (pArg->kind) {
      case plat::FormatArg::Kind::Signed:
      case plat::FormatArg::Kind::Unsigned:
        return static_cast<int>(static_cast<int32_t>(pArg->u));
      default:
        return 0;
    }
  }

  double NextDouble() {
    const plat::FormatArg* pArg = Next();
    if (pArg == nullptr) return 0.0;
    switch (pArg->kind) {
      case plat::FormatArg::Kind::Double:
        return pArg->d;
      case plat::FormatArg::Kind::Signed:
        return static_cast<double>(pArg->i);
      case plat::FormatArg::Kind::Unsigned:
        return static_cast<double>(pArg->u);
      default:
        return 0.0;
    }
  }

 private:
  plat::FormatArgList m_oList;
  size_t m_iNext = 0;
};

// The C runtime's _wtoi over the digits at lpsz (no sign: the flags took it).
int ReadDecimal(LPCWSTR lpsz) {
  long long llValue = 0;
  for (; IsAsciiDigit(*lpsz); ++lpsz) {
    llValue = llValue * 10 + (*lpsz - u'0');
    if (llValue > INT_MAX) llValue = INT_MAX;
  }
  return static_cast<int>(llValue);
}

}  // namespace

void CXString::FormatV(LPCWSTR lpszFormat, plat::FormatArgList argList) {
  X_ASSERT(XfcIsValidString(lpszFormat));
  if (lpszFormat == nullptr) {
    Empty();
    return;
  }

  // Sizing pass: an upper bound of the result.
  SizingArguments oArgs(argList);
  bool fSelfReference = PointsInto(lpszFormat, m_pchData);
  long long llMaxLen = 0;
  for (LPCWSTR lpsz = lpszFormat; *lpsz != 0; ++lpsz) {
    if (*lpsz != u'%' || *(++lpsz) == u'%') {
      ++llMaxLen;
      continue;
    }

    long long llItemLen = 0;
    int nWidth = 0;
    for (; *lpsz != 0; ++lpsz) {
      if (*lpsz == u'#') {
        llMaxLen += 2;
      } else if (*lpsz == u'*') {
        nWidth = oArgs.NextInt();
      } else if (*lpsz != u'-' && *lpsz != u'+' && *lpsz != u'0' && *lpsz != u' ') {
        break;
      }
    }
    if (nWidth == 0) {
      nWidth = ReadDecimal(lpsz);
      while (IsAsciiDigit(*lpsz)) ++lpsz;
    }
    X_ASSERT(nWidth >= 0);
    // A negative width from '*' pads on the left: reserve its size all the same.
    if (nWidth < 0) nWidth = nWidth == INT_MIN ? INT_MAX : -nWidth;
    // The engine refuses wider fields: they need no room.
    nWidth = std::min(nWidth, plat::kMaxFormatFieldWidth + 1);

    int nPrecision = 0;
    if (*lpsz == u'.') {
      ++lpsz;
      if (*lpsz == u'*') {
        nPrecision = oArgs.NextInt();
        ++lpsz;
      } else {
        nPrecision = ReadDecimal(lpsz);
        while (IsAsciiDigit(*lpsz)) ++lpsz;
      }
      X_ASSERT(nPrecision >= 0);
      if (nPrecision < 0) nPrecision = 0;
      nPrecision = std::min(nPrecision, plat::kMaxFormatFieldWidth + 1);
    }

    enum { kModNone, kModNarrow, kModWide, kModInt64 } eModifier = kModNone;
    if (lpsz[0] == u'I' && lpsz[1] == u'6' && lpsz[2] == u'4') {
      lpsz += 3;
      eModifier = kModInt64;
      X_ASSERT(0);
    } else if (lpsz[0] == u'I' && lpsz[1] == u'3' && lpsz[2] == u'2') {
      lpsz += 3;
    } else {
      switch (*lpsz) {
        case u'I':
          eModifier = kModInt64;
          ++lpsz;
          break;
        case u'h':
          eModifier = kModNarrow;
          ++lpsz;
          break;
        case u'l':
          eModifier = kModWide;
          ++lpsz;
          break;
        case u'F':
        case u'L':
        case u'N':
          ++lpsz;
          break;
        default:
          break;
      }
    }

    const WCHAR chConversion = *lpsz;
    bool fSupported = true;
    switch (chConversion) {
      case u'c':
      case u'C':
        if (eModifier == kModInt64) {
          fSupported = false;
          break;
        }
        llItemLen = 2;
        oArgs.Next();
        break;
      case u's':
      case u'S': {
        if (eModifier == kModInt64) {
          fSupported = false;
          break;
        }
        // Measured as the argument really is; the engine reports a mismatch.
        const plat::FormatArg* pArg = oArgs.Next();
        if (pArg != nullptr && pArg->kind == plat::FormatArg::Kind::WideStr && pArg->ws != nullptr) {
          llItemLen = static_cast<long long>(std::char_traits<WCHAR>::length(pArg->ws));
          if (PointsInto(pArg->ws, m_pchData)) fSelfReference = true;
        } else if (pArg != nullptr && pArg->kind == plat::FormatArg::Kind::NarrowStr && pArg->ns != nullptr) {
          llItemLen = static_cast<long long>(std::strlen(pArg->ns));
        } else {
          llItemLen = 6;  // "(null)"
        }
        if (llItemLen < 1) llItemLen = 1;
        break;
      }
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X':
      case u'o':
      case u'p':
        oArgs.Next();
        // One more than width + precision: the sign is not in the precision.
        llItemLen = std::max<long long>(32, static_cast<long long>(nWidth) + nPrecision + 1);
        break;
      case u'e':
      case u'g':
      case u'G':
        oArgs.Next();
        // Sign, point and exponent come on top of the precision's digits.
        llItemLen = std::max<long long>(128, static_cast<long long>(nWidth) + nPrecision + 8);
        break;
      case u'f': {
        const double f = oArgs.NextDouble();
        // Room for the widest value (309 integer digits, sign, point) and the
        // padded width, each with its terminator.
        const size_t iTmpBytes =
            std::max<size_t>(static_cast<size_t>(nWidth) + 1, static_cast<size_t>(nPrecision) + 318);
        std::unique_ptr<WCHAR[]> pszTemp(new WCHAR[iTmpBytes]);
        pszTemp[0] = 0;
        const int nMeasuredPrecision = nPrecision > INT_MAX - 6 ? INT_MAX : nPrecision + 6;
        const HRESULT hr =
            ::StringCchPrintfW(pszTemp.get(), iTmpBytes, u"%*.*f", nWidth, nMeasuredPrecision, f);
        if (FAILED(hr)) {
          ORDAN_CHECK_FAIL_(Verify,
                            "(((HRESULT)(StringCchPrintfW( pszTemp, iTmpBytes, L\"%*.*f\", nWidth, "
                            "nPrecision+6, f ))) >= 0)",
                            true);
        }
        llItemLen = BoundedLength(pszTemp.get(), static_cast<int>(std::min<size_t>(iTmpBytes, INT_MAX)));
        break;
      }
      case u'n':
        oArgs.Next();
        llItemLen = 0;
        break;
      default:
        fSupported = false;
        break;
    }
    if (!fSupported) {
      X_UNREACHABLE(u"Unknown formatting option '%c' in format string: %s", chConversion, lpszFormat);
      if (chConversion == 0) break;  // the format ended inside the conversion
      continue;
    }
    if (chConversion == u'c' || chConversion == u'C' || chConversion == u's' || chConversion == u'S') {
      if (nPrecision != 0 && llItemLen > nPrecision) llItemLen = nPrecision;
      if (llItemLen < nWidth) llItemLen = nWidth;
    }
    llMaxLen += llItemLen;
  }
  // Nor does it make more text than its cap.
  const int nMaxLen = CheckedLength(std::min<long long>(llMaxLen, static_cast<long long>(plat::kMaxFormattedUnits)));

  // When the format or an argument is this string's own text, the result is
  // made in a separate block so the old text stays readable throughout.
  CXString oSeparate;
  CXString& rTarget = fSelfReference ? oSeparate : *this;
  LPWSTR lpszBuffer = rTarget.GetBuffer(nMaxLen);
  HRESULT hPrintfResult;
  DWORD dwLastError;
  if (rTarget.GetData() == EmptyData()) {
    WCHAR szNothing[1] = {0};
    hPrintfResult = plat::StringCchVPrintfW(szNothing, 1, lpszFormat, argList);
    dwLastError = ::GetLastError();
  } else {
    lpszBuffer[0] = 0;
    hPrintfResult = plat::StringCchVPrintfW(lpszBuffer, static_cast<size_t>(rTarget.GetAllocLength()) + 1,
                                            lpszFormat, argList);
    dwLastError = ::GetLastError();
  }
  X_VERIFY((((HRESULT)(hPrintfResult)) >= 0));
  X_VERIFY((((HRESULT)0L) == hPrintfResult),
           u"StringCchVPrintf() failed with result = %ld/0x%lx. Invalid Parameter (%s) or Insufficient "
           u"Buffer (%s). %s",
           hPrintfResult, hPrintfResult, hPrintfResult == STRSAFE_E_INVALID_PARAMETER ? u"True" : u"False",
           hPrintfResult == STRSAFE_E_INSUFFICIENT_BUFFER ? u"True" : u"False",
           OrdanUtilities::FormatLastErrorDisplayString(dwLastError, true));
  rTarget.ReleaseBuffer();
  if (fSelfReference) *this = oSeparate;
}

void CXString::Format(LPCWSTR lpszFormat, plat::FormatArgList argList) {
  X_ASSERT(XfcIsValidString(lpszFormat));
  FormatV(lpszFormat, argList);
}

void CXString::Format(HINSTANCE hInstRes, UINT nFormatID, plat::FormatArgList argList) {
  CXString strFormat;
  X_VERIFY(strFormat.LoadStringW(hInstRes, nFormatID) != 0);
  FormatV(strFormat, argList);
}

CXString CXString::FormatString(LPCWSTR lpszFormat, plat::FormatArgList argList) {
  CXString s;
  s.FormatV(lpszFormat, argList);
  return s;
}

namespace {

// The platform's message formatting; false when it made no text.
bool FormatPlatformMessage(CXString& rTarget, LPCWSTR lpszFormat, const plat::FormatArgList& argList) {
  LPWSTR lpszTemp = nullptr;
  const DWORD dwResult = ::FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                          lpszFormat, 0, 0, reinterpret_cast<LPWSTR>(&lpszTemp), 0, &argList);
  if (dwResult == 0 || lpszTemp == nullptr) {
    if (lpszTemp != nullptr) ::LocalFree(lpszTemp);
    return false;
  }
  std::unique_ptr<WCHAR, HLOCAL (*)(HLOCAL)> oFree(lpszTemp, &::LocalFree);
  rTarget = lpszTemp;
  return true;
}

}  // namespace

void CXString::FormatMessageW(LPCWSTR lpszFormat, plat::FormatArgList argList) {
  if (!FormatPlatformMessage(*this, lpszFormat, argList)) {
    throw const_cast<char*>("CXString::FormatMessage(LPCTSTR...): Failed call to FormatMessage() API!\r\n");
  }
}

void CXString::FormatMessageW(HINSTANCE hInstRes, UINT nFormatID, plat::FormatArgList argList) {
  CXString strFormat;
  X_VERIFY(strFormat.LoadStringW(hInstRes, nFormatID) != 0);
  if (!FormatPlatformMessage(*this, strFormat, argList)) {
    throw const_cast<char*>(
        "CXString::FormatMessage(HINSTANCE,UINT,...): Failed call to FormatMessage() API!\r\n");
  }
}

// The module's string table, through the platform (cut to the buffer, terminated).
static int LoadModuleString(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  return ::LoadStringW(hInstance, uID, lpBuffer, cchBufferMax);
}

static int XfcLoadString(HINSTANCE hInstance, UINT nID, LPWSTR lpszBuf, int nMaxBuf) {
  // The check's text is its source text.
  // clang-format off
  X_ASSERT(XfcIsValidAddress(lpszBuf, nMaxBuf*sizeof(TCHAR)));
  // clang-format on
  if (lpszBuf == nullptr || nMaxBuf <= 0) return 0;
  const int nLen = LoadModuleString(hInstance, nID, lpszBuf, nMaxBuf);
  if (nLen == 0) lpszBuf[0] = 0;
  return nLen;
}

int CXString::LoadStringW(HINSTANCE hInstance, UINT nID) {
  WCHAR szTemp[256];
  int nLen = XfcLoadString(hInstance, nID, szTemp, 256);
  if (256 - nLen > 1) {
    *this = szTemp;
    return nLen > 0 ? 1 : 0;
  }
  // The text may have been cut: load again with more room until it fits.
  int nSize = 256;
  do {
    nSize += 256;
    nLen = XfcLoadString(hInstance, nID, GetBuffer(nSize - 1), nSize);
  } while (nSize - nLen <= 1);
  ReleaseBuffer();
  return nLen > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Narrow text
// ---------------------------------------------------------------------------

int xfc_mbstowcsz(WCHAR* pszWide, const char* mbstr, size_t count) {
  if (count == 0 && pszWide != nullptr) return 0;
  const int nLimit = count > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
  const int result = ::MultiByteToWideChar(CP_ACP, 0, mbstr, -1, pszWide, nLimit);
  X_ASSERT_AS(pszWide == 0 || result <= (int)count, "wcstr == 0 || result <= (int)count");
  if (pszWide != nullptr && result > 0 && result <= nLimit) pszWide[result - 1] = 0;
  return result;
}

// ---------------------------------------------------------------------------
// Narrow export
// ---------------------------------------------------------------------------

int CXString::GetAsMultiByte(char* pszBuffer, size_t cbSize) const {
  // The check below names the buffer and its size as the platform does.
  char* const mbstr = pszBuffer;
  const size_t count = cbSize;
  if (count == 0 && mbstr != nullptr) return 0;
  const int nLimit = count > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
  const int nUnits = GetLength() < INT_MAX ? GetLength() + 1 : INT_MAX;
  const int result = ::WideCharToMultiByte(CP_ACP, 0, m_pchData, nUnits, mbstr, nLimit, nullptr, nullptr);
  X_ASSERT(mbstr == 0 || result <= (int)count);
  if (mbstr != nullptr && result > 0 && result <= nLimit) mbstr[result - 1] = 0;
  return result;
}

std::vector<char> CXString::GetAsMultiByte(UINT uCodePage) const {
  const int nUnits = GetLength() < INT_MAX ? GetLength() + 1 : INT_MAX;
  // A short text is converted once, into room that holds it in nearly every
  // code page (three bytes a unit), and cut to what it took; a text that
  // needs more is measured first.
  constexpr int knOnePassUnits = 4096;
  if (nUnits <= knOnePassUnits) {
    std::vector<char> vResult(static_cast<size_t>(nUnits) * 3, 0);
    const int iResult = ::WideCharToMultiByte(uCodePage, 0, m_pchData, nUnits, vResult.data(),
                                              static_cast<int>(vResult.size()), nullptr, nullptr);
    if (iResult > 0) {
      vResult.resize(static_cast<size_t>(iResult));
      return vResult;
    }
  }
  const int nNeeded = ::WideCharToMultiByte(uCodePage, 0, m_pchData, nUnits, nullptr, 0, nullptr, nullptr);
  std::vector<char> vResult(nNeeded > 0 ? static_cast<size_t>(nNeeded) : 0, 0);
  const int iResult =
      vResult.empty() ? 0
                      : ::WideCharToMultiByte(uCodePage, 0, m_pchData, nUnits, vResult.data(),
                                              static_cast<int>(vResult.size()), nullptr, nullptr);
  X_ASSERT(0 != iResult);
  return vResult;
}

// ---------------------------------------------------------------------------
// Window text
// ---------------------------------------------------------------------------

int CXString::GetWindowTextW(HWND hWnd) {
  int nLength = ::GetWindowTextLengthW(hWnd);
  if (nLength < 0 || nLength == INT_MAX) nLength = 0;
  LPWSTR pszBuffer = GetBuffer(nLength + 1);
  // A window the platform does not know writes nothing: the old text must not stay.
  pszBuffer[0] = 0;
  const int nResult = ::GetWindowTextW(hWnd, pszBuffer, nLength + 1);
  ReleaseBuffer();
  return nResult;
}

BOOL CXString::SetWindowTextW(HWND hWnd) const { return ::SetWindowTextW(hWnd, m_pchData); }

// ---------------------------------------------------------------------------
// Base64
// ---------------------------------------------------------------------------

namespace {

// Encodes with the caller's flags; the characters written, or -1 when the
// encoder refused. The required length's exception passes.
int EncodeBase64Into(CXString& rcsResult, const BYTE* pbData, int nBytes, DWORD dwFlags) {
  const int nRequired = OrdanUtilities::Base64EncodeGetRequiredLength(nBytes, dwFlags);
  LPWSTR pszBuffer = rcsResult.GetBuffer(nRequired);
  int nWritten = nRequired;
  const int bRet = OrdanUtilities::Base64Encode(pbData, nBytes, pszBuffer, &nWritten, dwFlags);
  // The room never holds a partial text: a refusal leaves the result empty.
  rcsResult.ReleaseBuffer(bRet ? nWritten : 0);
  return bRet ? nWritten : -1;
}

// A byte count beyond int is handed on as INT_MAX, which the required-length
// check refuses with its own exception.
int ClampedByteCount(size_t cbBytes) {
  return cbBytes > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(cbBytes);
}

}  // namespace

CXString CXString::Base64EncodeUnicodeString() const {
  CXString csResult;
  const int nLength = GetLength();
  if (nLength == 0) return csResult;
  std::vector<BYTE> vbUnits(static_cast<size_t>(nLength) * 2);
  for (int i = 0; i < nLength; ++i) {
    vbUnits[2 * static_cast<size_t>(i)] = static_cast<BYTE>(m_pchData[i] & 0xFF);
    vbUnits[2 * static_cast<size_t>(i) + 1] = static_cast<BYTE>(m_pchData[i] >> 8);
  }
  const bool bRet = EncodeBase64Into(csResult, vbUnits.data(), ClampedByteCount(vbUnits.size()), 0) >= 0;
  X_ASSERT(bRet);
  return csResult;
}

CXString CXString::Base64DecodeAsUnicodeString() const {
  CXString csResult;
  const int nLength = GetLength();
  if (nLength == 0) return csResult;
  // Room for at least length + 2 bytes; the text decodes to fewer.
  const LONG64 i64Room = static_cast<LONG64>(nLength) + 2;
  std::vector<BYTE> vbDecoded(static_cast<size_t>(i64Room), 0);
  int nDestActualLenBytes = i64Room > INT_MAX ? INT_MAX : static_cast<int>(i64Room);
  OrdanUtilities::Base64Decode(m_pchData, nLength, vbDecoded.data(), &nDestActualLenBytes);
  if (nDestActualLenBytes < 0 || static_cast<size_t>(nDestActualLenBytes) > vbDecoded.size()) nDestActualLenBytes = 0;
  int nDestActualLenChars = (nDestActualLenBytes + 1) / 2;
  X_ASSERT(nDestActualLenChars == nDestActualLenBytes/2,
           u"Decoded Base64 data contains an odd number of bytes - it cannot be a valid Unicode string!");
  LPWSTR pszBuffer = csResult.GetBuffer(nDestActualLenChars);
  // Little-endian units; the odd byte of an odd count is the low byte of the
  // last character, whose high byte stays 0.
  for (int i = 0; i < nDestActualLenChars; ++i)
    pszBuffer[i] = static_cast<WCHAR>(vbDecoded[2 * static_cast<size_t>(i)] |
                                      (vbDecoded[2 * static_cast<size_t>(i) + 1] << 8));
  // A terminator encoded with the text is dropped; a text that decodes to no
  // character has none to look at.
  if (nDestActualLenChars > 0 && pszBuffer[nDestActualLenChars - 1] == 0) --nDestActualLenChars;
  csResult.ReleaseBuffer(nDestActualLenChars);
  return csResult;
}

CXString CXString::Base64EncodeBinaryData(ByteBuffer& roData) {
  CXString csResult;
  if (roData.empty()) return csResult;
  const bool bRet = EncodeBase64Into(csResult, roData.data(), ClampedByteCount(roData.size()), 0) >= 0;
  X_ASSERT(bRet);
  return csResult;
}

CXString CXString::Base64EncodeBinaryData(const ByteBuffer& kroData, DWORD dwFlags) {
  CXString csResult;
  if (kroData.empty()) return csResult;
  EncodeBase64Into(csResult, kroData.data(), ClampedByteCount(kroData.size()), dwFlags);
  return csResult;
}

ByteBuffer CXString::Base64DecodeAsBinaryData() const {
  const int nLength = GetLength();
  ByteBuffer oResult(static_cast<size_t>(nLength), 0);
  int nDecoded = nLength;
  if (OrdanUtilities::Base64Decode(m_pchData, nLength, nLength == 0 ? nullptr : oResult.data(), &nDecoded) &&
      nDecoded >= 0 && static_cast<size_t>(nDecoded) <= oResult.size())
    oResult.resize(static_cast<size_t>(nDecoded));
  return oResult;
}
