/*
 * Exercises the registry calls against hives kept under a temporary root. Tests make their keys,
 * call the API as a program would, and read the outcome back, often through a second handle,
 * another spelling or another process. Many of them also check what a failing call must leave
 * alone, or that an answer follows the hive when it changes between two calls. Tests of access
 * rights switch the account with plat::Identity::ThreadScope, which lasts to the end of its block,
 * so where a handle is opened relative to that block matters.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Identity.h"
#include "RegFile.h"
#include "Registry.h"
#include "RegistryHive.h"
#include "RegistryName.h"
#include "RegistryTestSupport.h"

using namespace regtest;

namespace {

class RegistryApi : public TempRootTest {};

// Copying char by char is enough because decimal digits and the minus sign are ASCII, with the
// same numbers in UTF-16.
std::u16string Utf16Of(int i) {
  const std::string text = std::to_string(i);
  return std::u16string(text.begin(), text.end());
}

TEST_F(RegistryApi, QueryValueGivesTheSizeThenTheData) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Sizes");
  SetValue(key, u"Text", REG_SZ, SzBytes(u"abc"));
  SetValue(key, u"Number", REG_DWORD, DwordBytes(0x01020304));
  SetValue(key, u"Empty", REG_BINARY, {});

  // Size only: the terminator counts, in bytes.
  DWORD type = 0, size = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Text", nullptr, &type, nullptr, &size));
  EXPECT_EQ(DWORD(REG_SZ), type);
  // Three letters and the terminator are four units of two bytes each.
  EXPECT_EQ(8u, size);

  // Too small: the size needed, the buffer untouched.
  BYTE small[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  size = sizeof(small);
  type = 0;
  // The name is asked for in small letters here and in capitals below: both find the value written
  // as Text.
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(key, u"text", nullptr, &type, small, &size));
  EXPECT_EQ(8u, size);
  EXPECT_EQ(DWORD(REG_SZ), type);
  EXPECT_EQ(0xAA, small[0]);

  BYTE data[16] = {};
  size = sizeof(data);
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"TEXT", nullptr, nullptr, data, &size));
  EXPECT_EQ(8u, size);
  EXPECT_EQ(0, std::memcmp(data, SzBytes(u"abc").data(), 8));

  std::vector<BYTE> bytes;
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"Number", &type, &bytes));
  EXPECT_EQ(DwordBytes(0x01020304), bytes);
  // A value without data is still a value: the call succeeds and gives its type, unlike a missing
  // one.
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"Empty", &type, &bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(DWORD(REG_BINARY), type);

  // Existence alone; a missing value leaves the outputs alone.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Number", nullptr, nullptr, nullptr, nullptr));
  // Markers that no earlier call left here, so a write by the failing call would show.
  type = 77;
  size = 5;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, u"Missing", nullptr, &type, nullptr, &size));
  EXPECT_EQ(77u, type);
  EXPECT_EQ(5u, size);
  // A buffer without a size is refused.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExW(key, u"Text", nullptr, nullptr, data, nullptr));
  RegCloseKey(key);
}

// Hives up to the count of keys a process reads whole into memory and past
// it: a process that reads the hive afresh finds every key, the last one made
// too, and no key for a name none has.
TEST_F(RegistryApi, KeysFoundInHivesOfEveryCountOfKeys) {
  HKEY parent = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Many");
  // Counts the rows in the hive's database file itself, so the keys above the parent are included
  // in the total. Any failure leaves -1, which stops the filling loop and then fails the assertion
  // after it. Both SQLite release calls accept null, so they can run whichever step failed.
  const auto countKeys = [this] {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int64_t count = -1;
    if (sqlite3_open_v2((Root() + "/registry/machine.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM keys", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      count = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return count;
  };
  // Runs on through all three totals, so the names k0, k1 and so on are each used once.
  int made = 0;
  for (int64_t total : {2047, 2048, 2049}) {
    SCOPED_TRACE(total);
    // Adds only what is missing: the first round fills the hive up to 2047 keys, and each later
    // round adds a single one.
    for (int64_t have = countKeys(); have >= 0 && have < total; ++have)
      RegCloseKey(CreateKey(parent, (u"k" + Utf16Of(made++)).c_str()));
    ASSERT_EQ(total, countKeys());
    // The lookups run in a child process, which reports through its exit status because gtest
    // failures recorded there would not reach the parent.
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
      bool fRight = true;
      // The first key, one in the middle, the last one made, and the number after it, which has no
      // key and must be reported missing.
      for (int i : {0, made / 2, made - 1, made}) {
        HKEY key = nullptr;
        const LONG status = RegOpenKeyExW(
            HKEY_LOCAL_MACHINE, (u"SOFTWARE\\Ordan\\Many\\k" + Utf16Of(i)).c_str(), 0, KEY_READ, &key);
        fRight = fRight && status == (i < made ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        if (status == ERROR_SUCCESS) RegCloseKey(key);
      }
      // Leaves at once, so the child runs neither the fixture's tear-down nor the exit handlers it
      // shares with the parent.
      _exit(fRight ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // A child ended by a signal has no exit status to read, so that is ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
  }
  RegCloseKey(parent);
}

// Keys up to the size the hive keeps in memory whole and past it, by count
// of values and by their bytes: every value reads as written, twice, and a
// name the key lacks reads as missing.
TEST_F(RegistryApi, ValuesReadAsWrittenInKeysOfEverySize) {
  // Kept and TooMany differ by one value, to stand on either side of the limit by count. TooLarge
  // has only three values but 300000 bytes, so it passes the limit by size instead.
  const struct {
    const char16_t* name;
    int values;
    size_t bytes;
  } kKeys[] = {{u"One", 1, 4}, {u"Kept", 256, 4}, {u"TooMany", 257, 4}, {u"TooLarge", 3, 100000}};
  for (const auto& k : kKeys) {
    SCOPED_TRACE(std::string(k.name, k.name + std::char_traits<char16_t>::length(k.name)));
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, (std::u16string(u"SOFTWARE\\Ordan\\Sizes\\") + k.name).c_str());
    // Every byte of value i is i cut to eight bits, so data taken from a neighbouring value would
    // show. Value 256 has the same bytes as value 0.
    const auto bytesOf = [&k](int i) { return std::vector<BYTE>(k.bytes, BYTE(i)); };
    for (int i = 0; i < k.values; ++i) SetValue(key, (u"v" + Utf16Of(i)).c_str(), REG_BINARY, bytesOf(i));
    // The second pass catches an answer that changes once the key has been read.
    for (int pass = 0; pass < 2; ++pass) {
      // The large keys are sampled: steps of 37 read values 0, 37, 74 and so on up to 222. The
      // small ones are read whole.
      for (int i = 0; i < k.values; i += (k.values > 8 ? 37 : 1)) {
        // One byte more than the value needs, so the size must come from the call and not from the
        // buffer. The vector is cut to that size before it is compared.
        std::vector<BYTE> data(k.bytes + 1);
        DWORD type = 0, size = DWORD(data.size());
        ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, (u"V" + Utf16Of(i)).c_str(), nullptr, &type, data.data(), &size));
        EXPECT_EQ(DWORD(REG_BINARY), type);
        data.resize(size);
        EXPECT_EQ(bytesOf(i), data);
      }
      EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, u"absent", nullptr, nullptr, nullptr, nullptr));
    }
    RegCloseKey(key);
  }
}

TEST_F(RegistryApi, DefaultValueIsTheNullOrEmptyName) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Ordan");
  // Written under a null name and read under an empty one. Further down it is deleted as empty and
  // looked up as null, so the two are shown to be the same in both directions.
  SetValue(key, nullptr, REG_SZ, SzBytes(u"default"));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"", &type, &bytes));
  EXPECT_EQ(SzBytes(u"default"), bytes);
  EXPECT_EQ(std::vector<std::u16string>{u""}, ValueNames(key));
  // Listed with an empty name, but it is no named value.
  DWORD values = 0, maxName = 9;
  // The 9 set beforehand shows that the 0 expected for the longest name is written by the call.
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                            &maxName, nullptr, nullptr, nullptr));
  EXPECT_EQ(1u, values);
  EXPECT_EQ(0u, maxName);
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, u""));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(key);
}

// Names match whatever the case of their letters, and only of letters:
// every printable ASCII unit at every place of a name of each length up to
// a few words, among units above ASCII too. '@' and '`', '[' and '{' lie
// 0x20 apart as capitals and small letters do, and never match.
TEST_F(RegistryApi, EveryUnitOfANameMatchesOnlyItsOtherCase) {
  // Gives the same name in the other case. Small and capital letters lie 0x20 apart in ASCII, and
  // so do é (E9) and É (C9), so flipping that one bit turns each into the other.
  const auto Swapped = [](std::u16string text) {
    for (char16_t& c : text) {
      if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) c ^= 0x20;
      if (c == 0xE9 || c == 0xC9) c ^= 0x20;  // é and É
    }
    return text;
  };
  // Flips the same bit in units that are no letters, so '@' (40) becomes '`' (60) and the result
  // must not match the name. Letters keep their case. An empty result means that the name holds no
  // such unit and has no twin.
  const auto Twin = [](std::u16string text) {
    bool changed = false;
    for (char16_t& c : text) {
      if (c == u'@' || c == u'`' || c == u'[' || c == u'{') {
        c ^= 0x20;
        changed = true;
      }
    }
    return changed ? text : std::u16string();
  };
  std::u16string printable;
  // From the blank to '~', which is 95 units.
  for (char16_t c = 0x20; c < 0x7F; ++c) printable.push_back(c);
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Folds");
  int checked = 0, twins = 0;
  // Windows of each length slide along the printable units, so a unit passes through the places of
  // the name as the start moves on. The lengths fall short of, meet and pass four and eight units.
  for (size_t start = 0; start < printable.size(); ++start) {
    for (size_t length : {1, 3, 4, 5, 8, 9, 12}) {
      if (start + length > printable.size()) continue;
      for (int mixed = 0; mixed < 2; ++mixed) {
        std::u16string name = printable.substr(start, length);
        // Replaces the unit at place start % length, so é moves through the name as well: a start
        // of 7 and a length of 5 put it at place 2.
        if (mixed) name[(start + length) % length] = 0xE9;  // é
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        SetValue(key, name.c_str(), REG_DWORD, DwordBytes(7));
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, Swapped(name).c_str(), nullptr, nullptr, nullptr, nullptr));
        const std::u16string twin = Twin(name);
        if (!twin.empty()) {
          EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, twin.c_str(), nullptr, nullptr, nullptr, nullptr));
          ++twins;
        }
        // A key of the name below: the path folds as the value's name does.
        if (name.find(u'\\') == std::u16string::npos && start % 5 == 0) {
          RegCloseKey(CreateKey(key, name.c_str()));
          HKEY found = nullptr;
          EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(key, Swapped(name).c_str(), 0, KEY_READ, &found));
          RegCloseKey(found);
          if (!twin.empty() && twin.find(u'\\') == std::u16string::npos)
            EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(key, twin.c_str(), 0, KEY_READ, &found));
          // The key is removed, and then the value, before the next name is tried. Had '@' been
          // left behind, the check that '`' has no twin in the key would fail.
          EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(key, name.c_str()));
        }
        EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, name.c_str()));
        ++checked;
      }
    }
  }
  // Guards the loops themselves: without these floors the test would also pass if hardly a name
  // were tried. The seven lengths give 630 windows, and each is tried with and without é, which
  // makes 1260 names.
  EXPECT_GT(checked, 1000);
  EXPECT_GT(twins, 100);
  RegCloseKey(key);
}

TEST_F(RegistryApi, NamesIgnoreCaseAndKeepTheirFirstCase) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"Software\\MixedCase\\Grüße");
  SetValue(key, u"ValueName", REG_DWORD, DwordBytes(1));
  SetValue(key, u"VALUENAME", REG_DWORD, DwordBytes(2));  // the same value
  SetValue(key, u"Ärger", REG_DWORD, DwordBytes(3));
  RegCloseKey(key);

  HKEY same = nullptr;
  // ß has no capital of one letter: "SS" does not match it.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\mixedcase\\GRÜSSE", 0, KEY_READ, &same));
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\mixedcase\\GRÜßE", 0, KEY_READ, &same));
  // The second write in capitals changed the data of the first value but neither added one nor
  // changed how the name is spelled.
  EXPECT_EQ((std::vector<std::u16string>{u"ValueName", u"Ärger"}), ValueNames(same));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(same, u"valuename", &type, &bytes));
  EXPECT_EQ(DwordBytes(2), bytes);
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(same, u"äRGER", &type, &bytes));
  EXPECT_EQ(DwordBytes(3), bytes);
  RegCloseKey(same);

  // Sub-keys list in the order of their capitals, each in its own case.
  HKEY parent = CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Order");
  // The fourth name is the first one again in another case, so three keys are made.
  for (const char16_t* name : {u"beta", u"Alpha", u"GAMMA", u"alpha"}) RegCloseKey(CreateKey(parent, name));
  // By the numbers of their units GAMMA would come before beta, since capitals are lower in ASCII.
  // Compared as BETA and GAMMA they come the other way round.
  EXPECT_EQ((std::vector<std::u16string>{u"Alpha", u"beta", u"GAMMA"}), SubKeyNames(parent));
  RegCloseKey(parent);
}

TEST_F(RegistryApi, CreateReportsItsDispositionAndKeepsVolatileKeysApart) {
  HKEY key = nullptr;
  DWORD how = 0;
  // Neither A nor B exists, and one call makes both. The disposition speaks of the last key of the
  // path.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\A\\B", 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &key, &how));
  EXPECT_EQ(DWORD(REG_CREATED_NEW_KEY), how);
  RegCloseKey(key);
  // The other case and a single backslash at the end still name the key made above, so it is
  // opened and not made again.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"software\\a\\b\\", 0, nullptr, 0, KEY_READ, nullptr,
                                           &key, &how));
  EXPECT_EQ(DWORD(REG_OPENED_EXISTING_KEY), how);
  RegCloseKey(key);

  HKEY session = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Volatile", 0, nullptr, REG_OPTION_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, &session, &how));
  HKEY child = nullptr;
  // The parent goes with the session, so a lasting key cannot live below it. The refusal gives no
  // handle, and the same call for a volatile child succeeds.
  EXPECT_EQ(ERROR_CHILD_MUST_BE_VOLATILE,
            RegCreateKeyExW(session, u"Lasting", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr));
  EXPECT_EQ(nullptr, child);
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(session, u"AlsoVolatile", 0, nullptr, REG_OPTION_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, &child, nullptr));
  RegCloseKey(child);
  RegCloseKey(session);
}

// A key may lie as deep below its hive's root as the platform's limit, and
// no deeper: the depth of each key is told by its parent's row.
TEST_F(RegistryApi, KeysAreMadeDownToTheDeepestLevelAndNoDeeper) {
  // One call can make a whole path, so most of the depth is covered in strides of 64 levels.
  const int kLevelsAtOnce = 64;
  std::u16string steps;
  for (int i = 0; i < kLevelsAtOnce; ++i) steps += i == 0 ? u"D" : u"\\D";
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Deep", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                           nullptr));
  int depth = 1;
  // The depth is that of the key now held: 1, then 65, 129 and so on. The loop ends when a full
  // stride would pass the limit, and the next loop goes on one level at a time until the limit is
  // met exactly.
  while (depth + kLevelsAtOnce <= platreg::RegistryHive::kMaxDepth) {
    HKEY below = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(key, steps.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr))
        << depth;
    // The upper handle is given up as soon as the lower one is open, so handles do not pile up
    // with the depth.
    RegCloseKey(key);
    key = below;
    depth += kLevelsAtOnce;
  }
  for (; depth < platreg::RegistryHive::kMaxDepth; ++depth) {
    HKEY below = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(key, u"D", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr));
    RegCloseKey(key);
    key = below;
  }
  HKEY tooDeep = nullptr;
  EXPECT_EQ(ERROR_INVALID_PARAMETER,
            RegCreateKeyExW(key, u"D", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &tooDeep, nullptr));
  EXPECT_EQ(nullptr, tooDeep);
  // Looks once more for the refused key, to show that the failing call did not leave it behind.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(key, u"D", 0, KEY_READ, &tooDeep));
  RegCloseKey(key);
}

TEST_F(RegistryApi, BadPathsAndHandlesAreRefused) {
  HKEY key = nullptr;
  struct Case {
    const char16_t* path;
    LONG expected;
  };
  // One unit longer than a key name may be. The case below keeps a pointer into this string, so it
  // has to outlive the table. The name of 255 units further down is the longest that is accepted.
  std::u16string tooLong(256, u'x');
  const Case cases[] = {
      {u"\\Software", ERROR_BAD_PATHNAME},
      {u"Software\\\\Ordan", ERROR_BAD_PATHNAME},
      {u"Software\\\\", ERROR_BAD_PATHNAME},
      {tooLong.c_str(), ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, RegCreateKeyExW(HKEY_CURRENT_USER, c.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                          nullptr));
    EXPECT_EQ(nullptr, key);
  }
  std::u16string longest(255, u'y');
  key = CreateKey(HKEY_CURRENT_USER, longest.c_str());
  ASSERT_NE(nullptr, key);
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
  // The variable still holds the closed handle, so a second close and a write through it must both
  // be refused.
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegSetValueExW(key, u"x", 0, REG_DWORD, DwordBytes(1).data(), 4));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueExW(nullptr, u"x", nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegOpenKeyExW(HKEY_PERFORMANCE_DATA, u"x", 0, KEY_READ, &key));
  // Closing a predefined key succeeds and has no effect: the next call still uses it, and fails
  // only because the path does not exist.
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_LOCAL_MACHINE));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"No\\Such\\Key", 0, KEY_READ, &key));
  // A failed open sets its output to null, so the old handle is no longer there.
  EXPECT_EQ(nullptr, key);
}

// Opening checks a path as making a key does, whatever was opened before.
TEST_F(RegistryApi, OpeningRefusesBadPathsAsCreatingDoes) {
  RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Software\\Ordan"));
  std::u16string tooLong = u"Software\\" + std::u16string(256, u'x');
  struct Case {
    const char16_t* path;
    LONG expected;
  };
  // The two good spellings stand first, so the bad forms of the same path are tried when the key
  // has already been opened.
  const Case cases[] = {
      {u"Software\\Ordan", ERROR_SUCCESS},        {u"software\\ORDAN\\", ERROR_SUCCESS},
      {u"\\Software\\Ordan", ERROR_BAD_PATHNAME}, {u"Software\\\\Ordan", ERROR_BAD_PATHNAME},
      {u"Software\\Ordan\\\\", ERROR_BAD_PATHNAME}, {tooLong.c_str(), ERROR_INVALID_PARAMETER},
  };
  // The second round also tries the good spellings after the refusals, so neither kind of answer
  // may carry over to the other.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
      HKEY key = nullptr;
      EXPECT_EQ(c.expected, RegOpenKeyExW(HKEY_CURRENT_USER, c.path, 0, KEY_READ, &key));
      EXPECT_EQ(c.expected == ERROR_SUCCESS, key != nullptr);
      if (key != nullptr) RegCloseKey(key);
    }
  }
}

// Opening a path again answers as the hive is now: a key deleted and made
// again is found, in any spelling, and a deleted one is not.
TEST_F(RegistryApi, OpeningAPathAgainFollowsDeletesAndCreates) {
  RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Software\\Again\\Key"));
  // The second round starts with the key made again at the end of the first, so it must be found
  // although the last lookups of that path said it was missing.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (const char16_t* spelling : {u"Software\\Again\\Key", u"SOFTWARE\\again\\KEY\\"}) {
      HKEY key = nullptr;
      ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, spelling, 0, KEY_READ, &key));
      RegCloseKey(key);
    }
    // Deletes the parent, so the key goes without being named itself. An answer remembered for its
    // path would then be out of date.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Again"));
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\again\\key", 0, KEY_READ, &key));
    EXPECT_EQ(nullptr, key);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Again\\Key", 0, KEY_READ, &key));
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Software\\Again\\Key"));
  }
}

TEST_F(RegistryApi, MultipleValuesAreAllOrNothing) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Multi");
  SetValue(key, u"Flag", REG_BINARY, {1});
  SetValue(key, u"Count", REG_DWORD, DwordBytes(255));
  SetValue(key, u"Name", REG_SZ, SzBytes(u"log.txt"));
  SetValue(key, u"Nothing", REG_NONE, {});

  // Arrays and not literals, because the name pointer in VALENTW is not const.
  char16_t flag[] = u"flag", count[] = u"COUNT", name[] = u"Name", nothing[] = u"Nothing", missing[] = u"Missing";
  VALENTW entries[4] = {{flag, 0, 0, 0}, {count, 0, 0, 0}, {name, 0, 0, 0}, {missing, 0, 0, 0}};
  // A copy of the entries as they went in, so that a failing call can be shown to have changed
  // none of their bytes.
  VALENTW before[4];
  std::memcpy(before, entries, sizeof(entries));
  // The call places each value at a multiple of 8 from the start of the buffer. Aligning the start
  // as well makes the addresses themselves aligned.
  alignas(8) char16_t buffer[64] = {};
  DWORD total = sizeof(buffer);
  // One missing value fails the whole call and fills nothing.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryMultipleValuesW(key, entries, 4, buffer, &total));
  EXPECT_EQ(0, std::memcmp(before, entries, sizeof(entries)));
  EXPECT_EQ(DWORD(sizeof(buffer)), total);

  entries[3].ve_valuename = nothing;
  // Too small: the size needed, entries untouched.
  total = 1;
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryMultipleValuesW(key, entries, 4, buffer, &total));
  // The single byte of Flag and the four of Count each take 8, and log.txt with its terminator is
  // 16 bytes. The empty value adds nothing.
  EXPECT_EQ(8u + 8u + 16u, total);  // each value starts on an 8-byte boundary
  EXPECT_EQ(0u, entries[0].ve_valuelen);

  // The total still holds the 32 from the failed call, so this is the usual second step with
  // exactly the size asked for.
  ASSERT_EQ(ERROR_SUCCESS, RegQueryMultipleValuesW(key, entries, 4, buffer, &total));
  EXPECT_EQ(32u, total);
  const BYTE* base = reinterpret_cast<const BYTE*>(buffer);
  const DWORD types[] = {REG_BINARY, REG_DWORD, REG_SZ, REG_NONE};
  const DWORD sizes[] = {1, 4, 16, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(types[i], entries[i].ve_type) << i;
    EXPECT_EQ(sizes[i], entries[i].ve_valuelen) << i;
    const BYTE* data = reinterpret_cast<const BYTE*>(entries[i].ve_valueptr);
    EXPECT_GE(data, base);
    // The bound includes the end because the value without data may point just past the last byte.
    EXPECT_LE(data + sizes[i], base + total);
    EXPECT_EQ(0u, (data - base) % 8);
  }
  EXPECT_EQ(1, *reinterpret_cast<const BYTE*>(entries[0].ve_valueptr));
  EXPECT_EQ(0, std::memcmp(reinterpret_cast<const void*>(entries[1].ve_valueptr), DwordBytes(255).data(), 4));
  EXPECT_EQ(std::u16string(u"log.txt"), reinterpret_cast<const char16_t*>(entries[2].ve_valueptr));

  // No size pointer, or entries without an array: refused.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryMultipleValuesW(key, entries, 4, buffer, nullptr));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryMultipleValuesW(key, nullptr, 1, buffer, &total));
  RegCloseKey(key);
}

// Values set together are all set, or none: a refusal or a bad value among
// them leaves the key as it was.
TEST_F(RegistryApi, ValuesSetTogetherAreAllOrNone) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Together");
  const std::vector<BYTE> one = DwordBytes(1), text = SzBytes(u"job");
  const std::u16string tooLong(platreg::RegistryName::kMaxValueName + 1, u'n');
  // The third value has neither pointer nor size and is accepted. A null pointer with a size of 4
  // is one of the bad cases below.
  const plat::RegistryValueToSet good[] = {{u"Number", REG_DWORD, one.data(), 4},
                                           {u"Text", REG_SZ, text.data(), DWORD(text.size())},
                                           {u"Empty", REG_BINARY, nullptr, 0}};
  HKEY reading = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Together", 0, KEY_READ, &reading));
  // Each case puts one more value after the three good ones, so a call that wrote as it went would
  // leave three behind. In the last case the values are all in order, and it is the handle that
  // lacks the right to write.
  const struct {
    const char* what;
    HKEY key;
    plat::RegistryValueToSet last;
    LONG expected;
  } kCases[] = {
      {"a name too long", key, {tooLong.c_str(), REG_DWORD, one.data(), 4}, ERROR_INVALID_PARAMETER},
      {"data missing", key, {u"Missing", REG_BINARY, nullptr, 4}, ERROR_INVALID_PARAMETER},
      {"a handle for reading", reading, {u"Other", REG_DWORD, one.data(), 4}, ERROR_ACCESS_DENIED},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<plat::RegistryValueToSet> values(std::begin(good), std::end(good));
    values.push_back(c.last);
    EXPECT_EQ(c.expected, plat::RegistrySetValues(c.key, values.data(), values.size()));
    DWORD type = 0;
    std::vector<BYTE> data;
    // Asks through the handle that has full access, whichever one the case used, and for every
    // name, the refused one included.
    for (const plat::RegistryValueToSet& value : values)
      EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadValue(key, value.name, &type, &data));
  }
  ASSERT_EQ(ERROR_SUCCESS, plat::RegistrySetValues(key, good, std::size(good)));
  for (const plat::RegistryValueToSet& value : good) {
    DWORD type = 0;
    std::vector<BYTE> data;
    // Read through the handle that was opened before the write, which must see the new values
    // without being opened again.
    ASSERT_EQ(ERROR_SUCCESS, ReadValue(reading, value.name, &type, &data));
    EXPECT_EQ(value.type, type);
    EXPECT_EQ(std::vector<BYTE>(value.data, value.data + value.size), data);
  }
  RegCloseKey(reading);
  RegCloseKey(key);
}

TEST_F(RegistryApi, DeleteTreeRemovesEverythingBelow) {
  HKEY top = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tree");
  HKEY deep = CreateKey(top, u"One\\Two\\Three");
  SetValue(deep, u"Deep", REG_DWORD, DwordBytes(3));
  HKEY one = nullptr;
  // This handle and the one for the deepest key stay open while their keys are deleted, to see
  // what they answer afterwards.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(top, u"One", 0, KEY_ALL_ACCESS, &one));
  SetValue(one, u"Shallow", REG_DWORD, DwordBytes(1));

  // A key with sub-keys is not deleted alone.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(top, u"One"));
  // An empty name would mean the key of the handle itself, which this call does not delete.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegDeleteKeyW(top, u""));
  // Only the last key of the path goes, and it may go because nothing lies below it.
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(top, u"one\\two\\three"));
  // A handle outlives its key: it is still known, but each use says that the key was deleted, and
  // a write does not bring the key back. It still has to be closed.
  EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueExW(deep, u"Deep", nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueExW(deep, u"Deep", 0, REG_DWORD, DwordBytes(4).data(), 4));
  RegCloseKey(deep);

  // Made again under the same path, so that the tree to be deleted has something at every level.
  deep = CreateKey(top, u"One\\Two\\Three");
  SetValue(deep, u"Deep", REG_DWORD, DwordBytes(3));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(top, u"ONE"));
  EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueExW(one, u"Shallow", nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueExW(deep, u"Deep", nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteTreeW(top, u"One"));
  RegCloseKey(one);
  RegCloseKey(deep);

  // A key made again under the old name starts empty.
  deep = CreateKey(top, u"One\\Two\\Three");
  EXPECT_TRUE(ValueNames(deep).empty());
  RegCloseKey(deep);

  // Without a sub-key name the key's contents go and the key stays.
  SetValue(top, u"Own", REG_DWORD, DwordBytes(9));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(top, nullptr));
  EXPECT_TRUE(ValueNames(top).empty());
  EXPECT_TRUE(SubKeyNames(top).empty());
  // The handle itself is still good after the contents were deleted, since its own key was not.
  SetValue(top, u"StillUsable", REG_DWORD, DwordBytes(1));
  RegCloseKey(top);
}

TEST_F(RegistryApi, EnumerationReportsShortBuffersAndKeyInfo) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Enum");
  RegCloseKey(CreateKey(key, u"LongerName"));
  RegCloseKey(CreateKey(key, u"Sub"));
  SetValue(key, u"V", REG_BINARY, std::vector<BYTE>(40, 7));
  SetValue(key, u"LongValueName", REG_DWORD, DwordBytes(1));

  DWORD subKeys = 0, maxSubKey = 0, values = 0, maxValueName = 0, maxValue = 0;
  FILETIME written{};
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values,
                                            &maxValueName, &maxValue, nullptr, &written));
  // The longest names are counted in units without a terminator, 10 for LongerName and 13 for
  // LongValueName. The largest value is counted in bytes.
  EXPECT_EQ(2u, subKeys);
  EXPECT_EQ(10u, maxSubKey);
  EXPECT_EQ(2u, values);
  EXPECT_EQ(13u, maxValueName);
  EXPECT_EQ(40u, maxValue);
  EXPECT_NE(0u, written.dwHighDateTime);

  char16_t name[16];
  DWORD cch = 10;  // no room for the terminator
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyExW(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
  // The count going in includes the terminator and the count coming out does not: ten letters need
  // 11, and the call then returns 10.
  cch = 11;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExW(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(std::u16string(u"LongerName"), std::u16string(name, cch));
  EXPECT_EQ(0, name[cch]);
  cch = 16;
  // The key has two sub-keys, so index 2 is the first one past the end.
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyExW(key, 2, name, &cch, nullptr, nullptr, nullptr, nullptr));

  BYTE data[8];
  DWORD cbData = sizeof(data), type = 0;
  cch = 16;
  // The name fits but the data does not: 40 bytes against a buffer of 8. The call fails as a
  // whole, yet gives the size needed and the type.
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(key, 0, name, &cch, nullptr, &type, data, &cbData));
  EXPECT_EQ(40u, cbData);
  EXPECT_EQ(DWORD(REG_BINARY), type);
  // Thirteen letters without room for the terminator, so the name alone makes the call fail. One
  // more is enough.
  cch = 13;
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(key, 1, name, &cch, nullptr, nullptr, nullptr, nullptr));
  cch = 14;
  cbData = sizeof(data);
  ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(key, 1, name, &cch, nullptr, &type, data, &cbData));
  EXPECT_EQ(std::u16string(u"LongValueName"), std::u16string(name, cch));
  EXPECT_EQ(4u, cbData);

  // A key opened for writing only may not be queried.
  HKEY writeOnly = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Enum", 0, KEY_WRITE, &writeOnly));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegQueryInfoKeyW(writeOnly, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegQueryValueExW(writeOnly, u"V", nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(writeOnly);
  RegCloseKey(key);
}

// Each step of an enumeration reads on from where the handle's last step
// stood (bench_registry gives the cost per step); what it reads is always
// the key as it is at that step.
TEST_F(RegistryApi, EnumerationByIndexFollowsTheKeyAsItIsNow) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Many");
  constexpr int kValues = 20000;
  {
    std::vector<std::u16string> names;
    // The last unit is a different ideograph for each i, so no two names are equal in any case.
    // The letter before it repeats every 26 names, so the order of the names differs from the
    // order of writing that is expected below.
    for (int i = 0; i < kValues; ++i)
      names.push_back(u"v" + std::u16string(1, char16_t(u'a' + i % 26)) + std::u16string(1, char16_t(0x4E00 + i)));
    for (const std::u16string& name : names) SetValue(key, name.c_str(), REG_DWORD, DwordBytes(1));
    EXPECT_EQ(names, ValueNames(key));  // in the order of writing
  }
  // 37 and 300 have no common factor, so 37 * i % 300 takes each number from 0 to 299 once, and
  // the 300 keys are made out of name order.
  for (int i = 0; i < 300; ++i)
    RegCloseKey(CreateKey(key, (u"k" + std::u16string(1, char16_t(0x4E00 + 37 * i % 300))).c_str()));

  // The name at `index`, or "#" past the end.
  auto nameAt = [](HKEY h, DWORD index, bool values) {
    char16_t name[64];
    DWORD cch = 64;
    LONG status = values ? RegEnumValueW(h, index, name, &cch, nullptr, nullptr, nullptr, nullptr)
                         : RegEnumKeyExW(h, index, name, &cch, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(status == ERROR_SUCCESS || status == ERROR_NO_MORE_ITEMS) << status;
    return status == ERROR_SUCCESS ? std::u16string(name, cch) : std::u16string(u"#");
  };
  auto valueAt = [&](HKEY h, DWORD index) { return nameAt(h, index, true); };
  auto subKeyAt = [&](HKEY h, DWORD index) { return nameAt(h, index, false); };
  const std::vector<std::u16string> all = ValueNames(key);
  const std::vector<std::u16string> subKeys = SubKeyNames(key);
  ASSERT_EQ(300u, subKeys.size());
  // Stepping on from the cursor gives what counting from the first gives.
  for (DWORD i = 300; i-- > 0;) EXPECT_EQ(subKeys[i], subKeyAt(key, i));
  for (DWORD i : {DWORD(kValues - 1), DWORD(12345), DWORD(7)}) EXPECT_EQ(all[i], valueAt(key, i));
  HKEY other = nullptr;
  // A second handle to the same key, used both to keep a place of its own and to change the key
  // behind the first handle.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Many", 0, KEY_ALL_ACCESS, &other));
  EXPECT_EQ(all[0], valueAt(key, 0));
  EXPECT_EQ(all[1], valueAt(key, 1));
  EXPECT_EQ(all[1], valueAt(key, 1));  // the same step again
  EXPECT_EQ(all[5], valueAt(other, 5));  // another handle has its own place
  EXPECT_EQ(all[2], valueAt(key, 2));
  // A value deleted behind the cursor moves the later ones down by one.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(other, all[0].c_str()));
  // The first handle last stood at index 2. With the first value gone, index 3 is what used to be
  // index 4, and for the other handle index 6 is what used to be 7.
  EXPECT_EQ(all[4], valueAt(key, 3));
  EXPECT_EQ(all[7], valueAt(other, 6));
  // A value added is enumerated last; going back or jumping counts afresh.
  SetValue(other, u"Newest", REG_DWORD, DwordBytes(2));
  // One value was deleted and one added, so the count is 20000 again and the new value has the
  // last index.
  EXPECT_EQ(u"Newest", valueAt(key, kValues - 1));
  EXPECT_EQ(u"#", valueAt(key, kValues));
  EXPECT_EQ(all[1], valueAt(key, 0));
  // Sub-keys: the same in name order.
  EXPECT_EQ(subKeys[0], subKeyAt(key, 0));
  EXPECT_EQ(subKeys[1], subKeyAt(key, 1));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(other, subKeys[0].c_str()));
  // Index 2 gives what was index 3, since the first sub-key has just been deleted.
  EXPECT_EQ(subKeys[3], subKeyAt(key, 2));
  RegCloseKey(CreateKey(other, u"k"));  // sorts first
  // The new key takes index 0 and moves the rest up by one, so index 3 now gives the same name
  // that index 2 gave a moment ago.
  EXPECT_EQ(subKeys[3], subKeyAt(key, 3));
  // One deleted and one added leave 300 sub-keys, so 300 is past the end.
  EXPECT_EQ(u"#", subKeyAt(key, 300));
  RegCloseKey(other);
  RegCloseKey(key);
}

// A step from the cursor reads the first name above the cursor's: names
// that begin with the whole of another come after it, each once.
TEST_F(RegistryApi, EnumerationStepsPastNamesThatBeginWithTheLastOne) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Prefixes");
  // Made out of order on purpose of the check below. In capitals the second unit decides: the
  // blank (20) comes before 0 (30), that before B (42), and U+0100 after all of them. A alone
  // comes before every longer name that begins with it.
  for (const char16_t* name : {u"AB", u"A0", u"B", u"a b", u"A", u"A\u0100", u"Ab0"}) RegCloseKey(CreateKey(key, name));
  // Second stands between two names of which one begins with the other. Sorted by name, it would
  // come last.
  SetValue(key, u"First", REG_DWORD, DwordBytes(1));
  SetValue(key, u"Second", REG_DWORD, DwordBytes(2));
  SetValue(key, u"Firsts", REG_DWORD, DwordBytes(3));
  // In the order of the names in capitals, unit by unit.
  const std::vector<std::u16string> expected = {u"A", u"a b", u"A0", u"AB", u"Ab0", u"A\u0100", u"B"};
  // Each name to the end, stopping where a step would repeat for ever.
  const auto names = [&](bool values) {
    std::vector<std::u16string> seen;
    // More steps than there are names of either kind, so a step that stuck at one name would give
    // a list that is too long instead of a test that never ends.
    for (DWORD i = 0; i < 20; ++i) {
      char16_t name[32];
      DWORD cch = 32;
      const LONG status = values ? RegEnumValueW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr)
                                 : RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) {
        EXPECT_EQ(ERROR_NO_MORE_ITEMS, status);
        break;
      }
      seen.emplace_back(name, cch);
    }
    return seen;
  };
  EXPECT_EQ(expected, names(false));
  // Values in the order of writing, the last one once.
  EXPECT_EQ((std::vector<std::u16string>{u"First", u"Second", u"Firsts"}), names(true));
  RegCloseKey(key);
}

TEST_F(RegistryApi, ExportLeavesOutKeysThatGoDuringTheWalk) {
  // Jobs come and go under the exported tree: every export succeeds, reads
  // back, and holds the keys that stayed.
  HKEY walk = CreateKey(HKEY_CURRENT_USER, u"Software\\Walk");
  // In name order both keys that stay come after the ones that come and go: '~' is higher than J,
  // and Zeta is behind Jobs.
  RegCloseKey(CreateKey(walk, u"Jobs\\~Last"));
  RegCloseKey(CreateKey(walk, u"Zeta"));
  HKEY jobs = CreateKey(walk, u"Jobs");
  // Set by the other thread and read in the loop below, hence atomic.
  std::atomic<bool> done{false};
  std::thread churn([&] {
    for (int i = 0; i < 600; ++i) {
      HKEY job = CreateKey(jobs, (u"J" + Utf16Of(1000 + i) + u"\\Inner\\Deeper").c_str());
      SetValue(job, u"State", REG_DWORD, DwordBytes(uint32_t(i)));
      RegCloseKey(job);
      // Each job's tree is deleted three rounds after it was made, so a few are there at any time,
      // two levels deep. The last three are never deleted.
      if (i >= 3) {
        EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(jobs, (u"J" + Utf16Of(1000 + i - 3)).c_str()));
      }
    }
    done = true;
  });
  int exports = 0;
  // Goes on while the other thread works, and makes at least ten exports even if that thread is
  // done early.
  while (!done || exports < 10) {
    std::string text, error;
    const LONG status = platreg::RegFile::Export(u"HKCU\\Software\\Walk", &text, &error);
    ++exports;
    EXPECT_EQ(ERROR_SUCCESS, status) << error;
    if (status != ERROR_SUCCESS) continue;
    // Keys that vanished during the walk are no error, so a successful export has nothing to
    // report.
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_NE(std::string::npos, text.find("[HKEY_CURRENT_USER\\Software\\Walk\\Jobs\\~Last]"));
    EXPECT_NE(std::string::npos, text.find("[HKEY_CURRENT_USER\\Software\\Walk\\Zeta]"));
    std::vector<platreg::RegFile::Section> sections;
    EXPECT_TRUE(platreg::RegFile::Parse(text.data(), text.size(), &sections, &error)) << error;
  }
  // The thread uses the handle and the local variables here, so it must end before they go.
  churn.join();
  RegCloseKey(jobs);
  RegCloseKey(walk);
}

TEST_F(RegistryApi, MachineHiveRefusesWritesFromOrdinaryAccounts) {
  // Made before the account is switched, while the thread may still write to the machine's hive.
  // The same holds for the handle opened for reading below.
  HKEY config = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig");
  SetValue(config, u"MessagesEnabled", REG_BINARY, {0});
  HKEY readOnly = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan", 0, KEY_READ, &readOnly));

  // Holds to the end of the test, apart from the inner block that acts as an administrator.
  plat::Identity::ThreadScope asUser(plat::Identity::Account(u"alice", false));
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\New", 0, nullptr, 0,
                                                 KEY_READ, nullptr, &key, nullptr));
  // The key exists, so this is an open in effect, and it is refused for the rights it asks for.
  // The same call with KEY_READ succeeds below.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig", 0,
                                                 nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  EXPECT_EQ(ERROR_ACCESS_DENIED,
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig", 0, KEY_WRITE, &key));
  // A predefined key is not opened first, so the account's rights are judged in this call itself.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExW(HKEY_LOCAL_MACHINE, u"x", 0, REG_DWORD, DwordBytes(1).data(), 4));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig"));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(readOnly, u"MarrowDebugConfig"));

  // Reading stays open to everybody; an existing key opens through create.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig", 0, nullptr, 0,
                                           KEY_READ, nullptr, &key, nullptr));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  EXPECT_EQ(ERROR_SUCCESS, ReadValue(key, u"MessagesEnabled", &type, &bytes));
  // The data just read is written back unchanged, and that is still refused.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExW(key, u"MessagesEnabled", 0, REG_BINARY, bytes.data(), 1));
  RegCloseKey(key);
  // The most allowed is reading.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, MAXIMUM_ALLOWED, &key));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExW(key, u"x", 0, REG_DWORD, DwordBytes(1).data(), 4));
  EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(key);

  // A handle opened for writing by an administrator keeps its rights.
  {
    plat::Identity::ThreadScope asAdmin(plat::Identity::Account(u"root-like", true));
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig", 0, KEY_WRITE, &key));
  }
  // The thread acts as the ordinary account again, yet the write succeeds: the rights were settled
  // when the handle was opened. One byte is passed, so only the first of the four is stored.
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key, u"MessagesEnabled", 0, REG_BINARY, DwordBytes(1).data(), 1));
  RegCloseKey(key);
  RegCloseKey(readOnly);
  RegCloseKey(config);
}

TEST_F(RegistryApi, KeyOpenedForReadingRefusesWrites) {
  HKEY created = CreateKey(HKEY_CURRENT_USER, u"Software\\ReadOnly");
  RegCloseKey(created);
  HKEY key = nullptr;
  // The account may write to this hive, so the refusals below come only from the rights asked for
  // at the open.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\ReadOnly", 0, KEY_READ, &key));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExW(key, u"x", 0, REG_DWORD, DwordBytes(1).data(), 4));
  // The value does not exist, but the missing right is reported first.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteValueW(key, u"x"));
  HKEY child = nullptr;
  EXPECT_EQ(ERROR_ACCESS_DENIED,
            RegCreateKeyExW(key, u"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr));
  RegCloseKey(key);
}

TEST_F(RegistryApi, UserHivesAreReachedThroughCurrentUserAndUsers) {
  plat::Identity process = plat::Identity::Process();
  HKEY mine = CreateKey(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver");
  SetValue(mine, u"Hive", REG_SZ, SzBytes(u"mine"));
  RegCloseKey(mine);

  // The same key below HKEY_USERS and the process's SID.
  std::u16string path = process.Sid() + u"\\Software\\Ordan\\PrinterDriver";
  HKEY viaUsers = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, path.c_str(), 0, KEY_READ, &viaUsers));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  EXPECT_EQ(ERROR_SUCCESS, ReadValue(viaUsers, u"Hive", &type, &bytes));
  EXPECT_EQ(SzBytes(u"mine"), bytes);
  RegCloseKey(viaUsers);

  // A thread acting as another account: RegOpenCurrentUser gives that
  // account's hive, HKEY_CURRENT_USER stays the process's.
  plat::Identity bob = plat::Identity::Account(u"bob", false);
  {
    plat::Identity::ThreadScope asBob(bob);
    HKEY bobsRoot = nullptr;
    // This opens the hive of the account the thread acts as. The key written here is found below
    // HKEY_USERS afterwards.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenCurrentUser(KEY_ALL_ACCESS, &bobsRoot));
    HKEY bobs = CreateKey(bobsRoot, u"Software\\Ordan\\PrinterDriver");
    SetValue(bobs, u"Hive", REG_SZ, SzBytes(u"bob"));
    RegCloseKey(bobs);
    RegCloseKey(bobsRoot);
    // HKEY_CURRENT_USER is the process's account, whose hive bob may not open.
    HKEY current = nullptr;
    EXPECT_EQ(ERROR_ACCESS_DENIED,
              RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver", 0, KEY_READ, &current));
  }
  std::u16string bobsPath = bob.Sid() + u"\\Software\\Ordan\\PrinterDriver";
  HKEY bobsKey = nullptr;
  // The block has ended, so this runs as the process's own account, which may open the hive of
  // another user.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, bobsPath.c_str(), 0, KEY_READ, &bobsKey));
  EXPECT_EQ(ERROR_SUCCESS, ReadValue(bobsKey, u"Hive", &type, &bytes));
  EXPECT_EQ(SzBytes(u"bob"), bytes);
  RegCloseKey(bobsKey);

  // Another ordinary account may not open bob's hive.
  {
    plat::Identity::ThreadScope asCarol(plat::Identity::Account(u"carol", false));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegOpenKeyExW(HKEY_USERS, bobsPath.c_str(), 0, KEY_READ, &bobsKey));
  }
  // An unknown account has no hive; hives cannot be made through HKEY_USERS.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_USERS, u"S-1-5-21-9-9-9-9", 0, KEY_READ, &bobsKey));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteTreeW(HKEY_USERS, bob.Sid().c_str()));

  std::vector<std::u16string> hives = SubKeyNames(HKEY_USERS);
  EXPECT_EQ(u".DEFAULT", hives.front());
  // The hives that were used are listed under their SIDs, after the default one.
  EXPECT_NE(std::find(hives.begin(), hives.end(), process.Sid()), hives.end());
  EXPECT_NE(std::find(hives.begin(), hives.end(), bob.Sid()), hives.end());

  // The local system account's own hive is the default one.
  {
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    HKEY systemRoot = nullptr;
    // The value written through this handle is read back below under the name .DEFAULT, to show
    // that both lead to the same hive.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenCurrentUser(KEY_ALL_ACCESS, &systemRoot));
    HKEY marker = CreateKey(systemRoot, u"Software\\Ordan");
    SetValue(marker, u"Hive", REG_SZ, SzBytes(u".default"));
    RegCloseKey(marker);
    RegCloseKey(systemRoot);
  }
  HKEY dotDefault = nullptr;
  // The name of a hive ignores case as other key names do.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, u".default\\Software\\Ordan", 0, KEY_READ, &dotDefault));
  EXPECT_EQ(ERROR_SUCCESS, ReadValue(dotDefault, u"Hive", &type, &bytes));
  RegCloseKey(dotDefault);
}

TEST_F(RegistryApi, ConnectReachesOnlyThisMachine) {
  HKEY remote = nullptr;
  // Names ending in .invalid are reserved never to exist, so the refusal does not depend on the
  // network the test runs in.
  EXPECT_EQ(ERROR_BAD_NETPATH, RegConnectRegistryW(u"\\\\elsewhere.invalid", HKEY_LOCAL_MACHINE, &remote));
  EXPECT_EQ(nullptr, remote);
  ASSERT_EQ(ERROR_SUCCESS, RegConnectRegistryW(nullptr, HKEY_LOCAL_MACHINE, &remote));
  // The connected handle serves as a parent just as the predefined key does.
  HKEY key = CreateKey(remote, u"SOFTWARE\\Ordan");
  RegCloseKey(key);
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(remote));
  EXPECT_EQ(ERROR_SUCCESS, RegConnectRegistryW(u"\\\\localhost", HKEY_USERS, &remote));
  RegCloseKey(remote);
}

TEST_F(RegistryApi, CopyKeyCopiesTheTree) {
  HKEY source = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Source");
  HKEY inner = CreateKey(source, u"Inner\\Deeper");
  SetValue(source, u"Top", REG_SZ, SzBytes(u"top"));
  SetValue(inner, u"Bottom", REG_QWORD, std::vector<BYTE>(8, 1));
  RegCloseKey(inner);
  // The target already holds a value, to show that a copy adds to a key and does not replace its
  // contents.
  HKEY target = CreateKey(HKEY_CURRENT_USER, u"Software\\Copy");
  SetValue(target, u"Kept", REG_DWORD, DwordBytes(5));
  ASSERT_EQ(ERROR_SUCCESS, SHCopyKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Source", target, 0));
  // The contents of the source go straight into the target, with no key called Source in between.
  // The value that was there stays first, in the order of writing.
  EXPECT_EQ((std::vector<std::u16string>{u"Kept", u"Top"}), ValueNames(target));
  HKEY copied = nullptr;
  // The copy reaches the second level as well, though only the top key was named.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(target, u"Inner\\Deeper", 0, KEY_READ, &copied));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  EXPECT_EQ(ERROR_SUCCESS, ReadValue(copied, u"Bottom", &type, &bytes));
  EXPECT_EQ(DWORD(REG_QWORD), type);
  RegCloseKey(copied);
  // A source that does not exist is reported as missing.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, SHCopyKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nothing", target, 0));
  RegCloseKey(target);
  RegCloseKey(source);
}

TEST_F(RegistryApi, ThreadsWriteOneKeyTogether) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Threads");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // All four threads use the one handle. The thread's number is captured by value, because the
    // loop goes on changing its own variable.
    threads.emplace_back([key, t] {
      for (int i = 0; i < 50; ++i) {
        // The last two letters tell the 50 rounds apart: round 27 gives Bb, from 27 % 26 = 1 and
        // 27 / 26 = 1. With the thread's digit before them no two names are equal, even with case
        // ignored.
        std::u16string name = u"T" + std::u16string(1, char16_t(u'0' + t)) + u"-" +
                              std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(1, char16_t(u'a' + i / 26));
        std::vector<BYTE> data = DwordBytes(uint32_t(t * 1000 + i));
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name.c_str(), 0, REG_DWORD, data.data(), 4));
      }
    });
  }
  for (auto& th : threads) th.join();
  // Four threads with 50 names each: a write lost between them would make the count smaller.
  EXPECT_EQ(200u, ValueNames(key).size());
  RegCloseKey(key);
}

}  // namespace
