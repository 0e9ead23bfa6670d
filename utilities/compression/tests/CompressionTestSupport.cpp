#include "CompressionTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "DebugMessageManager.h"
#include "PeerProgram.h"
#include "PlatformRoot.h"
#include "ScratchFolder.h"

namespace compresstest {

ByteBuffer MixedData(size_t size, uint32_t seed) {
  ByteBuffer out;
  out.reserve(size);
  std::mt19937 rng(seed);
  static const char* const kWords[] = {"printer ", "driver ", "settings ", "tray ", "duplex ", "A4 ",
                                       "letter ",  "colour ", "\r\n",       "<feature name=\"x\"/>", "0123456789"};
  while (out.size() < size) {
    switch (rng() % 4) {
      case 0: {
        const size_t n = 1 + rng() % 300;
        const BYTE b = static_cast<BYTE>(rng());
        for (size_t i = 0; i < n && out.size() < size; ++i) out.push_back(b);
        break;
      }
      case 1:
      case 2:
        for (int w = 0; w < 20 && out.size() < size; ++w) {
          const char* word = kWords[rng() % (sizeof(kWords) / sizeof(kWords[0]))];
          for (const char* p = word; *p != '\0' && out.size() < size; ++p) out.push_back(static_cast<BYTE>(*p));
        }
        break;
      default: {
        const size_t n = 1 + rng() % 200;
        for (size_t i = 0; i < n && out.size() < size; ++i) out.push_back(static_cast<BYTE>(rng()));
        break;
      }
    }
  }
  return out;
}

ByteBuffer RandomData(size_t size, uint32_t seed) {
  ByteBuffer out(size, 0);
  std::mt19937 rng(seed);
  for (auto& b : out) b = static_cast<BYTE>(rng());
  return out;
}

bool Contains(const CXString& haystack, const char16_t* needle) {
  return Str(haystack).find(needle) != std::u16string::npos;
}

bool AnyRecordedLineContains(const char16_t* needle) { return CountRecordedLinesContaining(needle) > 0; }

ByteBuffer ZlibCompress(const ByteBuffer& data, int level) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  ByteBuffer out(size, 0);
  const int rc = compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level);
  EXPECT_EQ(rc, Z_OK);
  out.resize(size);
  return out;
}

void AppendBe32(ByteBuffer& buffer, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) buffer.push_back(static_cast<BYTE>(value >> shift));
}

void AppendCurrentFooter(ByteBuffer& buffer, uint8_t format, int32_t level, uint32_t originalSize) {
  buffer.push_back(format);
  AppendBe32(buffer, static_cast<uint32_t>(level));
  AppendBe32(buffer, originalSize);
  buffer.appendLpbyte(reinterpret_cast<const BYTE*>("COM5"), 4);
}

void AppendV40Footer(ByteBuffer& buffer, int32_t level, uint32_t originalSize) {
  AppendBe32(buffer, static_cast<uint32_t>(level));
  AppendBe32(buffer, originalSize);
  buffer.appendLpbyte(reinterpret_cast<const BYTE*>("COM4"), 4);
}

void AppendV37Footer(ByteBuffer& buffer, uint32_t originalSize) {
  AppendBe32(buffer, originalSize);
  buffer.appendLpbyte(reinterpret_cast<const BYTE*>("COMP"), 4);
}

int RunProgram(const std::string& path, const std::vector<std::string>& args, std::string* out,
               const std::string& workingDir) {
  return ordantest::RunProgram(path, args, out, workingDir);
}

bool ProgramExists(const std::string& path) { return ordantest::ProgramExists(path); }

void WriteFileBytes(const std::string& path, const ByteBuffer& data) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

ByteBuffer ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  ByteBuffer out;
  out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return out;
}

void CompressionTest::SetUp() {
  std::string pattern = ordantest::TempTemplate("ordan-compress-XXXXXX");
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  m_root = pattern;
  m_previousRoot = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set(m_root);
  GetDebugMessageManager().StartRecordingForTesting();
  GetDebugMessageManager().ClearRecordedLines();
}

void CompressionTest::TearDown() {
  plat::PlatformRoot::Set(m_previousRoot);
  std::error_code ignored;
  std::filesystem::remove_all(m_root, ignored);
}

std::string CompressionTest::MakeFolder(const std::string& name) const {
  const std::string folder = m_root + "/" + name;
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace compresstest
