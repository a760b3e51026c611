// The speech and ordering half of the boundary: host pointers in, nothing
// out, and no C++ exception through (the host is not C++ of ours). Portable:
// the identity and font exports, which use Windows' types, are in
// exports.cpp.
#include "tutorlang/formula_exports.h"

#include "tutorlang/node.h"
#include "tutorlang/ordering.h"
#include "tutorlang/speech/profile.h"
#include "tutorlang/speech/proposed_elements.h"
#include "tutorlang/speech/walker.h"

namespace {

using namespace tutorlang;

// Runs one speech pass. The readings allocate nothing and empty the
// accumulator themselves; no exception may reach the host all the same.
void RunSpeechPass(void* row, Pass pass) noexcept {
  try {
    if constexpr (profile::kSaysCapital)
      proposed::BeginSpeechPass(Node(row));
    WalkSpeech(Node(row), pass);
  } catch (...) {
  }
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
