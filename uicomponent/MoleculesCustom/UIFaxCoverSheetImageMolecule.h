#pragma once
// The live preview of the fax cover sheet the job sends: the page in its
// paper's proportion, the sender block, the recipients and the notes, all
// taken from the cover-sheet features of the job's fax collection. The
// page's watermark is drawn by whoever observes the draw request event this
// molecule sends when the preview asks for it.
#include "CXString.h"
#include "UIMolecule.h"

class UIControlData;
class UIFaxCoverSheetImageControl;

class PANELKIT_API UIFaxCoverSheetImageMolecule : public UIMolecule {
 public:
  explicit UIFaxCoverSheetImageMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIFaxCoverSheetImageMolecule() override;
  UIFaxCoverSheetImageMolecule(const UIFaxCoverSheetImageMolecule&) = delete;
  UIFaxCoverSheetImageMolecule& operator=(const UIFaxCoverSheetImageMolecule&) = delete;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void setShow(bool fShow) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  UIFaxCoverSheetImageControl* getPreview() const { return m_pPreview; }

 private:
  void observe(bool fRegister);
  void invalidate(bool fErase);
  void UpdateCoverSheetShown(bool fRedraw);
  void UpdateMediaSize();
  void UpdateNotes();
  void UpdateRecipientInfo(bool fRedraw);
  void UpdateSenderInfoShown(bool fRedraw);
  void UpdateSenderName(bool fRedraw);
  void UpdateSenderOrganization(bool fRedraw);
  void UpdateSenderEmail(bool fRedraw);
  void UpdateSenderVoiceNumber(bool fRedraw);
  void UpdateSenderFaxNumber(bool fRedraw);
  void UpdateFromAnchorPointState();
  // One text of the cover-sheet collection into a text of the preview.
  void updateText(int iFeature, CXString& rcsTarget, bool fRedraw);
  int optionValue(const SettingIdentifier& kroSetting, bool fDefaultWhenUnspecified) const;

  const UIControlData* m_pImageControlData = nullptr;
  UIFaxCoverSheetImageControl* m_pPreview = nullptr;
  SIZE m_sizePreview{};
};
