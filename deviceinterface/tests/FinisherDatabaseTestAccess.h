#pragma once
// Reaches the document reader of FinisherDatabase for tests and fuzz targets.
#include "ByteBuffer.h"
#include "FinisherDatabase.h"

class FinisherDatabaseTestAccess {
 public:
  static bool ParseandBuildFinisherDBEntries(FinisherDatabase& roDatabase, const ByteBuffer& krbufDocument) {
    return roDatabase.ParseandBuildFinisherDBEntries(krbufDocument);
  }
  static bool ReadPlainDocument(FinisherDatabase& roDatabase, const ByteBuffer& krbufDocument) {
    return roDatabase.ReadPlainDocument(krbufDocument);
  }
  static bool ReadDocumentTree(FinisherDatabase& roDatabase, const ByteBuffer& krbufDocument) {
    return roDatabase.ReadDocumentTree(krbufDocument);
  }
  static const auto& Finishers(const FinisherDatabase& kroDatabase) { return kroDatabase.m_mFinishers; }
  static const auto& Punchers(const FinisherDatabase& kroDatabase) { return kroDatabase.m_mPunchers; }
  static size_t FinisherCount(const FinisherDatabase& kroDatabase) { return kroDatabase.m_mFinishers.size(); }
  static size_t PuncherCount(const FinisherDatabase& kroDatabase) { return kroDatabase.m_mPunchers.size(); }
};
