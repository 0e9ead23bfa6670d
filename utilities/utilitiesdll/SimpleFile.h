#pragma once
// The file object of the whole system: a path (Windows form) and what
// whole-file reads do with a byte-order mark. Every operation opens the
// file, does its work and closes it again; no handle is kept. Open, read
// and write failures raise the ExceptionFile family; the existence test and
// the attribute change answer with a Boolean.
//
// This holds the whole-file operations, the existence test and the
// read-only attribute change; positioned reads and writes and deletion
// come with their first users.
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

  // Replaces the buffer's content by the whole file; a limit of 0 means
  // none. Files of 4 GiB or more are refused.
  virtual void ReadTheFile(ByteBuffer& rbufContent, DWORD dwSizeLimit);
  // The file becomes exactly the buffer's bytes. A write that fails after
  // the open leaves no file of that name.
  virtual void WriteTheFile(const ByteBuffer& krbufContent, FileAttributeActionEnum eAction);

  // Clears the read-only attribute; false when the attributes cannot be
  // read or changed.
  static bool EnsureFileIsWritable(const CXString& krcsFilePathAndName);
  bool EnsureFileIsWritable() const;

 private:
  CXString m_csFilePathAndName;
  _CharacterEncodingMode m_eCharacterEncodingMode;
};
