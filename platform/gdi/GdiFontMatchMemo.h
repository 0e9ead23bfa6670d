#pragma once
// The font matches of earlier processes, kept in a file with what they were
// worked out from: the state of the files and folders fontconfig read (its
// font folders, the matched faces, the libraries) and the texts of what else
// they depend on (the configuration it was given). A process whose texts are
// the same and whose files and folders stat the same gets the same answers
// without setting fontconfig up; any difference drops every answer. Each
// matched face comes with what measuring a text asks of it (its metrics and
// the advances of its first characters), read from the face file whose
// state the memo keeps, so that a process measures without FreeType.
// Not thread-safe: its owner locks.
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "PlatgdiExport.h"

class PLATGDI_API GdiFontMatchMemo {
 public:
  // (face name, weight, italic): the face a LOGFONTW asks for.
  using Key = std::tuple<std::string, int, bool>;
  // A face's measures in font units; an advance kcNoAdvance when the glyph
  // has none.
  static constexpr long kcNoAdvance = -1;
  static constexpr size_t kcKeptAdvances = 256;
  struct Face {
    double dUnitsPerEm = 1;
    double dAscent = 0;
    double dDescent = 0;
    double dLineGap = 0;
    double dAveWidth = 0;
    double dMaxAdvance = 0;
    std::string strFamily;
    // By character, from U+0000.
    std::array<long, kcKeptAdvances> alAdvances{};
    bool operator==(const Face&) const = default;
  };
  struct Answer {
    std::string strFile;
    int iIndex = 0;
    Face face;
  };

  // Reads the memo at krsFile; true when it holds and its texts are krvTexts.
  // A missing, damaged or stale memo gives false and no answers.
  bool Load(const std::string& krsFile, const std::vector<std::string>& krvTexts);
  bool Find(const Key& krKey, Answer& rAnswer) const;
  // Adds an answer and writes the memo anew (in place of a stale one), its
  // stamp the state of krvPaths and of every answer's file now. False (and
  // nothing written) when a text, path, key or measure cannot be kept in the file.
  bool Keep(const std::string& krsFile, const std::vector<std::string>& krvTexts,
            const std::vector<std::string>& krvPaths, const Key& krKey, const Answer& krAnswer);

 private:
  std::map<Key, Answer> m_mapAnswers;
};
