#pragma once
// The interfaces of the XPS print filter pipeline that a filter sees: the
// filter itself, the inter-filter communicator, the property bag, the manager
// control, print read and write streams, and the parts of an XPS package.
#include "Automation.h"
#include "ComBase.h"
#include "PlatxpsExport.h"

class IInterFilterCommunicator;
class IPrintPipelinePropertyBag;
class IPrintPipelineManagerControl;
class IImgErrorInfo;
class IPartPrintTicket;
class IPartThumbnail;
class IXpsPartIterator;

#define E_PENDING static_cast<HRESULT>(0x8000000A)

// The scope a print ticket applies to. 32 bits wide, so that any number a
// caller passes is a value callers can test (the Parts handle other scopes).
typedef enum : int32_t { kPTPageScope = 0, kPTDocumentScope = 1, kPTJobScope = 2 } EPrintTicketScope;

PLATXPS_API extern const IID IID_IPrintPipelineFilter;
PLATXPS_API extern const IID IID_IInterFilterCommunicator;
PLATXPS_API extern const IID IID_IPrintPipelinePropertyBag;
PLATXPS_API extern const IID IID_IPrintPipelineManagerControl;
PLATXPS_API extern const IID IID_IPrintReadStream;
PLATXPS_API extern const IID IID_IPrintWriteStream;
PLATXPS_API extern const IID IID_IPrintReadStreamFactory;
PLATXPS_API extern const IID IID_IPartBase;
PLATXPS_API extern const IID IID_IPartPrintTicket;
PLATXPS_API extern const IID IID_IXpsDocumentProvider;
PLATXPS_API extern const IID IID_IXpsDocumentConsumer;
PLATXPS_API extern const IID IID_IXpsDocument;
PLATXPS_API extern const IID IID_IFixedDocumentSequence;
PLATXPS_API extern const IID IID_IFixedDocument;
PLATXPS_API extern const IID IID_IFixedPage;
PLATXPS_API extern const IID IID_IXpsPartIterator;

class IPrintPipelineFilter : public IUnknown {
 public:
  virtual HRESULT InitializeFilter(IInterFilterCommunicator* pINegotiation, IPrintPipelinePropertyBag* pIPropertyBag,
                                   IPrintPipelineManagerControl* pIPipelineControl) = 0;
  virtual HRESULT ShutdownOperation() = 0;
  virtual HRESULT StartOperation() = 0;
};

class IInterFilterCommunicator : public IUnknown {
 public:
  // The object the pipeline placed before (reader) or after (writer) the filter.
  virtual HRESULT RequestReader(void** ppIReader) = 0;
  virtual HRESULT RequestWriter(void** ppIWriter) = 0;
};

class IPrintPipelinePropertyBag : public IUnknown {
 public:
  // The bag keeps its own copy of the value.
  virtual HRESULT AddProperty(const WCHAR* pszName, const VARIANT* pVar) = 0;
  // A copy the caller clears; E_INVALIDARG for a name the bag does not hold.
  virtual HRESULT GetProperty(const WCHAR* pszName, VARIANT* pVar) = 0;
  virtual BOOL DeleteProperty(const WCHAR* pszName) = 0;
};

class IPrintPipelineManagerControl : public IUnknown {
 public:
  virtual HRESULT RequestShutdown(HRESULT hrReason, IImgErrorInfo* pReason) = 0;
  virtual HRESULT FilterFinished() = 0;
};

class IPrintReadStream : public IUnknown {
 public:
  virtual HRESULT Seek(LONGLONG dlibMove, DWORD dwOrigin, ULONGLONG* plibNewPosition) = 0;
  // *pbEndOfFile is set once no byte is left after this read.
  virtual HRESULT ReadBytes(void* pvBuffer, ULONG cbRequested, ULONG* pcbRead, BOOL* pbEndOfFile) = 0;
};

class IPrintWriteStream : public IUnknown {
 public:
  virtual HRESULT WriteBytes(const void* pvBuffer, ULONG cbBuffer, ULONG* pcbWritten) = 0;
  virtual void Close() = 0;
};

class IPrintReadStreamFactory : public IUnknown {
 public:
  virtual HRESULT GetStream(IPrintReadStream** ppStream) = 0;
};

class IPartBase : public IUnknown {
 public:
  virtual HRESULT GetUri(BSTR* pUri) = 0;
  virtual HRESULT GetStream(IPrintReadStream** ppStream) = 0;
};

class IPartPrintTicket : public IPartBase {};

class IXpsDocumentProvider : public IUnknown {
 public:
  // The next part in document order, or S_OK with null when none is left.
  virtual HRESULT GetXpsPart(IUnknown** ppIUnknown) = 0;
};

class IXpsDocument : public IUnknown {};

class IFixedDocumentSequence : public IUnknown {
 public:
  virtual HRESULT GetUri(BSTR* pUri) = 0;
  // HRESULT_FROM_WIN32(ERROR_NOT_FOUND) with null when the part carries no ticket.
  virtual HRESULT GetPrintTicket(IPartPrintTicket** ppPrintTicket) = 0;
  virtual HRESULT SetPrintTicket(IPartPrintTicket* pPrintTicket) = 0;
};

class IFixedDocument : public IUnknown {
 public:
  virtual HRESULT GetUri(BSTR* pUri) = 0;
  virtual HRESULT GetPrintTicket(IPartPrintTicket** ppPrintTicket) = 0;
  virtual HRESULT SetPrintTicket(IPartPrintTicket* pPrintTicket) = 0;
};

class IFixedPage : public IUnknown {
 public:
  virtual HRESULT GetUri(BSTR* pUri) = 0;
  virtual HRESULT GetPrintTicket(IPartPrintTicket** ppPrintTicket) = 0;
  virtual HRESULT SetPrintTicket(IPartPrintTicket* pPrintTicket) = 0;
  // The page's own mark-up.
  virtual HRESULT GetStream(IPrintReadStream** ppStream) = 0;
  // Attaches a resource part (font, image, ...) to the page: the part is
  // written once into the output and related to every page it was attached
  // to. The page's mark-up is not touched.
  virtual HRESULT SetPagePart(IUnknown* pUnk) = 0;
  // The resource parts of the page as it stands.
  virtual HRESULT GetXpsPartIterator(IXpsPartIterator** ppXpsPartIt) = 0;
};

// Walks the parts of a page; Current gives a new URI string the caller frees
// and a part with a reference the caller releases.
class IXpsPartIterator : public IUnknown {
 public:
  virtual void Reset() = 0;
  virtual HRESULT Current(BSTR* pUri, IUnknown** ppXpsPart) = 0;
  virtual BOOL IsDone() = 0;
  virtual void Next() = 0;
};

class IXpsDocumentConsumer : public IUnknown {
 public:
  virtual HRESULT SendXpsUnknown(IUnknown* pUnknown) = 0;
  virtual HRESULT SendXpsDocument(IXpsDocument* pIXpsDocument) = 0;
  virtual HRESULT SendFixedDocumentSequence(IFixedDocumentSequence* pIFixedDocumentSequence) = 0;
  virtual HRESULT SendFixedDocument(IFixedDocument* pIFixedDocument) = 0;
  virtual HRESULT SendFixedPage(IFixedPage* pIFixedPage) = 0;
  virtual HRESULT CloseSender() = 0;
  // A new part at uri answering riid (IID_IPartPrintTicket, IID_IPartBase,
  // or IID_IFixedPage for a page of the filter's own, sent as any page),
  // with the stream its content is written to.
  virtual HRESULT GetNewEmptyPart(const WCHAR* uri, REFIID riid, void** ppNewObject,
                                  IPrintWriteStream** ppWriteStream) = 0;
};
