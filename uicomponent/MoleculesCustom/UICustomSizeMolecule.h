#pragma once
// The body of the custom paper size dialog: the size's name, recently used
// sizes and the width and length spins (its children), with a summary of
// the current size, the allowed ranges in the current unit, and the rule
// that a width greater than the length is swapped after a warning when the
// dialog checks the paper size.
#include "UICompositeMolecule.h"

class UIDimensionSpinMolecule;
class UIEditableListMolecule;
class UIMenuMolecule;
class UIPageSizeImageControl;
class UITextControl;

class PANELKIT_API UICustomSizeMolecule : public UICompositeMolecule {
 public:
  explicit UICustomSizeMolecule(const _UIMoleculeInitStruct& krInit);
  ~UICustomSizeMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  bool validateData() override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void updateUI();
  void checkWidthAgainstLength();
  // Minimum and maximum width and length, thousandths of a millimetre; the
  // maxima exchanged when the length's is at most the width's.
  void getSizeRanges(int& riMinWidth, int& riMaxWidth, int& riMinLength, int& riMaxLength, bool fFinalExchange = true);

  // "(" width separator length unit ")" of a size in thousandths of a millimetre.
  static CXString summaryText(int iWidth, int iLength, bool fInches, bool fRightToLeft);
  // One range line: width from - to, length from - to.
  static CXString rangeText(int iFrom1, int iTo1, int iFrom2, int iTo2, bool fInches);
  // A value close to a tenth of an inch goes onto it (thousandths of a millimetre).
  static int snapToTenthOfInch(int iValue);
  UITextControl* getSummary() const { return m_pSummary; }
  UITextControl* getRangeText(int i) const { return i == 0 ? m_pRange1 : m_pRange2; }
  // The page drawn to scale; null before initialize.
  UIPageSizeImageControl* getPreview() const { return m_pPreview; }

 private:
  void observe(bool fRegister);
  UIEditableListMolecule* m_pNameMolecule = nullptr;
  UIMenuMolecule* m_pMenuMolecule = nullptr;
  UIDimensionSpinMolecule* m_pWidthSpin = nullptr;
  UIDimensionSpinMolecule* m_pLengthSpin = nullptr;
  UITextControl* m_pSummary = nullptr;
  UITextControl* m_pLabel = nullptr;
  UITextControl* m_pRange1 = nullptr;
  UITextControl* m_pRange2 = nullptr;
  UIPageSizeImageControl* m_pPreview = nullptr;
};
