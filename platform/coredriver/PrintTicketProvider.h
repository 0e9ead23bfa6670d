#pragma once
// The interface through which the platform's print ticket services reach a
// driver's print ticket provider, the options of its bind, the success codes
// of validation and the identifiers of the interfaces involved. A provider is
// asked for its versions, bound to one printer (after the core driver's
// helper was published to it) and then asked to convert and complete
// documents. Documents are DOM documents; results handed to the caller come
// from the task allocator (arrays) and SysAllocString (texts).
#include "Bstr.h"
#include "ComBase.h"
#include "Devmode.h"
#include "PlatcoredrvExport.h"
#include "PlatformTypes.h"

class IXMLDOMDocument2;

// What the provider asks of the platform at bind time.
typedef enum tagOEMPTOPTS {
  OEMPT_DEFAULT = 0,
  OEMPT_NOSNAPSHOT = 1,
} OEMPTOPTS, *POEMPTOPTS;

// Validation found no conflict / resolved the conflicts it found.
#define S_PT_NO_CONFLICT static_cast<HRESULT>(0x00040001)
#define S_PT_CONFLICT_RESOLVED static_cast<HRESULT>(0x00040002)

class IPrintOemPrintTicketProvider : public IUnknown {
 public:
  // The interface versions the provider speaks, in an array the caller frees
  // with CoTaskMemFree.
  virtual HRESULT GetSupportedVersions(HANDLE hPrinter, INT** ppVersions, INT* pcVersions) = 0;
  // Binds the provider to the printer for the version; the private name
  // spaces it uses come back as texts in a task-allocated array.
  virtual HRESULT BindPrinter(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* pcNamespaces,
                              BSTR** ppNamespaces) = 0;
  virtual HRESULT PublishPrintTicketHelperInterface(IUnknown* pHelper) = 0;
  virtual HRESULT QueryDeviceDefaultNamespace(BSTR* pbstrNamespaceUri) = 0;
  virtual HRESULT ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode, DEVMODEW* pDevmode,
                                              ULONG cbDrvPrivateSize, void* pPrivateDevmode) = 0;
  virtual HRESULT ConvertDevModeToPrintTicket(ULONG cbDevmode, DEVMODEW* pDevmode, ULONG cbDrvPrivateSize,
                                              void* pPrivateDevmode, IXMLDOMDocument2* pPrintTicket) = 0;
  virtual HRESULT CompletePrintCapabilities(IXMLDOMDocument2* pPrintTicket, IXMLDOMDocument2* pCapabilities) = 0;
  virtual HRESULT ExpandIntentOptions(IXMLDOMDocument2* pPrintTicket) = 0;
  virtual HRESULT ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) = 0;
};

// The core driver's own print ticket provider (its configuration module's
// class {46AC151B-8490-4531-96CC-55BF2BF19E11}, interface
// {BB5116DB-0A23-4C3A-A6B6-89E5558DFB5D}): its first two slots, the ones a
// plug-in that hosts it calls. Binding it binds the driver's plug-in
// providers with the core helper.
class IPrintTicketProvider : public IUnknown {
 public:
  virtual HRESULT GetSupportedVersions(HANDLE hPrinter, INT** ppVersions, INT* pcVersions) = 0;
  virtual HRESULT BindPrinter(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* pcNamespaces,
                              BSTR** ppNamespaces) = 0;
};

PLATCOREDRV_API extern const IID IID_IPrintOemPrintTicketProvider;
PLATCOREDRV_API extern const IID IID_IPrintCoreHelper;
