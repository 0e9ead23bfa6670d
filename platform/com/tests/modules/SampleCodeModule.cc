// A module of code for the loading tests: one export, nothing else.
extern "C" __attribute__((visibility("default"))) int SampleCodeModuleAnswer() { return 42; }
