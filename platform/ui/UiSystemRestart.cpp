/*
 * Queues restart requests in place of carrying them out, and works out an executable's type from
 * its extension and, for ".exe", its first bytes. ExitWindowsEx and TakeRecordedRestarts share one
 * list under a mutex; the second swaps it out, so a request is handed over once. SHGetFileInfoW
 * keeps no state and reads the file anew on each call.
 */
#include "UiSystemRestart.h"

#include <cstring>
#include <mutex>
#include <string>

#include "PlatformFiles.h"
#include "PlatformHandles.h"

namespace {

struct RestartRecord {
  std::mutex mutex;
  std::vector<plat::RecordedRestart> v;
};

RestartRecord& Restarts() {
  static RestartRecord* s_p = new RestartRecord;  // outlives every caller
  return *s_p;
}

// Only the ASCII capitals of krs are folded, so pszEnd has to be given in lower case.
bool EndsWithNoCase(const std::u16string& krs, const char16_t* pszEnd) {
  const size_t kcch = std::char_traits<char16_t>::length(pszEnd);
  if (krs.size() < kcch) return false;
  for (size_t i = 0; i < kcch; ++i) {
    char16_t c = krs[krs.size() - kcch + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != pszEnd[i]) return false;
  }
  return true;
}

constexpr DWORD kdwMz = 0x5A4D;
constexpr DWORD kdwPe = 0x4550;

DWORD ExeTypeOfImage(const std::u16string& krsPath) {
  HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(krsPath.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  std::vector<unsigned char> v(4096);
  DWORD cb = 0;
  const BOOL kfRead = ReadFile(h, v.data(), static_cast<DWORD>(v.size()), &cb, nullptr);
  CloseHandle(h);
  if (!kfRead) return 0;
  // Cut to the bytes really read, so the size checks below also hold for a file shorter than the
  // buffer.
  v.resize(cb);
  if (v.size() >= 4 && v[0] == 0x7F && v[1] == 'E' && v[2] == 'L' && v[3] == 'F') return kdwPe;
  if (v.size() < 2 || v[0] != 'M' || v[1] != 'Z') return 0;
  if (v.size() < 0x40) return kdwMz;
  // The offset of the "PE" signature is stored at 0x3C, low byte first, which is why at least 0x40
  // bytes are required above.
  const size_t kofPe = static_cast<size_t>(v[0x3C]) | (static_cast<size_t>(v[0x3D]) << 8);
  // Signature, file header (20 bytes), then the optional header: the
  // subsystem version at 48 and the subsystem at 68.
  if (kofPe + 24 + 70 > v.size() || std::memcmp(&v[kofPe], "PE\0\0", 4) != 0) return kdwMz;
  const unsigned char* kpOpt = &v[kofPe + 24];
  const WORD kwMajor = static_cast<WORD>(kpOpt[48] | (kpOpt[49] << 8));
  const WORD kwMinor = static_cast<WORD>(kpOpt[50] | (kpOpt[51] << 8));
  const WORD kwSubsystem = static_cast<WORD>(kpOpt[68] | (kpOpt[69] << 8));
  if (kwSubsystem != 2) return kdwPe;  // console
  // Major and minor version share the high word, one byte each: version 4.0 gives 0x0400 there and
  // 0x04004550 in all.
  return kdwPe | (static_cast<DWORD>((kwMajor << 8) | (kwMinor & 0xFF)) << 16);
}

}  // namespace

BOOL ExitWindowsEx(UINT uFlags, DWORD dwReason) {
  std::lock_guard<std::mutex> lock(Restarts().mutex);
  Restarts().v.push_back(plat::RecordedRestart{uFlags, dwReason});
  return TRUE;
}

std::vector<plat::RecordedRestart> plat::TakeRecordedRestarts() {
  std::lock_guard<std::mutex> lock(Restarts().mutex);
  std::vector<RecordedRestart> v;
  v.swap(Restarts().v);
  return v;
}

DWORD_PTR SHGetFileInfoW(LPCWSTR pszPath, DWORD, SHFILEINFOW*, UINT, UINT uFlags) {
  if (pszPath == nullptr || uFlags != SHGFI_EXETYPE) return 0;
  const std::u16string kstrPath(reinterpret_cast<const char16_t*>(pszPath));
  if (EndsWithNoCase(kstrPath, u".exe")) return ExeTypeOfImage(kstrPath);
  if (EndsWithNoCase(kstrPath, u".com") || EndsWithNoCase(kstrPath, u".bat") || EndsWithNoCase(kstrPath, u".cmd")) {
    const DWORD kdwAttributes = GetFileAttributesW(pszPath);
    // For these extensions the content is not read; it is enough that the path exists and is no
    // directory.
    return kdwAttributes != INVALID_FILE_ATTRIBUTES && (kdwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? kdwMz : 0;
  }
  return 0;
}
