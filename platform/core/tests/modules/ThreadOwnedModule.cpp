// A module whose thread-owned object a thread uses and then unloads the
// module before it ends: the object still ends with the thread.
#include "ThreadOwned.h"

namespace {

struct CountsEnd {
  int* piEnded = nullptr;
  ~CountsEnd() {
    if (piEnded != nullptr) ++*piEnded;
  }
};
thread_local plat::ThreadOwned<CountsEnd> t_oCounts;

}  // namespace

extern "C" __attribute__((visibility("default"))) void ThreadOwnedModuleUse(int* piEnded) {
  t_oCounts->piEnded = piEnded;
}
