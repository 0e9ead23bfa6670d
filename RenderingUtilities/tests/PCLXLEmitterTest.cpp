// The PCL XL emitter: the stated byte forms, the cache that leaves out
// redundant operators, the 16-bit conversion of device points, and an
// independent reader of the format parsing every stream written here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CWmUtil.h"
#include "CXString.h"
#include "PCLXLEmitter.h"
#include "DrawkitPeers.h"
#include "PclXlDecoder.h"

using drawkittest::Bytes;

namespace {

Bytes XlBytes(const ByteBuffer& krBuffer) { return Bytes(krBuffer.begin(), krBuffer.end()); }

// Every stream of these tests must read back as PCL XL.
std::vector<ordantest::PclXlOperator> Parse(const ByteBuffer& krOut) {
  // A failure is recorded without stopping the test, because this function returns a value.
  // Callers therefore assert the number of operators before they index the result.
  ordantest::PclXlDecoder oDecoder;
  EXPECT_TRUE(oDecoder.Decode(XlBytes(krOut))) << oDecoder.error();
  return oDecoder.ops();
}

// Parses the stream anew on each call, so comparing names also checks that the bytes are well
// formed.
std::vector<std::string> Names(const ByteBuffer& krOut) {
  std::vector<std::string> out;
  for (const auto& op : Parse(krOut)) out.push_back(op.name);
  return out;
}

}  // namespace

TEST(PCLXLEmitterTest, DataValuesInTheirNarrowestForms) {
  PCLXLEmitter oEmitter;
  // name labels a failure, write makes one emitter call and answers its result, and expected holds
  // every byte that call may append.
  struct Case {
    const char* name;
    std::function<bool(ByteBuffer&)> write;
    Bytes expected;
  };
  // Tags come first and numbers low byte first. 0xF8 carries an attribute id of one byte, 0xF9 one
  // of two. Array lengths go as ubyte (0xC0) up to 255 and as uint16 (0xC1) from 256, but the
  // stream header uses uint16 even for 3. The two halves of a point share one type: (5, 200) fits
  // bytes, while in (300, 1) the 300, 0x012C, widens the 1 as well, and -1 forces the signed form.
  const std::vector<Case> kCases = {
      {"attribute 0x0100", [&](ByteBuffer& o) { return oEmitter.xl_attribute(0x0100, o); }, {0xF9, 0x00, 0x01}},
      {"attribute 0x2A", [&](ByteBuffer& o) { return oEmitter.xl_attribute(0x2A, o); }, {0xF8, 0x2A}},
      {"ubyte array header 255", [&](ByteBuffer& o) { return oEmitter.xl_data_ubyte_array_hdr(255, o); },
       {0xC8, 0xC0, 0xFF}},
      {"ubyte array header 256", [&](ByteBuffer& o) { return oEmitter.xl_data_ubyte_array_hdr(256, o); },
       {0xC8, 0xC1, 0x00, 0x01}},
      {"sint32 array header", [&](ByteBuffer& o) { return oEmitter.xl_data_sint32_array_hdr(3, o); },
       {0xCC, 0xC0, 0x03}},
      {"stream array header", [&](ByteBuffer& o) { return oEmitter.xl_data_stream_array_hdr(3, o); },
       {0xC8, 0xC1, 0x03, 0x00}},
      {"s16or8 (-1, 5)", [&](ByteBuffer& o) { return oEmitter.xl_data_s16or8_xy(-1, 5, o); },
       {0xD3, 0xFF, 0xFF, 0x05, 0x00}},
      {"s16or8 (5, 200)", [&](ByteBuffer& o) { return oEmitter.xl_data_s16or8_xy(5, 200, o); }, {0xD0, 0x05, 0xC8}},
      {"u16or8 (300, 1)", [&](ByteBuffer& o) { return oEmitter.xl_data_u16or8_xy(300, 1, o); },
       {0xD1, 0x2C, 0x01, 0x01, 0x00}},
      {"real32 1.0", [&](ByteBuffer& o) { return oEmitter.xl_data_real32(1.0f, o); }, {0xC5, 0x00, 0x00, 0x80, 0x3F}},
      {"embedded 3 bytes", [&](ByteBuffer& o) {
         const BYTE kab[3] = {7, 8, 9};
         return oEmitter.xl_embeddeddata(3, kab, o);
       },
       {0xFB, 0x03, 7, 8, 9}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh buffer for each case, because the emitter calls append.
    ByteBuffer oOut;
    EXPECT_TRUE(c.write(oOut));
    EXPECT_EQ(XlBytes(oOut), c.expected);
  }
  ByteBuffer oOut;
  const Bytes kData(256, 0x5A);
  // One byte past the short form: 0xFB has a length byte and ends at 255, so 256 takes 0xFA with a
  // length of four bytes, 00 01 00 00. Asserted because the next line reads five bytes.
  ASSERT_TRUE(oEmitter.xl_embeddeddata(256, kData.data(), oOut));
  EXPECT_EQ(Bytes(oOut.begin(), oOut.begin() + 5), (Bytes{0xFA, 0x00, 0x01, 0x00, 0x00}));
  EXPECT_EQ(oOut.size(), 5u + 256);

  // A row width in bytes and the padding multiple expected for it.
  struct Pad {
    USHORT width;
    BYTE pad;
  };
  // The answer is the largest of 4, 3, 2 and 1 that divides the width: 6 gives 3 although 2
  // divides it too, and 12 gives 4 rather than 3. Rows then need no padding bytes.
  for (const Pad& p : {Pad{6, 3}, Pad{10, 2}, Pad{7, 1}, Pad{12, 4}}) {
    SCOPED_TRACE(p.width);
    EXPECT_EQ(PCLXLEmitter::DeterminePadMultipleBytes(p.width), p.pad);
  }
  EXPECT_NEAR(PCLXLEmitter::fHypot(3.0f, 4.0f), 5.0f, 1e-4);
  // With one side 0 the result is exactly the other side without its sign, hence no tolerance
  // here.
  EXPECT_EQ(PCLXLEmitter::fHypot(0.0f, -2.0f), 2.0f);
}

TEST(PCLXLEmitterTest, TooLongStringsAndArraysWriteNothing) {
  PCLXLEmitter oEmitter;
  ByteBuffer oOut;
  // One more than a uint16 length can state; cut to 16 bits, 65536 would be written as 0.
  const std::vector<BYTE> kLong(65536, 'a');
  EXPECT_FALSE(oEmitter.xl_data_ubyte_array_hdr(65536, oOut));
  EXPECT_FALSE(oEmitter.xl_data_ubyte_array(65536, kLong.data(), oOut));
  const std::string kText(65536, 'a');
  EXPECT_FALSE(oEmitter.xl_comment(CXString(kText.c_str()), oOut));
  EXPECT_FALSE(oEmitter.xl_beginstream(CXString(kText.c_str()), oOut));
  // oOut is not cleared between the four refusals, so this one check shows that each call tests
  // the length before it writes its tag.
  EXPECT_TRUE(oOut.empty());
  // 65535 entries still go.
  EXPECT_TRUE(oEmitter.xl_data_ubyte_array(65535, kLong.data(), oOut));
  // Four header bytes come before the data: array tag, uint16 tag and the two length bytes.
  EXPECT_EQ(oOut.size(), 4u + 65535);
}

TEST(PCLXLEmitterTest, PagesAndSessions) {
  PCLXLEmitter oEmitter;
  ByteBuffer oOut;
  // The copies go as a uint16 (0xC1, 2, 0) with attribute 0x31, before the operator 0x44; an
  // operator follows its attributes in PCL XL.
  ASSERT_TRUE(oEmitter.xl_endpage(2, oOut));
  EXPECT_EQ(XlBytes(oOut), (Bytes{0xC1, 0x02, 0x00, 0xF8, 0x31, 0x44}));
  oOut.clear();
  // With 0 copies the attribute is left out and the bare operator remains.
  ASSERT_TRUE(oEmitter.xl_endpage(0, oOut));
  EXPECT_EQ(XlBytes(oOut), (Bytes{0x44}));
  oOut.clear();
  // -1 and the empty media name mean "not stated", so their attributes are left out. Simplex
  // printing is still written, as value 0 with attribute 0x34.
  ASSERT_TRUE(oEmitter.xl_beginpage(-1, -1, -1, CXString(), -1, -1, false, -1, oOut));
  EXPECT_EQ(XlBytes(oOut), (Bytes{0xC0, 0x00, 0xF8, 0x34, 0x43}));

  // A whole session reads back in order, with its values.
  oOut.clear();
  // The calls follow the nesting of the format: session, data source, page, and then the ends in
  // reverse.
  ASSERT_TRUE(oEmitter.xl_beginsession(600, 600, 0, 0, oOut));
  ASSERT_TRUE(oEmitter.xl_opendatasource(0, 0, oOut));
  ASSERT_TRUE(oEmitter.xl_beginpage(1, 2, 1, CXString(u"Plain"), 0, 0, true, 1, oOut));
  ASSERT_TRUE(oEmitter.xl_comment(CXString(u"drawkit"), oOut));
  ASSERT_TRUE(oEmitter.xl_setcolorspace_simple(1, oOut));
  ASSERT_TRUE(oEmitter.xl_setbrushsource_gray(128, oOut));
  ASSERT_TRUE(oEmitter.xl_rectangle(POINTL{10, 10}, POINTL{300, 200}, oOut));
  ASSERT_TRUE(oEmitter.xl_endpage(1, oOut));
  ASSERT_TRUE(oEmitter.xl_closedatasource(oOut));
  ASSERT_TRUE(oEmitter.xl_endsession(oOut));
  const auto kOps = Parse(oOut);
  EXPECT_EQ(Names(oOut), (std::vector<std::string>{"BeginSession", "OpenDataSource", "BeginPage", "Comment",
                                                     "SetColorSpace", "SetBrushSource", "Rectangle", "EndPage",
                                                     "CloseDataSource", "EndSession"}));
  // Stops the test before the fixed indices below could reach past the operators actually read.
  ASSERT_EQ(kOps.size(), 10u);
  const auto* kpUnits = kOps[0].find("UnitsPerMeasure");
  ASSERT_NE(kpUnits, nullptr);
  EXPECT_EQ(kpUnits->values, (std::vector<double>{600, 600}));
  ASSERT_NE(kOps[2].find("MediaType"), nullptr);
  EXPECT_EQ(kOps[2].find("MediaType")->text(), "Plain");
  EXPECT_NE(kOps[2].find("DuplexPageSide"), nullptr);
  EXPECT_EQ(kOps[3].find("CommentData")->text(), "drawkit");
  // 10 would fit a byte, but 300 does not, and the four values of a box share one type.
  EXPECT_EQ(kOps[6].find("BoundingBox")->type, "sint16_box");
  EXPECT_EQ(kOps[6].find("BoundingBox")->values, (std::vector<double>{10, 10, 300, 200}));
}

TEST(PCLXLEmitterTest, CachedStateLeavesOutRedundantOperators) {
  PCLXLEmitter oEmitter;
  ByteBuffer oOut;
  ASSERT_TRUE(oEmitter.xl_setrop(204, oOut));
  // Five bytes: value tag, 204, attribute tag, attribute id and operator. The size is the
  // yardstick for the next two calls.
  const size_t kcbFirst = oOut.size();
  // A call left out by the cache still answers true, so the return value does not tell whether
  // anything was written.
  ASSERT_TRUE(oEmitter.xl_setrop(204, oOut));
  EXPECT_EQ(oOut.size(), kcbFirst);
  // Forgets the cached state, so the same value has to go out again.
  oEmitter.xl_initcgs();
  ASSERT_TRUE(oEmitter.xl_setrop(204, oOut));
  EXPECT_EQ(oOut.size(), 2 * kcbFirst);
  EXPECT_EQ(XlBytes(oOut), (Bytes{0xC0, 0xCC, 0xF8, 0x2C, 0x7B, 0xC0, 0xCC, 0xF8, 0x2C, 0x7B}));

  // Clip to page: written in the unknown state, then no more.
  oOut.clear();
  ASSERT_TRUE(oEmitter.xl_setcliptopage(oOut));
  EXPECT_EQ(XlBytes(oOut), (Bytes{0x69}));
  ASSERT_TRUE(oEmitter.xl_setcliptopage(oOut));
  EXPECT_EQ(oOut.size(), 1u);

  // Font: the second equal SetFont writes nothing and answers false; after
  // initfontcgs an angle of 0 goes out though 0 is cached.
  oOut.clear();
  ASSERT_TRUE(oEmitter.xl_SetFont(CXString(u"Courier"), 12.0f, 277, oOut));
  const USHORT kusCode = 'A';
  // Text goes between the two SetFont calls to show that drawing characters does not make the
  // emitter forget the font.
  ASSERT_TRUE(oEmitter.xl_Text(1, &kusCode, nullptr, nullptr, oOut));
  const size_t kcbFont = oOut.size();
  // Here false means "already set" and not a failure, unlike the other cached setters in this
  // test; a caller must not give up on it.
  EXPECT_FALSE(oEmitter.xl_SetFont(CXString(u"Courier"), 12.0f, 277, oOut));
  EXPECT_EQ(oOut.size(), kcbFont);
  ASSERT_TRUE(oEmitter.xl_SetCharAngle(0, oOut));
  EXPECT_EQ(oOut.size(), kcbFont);
  oEmitter.xl_initfontcgs();
  ASSERT_TRUE(oEmitter.xl_SetCharAngle(0, oOut));
  EXPECT_GT(oOut.size(), kcbFont);
  EXPECT_EQ(Names(oOut), (std::vector<std::string>{"SetFont", "Text", "SetCharAngle"}));

  // A second equal grey brush, pen width or line cap writes nothing; a
  // colour-space change forgets the sources.
  oOut.clear();
  ASSERT_TRUE(oEmitter.xl_setbrushsource_gray(10, oOut));
  ASSERT_TRUE(oEmitter.xl_setbrushsource_gray(10, oOut));
  ASSERT_TRUE(oEmitter.xl_setpenwidth(3, oOut));
  ASSERT_TRUE(oEmitter.xl_setpenwidth(3, oOut));
  // The grey value 10 is still the last one set, so the final call writes only because this
  // operator dropped it from the cache.
  ASSERT_TRUE(oEmitter.xl_setcolorspace_simple(2, oOut));
  ASSERT_TRUE(oEmitter.xl_setbrushsource_gray(10, oOut));
  EXPECT_EQ(Names(oOut),
            (std::vector<std::string>{"SetBrushSource", "SetPenWidth", "SetColorSpace", "SetBrushSource"}));
}

TEST(PCLXLEmitterTest, PageTransformationAndDevicePoints) {
  PCLXLEmitter oEmitter;
  ByteBuffer oOut;
  ASSERT_TRUE(oEmitter.xl_setpagerotation(450, oOut));
  ASSERT_TRUE(oEmitter.xl_setpagerotation(-450, oOut));
  auto ops = Parse(oOut);
  ASSERT_EQ(ops.size(), 2u);
  // Whole turns are taken off and the sign is kept: 450 - 360 = 90 and -450 + 360 = -90.
  EXPECT_EQ(ops[0].find("PageAngle")->values, (std::vector<double>{90}));
  EXPECT_EQ(ops[1].find("PageAngle")->values, (std::vector<double>{-90}));

  // (40000, 10): the origin there in two steps, the cursor at (0, 0) as
  // ubytes, the origin back in two steps.
  oOut.clear();
  ASSERT_TRUE(oEmitter.xl_setcursor(POINTL{40000, 10}, oOut));
  ops = Parse(oOut);
  ASSERT_EQ(ops.size(), 5u);
  // Each step must fit a signed 16-bit value. 40000 goes as 32767 + 7233 and returns as -32768 -
  // 7232, the negative range reaching one further. y fits at once, so the second steps carry 0.
  // The four moves add up to nothing, which leaves the page origin as it was for later operators.
  EXPECT_EQ(ops[0].find("PageOrigin")->values, (std::vector<double>{32767, 10}));
  EXPECT_EQ(ops[1].find("PageOrigin")->values, (std::vector<double>{7233, 0}));
  EXPECT_EQ(ops[2].name, "SetCursor");
  EXPECT_EQ(ops[2].find("Point")->type, "ubyte_xy");
  EXPECT_EQ(ops[2].find("Point")->values, (std::vector<double>{0, 0}));
  EXPECT_EQ(ops[3].find("PageOrigin")->values, (std::vector<double>{-32768, -10}));
  EXPECT_EQ(ops[4].find("PageOrigin")->values, (std::vector<double>{-7232, 0}));

  POINTL aPoints[2] = {{-100000, 0}, {100000, 0}};
  PCLXLEmitter::CONVERSION_CTM oCtm{};
  // The points are rewritten in place and the scale is what undoes it. 4 is the smallest whole
  // scale that fits: 100000 / 3 is 33333, still above 32767, while 100000 / 4 is 25000. The range
  // lies evenly about 0, so the origin stays there.
  ASSERT_TRUE(oEmitter.xl_check_range(2, aPoints, &oCtm));
  EXPECT_EQ(oCtm.lOriginX, 0);
  EXPECT_EQ(oCtm.lOriginY, 0);
  EXPECT_EQ(oCtm.fScaleX, 4.0f);
  EXPECT_EQ(aPoints[0].x, -25000);
  EXPECT_EQ(aPoints[1].x, 25000);

  // Many points far apart: each range between its conversion and the undo.
  std::vector<POINTL> vPath;
  // x runs from 0 to 39 * 5000 = 195000, far beyond 16 bits, so one operator cannot hold the path
  // without conversion.
  for (LONG i = 0; i < 40; ++i) vPath.push_back(POINTL{i * 5000, (i % 2) * 300});
  POINTL last{0, 0};
  oOut.clear();
  ASSERT_TRUE(oEmitter.xl_linepath(static_cast<LONG>(vPath.size()), vPath.data(), &last, oOut));
  // The end point comes back in the caller's device units, 195000, and not as the converted value.
  EXPECT_EQ(last.x, vPath.back().x);
  long long llPoints = 0;
  for (const auto& op : Parse(oOut)) {
    if (op.name == "LinePath" || op.name == "LineRelPath") {
      ASSERT_TRUE(op.hasData);
      const double kdCount = op.find("NumberOfPoints")->values[0];
      const double kdType = op.find("PointType")->values[0];
      // Point types 0 and 1 are byte coordinates, 2 bytes a point; the others are 16-bit, 4 bytes
      // a point.
      EXPECT_EQ(op.data.size(), static_cast<size_t>(kdCount) * (kdType <= 1 ? 2 : 4));
      llPoints += static_cast<long long>(kdCount);
    }
  }
  // Where the path is split, no point may be lost or sent twice at the joint.
  EXPECT_EQ(llPoints, 40);
}

TEST(PCLXLEmitterTest, PalettesStreamsAndImagesReadBack) {
  PCLXLEmitter oEmitter;
  ByteBuffer oOut;
  // The palette size handed in and the size expected in the stream.
  struct Case {
    size_t bytes;
    size_t padded;
  };
  // Palettes of 3 byte colours are filled up to 2, 16 or 256 entries: 5 bytes become 6, 7 no
  // longer fit 6 and become 48, and 768 is full already. 769 is refused below.
  for (const Case& c : {Case{5, 6}, Case{7, 48}, Case{768, 768}}) {
    SCOPED_TRACE(c.bytes);
    oOut.clear();
    ASSERT_TRUE(oEmitter.xl_setcolorspace_palette(2, 8, ByteBuffer(c.bytes, 1), oOut));
    const auto ops = Parse(oOut);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].find("PaletteData")->values.size(), c.padded);
  }
  EXPECT_FALSE(oEmitter.xl_setcolorspace_palette(2, 8, ByteBuffer(769, 1), oOut));

  oOut.clear();
  // A stream needs a name; without one the call is refused before any byte goes out.
  EXPECT_FALSE(oEmitter.xl_beginstream(CXString(), oOut));
  EXPECT_TRUE(oOut.empty());
  ASSERT_TRUE(oEmitter.xl_beginstream(CXString(u"OdQUserStream 23456"), oOut));
  // Announces 3 bytes, so embedded data of exactly that length has to come next.
  ASSERT_TRUE(oEmitter.xl_readstream(3, oOut));
  const BYTE kabStream[3] = {0x61, 0x60, 0x69};
  ASSERT_TRUE(oEmitter.xl_embeddeddata(3, kabStream, oOut));
  ASSERT_TRUE(oEmitter.xl_endstream(oOut));
  ASSERT_TRUE(oEmitter.xl_execstream(CXString(u"OdQUserStream 23456"), oOut));
  const auto kStream = Parse(oOut);
  // Five calls after the refused one give four operators, because the reader attaches the embedded
  // data to ReadStream. Its byte 0x69 would be SetClipToPage as an operator, but here it stays
  // data.
  ASSERT_EQ(kStream.size(), 4u);
  EXPECT_EQ(kStream[0].find("StreamName")->text(), "OdQUserStream 23456");
  EXPECT_EQ(kStream[1].data, (Bytes{0x61, 0x60, 0x69}));
  EXPECT_EQ(kStream[3].name, "ExecStream");

  // An image: delta-row rows that our decoder turns back into the source.
  const LONG klWidth = 4, klRows = 3;
  std::vector<BYTE> vPixels(static_cast<size_t>(klWidth * 3 * klRows));
  // The pattern repeats every 5 bytes and a row has 12, so it shifts from row to row: the 9s stand
  // at 0, 5, 10, then at 3, 8, then at 1, 6, 11. Every row therefore has real differences to
  // encode.
  for (size_t i = 0; i < vPixels.size(); ++i) vPixels[i] = static_cast<BYTE>(i % 5 == 0 ? 9 : 1);
  ByteBuffer oRows;
  ASSERT_TRUE(oEmitter.Compress(true, true, klWidth, klRows, vPixels.data(), oRows));
  oOut.clear();
  ASSERT_TRUE(oEmitter.xl_beginimage(1, 3, 4, 3, 40, 30, oOut));
  // Compression 3 is delta row. The padding of 4 is the format's default and is left out of the
  // stream, as checked below.
  ASSERT_TRUE(oEmitter.xl_readimage(0, 3, 3, 4, static_cast<ULONG>(oRows.size()), oRows.getLpbyte(), oOut));
  ASSERT_TRUE(oEmitter.xl_endimage(oOut));
  const auto kImage = Parse(oOut);
  ASSERT_EQ(kImage.size(), 3u);
  EXPECT_EQ(kImage[1].find("PadBytesMultiple"), nullptr);
  CWmUtil oUtil;
  oUtil.InitializeDecodeDeltaRowXL();
  // Sized for the whole image, 36 bytes, since the decoder is given this as its limit along with
  // the row length of 12.
  std::vector<BYTE> vDecoded(vPixels.size());
  EXPECT_TRUE(oUtil.DecodeDeltaRowXL(kImage[1].data.data(), static_cast<int>(kImage[1].data.size()), vDecoded.data(),
                                     static_cast<int>(vDecoded.size()), klWidth * 3));
  EXPECT_EQ(vDecoded, vPixels);
  oOut.clear();
  // Padding 1 is not the default, so this time the attribute must be written.
  ASSERT_TRUE(oEmitter.xl_readimage_hdr(0, 1, 0, 1, 4, oOut));
  EXPECT_NE(XlBytes(oOut).size(), 0u);
  ordantest::PclXlDecoder oDecoder;
  // The header alone promises 4 bytes of data; the test supplies them so that the reader finds a
  // complete stream.
  oOut.insert(oOut.end(), 4, 0);
  ASSERT_TRUE(oDecoder.Decode(XlBytes(oOut))) << oDecoder.error();
  EXPECT_NE(oDecoder.ops()[0].find("PadBytesMultiple"), nullptr);
}

// The other tests rely on this reader to judge the emitter, which counts for something only if it
// turns down malformed input.
TEST(PCLXLEmitterTest, DecoderRefusesWhatIsNotPclXl) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // Each entry breaks one rule: 0xC0 0x01 is a complete value but no 0xF8 id follows it; 0xF8 0x28
  // names an attribute with no value before it; 0xC1 needs two bytes and has one; 0x43 takes no
  // embedded data; and in the last the stream ends before an operator uses the attribute.
  const Case kCases[] = {
      {"value without attribute", {0xC0, 0x01, 0x43}},
      {"attribute without value", {0xF8, 0x28, 0x43}},
      {"unknown operator", {0x01}},
      {"truncated value", {0xC1, 0x01}},
      {"data after an operator that reads none", {0x43, 0xFB, 0x01, 0x00}},
      {"attributes at the end", {0xC0, 0x01, 0xF8, 0x28}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ordantest::PclXlDecoder oDecoder;
    EXPECT_FALSE(oDecoder.Decode(c.bytes));
  }
}
