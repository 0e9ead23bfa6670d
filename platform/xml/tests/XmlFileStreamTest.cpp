/*
 * Tests that SHCreateStreamOnFileW opens files for reading only and that the stream delivers their
 * exact bytes. Each test works in a fresh temporary folder, made and removed by the fixture, and
 * turns its host paths into Windows paths before opening. ReadAll drains a stream until a read
 * yields nothing. The last test joins the stream to the XML reader, so a file passes through both
 * layers.
 */
#include <gtest/gtest.h>

#include <string>

#include "IXmlReader.h"
#include "LastError.h"
#include "PlatformPath.h"
#include "XmlFileStream.h"
#include "XmlTestSupport.h"

namespace {

class XmlFileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { m_folder = xmltest::MakeTempFolder(); }
  void TearDown() override { xmltest::RemoveTree(m_folder); }
  std::u16string WindowsPath(const std::string& name) const { return plat::ToWindowsPath(m_folder + "/" + name); }

  std::string m_folder;
};

// End of file is a successful read of zero bytes, not an error code. `chunk` must be above zero,
// or the first read would look like the end.
std::string ReadAll(IStream* stream, ULONG chunk) {
  std::string out;
  std::string buffer(chunk, '\0');
  while (true) {
    ULONG got = 0;
    EXPECT_EQ(S_OK, stream->Read(buffer.data(), chunk, &got));
    if (got == 0) break;
    out.append(buffer.data(), got);
  }
  return out;
}

TEST_F(XmlFileStreamTest, ReadsTheWholeFileInAnyChunkSize) {
  std::string bytes;
  // 70000 bytes take 17 full reads of 4096 and one of 368. As 4096 is not a multiple of 26, a lost
  // or repeated block would shift the letters and show.
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  xmltest::WriteFile(m_folder + "/f.bin", bytes);
  xmltest::WriteFile(m_folder + "/empty.bin", "");
  const struct {
    const char* name;
    ULONG chunk;
    size_t size;
  } cases[] = {{"f.bin", 1, bytes.size()}, {"f.bin", 4096, bytes.size()}, {"f.bin", 1u << 20, bytes.size()},
               {"empty.bin", 16, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " chunk " + std::to_string(c.chunk));
    XmlRef<IStream> stream;
    ASSERT_EQ(S_OK, SHCreateStreamOnFileW(WindowsPath(c.name).c_str(), STGM_READ, stream));
    ASSERT_TRUE(stream);
    EXPECT_EQ(bytes.substr(0, c.size), ReadAll(stream.get(), c.chunk));
  }
}

TEST_F(XmlFileStreamTest, RefusesWhatCannotBeOpenedOrWritten) {
  xmltest::WriteFile(m_folder + "/f.xml", "<r/>");
  // f.xml exists, so in the last three cases the mode alone is the reason for the refusal.
  const struct {
    std::u16string path;
    DWORD mode;
    HRESULT expected;
  } cases[] = {
      {WindowsPath("missing.xml"), STGM_READ, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {WindowsPath("no/such/folder.xml"), STGM_READ, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
      {WindowsPath("f.xml"), STGM_WRITE, E_INVALIDARG},
      {WindowsPath("f.xml"), STGM_READWRITE, E_INVALIDARG},
      {WindowsPath("f.xml"), STGM_CREATE, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(xmltest::Narrow(c.path) + " mode " + std::to_string(c.mode));
    XmlRef<IStream> stream;
    EXPECT_EQ(c.expected, SHCreateStreamOnFileW(c.path.c_str(), c.mode, stream));
    EXPECT_FALSE(stream);
  }
  XmlRef<IStream> folder;
  EXPECT_TRUE(FAILED(SHCreateStreamOnFileW(plat::ToWindowsPath(m_folder).c_str(), STGM_READ, folder)));
  EXPECT_FALSE(folder);

  XmlRef<IStream> stream;
  ASSERT_EQ(S_OK, SHCreateStreamOnFileW(WindowsPath("f.xml").c_str(), STGM_READ, stream));
  // Starts nonzero so that the check below proves that Write itself sets it to 0.
  ULONG written = 7;
  EXPECT_EQ(STG_E_ACCESSDENIED, stream->Write("x", 1, &written));
  EXPECT_EQ(0u, written);
  EXPECT_EQ("<r/>", ReadAll(stream.get(), 64));
}

// The streaming reader takes the file stream as its input and keeps its own
// prohibition of document type declarations.
TEST_F(XmlFileStreamTest, FeedsTheStreamingReader) {
  xmltest::WriteFile(m_folder + "/ok.xml", "<?xml version=\"1.0\"?><r a=\"1\"><e/></r>");
  xmltest::WriteFile(m_folder + "/dtd.xml", "<!DOCTYPE r [<!ELEMENT r ANY>]><r/>");
  // ok.xml gives four nodes: the declaration, the start of r, the empty e, which has no end node
  // of its own, and the end of r. dtd.xml fails on the first Read.
  const struct {
    const char* name;
    int nodes;
    bool fails;
  } cases[] = {{"ok.xml", 4, false}, {"dtd.xml", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    XmlRef<IStream> stream;
    ASSERT_EQ(S_OK, SHCreateStreamOnFileW(WindowsPath(c.name).c_str(), STGM_READ, stream));
    XmlRef<IXmlReader> reader;
    ASSERT_EQ(S_OK, CreateXmlReader(reader));
    ASSERT_EQ(S_OK, reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit));
    ASSERT_EQ(S_OK, reader->SetInput(stream.get()));
    XmlNodeType type;
    HRESULT hr;
    int nodes = 0;
    while ((hr = reader->Read(&type)) == S_OK) ++nodes;
    EXPECT_EQ(c.nodes, nodes);
    EXPECT_EQ(c.fails, FAILED(hr));
  }
}

}  // namespace
