#pragma once
// The types the printer-selection panel's parts share: the contexts, the
// sort orders and one context's view settings.
#include "CXString.h"

enum PrintSelectionContext : int {
  CONTEXT_MY_PRINTERS = 1,
  CONTEXT_DISCOVERY = 2,
  CONTEXT_WALKUP = 3,
  CONTEXT_ADDRESS_SEARCH = 5,
  CONTEXT_CLOUD = 6,
};

enum SortOrder : int {
  SORT_DEFAULT = 1000,
  SORT_NAME = 1001,
  SORT_MODEL = 1002,
  SORT_DNS_NAME = 1003,
  SORT_IP_ADDRESS = 1004,
  SORT_LOCATION = 1005,
  SORT_FEATURES = 1006,
  SORT_STATUS = 1007,
  SORT_DEVICE_NAME = 1008,
};

struct _ViewData {
  SortOrder eSortOrder = SORT_DEFAULT;
  bool bShowUnavailable = false;
  bool bGroup = false;
  bool bShowMore = false;
  bool bMakerOnly = false;
  bool bAuthCloudOnly = false;
  CXString sFilter;
};
