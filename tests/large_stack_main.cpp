// The main of the test programs whose code recurses once per nesting level
// of a formula (the reader's layers, the number readers): GoogleTest runs
// the tests on a thread with the stack the program itself runs on, so that
// a depth the tests pass is one the program reaches. On Windows that is the
// main thread: speak.exe and the test programs are linked with one stack
// reserve (the toolchain files). The native build's sanitizers make every
// frame many times larger (AddressSanitizer keeps each local between
// poisoned redzones), so there the tests run on a thread with the stack on
// which the parser fuzz targets run their inputs (tests/sanitized_stack.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <pthread.h>

#include <cstdio>

#include "tests/sanitized_stack.h"
#endif

namespace {

#if defined(_WIN32)
int RunOnTheProgramsStack() {
  return RUN_ALL_TESTS();
}
#else
void* RunTests(void* status) {
  *static_cast<int*>(status) = RUN_ALL_TESTS();
  return nullptr;
}

int RunOnTheProgramsStack() {
  int status = 1;
  pthread_attr_t attributes;
  pthread_t thread;
  if (pthread_attr_init(&attributes) != 0 ||
      pthread_attr_setstacksize(&attributes, langmod_test::kSanitizedStack) != 0 ||
      pthread_create(&thread, &attributes, RunTests, &status) != 0) {
    std::fprintf(stderr, "no thread with a stack of %zu MiB to run the tests on\n",
                 langmod_test::kSanitizedStack >> 20);
    return 1;
  }
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return status;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  return RunOnTheProgramsStack();
}
