#pragma once
// The paper summary line: the generic summary that also keeps the private
// mismatch type up to date with the requested paper properties (size, type,
// colour) no loaded tray holds, names them in the info text that asks for
// them, and shows the input tray's restriction button when the tray or one
// of its options is restricted (the paper info feature's button otherwise).
#include <memory>

#include "UISummaryMolecule.h"

class UIOptionCapabilityCache;

class PANELKIT_API UIPaperSummaryMolecule : public UISummaryMolecule {
 public:
  explicit UIPaperSummaryMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPaperSummaryMolecule() override;
  void activate() override;
  void deactivate() override;
  bool hasRestrictionMessage(const InterpretedState& kroState) override;
  CXString getInfoButtonMessage(InfoButton* pButton) override;
  CXString adjustInfoButtonMessage(const CXString& krcsText) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // A click on the summary's picture: nothing for a fax job. True when the
  // click was taken up. The summary's own click by action stays in reach.
  using UISummaryMolecule::processImageClick;
  bool processImageClick();
  void updateMismatchType();
  void updatePaperInfoButton();

  // The mismatch type of the specified requested properties.
  static int mismatchTypeFor(bool fSize, bool fType, bool fColor);
  // The marker text of an info message that asks for the mismatching properties.
  static constexpr unsigned kuMismatchMarkText = 466;

 private:
  void observe(bool fRegister);
  std::unique_ptr<UIOptionCapabilityCache> m_apoInputTrayMessages;
};
