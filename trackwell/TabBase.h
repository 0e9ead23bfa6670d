#pragma once
// The base of the tracker window's pages: title, tab control, product data
// and printer name, and the working-folder prefix under which a page puts
// its temporary files (the user's temporary folder followed by the printer
// name without the characters a file name cannot hold and without "http:").
#include "CXString.h"
#include "UiTypes.h"

class ProductData;

class TabBase {
 public:
  TabBase(HWND hTabCtrl, ProductData* pProductData, const CXString& krcsPrinterName);
  virtual ~TabBase();
  virtual void CreateTabWindows() = 0;
  virtual void HideTab() = 0;
  virtual void ShowTab() = 0;
  virtual const CXString& GetTabTitle() = 0;
  virtual void ResizeTab() = 0;
  virtual void RefreshTab() {}
  virtual void RefreshJobs() {}
  virtual CXString GetHelpTopic() = 0;
  virtual int HandleTabMessage(UINT, WPARAM, LPARAM) { return 0; }
  virtual bool AddViewMenuItems(HMENU, bool) { return false; }

  const CXString& GetWorkingFolder() const { return m_strWorkingFolder; }
  // The folder prefix for a printer name and temporary folder (empty: the
  // fixed fallback folder).
  static CXString MakeWorkingFolder(const CXString& krcsTempFolder, const CXString& krcsPrinterName);

 protected:
  CXString m_strTitle;
  HWND m_hTabCtrl;
  ProductData* m_pProductData;
  CXString m_strPrinterName;
  CXString m_strWorkingFolder;
};
