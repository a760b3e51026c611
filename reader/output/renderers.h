// Every output of a formula's reading, each defined in a file of its own.
#pragma once

#include "reader/output/renderer.h"

namespace speak {

// One line per part that received speech, in reading order: the element it
// belongs to, then its clip list. The output when none is asked for.
const Renderer& LinesOutput();
// Every clip name in reading order, comma-joined, on one line.
const Renderer& FlatOutput();
// The element tree: every part of every element in rising position.
const Renderer& TreeOutput();
// The parts in reading order and the tree as one JSON document; in a batch,
// one line each (JSON Lines). A part that the bank says wrongly carries
// "bank", its marks.
const Renderer& JsonOutput();
// What the listener hears: one line per spoken part with the script's words
// for its clips, each part that the bank says wrongly followed by its marks
// ("! unnatural: ..."), then a blank line and the whole formula as one line.
const Renderer& WordsOutput();
// What one recording per clip name says wrongly, over the whole run: how
// many formulas with a different value and how many unnaturally, by cause
// (bank_report.h).
const Renderer& BankLimitsOutput();

}  // namespace speak
