/*
 * Exercises a memo of font matches that is kept in a file and read back by a fresh object, as a
 * later process would. The fixture builds a scratch folder with a configuration, a font folder and
 * a face; Keep writes an answer together with the texts and paths it depends on, Load accepts the
 * file only while those still hold, and Find then looks a key up. The tests cover the round trip,
 * each kind of change that must drop the answers, and values that must be refused.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GdiFontMatchMemo.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the text is flushed and the file closed by the end of the
// statement; a caller can read or stat the file at once. An existing file is overwritten.
void Write(const fs::path& krPath, const std::string& krsText) { std::ofstream(krPath, std::ios::binary) << krsText; }

std::string MemoText(const fs::path& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The memo with the field (from 0, by blanks) of its match line replaced.
void ReplaceInMatch(const std::string& krsMemo, size_t iField, const std::string& krsWith) {
  std::string str = MemoText(krsMemo);
  // The search finds the line break before the first match line, and the 1 steps onto its "m".
  // Later match lines stay untouched, and the memo must hold at least one.
  size_t i = str.find("\nmatch ") + 1;
  // Each round moves past one blank. Field 0 is the word "match" itself, so in "match 400 0 2 2048
  // ..." field 4 is 2048.
  for (size_t k = 0; k < iField; ++k) i = str.find(' ', i) + 1;
  str.replace(i, str.find(' ', i) - i, krsWith);
  Write(krsMemo, str);
}

// A configuration file, a font folder and a face, with the memo of one
// match kept over them.
class GdiFontMatchMemoTest : public ::testing::Test {
 public:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X's, so it needs a string it may change. Each
    // test thus gets a folder of its own.
    std::string strTemplate = (fs::temp_directory_path() / "font-memo-XXXXXX").string();
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    m_folder = strTemplate;
    fs::create_directory(m_folder / "fonts");
    Write(m_folder / "fonts.conf", "<fontconfig/>");
    Write(Face(), "a face");
    m_strMemo = (m_folder / "matches").string();
  }
  void TearDown() override { fs::remove_all(m_folder); }

  fs::path Face() const { return m_folder / "fonts" / "face.ttf"; }
  std::vector<std::string> Paths() const {
    // SetUp makes no user.conf: a path that is absent when the answer is kept must be noted too,
    // so that its later appearance counts as a change.
    return {(m_folder / "fonts.conf").string(), (m_folder / "fonts").string(), (m_folder / "user.conf").string()};
  }
  bool Keep(const GdiFontMatchMemo::Key& krKey, const std::string& krsFile) {
    // The answer has index 2 and a default face, which is enough where a test does not look at the
    // measures.
    return m_memo.Keep(m_strMemo, m_vTexts, Paths(), krKey, {krsFile, 2, {}});
  }

  fs::path m_folder;
  std::string m_strMemo;
  std::vector<std::string> m_vTexts{"fontconfig 21401", "LANG=C.UTF-8", "program printjob"};
  GdiFontMatchMemo m_memo;
  const GdiFontMatchMemo::Key m_key{"Courier New", 400, false};
};

TEST_F(GdiFontMatchMemoTest, AnswersKeptAreFoundByTheNextProcessWhileNothingChanged) {
  ASSERT_TRUE(Keep(m_key, Face().string()));
  const GdiFontMatchMemo::Key kBoldItalic{"Courier New", 700, true};
  ASSERT_TRUE(Keep(kBoldItalic, Face().string()));
  // A new object knows nothing of m_memo's answers, so whatever it finds must have come from the
  // file.
  GdiFontMatchMemo memo;
  ASSERT_TRUE(memo.Load(m_strMemo, m_vTexts));
  GdiFontMatchMemo::Answer answer;
  ASSERT_TRUE(memo.Find(m_key, answer));
  EXPECT_EQ(answer.strFile, Face().string());
  EXPECT_EQ(answer.iIndex, 2);
  EXPECT_TRUE(memo.Find(kBoldItalic, answer));
  // This key mixes the weight of one kept answer with the slant of the other; a lookup must match
  // the whole key.
  EXPECT_FALSE(memo.Find({"Courier New", 400, true}, answer));
  EXPECT_FALSE(memo.Find({"Arial", 400, false}, answer));
}

// A face's measures come back as they were kept, to the last bit of each.
TEST_F(GdiFontMatchMemoTest, AFacesMeasuresComeBackAsKept) {
  GdiFontMatchMemo::Face face;
  face.dUnitsPerEm = 2048;
  face.dAscent = 1854;
  face.dDescent = 434;
  face.dLineGap = 67;
  face.dAveWidth = 1229.5;
  // A third has no finite binary or decimal form, so it comes back equal only if the text carries
  // enough digits.
  face.dMaxAdvance = 1.0 / 3;
  face.strFamily = "Liberation Mono Étroit";
  // Characters 0, 7, 14 and so on have no advance; the others get distinct values, such as 13 for
  // 1 and 104 for 8, so a shifted or skipped entry shows.
  for (size_t c = 0; c < face.alAdvances.size(); ++c) face.alAdvances[c] = c % 7 == 0 ? GdiFontMatchMemo::kcNoAdvance : long(c * 13);
  ASSERT_TRUE(m_memo.Keep(m_strMemo, m_vTexts, Paths(), m_key, {Face().string(), 2, face}));
  GdiFontMatchMemo memo;
  ASSERT_TRUE(memo.Load(m_strMemo, m_vTexts));
  GdiFontMatchMemo::Answer answer;
  ASSERT_TRUE(memo.Find(m_key, answer));
  EXPECT_TRUE(answer.face == face);
  EXPECT_EQ(answer.face.strFamily, face.strFamily);
  EXPECT_EQ(answer.face.dMaxAdvance, face.dMaxAdvance);
  // Kept again with another answer, it stays as it was.
  ASSERT_TRUE(memo.Keep(m_strMemo, m_vTexts, Paths(), {"Arial", 400, false}, {Face().string(), 0, {}}));
  GdiFontMatchMemo again;
  ASSERT_TRUE(again.Load(m_strMemo, m_vTexts));
  ASSERT_TRUE(again.Find(m_key, answer));
  EXPECT_TRUE(answer.face == face);
  // A measure that would not read back is not kept.
  face.dUnitsPerEm = 0;
  EXPECT_FALSE(again.Keep(m_strMemo, m_vTexts, Paths(), m_key, {Face().string(), 2, face}));
  // The valid em is put back so that the tab in the family is the only reason left to refuse.
  face.dUnitsPerEm = 2048;
  face.strFamily = "Liberation\tMono";
  EXPECT_FALSE(again.Keep(m_strMemo, m_vTexts, Paths(), m_key, {Face().string(), 2, face}));
}

// Whatever the matching was worked out from changes: every answer goes.
TEST_F(GdiFontMatchMemoTest, AChangeToWhatTheMatchesCameFromDropsThemAll) {
  // The change may alter the files through the fixture, or the texts that Load is given, which are
  // a copy made for the case.
  struct Case {
    const char* pszChange;
    std::function<void(GdiFontMatchMemoTest&, std::vector<std::string>&)> change;
  };
  const Case kaCases[] = {
      {"nothing", [](GdiFontMatchMemoTest&, std::vector<std::string>&) {}},
      {"a text", [](GdiFontMatchMemoTest&, std::vector<std::string>& rv) { rv[1] = "LANG=de_DE.UTF-8"; }},
      {"a text more", [](GdiFontMatchMemoTest&, std::vector<std::string>& rv) { rv.push_back("FC_LANG=de"); }},
      {"a text fewer", [](GdiFontMatchMemoTest&, std::vector<std::string>& rv) { rv.pop_back(); }},
      {"the configuration rewritten",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { Write(r.m_folder / "fonts.conf", "<fontconfig> </fontconfig>"); }},
      {"a face added to a font folder",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { Write(r.m_folder / "fonts" / "new.ttf", "x"); }},
      {"a configuration made where there was none",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { Write(r.m_folder / "user.conf", "<fontconfig/>"); }},
      {"the face replaced",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) {
         // The new file has the same six bytes as the old one, so neither size nor contents give
         // the replacement away. The rename puts a different file in the face's place and also
         // changes the font folder.
         Write(r.m_folder / "other.ttf", "a face");
         fs::rename(r.m_folder / "other.ttf", r.Face());
       }},
      {"the face removed", [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { fs::remove(r.Face()); }},
      {"the memo cut short",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { fs::resize_file(r.m_strMemo, fs::file_size(r.m_strMemo) / 2); }},
      {"the memo's last answer cut short",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { fs::resize_file(r.m_strMemo, fs::file_size(r.m_strMemo) - 12); }},
      {"a line of another kind",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { std::ofstream(r.m_strMemo, std::ios::app) << "font x\n"; }},
      {"an answer without a file",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { std::ofstream(r.m_strMemo, std::ios::app) << "match 400 0 0 Arial\n"; }},
      {"an answer of another slant",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { std::ofstream(r.m_strMemo, std::ios::app) << "match 400 7 0 Arial\tf\n"; }},
      {"an empty memo", [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { Write(r.m_strMemo, ""); }},
      {"an older build's header",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) {
         std::string str = MemoText(r.m_strMemo);
         // Only the first line is swapped; the answers below stay well formed, so the header alone
         // must make Load refuse.
         Write(r.m_strMemo, "ordan font matches 1" + str.substr(str.find('\n')));
       }},
      {"a face of no em", [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { ReplaceInMatch(r.m_strMemo, 4, "0"); }},
      {"an advance below none", [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { ReplaceInMatch(r.m_strMemo, 12, "-2"); }},
      {"a measure of no number", [](GdiFontMatchMemoTest& r, std::vector<std::string>&) { ReplaceInMatch(r.m_strMemo, 5, "nan"); }},
      {"an answer without its family",
       [](GdiFontMatchMemoTest& r, std::vector<std::string>&) {
         std::string str = MemoText(r.m_strMemo);
         // Cuts from the last tab up to the line break, so the last answer loses both its family
         // and the separator before it, while the line still ends properly.
         str.erase(str.rfind('\t'), str.find('\n', str.rfind('\t')) - str.rfind('\t'));
         Write(r.m_strMemo, str);
       }},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszChange);
    // Undoes what the case before may have done. The rewritten fonts.conf can stay, because Keep
    // notes the paths as they are now.
    fs::remove(m_strMemo);
    Write(Face(), "a face");
    fs::remove(m_folder / "user.conf");
    fs::remove(m_folder / "fonts" / "new.ttf");
    GdiFontMatchMemo memoKept;
    ASSERT_TRUE(memoKept.Keep(m_strMemo, m_vTexts, Paths(), m_key, {Face().string(), 2, {}}));
    // Past the file system's clock tick, so that a change shows in the times.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> vTexts = m_vTexts;
    krCase.change(*this, vTexts);
    const bool kfUnchanged = std::string(krCase.pszChange) == "nothing";
    GdiFontMatchMemo memo;
    EXPECT_EQ(memo.Load(m_strMemo, vTexts), kfUnchanged);
    GdiFontMatchMemo::Answer answer;
    // After a refused Load the memo must also answer nothing, so no part of a damaged or outdated
    // file is used.
    EXPECT_EQ(memo.Find(m_key, answer), kfUnchanged);
  }
}

TEST_F(GdiFontMatchMemoTest, WhatALineCannotHoldIsNotKept) {
  EXPECT_FALSE(Keep({"Courier\tNew", 400, false}, Face().string()));
  EXPECT_FALSE(Keep(m_key, Face().string() + "\n"));
  EXPECT_FALSE(Keep(m_key, ""));
  m_vTexts.push_back("HOME=/a\nb");
  // The key and file are ones that other tests keep successfully, so the line break in the added
  // text is what gets this refused.
  EXPECT_FALSE(Keep(m_key, Face().string()));
  // A refused Keep must not leave even a partial file, and loading a memo that does not exist
  // simply fails.
  EXPECT_FALSE(fs::exists(m_strMemo));
  EXPECT_FALSE(m_memo.Load(m_strMemo, m_vTexts));
}

}  // namespace
