#pragma once
// A memory buffer seen as a cabinet file: the caller's growable ByteBuffer,
// the caller's fixed byte array, or an own buffer (a temporary file that
// never touches the disk). Each open gets a handle of its own and a position
// of its own; all opens share the buffer and its data size.
//
// Handles of buffer files lie above every value a file descriptor can take,
// so they never meet a disk file's handle, and they are never -1.
#include <memory>

#include "ByteBuffer.h"
#include "CabAbstractFile.h"

class CabOpenBufferAsFileInstance;

class TOOLBASE_API CabBufferAsFile : public CabAbstractFile {
 public:
  // Largest data size a buffer file can hold.
  static constexpr LONG klMaxDataSize = 0x7FFFFFFF;

  // The caller's growable buffer; its current bytes are the file's data.
  CabBufferAsFile(const CXString& krcsPathAndFileName, ByteBuffer& rbufBuffer);
  // The caller's fixed array; a data size above the buffer size is cut to it.
  CabBufferAsFile(const char* kpszPathAndFileName, BYTE* pbArray, LONG lBufferSize, LONG lDataSize);
  // A file with an own, initially empty buffer.
  CabBufferAsFile(const CXString& krcsPathAndFileName, CXString* pcsErrorLocation);
  ~CabBufferAsFile() override;

  UINT ReadCabFile(INT_PTR cfhFile, void* pvDestination, UINT cb, int* piError) override;
  UINT WriteCabFile(INT_PTR cfhFile, const void* kpvSource, UINT cb, int* piError) override;
  LONG SeekCabFile(INT_PTR cfhFile, LONG lDistance, int iSeekType, int* piError) override;
  int DeleteCabFile(int* piError) override;
  std::unique_ptr<CabAbstractFile> GetTempCabFile(char* pszTempName, int cbTempName) override;
  INT_PTR GetOpenInfo(USHORT* pusDate, USHORT* pusTime, USHORT* pusAttributes, int* piError) override;
  void Dump() const override;

  // Throws ExceptionFileOperationCompression for a handle not open here.
  CabOpenBufferAsFileInstance* GetOpenBufferAsFileInstance(INT_PTR cfhFile) const;

  LONG GetDataSize() const { return m_lDataSize; }
  LONG GetBufferSize() const { return m_lBufferSize; }
  bool IsByteBuffer() const { return m_fBufferIsByteBuffer; }
  // The own buffer (the data of a temporary file).
  const ByteBuffer& GetOwnBuffer() const { return m_bufOwn; }
  // A write whose end would pass this many bytes fails (as a full disk would).
  void SetMaximumDataSize(LONG lMaximum) { m_lMaximumDataSize = lMaximum < 0 ? 0 : lMaximum; }

 protected:
  std::unique_ptr<CabAbstractOpenFileInstance> DoOpenCabFile(int iOpenFlags, int iPermissionMode,
                                                             int* piError) override;
  int DoCloseCabFile(INT_PTR cfhFile, int* piError) override;

 private:
  BYTE* GetBufferStart() const;

  bool m_fBufferIsByteBuffer;
  ByteBuffer m_bufOwn;
  ByteBuffer* m_pbufInUse;  // not owned unless it is &m_bufOwn
  BYTE* m_pbArray;          // not owned
  LONG m_lBufferSize;
  LONG m_lDataSize;
  LONG m_lMaximumDataSize;
};
