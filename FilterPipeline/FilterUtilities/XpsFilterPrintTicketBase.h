#pragma once
// The lowest layer of the print ticket a filter asks for the settings of a
// job, a document or a page. The manager hands it the scope's tickets on
// each request (Initialize); it looks a Print Schema feature up from the
// most specific ticket that has it to the user's default, rebuilds the
// model's settings from the first DEVMODE snapshot at or above its scope,
// and counts its initialisations so that the getters above it can cache.
//
// The DOM documents belong to the manager; the wrappers over them are ours.
#include <memory>

#include "CXString.h"
#include "FiltkitExport.h"
#include "PlatformTypes.h"
#include "PrintTicketAttributeBytesReaderWriter.h"
#include "XpsPipelineInterfaces.h"

class IXMLDOMDocument2;
class PrintTicketXmlDocument;

class FILTKIT_API XpsFilterPrintTicketBase : public PrintTicketAttributeBytesReaderWriter {
 public:
  // In order of generality: a larger value is more specific.
  enum EFilterPtScope : int32_t { eFilterPtUserDefault = 0, eFilterPtJob = 1, eFilterPtDocument = 2, eFilterPtPage = 3 };
  static constexpr int kcFilterPtScopes = 4;

  // A count of ticket changes; -1 until first set or incremented.
  class FILTKIT_API PtChangeCounter {
   public:
    PtChangeCounter() = default;
    PtChangeCounter(const PtChangeCounter&) = default;
    PtChangeCounter(PtChangeCounter&&) = default;
    PtChangeCounter& operator=(const PtChangeCounter&) = default;
    PtChangeCounter& operator=(PtChangeCounter&&) = default;

    void Reset() { m_iCount = -1; }
    void Increment() { ++m_iCount; }
    INT Get() const { return m_iCount; }
    bool IsInitialized() const { return m_iCount != -1; }
    void Set(INT iCount) { m_iCount = iCount; }
    bool operator==(const PtChangeCounter& kroOther) const { return m_iCount == kroOther.m_iCount; }
    bool operator!=(const PtChangeCounter& kroOther) const { return m_iCount != kroOther.m_iCount; }

   private:
    INT m_iCount = -1;
  };

  XpsFilterPrintTicketBase();
  ~XpsFilterPrintTicketBase() override;
  XpsFilterPrintTicketBase(const XpsFilterPrintTicketBase&) = delete;
  XpsFilterPrintTicketBase& operator=(const XpsFilterPrintTicketBase&) = delete;

  // Takes the scope's tickets (any may be null; the default should not be,
  // which is reported) and makes every cache above this class stale. A
  // document whose root is no print ticket throws OrdanComException, and
  // the object stays as it was.
  void Initialize(EPrintTicketScope eScope, IXMLDOMDocument2* pDefaultPT, IXMLDOMDocument2* pJobPT,
                  IXMLDOMDocument2* pDocumentPT, IXMLDOMDocument2* pPagePT, IXMLDOMDocument2* pMergedPT,
                  const CXString& krcsPrinterName, void* hUserToken);
  void SetScope(EPrintTicketScope eScope);
  // Page 3, document 2, job 1, anything else the user default 0.
  static EFilterPtScope MsEPrintTicketScopeToEFilterPtScope(EPrintTicketScope eScope);
  // The scope a feature's bare keyword belongs to: "Page..." 3,
  // "Document..." 2, anything else (prefixed names too) 1.
  static EFilterPtScope GetFeatureScopeFromName(const CXString& krcsFeatureName);
  // The held ticket of the slot, not the caller's; null when empty and, after
  // a failed check, for a value of 4 or more.
  PrintTicketXmlDocument* GetCopyOfOriginalPrintTicketXmlDocumentPtr(EFilterPtScope eScope);

  // The option (local name and prefix, the caller's to free) of the feature
  // from the most specific ticket that answers: the first success (S_OK or
  // S_FALSE) from the feature's scope down to the user default; else the
  // last failure, or ERROR_NOT_FOUND when every slot is empty. Never throws.
  HRESULT XpsFilterGetFeatureOption(LPCWSTR pszFeatureName, WCHAR** ppszOptionName, WCHAR** ppszOptionPrefix = nullptr);
  // The same search over a scored property's integer value.
  HRESULT XpsFilterGetScoredPropertyValue(LPCWSTR pszFeatureName, LPCWSTR pszScoredPropertyName, INT* piValue);

  using PrintTicketAttributeBytesReaderWriter::GetAttributeBytesIndexedListRef;
  // The model's settings the tickets carry, rebuilt after each Initialize.
  AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() override;
  void Dump() const override;

  CXString GetPrinterName();
  // Not duplicated: the caller must not close it.
  void* GetUserToken();
  // Does nothing.
  HRESULT DebugDumpToBstr(WCHAR** ppszDump);

 protected:
  // The status convention of every getter (not found: ERROR_NOT_FOUND):
  //   status and found given: found := hr succeeded (false and hr := S_FALSE
  //     when not found); status := hr; returns S_OK.
  //   status only: status := hr; returns S_OK.
  //   found only: not found gives found false and S_OK; otherwise found :=
  //     hr succeeded, returns hr.
  //   neither: returns hr.
  // A getter throws what this returns when it is a failure.
  static HRESULT DoStandardStatusReturnProcessing(HRESULT hr, bool* pfFound, HRESULT* phrStatus);

  EPrintTicketScope m_eScope = kPTJobScope;
  EFilterPtScope m_eFilterScope = eFilterPtJob;
  std::unique_ptr<PrintTicketXmlDocument> m_pMergedTicket;
  std::unique_ptr<PrintTicketXmlDocument> m_apTickets[kcFilterPtScopes];
  PtChangeCounter m_PtChangeCounter;
  PtChangeCounter m_AttributeListCounter;
  CXString m_strPrinterName;
  void* m_hUserToken;

 private:
  template <class Query>
  HRESULT SearchTickets(LPCWSTR pszFeatureName, const Query& krQuery);
};
