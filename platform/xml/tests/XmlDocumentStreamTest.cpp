/*
 * Checks that a DOM document hands out its saved bytes as an IStream, that another document loads
 * from such a stream inside a VARIANT, and that a memory stream seeks within its bytes only.
 * Documents pass from one to the other as UTF-8, so equality of the two mark-ups shows that
 * nothing was lost.
 */
#include <gtest/gtest.h>

#include <string>

#include "Automation.h"
#include "IStream.h"
#include "IXMLDOMDocument.h"

namespace {

// Seven bytes at a time make a document take several reads; a successful read of zero bytes is the
// end.
std::string ReadAll(IStream* stream) {
  std::string text;
  char buffer[7];
  ULONG cb = 0;
  while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &cb)) && cb > 0) text.append(buffer, cb);
  return text;
}

TEST(XmlDocumentStreamTest, DocumentsCopyThroughTheirStreamAndAStreamVariant) {
  XmlRef<IXMLDOMDocument2> source;
  ASSERT_EQ(S_OK, CreateDOMDocument(source));
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(S_OK, source->loadXML(u"<a x=\"\u00e9\"><b/></a>", ok));
  ASSERT_EQ(VARIANT_TRUE, ok);

  void* pv = nullptr;
  EXPECT_EQ(E_NOINTERFACE, source->QueryInterface(IID_IDispatch, &pv));
  ASSERT_EQ(S_OK, source->QueryInterface(IID_IStream, &pv));
  // Attach takes over the reference QueryInterface added, so it is released once.
  XmlRef<IStream> stream = XmlRef<IStream>::Attach(static_cast<IStream*>(pv));
  std::string expected;
  ASSERT_EQ(S_OK, source->saveToBytes(expected));
  EXPECT_EQ(expected, ReadAll(stream.get()));
  EXPECT_NE(std::string::npos, expected.find("x=\"\xC3\xA9\""));  // UTF-8

  // Asked for anew because the first stream stands at its end; this reference then belongs to the
  // variant, and VariantClear gives it up.
  ASSERT_EQ(S_OK, source->QueryInterface(IID_IStream, &pv));
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = static_cast<IStream*>(pv);
  XmlRef<IXMLDOMDocument2> copy;
  ASSERT_EQ(S_OK, CreateDOMDocument(copy));
  EXPECT_EQ(S_OK, copy->load(v, ok));
  EXPECT_EQ(VARIANT_TRUE, ok);
  EXPECT_EQ(S_OK, VariantClear(&v));
  std::u16string a, b;
  source->get_xml(a);
  copy->get_xml(b);
  EXPECT_EQ(a, b);

  // Not a stream, or nothing: refused.
  VARIANT empty;
  VariantInit(&empty);
  EXPECT_EQ(E_INVALIDARG, copy->load(empty, ok));
  EXPECT_EQ(VARIANT_FALSE, ok);
  XmlRef<IStream> broken = CreateMemoryIStream("<a>");
  v.vt = VT_UNKNOWN;
  // Borrowed from broken, which releases it; clearing v as well would release it twice.
  v.punkVal = broken.get();
  EXPECT_EQ(S_FALSE, copy->load(v, ok));
  EXPECT_EQ(VARIANT_FALSE, ok);
}

}  // namespace

TEST(MemoryIStreamSeek, MovesInsideTheBytesOnly) {
  const struct {
    const char* name;
    LONGLONG move;
    DWORD origin;
    HRESULT hr;
    ULONGLONG position;  // after the call
  } cases[] = {
      {"start", 0, STREAM_SEEK_SET, S_OK, 0},     {"forward from the position", 2, STREAM_SEEK_CUR, S_OK, 5},
      {"back from the end", -4, STREAM_SEEK_END, S_OK, 6}, {"to the end", 0, STREAM_SEEK_END, S_OK, 10},
      {"before the start", -4, STREAM_SEEK_CUR, E_INVALIDARG, 3}, {"past the end", 1, STREAM_SEEK_END, E_INVALIDARG, 3},
      {"unknown origin", 0, 7, E_INVALIDARG, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    XmlRef<IStream> stream = CreateMemoryIStream("0123456789");
    char buf[3];
    ULONG cb = 0;
    // Three bytes read first put the position at 3: two forward gives 5, four back would be -1 and
    // is refused.
    ASSERT_EQ(S_OK, stream->Read(buf, 3, &cb));
    LARGE_INTEGER move;
    move.QuadPart = c.move;
    ULARGE_INTEGER pos;
    pos.QuadPart = 99;
    EXPECT_EQ(c.hr, stream->Seek(move, c.origin, &pos));
    if (c.hr == S_OK) {
      EXPECT_EQ(c.position, pos.QuadPart);
    }
    // The next read starts where the stream stands.
    char next = 0;
    ASSERT_EQ(S_OK, stream->Read(&next, 1, &cb));
    if (c.position < 10) {
      EXPECT_EQ(1u, cb);
      EXPECT_EQ(static_cast<char>('0' + c.position), next);
    } else {
      EXPECT_EQ(0u, cb);
    }
  }
}
