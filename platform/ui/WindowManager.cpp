/*
 * Holds the process's classes, windows, top-level order and thread queues in tables behind one
 * mutex. Methods look a handle up under that lock and answer with a copy or a shared pointer, so
 * results outlive a window's removal. A window enters through AddWindow, is marked by BeginDestroy
 * and leaves through RemoveWindow, or through ThreadEnded when its thread ends first; both
 * removals share UnlinkLocked. Work on device contexts and queues is gathered under the lock and
 * done after it is released.
 */
#include "WindowManager.h"

#include <algorithm>
#include <iterator>

#include "Gdi.h"
#include "GdiSurface.h"
#include "PlatformThreads.h"
#include "ThreadMessageQueue.h"
#include "UiDialogs.h"
#include "UiNames.h"
#include "Window.h"
#include "WindowClass.h"
#include "ThreadOwned.h"

namespace {

// Closes the thread's queue and releases its windows when the thread ends.
struct ThreadQueueHolder {
  std::shared_ptr<ThreadMessageQueue> spQueue;
  // Runs as the thread ends. The pointer is set by CurrentQueue, so a thread that never asked for
  // its queue has nothing to report here.
  ~ThreadQueueHolder() {
    if (spQueue) WindowManager::Get().ThreadEnded(spQueue->GetThreadId());
  }
};

thread_local plat::ThreadOwned<ThreadQueueHolder> tl_oQueueHolder;

}  // namespace

WindowManager& WindowManager::Get() {
  // Never destroyed: threads may still end (and release their windows) while
  // the process runs its static destructors.
  static WindowManager* s_poManager = new WindowManager;
  return *s_poManager;
}

// Two classes clash when their names match and either their modules are the same or both are
// global. Two modules may thus each keep a local class of the same name.
ATOM WindowManager::AddClass(const WNDCLASSEXW& krDescription, DWORD& rdwError) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const bool fGlobal = (krDescription.style & CS_GLOBALCLASS) != 0;
  for (const auto& sp : m_vClasses) {
    if (!sp->MatchesName(krDescription.lpszClassName)) continue;
    if (sp->GetInstance() == krDescription.hInstance || (fGlobal && sp->IsGlobal())) {
      rdwError = ERROR_CLASS_ALREADY_EXISTS;
      return 0;
    }
  }
  // Atoms count up from 0xC001 to 0xFFFF and are not given out again after RemoveClass, so 16383
  // registrations can succeed in the life of the process. Stopping here keeps the 16-bit counter
  // from wrapping to 0, which means failure.
  if (m_uLastAtom == 0xFFFF) {
    rdwError = ERROR_NOT_ENOUGH_MEMORY;
    return 0;
  }
  const ATOM atom = ++m_uLastAtom;
  m_vClasses.push_back(std::make_shared<WindowClass>(krDescription, atom));
  return atom;
}

bool WindowManager::RemoveClass(LPCWSTR pszNameOrAtom, HINSTANCE hInstance, DWORD& rdwError) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = std::find_if(m_vClasses.begin(), m_vClasses.end(), [&](const std::shared_ptr<WindowClass>& sp) {
    return sp->Matches(pszNameOrAtom, hInstance);
  });
  if (it == m_vClasses.end()) {
    rdwError = ERROR_CLASS_DOES_NOT_EXIST;
    return false;
  }
  // The count goes up in AddWindow and down in UnlinkLocked, so a class can go as soon as its last
  // window is unlinked.
  if ((*it)->m_cWindows > 0) {
    rdwError = ERROR_CLASS_HAS_WINDOWS;
    return false;
  }
  m_vClasses.erase(it);
  return true;
}

std::shared_ptr<WindowClass> WindowManager::FindClass(LPCWSTR pszNameOrAtom, HINSTANCE hInstance) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Two passes are needed: in a single one, a global class registered earlier would win over the
  // module's own class of the same name.
  for (const auto& sp : m_vClasses)
    if (sp->Matches(pszNameOrAtom, hInstance)) return sp;
  for (const auto& sp : m_vClasses)
    if (sp->IsGlobal() && sp->MatchesName(pszNameOrAtom)) return sp;
  return nullptr;
}

// Makes the calling thread the window's owner. That decides whose queue RemoveWindow purges and
// which windows ThreadEnded takes away.
std::shared_ptr<Window> WindowManager::AddWindow(const std::shared_ptr<WindowClass>& krspClass,
                                                 HWND hwndParent, bool fMessageOnly, DWORD dwStyle,
                                                 DWORD dwExStyle, HMENU hMenu, HINSTANCE hInstance) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (hwndParent != nullptr) {
    auto itParent = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwndParent));
    // An unknown parent fails here, before a handle is used or a table changed.
    if (itParent == m_mapWindows.end()) return nullptr;
  }
  // Handles are never reused, so a stale handle can never reach a new window.
  m_uLastHandle += 4;
  // The first window gets 0x10004, the next 0x10008, and so on.
  HWND hwnd = reinterpret_cast<HWND>(m_uLastHandle);
  auto spWindow = std::make_shared<Window>(hwnd, krspClass, GetCurrentThreadId(), hwndParent, fMessageOnly,
                                           dwStyle, dwExStyle, hMenu, hInstance);
  m_mapWindows.emplace(m_uLastHandle, spWindow);
  // A pop-up with an owner is listed twice: here among the top-level windows and below among its
  // owner's children. A window with both WS_POPUP and WS_CHILD counts as a child only.
  if (!fMessageOnly && (hwndParent == nullptr || ((dwStyle & WS_POPUP) != 0 && (dwStyle & WS_CHILD) == 0)))
    m_vZOrder.insert(m_vZOrder.begin(), hwnd);
  // A new child goes behind its existing siblings and stays there until BringToTop moves it to the
  // front.
  if (hwndParent != nullptr)
    m_mapWindows[reinterpret_cast<ULONG_PTR>(hwndParent)]->m_vChildren.push_back(hwnd);
  ++krspClass->m_cWindows;
  return spWindow;
}

// The shared pointer keeps the object alive after RemoveWindow, but holding it does not hold the
// lock that guards the mutable fields.
std::shared_ptr<Window> WindowManager::FindWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  return it == m_mapWindows.end() ? nullptr : it->second;
}

// Test and mark happen under one lock, so of two callers destroying the same window just one gets
// true and goes on.
bool WindowManager::BeginDestroy(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end() || it->second->m_fDestroying) return false;
  it->second->m_fDestroying = true;
  return true;
}

// Returns a copy, so a caller can walk it while destroying the children, which edits the real
// list. Handles in it may have gone by the time they are used.
std::vector<HWND> WindowManager::ChildrenOf(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  return it == m_mapWindows.end() ? std::vector<HWND>() : it->second->m_vChildren;
}

std::vector<HWND> WindowManager::TopLevelWindows() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_vZOrder;
}

void WindowManager::BringToTop(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = std::find(m_vZOrder.begin(), m_vZOrder.end(), hwnd);
  if (it != m_vZOrder.end()) {
    // Moves the one window to the front and keeps the others in order: with A, B, C listed,
    // raising C gives C, A, B.
    std::rotate(m_vZOrder.begin(), it, it + 1);
    // An owned pop-up is found in the z-order and ends here, so its place in its owner's child
    // list does not change.
    return;
  }
  // A child goes above its siblings: first in its parent's list, where a
  // point's search meets it first.
  auto itWindow = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (itWindow == m_mapWindows.end() || itWindow->second->GetParent() == nullptr) return;
  auto itParent = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(itWindow->second->GetParent()));
  if (itParent == m_mapWindows.end()) return;
  auto& rv = itParent->second->m_vChildren;
  auto itChild = std::find(rv.begin(), rv.end(), hwnd);
  if (itChild != rv.end()) std::rotate(rv.begin(), itChild, itChild + 1);
}

bool WindowManager::SetStyle(HWND hwnd, DWORD dwStyle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  it->second->SetStyle(dwStyle);
  return true;
}

bool WindowManager::SetExStyle(HWND hwnd, DWORD dwExStyle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  it->second->SetExStyle(dwExStyle);
  return true;
}

bool WindowManager::SetProcessId(HWND hwnd, DWORD dwProcessId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  it->second->m_dwProcessId = dwProcessId;
  return true;
}

// The caller holds m_mutex and its own shared pointer to the window: erasing the map entry at the
// end may drop the table's last reference while rWindow is still in use.
void WindowManager::UnlinkLocked(Window& rWindow) {
  if (rWindow.GetParent() != nullptr) {
    auto itParent = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(rWindow.GetParent()));
    // The parent may have been unlinked earlier, for instance when ThreadEnded takes a thread's
    // windows in no particular order.
    if (itParent != m_mapWindows.end()) {
      auto& rv = itParent->second->m_vChildren;
      rv.erase(std::remove(rv.begin(), rv.end(), rWindow.GetHandle()), rv.end());
    }
  }
  m_vZOrder.erase(std::remove(m_vZOrder.begin(), m_vZOrder.end(), rWindow.GetHandle()), m_vZOrder.end());
  --rWindow.GetClass()->m_cWindows;
  rWindow.m_mapProperties.clear();
  m_mapWindows.erase(reinterpret_cast<ULONG_PTR>(rWindow.GetHandle()));
}

// Takes the window out of the tables under the lock, then deletes its contexts and purges its
// queue with the lock released, so those calls may come back into the manager.
void WindowManager::RemoveWindow(HWND hwnd) {
  std::shared_ptr<ThreadMessageQueue> spQueue;
  std::vector<HDC> vDCs;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
    if (it == m_mapWindows.end()) return;
    std::shared_ptr<Window> spWindow = it->second;
    // The queue belongs to the owner thread, which need not be the caller. There may be none, and
    // then nothing is purged.
    auto itQueue = m_mapQueues.find(spWindow->GetThreadId());
    if (itQueue != m_mapQueues.end()) spQueue = itQueue->second;
    // Swapping empties the window's list, so a TakeDC by someone still holding the window's handle
    // cannot claim a context that is about to be deleted.
    vDCs.swap(spWindow->m_vDCs);
    UnlinkLocked(*spWindow);
  }
  // A destroyed window's device contexts die with it.
  for (HDC hdc : vDCs) DeleteDC(hdc);
  if (spQueue) spQueue->PurgeWindow(hwnd);
}

// Stores the new rectangle and, when the size changed, replaces the pixels. A pure move, say from
// {10,10,110,60} to {20,20,120,70}, stays 100 by 50 and keeps its surface. A window that has no
// surface yet gets one of the current size from SurfaceOf.
bool WindowManager::SetPlacement(HWND hwnd, const RECT& krcPlacement) {
  std::shared_ptr<GdiSurface> spResized;
  std::vector<HDC> vDCs;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
    if (it == m_mapWindows.end()) return false;
    Window& rWindow = *it->second;
    const RECT krcOld = rWindow.m_rcPlacement;
    rWindow.m_rcPlacement = krcPlacement;
    const LONG kcx = krcPlacement.right - krcPlacement.left, kcy = krcPlacement.bottom - krcPlacement.top;
    // A resized window's pixels take its new size; what it showed stays at
    // the top left, and its contexts draw on the new pixels.
    if (rWindow.m_spSurface && (kcx != krcOld.right - krcOld.left || kcy != krcOld.bottom - krcOld.top)) {
      spResized = GdiSurface::Create(kcx, kcy, false);
      // If no new surface can be made, the window keeps its old pixels although the rectangle has
      // already changed.
      if (spResized) {
        GdiSurface::Draw(*spResized, 0, 0, rWindow.m_spSurface->Width(), rWindow.m_spSurface->Height(), *rWindow.m_spSurface,
                         0, 0, rWindow.m_spSurface->Width(), rWindow.m_spSurface->Height(), false, 0);
        rWindow.m_spSurface = spResized;
        // Copied, not swapped out: the window still owns these contexts and they must stay on its
        // list for ReleaseDC.
        vDCs = rWindow.m_vDCs;
      }
    }
  }
  // Runs after the lock is released; the list is empty unless a new surface was put in.
  for (HDC hdc : vDCs) RetargetSurfaceDC(hdc, spResized);
  return true;
}

bool WindowManager::GetScreenRect(HWND hwnd, RECT& rrcScreen) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  // The chain up to the top window (short: kept on the stack while it
  // fits); each placement is then laid into its parent's screen rectangle
  // from the top down.
  const Window* apoShort[16];
  std::vector<const Window*> vLong;
  size_t cChain = 0;
  // The first 16 windows stay in the array. The 17th copies those 16 into the vector, which from
  // then on holds the whole chain.
  auto append = [&](const Window* po) {
    if (cChain < std::size(apoShort)) {
      apoShort[cChain] = po;
    } else {
      if (vLong.empty()) vLong.assign(std::begin(apoShort), std::end(apoShort));
      vLong.push_back(po);
    }
    ++cChain;
  };
  append(it->second.get());
  for (HWND hwndParent = it->second->GetParent(); hwndParent != nullptr && cChain < 4096;) {
    auto itParent = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwndParent));
    // A parent no longer listed ends the chain, and the last window found is then taken as placed
    // on the screen directly.
    if (itParent == m_mapWindows.end()) break;
    append(itParent->second.get());
    hwndParent = itParent->second->GetParent();
  }
  // Index 0 is the window asked about and the last index is the topmost ancestor.
  const Window* const* kpoChain = vLong.empty() ? apoShort : vLong.data();
  RECT rc = kpoChain[cChain - 1]->m_rcPlacement;
  // Starts one below the topmost window, whose placement is already in rc, and ends after index 0.
  // A window without parent skips the loop.
  for (size_t i = cChain - 1; i-- > 0;) {
    const Window& krParent = *kpoChain[i + 1];
    const Window& krWindow = *kpoChain[i];
    RECT rcIn = krWindow.m_rcPlacement;
    // A child of a right-to-left parent is placed from the parent's right
    // edge: its x runs leftwards. Owned windows are not mirrored.
    if ((krWindow.GetStyle() & WS_CHILD) != 0 && (krParent.GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
      // In a parent 200 wide, a child at 10 to 60 shows at 140 to 190: left and right trade places
      // and the width stays 50.
      const LONG kcxParent = rc.right - rc.left;
      rcIn = RECT{kcxParent - krWindow.m_rcPlacement.right, rcIn.top, kcxParent - krWindow.m_rcPlacement.left, rcIn.bottom};
    }
    // A child at {10,20,60,40} in a parent whose screen corner is (100,50) lands at
    // {110,70,160,90}. The result is not clipped to the parent.
    rc = RECT{rc.left + rcIn.left, rc.top + rcIn.top, rc.left + rcIn.right, rc.top + rcIn.bottom};
  }
  rrcScreen = rc;
  return true;
}

bool WindowManager::GetPlacement(HWND hwnd, RECT& rrcPlacement) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  rrcPlacement = it->second->m_rcPlacement;
  return true;
}

bool WindowManager::GetClientSize(HWND hwnd, LONG& rcx, LONG& rcy) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  rcx = it->second->m_rcPlacement.right - it->second->m_rcPlacement.left;
  rcy = it->second->m_rcPlacement.bottom - it->second->m_rcPlacement.top;
  return true;
}

std::shared_ptr<GdiSurface> WindowManager::SurfaceOf(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return nullptr;
  Window& rWindow = *it->second;
  // Made on first need at the window's present size and kept from then on. If creation fails the
  // field stays null, so the caller gets null and the next call tries again.
  if (!rWindow.m_spSurface)
    rWindow.m_spSurface = GdiSurface::Create(rWindow.m_rcPlacement.right - rWindow.m_rcPlacement.left,
                                             rWindow.m_rcPlacement.bottom - rWindow.m_rcPlacement.top, false);
  return rWindow.m_spSurface;
}

bool WindowManager::AddDC(HWND hwnd, HDC hdc) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  it->second->m_vDCs.push_back(hdc);
  return true;
}

// Searches the lists of all windows, because contexts are recorded per window and not in a table
// of their own.
HWND WindowManager::WindowOfDC(HDC hdc) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& krEntry : m_mapWindows)
    if (std::find(krEntry.second->m_vDCs.begin(), krEntry.second->m_vDCs.end(), hdc) != krEntry.second->m_vDCs.end())
      return reinterpret_cast<HWND>(krEntry.first);
  return nullptr;
}

bool WindowManager::TakeDC(HWND hwnd, HDC hdc) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  std::vector<HDC>& rv = it->second->m_vDCs;
  auto itDC = std::find(rv.begin(), rv.end(), hdc);
  // A context of another window, or one already taken back, is refused, so a second release of the
  // same context returns false.
  if (itDC == rv.end()) return false;
  rv.erase(itDC);
  return true;
}

bool WindowManager::SetText(HWND hwnd, const std::u16string& krstrText) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  it->second->m_strText = krstrText;
  return true;
}

bool WindowManager::GetText(HWND hwnd, std::u16string& rstrText) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  rstrText = it->second->m_strText;
  return true;
}

// cchBuffer must be at least 1, since room for the terminator is subtracted from an unsigned
// count. "Hello" into a buffer of 4 gives "Hel" and returns 3.
long long WindowManager::CopyText(HWND hwnd, char16_t* pszBuffer, size_t cchBuffer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return -1;
  const std::u16string& krstr = it->second->m_strText;
  const size_t kcch = std::min(krstr.size(), cchBuffer - 1);
  std::copy(krstr.begin(), krstr.begin() + static_cast<std::ptrdiff_t>(kcch), pszBuffer);
  pszBuffer[kcch] = u'\0';
  return static_cast<long long>(kcch);
}

long long WindowManager::TextLength(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  // An existing window with empty text gives 0, which keeps it apart from the -1 for an unknown
  // window.
  return it == m_mapWindows.end() ? -1 : static_cast<long long>(it->second->m_strText.size());
}

bool WindowManager::SetProp(HWND hwnd, LPCWSTR pszName, HANDLE hData) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return false;
  // Setting a name again replaces its value; names differing only in case share one entry.
  it->second->m_mapProperties[Window::PropertyKey(pszName)] = hData;
  return true;
}

HANDLE WindowManager::GetProp(HWND hwnd, LPCWSTR pszName) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return nullptr;
  auto itProp = it->second->m_mapProperties.find(Window::PropertyKey(pszName));
  // Null also comes back for an unknown window and for a property stored as null, so callers
  // cannot tell these apart.
  return itProp == it->second->m_mapProperties.end() ? nullptr : itProp->second;
}

HANDLE WindowManager::RemoveProp(HWND hwnd, LPCWSTR pszName) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapWindows.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == m_mapWindows.end()) return nullptr;
  auto itProp = it->second->m_mapProperties.find(Window::PropertyKey(pszName));
  if (itProp == it->second->m_mapProperties.end()) return nullptr;
  // The value is read before the erase, which invalidates the iterator.
  HANDLE hData = itProp->second;
  it->second->m_mapProperties.erase(itProp);
  return hData;
}

std::shared_ptr<ThreadMessageQueue> WindowManager::CurrentQueue() {
  // Later calls take this path without the lock. The holder belongs to the calling thread, so no
  // other thread can come between this check and the creation below.
  if (tl_oQueueHolder->spQueue) return tl_oQueueHolder->spQueue;
  const DWORD dwThreadId = GetCurrentThreadId();
  auto spQueue = std::make_shared<ThreadMessageQueue>(dwThreadId);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapQueues[dwThreadId] = spQueue;
  }
  // Filling the holder is what makes the thread's end reach ThreadEnded.
  tl_oQueueHolder->spQueue = spQueue;
  return spQueue;
}

// Does not create a queue: null for a thread that has not yet asked for its own, or whose queue
// was removed when it ended.
std::shared_ptr<ThreadMessageQueue> WindowManager::QueueOf(DWORD dwThreadId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapQueues.find(dwThreadId);
  return it == m_mapQueues.end() ? nullptr : it->second;
}

void WindowManager::ThreadEnded(DWORD dwThreadId) {
  // The thread's windows go without messages: the objects behind their
  // procedures may be gone already.
  std::shared_ptr<ThreadMessageQueue> spQueue;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The windows are gathered first because UnlinkLocked erases from the map, which would
    // invalidate the iterator of a loop running over it. The vector also keeps each window alive
    // while it is unlinked.
    std::vector<std::shared_ptr<Window>> vOwned;
    for (const auto& entry : m_mapWindows)
      if (entry.second->GetThreadId() == dwThreadId) vOwned.push_back(entry.second);
    for (const auto& sp : vOwned) UnlinkLocked(*sp);
    auto it = m_mapQueues.find(dwThreadId);
    if (it != m_mapQueues.end()) {
      spQueue = it->second;
      m_mapQueues.erase(it);
    }
  }
  // Closed outside the lock and after its removal from the table, so QueueOf can no longer hand it
  // out.
  if (spQueue) spQueue->Close();
}

std::vector<HWND> WindowManager::AllWindows() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<HWND> v;
  for (const auto& kr : m_mapWindows)
    if (!kr.second->m_fDestroying) v.push_back(kr.second->GetHandle());
  // The map has no order of its own. Handles only grow, so sorting by handle also lists windows in
  // the order of their creation.
  std::sort(v.begin(), v.end());
  return v;
}
