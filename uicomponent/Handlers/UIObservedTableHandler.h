#pragma once
// The base of the data sources that keep interface features and the model's
// in step from a table: the current settings they observe, each at its
// priority, registered and unregistered together, and the rows that pair a
// model value with the interface value that shows it.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "DataModelIds.h"
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

class DataModelFeatureServices;

// A current setting the handler observes, anywhere, at this priority.
struct UIObservedFeature {
  DataModelIds::tagFeatureEnum eFeature;
  unsigned int uiPriority;
};

// A model value and the interface value that shows it.
struct UIValueRow {
  DataModelIds::tagValueEnum eModel;
  DataModelIds::tagValueEnum eUi;
};

// An interface scope that stands for two model layers, each with its scope.
struct UILayerPairRow {
  DataModelIds::tagValueEnum eUi;
  DataModelIds::tagValueEnum aeLayers[2];
};

class PANELKIT_API UIObservedTableHandler : public DataSource, public IObserver {
 public:
  ~UIObservedTableHandler() override;
  UIObservedTableHandler(const UIObservedTableHandler&) = delete;
  UIObservedTableHandler& operator=(const UIObservedTableHandler&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;

  // The interface value of a model value, or iNone; the model value of an
  // interface value, or iNone.
  static int UiValueOf(std::span<const UIValueRow> kaRows, int iModel, int iNone);
  static int ModelValueOf(std::span<const UIValueRow> kaRows, int iUi, int iNone);
  // The row of an interface scope that stands for two layers, or null.
  static const UILayerPairRow* LayerPairOf(std::span<const UILayerPairRow> kaRows, int iUi);

 protected:
  explicit UIObservedTableHandler(std::span<const UIObservedFeature> kaObserved);

  // Observes the capabilities of the feature, anywhere, for its support.
  void registerForSupportChanges(DataModelObserverInterfaces& ro, DataModelIds::tagFeatureEnum e);
  void unregisterCurrentSettings();

  // While it lives the handler hears nothing of the current settings: its
  // own writes raise no notification. The registrations come back on every
  // way out, a throwing write included.
  class ObserversOff {
   public:
    explicit ObserversOff(UIObservedTableHandler& ro);
    ~ObserversOff();
    ObserversOff(const ObserversOff&) = delete;
    ObserversOff& operator=(const ObserversOff&) = delete;

   private:
    UIObservedTableHandler& m_ro;
  };

  static SettingIdentifier AnyOf(int iFeature);
  static SettingIdentifier In(const SettingIdentifier& kroContext, int iFeature);
  static std::vector<ValueId> ValuesOf(std::initializer_list<int> il);
  static bool IsSpecified(DataModelFeatureServices& ro, const SettingIdentifier& kro);
  static void SetOption(DataModelFeatureServices& ro, const SettingIdentifier& kro, int iValue);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;

 private:
  std::span<const UIObservedFeature> m_kaObserved;
};
