#include "UIDefinitionRecords.h"
#include "UIBitmapButtonControlData.h"
#include "UIButtonControlData.h"
#include "UIEntryDefinitionRecords.h"
#include "UIImageControlData.h"
#include "UIListViewControl.h"

#include <cstring>

// The records, generated from UIDefinition/*.tsv at build time.
#include "UIDefinitionRecords.inc"
