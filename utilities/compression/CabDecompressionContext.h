#pragma once
// Restores the file of a one-file cabinet with the decompression side of the
// platform's cabinet library. The cabinet is read from the input file object;
// the file is written into the output file object, whose name must be the one
// the cabinet stores the file under. No other object ever receives data from
// a cabinet. Sequence: OpenCabinetContext, ValidateCabinet,
// DecompressCabinetFile, CloseCabinetContext(true).
#include "CabContext.h"
#include "Fdi.h"

class TOOLBASE_API CabDecompressionContext : public CabContext {
 public:
  CabDecompressionContext(CabAbstractFile& rcInputFile, CabAbstractFile& rcOutputFile);
  ~CabDecompressionContext() override;

  void OpenCabinetContext();
  void ValidateCabinet();
  void DecompressCabinetFile();
  void CloseCabinetContext(bool fThrowOnFailure);
  void Dump() override;
  CXString GetErrorCodeText(int iErrorCode) const override;
  bool IsAllocationFailure(int iErrorCode) const override { return iErrorCode == FDIERROR_ALLOC_FAIL; }
  virtual INT_PTR DoFdiNotify(FDINOTIFICATIONTYPE fdint, PFDINOTIFICATION pfdin);

  HFDI GetContextHandle() const { return m_hfdi; }

  // The library's callbacks. Only the notification gets the context; the file
  // callbacks work through the file-object manager alone.
  static void* sfnFdiAllocCallback(ULONG cb);
  static void sfnFdiFreeCallback(void* pvMemory);
  static INT_PTR sfnFdiOpenCallback(char* pszFile, int oflag, int pmode);
  static UINT sfnFdiReadCallback(INT_PTR hf, void* pv, UINT cb);
  static UINT sfnFdiWriteCallback(INT_PTR hf, void* pv, UINT cb);
  static int sfnFdiCloseCallback(INT_PTR hf);
  static LONG sfnFdiSeekCallback(INT_PTR hf, LONG dist, int seektype);
  static INT_PTR sfnFdiNotifyCallback(FDINOTIFICATIONTYPE fdint, PFDINOTIFICATION pfdin);

 private:
  HFDI m_hfdi;
};
