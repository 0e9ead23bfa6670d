#pragma once
// The records in which the filter print ticket hands a job's settings to an
// XPS filter, one nested namespace per Print Schema feature. Page sizes are in
// microns, the watermark's geometry in DIPs (1/96 inch); model values are
// DataModelIds numbers. Every record default-constructs to the settings of a
// plain Letter job. The watermark records own their BSTRs: a copy holds a new
// BSTR of the same bytes, a move leaves the source null, and a failed
// allocation throws ATL::CAtlException(E_OUTOFMEMORY).
#include "CXString.h"
#include "DataModelIds.h"
#include "FiltkitExport.h"
#include "GdiTypes.h"
#include "Bstr.h"

namespace PrintSchema {

namespace PageMediaSize {
struct PageMediaSizeData {
  int32_t MediaSizeWidth = 215900;
  int32_t MediaSizeHeight = 279400;
};
}  // namespace PageMediaSize

namespace OutputPaperSize {
struct OutputPaperSizeData {
  int32_t MediaSizeWidth = 215900;
  int32_t MediaSizeHeight = 279400;
  // The model's size option the output size was taken from; 5001 for none.
  DataModelIds::tagValueEnum eMediaSizeOption = DataModelIds::VAL_UNSPECIFIED;
  // True when the size is the model's output size, not the page media size.
  bool bFromOutputSize = false;
};
}  // namespace OutputPaperSize

namespace PageImageableSize {
// The page as seen in its orientation, and the printable rectangle in it.
struct PageImageableData {
  int32_t ImageableSizeWidth = 0;
  int32_t ImageableSizeHeight = 0;
  int32_t OriginWidth = 0;
  int32_t OriginHeight = 0;
  int32_t ExtentWidth = 0;
  int32_t ExtentHeight = 0;
};
}  // namespace PageImageableSize

namespace NUp {
struct NUpData {
  int32_t iReserved0 = 0;
  int32_t PagesPerSheet = 1;  // 1, 2, 4, 6, 9 or 16
  int32_t iReserved2 = 0;
  DataModelIds::tagValueEnum ePageLayoutOutlines = DataModelIds::VAL_PAGE_LAYOUT_OUTLINES_OFF;
  DataModelIds::tagValueEnum eMargins = DataModelIds::VAL_MARGINS_STANDARD;
};
}  // namespace NUp

namespace PageScaling {
struct PageScalingData {
  int32_t eScalingOption = 6;
  int32_t OffsetWidth = 0;
  int32_t OffsetHeight = 0;
  int32_t ScaleWidth = 100;  // percent
  int32_t ScaleHeight = 100;
  // 0 BottomCenter, 1 BottomLeft, 2 BottomRight, 3 Center, 4 LeftCenter,
  // 5 RightCenter, 6 TopCenter, 7 TopLeft, 8 TopRight.
  int32_t eScaleOffsetAlignment = 3;
  bool bFitToPage = false;
  DataModelIds::tagValueEnum eFitToPage = DataModelIds::VAL_FIT_FORCE_TO_PAGE_NO_SCALE;
  DataModelIds::tagValueEnum ePageRotation = DataModelIds::VAL_KVND_PAGE_ROTATION_ROTATE_0;
  DataModelIds::tagValueEnum eMirrorImage = DataModelIds::VAL_MS_PS_MIRRORED_IMAGE_OFF;
};
}  // namespace PageScaling

namespace Binding {
struct BindingData {
  int32_t iReserved0 = 0;
  int32_t eBindingOption = 13;  // 13 no booklet, 2 folded on the left, 3 on the right
  int32_t GutterWidth = 0;      // 1/96 inch
  int32_t Creep = 0;            // 1/960 inch
};
}  // namespace Binding

namespace Watermark {

class FILTKIT_API WatermarkTextData {
 public:
  // Weight 400, output precision 7, quality 5, face "Arial"; empty text.
  WatermarkTextData();
  WatermarkTextData(const WatermarkTextData& kroOther);
  WatermarkTextData(WatermarkTextData&& roOther) noexcept;
  WatermarkTextData& operator=(const WatermarkTextData& kroOther);
  WatermarkTextData& operator=(WatermarkTextData&& roOther) noexcept;
  ~WatermarkTextData();

  LOGFONTW Font;
  int32_t FontSize = 72;  // points
  BSTR bstrText = nullptr;
  CXString strColor;  // "#RRGGBB"
  CXString strReserved;
};

class FILTKIT_API WatermarkImageData {
 public:
  WatermarkImageData();
  WatermarkImageData(const WatermarkImageData& kroOther);
  WatermarkImageData(WatermarkImageData&& roOther) noexcept;
  WatermarkImageData& operator=(const WatermarkImageData& kroOther);
  WatermarkImageData& operator=(WatermarkImageData&& roOther) noexcept;
  ~WatermarkImageData();

  BSTR bstrImageFile = nullptr;
  int32_t iReserved1 = 0;
  int32_t iReserved2 = 0;
  float fResolutionX = 96.0f;
  float fResolutionY = 96.0f;
};

// Field by field; the nested records copy and move with their own operations.
struct WatermarkData {
  int32_t eType = 4;  // 0 text, 1 date and time stamp, 2 image, 4 none
  float fTextX = 0.0f;
  float fTextY = 0.0f;
  float fTextWidth = 816.0f;
  float fTextHeight = 1056.0f;
  double XOffset = 0.0;
  double YOffset = 0.0;
  double PageWidth = 816.0;  // 8.5 inches
  double PageHeight = 1056.0;
  int32_t Density = 25;
  int32_t Angle = 0;  // degrees: the font escapement divided by -10
  float fScale = 0.0f;
  int32_t eDrawMode = 2;  // 0 background, 1 blended, 2 foreground
  bool bFirstPageOnly = false;
  WatermarkTextData TextData;
  WatermarkImageData ImageData;
  HANDLE hUserToken = nullptr;
  PageImageableSize::PageImageableData PageImageable;
};

}  // namespace Watermark

// The values are the positions of the options' keywords in the filter
// ticket's matching tables.
namespace PageOrientation {
enum EOrientationOption : int32_t { Landscape = 0, Portrait = 1, ReverseLandscape = 2, ReversePortrait = 3 };
}
namespace JobDuplexAllDocumentsContiguously {
enum EDuplexOption : int32_t { OneSided = 0, TwoSidedLongEdge = 1, TwoSidedShortEdge = 2 };
}
namespace PrintPreview {
// On: the model's print preview is on; Other: any other setting.
enum EPrintPreviewOption : int32_t { PrintPreviewOn = 0, PrintPreviewOther = 1 };
}

}  // namespace PrintSchema
