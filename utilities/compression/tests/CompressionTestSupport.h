#pragma once
// Helpers of the compression tests: data, a fresh platform root, recorded
// debug lines, zlib streams, and outside programs run without a shell.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "TestText.h"

namespace compresstest {

// Text, runs and noise, the same for the same seed.
ByteBuffer MixedData(size_t size, uint32_t seed = 1);
ByteBuffer RandomData(size_t size, uint32_t seed = 7);

using ordantest::Str;
bool Contains(const CXString& haystack, const char16_t* needle);
// Every recorded debug line that contains the text.
using ordantest::CountRecordedLinesContaining;
bool AnyRecordedLineContains(const char16_t* needle);

// A zlib stream (header, deflate data, Adler-32) of the data.
ByteBuffer ZlibCompress(const ByteBuffer& data, int level = 6);

// Big-endian 32-bit value appended.
void AppendBe32(ByteBuffer& buffer, uint32_t value);
// Footers of the three versions.
void AppendCurrentFooter(ByteBuffer& buffer, uint8_t format, int32_t level, uint32_t originalSize);
void AppendV40Footer(ByteBuffer& buffer, int32_t level, uint32_t originalSize);
void AppendV37Footer(ByteBuffer& buffer, uint32_t originalSize);

// Runs a program (absolute path, argument vector, no shell) in `workingDir`
// when it is not empty; its exit status, standard output in *out.
int RunProgram(const std::string& path, const std::vector<std::string>& args, std::string* out,
               const std::string& workingDir = std::string());
bool ProgramExists(const std::string& path);

void WriteFileBytes(const std::string& path, const ByteBuffer& data);
ByteBuffer ReadFileBytes(const std::string& path);

// A test with a fresh platform root of its own and an empty debug record.
class CompressionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::string& Root() const { return m_root; }
  // A new folder below the root.
  std::string MakeFolder(const std::string& name) const;

 private:
  std::string m_root;
  std::string m_previousRoot;
};

}  // namespace compresstest
