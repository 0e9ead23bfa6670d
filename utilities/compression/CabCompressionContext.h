#pragma once
// Compresses one input file object into a one-file MSZIP cabinet written to
// one output file object, through the compression side of the platform's
// cabinet library. Every file operation of the library comes back through
// the callbacks below, which find their file object in the file-object
// manager. Sequence: OpenCabinetContext, AddFile, FlushFolder, FlushCabinet,
// CloseCabinetContext(true).
#include "CabContext.h"
#include "Fci.h"

class TOOLBASE_API CabCompressionContext : public CabContext {
 public:
  CabCompressionContext(CabAbstractFile& rcInputFile, CabAbstractFile& rcOutputFile);
  ~CabCompressionContext() override;

  void OpenCabinetContext();
  void AddFile();
  void FlushFolder();
  void FlushCabinet();
  void CloseCabinetContext(bool fThrowOnFailure);
  void Dump() override;
  CXString GetErrorCodeText(int iErrorCode) const override;
  bool IsAllocationFailure(int iErrorCode) const override { return iErrorCode == FCIERR_ALLOC_FAIL; }

  HFCI GetContextHandle() const { return m_hfci; }

  // The library's callbacks; the user pointer is the context.
  static void* sfnFciAllocCallback(ULONG cb);
  static void sfnFciFreeCallback(void* pvMemory);
  static int sfnFciFilePlacedCallback(PCCAB pccab, LPSTR pszFile, LONG cbFile, BOOL fContinuation, void* pv);
  static INT_PTR sfnFciOpenCallback(LPSTR pszFile, int oflag, int pmode, int* err, void* pv);
  static UINT sfnFciReadCallback(INT_PTR hf, void* memory, UINT cb, int* err, void* pv);
  static UINT sfnFciWriteCallback(INT_PTR hf, void* memory, UINT cb, int* err, void* pv);
  static int sfnFciCloseCallback(INT_PTR hf, int* err, void* pv);
  static LONG sfnFciSeekCallback(INT_PTR hf, LONG dist, int seektype, int* err, void* pv);
  static int sfnFciDeleteCallback(LPSTR pszFile, int* err, void* pv);
  static BOOL sfnFciGetTempFileCallback(char* pszTempName, int cbTempName, void* pv);
  static BOOL sfnFciGetNextCabinetCallback(PCCAB pccab, ULONG cbPrevCab, void* pv);
  static LONG sfnFciStatusCallback(UINT typeStatus, ULONG cb1, ULONG cb2, void* pv);
  static INT_PTR sfnFciGetOpenInfoCallback(LPSTR pszName, USHORT* pdate, USHORT* ptime, USHORT* pattribs,
                                           int* err, void* pv);

 protected:
  virtual int DoFciFilePlaced(PCCAB pccab, LPSTR pszFile, LONG cbFile, BOOL fContinuation);
  virtual INT_PTR DoFciOpen(LPSTR pszFile, int oflag, int pmode, int* err);
  virtual UINT DoFciRead(INT_PTR hf, void* memory, UINT cb, int* err);
  virtual UINT DoFciWrite(INT_PTR hf, void* memory, UINT cb, int* err);
  virtual int DoFciClose(INT_PTR hf, int* err);
  virtual LONG DoFciSeek(INT_PTR hf, LONG dist, int seektype, int* err);
  virtual int DoFciDelete(LPSTR pszFile, int* err);
  virtual BOOL DoFciGetTempFile(char* pszTempName, int cbTempName);
  virtual BOOL DoFciGetNextCabinet(PCCAB pccab, ULONG cbPrevCab);
  virtual INT_PTR DoFciGetOpenInfo(LPSTR pszName, USHORT* pdate, USHORT* ptime, USHORT* pattribs, int* err);
  virtual LONG DoFciGetStatus(UINT typeStatus, ULONG cb1, ULONG cb2);

 private:
  HFCI m_hfci;
};
