/*
 * Gives the two watermark records ownership of their one raw BSTR each, by way of shared helpers
 * for allocating, copying and moving it. Copies allocate first and change the target afterwards;
 * moves take the pointer and leave null behind, which the destructors accept. The remaining fields
 * are plain copies in both cases.
 */
#include "PrintSchemaSettings.h"

#include <cstring>
#include <utility>

#include "AtlException.h"

namespace PrintSchema {
namespace Watermark {

namespace {

// A new record holds an allocated empty string, so a null BSTR marks a moved-from record or one
// set to null from outside.
BSTR AllocEmptyWatermarkBstr() {
  BSTR bstr = SysAllocString(u"");
  if (bstr == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
  return bstr;
}

// A new BSTR of the same bytes; null stays null.
BSTR CopyWatermarkBstr(BSTR bstrSource) {
  if (bstrSource == nullptr) return nullptr;
  // Copying by byte length keeps embedded nulls and an odd trailing byte, which a copy up to the
  // first null would lose.
  BSTR bstr = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(bstrSource), SysStringByteLen(bstrSource));
  if (bstr == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
  return bstr;
}

// Copy assignment of an owned BSTR: the copy is made before the old one is
// freed, so a failed allocation leaves the target as it was.
void AssignWatermarkBstr(BSTR& rbstrTarget, BSTR bstrSource) {
  // Equal pointers mean self-assignment or two nulls, and neither needs a new string.
  if (rbstrTarget == bstrSource) return;
  BSTR bstrCopy = CopyWatermarkBstr(bstrSource);
  SysFreeString(rbstrTarget);
  rbstrTarget = bstrCopy;
}

// Both holding one BSTR keep it once: the target's.
void MoveWatermarkBstr(BSTR& rbstrTarget, BSTR& rbstrSource) {
  // Freeing a string that both sides hold would leave the target pointing at freed memory.
  if (rbstrTarget != rbstrSource) SysFreeString(rbstrTarget);
  rbstrTarget = std::exchange(rbstrSource, nullptr);
}

}  // namespace

WatermarkTextData::WatermarkTextData() : strColor(u"#000000") {
  // LOGFONTW has no initialisers of its own, so the fields not set below are zero because of this
  // call.
  std::memset(&Font, 0, sizeof(Font));
  Font.lfWeight = FW_NORMAL;
  Font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  Font.lfQuality = CLEARTYPE_QUALITY;
  static const WCHAR kszArial[] = u"Arial";
  // The size counts the terminator: six characters of two bytes, 12 bytes in all.
  std::memcpy(Font.lfFaceName, kszArial, sizeof(kszArial));
  bstrText = AllocEmptyWatermarkBstr();
}

WatermarkTextData::WatermarkTextData(const WatermarkTextData& kroOther)
    : Font(kroOther.Font),
      FontSize(kroOther.FontSize),
      bstrText(CopyWatermarkBstr(kroOther.bstrText)),
      strColor(kroOther.strColor),
      strReserved(kroOther.strReserved) {}

// Only the BSTR is taken over. The source keeps its font, size and colour.
WatermarkTextData::WatermarkTextData(WatermarkTextData&& roOther) noexcept
    : Font(roOther.Font),
      FontSize(roOther.FontSize),
      bstrText(std::exchange(roOther.bstrText, nullptr)),
      strColor(roOther.strColor),
      strReserved(roOther.strReserved) {}

WatermarkTextData& WatermarkTextData::operator=(const WatermarkTextData& kroOther) {
  if (this == &kroOther) return *this;
  // This allocation can throw, so it comes before any other field changes.
  AssignWatermarkBstr(bstrText, kroOther.bstrText);
  Font = kroOther.Font;
  FontSize = kroOther.FontSize;
  strColor = kroOther.strColor;
  strReserved = kroOther.strReserved;
  return *this;
}

WatermarkTextData& WatermarkTextData::operator=(WatermarkTextData&& roOther) noexcept {
  if (this == &roOther) return *this;
  MoveWatermarkBstr(bstrText, roOther.bstrText);
  Font = roOther.Font;
  FontSize = roOther.FontSize;
  strColor = roOther.strColor;
  strReserved = roOther.strReserved;
  return *this;
}

// SysFreeString ignores null, so a moved-from record needs no test.
WatermarkTextData::~WatermarkTextData() { SysFreeString(bstrText); }

WatermarkImageData::WatermarkImageData() { bstrImageFile = AllocEmptyWatermarkBstr(); }

WatermarkImageData::WatermarkImageData(const WatermarkImageData& kroOther)
    : bstrImageFile(CopyWatermarkBstr(kroOther.bstrImageFile)),
      iReserved1(kroOther.iReserved1),
      iReserved2(kroOther.iReserved2),
      fResolutionX(kroOther.fResolutionX),
      fResolutionY(kroOther.fResolutionY) {}

WatermarkImageData::WatermarkImageData(WatermarkImageData&& roOther) noexcept
    : bstrImageFile(std::exchange(roOther.bstrImageFile, nullptr)),
      iReserved1(roOther.iReserved1),
      iReserved2(roOther.iReserved2),
      fResolutionX(roOther.fResolutionX),
      fResolutionY(roOther.fResolutionY) {}

WatermarkImageData& WatermarkImageData::operator=(const WatermarkImageData& kroOther) {
  if (this == &kroOther) return *this;
  // As in the text record, the string comes first, so a failed allocation leaves the resolutions
  // as they were.
  AssignWatermarkBstr(bstrImageFile, kroOther.bstrImageFile);
  iReserved1 = kroOther.iReserved1;
  iReserved2 = kroOther.iReserved2;
  fResolutionX = kroOther.fResolutionX;
  fResolutionY = kroOther.fResolutionY;
  return *this;
}

WatermarkImageData& WatermarkImageData::operator=(WatermarkImageData&& roOther) noexcept {
  if (this == &roOther) return *this;
  MoveWatermarkBstr(bstrImageFile, roOther.bstrImageFile);
  iReserved1 = roOther.iReserved1;
  iReserved2 = roOther.iReserved2;
  fResolutionX = roOther.fResolutionX;
  fResolutionY = roOther.fResolutionY;
  return *this;
}

WatermarkImageData::~WatermarkImageData() { SysFreeString(bstrImageFile); }

}  // namespace Watermark
}  // namespace PrintSchema
