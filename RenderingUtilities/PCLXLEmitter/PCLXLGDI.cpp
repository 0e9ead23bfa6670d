// PCL XL data encoding, the cached graphics state, coordinates, the page
// transformation, paths and the drawing state.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "OrdanAssert.h"
#include "PCLXLEmitter.h"
#include "PCLXLTags.h"

// Turns drawing state, coordinates and paths into PCL XL binary, appended to a byte buffer that
// the caller passes in. An operator is built bottom up: typed values come first, followed by the
// attribute id that names them, and the operator byte closes the group; packed point lists follow
// their operator as embedded data. Members remember what was last sent, so many setters return
// without output when nothing changed, and a reset or a dependent change marks those records
// unknown to force the next write. Coordinates are sent in at most 16 bits, so shapes that call
// xl_check_range, and long point lists, are wrapped in a temporary page origin and scale that is
// undone straight after. Calls are chained with &&, so their left-to-right order is the byte order
// in the stream and the first failure stops the chain, leaving what was already appended in the
// buffer.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::pclxlemitter

using namespace pclxl;

namespace {

constexpr LONG klShortMin = -32768;
constexpr LONG klShortMax = 32767;

// Writes the lowest cb bytes of the value, low byte first: 0x1234 with cb 2 gives 34 12. Signed
// callers cast first, so -2 in two bytes becomes FE FF. cb must not exceed 4, since a larger shift
// is undefined for a 32-bit value.
void PutLe(ByteBuffer& rOut, ULONG ulValue, int cb) {
  for (int i = 0; i < cb; ++i) rOut.push_back(static_cast<BYTE>(ulValue >> (8 * i)));
}

// Gives the bit pattern of the float, not its rounded value: 1.0f becomes 0x3F800000. The copy
// through memcpy avoids reading a float through an integer pointer, which the language does not
// allow.
ULONG FloatBits(FLOAT f) {
  ULONG ul = 0;
  static_assert(sizeof(ul) == sizeof(f), "real32");
  std::memcpy(&ul, &f, sizeof(ul));
  return ul;
}

bool FitsShort(LONG l) { return l >= klShortMin && l <= klShortMax; }
// Saturates instead of wrapping, so 40000 becomes 32767. xl_setpageorigin depends on this to split
// a long move into steps.
SHORT ClampShort(LONG l) { return static_cast<SHORT>(std::min(std::max(l, klShortMin), klShortMax)); }

// Writes the array tag, then the type of the count, then the count itself, which is in elements
// and not bytes. 3 elements give a one-byte count, 300 give a two-byte count 2C 01. fAlwaysUInt16
// forces the two-byte form even for small counts.
bool ArrayHeader(BYTE bTag, ULONG ulCount, bool fAlwaysUInt16, ByteBuffer& rOut) {
  // Refused before the first push_back, so an oversized array leaves the buffer untouched.
  if (ulCount > PCLXLEmitter::kulMaxArrayCount) return false;
  rOut.push_back(bTag);
  if (!fAlwaysUInt16 && ulCount <= 255) {
    rOut.push_back(kUByte);
    rOut.push_back(static_cast<BYTE>(ulCount));
  } else {
    rOut.push_back(kUInt16);
    PutLe(rOut, ulCount, 2);
  }
  return true;
}

// Divides and drops the fraction towards zero, so -7 by 2 is -3, the same rounding as the integer
// division in xl_check_range. The division is done in double because a float cannot hold every
// 32-bit integer exactly. fScale must not be zero.
LONG TruncDiv(LONG lValue, FLOAT fScale) {
  if (fScale == 1.0f) return lValue;
  return static_cast<LONG>(std::trunc(static_cast<double>(lValue) / fScale));
}

}  // namespace

PCLXLEmitter::PCLXLEmitter() { xl_initcgs(); }
// Memberwise copy, so the copy also takes over the record of what has been sent. It will skip the
// same settings as the source object, which is right only if its output continues from the same
// printer state.
PCLXLEmitter::PCLXLEmitter(const PCLXLEmitter& other) = default;
PCLXLEmitter& PCLXLEmitter::operator=(const PCLXLEmitter& other) = default;
PCLXLEmitter::~PCLXLEmitter() = default;

// Resets the record of the printer state and writes nothing to the stream. Values such as 255, -1
// or 0xFFFFFFFF stand for "not known", so that the next setter call with a different value is
// written out. Call it when the state held here no longer matches the printer.
bool PCLXLEmitter::xl_initcgs() {
  m_bFillMode = 255;
  m_dwMiterLimit = 0xFFFFFFFFu;
  // Wider than the 16-bit limit that xl_setmiterlimit compares with, so no real limit can match
  // it.
  m_bLineCap = 255;
  m_bLineJoin = 255;
  m_bPaintTxMode = 255;
  m_bSourceTxMode = 255;
  // Negative, so it differs from every byte value that xl_setrop can be given.
  m_sRop3 = -1;
  xl_initfontcgs();
  m_bColorSpace = 255;
  m_bPaletteDepth = 0;
  m_oPalette.clear();
  // Clip states: 0 is the whole page, 1 a rectangle, 2 a replacement by the path, 3 an
  // intersection with the path and 4 unknown. The region and corner members below are compared
  // just in state 1.
  m_dwClipState = 4;
  m_bClipMode = 255;
  m_bClipRegion = 0;
  m_ptClip1 = POINTL{0, 0};
  m_ptClip2 = POINTL{0, 0};
  // Brush and pen kinds share one numbering: 0 null, 1 gray, 2 RGB, 3 pattern and 4 unknown. With
  // 4 the stored colour and pattern are ignored, so their reset values do not matter for the
  // comparison.
  m_dwBrushKind = 4;
  m_bBrushPatternSpace = 255;
  m_bBrushPatternDepth = 0;
  m_oBrushPatternPalette.clear();
  m_oBrushPatternData.clear();
  m_crBrushColour = 0;
  // An empty dash means a solid line here, not an unknown one. After a reset, asking for a solid
  // line therefore writes nothing.
  m_oLineDash.clear();
  m_usDashOffset = 0;
  m_dwPenKind = 4;
  m_bPenPatternSpace = 255;
  m_bPenPatternDepth = 0;
  m_oPenPatternPalette.clear();
  m_oPenPatternData.clear();
  m_crPenColour = 0;
  m_usPenWidth = 0xFFFF;
  return true;
}

// Also run by xl_initcgs. The flag records that the font state is unknown, and the other members
// get neutral values such as scale 1 and shear 0.
bool PCLXLEmitter::xl_initfontcgs() {
  m_fFontStateUnknown = true;
  m_usCharAngle = 0;
  m_fCharScaleX = m_fCharScaleY = 1.0f;
  m_fCharShearX = m_fCharShearY = 0.0f;
  m_fCharBoldValue = 0.0f;
  m_bCharSubMode = 0;
  m_bCharAttributes = 0;
  m_csFontName.Empty();
  m_fFontSize = 0.0f;
  m_usSymbolSet = 0;
  return true;
}

// ---- Raw values, tags and attributes --------------------------------------------

bool PCLXLEmitter::xl_attribute(USHORT usId, ByteBuffer& rOut) {
  if (usId <= 255) {
    rOut.push_back(kAttrUByte);
    rOut.push_back(static_cast<BYTE>(usId));
  } else {
    rOut.push_back(kAttrUInt16);
    PutLe(rOut, usId, 2);
  }
  return true;
}

// Keeps the low byte of usTag and drops the rest.
bool PCLXLEmitter::xl_tag(USHORT usTag, ByteBuffer& rOut) {
  rOut.push_back(static_cast<BYTE>(usTag));
  return true;
}
// The xlput functions write bare bytes without a type tag. They serve the xl_data functions, which
// put the tag in front.
bool PCLXLEmitter::xlputubyte(USHORT usValue, ByteBuffer& rOut) { return xl_tag(usValue, rOut); }
bool PCLXLEmitter::xlputuint16(USHORT usValue, ByteBuffer& rOut) {
  PutLe(rOut, usValue, 2);
  return true;
}
bool PCLXLEmitter::xlputsint16(SHORT sValue, ByteBuffer& rOut) { return xlputuint16(static_cast<USHORT>(sValue), rOut); }
bool PCLXLEmitter::xlputuint32(ULONG ulValue, ByteBuffer& rOut) {
  PutLe(rOut, ulValue, 4);
  return true;
}
bool PCLXLEmitter::xlputsint32(LONG lValue, ByteBuffer& rOut) { return xlputuint32(static_cast<ULONG>(lValue), rOut); }
// The float travels as its 32-bit pattern, low byte first, so 1.0f is written as 00 00 80 3F.
bool PCLXLEmitter::xlputreal32(FLOAT fValue, ByteBuffer& rOut) { return xlputuint32(FloatBits(fValue), rOut); }
// Writes the characters alone, with no tag or length. StringAttr is the form to use where a string
// is the value of an attribute.
bool PCLXLEmitter::xlputstring(const CXString& krcsText, ByteBuffer& rOut) {
  rOut.appendAscii(krcsText);
  return true;
}

// ---- Data values ----------------------------------------------------------------------

bool PCLXLEmitter::xl_data_ubyte(BYTE bValue, ByteBuffer& rOut) {
  rOut.push_back(kUByte);
  rOut.push_back(bValue);
  return true;
}
bool PCLXLEmitter::xl_data_uint16(USHORT usValue, ByteBuffer& rOut) {
  rOut.push_back(kUInt16);
  return xlputuint16(usValue, rOut);
}
bool PCLXLEmitter::xl_data_sint16(SHORT sValue, ByteBuffer& rOut) {
  rOut.push_back(kSInt16);
  return xlputsint16(sValue, rOut);
}
bool PCLXLEmitter::xl_data_uint32(ULONG ulValue, ByteBuffer& rOut) {
  rOut.push_back(kUInt32);
  return xlputuint32(ulValue, rOut);
}
bool PCLXLEmitter::xl_data_sint32(LONG lValue, ByteBuffer& rOut) {
  rOut.push_back(kSInt32);
  return xlputsint32(lValue, rOut);
}
bool PCLXLEmitter::xl_data_real32(FLOAT fValue, ByteBuffer& rOut) {
  rOut.push_back(kReal32);
  return xlputreal32(fValue, rOut);
}

// The pair forms put one tag before both coordinates, so x and y have to share a type. The box
// forms further down do the same for four values.
bool PCLXLEmitter::xl_data_ubyte_xy(BYTE x, BYTE y, ByteBuffer& rOut) {
  rOut.push_back(kUByteXy);
  rOut.push_back(x);
  rOut.push_back(y);
  return true;
}
bool PCLXLEmitter::xl_data_uint16_xy(USHORT x, USHORT y, ByteBuffer& rOut) {
  rOut.push_back(kUInt16Xy);
  return xlputuint16(x, rOut) && xlputuint16(y, rOut);
}
bool PCLXLEmitter::xl_data_sint16_xy(SHORT x, SHORT y, ByteBuffer& rOut) {
  rOut.push_back(kSInt16Xy);
  return xlputsint16(x, rOut) && xlputsint16(y, rOut);
}
bool PCLXLEmitter::xl_data_uint32_xy(ULONG x, ULONG y, ByteBuffer& rOut) {
  rOut.push_back(kUInt32Xy);
  return xlputuint32(x, rOut) && xlputuint32(y, rOut);
}
bool PCLXLEmitter::xl_data_sint32_xy(LONG x, LONG y, ByteBuffer& rOut) {
  rOut.push_back(kSInt32Xy);
  return xlputsint32(x, rOut) && xlputsint32(y, rOut);
}
bool PCLXLEmitter::xl_data_real32_xy(FLOAT x, FLOAT y, ByteBuffer& rOut) {
  rOut.push_back(kReal32Xy);
  return xlputreal32(x, rOut) && xlputreal32(y, rOut);
}

bool PCLXLEmitter::xl_data_ubyte_box(BYTE a, BYTE b, BYTE c, BYTE d, ByteBuffer& rOut) {
  const BYTE kab[5] = {kUByteBox, a, b, c, d};
  rOut.insert(rOut.end(), kab, kab + 5);
  return true;
}
bool PCLXLEmitter::xl_data_uint16_box(USHORT a, USHORT b, USHORT c, USHORT d, ByteBuffer& rOut) {
  rOut.push_back(kUInt16Box);
  return xlputuint16(a, rOut) && xlputuint16(b, rOut) && xlputuint16(c, rOut) && xlputuint16(d, rOut);
}
bool PCLXLEmitter::xl_data_sint16_box(SHORT a, SHORT b, SHORT c, SHORT d, ByteBuffer& rOut) {
  rOut.push_back(kSInt16Box);
  return xlputsint16(a, rOut) && xlputsint16(b, rOut) && xlputsint16(c, rOut) && xlputsint16(d, rOut);
}
bool PCLXLEmitter::xl_data_uint32_box(ULONG a, ULONG b, ULONG c, ULONG d, ByteBuffer& rOut) {
  rOut.push_back(kUInt32Box);
  return xlputuint32(a, rOut) && xlputuint32(b, rOut) && xlputuint32(c, rOut) && xlputuint32(d, rOut);
}
bool PCLXLEmitter::xl_data_sint32_box(LONG a, LONG b, LONG c, LONG d, ByteBuffer& rOut) {
  rOut.push_back(kSInt32Box);
  return xlputsint32(a, rOut) && xlputsint32(b, rOut) && xlputsint32(c, rOut) && xlputsint32(d, rOut);
}
bool PCLXLEmitter::xl_data_real32_box(FLOAT a, FLOAT b, FLOAT c, FLOAT d, ByteBuffer& rOut) {
  rOut.push_back(kReal32Box);
  return xlputreal32(a, rOut) && xlputreal32(b, rOut) && xlputreal32(c, rOut) && xlputreal32(d, rOut);
}

bool PCLXLEmitter::xl_data_ubyte_array_hdr(ULONG ulCount, ByteBuffer& rOut) {
  return ArrayHeader(kUByteArray, ulCount, false, rOut);
}
bool PCLXLEmitter::xl_data_uint16_array_hdr(ULONG ulCount, ByteBuffer& rOut) {
  return ArrayHeader(kUInt16Array, ulCount, false, rOut);
}
bool PCLXLEmitter::xl_data_sint16_array_hdr(ULONG ulCount, ByteBuffer& rOut) {
  return ArrayHeader(kSInt16Array, ulCount, false, rOut);
}
bool PCLXLEmitter::xl_data_uint32_array_hdr(ULONG ulCount, ByteBuffer& rOut) {
  return ArrayHeader(kUInt32Array, ulCount, false, rOut);
}
bool PCLXLEmitter::xl_data_sint32_array_hdr(ULONG ulCount, ByteBuffer& rOut) {
  return ArrayHeader(kSInt32Array, ulCount, false, rOut);
}
bool PCLXLEmitter::xl_data_real32_array_hdr(ULONG ulCount, ByteBuffer& rOut) {
  return ArrayHeader(kReal32Array, ulCount, false, rOut);
}
// Same tag as a byte array, but with the count always in two bytes, however short the data is.
bool PCLXLEmitter::xl_data_stream_array_hdr(ULONG ulCount, ByteBuffer& rOut) {
  return ArrayHeader(kUByteArray, ulCount, true, rOut);
}

// The pointer is checked before the header is written, so a null pointer with a count above zero
// adds nothing. A count of zero is valid with a null pointer and gives a header for an empty
// array. The other array writers follow the same pattern.
bool PCLXLEmitter::xl_data_ubyte_array(ULONG ulCount, const BYTE* pValues, ByteBuffer& rOut) {
  if (ulCount > 0 && pValues == nullptr) return false;
  return xl_data_ubyte_array_hdr(ulCount, rOut) && xl_data_ubyte_array_data(ulCount, pValues, rOut);
}
bool PCLXLEmitter::xl_data_uint16_array(ULONG ulCount, const USHORT* pValues, ByteBuffer& rOut) {
  if (ulCount > 0 && pValues == nullptr) return false;
  return xl_data_uint16_array_hdr(ulCount, rOut) && xl_data_uint16_array_data(ulCount, pValues, rOut);
}
bool PCLXLEmitter::xl_data_sint16_array(ULONG ulCount, const SHORT* pValues, ByteBuffer& rOut) {
  if (ulCount > 0 && pValues == nullptr) return false;
  return xl_data_sint16_array_hdr(ulCount, rOut) && xl_data_sint16_array_data(ulCount, pValues, rOut);
}
bool PCLXLEmitter::xl_data_uint32_array(ULONG ulCount, const ULONG* pValues, ByteBuffer& rOut) {
  if (ulCount > 0 && pValues == nullptr) return false;
  return xl_data_uint32_array_hdr(ulCount, rOut) && xl_data_uint32_array_data(ulCount, pValues, rOut);
}
bool PCLXLEmitter::xl_data_sint32_array(ULONG ulCount, const LONG* pValues, ByteBuffer& rOut) {
  if (ulCount > 0 && pValues == nullptr) return false;
  return xl_data_sint32_array_hdr(ulCount, rOut) && xl_data_sint32_array_data(ulCount, pValues, rOut);
}
bool PCLXLEmitter::xl_data_real32_array(ULONG ulCount, const FLOAT* pValues, ByteBuffer& rOut) {
  if (ulCount > 0 && pValues == nullptr) return false;
  return xl_data_real32_array_hdr(ulCount, rOut) && xl_data_real32_array_data(ulCount, pValues, rOut);
}
bool PCLXLEmitter::xl_data_stream_array(ULONG ulCount, const BYTE* pValues, ByteBuffer& rOut) {
  if (ulCount > 0 && pValues == nullptr) return false;
  return xl_data_stream_array_hdr(ulCount, rOut) && xl_data_stream_array_data(ulCount, pValues, rOut);
}

// Elements without a header, for callers that wrote the header themselves and may deliver the data
// in several pieces. The sum of the pieces has to match the count in that header.
bool PCLXLEmitter::xl_data_ubyte_array_data(ULONG ulCount, const BYTE* pValues, ByteBuffer& rOut) {
  if (ulCount == 0) return true;
  if (pValues == nullptr) return false;
  rOut.insert(rOut.end(), pValues, pValues + ulCount);
  return true;
}
bool PCLXLEmitter::xl_data_stream_array_data(ULONG ulCount, const BYTE* pValues, ByteBuffer& rOut) {
  return xl_data_ubyte_array_data(ulCount, pValues, rOut);
}
// Written element by element through PutLe, so the byte order in the stream does not depend on the
// machine.
bool PCLXLEmitter::xl_data_uint16_array_data(ULONG ulCount, const USHORT* pValues, ByteBuffer& rOut) {
  if (ulCount > 0 && pValues == nullptr) return false;
  for (ULONG i = 0; i < ulCount; ++i) PutLe(rOut, pValues[i], 2);
  return true;
}
// Signed values have the same bits as their unsigned counterparts, and the language permits
// reading them through the unsigned type, so the loop is shared.
bool PCLXLEmitter::xl_data_sint16_array_data(ULONG ulCount, const SHORT* pValues, ByteBuffer& rOut) {
  return xl_data_uint16_array_data(ulCount, reinterpret_cast<const USHORT*>(pValues), rOut);
}
bool PCLXLEmitter::xl_data_uint32_array_data(ULONG ulCount, const ULONG* pValues, ByteBuffer& rOut) {
  if (ulCount > 0 && pValues == nullptr) return false;
  for (ULONG i = 0; i < ulCount; ++i) PutLe(rOut, pValues[i], 4);
  return true;
}
bool PCLXLEmitter::xl_data_sint32_array_data(ULONG ulCount, const LONG* pValues, ByteBuffer& rOut) {
  return xl_data_uint32_array_data(ulCount, reinterpret_cast<const ULONG*>(pValues), rOut);
}
bool PCLXLEmitter::xl_data_real32_array_data(ULONG ulCount, const FLOAT* pValues, ByteBuffer& rOut) {
  if (ulCount > 0 && pValues == nullptr) return false;
  for (ULONG i = 0; i < ulCount; ++i) PutLe(rOut, FloatBits(pValues[i]), 4);
  return true;
}

// The length is in bytes. Up to 255 it takes a single byte under its own tag; beyond that it takes
// four, so 300 is written as 2C 01 00 00. The data that follows must have exactly this length, or
// the reader loses its place in the stream.
bool PCLXLEmitter::xl_embeddeddata_hdr(ULONG ulLength, ByteBuffer& rOut) {
  if (ulLength <= 255) {
    rOut.push_back(kEmbeddedDataByte);
    rOut.push_back(static_cast<BYTE>(ulLength));
  } else {
    rOut.push_back(kEmbeddedData);
    PutLe(rOut, ulLength, 4);
  }
  return true;
}
// Header and data in one call, with the pointer checked first so that no header is left without
// its data.
bool PCLXLEmitter::xl_embeddeddata(ULONG ulLength, const BYTE* pData, ByteBuffer& rOut) {
  if (ulLength > 0 && pData == nullptr) return false;
  return xl_embeddeddata_hdr(ulLength, rOut) && xlputbulkdata(ulLength, pData, rOut);
}
bool PCLXLEmitter::xl_embeddeddata_data(ULONG ulLength, const BYTE* pData, ByteBuffer& rOut) {
  return xlputbulkdata(ulLength, pData, rOut);
}
bool PCLXLEmitter::xl_readimage_data(ULONG ulLength, const BYTE* pData, ByteBuffer& rOut) {
  return xlputbulkdata(ulLength, pData, rOut);
}
bool PCLXLEmitter::xlputbulkdata(ULONG ulLength, const BYTE* pData, ByteBuffer& rOut) {
  return xl_data_ubyte_array_data(ulLength, pData, rOut);
}

// Picks the byte form when both values fit and saves two bytes. One value above 255, as in (10,
// 300), moves both to 16 bits because they share the tag.
bool PCLXLEmitter::xl_data_u16or8_xy(USHORT x, USHORT y, ByteBuffer& rOut) {
  if (x <= 255 && y <= 255) return xl_data_ubyte_xy(static_cast<BYTE>(x), static_cast<BYTE>(y), rOut);
  return xl_data_uint16_xy(x, y, rOut);
}
bool PCLXLEmitter::xl_data_u16or8_box(USHORT a, USHORT b, USHORT c, USHORT d, ByteBuffer& rOut) {
  if (a < 256 && b < 256 && c < 256 && d < 256)
    return xl_data_ubyte_box(static_cast<BYTE>(a), static_cast<BYTE>(b), static_cast<BYTE>(c), static_cast<BYTE>(d),
                             rOut);
  return xl_data_uint16_box(a, b, c, d, rOut);
}
// The cast to unsigned tests both ends of 0 to 255 with one comparison: -1 turns into 65535 and
// fails. Negative values therefore take the signed 16-bit form, since the byte form is unsigned.
bool PCLXLEmitter::xl_data_s16or8_xy(SHORT x, SHORT y, ByteBuffer& rOut) {
  if (static_cast<USHORT>(x) <= 255 && static_cast<USHORT>(y) <= 255)
    return xl_data_ubyte_xy(static_cast<BYTE>(x), static_cast<BYTE>(y), rOut);
  return xl_data_sint16_xy(x, y, rOut);
}
// The same test on four values. A single negative or large corner puts the whole box into the
// 16-bit form.
bool PCLXLEmitter::xl_data_s16or8_box(SHORT a, SHORT b, SHORT c, SHORT d, ByteBuffer& rOut) {
  if (static_cast<USHORT>(a) <= 255 && static_cast<USHORT>(b) <= 255 && static_cast<USHORT>(c) <= 255 &&
      static_cast<USHORT>(d) <= 255)
    return xl_data_ubyte_box(static_cast<BYTE>(a), static_cast<BYTE>(b), static_cast<BYTE>(c), static_cast<BYTE>(d),
                             rOut);
  return xl_data_sint16_box(a, b, c, d, rOut);
}

// Returns the largest of 4, 3, 2 and 1 that divides the width, so a row of that many bytes needs
// no fill. A width of 12 gives 4, 6 gives 3, 10 gives 2 and 7 gives 1; a width of 0 gives 4.
BYTE PCLXLEmitter::DeterminePadMultipleBytes(USHORT usWidth) {
  if (usWidth % 4 == 0) return 4;
  if (usWidth % 3 == 0) return 3;
  if (usWidth % 2 == 0) return 2;
  return 1;
}

// Length of the vector (a, b) by iteration, without a square root and without squaring the inputs,
// which could overflow for large ones. p grows towards the result while q shrinks towards zero.
// For 3 and 4, p starts at 4, is about 4.986 after the first pass and about 5.000 after the
// second.
FLOAT PCLXLEmitter::fHypot(FLOAT a, FLOAT b) {
  FLOAT p = std::max(std::fabs(a), std::fabs(b));
  FLOAT q = std::min(std::fabs(a), std::fabs(b));
  // Also covers two zeros, where the loop would divide zero by zero.
  if (q == 0.0f) return p;
  for (int i = 0; i < 3; ++i) {
    const FLOAT s = (q / p) * (q / p);
    const FLOAT r = s / (4.0f + s);
    p = p + 2.0f * r * p;
    q = q * r;
  }
  return p;
}

// ---- Helpers of the operator writers ------------------------------------------------

bool PCLXLEmitter::Op(BYTE bOperator, ByteBuffer& rOut) {
  rOut.push_back(bOperator);
  return true;
}
bool PCLXLEmitter::UByteAttr(BYTE bValue, USHORT usAttribute, ByteBuffer& rOut) {
  return xl_data_ubyte(bValue, rOut) && xl_attribute(usAttribute, rOut);
}
bool PCLXLEmitter::UInt16Attr(USHORT usValue, USHORT usAttribute, ByteBuffer& rOut) {
  return xl_data_uint16(usValue, rOut) && xl_attribute(usAttribute, rOut);
}
bool PCLXLEmitter::SInt16Attr(SHORT sValue, USHORT usAttribute, ByteBuffer& rOut) {
  return xl_data_sint16(sValue, rOut) && xl_attribute(usAttribute, rOut);
}
// The text is converted first because the header needs its length in bytes. The size is compared
// before the cast to 32 bits, and a text that is too long is refused with nothing written.
bool PCLXLEmitter::StringAttr(const CXString& krcsText, USHORT usAttribute, ByteBuffer& rOut) {
  ByteBuffer oBytes;
  oBytes.appendAscii(krcsText);
  if (oBytes.size() > kulMaxArrayCount) return false;
  return xl_data_ubyte_array(static_cast<ULONG>(oBytes.size()), oBytes.getLpbyte(), rOut) &&
         xl_attribute(usAttribute, rOut);
}
// Writes x and y of the first corner and then of the second. The casts cut to 16 bits without a
// test, so the corners must already be in range, either from the caller or through xl_check_range.
bool PCLXLEmitter::ShortBox(POINTL p1, POINTL p2, ByteBuffer& rOut) {
  return xl_data_s16or8_box(static_cast<SHORT>(p1.x), static_cast<SHORT>(p1.y), static_cast<SHORT>(p2.x),
                            static_cast<SHORT>(p2.y), rOut) &&
         xl_attribute(aBoundingBox, rOut);
}
// Has the same 16-bit precondition as ShortBox. The attribute decides which role the point plays
// for the operator.
bool PCLXLEmitter::ShortPoint(POINTL p, USHORT usAttribute, ByteBuffer& rOut) {
  return xl_data_s16or8_xy(static_cast<SHORT>(p.x), static_cast<SHORT>(p.y), rOut) && xl_attribute(usAttribute, rOut);
}
// A clip rectangle is given in page coordinates, so after a change of the transformation the same
// numbers describe another area and the cached one must not suppress the next call. State 0 is
// kept, because the whole page does not depend on coordinates.
void PCLXLEmitter::PageTransformChanged() {
  if (m_dwClipState != 0) m_dwClipState = 4;
}

// ---- Coordinates -----------------------------------------------------------------------

bool PCLXLEmitter::xl_check_range(int iCount, POINTL* pPoints, CONVERSION_CTM* pConvCtm) {
  X_ASSERT(pConvCtm);
  if (pConvCtm == nullptr) return false;
  *pConvCtm = CONVERSION_CTM{0, 0, 0, 1.0f, 1.0f};
  if (iCount <= 0 || pPoints == nullptr) return true;
  bool fInRange = true;
  LONG lLeft = pPoints[0].x, lRight = pPoints[0].x, lTop = pPoints[0].y, lBottom = pPoints[0].y;
  for (int i = 0; i < iCount; ++i) {
    fInRange = fInRange && FitsShort(pPoints[i].x) && FitsShort(pPoints[i].y);
    lLeft = std::min(lLeft, pPoints[i].x);
    lRight = std::max(lRight, pPoints[i].x);
    lTop = std::min(lTop, pPoints[i].y);
    lBottom = std::max(lBottom, pPoints[i].y);
  }
  if (fInRange) return true;
  // 64 bits, because the distance between two 32-bit coordinates can exceed 32 bits.
  const long long kllWidth = static_cast<long long>(lRight) - lLeft;
  const long long kllHeight = static_cast<long long>(lBottom) - lTop;
  const LONG klCentreX = static_cast<LONG>(lLeft + kllWidth / 2);
  const LONG klCentreY = static_cast<LONG>(lTop + kllHeight / 2);
  LONG lFactor = 1;
  // One factor serves both axes, so shapes keep their proportions. A width of 100000 gives 100000
  // / 65536 + 1 = 2. The division below drops the remainder, so a factor above 1 costs precision.
  if (kllWidth > 65535 || kllHeight > 65535)
    lFactor = static_cast<LONG>(std::max(kllWidth / 65536, kllHeight / 65536) + 1);
  for (int i = 0; i < iCount; ++i) {
    pPoints[i].x = static_cast<LONG>((static_cast<long long>(pPoints[i].x) - klCentreX) / lFactor);
    pPoints[i].y = static_cast<LONG>((static_cast<long long>(pPoints[i].y) - klCentreY) / lFactor);
  }
  *pConvCtm = CONVERSION_CTM{klCentreX, klCentreY, 0, static_cast<FLOAT>(lFactor), static_cast<FLOAT>(lFactor)};
  return true;
}

// Position of the point in the system that xl_set_convctm establishes: minus the origin, then
// divided by the scale. The rotation of the transformation is not applied here.
POINTL PCLXLEmitter::xl_convert_point(const CONVERSION_CTM* pConvCtm, POINTL p) {
  X_ASSERT(pConvCtm);
  if (pConvCtm == nullptr) return POINTL{0, 0};
  return xl_convert_point(pConvCtm, p, POINTL{pConvCtm->lOriginX, pConvCtm->lOriginY});
}

// With a free reference point the result is a distance, as relative paths need it. Distances are
// scaled but do not depend on the origin of the transformation.
POINTL PCLXLEmitter::xl_convert_point(const CONVERSION_CTM* pConvCtm, POINTL p, POINTL reference) {
  X_ASSERT(pConvCtm);
  if (pConvCtm == nullptr) return POINTL{0, 0};
  return POINTL{TruncDiv(p.x - reference.x, pConvCtm->fScaleX), TruncDiv(p.y - reference.y, pConvCtm->fScaleY)};
}

// One bit for each type that can hold the value: 1 unsigned byte, 2 signed byte, 4 unsigned
// 16-bit, 8 signed 16-bit. Combining masks with & leaves the types that suit all values: 200 gives
// 13 and -5 gives 10, leaving 8, so the two need signed 16-bit. Zero means that no type fits.
int PCLXLEmitter::xl_make_typemask(int iValue) {
  int iMask = 0;
  if (iValue >= 0 && iValue <= 255) iMask |= 1;
  if (iValue >= -128 && iValue <= 127) iMask |= 2;
  if (iValue >= 0 && iValue <= 65535) iMask |= 4;
  if (iValue >= -32768 && iValue <= 32767) iMask |= 8;
  return iMask;
}

// Chooses the smallest type left in the mask and returns the bytes per point, 2 or 4, or 0 if
// nothing fits. When both types of a size are possible the signed one wins. The type codes stored
// are 0 unsigned byte, 1 signed byte, 2 unsigned 16-bit and 3 signed 16-bit.
int PCLXLEmitter::xl_get_type(int iMask, BYTE* lpType) {
  X_ASSERT(lpType);
  if (lpType == nullptr) return 0;
  if (iMask & 2) {
    *lpType = 1;
    return 2;
  }
  if (iMask & 1) {
    *lpType = 0;
    return 2;
  }
  if (iMask & 8) {
    *lpType = 3;
    return 4;
  }
  if (iMask & 4) {
    *lpType = 2;
    return 4;
  }
  return 0;
}

// Packs as many leading points as one operator can carry, trying absolute and relative coordinates
// side by side and keeping the shorter form. From a last point of (1000, 1000), the points (1010,
// 1005) and (1020, 990) need 4 bytes each as absolute values, but 2 as the steps (10, 5) and (10,
// -15). lpConvNum tells how many points were taken; with 0 the caller has to choose another
// transformation. pLast and pfRelative change just when points were taken.
ByteBuffer PCLXLEmitter::xl_convert_points_range(LONG lCount, const POINTL* pPoints, CONVERSION_CTM* pConvCtm,
                                                 BYTE* pPointType, LONG* lpConvNum, POINTL* pLast, bool* pfRelative,
                                                 bool fBezier) {
  ByteBuffer oOut;
  X_ASSERT(lpConvNum);
  if (lpConvNum == nullptr) return oOut;
  *lpConvNum = 0;
  if (pPointType != nullptr) *pPointType = 255;
  if (pPoints == nullptr || pConvCtm == nullptr || lCount <= 0) return oOut;
  // Relative output needs both a starting point and a way to tell the caller about it. Without
  // either one the absolute form alone is tried.
  const bool kfRelativeAllowed = pfRelative != nullptr && pLast != nullptr;
  // The operator counts its points in 16 bits. 65535 is also a multiple of 3, so a full batch ends
  // on a complete curve.
  const LONG klLimit = std::min<LONG>(lCount, 65535);
  int iAbsMask = 15;
  int iRelMask = kfRelativeAllowed ? 15 : 0;
  POINTL reference = kfRelativeAllowed ? *pLast : POINTL{0, 0};
  LONG lTaken = 0;
  std::vector<POINTL> vAbs, vRel;
  for (LONG i = 0; i < klLimit; ++i) {
    const POINTL a = xl_convert_point(pConvCtm, pPoints[i]);
    // The mask is carried from point to point, since one type has to hold all points of the batch.
    // Once it is 0 it stays 0, and the other form has to carry on alone.
    const int kiAbs = iAbsMask & xl_make_typemask(a.x) & xl_make_typemask(a.y);
    int iRel = 0;
    POINTL r{0, 0};
    if (kfRelativeAllowed) {
      r = xl_convert_point(pConvCtm, pPoints[i], reference);
      iRel = iRelMask & xl_make_typemask(r.x) & xl_make_typemask(r.y);
    }
    // Stops in front of the first point that neither form can take, before the masks are updated,
    // so the points collected so far keep a usable type.
    if (kiAbs == 0 && (!kfRelativeAllowed || iRel == 0)) break;
    iAbsMask = kiAbs;
    iRelMask = iRel;
    vAbs.push_back(a);
    vRel.push_back(r);
    ++lTaken;
    // Line steps are measured from the previous point. The three points of a curve are all
    // measured from the end of the curve before, so the reference moves on after every third
    // point.
    if (!fBezier || lTaken % 3 == 0) reference = pPoints[i];
  }
  // A curve cut off in the middle is dropped: 8 points taken become 6. The caller passes the
  // remaining ones again in its next call.
  if (fBezier) lTaken -= lTaken % 3;
  if (lTaken == 0) return oOut;
  BYTE bAbsType = 255, bRelType = 255;
  const int kiAbsBytes = xl_get_type(iAbsMask, &bAbsType);
  const int kiRelBytes = kfRelativeAllowed ? xl_get_type(iRelMask, &bRelType) : 0;
  if (kiAbsBytes == 0 && kiRelBytes == 0) {
    *lpConvNum = -1;
    return oOut;
  }
  // Relative wins on equal size; absolute is used when it is smaller or when the steps do not fit.
  const bool kfRelative = kiRelBytes != 0 && !(kiAbsBytes != 0 && kiAbsBytes < kiRelBytes);
  const std::vector<POINTL>& krvChosen = kfRelative ? vRel : vAbs;
  const BYTE kbType = kfRelative ? bRelType : bAbsType;
  for (LONG i = 0; i < lTaken; ++i) {
    if (kbType <= 1) {
      oOut.push_back(static_cast<BYTE>(krvChosen[static_cast<size_t>(i)].x));
      oOut.push_back(static_cast<BYTE>(krvChosen[static_cast<size_t>(i)].y));
    } else {
      // The low two bytes are correct for both 16-bit types, as the mask has already shown that
      // the value fits.
      PutLe(oOut, static_cast<ULONG>(krvChosen[static_cast<size_t>(i)].x), 2);
      PutLe(oOut, static_cast<ULONG>(krvChosen[static_cast<size_t>(i)].y), 2);
    }
  }
  if (pfRelative != nullptr) *pfRelative = kfRelative;
  if (pPointType != nullptr) *pPointType = kbType;
  // Stored in the caller's own coordinates, before conversion, so the next batch can use it with a
  // different transformation.
  if (pLast != nullptr) *pLast = pPoints[lTaken - 1];
  *lpConvNum = lTaken;
  return oOut;
}

// Writes the transformation that brings converted points back to their real place. The origin
// comes before the scale so that the move is counted in unscaled units. Neutral parts are left
// out, so points that were in range add no bytes.
bool PCLXLEmitter::xl_set_convctm(const CONVERSION_CTM* pConvCtm, ByteBuffer& rOut) {
  X_ASSERT(pConvCtm);
  if (pConvCtm == nullptr) return false;
  if ((pConvCtm->lOriginX != 0 || pConvCtm->lOriginY != 0) &&
      !xl_setpageorigin(pConvCtm->lOriginX, pConvCtm->lOriginY, rOut))
    return false;
  if (pConvCtm->sRotation != 0 && !xl_setpagerotation(pConvCtm->sRotation, rOut)) return false;
  if ((pConvCtm->fScaleX != 1.0f || pConvCtm->fScaleY != 1.0f) &&
      !xl_setpagescale(pConvCtm->fScaleX, pConvCtm->fScaleY, rOut))
    return false;
  return true;
}

// Undoes xl_set_convctm with inverse steps in reverse order. The scale has to go first, otherwise
// the move back would be multiplied by it. Both calls must get the same transformation and enclose
// the shape, or all later output is displaced.
bool PCLXLEmitter::xl_restore_convctm(const CONVERSION_CTM* pConvCtm, ByteBuffer& rOut) {
  X_ASSERT(pConvCtm);
  if (pConvCtm == nullptr) return false;
  if ((pConvCtm->fScaleX != 1.0f || pConvCtm->fScaleY != 1.0f) &&
      !xl_setpagescale(1.0f / pConvCtm->fScaleX, 1.0f / pConvCtm->fScaleY, rOut))
    return false;
  if (pConvCtm->sRotation != 0 && !xl_setpagerotation(static_cast<SHORT>(-pConvCtm->sRotation), rOut)) return false;
  if ((pConvCtm->lOriginX != 0 || pConvCtm->lOriginY != 0) &&
      !xl_setpageorigin(-pConvCtm->lOriginX, -pConvCtm->lOriginY, rOut))
    return false;
  return true;
}

// ---- Page transformation -----------------------------------------------------------------

bool PCLXLEmitter::xl_setpageorigin(SHORT x, SHORT y, ByteBuffer& rOut) {
  PageTransformChanged();
  return xl_data_sint16_xy(x, y, rOut) && xl_attribute(aPageOrigin, rOut) && Op(oSetPageOrigin, rOut);
}

// Splits a move beyond 16 bits into several that add up to it. (70000, -40000) becomes (32767,
// -32768), (32767, -7232) and (4466, 0). The remainders are 64-bit, and the loop runs at least
// once, so a move of (0, 0) is still written.
bool PCLXLEmitter::xl_setpageorigin(LONG x, LONG y, ByteBuffer& rOut) {
  long long llRestX = x, llRestY = y;
  do {
    const SHORT ksStepX = ClampShort(static_cast<LONG>(std::max<long long>(std::min<long long>(llRestX, klShortMax), klShortMin)));
    const SHORT ksStepY = ClampShort(static_cast<LONG>(std::max<long long>(std::min<long long>(llRestY, klShortMax), klShortMin)));
    if (!xl_setpageorigin(ksStepX, ksStepY, rOut)) return false;
    llRestX -= ksStepX;
    llRestY -= ksStepY;
  } while (llRestX != 0 || llRestY != 0);
  return true;
}

// Brings the angle into -360 to 360 and keeps whole turns as 360 instead of 0: 450 becomes 90 and
// 720 becomes 360. The shift by one before and after the remainder does this. Negative angles are
// treated alike with the sign restored.
bool PCLXLEmitter::xl_setpagerotation(SHORT sDegrees, ByteBuffer& rOut) {
  int iAngle = sDegrees;
  if (iAngle > 360) iAngle = (iAngle - 1) % 360 + 1;
  if (iAngle < -360) iAngle = -((-iAngle - 1) % 360 + 1);
  PageTransformChanged();
  return SInt16Attr(static_cast<SHORT>(iAngle), aPageAngle, rOut) && Op(oSetPageRotation, rOut);
}

// Multiplies the current scale, which is why xl_restore_convctm can undo it with the reciprocal.
bool PCLXLEmitter::xl_setpagescale(FLOAT fScaleX, FLOAT fScaleY, ByteBuffer& rOut) {
  PageTransformChanged();
  return xl_data_real32_xy(fScaleX, fScaleY, rOut) && xl_attribute(aPageScale, rOut) && Op(oSetPageScale, rOut);
}

bool PCLXLEmitter::xl_setpagedefaultctm(ByteBuffer& rOut) {
  PageTransformChanged();
  return Op(oSetPageDefaultCTM, rOut);
}

// Takes the matrix apart into an origin, a scale for each axis and a rotation, since these are
// what the page operators accept. A null matrix is refused before anything is written. Fractions
// of the translation are dropped towards zero.
bool PCLXLEmitter::xl_setcoordinate(E_PAPER_DIRECTION eDirection, const XFORM* pXform, ByteBuffer& rOut) {
  if (pXform == nullptr) return false;
  SHORT sDirection = 0;
  if (eDirection == ePaperDirection180) sDirection = 180;
  else if (eDirection == ePaperDirection90) sDirection = 90;
  else if (eDirection == ePaperDirection270) sDirection = 270;
  FLOAT fScaleX = 1.0f, fScaleY = 1.0f;
  SHORT sRotation = 0;
  // Without cross terms the axes keep their direction, and the scales are the sizes of the
  // diagonal terms. Both negative means a half turn.
  if (pXform->eM12 == 0.0f && pXform->eM21 == 0.0f) {
    fScaleX = std::fabs(pXform->eM11);
    fScaleY = std::fabs(pXform->eM22);
    sRotation = (pXform->eM11 < 0.0f && pXform->eM22 < 0.0f) ? 180 : 0;
  } else if (pXform->eM11 == 0.0f && pXform->eM22 == 0.0f) {
    fScaleX = std::fabs(pXform->eM12);
    fScaleY = std::fabs(pXform->eM21);
    // The sign pair tells the two quarter turns apart: eM12 = 2 with eM21 = -3 gives scales 2 and
    // 3 and a rotation of 270.
    sRotation = (pXform->eM12 > 0.0f && pXform->eM21 < 0.0f) ? 270 : 90;
  } else {
    // For a general matrix the scales are the lengths of its rows, so eM11 = 3 with eM12 = 4 gives
    // 5.
    fScaleX = fHypot(pXform->eM11, pXform->eM12);
    fScaleY = fHypot(pXform->eM21, pXform->eM22);
  }
  // The paper direction is sent before the default transformation, and the matrix parts come after
  // it. The last rotation is separate from the first and comes from the matrix alone.
  return xl_setpagerotation(sDirection, rOut) && xl_setpagedefaultctm(rOut) &&
         xl_setpageorigin(static_cast<LONG>(pXform->eDx), static_cast<LONG>(pXform->eDy), rOut) &&
         xl_setpagescale(fScaleX, fScaleY, rOut) && xl_setpagerotation(sRotation, rOut);
}

// ---- Paths and shapes ----------------------------------------------------------------------

bool PCLXLEmitter::xl_newpath(ByteBuffer& rOut) { return Op(oNewPath, rOut); }
bool PCLXLEmitter::xl_closesubpath(ByteBuffer& rOut) { return Op(oCloseSubPath, rOut); }
bool PCLXLEmitter::xl_paintpath(ByteBuffer& rOut) { return Op(oPaintPath, rOut); }

// A point out of range becomes its own origin: (100000, 5) is sent as (0, 0) between a move to
// that place and the move back. The range check has to run first, as it fills the transformation
// and shifts the point.
bool PCLXLEmitter::xl_setcursor(POINTL p, ByteBuffer& rOut) {
  CONVERSION_CTM oCtm;
  POINTL point = p;
  return xl_check_range(1, &point, &oCtm) && xl_set_convctm(&oCtm, rOut) && ShortPoint(point, aPoint, rOut) &&
         Op(oSetCursor, rOut) && xl_restore_convctm(&oCtm, rOut);
}

// The step is sent as it is, without the range handling of xl_setcursor, so it must fit 16 bits.
bool PCLXLEmitter::xl_setcursorrel(POINTL p, ByteBuffer& rOut) {
  return ShortPoint(p, aPoint, rOut) && Op(oSetCursorRel, rOut);
}

// A single line to an absolute end point, given as an attribute and not as embedded data.
bool PCLXLEmitter::xl_linepath(POINTS p, ByteBuffer& rOut) {
  return xl_data_s16or8_xy(p.x, p.y, rOut) && xl_attribute(aEndPoint, rOut) && Op(oLinePath, rOut);
}

// Common end of the packed paths. The points must already be in the layout of bPointType: types 0
// and 1 use 2 bytes per point and the others 4, so 10 points of type 3 need 40 bytes at pData.
// Point count and type are attributes in front of the operator, while the points themselves follow
// it.
bool PCLXLEmitter::PackedPath(bool fBezier, USHORT usCount, const BYTE* pData, BYTE bPointType, bool fRelative,
                              ByteBuffer& rOut) {
  if (pData == nullptr && usCount > 0) return false;
  const ULONG kulBytes = static_cast<ULONG>(usCount) * (bPointType <= 1 ? 2u : 4u);
  const BYTE kbOperator = fBezier ? (fRelative ? oBezierRelPath : oBezierPath) : (fRelative ? oLineRelPath : oLinePath);
  return UInt16Attr(usCount, aNumberOfPoints, rOut) && UByteAttr(bPointType, aPointType, rOut) &&
         Op(kbOperator, rOut) && xl_embeddeddata(kulBytes, pData, rOut);
}

bool PCLXLEmitter::xl_linepath(USHORT usCount, const BYTE* pData, BYTE bPointType, bool fRelative, ByteBuffer& rOut) {
  return PackedPath(false, usCount, pData, bPointType, fRelative, rOut);
}

bool PCLXLEmitter::xl_bezierpath(USHORT usCount, const BYTE* pData, BYTE bPointType, bool fRelative,
                                 ByteBuffer& rOut) {
  return PackedPath(true, usCount, pData, bPointType, fRelative, rOut);
}

// Packs a list of 16-bit points in the smallest type that suits all of them, found in a first pass
// because the bytes written in the second depend on it. (5, -3) with (200, 0) ends as type 3: 200
// is too large for a signed byte and -3 is not unsigned. The result is appended without a header.
bool PCLXLEmitter::xl_point_to_bpoint(USHORT usCount, const POINTS* pPoints, BYTE* pPointType, ByteBuffer& rOut) {
  if (pPoints == nullptr || pPointType == nullptr) return false;
  bool fSigned = true, fUnsigned = true;
  for (USHORT i = 0; i < usCount; ++i) {
    for (const SHORT v : {pPoints[i].x, pPoints[i].y}) {
      fSigned = fSigned && v >= -127 && v <= 127;
      fUnsigned = fUnsigned && v >= 0 && v <= 255;
    }
  }
  *pPointType = fSigned ? 1 : (fUnsigned ? 0 : 3);
  for (USHORT i = 0; i < usCount; ++i) {
    if (*pPointType <= 1) {
      rOut.push_back(static_cast<BYTE>(pPoints[i].x));
      rOut.push_back(static_cast<BYTE>(pPoints[i].y));
    } else {
      PutLe(rOut, static_cast<USHORT>(pPoints[i].x), 2);
      PutLe(rOut, static_cast<USHORT>(pPoints[i].y), 2);
    }
  }
  return true;
}

// The points are steps from one to the next, as they are sent with the relative operator.
bool PCLXLEmitter::xl_linepath(USHORT usCount, const POINTS* pPoints, ByteBuffer& rOut) {
  BYTE bType = 0;
  ByteBuffer oPoints;
  return xl_point_to_bpoint(usCount, pPoints, &bType, oPoints) &&
         PackedPath(false, usCount, oPoints.getLpbyte(), bType, true, rOut);
}

// Here too the points are relative, and their number should be a multiple of 3 to form whole
// curves.
bool PCLXLEmitter::xl_bezierpath(USHORT usCount, const POINTS* pPoints, ByteBuffer& rOut) {
  BYTE bType = 0;
  ByteBuffer oPoints;
  return xl_point_to_bpoint(usCount, pPoints, &bType, oPoints) &&
         PackedPath(true, usCount, oPoints.getLpbyte(), bType, true, rOut);
}

// Sends a list of any length and position in batches, each with its own temporary transformation.
// pLast must hold the current point on entry and holds the last one sent afterwards. A curve list
// has to be a multiple of 3 long; with 4 points the first curve is written and the leftover point
// then makes the call fail. After a failure the batches already written remain in the buffer.
bool PCLXLEmitter::ManyPointPath(bool fBezier, LONG lCount, const POINTL* pPoints, POINTL* pLast, ByteBuffer& rOut) {
  if (pPoints == nullptr || pLast == nullptr || lCount <= 0) return false;
  CONVERSION_CTM oCtm{0, 0, 0, 1.0f, 1.0f};
  LONG lDone = 0;
  bool fRetried = false;
  while (lDone < lCount) {
    BYTE bType = 255;
    LONG lConverted = 0;
    bool fRelative = false;
    // Works on a copy, so pLast moves on after the batch has been written and not before.
    POINTL last = *pLast;
    ByteBuffer oPoints = xl_convert_points_range(lCount - lDone, pPoints + lDone, &oCtm, &bType, &lConverted, &last,
                                                 &fRelative, fBezier);
    if (lConverted < 0) return false;
    // Nothing fits the present transformation, so a new one is chosen for the next point or curve
    // and the conversion is tried again. The flag allows one such attempt per batch, which keeps
    // the loop from running forever.
    if (lConverted == 0) {
      if (fRetried) return false;
      fRetried = true;
      if (!fBezier) {
        // With the origin on the next point that point converts to (0, 0), so at least one is
        // taken on the retry.
        oCtm = CONVERSION_CTM{pPoints[lDone].x, pPoints[lDone].y, 0, 1.0f, 1.0f};
      } else {
        // A curve needs its three points to fit together, so the transformation is computed from
        // all of them. The copy is needed because xl_check_range overwrites its points, and the
        // original ones are converted again.
        const LONG klNext = std::min<LONG>(3, lCount - lDone);
        POINTL aNext[3];
        std::copy(pPoints + lDone, pPoints + lDone + klNext, aNext);
        if (!xl_check_range(static_cast<int>(klNext), aNext, &oCtm)) return false;
      }
      continue;
    }
    fRetried = false;
    // Set, draw and restore belong together, so the next batch starts from the original page
    // transformation. oCtm itself is kept and tried first on the points that follow.
    if (!xl_set_convctm(&oCtm, rOut) ||
        !PackedPath(fBezier, static_cast<USHORT>(lConverted), oPoints.getLpbyte(), bType, fRelative, rOut) ||
        !xl_restore_convctm(&oCtm, rOut))
      return false;
    *pLast = last;
    lDone += lConverted;
  }
  return true;
}

bool PCLXLEmitter::xl_linepath(LONG lCount, const POINTL* pPoints, POINTL* pLast, ByteBuffer& rOut) {
  return ManyPointPath(false, lCount, pPoints, pLast, rOut);
}

bool PCLXLEmitter::xl_bezierpath(LONG lCount, const POINTL* pPoints, POINTL* pLast, ByteBuffer& rOut) {
  return ManyPointPath(true, lCount, pPoints, pLast, rOut);
}

// One curve with absolute points passed as attributes. The points must fit 16 bits.
bool PCLXLEmitter::xl_bezierpath(POINTL p1, POINTL p2, POINTL p3, ByteBuffer& rOut) {
  return ShortPoint(p1, aControlPoint1, rOut) && ShortPoint(p2, aControlPoint2, rOut) &&
         ShortPoint(p3, aEndPoint, rOut) && Op(oBezierPath, rOut);
}

// Box and points are taken as given and must fit 16 bits. Direction 1 is treated as the default,
// and its attribute is left out.
bool PCLXLEmitter::xl_arcpath(POINTL p1, POINTL p2, POINTL start, POINTL end, BYTE bDirection, ByteBuffer& rOut) {
  if (!ShortBox(p1, p2, rOut) || !ShortPoint(start, aStartPoint, rOut) || !ShortPoint(end, aEndPoint, rOut))
    return false;
  if (bDirection != 1 && !UByteAttr(bDirection, aArcDirection, rOut)) return false;
  return Op(oArcPath, rOut);
}

bool PCLXLEmitter::xl_chord(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& rOut) {
  return ShortBox(p1, p2, rOut) && ShortPoint(start, aStartPoint, rOut) && ShortPoint(end, aEndPoint, rOut) &&
         Op(oChord, rOut);
}

// Same operands as xl_chord, but the path operator adds the shape to the current path, where the
// other one paints it at once. The other shapes with "path" in their name differ from their
// counterparts in the same way.
bool PCLXLEmitter::xl_chordpath(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& rOut) {
  return ShortBox(p1, p2, rOut) && ShortPoint(start, aStartPoint, rOut) && ShortPoint(end, aEndPoint, rOut) &&
         Op(oChordPath, rOut);
}

// The four points go through one range check, so the box and the two points that bound the slice
// get the same shift and scale and still match each other.
bool PCLXLEmitter::xl_pie(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& rOut) {
  POINTL aPoints[4] = {p1, p2, start, end};
  CONVERSION_CTM oCtm;
  return xl_check_range(4, aPoints, &oCtm) && xl_set_convctm(&oCtm, rOut) && ShortBox(aPoints[0], aPoints[1], rOut) &&
         ShortPoint(aPoints[2], aStartPoint, rOut) && ShortPoint(aPoints[3], aEndPoint, rOut) && Op(oPie, rOut) &&
         xl_restore_convctm(&oCtm, rOut);
}

// Corners are written without a range check and must fit 16 bits.
bool PCLXLEmitter::xl_ellipse(POINTL p1, POINTL p2, ByteBuffer& rOut) {
  return ShortBox(p1, p2, rOut) && Op(oEllipse, rOut);
}

bool PCLXLEmitter::xl_ellipsepath(POINTL p1, POINTL p2, ByteBuffer& rOut) {
  return ShortBox(p1, p2, rOut) && Op(oEllipsePath, rOut);
}

// The corners are converted together, so a rectangle far off or larger than 16 bits is drawn under
// a temporary transformation.
bool PCLXLEmitter::xl_rectangle(POINTL p1, POINTL p2, ByteBuffer& rOut) {
  POINTL aPoints[2] = {p1, p2};
  CONVERSION_CTM oCtm;
  return xl_check_range(2, aPoints, &oCtm) && xl_set_convctm(&oCtm, rOut) && ShortBox(aPoints[0], aPoints[1], rOut) &&
         Op(oRectangle, rOut) && xl_restore_convctm(&oCtm, rOut);
}

bool PCLXLEmitter::xl_rectanglepath(POINTL p1, POINTL p2, ByteBuffer& rOut) {
  POINTL aPoints[2] = {p1, p2};
  CONVERSION_CTM oCtm;
  return xl_check_range(2, aPoints, &oCtm) && xl_set_convctm(&oCtm, rOut) && ShortBox(aPoints[0], aPoints[1], rOut) &&
         Op(oRectanglePath, rOut) && xl_restore_convctm(&oCtm, rOut);
}

// The ellipse is a size and not a position, so it is divided by the scale but not moved: with a
// factor of 2, a corner ellipse 300 wide is sent as 150. It is sent unsigned and is not part of
// the range check.
bool PCLXLEmitter::xl_roundrectangle(POINTL p1, POINTL p2, POINTL ellipse, ByteBuffer& rOut) {
  POINTL aPoints[2] = {p1, p2};
  CONVERSION_CTM oCtm;
  return xl_check_range(2, aPoints, &oCtm) && xl_set_convctm(&oCtm, rOut) && ShortBox(aPoints[0], aPoints[1], rOut) &&
         xl_data_u16or8_xy(static_cast<USHORT>(TruncDiv(ellipse.x, oCtm.fScaleX)),
                           static_cast<USHORT>(TruncDiv(ellipse.y, oCtm.fScaleY)), rOut) &&
         xl_attribute(aEllipseDimension, rOut) && Op(oRoundRectangle, rOut) && xl_restore_convctm(&oCtm, rOut);
}

bool PCLXLEmitter::xl_roundrectanglepath(POINTL p1, POINTL p2, POINTL ellipse, ByteBuffer& rOut) {
  POINTL aPoints[2] = {p1, p2};
  CONVERSION_CTM oCtm;
  return xl_check_range(2, aPoints, &oCtm) && xl_set_convctm(&oCtm, rOut) && ShortBox(aPoints[0], aPoints[1], rOut) &&
         xl_data_u16or8_xy(static_cast<USHORT>(TruncDiv(ellipse.x, oCtm.fScaleX)),
                           static_cast<USHORT>(TruncDiv(ellipse.y, oCtm.fScaleY)), rOut) &&
         xl_attribute(aEllipseDimension, rOut) && Op(oRoundRectanglePath, rOut) && xl_restore_convctm(&oCtm, rOut);
}

// ---- Colour, brush and pen ----------------------------------------------------------------

bool PCLXLEmitter::xl_setcolorspace_simple(BYTE bSpace, ByteBuffer& rOut) {
  if (bSpace == m_bColorSpace && m_oPalette.empty()) return true;
  if (bSpace != m_bColorSpace) m_dwBrushKind = m_dwPenKind = 4;
  m_bColorSpace = bSpace;
  m_oPalette.clear();
  return UByteAttr(bSpace, aColorSpace, rOut) && Op(oSetColorSpace, rOut);
}

// Written on every call, since the palette is not compared with the stored one. RGB palettes are
// filled up to 2, 16 or 256 entries of three bytes, and other spaces to the same numbers of single
// bytes. An RGB palette of 30 bytes grows to 48 with zeros. One that exceeds the largest size is
// refused before any state changes.
bool PCLXLEmitter::xl_setcolorspace_palette(BYTE bSpace, BYTE bDepth, const ByteBuffer& krPalette, ByteBuffer& rOut) {
  static constexpr size_t kacRgb[3] = {6, 48, 768};
  static constexpr size_t kacGrey[3] = {2, 16, 256};
  const size_t* kpSizes = bSpace == kColorSpaceRgb ? kacRgb : kacGrey;
  size_t cbPadded = 0;
  for (int i = 0; i < 3 && cbPadded == 0; ++i)
    if (krPalette.size() <= kpSizes[i]) cbPadded = kpSizes[i];
  if (cbPadded == 0) return false;
  ByteBuffer oPadded(krPalette);
  oPadded.resize(cbPadded, 0);
  m_dwBrushKind = m_dwPenKind = 4;
  m_bColorSpace = bSpace;
  m_bPaletteDepth = bDepth;
  // Kept without the fill bytes. A non-empty palette here is what makes xl_setcolorspace_simple
  // write again.
  m_oPalette = krPalette;
  return UByteAttr(bSpace, aColorSpace, rOut) && UByteAttr(bDepth, aPaletteDepth, rOut) &&
         xl_data_ubyte_array(static_cast<ULONG>(cbPadded), oPadded.getLpbyte(), rOut) &&
         xl_attribute(aPaletteData, rOut) && Op(oSetColorSpace, rOut);
}

// Shared by brush and pen: the caller passes its own record by reference together with the
// matching attribute and operator.
bool PCLXLEmitter::SetSourceNull(DWORD& rdwKind, BYTE bNullAttribute, BYTE bOperator, ByteBuffer& rOut) {
  if (rdwKind == 0) return true;
  rdwKind = 0;
  return UByteAttr(0, bNullAttribute, rOut) && Op(bOperator, rOut);
}

// The level is stored in the colour member that RGB uses as well. Comparing the kind too keeps
// gray 0 from being mistaken for RGB 0.
bool PCLXLEmitter::SetSourceGray(DWORD& rdwKind, COLORREF& rcrColour, BYTE bLevel, BYTE bOperator, ByteBuffer& rOut) {
  if (rdwKind == 1 && rcrColour == bLevel) return true;
  rdwKind = 1;
  rcrColour = bLevel;
  return UByteAttr(bLevel, aGrayLevel, rOut) && Op(bOperator, rOut);
}

// Sends the components as an array of three bytes in the order red, green, blue, whatever their
// order inside COLORREF.
bool PCLXLEmitter::SetSourceRgb(DWORD& rdwKind, COLORREF& rcrColour, COLORREF crColour, BYTE bOperator,
                                ByteBuffer& rOut) {
  if (rdwKind == 2 && rcrColour == crColour) return true;
  rdwKind = 2;
  rcrColour = crColour;
  const BYTE kab[3] = {GetRValue(crColour), GetGValue(crColour), GetBValue(crColour)};
  return xl_data_ubyte_array(3, kab, rOut) && xl_attribute(aRGBColor, rOut) && Op(bOperator, rOut);
}

// Selects a pattern by its id. An origin of (0, 0) is left out, and so is the target size if
// either side is zero. Nothing is remembered here; the callers look after the record.
bool PCLXLEmitter::SetSourcePattern(SHORT sId, SHORT sOriginX, SHORT sOriginY, USHORT usWidth, USHORT usHeight,
                                    BYTE bOperator, ByteBuffer& rOut) {
  if (!SInt16Attr(sId, aPatternSelectID, rOut)) return false;
  if ((sOriginX != 0 || sOriginY != 0) &&
      !(xl_data_sint16_xy(sOriginX, sOriginY, rOut) && xl_attribute(aPatternOrigin, rOut)))
    return false;
  if (usWidth != 0 && usHeight != 0 &&
      !(xl_data_uint16_xy(usWidth, usHeight, rOut) && xl_attribute(aNewDestinationSize, rOut)))
    return false;
  return Op(bOperator, rOut);
}

bool PCLXLEmitter::xl_setbrushsource_null(ByteBuffer& rOut) {
  return SetSourceNull(m_dwBrushKind, aNullBrush, oSetBrushSource, rOut);
}
bool PCLXLEmitter::xl_setbrushsource_gray(BYTE bLevel, ByteBuffer& rOut) {
  return SetSourceGray(m_dwBrushKind, m_crBrushColour, bLevel, oSetBrushSource, rOut);
}
bool PCLXLEmitter::xl_setbrushsource_rgb(COLORREF crColour, ByteBuffer& rOut) {
  return SetSourceRgb(m_dwBrushKind, m_crBrushColour, crColour, oSetBrushSource, rOut);
}
bool PCLXLEmitter::xl_setbrushsource_pattern(SHORT sId, SHORT sOriginX, SHORT sOriginY, USHORT usWidth,
                                             USHORT usHeight, ByteBuffer& rOut) {
  // Not cached: whatever pattern the brush had, it is another one now.
  m_dwBrushKind = 4;
  return SetSourcePattern(sId, sOriginX, sOriginY, usWidth, usHeight, oSetBrushSource, rOut);
}
bool PCLXLEmitter::xl_setpensource_null(ByteBuffer& rOut) {
  return SetSourceNull(m_dwPenKind, aNullPen, oSetPenSource, rOut);
}
bool PCLXLEmitter::xl_setpensource_gray(BYTE bLevel, ByteBuffer& rOut) {
  return SetSourceGray(m_dwPenKind, m_crPenColour, bLevel, oSetPenSource, rOut);
}
bool PCLXLEmitter::xl_setpensource_rgb(COLORREF crColour, ByteBuffer& rOut) {
  return SetSourceRgb(m_dwPenKind, m_crPenColour, crColour, oSetPenSource, rOut);
}
// As for the brush, the record becomes unknown, so the next pen source is written in any case.
bool PCLXLEmitter::xl_setpensource_pattern(SHORT sId, SHORT sOriginX, SHORT sOriginY, USHORT usWidth,
                                           USHORT usHeight, ByteBuffer& rOut) {
  m_dwPenKind = 4;
  return SetSourcePattern(sId, sOriginX, sOriginY, usWidth, usHeight, oSetPenSource, rOut);
}

// Defines a raster pattern and selects it for the pen or the brush, in the order colour space,
// definition, selection. The references bind one set of members, so both sources share the code
// and keep separate records. A repeated call with the same space, palette and pattern bytes writes
// nothing while that pattern is still selected.
bool PCLXLEmitter::SetPattern(bool fPen, BYTE bSpace, BYTE bDepth, const ByteBuffer& krPalette, BYTE bColorMapping,
                              BYTE bColorDepth, USHORT usSourceWidth, USHORT usSourceHeight, USHORT usDestWidth,
                              USHORT usDestHeight, SHORT sPatternId, BYTE bPersistence, BYTE bCompression,
                              BYTE bPadBytes, const ByteBuffer& krPatternData, SHORT sOriginX, SHORT sOriginY,
                              ByteBuffer& rOut) {
  DWORD& rdwKind = fPen ? m_dwPenKind : m_dwBrushKind;
  BYTE& rbSpace = fPen ? m_bPenPatternSpace : m_bBrushPatternSpace;
  BYTE& rbDepth = fPen ? m_bPenPatternDepth : m_bBrushPatternDepth;
  ByteBuffer& rPalette = fPen ? m_oPenPatternPalette : m_oBrushPatternPalette;
  ByteBuffer& rData = fPen ? m_oPenPatternData : m_oBrushPatternData;
  // The depth counts just when there is a palette, because without one it is not sent.
  const bool kfSamePalette =
      krPalette.size() == rPalette.size() && (krPalette.empty() || (bDepth == rbDepth && krPalette == rPalette));
  if (rdwKind == 3 && bSpace == rbSpace && kfSamePalette && krPatternData == rData) return true;
  const bool kfSpace = krPalette.empty() ? xl_setcolorspace_simple(bSpace, rOut)
                                         : xl_setcolorspace_palette(bSpace, bDepth, krPalette, rOut);
  if (!kfSpace ||
      !xl_beginrastpattern(bColorMapping, bColorDepth, usSourceWidth, usSourceHeight, usDestWidth, usDestHeight,
                           sPatternId, bPersistence, rOut) ||
      !xl_readrastpattern(0, usSourceHeight, bCompression, bPadBytes, krPatternData, rOut) ||
      !xl_endrastpattern(rOut))
    return false;
  const bool kfSource = fPen ? xl_setpensource_pattern(sPatternId, sOriginX, sOriginY, 0, 0, rOut)
                             : xl_setbrushsource_pattern(sPatternId, sOriginX, sOriginY, 0, 0, rOut);
  if (!kfSource) return false;
  // Recorded after all parts were written, so an incomplete pattern is not remembered. The kind
  // has to be set this late in any case, because selecting the source above puts it back to 4.
  rbSpace = bSpace;
  rbDepth = bDepth;
  rPalette = krPalette;
  rData = krPatternData;
  rdwKind = 3;
  return true;
}

bool PCLXLEmitter::xl_setpatternbrush(BYTE bSpace, BYTE bDepth, const ByteBuffer& krPalette, BYTE bColorMapping,
                                      BYTE bColorDepth, USHORT usSourceWidth, USHORT usSourceHeight,
                                      USHORT usDestWidth, USHORT usDestHeight, SHORT sPatternId, BYTE bPersistence,
                                      BYTE bCompression, BYTE bPadBytes, const ByteBuffer& krPatternData,
                                      SHORT sOriginX, SHORT sOriginY, ByteBuffer& rOut) {
  return SetPattern(false, bSpace, bDepth, krPalette, bColorMapping, bColorDepth, usSourceWidth, usSourceHeight,
                    usDestWidth, usDestHeight, sPatternId, bPersistence, bCompression, bPadBytes, krPatternData,
                    sOriginX, sOriginY, rOut);
}

bool PCLXLEmitter::xl_setpatternpen(BYTE bSpace, BYTE bDepth, const ByteBuffer& krPalette, BYTE bColorMapping,
                                    BYTE bColorDepth, USHORT usSourceWidth, USHORT usSourceHeight, USHORT usDestWidth,
                                    USHORT usDestHeight, SHORT sPatternId, BYTE bPersistence, BYTE bCompression,
                                    BYTE bPadBytes, const ByteBuffer& krPatternData, SHORT sOriginX, SHORT sOriginY,
                                    ByteBuffer& rOut) {
  return SetPattern(true, bSpace, bDepth, krPalette, bColorMapping, bColorDepth, usSourceWidth, usSourceHeight,
                    usDestWidth, usDestHeight, sPatternId, bPersistence, bCompression, bPadBytes, krPatternData,
                    sOriginX, sOriginY, rOut);
}

// ---- Line, clip, transparency and raster operation -------------------------------------------

bool PCLXLEmitter::xl_setfillmode(BYTE bMode, ByteBuffer& rOut) {
  if (m_bFillMode == bMode) return true;
  m_bFillMode = bMode;
  return UByteAttr(bMode, aFillMode, rOut) && Op(oSetFillMode, rOut);
}
bool PCLXLEmitter::xl_setmiterlimit(USHORT usLimit, ByteBuffer& rOut) {
  if (m_dwMiterLimit == usLimit) return true;
  m_dwMiterLimit = usLimit;
  return UInt16Attr(usLimit, aMiterLength, rOut) && Op(oSetMiterLimit, rOut);
}
bool PCLXLEmitter::xl_setlinecap(BYTE bCap, ByteBuffer& rOut) {
  if (m_bLineCap == bCap) return true;
  m_bLineCap = bCap;
  return UByteAttr(bCap, aLineCapStyle, rOut) && Op(oSetLineCap, rOut);
}
bool PCLXLEmitter::xl_setlinejoin(BYTE bJoin, ByteBuffer& rOut) {
  if (m_bLineJoin == bJoin) return true;
  m_bLineJoin = bJoin;
  return UByteAttr(bJoin, aLineJoinStyle, rOut) && Op(oSetLineJoin, rOut);
}
bool PCLXLEmitter::xl_setpenwidth(USHORT usWidth, ByteBuffer& rOut) {
  if (m_usPenWidth == usWidth) return true;
  m_usPenWidth = usWidth;
  return UInt16Attr(usWidth, aPenWidth, rOut) && Op(oSetPenWidth, rOut);
}

// Nothing is sent if the line is already solid. Otherwise the stored pattern and offset are
// cleared, so a later dash is compared with a solid line.
bool PCLXLEmitter::xl_setlinedash(ByteBuffer& rOut) {
  if (m_oLineDash.empty()) return true;
  m_oLineDash.clear();
  m_usDashOffset = 0;
  return UByteAttr(0, aSolidLine, rOut) && Op(oSetLineDash, rOut);
}

// krDash holds 16-bit lengths as raw bytes, low byte first, and they are copied without
// conversion. Four bytes are two lengths; an odd last byte is not sent. Less than one full length
// means a solid line.
bool PCLXLEmitter::xl_setlinedash(const ByteBuffer& krDash, USHORT usOffset, ByteBuffer& rOut) {
  if (krDash.size() < 2) return xl_setlinedash(rOut);
  if (krDash == m_oLineDash && usOffset == m_usDashOffset) return true;
  const ULONG kulCount = static_cast<ULONG>(krDash.size() / 2);
  if (!xl_data_uint16_array_hdr(kulCount, rOut)) return false;
  rOut.insert(rOut.end(), krDash.begin(), krDash.begin() + static_cast<std::ptrdiff_t>(kulCount * 2));
  if (!xl_attribute(aLineDashStyle, rOut)) return false;
  // An offset of zero is left out of the stream.
  if (usOffset != 0 && !UInt16Attr(usOffset, aDashOffset, rOut)) return false;
  m_oLineDash = krDash;
  m_usDashOffset = usOffset;
  return Op(oSetLineDash, rOut);
}

// Written every time, since the result depends on the current path and that is not recorded. State
// 2 also makes the next clip rectangle go out.
bool PCLXLEmitter::xl_setclipreplace(BYTE bRegion, ByteBuffer& rOut) {
  m_dwClipState = 2;
  return UByteAttr(bRegion, aClipRegion, rOut) && Op(oSetClipReplace, rOut);
}
// Intersecting again can shrink the clip further, so this is not skipped either.
bool PCLXLEmitter::xl_setclipintersect(BYTE bRegion, ByteBuffer& rOut) {
  m_dwClipState = 3;
  return UByteAttr(bRegion, aClipRegion, rOut) && Op(oSetClipIntersect, rOut);
}
// Skipped when the same rectangle and region are in force. A change of the page transformation
// clears that record through PageTransformChanged. The corners must fit 16 bits.
bool PCLXLEmitter::xl_setcliprectangle(BYTE bRegion, POINTL p1, POINTL p2, ByteBuffer& rOut) {
  if (m_dwClipState == 1 && m_bClipRegion == bRegion && m_ptClip1.x == p1.x && m_ptClip1.y == p1.y &&
      m_ptClip2.x == p2.x && m_ptClip2.y == p2.y)
    return true;
  m_dwClipState = 1;
  m_bClipRegion = bRegion;
  m_ptClip1 = p1;
  m_ptClip2 = p2;
  return UByteAttr(bRegion, aClipRegion, rOut) && ShortBox(p1, p2, rOut) && Op(oSetClipRectangle, rOut);
}
// Skipped while the page clip is active, even after changes of the transformation, because state 0
// survives them.
bool PCLXLEmitter::xl_setcliptopage(ByteBuffer& rOut) {
  if (m_dwClipState == 0) return true;
  m_dwClipState = 0;
  return Op(oSetClipToPage, rOut);
}
bool PCLXLEmitter::xl_setpathtoclip(ByteBuffer& rOut) { return Op(oSetPathToClip, rOut); }
bool PCLXLEmitter::xl_setclipmode(BYTE bMode, ByteBuffer& rOut) {
  if (m_bClipMode == bMode) return true;
  m_bClipMode = bMode;
  return UByteAttr(bMode, aClipMode, rOut) && Op(oSetClipMode, rOut);
}
bool PCLXLEmitter::xl_setpainttxmode(BYTE bMode, ByteBuffer& rOut) {
  if (m_bPaintTxMode == bMode) return true;
  m_bPaintTxMode = bMode;
  return UByteAttr(bMode, aTxMode, rOut) && Op(oSetPaintTxMode, rOut);
}
// Uses the same attribute as the paint mode; the operator tells the two apart, and each has its
// own record.
bool PCLXLEmitter::xl_setsourcetxmode(BYTE bMode, ByteBuffer& rOut) {
  if (m_bSourceTxMode == bMode) return true;
  m_bSourceTxMode = bMode;
  return UByteAttr(bMode, aTxMode, rOut) && Op(oSetSourceTxMode, rOut);
}
bool PCLXLEmitter::xl_setrop(BYTE bRop, ByteBuffer& rOut) {
  if (m_sRop3 == bRop) return true;
  m_sRop3 = bRop;
  return UByteAttr(bRop, aROP3, rOut) && Op(oSetROP, rOut);
}

#undef ORDAN_FILE_CATEGORIES
