#include "Application.h"

#include "PlatformProcess.h"
#include "UtilitiesStaticOrder.h"

ORDAN_STATIC_ORDER(ORDAN_ORDER_APPLICATION) CXString Application::m_csAppID;

CXString Application::GetCallingApplicationFilenameWithoutExtension() {
  WCHAR szPath[MAX_PATH + 1] = {};
  const DWORD cch = GetModuleFileNameW(nullptr, szPath, MAX_PATH);
  const CXString csPath(cch != 0 && cch < MAX_PATH ? szPath : u"");
  const LONG lSlash = csPath.ReverseFind(u'\\');
  CXString csName = csPath.Mid(lSlash + 1);
  const LONG lDot = csName.ReverseFind(u'.');
  if (lDot >= 0) csName = csName.Left(lDot);
  return csName;
}

void Application::SetAppSesssionIdForTelemetry(const CXString& krcsAppID) { m_csAppID = krcsAppID; }

CXString Application::GetAppSesssionIdForTelemetry() { return m_csAppID; }
