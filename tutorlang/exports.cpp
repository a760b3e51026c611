// The boundary between the host and the module's logic. It converts between
// the platform's types and the module's, and lets no C++ exception through:
// the host is not C++ of ours.
#include "exports.h"

#include "fonts.h"
#include "language.h"
#include "node.h"
#include "ordering.h"
#include "speech/walker.h"

namespace {

using namespace tutorlang;

static_assert(sizeof(LANGID) == 2 && sizeof(wchar_t) == 2);

// Runs one speech pass. The readings allocate nothing and empty the
// accumulator themselves; no exception may reach the host all the same.
void RunSpeechPass(void* row, Pass pass) noexcept {
  try {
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

LANGID TUTORLANG_API GetLangID(void) {
  return kLanguageId;
}

wchar_t TUTORLANG_API GetFloatDelimiter(void) {
  return static_cast<wchar_t>(kDecimalSeparator);
}

void TUTORLANG_API SetLogFont(LOGFONTW* record) {
  FillGeneralFont(*record);
}
void TUTORLANG_API SetFormulaLogFont(LOGFONTW* record) {
  FillFormulaFont(*record);
}
void TUTORLANG_API SetCommLogFont(LOGFONTW* record) {
  FillCommentsFont(*record);
}

std::int32_t TUTORLANG_API GetFontFile(wchar_t* buffer, std::int32_t capacity) {
  return CopyFontFileName(buffer, capacity);
}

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
