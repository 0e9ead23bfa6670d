/*
 * Exercises the in-memory COM stream and document loading from a stream that offers only
 * sequential access. The first tests drive what CreateStreamOnHGlobal returns, where reads, writes
 * and seeks share one position. The last hands a small ISequentialStream to a document, then reads
 * the document back through that same interface. ReadAllSequential does the reading back for both
 * kinds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "Automation.h"
#include "IStream.h"
#include "IXMLDOMDocument.h"

namespace {

// A read shorter than chunk ends the loop: 9 bytes in chunks of 4 come as 4, 4 and 1, while 8
// bytes take a third read of 0. chunk must be 1 to 64, as buf holds 64 bytes and 0 would loop
// forever.
std::string ReadAllSequential(ISequentialStream* stream, ULONG chunk) {
  std::string out;
  char buf[64];
  ULONG got = 0;
  do {
    EXPECT_EQ(S_OK, stream->Read(buf, chunk, &got));
    out.append(buf, got);
  } while (got == chunk);
  return out;
}

TEST(XmlSequentialStreamTest, GlobalMemoryStreamReadsWhatWasWrittenAtOnePosition) {
  IStream* raw = nullptr;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &raw));
  XmlRef<IStream> stream = XmlRef<IStream>::Attach(raw);
  ULONG written = 0;
  ASSERT_EQ(S_OK, stream->Write("hello", 5, &written));
  EXPECT_EQ(5u, written);
  // Starts at 7 so that the 0 expected below can only come from Read.
  ULONG got = 7;
  char buf[8];
  EXPECT_EQ(S_OK, stream->Read(buf, sizeof(buf), &got));  // at the end: nothing
  EXPECT_EQ(0u, got);

  void* pv = nullptr;
  ASSERT_EQ(S_OK, stream->QueryInterface(IID_ISequentialStream, &pv));
  auto* seq = static_cast<ISequentialStream*>(pv);
  EXPECT_EQ(S_OK, seq->Write(" world", 6, nullptr));
  seq->Release();
  ASSERT_EQ(S_OK, stream->QueryInterface(IID_IUnknown, &pv));
  EXPECT_EQ(static_cast<IUnknown*>(static_cast<ISequentialStream*>(stream.get())), pv);
  static_cast<IUnknown*>(pv)->Release();
}

TEST(XmlSequentialStreamTest, GlobalMemoryStreamSeeksResizesAndReportsItsSize) {
  IStream* raw = nullptr;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &raw));
  XmlRef<IStream> stream = XmlRef<IStream>::Attach(raw);
  ASSERT_EQ(S_OK, stream->Write("abcdef", 6, nullptr));
  struct Case {
    LONGLONG llMove;
    DWORD dwOrigin;
    HRESULT hr;
    ULONGLONG ullPosition;
  };
  // The rows run in order on one stream, each starting where the last one left it: 0, then 0 + 2 =
  // 2, then 6 - 1 = 5. Moving by -6 from 5 would land before the start and 7 is no known origin,
  // so both are refused. Position 8 is past the 6 bytes and still allowed.
  const Case kCases[] = {
      {0, STREAM_SEEK_SET, S_OK, 0},  {2, STREAM_SEEK_CUR, S_OK, 2},  {-1, STREAM_SEEK_END, S_OK, 5},
      {-6, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 5}, {1, 7, STG_E_INVALIDFUNCTION, 5},
      {8, STREAM_SEEK_SET, S_OK, 8},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.llMove);
    LARGE_INTEGER move;
    move.QuadPart = c.llMove;
    ULARGE_INTEGER position;
    position.QuadPart = 99;
    EXPECT_EQ(c.hr, stream->Seek(move, c.dwOrigin, &position));
    if (SUCCEEDED(c.hr)) {
      EXPECT_EQ(c.ullPosition, position.QuadPart);
    }
  }
  ASSERT_EQ(S_OK, stream->Write("Z", 1, nullptr));  // the gap is zeros
  STATSTG stat;
  ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
  EXPECT_EQ(9u, stat.cbSize.QuadPart);
  EXPECT_EQ(nullptr, stat.pwcsName);
  LARGE_INTEGER start;
  start.QuadPart = 0;
  ASSERT_EQ(S_OK, stream->Seek(start, STREAM_SEEK_SET, nullptr));
  // The length 9 is given because the text holds zeros; without it the string would end after
  // "abcdef".
  EXPECT_EQ(std::string("abcdef\0\0Z", 9), ReadAllSequential(static_cast<ISequentialStream*>(stream.get()), 4));
  ULARGE_INTEGER size;
  size.QuadPart = 3;
  ASSERT_EQ(S_OK, stream->SetSize(size));
  ASSERT_EQ(S_OK, stream->Seek(start, STREAM_SEEK_SET, nullptr));
  EXPECT_EQ("abc", ReadAllSequential(static_cast<ISequentialStream*>(stream.get()), 4));
}

TEST(XmlSequentialStreamTest, GlobalMemoryStreamRefusesWhatItDoesNotOffer) {
  // Not null, so that the last check proves a refused call clears the pointer.
  IStream* raw = reinterpret_cast<IStream*>(0x1);
  EXPECT_EQ(E_POINTER, CreateStreamOnHGlobal(nullptr, TRUE, nullptr));
  int block = 0;
  EXPECT_EQ(E_INVALIDARG, CreateStreamOnHGlobal(&block, FALSE, &raw));
  EXPECT_EQ(nullptr, raw);
}

// A stream of someone else's: only the sequential interface, no IStream.
class ForeignStream : public ISequentialStream {
 public:
  explicit ForeignStream(std::string bytes) : m_bytes(std::move(bytes)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_ISequentialStream)) return E_NOINTERFACE;
    AddRef();
    *ppv = static_cast<ISequentialStream*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override { return --m_refs; }  // on the test's stack
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    // m_position never passes the size, so the subtraction cannot wrap; at the end n is 0 and the
    // read still succeeds.
    const size_t n = std::min<size_t>(cb, m_bytes.size() - m_position);
    std::memcpy(pv, m_bytes.data() + m_position, n);
    m_position += n;
    *pcbRead = static_cast<ULONG>(n);
    return S_OK;
  }
  HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
  ULONG Refs() const { return m_refs; }

 private:
  std::string m_bytes;
  size_t m_position = 0;
  std::atomic<ULONG> m_refs{1};
};

TEST(XmlSequentialStreamTest, DocumentLoadsFromAnySequentialStream) {
  ForeignStream source("<a><b>text</b></a>");
  XmlRef<IXMLDOMDocument2> doc;
  ASSERT_EQ(S_OK, CreateDOMDocument(doc));
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = &source;
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(S_OK, doc->load(v, ok));
  EXPECT_EQ(VARIANT_TRUE, ok);
  // Only the test's own initial reference is left, so load gave back each one it took.
  EXPECT_EQ(1u, source.Refs());

  void* pv = nullptr;
  ASSERT_EQ(S_OK, doc->QueryInterface(IID_ISequentialStream, &pv));
  auto* saved = static_cast<ISequentialStream*>(pv);
  EXPECT_NE(std::string::npos, ReadAllSequential(saved, 5).find("<b>text</b>"));
  saved->Release();
}

}  // namespace
