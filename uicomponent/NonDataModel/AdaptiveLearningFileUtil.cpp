/*
 * Keeps lists of dated setting texts (Driver, Saved, CDeclined, RDeclined) in memory and in one
 * tagged ANSI file per product. StartLoading reads the file on a thread of its own, drops expired
 * records and indexes the driver records. The maps have no lock in this code, so JoinLoader must
 * run before other calls use them. Changes wait in pending maps until WriteIntoPersistentFile
 * merges them and replaces the file. Reading and writing hold a named mutex, and the product id
 * must be set first because the file and mutex names contain it.
 */
#include "AdaptiveLearningFileUtil.h"

#include <memory>
#include <string>
#include <system_error>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "OrdanThrowSite.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformTime.h"
#include "SimpleFile.h"
#include "User.h"
#include "WideString.h"
#include "XMutex.h"

namespace {

// A record is written as <SOH>key<EOH><STYPE>type<ETYPE><SDATA>text<EDATA>. parse skips the
// opening tags by fixed lengths of 5, 7 and 7, so a renamed tag needs new numbers there.
const char16_t kszAlSoh[] = u"<SOH>", kszAlEoh[] = u"<EOH>", kszAlStype[] = u"<STYPE>", kszAlEtype[] = u"<ETYPE>";
const char16_t kszAlSdata[] = u"<SDATA>", kszAlEdata[] = u"<EDATA>";
const char16_t* const kapszAlTags[] = {kszAlSoh, kszAlEoh, kszAlStype, kszAlEtype, kszAlSdata, kszAlEdata};
const char16_t kszAlMutex[] = u"ODQUIALTMP_PersistentDriverData";

// A null buffer becomes an empty string, since building a u16string from null is not allowed.
std::u16string AlStr(const CXString& kro) {
  const LPCWSTR p = kro.GetLpcwstr();
  return p != nullptr ? std::u16string(p, static_cast<size_t>(kro.GetLength())) : std::u16string();
}
// Finds a tag anywhere in the text, not just at its start.
bool AlHoldsTag(const CXString& kro) {
  const std::u16string kstr = AlStr(kro);
  for (const char16_t* p : kapszAlTags)
    if (kstr.find(p) != std::u16string::npos) return true;
  return false;
}
// Through the ANSI code page and back: what the file can hold.
std::string AlToAnsi(const std::u16string& krstr) {
  if (krstr.empty()) return std::string();
  // One pass into room for the widest code page (four bytes a unit), left
  // uninitialised: the conversion writes what is kept.
  const size_t kcb = krstr.size() * 4 + 1;
  std::unique_ptr<char[]> apBuffer(new char[kcb]);
  int kn = OrdanUtilities::WideCharStrToMultiByteStr(reinterpret_cast<LPCWSTR>(krstr.c_str()), apBuffer.get(), kcb);
  // The returned count includes the closing zero, which std::string does not need, hence the minus
  // one.
  if (kn > 0) return std::string(apBuffer.get(), static_cast<size_t>(kn) - 1);
  // Reached when the first pass gave nothing: ask for the size needed, then convert into exactly
  // that much. A second failure yields an empty string.
  kn = OrdanUtilities::WideCharStrToMultiByteStr(reinterpret_cast<LPCWSTR>(krstr.c_str()), nullptr, 0);
  if (kn <= 0) return std::string();
  std::string str(static_cast<size_t>(kn), '\0');
  if (OrdanUtilities::WideCharStrToMultiByteStr(reinterpret_cast<LPCWSTR>(krstr.c_str()), str.data(), str.size()) <= 0)
    return std::string();
  str.resize(static_cast<size_t>(kn) - 1);
  return str;
}
// The first call measures and the second converts. The input is read up to its first zero byte,
// and the zero counted at the end is cut off again.
std::u16string AlFromAnsi(const std::string& krstr) {
  if (krstr.empty()) return std::u16string();
  const int kn = OrdanUtilities::MultiByteStrToWideCharStr(krstr.c_str(), nullptr, 0);
  if (kn <= 0) return std::u16string();
  std::u16string str(static_cast<size_t>(kn), u'\0');
  if (OrdanUtilities::MultiByteStrToWideCharStr(krstr.c_str(), reinterpret_cast<LPWSTR>(str.data()), str.size()) <= 0)
    return std::u16string();
  str.resize(static_cast<size_t>(kn) - 1);
  return str;
}
bool AlEqualNoCase(const CXString& kroA, const CXString& kroB) { return kroA.CompareNoCase(kroB.GetLpcwstr()) == 0; }
// Type names from the file match whatever their case.
bool AlIs(const std::u16string& krstr, const char16_t* psz) { return plat::u16icmp(krstr.c_str(), psz) == 0; }
// A part of the text as its own string; like a string read up to its end,
// it stops at a zero unit.
CXString AlPart(const std::u16string& krstr, size_t nFrom, size_t nTo) {
  const char16_t* kp = krstr.data() + nFrom;
  const char16_t* kpZero = std::char_traits<char16_t>::find(kp, nTo - nFrom, u'\0');
  return CXString(kp, static_cast<int>((kpZero != nullptr ? kpZero : krstr.data() + nTo) - kp));
}
// Gives the time in units of 100 nanoseconds, or 0 when the fields are no real date, such as month
// 13. Callers take 0 as no date.
int64_t AlFileTimeOf(const SYSTEMTIME& kro) {
  FILETIME ft{};
  if (!SystemTimeToFileTime(&kro, &ft)) return 0;
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}
void AlAppendRecords(std::u16string& rstr, const AdaptiveLearningFileUtil::RecordMap& kro, const char16_t* pszType) {
  // Straight from each text's buffer: no copy a record.
  auto fnAppend = [&rstr](const CXString& kro) {
    const LPCWSTR p = kro.GetLpcwstr();
    if (p != nullptr) rstr.append(p, static_cast<size_t>(kro.GetLength()));
  };
  // Records go out in the map's own order, which parse relies on for its insertion hint.
  for (const auto& kr : kro) {
    rstr += kszAlSoh;
    fnAppend(kr.first);
    rstr += kszAlEoh;
    rstr += kszAlStype;
    rstr += pszType;
    rstr += kszAlEtype;
    rstr += kszAlSdata;
    fnAppend(kr.second);
    rstr += kszAlEdata;
  }
}

}  // namespace

AdaptiveLearningFileUtil::AdaptiveLearningFileUtil() = default;

// Destroying a thread that is still joinable ends the process, and the loader works on this
// object's members, so it has to finish first.
AdaptiveLearningFileUtil::~AdaptiveLearningFileUtil() {
  if (m_oLoaderThread.joinable()) m_oLoaderThread.join();
}

// The thread holds this object's address, so the object must not go away while it runs. Call it
// again only after JoinLoader, as assigning over a joinable thread ends the process.
void AdaptiveLearningFileUtil::StartLoading() { m_oLoaderThread = std::thread(&AdaptiveLearningFileUtil::LoadRecordsAndIndex, this); }

void AdaptiveLearningFileUtil::JoinLoader() {
  if (m_oLoaderThread.joinable()) m_oLoaderThread.join();
}

CXString AdaptiveLearningFileUtil::GetFileName() const {
  CXString cs;
  cs.Format(u"%s\\Ordan\\Odq%sALDrvTemp.dat", User(CXString(u"PrinterDriver")).GetUserApplicationDirectory().GetLpcwstr(),
            m_csProductId.GetLpcwstr());
  return cs;
}

// The file is the account's own: so is its lock, as it is the session's
// own on a machine of several users, and another account's job never
// waits on it.
CXString AdaptiveLearningFileUtil::FileMutexName() const {
  return OrdanUtilities::GetUniqueMutexName(CXString(kszAlMutex), m_csProductId);
}

// The zero padding makes text order follow time order: 09 sorts before 10, whereas a plain 9 would
// not. The key counts whole seconds, so two records made within the same second get equal keys. It
// uses local time, and so does the expiry check.
CXString AdaptiveLearningFileUtil::MakeKey() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  CXString cs;
  cs.Format(u"%02d:%02d:%02d:%02d:%02d:%02d", static_cast<int>(st.wYear), static_cast<int>(st.wMonth), static_cast<int>(st.wDay),
            static_cast<int>(st.wHour), static_cast<int>(st.wMinute), static_cast<int>(st.wSecond));
  return cs;
}

// Joins number and text with \? and the pairs with \|, so 12 with A and 15 with B become
// 12\?A\|15\?B.
CXString AdaptiveLearningFileUtil::joinEntries(const SettingsMap& kroMap) {
  std::u16string str;
  for (const auto& kr : kroMap) {
    if (!str.empty()) str += u"\\|";
    CXString csNumber;
    csNumber.Format(u"%d", kr.first);
    str += AlStr(csNumber);
    str += u"\\?";
    str += AlStr(kr.second);
  }
  // The trip through ANSI makes the text equal to what a later read returns. Without it, a
  // character the code page cannot hold would make a setting look unknown after it had been
  // stored.
  return CXString(AlFromAnsi(AlToAnsi(str)).c_str());
}

// Compares without regard to case in the two declined lists and the saved one. Driver records are
// not searched.
bool AdaptiveLearningFileUtil::isKnownText(const CXString& krcsText) const {
  for (const RecordMap* kp : {&m_mapCDeclined, &m_mapRDeclined, &m_mapSaved})
    for (const auto& kr : *kp)
      if (AlEqualNoCase(kr.second, krcsText)) return true;
  return false;
}

bool AdaptiveLearningFileUtil::IsSettingKnown(const SettingsMap& kroMap) const { return isKnownText(joinEntries(kroMap)); }

// Only queues the removal, which takes effect in the next write. merge finds the records by text,
// so the fresh key plays no part there. The result is false on every call.
bool AdaptiveLearningFileUtil::QueueDriverRemoval(const SettingsMap& kroMap) {
  m_mapPendingDriver.emplace(kiActionRemove, std::make_pair(MakeKey(), joinEntries(kroMap)));
  return false;
}

// Body of the loader thread. The index comes second because it is built from the driver records
// that are left after the read and its purge.
void AdaptiveLearningFileUtil::LoadRecordsAndIndex() {
  ReadFromPersistentFile();
  BuildDriverIndex();
}

// Maps each text to the keys of the driver records that hold it. It appends without clearing, so a
// second run would list the same keys twice.
void AdaptiveLearningFileUtil::BuildDriverIndex() {
  for (const auto& kr : m_mapDriver) m_mapDriverIndex[kr.second].push_back(kr.first);
}

bool AdaptiveLearningFileUtil::IsDateExpired(const CXString& krcsKey, const CXString& krcsListType) {
  SYSTEMTIME stNow{};
  GetLocalTime(&stNow);
  return isDateExpiredAt(krcsKey, krcsListType, AlFileTimeOf(stNow));
}

// Takes the current time from the caller, so a purge can judge all its records by one moment.
// Unreadable keys and impossible dates count as not expired, which keeps their records.
bool AdaptiveLearningFileUtil::isDateExpiredAt(const CXString& krcsKey, const CXString& krcsListType, int64_t llNow) {
  // Six colon-separated numbers of one to nine digits, read in place.
  const LPCWSTR kpsz = krcsKey.GetLpcwstr();
  const size_t kn = kpsz != nullptr ? static_cast<size_t>(krcsKey.GetLength()) : 0;
  int ai[6] = {};
  size_t nParts = 0, nDigits = 0;
  bool fWellFormed = true;
  int iValue = 0;
  // Runs one step past the end, where a colon is supplied, so the last number is closed like the
  // others. The key 1:2:3 thus gives three parts and is refused below.
  for (size_t i = 0; i <= kn && fWellFormed; ++i) {
    const char16_t ch = i < kn ? kpsz[i] : u':';
    if (ch == u':') {
      // The check for six parts stands before the store, so a seventh number cannot be written
      // past the array.
      if (nDigits == 0 || nDigits > 9 || nParts == 6) fWellFormed = false;
      else ai[nParts++] = iValue;
      iValue = 0;
      nDigits = 0;
    } else if (ch < u'0' || ch > u'9') {
      fWellFormed = false;
    } else {
      // A part of more digits is refused at its end; nine always fit.
      if (nDigits < 9) iValue = iValue * 10 + (ch - u'0');
      ++nDigits;
    }
  }
  if (!fWellFormed || nParts != 6) {
    X_ASSERT((false), u"AdaptiveLearningFileUtil::IsDateExpired Input date format is incorrect, %s", krcsKey.GetLpcwstr());
    return false;
  }
  SYSTEMTIME stThen{};
  stThen.wYear = static_cast<WORD>(ai[0]);
  stThen.wMonth = static_cast<WORD>(ai[1]);
  stThen.wDay = static_cast<WORD>(ai[2]);
  stThen.wHour = static_cast<WORD>(ai[3]);
  stThen.wMinute = static_cast<WORD>(ai[4]);
  stThen.wSecond = static_cast<WORD>(ai[5]);
  const int64_t kllThen = AlFileTimeOf(stThen), kllNow = llNow;
  if (kllThen == 0) return false;
  // CDeclined has a limit of its own; the other list types share kllSeenSeconds.
  const int64_t kllLimit = krcsListType.Compare(u"CDeclined") == 0 ? kllDeclinedComplexSeconds : kllSeenSeconds;
  // Ten million units make one second. A record exactly at the limit stays, and one dated in the
  // future gives a negative age and stays too.
  return (kllNow - kllThen) / 10000000 > kllLimit;
}

// Saved records are not purged. The removal is made in memory and reaches the file with the next
// write. Returns true when at least one record went.
bool AdaptiveLearningFileUtil::PurgeExpiredRecords() {
  bool fRemoved = false;
  SYSTEMTIME stNow{};
  GetLocalTime(&stNow);
  const int64_t kllNow = AlFileTimeOf(stNow);
  auto fnPurge = [&fRemoved, kllNow](RecordMap& ro, const CXString& krcsType) {
    for (auto it = ro.begin(); it != ro.end();) {
      if (isDateExpiredAt(it->first, krcsType, kllNow)) {
        // erase returns the following element, so the iterator moves on only in the other branch.
        it = ro.erase(it);
        fRemoved = true;
      } else {
        ++it;
      }
    }
  };
  fnPurge(m_mapDriver, CXString(u"Driver"));
  fnPurge(m_mapRDeclined, CXString(u"RDeclined"));
  fnPurge(m_mapCDeclined, CXString(u"CDeclined"));
  return fRemoved;
}

// Looks for the six tags in order, each from the place of the one before. When one is missing the
// loop ends, so records already read are kept and a cut-off tail is dropped.
void AdaptiveLearningFileUtil::parse(const std::u16string& krstr) {
  size_t n = 0;
  while (n < krstr.size()) {
    const size_t knSoh = krstr.find(kszAlSoh, n);
    if (knSoh == std::u16string::npos) break;
    const size_t knEoh = krstr.find(kszAlEoh, knSoh);
    if (knEoh == std::u16string::npos) break;
    const size_t knStype = krstr.find(kszAlStype, knEoh);
    if (knStype == std::u16string::npos) break;
    const size_t knEtype = krstr.find(kszAlEtype, knStype);
    if (knEtype == std::u16string::npos) break;
    const size_t knSdata = krstr.find(kszAlSdata, knEtype);
    if (knSdata == std::u16string::npos) break;
    const size_t knEdata = krstr.find(kszAlEdata, knSdata);
    if (knEdata == std::u16string::npos) break;
    const size_t knKey = knSoh + 5, knType = knStype + 7, knData = knSdata + 7;
    const CXString csKey = AlPart(krstr, knKey, knEoh);
    const std::u16string kstrType = krstr.substr(knType, knEtype - knType);
    const CXString csData = AlPart(krstr, knData, knEdata);
    RecordMap* p = nullptr;
    // A record of another type leaves p null and is skipped, and reading goes on behind it.
    if (AlIs(kstrType, u"Driver")) p = &m_mapDriver;
    else if (AlIs(kstrType, u"Saved")) p = &m_mapSaved;
    else if (AlIs(kstrType, u"CDeclined")) p = &m_mapCDeclined;
    else if (AlIs(kstrType, u"RDeclined")) p = &m_mapRDeclined;
    // The file is written in key order: the end is the usual place.
    if (p != nullptr) p->emplace_hint(p->end(), csKey, csData);
    // Six places on lies the closing bracket of the end tag, which cannot begin the next <SOH>.
    n = knEdata + 6;
  }
}

// Adds the file's records to the maps without clearing them first. The writer calls it while
// holding a mutex of the same name, so it depends on a second wait by the same thread succeeding.
// If the wait fails, maps and counts stay as they were.
void AdaptiveLearningFileUtil::ReadFromPersistentFile() {
  XMutex oMutex{FileMutexName()};
  if (!oMutex.WaitWithRetry(100, 100)) return;
  try {
    const CXString csFile = GetFileName();
    if (SimpleFile::DoesFileExist(csFile)) {
      ByteBuffer buf;
      SimpleFile(csFile, SimpleFile::CEM_AS_STORED).ReadTheFile(buf, 0);
      FILETIME ft{};
      LARGE_INTEGER li{};
      // Size and time are noted under the same lock as the read, so they belong to the text just
      // read. The writer compares them later to notice a change made elsewhere.
      if (OperatingSystem::GetFileSizeAndModifiedTime(csFile, &ft, &li)) {
        m_llFileSize = li.QuadPart;
        m_ftFileTime = ft;
      }
      // The ANSI text stops at a zero byte: what follows it is no record.
      std::string str(buf.begin(), buf.end());
      const size_t knZero = str.find('\0');
      if (knZero != std::string::npos) str.resize(knZero);
      parse(AlFromAnsi(str));
    }
    // Counted before the purge, so records that have just expired are still included. The writer
    // compares the saved and declined counts from before and after its own read.
    m_nDriverCount = m_mapDriver.size();
    m_nSavedCount = m_mapSaved.size();
    m_nDeclinedCount = m_mapCDeclined.size() + m_mapRDeclined.size();
    PurgeExpiredRecords();
  } catch (const std::exception&) {
    X_ASSERT((false), u"Caught an exception with SimpleFile::ReadFromPersistentFile");
  }
}

// Applies the queued changes to one list. An addition goes in under its own key, while a removal
// deletes all records with the same text, whatever their key or case.
void AdaptiveLearningFileUtil::merge(const PendingMap& kroPending, RecordMap& roRecords) const {
  for (const auto& kr : kroPending) {
    if (kr.first == kiActionAdd) {
      // A text that holds a record tag would break the file's records.
      if (AlHoldsTag(kr.second.first) || AlHoldsTag(kr.second.second)) continue;
      roRecords.emplace(kr.second.first, kr.second.second);
    } else if (kr.first == kiActionRemove) {
      for (auto it = roRecords.begin(); it != roRecords.end();) {
        if (AlEqualNoCase(it->second, kr.second.second)) it = roRecords.erase(it);
        else ++it;
      }
    }
  }
}

// Brings the maps up to date with the file, merges the pending changes and rewrites the whole
// file. If the mutex cannot be had nothing is written, and the pending entries stay queued.
void AdaptiveLearningFileUtil::WriteIntoPersistentFile() {
  XMutex oMutex{FileMutexName()};
  if (!oMutex.WaitWithRetry(100, 100)) return;
  try {
    const CXString csFile = GetFileName();
    FILETIME ft{};
    LARGE_INTEGER li{};
    // A different size or a newer time means the file has changed since it was last read here, so
    // it is read again before merging; otherwise the other writer's records would be lost. With no
    // file yet this is skipped and the maps alone are written.
    if (OperatingSystem::GetFileSizeAndModifiedTime(csFile, &ft, &li) &&
        (li.QuadPart != m_llFileSize || ft.dwHighDateTime > m_ftFileTime.dwHighDateTime ||
         ft.dwLowDateTime > m_ftFileTime.dwLowDateTime)) {
      // Kept aside because the read below overwrites both counts.
      const size_t knSaved = m_nSavedCount, knDeclined = m_nDeclinedCount;
      ReadFromPersistentFile();
      if (knSaved != m_nSavedCount || knDeclined != m_nDeclinedCount) {
        for (auto it = m_mapPendingDeclined.begin(); it != m_mapPendingDeclined.end();) {
          // A declined entry need not be added when its text is already saved or declined. Queued
          // removals are kept.
          if (it->first == kiActionAdd && isKnownText(it->second.second)) it = m_mapPendingDeclined.erase(it);
          else ++it;
        }
        for (auto it = m_mapPendingSaved.begin(); it != m_mapPendingSaved.end();) {
          if (it->first != kiActionAdd) {
            ++it;
            continue;
          }
          const CXString kcsText = it->second.second;
          // Saving wins over declining: a text about to be saved is taken out of both declined
          // lists, even when it turns out to be saved already.
          for (RecordMap* p : {&m_mapCDeclined, &m_mapRDeclined})
            for (auto itRecord = p->begin(); itRecord != p->end();) {
              if (AlEqualNoCase(itRecord->second, kcsText)) itRecord = p->erase(itRecord);
              else ++itRecord;
            }
          bool fSaved = false;
          for (const auto& kr : m_mapSaved) fSaved = fSaved || AlEqualNoCase(kr.second, kcsText);
          // The pending entry is dropped when the reread file already holds the text as saved;
          // otherwise it waits for the merge below.
          it = fSaved ? m_mapPendingSaved.erase(it) : std::next(it);
        }
      }
    }
    // The merges come after the reread so that removals also reach records another writer has
    // added.
    merge(m_mapPendingDriver, m_mapDriver);
    merge(m_mapPendingSaved, m_mapSaved);
    // One pending list serves both declined lists, and m_csDeclinedList decides which receives it.
    // Anything but CDeclined goes to RDeclined.
    merge(m_mapPendingDeclined, m_csDeclinedList.Compare(CXString(u"CDeclined")) == 0 ? m_mapCDeclined : m_mapRDeclined);
    std::u16string str;
    AlAppendRecords(str, m_mapDriver, u"Driver");
    AlAppendRecords(str, m_mapSaved, u"Saved");
    AlAppendRecords(str, m_mapCDeclined, u"CDeclined");
    AlAppendRecords(str, m_mapRDeclined, u"RDeclined");
    const std::string kstrAnsi = AlToAnsi(str);
    // Written beside the old file and renamed over it: a reader never sees
    // half a file, and a failed write leaves the old one.
    CXString csFolder;
    csFolder.Format(u"%s\\Ordan", User(CXString(u"PrinterDriver")).GetUserApplicationDirectory().GetLpcwstr());
    // The result is not checked, since the call also fails when the folder exists. It creates the
    // last level only; if the folder is really missing, the write below cannot succeed.
    CreateDirectoryW(csFolder.GetLpcwstr(), nullptr);
    const CXString csNew = csFile + CXString(u".new");
    SimpleFile(csNew, SimpleFile::CEM_AS_STORED)
        .WriteTheFile(ByteBuffer(reinterpret_cast<const BYTE*>(kstrAnsi.data()), static_cast<DWORD>(kstrAnsi.size())),
                      SimpleFile::FAA_MAKE_WRITABLE);
    if (!MoveFileExW(csNew.GetLpcwstr(), csFile.GetLpcwstr(), MOVEFILE_REPLACE_EXISTING))
      X_THROW(ExceptionWriteFile, u"The adaptive-learning file %s was not replaced.", csFile.GetLpcwstr());
    // Remembers the new file's size and time, so the next write does not take this one for a
    // change made elsewhere.
    if (OperatingSystem::GetFileSizeAndModifiedTime(csFile, &ft, &li)) {
      m_llFileSize = li.QuadPart;
      m_ftFileTime = ft;
    }
  } catch (const std::exception&) {
    // The maps may already contain the merged entries at this point, although the file was not
    // replaced.
    X_ASSERT((false), u"Caught an exception with SimpleFile::WriteIntoPersistentFile");
  }
}
