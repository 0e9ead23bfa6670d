// The per-thread fault seam of the cabinet library.
#include "CabinetFaults.h"

#include "CabinetInternal.h"

namespace plat {
namespace {

// Keeps, for each thread, a use count and at most one armed failure per kind. FaultFires counts
// every use, armed or not, and compares the count with the armed one, so threads need no lock.
struct FaultState {
  unsigned uses[static_cast<int>(CabinetFault::Count)] = {};
  unsigned firesAt[static_cast<int>(CabinetFault::Count)] = {};  // 0: not armed
  int codes[static_cast<int>(CabinetFault::Count)] = {};
  bool anyArmed = false;
};

thread_local FaultState t_faults;

}  // namespace

void ArmCabinetFault(CabinetFault kind, unsigned nth, int errorCode) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= static_cast<int>(CabinetFault::Count)) return;
  // Stored as an absolute count: after 5 uses, nth 2 fires at use 7. Arming again replaces the
  // earlier setting.
  t_faults.firesAt[k] = nth == 0 ? 0 : t_faults.uses[k] + nth;
  t_faults.codes[k] = errorCode;
  if (nth != 0) t_faults.anyArmed = true;
}

void ClearCabinetFaults() { t_faults = FaultState(); }

unsigned CabinetFaultUses(CabinetFault kind) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= static_cast<int>(CabinetFault::Count)) return 0;
  return t_faults.uses[k];
}

namespace cab {

bool FaultFires(CabinetFault kind, int* code) {
  FaultState& s = t_faults;
  int k = static_cast<int>(kind);
  ++s.uses[k];
  if (!s.anyArmed || s.firesAt[k] == 0 || s.firesAt[k] != s.uses[k]) return false;
  // Disarmed before returning, so one arming fires once.
  s.firesAt[k] = 0;
  if (code != nullptr) *code = s.codes[k];
  return true;
}

}  // namespace cab
}  // namespace plat
