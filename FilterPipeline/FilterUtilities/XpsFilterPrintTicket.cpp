/*
 * Answers questions about the current print ticket, such as duplex, scaling and paper size, and
 * remembers the answers. A getter compares its own counter with m_PtChangeCounter: if they match
 * it returns the stored value, otherwise it reads again. Duplex, orientation and page media size
 * come from named ticket options, the others from the attribute bytes of the settings model, with
 * the output paper size falling back on the page media size. Each getter passes its result through
 * DoStandardStatusReturnProcessing, and a failure left after that is thrown as an
 * OrdanComException. A ticket must be loaded before a getter is called.
 */
#include "XpsFilterPrintTicket.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "Bstr.h"
#include "Dimension.h"
#include "FilterHResult.h"
#include "LastError.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"

namespace {

using namespace PrintSchema;

// The model's features and values the getters read (keyword in the comment).

constexpr HRESULT kHrTicketNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
constexpr double kdNearest = 0.499999;  // halves upward
constexpr int32_t kiScalingOptionCustom = 5;

// ReadOption gives back a position in these arrays, which is then cast to the enum, so the order
// must follow the enum's values: TwoSidedShortEdge stands at 2, Portrait at 1.
const LPCWSTR kapszDuplexNames[] = {u"OneSided", u"TwoSidedLongEdge", u"TwoSidedShortEdge"};
const LPCWSTR kapszOrientationNames[] = {u"Landscape", u"Portrait", u"ReverseLandscape", u"ReversePortrait"};

int32_t ToMicrons(const Dimension& kroDimension) {
  // One thousandth of a millimetre is a micron: 11 inches are 279.4 mm and give 279400.
  return kroDimension.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(kdNearest);
}

int32_t MicronsTo(LONG lMicrons, Dimension::UnitsEnum eUnits) {
  return Dimension(double(lMicrons), Dimension::UNITS_THOUSANDTHS_OF_MMS).GetValue(eUnits).GetIntValue(kdNearest);
}

int32_t AlignmentOf(LONG lAnchor) {
  // The results number the names in alphabetical order, from bottom as 0 to top right as 8. Top
  // left, 7, has no case of its own: it shares the fallback with values that are not listed.
  switch (lAnchor) {
    case DataModelIds::VAL_ANCHOR_POINT_BOTTOM: return 0;
    case DataModelIds::VAL_ANCHOR_POINT_BOTTOM_LEFT: return 1;
    case DataModelIds::VAL_ANCHOR_POINT_BOTTOM_RIGHT: return 2;
    case DataModelIds::VAL_ANCHOR_POINT_CENTER: return 3;
    case DataModelIds::VAL_ANCHOR_POINT_LEFT: return 4;
    case DataModelIds::VAL_ANCHOR_POINT_RIGHT: return 5;
    case DataModelIds::VAL_ANCHOR_POINT_TOP: return 6;
    case DataModelIds::VAL_ANCHOR_POINT_TOP_RIGHT: return 8;
  }
  return 7;  // top left
}

int32_t PagesPerSheetOf(LONG lLayout) {
  // A layout that is not listed, 1-up among them, counts as one page, so the result is never 0.
  switch (lLayout) {
    case DataModelIds::VAL_PAGE_LAYOUT_2_UP: return 2;
    case DataModelIds::VAL_PAGE_LAYOUT_4_UP: return 4;
    case DataModelIds::VAL_PAGE_LAYOUT_6_UP: return 6;
    case DataModelIds::VAL_PAGE_LAYOUT_9_UP: return 9;
    case DataModelIds::VAL_PAGE_LAYOUT_16_UP: return 16;
  }
  return 1;
}

}  // namespace

// The failure a getter leaves after the status convention.
#define XPSFPT_THROW_IF_FAILED(hr)                                  \
  do {                                                              \
    const HRESULT xpsfptHr_ = (hr);                                 \
    if (FAILED(xpsfptHr_)) X_THROW_COM(xpsfptHr_, u"OrdanComException: "); \
  } while (0)

XpsFilterPrintTicket::XpsFilterPrintTicket() = default;

XpsFilterPrintTicket::~XpsFilterPrintTicket() = default;

void XpsFilterPrintTicket::Dump() const {}

bool XpsFilterPrintTicket::IsCached(const PtChangeCounter& krCounter) const {
  // The first test keeps a getter from using its stored value while no ticket is loaded, whatever
  // the comparison would say.
  return m_PtChangeCounter.IsInitialized() && krCounter == m_PtChangeCounter;
}

bool XpsFilterPrintTicket::HasModelSettings() { return GetAttributeBytesIndexedListRef().GetNumberOfAttributeBytes() != 0; }

HRESULT XpsFilterPrintTicket::ReadOption(LPCWSTR pszFeature, const LPCWSTR* kppszNames, int cNames, int iDefault,
                                         int& riIndex, bool& rfCache) {
  riIndex = iDefault;
  rfCache = false;
  BSTR bstrOption = nullptr;
  const HRESULT hr = XpsFilterGetFeatureOption(pszFeature, &bstrOption);
  if (SUCCEEDED(hr)) {
    const CXString kcsOption(bstrOption);
    for (int i = 0; i < cNames; ++i) {
      // The match is exact. A name that is not in the list leaves iDefault in place, yet the read
      // counts as a success and may be cached.
      if (kcsOption.Compare(kppszNames[i]) == 0) {
        riIndex = i;
        break;
      }
    }
    rfCache = true;
  } else if (hr != kHrTicketNotFound) {
    // A missing feature is normal and stays out of the log; the caller still gets its code.
    X_DEBUG_MSG(DebugMessageCategories::errors, u"ERROR_ON_HR_EXEC: %s (%d): Call failed with HRESULT = 0x%x (%s)",
                u"XpsFilterPrintTicket.cpp", __LINE__, hr, GetSystemTextForCode(hr, u""));
  }
  // SysFreeString accepts null, so this one call serves the failed read as well.
  SysFreeString(bstrOption);
  return hr;
}

JobDuplexAllDocumentsContiguously::EDuplexOption XpsFilterPrintTicket::GetDuplex(bool* pfFound, HRESULT* phrStatus) {
  X_ASSERT(m_PtChangeCounter.IsInitialized());
  HRESULT hr = S_OK;
  JobDuplexAllDocumentsContiguously::EDuplexOption eResult = m_eDuplex;
  // On a miss the value goes into a local first. Only a successful read replaces m_eDuplex and its
  // counter; after a failure the next call reads again.
  if (!IsCached(m_DuplexCounter)) {
    int iIndex = 0;
    bool fCache = false;
    hr = ReadOption(u"JobDuplexAllDocumentsContiguously", kapszDuplexNames, 3,
                    JobDuplexAllDocumentsContiguously::OneSided, iIndex, fCache);
    eResult = static_cast<JobDuplexAllDocumentsContiguously::EDuplexOption>(iIndex);
    if (fCache) {
      m_eDuplex = eResult;
      m_DuplexCounter = m_PtChangeCounter;
    }
  }
  XPSFPT_THROW_IF_FAILED(DoStandardStatusReturnProcessing(hr, pfFound, phrStatus));
  return eResult;
}

PageOrientation::EOrientationOption XpsFilterPrintTicket::GetOrientation(bool* pfFound, HRESULT* phrStatus) {
  X_ASSERT(m_PtChangeCounter.IsInitialized(),
           u"Coding error - Attempted to read Orientation before a PrintTicket has been loaded.");
  HRESULT hr = S_OK;
  PageOrientation::EOrientationOption eResult = m_eOrientation;
  if (!IsCached(m_OrientationCounter)) {
    int iIndex = 0;
    bool fCache = false;
    // Works like GetDuplex, with Portrait as the answer when the option is absent or its name is
    // not in the list.
    hr = ReadOption(u"PageOrientation", kapszOrientationNames, 4, PageOrientation::Portrait, iIndex, fCache);
    eResult = static_cast<PageOrientation::EOrientationOption>(iIndex);
    if (fCache) {
      m_eOrientation = eResult;
      m_OrientationCounter = m_PtChangeCounter;
    }
  }
  XPSFPT_THROW_IF_FAILED(DoStandardStatusReturnProcessing(hr, pfFound, phrStatus));
  return eResult;
}

// Walks down two nested collections, the effective settings and then the media, and reads the size
// option from the inner one. A missing level gives VAL_UNSPECIFIED. roMediaCol keeps the media
// collection, from which GetOutputPaperSize goes on to read the dimensions.
LONG XpsFilterPrintTicket::GetEffectiveMediaSizeOption(AttributeBytesIndexedList& roMediaCol) {
  AttributeBytesIndexedList oEffective;
  if (!GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                                       oEffective))
    return DataModelIds::VAL_UNSPECIFIED;
  if (!oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), roMediaCol))
    return DataModelIds::VAL_UNSPECIFIED;
  CXString csNewValueId;
  return roMediaCol.GetOptionValueOrNewId(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE_OPTION),
                                          csNewValueId);
}

const PageScaling::PageScalingData& XpsFilterPrintTicket::GetPageScaling(bool* pfFound, HRESULT* phrStatus) {
  X_ASSERT(m_PtChangeCounter.IsInitialized());
  HRESULT hr = S_OK;
  if (!IsCached(m_PageScalingCounter)) {
    // Starts from a fresh record, so nothing set for the previous ticket survives where the new
    // one is silent.
    m_PageScaling = PageScaling::PageScalingData();
    int32_t iScale = 100;
    if (!HasModelSettings()) {
      // The same number AlignmentOf gives for the centre. S_FALSE is a success code, so an empty
      // model differs from a read one without being a failure.
      m_PageScaling.eScaleOffsetAlignment = 3;
      hr = S_FALSE;
    } else {
      // An absent setting keeps the record's default: no forced fit, 100%.
      const LONG klFit = GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_FIT_FORCE_TO_PAGE), DataModelIds::VAL_FIT_FORCE_TO_PAGE_NO_SCALE);
      m_PageScaling.eFitToPage = static_cast<DataModelIds::tagValueEnum>(klFit);
      m_PageScaling.bFitToPage = klFit != DataModelIds::VAL_FIT_FORCE_TO_PAGE_NO_SCALE;
      bool fScaleFound = false;
      const LONG klScale = GetIntegerValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_SCALING_FIT_TO), &fScaleFound);
      // Replaces 100 only if the setting is present: a stored 75 makes ScaleWidth and ScaleHeight
      // 75, while a missing one leaves both at 100.
      if (fScaleFound) iScale = klScale;
      m_PageScaling.eScaleOffsetAlignment = AlignmentOf(
          GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ANCHOR_POINT)));
    }
    if (GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
            DataModelIds::FEAT_HONOR_OUTPUT_SIZE)) == DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE) {
      AttributeBytesIndexedList oMediaCol;
      const LONG klOption = GetEffectiveMediaSizeOption(oMediaCol);
      // With mixed or unspecified sizes there is no single output size to fit to, so fitting is
      // switched off even if the model forces it. eFitToPage keeps the model's value.
      if (klOption == DataModelIds::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES || klOption == DataModelIds::VAL_UNSPECIFIED)
        m_PageScaling.bFitToPage = false;
    }
    m_PageScaling.ScaleWidth = iScale;
    m_PageScaling.ScaleHeight = iScale;
    m_PageScaling.eScalingOption = kiScalingOptionCustom;
    m_PageScaling.ePageRotation = static_cast<DataModelIds::tagValueEnum>(GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_KVND_PAGE_ROTATION), DataModelIds::VAL_KVND_PAGE_ROTATION_ROTATE_0));
    m_PageScaling.eMirrorImage = static_cast<DataModelIds::tagValueEnum>(GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_XPS_MIRRORED_IMAGE), DataModelIds::VAL_MS_PS_MIRRORED_IMAGE_OFF));
    // Set last, when the record is complete: if a read above throws, the counter stays old and the
    // next call starts over.
    m_PageScalingCounter = m_PtChangeCounter;
  }
  XPSFPT_THROW_IF_FAILED(DoStandardStatusReturnProcessing(hr, pfFound, phrStatus));
  return m_PageScaling;
}

const PageMediaSize::PageMediaSizeData& XpsFilterPrintTicket::GetPageMediaSize(bool* pfFound, HRESULT* phrStatus) {
  X_ASSERT(m_PtChangeCounter.IsInitialized());
  HRESULT hr = S_OK;
  if (!IsCached(m_PageMediaSizeCounter)) {
    m_PageMediaSize = PageMediaSize::PageMediaSizeData();
    if (!HasModelSettings()) {
      hr = S_FALSE;
    } else {
      BSTR bstrOption = nullptr;
      hr = XpsFilterGetFeatureOption(u"PageMediaSize", &bstrOption);
      if (SUCCEEDED(hr)) {
        CXString csOption(bstrOption);
        SysFreeString(bstrOption);
        // Renamed before the lookup, so the tabloid size is searched for under its 11x17 name.
        if (csOption.CompareNoCase(u"NorthAmericaTabloid") == 0) csOption = CXString(u"NorthAmerica11x17");
        const PageSizeDictionary oDictionary(nullptr, true);
        // If several entries match, the last one sets the size; with none, the fresh record's
        // sizes remain and the result is still a success.
        for (const PageSizeDictionaryEntry* kpEntry : oDictionary.GetPageSizeOptionEntryRefs(csOption)) {
          m_PageMediaSize.MediaSizeWidth = ToMicrons(kpEntry->GetWidth());
          m_PageMediaSize.MediaSizeHeight = ToMicrons(kpEntry->GetLength());
        }
      }
    }
    // A failed read is cached too.
    m_PageMediaSizeCounter = m_PtChangeCounter;
  }
  XPSFPT_THROW_IF_FAILED(DoStandardStatusReturnProcessing(hr, pfFound, phrStatus));
  return m_PageMediaSize;
}

const Binding::BindingData& XpsFilterPrintTicket::GetBookletBinding(bool* pfFound, HRESULT* phrStatus) {
  X_ASSERT(m_PtChangeCounter.IsInitialized());
  if (!IsCached(m_BindingCounter)) {
    m_Binding = Binding::BindingData();
    bool fBookletFound = false;
    // The call fills fBookletFound before the right side of the condition reads it, so the order
    // of the two matters. A setting that is absent or false leaves eBindingOption at its default;
    // a booklet gets 3 for a right-hand fold and 2 otherwise.
    if (GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET),
                                          &fBookletFound) &&
        fBookletFound)
      m_Binding.eBindingOption = GetOptionValueFromAttributeBytes(
                                     AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET_IMAGE_ORDER)) ==
                                         DataModelIds::VAL_BOOKLET_IMAGE_ORDER_RIGHT_HAND_FOLD
                                     ? 3
                                     : 2;
    bool fFound = false;
    const LONG klGutter = GetIntegerValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET_GUTTER_DIMENSION_X), &fFound);
    if (fFound) m_Binding.GutterWidth = MicronsTo(klGutter, Dimension::UNITS_DIUS);
    const LONG klCreep = GetIntegerValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET_GUTTER_CREEP_X), &fFound);
    // Creep uses a unit ten times finer than the gutter: a length that is exactly 2 in GutterWidth
    // is 20 here.
    if (fFound) m_Binding.Creep = MicronsTo(klCreep, Dimension::UNITS_TENTHS_OF_DIUS);
    m_BindingCounter = m_PtChangeCounter;
  }
  // The result is S_OK even without a booklet, so the status does not tell whether there is one;
  // eBindingOption does.
  XPSFPT_THROW_IF_FAILED(DoStandardStatusReturnProcessing(S_OK, pfFound, phrStatus));
  return m_Binding;
}

const NUp::NUpData& XpsFilterPrintTicket::GetNUp(bool* pfFound, HRESULT* phrStatus) {
  X_ASSERT(m_PtChangeCounter.IsInitialized());
  if (!IsCached(m_NUpCounter)) {
    m_NUp = NUp::NUpData();
    m_NUp.PagesPerSheet = PagesPerSheetOf(GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT), DataModelIds::VAL_PAGE_LAYOUT_1_UP));
    m_NUpCounter = m_PtChangeCounter;
  }
  XPSFPT_THROW_IF_FAILED(DoStandardStatusReturnProcessing(S_OK, pfFound, phrStatus));
  return m_NUp;
}

const OutputPaperSize::OutputPaperSizeData& XpsFilterPrintTicket::GetOutputPaperSize(bool* pfFound,
                                                                                      HRESULT* phrStatus) {
  X_ASSERT(m_PtChangeCounter.IsInitialized());
  HRESULT hr = S_OK;
  if (!IsCached(m_OutputPaperSizeCounter)) {
    // In microns, 215.9 by 279.4 mm, which is 8.5 by 11 inches. This size stands when the model
    // has no settings; the other paths overwrite it.
    m_OutputPaperSize.MediaSizeWidth = 215900;
    m_OutputPaperSize.MediaSizeHeight = 279400;
    if (!HasModelSettings()) {
      hr = S_FALSE;
    } else {
      bool fFromOutputSize = false;
      if (GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
              DataModelIds::FEAT_HONOR_OUTPUT_SIZE)) == DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE) {
        AttributeBytesIndexedList oMediaCol;
        const LONG klOption = GetEffectiveMediaSizeOption(oMediaCol);
        AttributeBytesIndexedList oMediaSize;
        // Without its media-size collection the output size names no size.
        if (klOption != DataModelIds::VAL_UNSPECIFIED &&
            oMediaCol.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), oMediaSize)) {
          m_OutputPaperSize.MediaSizeWidth = ToMicrons(
              oMediaSize.GetDimensionValue(AttributeBytesFeatureId(DataModelIds::FEAT_X_DIMENSION)));
          m_OutputPaperSize.MediaSizeHeight = ToMicrons(
              oMediaSize.GetDimensionValue(AttributeBytesFeatureId(DataModelIds::FEAT_Y_DIMENSION)));
          m_OutputPaperSize.eMediaSizeOption = static_cast<DataModelIds::tagValueEnum>(klOption);
          m_OutputPaperSize.bFromOutputSize = true;
          fFromOutputSize = true;
        }
      }
      // Taken when the output size is not to be honoured, and also when it turns out to name no
      // size.
      if (!fFromOutputSize) {
        bool fFound = false;
        // The nested getter writes its status to hr, which then becomes the status of this call
        // too. It also fills its own cache, so a later GetPageMediaSize for the same ticket does
        // not read again.
        const PageMediaSize::PageMediaSizeData& krPage = GetPageMediaSize(&fFound, &hr);
        m_OutputPaperSize.MediaSizeWidth = krPage.MediaSizeWidth;
        m_OutputPaperSize.MediaSizeHeight = krPage.MediaSizeHeight;
        m_OutputPaperSize.eMediaSizeOption = DataModelIds::VAL_UNSPECIFIED;
        m_OutputPaperSize.bFromOutputSize = false;
      }
    }
    m_OutputPaperSizeCounter = m_PtChangeCounter;
  }
  XPSFPT_THROW_IF_FAILED(DoStandardStatusReturnProcessing(hr, pfFound, phrStatus));
  return m_OutputPaperSize;
}

PrintPreview::EPrintPreviewOption XpsFilterPrintTicket::GetPrintPreview(bool* pfFound, HRESULT* phrStatus) {
  X_ASSERT(m_PtChangeCounter.IsInitialized(),
           u"Coding error - Attempted to read Print Preview setting before a PrintTicket has been loaded.");
  HRESULT hr = S_OK;
  if (!IsCached(m_PrintPreviewCounter)) {
    // On is the answer for an empty model. With settings present, a value other than
    // VAL_PRINTPREVIEW_ON gives PrintPreviewOther.
    m_ePrintPreview = PrintPreview::PrintPreviewOn;
    if (!HasModelSettings())
      hr = S_FALSE;
    else if (GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
                 DataModelIds::FEAT_PRINTPREVIEW)) != DataModelIds::VAL_PRINTPREVIEW_ON)
      m_ePrintPreview = PrintPreview::PrintPreviewOther;
    m_PrintPreviewCounter = m_PtChangeCounter;
  }
  XPSFPT_THROW_IF_FAILED(DoStandardStatusReturnProcessing(hr, pfFound, phrStatus));
  return m_ePrintPreview;
}

#undef XPSFPT_THROW_IF_FAILED
