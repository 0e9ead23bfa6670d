#pragma once
// The hives through which every registry access names where it goes: the
// platform's root keys and the maker's areas below the machine and the user.
// The table of roots and path prefixes lives with the port-monitor access
// code (OrdanPortMonitor::GetRegHkeyFromContext, GetKeyPathFromHkey).
#include <cstdint>

namespace HKeyRegistry {

enum _HKEYREGISTRY_ : uint16_t {
  Hkey_Port_Monitor_Key = 0,  // a key handle that lives inside the port monitor
  Hkey_First = Hkey_Port_Monitor_Key,
  Hkey_Local_Machine_Low_Rights_Storage = 1,
  Hkey_Local_Machine_Low_Rights_Storage_User = 2,
  Hkey_Local_Machine_Ordan = 3,
  Hkey_Local_Machine_Printer_Driver = 4,
  Hkey_Local_Machine_Printer_Driver_V5 = 5,
  Hkey_Current_User_Ordan = 6,
  Hkey_Current_User_Printer_Driver = 7,
  Hkey_Current_User_Printer_Driver_V5 = 8,
  Hkey_Current_User = 9,
  Hkey_Classes_Root = 10,
  Hkey_Users = 11,
  Hkey_Local_Machine = 12,
  Hkey_Performance_Data = 13,
  Hkey_Performance_Text = 14,
  Hkey_Performance_Nls_Text = 15,
  Hkey_Current_Config = 16,
  Hkey_Dyn_Data = 17,
  Hkey_Current_User_Local_Settings = 18,
  Hkey_Open_Handle = 19,  // the key uses the handle it was given
  Hkey_None = 20,         // a placeholder that receives a key later
  Hkey_Last = Hkey_None,
};

}  // namespace HKeyRegistry

// Both spellings work: HKeyRegistry::Hkey_Local_Machine and Hkey_Local_Machine.
using HKeyRegistry::_HKEYREGISTRY_;
using enum HKeyRegistry::_HKEYREGISTRY_;
