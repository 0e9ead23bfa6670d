// The generator of the products with the VTKQ common print ticket: the job's
// page-level settings in one setpagedevice request that, when the printer
// refuses it, is retried one value at a time; optional PJL framing, the
// sheet marker, the rotation and the header comments.
#include "ApplicationFeatureServicesBase.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "DataModelVocabulary.h"
#include "Devmode.h"
#include "JobStrings.h"
#include "LayoutFeatureManager.h"
#include "MsDevmodeValueMapper.h"
#include "Number.h"
#include "OrdanDebugMsg.h"
#include "PageSize.h"
#include "PdlInsertion.h"
#include "ProductData.h"
#include "ValueId.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace xpsinsertionvtkq {

// Number under which the sheet marker is queued near the end of the method; the PJL texts pass 0
// and the setpagedevice item passes the paper size feature.
constexpr LONG kGuidMarkerFeature = -2000;

// Both halves of one setting: the dictionary entry and its own bracket.
struct FragmentPair {
  // Key and value text for the joint dictionary, led by a %%BeginFeature comment. An empty text
  // adds nothing to the request.
  CXString csB;
  // A complete statement of its own, with its own dictionary and setpagedevice, so it can run
  // alone once the joint request has been refused.
  CXString csF;
};

// Each stored text goes through the formatter, also one without a parameter.
CXString Formatted(LPCWSTR pszFormat) {
  // The formatter turns %%%% into %%. Without it the auto-select and duplex texts would reach the
  // printer with four percent signs where a structuring comment has two.
  CXString cs;
  cs.Format(pszFormat);
  return cs;
}

// A call with just a format picks the plain overload above, because a non-template function wins
// over a template that fits equally well.
template <class... A>
CXString Formatted(LPCWSTR pszFormat, const A&... a) {
  CXString cs;
  cs.Format(pszFormat, a...);
  return cs;
}

}  // namespace xpsinsertionvtkq

// Builds both halves of every setting first and joins them in one item near the end. The blocks
// are not free to move: the page size step sets the envelope flag, that flag can replace
// m_eMediaType, and only then is the media type written. pPdev and pDevmode may be null as far as
// this body goes, since it tests them before reading through them.
bool XPSInsertionCode::GeneratePSStringsForBrumetDevices(HANDLE hPrinter, XOemPdevPs* pPdev,
                                                         AttributeBytesReader& roJob, MsDevmodeValueMapper* pDevmode,
                                                         XPdlInsertionData& roList) {
  using namespace xpsinsertionvtkq;
  ProductData* pProduct = GetProductData();

  // PJL framing.
  double dVtkq = 0;
  // Without product data, or with an empty VTKQ_SUPPORT entry, the number stays 0 and the job gets
  // no PJL framing.
  if (pProduct != nullptr) {
    const CXString csVtkq = pProduct->GetInfo(CXString(u"VTKQ_SUPPORT"));
    if (!csVtkq.IsEmpty()) dVtkq = Number(csVtkq, false).GetDoubleValue();
  }
  // Both conditions must hold: 1.0 with the pack installed passes, 0.9 does not, and neither does
  // 2.0 without the pack.
  if (dVtkq >= 1.0 && m_fProductivityPackInstalled) {
    // Passed as a plain CXString and not through Formatted: a printf-style formatter would take
    // %-12345X for a left-aligned hexadecimal conversion with a width of 12345.
    QueueText(roList, 0, CXString(u"\033%-12345X@PJL JOB\n"), PDLINSERT_AFTERLISTUPDATE,
              PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0);
    // The name line has to stand before ENTER LANGUAGE, because after that command the printer
    // reads PostScript and no longer PJL. The name sits inside a quoted value, hence ForPjl.
    if (m_fUseUpnName)
      QueueText(roList, 0, Formatted(u"@PJL SET HOSTLOGINNAME=\"%s\"\n", JobStrings::ForPjl(m_sJobUserName)),
                PSINJECT_BEGINSTREAM, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0);
    QueueText(roList, 0, CXString(u"@PJL ENTER LANGUAGE = POSTSCRIPT\n"), PSINJECT_BEGINSTREAM,
              PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0);
    // The first escape sequence leaves PostScript so that EOJ is read as PJL; the second leaves
    // PJL again after the job.
    QueueText(roList, 0, CXString(u"\033%-12345X@PJL EOJ\n\033%-12345X"), PSINJECT_ENDSTREAM,
              PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0);
  }

  // Page size.
  PaperRecord oRecord;
  bool fUnlisted = false, fEnvelope = false;
  CXString csName, csNote;
  // One call supplies everything the page size step uses: the record gives the dimensions,
  // fUnlisted picks the CustomPageSize value, csName goes into the comment line and csNote in
  // front of the /PageSize key.
  GetPageSizeForOutput(hPrinter, pDevmode, oRecord, fUnlisted, fEnvelope, csName, csNote);
  // The layout rule that asks for the fit-to-page procset is not part of this
  // build; a job is never taken as a fit-to-page job here.
  const bool fFitToPage = false;
  // The break puts /PageSize on a line of its own after the note. An empty note stays empty, so
  // its %s vanishes from the text.
  if (!csNote.IsEmpty()) csNote += u"\n\t";
  // The record counts in tenths of a millimetre, PostScript in points. A Letter sheet of 2159 by
  // 2794 becomes 2159 * 72 / 254 = 612 by 2794 * 72 / 254 = 792. Both Dimension objects are used
  // again by the rotation at the end.
  const Dimension koWidth(static_cast<double>(oRecord.lWidth), Dimension::UNITS_TENTHS_OF_MMS);
  const Dimension koLength(static_cast<double>(oRecord.lLength), Dimension::UNITS_TENTHS_OF_MMS);
  const CXString csW = koWidth.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);
  const CXString csH = koLength.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);

  // Envelope rule.
  if (fEnvelope && !m_fMediaFromTrayTable && m_eControllerFamily != DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI)
    m_eMediaType = DataModelIds::VAL_MEDIA_TYPE_ENVELOPE;

  // The page sizes of the paper.
  bool fPaperIsEnvelope = false;
  // The size lookup needs the services as well as the DEVMODE. If either is missing,
  // fPaperIsEnvelope stays false and the media name below is not replaced.
  if (m_poApplicationFeatureServices != nullptr && pDevmode != nullptr) {
    const DEVMODEW* pPublic = pDevmode->GetXDevmode().GetPPublicDevmode();
    // Either flag alone is enough: a DEVMODE that sets just DM_PAPERWIDTH already counts as
    // custom.
    const bool fCustom = pPublic != nullptr && (pPublic->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != 0;
    const ApplicationFeatureServicesBase::PageSizeVector kvSizes = m_poApplicationFeatureServices->GetPageSizes(
        static_cast<int>(pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE)), fCustom);
    fPaperIsEnvelope = m_poApplicationFeatureServices->HasPageSizeOfType(
        kvSizes, static_cast<DataModelIds::PageSizeTypeEnum>(25002));
  }

  // All pairs start empty. Collation, quality, colour model and duplex may stay so, and then
  // appear neither in the joint request nor in the retry.
  FragmentPair oCollation, oPageSize, oMediaType, oMediaColor, oInputSlot, oDuplex, oQuality, oColorModel;

  // Media type.
  if (m_eMediaType == DataModelIds::VAL_UNSPECIFIED) {
    // A null MediaType keeps the type out of the printer's media matching, which is how
    // auto-select is expressed here.
    oMediaType.csB = Formatted(u"\n\t%%%%BeginFeature: *Media Type Auto-Select\n\t/MediaType null\n");
    oMediaType.csF = Formatted(u"\n\tfeaturebegin{<< /MediaType null >> setpagedevice}featurecleanup");
  } else {
    CXString csType;
    // Values below the first dynamic one have a name through ValueId. The others are known to the
    // job alone, so their name is looked up in its settings.
    if (m_eMediaType < DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE) {
      csType = ValueId(m_eMediaType).GetAsQtsyString();
    } else {
      // The lookup goes down two levels, effective collection and then media collection, and stops
      // at the first one that is not found.
      AttributeBytesIndexedList oEffective, oMedia;
      CXString csNewId;
      if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), oEffective) &&
          oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia)) {
        const LONG lValue = oMedia.GetOptionValueOrNewId(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), csNewId);
        // A non-empty csNewId is itself the media name and wins; lValue is used only when no such
        // text came back.
        csType = csNewId.IsEmpty()
                     ? ValueId(static_cast<DataModelIds::tagValueEnum>(lValue)).GetAsQtsyString()
                     : csNewId;
      }
    }
    // Stands after the name lookup because it overrides the result. Member and text change
    // together, so later readers of m_eMediaType agree with what was sent. Media from the tray
    // table and the DAREVI family are exempt.
    if (!fFitToPage && fPaperIsEnvelope && !m_fMediaFromTrayTable &&
        m_eControllerFamily != DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI) {
      m_eMediaType = DataModelIds::VAL_MEDIA_TYPE_ENVELOPE;
      csType = u"envelope";
    }
    // A name of the user's own stays one comment line and one string.
    oMediaType.csB = Formatted(u"\n\t%%%%BeginFeature: *Media Type %s\n\t/MediaType (%s)\n",
                               JobStrings::ForDscComment(csType), JobStrings::ForPostScriptString(csType));
    // The retry text has no comment line, so the string form is enough here, while the joint half
    // above also needs the name in its ForDscComment form.
    oMediaType.csF = Formatted(u"\n\tfeaturebegin{<< /MediaType (%s) >> setpagedevice}featurecleanup",
                               JobStrings::ForPostScriptString(csType));
  }

  // Collation.
  if (!roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_Jtkf))) {
    // The override in pPdev, a missing DEVMODE or any value but COLLATED ends in an explicit
    // /Collate false, not in silence, so a printer default of true cannot apply.
    const bool fCollate = (pPdev == nullptr || !pPdev->m_fCollatedCopiesOverride) && pDevmode != nullptr &&
                          pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_COLLATION) ==
                              DataModelIds::VAL_MS_COLLATION_COLLATED;
    if (fCollate) {
      oCollation.csB = Formatted(u"\n\t%%%%BeginFeature: *Collation On\n\t/Collate true\n");
      oCollation.csF = Formatted(u"\n\tfeaturebegin{<< /Collate true >> setpagedevice}featurecleanup");
    } else {
      oCollation.csB = Formatted(u"\n\t%%%%BeginFeature: *Collation Off\n\t/Collate false\n");
      oCollation.csF = Formatted(u"\n\tfeaturebegin{<< /Collate false >> setpagedevice}featurecleanup");
    }
  }

  // The page size pair of step 2.
  if (fUnlisted) {
    // Arguments run name, note, width, height. An unlisted size differs from a listed one in the
    // CustomPageSize value alone; the dimensions are sent either way.
    oPageSize.csB = Formatted(u"\n\t%%%%BeginFeature: *PageSize %s\n\t%s/PageSize [%s %s] /CustomPageSize true\n",
                              JobStrings::ForDscComment(csName), csNote, csW, csH);
    oPageSize.csF =
        Formatted(u"\n\tfeaturebegin{<< /PageSize [%s %s] /CustomPageSize true >> setpagedevice}featurecleanup", csW, csH);
  } else {
    oPageSize.csB = Formatted(u"\n\t%%%%BeginFeature: *PageSize %s\n\t%s/PageSize [%s %s] /CustomPageSize false\n",
                              JobStrings::ForDscComment(csName), csNote, csW, csH);
    oPageSize.csF = Formatted(
        u"\n\tfeaturebegin{<< /PageSize [%s %s] /CustomPageSize false >> setpagedevice}featurecleanup", csW, csH);
  }

  // Media colour.
  if (m_eMediaColor == DataModelIds::VAL_UNSPECIFIED) {
    oMediaColor.csB = Formatted(u"\n\t%%%%BeginFeature: *Media Color Auto-Select\n\t/MediaColor null\n");
    oMediaColor.csF = Formatted(u"\n\tfeaturebegin{<< /MediaColor null >> setpagedevice}featurecleanup");
  } else {
    const CXString csColor = ValueId(m_eMediaColor).GetAsQtsyString();
    oMediaColor.csB = Formatted(u"\n\t%%%%BeginFeature: *Media Color %s\n\t/MediaColor (%s)\n", csColor, csColor);
    oMediaColor.csF = Formatted(u"\n\tfeaturebegin{<< /MediaColor (%s) >> setpagedevice}featurecleanup", csColor);
  }

  // Input slot: manual feed wins over any tray.
  AttributeBytesIndexedList oTopMedia;
  // Reads the job's own media collection, not the one nested in the effective collection that the
  // media type uses. The feed is asked for only once that collection has been found.
  const bool fManual = roJob.GetCollectionFromAttributeBytes(
                           AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oTopMedia) &&
                       oTopMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_TRAY_FEED)) ==
                           DataModelIds::VAL_TRAY_FEED_MANUAL;
  if (fManual) {
    // ordan$MediaInputTray has no leading slash, so PostScript executes it while the << is open.
    // What it leaves on the stack becomes dictionary entries, which is why no key is written here.
    oInputSlot.csB = Formatted(u"\n\t%%%%BeginFeature: *InputSlot manual-check\n\t(manual-check) ordan$MediaInputTray\n");
    oInputSlot.csF =
        Formatted(u"\n\tfeaturebegin{<< (manual-check) ordan$MediaInputTray >> setpagedevice}featurecleanup");
  } else if (m_eInputTray == DataModelIds::VAL_UNSPECIFIED ||
             m_eInputTray == DataModelIds::VAL_MEDIA_AUTOMATIC) {
    // Reached for an unspecified tray as well as for the automatic one, so some input slot entry
    // is always part of the request.
    oInputSlot.csB = Formatted(u"\n\t%%%%BeginFeature: *InputSlot Automatic\n\t(automatic) ordan$MediaInputTray\n");
    oInputSlot.csF = Formatted(u"\n\tfeaturebegin{<< (automatic) ordan$MediaInputTray >> setpagedevice}featurecleanup");
  } else {
    const CXString csTray = ValueId(m_eInputTray).GetAsQtsyString();
    oInputSlot.csB = Formatted(u"\n\t%%%%BeginFeature: *InputSlot %s\n\t(%s) ordan$MediaInputTray\n", csTray, csTray);
    oInputSlot.csF =
        Formatted(u"\n\tfeaturebegin{<< (%s) ordan$MediaInputTray >> setpagedevice}featurecleanup", csTray);
  }

  // Image quality.
  const LONG lQuality =
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_QUALITY_LEVEL));
  if (lQuality != DataModelIds::VAL_UNSPECIFIED) {
    const CXString csQuality = ValueId(static_cast<DataModelIds::tagValueEnum>(lQuality)).GetAsQtsyString();
    // Stack trace: with the key on top, currentpagedevice 1 index get fetches the present details,
    // and 1 dict copy duplicates them, as Level 2 dictionaries grow when needed. The two puts then
    // change Type and OutputMode in the copy, so the other details survive.
    oQuality.csB = Formatted(
        u"\n\t%%%%BeginFeature: *Image Quality %s\n\t/PostRenderingEnhance true\n\t/PostRenderingEnhanceDetails "
        u"currentpagedevice\n\t1 index get 1 dict copy\n\tdup /Type 33 put\n\tdup /OutputMode (%s) put\n",
        csQuality, csQuality);
    oQuality.csF = Formatted(
        u"\n\tfeaturebegin{<< /PostRenderingEnhance true /PostRenderingEnhanceDetails currentpagedevice 1 index get 1 "
        u"dict copy dup /Type 33 put dup /OutputMode (%s) put >> setpagedevice}featurecleanup",
        csQuality);
  }

  // Colour model.
  if (m_eColorMode != DataModelIds::VAL_UNSPECIFIED) {
    // Colour gives DeviceCMYK; every other specified mode gives DeviceGray.
    const CXString csModel(m_eColorMode == DataModelIds::VAL_MS_COLOR_MODE_COLOR ? u"DeviceCMYK" : u"DeviceGray");
    oColorModel.csB = Formatted(u"\n\t%%%%BeginFeature: *Output Color Mode %s\n\t /ProcessColorModel /%s\n", csModel,
                                csModel);
    oColorModel.csF = Formatted(u"\n\tfeaturebegin{<< /ProcessColorModel /%s>> setpagedevice}featurecleanup", csModel);
  }

  // Duplex.
  const LONG lSides = pDevmode != nullptr
                          ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED)
                          : DataModelIds::VAL_UNSPECIFIED;
  // A value outside these three leaves both halves empty, so the request does not touch the
  // printer's current duplex state.
  switch (lSides) {
    case DataModelIds::VAL_SIDES_ONE_SIDED:
      oDuplex.csB = Formatted(u"\n\t%%%%BeginFeature *Duplex None\n\t/Duplex false /Tumble false\n");
      oDuplex.csF = Formatted(u"\n\tfeaturebegin{<< /Duplex false /Tumble false >> setpagedevice}featurecleanup");
      break;
    case DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE:
      oDuplex.csB = Formatted(u"\n\t%%%%BeginFeature *Duplex DuplexNoTumble\n\t/Duplex true /Tumble false\n");
      oDuplex.csF = Formatted(u"\n\tfeaturebegin{<< /Duplex true /Tumble false >> setpagedevice}featurecleanup");
      break;
    // Binding on the short edge needs the back turned against the front, hence Tumble true; the
    // long edge case differs in that word alone.
    case DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE:
      oDuplex.csB = Formatted(u"\n\t%%%%BeginFeature *Duplex DuplexTumble\n\t/Duplex true /Tumble true\n");
      oDuplex.csF = Formatted(u"\n\tfeaturebegin{<< /Duplex true /Tumble true >> setpagedevice}featurecleanup");
      break;
    default: break;
  }

  // Orientation.
  const DataModelIds::tagValueEnum eOrientation =
      pDevmode != nullptr ? LayoutFeatureManager::GetAdjustedOrientation(roJob, *pDevmode)
                          : DataModelIds::VAL_MS_ORIENTATION_PORTRAIT;
  // Stored on page 1 only; calls for later pages leave the item as it is.
  if (pPdev != nullptr && pPdev->m_dwCurrentPage == 1) pPdev->SetLongItem(24, eOrientation);

  // Markers.
  PrepareGuidMarkers(hPrinter, roJob);

  // The page-level item.
  CXString csItem;
  // If setpagedevice succeeds, stopped yields false and pop removes the mark. If it fails,
  // cleartomark drops everything down to the mark and the single statements run. Each half has
  // nine %s, a marker and eight settings; a new setting needs a %s and an argument in both, in the
  // same order.
  csItem.Format(u"\n%% *Page-Level Media Commands\nmark {\n<<\n\n%s%s%s%s%s%s%s%s%s>> setpagedevice\n} stopped { "
                u"cleartomark\n(setpagedevice failed, retrying one value at a time.) =\n%s%s%s%s%s%s%s%s%s\n} {pop} "
                u"ifelse\n%% *Page-Level Media Commands\n",
                m_sGuidMarker1, oCollation.csB, oPageSize.csB, oMediaType.csB, oMediaColor.csB, oInputSlot.csB,
                oDuplex.csB, oQuality.csB, oColorModel.csB, m_sGuidMarker2, oCollation.csF, oPageSize.csF,
                oMediaType.csF, oMediaColor.csF, oInputSlot.csF, oDuplex.csF, oQuality.csF, oColorModel.csF);
  // One object serves several steps: it is refilled for the ticket copies and then handed to the
  // rotation.
  PdlInsertion oItem;
  if (FillPdlInsertion(oItem, DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, csItem, PDLINSERT_ANYSETUP,
                       PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0))
    roList.AddOrUpdateItem(oItem);

  // A ticket job's copies are the ticket's: the PostScript makes one.
  if (roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_Jtkf)) &&
      FillPdlInsertion(oItem, 0, FormatTicketCopies(), PSINJECT_BEGINSETUP, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0))
    roList.AddOrUpdateItem(oItem);

  // The sheet marker item.
  QueueText(roList, kGuidMarkerFeature, m_sGuidMarker3, PSINJECT_BEGINPAGESETUP,
            lSides == DataModelIds::VAL_SIDES_ONE_SIDED ? PdlInsertion::PDLMODE_EVERY_NUP_SHEET
                                                       : PdlInsertion::PDLMODE_EVERY_SHEET_SIDE,
            0);

  // Rotation, by the common-print-ticket products' own rule.
  const bool fRotationRule = IsRotate180Needed(hPrinter, pPdev, roJob, pDevmode, true);
  // Kept apart from the rule's answer because fRotate may be cleared below, while item 20 still
  // has to record what the rule said.
  bool fRotate = fRotationRule;
  // For an unmirrored booklet that is not landscape the booklet maker does the turning. The answer
  // is passed on through item 20 as 1 or 0, and fRotate is cleared so the page is not turned
  // twice.
  if (eOrientation != DataModelIds::VAL_MS_ORIENTATION_LANDSCAPE && pDevmode != nullptr &&
      pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_PS_MIRRORED_IMAGE) ==
          DataModelIds::VAL_MS_PS_MIRRORED_IMAGE_OFF &&
      roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET))) {
    if (pPdev != nullptr) pPdev->SetLongItem(20, fRotationRule ? 1 : 0);
    if (fRotationRule)
      X_DEBUG_MSG(DebugMessageCategories::psrdll, u"ROTATION: Booklet maker will add Rotate 180.");
    fRotate = false;
  }
  Add180DegreeRotation(roJob, oItem, roList, koWidth, koLength, fRotate);

  // The header comments.
  AddDriverHeaderComments(hPrinter, roList, pDevmode);
  return true;
}
