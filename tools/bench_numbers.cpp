// Measures how fast tutorlang.dll speaks long numbers, as a host would call
// it: the DLL loaded by name, a row of digit glyphs in the host's layout,
// PrepareSound, a buffer of the measured size, Sound.
//
// For runs of 10^4, 10^5 and 10^6 digits (a plain number, and a list of whole
// numbers with a "," glyph after every three digits) it prints the time per
// digit (best of several repetitions), the output size and rate, and a copy
// of the same number of output bytes as the machine's physical limit; then
// the growth from 10^5 to 10^6 digits and the memory the module needed while
// speaking the 10^6-digit number. Run by hand; not part of the tests.
//
// usage: bench_numbers [PATH-TO-DLL]   (default: tutorlang.dll beside the program)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>
#include <psapi.h>

namespace {

// The host's layout: byte offsets into every object.
constexpr std::size_t kSpeechText = 36;
constexpr std::size_t kSpeechLength = 40;
constexpr std::size_t kRowItems = 64;
constexpr std::size_t kRowItemCount = 68;
constexpr std::size_t kGlyph = 64;
constexpr std::size_t kReadMode = 264;
constexpr std::size_t kObjectSize = 272;

constexpr std::int32_t kRowKind = 9;
constexpr std::int32_t kGlyphKind = 10;
constexpr std::int32_t kListReadMode = 2;

int forbiddenCalls = 0;

// A host object: the virtual table pointer first (entry 0 the host's own,
// entry 1 the kind query, both member functions as the host's are), then
// the fields at fixed offsets.
class HostObject {
 public:
  virtual void HostOwn() { ++forbiddenCalls; }  // the module must never call it
  virtual std::int32_t Kind() = 0;

  template <class T>
  void Set(std::size_t offset, T value) {
    std::memcpy(reinterpret_cast<std::uint8_t*>(this) + offset, &value, sizeof value);
  }
  template <class T>
  T Get(std::size_t offset) const {
    T value;
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(this) + offset, sizeof value);
    return value;
  }
  bool FieldsStartAfterTable() const {
    return reinterpret_cast<const std::uint8_t*>(fields_) ==
           reinterpret_cast<const std::uint8_t*>(this) + sizeof(void*);
  }

 protected:
  HostObject() { std::memset(fields_, 0xA5, sizeof fields_); }

 private:
  std::uint8_t fields_[kObjectSize - sizeof(void*)];
};

class GlyphObject final : public HostObject {
 public:
  std::int32_t Kind() override { return kGlyphKind; }
};
class RowObject final : public HostObject {
 public:
  std::int32_t Kind() override { return kRowKind; }
};
static_assert(sizeof(GlyphObject) == kObjectSize && sizeof(RowObject) == kObjectSize,
              "host objects are exactly as large as the host's");

using SpeechExport = void(__cdecl*)(void*);

struct Module {
  HMODULE handle = nullptr;
  SpeechExport prepareSound = nullptr;
  SpeechExport sound = nullptr;
};

// One formula: a row whose glyphs form a single digit run.
class DigitRow {
 public:
  DigitRow(std::size_t digits, bool list) {
    std::uint32_t state = 20240613u;  // a fixed, varied digit pattern
    for (std::size_t i = 0; i < digits; ++i) {
      if (list && i != 0 && i % 3 == 0)
        Add(u',');
      state = state * 1103515245u + 12345u;
      Add(static_cast<char16_t>(u'0' + (state >> 16) % 10));
    }
    if (list)
      glyphs_.back()->Set<std::int32_t>(kReadMode, kListReadMode);
    row_.Set<void*>(kRowItems, items_.data());
    row_.Set<std::int32_t>(kRowItemCount, static_cast<std::int32_t>(items_.size()));
  }
  void* row() { return &row_; }
  GlyphObject& last() { return *glyphs_.back(); }
  std::size_t glyphCount() const { return items_.size(); }

 private:
  void Add(char16_t character) {
    glyphs_.push_back(std::make_unique<GlyphObject>());
    glyphs_.back()->Set<std::uint16_t>(kGlyph, character);
    glyphs_.back()->Set<std::int32_t>(kReadMode, 0);
    items_.push_back(glyphs_.back().get());
  }
  std::vector<std::unique_ptr<GlyphObject>> glyphs_;
  std::vector<void*> items_;
  RowObject row_;
};

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  return static_cast<double>(to.QuadPart - from.QuadPart) / frequency;
}

LARGE_INTEGER Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t;
}

struct Timing {
  double measure = 1e30;
  double allocate = 1e30;
  double fill = 1e30;
  double total = 1e30;  // measuring plus filling
  std::size_t outputCharacters = 0;
  bool consistent = true;
};

// One speaking as the host does it; keeps the buffer for the caller.
std::unique_ptr<wchar_t[]> SpeakOnce(const Module& module, DigitRow& digits, Timing& timing) {
  digits.last().Set<std::int32_t>(kSpeechLength, -1);
  const LARGE_INTEGER t0 = Now();
  module.prepareSound(digits.row());
  const LARGE_INTEGER t1 = Now();
  const std::int32_t measured = digits.last().Get<std::int32_t>(kSpeechLength);
  std::unique_ptr<wchar_t[]> buffer(new wchar_t[static_cast<std::size_t>(std::max(measured, 1))]);
  digits.last().Set<wchar_t*>(kSpeechText, buffer.get());
  const LARGE_INTEGER t2 = Now();
  module.sound(digits.row());
  const LARGE_INTEGER t3 = Now();

  timing.measure = std::min(timing.measure, Seconds(t0, t1));
  timing.allocate = std::min(timing.allocate, Seconds(t1, t2));
  timing.fill = std::min(timing.fill, Seconds(t2, t3));
  timing.total = std::min(timing.total, Seconds(t0, t1) + Seconds(t2, t3));
  const std::size_t length = measured > 0 ? std::wcslen(buffer.get()) : 0;
  if (measured < 1 || length + 1 != static_cast<std::size_t>(measured) ||
      (timing.outputCharacters != 0 && timing.outputCharacters != length)) {
    timing.consistent = false;
  }
  timing.outputCharacters = length;
  return buffer;
}

// The physical limit: copying the same number of bytes between buffers that
// are already in memory, best of several.
double CopyTime(std::size_t bytes, int repetitions) {
  std::vector<std::uint8_t> from(bytes, 0x31), to(bytes, 0);
  double best = 1e30;
  for (int r = 0; r < repetitions; ++r) {
    const LARGE_INTEGER t0 = Now();
    std::memcpy(to.data(), from.data(), bytes);
    const LARGE_INTEGER t1 = Now();
    best = std::min(best, Seconds(t0, t1));
  }
  volatile std::uint8_t sink = to[bytes / 2];
  (void)sink;
  return best;
}

// What reading the host's objects alone costs: per glyph the kind query and
// the character, as any reader of the row must do, best of several.
double ScanTime(DigitRow& digits, int repetitions) {
  double best = 1e30;
  std::uint32_t sum = 0;
  for (int r = 0; r < repetitions; ++r) {
    const LARGE_INTEGER t0 = Now();
    HostObject& row = *static_cast<HostObject*>(digits.row());
    void* const* items = row.Get<void* const*>(kRowItems);
    const std::int32_t count = row.Get<std::int32_t>(kRowItemCount);
    for (std::int32_t i = 0; i < count; ++i) {
      HostObject* glyph = static_cast<HostObject*>(items[i]);
      if (glyph->Kind() == kGlyphKind)
        sum += glyph->Get<std::uint16_t>(kGlyph);
    }
    const LARGE_INTEGER t1 = Now();
    best = std::min(best, Seconds(t0, t1));
  }
  volatile std::uint32_t sink = sum;
  (void)sink;
  return best;
}

// A copy into memory never touched before, as the first write of any new
// buffer is.
double FreshCopyTime(std::size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 0x31);
  double best = 1e30;
  for (int r = 0; r < 3; ++r) {
    std::unique_ptr<std::uint8_t[]> to(new std::uint8_t[bytes]);
    const LARGE_INTEGER t0 = Now();
    std::memcpy(to.get(), from.data(), bytes);
    const LARGE_INTEGER t1 = Now();
    best = std::min(best, Seconds(t0, t1));
  }
  return best;
}

struct CaseResult {
  std::size_t digits;
  bool list;
  Timing timing;
  double copy;       // the same output bytes between buffers already in memory
  double freshCopy;  // the same bytes into a buffer never touched before
  double scan;       // one pass of reading the host's glyphs, nothing else
};

CaseResult RunCase(const Module& module, std::size_t digitCount, bool list, int repetitions) {
  DigitRow digits(digitCount, list);
  CaseResult result{digitCount, list, {}, 0, 0, 0};
  std::wstring preview;
  for (int r = 0; r < repetitions; ++r) {
    std::unique_ptr<wchar_t[]> text = SpeakOnce(module, digits, result.timing);
    if (r == 0)
      preview.assign(text.get(), std::min<std::size_t>(std::wcslen(text.get()), 56));
  }
  const std::size_t outputBytes = (result.timing.outputCharacters + 1) * sizeof(wchar_t);
  result.copy = CopyTime(outputBytes, repetitions + 2);
  result.freshCopy = FreshCopyTime(outputBytes);
  result.scan = ScanTime(digits, repetitions);

  const Timing& t = result.timing;
  std::printf(
      "%-5s %8zu digits (%8zu glyphs): %7.2f ns/digit  measure %8.3f ms  fill %8.3f ms"
      "  host buffer %7.3f ms\n",
      list ? "list" : "plain", digitCount, digits.glyphCount(), t.total * 1e9 / digitCount,
      t.measure * 1e3, t.fill * 1e3, t.allocate * 1e3);
  std::printf(
      "      output %9zu chars, %7.1f M chars/s (both passes); copy of %zu bytes %.3f ms;"
      " both passes = %.1f x copy%s\n",
      t.outputCharacters, t.outputCharacters / t.total / 1e6, outputBytes, result.copy * 1e3,
      t.total / result.copy, t.consistent ? "" : "  OUTPUT INCONSISTENT");
  std::printf(
      "      for comparison: reading the host's glyphs alone %.3f ms per pass; the copy"
      " into fresh memory %.3f ms\n",
      result.scan * 1e3, result.freshCopy * 1e3);
  std::printf("      starts: %ls...\n", preview.c_str());
  return result;
}

PROCESS_MEMORY_COUNTERS MemoryCounters() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

// Memory while speaking the 10^6-digit number, measured first so that no
// earlier peak hides it: the peak counters' rise over the usage before the
// call, against the size of the output.
void MeasureMemory(const Module& module, std::size_t digitCount) {
  DigitRow digits(digitCount, false);
  const PROCESS_MEMORY_COUNTERS before = MemoryCounters();
  Timing timing;
  std::unique_ptr<wchar_t[]> text = SpeakOnce(module, digits, timing);
  const PROCESS_MEMORY_COUNTERS after = MemoryCounters();

  const double output = static_cast<double>((timing.outputCharacters + 1) * sizeof(wchar_t));
  const auto rise = [](SIZE_T peak, SIZE_T base) {
    return peak > base ? static_cast<double>(peak - base) : 0.0;
  };
  const double commit = rise(after.PeakPagefileUsage, before.PagefileUsage);
  const double working = rise(after.PeakWorkingSetSize, before.WorkingSetSize);
  std::printf("memory, %zu-digit number: output %.1f MB (the host's buffer holds it once)\n",
              digitCount, output / 1e6);
  std::printf(
      "      peak commit rise %.1f MB = %.2f x output; peak working set rise %.1f MB ="
      " %.2f x output\n",
      commit / 1e6, commit / output, working / 1e6, working / output);
  std::printf(
      "      without the host's buffer: %.2f x output (commit), %.2f x output (working "
      "set)\n\n",
      (commit - output) / output, (working - output) / output);
}

std::wstring DefaultModulePath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + L"tutorlang.dll";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring path = argc > 1 ? argv[1] : DefaultModulePath();
  Module module;
  module.handle = LoadLibraryW(path.c_str());
  if (module.handle == nullptr) {
    std::printf("cannot load %ls\n", path.c_str());
    return 1;
  }
  module.prepareSound = reinterpret_cast<SpeechExport>(
      reinterpret_cast<void*>(GetProcAddress(module.handle, "PrepareSound")));
  module.sound = reinterpret_cast<SpeechExport>(
      reinterpret_cast<void*>(GetProcAddress(module.handle, "Sound")));
  if (module.prepareSound == nullptr || module.sound == nullptr) {
    std::printf("PrepareSound or Sound missing\n");
    return 1;
  }
  if (!DigitRow(1, false).last().FieldsStartAfterTable()) {
    std::printf("this compiler does not put the virtual table pointer alone at offset 0\n");
    return 1;
  }

  MeasureMemory(module, 1000000);

  std::vector<CaseResult> results;
  for (const bool list : {false, true}) {
    for (const std::size_t digits :
         {std::size_t{10000}, std::size_t{100000}, std::size_t{1000000}}) {
      results.push_back(RunCase(module, digits, list, digits >= 1000000 ? 5 : 9));
    }
  }

  std::printf("\n");
  bool met = true;
  for (const bool list : {false, true}) {
    const CaseResult* mid = nullptr;
    const CaseResult* top = nullptr;
    for (const CaseResult& r : results) {
      if (r.list != list)
        continue;
      if (r.digits == 100000)
        mid = &r;
      if (r.digits == 1000000)
        top = &r;
    }
    const double growth = top->timing.total / mid->timing.total;
    const double copies = top->timing.total / top->copy;
    const double allocationShare =
        top->timing.allocate / (top->timing.total + top->timing.allocate);
    std::printf(
        "%-5s growth 10^5 -> 10^6 digits: %.2f (target <= 15); 10^6 digits: both passes"
        " %.1f x copy (target <= 25)\n",
        list ? "list" : "plain", growth, copies);
    std::printf(
        "      of which reading the host's glyphs twice alone is %.1f x copy; against the"
        " copy into fresh memory both passes are %.1f x;\n"
        "      allocating the host's buffer takes %.2f%% of the time (writing it first"
        " costs about one fresh copy, %.1f x copy)\n",
        2 * top->scan / top->copy, top->timing.total / top->freshCopy, allocationShare * 100,
        top->freshCopy / top->copy);
    met = met && growth <= 15 && copies <= 25 && top->timing.consistent;
  }
  std::printf("targets %s; forbidden host calls: %d\n", met ? "met" : "MISSED", forbiddenCalls);
  FreeLibrary(module.handle);
  return 0;
}
