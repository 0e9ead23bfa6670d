#pragma once
// The library's statics that others depend on are built in a fixed order
// across its source files: a lower number is built earlier and destroyed
// later, and statics without an order are built after all of these. Within
// one number the statics of a source file are built in their written order.
// The order keeps these dependencies: a lock before whatever is built with a
// pointer to it; the timer set-up lock before the first performance scopes;
// the pool manager before the per-thread storage (so that every pool hands
// its blocks back before the manager goes); the category maps and the
// performance scopes before the debug-message manager.
#define ORDAN_STATIC_ORDER(n) __attribute__((init_priority(n)))

#define ORDAN_ORDER_APPLICATION 1010
#define ORDAN_ORDER_OPERATING_SYSTEM 1020
#define ORDAN_ORDER_PRINT_DRIVER 1030
#define ORDAN_ORDER_PRINTER 1040
#define ORDAN_ORDER_PRODUCT_DATA 1050
#define ORDAN_ORDER_UTC_TIME 1060
#define ORDAN_ORDER_PERSISTENT_ATTRIBUTE_NAMES 1070
#define ORDAN_ORDER_CAB_HANDLE_COUNTER 1080
#define ORDAN_ORDER_CAB_COMPRESSED_BUFFER 1090
#define ORDAN_ORDER_CAB_FILE_REGISTRY 1100
#define ORDAN_ORDER_CONSTRAINT_CONTEXT_NAMES 1110
#define ORDAN_ORDER_CONTEXT_NAME_TABLES 1120
#define ORDAN_ORDER_PERFORMANCE_EVENT_NAMES 1130
#define ORDAN_ORDER_CONFIGURATION_NAMES 1140
// The configuration managers' names, in this order.
#define ORDAN_ORDER_ACCOUNT_ID_NAMES 1141
#define ORDAN_ORDER_COMMON_CONFIGURATION_NAMES 1142
#define ORDAN_ORDER_CUSTOM_MEDIA_NAMES 1143
#define ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES 1144
#define ORDAN_ORDER_ACCESS_AND_NUMBER_CONSTANTS 1150
// The access lists come first at that number, then these, in this order.
#define ORDAN_ORDER_HOT_KEY_ATOM 1151
#define ORDAN_ORDER_MRU_TABLE 1152
#define ORDAN_ORDER_NUMBER_CONSTANTS 1153
#define ORDAN_ORDER_TELEMETRY_NAMES 1160
#define ORDAN_ORDER_TEXT_RESOURCE_LOCK 1170
#define ORDAN_ORDER_TEST_AUTOMATION 1180
#define ORDAN_ORDER_TIMER_SETUP 1190
#define ORDAN_ORDER_MEMORY_POOL_MANAGER 1200
#define ORDAN_ORDER_PER_THREAD_STORAGE 1210
#define ORDAN_ORDER_DEBUG_MESSAGE_FACILITY 1220
#define ORDAN_ORDER_TEXT_RESOURCE_MAPS 1230
#define ORDAN_ORDER_STATUS_VARIABLES 1240
// The port monitor's status variables come first at that number, then
// these, in this order.
#define ORDAN_ORDER_LOW_RIGHTS_STATUS_VARIABLES 1241
#define ORDAN_ORDER_PORT_MONITOR_NAME 1242
#define ORDAN_ORDER_DIAGNOSTIC_COUNTER 1243
#define ORDAN_ORDER_OCCURRENCE_INTERVALS 1244
#define ORDAN_ORDER_LOGON_TIME_CACHE 1245
#define ORDAN_ORDER_ENVIRONMENT_CACHE 1246
#define ORDAN_ORDER_UTILITIES_NAMES 1250
#define ORDAN_ORDER_XML_CONFIGURATION_NAMES 1260
// The file manager's names, then the parser's.
#define ORDAN_ORDER_XML_CONFIG_MANAGER_NAMES 1261
#define ORDAN_ORDER_XML_CONFIG_PARSER_NAMES 1262
// The library's entry: process attach once the ordered statics exist,
// process detach before any of them goes.
#define ORDAN_ORDER_LIBRARY_ENTRY 60000
