#pragma once
// The router of one user interface: three ordered lists of registered (not
// owned) message handlers, appended at the end and removed from the end,
// for the pages (primary), the property-sheet frame (secondary) and the
// pop-up dialogs. A dispatch stops at the first handler that consumes.
#include <vector>

#include "PanelkitExport.h"

class UIMessageHandler;
struct _UIWindowsMessage;

class PANELKIT_API UIMessageManager {
 public:
  UIMessageManager() = default;
  virtual ~UIMessageManager();
  UIMessageManager(const UIMessageManager&) = delete;
  UIMessageManager& operator=(const UIMessageManager&) = delete;

  virtual void dump() const;

  void addPrimaryHandler(UIMessageHandler* pHandler) { m_vPrimary.push_back(pHandler); }
  void addSecondaryHandler(UIMessageHandler* pHandler) { m_vSecondary.push_back(pHandler); }
  void addDialogHandler(UIMessageHandler* pHandler) { m_vDialog.push_back(pHandler); }
  void removeLastPrimaryHandler();
  void removeLastSecondaryHandler();
  void removeLastDialogHandler();
  const std::vector<UIMessageHandler*>& primaryHandlers() const { return m_vPrimary; }
  const std::vector<UIMessageHandler*>& secondaryHandlers() const { return m_vSecondary; }
  const std::vector<UIMessageHandler*>& dialogHandlers() const { return m_vDialog; }

 private:
  std::vector<UIMessageHandler*> m_vPrimary;
  std::vector<UIMessageHandler*> m_vSecondary;
  std::vector<UIMessageHandler*> m_vDialog;
};
