#pragma once
// The client job data of one spooler job (the entries the printing
// application left in the job's parameters text) together with the job's
// shared data for its device context. Lives for one step: destroying it
// drops both without committing; the shared data keeps its items until the
// device context goes away.
#include <memory>

#include "ClientJobDataReaderWriter.h"
#include "PlatformTypes.h"

class ByteBuffer;
class CXString;
class VirtualizedPDevJobDataMgr;
class XOemPdev;

class ClientJobDataVerticalFeature : public ClientJobDataReaderWriter {
 public:
  // A device context of null or -1 (none) keys the shared data by the
  // printer handle.
  ClientJobDataVerticalFeature(HANDLE hPrinter, DWORD dwJobId, HANDLE hDc = INVALID_HANDLE_VALUE);
  ~ClientJobDataVerticalFeature() override;

  // Stores every entry with a non-zero identifier whose value reads as the
  // PDEV item of that identifier, a string entry as a string, a number entry
  // as a 32-bit number; of several entries of one identifier the newest
  // counts. Returns the number of items stored. Secret items (passcodes) are
  // traced without their value.
  DWORD CopyParametersToOemPdev(XOemPdev& roPdev);
  // The PostScript plug-in's start-page step (defined there): on page 1 the
  // job's entries into the PDEV; 0 on any other page.
  static DWORD CopyParametersToOemPdevAtStartPage(HANDLE hPrinter, XOemPdev& roPdev, DWORD dwJobId, DWORD dwPage);

  // The string as the shared data's item iId (its UTF-16 units and the
  // terminator) and as the parameter entry iId, replacing an older one.
  void AddClientJobDataString(int iId, const CXString& krcsValue);
  // The bytes as a string item of their Base64 text: padded, in lines of 76
  // characters separated by CR LF (a text of whole lines keeps the break
  // after its last full line). The caller commits.
  void AddClientJobDataValue(int iId, ByteBuffer bufValue);

  VirtualizedPDevJobDataMgr& GetJobSharedData() { return *m_apoJobSharedData; }
  HANDLE GetDeviceContext() const { return m_hDc; }

 private:
  DWORD m_dwJobId;
  HANDLE m_hDc;
  std::unique_ptr<VirtualizedPDevJobDataMgr> m_apoJobSharedData;
};
