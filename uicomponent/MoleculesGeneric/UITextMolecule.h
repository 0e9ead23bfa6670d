/*
 * Adds to the text base a concrete control and the definition it was built from, and fills in the
 * creation and refresh steps the base calls.
 */
#pragma once
// A static text of a page (control kind 12, molecule type 16).
#include "UITextBaseMolecule.h"

class UITextControl;
class UITextControlData;

class PANELKIT_API UITextMolecule : public UITextBaseMolecule {
 public:
  explicit UITextMolecule(const _UIMoleculeInitStruct& krInit);
  ~UITextMolecule() override;
  void dump() const override;
  void doConstruction() override;
  void createTextControl(HWND hwndParent, HFONT hFont, HFONT hBoldFont, const UIControlData& krDefinition,
                         int iControlId, UIToolTips* pToolTips) override;
  void updateText() override;
  void updateState() override;
  UITextControl* getText() const { return m_pText; }

 private:
  UITextControl* m_pText = nullptr;
  // Points into the molecule's definition data and is not owned; null if no kind 12 control was
  // found.
  const UITextControlData* m_pTextControlData = nullptr;
};
