// The speech and ordering half of the boundary: host pointers in, nothing
// out, and no C++ exception through (the host is not C++ of ours). Portable:
// the identity and font exports, which use Windows' types, are in
// exports.cpp.
#include "formula_exports.h"

#include "node.h"
#include "ordering.h"
#include "speech/clip_accumulator.h"
#include "speech/walker.h"

namespace {

using namespace tutorlang;

// Runs one speech pass. Whatever happens inside, the accumulator is empty and
// its storage given back when the export returns; a reading that failed
// (out of memory) leaves its own slot and the slots after it unwritten.
void RunSpeechPass(void* row, Pass pass) noexcept {
  try {
    WalkSpeech(Node(row), pass);
  } catch (...) {
  }
  clipAccumulator.Release();
}

template <class Action>
void RunOrdering(Action action) noexcept {
  try {
    action();
  } catch (...) {
  }
}

}  // namespace

extern "C" {

void TUTORLANG_API PrepareSound(void* row) {
  RunSpeechPass(row, Pass::Measure);
}
void TUTORLANG_API Sound(void* row) {
  RunSpeechPass(row, Pass::Fill);
}

void TUTORLANG_API OrderFormula(void* node) {
  RunOrdering([node] { OrderFormulaTree(Node(node)); });
}
void TUTORLANG_API OrderTable(void* row) {
  RunOrdering([row] { OrderTableRow(Node(row)); });
}
void TUTORLANG_API OrderGraph2D(void* row) {
  RunOrdering([row] { OrderGraphRow(Node(row)); });
}
void TUTORLANG_API OrderComments(void* row) {
  RunOrdering([row] { OrderCommentRow(Node(row)); });
}
void TUTORLANG_API OrderCommentsArray(void** entries, std::int32_t count) {
  RunOrdering([entries, count] { OrderCommentEntries(entries, count); });
}

}  // extern "C"
