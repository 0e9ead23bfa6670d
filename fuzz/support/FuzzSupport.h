#pragma once
// What the fuzz targets share: a check that names the failed condition and
// aborts (so that libFuzzer keeps the input), a private folder or platform
// root per process that is removed when the process ends, and a reader that
// takes bytes from the input and answers zero past its end.
#include <cstddef>
#include <cstdint>
#include <string>

class CXString;

#define CHECK(cond)                                                     \
  do {                                                                  \
    if (!(cond)) ::fuzzsupport::CheckFailed(#cond, __FILE__, __LINE__); \
  } while (0)

namespace fuzzsupport {

[[noreturn]] void CheckFailed(const char* pszCondition, const char* pszFile, int iLine);

// A new folder $TMPDIR/fuzz-<name>-XXXXXX (/tmp without TMPDIR), removed at
// exit.
std::string MakePrivateFolder(const char* pszName);

// A private folder made the platform root, the process running as an
// account called "fuzz" (an administrator or not).
std::string MakePlatformRoot(const char* pszName, bool fAdministrator);

// The platform root's temporary folder (made when missing): where a target
// puts the files it hands to a reader. The rest of the root outside its
// drives is the root's own state, which every file call refuses.
std::string RootTempFolder();

// A server of the target's own on loopback, for the peer a client under test
// talks to: each connection is served by pfnServe on a thread of its own
// (which closes it). The port it listens on.
int ServeOnLoopback(void (*pfnServe)(int fdPeer));

// The input's bytes read as UTF-16LE text; an odd last byte is dropped.
std::u16string Utf16LE(const uint8_t* data, size_t size);
CXString Utf16Text(const uint8_t* data, size_t size);

// A text of long runs from a small input: a unit a byte, 0xF8-0xFE units
// past Latin-1 (a euro sign, a CJK letter, the two halves of a surrogate
// pair, a byte order mark, a letter of Latin Extended-A, a noncharacter);
// 0xFF n u: u (n + 1) * 1024 times (u 0xFF: an ideographic space). At most
// cchMost units.
std::u16string RunsText(const uint8_t* data, size_t size, size_t cchMost);

// CRC-32 (IEEE 802.3) computed bit by bit: the model the CRC readers are
// judged against.
uint32_t ModelCrc32(const uint8_t* p, size_t n);

struct Input {
  const uint8_t* p;
  size_t n;
  uint8_t Byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  uint32_t Word() { return uint32_t(Byte()) | uint32_t(Byte()) << 8; }
  bool Empty() const { return n == 0; }
};

}  // namespace fuzzsupport
