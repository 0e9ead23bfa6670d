/*
 * Turns drawing calls into PCL XL operators, appended to whatever buffer the caller passes in.
 * Small encoders write tagged values and attributes, the operator writers combine them, and
 * private helpers serve operators that differ only in a code or in pen against brush. Device
 * points too large for 16 bits are first brought into range, with a record that the page
 * transformation needs before and after the shape. The setters share one cache of graphics state,
 * so the result of a call depends on the calls before it. Sessions, pages, fonts, images and
 * streams have begin and end calls that the caller must pair and nest.
 */
#pragma once
// The PCL XL (PCL 6) writer of drawkit. Every operation appends to a
// caller's ByteBuffer and returns a bool; the emitter writes no stream
// header. It caches the graphics state it last wrote and leaves out an
// operator that would set what is already set.
//
// Values go out with their data tag, then the attribute, then the operator.
// A string or array of more than 65535 entries returns false and writes
// nothing. An operator writer that fails after its first value may leave a
// partial operator; writers never remove bytes.
#include "ByteBuffer.h"
#include "CXString.h"
#include "DrawkitExport.h"
#include "GdiTypes.h"

// One emitter belongs to one sequence of output. If its calls alternate between buffers that are
// printed separately, an operator written to the first can be left out of the second, because the
// cache knows nothing of buffers. The cache fields are public, so code outside can also put them
// out of step with the printer.
class DRAWKIT_API PCLXLEmitter {
 public:
  // A move, rotation and scale of the page coordinates that brings 32-bit
  // device points into the 16-bit range.
  struct CONVERSION_CTM {
    // The origin is 32 bits wide because it has to hold what the points give up: an x of 40000
    // exceeds the 16-bit maximum of 32767. The same record must serve for the points, for
    // xl_set_convctm and for xl_restore_convctm.
    LONG lOriginX;
    LONG lOriginY;
    SHORT sRotation;
    FLOAT fScaleX;
    FLOAT fScaleY;
  };
  // Values 2, 3 and 4 turn the page by 180, 90 and 270 degrees.
  enum E_PAPER_DIRECTION { ePaperDirection0 = 0, ePaperDirection1 = 1, ePaperDirection180 = 2,
                           // Do not work out the angle as value times 90: 3 stands for 90 degrees
                           // and 2 for 180.
                           ePaperDirection90 = 3, ePaperDirection270 = 4 };

  PCLXLEmitter();
  PCLXLEmitter(const PCLXLEmitter& other);
  PCLXLEmitter& operator=(const PCLXLEmitter& other);
  ~PCLXLEmitter();

  // Neither init method takes a buffer, so they can change only the emitter and not the printer.
  // The caller must use them where the printer's state fits.
  bool xl_initcgs();
  bool xl_initfontcgs();

  // ---- Encoding -------------------------------------------------------------
  static constexpr ULONG kulMaxArrayCount = 0xFFFF;

  bool xl_attribute(USHORT usId, ByteBuffer& rOut);
  bool xl_tag(USHORT usTag, ByteBuffer& rOut);
  // The parameter has 16 bits, but a ubyte holds 0 to 255; 256 has no one-byte form, so callers
  // must stay in that range.
  bool xlputubyte(USHORT usValue, ByteBuffer& rOut);
  bool xlputuint16(USHORT usValue, ByteBuffer& rOut);
  bool xlputsint16(SHORT sValue, ByteBuffer& rOut);
  bool xlputuint32(ULONG ulValue, ByteBuffer& rOut);
  bool xlputsint32(LONG lValue, ByteBuffer& rOut);
  bool xlputreal32(FLOAT fValue, ByteBuffer& rOut);
  bool xlputstring(const CXString& krcsText, ByteBuffer& rOut);

  bool xl_data_ubyte(BYTE bValue, ByteBuffer& rOut);
  bool xl_data_uint16(USHORT usValue, ByteBuffer& rOut);
  bool xl_data_sint16(SHORT sValue, ByteBuffer& rOut);
  bool xl_data_uint32(ULONG ulValue, ByteBuffer& rOut);
  bool xl_data_sint32(LONG lValue, ByteBuffer& rOut);
  bool xl_data_real32(FLOAT fValue, ByteBuffer& rOut);
  // In the xy and box forms one tag covers all the values: a uint16 pair takes 1 + 4 = 5 bytes, a
  // uint16 box 1 + 8 = 9. Writing two single values instead would give the attribute only the last
  // of them.
  bool xl_data_ubyte_xy(BYTE x, BYTE y, ByteBuffer& rOut);
  bool xl_data_uint16_xy(USHORT x, USHORT y, ByteBuffer& rOut);
  bool xl_data_sint16_xy(SHORT x, SHORT y, ByteBuffer& rOut);
  bool xl_data_uint32_xy(ULONG x, ULONG y, ByteBuffer& rOut);
  bool xl_data_sint32_xy(LONG x, LONG y, ByteBuffer& rOut);
  bool xl_data_real32_xy(FLOAT x, FLOAT y, ByteBuffer& rOut);
  bool xl_data_ubyte_box(BYTE a, BYTE b, BYTE c, BYTE d, ByteBuffer& rOut);
  bool xl_data_uint16_box(USHORT a, USHORT b, USHORT c, USHORT d, ByteBuffer& rOut);
  bool xl_data_sint16_box(SHORT a, SHORT b, SHORT c, SHORT d, ByteBuffer& rOut);
  bool xl_data_uint32_box(ULONG a, ULONG b, ULONG c, ULONG d, ByteBuffer& rOut);
  bool xl_data_sint32_box(LONG a, LONG b, LONG c, LONG d, ByteBuffer& rOut);
  bool xl_data_real32_box(FLOAT a, FLOAT b, FLOAT c, FLOAT d, ByteBuffer& rOut);
  // The count is 32 bits wide so that the limit can be tested before narrowing: 65536 is refused,
  // where a 16-bit parameter would have wrapped it to 0. It counts elements, not bytes, so three
  // uint16 values mean a count of 3 and 6 bytes of data.
  bool xl_data_ubyte_array_hdr(ULONG ulCount, ByteBuffer& rOut);
  bool xl_data_uint16_array_hdr(ULONG ulCount, ByteBuffer& rOut);
  bool xl_data_sint16_array_hdr(ULONG ulCount, ByteBuffer& rOut);
  bool xl_data_uint32_array_hdr(ULONG ulCount, ByteBuffer& rOut);
  bool xl_data_sint32_array_hdr(ULONG ulCount, ByteBuffer& rOut);
  bool xl_data_real32_array_hdr(ULONG ulCount, ByteBuffer& rOut);
  bool xl_data_stream_array_hdr(ULONG ulCount, ByteBuffer& rOut);
  bool xl_data_ubyte_array(ULONG ulCount, const BYTE* pValues, ByteBuffer& rOut);
  bool xl_data_uint16_array(ULONG ulCount, const USHORT* pValues, ByteBuffer& rOut);
  bool xl_data_sint16_array(ULONG ulCount, const SHORT* pValues, ByteBuffer& rOut);
  bool xl_data_uint32_array(ULONG ulCount, const ULONG* pValues, ByteBuffer& rOut);
  bool xl_data_sint32_array(ULONG ulCount, const LONG* pValues, ByteBuffer& rOut);
  bool xl_data_real32_array(ULONG ulCount, const FLOAT* pValues, ByteBuffer& rOut);
  bool xl_data_stream_array(ULONG ulCount, const BYTE* pValues, ByteBuffer& rOut);
  // When header and data are written by separate calls, both need the same count. The printer
  // reads as many elements as the header announced and takes whatever follows for the next tag.
  bool xl_data_ubyte_array_data(ULONG ulCount, const BYTE* pValues, ByteBuffer& rOut);
  bool xl_data_stream_array_data(ULONG ulCount, const BYTE* pValues, ByteBuffer& rOut);
  bool xl_data_uint16_array_data(ULONG ulCount, const USHORT* pValues, ByteBuffer& rOut);
  bool xl_data_sint16_array_data(ULONG ulCount, const SHORT* pValues, ByteBuffer& rOut);
  bool xl_data_uint32_array_data(ULONG ulCount, const ULONG* pValues, ByteBuffer& rOut);
  bool xl_data_sint32_array_data(ULONG ulCount, const LONG* pValues, ByteBuffer& rOut);
  bool xl_data_real32_array_data(ULONG ulCount, const FLOAT* pValues, ByteBuffer& rOut);
  // The length is in bytes and must equal what follows; a difference makes the printer read data
  // as operators or operators as data.
  bool xl_embeddeddata_hdr(ULONG ulLength, ByteBuffer& rOut);
  bool xl_embeddeddata(ULONG ulLength, const BYTE* pData, ByteBuffer& rOut);
  bool xl_embeddeddata_data(ULONG ulLength, const BYTE* pData, ByteBuffer& rOut);
  bool xl_readimage_data(ULONG ulLength, const BYTE* pData, ByteBuffer& rOut);
  bool xlputbulkdata(ULONG ulLength, const BYTE* pData, ByteBuffer& rOut);
  bool xl_data_u16or8_xy(USHORT x, USHORT y, ByteBuffer& rOut);
  bool xl_data_u16or8_box(USHORT a, USHORT b, USHORT c, USHORT d, ByteBuffer& rOut);
  bool xl_data_s16or8_xy(SHORT x, SHORT y, ByteBuffer& rOut);
  bool xl_data_s16or8_box(SHORT a, SHORT b, SHORT c, SHORT d, ByteBuffer& rOut);

  // Static and given the width alone, so the answer can depend neither on colour depth nor on
  // cached state.
  static BYTE DeterminePadMultipleBytes(USHORT usWidth);
  static FLOAT fHypot(FLOAT a, FLOAT b);

  // ---- Coordinates and the page transformation -------------------------------
  // Moves (and scales) the points into the 16-bit range, in place, and makes
  // the record that undoes it on the page.
  bool xl_check_range(int iCount, POINTL* pPoints, CONVERSION_CTM* pConvCtm);
  // Both overloads return the new point and leave the argument as it was, unlike xl_check_range,
  // which overwrites its array. Points of one shape must go through the same record, or they end
  // up with different origins and scales.
  POINTL xl_convert_point(const CONVERSION_CTM* pConvCtm, POINTL p);
  POINTL xl_convert_point(const CONVERSION_CTM* pConvCtm, POINTL p, POINTL reference);
  static int xl_make_typemask(int iValue);
  static int xl_get_type(int iMask, BYTE* lpType);
  // Returns the packed bytes and reports through the pointers how they must be read: point type,
  // relative or absolute, how many points and where they end. The count is a LONG, but the packed
  // path writers take a USHORT, so 70000 points cannot go out in one call.
  ByteBuffer xl_convert_points_range(LONG lCount, const POINTL* pPoints, CONVERSION_CTM* pConvCtm, BYTE* pPointType,
                                     LONG* lpConvNum, POINTL* pLast, bool* pfRelative, bool fBezier);
  // Bracket the converted points with these two calls and leave the record unchanged in between.
  // Without the restore, later drawing would still use the shifted and scaled coordinates.
  bool xl_set_convctm(const CONVERSION_CTM* pConvCtm, ByteBuffer& rOut);
  bool xl_restore_convctm(const CONVERSION_CTM* pConvCtm, ByteBuffer& rOut);

  // The overloads differ only in integer width, and a call mixing SHORT and LONG is ambiguous. In
  // PCL XL these page operators build on the current transformation, so order counts: an origin
  // move of 100 before a scale of 2 covers 100 old units, after it 200.
  bool xl_setpageorigin(SHORT x, SHORT y, ByteBuffer& rOut);
  bool xl_setpageorigin(LONG x, LONG y, ByteBuffer& rOut);
  bool xl_setpagerotation(SHORT sDegrees, ByteBuffer& rOut);
  bool xl_setpagescale(FLOAT fScaleX, FLOAT fScaleY, ByteBuffer& rOut);
  // Drops all moves, rotations and scales gathered so far, so coordinates that relied on them must
  // be worked out again.
  bool xl_setpagedefaultctm(ByteBuffer& rOut);
  bool xl_setcoordinate(E_PAPER_DIRECTION eDirection, const XFORM* pXform, ByteBuffer& rOut);

  // ---- Paths and shapes ---------------------------------------------------------
  bool xl_newpath(ByteBuffer& rOut);
  bool xl_closesubpath(ByteBuffer& rOut);
  // PaintPath fills with the current brush and strokes with the current pen in one go. A shape
  // with only an outline needs a null brush first, one with only a filling a null pen.
  bool xl_paintpath(ByteBuffer& rOut);
  bool xl_setcursor(POINTL p, ByteBuffer& rOut);
  // The offset counts from the current cursor: after (100, 100), an offset of (5, -5) leads to
  // (105, 95). The call thus depends on what last moved the cursor.
  bool xl_setcursorrel(POINTL p, ByteBuffer& rOut);
  bool xl_linepath(POINTS p, ByteBuffer& rOut);
  bool xl_linepath(USHORT usCount, const POINTS* pPoints, ByteBuffer& rOut);
  // The bytes do not describe themselves, so bPointType and fRelative must be the values that came
  // with them from the packing step. usCount counts points: ten 16-bit points are 40 bytes.
  bool xl_linepath(USHORT usCount, const BYTE* pData, BYTE bPointType, bool fRelative, ByteBuffer& rOut);
  bool xl_linepath(LONG lCount, const POINTL* pPoints, POINTL* pLast, ByteBuffer& rOut);
  bool xl_bezierpath(POINTL p1, POINTL p2, POINTL p3, ByteBuffer& rOut);
  // Points come in threes, two control points and an end point, and each curve starts where the
  // last one ended. Six points make two curves, and the first starts at the cursor.
  bool xl_bezierpath(USHORT usCount, const POINTS* pPoints, ByteBuffer& rOut);
  bool xl_bezierpath(USHORT usCount, const BYTE* pData, BYTE bPointType, bool fRelative, ByteBuffer& rOut);
  bool xl_bezierpath(LONG lCount, const POINTL* pPoints, POINTL* pLast, ByteBuffer& rOut);
  bool xl_arcpath(POINTL p1, POINTL p2, POINTL start, POINTL end, BYTE bDirection, ByteBuffer& rOut);
  // In PCL XL the plain shape operators paint at once, while the path forms only add to the
  // current path. After a path form the caller still has to paint the path or use it as a clip.
  bool xl_chord(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& rOut);
  bool xl_chordpath(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& rOut);
  bool xl_pie(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& rOut);
  bool xl_ellipse(POINTL p1, POINTL p2, ByteBuffer& rOut);
  bool xl_ellipsepath(POINTL p1, POINTL p2, ByteBuffer& rOut);
  bool xl_rectangle(POINTL p1, POINTL p2, ByteBuffer& rOut);
  bool xl_rectanglepath(POINTL p1, POINTL p2, ByteBuffer& rOut);
  bool xl_roundrectangle(POINTL p1, POINTL p2, POINTL ellipse, ByteBuffer& rOut);
  bool xl_roundrectanglepath(POINTL p1, POINTL p2, POINTL ellipse, ByteBuffer& rOut);
  // Relative 16-bit points in the narrowest type: one-byte types when the
  // values allow, else the raw 16-bit values; the type goes to pPointType.
  bool xl_point_to_bpoint(USHORT usCount, const POINTS* pPoints, BYTE* pPointType, ByteBuffer& rOut);

  // ---- Colour, brush, pen, line, clip, transparency, raster operation -------------
  bool xl_setcolorspace_simple(BYTE bSpace, ByteBuffer& rOut);
  // Palettes of equal space and depth can still differ in their bytes, so a repeat is certain only
  // if m_bColorSpace, m_bPaletteDepth and m_oPalette all match.
  bool xl_setcolorspace_palette(BYTE bSpace, BYTE bDepth, const ByteBuffer& krPalette, ByteBuffer& rOut);
  bool xl_setbrushsource_null(ByteBuffer& rOut);
  bool xl_setbrushsource_gray(BYTE bLevel, ByteBuffer& rOut);
  // A COLORREF keeps red in its lowest byte: red 255, green 128, blue 0 is 0x000080FF. PCL XL
  // wants red first, so the number cannot go out in ordinary hex order.
  bool xl_setbrushsource_rgb(COLORREF crColour, ByteBuffer& rOut);
  // Refers to a pattern by its id, so the pattern must already have been sent to the printer;
  // xl_setpatternbrush takes the pattern data as well.
  bool xl_setbrushsource_pattern(SHORT sId, SHORT sOriginX, SHORT sOriginY, USHORT usWidth, USHORT usHeight,
                                 ByteBuffer& rOut);
  bool xl_setpatternbrush(BYTE bSpace, BYTE bDepth, const ByteBuffer& krPalette, BYTE bColorMapping, BYTE bColorDepth,
                          USHORT usSourceWidth, USHORT usSourceHeight, USHORT usDestWidth, USHORT usDestHeight,
                          SHORT sPatternId, BYTE bPersistence, BYTE bCompression, BYTE bPadBytes,
                          const ByteBuffer& krPatternData, SHORT sOriginX, SHORT sOriginY, ByteBuffer& rOut);
  bool xl_setpensource_null(ByteBuffer& rOut);
  bool xl_setpensource_gray(BYTE bLevel, ByteBuffer& rOut);
  bool xl_setpensource_rgb(COLORREF crColour, ByteBuffer& rOut);
  bool xl_setpensource_pattern(SHORT sId, SHORT sOriginX, SHORT sOriginY, USHORT usWidth, USHORT usHeight,
                               ByteBuffer& rOut);
  bool xl_setpatternpen(BYTE bSpace, BYTE bDepth, const ByteBuffer& krPalette, BYTE bColorMapping, BYTE bColorDepth,
                        USHORT usSourceWidth, USHORT usSourceHeight, USHORT usDestWidth, USHORT usDestHeight,
                        SHORT sPatternId, BYTE bPersistence, BYTE bCompression, BYTE bPadBytes,
                        const ByteBuffer& krPatternData, SHORT sOriginX, SHORT sOriginY, ByteBuffer& rOut);
  bool xl_setfillmode(BYTE bMode, ByteBuffer& rOut);
  bool xl_setmiterlimit(USHORT usLimit, ByteBuffer& rOut);
  bool xl_setlinecap(BYTE bCap, ByteBuffer& rOut);
  bool xl_setlinejoin(BYTE bJoin, ByteBuffer& rOut);
  bool xl_setlinedash(ByteBuffer& rOut);
  // The dash buffer holds the 16-bit values, little-endian: the array has
  // half its byte count of elements.
  bool xl_setlinedash(const ByteBuffer& krDash, USHORT usOffset, ByteBuffer& rOut);
  bool xl_setpenwidth(USHORT usWidth, ByteBuffer& rOut);
  bool xl_setclipreplace(BYTE bRegion, ByteBuffer& rOut);
  // An intersection can only narrow the clip area. To widen it again the caller needs a replacing
  // clip, the whole page, or a return to a saved graphics state.
  bool xl_setclipintersect(BYTE bRegion, ByteBuffer& rOut);
  bool xl_setcliprectangle(BYTE bRegion, POINTL p1, POINTL p2, ByteBuffer& rOut);
  bool xl_setcliptopage(ByteBuffer& rOut);
  bool xl_setpathtoclip(ByteBuffer& rOut);
  bool xl_setclipmode(BYTE bMode, ByteBuffer& rOut);
  bool xl_setpainttxmode(BYTE bMode, ByteBuffer& rOut);
  bool xl_setsourcetxmode(BYTE bMode, ByteBuffer& rOut);
  bool xl_setrop(BYTE bRop, ByteBuffer& rOut);

  // ---- Sessions, pages, fonts, text, images, streams ---------------------------------
  bool xl_beginsession(USHORT usResX, USHORT usResY, BYTE bMeasure, BYTE bErrorReport, ByteBuffer& rOut);
  bool xl_endsession(ByteBuffer& rOut);
  // PCL XL nests strictly: session, data source, page. Close them in the reverse order, with the
  // data source closed before the session ends.
  bool xl_opendatasource(BYTE bSourceType, BYTE bDataOrg, ByteBuffer& rOut);
  bool xl_closedatasource(ByteBuffer& rOut);
  bool xl_pushgs(ByteBuffer& rOut);
  // PopGS takes the printer back to the matching PushGS, so cached values set in between no longer
  // describe it. Any change here must keep the cache in step, or later setters will leave out
  // operators that are needed.
  bool xl_popgs(ByteBuffer& rOut);
  bool xl_comment(const CXString& krcsText, ByteBuffer& rOut);
  bool xl_beginpage(SHORT sOrientation, SHORT sMediaSize, SHORT sMediaSource, const CXString& krcsMediaType,
                    SHORT sMediaDestination, SHORT sDuplexMode, bool fDuplex, SHORT sDuplexSide, ByteBuffer& rOut);
  bool xl_beginpage(SHORT sOrientation, SHORT sMediaSize, const CXString& krcsFirst, const CXString& krcsSecond,
                    SHORT sMediaDestination, SHORT sDuplexMode, bool fDuplex, SHORT sDuplexSide, ByteBuffer& rOut);
  // For a page size given by measure: fWidth and fHeight mean nothing without bUnits.
  bool xl_beginpage(SHORT sOrientation, SHORT sMediaSize, FLOAT fWidth, FLOAT fHeight, BYTE bUnits,
                    const CXString& krcsMediaType, SHORT sMediaDestination, SHORT sDuplexMode, bool fDuplex,
                    SHORT sDuplexSide, ByteBuffer& rOut);
  bool xl_endpage(USHORT usCopies, ByteBuffer& rOut);

  bool xl_BeginFontHeader(const CXString& krcsName, ByteBuffer& rOut);
  // The length has 16 bits, so a longer header needs several reads between begin and end: 100000
  // bytes go as 65535 and then 34465.
  bool xl_ReadFontHeader(USHORT usLength, const BYTE* pData, ByteBuffer& rOut);
  bool xl_EndFontHeader(ByteBuffer& rOut);
  bool xl_BeginChar(const CXString& krcsName, ByteBuffer& rOut);
  bool xl_ReadChar(USHORT usCode, ULONG ulLength, const BYTE* pData, ByteBuffer& rOut);
  bool xl_EndChar(ByteBuffer& rOut);
  bool xl_RemoveFont(const CXString& krcsName, ByteBuffer& rOut);
  // False, with nothing written, when the font is already the cached one.
  bool xl_SetFont(const CXString& krcsName, FLOAT fSize, USHORT usSymbolSet, ByteBuffer& rOut);
  bool xl_SetCharAngle(USHORT usAngle, ByteBuffer& rOut);
  bool xl_SetCharScale(FLOAT fScaleX, FLOAT fScaleY, ByteBuffer& rOut);
  bool xl_SetCharShear(FLOAT fShearX, FLOAT fShearY, ByteBuffer& rOut);
  bool xl_SetCharBoldValue(FLOAT fValue, ByteBuffer& rOut);
  bool xl_SetCharSubMode(USHORT usCount, const BYTE* pData, ByteBuffer& rOut);
  bool xl_SetCharAttributes(BYTE bMode, ByteBuffer& rOut);
  // The spacing arrays carry no length of their own; one that is passed must hold usCount entries,
  // one for each code.
  bool xl_Text(USHORT usCount, const USHORT* pCodes, const SHORT* pXSpacing, const SHORT* pYSpacing, ByteBuffer& rOut);
  bool xl_Text(const CXString& krcsText, const SHORT* pXSpacing, const SHORT* pYSpacing, ByteBuffer& rOut);
  // Adds the glyph outlines to the current path instead of painting them, so text can serve as a
  // clip or be stroked.
  bool xl_TextPath(USHORT usCount, const USHORT* pCodes, const SHORT* pXSpacing, const SHORT* pYSpacing,
                   ByteBuffer& rOut);

  bool xl_beginimage(BYTE bColorMapping, BYTE bColorDepth, USHORT usSourceWidth, USHORT usSourceHeight,
                     USHORT usDestWidth, USHORT usDestHeight, ByteBuffer& rOut);
  // An image may be sent in blocks of lines: 100 lines in blocks of 40 start at 0, 40 and 80, the
  // last with a height of 20. bPadBytes gives the multiple each row is padded to, so a 30-byte row
  // with 4 takes 32 bytes.
  bool xl_readimage_hdr(USHORT usStartLine, USHORT usBlockHeight, BYTE bCompression, BYTE bPadBytes, ULONG ulLength,
                        ByteBuffer& rOut);
  bool xl_readimage(USHORT usStartLine, USHORT usBlockHeight, BYTE bCompression, BYTE bPadBytes, ULONG ulLength,
                    const BYTE* pData, ByteBuffer& rOut);
  bool xl_endimage(ByteBuffer& rOut);
  bool xl_beginrastpattern(BYTE bColorMapping, BYTE bColorDepth, USHORT usSourceWidth, USHORT usSourceHeight,
                           USHORT usDestWidth, USHORT usDestHeight, SHORT sPatternId, BYTE bPersistence,
                           ByteBuffer& rOut);
  bool xl_readrastpattern_hdr(USHORT usStartLine, USHORT usBlockHeight, BYTE bCompression, BYTE bPadBytes,
                              ULONG ulLength, ByteBuffer& rOut);
  bool xl_readrastpattern(USHORT usStartLine, USHORT usBlockHeight, BYTE bCompression, BYTE bPadBytes,
                          const ByteBuffer& krData, ByteBuffer& rOut);
  bool xl_readrastpattern_data(const ByteBuffer& krData, ByteBuffer& rOut);
  bool xl_endrastpattern(ByteBuffer& rOut);

  bool xl_beginscan(ByteBuffer& rOut);
  bool xl_endscan(ByteBuffer& rOut);
  bool xl_scanlinerel(USHORT usCount, ByteBuffer& rOut);
  bool xl_scanlinerel_data(POINTL start, USHORT usCount, const POINTS* pPairs, ByteBuffer& rOut);
  bool xl_scanline_data(POINTL start, USHORT usCount, const POINTS* pPairs, ByteBuffer& rOut);

  bool xl_beginstream(const CXString& krcsName, ByteBuffer& rOut);
  // Writes no stream content, as it gets only a length; the caller must append exactly ulLength
  // bytes next.
  bool xl_readstream(ULONG ulLength, ByteBuffer& rOut);
  bool xl_endstream(ByteBuffer& rOut);
  bool xl_execstream(const CXString& krcsName, ByteBuffer& rOut);
  bool xl_removestream(const CXString& krcsName, ByteBuffer& rOut);

  bool xl_setcolortreatment(USHORT usValue, ByteBuffer& rOut);
  bool xl_setcolortrapping(USHORT usValue, ByteBuffer& rOut);
  bool xl_setneutralaxis(USHORT usValue, USHORT usAttribute, ByteBuffer& rOut);
  bool xl_setadaptivehalftoning(USHORT usValue, USHORT usAttribute, ByteBuffer& rOut);
  bool xl_sethalftonemethod(USHORT usValue, USHORT usAttribute, ByteBuffer& rOut);
  bool xl_sethalftonemethod(USHORT x, USHORT y, USHORT usAttribute, ByteBuffer& rOut);
  // One value for each of three object types under a single operator, whereas the overloads with
  // usAttribute set the one the caller names.
  bool xl_setneutralaxis_text_vector_raster(BYTE bText, BYTE bVector, BYTE bRaster, ByteBuffer& rOut);
  bool xl_setadaptivehalftoning_text_vector_raster(BYTE bText, BYTE bVector, BYTE bRaster, ByteBuffer& rOut);
  bool xl_sethalftonemethod_text_vector_raster(BYTE bText, BYTE bVector, BYTE bRaster, ByteBuffer& rOut);

  // Rows of data compressed with CWmUtil: delta row against the previous row
  // (rows of rowLength x 3 bytes) when both flags are set, in the PCL XL
  // delta-row image form (each row a 16-bit count and its commands); else
  // the run-length of each row padded with zeros to a multiple of 4, the
  // rows one after the other.
  bool Compress(bool fDeltaRow, bool fAllowDelta, LONG lRowLength, LONG lRows, const BYTE* pData, ByteBuffer& rOut);

  // ---- The cache ------------------------------------------------------------------
  BYTE m_bFillMode;
  // Wider than the USHORT that xl_setmiterlimit takes, so it can hold a number, such as 0x10000,
  // that no argument equals.
  DWORD m_dwMiterLimit;
  BYTE m_bLineCap;
  BYTE m_bLineJoin;
  BYTE m_bPaintTxMode;
  BYTE m_bSourceTxMode;
  // Also wider than its setter's BYTE: a value of -1 here differs from all raster operations from
  // 0 to 255.
  SHORT m_sRop3;
  bool m_fFontStateUnknown;
  USHORT m_usCharAngle;
  FLOAT m_fCharScaleX, m_fCharScaleY;
  FLOAT m_fCharShearX, m_fCharShearY;
  FLOAT m_fCharBoldValue;
  BYTE m_bCharSubMode;
  BYTE m_bCharAttributes;
  // Name, size and symbol set together make up the cached font, so a new size alone calls for a
  // new SetFont. As a match returns false too, callers must not read that false as a failed write.
  CXString m_csFontName;
  FLOAT m_fFontSize;
  USHORT m_usSymbolSet;
  BYTE m_bColorSpace;
  BYTE m_bPaletteDepth;
  ByteBuffer m_oPalette;
  DWORD m_dwClipState;  // 0 page, 1 rectangle, 2 path replaced, 3 path intersected, 4 unknown
  BYTE m_bClipMode;
  BYTE m_bClipRegion;
  // State 1 alone does not prove a repeated clip rectangle; the corners and the region have to
  // match as well.
  POINTL m_ptClip1, m_ptClip2;
  DWORD m_dwBrushKind;  // 0 null, 1 grey, 2 RGB, 3 pattern, 4 unknown
  BYTE m_bBrushPatternSpace, m_bBrushPatternDepth;
  ByteBuffer m_oBrushPatternPalette, m_oBrushPatternData;
  // SetSourceGray gets a colour reference just as SetSourceRgb does, so this number has a meaning
  // only together with the kind. Compare the kind first.
  COLORREF m_crBrushColour;
  // Raw little-endian bytes: a dash of 10 and a gap of 5 are stored as 0A 00 05 00, four bytes for
  // two elements.
  ByteBuffer m_oLineDash;
  USHORT m_usDashOffset;
  // Uses the same codes as m_dwBrushKind, because the SetSource helpers take either field by
  // reference.
  DWORD m_dwPenKind;
  BYTE m_bPenPatternSpace, m_bPenPatternDepth;
  ByteBuffer m_oPenPatternPalette, m_oPenPatternData;
  COLORREF m_crPenColour;
  USHORT m_usPenWidth;

 private:
  // Ends a list of attributes, so it must come after the last value. If it is missing, the
  // attributes are carried over to the next operator.
  bool Op(BYTE bOperator, ByteBuffer& rOut);
  bool UByteAttr(BYTE bValue, USHORT usAttribute, ByteBuffer& rOut);
  bool UInt16Attr(USHORT usValue, USHORT usAttribute, ByteBuffer& rOut);
  bool SInt16Attr(SHORT sValue, USHORT usAttribute, ByteBuffer& rOut);
  bool StringAttr(const CXString& krcsText, USHORT usAttribute, ByteBuffer& rOut);
  bool StreamNameAttr(const CXString& krcsName, ByteBuffer& rOut);
  // The corners come in 32 bits but go out in 16, so they must lie within -32768 to 32767;
  // xl_check_range brings them there.
  bool ShortBox(POINTL p1, POINTL p2, ByteBuffer& rOut);
  bool ShortPoint(POINTL p, USHORT usAttribute, ByteBuffer& rOut);
  // Cached clip corners are numbers in page coordinates. Once the transformation changes, the same
  // numbers mean another place on the paper, so equal corners no longer prove an equal clip.
  void PageTransformChanged();
  // The kind and colour references let one body serve brush and pen. The caller must pass the
  // fields and the operator of the same side, or one side's cache would record the other's state.
  bool SetSourceNull(DWORD& rdwKind, BYTE bNullAttribute, BYTE bOperator, ByteBuffer& rOut);
  bool SetSourceGray(DWORD& rdwKind, COLORREF& rcrColour, BYTE bLevel, BYTE bOperator, ByteBuffer& rOut);
  bool SetSourceRgb(DWORD& rdwKind, COLORREF& rcrColour, COLORREF crColour, BYTE bOperator, ByteBuffer& rOut);
  // Unlike its siblings it gets no kind or colour reference; the operator byte alone tells brush
  // from pen.
  bool SetSourcePattern(SHORT sId, SHORT sOriginX, SHORT sOriginY, USHORT usWidth, USHORT usHeight, BYTE bOperator,
                        ByteBuffer& rOut);
  // fPen chooses the side, pen or brush, for the operator and for the cached pattern fields, which
  // exist once for each.
  bool SetPattern(bool fPen, BYTE bSpace, BYTE bDepth, const ByteBuffer& krPalette, BYTE bColorMapping,
                  BYTE bColorDepth, USHORT usSourceWidth, USHORT usSourceHeight, USHORT usDestWidth,
                  USHORT usDestHeight, SHORT sPatternId, BYTE bPersistence, BYTE bCompression, BYTE bPadBytes,
                  const ByteBuffer& krPatternData, SHORT sOriginX, SHORT sOriginY, ByteBuffer& rOut);
  bool ManyPointPath(bool fBezier, LONG lCount, const POINTL* pPoints, POINTL* pLast, ByteBuffer& rOut);
  bool PackedPath(bool fBezier, USHORT usCount, const BYTE* pData, BYTE bPointType, bool fRelative, ByteBuffer& rOut);
  bool TextCodes(BYTE bOperator, USHORT usCount, const USHORT* pCodes, const SHORT* pXSpacing, const SHORT* pYSpacing,
                 ByteBuffer& rOut);
  bool ScanLineBlock(POINTL start, USHORT usCount, const POINTS* pPairs, ByteBuffer& rOut);
  // ReadImage and ReadRastPattern take the same block attributes, so only the operator byte
  // differs. The data must follow directly.
  bool RasterHeader(BYTE bOperator, USHORT usStartLine, USHORT usBlockHeight, BYTE bCompression, BYTE bPadBytes,
                    ULONG ulLength, ByteBuffer& rOut);
  bool ThreeObjectTypes(BYTE bOperator, BYTE bText, BYTE bVector, BYTE bRaster, ByteBuffer& rOut);
};
