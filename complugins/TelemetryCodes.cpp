#include "TelemetryCodes.h"

#include <iterator>

namespace {

#define ORDAN_TELEMETRY_CODE_ROW(table, feature, value, keyword, index, code, variant, variantOn) \
  {TelemetryCodes::table,                                                                        \
   static_cast<DataModelIds::tagFeatureEnum>(feature),                                           \
   static_cast<DataModelIds::tagValueEnum>(value),                                               \
   keyword,                                                                                      \
   index,                                                                                        \
   code,                                                                                         \
   variant,                                                                                      \
   TelemetryCodes::variantOn},
const TelemetryCodes::Row kaoTelemetryCodeRows[] = {
#include "TelemetryCodes.inc"
};
#undef ORDAN_TELEMETRY_CODE_ROW

#define ORDAN_TELEMETRY_INDEX_ROW(feature, keyword, index) \
  {static_cast<DataModelIds::tagFeatureEnum>(feature), keyword, index},
const TelemetryCodes::FeatureIndexRow kaoTelemetryFeatureIndexRows[] = {
#include "TelemetryFeatureIndex.inc"
};
#undef ORDAN_TELEMETRY_INDEX_ROW

}  // namespace

// The tables hold some three hundred rows and a job asks a dozen times: a
// walk costs less than building an index would.
const TelemetryCodes::Row* TelemetryCodes::Find(TableEnum eTable, DataModelIds::tagValueEnum eValue) {
  for (const Row& kroRow : kaoTelemetryCodeRows) {
    if (kroRow.eTable == eTable && kroRow.eValue == eValue) return &kroRow;
  }
  return nullptr;
}

int TelemetryCodes::GetTrackingIndex(DataModelIds::tagFeatureEnum eFeature) {
  for (const FeatureIndexRow& kroRow : kaoTelemetryFeatureIndexRows) {
    if (kroRow.eFeature == eFeature) return kroRow.iIndex;
  }
  return 0;
}

const TelemetryCodes::Row* TelemetryCodes::GetRows(size_t& ruiCount) {
  ruiCount = std::size(kaoTelemetryCodeRows);
  return kaoTelemetryCodeRows;
}

const TelemetryCodes::FeatureIndexRow* TelemetryCodes::GetFeatureIndexRows(size_t& ruiCount) {
  ruiCount = std::size(kaoTelemetryFeatureIndexRows);
  return kaoTelemetryFeatureIndexRows;
}
