#pragma once
// The passcode of a secure-print or saved job, typed twice: the first edit
// is bound to a private entry feature, the second to the job's passcode
// feature itself, both limited to the device's longest passcode. The second
// edit is greyed until the first holds the device's shortest passcode (the
// molecule greys it, and sets the model's flag for rules that read it); OK
// is refused until both agree and obey the device's rules.
#include "SettingIdentifier.h"
#include "UICompositeMolecule.h"

class ByteBuffer;
class UIEditMolecule;
class UITextMolecule;

class PANELKIT_API UISecurePrintMolecule : public UICompositeMolecule {
 public:
  explicit UISecurePrintMolecule(const _UIMoleculeInitStruct& krInit);
  ~UISecurePrintMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  bool validateData() override;
  int needsToExist() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  UIEditMolecule* getEntryEdit() const { return m_pEntryEdit; }
  UIEditMolecule* getConfirmationEdit() const { return m_pConfirmationEdit; }
  const SettingIdentifier& getEntryFeature() const { return m_oEntryFeature; }
  const SettingIdentifier& getPasscodeFeature() const { return m_oPasscodeFeature; }
  int getMinimumLength() const { return m_iMinimumLength; }
  int getMaximumLength() const { return m_iMaximumLength; }

 private:
  ByteBuffer bytesOf(const SettingIdentifier& kro) const;
  void setConfirmationAllowed(bool fAllowed);
  void showConfirmationAllowed();
  SettingIdentifier confirmationFlag() const;

  UIEditMolecule* m_pEntryEdit = nullptr;
  UIEditMolecule* m_pConfirmationEdit = nullptr;
  UITextMolecule* m_pFirstLabel = nullptr;
  UITextMolecule* m_pSecondLabel = nullptr;
  int m_iMinimumLength = 0;
  int m_iMaximumLength = 0;
  int32_t m_iJobType = 0;
  bool m_fConfirmationAllowed = false;
  SettingIdentifier m_oEntryFeature;
  SettingIdentifier m_oPasscodeFeature;
  SettingIdentifier m_oEnablingFeature;
};
