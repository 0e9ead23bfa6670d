#pragma once
// The document events the core UI driver raises to its UI plug-in while an
// application prints through a device context: the event codes, the records
// they carry, and the simulator that raises them in the core driver's order.
// CREATEDCPRE always comes; before any other event it asks the plug-in
// which events it wants (DOCUMENTEVENT_QUERYFILTER) and afterwards raises
// only those; a plug-in that answers no list gets every event. The DEVMODE a PRE
// event hands out belongs to the core driver, which uses it for the context
// (the simulator keeps a copy) and gives it back at the matching POST event,
// where the plug-in frees it.
#include <string>
#include <vector>

#include "GdiPrinting.h"
#include "PlatcoredrvExport.h"
#include "PrintOemUI.h"

#define DOCUMENTEVENT_CREATEDCPRE 1
#define DOCUMENTEVENT_CREATEDCPOST 2
#define DOCUMENTEVENT_RESETDCPRE 3
#define DOCUMENTEVENT_RESETDCPOST 4
#define DOCUMENTEVENT_STARTDOC 5
#define DOCUMENTEVENT_STARTPAGE 6
#define DOCUMENTEVENT_ENDPAGE 7
#define DOCUMENTEVENT_ENDDOC 8
#define DOCUMENTEVENT_ABORTDOC 9
#define DOCUMENTEVENT_DELETEDC 10
#define DOCUMENTEVENT_ESCAPE 11
#define DOCUMENTEVENT_ENDDOCPOST 12
#define DOCUMENTEVENT_STARTDOCPOST 13
#define DOCUMENTEVENT_QUERYFILTER 14

#define DOCUMENTEVENT_SUCCESS 1
#define DOCUMENTEVENT_UNSUPPORTED 0
#define DOCUMENTEVENT_FAILURE (-1)

// The input of DOCUMENTEVENT_CREATEDCPRE.
typedef struct _DOCEVENT_CREATEDCPRE {
  LPWSTR pszDriver;
  LPWSTR pszDevice;
  DEVMODEW* pdm;
  BOOL bIC;
} DOCEVENT_CREATEDCPRE, *PDCEVENT_CREATEDCPRE;

// DOCUMENTEVENT_STARTDOC carries a pointer to a pointer to the application's
// DOCINFOW (GdiPrinting.h), which the plug-in may change.

// The output of DOCUMENTEVENT_QUERYFILTER: a header of four 32-bit counts,
// then room for cElementsAllocated event codes.
typedef struct _DOCEVENT_FILTER {
  UINT cbSize;
  UINT cElementsAllocated;
  UINT cElementsNeeded;
  UINT cElementsReturned;
  DWORD aDocEventCall[1];
} DOCEVENT_FILTER, *PDOCEVENT_FILTER;

// The XPS print path's document events (the device context is all ones);
// 14 stays DOCUMENTEVENT_QUERYFILTER.
#define DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRE 1
#define DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRE 2
#define DOCUMENTEVENT_XPS_ADDFIXEDPAGEEPRE 3
#define DOCUMENTEVENT_XPS_ADDFIXEDPAGEPOST 4
#define DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPOST 5
#define DOCUMENTEVENT_XPS_CANCELJOB 6
#define DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRINTTICKETPRE 7
#define DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRINTTICKETPRE 8
#define DOCUMENTEVENT_XPS_ADDFIXEDPAGEPRINTTICKETPRE 9
#define DOCUMENTEVENT_XPS_ADDFIXEDPAGEPRINTTICKETPOST 10
#define DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRINTTICKETPOST 11
#define DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRINTTICKETPOST 12
#define DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPOST 13

// The property collection an XPS document event carries as its input.
typedef enum {
  kPropertyTypeString = 1,
  kPropertyTypeInt32 = 2,
  kPropertyTypeInt64 = 3,
  kPropertyTypeByte = 4,
  kPropertyTypeTime = 5,
  kPropertyTypeDevMode = 6,
  kPropertyTypeSD = 7,
  kPropertyTypeNotificationReply = 8,
  kPropertyTypeNotificationOptions = 9,
  kPropertyTypeBuffer = 10
} EPrintPropertyType;
typedef struct PrintPropertyValue {
  EPrintPropertyType ePropertyType;
  union {
    BYTE propertyByte;
    WCHAR* propertyString;
    LONG propertyInt32;
    LONGLONG propertyInt64;
    struct {
      DWORD cbBuf;
      void* pBuf;
    } propertyBlob;
  } value;
} PrintPropertyValue;
typedef struct PrintNamedProperty {
  WCHAR* propertyName;
  PrintPropertyValue propertyValue;
} PrintNamedProperty;
typedef struct PrintPropertiesCollection {
  ULONG numberOfProperties;
  PrintNamedProperty* propertiesCollection;
} PrintPropertiesCollection;

class PLATCOREDRV_API CoreDriverDocumentEvents {
 public:
  // The plug-in is borrowed; the printer handle is the job's.
  CoreDriverDocumentEvents(IPrintOemUI2* pPlugin, HANDLE hPrinter, std::u16string strDriverName,
                           std::u16string strDeviceName);
  CoreDriverDocumentEvents(const CoreDriverDocumentEvents&) = delete;
  CoreDriverDocumentEvents& operator=(const CoreDriverDocumentEvents&) = delete;

  // One event as the core driver hands it on; the event result is written
  // to riResult (which starts at DOCUMENTEVENT_UNSUPPORTED).
  HRESULT DrvDocumentEvent(HDC hdc, INT iEsc, ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut, INT& riResult);

  // The filter query with room for cRoom codes: the plug-in's result and
  // the record it filled (header and codes).
  struct FilterAnswer {
    HRESULT hr;
    INT iResult;
    UINT cElementsNeeded;
    UINT cElementsReturned;
    std::vector<DWORD> vCodes;
  };
  FilterAnswer QueryFilter(UINT cRoom);

  // What a PRE event of a device context left: the plug-in's results, the
  // bytes of the DEVMODE it handed out (empty for none: the context then
  // uses the application's) and the POST event's result.
  struct ContextAnswer {
    HRESULT hrPre = E_FAIL;
    INT iPreResult = 0;
    bool fDevmodeHandedOut = false;
    std::vector<BYTE> vDevmode;
    HRESULT hrPost = E_FAIL;
    INT iPostResult = 0;
  };
  // CreateDC / CreateIC: CREATEDCPRE with the application's DEVMODE, then
  // CREATEDCPOST with what it handed out (when it handed out one).
  ContextAnswer CreateDc(HDC hdc, DEVMODEW* pApplicationDevmode, bool fInformationContext);
  // ResetDC: RESETDCPRE with the new DEVMODE, then RESETDCPOST.
  ContextAnswer ResetDc(HDC hdc, DEVMODEW* pNewDevmode);
  // The events without data of a document on the context.
  INT SimpleEvent(HDC hdc, INT iEsc, HRESULT* phr = nullptr);
  // Any event with its records, when the plug-in wants it
  // (DOCUMENTEVENT_UNSUPPORTED, S_OK otherwise).
  INT Event(HDC hdc, INT iEsc, ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut, HRESULT* phr = nullptr);

  // A device context's PRE and POST events apart, as the core driver raises
  // them around its PDEV: CREATEDCPRE (with the DOCEVENT_CREATEDCPRE record)
  // or RESETDCPRE (with the new DEVMODE) keeps what the plug-in handed out;
  // the matching POST is raised always, with that DEVMODE or a null one.
  ContextAnswer PreEvent(HDC hdc, INT iPre, DEVMODEW* pDevmode, bool fInformationContext);
  INT PostEvent(HDC hdc, INT iPost, HRESULT* phr = nullptr);

  // The events raised since construction, in order (filtered ones not).
  const std::vector<INT>& RaisedEvents() const { return m_vRaised; }

 private:
  bool Wanted(INT iEsc);
  ContextAnswer PreAndPost(HDC hdc, INT iPre, ULONG cbIn, void* pvIn);

  IPrintOemUI2* m_pPlugin;
  HANDLE m_hPrinter;
  std::u16string m_strDriverName;
  std::u16string m_strDeviceName;
  bool m_fFilterAsked = false;
  bool m_fFilterGiven = false;
  std::vector<DWORD> m_vFilter;
  std::vector<INT> m_vRaised;
  DEVMODEW* m_pPendingDevmode = nullptr;  // handed out by a PRE event, for its POST
};
