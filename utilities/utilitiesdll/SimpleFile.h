#pragma once
// The file object of the whole system: a path (Windows form) and what
// whole-file reads do with a byte-order mark. Every operation opens the
// file, does its work and closes it again; no handle is kept. Open, read
// and write failures raise the ExceptionFile family; the existence test and
// the attribute change answer with a Boolean.
//
#include <string>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;

class TOOLBASE_API SimpleFile {
 public:
  enum _CharacterEncodingMode : int32_t { CEM_AS_STORED = 0, CEM_REMOVE_BYTE_ORDER_MARK = 1 };
  // Any value other than FAA_MAKE_WRITABLE leaves the attributes alone.
  enum FileAttributeActionEnum : int32_t { FAA_LEAVE_ATTRIBUTES = 1, FAA_MAKE_WRITABLE = 2 };

  SimpleFile(const CXString& krcsFilePathAndName, _CharacterEncodingMode eCharacterEncodingMode);
  virtual ~SimpleFile();

  CXString GetFullFileName() const;
  // True when the file opens for reading (or another process holds it);
  // a folder, a missing file or one that may not be read count as absent.
  bool FileExists() const;
  static bool DoesFileExist(const CXString& krcsFilePathAndName);
  // The host file a path names when it is spelled there as written (no name
  // on the way found in another case): under the same platform root the
  // path then names that file for as long as it exists. Empty otherwise.
  static std::string HostFileSpelledAsWritten(const CXString& krcsFilePathAndName);
  // FileExists for the host file of such a path, without mapping the path.
  static bool DoesHostFileExist(const std::string& krstrHostPath);
  // The same, where a file opened before and unchanged since (its identity,
  // times and mode by one stat) answers as it did without opening again.
  static bool DoesHostFileStillExist(const std::string& krstrHostPath);
  // True when the path (links followed) names a regular file; nothing is
  // opened, so a pipe, a device or a socket answers false without waiting.
  static bool IsRegularFile(const CXString& krcsFilePathAndName);

  // Replaces the buffer's content by the whole file; a limit of 0 means
  // none. Files of 4 GiB or more are refused.
  virtual void ReadTheFile(ByteBuffer& rbufContent, DWORD dwSizeLimit);
  // Replaces the buffer's content by exactly dwCount bytes from dwPosition;
  // fewer bytes at the end of the file raise (the buffer then holds those
  // read followed by zeros). Positions from 0x80000000 up are refused.
  virtual void ReadFromTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, ByteBuffer& rbufContent);
  // The file becomes exactly the buffer's bytes. The bytes go to a new
  // file beside the target that then replaces it, so a failed write
  // leaves the old file as it was.
  virtual void WriteTheFile(const ByteBuffer& krbufContent, FileAttributeActionEnum eAction);
  // Writes dwCount bytes at dwPosition, creating the file when missing;
  // bytes outside the run stay, a position past the end grows the file.
  virtual void WriteToTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, const BYTE* kpbData,
                              FileAttributeActionEnum eAction);
  // As WriteToTheFile at lDistance from the end: 0 appends, a negative
  // distance overwrites the tail; one before the start raises.
  void WriteToTheEndOfFile(DWORD dwShareMode, LONG lDistance, DWORD dwCount, const BYTE* kpbData,
                           FileAttributeActionEnum eAction);

  // False (with a debug message) when the file cannot be deleted.
  static bool DeleteTheFile(const CXString& krcsFilePathAndName, FileAttributeActionEnum eAction);
  bool DeleteTheFile(FileAttributeActionEnum eAction);

  // Clears the read-only attribute; false when the attributes cannot be
  // read or changed.
  static bool EnsureFileIsWritable(const CXString& krcsFilePathAndName);
  bool EnsureFileIsWritable() const;

 private:

  CXString m_csFilePathAndName;
  _CharacterEncodingMode m_eCharacterEncodingMode;
};
