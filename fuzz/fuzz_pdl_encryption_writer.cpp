// Any stream, in any split, through the PostScript plug-in's PDL-encryption
// writer. The first byte picks the packet sizes and whether the job is a
// side job; the rest is the stream. Beyond "no crash": a side job leaves
// byte for byte; an encrypted one leaves its header readable through the
// language line, and what follows is either held (no language line yet), or
// a cipher that decrypts to the stream's middle, then the trailer unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "FuzzSupport.h"
#include "MarrowEncryption.h"
#include "PDLEncryption.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"

namespace {

constexpr char kszFuzzMarker[] = "@PJL ENTER LANGUAGE";
constexpr char kszFuzzExit[] = "\x1B%-12345X";

struct WriterFuzzState {
  WriterFuzzState() {
    fuzzsupport::MakePlatformRoot("pdl-writer", false);
    hFile = CreateFileW(u"C:\\pdl-writer.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  HANDLE hFile;
};

std::string Output(HANDLE hFile) {
  std::string str;
  SetFilePointer(hFile, 0, nullptr, FILE_BEGIN);
  char ach[4096];
  DWORD dwRead = 0;
  while (ReadFile(hFile, ach, sizeof(ach), &dwRead, nullptr) && dwRead > 0) str.append(ach, dwRead);
  return str;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static WriterFuzzState* s_poState = new WriterFuzzState;
  if (size == 0 || s_poState->hFile == INVALID_HANDLE_VALUE) return 0;
  const uint8_t kbMode = data[0];
  const std::string kstrStream(reinterpret_cast<const char*>(data + 1), size - 1);
  HANDLE hFile = s_poState->hFile;
  SetFilePointer(hFile, 0, nullptr, FILE_BEGIN);
  SetEndOfFile(hFile);

  PDLEncryption oState;
  oState.SetEnabled(true);
  oState.SetPassword(CXString(u"fuzz-passphrase"));
  oState.m_fSideJob = (kbMode & 0x80) != 0;
  const size_t kcbPacket = 1 + (kbMode & 0x3F) * 3;
  bool fFailed = false;
  for (size_t pos = 0; pos < kstrStream.size(); pos += kcbPacket) {
    const std::string kstrPacket = kstrStream.substr(pos, kcbPacket);
    DWORD dwWritten = 0;
    const HRESULT khr = oState.HandleWritePrinter(hFile, kstrPacket.data(),
                                                  static_cast<DWORD>(kstrPacket.size()), &dwWritten, true);
    if (SUCCEEDED(khr) && dwWritten != kstrPacket.size()) __builtin_trap();
    if (FAILED(khr)) fFailed = true;
  }
  const std::string kstrOut = Output(hFile);
  if (oState.m_fSideJob) {
    if (kstrOut != kstrStream) __builtin_trap();
    return 0;
  }
  const size_t kposMarker = kstrStream.find(kszFuzzMarker);
  const size_t kposLineEnd =
      kposMarker == std::string::npos ? std::string::npos : kstrStream.find('\n', kposMarker);
  if (kposLineEnd == std::string::npos) {
    // No language line: nothing leaves in clear.
    if (!kstrOut.empty()) __builtin_trap();
    return 0;
  }
  if (fFailed) return 0;
  const size_t kcbHeader = kposLineEnd + 1;
  if (kstrOut.compare(0, kcbHeader, kstrStream, 0, kcbHeader) != 0) __builtin_trap();
  const size_t kposExit = kstrStream.find(kszFuzzExit, kcbHeader);
  if (kposExit == std::string::npos) {
    // Still encrypting: no clear byte of the middle after the header.
    if (kstrOut.size() > kcbHeader && kstrOut.compare(kcbHeader, 8, "Salted__") != 0) __builtin_trap();
    return 0;
  }
  const std::string kstrTrailer = kstrStream.substr(kposExit);
  if (kstrOut.size() < kcbHeader + kstrTrailer.size() ||
      kstrOut.compare(kstrOut.size() - kstrTrailer.size(), kstrTrailer.size(), kstrTrailer) != 0)
    __builtin_trap();
  const std::string kstrCipher = kstrOut.substr(kcbHeader, kstrOut.size() - kcbHeader - kstrTrailer.size());
  MarrowEncryption oDecrypt;
  ByteBuffer bufClear;
  if (!oDecrypt.DecryptByteBuffer(reinterpret_cast<const BYTE*>(kstrCipher.data()),
                                  static_cast<DWORD>(kstrCipher.size()), bufClear,
                                  CXString(u"fuzz-passphrase"), true))
    __builtin_trap();
  if (std::string(bufClear.begin(), bufClear.end()) != kstrStream.substr(kcbHeader, kposExit - kcbHeader))
    __builtin_trap();
  return 0;
}
