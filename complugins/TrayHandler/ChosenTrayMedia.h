#pragma once
// The tray and media a job's pages are given for the tray its DEVMODE
// chose: one rule for the PostScript page set-up and the XPS job ticket,
// which must ask the device for the same media.
#include "DataModelIds.h"
#include "PlatformTypes.h"

class ApplicationFeatureServicesBase;
class MsDevmodeValueMapper;
class WorkflowBase;
struct _devicemodeW;

namespace chosentray {

// The workflow's cached device value of an information item, as a value of
// the feature; unspecified without a workflow or a value.
LONG CachedDeviceValue(WorkflowBase* poWorkflow, HANDLE hPrinter, LONG lItem, LONG lFeature);

// The tray the DEVMODE's bin names; unspecified without a DEVMODE or for a
// bin the mapper does not know, which leaves the tray to the printer.
DataModelIds::tagValueEnum TrayOfBin(MsDevmodeValueMapper& roMapper, const _devicemodeW* kpPublic);

struct TrayMedia {
  DataModelIds::tagValueEnum eTray = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum eMediaType = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum eMediaColor = DataModelIds::VAL_UNSPECIFIED;
  bool fFromTrayTable = false;  // the type is the one loaded in the tray
};

// For a chosen tray (neither unspecified nor automatic): the media type
// loaded in it, asked of the printer's default tray (its cached device
// value, automatic when that is none of the fixed values), or, when what is
// loaded there is not known, whatever media is ready in it. Any other tray
// leaves roMedia as it is.
void ApplyChosenTray(ApplicationFeatureServicesBase& roServices, WorkflowBase* poWorkflow, HANDLE hPrinter,
                     TrayMedia& roMedia);

}  // namespace chosentray
