/*
 * Keeps the outcome of an asking as the age of a twelve-byte file. RecordAsking writes or removes
 * that file and WasUnansweredWithin reads it; both find it through RecordPath, so address and kind
 * must be spelled alike in both calls. Writer and reader share one layout: eight bytes of time,
 * then a check value over those eight, lowest byte first. A file that cannot be opened or does not
 * fit this layout counts as no record.
 */
#include "DeviceSilence.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "DataCache.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformRoot.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"

namespace {

constexpr DWORD kdwCheckSeed = 0x4F445331u;  // "ODS1"
constexpr size_t kcbRecord = 12;             // FILETIME and check value, little-endian

// FNV-1a over the UTF-16 units of both texts. The 0xFFFF mixed in after each text marks its end,
// so "ab" with "c" and "a" with "bc" feed the hash differently.
unsigned long long Hash(const CXString& krcsAddress, const CXString& krcsKind) {
  unsigned long long ull = 14695981039346656037ull;
  for (const CXString* kpcs : {&krcsAddress, &krcsKind}) {
    for (const WCHAR* p = kpcs->GetLpcwstr(); *p != 0; ++p) ull = (ull ^ static_cast<unsigned>(*p)) * 1099511628211ull;
    ull = (ull ^ 0xFFFFu) * 1099511628211ull;
  }
  return ull;
}

ULONGLONG Now() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

}  // namespace

std::string DeviceSilence::RecordPath(const CXString& krcsAddress, const CXString& krcsKind) {
  const std::string kstrFolder = plat::PlatformRoot::Folder("spooler/devices");
  if (kstrFolder.empty()) return std::string();
  char sz[17];
  std::snprintf(sz, sizeof sz, "%016llx", Hash(krcsAddress, krcsKind));
  return kstrFolder + "/" + sz + ".silent";
}

bool DeviceSilence::WasUnansweredWithin(const CXString& krcsAddress, const CXString& krcsKind, int iSeconds) {
  if (krcsAddress.IsBlank() || iSeconds <= 0) return false;
  const std::string kstrPath = RecordPath(krcsAddress, krcsKind);
  if (kstrPath.empty()) return false;
  const int kfd = open(kstrPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (kfd < 0) return false;
  // One byte more than a record, so that an overlong file reads as 13 bytes and fails the length
  // test below.
  BYTE ab[kcbRecord + 1];
  const ssize_t kcbRead = read(kfd, ab, sizeof ab);
  close(kfd);
  if (kcbRead != static_cast<ssize_t>(kcbRecord)) return false;
  ULONGLONG ullAsked = 0;
  DWORD dwCheck = 0;
  for (int i = 7; i >= 0; --i) ullAsked = (ullAsked << 8) | ab[i];
  for (int i = 11; i >= 8; --i) dwCheck = (dwCheck << 8) | ab[i];
  if (dwCheck != DataCache::ComputeCheckValue(ab, 8, kdwCheckSeed)) return false;
  const ULONGLONG kullNow = Now();
  // The first comparison must come first: the times are unsigned, and a record from the future
  // would wrap the subtraction. FILETIME counts 100 ns steps, hence the division by 10000000.
  // Fractions are dropped: with iSeconds 60, an age of 59.9 s still counts and 60 s does not.
  return ullAsked <= kullNow && (kullNow - ullAsked) / 10000000ull < static_cast<ULONGLONG>(iSeconds);
}

void DeviceSilence::RecordAsking(const CXString& krcsAddress, const CXString& krcsKind, DWORD dwWaitResult,
                                 bool fAnswered) {
  if (krcsAddress.IsBlank() || (!fAnswered && dwWaitResult != WAIT_TIMEOUT)) return;
  // The record is the machine's, kept in the spooler's folder.
  plat::Identity::ThreadScope asSpooler(plat::Identity::LocalSystem());
  const std::string kstrPath = RecordPath(krcsAddress, krcsKind);
  if (kstrPath.empty()) return;
  if (fAnswered) {
    unlink(kstrPath.c_str());
    return;
  }
  BYTE ab[kcbRecord];
  const ULONGLONG kullNow = Now();
  for (int i = 0; i < 8; ++i) ab[i] = static_cast<BYTE>(kullNow >> (8 * i));
  const DWORD kdwCheck = DataCache::ComputeCheckValue(ab, 8, kdwCheckSeed);
  for (int i = 0; i < 4; ++i) ab[8 + i] = static_cast<BYTE>(kdwCheck >> (8 * i));
  // Written whole beside the record and renamed over it: a reader meets the
  // old record or the new one, never half of one.
  plat::ReplaceHostFileWhole(
      kstrPath, kstrPath + "." + std::to_string(getpid()) + "-" + std::to_string(GetCurrentThreadId()) + ".new", ab,
      sizeof ab);
}
