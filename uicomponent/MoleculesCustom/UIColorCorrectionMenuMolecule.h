#pragma once
// The colour correction as a menu button: the generic menu molecule whose
// pop-up menu leaves out, from a section that appends the supported
// corrections, those that must not be picked from the capability list
// (automatic, the custom correction, grey scale) and, for the listed
// product, none.
#include "CXString.h"
#include "UIMenuMolecule.h"
#include "UIPopupMenu.h"

class PANELKIT_API UIColorCorrectionPopupMenu final : public UIPopupMenu {
 public:
  using UIPopupMenu::UIPopupMenu;
  ~UIColorCorrectionPopupMenu() override;
  void customizeOptions(UIOptionEntryList& rlEntries, bool fAddCapabilityValues) override;

  void setProductUniqueId(const CXString& krcsId) { m_csProductUniqueId = krcsId; }
  const CXString& getProductUniqueId() const { return m_csProductUniqueId; }

 private:
  CXString m_csProductUniqueId;
};

class PANELKIT_API UIColorCorrectionMenuMolecule final : public UIMenuMolecule {
 public:
  explicit UIColorCorrectionMenuMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIColorCorrectionMenuMolecule() override;
  void createPopupMenu(const UIControlData* kpMenuDefinition, HWND hwndParent, HFONT hFont, HFONT hBoldFont) override;

  const CXString& getProductUniqueId() const { return m_csProductUniqueId; }

 private:
  CXString m_csProductUniqueId;
};
