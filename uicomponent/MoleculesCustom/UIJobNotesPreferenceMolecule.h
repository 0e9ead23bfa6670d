#pragma once
// An editable list of job notes whose chosen entry is mirrored into a text
// setting, with a flag setting that says that no note is chosen: the flag
// true selects the unspecified entry, a chosen entry sets the text and
// clears the flag.
#include "SettingIdentifier.h"
#include "UIDefinitionRecords.h"
#include "UIEditableListMolecule.h"

// The kind record of control kind 23: the text setting and the flag setting.
struct UIJobNotesSettingsRecord {
  UIFeatureReference text;
  UIFeatureReference flag;
};

class PANELKIT_API UIJobNotesPreferenceMolecule : public UIEditableListMolecule {
 public:
  explicit UIJobNotesPreferenceMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIJobNotesPreferenceMolecule() override;
  void activate() override;
  void deactivate() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateListFromModel();
  void updateModelFromList();
  const SettingIdentifier& getTextSetting() const { return m_fwcDM; }
  const SettingIdentifier& getFlagSetting() const { return m_fwcUnspecifiedFlag; }

 private:
  void observe(bool fRegister);

  SettingIdentifier m_fwcDM{DataModelIds::FEAT_ANY};
  SettingIdentifier m_fwcUnspecifiedFlag{DataModelIds::FEAT_ANY};
};
