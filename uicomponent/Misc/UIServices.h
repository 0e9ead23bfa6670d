#pragma once
// The services of one dialog or property sheet, handed to every control and
// container: its dialog-unit conversion, which copies share.
#include <memory>

#include "DialogConversion.h"
#include "PanelkitExport.h"

class PANELKIT_API UIServices {
 public:
  UIServices() : m_spDialogConversion(std::make_shared<DialogConversion>()) {}
  DialogConversion* getDialogConversion() const { return m_spDialogConversion.get(); }

 private:
  std::shared_ptr<DialogConversion> m_spDialogConversion;
};
