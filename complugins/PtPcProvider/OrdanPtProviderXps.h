#pragma once
// The exports of ticketsvc for an XPS print filter: the maker's job ticket of
// a spooled XPS job, and the media type the job prints on. Each call binds a
// provider of its own to the printer and releases it before returning.
#include "ByteBuffer.h"
#include "DataModelIds.h"
#include "PlatformTypes.h"
#include "TicketsvcExport.h"

class IPrintCoreHelper;
class PrintTicketXmlDocument;

// The job ticket from the ticket's DEVMODE snapshot, or from the user's
// default DEVMODE with the ticket's copies and collation; a media type other
// than "unspecified" becomes the job-level media type (automatic tray). The
// token is impersonated only while the ticket is generated. S_OK with a
// ticket; otherwise the status of the step that stopped (E_FAIL for a job
// that must not print).
TICKETSVC_API HRESULT GenerateJtkfFromXpsFilter(unsigned long ulJobId, HANDLE hThreadToken, HANDLE hPrinter,
                                                IPrintCoreHelper* pCoreHelper, PrintTicketXmlDocument* pPtXmlDoc,
                                                ByteBuffer& rbufJobTicket, DataModelIds::tagValueEnum eMediaType);
// Writes the job's media type only when it is known (envelope paper, a
// specific tray's loaded or default media type); the caller sets its value
// (normally "unspecified") first. Without a bound workflow plug-in nothing is
// written and the answer is S_OK.
TICKETSVC_API HRESULT GetMediaTypeFromXpsFilter(HANDLE hPrinter, IPrintCoreHelper* pCoreHelper,
                                                PrintTicketXmlDocument* pPtXmlDoc,
                                                DataModelIds::tagValueEnum* peMediaType);

// The steps of the exports that work on the job's DEVMODE alone.
struct _devicemodeW;
class XDevmode;
// A print ticket without DEVMODE snapshot gives the user's default DEVMODE
// its copies ("JobCopiesAllDocuments", an empty text leaving them) and its
// collation ("DocumentCollate" "Collated" or "Uncollated" in the keywords
// name space; anything else is reported and changes nothing). The status of
// the copies lookup or of reading its value.
HRESULT XpsImportCopiesAndCollation(PrintTicketXmlDocument& roTicket, _devicemodeW* pDevmode);
// The media type becomes the job-level "media-col"'s media type, with an
// automatic tray, when the settings hold that collection; the persisted state
// (item 1) takes the change only while it stays within 5400 bytes, else it
// stays as it was.
void XpsApplyMediaType(XDevmode& roDevmode, DataModelIds::tagValueEnum eMediaType);

// What the media-type answer needs of the printer beyond the job's settings,
// asked for only when the answer gets that far.
class XpsMediaTypeSources {
 public:
  virtual ~XpsMediaTypeSources() = default;
  virtual DataModelIds::tagValueEnum GetTrayMediaType(DataModelIds::tagValueEnum eTray) = 0;
  virtual bool IsTarvosController() = 0;
  // The printer's cached default media type, "unspecified" when unknown.
  virtual DataModelIds::tagValueEnum GetCachedDefaultMediaType() = 0;
};
// The media-type answer from the job's effective media type ("unspecified"
// without one), whether its paper is an envelope (other than ISO B5) and its
// tray: "envelope" for envelope paper, then a specific tray's loaded media
// type, else (not on "kvnd-tarvos") the cached default when the job asks for
// another media type. Writes *peMediaType only then.
void XpsDecideMediaType(DataModelIds::tagValueEnum eWorking, bool fEnvelopePaper, DataModelIds::tagValueEnum eTray,
                        XpsMediaTypeSources& roSources, DataModelIds::tagValueEnum* peMediaType);
