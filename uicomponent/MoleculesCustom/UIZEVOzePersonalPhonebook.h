#pragma once
// The user's personal LAN fax phone book of one printer: where the
// recipients molecule finds its path when activated (the setting, then the
// per-user storage, then the printer's data cache), how the first use finds,
// creates or takes over a book (an older one with the user's consent and a
// conversion), and how the remembered path follows later changes of the
// setting. The molecule owns the phone book library object and this path.
#include "CXString.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class PhonebookDB;
class UIEventProcessor;

class PANELKIT_API UIZEVOzePersonalPhonebook {
 public:
  UIZEVOzePersonalPhonebook(DataModelFeatureServices* pFeatureServices, UIEventProcessor* pEventProcessor,
                            PhonebookDB& roPhonebook);
  UIZEVOzePersonalPhonebook(const UIZEVOzePersonalPhonebook&) = delete;
  UIZEVOzePersonalPhonebook& operator=(const UIZEVOzePersonalPhonebook&) = delete;

  // The printer whose per-user values and data cache are read and written.
  void setPrinter(const CXString& krcsPrinterName, HANDLE hPrinter, const CXString& krcsPortName);
  void setParentWindow(HWND hwndParent) { m_hwndParent = hwndParent; }

  // Every kind of the recipients molecule, on activation.
  void readRememberedPath();
  // The molecule kind that owns the book, on activation after its events.
  void resolveFirstUse();
  // A change of the path setting in the current settings.
  void followPathChange();

  const CXString& getPath() const { return m_csPath; }
  // The per-user key: the printer's key name and the fax preferences.
  CXString preferencesKey() const;

 private:
  void storeRemembered(bool fFirstRun);
  void convert();
  bool readFirstTimeFlag();
  void writeSettings(bool fFirstTime);

  DataModelFeatureServices* m_pFeatureServices;
  UIEventProcessor* m_pEventProcessor;
  PhonebookDB& m_roPhonebook;
  HWND m_hwndParent = nullptr;
  CXString m_csPrinterName;
  HANDLE m_hPrinter = nullptr;
  CXString m_csPortName;
  CXString m_csPath;
};
