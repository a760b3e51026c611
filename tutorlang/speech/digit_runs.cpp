#include "digit_runs.h"

#include "clip_accumulator.h"

namespace tutorlang {

std::u16string ReadNumber(std::u16string_view run) { (void)run; return clipAccumulator.TakeJoined(); }
std::u16string ReadNumberList(std::u16string_view run) { (void)run; return {}; }

}  // namespace tutorlang
