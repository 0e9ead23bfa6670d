#pragma once
// The services of one dialog or property sheet, handed to every control and
// container: its dialog-unit conversion, which copies share.
#include <memory>

#include "CXString.h"
#include "DialogConversion.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;
class ProductData;

class PANELKIT_API UIServices {
 public:
  UIServices() : m_spDialogConversion(std::make_shared<DialogConversion>()) {}
  virtual ~UIServices() = default;
  UIServices(const UIServices&) = default;
  UIServices& operator=(const UIServices&) = default;
  DialogConversion* getDialogConversion() const { return m_spDialogConversion.get(); }
  // The driver's help location (a template with one "%s" for the topic);
  // empty when the driver has none.
  static CXString GetHelpFile(DataModelFeatureServices& roFeatureServices, ProductData& roProductData);

 private:
  std::shared_ptr<DialogConversion> m_spDialogConversion;
};
