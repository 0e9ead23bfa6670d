#pragma once
// The device's context-based restrictions for the current user and the
// calling application, fetched in the background and kept as received. The
// only test applied is that the answer names the restrictions feature; the
// owner hands the bytes to the model's import. The cache entry
// ("XContextBasedRestrictions-" and, underscore-encoded as a request names
// a user, the user the object was made for) is the
// application's name in the ANSI code page, a TAB and the document bytes
// unchanged; an entry belongs to the application whose name equals
// (ignoring case) the text before the TAB.
#include "ByteBuffer.h"
#include "CXString.h"
#include "ThreadedBidi.h"

// For an application that drives the driver's settings interface (which
// loads this library): WereLearnedForPrinter for the calling user, found by
// name ("OrdanUserRestrictionsKnown") among the loaded module's exports.
// FALSE with ERROR_NOT_ENOUGH_MEMORY when asking the device ran out of memory.
extern "C" HUBMODEL_API BOOL OrdanUserRestrictionsKnown(HANDLE hPrinter);

class HUBMODEL_API ContextBasedRestrictions : public ThreadedBidi {
 public:
  ContextBasedRestrictions();
  ~ContextBasedRestrictions() override;

  bool ProceedWithBidi() override;
  HANDLE RunDownloadThread() override;
  bool UpdateDataModelWithBidiInfo() override { return false; }
  bool UpdateDataModelWithCachedBidiInfo() override { return false; }
  bool ProvideCacheDataBytes(ByteBuffer& rbufBytes) override;
  bool UnpackCachedDataBytes(ByteBuffer& rbufBytes) override;

  // One HTTP retrieval of the document; true when a valid one was stored.
  bool LoadXCBRViaHTTP();
  // The product's request names no application (its device's own page):
  // the answer, and a cached one, is the user's for every application.
  bool AnswersEveryApplication();
  // The owner's hand-over: the downloaded document when the last download
  // stored one, else the cached one; empty when none is known.
  ByteBuffer GetRestrictions();
  // The job-status monitor asks for every application's restrictions, not
  // for its own.
  void AskForEveryApplication(bool fEvery) { m_fEveryApplication = fEvery; }

  // Whether this application's restrictions for the acting user are known
  // without asking the device at the address: the product has none to ask
  // for, or the printer's cache holds the device's answer within its
  // lifetime. When they are not known and another process of the account
  // is asking the device for them, waits (boundedly) for its answer and
  // takes that. False when this process is to ask: roAsking then holds the
  // account's lock on the asking, let go of by the object that caches the
  // answer (or roAsking's own Release), so that the account's other
  // processes wait for this answer in turn.
  static bool AreKnownOnceAsked(const CXString& krcsPort, ProductData& roProductData, LearningLock& roAsking);
  // Asking the device ran out of memory before the restrictions' own asking
  // started (the device's detection found none): what the device allows is
  // then unknown for want of memory, not for a device that did not answer.
  static void NoteAskingRanOutOfMemory();
  // Whether what the device allows the acting user on the printer is known:
  // the printer names no device, its product has no restrictions to ask
  // for, or the device's answer for the user was cached once, however long
  // ago (the last answer holds while the device is silent). Reads the
  // cache only.
  static bool WereLearnedForPrinter(HANDLE hPrinter);
  // What that cache read finds: nothing to ask, no answer for the user yet,
  // or an answer that restricts something.
  enum class CachedAnswer { kNone, kUnknown, kRestricts };
  static CachedAnswer CachedForPrinter(HANDLE hPrinter);
  // Whether this object's asking of the device brought an answer that
  // restricts something: waits for the asking (bounded by its request's
  // time-out) and for its answer to be cached.
  bool AnswerRestricts();
  // Whether an answer restricts something: it holds a "restricted" or
  // "restricted-all-but" collection (contexts alone restrict nothing).
  static bool Restricts(const ByteBuffer& krbufAnswer);

  std::atomic<bool> m_bCbrsDownloaded;
  ByteBuffer m_oDownloadedCbrs;
  ByteBuffer m_oCachedCbrs;
  CXString m_sApplicationName;
  // The user the creating thread acted for (whose identity the download
  // thread takes on): the owner of the cache entry.
  CXString m_sCacheOwner;
  bool m_fEveryApplication = false;

 private:
  static DWORD LoadCBRsFromDevice(LPVOID pvCbrObj);
};
