// Any text as a job's watermark description, as the filter print ticket
// parses it, and as the text of an annotation line. Input: the first byte
// picks the orientation (low two bits), upside down (bit 2) and the swap
// (bit 3); the rest is the description in UTF-16LE.
// Beyond "no crash": nothing is thrown; the record's numbers are finite, its
// colour is "#" and six hexadecimal digits, its face name ends within its
// 32 units and its angle is the escapement over -10; a type-37 description
// parsed again in the same ticket state gives the same record; the
// annotation's angle is 0, -90 or -180.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Bstr.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "FilterTicketFuzzRig.h"
#include "FuzzSupport.h"

namespace {

using PrintSchema::Watermark::WatermarkData;

void CheckRecord(const WatermarkData& krData) {
  for (double d : {krData.XOffset, krData.YOffset, krData.PageWidth, krData.PageHeight})
    CHECK(std::isfinite(d));
  for (float f : {krData.fTextX, krData.fTextY, krData.fTextWidth, krData.fTextHeight, krData.fScale})
    CHECK(std::isfinite(f));
  const CXString& krcsColor = krData.TextData.strColor;
  CHECK(krcsColor.GetLength() == 7 && krcsColor[0] == u'#');
  for (int i = 1; i < krcsColor.GetLength(); ++i)
    CHECK((krcsColor[i] >= u'0' && krcsColor[i] <= u'9') || (krcsColor[i] >= u'A' && krcsColor[i] <= u'F'));
  CHECK(krData.TextData.Font.lfFaceName[LF_FACESIZE - 1] == 0);
  CHECK(krData.fTextWidth >= 0 && krData.fTextHeight >= 0);
  if (krData.eType == 2) CHECK(krData.fScale != 0.0f);
}

bool SameRecord(const WatermarkData& a, const WatermarkData& b) {
  const auto text = [](BSTR bstr) { return CXString(bstr != nullptr ? bstr : u"", static_cast<int>(SysStringLen(bstr))); };
  return a.eType == b.eType && a.Density == b.Density && a.Angle == b.Angle && a.XOffset == b.XOffset &&
         a.YOffset == b.YOffset && a.fTextX == b.fTextX && a.fTextY == b.fTextY && a.fScale == b.fScale &&
         a.eDrawMode == b.eDrawMode && text(a.TextData.bstrText).Compare(text(b.TextData.bstrText)) == 0 &&
         text(a.ImageData.bstrImageFile).Compare(text(b.ImageData.bstrImageFile)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsupport::FilterTicketFuzzRig* s_pRig = new fuzzsupport::FilterTicketFuzzRig("watermark");
  const uint8_t kbFlags = size > 0 ? data[0] : 0;
  CXString csDescription = size > 0 ? fuzzsupport::Utf16Text(data + 1, size - 1) : CXString();
  const auto eOrientation = static_cast<PrintSchema::PageOrientation::EOrientationOption>(kbFlags & 3);

  XpsFilterPrintTicketWatermarkImpl oTicket;
  s_pRig->Rebind(oTicket);
  HRESULT hr = E_FAIL;
  bool fFound = false;
  const WatermarkData& krData = oTicket.ParseWatermarkData(&csDescription, eOrientation, &fFound, &hr);
  CHECK(hr == S_OK && fFound);
  CheckRecord(krData);
  if (krData.eType == 0 || krData.eType == 1) CHECK(krData.Angle == krData.TextData.Font.lfEscapement / -10);
  const WatermarkData oFirst = krData;
  CXString csOther(u"<IniDataType>37</IniDataType><Type>2</Type><Density>1</Density>");
  const bool kfCached = csDescription.Find(u"<IniDataType>") >= 0 &&
                        CXString(u"37").Compare(csDescription.Mid(csDescription.Find(u"<IniDataType>") + 13, 2)) == 0 &&
                        csDescription.Find(u"</IniDataType>") == csDescription.Find(u"<IniDataType>") + 15;
  const WatermarkData& krAgain = oTicket.ParseWatermarkData(&csOther, eOrientation, &fFound, &hr);
  CHECK(hr == S_OK);
  if (kfCached) CHECK(SameRecord(krAgain, oFirst));

  bool fUpsideDown = (kbFlags & 4) != 0;
  ByteBuffer oUnused;
  const WatermarkData& krAnnotation =
      oTicket.ParseAnnotationWatermarkData(&csDescription, &oUnused, &fFound, &hr, eOrientation, &fUpsideDown,
                                           (kbFlags & 8) != 0);
  CHECK(hr == S_OK && fFound);
  CheckRecord(krAnnotation);
  CHECK(krAnnotation.Angle == 0 || krAnnotation.Angle == -90 || krAnnotation.Angle == -180);
  return 0;
}
