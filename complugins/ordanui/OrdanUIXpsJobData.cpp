// The XML fragments that XPS-class drivers' rendering side reads for the
// LAN fax cover sheet and the watermarks. User texts are written as XML
// entities so that a name holding markup stays one element's value.
#include <cmath>

#include "CXString.h"
#include "OrdanUI.h"

namespace {

constexpr LONG klSenderInfoHide = 8371;
constexpr LONG klRecipientInfoCustom = 8362;
constexpr LONG klWatermarkTypeTimeStamp = 1;
constexpr LONG klWatermarkTypePicture = 2;

void OrdanUiXpsAppendElement(CXString& rcsXml, LPCWSTR kpszName, const CXString& krcsEscapedValue) {
  rcsXml += u"<";
  rcsXml += kpszName;
  rcsXml += u">";
  rcsXml += krcsEscapedValue;
  rcsXml += u"</";
  rcsXml += kpszName;
  rcsXml += u">";
}

void OrdanUiXpsAppendNumber(CXString& rcsXml, LPCWSTR kpszName, LONG lValue) {
  OrdanUiXpsAppendElement(rcsXml, kpszName, CXString::FormatString(u"%d", static_cast<int>(lValue)));
}

// The text cut to its longest length, then escaped.
void OrdanUiXpsAppendText(CXString& rcsXml, LPCWSTR kpszName, const CXString& krcsValue, int iMaxLength) {
  const CXString kcsCut = (iMaxLength > 0 && krcsValue.GetLength() > iMaxLength) ? krcsValue.Left(iMaxLength)
                                                                                    : krcsValue;
  OrdanUiXpsAppendElement(rcsXml, kpszName, OrdanUI::EscapeJobDataXmlText(kcsCut));
}

// Tenths of a millimetre as 1/96 inch, rounded to the nearest.
LONG OrdanUiXpsTenthsMmTo96ths(LONG lTenthsMm) {
  return static_cast<LONG>(std::lround(static_cast<double>(lTenthsMm) / 254.0 * 96.0));
}

}  // namespace

CXString OrdanUI::EscapeJobDataXmlText(const CXString& krcsText) {
  CXString csOut;
  for (int i = 0; i < krcsText.GetLength(); ++i) {
    switch (krcsText[i]) {
      case u'&': csOut += u"&amp;"; break;
      case u'<': csOut += u"&lt;"; break;
      case u'>': csOut += u"&gt;"; break;
      case u'"': csOut += u"&quot;"; break;
      case u'\'': csOut += u"&apos;"; break;
      default: csOut += krcsText[i]; break;
    }
  }
  return csOut;
}

CXString OrdanUI::BuildZevOzeCoverSheetXml(const ZevOzeCoverSheetFields& krFields) {
  CXString csXml;
  OrdanUiXpsAppendNumber(csXml, u"PaperSizeX", OrdanUiXpsTenthsMmTo96ths(krFields.lMediaWidth));
  OrdanUiXpsAppendNumber(csXml, u"PaperSizeY", OrdanUiXpsTenthsMmTo96ths(krFields.lMediaHeight));
  OrdanUiXpsAppendNumber(csXml, u"SenderInfo", krFields.lSenderInfo);
  if (krFields.lSenderInfo != klSenderInfoHide) {
    OrdanUiXpsAppendText(csXml, u"Name", krFields.csName, 31);
    OrdanUiXpsAppendText(csXml, u"Email", krFields.csEmail, 59);
    OrdanUiXpsAppendText(csXml, u"Organization", krFields.csOrganization, 59);
    OrdanUiXpsAppendText(csXml, u"FaxNumber", krFields.csFaxNumber, 46);
    OrdanUiXpsAppendText(csXml, u"VoiceNumber", krFields.csVoiceNumber, 46);
  }
  OrdanUiXpsAppendNumber(csXml, u"RecipientInfo", krFields.lRecipientInfo);
  if (krFields.lRecipientInfo == klRecipientInfoCustom)
    OrdanUiXpsAppendText(csXml, u"CustomRecipientText", krFields.csCustomRecipientText, 31);
  return csXml;
}

CXString OrdanUI::BuildWatermarkJobDataXml(LONG lItemId, LONG lDrawMode, const WatermarkSectionValues& kroValues) {
  auto intOf = [&](LPCWSTR kpszKey) { return kroValues.GetInt(kpszKey); };
  auto strOf = [&](LPCWSTR kpszKey) { return kroValues.GetStr(kpszKey); };
  CXString csXml;
  OrdanUiXpsAppendNumber(csXml, u"IniDataType", lItemId);
  if (lItemId == kiCoverSheetWatermarkItem) OrdanUiXpsAppendNumber(csXml, u"DrawMode", lDrawMode);
  LONG lType = intOf(u"Watermark Type");
  if (lType == -1) lType = 0;
  OrdanUiXpsAppendNumber(csXml, u"Type", lType);
  const LONG klDensity = intOf(u"Density");
  OrdanUiXpsAppendNumber(csXml, u"Density", (klDensity >= 1 && klDensity <= 100) ? klDensity : 25);
  OrdanUiXpsAppendNumber(csXml, u"XOffset", intOf(u"XOffset"));
  OrdanUiXpsAppendNumber(csXml, u"YOffset", intOf(u"YOffset"));
  OrdanUiXpsAppendNumber(csXml, u"Version", intOf(u"Version"));
  if (lType == 0 || lType == klWatermarkTypeTimeStamp) {
    if (lType == klWatermarkTypeTimeStamp)
      OrdanUiXpsAppendNumber(csXml, u"OdqWmText", intOf(u"TimeStampFormat"));
    else
      OrdanUiXpsAppendText(csXml, u"OdqWmText", strOf(u"Text"), 0);
    static constexpr struct {
      LPCWSTR pszElement;
      LPCWSTR pszKey;
    } kaFontValues[] = {{u"Red", u"Red"},
                        {u"Blue", u"Blue"},
                        {u"Green", u"Green"},
                        {u"FontHeight", u"FontHeight"},
                        {u"FontEsc", u"FontEscapement"},
                        {u"FontWeight", u"FontWeight"},
                        {u"FontItalic", u"FontItalic"},
                        {u"FontUnderline", u"FontUnderline"},
                        {u"FontStrikeOut", u"FontStrikeOut"},
                        {u"FontCharSet", u"FontCharSet"},
                        {u"Portrait", u"Portrait"}};
    for (const auto& krValue : kaFontValues) OrdanUiXpsAppendNumber(csXml, krValue.pszElement, intOf(krValue.pszKey));
    OrdanUiXpsAppendText(csXml, u"FontFace", strOf(u"FontFaceName"), 0);
  } else if (lType == klWatermarkTypePicture) {
    OrdanUiXpsAppendNumber(csXml, u"Scale", intOf(u"Scale"));
    OrdanUiXpsAppendText(csXml, u"ImageFile", strOf(u"BmpFile"), 0);
  }
  return csXml;
}
