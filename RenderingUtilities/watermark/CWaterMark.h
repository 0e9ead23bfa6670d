#pragma once
// A user's watermark definition as kept in a per-user INI file: the section
// named by the id in decimal, "General" holding the next id and the macro
// number. The caller always gives the file's full path.
//
// Every write clears the file's read-only and hidden attributes, writes and
// sets them again, under the file's named lock; an id allocation and a whole
// save hold that lock too, so two writers never get one id and never meet
// between the attribute changes. Texts are written with CR and LF as blanks,
// so a value cannot add keys or sections.
#include "CXString.h"
#include "DrawkitExport.h"
#include "PlatformTypes.h"

class XMutex;

// The default of every read: a read that gives it back found no key.
#define WM_INI_MISSING_VALUE u"!@*^%&$#"

inline constexpr int kiWmIdNew = -1;   // a new definition without a section yet
inline constexpr int kiWmIdNone = -2;  // no definition
inline constexpr int kiWmIdUserInterface = 65537;
inline constexpr int kiWmMacroIdDefault = 23456;

// The file's named lock, waited for about ten seconds; held while alive.
class DRAWKIT_API CWaterMarkIniLock {
 public:
  explicit CWaterMarkIniLock(const CXString& krcsIniPath);
  ~CWaterMarkIniLock();
  CWaterMarkIniLock(const CWaterMarkIniLock&) = delete;
  CWaterMarkIniLock& operator=(const CWaterMarkIniLock&) = delete;
  bool IsHeld() const { return m_fHeld; }
  // The lock's name for a path: the same for spellings that differ in case
  // or in the kind of slash.
  static CXString MakeName(const CXString& krcsIniPath);

 private:
  XMutex* m_poMutex;
  bool m_fHeld;
};

class DRAWKIT_API CWaterMark {
 public:
  CWaterMark();
  virtual ~CWaterMark();

  virtual void SetId(int iId);
  virtual int GetId();
  virtual void SetXOffset(short sXOffset);
  virtual short GetXOffset();
  virtual void SetYOffset(short sYOffset);
  virtual short GetYOffset();
  virtual void SetName(const CXString& krcsName);
  virtual CXString GetName();
  virtual bool Save() = 0;
  virtual int Initialize(int iId);

  void SetIniPath(const CXString& krcsIniPath) { m_csIniPath = krcsIniPath; }
  const CXString& GetIniPath() const { return m_csIniPath; }
  int GetKind() const { return m_iKind; }
  BYTE GetDensity() const { return m_byDensity; }
  void SetDensity(BYTE byDensity) { m_byDensity = byDensity; }
  WORD GetVersion() const { return m_wVersion; }
  BYTE GetPaperId() const { return m_byPaperId; }
  int GetPaperWidth() const { return m_iPaperWidth; }
  int GetPaperHeight() const { return m_iPaperHeight; }
  int GetPortrait() const { return m_iPortrait; }

  // Reads of the object's section; a missing integer is 0, a missing text
  // the marker.
  int RestoreInt(const CXString& krcsKey, bool fLogFailure);
  CXString RestoreStr(const CXString& krcsKey);
  static int RestoreInt(const CXString& krcsSection, const CXString& krcsKey, const CXString& krcsIniPath);
  static CXString RestoreStr(int iId, const CXString& krcsKey, const CXString& krcsIniPath);

  // False when the file refused the value (a full disk).
  bool SaveInt(const CXString& krcsKey, int iValue);
  bool SaveStr(const CXString& krcsKey, const CXString& krcsText);
  // "General"/"MacroID", written as given.
  static void SaveInt(int iMacroId, const CXString& krcsIniPath);

  void RestoreCommon();
  // False when any value was refused; the others are written all the same.
  bool SaveCommon();

  // The next id from "General"/"NextID", or -2 when the id space is used up
  // or the allocation could not be recorded.
  int GetNewWM_IDFromIni();
  void DeleteFromINI();
  static void DeleteFromINI(int iId, const CXString& krcsIniPath);
  static void SetWmIniFileReadonlyHidden(bool fSet, const CXString& krcsIniPath);

 protected:
  // Steps shared by the subclasses' saves, called with the file's lock held:
  // false when nothing may be written (no definition, or no id left);
  // otherwise a section of the other kind is gone and the keys may follow.
  bool PrepareSave();
  // One write of the file under its lock, attributes handled; a null key
  // deletes the section, a null value the key.
  static bool WriteIni(const CXString& krcsSection, LPCWSTR pszKey, LPCWSTR pszValue,
                       const CXString& krcsIniPath);

  int m_iKind;
  HANDLE m_hPrinter;
  BYTE m_byDensity;
  short m_sYOffset;
  short m_sXOffset;
  int m_iId;
  WORD m_wVersion;
  CXString m_csName;
  CXString m_csIniPath;
  int m_iPaperHeight;
  int m_iPaperWidth;
  BYTE m_byPaperId;
  int m_iPortrait;
};

// 1 when the section of the id has a "Text" key (a text watermark), else 2
// (a bitmap watermark, also for a section that does not exist).
DRAWKIT_API int GetWatermarkKind(int iId, const CXString& krcsIniPath);
