#pragma once
// The platform's open and save file dialogs as one small object: the caller
// says what the dialog shows, runs it, and reads the chosen path or name.
// Cancel and every dialog error answer false (the extended error tells them
// apart); a path is readable only after a choice was made, and stays
// readable after a later run is cancelled.
#include "ByteBuffer.h"
#include "CXString.h"
#include "FileSelectionExport.h"
#include "UiFileDialogs.h"

class FILESELECTION_API UIFileSelectionDialog {
 public:
  // Save mode nonzero: the save dialog. The request's flags get
  // OFN_EXPLORER; the rest of the request starts zeroed.
  UIFileSelectionDialog(int iSaveMode, const CXString& krcsDefaultExtension, const CXString& krcsFileName,
                        DWORD dwFlags, const ByteBuffer& krFilter, HWND hwndOwner);
  virtual ~UIFileSelectionDialog();
  UIFileSelectionDialog(const UIFileSelectionDialog&) = delete;
  UIFileSelectionDialog& operator=(const UIFileSelectionDialog&) = delete;

  virtual void setFlags(DWORD dwFlags);
  // True when the user chose a file and onFileChosen agrees.
  virtual bool doDialog(unsigned& ruExtendedError);
  // A derived dialog's check of the choice; the base agrees.
  virtual bool onFileChosen(unsigned& ruExtendedError);

  CXString getPathName() const;
  CXString getFileName() const;

  void setTitle(const CXString& krcs) { m_csTitle = krcs; }
  void setInitialDirectory(const CXString& krcs) { m_csInitialDirectory = krcs; }
  // The request, for members a caller sets directly (hook, custom data).
  OPENFILENAMEW& request() { return m_oRequest; }

  // The text of the resource, NUL, the pattern, NUL, NUL (UTF-16).
  static ByteBuffer makeFileFilter(UINT uTextId, const CXString& krcsPattern);

 private:
  OPENFILENAMEW m_oRequest;
  int m_iSaveMode;
  ByteBuffer m_oFilter;
  CXString m_csPath;
  CXString m_csFileTitle;
  CXString m_csInitialDirectory;
  CXString m_csTitle;
  CXString m_csDefaultExtension;
  bool m_fDone = false;
};

// The free form callers use.
inline ByteBuffer makeFileFilter(UINT uTextId, const CXString& krcsPattern) {
  return UIFileSelectionDialog::makeFileFilter(uTextId, krcsPattern);
}
