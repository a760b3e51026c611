// What the module must write into a generated formula, worked out by the
// tests themselves from the reading rules, over the test's own view of the
// objects: every speech slot with its text, and every position field with
// its value. A field that is not listed must stay as it was.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/speech.h"
#include "tests/tutorlang/property/random_formulas.h"

namespace reliability {

using host::SlotKey;
using Texts = std::map<SlotKey, std::u16string>;
// Expected value of each 4-byte field a call writes, keyed as snapshots
// report changes (label and offset).
using FieldValues = std::map<host::Change, std::int32_t>;

struct PredictedSpeech {
  Texts texts;
  FieldValues positions;  // the letter reading of fractions moves two positions
};

PredictedSpeech PredictSpeech(const Formula& formula, const host::Object& row);

FieldValues PredictOrderFormula(const Formula& formula, const host::Object& node);
FieldValues PredictOrderComments(const Formula& formula, const host::Object& row);
FieldValues PredictOrderCommentsArray(const Formula& formula, const std::vector<void*>& entries,
                                      std::int32_t count);
FieldValues PredictOrderTable(const Formula& formula, const host::Object& row);
FieldValues PredictOrderGraph(const Formula& formula, const host::Object& row);

// "label[slot]=text" lines, sorted, for readable differences.
std::vector<std::string> Lines(const Texts& texts);

}  // namespace reliability
