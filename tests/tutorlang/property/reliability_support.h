// What the reliability tests share: run settings, threads with a known
// stack, a note of the case under test for a crash, and the comparison of a
// tree's memory with the writes that were expected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/tutorlang/property/formula_oracle.h"

namespace reliability {

// RELIABILITY_SEED and RELIABILITY_ITERATIONS override the fixed defaults,
// for longer runs by hand.
struct Settings {
  std::uint64_t seed;
  int iterations;
};
Settings SettingsFromEnvironment(int defaultIterations);

// Runs `work` on a new thread whose stack reserves `stackBytes`, as the
// host's main thread would, and waits for it. Returns how many bytes of that
// stack `work` used at its deepest (painted before, inspected after).
std::size_t RunOnThread(std::size_t stackBytes, const std::function<void()>& work);

// While alive, a crash (access violation, stack overflow) prints `what`
// before the process ends, so that the failing seed is known.
class CrashContext {
 public:
  explicit CrashContext(const std::string& what);
  ~CrashContext();
  CrashContext(const CrashContext&) = delete;
  CrashContext& operator=(const CrashContext&) = delete;
};

// Every difference between the tree's memory now and `before`, against
// `expected`: a changed field that is not expected, or an expected field
// that does not hold its value.
std::vector<std::string> WriteProblems(const Formula& formula, const host::Tree::Snapshot& before,
                                       const FieldValues& expected);
// Expected fields that do not hold their values now.
std::vector<std::string> ValueProblems(const Formula& formula, const FieldValues& expected);

// Everything that differs between a spoken tree and its expected speech:
// protocol failures, slot texts, and fields other than the slots' own that
// either pass changed.
std::vector<std::string> SpeechProblems(const Formula& formula, const host::SpeechResult& result,
                                        const PredictedSpeech& expected);

// True in the test programs of the extended module (the proposed bank,
// docs/spanish-bank.md), built from the same sources against its DLL or
// core. The oracle (formula_oracle.h) predicts the standard readings only:
// the extended module's speech is held to the protocol, and its ordering,
// which the profile does not change, to the oracle.
#ifdef RELIABILITY_PROPOSED_BANK
inline constexpr bool kProposedBankUnderTest = true;
#else
inline constexpr bool kProposedBankUnderTest = false;
#endif

// The protocol alone: no protocol failure, and no field changed by either
// pass but the slots' own and the two positions that a fraction read with
// entre moves (its numerator's to 0, its own list's to 1).
std::vector<std::string> ProtocolProblems(const Formula& formula, const host::SpeechResult& result);

// SpeechProblems for the standard module, ProtocolProblems for the
// extended one.
std::vector<std::string> SpeechProblemsOfModuleUnderTest(const Formula& formula,
                                                         const host::SpeechResult& result,
                                                         const PredictedSpeech& expected);

// Every stored clip list whose names are not all whole: a piece between
// commas that does not begin with a clip folder ("M_MN_C\\0" and "0_b" from
// a "," inside a name). The letter clip of a lone comma, "Bukvi\\,_b", is one
// name; the empty pieces of a list of whole numbers are allowed.
std::vector<std::string> BrokenClipNames(const host::SpeechResult& result);

// "label", "label[open]" or "label[close]": a slot as messages name it.
std::string SlotLabel(const SlotKey& key);

// The first problems, one a line, for a failure message.
std::string Report(const std::vector<std::string>& problems);

}  // namespace reliability
