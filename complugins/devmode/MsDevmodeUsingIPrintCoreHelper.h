#pragma once
// Reads and writes the platform features of a DEVMODE through the core
// driver's helper interface, so that the core driver interprets its own
// private data and resolves conflicts; features without a core-driver
// keyword go to the public fields. No helper call ever changes the
// DEVMODE's paper (size, width, length, form name and their dmFields bits):
// each runs under a guard that puts them back. For the document sheets a
// rotated landscape of the PostScript printer language is landscape for the
// helper and a bit of the core driver's private part, read and written here. Failed reads give the
// feature's default; failed writes are reported and lost.
#include "MsDevmodeBase.h"
#include "PrintCoreHelper.h"

class MsDevmodeUsingIPrintCoreHelper : public MsDevmodeBase {
 public:
  // Callers' contexts; higher numbers belong to the other callers.
  enum : LONG { CONTEXT_UNINITIALIZED = 0, CONTEXT_DOCPROP_GUI = 1, CONTEXT_PRNPROP_GUI = 2 };
  // Reads public fields without asking the helper first.
  static constexpr LONG CONTEXT_PUBLIC_FIELDS_FIRST = 3;

  // pCoreHelper is neither owned nor counted and must outlive this object;
  // pHelperDm (null: the helper's own current DEVMODE) is what the helper
  // calls pass, pDm the DEVMODE whose public fields and paper this reads.
  MsDevmodeUsingIPrintCoreHelper(HANDLE hPrinter, IPrintCoreHelper* pCoreHelper, DEVMODEW* pHelperDm, DEVMODEW* pDm,
                                 LONG lContext);
  ~MsDevmodeUsingIPrintCoreHelper() override;

  void Reinitialize(DEVMODEW* pDm) override;
  LONG GetMsFeatureValue(DataModelIds::tagFeatureEnum eFeature, bool fAsValueEnum) override;
  void SetMsFeatureValue(DataModelIds::tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum) override;
  bool IsMsFeatureAvailable(DataModelIds::tagFeatureEnum eFeature) override;

  // The UI plug-in's build (dlgplug only): S_OK when the helper reads the
  // DEVMODE (it answers E_FAIL for an unknown keyword on it), E_FAIL when
  // not or the DEVMODE is shorter than 220 bytes, E_POINTER without a helper.
  static HRESULT CanIPrintCoreHelperReadDevmode(IPrintCoreHelper* pCoreHelper, const DEVMODEW* kpDm);

 private:
  class PaperGuard;
  // The row's keyword, or "PageOrientation" for orientation on the XPS
  // driver with the PostScript core driver's interface; null: none.
  const char* KeywordOf(const MsFeatureRow* pRow) const;
  DWORD HelperDevmodeSize() const;
  // Whether orientation keeps a rotated landscape in the core driver's bit:
  // the document sheets' (of the PostScript printer language, the DEVMODE
  // having room for it). A job's rendering leaves the turn to the core
  // driver, which makes it.
  bool KeepsRotationBit() const;
  LONG GetMsFeatureValueThroughHelper(DataModelIds::tagFeatureEnum eFeature, bool fAsValueEnum);
  void SetMsFeatureValueThroughHelper(DataModelIds::tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum);
  void SavePaper();
  void RestorePaper();

  IPrintCoreHelper* m_pCoreHelper;
  DEVMODEW* m_pHelperDm;
  LONG m_lContext;
  LONG m_lPaperGuardNesting = 0;
  SHORT m_sSavedPaperSize = 0;
  SHORT m_sSavedPaperWidth = 0;
  SHORT m_sSavedPaperLength = 0;
  WCHAR m_szSavedFormName[CCHFORMNAME] = {};
  DWORD m_dwSavedPaperFields = 0;
};
