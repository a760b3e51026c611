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

#include "host/module.h"
#include "host/objects.h"
#include "tools/bench_clock.h"

namespace {

namespace offsets = host::offsets;

constexpr std::int32_t kListReadMode = 2;

// One formula: a row whose glyphs form a single digit run, in the host's
// layout (every other byte a canary).
class DigitRow {
 public:
  DigitRow(std::size_t digits, bool list) {
    std::uint32_t state = 20240613u;  // a fixed, varied digit pattern
    for (std::size_t i = 0; i < digits; ++i) {
      if (list && i != 0 && i % 3 == 0)
        glyphs_.push_back(&tree_.Glyph(u','));
      state = state * 1103515245u + 12345u;
      glyphs_.push_back(&tree_.Glyph(static_cast<char16_t>(u'0' + (state >> 16) % 10)));
    }
    if (list)
      glyphs_.back()->SetInt(offsets::kReadMode, kListReadMode);
    row_ = &tree_.Row(glyphs_);
  }
  void* row() { return row_->address(); }
  host::Object& last() { return *glyphs_.back(); }
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  host::Tree tree_;
  std::vector<host::Object*> glyphs_;
  host::Object* row_ = nullptr;
};

using bench::Now;
using bench::Seconds;

struct Timing {
  double measure = 1e30;
  double allocate = 1e30;
  double fill = 1e30;
  double total = 1e30;  // measuring plus filling
  std::size_t outputCharacters = 0;
  bool consistent = true;
};

// One speaking as the host does it; keeps the buffer for the caller.
std::unique_ptr<wchar_t[]> SpeakOnce(const host::SpeechExports& module, DigitRow& digits,
                                     Timing& timing) {
  digits.last().SetInt(offsets::kSpeechLength, -1);
  const LARGE_INTEGER t0 = Now();
  module.PrepareSound(digits.row());
  const LARGE_INTEGER t1 = Now();
  const std::int32_t measured = digits.last().Int(offsets::kSpeechLength);
  std::unique_ptr<wchar_t[]> buffer(new wchar_t[static_cast<std::size_t>(std::max(measured, 1))]);
  digits.last().SetPointer(offsets::kSpeechText, buffer.get());
  const LARGE_INTEGER t2 = Now();
  module.Sound(digits.row());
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

template <class T>
T Field(const std::uint8_t* object, std::size_t offset) {
  T value;
  std::memcpy(&value, object + offset, sizeof value);
  return value;
}

// What reading the host's objects alone costs: per glyph the kind query and
// the character, as any reader of the row must do, best of several.
double ScanTime(DigitRow& digits, int repetitions) {
  double best = 1e30;
  std::uint32_t sum = 0;
  for (int r = 0; r < repetitions; ++r) {
    const LARGE_INTEGER t0 = Now();
    const auto* row = static_cast<const std::uint8_t*>(digits.row());
    void* const* items = Field<void* const*>(row, offsets::kRowItems);
    const std::int32_t count = Field<std::int32_t>(row, offsets::kRowItemCount);
    for (std::int32_t i = 0; i < count; ++i) {
      const auto* glyph = static_cast<const std::uint8_t*>(items[i]);
      if (host::KindOf(glyph) == host::CodeOf(host::Kind::Glyph))
        sum += Field<std::uint16_t>(glyph, offsets::kGlyph);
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

CaseResult RunCase(const host::SpeechExports& module, std::size_t digitCount, bool list,
                   int repetitions) {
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
void MeasureMemory(const host::SpeechExports& module, std::size_t digitCount) {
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::unique_ptr<host::Library> library;
  host::SpeechExports module;
  try {
    library = std::make_unique<host::Library>(
        argc > 1 ? argv[1] : host::ModuleBesideProgram(L"tutorlang.dll"));
    module.PrepareSound = library->Bind<decltype(module.PrepareSound)>("PrepareSound");
    module.Sound = library->Bind<decltype(module.Sound)>("Sound");
  } catch (const host::ModuleError& error) {
    std::printf("%s\n", error.what());
    return 1;
  }
  const int forbiddenBefore = host::ForbiddenEntryCalls();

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
  std::printf("targets %s; forbidden host calls: %d\n", met ? "met" : "MISSED",
              host::ForbiddenEntryCalls() - forbiddenBefore);
  return 0;
}
