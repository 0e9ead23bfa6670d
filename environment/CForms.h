#pragma once
// A sorted copy of one printer's forms database, looked up by name or by the
// 1-based position of a form in the spooler's enumeration (a devmode
// paper-size number), and thin wrappers that add and change forms. Lookups
// reorder the records; a pointer a lookup returned stays valid until the
// next enumeration but may show another form after a lookup of the other
// kind. Writing never touches the copy: enumerate again to see a change.
#include <vector>

#include "PlatformTypes.h"
#include "Printer.h"
#include "ToolbaseExport.h"

struct _FORM_INFO_1W;

class TOOLBASE_API CForms {
 public:
  struct _ODQ_FORM_INFO {
    WORD wIndex;  // 1-based place in the spooler's enumeration
    DWORD dwFlags;
    WCHAR szName[64];  // cut to 63 units
    struct {
      LONG cx, cy;
    } Size;  // thousandths of a millimetre
    struct {
      LONG left, top, right, bottom;
    } ImageableArea;
    WCHAR szKeyword[64];  // level-2 keyword; empty from level 1
  };

  CForms();
  // Borrows the handle (never closes it).
  CForms(HANDLE hPrinter, bool fEnumerateNow);
  // Opens the printer and owns the handle; a printer that cannot be opened
  // leaves the database empty.
  CForms(LPCWSTR pszPrinterName, bool fEnumerateNow);
  virtual ~CForms();
  CForms(const CForms&) = delete;
  CForms& operator=(const CForms&) = delete;

  void CleanUp();
  // Reads the database anew (level 2 from platform 6.0 on); at most 65535
  // forms are kept. The count; 0 for an invalid handle (reported).
  unsigned long EnumPrinterForms(HANDLE hPrinter);
  unsigned long EnumPrinterForms();
  WORD GetNumForms() const { return m_wNumForms; }
  DWORD GetPrinterFormsDBSize() const;
  // Exact, case-sensitive name; null when none.
  const _ODQ_FORM_INFO* GetFormW(LPCWSTR pszName);
  // 1-based index; 0 and indexes above the count give null.
  const _ODQ_FORM_INFO* GetFormW(WORD wIndex);
  // Enumerates first when the copy is empty.
  bool DoesFormExist(HANDLE hPrinter, LPCWSTR pszName);
  bool DoesFormExist(LPCWSTR pszName);

  // Level-1 writes to the spooler.
  bool AddFormW(HANDLE hPrinter, _FORM_INFO_1W* pInfo);
  bool AddFormW(_FORM_INFO_1W* pInfo);
  bool SetFormW(HANDLE hPrinter, LPCWSTR pszFormName, _FORM_INFO_1W* pInfo);
  bool SetFormW(HANDLE hPrinter, _FORM_INFO_1W* pInfo);
  bool SetFormW(_FORM_INFO_1W* pInfo);

 private:
  void SortByName();
  void SortByIndex();

  _ODQ_FORM_INFO* m_pForms;  // first record, null when empty
  Printer m_oPrinter;
  WORD m_wNumForms;
  BYTE m_bSortedByName;
  BYTE m_bSortedByIndex;
  std::vector<_ODQ_FORM_INFO> m_vForms;
};
