// Hive files whose rows the registry never writes: another process or a
// damaged disk left them. Reading such a hive answers errors; no walk of the
// tree loops, and deleting a damaged tree leaves the rest of the hive.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "RegFile.h"
#include "RegistryTestSupport.h"

using namespace regtest;

namespace {

class RegistryDamagedHive : public TempRootTest {
 protected:
  // HKLM\Damaged\Good, then the damage planted behind the registry's back;
  // `sql` may name the id of Damaged as :damaged.
  void Plant(const std::string& sql) {
    RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, u"Damaged\\Good"));
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2((Root() + "/registry/machine.db").c_str(), &db,
                                         SQLITE_OPEN_READWRITE, nullptr));
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr)) << sqlite3_errmsg(db);
    const int index = sqlite3_bind_parameter_index(st, ":damaged");
    if (index > 0) {
      sqlite3_bind_int64(st, index, 0);
      sqlite3_stmt* find = nullptr;
      ASSERT_EQ(SQLITE_OK,
                sqlite3_prepare_v2(db, "SELECT id FROM keys WHERE fold=x'00440041004D0041004700450044'", -1,
                                   &find, nullptr));
      ASSERT_EQ(SQLITE_ROW, sqlite3_step(find));
      sqlite3_bind_int64(st, index, sqlite3_column_int64(find, 0));
      sqlite3_finalize(find);
    }
    EXPECT_EQ(SQLITE_DONE, sqlite3_step(st)) << sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
  }

  // The rows of the machine hive's file that `sql` counts, read behind the
  // registry's back.
  int64_t CountRows(const char* sql) {
    sqlite3* db = nullptr;
    int64_t count = -1;
    if (sqlite3_open_v2((Root() + "/registry/machine.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_busy_timeout(db, 5000);
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        count = sqlite3_column_int64(st, 0);
      sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return count;
  }
};

// A first step of an enumeration lists what counting from the first row
// lists, a name folded into another storage class (sorted before every
// blob) among them.
TEST_F(RegistryDamagedHive, FirstEnumerationStepListsAFoldOfAnotherClass) {
  Plant("INSERT INTO keys(parent,name,fold,volatile,boot,depth,written) VALUES(:damaged,x'5A00','Z',0,'',2,1)");
  HKEY damaged = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged", 0, KEY_READ, &damaged));
  char16_t name[16];
  DWORD cch = 16;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExW(damaged, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(u"Z", std::u16string(name, cch));
  HKEY other = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged", 0, KEY_READ, &other));
  cch = 16;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExW(other, 1, name, &cch, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(u"Good", std::u16string(name, cch));
  RegCloseKey(other);
  RegCloseKey(damaged);
}

// A key cleared through its handle whose rows below lead back to it: the
// walk down meets each row once, the key among them, and takes them all;
// the walk ends, and what lies beside stays.
TEST_F(RegistryDamagedHive, ClearingAKeyInALoopTakesTheLoopOnce) {
  HKEY beside = CreateKey(HKEY_LOCAL_MACHINE, u"Damaged\\Beside");
  SetValue(beside, u"Stays", REG_DWORD, DwordBytes(1));
  RegCloseKey(beside);
  HKEY inner = CreateKey(HKEY_LOCAL_MACHINE, u"Damaged\\Good\\Inner\\Deepest");
  RegCloseKey(inner);
  HKEY good = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged\\Good", 0, KEY_ALL_ACCESS, &good));
  const int64_t keysBefore = CountRows("SELECT count(*) FROM keys");
  // Good below its own child Inner.
  Plant("UPDATE keys SET parent=(SELECT id FROM keys WHERE fold=x'0049004E004E00450052')"
        " WHERE fold=x'0047004F004F0044'");
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(good, nullptr));
  RegCloseKey(good);
  EXPECT_EQ(keysBefore - 3, CountRows("SELECT count(*) FROM keys"));
  EXPECT_EQ(0, CountRows("SELECT count(*) FROM keys WHERE fold IN (x'0047004F004F0044', x'0049004E004E00450052')"));
  HKEY open = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged\\Beside", 0, KEY_READ, &open));
  DWORD value = 0, size = sizeof(value);
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(open, u"Stays", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
  RegCloseKey(open);
}

// What a delete takes leaves no row behind in the file: no value of a key
// that went (no longer reachable, it would still fill the file), no key
// below one that went; what stands keeps its rows.
TEST_F(RegistryDamagedHive, DeletingATreeLeavesNoRowOfWhatWent) {
  HKEY keep = CreateKey(HKEY_LOCAL_MACHINE, u"Keep");
  SetValue(keep, u"Stays", REG_DWORD, DwordBytes(1));
  HKEY top = CreateKey(HKEY_LOCAL_MACHINE, u"Tree");
  SetValue(top, u"Top", REG_DWORD, DwordBytes(2));
  for (const char16_t* path : {u"A", u"A\\B", u"A\\B\\C", u"D"}) {
    HKEY key = CreateKey(top, path);
    SetValue(key, u"One", REG_DWORD, DwordBytes(3));
    SetValue(key, u"Two", REG_SZ, std::vector<BYTE>(6, 'x'));
    RegCloseKey(key);
  }
  const char* const kKeys = "SELECT count(*) FROM keys";
  const char* const kVals = "SELECT count(*) FROM vals";
  const int64_t keysBefore = CountRows(kKeys), valsBefore = CountRows(kVals);
  ASSERT_GT(keysBefore, 0);

  // The contents of the key go, the key and its parent's stay.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(top, nullptr));
  EXPECT_EQ(keysBefore - 4, CountRows(kKeys));
  EXPECT_EQ(valsBefore - 9, CountRows(kVals));
  SetValue(top, u"Again", REG_DWORD, DwordBytes(4));
  HKEY again = CreateKey(top, u"A\\B");
  SetValue(again, u"One", REG_DWORD, DwordBytes(5));
  RegCloseKey(again);

  // The whole tree goes; the other key and its value stay.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Tree"));
  EXPECT_EQ(keysBefore - 5, CountRows(kKeys));
  EXPECT_EQ(valsBefore - 9, CountRows(kVals));
  EXPECT_EQ(0, CountRows("SELECT count(*) FROM vals WHERE key NOT IN (SELECT id FROM keys)"));
  DWORD type = 0, size = 0;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(keep, u"Stays", nullptr, &type, nullptr, &size));
  EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueExW(top, u"Again", nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(top);
  RegCloseKey(keep);
}

// A volatile key of an earlier boot (its row says so) is gone for the next
// process that opens the hive, and so is what it held.
TEST_F(RegistryDamagedHive, VolatileKeysOfAnEarlierBootAreGoneAtTheNextOpen) {
  HKEY kept = CreateKey(HKEY_LOCAL_MACHINE, u"Damaged\\Kept");
  SetValue(kept, u"Value", REG_DWORD, DwordBytes(5));
  RegCloseKey(kept);
  Plant("UPDATE keys SET volatile=1, boot='an earlier boot' WHERE id=:damaged");
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    HKEY key = nullptr;
    const bool fGone = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged", 0, KEY_READ, &key) == ERROR_FILE_NOT_FOUND;
    const bool fBelowGone = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged\\Kept", 0, KEY_READ, &key) ==
                            ERROR_FILE_NOT_FOUND;
    _exit(fGone && fBelowGone ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
}

// A hive whose set-up is not whole (an older one, or one left half made, or
// one without its root key) is set up again by the next process that opens
// it, its keys kept.
TEST_F(RegistryDamagedHive, AHiveSetUpInPartIsSetUpAgainAtTheNextOpen) {
  for (const char* sql : {"PRAGMA user_version=0", "DROP INDEX vals_in_order", "DROP INDEX keys_by_parent",
                          "DELETE FROM keys WHERE id=1"}) {
    SCOPED_TRACE(sql);
    Plant(sql);
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
      HKEY key = nullptr;
      _exit(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged\\Good", 0, KEY_READ, &key) == ERROR_SUCCESS ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2((Root() + "/registry/machine.db").c_str(), &db, SQLITE_OPEN_READONLY,
                                         nullptr));
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db,
                                            "SELECT (SELECT user_version FROM pragma_user_version),"
                                            " (SELECT count(*) FROM sqlite_master WHERE name IN ('keys',"
                                            "'keys_by_parent','vals','vals_by_key','vals_in_order'))",
                                            -1, &st, nullptr));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(st));
    EXPECT_EQ(1, sqlite3_column_int(st, 0));
    EXPECT_EQ(5, sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
  }
}

TEST_F(RegistryDamagedHive, RowsThatWouldReopenTheirParentAreErrorsAndDeletingStops) {
  struct Case {
    const char* what;
    std::string sql;
  } cases[] = {
      // An empty name opens the key itself: every walk of it went round for ever.
      {"empty name", "INSERT INTO keys(parent,name,fold) VALUES(:damaged,x'',x'')"},
      {"leading NUL", "INSERT INTO keys(parent,name,fold) VALUES(:damaged,x'00004100',x'0000')"},
      {"odd length", "INSERT INTO keys(parent,name,fold) VALUES(:damaged,x'41',x'0041')"},
      {"backslash", "INSERT INTO keys(parent,name,fold) VALUES(:damaged,x'41005c00',x'0041005c')"},
      // The root below one of its own keys: a loop through the whole hive.
      {"root in a loop", "UPDATE keys SET parent=:damaged WHERE id=1"},
  };
  RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, u"Other"));
  HKEY copy = CreateKey(HKEY_LOCAL_MACHINE, u"Copy");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Plant(c.sql);
    HKEY damaged = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged", 0, KEY_READ, &damaged));
    LONG status = ERROR_SUCCESS;
    for (DWORD i = 0; status == ERROR_SUCCESS && i < 4; ++i) {
      char16_t name[300];
      DWORD cch = 300;
      status = RegEnumKeyExW(damaged, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(ERROR_BADDB, status);
    RegCloseKey(damaged);

    std::string text, error;
    EXPECT_EQ(ERROR_BADDB, platreg::RegFile::Export(u"HKEY_LOCAL_MACHINE\\Damaged", &text, &error));
    EXPECT_EQ(ERROR_BADDB, SHCopyKeyW(HKEY_LOCAL_MACHINE, u"Damaged", copy, 0));

    // The damaged tree goes; the hive's root and the other keys stay.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Damaged"));
    HKEY other = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Other", 0, KEY_READ, &other));
    RegCloseKey(other);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged", 0, KEY_READ, &other));
  }
  RegCloseKey(copy);
  RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, u"Later"));
}

TEST_F(RegistryDamagedHive, KeyInformationSizesBuffersForRowsOfEveryStorageClass) {
  // Names and data stored as text (UTF-8, fewer characters than bytes) and as
  // numbers: buffers sized from the key's information still hold them.
  Plant(
      "INSERT INTO vals(key,name,fold,type,data) VALUES"
      "(:damaged,'\xC3\xA9\xC3\xA9\xC3\xA9','1',1,'\xC3\xA9\xC3\xA9\xC3\xA9'),"
      "(:damaged,x'4100','2',4,7),(:damaged,'ab','3',3,2.5)");
  HKEY damaged = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged", 0, KEY_READ, &damaged));
  DWORD values = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(damaged, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            &values, &maxName, &maxData, nullptr, nullptr));
  EXPECT_EQ(3u, values);
  for (DWORD i = 0; i < values; ++i) {
    SCOPED_TRACE(i);
    std::u16string name(maxName + 1, u'\0');
    std::vector<BYTE> data(maxData);
    DWORD cchName = maxName + 1, cbData = maxData;
    EXPECT_EQ(ERROR_SUCCESS,
              RegEnumValueW(damaged, i, name.data(), &cchName, nullptr, nullptr, data.data(), &cbData));
  }
  RegCloseKey(damaged);
}

TEST_F(RegistryDamagedHive, KeyInformationCountsSubKeyRowsOfEveryStorageClass) {
  // A name as text (two bytes a character, in the file's encoding) and one
  // as a number, their folds of other classes too: each is counted, and the
  // longest name is sized as its bytes tell.
  Plant(
      "INSERT INTO keys(parent,name,fold) VALUES"
      "(:damaged,'\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9','x'),(:damaged,1234567890,7)");
  HKEY damaged = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Damaged", 0, KEY_READ, &damaged));
  DWORD subKeys = 0, maxName = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(damaged, nullptr, nullptr, nullptr, &subKeys, &maxName, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(3u, subKeys);
  EXPECT_EQ(6u, maxName);
  RegCloseKey(damaged);
}

TEST_F(RegistryDamagedHive, ExportRefusesNamesThatImportWouldRefuse) {
  // Names no import could have written: each would come back as another
  // name, or not at all. The export refuses them instead of writing a file
  // that does not read again.
  struct Case {
    const char* what;
    std::string sql;
  } cases[] = {
      {"value name with a NUL", "INSERT INTO vals(key,name,fold,type,data) VALUES(:damaged,x'410000004200','1',4,7)"},
      {"value name of one NUL", "INSERT INTO vals(key,name,fold,type,data) VALUES(:damaged,x'0000','1',4,7)"},
      {"value name with an unpaired surrogate",
       "INSERT INTO vals(key,name,fold,type,data) VALUES(:damaged,x'4100','1',4,7),(:damaged,x'34d8','2',4,7)"},
      {"key name with a NUL", "INSERT INTO keys(parent,name,fold) VALUES(:damaged,x'410000004200',x'004100000042')"},
      {"key name with an unpaired surrogate", "INSERT INTO keys(parent,name,fold) VALUES(:damaged,x'34d8',x'd834')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Plant(c.sql);
    std::string text, error;
    const LONG status = platreg::RegFile::Export(u"HKEY_LOCAL_MACHINE\\Damaged", &text, &error);
    if (status == ERROR_SUCCESS) {
      std::vector<platreg::RegFile::Section> sections;
      EXPECT_TRUE(platreg::RegFile::Parse(text.data(), text.size(), &sections, &error)) << error << "\n" << text;
    } else {
      EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Damaged"));
  }
}

}  // namespace
