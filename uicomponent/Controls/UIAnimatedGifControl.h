#pragma once
// Plays an animated GIF in an existing static window: the frames are split
// out of the GIF and decoded once, a thread of the control renders them one
// after another into an off-screen work surface (delays, disposals, offsets)
// and the window's paint copies that surface to the screen. The thread and
// the painting share the work surface under one lock.
#include <atomic>
#include <mutex>
#include <vector>

#include "CXString.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class ByteBuffer;
class IPicture;

class PANELKIT_API UIAnimatedGifControl {
 public:
  enum GIFBlockTypes {
    GIF_BLOCK_UNKNOWN = 0,
    GIF_BLOCK_APPLICATION_EXTENSION = 1,
    GIF_BLOCK_COMMENT_EXTENSION = 2,
    GIF_BLOCK_GRAPHIC_CONTROL_EXTENSION = 3,
    GIF_BLOCK_PLAIN_TEXT_EXTENSION = 4,
    GIF_BLOCK_IMAGE = 5,
    GIF_BLOCK_TRAILER = 6
  };

  struct TFrame {
    IPicture* pPicture = nullptr;
    SIZE frameSize{0, 0};
    SIZE frameOffset{0, 0};
    UINT uDelay = 0;
    bool fHasTransparentColor = false;
    bool fHasAutoTransparency = false;
    COLORREF crTransparent = 0;
    UINT uDisposal = 0;
  };

  UIAnimatedGifControl();
  virtual ~UIAnimatedGifControl();
  // The pictures, surfaces and thread belong to one control.
  UIAnimatedGifControl(const UIAnimatedGifControl&) = delete;
  UIAnimatedGifControl& operator=(const UIAnimatedGifControl&) = delete;

  void Initialize(HWND hWnd);
  static LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  bool Load(ByteBuffer* pBuffer);
  bool Load(const CXString& krsFileName);
  bool Load(HMODULE hModule, LPCWSTR pszResourceName, const CXString& krsResourceType);
  void UnLoad(bool fClearWindow);

  bool Draw();
  void Stop(bool fClearWindow);

  bool IsPlaying() const { return m_fPlaying.load(); }
  int GetFrameCount() const { return static_cast<int>(m_vFrames.size()); }
  SIZE GetSize() const { return m_imageSize; }
  COLORREF GetBkColor() const { return m_crBackground; }
  void SetBkColor(COLORREF cr);
  bool SetPaintRect(const RECT* pRect);
  bool GetPaintRect(RECT* pRect) const;
  void SetCentered(bool f) { m_fCentered = f; }
  bool GetCentered() const { return m_fCentered; }
  void SetFit(bool f) { m_fFit = f; }
  bool GetFit() const { return m_fFit; }
  void SetDistortion(bool f) { m_fDistortion = f; }
  bool GetDistortion() const { return m_fDistortion; }
  void PaintImage();

  void SetAllFramesDelay(int iDelay);
  void SetFrameDelay(int iFrame, int iDelay);
  int GetFrameDelay(int iFrame) const;
  bool GetHasTransparentFrame() const;
  bool GetHasAutoTransparentFrame() const;
  bool GetHasTransparentColor(int iFrame) const;
  bool GetHasAutoTransparentColor(int iFrame) const;
  COLORREF GetTransparentColor(int iFrame) const;
  void SetAllTransparentColor(COLORREF cr);
  void SetTransparentColor(int iFrame, COLORREF cr);

  // The wait after a frame of this delay (hundredths of a second): delays of
  // 5 or more as given, shorter ones (and none, -1) 100 ms.
  static DWORD FrameWaitMilliseconds(UINT uDelay);

 protected:
  bool PrepareDC(int iWidth, int iHeight);
  void ResetDataPointer();
  bool SkipNextGraphicBlock();
  UINT GetSubBlocksLen(UINT uOffset) const;
  GIFBlockTypes GetNextBlock() const;
  bool SkipNextBlock();
  int GetNextBlockLen() const;
  HGLOBAL GetNextGraphicBlock(UINT* puLength, UINT* puDelay, SIZE* pFrameSize, SIZE* pFrameOffset, UINT* puDisposal,
                              bool* pfHasTransparentColor, bool* pfHasAutoTransparency, COLORREF* pcrTransparent);
  static DWORD _ThreadAnimation(LPVOID pParam);
  void ThreadAnimation();
  void OnPaint();

  // One step of the play, each under the surface lock: the current frame
  // into the work surface (true when drawn), its disposal, and the move to
  // the next frame (the whole surface cleared after the last).
  bool RenderCurrentFrame();
  void DisposeCurrentFrame();
  void AdvanceFrame();
  HDC GetWorkDCForTesting() const { return m_hWorkDC; }
  int GetCurrentFrameForTesting() const { return m_iCurrentFrame; }

 private:
  void FillWork(const RECT& krRect);
  void DeleteSurfaces();

  HWND m_hWnd = nullptr;
  RECT m_paintRect{0, 0, 0, 0};
  SIZE m_imageSize{0, 0};
  COLORREF m_crBackground;
  int m_iCurrentFrame = 0;
  UINT m_uDataSize = 0;
  UINT m_uReadOffset = 0;
  UINT m_uGlobalColorTableSize = 0;
  std::atomic<bool> m_fPlaying{false};
  bool m_fFit = false;
  bool m_fDistortion = false;
  bool m_fCentered = false;
  std::atomic<bool> m_fStopRequested{false};
  std::atomic<bool> m_fReady{false};
  HDC m_hWorkDC = nullptr;
  HBITMAP m_hWorkBitmap = nullptr;
  HGDIOBJ m_hWorkReplaced = nullptr;
  HDC m_hSavedDC = nullptr;
  HBITMAP m_hSavedBitmap = nullptr;
  HGDIOBJ m_hSavedReplaced = nullptr;
  HDC m_hCopyDC = nullptr;
  HBITMAP m_hCopyBitmap = nullptr;
  HGDIOBJ m_hCopyReplaced = nullptr;
  HANDLE m_hThread = nullptr;
  HANDLE m_hStopEvent = nullptr;
  const BYTE* m_pData = nullptr;
  std::vector<TFrame> m_vFrames;
  WNDPROC m_pfnPreviousWndProc = nullptr;
  // The work, saved-area and copy surfaces and the current frame.
  mutable std::recursive_mutex m_surfaceLock;
};
