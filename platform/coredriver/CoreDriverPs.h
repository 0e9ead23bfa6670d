#pragma once
// The PostScript half of the core-driver stand-in: it loads a rendering
// plug-in through its factory, publishes its helpers as the plug-in asks
// (IPrintOemDriverPS, and IPrintCoreHelper for "%OutputProtocol"), takes the
// plug-in's DDI hooks, enables a PDEV with its own 18 DDI functions and
// prints a job: its own DSC output (a prolog defining featurebegin and
// featurecleanup, and the image procset whose doNimage calls its image
// functions write; the DEVMODE's copies open the set-up) with Command called at the injection points in their order
// and the DDI calls going through the hooks. Every block, its own and the
// plug-in's, is offered to the plug-in's WritePrinter first; the blocks the
// plug-in does not take go through WritePrinter into the spooler's job
// (StartDocPrinterW, a page each with StartPagePrinter, EndDocPrinter);
// each page's set-up gets an application's POSTSCRIPT_INJECTION escape.
//
// A device context prints through the same steps one call at a time
// (StartDocument, StartPage, SendPage, EndDocument or AbortDocument): its
// text and paths go through the text and path hooks to the core driver's
// own functions, which write them as PostScript on the PDEV's page (the
// DEVMODE's paper, resolution and orientation; each page sets its size).
// Without a rendering plug-in the core driver prints alone.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "CoreDriverModules.h"
#include "CoreDriverPsText.h"
#include "PlatcoredrvExport.h"
#include "PrintOemPS.h"

class CoreDriverHelper;
class CoreDriverPsSpool;
struct GdiPathRecord;
namespace plat {
struct GdiPrinterText;
}

class PLATCOREDRV_API CoreDriverPs {
 public:
  CoreDriverPs();
  ~CoreDriverPs();
  CoreDriverPs(const CoreDriverPs&) = delete;
  CoreDriverPs& operator=(const CoreDriverPs&) = delete;

  // False when the module or its export is missing. A printer's installed
  // plug-in is loaded Kept (CoreDriverModules.h).
  bool LoadPlugin(LPCWSTR pszFullPath, CoreDriverPluginLoad eLoad = CoreDriverPluginLoad::Own);
  // Creates the plug-in object, publishes the helpers, takes the hook table.
  HRESULT StartPlugin(const std::u16string& krstrPrinterName);
  // As StartPlugin with an object instead of the module's (held here). An
  // object another core driver of the process has started is shared: it
  // keeps the helpers that one published (each PDEV's writes still reach its
  // own job) and the last of them to unload disables it.
  HRESULT StartPluginObject(IPrintOemPS2* pPlugin, const std::u16string& krstrPrinterName);
  // With no plug-in started the core driver's own PDEV alone (S_OK). The
  // DEVMODE stays the caller's.
  HRESULT EnablePdev(HANDLE hPrinter, DEVMODEW* pDevmode);
  // One document of the pages, each with one line of text.
  bool PrintJob(LPCWSTR pszDocumentName, DWORD dwJobId, unsigned uPages);
  HRESULT DisablePdev();

  // A device context's document, a call at a time. StartDocument starts the
  // spooler's job (printed to the output file when one is given) and writes the
  // header; false when the job cannot start.
  bool StartDocument(LPCWSTR pszDocumentName, LPCWSTR pszOutput);
  bool StartPage();
  bool SendPage();
  // A document the driver failed (DrvEndDoc or a write) is aborted, not
  // delivered: the output file or port stays as it was, the last error
  // says why.
  bool EndDocument();
  // DrvEndDoc with ED_ABORTDOC; the spooler's job goes.
  bool AbortDocument();
  // A new PDEV for the DEVMODE (the plug-in's ResetPDEV from the old one).
  HRESULT ResetPdev(DEVMODEW* pDevmode);
  // DrvEscape through the hooks: PASSTHROUGH and POSTSCRIPT_PASSTHROUGH data
  // (a 16-bit count, then the bytes) joins the stream.
  ULONG Escape(ULONG iEsc, ULONG cjIn, void* pvIn, ULONG cjOut, void* pvOut);
  bool TextOut(const plat::GdiPrinterText& kroText);
  // The glyph of each UTF-16 unit of the text in the printer font its
  // face prints in (both units of a pair the character's); 0, or 0xFFFF
  // with fMarkMissing, for a character that font does not hold.
  bool GlyphIndices(const plat::GdiPrinterText& kroText, WORD* pwIndices, bool fMarkMissing) const;
  // An image: the source surface (1, 8, 24 or 32 bits per pixel) drawn into
  // the page's rectangle (device pixels) through the stretch hook, or at its
  // own size through the copy hook. The core driver writes the image
  // procset's call for it.
  bool StretchImage(SURFOBJ* psoSource, const RECTL& krclDest);
  bool CopyImage(SURFOBJ* psoSource, const RECTL& krclDest);
  // The job's output protocol ("%OutputProtocol" of the core helper): binary
  // writes the image calls' operands as binary tokens and their data as
  // bytes. Set before StartPlugin.
  void SetBinaryProtocol(bool fBinary) { m_fBinaryProtocol = fBinary; }
  bool BinaryProtocol() const { return m_fBinaryProtocol; }
  bool PaintPath(const GdiPathRecord& kroPath);
  // Each DDI function called through the hooks, by the name of who answered
  // ("OEMStartDoc" for the plug-in's hook, "DrvStartDoc" for the core's own),
  // and the spooler calls, in order.
  void SetStepRecorder(std::function<void(const char*)> fnStep) { m_fnStep = std::move(fnStep); }
  // The most copies the printer makes of a job, as its driver reports them
  // for the DEVMODE (0 when it reports none); asked only for a DEVMODE of
  // more than one copy. A count beyond it is one the driver refused: the
  // set-up leaves the copies to the plug-in's own request.
  void SetCopiesBound(std::function<DWORD(DEVMODEW*)> fnBound) { m_fnCopiesBound = std::move(fnBound); }
  // Releases the plug-in (DisableDriver first) and frees the module.
  void Unload();

  // The last document's bytes as spooled (kept here too, unless the caller
  // has the spooler's job alone hold them: a job of any length then costs
  // no memory here).
  const std::vector<BYTE>& Output() const { return m_vOutput; }
  void SetKeepOutput(bool fKeep) { m_fKeepOutput = fKeep; }
  // The spooler job of the last PrintJob; 0 when the spooler started none.
  DWORD SpoolJobId() const { return m_dwSpoolJobId; }
  bool SpoolWriteFailed() const { return m_fSpoolWriteFailed; }
  const std::vector<DWORD>& CommandsCalled() const { return m_vCommands; }
  DEVINFO& DevInfo() { return m_oDevInfo; }
  IPrintOemPS2* Plugin() const { return m_pPlugin; }

  // The stream's way in, for the helpers and the own DDI functions.
  void Emit(const void* kpvBytes, DWORD cb);
  void EmitText(const char* pszText);
  // Text lines are held, each appended in place, with the lines after them
  // until other PostScript, a call to the plug-in or a page's end comes (or
  // they make a block): a page's lines are then one write, not one each.
  // HeldTextGrew after each line.
  std::string& HeldText() { return m_strHeldText; }
  void HeldTextGrew() {
    if (m_strHeldText.size() >= kcbHeldText) WriteHeldText();
  }
  // A device context's document header, when it is still to be written: the
  // core's own start of a page writes it, after the plug-in's hook did its
  // page-start work.
  void WritePendingHeader();

  // The DEVOBJ with its owner, as the hooks hand it back.
  struct Devobj {
    DEVOBJ oDevobj;
    CoreDriverPs* pOwner;
  };
  // The page of the PDEV, in device pixels, for the own drawing functions.
  struct Page {
    int iDpiX = 600;
    int iDpiY = 600;
    int iWidth = 0;  // physical, pixels
    int iHeight = 0;
    int iOffsetX = 0;
    int iOffsetY = 0;
  };
  const Page& PdevPage() const { return m_oPage; }
  // The page's text fonts, re-encoded as its text needs them.
  coreps::TextEncoder& TextEncoder() { return m_oTextEncoder; }
  // The last text's colour (fColor while the stream still has it), font,
  // size and x as written, and the buffers of its line, kept for the next
  // text.
  struct TextLook {
    bool fColor = false;
    COLORREF crColor = 0;
    bool fSize = false;
    double dSize = 0;
    std::string strSize;
    std::string strFont;
    const char* pszFont = nullptr;  // the name strFont was last set from
    bool fX = false;
    double dX = 0;  // in points
    std::string strX;  // with the blank after it
    std::string strMoveto;
  };
  TextLook& LastTextLook() { return m_oTextLook; }
  // The page PrintJob draws, and how many the document has: each page's
  // line names its number, so that the pages are told apart.
  unsigned JobPage() const { return m_uJobPage; }
  unsigned JobPages() const { return m_uJobPages; }

 private:
  void Command(DWORD dwIndex);
  bool CallHook(ULONG ulIndex, PFN& rpfn);
  // The block to the plug-in's write, or the spooler's job.
  void Write(const void* kpvBytes, DWORD cb);
  void WriteHeldText();
  void SetHooks(const DRVFN* kpHooks, ULONG cHooks);
  void Step(const char* pszName) const;
  bool DocumentHeader(LPCWSTR pszDocumentName, LPCWSTR pszOutput, DWORD dwJobId);
  // The header's text: the stream's start up to the end of the set-up.
  void DocumentHeaderText();
  bool BeginPage(unsigned uPage);
  void PageSetup();
  void DocumentTrailer(unsigned uPages);
  // The spooler's job after DrvEndDoc: delivered when the driver made it
  // whole, else aborted with the failure's error kept.
  bool EndSpoolJob(bool fWhole);
  void NoteWriteFailed(DWORD dwError);
  void TakePage(const DEVMODEW* pDevmode);

  HMODULE m_hModule;
  IPrintOemPS2* m_pPlugin;
  CoreDriverPsSpool* m_pSpool;
  CoreDriverHelper* m_pCoreHelper;
  std::vector<DRVFN> m_vHooks;
  // Each DDI index's function: the plug-in's hook or the core's own.
  struct HookSlot {
    PFN pfn = nullptr;
    bool fPlugin = false;
  };
  std::array<HookSlot, 128> m_aHookSlots;
  Devobj m_oDevobj;
  SURFOBJ m_oSurface;
  DEVINFO m_oDevInfo;
  GDIINFO m_oGdiInfo;
  std::vector<BYTE> m_vOutput;
  coreps::TextEncoder m_oTextEncoder;
  TextLook m_oTextLook;
  static constexpr size_t kcbHeldText = 64 * 1024;
  std::string m_strHeldText;
  bool m_fKeepOutput = true;
  std::vector<DWORD> m_vCommands;
  DWORD m_dwSpoolJobId;
  bool m_fSpoolWriteFailed;
  DWORD m_dwSpoolWriteError = ERROR_SUCCESS;  // the first failed write's
  bool m_fPdevEnabled = false;
  bool m_fPageSizes = false;
  bool m_fPageTurnInstalled = false;  // a page of the document set the device's turn
  bool m_fBinaryProtocol = false;  // each page sets its size (a device context's document)
  unsigned m_uPage = 0;
  unsigned m_uJobPage = 0, m_uJobPages = 0;  // PrintJob's page while it draws it
  // A device context's document writes its header at its first page (or its
  // end), as the platform's core driver does: what the application's
  // document events send after the document's start reaches the plug-in
  // before the stream begins.
  bool m_fHeaderPending = false;
  Page m_oPage;
  std::function<void(const char*)> m_fnStep;
  std::function<DWORD(DEVMODEW*)> m_fnCopiesBound;
};
