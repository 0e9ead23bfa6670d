#pragma once
// The preview picture of the colour pages: a sample photograph ("mimic",
// a bitmap resource of panelkit) drawn through a colour-correction table,
// the six slider values and the colour-by-words sentences by the engine's
// cp_adjust_image. The molecules set the table, the values and the list;
// applyAdjustments recomputes the output and repaints. A preview scale of 0
// or less counts as 1.
#include <vector>

#include "UIControl.h"
#include "cp_natlang.h"

// The correction value and the six slider values as the model holds them.
struct UIColorAdjustments {
  int iCorrection;
  int iLightness;
  int iSaturation;
  int iContrast;
  int iCyanRed;
  int iMagentaGreen;
  int iYellowBlue;
};

class PANELKIT_API UIColorAdjustmentImageControl : public UIControl {
 public:
  UIColorAdjustmentImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                SIZE sizeControl, long lMimicRes, int iScale);
  ~UIColorAdjustmentImageControl() override;
  UIColorAdjustmentImageControl(const UIColorAdjustmentImageControl&) = delete;
  UIColorAdjustmentImageControl& operator=(const UIColorAdjustmentImageControl&) = delete;

  void setMimicId(long lMimicRes, bool fRedraw);
  void setAdjustmentType(int iCorrection, bool fRedraw);
  // Takes the array (count entries and a null one, each from new[]); none for no sentences.
  void setAdjustmentList(char** ppszSentences, int iCount, bool fRedraw);
  void setAllAdjustments(const UIColorAdjustments& kroAdjustments);
  void applyAdjustments();

  // The correction table the preview uses for a correction value.
  static const cp_correction_table& tableFor(int iCorrection);

  int getScale() const { return m_iScale; }
  void setScale(int iScale) { m_iScale = iScale > 0 ? iScale : 1; }
  long getMimicId() const { return m_lMimicRes; }
  int getCorrection() const { return m_iCorrection; }
  int getSentenceCount() const { return m_iSentenceCount; }
  const char* const* getSentences() const { return m_ppszSentences; }
  int getImageWidth() const { return m_iWidth; }
  int getImageHeight() const { return m_iHeight; }
  // 24-bit bottom-up rows (blue, green, red), padded to 4 bytes.
  const std::vector<unsigned char>& getSource() const { return m_vSource; }
  const std::vector<unsigned char>& getOutput() const { return m_vOutput; }
  void paint(HDC hdc);

  float m_fLightness = 0;
  float m_fContrast = 0;
  float m_fSaturation = 0;
  float m_fCyanRed = 0;
  float m_fMagentaGreen = 0;
  float m_fYellowBlue = 0;

 private:
  bool loadMimic(long lMimicRes);
  void freeSentences();

  long m_lMimicRes = 0;
  int m_iScale = 1;
  int m_iCorrection = 0;
  int m_iWidth = 0;
  int m_iHeight = 0;
  std::vector<unsigned char> m_vSource;
  std::vector<unsigned char> m_vOutput;
  char** m_ppszSentences = nullptr;
  int m_iSentenceCount = 0;
};
