#pragma once
// A picture on a drawing surface (a bitmap static): set from a module's
// resources or the product's folder, kept as a picture in the window property "pIpic" (-1 after a
// failed load, which draws nothing), drawn at its size or stretched to the
// control. Keep-unmirrored pictures keep their orientation in a
// right-to-left layout.
#include "UIDrawingSurfaceControl.h"
#include "UIImageUtility.h"

class IPicture;
class ProductData;

class PANELKIT_API UIImageControl : public UIDrawingSurfaceControl {
 public:
  UIImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                 bool fVisible, bool fStretch, bool fKeepUnmirrored);
  ~UIImageControl() override;
  // Only for types above 99 and a name; a missing resource leaves no picture.
  void setImage(HINSTANCE hInstance, ImageType eType, LPCWSTR pszName);
  // The same load under the resource type of the image type (100 or more).
  void setImageFromRes(HINSTANCE hInstance, ImageType eType, LPCWSTR pszName);
  // A picture file of the product family's folder; a missing file clears
  // the picture, no folder changes nothing.
  void setImage(ProductData& roProductData, ImageType eType, const CXString& krcsFileName);
  void draw(HWND hwnd, HDC hdc) override;
  LRESULT processMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool& rfHandled, bool f) override;
  bool hasPicture() const { return m_pPicture != nullptr && m_pPicture != reinterpret_cast<IPicture*>(-1); }

 protected:
  bool m_fStretch;
  IPicture* m_pPicture = nullptr;
  bool m_fKeepUnmirrored;
  bool m_fRightToLeft;
  UIImageUtility* m_pImageUtility = nullptr;  // made the current picture
};
