#pragma once
// Feature policies of a document-and-device model whose five answers from
// the capabilities are all false, for tests that need a model's policies
// but not its capabilities.
#include "DataModelIds.h"
#include "FeaturePolicies.h"

class TestFeaturePolicies : public FeaturePolicies {
 public:
  TestFeaturePolicies() : FeaturePolicies(DataModelIds::DM_MODE_DOC_AND_DEVICE) {}
  bool IsRequired(const SettingIdentifier&, bool) const override { return false; }
  bool IsReadOnly(const SettingIdentifier&, bool) const override { return false; }
  bool IsSavedInJtkf(const SettingIdentifier&) const override { return false; }
  bool IsLoadedFromJtkf(const SettingIdentifier&) const override { return false; }
  bool IsPrintedInJtkf(const SettingIdentifier&) const override { return false; }
};
