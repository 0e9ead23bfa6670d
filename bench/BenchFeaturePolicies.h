#pragma once
// The feature policies of the benchmarks that move settings outside a
// model: nothing is required or read-only, nothing takes part in the job
// ticket.
#include "DataModelIds.h"
#include "FeaturePolicies.h"
#include "SettingIdentifier.h"

namespace bench {

class BenchFeaturePolicies : public FeaturePolicies {
 public:
  BenchFeaturePolicies() : FeaturePolicies(DataModelIds::DM_MODE_DOC_AND_DEVICE) {}
  bool IsRequired(const SettingIdentifier&, bool) const override { return false; }
  bool IsReadOnly(const SettingIdentifier&, bool) const override { return false; }
  bool IsSavedInJtkf(const SettingIdentifier&) const override { return false; }
  bool IsLoadedFromJtkf(const SettingIdentifier&) const override { return false; }
  bool IsPrintedInJtkf(const SettingIdentifier&) const override { return false; }
};

}  // namespace bench
