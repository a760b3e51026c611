#include "cardinal.h"

#include "clip_accumulator.h"

namespace tutorlang {

void ReadCardinal(std::u16string_view digits) { (void)digits; }

}  // namespace tutorlang
