#include "Tracer.h"

#include "DebugMessageManager.h"
#include "OrdanDebugMessage.h"
#include "OrdanUtilities.h"

Tracer::Tracer(LPCWSTR pszFile, DWORD dwLine, LPCWSTR pszMethod, const DebugMessageCategories& kroCategories,
               const DebugMessageCategories& kroMatchedCategories, LPCWSTR pszMessage, bool fSingleLine)
    : m_csFile(pszFile != nullptr ? pszFile : u""),
      m_dwLine(dwLine),
      m_csMethod(pszMethod != nullptr ? pszMethod : u""),
      m_oCategories(kroCategories),
      m_oMatchedCategories(kroMatchedCategories),
      m_csMessage(pszMessage != nullptr ? pszMessage : u""),
      m_fSingleLine(fSingleLine),
      m_fExitIdentifierSet(false) {
  CXString csText;
  if (m_fSingleLine) {
    csText = m_csMessage.IsEmpty() ? CXString(u"ENTER/EXIT") : m_csMessage;
  } else {
    csText = u"ENTER";
    if (!m_csMessage.IsEmpty()) {
      csText += u": ";
      csText += m_csMessage;
    }
  }
  Write(csText, m_dwLine);
}

Tracer::~Tracer() {
  if (m_fSingleLine) return;
  try {
    CXString csText(u"EXIT");
    if (m_fExitIdentifierSet) csText += m_csExitIdentifier;
    if (!m_csMessage.IsEmpty()) {
      csText += u": ";
      csText += m_csMessage;
    }
    Write(csText, 0);
  } catch (...) {
    // An exit line that cannot be made is lost; a destructor never throws.
  }
}

void Tracer::SetExitIdentifier(DWORD dwIdentifier) {
  m_fExitIdentifierSet = true;
  m_csExitIdentifier = OrdanUtilities::formatString(u"(%lu)", dwIdentifier);
}

void Tracer::Write(const CXString& krcsText, DWORD dwLine) const {
  DebugMessageManager& roManager = GetDebugMessageManager();
  const OrdanDebugMessage oMessage(krcsText, roManager.IsShowFileName() ? m_csFile : CXString(), dwLine,
                                   roManager.IsShowMethod() ? m_csMethod : CXString());
  roManager.AddMessage(false, m_oCategories, m_oMatchedCategories, true, oMessage);
}
