// A module of code for the loading tests: an answer, and a thread that holds
// a reference of its own on the module and ends by releasing it.
#include "CodeModules.h"
#include "PlatformThreadCreation.h"

#ifndef SAMPLE_CODE_MODULE_ANSWER
#define SAMPLE_CODE_MODULE_ANSWER 42
#endif

extern "C" __attribute__((visibility("default"))) int SampleCodeModuleAnswer() { return SAMPLE_CODE_MODULE_ANSWER; }

namespace {

struct SelfReleasingThreadArgs {
  HMODULE hSelf;
  HANDLE hGo;          // the thread ends once this is set
  int* piFramesUnwound;
};

struct CountsUnwinding {
  int* pi;
  ~CountsUnwinding() { ++*pi; }
};

DWORD SelfReleasingThread(LPVOID pv) {
  SelfReleasingThreadArgs args = *static_cast<SelfReleasingThreadArgs*>(pv);
  delete static_cast<SelfReleasingThreadArgs*>(pv);
  CountsUnwinding oCount{args.piFramesUnwound};
  WaitForSingleObject(args.hGo, INFINITE);
  FreeLibraryAndExitThread(args.hSelf, 7);
}

}  // namespace

// Takes a reference on this module, starts the thread and returns its handle.
extern "C" __attribute__((visibility("default"))) HANDLE SampleCodeModuleStartSelfReleasingThread(HANDLE hGo,
                                                                                                 int* piFramesUnwound) {
  HMODULE hSelf = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&SampleCodeModuleAnswer),
                          &hSelf))
    return nullptr;
  return CreateThread(nullptr, 0, &SelfReleasingThread, new SelfReleasingThreadArgs{hSelf, hGo, piFramesUnwound}, 0,
                      nullptr);
}
