#pragma once
// Whether another thread of this process has reached a wait: it sleeps in
// the kernel inside a futex call, where every lock's, condition's and
// object's wait of the process ends up once it must wait. A test that
// releases something only once a thread waits on it (to see that the
// thread did wait) waits for this with WaitForWork, never for a moment: on
// a loaded machine the thread may not have run at all by then.
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace ordantest {

// The calling thread's id, for another thread to ask ThreadWaits of.
inline pid_t ThisThreadId() { return pid_t(syscall(SYS_gettid)); }

// False while it runs, or when the thread is not there.
inline bool ThreadWaits(pid_t tid) {
  if (tid <= 0) return false;
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long lCall = -1;
  // A running thread's line is "running".
  return static_cast<bool>(in >> lCall) && lCall == SYS_futex;
}

}  // namespace ordantest
