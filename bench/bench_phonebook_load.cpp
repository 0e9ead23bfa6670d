// LoadPhonebook of a latest-format book of 2,500 persons through the phone
// book library, against reading the same records (id, name, fax number,
// organisation, mailbox, phone, e-mail) from an SQLite table on disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "BenchMain.h"
#include "BenchPlatformRoot.h"
#include "PhonebookDB.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"

namespace {

constexpr int kcPhonebookEntries = 2500;

bench::PlatformRootForRun& PhonebookRoot() {
  static bench::PlatformRootForRun s_oRoot("phonebook");
  return s_oRoot;
}

CXString PhonebookBenchPath() {
  // Called for its effect: the root must be in place before the temp folder is asked for.
  PhonebookRoot();
  WCHAR sz[261] = {};
  GetTempPathW(261, sz);
  return CXString(sz) + CXString(u"bench.qbk2");
}

const CXString& FilledBook() {
  // Filled once, however often the benchmark function is entered. The book is closed at the end,
  // so the reader opens a finished file.
  static const CXString s_cs = [] {
    const CXString kcsPath = PhonebookBenchPath();
    PhonebookDB oBook;
    oBook.Initialize(nullptr, CXString(), false);
    oBook.CreatePhonebook(kcsPath, true);
    oBook.OpenPhonebook(kcsPath, false);
    for (int i = 0; i < kcPhonebookEntries; ++i)
      oBook.AddEntry(CXString::FormatString(u"Person %d", i), CXString::FormatString(u"+49 89 %06d", i),
                     u"Organisation", u"555 0100", CXString::FormatString(u"p%d@example.com", i), u"", false);
    oBook.ClosePhonebook();
    return kcsPath;
  }();
  return s_cs;
}

void BM_LoadPhonebook(benchmark::State& state) {
  PhonebookDB oBook;
  oBook.Initialize(nullptr, CXString(), false);
  oBook.OpenPhonebook(FilledBook(), true);
  oBook.SetPhonebookFilter(CXString());
  FaxRecipientList vList;
  for (auto _ : state) {
    oBook.LoadPhonebook(vList, true);
    benchmark::DoNotOptimize(vList.data());
  }
  // The same list is passed to every load, so this count holds only if LoadPhonebook replaces what
  // the list held before.
  if (vList.size() != kcPhonebookEntries) state.SkipWithError("the book is not complete");
}
BENCHMARK(BM_LoadPhonebook)->Unit(benchmark::kMillisecond);

void BM_SqliteTableOfTheSameRecords(benchmark::State& state) {
  const std::string kstrPath = PhonebookRoot().Folder() + "/bench.sqlite";
  sqlite3* poDb = nullptr;
  sqlite3_open(kstrPath.c_str(), &poDb);
  // The library may enter this function several times while it settles on an iteration count.
  // Emptying the table lets ids 1 to 2500 be inserted again without a primary key conflict, and
  // the open transaction spares a commit for each row.
  sqlite3_exec(poDb,
               "CREATE TABLE IF NOT EXISTS p(id INTEGER PRIMARY KEY, name TEXT, fax TEXT, org TEXT, mailbox TEXT, "
               "phone TEXT, email TEXT); DELETE FROM p; BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* poInsert = nullptr;
  sqlite3_prepare_v2(poDb, "INSERT INTO p VALUES(?, ?, ?, 'Organisation', '', '555 0100', ?)", -1, &poInsert, nullptr);
  for (int i = 0; i < kcPhonebookEntries; ++i) {
    const std::string kstrName = "Person " + std::to_string(i), kstrFax = "+49 89 " + std::to_string(i),
                      kstrMail = "p" + std::to_string(i) + "@example.com";
    sqlite3_bind_int(poInsert, 1, i + 1);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on strings that
    // end with this loop pass.
    sqlite3_bind_text(poInsert, 2, kstrName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(poInsert, 3, kstrFax.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(poInsert, 4, kstrMail.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(poInsert);
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(poInsert);
  }
  sqlite3_finalize(poInsert);
  sqlite3_exec(poDb, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* poSelect = nullptr;
  sqlite3_prepare_v2(poDb, "SELECT id, name, fax, org, mailbox, phone, email FROM p", -1, &poSelect, nullptr);
  FaxRecipientList vList;
  for (auto _ : state) {
    vList.clear();
    // clear() keeps the capacity, so this has an effect in the first iteration only; beyond 200
    // entries the vector grows by itself.
    vList.reserve(200);
    while (sqlite3_step(poSelect) == SQLITE_ROW) {
      auto shpo = OdqSharedPtr<FAX_RECIPIENT>::Make();
      // Copy writes no terminator. The zeros put here end each string, provided the limit passed
      // to Copy is smaller than the array.
      std::memset(shpo.get(), 0, sizeof(FAX_RECIPIENT));
      shpo->sId = static_cast<int16_t>(sqlite3_column_int(poSelect, 0));
      // Stops at the end of the text or after cMax units, and copies nothing for a null column.
      // SQLite's pointer is valid only until the next step or reset, so the text has to be copied
      // out.
      const auto Copy = [&](int iColumn, WCHAR* pDest, size_t cMax) {
        const auto* p = reinterpret_cast<const char16_t*>(sqlite3_column_text16(poSelect, iColumn));
        for (size_t k = 0; p != nullptr && k < cMax && p[k] != 0; ++k) pDest[k] = p[k];
      };
      Copy(1, shpo->szName, 31);
      Copy(2, shpo->szFaxNumber, 46);
      Copy(3, shpo->szOrganization, 59);
      // Result columns count from 0, while the bound parameters above count from 1. Column 4, the
      // mailbox, is selected but not copied.
      Copy(5, shpo->szVoiceNumber, 46);
      Copy(6, shpo->szEmail, 59);
      shpo->iKind = DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY;
      vList.push_back(shpo);
    }
    // Rewinds the statement so that the next iteration starts at the first row without preparing
    // it again.
    sqlite3_reset(poSelect);
    benchmark::DoNotOptimize(vList.data());
  }
  // The statement goes first, because sqlite3_close refuses to close a connection that still has
  // unfinalized statements.
  sqlite3_finalize(poSelect);
  sqlite3_close(poDb);
}
BENCHMARK(BM_SqliteTableOfTheSameRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
