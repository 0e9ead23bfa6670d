// The generator of the Quillon family, a print server that takes the job's
// settings from its job ticket: only the header comments, duplex, copies,
// the page size and the turn go out in PostScript.
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesReader.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "JobStrings.h"
#include "LayoutFeatureManager.h"
#include "MsDevmodeValueMapper.h"
#include "OrdanDebugMsg.h"
#include "PdlInsertion.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

// Both forms hand setpagedevice a dictionary with PageSize and a null ImagingBBox, but build it
// differently. An unlisted size puts the two numbers on the operand stack ahead of the code: with
// 612 and 792, "2 array astore" collects them into [612 792], which "exch def" stores in the new
// dictionary, and currentdict leaves that dictionary on the stack after "end". The name and the
// note are used just for a listed size.
CXString XPSInsertionCode::FormatQuillonPageSize(bool fUnlisted, const CXString& krcsWidth, const CXString& krcsLength,
                                                 const CXString& krcsName, const CXString& krcsNote) {
  CXString csPage;
  if (fUnlisted) {
    csPage.Format(u"%s %s \n    2 dict begin\n               2 array astore\n               /PageSize exch def\n"
                  u"               /ImagingBBox null def\n               currentdict\n       end\n       "
                  u"setpagedevice\n",
                  krcsWidth, krcsLength);
    return FormatPpdFeature(u"CustomPageSize", u"Custom", csPage);
  }
  csPage.Format(u"%s\n\t(<<) cvx exec /PageSize [%s %s] /ImagingBBox null (>>) cvx exec setpagedevice", krcsNote,
                krcsWidth, krcsLength);
  return FormatPpdFeature(u"PageSize", JobStrings::ForDscComment(krcsName), csPage);
}

// An interpreter without languagelevel counts as level 1. From level 2 on the count goes through
// setpagedevice, below that through #copies in userdict. The count is written into the code
// itself, so the ticket's number has no influence on this text.
CXString XPSInsertionCode::FormatTicketCopies() {
  return FormatNonPpdFeature(u"NumCopies", u"1",
                             u"% See Job Ticket for real copy count.  Force to 1 here:\n/languagelevel where {pop "
                             u"languagelevel}{1} ifelse\n2 ge { <</NumCopies 1>> setpagedevice }{ userdict /#copies "
                             u"1 put } ifelse");
}

bool XPSInsertionCode::GeneratePSStringsForQuillon(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                                   MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList) {
  // One item object serves the whole build: the lambda refills it for each text, and
  // Add180DegreeRotation borrows it at the end.
  PdlInsertion oItem;
  auto queue = [&](int32_t iFeature, const CXString& krcsText, DWORD dwPoint) {
    if (FillPdlInsertion(oItem, iFeature, krcsText, dwPoint, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0))
      roList.AddOrUpdateItem(oItem);
  };

  AddDriverHeaderComments(hPrinter, roList, pDevmode);

  const bool kfTicket =
      roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_Jtkf));
  const bool kfBooklet =
      roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET));

  // Duplex: a ticket job takes it from the ticket, unless the booklet needs it here.
  if (!kfTicket || kfBooklet) {
    // A null devmode gives the unspecified value, which matches none of the three branches. The
    // duplex text then stays empty and no item is queued, so the printer keeps its own setting.
    const LONG klSides = pDevmode != nullptr
                             ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED)
                             : DataModelIds::VAL_UNSPECIFIED;
    CXString csDuplex;
    if (klSides == DataModelIds::VAL_SIDES_ONE_SIDED)
      csDuplex = FormatPpdFeature(u"Duplex", u"Simplex", u"<< /Duplex false /Tumble false >> setpagedevice");
    else if (klSides == DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE)
      csDuplex = FormatPpdFeature(u"Duplex", u"TwoSidedLongEdge", u"<< /Duplex true /Tumble false >> setpagedevice");
    else if (klSides == DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE)
      csDuplex = FormatPpdFeature(u"Duplex", u"TwoSidedShortEdge", u"<< /Duplex true /Tumble true >> setpagedevice");
    queue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, csDuplex, PDLINSERT_ANYSETUP);
  }

  // Copies: a ticket job makes one copy here and the ticket's count at the printer.
  if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DataModelIds::FEAT_COPIES_SELECTION)) != DataModelIds::VAL_COPIES_SELECTION_PRINTER_DEFAULT_COPIES) {
    if (kfTicket) {
      queue(0, FormatTicketCopies(), PSINJECT_BEGINSETUP);
    } else {
      // The code expects the count on the operand stack below its own operands. With 3 copies, "4
      // -1 roll" lifts the 3 over two dictionary references and the key, so the put stores
      // NumCopies 3; the level 1 branch does the same with "3 -1 roll".
      CXString csCount;
      csCount.Format(u"%d", static_cast<int>(GetPrinterCopies(pPdev, pDevmode)));
      queue(0,
            FormatNonPpdFeature(u"NumCopies", csCount,
                                u"/languagelevel where {pop languagelevel}{1} ifelse\n2 ge { 1 dict dup /NumCopies 4 "
                                u"-1 roll put setpagedevice }{ userdict /#copies 3 -1 roll put } ifelse"),
            PSINJECT_BEGINSETUP);
    }
  }

  const DataModelIds::tagValueEnum keOrientation =
      pDevmode != nullptr ? LayoutFeatureManager::GetAdjustedOrientation(roJob, *pDevmode)
                          : static_cast<DataModelIds::tagValueEnum>(DataModelIds::VAL_MS_ORIENTATION_PORTRAIT);
  // Item 24 is written on page 1 alone; later pages leave it as it is.
  if (pPdev != nullptr && pPdev->m_dwCurrentPage == 1) pPdev->SetLongItem(24, keOrientation);

  // The family's rotation rule.
  const bool kfRotationRule = IsRotate180Needed(hPrinter, pPdev, roJob, pDevmode, false);

  // Paper, in whole points.
  PaperRecord oRecord;
  bool fUnlisted = false, fEnvelope = false;
  CXString csName, csNote;
  GetPageSizeForOutput(hPrinter, pDevmode, oRecord, fUnlisted, fEnvelope, csName, csNote);
  // The record holds tenths of a millimetre: a width of 2159 is 215.9 mm, or 612 points.
  const Dimension koWidth(static_cast<double>(oRecord.lWidth), Dimension::UNITS_TENTHS_OF_MMS);
  const Dimension koLength(static_cast<double>(oRecord.lLength), Dimension::UNITS_TENTHS_OF_MMS);
  const CXString csW = koWidth.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);
  const CXString csL = koLength.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);
  const CXString csPage = FormatQuillonPageSize(fUnlisted, csW, csL, csName, csNote);
  queue(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, csPage, PDLINSERT_ANYSETUP);

  // A booklet maker makes the turn itself.
  bool fRotate = kfRotationRule;
  // All three conditions must hold before the turn is taken away: not landscape, mirroring off,
  // and a booklet. A null devmode fails the test, so the rule's own answer stands.
  if (keOrientation != DataModelIds::VAL_MS_ORIENTATION_LANDSCAPE && pDevmode != nullptr &&
      pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_PS_MIRRORED_IMAGE) ==
          DataModelIds::VAL_MS_PS_MIRRORED_IMAGE_OFF &&
      kfBooklet) {
    // The rule's answer is stored even when it is 0, so that a 1 from an earlier call cannot
    // remain in item 20.
    if (pPdev != nullptr) pPdev->SetLongItem(20, kfRotationRule ? 1 : 0);
    if (kfRotationRule) X_DEBUG_MSG(DebugMessageCategories::psrdll, u"ROTATION: Booklet maker will add Rotate 180.");
    fRotate = false;
  }
  // This call is made even when no turn is wanted; fRotate carries the decision.
  Add180DegreeRotation(roJob, oItem, roList, koWidth, koLength, fRotate);
  return true;
}
