// dialbook: phone book files of fixed-size records behind a 16-byte header,
// read and written through the handle in the caller's file record. Entries
// (persons and groups) and group memberships are records; a removed record
// is marked dead and stays in its place, so find positions stay valid.
#include "Dialbook.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "CodePages.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformLegacyFiles.h"
#include "ThreadOwned.h"

namespace {

constexpr DWORD kcbHeader = 16;
constexpr int kcFields = 5;
// Memberships share the kind byte with persons and groups. Each walk that looks for entries has to
// skip this kind, since a membership carries its member's id in sId.
constexpr uint8_t kbKindMembership = 3;
constexpr int kiStatusNotFound = 2;
constexpr int kiStatusBadFile = 13;

// Read and written as raw memory, so the order and the sizes of the members are the file format.
struct BookHeader {
  uint16_t wMagic;
  uint8_t bMajor, bMinor;
  uint16_t wFields;
  // The id the next entry gets. It starts at 1 and only goes up, so the id of a removed entry is
  // not given out again.
  uint16_t wNextId;
  // Counts the records in the file, dead ones included. It is also the index at which the next one
  // is appended.
  uint32_t dwRecords;
  uint32_t dwGeneration;  // changes with every write
};
static_assert(sizeof(BookHeader) == kcbHeader, "header");

// One record in memory, in the book's units.
template <typename U>
struct BookRecord {
  // In a membership this is the id of the member, and sGroup the id of its group. Entries leave
  // sGroup at 0.
  int16_t sId = 0;
  uint8_t bKind = 0;
  uint8_t bLive = 0;
  int16_t sGroup = 0;
  uint16_t wPad = 0;
  // Sizes include the final zero: a name has up to 31 units and a fax number up to 46.
  U szName[32] = {};
  U szFax[47] = {};
  U aszFields[kcFields][DIALBOOK_FIELD_UNITS] = {};
};

// The size on disk, added up from the parts so that it does not depend on how the compiler lays
// out BookRecord. The 8 bytes in front are the id (0), kind (2), live flag (3), group (4) and two
// unused bytes (6); the texts follow in the order name, fax, fields.
template <typename U>
constexpr DWORD RecordBytes() {
  return static_cast<DWORD>(8 + (32 + 47 + kcFields * DIALBOOK_FIELD_UNITS) * sizeof(U));
}

// Books opened or made in the process: a handle number its caller closed
// comes back for the next book, whose header may match the last one's.
std::atomic<uint64_t> g_ullOpens{0};

// Records read ahead in blocks, per thread: a find walks the file one
// entry per call. Valid while the handle and the header's generation stay,
// and no book was opened since.
struct ReadAhead {
  // Null means the block holds nothing usable. Each write sets it to null, so that the next read
  // goes to the file.
  HANDLE h = nullptr;
  uint64_t ullOpens = 0;
  uint32_t dwGeneration = 0;
  uint32_t dwRecords = 0;
  DWORD cbRecord = 0;
  uint32_t dwFirst = 0;
  uint32_t cRecords = 0;
  std::vector<uint8_t> v;
};
// With one block for each thread no lock is needed. A thread learns of another's changes from the
// generation in the header it reads anew for each call.
thread_local plat::ThreadOwned<ReadAhead> t_oReadAhead;
constexpr uint32_t kcReadAhead = 64;

// Reads and writes one book through a handle it does not own: nothing here closes it. U is the
// text unit, char or char16_t, and decides the record size. The header is the same for both, so
// code that needs only the header may use Book<char> for either format. Read and Append rely on
// m_oHeader having been loaded first.
template <typename U>
class Book {
 public:
  explicit Book(HANDLE h) : m_h(h) {}

  // Accepts either format; Load is what insists on the one that fits U.
  bool ReadHeader() {
    DWORD cb = 0;
    return SetFilePointer(m_h, 0, nullptr, FILE_BEGIN) == 0 && ReadFile(m_h, &m_oHeader, kcbHeader, &cb, nullptr) &&
           cb == kcbHeader && (m_oHeader.wMagic == DIALBOOK_MAGIC_WIDE || m_oHeader.wMagic == DIALBOOK_MAGIC_MULTIBYTE);
  }
  // The new generation tells other threads that their blocks are out of date; this thread's own is
  // dropped at once.
  bool WriteHeader() {
    ++m_oHeader.dwGeneration;
    t_oReadAhead->h = nullptr;
    DWORD cb = 0;
    return SetFilePointer(m_h, 0, nullptr, FILE_BEGIN) == 0 && WriteFile(m_h, &m_oHeader, kcbHeader, &cb, nullptr) &&
           cb == kcbHeader;
  }
  // False past the end of the file or for a record of the other format.
  bool Read(uint32_t i, BookRecord<U>& ro) {
    // Walks over the book use this as their end: they raise the index until Read returns false.
    if (i >= m_oHeader.dwRecords) return false;
    ReadAhead& r = *t_oReadAhead;
    const uint64_t kullOpens = g_ullOpens.load();
    // The block is used again only if nothing that could have changed its bytes or their meaning
    // differs, and the index falls within it.
    if (r.h != m_h || r.ullOpens != kullOpens || r.dwGeneration != m_oHeader.dwGeneration ||
        r.dwRecords != m_oHeader.dwRecords ||
        r.cbRecord != RecordBytes<U>() || i < r.dwFirst || i >= r.dwFirst + r.cRecords) {
      // Marked unusable before it is refilled, so a failure halfway does not leave old labels on
      // new bytes.
      r.h = nullptr;
      const uint64_t kullOffset = kcbHeader + static_cast<uint64_t>(i) * RecordBytes<U>();
      // SetFilePointer is called without the high half of the offset, so the position has to fit a
      // positive LONG.
      if (kullOffset > 0x7FFFFFFF) return false;
      // The block starts at the wanted record. In a book of 100 records, reading from the front
      // fetches 64 records at index 0 and the remaining 36 at index 64.
      const uint32_t kc = std::min<uint32_t>(kcReadAhead, m_oHeader.dwRecords - i);
      r.v.resize(static_cast<size_t>(kc) * RecordBytes<U>());
      DWORD cb = 0;
      if (SetFilePointer(m_h, static_cast<LONG>(kullOffset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
          !ReadFile(m_h, r.v.data(), static_cast<DWORD>(r.v.size()), &cb, nullptr) || cb < RecordBytes<U>())
        return false;
      r.h = m_h;
      r.ullOpens = kullOpens;
      r.dwGeneration = m_oHeader.dwGeneration;
      r.dwRecords = m_oHeader.dwRecords;
      r.cbRecord = RecordBytes<U>();
      r.dwFirst = i;
      // Counts what really arrived. In a file shorter than its header claims, a partly read record
      // at the end is left out.
      r.cRecords = cb / RecordBytes<U>();
    }
    const uint8_t* v = r.v.data() + static_cast<size_t>(i - r.dwFirst) * RecordBytes<U>();
    // Copied instead of read through a pointer, since the position in the byte block need not be
    // aligned for the type.
    std::memcpy(&ro.sId, v, 2);
    ro.bKind = v[2];
    ro.bLive = v[3];
    std::memcpy(&ro.sGroup, v + 4, 2);
    std::memcpy(ro.szName, v + 8, sizeof ro.szName);
    std::memcpy(ro.szFax, v + 8 + sizeof ro.szName, sizeof ro.szFax);
    std::memcpy(ro.aszFields, v + 8 + sizeof ro.szName + sizeof ro.szFax, sizeof ro.aszFields);
    // Whatever the file says, every text ends inside its field.
    ro.szName[31] = 0;
    ro.szFax[46] = 0;
    for (auto& rField : ro.aszFields) rField[DIALBOOK_FIELD_UNITS - 1] = 0;
    return true;
  }
  // Replaces one record in place and leaves the header alone. The caller has to call WriteHeader
  // afterwards, or blocks held by other threads would go on looking current.
  bool Write(uint32_t i, const BookRecord<U>& kro) {
    t_oReadAhead->h = nullptr;
    // Starting from zeros gives the two unused bytes a fixed value.
    std::vector<uint8_t> v(RecordBytes<U>(), 0);
    std::memcpy(v.data(), &kro.sId, 2);
    v[2] = kro.bKind;
    v[3] = kro.bLive;
    std::memcpy(v.data() + 4, &kro.sGroup, 2);
    std::memcpy(v.data() + 8, kro.szName, sizeof kro.szName);
    std::memcpy(v.data() + 8 + sizeof kro.szName, kro.szFax, sizeof kro.szFax);
    std::memcpy(v.data() + 8 + sizeof kro.szName + sizeof kro.szFax, kro.aszFields, sizeof kro.aszFields);
    DWORD cb = 0;
    const uint64_t kullOffset = kcbHeader + static_cast<uint64_t>(i) * RecordBytes<U>();
    if (kullOffset > 0x7FFFFFFF) return false;
    return SetFilePointer(m_h, static_cast<LONG>(kullOffset), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           WriteFile(m_h, v.data(), RecordBytes<U>(), &cb, nullptr) && cb == RecordBytes<U>();
  }
  // The record goes first and the count after it. If the header cannot be written, the file's old
  // count still leaves the new record outside the book.
  bool Append(const BookRecord<U>& kro) {
    if (!Write(m_oHeader.dwRecords, kro)) return false;
    ++m_oHeader.dwRecords;
    return WriteHeader();
  }
  // The number of entries a book may hold depends on its version: 2500 for 2.2, 1000 for the rest.
  // New wide books are made as 2.2 and new multibyte ones as 1.0.
  int Limit() const { return m_oHeader.bMajor == 2 && m_oHeader.bMinor == 2 ? 2500 : 1000; }

  BookHeader m_oHeader{};

 private:
  HANDLE m_h;
};

template <typename U>
size_t Length(const U* p, size_t cMax) {
  size_t n = 0;
  while (n < cMax && p[n] != 0) ++n;
  return n;
}

// A null source gives an empty text. Longer text is cut to leave room for the zero: 40 units
// copied into 32 give 31 and the end. The rest is zeroed, so nothing of an earlier text is left
// behind; cDest must be at least 1.
template <typename U>
void CopyText(U* pDest, size_t cDest, const U* pSrc) {
  const size_t n = pSrc != nullptr ? Length(pSrc, cDest - 1) : 0;
  if (n) std::memcpy(pDest, pSrc, n * sizeof(U));
  std::memset(pDest + n, 0, (cDest - n) * sizeof(U));
}

// Folds A to Z in both formats. Wide text also folds the Latin-1 capitals, so 0xC9 becomes 0xE9;
// 0xD7 is the multiplication sign and has no small form. Multibyte text keeps such bytes as they
// are, because their meaning depends on the code page.
template <typename U>
U Lower(U c) {
  if (c >= 'A' && c <= 'Z') return static_cast<U>(c + 32);
  if (sizeof(U) == 2 && static_cast<uint32_t>(c) >= 0xC0 && static_cast<uint32_t>(c) <= 0xDE &&
      static_cast<uint32_t>(c) != 0xD7)
    return static_cast<U>(c + 32);
  return c;
}

// Compares up to the first zero, or as equal when cMax units agree without one.
template <typename U>
bool SameText(const U* a, const U* b, size_t cMax) {
  for (size_t i = 0; i < cMax; ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

template <typename U>
bool Contains(const U* pText, size_t cMax, const U* pNeedle, size_t cNeedle) {
  const size_t n = Length(pText, cMax);
  if (cNeedle == 0) return true;
  // Written as a sum because n - cNeedle would wrap round when the needle is longer than the text.
  for (size_t i = 0; i + cNeedle <= n; ++i) {
    size_t k = 0;
    while (k < cNeedle && Lower(pText[i + k]) == Lower(pNeedle[k])) ++k;
    if (k == cNeedle) return true;
  }
  return false;
}

// An entry must satisfy every filter, and a filter is satisfied by the name, the fax number or the
// first extra field. The list ends at a null pointer, and a missing list lets everything through.
template <typename U, typename F>
bool Matches(const BookRecord<U>& kro, F** ppFilters) {
  for (int i = 0; ppFilters != nullptr && ppFilters[i] != nullptr && i < 64; ++i) {
    const U* p = ppFilters[i]->szPattern;
    // Stars at the end are dropped and the rest is looked for anywhere in the text, so "Smi*" also
    // finds "Goldsmith". A lone "*" becomes empty and matches every entry.
    size_t n = Length(p, 32);
    while (n > 0 && p[n - 1] == '*') --n;
    if (!Contains(kro.szName, 32, p, n) && !Contains(kro.szFax, 47, p, n) &&
        !Contains(kro.aszFields[0], DIALBOOK_FIELD_UNITS, p, n))
      return false;
  }
  return true;
}

// The extra fields go into the caller's own buffers; the array, or single pointers in it, may be
// null and are then passed over. A buffer that is given needs room for DIALBOOK_FIELD_UNITS units,
// as CopyText fills it to its end.
template <typename E, typename U>
void ToEntry(const BookRecord<U>& kro, E* pEntry, uint16_t wFields) {
  pEntry->sId = kro.sId;
  pEntry->bKind = kro.bKind;
  CopyText(pEntry->szName, 32, kro.szName);
  CopyText(pEntry->szFax, 47, kro.szFax);
  if (pEntry->ppszFields != nullptr)
    for (int i = 0; i < kcFields && i < wFields; ++i)
      if (pEntry->ppszFields[i] != nullptr) CopyText(pEntry->ppszFields[i], DIALBOOK_FIELD_UNITS, kro.aszFields[i]);
}

// Sets all the texts of the record. A field the caller leaves out becomes empty and does not keep
// its old value, which matters to ModifyEntry.
template <typename E, typename U>
void FromEntry(const E* pEntry, BookRecord<U>& ro, uint16_t wFields) {
  CopyText(ro.szName, 32, pEntry->szName);
  CopyText(ro.szFax, 47, pEntry->szFax);
  for (int i = 0; i < kcFields; ++i) {
    const U* p = pEntry->ppszFields != nullptr && i < wFields ? pEntry->ppszFields[i] : nullptr;
    CopyText(ro.aszFields[i], DIALBOOK_FIELD_UNITS, p);
  }
}

// The record index of a live entry (not a membership), -1 when none.
template <typename U>
long FindEntry(Book<U>& roBook, int16_t sId, const U* pszName, const U* pszFax, BookRecord<U>& ro) {
  for (uint32_t i = 0; roBook.Read(i, ro); ++i) {
    if (!ro.bLive || ro.bKind == kbKindMembership) continue;
    // Any id other than -1 decides alone. With -1 the texts decide, and a null text is replaced by
    // the record's own, so it fits every record: a name without a fax number finds the first entry
    // of that name.
    if (sId != -1 ? ro.sId == sId
                  : SameText(ro.szName, pszName != nullptr ? pszName : ro.szName, 32) &&
                        SameText(ro.szFax, pszFax != nullptr ? pszFax : ro.szFax, 47))
      return static_cast<long>(i);
  }
  return -1;
}

// Persons clash only when name and fax number both agree, so "Sales" may appear twice with
// different numbers. For groups the name alone decides, and a person and a group may share one.
// ModifyEntry passes the entry's own id to leave it out; AddEntry passes 0, which no added entry
// is given.
template <typename U>
bool NameTaken(Book<U>& roBook, const BookRecord<U>& kroNew, int16_t sExceptId) {
  BookRecord<U> o;
  for (uint32_t i = 0; roBook.Read(i, o); ++i) {
    if (!o.bLive || o.bKind == kbKindMembership || o.sId == sExceptId || o.bKind != kroNew.bKind) continue;
    if (SameText(o.szName, kroNew.szName, 32) &&
        (kroNew.bKind == DIALBOOK_KIND_GROUP || SameText(o.szFax, kroNew.szFax, 47)))
      return true;
  }
  return false;
}

// Walks the whole book, since the header's count also includes dead records and memberships.
template <typename U>
int CountEntries(Book<U>& roBook) {
  BookRecord<U> o;
  int c = 0;
  for (uint32_t i = 0; roBook.Read(i, o); ++i)
    if (o.bLive && o.bKind != kbKindMembership) ++c;
  return c;
}

// Only declared here; the two specialisations below say how each kind of book record keeps its
// handle.
template <typename B>
HANDLE HandleOf(const B* pBook);
template <>
HANDLE HandleOf(const WPHONEBOOK* pBook) {
  return pBook->hFile;
}
template <>
HANDLE HandleOf(const PHONEBOOK* pBook) {
  // This record stores the handle in the older integer form, so it is converted on the way in and
  // out.
  return plat::HandleOfHFile(pBook->iFile);
}
void SetHandle(WPHONEBOOK* pBook, HANDLE h) { pBook->hFile = h; }
void SetHandle(PHONEBOOK* pBook, HANDLE h) {
  pBook->iFile = plat::HFileOfHandle(h);
}

std::u16string WidePath(const char* psz) {
  if (psz == nullptr) return {};
  // A length of -1 makes the count include the final zero, which is cut off below: "abc" is
  // counted as 4 and ends up as 3. Null or text that cannot be converted gives an empty path,
  // which Create and Open refuse.
  const int kcch = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
  if (kcch <= 0) return {};
  std::u16string str(static_cast<size_t>(kcch), u'\0');
  MultiByteToWideChar(CP_ACP, 0, psz, -1, str.data(), kcch);
  str.resize(static_cast<size_t>(kcch - 1));
  return str;
}
std::u16string WidePath(LPCWSTR psz) { return psz != nullptr ? std::u16string(psz) : std::u16string(); }

template <typename U, typename B, typename P>
void Create(B* pBook, P pszPath, int* piStatus, bool fWide) {
  // The status pointer is optional. The functions below all write through a reference that falls
  // back to a local variable.
  int iDummy = 0;
  int& riStatus = piStatus != nullptr ? *piStatus : iDummy;
  const std::u16string kstrPath = WidePath(pszPath);
  if (pBook == nullptr || kstrPath.empty()) {
    riStatus = ERROR_INVALID_PARAMETER;
    return;
  }
  // CREATE_ALWAYS empties a file that already exists.
  const HANDLE h = CreateFileW(kstrPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    riStatus = static_cast<int>(GetLastError());
    return;
  }
  Book<U> oBook(h);
  // Five extra fields, next id 1, no records and generation 0, which WriteHeader raises to 1
  // before it is stored.
  oBook.m_oHeader = BookHeader{static_cast<uint16_t>(fWide ? DIALBOOK_MAGIC_WIDE : DIALBOOK_MAGIC_MULTIBYTE),
                               static_cast<uint8_t>(fWide ? 2 : 1), static_cast<uint8_t>(fWide ? 2 : 0), kcFields, 1, 0, 0};
  if (!oBook.WriteHeader()) {
    // The error is fetched before CloseHandle, which may change it.
    riStatus = static_cast<int>(GetLastError());
    CloseHandle(h);
    return;
  }
  pBook->wMagic = oBook.m_oHeader.wMagic;
  pBook->bVersionMajor = oBook.m_oHeader.bMajor;
  pBook->bVersionMinor = oBook.m_oHeader.bMinor;
  pBook->wExtraFields = kcFields;
  pBook->fWideFormat = fWide ? 1 : 0;
  // From here on the handle belongs to the caller's record.
  SetHandle(pBook, h);
  // The new handle may have the number of one closed earlier, with an equal generation and count.
  // The raised counter stops a block read from that other book from being used for this one.
  g_ullOpens.fetch_add(1);
  riStatus = 0;
}

// Either format opens; the record says which it is.
template <typename B, typename P>
void Open(B* pBook, P pszPath, int fReadOnly, int* piStatus) {
  int iDummy = 0;
  int& riStatus = piStatus != nullptr ? *piStatus : iDummy;
  const std::u16string kstrPath = WidePath(pszPath);
  if (pBook == nullptr || kstrPath.empty()) {
    riStatus = ERROR_INVALID_PARAMETER;
    return;
  }
  // A read-only file is not opened for writing, whoever asks.
  const DWORD kdwAttributes = GetFileAttributesW(kstrPath.c_str());
  if (!fReadOnly && kdwAttributes != INVALID_FILE_ATTRIBUTES && (kdwAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    riStatus = ERROR_ACCESS_DENIED;
    return;
  }
  const HANDLE h = CreateFileW(kstrPath.c_str(), fReadOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    riStatus = static_cast<int>(GetLastError());
    return;
  }
  // Only the header is read here, so the unit does not matter.
  Book<char> oBook(h);
  // The record size is built on five fields; a book with another number would be read at the wrong
  // offsets.
  if (!oBook.ReadHeader() || oBook.m_oHeader.wFields != kcFields) {
    CloseHandle(h);
    riStatus = kiStatusBadFile;
    return;
  }
  pBook->wMagic = oBook.m_oHeader.wMagic;
  pBook->bVersionMajor = oBook.m_oHeader.bMajor;
  pBook->bVersionMinor = oBook.m_oHeader.bMinor;
  pBook->wExtraFields = oBook.m_oHeader.wFields;
  pBook->fWideFormat = oBook.m_oHeader.wMagic == DIALBOOK_MAGIC_WIDE ? 1 : 0;
  SetHandle(pBook, h);
  g_ullOpens.fetch_add(1);
  riStatus = 0;
}

// Starts each operation by reading the header again, so counts and next id are those in the file
// at that moment. The format has to fit the unit: a wide function on a multibyte book ends with
// status 13.
template <typename U, typename B>
bool Load(const B* pBook, Book<U>& roBook, int* piStatus) {
  const uint16_t kwMagic = sizeof(U) == 2 ? DIALBOOK_MAGIC_WIDE : DIALBOOK_MAGIC_MULTIBYTE;
  if (pBook == nullptr || !roBook.ReadHeader() || roBook.m_oHeader.wMagic != kwMagic) {
    if (piStatus != nullptr) *piStatus = kiStatusBadFile;
    return false;
  }
  return true;
}

// Keeps no state between calls; the caller's position is the index of the last record returned.
// Start with -1 and pass the same variable back until the result is 0.
template <typename U, typename B, typename E, typename F>
int FindNext(B* pBook, E* pEntry, F** ppFilters, int16_t* psPosition, int* pfDone) {
  if (pfDone != nullptr) *pfDone = 0;
  Book<U> oBook(HandleOf(pBook));
  if (pEntry == nullptr || psPosition == nullptr || !Load(pBook, oBook, nullptr)) {
    // A failure also counts as done, so a caller that loops until then comes to an end.
    if (pfDone != nullptr) *pfDone = 1;
    return 0;
  }
  // Taken as unsigned so that indexes above 32767 survive the 16-bit variable: 40000 is stored as
  // -25536 and read back as 40000. The value 0xFFFF means the start, which is why the walk stops
  // before that index.
  const uint16_t kwLast = static_cast<uint16_t>(*psPosition);
  BookRecord<U> o;
  for (uint32_t i = kwLast == 0xFFFF ? 0 : kwLast + 1u; i < 0xFFFF && oBook.Read(i, o); ++i) {
    if (!o.bLive || o.bKind == kbKindMembership || !Matches(o, ppFilters)) continue;
    ToEntry(o, pEntry, pBook->wExtraFields);
    *psPosition = static_cast<int16_t>(i);
    return 1;
  }
  if (pfDone != nullptr) *pfDone = 1;
  return 0;
}

template <typename U, typename B, typename E>
void AddEntry(B* pBook, E* pEntry, int* piStatus) {
  int iDummy = 0;
  int& riStatus = piStatus != nullptr ? *piStatus : iDummy;
  Book<U> oBook(HandleOf(pBook));
  if (pEntry == nullptr || !Load(pBook, oBook, &riStatus)) return;
  BookRecord<U> o;
  // Whatever is not a group is stored as a person, so a caller cannot add a membership by this
  // way.
  o.bKind = pEntry->bKind == DIALBOOK_KIND_GROUP ? DIALBOOK_KIND_GROUP : DIALBOOK_KIND_PERSON;
  o.bLive = 1;
  FromEntry(pEntry, o, pBook->wExtraFields);
  if (o.szName[0] == 0) {
    riStatus = ERROR_INVALID_PARAMETER;
    return;
  }
  if (CountEntries(oBook) >= oBook.Limit()) {
    riStatus = DIALBOOK_STATUS_FULL;
    return;
  }
  if (NameTaken(oBook, o, 0)) {
    riStatus = DIALBOOK_STATUS_NAME_TAKEN;
    return;
  }
  // Ids are handed out as positive 16-bit numbers. After 32767 the book takes no more entries,
  // even if earlier ones were removed.
  if (oBook.m_oHeader.wNextId == 0 || oBook.m_oHeader.wNextId > 0x7FFF) {
    riStatus = DIALBOOK_STATUS_FULL;
    return;
  }
  // Raised in memory only; Append stores it together with the new record count.
  o.sId = static_cast<int16_t>(oBook.m_oHeader.wNextId++);
  if (!oBook.Append(o)) {
    riStatus = static_cast<int>(GetLastError());
    return;
  }
  pEntry->sId = o.sId;
  riStatus = 0;
}

template <typename U, typename B, typename E>
void GetEntry(B* pBook, E* pEntry, const U* pszName, const U* pszFax, int16_t sId, int* piStatus) {
  int iDummy = 0;
  int& riStatus = piStatus != nullptr ? *piStatus : iDummy;
  Book<U> oBook(HandleOf(pBook));
  if (pEntry == nullptr || !Load(pBook, oBook, &riStatus)) return;
  BookRecord<U> o;
  if (FindEntry(oBook, sId, pszName, pszFax, o) < 0) {
    riStatus = kiStatusNotFound;
    return;
  }
  ToEntry(o, pEntry, pBook->wExtraFields);
  uint16_t wMembers = 0;
  if (o.bKind == DIALBOOK_KIND_GROUP) {
    BookRecord<U> m;
    // Memberships are separate records, so the members are collected by a walk over the book.
    // Without a psMembers array they are only counted; an array needs room for as many ids as the
    // group has members, up to the book's limit.
    for (uint32_t i = 0; oBook.Read(i, m); ++i)
      if (m.bLive && m.bKind == kbKindMembership && m.sGroup == o.sId && wMembers < oBook.Limit()) {
        if (pEntry->psMembers != nullptr) pEntry->psMembers[wMembers] = m.sId;
        ++wMembers;
      }
  }
  pEntry->wMembers = wMembers;
  riStatus = 0;
}

template <typename U, typename B>
void AddToGroup(B* pBook, int16_t sGroup, int16_t sEntry, int* piStatus) {
  int iDummy = 0;
  int& riStatus = piStatus != nullptr ? *piStatus : iDummy;
  Book<U> oBook(HandleOf(pBook));
  if (!Load(pBook, oBook, &riStatus)) return;
  BookRecord<U> oGroup, oEntry, m;
  // The texts are null because the id decides. They are cast because U cannot be worked out from a
  // bare nullptr. The kinds are checked so that groups hold only persons and are not nested.
  if (FindEntry(oBook, sGroup, static_cast<const U*>(nullptr), static_cast<const U*>(nullptr), oGroup) < 0 ||
      oGroup.bKind != DIALBOOK_KIND_GROUP ||
      FindEntry(oBook, sEntry, static_cast<const U*>(nullptr), static_cast<const U*>(nullptr), oEntry) < 0 ||
      oEntry.bKind != DIALBOOK_KIND_PERSON) {
    riStatus = kiStatusNotFound;
    return;
  }
  for (uint32_t i = 0; oBook.Read(i, m); ++i)
    if (m.bLive && m.bKind == kbKindMembership && m.sGroup == sGroup && m.sId == sEntry) {
      // Adding a member twice succeeds without a second record, which RemoveFromGroup relies on.
      riStatus = 0;  // already a member
      return;
    }
  BookRecord<U> oNew;
  oNew.sId = sEntry;
  oNew.sGroup = sGroup;
  oNew.bKind = kbKindMembership;
  oNew.bLive = 1;
  riStatus = oBook.Append(oNew) ? 0 : static_cast<int>(GetLastError());
}

template <typename U, typename B, typename E>
void ModifyEntry(B* pBook, int16_t sId, E* pEntry, int* piStatus) {
  int iDummy = 0;
  int& riStatus = piStatus != nullptr ? *piStatus : iDummy;
  Book<U> oBook(HandleOf(pBook));
  if (pEntry == nullptr || !Load(pBook, oBook, &riStatus)) return;
  BookRecord<U> o;
  const long kl = FindEntry(oBook, sId, static_cast<const U*>(nullptr), static_cast<const U*>(nullptr), o);
  if (kl < 0) {
    riStatus = kiStatusNotFound;
    return;
  }
  // Starts from the stored record, so id, kind and live flag stay and only the texts are replaced.
  BookRecord<U> oNew = o;
  FromEntry(pEntry, oNew, pBook->wExtraFields);
  if (oNew.szName[0] == 0) {
    riStatus = ERROR_INVALID_PARAMETER;
    return;
  }
  if (NameTaken(oBook, oNew, sId)) {
    riStatus = DIALBOOK_STATUS_NAME_TAKEN;
    return;
  }
  // The header is written although no count changed, because its generation is what tells other
  // readers of the change.
  riStatus = oBook.Write(static_cast<uint32_t>(kl), oNew) && oBook.WriteHeader() ? 0 : static_cast<int>(GetLastError());
}

template <typename U, typename B>
void RemoveEntry(B* pBook, int16_t sId, int* piStatus) {
  int iDummy = 0;
  int& riStatus = piStatus != nullptr ? *piStatus : iDummy;
  Book<U> oBook(HandleOf(pBook));
  if (!Load(pBook, oBook, &riStatus)) return;
  BookRecord<U> o;
  bool fFound = false;
  // The walk goes on after the entry is found: memberships that name it, as member or as group,
  // must die with it, or a group would still list an entry that is gone.
  for (uint32_t i = 0; oBook.Read(i, o); ++i) {
    if (!o.bLive) continue;
    const bool kfEntry = o.bKind != kbKindMembership && o.sId == sId;
    const bool kfMembership = o.bKind == kbKindMembership && (o.sId == sId || o.sGroup == sId);
    if (!kfEntry && !kfMembership) continue;
    fFound = fFound || kfEntry;
    o.bLive = 0;
    if (!oBook.Write(i, o)) {
      riStatus = static_cast<int>(GetLastError());
      return;
    }
  }
  // Written once after all the records are marked, so one removal raises the generation by one.
  if (!oBook.WriteHeader()) {
    riStatus = static_cast<int>(GetLastError());
    return;
  }
  riStatus = fFound ? 0 : kiStatusNotFound;
}

template <typename U, typename B>
void RemoveFromGroup(B* pBook, int16_t sGroup, int16_t sEntry, int* piStatus) {
  int iDummy = 0;
  int& riStatus = piStatus != nullptr ? *piStatus : iDummy;
  Book<U> oBook(HandleOf(pBook));
  if (!Load(pBook, oBook, &riStatus)) return;
  BookRecord<U> o;
  for (uint32_t i = 0; oBook.Read(i, o); ++i)
    if (o.bLive && o.bKind == kbKindMembership && o.sGroup == sGroup && o.sId == sEntry) {
      o.bLive = 0;
      // The first match is enough, as AddToGroup makes no duplicates. The person's own entry is
      // not touched.
      riStatus = oBook.Write(i, o) && oBook.WriteHeader() ? 0 : static_cast<int>(GetLastError());
      return;
    }
  riStatus = kiStatusNotFound;
}

}  // namespace

// The exported functions only choose the unit: the Pb functions work on char and the WPb functions
// on char16_t. Create also has to be told the format to write.
void PbCreatePhonebook(PHONEBOOK* p, const char* pszPath, int* piStatus) { Create<char>(p, pszPath, piStatus, false); }
void PbOpenPhonebook(PHONEBOOK* p, const char* pszPath, int fReadOnly, int* piStatus) { Open(p, pszPath, fReadOnly, piStatus); }
// Nothing to release: entries are filled into buffers the caller supplies, and no memory is
// allocated for them.
void PbFreePBE(PBE*) {}
int PbFindFirstOrNext(PHONEBOOK* p, PBE* pEntry, int16_t* psPosition, int* pfDone) {
  // The null has to be typed, as the filter type is worked out from this argument.
  return FindNext<char>(p, pEntry, static_cast<FILTER**>(nullptr), psPosition, pfDone);
}
int PbFindFirstOrNext2(PHONEBOOK* p, PBE* pEntry, FILTER** ppFilters, int16_t* psPosition, int* pfDone) {
  return FindNext<char>(p, pEntry, ppFilters, psPosition, pfDone);
}
void PbAddEntry(PHONEBOOK* p, PBE* pEntry, int* piStatus) { AddEntry<char>(p, pEntry, piStatus); }
void PbGetEntry(PHONEBOOK* p, PBE* pEntry, const char* pszName, const char* pszFax, int16_t sId, int* piStatus) {
  GetEntry<char>(p, pEntry, pszName, pszFax, sId, piStatus);
}
void PbAddToGroup(PHONEBOOK* p, int16_t sGroup, int16_t sEntry, int* piStatus) { AddToGroup<char>(p, sGroup, sEntry, piStatus); }
void PbModifyEntry(PHONEBOOK* p, int16_t sId, PBE* pEntry, int* piStatus) { ModifyEntry<char>(p, sId, pEntry, piStatus); }
void PbRemoveEntry(PHONEBOOK* p, int16_t sId, int* piStatus) { RemoveEntry<char>(p, sId, piStatus); }
void PbRemoveFromGroup(PHONEBOOK* p, int16_t sGroup, int16_t sEntry, int* piStatus) {
  RemoveFromGroup<char>(p, sGroup, sEntry, piStatus);
}

void WPbCreatePhonebook(WPHONEBOOK* p, LPCWSTR pszPath, int* piStatus) { Create<char16_t>(p, pszPath, piStatus, true); }
void WPbOpenPhonebook(WPHONEBOOK* p, LPCWSTR pszPath, int fReadOnly, int* piStatus) { Open(p, pszPath, fReadOnly, piStatus); }
void WPbFreePBE(WPBE*) {}
int WPbFindFirstOrNext(WPHONEBOOK* p, WPBE* pEntry, int16_t* psPosition, int* pfDone) {
  return FindNext<char16_t>(p, pEntry, static_cast<WFILTER**>(nullptr), psPosition, pfDone);
}
int WPbFindFirstOrNext2(WPHONEBOOK* p, WPBE* pEntry, WFILTER** ppFilters, int16_t* psPosition, int* pfDone) {
  return FindNext<char16_t>(p, pEntry, ppFilters, psPosition, pfDone);
}
void WPbAddEntry(WPHONEBOOK* p, WPBE* pEntry, int* piStatus) { AddEntry<char16_t>(p, pEntry, piStatus); }
void WPbGetEntry(WPHONEBOOK* p, WPBE* pEntry, LPCWSTR pszName, LPCWSTR pszFax, int16_t sId, int* piStatus) {
  GetEntry<char16_t>(p, pEntry, pszName, pszFax, sId, piStatus);
}
void WPbAddToGroup(WPHONEBOOK* p, int16_t sGroup, int16_t sEntry, int* piStatus) {
  AddToGroup<char16_t>(p, sGroup, sEntry, piStatus);
}
void WPbModifyEntry(WPHONEBOOK* p, int16_t sId, WPBE* pEntry, int* piStatus) {
  ModifyEntry<char16_t>(p, sId, pEntry, piStatus);
}
void WPbRemoveEntry(WPHONEBOOK* p, int16_t sId, int* piStatus) { RemoveEntry<char16_t>(p, sId, piStatus); }
void WPbRemoveFromGroup(WPHONEBOOK* p, int16_t sGroup, int16_t sEntry, int* piStatus) {
  RemoveFromGroup<char16_t>(p, sGroup, sEntry, piStatus);
}

// Changes the version in the header and nothing else: the records and the format mark stay. What
// it affects is Limit, so setting 2.2 raises the book from 1000 to 2500 entries.
void DbSetFormatVersion(LPCWSTR pszPath, uint8_t bMajor, uint8_t bMinor, int* piStatus) {
  int iDummy = 0;
  int& riStatus = piStatus != nullptr ? *piStatus : iDummy;
  // Works through a handle of its own, closed again on both paths below, and shares the file for
  // reading only.
  const HANDLE h = CreateFileW(pszPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    riStatus = static_cast<int>(GetLastError());
    return;
  }
  Book<char> oBook(h);
  if (!oBook.ReadHeader()) {
    riStatus = kiStatusBadFile;
  } else {
    oBook.m_oHeader.bMajor = bMajor;
    oBook.m_oHeader.bMinor = bMinor;
    riStatus = oBook.WriteHeader() ? 0 : static_cast<int>(GetLastError());
  }
  CloseHandle(h);
}
