#pragma once
// The font matches of earlier processes, kept in a file with what they were
// worked out from: the state of the files and folders fontconfig read (its
// font folders, the matched faces) and the texts of what else they depend
// on (fontconfig's version, the configuration it was given). A process whose
// texts are the same and whose files and folders stat the same gets the same
// answers without setting fontconfig up; any difference drops every answer.
// Not thread-safe: its owner locks.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "PlatgdiExport.h"

class PLATGDI_API GdiFontMatchMemo {
 public:
  // (face name, weight, italic): the face a LOGFONTW asks for.
  using Key = std::tuple<std::string, int, bool>;
  struct Answer {
    std::string strFile;
    int iIndex = 0;
  };

  // Reads the memo at krsFile; true when it holds and its texts are krvTexts.
  // A missing, damaged or stale memo gives false and no answers.
  bool Load(const std::string& krsFile, const std::vector<std::string>& krvTexts);
  bool Find(const Key& krKey, Answer& rAnswer) const;
  // Adds an answer and writes the memo anew (in place of a stale one), its
  // stamp the state of krvPaths and of every answer's file now. False (and
  // nothing written) when a text, path or key cannot be kept in the file.
  bool Keep(const std::string& krsFile, const std::vector<std::string>& krvTexts,
            const std::vector<std::string>& krvPaths, const Key& krKey, const Answer& krAnswer);

 private:
  std::map<Key, Answer> m_mapAnswers;
};
