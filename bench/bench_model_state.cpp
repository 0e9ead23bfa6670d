// A model's whole state saved and restored, against the store a user would
// pick for the same data: the (setting, value) pairs written into an
// in-memory SQLite table and read back into a std::unordered_map. The model
// carries 1001 integer settings in its current settings (seven integer
// features inside media-col in each of 143 items of insert-sheet) besides the
// few capabilities and defaults of its one data source.
//
//   DataModelManager/ExportImportState   ExportDataModelState into a buffer +
//                                        ImportDataModelState (replace) of it
//                                        into a second populated model
//   SQLiteInMemory/WriteRead             one transaction of 1001 inserts
//                                        (prepared, after a delete) + a select
//                                        of every row into the map
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "../datamodel/datamodeldll/tests/SmallPrinterSource.h"
#include "BenchMain.h"
#include "InsertSheetIntegers.h"
#include "ByteBuffer.h"
#include "DataModelManager.h"
#include "IntegerValue.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "Settings.h"

namespace {

namespace DM = DataModelIds;

using namespace insertsheetintegers;

// The current settings are written directly, past the capabilities.
class BenchManager : public DataModelManager {
 public:
  using DataModelManager::DataModelManager;
  using DataModelManager::GetCurrentSettingsRef;
};

std::unique_ptr<BenchManager> Populated(ProductStringLoader& roLoader, smallprinter::SmallPrinterSource& roSource) {
  auto apo = std::make_unique<BenchManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), roLoader, nullptr, false,
                                            false);
  std::vector<DataSource*> vpoSources{&roSource};
  apo->PopulateFromSourceData(vpoSources, false);
  return apo;
}

void BM_ModelStateExportImport(benchmark::State& state) {
  ProductData oProductData;
  ProductStringLoader oLoader(oProductData);
  smallprinter::SmallPrinterSource oSource(1);
  std::unique_ptr<BenchManager> apoFrom = Populated(oLoader, oSource);
  std::unique_ptr<BenchManager> apoTo = Populated(oLoader, oSource);
  for (unsigned i = 0; i < kItems; ++i)
    for (DataModelIds::tagFeatureEnum n : kaIntegers)
      apoFrom->GetCurrentSettingsRef().SetValue(Setting(i, n),
                                                OdqUniquePtr<AttributeValue>(new IntegerValue(Value(i, n))));
  for (auto _ : state) {
    ByteBuffer bufState;
    apoFrom->ExportDataModelState(bufState, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    apoTo->ImportDataModelState(bufState, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                AttributeTranslator::E_ACTION_REPLACE, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                DM::IOEFE_INCLUSIVE);
  }
  state.SetItemsProcessed(state.iterations() * kItems * std::size(kaIntegers));
}

void BM_SQLiteInMemoryWriteRead(benchmark::State& state) {
  std::vector<std::pair<int64_t, int64_t>> vSource;
  for (unsigned i = 0; i < kItems; ++i)
    for (DataModelIds::tagFeatureEnum n : kaIntegers)
      vSource.emplace_back(static_cast<int64_t>(i) << 16 | n, Value(i, n));
  sqlite3* poDb = nullptr;
  sqlite3_open(":memory:", &poDb);
  sqlite3_exec(poDb, "CREATE TABLE s(setting INTEGER PRIMARY KEY, value INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_stmt* poInsert = nullptr;
  sqlite3_stmt* poSelect = nullptr;
  sqlite3_prepare_v2(poDb, "INSERT INTO s(setting, value) VALUES(?, ?)", -1, &poInsert, nullptr);
  sqlite3_prepare_v2(poDb, "SELECT setting, value FROM s", -1, &poSelect, nullptr);
  std::unordered_map<int64_t, int64_t> mapTarget;
  for (auto _ : state) {
    sqlite3_exec(poDb, "BEGIN; DELETE FROM s", nullptr, nullptr, nullptr);
    for (const auto& kr : vSource) {
      sqlite3_bind_int64(poInsert, 1, kr.first);
      sqlite3_bind_int64(poInsert, 2, kr.second);
      sqlite3_step(poInsert);
      sqlite3_reset(poInsert);
    }
    sqlite3_exec(poDb, "COMMIT", nullptr, nullptr, nullptr);
    mapTarget.clear();
    while (sqlite3_step(poSelect) == SQLITE_ROW)
      mapTarget[sqlite3_column_int64(poSelect, 0)] = sqlite3_column_int64(poSelect, 1);
    sqlite3_reset(poSelect);
    benchmark::DoNotOptimize(mapTarget.size());
  }
  sqlite3_finalize(poInsert);
  sqlite3_finalize(poSelect);
  sqlite3_close(poDb);
  state.SetItemsProcessed(state.iterations() * vSource.size());
}

}  // namespace

BENCHMARK(BM_ModelStateExportImport)->Name("DataModelManager/ExportImportState");
BENCHMARK(BM_SQLiteInMemoryWriteRead)->Name("SQLiteInMemory/WriteRead");

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
