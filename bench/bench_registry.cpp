// Enumerating one key by index, as an export walks it: the cost of one
// RegEnumValueW / RegEnumKeyExW step on a key of 200 and of 20,000 entries.
// The reference is the floor under any registry on SQLite: stepping one
// SELECT over the same rows in a database of the same shape. A step should
// cost the same at both sizes, within a small factor of the reference.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "BenchPlatformRoot.h"
#include "Registry.h"

namespace {

const bench::PlatformRootForRun& TheRoot() {
  static const bench::PlatformRootForRun s_oRoot("registry");
  return s_oRoot;
}

std::u16string Decimal(int i) {
  const std::string s = std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

std::u16string Name(int i) { return u"Value" + Decimal(i); }

// The key HKCU\Software\Bench<N> with N values and N sub-keys, made once.
HKEY KeyOf(int n) {
  TheRoot();
  const std::u16string path = u"Software\\Bench" + Decimal(n);
  HKEY key = nullptr;
  DWORD disposition = 0;
  RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition);
  if (disposition == REG_CREATED_NEW_KEY) {
    const DWORD dwValue = 1;
    for (int i = 0; i < n; ++i) {
      RegSetValueExW(key, Name(i).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 4);
      HKEY sub = nullptr;
      RegCreateKeyExW(key, Name(i).c_str(), 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr);
      RegCloseKey(sub);
    }
  }
  return key;
}

void RegEnumValueW_PerValue(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  HKEY key = KeyOf(n);
  for (auto _ : state) {
    for (DWORD i = 0;; ++i) {
      char16_t name[64];
      DWORD cch = 64, type = 0, value = 0, cb = 4;
      if (RegEnumValueW(key, i, name, &cch, nullptr, &type, reinterpret_cast<BYTE*>(&value), &cb) != ERROR_SUCCESS)
        break;
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  RegCloseKey(key);
}

void RegEnumKeyExW_PerKey(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  HKEY key = KeyOf(n);
  for (auto _ : state) {
    for (DWORD i = 0;; ++i) {
      char16_t name[64];
      DWORD cch = 64;
      if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      benchmark::DoNotOptimize(name[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  RegCloseKey(key);
}

// One SELECT stepped over n rows of a table like the hive's value table,
// each row read in its own short read transaction as a registry call is.
void SqliteSelectStep_PerRow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string file = TheRoot().Folder() + "/reference" + std::to_string(n) + ".db";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS vals(id INTEGER PRIMARY KEY, key INTEGER,"
               " name BLOB, type INTEGER, data BLOB); CREATE INDEX IF NOT EXISTS vals_in_order ON vals(key, id);",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO vals(key, name, type, data) VALUES(7, ?1, 4, x'01000000')", -1, &insert, nullptr);
  for (int i = 0; i < n; ++i) {
    const std::u16string name = Name(i);
    sqlite3_bind_blob(insert, 1, name.data(), static_cast<int>(name.size() * 2), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* next = nullptr;
  sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr);
  sqlite3_prepare_v2(db, "ROLLBACK", -1, &rollback, nullptr);
  sqlite3_prepare_v2(db, "SELECT name, type, data, id FROM vals WHERE key=7 AND id>?1 ORDER BY id LIMIT 1", -1, &next,
                     nullptr);
  for (auto _ : state) {
    sqlite3_int64 last = 0;
    for (;;) {
      sqlite3_step(begin);
      sqlite3_reset(begin);
      sqlite3_bind_int64(next, 1, last);
      const bool row = sqlite3_step(next) == SQLITE_ROW;
      if (row) last = sqlite3_column_int64(next, 3);
      sqlite3_reset(next);
      sqlite3_step(rollback);
      sqlite3_reset(rollback);
      if (!row) break;
    }
    benchmark::DoNotOptimize(last);
  }
  state.SetItemsProcessed(state.iterations() * n);
  sqlite3_finalize(begin);
  sqlite3_finalize(rollback);
  sqlite3_finalize(next);
  sqlite3_close(db);
}

}  // namespace

BENCHMARK(RegEnumValueW_PerValue)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(RegEnumKeyExW_PerKey)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteSelectStep_PerRow)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
