#pragma once
// An attribute whose feature is not supported where it stands.
#include "SettingsValidatorProblem.h"

class HUBMODEL_API UnsupportedFeatureProblem : public SettingsValidatorProblem {
 public:
  using SettingsValidatorProblem::SettingsValidatorProblem;
  ~UnsupportedFeatureProblem() override;
  CXString GetDumpDisplayString(bool) override { return CXString(); }
  void Dump(bool) const override {}
};
