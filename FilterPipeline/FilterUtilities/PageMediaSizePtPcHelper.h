#pragma once
// Paper sizes between the driver's paper database and Print Schema: reads
// the printer's forms, filters them into the list a print ticket may name,
// finds the form of a size, names a form as a PageMediaSize option, writes
// PageMediaSize (with its parameter initialisers for custom sizes) into a
// ticket and reads the size back, and writes PageInputBin and PageMediaType
// for a media type. Sizes of records are tenths of a millimetre, sizes in
// tickets microns (record x 100). Stateless; failed checks are reported and
// the work goes on; the naming throws OrdanComException for what it cannot
// name, and the document operations throw as theirs do.
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "FiltkitExport.h"
#include "FormsInfoRec.h"
#include "PrintSchemaXmlDocument.h"

class MediaTypeDataEntry;
class PageSizeDictionary;
class PrintTicketXmlDocument;

class FILTKIT_API PageMediaSizePtPcHelper {
 public:
  PageMediaSizePtPcHelper() = default;
  virtual ~PageMediaSizePtPcHelper();
  virtual void Dump() const {}

  // The printer's forms as the driver answers ODQ_DC_PAPER_DATABASE; the
  // user's token must be on the calling thread (else a report and nothing).
  // The driver is given the list's room and never writes past it: forms
  // added between the count and the read are asked again with a fresh count,
  // at most three reads, and the last read keeps what fitted.
  static std::vector<_tag_FormsInfoRec> GetPaperInfoForAnXpsFilter(CXString csPrinterName);
  // The same with the token attached for the call, filtered for a ticket.
  static std::vector<_tag_FormsInfoRec> GetFilteredPaperInfoForAnXpsFilter(CXString csPrinterName,
                                                                           HANDLE hUserToken);
  // The maker's named sizes and the user-defined size first, then platform
  // forms, user forms and driver custom sizes of sizes not yet listed.
  static std::vector<_tag_FormsInfoRec> FilterPaperSizeListForPrintTicket(
      std::vector<_tag_FormsInfoRec> vForms);
  // S_OK with the record of that size (the one of the value when several);
  // S_FALSE with the user-defined record carrying the size when none has it
  // (out untouched when there is no user-defined record either).
  static HRESULT FindFormInfoRect(std::vector<_tag_FormsInfoRec> vForms, int iWidthMicrons,
                                  int iLengthMicrons, DataModelIds::tagValueEnum eValue,
                                  _tag_FormsInfoRec* pFormOut);

  // The PageMediaSize option name of the record and its name space.
  static void GetMsPageMediaSizeOptionName(bool fIsCustomSize, bool fPSCustomSize,
                                           const PageSizeDictionary& kroDictionary,
                                           const _tag_FormsInfoRec& kroFormsInfoRecIn,
                                           CXString* pcsOptionNameOut,
                                           PrintSchema::MsPrintTicketNamespacesEnum* peNamespaceOut);
  static void GetMsPageMediaSizeOptionName(bool fIsCustomSize, bool fPSCustomSize,
                                           const _tag_FormsInfoRec& kroFormsInfoRecIn,
                                           CXString* pcsOptionNameOut,
                                           PrintSchema::MsPrintTicketNamespacesEnum* peNamespaceOut);

  // Replaces PageMediaSize and its initialisers by the record's; MsId 256
  // is the custom size. S_OK.
  static HRESULT AddOrReplacePageMediaSize(PrintTicketXmlDocument& roTicket, bool fPSCustomSize,
                                           const PageSizeDictionary& kroDictionary,
                                           const _tag_FormsInfoRec& kroFormsInfoRecIn);
  static HRESULT AddOrReplacePageMediaSize(PrintTicketXmlDocument& roTicket, bool fPSCustomSize,
                                           const _tag_FormsInfoRec& kroFormsInfoRecIn);
  static HRESULT DeletePageMediaSizeAndItsParameterInitsIfExist(PrintTicketXmlDocument& roTicket);
  // The ticket's PageMediaSize option (name and prefix with its colon) and
  // size in microns; E_FAIL without a DOM or without the feature.
  static HRESULT GetPrintTicketPaperSizeInformation(PrintTicketXmlDocument& roTicket,
                                                    const PageSizeDictionary& kroDictionary,
                                                    CXString& rcsOptionName, CXString& rcsOptionPrefix,
                                                    int& riWidthMicronsOut, int& riHeightMicronsOut);
  // PageInputBin AutoSelect and PageMediaType of the entry. S_OK.
  static HRESULT FixInputBinMediaType(PrintTicketXmlDocument& roTicket, const MediaTypeDataEntry& kroEntry);
};
