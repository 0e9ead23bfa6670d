// The setting records' defaults, and the watermark records' ownership of
// their BSTRs through copies, moves and failed allocations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "AtlException.h"
#include "Bstr.h"
#include "PrintSchemaSettings.h"

namespace {

namespace PS = PrintSchema;
namespace WM = PrintSchema::Watermark;

// A null BSTR becomes the visible text <null>, so it cannot be confused with an empty one. The
// length comes from the BSTR itself, not from a search for a terminator.
std::u16string Text(BSTR bstr) { return bstr == nullptr ? std::u16string(u"<null>") : std::u16string(bstr, SysStringLen(bstr)); }

// The caller owns the result. A failed allocation is reported with EXPECT, as the ASSERT macros
// can only be used in functions returning void.
BSTR Alloc(const char16_t* psz) {
  BSTR bstr = SysAllocString(psz);
  EXPECT_NE(bstr, nullptr);
  return bstr;
}

// Gives the record a new string to own and frees the one it had; SysFreeString accepts null. The
// old string goes first, so psz must not point into it.
void Replace(BSTR& rbstr, const char16_t* psz) {
  SysFreeString(rbstr);
  rbstr = Alloc(psz);
}

// A watermark with its own text and image path.
WM::WatermarkData MakeWatermark() {
  // Starts from the defaults and moves away from them, for example type 0 instead of 4 and angle
  // 45 instead of 0. A copy that merely default-constructed its fields would therefore be noticed.
  WM::WatermarkData oData;
  oData.eType = 0;
  oData.Angle = 45;
  Replace(oData.TextData.bstrText, u"Draft");
  oData.TextData.strColor = CXString(u"#FF0000");
  Replace(oData.ImageData.bstrImageFile, u"C:\\Watermarks\\logo.png");
  return oData;
}

// The paper sizes agree with each other: 215900 by 279400 microns is 8.5 by 11 inches, and at 96
// units to the inch that makes 816 by 1056, the watermark's page and text size.
TEST(PrintSchemaSettingsTest, DefaultsDescribeAPlainLetterJob) {
  const PS::PageMediaSize::PageMediaSizeData oMedia;
  const PS::OutputPaperSize::OutputPaperSizeData oOutput;
  const PS::PageImageableSize::PageImageableData oImageable;
  const PS::NUp::NUpData oNUp;
  const PS::PageScaling::PageScalingData oScaling;
  const PS::Binding::BindingData oBinding;
  const WM::WatermarkData oWatermark;
  // Everything is widened to double so that integers, floats, flags and enumerators fit one table.
  // The expected values are whole numbers that a double holds exactly, which is why plain equality
  // is enough. The token is a handle, so the table stores whether it is non-null.
  struct Case {
    const char* field;
    double actual, expected;
  } kCases[] = {
      {"PageMediaSize width", double(oMedia.MediaSizeWidth), 215900},
      {"PageMediaSize height", double(oMedia.MediaSizeHeight), 279400},
      {"OutputPaperSize width", double(oOutput.MediaSizeWidth), 215900},
      {"OutputPaperSize height", double(oOutput.MediaSizeHeight), 279400},
      {"OutputPaperSize option", double(oOutput.eMediaSizeOption), 5001},
      {"OutputPaperSize from output", double(oOutput.bFromOutputSize), 0},
      {"Imageable width", double(oImageable.ImageableSizeWidth), 0},
      {"Imageable extent height", double(oImageable.ExtentHeight), 0},
      {"NUp reserved 0", double(oNUp.iReserved0), 0},
      {"NUp pages per sheet", double(oNUp.PagesPerSheet), 1},
      {"NUp reserved 2", double(oNUp.iReserved2), 0},
      {"NUp outlines", double(oNUp.ePageLayoutOutlines), 7611},
      {"NUp margins", double(oNUp.eMargins), 8010},
      {"Scaling option", double(oScaling.eScalingOption), 6},
      {"Scaling offset width", double(oScaling.OffsetWidth), 0},
      {"Scaling offset height", double(oScaling.OffsetHeight), 0},
      {"Scaling scale width", double(oScaling.ScaleWidth), 100},
      {"Scaling scale height", double(oScaling.ScaleHeight), 100},
      {"Scaling alignment", double(oScaling.eScaleOffsetAlignment), 3},
      {"Scaling fit flag", double(oScaling.bFitToPage), 0},
      {"Scaling fit", double(oScaling.eFitToPage), 7261},
      {"Scaling rotation", double(oScaling.ePageRotation), 5600},
      {"Scaling mirror", double(oScaling.eMirrorImage), 5190},
      {"Binding reserved", double(oBinding.iReserved0), 0},
      {"Binding option", double(oBinding.eBindingOption), 13},
      {"Binding gutter", double(oBinding.GutterWidth), 0},
      {"Binding creep", double(oBinding.Creep), 0},
      {"Watermark type", double(oWatermark.eType), 4},
      {"Watermark text x", double(oWatermark.fTextX), 0},
      {"Watermark text y", double(oWatermark.fTextY), 0},
      {"Watermark text width", double(oWatermark.fTextWidth), 816},
      {"Watermark text height", double(oWatermark.fTextHeight), 1056},
      {"Watermark x offset", oWatermark.XOffset, 0},
      {"Watermark y offset", oWatermark.YOffset, 0},
      {"Watermark page width", oWatermark.PageWidth, 816},
      {"Watermark page height", oWatermark.PageHeight, 1056},
      {"Watermark density", double(oWatermark.Density), 25},
      {"Watermark angle", double(oWatermark.Angle), 0},
      {"Watermark scale", double(oWatermark.fScale), 0},
      {"Watermark draw mode", double(oWatermark.eDrawMode), 2},
      {"Watermark first page only", double(oWatermark.bFirstPageOnly), 0},
      {"Watermark user token", double(oWatermark.hUserToken != nullptr), 0},
      {"Watermark imageable width", double(oWatermark.PageImageable.ImageableSizeWidth), 0},
      {"Font size", double(oWatermark.TextData.FontSize), 72},
      {"Font height", double(oWatermark.TextData.Font.lfHeight), 0},
      {"Font escapement", double(oWatermark.TextData.Font.lfEscapement), 0},
      {"Font weight", double(oWatermark.TextData.Font.lfWeight), 400},
      {"Font italic", double(oWatermark.TextData.Font.lfItalic), 0},
      {"Font char set", double(oWatermark.TextData.Font.lfCharSet), 0},
      {"Font output precision", double(oWatermark.TextData.Font.lfOutPrecision), 7},
      {"Font clip precision", double(oWatermark.TextData.Font.lfClipPrecision), 0},
      {"Font quality", double(oWatermark.TextData.Font.lfQuality), 5},
      {"Font pitch and family", double(oWatermark.TextData.Font.lfPitchAndFamily), 0},
      {"Image reserved 1", double(oWatermark.ImageData.iReserved1), 0},
      {"Image reserved 2", double(oWatermark.ImageData.iReserved2), 0},
      {"Image resolution x", double(oWatermark.ImageData.fResolutionX), 96},
      {"Image resolution y", double(oWatermark.ImageData.fResolutionY), 96},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(c.actual, c.expected);
  }
  const LOGFONTW& krFont = oWatermark.TextData.Font;
  EXPECT_EQ(std::u16string(krFont.lfFaceName), u"Arial");
  // Arial fills indexes 0 to 4. From index 5 on, the whole array has to be zero, not just the
  // terminator.
  for (size_t i = 5; i < LF_FACESIZE; ++i) EXPECT_EQ(krFont.lfFaceName[i], 0) << i;
  EXPECT_EQ(std::u16string(oWatermark.TextData.strColor), u"#000000");
  EXPECT_TRUE(oWatermark.TextData.strReserved.IsEmpty());
  // The empty texts are real, empty BSTRs.
  ASSERT_NE(oWatermark.TextData.bstrText, nullptr);
  // SysStringLen also returns 0 for null, so the length alone could not tell a null string from an
  // empty one; the assertion before it does.
  EXPECT_EQ(SysStringLen(oWatermark.TextData.bstrText), 0u);
  ASSERT_NE(oWatermark.ImageData.bstrImageFile, nullptr);
  EXPECT_EQ(SysStringLen(oWatermark.ImageData.bstrImageFile), 0u);
  // The option enumerations are the positions of their keywords.
  EXPECT_EQ(PS::PageOrientation::Landscape, 0);
  // The values count from 0, so the fourth keyword is 3. Inserting or reordering enumerators would
  // shift these numbers.
  EXPECT_EQ(PS::PageOrientation::ReversePortrait, 3);
  EXPECT_EQ(PS::JobDuplexAllDocumentsContiguously::TwoSidedShortEdge, 2);
  EXPECT_EQ(PS::PrintPreview::PrintPreviewOther, 1);
}

// Covers copy construction and copy assignment. Different pointers show that the strings were
// duplicated, and equal text shows that their content came along.
TEST(PrintSchemaSettingsTest, ACopiedWatermarkKeepsItsOwnStrings) {
  WM::WatermarkData oFirst = MakeWatermark();
  {
    // The inner scope destroys both copies while oFirst is still alive. If a copy shared a string
    // with it, the reads after the block would touch freed memory.
    WM::WatermarkData oCopy(oFirst);
    EXPECT_NE(oCopy.TextData.bstrText, oFirst.TextData.bstrText);
    EXPECT_NE(oCopy.ImageData.bstrImageFile, oFirst.ImageData.bstrImageFile);
    EXPECT_EQ(Text(oCopy.TextData.bstrText), u"Draft");
    EXPECT_EQ(Text(oCopy.ImageData.bstrImageFile), u"C:\\Watermarks\\logo.png");
    EXPECT_EQ(oCopy.Angle, 45);
    EXPECT_EQ(std::u16string(oCopy.TextData.strColor), u"#FF0000");
    WM::WatermarkData oAssigned;
    // The target already owns its default empty strings, so this path has to replace strings,
    // whereas the copy constructor starts with none.
    oAssigned = oFirst;
    EXPECT_NE(oAssigned.TextData.bstrText, oFirst.TextData.bstrText);
    EXPECT_EQ(Text(oAssigned.TextData.bstrText), u"Draft");
    EXPECT_EQ(oAssigned.eType, 0);
  }  // both copies freed their strings
  EXPECT_EQ(Text(oFirst.TextData.bstrText), u"Draft");
  EXPECT_EQ(Text(oFirst.ImageData.bstrImageFile), u"C:\\Watermarks\\logo.png");
}

// Checks that copying works on the byte length. Taken as whole characters, the three bytes of abc
// would shrink to one character, or two bytes, and lose the c.
TEST(PrintSchemaSettingsTest, CopiesKeepTheBytesAndNullStaysNull) {
  // The last row has a zero after each letter, so a copy that stopped at the first zero byte would
  // fall short of the four bytes.
  struct Case {
    const char* name;
    const char* bytes;
    UINT length;  // bytes; may be odd
  } kCases[] = {{"null", nullptr, 0}, {"empty", "", 0}, {"odd length", "abc", 3}, {"text", "W\0M\0", 4}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WM::WatermarkTextData oText;
    WM::WatermarkImageData oImage;
    // The new records already own empty strings. These are freed before the pointers are
    // overwritten, which would otherwise leak them.
    SysFreeString(oText.bstrText);
    SysFreeString(oImage.bstrImageFile);
    // Each record frees its own string, so each needs a separate allocation even though the bytes
    // are the same.
    oText.bstrText = c.bytes == nullptr ? nullptr : SysAllocStringByteLen(c.bytes, c.length);
    oImage.bstrImageFile = c.bytes == nullptr ? nullptr : SysAllocStringByteLen(c.bytes, c.length);
    // The text record goes through the copy constructor and the image record through copy
    // assignment, so each row exercises both.
    const WM::WatermarkTextData oTextCopy(oText);
    WM::WatermarkImageData oImageCopy;
    oImageCopy = oImage;
    // The pairs hold plain pointers to strings that the records still own; nothing is to be freed
    // here.
    for (auto [bstrSource, bstrCopy] : {std::pair{oText.bstrText, oTextCopy.bstrText}, std::pair{oImage.bstrImageFile, oImageCopy.bstrImageFile}}) {
      if (c.bytes == nullptr) {
        EXPECT_EQ(bstrCopy, nullptr);
        continue;
      }
      ASSERT_NE(bstrCopy, nullptr);
      EXPECT_NE(bstrCopy, bstrSource);
      // Has to be an ASSERT: with a shorter copy, the memcmp below would read past its end.
      ASSERT_EQ(SysStringByteLen(bstrCopy), c.length);
      EXPECT_EQ(std::memcmp(bstrCopy, c.bytes, c.length), 0);
    }
  }
}

// A move must hand over the very same BSTRs, so addresses are compared and not just text.
TEST(PrintSchemaSettingsTest, MovesTakeTheStringsAndLeaveTheSourceNull) {
  WM::WatermarkData oSource = MakeWatermark();
  // Remembered for comparison only; ownership stays with the records.
  const BSTR bstrText = oSource.TextData.bstrText;
  const BSTR bstrImage = oSource.ImageData.bstrImageFile;
  WM::WatermarkData oMoved(std::move(oSource));
  EXPECT_EQ(oMoved.TextData.bstrText, bstrText);
  EXPECT_EQ(oMoved.ImageData.bstrImageFile, bstrImage);
  // The moved-from record is inspected on purpose. Its null pointers are what keeps two
  // destructors from freeing the same string.
  EXPECT_EQ(oSource.TextData.bstrText, nullptr);
  EXPECT_EQ(oSource.ImageData.bstrImageFile, nullptr);
  EXPECT_EQ(oMoved.Angle, 45);

  WM::WatermarkData oTarget;
  oTarget = std::move(oMoved);  // frees the target's empty strings
  EXPECT_EQ(oTarget.TextData.bstrText, bstrText);
  EXPECT_EQ(oTarget.ImageData.bstrImageFile, bstrImage);
  EXPECT_EQ(oMoved.TextData.bstrText, nullptr);
  EXPECT_EQ(oMoved.ImageData.bstrImageFile, nullptr);
  EXPECT_EQ(Text(oTarget.TextData.bstrText), u"Draft");

  // Assigning a record to itself keeps its strings.
  WM::WatermarkData& roSame = oTarget;
  // Self-assignment goes through a reference. Freeing the target's string before copying would
  // destroy the source, and a self-move that cleared its source would leave null. The unchanged
  // address below shows that neither happened and that nothing was reallocated.
  oTarget = roSame;
  oTarget = std::move(roSame);
  EXPECT_EQ(oTarget.TextData.bstrText, bstrText);
  EXPECT_EQ(Text(oTarget.ImageData.bstrImageFile), u"C:\\Watermarks\\logo.png");
}

// Returns S_OK when nothing is thrown, so a missing exception shows up as a mismatch with the
// expected code. Exceptions of other types pass through.
template <class F>
HRESULT AtlHresultOf(F f) {
  try {
    f();
  } catch (const ATL::CAtlException& e) {
    return e.m_hr;
  }
  return S_OK;
}

TEST(PrintSchemaSettingsTest, AFailedAllocationThrowsOutOfMemoryAndChangesNothing) {
  const WM::WatermarkData oSource = MakeWatermark();
  struct Case {
    const char* name;
    // Lambdas without captures convert to a plain function pointer. Rows that only construct a
    // record ignore the argument.
    void (*pfn)(const WM::WatermarkData&);
  } kCases[] = {
      {"text record", [](const WM::WatermarkData&) { WM::WatermarkTextData oText; }},
      {"image record", [](const WM::WatermarkData&) { WM::WatermarkImageData oImage; }},
      {"watermark record", [](const WM::WatermarkData&) { WM::WatermarkData oData; }},
      {"copy of a watermark", [](const WM::WatermarkData& kro) { WM::WatermarkData oCopy(kro); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Armed right before the call and set back to 0 after it, so that a failure that was not used
    // up cannot hit the next row.
    plat::FailNextBstrAllocations(1);
    EXPECT_EQ(AtlHresultOf([&] { c.pfn(oSource); }), E_OUTOFMEMORY);
    plat::FailNextBstrAllocations(0);
  }
  // A copy assignment that cannot copy keeps the target's own strings.
  WM::WatermarkData oTarget;
  Replace(oTarget.TextData.bstrText, u"Kept");
  const BSTR bstrKept = oTarget.TextData.bstrText;
  // Armed after Replace, whose own allocation would otherwise use up the failure.
  plat::FailNextBstrAllocations(1);
  EXPECT_EQ(AtlHresultOf([&] { oTarget.TextData = oSource.TextData; }), E_OUTOFMEMORY);
  plat::FailNextBstrAllocations(0);
  EXPECT_EQ(oTarget.TextData.bstrText, bstrKept);
  EXPECT_EQ(Text(oTarget.TextData.bstrText), u"Kept");
  // The source colour is #FF0000, so the default still being here shows that the other fields were
  // not half assigned before the exception.
  EXPECT_EQ(std::u16string(oTarget.TextData.strColor), u"#000000");
}

}  // namespace
