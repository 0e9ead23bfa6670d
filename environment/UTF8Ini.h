#pragma once
// Small INI files whose text is UTF-8, edited in place through a mapped view
// of the file (the watermark definition files), and guarded wrappers over the
// platform's own private-profile functions.
//
// The store's format: lines split at any run of CR and LF; a header is a
// whole line "[name]" compared byte for byte; a key line "Key   =value"
// matches its key with letters compared without case (exactly on the
// content's last line when at most one line break follows it); the value is
// every byte after the first '=' to the line's end. Every line written ends
// with CR LF. Each public read and write loads the file, works on it and
// releases it before it returns; writers exclude other openers. Reads made
// while a ReadBatch lives on the thread share one load (see there).
//
// Limits: files above 16 MiB are not loaded (and so never cut); an edit
// that would grow the content by more than 1 MiB writes nothing; section
// names above 257 bytes are refused. Results written -1 are 0xFFFFFFFF.
#include <memory>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API UTF8Ini {
 public:
  // While one lives on a thread, the reads of that thread share one load of
  // a file, as one open would: the file is opened (its access checked) and
  // read once, and again only when it changed (its identity, size or times)
  // or a write through this class on the thread came between. Batches nest;
  // the outermost one ends the load.
  class TOOLBASE_API ReadBatch {
   public:
    ReadBatch();
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;
  };
  struct SharedLoad;

  UTF8Ini();
  // Releases nothing: a file loaded by a direct call of the load operations
  // stays loaded until UnloadWatermarkIniFile.
  virtual ~UTF8Ini();

  // ---- Wide front ends (UTF-16 in and out, the file's text UTF-8) --------
  // The value (size - 1 characters at most and a NUL); the result is the
  // value's length in UTF-8 bytes, 0, or -1 (no key and no default). 0 and an
  // untouched buffer when an argument is missing.
  LONG CustomGetPrivateProfileString(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszDefault, LPWSTR pszBuffer,
                                     DWORD dwSize, LPCWSTR pszFileName);
  // The decimal number at the start of the value ("12abc" is 12, "abc" 0);
  // the default for a missing file, key or empty value.
  UINT CustomGetPrivateProfileInt(LPCWSTR pszSection, LPCWSTR pszKey, INT nDefault, LPCWSTR pszFileName);
  // No key deletes the section, no value the key.
  bool CustomWritePrivateProfileString(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszValue,
                                       LPCWSTR pszFileName);

  // ---- Byte level (UTF-8 texts) -----------------------------------------
  // No section: the NUL-separated section list; no key: the key list of the
  // section; else the value (see the wide reader).
  DWORD CustomGetPrivateProfileStringA(LPCSTR pszSection, LPCSTR pszKey, LPCSTR pszDefault, LPSTR pszBuffer,
                                       DWORD dwSize, LPCWSTR pszFileName);
  // 1 when the file was loaded for writing and the edit fitted (also when a
  // deletion found nothing), else 0 and the file as it was.
  DWORD CustomWritePrivateProfileStringA(LPCSTR pszSection, LPCSTR pszKey, LPCSTR pszValue, LPCWSTR pszFileName);
  // The offset of the key's value in the bytes, or -1; *pdwHeaderOffset is
  // the offset of the section's '[' or -1 when the section was not found.
  static DWORD GetWatermarkIniKeyA(const BYTE* pContent, LONG lLength, LPCSTR pszSection, LPCSTR pszKey,
                                   DWORD* pdwHeaderOffset);
  // Lists over the loaded content: names NUL-terminated, a further NUL
  // closes the list; the bytes written with it, 0 when it does not fit,
  // -1 (keys) when the section is missing.
  DWORD GetWatermarkIniSectionsA(LPSTR pszBuffer, DWORD dwSize);
  DWORD GetWatermarkIniKeysA(LPCSTR pszSection, LPSTR pszBuffer, DWORD dwSize);
  // Edits of the loaded content: 0 when done, -1 when not found.
  DWORD DeleteWaterMarkIniSectionA(LPCSTR pszSection);
  DWORD DeleteWatermarkIniKeyA(LPCSTR pszSection, LPCSTR pszKey);

  // 1 on success, 0 on failure (which leaves nothing loaded).
  DWORD LoadWatermarkIniFile(LPCWSTR pszFileName);
  DWORD LoadWatermarkIniFileForRead(LPCWSTR pszFileName);
  // Cuts a file loaded for writing to its content; always 1.
  DWORD UnloadWatermarkIniFile();

  // ---- Private-profile wrappers over the platform's functions -----------
  // Missing arguments give the failure value (the default, 0, false) without
  // a platform call; platform writes count only when they answer 1.
  UINT GetPrivateProfileIntW(LPCWSTR pszSection, LPCWSTR pszKey, INT nDefault, LPCWSTR pszFileName);
  LONG GetPrivateProfileStringW(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszDefault, LPWSTR pszBuffer,
                                DWORD dwSize, LPCWSTR pszFileName);
  bool GetPrivateProfileStructW(LPCWSTR pszSection, LPCWSTR pszKey, LPVOID pStruct, UINT uSize,
                                LPCWSTR pszFileName);
  bool WritePrivateProfileInt(LPCWSTR pszSection, LPCWSTR pszKey, INT nValue, LPCWSTR pszFileName);
  bool WritePrivateProfileStringW(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszValue, LPCWSTR pszFileName);
  bool WritePrivateProfileStructW(LPCWSTR pszSection, LPCWSTR pszKey, LPVOID pStruct, UINT uSize,
                                  LPCWSTR pszFileName);
  // Sections of a UTF-8 file through the platform's 8-bit functions. The
  // reads answer the byte length of the UTF-8 list.
  DWORD GetPrivateProfileSectionW(LPCWSTR pszSection, LPWSTR pszBuffer, DWORD dwSize, LPCWSTR pszFileName);
  DWORD GetPrivateProfileSectionNamesW(LPWSTR pszBuffer, DWORD dwSize, LPCWSTR pszFileName);
  bool WritePrivateProfileSectionW(LPCWSTR pszSection, LPCWSTR pszEntries, LPCWSTR pszFileName);

 private:
  static void closeHandleIfValid(HANDLE& rh);
  bool IsLoaded() const { return m_pView != nullptr; }
  // GetWatermarkIniKeyA over the loaded content; over a batch's load it
  // starts at the section's key lines once a look-up has found them.
  DWORD FindKey(LPCSTR pszSection, LPCSTR pszKey) const;
  // Replaces cbRemove bytes at dwOffset by the text; false (nothing changed)
  // when the content would outgrow the view.
  bool ReplaceContent(DWORD dwOffset, DWORD cbRemove, const char* pchInsert, DWORD cbInsert);
  // Where a section's text ends: the start of the next header line.
  DWORD EndOfSection(DWORD dwHeaderOffset) const;
  bool EndsWithLineBreak() const;
  DWORD WriteLoaded(LPCSTR pszSection, LPCSTR pszKey, LPCSTR pszValue);
  void FailLoad();
  // Maps the open file (cbFile bytes) for reading or writing; 0 and nothing
  // loaded on failure.
  DWORD MapLoaded(LPCWSTR pszFileName, DWORD cbFile, bool fWrite);
  // The read batch's load of the file, read again when it changed.
  DWORD LoadShared(LPCWSTR pszFileName);
  // Lets go of the view, unless it is the batch's.
  void ReleaseView();

  HANDLE m_hFile;
  HANDLE m_hMapping;
  BYTE* m_pView;
  BYTE* m_pContent;
  LONG m_lContentLength;
  LONG m_lLoadedSize;
  CXString m_csLoadedFileName;
  bool m_fLoadedForWrite;
  DWORD m_dwRoom;  // bytes of the view that the content may fill
  std::shared_ptr<const SharedLoad> m_spShared;  // the batch's load the view shows, if any
};
