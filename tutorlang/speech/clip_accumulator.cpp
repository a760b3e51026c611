#include "tutorlang/speech/clip_accumulator.h"

namespace tutorlang {

ClipAccumulator clipAccumulator;

}  // namespace tutorlang
