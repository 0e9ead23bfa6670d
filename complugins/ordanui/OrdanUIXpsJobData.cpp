// The XML fragments that XPS-class drivers' rendering side reads for the
// LAN fax cover sheet and the watermarks. User texts are written as XML
// entities so that a name holding markup stays one element's value.
#include <cmath>
#include <exception>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "CabCompressedBuffer.h"
#include "ClientJobDataVerticalFeature.h"
#include "OrdanDebugMsg.h"
#include "OrdanUI.h"
#include "SimpleFile.h"
#include "WatermarkIniApi.h"
#include "WatermarkVerticalFeature.h"
#include "XDevmode.h"
#include "ZevOzeVerticalFeature.h"

namespace {

// BuildWatermarkJobDataXml picks its branch by these types. Type 0 is a plain text watermark, and
// a type it doesn't know gets only the elements common to all.
constexpr LONG klWatermarkTypeTimeStamp = 1;
constexpr LONG klWatermarkTypePicture = 2;

// The value goes in as it stands, so callers must pass text that is already escaped or can't hold
// markup, such as digits. The element name isn't escaped either; it has to be a valid XML name.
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
  // Digits and a minus sign need no escaping, so the number skips the escape step. LONG has 32
  // bits on Windows, so the cast to int for %d loses nothing.
  OrdanUiXpsAppendElement(rcsXml, kpszName, CXString::FormatString(u"%d", static_cast<int>(lValue)));
}

// The text cut to its longest length, then escaped.
void OrdanUiXpsAppendText(CXString& rcsXml, LPCWSTR kpszName, const CXString& krcsValue, int iMaxLength) {
  // The cut comes before the escaping, so the limit counts what the user typed and can't split an
  // entity: with a limit of 31, a name of 31 ampersands stays whole and grows to 155 characters. A
  // limit of 0 means no cut.
  const CXString kcsCut = (iMaxLength > 0 && krcsValue.GetLength() > iMaxLength) ? krcsValue.Left(iMaxLength)
                                                                                    : krcsValue;
  OrdanUiXpsAppendElement(rcsXml, kpszName, OrdanUI::EscapeJobDataXmlText(kcsCut));
}

// Tenths of a millimetre as 1/96 inch, rounded to the nearest.
LONG OrdanUiXpsTenthsMmTo96ths(LONG lTenthsMm) {
  // An inch is 254 tenths of a millimetre. A width of 2100 (A4) gives 793.7 and is written as 794;
  // dividing as double keeps the fraction that the rounding needs.
  return static_cast<LONG>(std::lround(static_cast<double>(lTenthsMm) / 254.0 * 96.0));
}

// The numbers under which the cover sheet fields and the recipients file are stored. The rendering
// side looks items up by number, so a change here must be made there too.
constexpr LONG kiCoverSheetItem = 39;
constexpr LONG kiRecipientsItem = 44;
// 10 MiB, handed to ReadTheFile as the limit for the recipients file.
constexpr DWORD kdwRecipientsFileLimit = 0xA00000;

// A run-time value's text is the section number in decimal; anything else
// (or nothing) is no section.
int OrdanUiXpsSectionNumber(const CXString& krcsText) {
  const int kcch = krcsText.GetLength();
  // Nine digits give at most 999,999,999, which fits an int, so the loop below can't overflow.
  // Longer text counts as no section even if it is all zeros.
  if (kcch == 0 || kcch > 9) return 0;
  int iNumber = 0;
  for (int i = 0; i < kcch; ++i) {
    // One character that isn't a digit rejects the whole text: "12a" gives 0, not 12, and so do a
    // sign or a space.
    if (krcsText[i] < u'0' || krcsText[i] > u'9') return 0;
    iNumber = iNumber * 10 + (krcsText[i] - u'0');
  }
  return iNumber;
}

// Lets BuildWatermarkJobDataXml read one section of one INI file without knowing where its values
// come from. Nothing is cached: each Get call asks the INI functions again.
class OrdanUiXpsIniSection : public OrdanUI::WatermarkSectionValues {
 public:
  OrdanUiXpsIniSection(int iSection, const CXString& krcsIni) : m_iSection(iSection), m_csIni(krcsIni) {}
  LONG GetInt(LPCWSTR pszKey) const override { return xWmGetIntFromIni(CXString(pszKey), m_iSection, m_csIni); }
  CXString GetStr(LPCWSTR pszKey) const override { return xWmGetStrFromIni(CXString(pszKey), m_iSection, m_csIni); }

 private:
  int m_iSection;
  CXString m_csIni;
};

}  // namespace

// A single pass over the input, so the ampersands it writes aren't escaped again: "R&D" grows from
// 3 to 7 characters. Escape a text only once, since a second call would escape the entities
// themselves.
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

// The result is a run of sibling elements with no root around them. Media sizes come in as tenths
// of a millimetre and go out in 1/96 inch.
CXString OrdanUI::BuildZevOzeCoverSheetXml(const ZevOzeCoverSheetFields& krFields) {
  CXString csXml;
  OrdanUiXpsAppendNumber(csXml, u"PaperSizeX", OrdanUiXpsTenthsMmTo96ths(krFields.lMediaWidth));
  OrdanUiXpsAppendNumber(csXml, u"PaperSizeY", OrdanUiXpsTenthsMmTo96ths(krFields.lMediaHeight));
  OrdanUiXpsAppendNumber(csXml, u"SenderInfo", krFields.lSenderInfo);
  // With the sender hidden, the five elements are left out rather than written empty, so a name
  // still present in the fields doesn't get into the job.
  if (krFields.lSenderInfo != DataModelIds::VAL_ZEVOZE_SENDERINFO_HIDE) {
    OrdanUiXpsAppendText(csXml, u"Name", krFields.csName, 31);
    OrdanUiXpsAppendText(csXml, u"Email", krFields.csEmail, 59);
    OrdanUiXpsAppendText(csXml, u"Organization", krFields.csOrganization, 59);
    OrdanUiXpsAppendText(csXml, u"FaxNumber", krFields.csFaxNumber, 46);
    OrdanUiXpsAppendText(csXml, u"VoiceNumber", krFields.csVoiceNumber, 46);
  }
  OrdanUiXpsAppendNumber(csXml, u"RecipientInfo", krFields.lRecipientInfo);
  // For any other recipient choice the custom text is dropped, even when the field is filled.
  if (krFields.lRecipientInfo == DataModelIds::VAL_ZEVOZE_RECIPIENTINFO_CUSTOM)
    OrdanUiXpsAppendText(csXml, u"CustomRecipientText", krFields.csCustomRecipientText, 31);
  return csXml;
}

// Serves both the page watermark and the cover sheet's; lItemId tells them apart. kroValues is
// read only during the call, so a temporary will do.
CXString OrdanUI::BuildWatermarkJobDataXml(LONG lItemId, LONG lDrawMode, const WatermarkSectionValues& kroValues) {
  auto intOf = [&](LPCWSTR kpszKey) { return kroValues.GetInt(kpszKey); };
  auto strOf = [&](LPCWSTR kpszKey) { return kroValues.GetStr(kpszKey); };
  CXString csXml;
  OrdanUiXpsAppendNumber(csXml, u"IniDataType", lItemId);
  // The page watermark has no DrawMode element, so the 0 its caller passes is never written.
  if (lItemId == kiCoverSheetWatermarkItem) OrdanUiXpsAppendNumber(csXml, u"DrawMode", lDrawMode);
  LONG lType = intOf(u"Watermark Type");
  // A type of -1 becomes 0, so such a section is written as a text watermark.
  if (lType == -1) lType = 0;
  OrdanUiXpsAppendNumber(csXml, u"Type", lType);
  const LONG klDensity = intOf(u"Density");
  // 1 and 100 are kept, while 0, -1 or 101 become 25. The offsets and the version below are
  // written just as they were read.
  OrdanUiXpsAppendNumber(csXml, u"Density", (klDensity >= 1 && klDensity <= 100) ? klDensity : 25);
  OrdanUiXpsAppendNumber(csXml, u"XOffset", intOf(u"XOffset"));
  OrdanUiXpsAppendNumber(csXml, u"YOffset", intOf(u"YOffset"));
  OrdanUiXpsAppendNumber(csXml, u"Version", intOf(u"Version"));
  // OdqWmText holds a format number for a time stamp but the user's text for type 0, so a reader
  // has to look at Type first.
  if (lType == 0 || lType == klWatermarkTypeTimeStamp) {
    if (lType == klWatermarkTypeTimeStamp)
      OrdanUiXpsAppendNumber(csXml, u"OdqWmText", intOf(u"TimeStampFormat"));
    else
      OrdanUiXpsAppendText(csXml, u"OdqWmText", strOf(u"Text"), 0);
    // Element and key differ in one row only: the key FontEscapement is written as FontEsc. The
    // rows also set the order of the elements.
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
    // The element carries the text stored under BmpFile, not the picture's bytes.
    OrdanUiXpsAppendText(csXml, u"ImageFile", strOf(u"BmpFile"), 0);
  }
  return csXml;
}

// Returns true even when no recipients could be added; that case only shows in the debug log, and
// the caller carries on.
bool OrdanUI::SetZevOzeRecipientsInClientJobDataForXpsDrivers(ClientJobDataVerticalFeature& roClientData,
                                                              WorkflowObjectWithReusableDataModel& roWorkflow,
                                                              const CXString& krcsPrinterName) {
  ZevOzeVerticalFeature* poLanFax = roWorkflow.CreateZevOzeVerticalFeatureIfNone();
  // The printer name goes in here and the getter below takes none, so this call has to come first.
  poLanFax->GenerateDataFileName(krcsPrinterName);
  const CXString kcsPath = poLanFax->GetLanFaxDataFileName();
  // Without a readable file the rendering side finds no item 44.
  try {
    ByteBuffer bufFile;
    SimpleFile(kcsPath, SimpleFile::CEM_AS_STORED).ReadTheFile(bufFile, kdwRecipientsFileLimit);
    CabCompressedBuffer oCompressed;
    oCompressed.Store(bufFile);
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Compressed data created (%ld bytes, down from %ld) for %s.",
                long(oCompressed.GetCompressedBufferStateSize()), long(bufFile.size()), kcsPath.GetLpcwstr());
    // Adding is the last step, so an exception while reading or compressing leaves no partial item
    // behind. The item holds the compressed form, which the reader must expand.
    roClientData.AddClientJobDataValue(int(kiRecipientsItem), oCompressed.GetCompressedBufferState());
  } catch (const std::exception&) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"No LAN fax recipients data for %s.", kcsPath.GetLpcwstr());
  }
  return true;
}

// Turns the job's settings into client job data. The cover sheet and recipients items belong to
// fax jobs only, while the page watermark is added for any job type. Items whose setting is off
// are left out.
bool OrdanUI::SetWatermarkAndZevOzeDataForXpsDrivers(ClientJobDataVerticalFeature& roClientData,
                                                     WorkflowObjectWithReusableDataModel& roWorkflow,
                                                     XDevmode& roJobDevmode, const CXString& krcsPrinterName) {
  bool fFound = false;
  const int kiWatermark =
      OrdanUiXpsSectionNumber(roJobDevmode.GetNewValueIdFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK), &fFound));
  // These three are set in the fax branch but used at the very end, where the cover sheet's
  // watermark is added.
  bool fCoverSheetOn = false;
  int iCoverSheetWatermark = 0;
  LONG lDrawMode = DataModelIds::VAL_WATERMARK_DRAWMODE_BLENDED;
  if (roJobDevmode.GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE)) == DataModelIds::VAL_JOB_TYPE_FAX) {
    AttributeBytesIndexedList oFaxOut;
    roJobDevmode.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FAX_OUT_COL), oFaxOut);
    if (oFaxOut.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET)) ==
        DataModelIds::VAL_ZEVOZE_COVERSHEET_ON) {
      fCoverSheetOn = true;
      ZevOzeCoverSheetFields oFields;
      oFields.lSenderInfo = oFaxOut.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_SENDERINFO));
      oFields.lRecipientInfo = oFaxOut.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_RECIPIENTINFO));
      // The fax collection holds the on/off and show/hide choices; this collection inside it holds
      // the sheet's size, texts and watermark.
      AttributeBytesIndexedList oCover;
      oFaxOut.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL), oCover);
      oFields.lMediaWidth = oCover.GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE_X));
      oFields.lMediaHeight = oCover.GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE_Y));
      bool fWatermarkFound = false;
      const CXString kcsCoverWatermark = oCover.GetNewOptionValueId(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_WATERMARK), &fWatermarkFound);
      if (fWatermarkFound) {
        iCoverSheetWatermark = OrdanUiXpsSectionNumber(kcsCoverWatermark);
        bool fDrawModeFound = false;
        const LONG klMode = oCover.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_WATERMARK_DRAWMODE), &fDrawModeFound);
        // Without a stored draw mode, the blended default from above stays.
        if (fDrawModeFound) lDrawMode = klMode;
      }
      oFields.csName = oCover.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_NAME));
      oFields.csEmail = oCover.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_EMAIL));
      oFields.csOrganization = oCover.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_ORGANIZATION));
      oFields.csFaxNumber = oCover.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_FAXNUMBER));
      oFields.csVoiceNumber = oCover.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_VOICENUMBER));
      oFields.csCustomRecipientText = oCover.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_TEXT));
      roClientData.AddClientJobDataString(int(kiCoverSheetItem), BuildZevOzeCoverSheetXml(oFields));
    }
    // Outside the cover sheet test: a fax job needs its recipients with or without a cover sheet.
    SetZevOzeRecipientsInClientJobDataForXpsDrivers(roClientData, roWorkflow, krcsPrinterName);
    // Runs after the recipients file has been read for this job, not before.
    roWorkflow.CreateZevOzeVerticalFeatureIfNone()->ReloadPreferencesAndDataFile();
  }
  // Sections count from 1; 0 means no watermark.
  if (kiWatermark >= 1) {
    const CXString kcsIni = roWorkflow.CreateWatermarkVerticalFeatureIfNone()->GetWatermarkINIPath();
    roClientData.AddClientJobDataString(int(kiWatermarkItem),
                                        BuildWatermarkJobDataXml(kiWatermarkItem, 0, OrdanUiXpsIniSection(kiWatermark, kcsIni)));
  }
  if (fCoverSheetOn && iCoverSheetWatermark >= 1) {
    // This section number refers to the LAN fax feature's INI file, not the watermark feature's,
    // so section 3 here and section 3 above can be different watermarks.
    const CXString kcsIni = roWorkflow.CreateZevOzeVerticalFeatureIfNone()->GetINIPath();
    roClientData.AddClientJobDataString(
        int(kiCoverSheetWatermarkItem),
        BuildWatermarkJobDataXml(kiCoverSheetWatermarkItem, lDrawMode, OrdanUiXpsIniSection(iCoverSheetWatermark, kcsIni)));
  }
  return true;
}
