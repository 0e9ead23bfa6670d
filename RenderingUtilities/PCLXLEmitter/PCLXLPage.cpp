// PCL XL sessions, pages, fonts, text, images, raster patterns, scan lines,
// user streams and the rendering controls.
#include <vector>

#include "CWmUtil.h"
#include "OrdanAssert.h"
#include "PCLXLEmitter.h"
#include "PCLXLTags.h"

#define ORDAN_FILE_CATEGORIES DebugMessageCategories::pclxlemitter

using namespace pclxl;

namespace {

ByteBuffer AnsiBytes(const CXString& krcsText) {
  ByteBuffer oBytes;
  oBytes.appendAscii(krcsText);
  return oBytes;
}

}  // namespace

// ---- Sessions, data source, graphics state, comments ------------------------------

bool PCLXLEmitter::xl_beginsession(USHORT usResX, USHORT usResY, BYTE bMeasure, BYTE bErrorReport, ByteBuffer& rOut) {
  return xl_data_uint16_xy(usResX, usResY, rOut) && xl_attribute(aUnitsPerMeasure, rOut) &&
         UByteAttr(bMeasure, aMeasure, rOut) && UByteAttr(bErrorReport, aErrorReport, rOut) &&
         Op(oBeginSession, rOut);
}
bool PCLXLEmitter::xl_endsession(ByteBuffer& rOut) { return Op(oEndSession, rOut); }
bool PCLXLEmitter::xl_opendatasource(BYTE bSourceType, BYTE bDataOrg, ByteBuffer& rOut) {
  return UByteAttr(bSourceType, aSourceType, rOut) && UByteAttr(bDataOrg, aDataOrg, rOut) &&
         Op(oOpenDataSource, rOut);
}
bool PCLXLEmitter::xl_closedatasource(ByteBuffer& rOut) { return Op(oCloseDataSource, rOut); }
bool PCLXLEmitter::xl_pushgs(ByteBuffer& rOut) { return Op(oPushGS, rOut); }
bool PCLXLEmitter::xl_popgs(ByteBuffer& rOut) { return Op(oPopGS, rOut); }

bool PCLXLEmitter::xl_comment(const CXString& krcsText, ByteBuffer& rOut) {
  if (krcsText.IsEmpty()) return true;
  return StringAttr(krcsText, aCommentData, rOut) && Op(oComment, rOut);
}

// ---- Pages -------------------------------------------------------------------------------
// Short arguments are ubyte values; a negative one leaves its attribute out.

namespace {

bool OptionalUByte(PCLXLEmitter& roEmitter, SHORT sValue, USHORT usAttribute, ByteBuffer& rOut) {
  if (sValue < 0) return true;
  return roEmitter.xl_data_ubyte(static_cast<BYTE>(sValue), rOut) && roEmitter.xl_attribute(usAttribute, rOut);
}

bool DuplexOrSimplex(PCLXLEmitter& roEmitter, SHORT sDuplexMode, bool fDuplex, SHORT sDuplexSide, ByteBuffer& rOut) {
  if (!fDuplex) return roEmitter.xl_data_ubyte(0, rOut) && roEmitter.xl_attribute(aSimplexPageMode, rOut);
  return OptionalUByte(roEmitter, sDuplexMode, aDuplexPageMode, rOut) &&
         OptionalUByte(roEmitter, sDuplexSide, aDuplexPageSide, rOut);
}

}  // namespace

bool PCLXLEmitter::xl_beginpage(SHORT sOrientation, SHORT sMediaSize, SHORT sMediaSource,
                                const CXString& krcsMediaType, SHORT sMediaDestination, SHORT sDuplexMode,
                                bool fDuplex, SHORT sDuplexSide, ByteBuffer& rOut) {
  return OptionalUByte(*this, sOrientation, aOrientation, rOut) && OptionalUByte(*this, sMediaSize, aMediaSize, rOut) &&
         OptionalUByte(*this, sMediaSource, aMediaSource, rOut) &&
         (krcsMediaType.IsEmpty() || StringAttr(krcsMediaType, aMediaType, rOut)) &&
         OptionalUByte(*this, sMediaDestination, aMediaDestination, rOut) &&
         DuplexOrSimplex(*this, sDuplexMode, fDuplex, sDuplexSide, rOut) && Op(oBeginPage, rOut);
}

bool PCLXLEmitter::xl_beginpage(SHORT sOrientation, SHORT sMediaSize, const CXString& krcsFirst,
                                const CXString& krcsSecond, SHORT sMediaDestination, SHORT sDuplexMode, bool fDuplex,
                                SHORT sDuplexSide, ByteBuffer& rOut) {
  return OptionalUByte(*this, sOrientation, aOrientation, rOut) && OptionalUByte(*this, sMediaSize, aMediaSize, rOut) &&
         (krcsFirst.IsEmpty() || StringAttr(krcsFirst, aMediaSource, rOut)) &&
         (krcsSecond.IsEmpty() || StringAttr(krcsSecond, aMediaType, rOut)) &&
         OptionalUByte(*this, sMediaDestination, aMediaDestination, rOut) &&
         DuplexOrSimplex(*this, sDuplexMode, fDuplex, sDuplexSide, rOut) && Op(oBeginPage, rOut);
}

bool PCLXLEmitter::xl_beginpage(SHORT sOrientation, SHORT sMediaSize, FLOAT fWidth, FLOAT fHeight, BYTE bUnits,
                                const CXString& krcsMediaType, SHORT sMediaDestination, SHORT sDuplexMode,
                                bool fDuplex, SHORT sDuplexSide, ByteBuffer& rOut) {
  return OptionalUByte(*this, sOrientation, aOrientation, rOut) && OptionalUByte(*this, sMediaSize, aMediaSize, rOut) &&
         xl_data_real32_xy(fWidth, fHeight, rOut) && xl_attribute(aCustomMediaSize, rOut) &&
         UByteAttr(bUnits, aCustomMediaSizeUnits, rOut) &&
         (krcsMediaType.IsEmpty() || StringAttr(krcsMediaType, aMediaType, rOut)) &&
         OptionalUByte(*this, sMediaDestination, aMediaDestination, rOut) &&
         DuplexOrSimplex(*this, sDuplexMode, fDuplex, sDuplexSide, rOut) && Op(oBeginPage, rOut);
}

bool PCLXLEmitter::xl_endpage(USHORT usCopies, ByteBuffer& rOut) {
  if (usCopies != 0 && !UInt16Attr(usCopies, aPageCopies, rOut)) return false;
  return Op(oEndPage, rOut);
}

// ---- Fonts and text ------------------------------------------------------------------------

bool PCLXLEmitter::xl_BeginFontHeader(const CXString& krcsName, ByteBuffer& rOut) {
  return StringAttr(krcsName, aFontName, rOut) && UByteAttr(0, aFontFormat, rOut) && Op(oBeginFontHeader, rOut);
}
bool PCLXLEmitter::xl_ReadFontHeader(USHORT usLength, const BYTE* pData, ByteBuffer& rOut) {
  return UInt16Attr(usLength, aFontHeaderLength, rOut) && Op(oReadFontHeader, rOut) &&
         xl_embeddeddata(usLength, pData, rOut);
}
bool PCLXLEmitter::xl_EndFontHeader(ByteBuffer& rOut) { return Op(oEndFontHeader, rOut); }
bool PCLXLEmitter::xl_BeginChar(const CXString& krcsName, ByteBuffer& rOut) {
  return StringAttr(krcsName, aFontName, rOut) && Op(oBeginChar, rOut);
}
bool PCLXLEmitter::xl_ReadChar(USHORT usCode, ULONG ulLength, const BYTE* pData, ByteBuffer& rOut) {
  return UInt16Attr(usCode, aCharCode, rOut) && xl_data_uint32(ulLength, rOut) && xl_attribute(aCharDataSize, rOut) &&
         Op(oReadChar, rOut) && xl_embeddeddata(ulLength, pData, rOut);
}
bool PCLXLEmitter::xl_EndChar(ByteBuffer& rOut) { return Op(oEndChar, rOut); }
bool PCLXLEmitter::xl_RemoveFont(const CXString& krcsName, ByteBuffer& rOut) {
  return StringAttr(krcsName, aFontName, rOut) && Op(oRemoveFont, rOut);
}

bool PCLXLEmitter::xl_SetFont(const CXString& krcsName, FLOAT fSize, USHORT usSymbolSet, ByteBuffer& rOut) {
  if (!m_fFontStateUnknown && fSize == m_fFontSize && usSymbolSet == m_usSymbolSet &&
      m_csFontName.Compare(krcsName) == 0)
    return false;
  if (!StringAttr(krcsName, aFontName, rOut) || !xl_data_real32(fSize, rOut) || !xl_attribute(aCharSize, rOut) ||
      !UInt16Attr(usSymbolSet, aSymbolSet, rOut) || !Op(oSetFont, rOut))
    return false;
  m_csFontName = krcsName;
  m_fFontSize = fSize;
  m_usSymbolSet = usSymbolSet;
  return true;
}

bool PCLXLEmitter::xl_SetCharAngle(USHORT usAngle, ByteBuffer& rOut) {
  if (!m_fFontStateUnknown && usAngle == m_usCharAngle) return true;
  m_usCharAngle = usAngle;
  return UInt16Attr(usAngle, aCharAngle, rOut) && Op(oSetCharAngle, rOut);
}

bool PCLXLEmitter::xl_SetCharScale(FLOAT fScaleX, FLOAT fScaleY, ByteBuffer& rOut) {
  if (!m_fFontStateUnknown && fScaleX == m_fCharScaleX && fScaleY == m_fCharScaleY) return true;
  m_fCharScaleX = fScaleX;
  m_fCharScaleY = fScaleY;
  if (!xl_data_real32_xy(fScaleX, fScaleY, rOut) || !xl_attribute(aCharScale, rOut) || !Op(oSetCharScale, rOut))
    return false;
  if (!m_fFontStateUnknown) return UInt16Attr(m_usCharAngle, aCharAngle, rOut) && Op(oSetCharAngle, rOut);
  return true;
}

bool PCLXLEmitter::xl_SetCharShear(FLOAT fShearX, FLOAT fShearY, ByteBuffer& rOut) {
  if (!m_fFontStateUnknown && fShearX == m_fCharShearX && fShearY == m_fCharShearY) return true;
  m_fCharShearX = fShearX;
  m_fCharShearY = fShearY;
  if (!xl_data_real32_xy(fShearX, fShearY, rOut) || !xl_attribute(aCharShear, rOut) || !Op(oSetCharShear, rOut))
    return false;
  if (!m_fFontStateUnknown) return UInt16Attr(m_usCharAngle, aCharAngle, rOut) && Op(oSetCharAngle, rOut);
  return true;
}

bool PCLXLEmitter::xl_SetCharBoldValue(FLOAT fValue, ByteBuffer& rOut) {
  if (!m_fFontStateUnknown && fValue == m_fCharBoldValue) return true;
  m_fCharBoldValue = fValue;
  return xl_data_real32(fValue, rOut) && xl_attribute(aCharBoldValue, rOut) && Op(oSetCharBoldValue, rOut);
}

bool PCLXLEmitter::xl_SetCharSubMode(USHORT usCount, const BYTE* pData, ByteBuffer& rOut) {
  if (usCount == 0 || pData == nullptr) return false;
  if (!m_fFontStateUnknown && pData[0] == m_bCharSubMode) return true;
  m_bCharSubMode = pData[0];
  return xl_data_ubyte_array(usCount, pData, rOut) && xl_attribute(aCharSubModeArray, rOut) &&
         Op(oSetCharSubMode, rOut);
}

bool PCLXLEmitter::xl_SetCharAttributes(BYTE bMode, ByteBuffer& rOut) {
  if (!m_fFontStateUnknown && bMode == m_bCharAttributes) return true;
  m_bCharAttributes = bMode;
  return UByteAttr(bMode, aWritingMode, rOut) && Op(oSetCharAttributes, rOut);
}

bool PCLXLEmitter::TextCodes(BYTE bOperator, USHORT usCount, const USHORT* pCodes, const SHORT* pXSpacing,
                             const SHORT* pYSpacing, ByteBuffer& rOut) {
  if (!xl_data_uint16_array(usCount, pCodes, rOut) || !xl_attribute(aTextData, rOut)) return false;
  if (pXSpacing != nullptr && !(xl_data_sint16_array(usCount, pXSpacing, rOut) && xl_attribute(aXSpacingData, rOut)))
    return false;
  if (pYSpacing != nullptr && !(xl_data_sint16_array(usCount, pYSpacing, rOut) && xl_attribute(aYSpacingData, rOut)))
    return false;
  m_fFontStateUnknown = false;
  return Op(bOperator, rOut);
}

bool PCLXLEmitter::xl_Text(USHORT usCount, const USHORT* pCodes, const SHORT* pXSpacing, const SHORT* pYSpacing,
                           ByteBuffer& rOut) {
  return TextCodes(oText, usCount, pCodes, pXSpacing, pYSpacing, rOut);
}

bool PCLXLEmitter::xl_TextPath(USHORT usCount, const USHORT* pCodes, const SHORT* pXSpacing, const SHORT* pYSpacing,
                               ByteBuffer& rOut) {
  return TextCodes(oTextPath, usCount, pCodes, pXSpacing, pYSpacing, rOut);
}

bool PCLXLEmitter::xl_Text(const CXString& krcsText, const SHORT* pXSpacing, const SHORT* pYSpacing,
                           ByteBuffer& rOut) {
  const ByteBuffer koBytes = AnsiBytes(krcsText);
  if (koBytes.size() > kulMaxArrayCount) return false;
  const ULONG kulCount = static_cast<ULONG>(koBytes.size());
  if (!xl_data_ubyte_array(kulCount, koBytes.getLpbyte(), rOut) || !xl_attribute(aTextData, rOut)) return false;
  if (pXSpacing != nullptr && !(xl_data_sint16_array(kulCount, pXSpacing, rOut) && xl_attribute(aXSpacingData, rOut)))
    return false;
  if (pYSpacing != nullptr && !(xl_data_sint16_array(kulCount, pYSpacing, rOut) && xl_attribute(aYSpacingData, rOut)))
    return false;
  m_fFontStateUnknown = false;
  return Op(oText, rOut);
}

// ---- Images and raster patterns ----------------------------------------------------------------

bool PCLXLEmitter::xl_beginimage(BYTE bColorMapping, BYTE bColorDepth, USHORT usSourceWidth, USHORT usSourceHeight,
                                 USHORT usDestWidth, USHORT usDestHeight, ByteBuffer& rOut) {
  return UByteAttr(bColorMapping, aColorMapping, rOut) && UByteAttr(bColorDepth, aColorDepth, rOut) &&
         UInt16Attr(usSourceWidth, aSourceWidth, rOut) && UInt16Attr(usSourceHeight, aSourceHeight, rOut) &&
         xl_data_uint16_xy(usDestWidth, usDestHeight, rOut) && xl_attribute(aDestinationSize, rOut) &&
         Op(oBeginImage, rOut);
}

bool PCLXLEmitter::RasterHeader(BYTE bOperator, USHORT usStartLine, USHORT usBlockHeight, BYTE bCompression,
                                BYTE bPadBytes, ULONG ulLength, ByteBuffer& rOut) {
  if (!UInt16Attr(usStartLine, aStartLine, rOut) || !UInt16Attr(usBlockHeight, aBlockHeight, rOut) ||
      !UByteAttr(bCompression, aCompressMode, rOut))
    return false;
  if (bPadBytes != 0 && bPadBytes != 4 && !UByteAttr(bPadBytes, aPadBytesMultiple, rOut)) return false;
  return Op(bOperator, rOut) && xl_embeddeddata_hdr(ulLength, rOut);
}

bool PCLXLEmitter::xl_readimage_hdr(USHORT usStartLine, USHORT usBlockHeight, BYTE bCompression, BYTE bPadBytes,
                                    ULONG ulLength, ByteBuffer& rOut) {
  return RasterHeader(oReadImage, usStartLine, usBlockHeight, bCompression, bPadBytes, ulLength, rOut);
}

bool PCLXLEmitter::xl_readimage(USHORT usStartLine, USHORT usBlockHeight, BYTE bCompression, BYTE bPadBytes,
                                ULONG ulLength, const BYTE* pData, ByteBuffer& rOut) {
  if (ulLength > 0 && pData == nullptr) return false;
  return xl_readimage_hdr(usStartLine, usBlockHeight, bCompression, bPadBytes, ulLength, rOut) &&
         xl_readimage_data(ulLength, pData, rOut);
}

bool PCLXLEmitter::xl_endimage(ByteBuffer& rOut) { return Op(oEndImage, rOut); }

bool PCLXLEmitter::xl_beginrastpattern(BYTE bColorMapping, BYTE bColorDepth, USHORT usSourceWidth,
                                       USHORT usSourceHeight, USHORT usDestWidth, USHORT usDestHeight,
                                       SHORT sPatternId, BYTE bPersistence, ByteBuffer& rOut) {
  return UByteAttr(bColorMapping, aColorMapping, rOut) && UByteAttr(bColorDepth, aColorDepth, rOut) &&
         UInt16Attr(usSourceWidth, aSourceWidth, rOut) && UInt16Attr(usSourceHeight, aSourceHeight, rOut) &&
         xl_data_uint16_xy(usDestWidth, usDestHeight, rOut) && xl_attribute(aDestinationSize, rOut) &&
         SInt16Attr(sPatternId, aPatternDefineID, rOut) && UByteAttr(bPersistence, aPatternPersistence, rOut) &&
         Op(oBeginRastPattern, rOut);
}

bool PCLXLEmitter::xl_readrastpattern_hdr(USHORT usStartLine, USHORT usBlockHeight, BYTE bCompression, BYTE bPadBytes,
                                          ULONG ulLength, ByteBuffer& rOut) {
  return RasterHeader(oReadRastPattern, usStartLine, usBlockHeight, bCompression, bPadBytes, ulLength, rOut);
}

bool PCLXLEmitter::xl_readrastpattern(USHORT usStartLine, USHORT usBlockHeight, BYTE bCompression, BYTE bPadBytes,
                                      const ByteBuffer& krData, ByteBuffer& rOut) {
  return xl_readrastpattern_hdr(usStartLine, usBlockHeight, bCompression, bPadBytes,
                                static_cast<ULONG>(krData.size()), rOut) &&
         xl_readrastpattern_data(krData, rOut);
}

bool PCLXLEmitter::xl_readrastpattern_data(const ByteBuffer& krData, ByteBuffer& rOut) {
  rOut.append(krData);
  return true;
}

bool PCLXLEmitter::xl_endrastpattern(ByteBuffer& rOut) { return Op(oEndRastPattern, rOut); }

// ---- Scan lines ---------------------------------------------------------------------------------

bool PCLXLEmitter::xl_beginscan(ByteBuffer& rOut) { return Op(oBeginScan, rOut); }
bool PCLXLEmitter::xl_endscan(ByteBuffer& rOut) { return Op(oEndScan, rOut); }
bool PCLXLEmitter::xl_scanlinerel(USHORT usCount, ByteBuffer& rOut) {
  if (usCount > 1 && !UInt16Attr(usCount, aNumberOfScanLines, rOut)) return false;
  return Op(oScanLineRel, rOut);
}

// The block of one scan line: byte 3, start x and y, the pair count, the
// pair type (0 byte pairs, 2 16-bit pairs), then the pairs.
bool PCLXLEmitter::ScanLineBlock(POINTL start, USHORT usCount, const POINTS* pPairs, ByteBuffer& rOut) {
  bool fWide = false;
  for (USHORT i = 0; i < usCount; ++i)
    fWide = fWide || static_cast<USHORT>(pPairs[i].x) > 255 || static_cast<USHORT>(pPairs[i].y) > 255;
  ByteBuffer oBlock;
  oBlock.push_back(3);
  xlputuint16(static_cast<USHORT>(start.x), oBlock);
  xlputuint16(static_cast<USHORT>(start.y), oBlock);
  xlputuint16(usCount, oBlock);
  oBlock.push_back(fWide ? 2 : 0);
  for (USHORT i = 0; i < usCount; ++i) {
    if (fWide) {
      xlputuint16(static_cast<USHORT>(pPairs[i].x), oBlock);
      xlputuint16(static_cast<USHORT>(pPairs[i].y), oBlock);
    } else {
      oBlock.push_back(static_cast<BYTE>(pPairs[i].x));
      oBlock.push_back(static_cast<BYTE>(pPairs[i].y));
    }
  }
  return xl_embeddeddata(static_cast<ULONG>(oBlock.size()), oBlock.getLpbyte(), rOut);
}

bool PCLXLEmitter::xl_scanlinerel_data(POINTL start, USHORT usCount, const POINTS* pPairs, ByteBuffer& rOut) {
  if (pPairs == nullptr && usCount > 0) return false;
  return ScanLineBlock(start, usCount, pPairs, rOut);
}

bool PCLXLEmitter::xl_scanline_data(POINTL start, USHORT usCount, const POINTS* pPairs, ByteBuffer& rOut) {
  const POINTS* pPoints = pPairs;
  X_ASSERT(pPoints != 0);
  if (pPoints == nullptr) return false;
  // Absolute (x start, x end) pairs become gaps and runs.
  std::vector<POINTS> vRelative(usCount);
  SHORT sPrevious = static_cast<SHORT>(start.x);
  for (USHORT i = 0; i < usCount; ++i) {
    vRelative[i].x = static_cast<SHORT>(pPoints[i].x - sPrevious);
    vRelative[i].y = static_cast<SHORT>(pPoints[i].y - pPoints[i].x);
    sPrevious = pPoints[i].y;
  }
  return ScanLineBlock(start, usCount, vRelative.data(), rOut);
}

// ---- User streams ----------------------------------------------------------------------------------

bool PCLXLEmitter::StreamNameAttr(const CXString& krcsName, ByteBuffer& rOut) {
  const CXString& stream = krcsName;
  X_ASSERT(!stream.IsEmpty());
  if (stream.IsEmpty()) return false;
  const ByteBuffer koBytes = AnsiBytes(stream);
  if (koBytes.size() > kulMaxArrayCount) return false;
  return xl_data_stream_array(static_cast<ULONG>(koBytes.size()), koBytes.getLpbyte(), rOut) &&
         xl_attribute(aStreamName, rOut);
}

bool PCLXLEmitter::xl_beginstream(const CXString& krcsName, ByteBuffer& rOut) {
  return StreamNameAttr(krcsName, rOut) && Op(oBeginStream, rOut);
}
bool PCLXLEmitter::xl_readstream(ULONG ulLength, ByteBuffer& rOut) {
  return xl_data_uint32(ulLength, rOut) && xl_attribute(aStreamDataLength, rOut) && Op(oReadStream, rOut);
}
bool PCLXLEmitter::xl_endstream(ByteBuffer& rOut) { return Op(oEndStream, rOut); }
bool PCLXLEmitter::xl_execstream(const CXString& krcsName, ByteBuffer& rOut) {
  return StreamNameAttr(krcsName, rOut) && Op(oExecStream, rOut);
}
bool PCLXLEmitter::xl_removestream(const CXString& krcsName, ByteBuffer& rOut) {
  return StreamNameAttr(krcsName, rOut) && Op(oRemoveStream, rOut);
}

// ---- Rendering controls --------------------------------------------------------------------------------

bool PCLXLEmitter::xl_setcolortreatment(USHORT usValue, ByteBuffer& rOut) {
  return UByteAttr(static_cast<BYTE>(usValue), aColorTreatment, rOut) && Op(oSetColorTreatment, rOut);
}
bool PCLXLEmitter::xl_setcolortrapping(USHORT usValue, ByteBuffer& rOut) {
  return UByteAttr(static_cast<BYTE>(usValue), aColorTrapping, rOut) && Op(oSetColorTrapping, rOut);
}
bool PCLXLEmitter::xl_setneutralaxis(USHORT usValue, USHORT usAttribute, ByteBuffer& rOut) {
  return UByteAttr(static_cast<BYTE>(usValue), usAttribute, rOut) && Op(oSetNeutralAxis, rOut);
}
bool PCLXLEmitter::xl_setadaptivehalftoning(USHORT usValue, USHORT usAttribute, ByteBuffer& rOut) {
  return UByteAttr(static_cast<BYTE>(usValue), usAttribute, rOut) && Op(oSetAdaptiveHalftoning, rOut);
}
bool PCLXLEmitter::xl_sethalftonemethod(USHORT usValue, USHORT usAttribute, ByteBuffer& rOut) {
  return UByteAttr(static_cast<BYTE>(usValue), usAttribute, rOut) && Op(oSetHalftoneMethod, rOut);
}
bool PCLXLEmitter::xl_sethalftonemethod(USHORT x, USHORT y, USHORT usAttribute, ByteBuffer& rOut) {
  return xl_data_uint16_xy(x, y, rOut) && xl_attribute(usAttribute, rOut) && Op(oSetHalftoneMethod, rOut);
}

bool PCLXLEmitter::ThreeObjectTypes(BYTE bOperator, BYTE bText, BYTE bVector, BYTE bRaster, ByteBuffer& rOut) {
  return UByteAttr(bText, aTextObjects, rOut) && UByteAttr(bVector, aVectorObjects, rOut) &&
         UByteAttr(bRaster, aRasterObjects, rOut) && Op(bOperator, rOut);
}
bool PCLXLEmitter::xl_setneutralaxis_text_vector_raster(BYTE bText, BYTE bVector, BYTE bRaster, ByteBuffer& rOut) {
  return ThreeObjectTypes(oSetNeutralAxis, bText, bVector, bRaster, rOut);
}
bool PCLXLEmitter::xl_setadaptivehalftoning_text_vector_raster(BYTE bText, BYTE bVector, BYTE bRaster,
                                                               ByteBuffer& rOut) {
  return ThreeObjectTypes(oSetAdaptiveHalftoning, bText, bVector, bRaster, rOut);
}
bool PCLXLEmitter::xl_sethalftonemethod_text_vector_raster(BYTE bText, BYTE bVector, BYTE bRaster, ByteBuffer& rOut) {
  return ThreeObjectTypes(oSetHalftoneMethod, bText, bVector, bRaster, rOut);
}

// ---- Compression -----------------------------------------------------------------------------------------

bool PCLXLEmitter::Compress(bool fDeltaRow, bool fAllowDelta, LONG lRowLength, LONG lRows, const BYTE* pData,
                            ByteBuffer& rOut) {
  if (pData == nullptr || lRowLength <= 0 || lRows <= 0) return true;
  CWmUtil oUtil;
  if (fDeltaRow && fAllowDelta) {
    const LONG klRowBytes = lRowLength * 3;
    std::vector<BYTE> vSeed(static_cast<size_t>(klRowBytes), 0);
    // A row of commands is at most a command and two offset bytes per 8 bytes of change.
    std::vector<BYTE> vCommands(static_cast<size_t>(klRowBytes) * 2 + 16);
    for (LONG lRow = 0; lRow < lRows; ++lRow) {
      BYTE* pRow = const_cast<BYTE*>(pData) + static_cast<size_t>(lRow) * klRowBytes;
      const LONG klCount = oUtil.DeltaRowEncoder(vCommands.data(), pRow, vSeed.data(), klRowBytes,
                                                 static_cast<ULONG>(vCommands.size()), 0);
      if (klCount < 0 || klCount > 0xFFFF) return true;
      xlputuint16(static_cast<USHORT>(klCount), rOut);
      rOut.insert(rOut.end(), vCommands.begin(), vCommands.begin() + klCount);
      std::copy(pRow, pRow + klRowBytes, vSeed.begin());
    }
    return true;
  }
  const LONG klPadded = (lRowLength + 3) & ~3;
  std::vector<BYTE> vRow(static_cast<size_t>(klPadded), 0);
  std::vector<BYTE> vRuns(static_cast<size_t>(klPadded) * 2 + 16);
  for (LONG lRow = 0; lRow < lRows; ++lRow) {
    std::copy(pData + static_cast<size_t>(lRow) * lRowLength, pData + static_cast<size_t>(lRow + 1) * lRowLength,
              vRow.begin());
    const int kiCount = oUtil.PostscriptRLE(vRuns.data(), vRow.data(), static_cast<int>(klPadded),
                                            static_cast<ULONG>(vRuns.size()));
    if (kiCount < 0) return true;
    rOut.insert(rOut.end(), vRuns.begin(), vRuns.begin() + kiCount);
  }
  return true;
}

#undef ORDAN_FILE_CATEGORIES
