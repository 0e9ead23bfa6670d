#pragma once
// The fixed codes of the telemetry feature tracking, built from
// TelemetryCodes.tsv and TelemetryFeatureIndex.tsv: the tracking index of each
// reported feature, and the value code that each value of a tracker's table
// appends. Lookups go by the model's numbers; a value no row names is the
// tracker's business (each has its own fallback).
#include <cstddef>

#include "DataModelIds.h"

class TelemetryCodes {
 public:
  enum TableEnum : int {
    TCT_JOB_TYPE,
    TCT_PRINT_QUALITY,
    TCT_JOB_IDENTIFICATION,
    TCT_ACCOUNTING_SYSTEM,
    TCT_ACCOUNTING_PROMPT,
    TCT_INPUT_TRAY,
    TCT_MEDIA_SIZE,
    TCT_MEDIA_TYPE,
    TCT_FINISHING,
  };
  // Where a row's variant code applies instead of its code.
  enum VariantOnEnum : int { TVO_NONE, TVO_HEAVY_STOCK, TVO_FENNICK };

  struct Row {
    TableEnum eTable;
    DataModelIds::tagFeatureEnum eFeature;
    DataModelIds::tagValueEnum eValue;
    const char16_t* pszKeyword;
    int iIndex;  // 0 with code 0: a finishing item skipped without a pair
    int iCode;
    int iVariant;
    VariantOnEnum eVariantOn;
  };
  struct FeatureIndexRow {
    DataModelIds::tagFeatureEnum eFeature;
    const char16_t* pszKeyword;
    int iIndex;
  };

  // The row of the value in the table, null when the table has none. Media
  // types with a variant are found like the others: the caller picks the code.
  static const Row* Find(TableEnum eTable, DataModelIds::tagValueEnum eValue);
  // The tracking index of the feature, 0 for a feature the tracking does not report.
  static int GetTrackingIndex(DataModelIds::tagFeatureEnum eFeature);

  static const Row* GetRows(size_t& ruiCount);
  static const FeatureIndexRow* GetFeatureIndexRows(size_t& ruiCount);
};
