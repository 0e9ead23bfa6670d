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

// Features of the header, by dictionary number.
enum JobHeaderFeature : int32_t {
  JHF_IMPOSITION_TEMPLATE = DM::FEAT_IMPOSITION_TEMPLATE,
  JHF_SAVE_DISPOSITION = DM::FEAT_SAVE_DISPOSITION,
  JHF_JOB_NAME = 78,
  JHF_REQUESTING_USER_NAME = 82,
  JHF_JOB_RECIPIENT_NAME = 83,
  JHF_JOB_SHEET_MESSAGE = 84,
  JHF_JOB_MESSAGE_TO_OPERATOR = 85,
  JHF_PAGE_ROTATION = DM::FEAT_KVND_PAGE_ROTATION,
  JHF_X_SIDE1_IMAGE_SHIFT = 95,
  JHF_Y_SIDE1_IMAGE_SHIFT = 96,
  JHF_X_SIDE2_IMAGE_SHIFT = 97,
  JHF_Y_SIDE2_IMAGE_SHIFT = 98,
  JHF_HIGHLIGHT_COLORANT = DM::FEAT_HIGHLIGHT_COLORANT,
  JHF_HIGHLIGHT_MAP_COLOR = DM::FEAT_HIGHLIGHT_MAP_COLOR,
  JHF_HIGHLIGHT_MAP = DM::FEAT_HIGHLIGHT_MAP,
  JHF_HIGHLIGHT_COLORANT_MISMATCH = DM::FEAT_HIGHLIGHT_COLORANT_MISMATCH,
  JHF_COPIES = DM::FEAT_COPIES,
  JHF_SHEET_COLLATE = DM::FEAT_SHEET_COLLATE,
  JHF_SIDES = DM::FEAT_SIDES,
  JHF_FINISHINGS = DM::FEAT_FINISHINGS,
  JHF_SEPARATOR_SHEETS_TYPE = DM::FEAT_SEPARATOR_SHEETS_TYPE,
  JHF_FINISHING_TEMPLATE = DM::FEAT_FINISHING_TEMPLATE,
  JHF_MEDIA_COLOR = DM::FEAT_MEDIA_COLOR,
  JHF_MEDIA_TYPE = DM::FEAT_MEDIA_TYPE,
  JHF_MEDIA_ORDER_COUNT = DM::FEAT_MEDIA_ORDER_COUNT,
  JHF_MEDIA_HOLE_COUNT = DM::FEAT_MEDIA_HOLE_COUNT,
  JHF_MEDIA_WEIGHT_METRIC = DM::FEAT_MEDIA_WEIGHT_METRIC,
  JHF_JOB_SAVE_DISPOSITION = DM::FEAT_JOB_SAVE_DISPOSITION,
  JHF_SEPARATOR_SHEETS = DM::FEAT_SEPARATOR_SHEETS,
  JHF_FINISHINGS_COL = DM::FEAT_FINISHINGS_COL,
  JHF_MEDIA_COL = DM::FEAT_MEDIA_COL
};

// Values the lines compare with.
enum JobHeaderValue : int32_t {
  JHV_ONE_SIDED = DM::VAL_ONE_SIDED_5420,
  JHV_TWO_SIDED_LONG_EDGE = DM::VAL_TWO_SIDED_LONG_EDGE,
  JHV_TWO_SIDED_SHORT_EDGE = DM::VAL_TWO_SIDED_SHORT_EDGE,
  JHV_COLLATED = DM::VAL_COLLATED,
  JHV_UNCOLLATED = DM::VAL_UNCOLLATED,
  JHV_IMPOSITION_NONE = DM::VAL_NONE_5510,
  JHV_IMPOSITION_SIGNATURE = DM::VAL_SIGNATURE,
  JHV_SAVE_NONE = DM::VAL_NONE_5530,
  JHV_SAVE_ONLY = DM::VAL_SAVE_ONLY,
  JHV_PRINT_SAVE = DM::VAL_PRINT_SAVE,
  JHV_ROTATE_0 = DM::VAL_ROTATE_0,
  JHV_ROTATE_90 = DM::VAL_ROTATE_90,
  JHV_ROTATE_180 = DM::VAL_ROTATE_180,
  JHV_ROTATE_270 = DM::VAL_ROTATE_270,
  JHV_FINISHINGS_13 = DM::VAL_13,
  JHV_FINISHINGS_20 = DM::VAL_20_6254,
  JHV_FINISHINGS_21 = DM::VAL_21_6255,
  JHV_FINISHINGS_22 = DM::VAL_22_6256,
  JHV_FINISHINGS_23 = DM::VAL_23_6257,
  JHV_FINISHINGS_28 = DM::VAL_28_6258,
  JHV_FINISHINGS_29 = DM::VAL_29_6259,
  JHV_FINISHINGS_30 = DM::VAL_30_6260,
  JHV_FINISHINGS_31 = DM::VAL_31_6261,
  JHV_FINISHINGS_50 = DM::VAL_50,
  JHV_FINISHINGS_52 = DM::VAL_52,
  JHV_MEDIA_NO_COLOR = DM::VAL_NO_COLOR,
  JHV_STATIONERY = DM::VAL_STATIONERY_6800,
  JHV_TRANSPARENCY = DM::VAL_TRANSPARENCY_6801,
  JHV_PRE_CUT_TABS = DM::VAL_PRE_CUT_TABS_6803,
  JHV_FULL_CUT_TABS = DM::VAL_FULL_CUT_TABS_6804,
  JHV_PRE_PRINTED = DM::VAL_PRE_PRINTED_6890,
  JHV_HOLE_COUNT_3 = DM::VAL_3_6921,
  JHV_MISMATCH_USE_READY = DM::VAL_USE_READY_5900,
  JHV_MISMATCH_HOLD = DM::VAL_HOLD,
  JHV_MISMATCH_ABORT = DM::VAL_ABORT
};

constexpr double kdJhRoundingThreshold = 0.499999;

DM::tagFeatureEnum Jhf(JobHeaderFeature e) { return static_cast<DM::tagFeatureEnum>(e); }
SettingIdentifier Top(JobHeaderFeature e) { return SettingIdentifier(Jhf(e)); }
SettingIdentifier In(JobHeaderFeature eParent, JobHeaderFeature e) { return SettingIdentifier(Jhf(eParent), Jhf(e)); }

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

void WriteTextLine(JobHeaderWriter& roWriter, const char16_t* pszKeyword, JobHeaderFeature eFeature,
                   const char16_t* pszDefault) {
  CXString csValue;
  if (roWriter.String(Top(eFeature), csValue))
    roWriter.Line(pszKeyword, csValue);
  else if (pszDefault != nullptr)
    roWriter.Line(pszKeyword, CXString(pszDefault));
}

void WriteFinishingBlock(JobHeaderWriter& roWriter) {
  const ValueId koTemplate = roWriter.Option(In(JHF_FINISHINGS_COL, JHF_FINISHING_TEMPLATE));
  if (koTemplate.GetValueEnum() != DM::VAL_UNSPECIFIED) {
    roWriter.Line(u"%ODQoutputLocation: FinishingBypass ", koTemplate.GetValueName());
    return;
  }
  const char16_t* pszBinding = nullptr;
  const char16_t* pszEdgeStitching = nullptr;
  const char16_t* pszBooklet = nullptr;
  if (roWriter.Option(In(JHF_SEPARATOR_SHEETS, JHF_SEPARATOR_SHEETS_TYPE)).GetValueEnum() != DM::VAL_UNSPECIFIED) {
    roWriter.Line(u"%ODQrequirements: slipSheeting");
  } else {
    switch (static_cast<int32_t>(roWriter.Option(Top(JHF_FINISHINGS)).GetValueEnum())) {
      case JHV_FINISHINGS_13: pszBooklet = u"True"; break;
      case JHV_FINISHINGS_20: pszEdgeStitching = u"SinglePortrait"; break;
      case JHV_FINISHINGS_21: pszEdgeStitching = u"SingleLandscape"; break;
      case JHV_FINISHINGS_22: pszEdgeStitching = u"RightSinglePortrait"; break;
      case JHV_FINISHINGS_23: pszEdgeStitching = u"RightSingleLandscape"; break;
      case JHV_FINISHINGS_28: pszEdgeStitching = u"DualLandscape"; break;
      case JHV_FINISHINGS_29: pszEdgeStitching = u"DualPortrait"; break;
      case JHV_FINISHINGS_30: pszEdgeStitching = u"RightDualLandscape"; break;
      case JHV_FINISHINGS_31: pszEdgeStitching = u"RightDualPortrait"; break;
      case JHV_FINISHINGS_50: pszBinding = u"left"; break;
      case JHV_FINISHINGS_52: pszBinding = u"right"; break;
      default: break;
    }
  }
  roWriter.Line(u"%ODQbinding: ", CXString(pszBinding != nullptr ? pszBinding : u"None"));
  roWriter.Line(u"%ODQedgeStitching: ", CXString(pszEdgeStitching != nullptr ? pszEdgeStitching : u"None"));
  roWriter.Line(u"%ODQbookletMaker: ", CXString(pszBooklet != nullptr ? pszBooklet : u"False"));
}

void WriteImageShifts(JobHeaderWriter& roWriter) {
  const bool kfOneSided = roWriter.OptionNumber(Top(JHF_SIDES)) == JHV_ONE_SIDED;
  const struct {
    const char16_t* pszKeyword;
    JobHeaderFeature eFeature;
    bool fSideTwo;
  } kaShifts[] = {
      {u"%ODQxImageShift: ", JHF_X_SIDE1_IMAGE_SHIFT, false},
      {u"%ODQyImageShift: ", JHF_Y_SIDE1_IMAGE_SHIFT, false},
      {u"%ODQx2ImageShift: ", JHF_X_SIDE2_IMAGE_SHIFT, true},
      {u"%ODQy2ImageShift: ", JHF_Y_SIDE2_IMAGE_SHIFT, true},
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
  if (const char16_t* psz = HighlightColorWord(roWriter.Option(Top(JHF_HIGHLIGHT_COLORANT)), false))
    roWriter.Line(u"%ODQhighlightPrintingColor: ", CXString(psz));
  if (const char16_t* psz = HighlightColorWord(roWriter.Option(Top(JHF_HIGHLIGHT_MAP_COLOR)), true))
    roWriter.Line(u"%ODQhighlightMappingColor: ", CXString(psz));
  const char16_t* pszAlgorithm = nullptr;
  switch (static_cast<int32_t>(roWriter.Option(Top(JHF_HIGHLIGHT_MAP)).GetValueEnum())) {
    case DM::VAL_OBJECT_BASED:
      pszAlgorithm = u"Automatic";
      break;  // object-based
    case DM::VAL_PICTORIAL:
      pszAlgorithm = u"Pictorial";
      break;  // pictorial
    case DM::VAL_PRESENTATION:
      pszAlgorithm = u"Presentation";
      break;  // presentation
    case DM::VAL_COLOR_TABLES:
      pszAlgorithm = u"PictorialTable";
      break;  // color-tables
    case DM::VAL_COLOR_TO_HIGHLIGHT:
      pszAlgorithm = u"ColorToHighlight";
      break;  // color-to-highlight
    case DM::VAL_MONOCHROME_GRAYSCALE_5855:
      pszAlgorithm = u"Monochrome";
      break;  // monochrome-grayscale
    default: break;
  }
  if (pszAlgorithm != nullptr) roWriter.Line(u"%ODQhighlightMappingAlgorithm: ", CXString(pszAlgorithm));
  const char16_t* pszMismatch = nullptr;
  switch (static_cast<int32_t>(roWriter.Option(Top(JHF_HIGHLIGHT_COLORANT_MISMATCH)).GetValueEnum())) {
    case JHV_MISMATCH_USE_READY: pszMismatch = u"selectCurrent"; break;
    case JHV_MISMATCH_HOLD: pszMismatch = u"hold"; break;
    case JHV_MISMATCH_ABORT: pszMismatch = u"abort"; break;
    default: break;  // "stop" and any other value
  }
  if (pszMismatch != nullptr) roWriter.Line(u"%ODQmismatchedHighlightPrintingColor: ", CXString(pszMismatch));
}

void WritePaperLines(JobHeaderWriter& roWriter) {
  const ValueId koColor = roWriter.Option(In(JHF_MEDIA_COL, JHF_MEDIA_COLOR));
  if (koColor.GetValueEnum() != DM::VAL_UNSPECIFIED)
    roWriter.Line(u"%ODQdocumentPaperColors: ", static_cast<int32_t>(koColor.GetValueEnum()) == JHV_MEDIA_NO_COLOR
                                                     ? CXString(u"noColor")
                                                     : koColor.GetValueName());
  const ValueId koType = roWriter.Option(In(JHF_MEDIA_COL, JHF_MEDIA_TYPE));
  const int32_t kiType = static_cast<int32_t>(koType.GetValueEnum());
  if (koType.GetValueEnum() != DM::VAL_UNSPECIFIED) {
    roWriter.Line(u"%ODQpaperType-opacity: ", CXString(kiType == JHV_TRANSPARENCY ? u"transparency" : u"opaque"));
    const bool kfDrilled =
        roWriter.OptionNumber(In(JHF_MEDIA_COL, JHF_MEDIA_HOLE_COUNT)) == JHV_HOLE_COUNT_3;
    int iOrderCount = 0;
    if (!roWriter.Integer(In(JHF_MEDIA_COL, JHF_MEDIA_ORDER_COUNT), iOrderCount)) iOrderCount = 0;
    CXString csOrderCount;
    csOrderCount.Format(u"%ld", static_cast<LONG>(iOrderCount));
    CXString csPreFinish;
    if (kiType == JHV_STATIONERY || kiType == JHV_TRANSPARENCY)
      csPreFinish = kfDrilled ? u"PlainDrilled 3 0" : u"Plain 0 0";
    else if (kiType == JHV_PRE_CUT_TABS || kiType == JHV_FULL_CUT_TABS)
      csPreFinish = CXString(kfDrilled ? u"DrilledPreCutTab 3 " : u"PlainPreCutTab 0 ") + csOrderCount;
    else if (kiType == JHV_PRE_PRINTED)
      csPreFinish = kfDrilled ? u"PreprintedDrilled 3 0" : u"Preprinted 0 0";
    else
      csPreFinish = koType.GetValueName() + CXString(kfDrilled ? u" 3 " : u" 0 ") + csOrderCount;
    roWriter.Line(u"%ODQpaperType-preFinish: ", csPreFinish);
  }
  int iWeight = 0;
  if (roWriter.Integer(In(JHF_MEDIA_COL, JHF_MEDIA_WEIGHT_METRIC), iWeight))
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
  WriteTextLine(oWriter, u"%ODQtitle: ", JHF_JOB_NAME, u"Default job");
  WriteTextLine(oWriter, u"%ODQsenderName: ", JHF_REQUESTING_USER_NAME, u"Default Sender");
  WriteTextLine(oWriter, u"%ODQrecipientName: ", JHF_JOB_RECIPIENT_NAME, nullptr);
  WriteTextLine(oWriter, u"%ODQmessage: ", JHF_JOB_SHEET_MESSAGE, nullptr);
  WriteTextLine(oWriter, u"%ODQjobStartMessage: ", JHF_JOB_MESSAGE_TO_OPERATOR, nullptr);

  const int32_t kiTemplate = static_cast<int32_t>(oWriter.Option(Top(JHF_IMPOSITION_TEMPLATE)).GetValueEnum());
  if (kiTemplate == DM::VAL_UNSPECIFIED || kiTemplate == JHV_IMPOSITION_NONE)
    oWriter.Line(u"%ODQsignature: False");
  else if (kiTemplate == JHV_IMPOSITION_SIGNATURE)
    oWriter.Line(u"%ODQsignature: True");

  int iCopies = 0;
  if (oWriter.Integer(Top(JHF_COPIES), iCopies)) oWriter.Number(u"%ODQcopyCount: ", iCopies);

  switch (static_cast<int32_t>(oWriter.Option(Top(JHF_SIDES)).GetValueEnum())) {
    case JHV_ONE_SIDED: oWriter.Line(u"%ODQrequirements: simplex"); break;
    case JHV_TWO_SIDED_LONG_EDGE: oWriter.Line(u"%ODQrequirements: duplex"); break;
    case JHV_TWO_SIDED_SHORT_EDGE: oWriter.Line(u"%ODQrequirements: duplex(tumble)"); break;
    default: break;
  }

  WriteFinishingBlock(oWriter);

  const int32_t kiCollate = static_cast<int32_t>(oWriter.Option(Top(JHF_SHEET_COLLATE)).GetValueEnum());
  if (kiCollate == JHV_COLLATED) oWriter.Line(u"%ODQrequirements: collated");
  if (kiCollate == JHV_UNCOLLATED) oWriter.Line(u"%ODQrequirements: uncollated");

  const ValueId koRotation = oWriter.Option(Top(JHF_PAGE_ROTATION));
  if (koRotation.GetValueEnum() != DM::VAL_UNSPECIFIED) {
    LONG lDegrees = 0;
    switch (static_cast<int32_t>(koRotation.GetValueEnum())) {
      case JHV_ROTATE_90: lDegrees = 90; break;
      case JHV_ROTATE_180: lDegrees = 180; break;
      case JHV_ROTATE_270: lDegrees = 270; break;
      default: break;  // "rotate-0" and any other value
    }
    oWriter.Number(u"%ODQrotation: ", lDegrees);
  }

  WriteImageShifts(oWriter);

  switch (static_cast<int32_t>(oWriter.Option(In(JHF_JOB_SAVE_DISPOSITION, JHF_SAVE_DISPOSITION)).GetValueEnum())) {
    case JHV_SAVE_NONE: oWriter.Line(u"%ODQdisposition: PRINT"); break;
    case JHV_SAVE_ONLY: oWriter.Line(u"%ODQdisposition: SAVE"); break;
    case JHV_PRINT_SAVE: oWriter.Line(u"%ODQdisposition: PRINT&SAVE"); break;
    default: break;
  }

  WriteHighlightLines(oWriter);
  WritePaperLines(oWriter);
  oWriter.Line(u"%ODQend");
  // Whole or not at all: an exception above leaves the output as it was.
  rbufOutput.append(oWriter.Bytes());
  return true;
}
