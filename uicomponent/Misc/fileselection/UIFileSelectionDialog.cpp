/*
 * Runs the platform's open or save dialog from settings kept in the object and holds on to the
 * chosen path. Each run fills the request anew with pointers into the object's own strings and
 * filter, calls the dialog, then takes the text buffers back before anyone reads them. A choice
 * passes through onFileChosen, which a derived class can use to refuse it. The path and name
 * getters answer only once some run has ended in a choice.
 */
#include "UIFileSelectionDialog.h"

#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "TextResourceLoader.h"

namespace {
// Both rooms count characters including the closing NUL, so a path has at most 260 and a title
// 512.
constexpr int kPathRoom = 261;
constexpr int kTitleRoom = 513;

// The result points into the string passed in, so that string must live and stay unchanged while
// the dialog runs. Null makes the dialog use its own default.
LPCWSTR OrNull(const CXString& krcs) { return krcs.IsEmpty() ? nullptr : static_cast<LPCWSTR>(krcs); }
}  // namespace

UIFileSelectionDialog::UIFileSelectionDialog(int iSaveMode, const CXString& krcsDefaultExtension,
                                             const CXString& krcsFileName, DWORD dwFlags, const ByteBuffer& krFilter,
                                             HWND hwndOwner)
    : m_oRequest{},
      m_iSaveMode(iSaveMode),
      m_oFilter(krFilter),
      m_csPath(krcsFileName),
      m_csDefaultExtension(krcsDefaultExtension) {
  m_oRequest.hwndOwner = hwndOwner;
  m_oRequest.Flags = dwFlags | OFN_EXPLORER;
}

UIFileSelectionDialog::~UIFileSelectionDialog() = default;

// Replaces the whole set, including flags a caller put in through request().
void UIFileSelectionDialog::setFlags(DWORD dwFlags) { m_oRequest.Flags = dwFlags | OFN_EXPLORER; }

// The error is written here only when nothing was chosen; after a choice it is left to
// onFileChosen.
bool UIFileSelectionDialog::doDialog(unsigned& ruExtendedError) {
  m_oRequest.lStructSize = sizeof(OPENFILENAMEW);
  // A longer initial name is cut to the room the dialog has.
  if (m_csPath.GetLength() >= kPathRoom) m_csPath = m_csPath.Left(kPathRoom - 1);
  m_oRequest.lpstrFile = m_csPath.GetBufferSetLength(kPathRoom);
  // Index 260 is the last place in the buffer, so the text ends inside it even when a name was cut
  // to 260 characters.
  m_oRequest.lpstrFile[kPathRoom - 1] = u'\0';
  m_oRequest.nMaxFile = kPathRoom;
  m_oRequest.lpstrFileTitle = m_csFileTitle.GetBufferSetLength(kTitleRoom);
  m_oRequest.lpstrFileTitle[0] = u'\0';
  m_oRequest.nMaxFileTitle = kTitleRoom;
  // The filter must end in two NULs whatever the caller gave: a buffer
  // without them is not handed to the dialog to read past its end.
  bool fFilterTerminated = m_oFilter.size() >= 4 && (m_oFilter.size() % 2) == 0;
  if (fFilterTerminated) {
    const size_t n = m_oFilter.size();
    // Two UTF-16 NULs are four zero bytes, hence the least size of 4 and the even length checked
    // before.
    fFilterTerminated = m_oFilter[n - 1] == 0 && m_oFilter[n - 2] == 0 && m_oFilter[n - 3] == 0 && m_oFilter[n - 4] == 0;
  }
  X_ASSERT((m_oFilter.empty() || fFilterTerminated), u"UIFileSelectionDialog: a filter must end in two NULs");
  m_oRequest.lpstrFilter = fFilterTerminated ? reinterpret_cast<LPCWSTR>(m_oFilter.data()) : nullptr;
  m_oRequest.lpstrCustomFilter = nullptr;
  m_oRequest.nMaxCustFilter = 0;
  m_oRequest.nFilterIndex = 0;
  m_oRequest.lpstrInitialDir = OrNull(m_csInitialDirectory);
  m_oRequest.lpstrTitle = OrNull(m_csTitle);
  m_oRequest.lpstrDefExt = OrNull(m_csDefaultExtension);
  // Template and hook members are kept only while their flag is set, so values left from an
  // earlier use of request() do not reach the dialog.
  if ((m_oRequest.Flags & OFN_ENABLETEMPLATE) == 0) {
    m_oRequest.hInstance = nullptr;
    m_oRequest.lpTemplateName = nullptr;
  }
  if ((m_oRequest.Flags & OFN_ENABLEHOOK) == 0) {
    m_oRequest.lpfnHook = nullptr;
    m_oRequest.lCustData = 0;
  }
  const BOOL fChosen = m_iSaveMode != 0 ? GetSaveFileNameW(&m_oRequest) : GetOpenFileNameW(&m_oRequest);
  // Read straight after the dialog, before another common dialog call can replace it. Zero after a
  // false answer means the user cancelled.
  const DWORD dwError = fChosen ? 0 : CommDlgExtendedError();
  m_csPath.ReleaseBuffer(-1);
  m_csFileTitle.ReleaseBuffer(-1);
  m_oRequest.lpstrFile = nullptr;
  m_oRequest.lpstrFileTitle = nullptr;
  if (fChosen) {
    // Set before onFileChosen so that an override can already call getPathName. It is never reset,
    // so the path stays readable even when the override refuses.
    m_fDone = true;
    return onFileChosen(ruExtendedError);
  }
  ruExtendedError = dwError;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIFileSelectionDialog::doDialog() - User canceled or closed - Extended Error = %d",
              static_cast<int>(dwError));
  return false;
}

bool UIFileSelectionDialog::onFileChosen(unsigned&) { return true; }

CXString UIFileSelectionDialog::getPathName() const {
  if (!m_fDone) {
    X_ASSERT(false, u"UIFileSelectionDialog::getPathName() cannot be called if doDialog() not called first.");
    return CXString();
  }
  return m_csPath;
}

CXString UIFileSelectionDialog::getFileName() const {
  if (!m_fDone) {
    X_ASSERT(false, u"UIFileSelectionDialog::getFileName() cannot be called if doDialog() not called first.");
    return CXString();
  }
  // Taken from the path, not from the title buffer: in "C:\D\a.txt" the last backslash is at 4,
  // which gives "a.txt". A path without one is returned whole.
  const int iSlash = m_csPath.ReverseFind(u'\\');
  return iSlash < 0 ? m_csPath : m_csPath.Mid(iSlash + 1);
}

ByteBuffer UIFileSelectionDialog::makeFileFilter(UINT uTextId, const CXString& krcsPattern) {
  const CXString csText = TextResourceLoader::LoadStringW(uTextId);
  ByteBuffer o;
  auto append = [&o](const CXString& krcs) {
    for (int i = 0; i < krcs.GetLength(); ++i) {
      const WCHAR wc = krcs[i];
      // Low byte first, as the dialog reads UTF-16 here: 0x20AC becomes AC, 20.
      o.push_back(static_cast<BYTE>(wc & 0xFF));
      o.push_back(static_cast<BYTE>(wc >> 8));
    }
    o.push_back(0);
    o.push_back(0);
  };
  append(csText);
  append(krcsPattern);
  // The second NUL that closes the list. Text "A" with pattern "*" gives 10 bytes, the last four
  // of them zero, which is what doDialog checks for.
  o.push_back(0);
  o.push_back(0);
  return o;
}
