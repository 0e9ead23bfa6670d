#pragma once
// The PostScript half of the core-driver stand-in: it loads a rendering
// plug-in through its factory, publishes its helpers as the plug-in asks
// (IPrintOemDriverPS, and IPrintCoreHelper for "%OutputProtocol"), takes the
// plug-in's DDI hooks, enables a PDEV with its own 18 DDI functions and
// prints a job: its own DSC output (a prolog defining featurebegin and
// featurecleanup) with Command called at the injection points in their order
// and the DDI calls going through the hooks. Every block, its own and the
// plug-in's, is offered to the plug-in's WritePrinter first; the blocks the
// plug-in does not take go through WritePrinter into the spooler's job
// (StartDocPrinterW, a page each with StartPagePrinter, EndDocPrinter);
// each page's set-up gets an application's POSTSCRIPT_INJECTION escape.
#include <string>
#include <vector>

#include "PlatcoredrvExport.h"
#include "PrintOemPS.h"

class CoreDriverHelper;
class CoreDriverPsSpool;

class PLATCOREDRV_API CoreDriverPs {
 public:
  CoreDriverPs();
  ~CoreDriverPs();
  CoreDriverPs(const CoreDriverPs&) = delete;
  CoreDriverPs& operator=(const CoreDriverPs&) = delete;

  // False when the module or its export is missing.
  bool LoadPlugin(LPCWSTR pszFullPath);
  // Creates the plug-in object, publishes the helpers, takes the hook table.
  HRESULT StartPlugin(const std::u16string& krstrPrinterName);
  HRESULT EnablePdev(HANDLE hPrinter, DEVMODEW* pDevmode);
  // One document of the pages, each with one line of text.
  bool PrintJob(LPCWSTR pszDocumentName, DWORD dwJobId, unsigned uPages);
  HRESULT DisablePdev();
  // Releases the plug-in (DisableDriver first) and frees the module.
  void Unload();

  // The job's bytes as spooled (kept here too).
  const std::vector<BYTE>& Output() const { return m_vOutput; }
  // The spooler job of the last PrintJob; 0 when the spooler started none.
  DWORD SpoolJobId() const { return m_dwSpoolJobId; }
  bool SpoolWriteFailed() const { return m_fSpoolWriteFailed; }
  const std::vector<DWORD>& CommandsCalled() const { return m_vCommands; }
  DEVINFO& DevInfo() { return m_oDevInfo; }
  IPrintOemPS2* Plugin() const { return m_pPlugin; }

  // The stream's way in, for the helpers and the own DDI functions.
  void Emit(const void* kpvBytes, DWORD cb);
  void EmitText(const char* pszText);

  // The DEVOBJ with its owner, as the hooks hand it back.
  struct Devobj {
    DEVOBJ oDevobj;
    CoreDriverPs* pOwner;
  };

 private:
  void Command(DWORD dwIndex);
  bool CallHook(ULONG ulIndex, PFN& rpfn) const;

  HMODULE m_hModule;
  IPrintOemPS2* m_pPlugin;
  CoreDriverPsSpool* m_pSpool;
  CoreDriverHelper* m_pCoreHelper;
  std::vector<DRVFN> m_vHooks;
  Devobj m_oDevobj;
  SURFOBJ m_oSurface;
  DEVINFO m_oDevInfo;
  GDIINFO m_oGdiInfo;
  std::vector<BYTE> m_vOutput;
  std::vector<DWORD> m_vCommands;
  DWORD m_dwSpoolJobId;
  bool m_fSpoolWriteFailed;
};
