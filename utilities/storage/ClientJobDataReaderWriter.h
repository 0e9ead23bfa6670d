#pragma once
// Small named values kept with a print job in the spooler's own record (the
// parameters text of the job), so that they travel from the application's
// process to every later stage that opens the job.
//
// The text is a sequence of entries, newest first: "S<id>=<encoded text>;"
// or "L<id>=<signed decimal>;"; whatever else another program left there is
// kept behind them. Encoded text holds no unit below 256 and no white space,
// so no value can be mistaken for the text around it. Reads see this
// instance's additions and removals; a commit replays them on the job's text
// as it is then, so that what another instance committed meanwhile stays.
// No failure throws: a job that cannot be read gives an empty text, reads
// answer false and a commit writes nothing.
#include <cstddef>
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "PrintJob.h"
#include "ToolbaseExport.h"

class ByteBuffer;

class TOOLBASE_API ClientJobDataReaderWriter {
 public:
  ClientJobDataReaderWriter(HANDLE hPrinter, DWORD dwJobId);
  virtual ~ClientJobDataReaderWriter();
  ClientJobDataReaderWriter(const ClientJobDataReaderWriter&) = delete;
  ClientJobDataReaderWriter& operator=(const ClientJobDataReaderWriter&) = delete;
  // Instances (of derived classes too) come from the library's pooled
  // allocation and go back to it.
  static void* operator new(size_t cb);
  static void operator delete(void* pv, size_t cb);

  // The newest entry of the identifier with the type asked for; the output
  // is emptied (0) first. A number outside 32 bits is not found.
  bool GetStringFromParameterList(int iId, CXString& rcsValue);
  bool GetLongFromParameterList(int iId, LONG& rlValue);
  // The string entry as Base64 bytes; an empty or undecodable one is false.
  bool GetByteBufferFromParameterList(int iId, ByteBuffer& rbufValue);
  // A new entry in front (an older one of the identifier stays behind it).
  void AddToParameterList(int iId, CXString csValue);
  void AddToParameterList(int iId, LONG lValue);
  // Removes the newest entry of the identifier, whatever its type.
  bool RemoveFromParameterList(int iId);
  // Writes the text into the job (reported, but written whole, from 1,024,000
  // characters on).
  void CommitAdditions();
  virtual void Dump() const;

 protected:
  // One unit per unit: a unit below 256 goes to a block of the private use
  // area, a white-space unit above to a second one, any other keeps its high
  // byte; low bytes pass a fixed self-inverse permutation. Units that lie in
  // the two blocks already come back changed.
  static CXString EncodeCharsDisallowedInValues(const CXString& krcsValue);
  static CXString RestoreCharsDisallowedInValues(const CXString& krcsValue);

  // The entries of the working text in order, newest first: type letter
  // ('S' or 'L') and identifier. An identifier beyond 32 bits is left out;
  // a key without its ";" ends the walk.
  struct ParameterEntry {
    WCHAR wcType;
    DWORD dwId;
  };
  std::vector<ParameterEntry> GetParameterEntries() const;

  CXString m_sPrintProcessorParameters;

 private:
  struct Change {
    bool fAdd;
    int iId;
    CXString csEntry;
  };
  // The job's parameters text as read now, without the white space between
  // entries; false when the job cannot be read.
  bool ReadJobText(CXString& rcsText);
  static void Apply(const Change& krChange, CXString& rcsText);

  HANDLE m_hPrinter;
  DWORD m_dwJobId;
  PrintJob m_oPrintJob;
  void* m_pJobInfo;  // the level-2 record inside m_oPrintJob, null when the job could not be read
  std::vector<Change> m_vecChanges;
};
