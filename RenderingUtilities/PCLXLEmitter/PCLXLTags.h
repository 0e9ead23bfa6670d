#pragma once
// Numbers of the PCL XL Feature Reference (protocol class 2.0 and 3.0): data
// type tags, attribute identifiers and operators, as the emitter writes them.
namespace pclxl {

// Data types.
constexpr unsigned char kUByte = 0xC0, kUInt16 = 0xC1, kUInt32 = 0xC2, kSInt16 = 0xC3, kSInt32 = 0xC4,
                        kReal32 = 0xC5;
constexpr unsigned char kUByteArray = 0xC8, kUInt16Array = 0xC9, kUInt32Array = 0xCA, kSInt16Array = 0xCB,
                        kSInt32Array = 0xCC, kReal32Array = 0xCD;
constexpr unsigned char kUByteXy = 0xD0, kUInt16Xy = 0xD1, kUInt32Xy = 0xD2, kSInt16Xy = 0xD3, kSInt32Xy = 0xD4,
                        kReal32Xy = 0xD5;
constexpr unsigned char kUByteBox = 0xE0, kUInt16Box = 0xE1, kUInt32Box = 0xE2, kSInt16Box = 0xE3,
                        kSInt32Box = 0xE4, kReal32Box = 0xE5;
constexpr unsigned char kAttrUByte = 0xF8, kAttrUInt16 = 0xF9, kEmbeddedData = 0xFA, kEmbeddedDataByte = 0xFB;

// Attributes.
enum Attribute : unsigned short {
  aPaletteDepth = 0x02, aColorSpace = 0x03, aNullBrush = 0x04, aNullPen = 0x05, aPaletteData = 0x06,
  aPatternSelectID = 0x08, aGrayLevel = 0x09, aRGBColor = 0x0B, aPatternOrigin = 0x0C,
  aNewDestinationSize = 0x0D, aColorTrapping = 0x1D, aTextObjects = 0x1E, aVectorObjects = 0x1F,
  aRasterObjects = 0x20, aMediaDestination = 0x24, aMediaSize = 0x25, aMediaSource = 0x26, aMediaType = 0x27,
  aOrientation = 0x28, aPageAngle = 0x29, aPageOrigin = 0x2A, aPageScale = 0x2B, aROP3 = 0x2C, aTxMode = 0x2D,
  aCustomMediaSize = 0x2F, aCustomMediaSizeUnits = 0x30, aPageCopies = 0x31, aSimplexPageMode = 0x34,
  aDuplexPageMode = 0x35, aDuplexPageSide = 0x36, aArcDirection = 0x41, aBoundingBox = 0x42, aDashOffset = 0x43,
  aEllipseDimension = 0x44, aEndPoint = 0x45, aFillMode = 0x46, aLineCapStyle = 0x47, aLineJoinStyle = 0x48,
  aMiterLength = 0x49, aLineDashStyle = 0x4A, aPenWidth = 0x4B, aPoint = 0x4C, aNumberOfPoints = 0x4D,
  aSolidLine = 0x4E, aStartPoint = 0x4F, aPointType = 0x50, aControlPoint1 = 0x51, aControlPoint2 = 0x52,
  aClipRegion = 0x53, aClipMode = 0x54, aColorDepth = 0x62, aBlockHeight = 0x63, aColorMapping = 0x64,
  aCompressMode = 0x65, aDestinationSize = 0x67, aPatternPersistence = 0x68, aPatternDefineID = 0x69,
  aSourceHeight = 0x6B, aSourceWidth = 0x6C, aStartLine = 0x6D, aPadBytesMultiple = 0x6E,
  aNumberOfScanLines = 0x73, aColorTreatment = 0x78, aCommentData = 0x81, aDataOrg = 0x82, aMeasure = 0x86,
  aSourceType = 0x88, aUnitsPerMeasure = 0x89, aStreamName = 0x8B, aStreamDataLength = 0x8C,
  aErrorReport = 0x8F, aCharAngle = 0xA1, aCharCode = 0xA2, aCharDataSize = 0xA3, aCharScale = 0xA4,
  aCharShear = 0xA5, aCharSize = 0xA6, aFontHeaderLength = 0xA7, aFontName = 0xA8, aFontFormat = 0xA9,
  aSymbolSet = 0xAA, aTextData = 0xAB, aCharSubModeArray = 0xAC, aWritingMode = 0xAD, aXSpacingData = 0xAF,
  aYSpacingData = 0xB0, aCharBoldValue = 0xB1,
};

// Operators.
enum Operator : unsigned char {
  oBeginSession = 0x41, oEndSession = 0x42, oBeginPage = 0x43, oEndPage = 0x44, oComment = 0x47,
  oOpenDataSource = 0x48, oCloseDataSource = 0x49, oBeginFontHeader = 0x4F, oReadFontHeader = 0x50,
  oEndFontHeader = 0x51, oBeginChar = 0x52, oReadChar = 0x53, oEndChar = 0x54, oRemoveFont = 0x55,
  oSetCharAttributes = 0x56, oSetColorTreatment = 0x58, oBeginStream = 0x5B, oReadStream = 0x5C,
  oEndStream = 0x5D, oExecStream = 0x5E, oRemoveStream = 0x5F, oPopGS = 0x60, oPushGS = 0x61,
  oSetClipReplace = 0x62, oSetBrushSource = 0x63, oSetCharAngle = 0x64, oSetCharScale = 0x65,
  oSetCharShear = 0x66, oSetClipIntersect = 0x67, oSetClipRectangle = 0x68, oSetClipToPage = 0x69,
  oSetColorSpace = 0x6A, oSetCursor = 0x6B, oSetCursorRel = 0x6C, oSetHalftoneMethod = 0x6D,
  oSetFillMode = 0x6E, oSetFont = 0x6F, oSetLineDash = 0x70, oSetLineCap = 0x71, oSetLineJoin = 0x72,
  oSetMiterLimit = 0x73, oSetPageDefaultCTM = 0x74, oSetPageOrigin = 0x75, oSetPageRotation = 0x76,
  oSetPageScale = 0x77, oSetPaintTxMode = 0x78, oSetPenSource = 0x79, oSetPenWidth = 0x7A, oSetROP = 0x7B,
  oSetSourceTxMode = 0x7C, oSetCharBoldValue = 0x7D, oSetNeutralAxis = 0x7E, oSetClipMode = 0x7F,
  oSetPathToClip = 0x80, oSetCharSubMode = 0x81, oCloseSubPath = 0x84, oNewPath = 0x85, oPaintPath = 0x86,
  oArcPath = 0x91, oSetColorTrapping = 0x92, oBezierPath = 0x93, oSetAdaptiveHalftoning = 0x94,
  oBezierRelPath = 0x95, oChord = 0x96, oChordPath = 0x97, oEllipse = 0x98, oEllipsePath = 0x99,
  oLinePath = 0x9B, oLineRelPath = 0x9D, oPie = 0x9E, oPiePath = 0x9F, oRectangle = 0xA0, oRectanglePath = 0xA1,
  oRoundRectangle = 0xA2, oRoundRectanglePath = 0xA3, oText = 0xA8, oTextPath = 0xA9, oBeginImage = 0xB0,
  oReadImage = 0xB1, oEndImage = 0xB2, oBeginRastPattern = 0xB3, oReadRastPattern = 0xB4,
  oEndRastPattern = 0xB5, oBeginScan = 0xB6, oEndScan = 0xB8, oScanLineRel = 0xB9,
};

constexpr unsigned char kColorSpaceRgb = 2;

}  // namespace pclxl
