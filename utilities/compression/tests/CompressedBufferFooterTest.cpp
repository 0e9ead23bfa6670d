// The stored form and its footer, on a compressed buffer whose "compression"
// is the identity, so that every byte of the stored form is known.
#include <gtest/gtest.h>

#include <cstring>

#include "CompressedBuffer.h"
#include "CompressionTestSupport.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"

using namespace compresstest;

namespace {

class PlainBuffer : public CompressedBuffer {
 public:
  PlainBuffer() : CompressedBuffer(CFE_MS_CABINET, -1) {}
  std::unique_ptr<CompressedBuffer> Clone() const override { return std::make_unique<PlainBuffer>(*this); }
  using CompressedBuffer::GetCompressedData;
  using CompressedBuffer::InitializeWithCompressedBufferState;
  using CompressedBuffer::TryToInitializeWithCompressedBufferState;

  mutable int iConversions = 0;
  mutable CompressionFormatEnum eConvertedFrom = CFE_MS_CABINET;

 protected:
  void CompressData(const BYTE* kpb, DWORD cb, ByteBuffer& rbuf, LONG) const override { rbuf.appendLpbyte(kpb, cb); }
  void UncompressData(const ByteBuffer& krbuf, DWORD dwSize, ByteBuffer& rbuf) const override {
    rbuf.assign(krbuf.begin(), krbuf.begin() + dwSize);
  }
  bool ConvertCompressedDataToNativeFormat(CompressionFormatEnum eFormat, LONG, DWORD, ByteBuffer&,
                                           bool fThrow) const override {
    if (eFormat == CFE_MS_CABINET) return true;
    ++iConversions;
    eConvertedFrom = eFormat;
    return eFormat == CFE_ZLIB;
  }
};

ByteBuffer FooterBytes(std::initializer_list<int> values) {
  ByteBuffer out;
  for (int v : values) out.push_back(static_cast<BYTE>(v));
  return out;
}

ByteBuffer FooterText(const char* text) { return ByteBuffer(reinterpret_cast<const BYTE*>(text), std::strlen(text)); }

ByteBuffer Tail(const ByteBuffer& buffer, size_t n) { return ByteBuffer(buffer.end() - n, buffer.end()); }

CXString FooterFailure(const ByteBuffer& state) {
  PlainBuffer buffer;
  try {
    buffer.InitializeWithCompressedBufferState(state);
  } catch (const ExceptionMissingOrBadCompressedBufferFooter& e) {
    return e.GetExceptionMesage();
  }
  ADD_FAILURE() << "no exception";
  return CXString();
}

}  // namespace

class CompressedBufferFooterTest : public CompressionTest {};

TEST_F(CompressedBufferFooterTest, NewBufferIsOneFooterOfAnEmptyBuffer) {
  PlainBuffer buffer;
  EXPECT_EQ(buffer.GetCompressedBufferState(), FooterBytes({2, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 'C', 'O', 'M', '5'}));
  EXPECT_EQ(buffer.GetCompressedBufferStateSize(), 13u);
  ByteBuffer original = FooterText("left over");
  buffer.GetOriginalData(original);
  EXPECT_TRUE(original.empty());
}

TEST_F(CompressedBufferFooterTest, CurrentFooterIsWrittenBigEndianAfterTheData) {
  PlainBuffer buffer;
  const ByteBuffer data = MixedData(66051);
  buffer.Store(data);
  const ByteBuffer state = buffer.GetCompressedBufferState();
  ASSERT_EQ(state.size(), 66051u + 13);
  EXPECT_EQ(Tail(state, 13), FooterBytes({2, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x02, 0x03, 'C', 'O', 'M', '5'}));
  EXPECT_EQ(buffer.GetOriginalDataSize(), 66051u);
  ByteBuffer original;
  buffer.GetOriginalData(original);
  EXPECT_EQ(original, data);

  // Storing nothing afterwards leaves a lone footer of size 0.
  buffer.Store(nullptr, 0);
  EXPECT_EQ(buffer.GetCompressedBufferState(), FooterBytes({2, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 'C', 'O', 'M', '5'}));
}

TEST_F(CompressedBufferFooterTest, ThreeFooterVersionsAreReadAndRewrittenAsCurrent) {
  struct Case {
    const char* name;
    ByteBuffer stored;
    size_t dataSize;
    LONG level;
    bool converted;  // older formats are ZLib and go through the conversion
  };
  auto with = [](const char* data, auto appendFooter) {
    ByteBuffer b = FooterText(data);
    appendFooter(b);
    return b;
  };
  const Case cases[] = {
      {"current", with("hello", [](ByteBuffer& b) { AppendCurrentFooter(b, 2, 7, 5); }), 5, 7, false},
      {"v4.0", with("hello", [](ByteBuffer& b) { AppendV40Footer(b, 9, 5); }), 5, 9, true},
      {"v3.7", with("hello", [](ByteBuffer& b) { AppendV37Footer(b, 5); }), 5, -1, true},
      // Too short for its own footer: read as a version 3.7 footer.
      {"short COM5", with("hi", [](ByteBuffer& b) {
         AppendBe32(b, 2);
         b.appendLpbyte(reinterpret_cast<const BYTE*>("COM5"), 4);
       }), 2, -1, true},
      {"short COM4", with("hi", [](ByteBuffer& b) {
         AppendBe32(b, 2);
         b.appendLpbyte(reinterpret_cast<const BYTE*>("COM4"), 4);
       }), 2, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainBuffer buffer;
    buffer.InitializeWithCompressedBufferState(c.stored);
    EXPECT_EQ(buffer.GetOriginalDataSize(), c.dataSize);
    EXPECT_EQ(buffer.GetCompressionLevel(), c.level);
    EXPECT_EQ(buffer.iConversions, c.converted ? 1 : 0);
    if (c.converted) {
      EXPECT_EQ(buffer.eConvertedFrom, CompressedBuffer::CFE_ZLIB);
    }

    ByteBuffer expected(c.stored.begin(), c.stored.begin() + c.dataSize);
    ByteBuffer compressed;
    buffer.GetCompressedData(compressed);
    EXPECT_EQ(compressed, expected);
    AppendCurrentFooter(expected, 2, c.level, static_cast<uint32_t>(c.dataSize));
    EXPECT_EQ(buffer.GetCompressedBufferState(), expected);

    PlainBuffer tried;
    EXPECT_TRUE(tried.TryToInitializeWithCompressedBufferState(c.stored));
    EXPECT_EQ(tried.GetCompressedBufferState(), expected);
  }
}

TEST_F(CompressedBufferFooterTest, MissingOrWrongFooterIsRefused) {
  EXPECT_TRUE(Contains(FooterFailure(FooterText("1234567")),
                       u"Footer information missing (buffer is 7 bytes versus footer size of 13, 12, or 8) OR "
                       u"signature bytes were invalid (no). CompressedBuffer ByteBuffer is invalid!"));
  ByteBuffer wrong = MixedData(40);
  wrong.appendLpbyte(reinterpret_cast<const BYTE*>("COM6"), 4);
  EXPECT_TRUE(Contains(FooterFailure(wrong), u"signature bytes were invalid (yes)"));
  EXPECT_TRUE(AnyRecordedLineContains(u"Current version signature mismatch. Byte in buffer ('6')"));

  PlainBuffer buffer;
  buffer.Store(FooterText("kept"));
  const ByteBuffer before = buffer.GetCompressedBufferState();
  EXPECT_FALSE(buffer.TryToInitializeWithCompressedBufferState(wrong));
  EXPECT_FALSE(buffer.TryToInitializeWithCompressedBufferState(ByteBuffer()));
  EXPECT_EQ(buffer.GetCompressedBufferState(), before);
  EXPECT_EQ(buffer.GetOriginalDataSize(), 4u);
}

// A footer can claim no more than its compressed bytes can yield, and never
// more than the cap: nobody sizes a buffer by a forged number.
TEST_F(CompressedBufferFooterTest, ImplausibleOriginalSizeIsRefusedBeforeAnythingChanges) {
  struct Case {
    size_t dataSize;
    uint32_t claimed;
    bool accepted;
  };
  const DWORD ratio = CompressedBuffer::kdwMaxExpansionPerByte;
  const Case cases[] = {
      {5, 5 * ratio, true},
      {5, 5 * ratio + 1, false},
      {0, 0, true},
      {0, 1, false},
      {5, 0xFFFFFFFFu, false},  // negative as a signed number: refused, never "empty"
      {5, 0x80000000u, false},
      {CompressedBuffer::kdwMaxOriginalDataSize / ratio + 1, CompressedBuffer::kdwMaxOriginalDataSize + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.claimed);
    ByteBuffer stored(c.dataSize, 'x');
    AppendCurrentFooter(stored, 2, -1, c.claimed);
    PlainBuffer buffer;
    const ByteBuffer before = buffer.GetCompressedBufferState();
    EXPECT_EQ(buffer.TryToInitializeWithCompressedBufferState(stored), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(buffer.GetCompressedBufferState(), before);
      EXPECT_EQ(buffer.GetOriginalDataSize(), 0u);
      EXPECT_TRUE(Contains(FooterFailure(stored), u"Footer information is implausible"));
    }
  }
}

TEST_F(CompressedBufferFooterTest, CopiesAreIndependent) {
  PlainBuffer buffer;
  buffer.Store(FooterText("first"));
  std::unique_ptr<CompressedBuffer> clone = buffer.Clone();
  buffer.Store(FooterText("second one"));
  ByteBuffer original;
  clone->GetOriginalData(original);
  EXPECT_EQ(original, FooterText("first"));
  EXPECT_EQ(clone->GetOriginalDataSize(), 5u);
}

TEST_F(CompressedBufferFooterTest, DisplayNamesOfFormats) {
  EXPECT_EQ(Str(CXString(CompressedBuffer::GetCompressionFormatDisplayName(1))), u"ZLib");
  EXPECT_EQ(Str(CXString(CompressedBuffer::GetCompressionFormatDisplayName(2))), u"MS Cabinet");
  EXPECT_EQ(Str(CXString(CompressedBuffer::GetCompressionFormatDisplayName(3))), u"Unknown!");
}
