#pragma once
// A platform root's printers as one generation: a program that makes a root
// anew or learns its printers again holds the root for writing while it
// writes, and a job holds it for reading from its start to its end, so that
// a job reads the printers' data (the spooler's records, the product data,
// the learned model and device settings, the driver's files) of one whole
// learning and never of one under way. A root folder is a generation: a run
// that makes the root anew holds the new folder before it takes the name
// and the old one until no job reads it. The holds are locks on the root
// folder and on "kernel/generation" in it; a writer waiting keeps new readers
// out, so jobs one after another never hold a learning off, unless a reader
// it waits for is stopped (Ctrl-Z, SIGSTOP): the writer could not go on
// before that one does, and new readers then read the root as it is. A
// writer waits a bounded time. A process that ends lets go of its holds.
// A learning in place keeps the root's last whole learning beside it while
// it writes (RootKept); one that dies on the way leaves it there, and the
// next program to hold the root puts it back in the root's place first.
#include <string>
#include <vector>

namespace progargs {

class RootGeneration {
 public:
  RootGeneration() = default;
  ~RootGeneration() { LetGo(); }
  RootGeneration(const RootGeneration&) = delete;
  RootGeneration& operator=(const RootGeneration&) = delete;
  RootGeneration(RootGeneration&& rOther) noexcept;
  RootGeneration& operator=(RootGeneration&& rOther) noexcept;

  // The root folder's generation that the name reaches, held for reading
  // once no writer holds it (waiting at most iSeconds). A root that does not
  // exist yet holds nothing and succeeds. False (with the reason) when the
  // root cannot be held or a writer held it past the bound.
  static constexpr int kiReaderWaitSeconds = 120;
  bool HoldForReading(const std::string& krstrRoot, int iSeconds, std::string& rstrWhy);
  // The root folder held for writing, once its readers and another writer
  // let go (waiting at most iSeconds): for as long as this object holds it,
  // no job reads it. pfnWaiting, when given, is told once (in one line) that
  // the writer waits for a stopped reader. False (with the reason) for a
  // folder that cannot be opened or readers that held it past the bound.
  static constexpr int kiWriterWaitSeconds = 30;
  bool HoldForWriting(const std::string& krstrRoot, std::string& rstrWhy, int iSeconds = kiWriterWaitSeconds,
                      void (*pfnWaiting)(const std::string& krstrLine) = nullptr);
  bool IsHeld() const { return m_fdRoot >= 0; }
  void LetGo();

 private:
  int m_fdRoot = -1;
  int m_fdTurn = -1;
};

// A learning in place made undoable: taken under the writer's hold, it
// copies the root beside it ("ROOT.old-PID-XXXXXX", the root's own state to
// the file calls, its mark held while the learning runs) before the learning
// writes; Whole() removes the copy once the learning is whole, and a learning
// that fails puts it back in the root's place (PutBack, or the object's end).
// A copy whose learning died (a kill, a memory limit) is put back by the next
// hold of the root, for reading or writing: no job reads a printer half
// learned in place.
class RootKept {
 public:
  RootKept() = default;
  ~RootKept() { PutBack(); }
  RootKept(const RootKept&) = delete;
  RootKept& operator=(const RootKept&) = delete;
  // False (with the reason: a full disk) when the copy cannot be made; the
  // root is then as it was, and nothing is kept.
  bool Keep(const std::string& krstrRoot, std::string& rstrWhy);
  void Whole();
  void PutBack();

 private:
  std::string m_strRoot, m_strCopy;
  int m_fdMark = -1;
};

// The processes that hold the folder (a root, its turnstile) for reading or
// writing, as the kernel's table of locks names them: each one's id and
// whether it reads.
struct FolderHolder {
  long lPid;
  bool fReading;
};
std::vector<FolderHolder> HoldersOf(const std::string& krstrFolder);

// The reading hold every program that reads the printers of a platform root
// takes before it reads them and keeps while it does (printjob, the sheets'
// programs, the phone book and its demonstration, the job-status monitor): a
// learning never changes what they read under them. False, with "NAME:
// REASON" said in one line on standard error, when it is not had within the
// readers' bound.
bool HoldRootForReading(RootGeneration& ro, const std::string& krstrRoot, const char* pszProgram);

}  // namespace progargs
