#pragma once
// The two-sided printing combo box: the generic combo box of `sides` that
// rebuilds its entries when booklet printing is switched and names the
// current paper size in a restriction or information text that asks for it.
#include "UIComboBoxMolecule.h"

class PANELKIT_API UIDuplexMolecule : public UIComboBoxMolecule {
 public:
  explicit UIDuplexMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIDuplexMolecule() override;
  void activate() override;
  void deactivate() override;
  CXString adjustInfoButtonMessage(const CXString& krcsText) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The text marking a message that asks for the paper size.
  static constexpr unsigned kuPaperSizeMarkText = 2509;
  // The message with the paper size in place of its first "%s"; the message
  // is never used as a format, so any other "%" stays as it is.
  static CXString insertPaperSize(const CXString& krcsMessage, const CXString& krcsPaperSize);

 private:
  void rebuildEntries();
};
