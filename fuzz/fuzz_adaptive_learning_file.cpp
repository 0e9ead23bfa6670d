// The adaptive-learning file lies in the user's application-data folder,
// where anything may write it: any bytes are read as the file, a record is
// added, and the file is written back and read again. Nothing may leave,
// and what was written reads back as the records that were in memory.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AdaptiveLearningFileUtil.h"
#include "ByteBuffer.h"
#include "FuzzSupport.h"
#include "PlatformFiles.h"
#include "SimpleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string s_strRoot = fuzzsupport::MakePlatformRoot("adaptive-learning-file", false);
  AdaptiveLearningFileUtil oFirst;
  oFirst.m_csProductId = CXString(u"F1Z0");
  oFirst.WriteIntoPersistentFile();  // the folder and an empty file
  SimpleFile(oFirst.GetFileName(), SimpleFile::CEM_AS_STORED)
      .WriteTheFile(ByteBuffer(data, static_cast<DWORD>(size)), SimpleFile::FAA_MAKE_WRITABLE);
  AdaptiveLearningFileUtil oReader;
  oReader.m_csProductId = oFirst.m_csProductId;
  oReader.LoadRecordsAndIndex();
  oReader.m_mapPendingDriver.emplace(AdaptiveLearningFileUtil::kiActionAdd,
                                     std::make_pair(AdaptiveLearningFileUtil::MakeKey(), CXString(u"12\\?A4")));
  oReader.m_csDeclinedList = CXString(u"CDeclined");
  oReader.WriteIntoPersistentFile();
  AdaptiveLearningFileUtil oAgain;
  oAgain.m_csProductId = oFirst.m_csProductId;
  oAgain.ReadFromPersistentFile();
  if (oAgain.m_mapDriver.size() != oReader.m_mapDriver.size() || oAgain.m_mapSaved.size() != oReader.m_mapSaved.size() ||
      oAgain.m_mapCDeclined.size() != oReader.m_mapCDeclined.size() ||
      oAgain.m_mapRDeclined.size() != oReader.m_mapRDeclined.size())
    abort();
  return 0;
}
