// The comment-form job header: the ASCII block from "%ODQbegin: 001.0300" to
// "%ODQend" that devices requiring an ASCII job ticket take instead of the
// Jtkf document. Its lines, words and conditions are the device's wire format.
#include "RenBase.h"

#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "IntegerFeatureRef.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr double kdJhRoundingThreshold = 0.499999;

SettingIdentifier Top(DM::tagFeatureEnum e) { return SettingIdentifier(e); }
SettingIdentifier In(DM::tagFeatureEnum eParent, DM::tagFeatureEnum e) {
  return SettingIdentifier(eParent, e);
}

// One header under construction: lines of single-byte text ending in a line
// feed. A value never carries a line end of its own: a CR or LF in it (and a
// form feed, which also ends a PostScript comment, or another control
// character) is written as a blank, so that no job string can add a line to
// the header.
class JobHeaderWriter {
 public:
  explicit JobHeaderWriter(DataModelFeatureServices& roFeatures) : m_roFeatures(roFeatures) {}

  void Line(const char16_t* pszKeyword, const CXString& krcsValue) {
    CXString csValue(krcsValue);
    for (WCHAR ch = 1; ch < 0x20; ++ch)
      if (ch != u'\t') csValue.Replace(ch, u' ');
    csValue.Replace(WCHAR(0x7F), u' ');
    m_bbHeader.appendAscii(CXString(pszKeyword));
    m_bbHeader.appendAscii(csValue);
    m_bbHeader.appendByte('\n');
  }
  void Line(const char16_t* pszWhole) {
    m_bbHeader.appendAscii(CXString(pszWhole));
    m_bbHeader.appendByte('\n');
  }
  void Number(const char16_t* pszKeyword, LONG lValue) {
    CXString csValue;
    csValue.Format(u"%ld", lValue);
    Line(pszKeyword, csValue);
  }

  bool String(const SettingIdentifier& kroId, CXString& rcsValue) {
    return m_roFeatures.GetStringFeature(kroId).GetValue(rcsValue, DM::E_ASSERT_IF_UNSUPPORTED);
  }
  bool Integer(const SettingIdentifier& kroId, int& riValue) {
    return m_roFeatures.GetIntegerFeature(kroId).GetValue(riValue, DM::E_ASSERT_IF_UNSUPPORTED);
  }
  // The shift in whole millimetres, halves away from zero.
  bool Millimetres(const SettingIdentifier& kroId, LONG& rlValue) {
    Dimension oValue;
    if (!m_roFeatures.GetDimensionFeature(kroId).GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED)) return false;
    rlValue = oValue.GetValue(Dimension::UNITS_MMS).GetLongValue(kdJhRoundingThreshold);
    return true;
  }
  ValueId Option(const SettingIdentifier& kroId) { return m_roFeatures.GetOptionFeature(kroId).GetValue(); }
  int32_t OptionNumber(const SettingIdentifier& kroId) { return static_cast<int32_t>(Option(kroId).GetValueEnum()); }

  const ByteBuffer& Bytes() const { return m_bbHeader; }

 private:
  DataModelFeatureServices& m_roFeatures;
  ByteBuffer m_bbHeader;
};

void WriteTextLine(JobHeaderWriter& roWriter, const char16_t* pszKeyword, DM::tagFeatureEnum eFeature,
                   const char16_t* pszDefault) {
  CXString csValue;
  if (roWriter.String(Top(eFeature), csValue))
    roWriter.Line(pszKeyword, csValue);
  else if (pszDefault != nullptr)
    roWriter.Line(pszKeyword, CXString(pszDefault));
}

void WriteFinishingBlock(JobHeaderWriter& roWriter) {
  const ValueId koTemplate = roWriter.Option(In(DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE));
  if (koTemplate.GetValueEnum() != DM::VAL_UNSPECIFIED) {
    roWriter.Line(u"%ODQoutputLocation: FinishingBypass ", koTemplate.GetValueName());
    return;
  }
  const char16_t* pszBinding = nullptr;
  const char16_t* pszEdgeStitching = nullptr;
  const char16_t* pszBooklet = nullptr;
  if (roWriter.Option(In(DM::FEAT_SEPARATOR_SHEETS, DM::FEAT_SEPARATOR_SHEETS_TYPE)).GetValueEnum() !=
      DM::VAL_UNSPECIFIED) {
    roWriter.Line(u"%ODQrequirements: slipSheeting");
  } else {
    switch (static_cast<int32_t>(roWriter.Option(Top(DM::FEAT_FINISHINGS)).GetValueEnum())) {
      case DM::VAL_FIN_BOOKLET_MAKER: pszBooklet = u"True"; break;
      case DM::VAL_FIN_1_STAPLE_TL: pszEdgeStitching = u"SinglePortrait"; break;
      case DM::VAL_FIN_1_STAPLE_BL: pszEdgeStitching = u"SingleLandscape"; break;
      case DM::VAL_FIN_1_STAPLE_TR: pszEdgeStitching = u"RightSinglePortrait"; break;
      case DM::VAL_FIN_1_STAPLE_BR: pszEdgeStitching = u"RightSingleLandscape"; break;
      case DM::VAL_FIN_2_STAPLE_L: pszEdgeStitching = u"DualLandscape"; break;
      case DM::VAL_FIN_2_STAPLE_T: pszEdgeStitching = u"DualPortrait"; break;
      case DM::VAL_FIN_2_STAPLE_R: pszEdgeStitching = u"RightDualLandscape"; break;
      case DM::VAL_FIN_2_STAPLE_B: pszEdgeStitching = u"RightDualPortrait"; break;
      case DM::VAL_FIN_BOUND_LEFT: pszBinding = u"left"; break;
      case DM::VAL_FIN_BOUND_RIGHT: pszBinding = u"right"; break;
      default: break;
    }
  }
  roWriter.Line(u"%ODQbinding: ", CXString(pszBinding != nullptr ? pszBinding : u"None"));
  roWriter.Line(u"%ODQedgeStitching: ", CXString(pszEdgeStitching != nullptr ? pszEdgeStitching : u"None"));
  roWriter.Line(u"%ODQbookletMaker: ", CXString(pszBooklet != nullptr ? pszBooklet : u"False"));
}

void WriteImageShifts(JobHeaderWriter& roWriter) {
  const bool kfOneSided = roWriter.OptionNumber(Top(DM::FEAT_SIDES)) == DM::VAL_SIDES_ONE_SIDED;
  const struct {
    const char16_t* pszKeyword;
    DM::tagFeatureEnum eFeature;
    bool fSideTwo;
  } kaShifts[] = {
      {u"%ODQxImageShift: ", DM::FEAT_X1_IMAGE_SHIFT, false},
      {u"%ODQyImageShift: ", DM::FEAT_Y_SIDE1_IMAGE_SHIFT, false},
      {u"%ODQx2ImageShift: ", DM::FEAT_X_SIDE2_IMAGE_SHIFT, true},
      {u"%ODQy2ImageShift: ", DM::FEAT_Y_SIDE2_IMAGE_SHIFT, true},
  };
  for (const auto& kroShift : kaShifts) {
    if (kroShift.fSideTwo && kfOneSided) continue;
    LONG lMillimetres = 0;
    if (!roWriter.Millimetres(Top(kroShift.eFeature), lMillimetres)) continue;
    CXString csValue;
    csValue.Format(u"%d", static_cast<int>(lMillimetres));
    roWriter.Line(kroShift.pszKeyword, csValue);
  }
}

// The word of a highlight colour; null writes no line. Yellow is a mapping
// colour only.
const char16_t* HighlightColorWord(const ValueId& kroValue, bool fMappingColor) {
  static const char16_t* const kapszShared[] = {u"red",      u"green", u"blue", u"cyan",   u"magenta", u"black",
                                                u"cardinal", u"royal", u"ruby", u"violet", u"brown",   u"other"};
  if (kroValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return nullptr;
  const CXString& krcsName = kroValue.GetValueName();
  for (const char16_t* pszWord : kapszShared)
    if (krcsName.Compare(pszWord) == 0) return pszWord;
  if (fMappingColor && krcsName.Compare(u"yellow") == 0) return u"yellow";
  return nullptr;
}

void WriteHighlightLines(JobHeaderWriter& roWriter) {
  if (const char16_t* psz = HighlightColorWord(roWriter.Option(Top(DM::FEAT_HIGHLIGHT_COLORANT)), false))
    roWriter.Line(u"%ODQhighlightPrintingColor: ", CXString(psz));
  if (const char16_t* psz = HighlightColorWord(roWriter.Option(Top(DM::FEAT_HIGHLIGHT_MAP_COLOR)), true))
    roWriter.Line(u"%ODQhighlightMappingColor: ", CXString(psz));
  const char16_t* pszAlgorithm = nullptr;
  switch (static_cast<int32_t>(roWriter.Option(Top(DM::FEAT_HIGHLIGHT_MAP)).GetValueEnum())) {
    case DM::VAL_HIGHLIGHT_MAP_OBJECT_BASED:
      pszAlgorithm = u"Automatic";
      break;  // object-based
    case DM::VAL_HIGHLIGHT_MAP_PICTORIAL:
      pszAlgorithm = u"Pictorial";
      break;  // pictorial
    case DM::VAL_HIGHLIGHT_MAP_PRESENTATION:
      pszAlgorithm = u"Presentation";
      break;  // presentation
    case DM::VAL_HIGHLIGHT_MAP_COLOR_TABLES:
      pszAlgorithm = u"PictorialTable";
      break;  // color-tables
    case DM::VAL_HIGHLIGHT_MAP_COLOR_TO_HIGHLIGHT:
      pszAlgorithm = u"ColorToHighlight";
      break;  // color-to-highlight
    case DM::VAL_HIGHLIGHT_MAP_MONOCHROME_GRAYSCALE:
      pszAlgorithm = u"Monochrome";
      break;  // monochrome-grayscale
    default: break;
  }
  if (pszAlgorithm != nullptr) roWriter.Line(u"%ODQhighlightMappingAlgorithm: ", CXString(pszAlgorithm));
  const char16_t* pszMismatch = nullptr;
  switch (static_cast<int32_t>(roWriter.Option(Top(DM::FEAT_HIGHLIGHT_COLORANT_MISMATCH)).GetValueEnum())) {
    case DM::VAL_HIGHLIGHT_COLORANT_MISMATCH_USE_READY: pszMismatch = u"selectCurrent"; break;
    case DM::VAL_HIGHLIGHT_COLORANT_MISMATCH_HOLD: pszMismatch = u"hold"; break;
    case DM::VAL_HIGHLIGHT_COLORANT_MISMATCH_ABORT: pszMismatch = u"abort"; break;
    default: break;  // "stop" and any other value
  }
  if (pszMismatch != nullptr) roWriter.Line(u"%ODQmismatchedHighlightPrintingColor: ", CXString(pszMismatch));
}

void WritePaperLines(JobHeaderWriter& roWriter) {
  const ValueId koColor = roWriter.Option(In(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR));
  if (koColor.GetValueEnum() != DM::VAL_UNSPECIFIED)
    roWriter.Line(u"%ODQdocumentPaperColors: ",
                  static_cast<int32_t>(koColor.GetValueEnum()) == DM::VAL_MEDIA_COLOR_NO_COLOR ? CXString(u"noColor")
                                                                                   : koColor.GetValueName());
  const ValueId koType = roWriter.Option(In(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE));
  const int32_t kiType = static_cast<int32_t>(koType.GetValueEnum());
  if (koType.GetValueEnum() != DM::VAL_UNSPECIFIED) {
    roWriter.Line(u"%ODQpaperType-opacity: ",
                  CXString(kiType == DM::VAL_MEDIA_TYPE_TRANSPARENCY ? u"transparency" : u"opaque"));
    const bool kfDrilled =
        roWriter.OptionNumber(In(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_HOLE_COUNT)) == DM::VAL_MEDIA_HOLE_COUNT_3;
    int iOrderCount = 0;
    if (!roWriter.Integer(In(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT), iOrderCount)) iOrderCount = 0;
    CXString csOrderCount;
    csOrderCount.Format(u"%ld", static_cast<LONG>(iOrderCount));
    CXString csPreFinish;
    if (kiType == DM::VAL_MEDIA_TYPE_STATIONERY || kiType == DM::VAL_MEDIA_TYPE_TRANSPARENCY)
      csPreFinish = kfDrilled ? u"PlainDrilled 3 0" : u"Plain 0 0";
    else if (kiType == DM::VAL_MEDIA_TYPE_PRE_CUT_TABS || kiType == DM::VAL_MEDIA_TYPE_FULL_CUT_TABS)
      csPreFinish = CXString(kfDrilled ? u"DrilledPreCutTab 3 " : u"PlainPreCutTab 0 ") + csOrderCount;
    else if (kiType == DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED)
      csPreFinish = kfDrilled ? u"PreprintedDrilled 3 0" : u"Preprinted 0 0";
    else
      csPreFinish = koType.GetValueName() + CXString(kfDrilled ? u" 3 " : u" 0 ") + csOrderCount;
    roWriter.Line(u"%ODQpaperType-preFinish: ", csPreFinish);
  }
  int iWeight = 0;
  if (roWriter.Integer(In(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_METRIC), iWeight))
    roWriter.Number(u"%ODQpaperType-weight: ", iWeight);
}

}  // namespace

bool RenBase::GenerateCommentFormJobHeader(DataModelManager& rDataModelManager, ByteBuffer& rbufOutput,
                                           ULONGLONG /*ullOptions*/) {
  return WriteCommentFormJobHeader(rDataModelManager, rbufOutput);
}

bool RenBase::WriteCommentFormJobHeader(DataModelFeatureServices& rFeatureServices, ByteBuffer& rbufOutput) {
  JobHeaderWriter oWriter(rFeatureServices);
  oWriter.Line(u"%ODQbegin: 001.0300");
  WriteTextLine(oWriter, u"%ODQtitle: ", DM::FEAT_JOB_NAME, u"Default job");
  WriteTextLine(oWriter, u"%ODQsenderName: ", DM::FEAT_REQUESTING_USER_NAME, u"Default Sender");
  WriteTextLine(oWriter, u"%ODQrecipientName: ", DM::FEAT_JOB_RECIPIENT_NAME, nullptr);
  WriteTextLine(oWriter, u"%ODQmessage: ", DM::FEAT_JOB_SHEET_MESSAGE, nullptr);
  WriteTextLine(oWriter, u"%ODQjobStartMessage: ", DM::FEAT_JOB_MESSAGE_TO_OPERATOR, nullptr);

  const int32_t kiTemplate =
      static_cast<int32_t>(oWriter.Option(Top(DM::FEAT_IMPOSITION_TEMPLATE)).GetValueEnum());
  if (kiTemplate == DM::VAL_UNSPECIFIED || kiTemplate == DM::VAL_IMPOSITION_TEMPLATE_NONE)
    oWriter.Line(u"%ODQsignature: False");
  else if (kiTemplate == DM::VAL_IMPOSITION_TEMPLATE_SIGNATURE)
    oWriter.Line(u"%ODQsignature: True");

  int iCopies = 0;
  if (oWriter.Integer(Top(DM::FEAT_COPIES), iCopies)) oWriter.Number(u"%ODQcopyCount: ", iCopies);

  switch (static_cast<int32_t>(oWriter.Option(Top(DM::FEAT_SIDES)).GetValueEnum())) {
    case DM::VAL_SIDES_ONE_SIDED: oWriter.Line(u"%ODQrequirements: simplex"); break;
    case DM::VAL_SIDES_TWO_SIDED_LONG_EDGE: oWriter.Line(u"%ODQrequirements: duplex"); break;
    case DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE: oWriter.Line(u"%ODQrequirements: duplex(tumble)"); break;
    default: break;
  }

  WriteFinishingBlock(oWriter);

  const int32_t kiCollate = static_cast<int32_t>(oWriter.Option(Top(DM::FEAT_SHEET_COLLATE)).GetValueEnum());
  if (kiCollate == DM::VAL_MS_COLLATION_COLLATED) oWriter.Line(u"%ODQrequirements: collated");
  if (kiCollate == DM::VAL_MS_COLLATION_UNCOLLATED) oWriter.Line(u"%ODQrequirements: uncollated");

  const ValueId koRotation = oWriter.Option(Top(DM::FEAT_KVND_PAGE_ROTATION));
  if (koRotation.GetValueEnum() != DM::VAL_UNSPECIFIED) {
    LONG lDegrees = 0;
    switch (static_cast<int32_t>(koRotation.GetValueEnum())) {
      case DM::VAL_KVND_PAGE_ROTATION_ROTATE_90: lDegrees = 90; break;
      case DM::VAL_KVND_PAGE_ROTATION_ROTATE_180: lDegrees = 180; break;
      case DM::VAL_KVND_PAGE_ROTATION_ROTATE_270: lDegrees = 270; break;
      default: break;  // "rotate-0" and any other value
    }
    oWriter.Number(u"%ODQrotation: ", lDegrees);
  }

  WriteImageShifts(oWriter);

  switch (static_cast<int32_t>(
      oWriter.Option(In(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION)).GetValueEnum())) {
    case DM::VAL_SAVE_DISPOSITION_NONE: oWriter.Line(u"%ODQdisposition: PRINT"); break;
    case DM::VAL_SAVE_DISPOSITION_ONLY: oWriter.Line(u"%ODQdisposition: SAVE"); break;
    case DM::VAL_SAVE_DISPOSITION_PRINT_SAVE: oWriter.Line(u"%ODQdisposition: PRINT&SAVE"); break;
    default: break;
  }

  WriteHighlightLines(oWriter);
  WritePaperLines(oWriter);
  oWriter.Line(u"%ODQend");
  // Whole or not at all: an exception above leaves the output as it was.
  rbufOutput.append(oWriter.Bytes());
  return true;
}
