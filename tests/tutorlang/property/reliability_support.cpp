#include "tests/tutorlang/property/reliability_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

#if defined(_WIN32)
#include <malloc.h>
#include <windows.h>
#else
// Linux i386, the native sanitizer build (build/native).
#include <alloca.h>
#include <pthread.h>
#include <sanitizer/common_interface_defs.h>
#define _alloca alloca
#endif

#if defined(_MSC_VER)
#define NOT_INLINED __declspec(noinline)
#else
#define NOT_INLINED __attribute__((noinline))
#endif

// Reading the thread's stack below the frames that used it is outside every
// object as far as AddressSanitizer is concerned.
#if defined(__clang__) || defined(__GNUC__)
#define STACK_INSPECTION __attribute__((no_sanitize_address))
#else
#define STACK_INSPECTION
#endif

namespace reliability {

namespace {

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0')
    return fallback;
  return std::strtoull(text, nullptr, 0);
}

// Stack painting: a pattern written below the thread's first frame before
// the work runs; the deepest byte that no longer holds it is the deepest the
// work reached.
constexpr std::uint8_t kPaint = 0xC3;
// Left unpainted at the bottom of the reservation: the guard pages and the
// frames of the thread's start.
constexpr std::size_t kUnpainted = 64 * 1024;

struct ThreadJob {
  const std::function<void()>* work;
  std::size_t stackBytes;
  std::size_t used;
};

// Kept out of line so that its frame, and the area in it, is gone when it
// returns.
NOT_INLINED std::uintptr_t Paint(std::size_t bytes) {
  auto* area = static_cast<std::uint8_t*>(_alloca(bytes));
  volatile std::uint8_t* painted = area;
  for (std::size_t i = bytes; i-- > 0;)
    painted[i] = kPaint;  // top down, page by page
  return reinterpret_cast<std::uintptr_t>(area);
}

STACK_INSPECTION std::size_t Untouched(const std::uint8_t* low, std::size_t painted) {
  std::size_t untouched = 0;
  while (untouched < painted && low[untouched] == kPaint)
    ++untouched;
  return untouched;
}

void RunPainted(ThreadJob& job) {
  const std::size_t painted = job.stackBytes - kUnpainted;
  const auto* low = reinterpret_cast<const std::uint8_t*>(Paint(painted));
  volatile std::uint8_t marker = 0;
  const auto top = reinterpret_cast<std::uintptr_t>(&marker);
  (*job.work)();
  const auto deepest = reinterpret_cast<std::uintptr_t>(low + Untouched(low, painted));
  job.used = top > deepest ? top - deepest : 0;
}

char crashNote[512];

#if defined(_WIN32)
DWORD WINAPI ThreadMain(void* parameter) {
  RunPainted(*static_cast<ThreadJob*>(parameter));
  return 0;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
  std::fprintf(stderr, "\ncrash (exception 0x%08lX) while checking: %s\n",
               static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode), crashNote);
  std::fflush(stderr);
  return EXCEPTION_EXECUTE_HANDLER;
}
#else
void* ThreadMain(void* parameter) {
  RunPainted(*static_cast<ThreadJob*>(parameter));
  return nullptr;
}

// The sanitizers report the fault itself (a stack overflow, a bad access)
// and then call this before the process ends.
void OnSanitizerDeath() {
  if (crashNote[0] != '\0') {
    std::fprintf(stderr, "\ncrash while checking: %s\n", crashNote);
    std::fflush(stderr);
  }
}
#endif

std::int32_t WordAt(const host::Tree::Snapshot& snapshot, const host::Change& field) {
  auto memory = snapshot.memory.find(field.label);
  if (memory == snapshot.memory.end() || field.offset + 4 > memory->second.size()) {
    return host::kCanaryWord;
  }
  std::int32_t value;
  std::memcpy(&value, memory->second.data() + field.offset, sizeof value);
  return value;
}

std::string Hex(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

std::string Where(const host::Change& field) {
  return field.label + "@" + std::to_string(field.offset);
}

}  // namespace

Settings SettingsFromEnvironment(int defaultIterations) {
  return {EnvironmentNumber("RELIABILITY_SEED", 20261224),
          static_cast<int>(EnvironmentNumber("RELIABILITY_ITERATIONS", defaultIterations))};
}

#if defined(_WIN32)
std::size_t RunOnThread(std::size_t stackBytes, const std::function<void()>& work) {
  ThreadJob job{&work, stackBytes, 0};
  HANDLE thread = CreateThread(nullptr, stackBytes, ThreadMain, &job,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr)
    std::abort();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return job.used;
}

CrashContext::CrashContext(const std::string& what) {
  static const bool installed = (SetUnhandledExceptionFilter(OnCrash), true);
  (void)installed;
  std::snprintf(crashNote, sizeof crashNote, "%s", what.c_str());
}
#else
std::size_t RunOnThread(std::size_t stackBytes, const std::function<void()>& work) {
  ThreadJob job{&work, stackBytes, 0};
  pthread_attr_t attributes;
  pthread_t thread;
  if (pthread_attr_init(&attributes) != 0 ||
      pthread_attr_setstacksize(&attributes, stackBytes) != 0 ||
      pthread_create(&thread, &attributes, ThreadMain, &job) != 0) {
    std::abort();
  }
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return job.used;
}

CrashContext::CrashContext(const std::string& what) {
  static const bool installed = (__sanitizer_set_death_callback(OnSanitizerDeath), true);
  (void)installed;
  std::snprintf(crashNote, sizeof crashNote, "%s", what.c_str());
}
#endif

CrashContext::~CrashContext() {
  crashNote[0] = '\0';
}

std::vector<std::string> ValueProblems(const Formula& formula, const FieldValues& expected) {
  std::vector<std::string> problems;
  const host::Tree::Snapshot now = formula.tree.Take();
  for (const auto& [field, value] : expected) {
    const std::int32_t actual = WordAt(now, field);
    if (actual != value) {
      problems.push_back(Where(field) + " holds " + std::to_string(actual) + ", expected " +
                         std::to_string(value));
    }
  }
  return problems;
}

std::vector<std::string> WriteProblems(const Formula& formula, const host::Tree::Snapshot& before,
                                       const FieldValues& expected) {
  std::vector<std::string> problems;
  const host::Tree::Snapshot now = formula.tree.Take();
  for (const host::Change& change : formula.tree.ChangesSince(before)) {
    if (expected.count(change) == 0) {
      problems.push_back("unexpected write " + Where(change) + ": " + Hex(WordAt(before, change)) +
                         " -> " + Hex(WordAt(now, change)));
    }
  }
  for (std::string& problem : ValueProblems(formula, expected))
    problems.push_back(problem);
  return problems;
}

std::vector<std::string> SpeechProblems(const Formula& formula, const host::SpeechResult& result,
                                        const PredictedSpeech& expected) {
  std::vector<std::string> problems;
  for (const std::string& failure : result.failures)
    problems.push_back("protocol: " + failure);
  for (const auto& [key, text] : expected.texts) {
    auto actual = result.texts.find(key);
    if (actual == result.texts.end()) {
      problems.push_back(SlotLabel(key) + " not spoken, expected " + host::Narrow(text));
    } else if (actual->second != text) {
      problems.push_back(SlotLabel(key) + " = " + host::Narrow(actual->second) + ", expected " +
                         host::Narrow(text));
    }
  }
  for (const auto& [key, text] : result.texts) {
    if (expected.texts.count(key) == 0) {
      problems.push_back(SlotLabel(key) + " spoken, expected silent: " + host::Narrow(text));
    }
  }
  for (const auto* changes : {&result.measureChanges, &result.fillChanges}) {
    const char* pass = changes == &result.measureChanges ? "measuring" : "filling";
    for (const host::Change& change : *changes) {
      if (expected.positions.count(change) == 0) {
        problems.push_back(std::string("the ") + pass + " pass wrote " + Where(change));
      }
    }
  }
  for (std::string& problem : ValueProblems(formula, expected.positions)) {
    problems.push_back(problem);
  }
  return problems;
}

std::vector<std::string> ProtocolProblems(const Formula& formula,
                                          const host::SpeechResult& result) {
  // The positions a fraction may move, with their values.
  FieldValues allowed;
  for (const auto& object : formula.tree.objects()) {
    if (object->kind() != host::CodeOf(host::Kind::Fraction))
      continue;
    const host::Object& numerator = formula.At(object->Pointer(host::offsets::kFractionNumerator));
    allowed[{numerator.label(), host::offsets::kOrder}] = 0;
    allowed[{object->label(), host::offsets::kFractionOwnOrder}] = 1;
  }
  std::vector<std::string> problems;
  for (const std::string& failure : result.failures)
    problems.push_back("protocol: " + failure);
  for (const auto* changes : {&result.measureChanges, &result.fillChanges}) {
    const char* pass = changes == &result.measureChanges ? "measuring" : "filling";
    for (const host::Change& change : *changes) {
      const auto found = allowed.find(change);
      if (found == allowed.end())
        problems.push_back(std::string("the ") + pass + " pass wrote " + Where(change));
    }
  }
  FieldValues written;
  for (const host::Change& change : result.fillChanges) {
    if (allowed.count(change) != 0)
      written[change] = allowed[change];
  }
  for (std::string& problem : ValueProblems(formula, written))
    problems.push_back(problem);
  return problems;
}

std::vector<std::string> SpeechProblemsOfModuleUnderTest(const Formula& formula,
                                                         const host::SpeechResult& result,
                                                         const PredictedSpeech& expected) {
  return kProposedBankUnderTest ? ProtocolProblems(formula, result)
                                : SpeechProblems(formula, result, expected);
}

namespace {

const std::u16string_view kClipFolders[] = {u"Bukvi\\",  u"Znaki\\",  u"M_MN_C\\",
                                            u"M_GN_P\\", u"M_MN_O\\", u"M_P_GN\\"};
constexpr std::u16string_view kCommaLetterClip = u"Bukvi\\,_b";

bool IsWholeClipName(std::u16string_view name) {
  for (const std::u16string_view folder : kClipFolders) {
    if (name.size() > folder.size() && name.substr(0, folder.size()) == folder)
      return true;
  }
  return false;
}

// The names of a clip list, the comma's letter clip kept whole.
std::vector<std::u16string_view> ClipNamesOf(std::u16string_view list) {
  std::vector<std::u16string_view> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(u',', start);
    if (list.substr(start, kCommaLetterClip.size()) == kCommaLetterClip)
      end = list.find(u',', start + kCommaLetterClip.size());
    if (end == std::u16string_view::npos)
      end = list.size();
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

std::vector<std::string> BrokenClipNames(const host::SpeechResult& result) {
  std::vector<std::string> problems;
  for (const auto& [key, text] : result.texts) {
    for (const std::u16string_view name : ClipNamesOf(text)) {
      if (!name.empty() && !IsWholeClipName(name)) {
        problems.push_back(SlotLabel(key) + " holds a broken clip name \"" +
                           host::Narrow(std::u16string(name)) + "\" in " + host::Narrow(text));
      }
    }
  }
  return problems;
}

std::string SlotLabel(const SlotKey& key) {
  return key.first->label() + host::SlotSuffix(key.second);
}

std::string Report(const std::vector<std::string>& problems) {
  constexpr std::size_t kShown = 15;
  std::ostringstream text;
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
    text << "  " << problems[i] << "\n";
  if (problems.size() > kShown)
    text << "  ... and " << problems.size() - kShown << " more\n";
  return text.str();
}

}  // namespace reliability
