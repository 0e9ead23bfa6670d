#pragma once
// The printer's installed options as its stored device settings hold them
// (the collection "installable-options-actual-col"), given to a model of
// any account last, over what its state or the device's auto-configuration
// gave: the options are the printer's, chosen by whoever may change the
// printer or learned from the device, the same for every account until the
// device is learned again; the device's stapling ("kvnd-device-staple"),
// which follows its finisher, comes with them. Each stored member the model
// supports with another value is set as a change, so that the model's rules
// that follow the installed hardware (the finishing it offers among them)
// run over it.
// Settings that cannot be read, and members or values the model does not
// offer, change nothing.
#include "DataSource.h"
#include "PlatformTypes.h"

class StoredInstalledOptions final : public DataSource {
 public:
  StoredInstalledOptions() = default;
  StoredInstalledOptions(const StoredInstalledOptions&) = delete;
  StoredInstalledOptions& operator=(const StoredInstalledOptions&) = delete;

  // The printer whose stored settings the next model takes; the handle
  // stays the caller's.
  void SetPrinter(HANDLE hPrinter) { m_hPrinter = hPrinter; }

  void IntegrateSourceData(SourceDataIntegratorInterfaces&) override {}
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  HANDLE m_hPrinter = nullptr;
};
