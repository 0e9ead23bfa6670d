/*
 * Turns a byte stream into a list of operators by a single forward pass over one-byte tags. A
 * value is read first and held alone, the attribute tag after it gives it an id and a name, and
 * the named attributes collect until an operator tag takes them all. A data block then attaches to
 * the operator read last. The first breach of these rules stops the pass with a reason and a byte
 * position, so the results should be used only after Decode has returned true.
 */
#pragma once
// An independent reader of PCL XL (PCL 6) binary streams, little-endian
// binding, written from the public PCL XL Feature Reference for the tests:
// there is no PCL XL interpreter in Debian. It parses a stream without its
// header into operators, each with the attributes set before it (name, data
// type, values) and the embedded data that follows it, and refuses what the
// format does not allow: an unknown tag or operator, a value without an
// attribute, an attribute without a value, a truncated value or data block,
// embedded data after an operator that reads none.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ordantest {

// Filled in two steps: ReadValue sets type and values from the data tag, then Decode adds id and
// name from the attribute tag that follows.
struct PclXlAttribute {
  std::string name;  // "PageOrigin", or "attr 0x1E" when the table has none
  unsigned id = 0;
  // The element name plus a suffix for the shape; a single value has no suffix.
  std::string type;  // "ubyte", "sint16_xy", "ubyte_array", ...
  // One entry for a single value, two for _xy, four for _box, and as many as the stream's count
  // for an array, which may be none. A double holds each of the six element types exactly.
  std::vector<double> values;
  std::string text() const {  // the values of a ubyte array as characters
    std::string s;
    // The step through int keeps bytes of 128 and above defined where char is signed: 200 becomes
    // the char with the same bit pattern.
    for (double v : values) s.push_back(static_cast<char>(static_cast<int>(v)));
    return s;
  }
};

struct PclXlOperator {
  std::string name;
  unsigned code = 0;
  std::vector<PclXlAttribute> attributes;
  std::vector<unsigned char> data;  // embedded data after the operator
  // Set even for a block of length zero, which an empty data vector alone could not tell from no
  // block.
  bool hasData = false;
  // The first match wins when an operator carries the same attribute twice. The pointer refers
  // into attributes, so it lasts only as long as that vector is unchanged.
  const PclXlAttribute* find(const std::string& attributeName) const {
    for (const auto& a : attributes)
      if (a.name == attributeName) return &a;
    return nullptr;
  }
};

class PclXlDecoder {
 public:
  // False with the reason in error() when the bytes are not a PCL XL stream.
  bool Decode(const unsigned char* p, size_t n) {
    // Starting afresh lets one decoder read several streams. After a failure the operators
    // completed before the fault stay in ops().
    m_ops.clear();
    m_error.clear();
    std::vector<PclXlAttribute> pending;
    PclXlAttribute value;
    // True between a value and its attribute tag; each other kind of tag checks it, so a value
    // can't be dropped silently.
    bool haveValue = false;
    size_t i = 0;
    while (i < n) {
      const unsigned char tag = p[i];
      // The three data type groups: single values and arrays at 0xC0, pairs at 0xD0, boxes at
      // 0xE0. ReadValue refuses the gaps within them.
      if (tag >= 0xC0 && tag <= 0xEF) {
        if (haveValue) return Fail(i, "two values without an attribute");
        value = PclXlAttribute();
        if (!ReadValue(p, n, i, value)) return false;
        haveValue = true;
      } else if (tag == 0xF8 || tag == 0xF9) {
        if (!haveValue) return Fail(i, "attribute without a value");
        const size_t width = tag == 0xF8 ? 1 : 2;
        if (i + 1 + width > n) return Fail(i, "truncated attribute");
        // 0xF8 carries a one-byte id and 0xF9 a two-byte one, low byte first, so F8 2A and F9 2A
        // 00 both give PageOrigin.
        value.id = tag == 0xF8 ? p[i + 1] : static_cast<unsigned>(p[i + 1] | (p[i + 2] << 8));
        value.name = AttributeName(value.id);
        pending.push_back(value);
        haveValue = false;
        i += 1 + width;
      } else if (tag == 0xFA || tag == 0xFB) {
        if (haveValue) return Fail(i, "a value left without an attribute");
        // The empty test must come first, because back() needs an element. The hasData test limits
        // an operator to one block.
        if (m_ops.empty() || m_ops.back().hasData || !ReadsData(m_ops.back().code))
          return Fail(i, "embedded data after an operator that reads none");
        const size_t width = tag == 0xFB ? 1 : 4;
        if (i + 1 + width > n) return Fail(i, "truncated data length");
        size_t length = 0;
        // Builds the length from its low byte up: FA 10 01 00 00 gives 0x10 + 0x100 = 272 bytes,
        // while FB 10 gives 16.
        for (size_t k = 0; k < width; ++k) length |= static_cast<size_t>(p[i + 1 + k]) << (8 * k);
        i += 1 + width;
        // Here i is already past the length field, so the reported position is where the data
        // should begin.
        if (i + length > n) return Fail(i, "truncated data");
        m_ops.back().data.assign(p + i, p + i + length);
        m_ops.back().hasData = true;
        i += length;
      } else {
        const std::string name = OperatorName(tag);
        // An empty name is how OperatorName reports an unknown code; this also refuses tags above
        // 0xEF that no branch took.
        if (name.empty()) return Fail(i, "unknown tag or operator");
        if (haveValue) return Fail(i, "a value left without an attribute");
        PclXlOperator op;
        op.name = name;
        op.code = tag;
        // The swap hands over the attributes and leaves pending empty for the next operator, as
        // op.attributes is new.
        op.attributes.swap(pending);
        m_ops.push_back(std::move(op));
        ++i;
      }
    }
    // An operator closes its attribute list, so anything still held at the end belongs to nothing.
    // An empty stream passes with no operators.
    if (haveValue || !pending.empty()) return Fail(n, "attributes without an operator at the end");
    return true;
  }
  bool Decode(const std::vector<unsigned char>& v) { return Decode(v.data(), v.size()); }

  // Refers to the decoder's own list, which the next Decode clears.
  const std::vector<PclXlOperator>& ops() const { return m_ops; }
  const std::string& error() const { return m_error; }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& op : m_ops) out.push_back(op.name);
    return out;
  }

  static std::string OperatorName(unsigned code) {
    static const std::map<unsigned, std::string> kNames = {
        {0x41, "BeginSession"}, {0x42, "EndSession"}, {0x43, "BeginPage"}, {0x44, "EndPage"},
        {0x46, "VendorUnique"}, {0x47, "Comment"}, {0x48, "OpenDataSource"}, {0x49, "CloseDataSource"},
        {0x4F, "BeginFontHeader"}, {0x50, "ReadFontHeader"}, {0x51, "EndFontHeader"}, {0x52, "BeginChar"},
        {0x53, "ReadChar"}, {0x54, "EndChar"}, {0x55, "RemoveFont"}, {0x56, "SetCharAttributes"},
        {0x57, "SetDefaultGS"}, {0x58, "SetColorTreatment"}, {0x5B, "BeginStream"}, {0x5C, "ReadStream"},
        {0x5D, "EndStream"}, {0x5E, "ExecStream"}, {0x5F, "RemoveStream"}, {0x60, "PopGS"}, {0x61, "PushGS"},
        {0x62, "SetClipReplace"}, {0x63, "SetBrushSource"}, {0x64, "SetCharAngle"}, {0x65, "SetCharScale"},
        {0x66, "SetCharShear"}, {0x67, "SetClipIntersect"}, {0x68, "SetClipRectangle"}, {0x69, "SetClipToPage"},
        {0x6A, "SetColorSpace"}, {0x6B, "SetCursor"}, {0x6C, "SetCursorRel"}, {0x6D, "SetHalftoneMethod"},
        {0x6E, "SetFillMode"}, {0x6F, "SetFont"}, {0x70, "SetLineDash"}, {0x71, "SetLineCap"},
        {0x72, "SetLineJoin"}, {0x73, "SetMiterLimit"}, {0x74, "SetPageDefaultCTM"}, {0x75, "SetPageOrigin"},
        {0x76, "SetPageRotation"}, {0x77, "SetPageScale"}, {0x78, "SetPaintTxMode"}, {0x79, "SetPenSource"},
        {0x7A, "SetPenWidth"}, {0x7B, "SetROP"}, {0x7C, "SetSourceTxMode"}, {0x7D, "SetCharBoldValue"},
        {0x7E, "SetNeutralAxis"}, {0x7F, "SetClipMode"}, {0x80, "SetPathToClip"}, {0x81, "SetCharSubMode"},
        {0x84, "CloseSubPath"}, {0x85, "NewPath"}, {0x86, "PaintPath"}, {0x91, "ArcPath"},
        {0x92, "SetColorTrapping"}, {0x93, "BezierPath"}, {0x94, "SetAdaptiveHalftoning"},
        {0x95, "BezierRelPath"}, {0x96, "Chord"}, {0x97, "ChordPath"}, {0x98, "Ellipse"}, {0x99, "EllipsePath"},
        {0x9B, "LinePath"}, {0x9D, "LineRelPath"}, {0x9E, "Pie"}, {0x9F, "PiePath"}, {0xA0, "Rectangle"},
        {0xA1, "RectanglePath"}, {0xA2, "RoundRectangle"}, {0xA3, "RoundRectanglePath"}, {0xA8, "Text"},
        {0xA9, "TextPath"}, {0xB0, "BeginImage"}, {0xB1, "ReadImage"}, {0xB2, "EndImage"},
        {0xB3, "BeginRastPattern"}, {0xB4, "ReadRastPattern"}, {0xB5, "EndRastPattern"}, {0xB6, "BeginScan"},
        {0xB8, "EndScan"}, {0xB9, "ScanLineRel"}, {0xBF, "PassThrough"},
    };
    const auto it = kNames.find(code);
    return it == kNames.end() ? std::string() : it->second;
  }

  static std::string AttributeName(unsigned id) {
    static const std::map<unsigned, std::string> kNames = {
        {0x02, "PaletteDepth"}, {0x03, "ColorSpace"}, {0x04, "NullBrush"}, {0x05, "NullPen"},
        {0x06, "PaletteData"}, {0x08, "PatternSelectID"}, {0x09, "GrayLevel"}, {0x0B, "RGBColor"},
        {0x0C, "PatternOrigin"}, {0x0D, "NewDestinationSize"}, {0x24, "MediaDestination"}, {0x25, "MediaSize"},
        {0x26, "MediaSource"}, {0x27, "MediaType"}, {0x28, "Orientation"}, {0x29, "PageAngle"},
        {0x2A, "PageOrigin"}, {0x2B, "PageScale"}, {0x2C, "ROP3"}, {0x2D, "TxMode"}, {0x2F, "CustomMediaSize"},
        {0x30, "CustomMediaSizeUnits"}, {0x31, "PageCopies"}, {0x34, "SimplexPageMode"},
        {0x35, "DuplexPageMode"}, {0x36, "DuplexPageSide"}, {0x41, "ArcDirection"}, {0x42, "BoundingBox"},
        {0x43, "DashOffset"}, {0x44, "EllipseDimension"}, {0x45, "EndPoint"}, {0x46, "FillMode"},
        {0x47, "LineCapStyle"}, {0x48, "LineJoinStyle"}, {0x49, "MiterLength"}, {0x4A, "LineDashStyle"},
        {0x4B, "PenWidth"}, {0x4C, "Point"}, {0x4D, "NumberOfPoints"}, {0x4E, "SolidLine"}, {0x4F, "StartPoint"},
        {0x50, "PointType"}, {0x51, "ControlPoint1"}, {0x52, "ControlPoint2"}, {0x53, "ClipRegion"},
        {0x54, "ClipMode"}, {0x62, "ColorDepth"}, {0x63, "BlockHeight"}, {0x64, "ColorMapping"},
        {0x65, "CompressMode"}, {0x66, "DestinationBox"}, {0x67, "DestinationSize"}, {0x68, "PatternPersistence"},
        {0x69, "PatternDefineID"}, {0x6B, "SourceHeight"}, {0x6C, "SourceWidth"}, {0x6D, "StartLine"},
        {0x6E, "PadBytesMultiple"}, {0x6F, "BlockByteLength"}, {0x73, "NumberOfScanLines"},
        {0x78, "ColorTreatment"}, {0x81, "CommentData"}, {0x82, "DataOrg"}, {0x86, "Measure"},
        {0x88, "SourceType"}, {0x89, "UnitsPerMeasure"}, {0x8B, "StreamName"}, {0x8C, "StreamDataLength"},
        {0x8F, "ErrorReport"}, {0xA1, "CharAngle"}, {0xA2, "CharCode"}, {0xA3, "CharDataSize"},
        {0xA4, "CharScale"}, {0xA5, "CharShear"}, {0xA6, "CharSize"}, {0xA7, "FontHeaderLength"},
        {0xA8, "FontName"}, {0xA9, "FontFormat"}, {0xAA, "SymbolSet"}, {0xAB, "TextData"},
        {0xAC, "CharSubModeArray"}, {0xAD, "WritingMode"}, {0xAF, "XSpacingData"}, {0xB0, "YSpacingData"},
        {0xB1, "CharBoldValue"},
    };
    const auto it = kNames.find(id);
    if (it != kNames.end()) return it->second;
    // Even a full 32-bit id fits: seven characters, eight hex digits and the terminator make 16.
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "attr 0x%02X", id);
    return buffer;
  }

 private:
  // Operators followed by a data block.
  static bool ReadsData(unsigned code) {
    // Permits a block but doesn't demand one: Decode accepts these operators without data too. A
    // code added here also needs a name in OperatorName, or Decode refuses it earlier.
    return code == 0x50 || code == 0x53 || code == 0x5C || code == 0xB1 || code == 0xB4 || code == 0xB9 ||
           code == 0x9B || code == 0x9D || code == 0x93 || code == 0x95 || code == 0xBF;
  }

  bool Fail(size_t at, const char* why) {
    // Returns false so that a caller can record the reason and leave in one statement.
    m_error = std::string(why) + " at byte " + std::to_string(at);
    return false;
  }

  // Element type of a tag's low bits: 0 ubyte, 1 uint16, 2 uint32, 3 sint16, 4 sint32, 5 real32.
  static bool Element(unsigned low, size_t& width, std::string& name) {
    // Both tables are indexed by the same low bits that Read switches on, so the three must stay
    // in step.
    static const char* kNames[] = {"ubyte", "uint16", "uint32", "sint16", "sint32", "real32"};
    static const size_t kWidths[] = {1, 2, 4, 2, 4, 4};
    if (low > 5) return false;
    width = kWidths[low];
    name = kNames[low];
    return true;
  }

  // Expects the caller to have checked that the element's full width is inside the buffer.
  static double Read(const unsigned char* p, unsigned low) {
    switch (low) {
      case 0: return p[0];
      case 1: return static_cast<uint16_t>(p[0] | (p[1] << 8));
      // The top byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted
      // by 24 would not fit a signed int.
      case 2: return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
      // The cast brings in the sign: FF FF is 65535 as uint16 but -1 here.
      case 3: return static_cast<int16_t>(p[0] | (p[1] << 8));
      case 4: return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
      default: {
        const uint32_t bits = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        float f;
        // Copies the bit pattern rather than converting the number: 00 00 80 3F gives 0x3F800000,
        // which is 1.0.
        std::memcpy(&f, &bits, 4);
        return f;
      }
    }
  }

  // Moves i past the value only on success. For example D3 64 00 2C 01 has kind 0xD0 and low 3,
  // giving type sint16_xy, values 100 and 300, and i advanced by five.
  bool ReadValue(const unsigned char* p, size_t n, size_t& i, PclXlAttribute& value) {
    const unsigned tag = p[i];
    const unsigned low = tag & 0x0F;
    const unsigned kind = tag & 0xF0;
    size_t width = 0;
    std::string element;
    size_t count = 0;
    size_t at = i + 1;
    if (kind == 0xC0 && low <= 5) {
      count = 1;
      value.type = "";
    } else if (kind == 0xC0 && low >= 8 && low <= 0x0D) {
      // Arrays: the count is a ubyte or uint16 value of its own.
      if (at >= n) return Fail(i, "truncated array");
      const unsigned countTag = p[at];
      if (countTag != 0xC0 && countTag != 0xC1) return Fail(at, "array count not ubyte or uint16");
      const size_t cw = countTag == 0xC0 ? 1 : 2;
      if (at + 1 + cw > n) return Fail(at, "truncated array count");
      // A uint16 count is low byte first, so C1 00 01 announces 256 elements.
      count = countTag == 0xC0 ? p[at + 1] : static_cast<size_t>(p[at + 1] | (p[at + 2] << 8));
      at += 1 + cw;
      value.type = "_array";
      // Array tags 0xC8 to 0xCD map to element types 0 to 5. C8 C0 03 41 42 43 is thus a
      // ubyte_array of 65, 66 and 67, which text() gives as "ABC".
      const unsigned elementLow = low - 8;
      if (!Element(elementLow, width, element)) return Fail(i, "bad array type");
      value.type = element + value.type;
      // Checked before the loop, so Read never passes the end. A count of zero is accepted and
      // leaves values empty.
      if (at + count * width > n) return Fail(i, "truncated array data");
      for (size_t k = 0; k < count; ++k) value.values.push_back(Read(p + at + k * width, elementLow));
      i = at + count * width;
      return true;
    } else if (kind == 0xD0 && low <= 5) {
      count = 2;
      value.type = "_xy";
    } else if (kind == 0xE0 && low <= 5) {
      count = 4;
      value.type = "_box";
    } else {
      return Fail(i, "unknown data type");
    }
    // The branches that get here have already held low to 5, and arrays have returned, so low is
    // the element type itself.
    if (!Element(low, width, element)) return Fail(i, "bad data type");
    value.type = element + value.type;
    if (at + count * width > n) return Fail(i, "truncated value");
    for (size_t k = 0; k < count; ++k) value.values.push_back(Read(p + at + k * width, low));
    i = at + count * width;
    return true;
  }

  std::vector<PclXlOperator> m_ops;
  std::string m_error;
};

}  // namespace ordantest
