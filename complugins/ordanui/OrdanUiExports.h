#pragma once
// The functions dlgplug exports to the other plug-ins. (This module's
// portion so far: the print-time model export.)
#include "PlatformTypes.h"

class ApplicationFeatureServicesBase;
class IOrdanDriverSettingsHelper;
class IPrintCoreHelper;
class MsFeatureManager;
class WorkflowObjectWithReusableDataModel;
class XDevmode;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

#define ORDANUI_EXPORT extern "C" __attribute__((visibility("default")))

// A new workflow object of the printer holding the model instantiated from
// the job's DEVMODE (may be null) and the DEVMODE validated by it, its lock
// count 1; the caller owns it and deletes it while dlgplug is loaded. Null
// for a null or INVALID_HANDLE_VALUE printer handle. A DEVMODE of the full
// public size has its device and form names cut at character 31. An
// exception destroys the new object and reaches the caller.
ORDANUI_EXPORT WorkflowObjectWithReusableDataModel* OrdanUiInstantiateDataModelAndValidatePrintTimeDevmode(
    HANDLE hPrinter, DEVMODEW* pPublicDevmode, IPrintCoreHelper* pCoreHelper);

// A new feature manager over the XDevmode (borrowed), for the workflow
// plug-in, which binds this name and owns and deletes the manager. The
// arguments are MsFeatureManager::CreateMsFeatureManagerFromDevmode's (the
// UI plug-in's form); an exception reaches the caller.
ORDANUI_EXPORT MsFeatureManager* CreateMsFeatureManagerFromDevmodeForWorkflowObject(
    HANDLE hPrinter, XDevmode& roDevmode, LONG lContext, IPrintCoreHelper* pCoreHelper,
    ApplicationFeatureServicesBase* pApplicationFeatureServices, bool fAssertOnUntestedBaseDriverVersion);

// The value a settings session's model (an object of dlgplug's class
// factory) leaves the user of the named setting where the device's
// restrictions take some of its values: the one a held restricted value
// gives way to, as the job's at printing does. The text stays the
// session's. E_INVALIDARG for an object of no session of dlgplug.
ORDANUI_EXPORT HRESULT OrdanSettingsValueLeftToUser(IOrdanDriverSettingsHelper* poSession, LPCWSTR pszName,
                                                    LPCWSTR* ppszValue);
