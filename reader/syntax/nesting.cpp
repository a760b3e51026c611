#include "reader/syntax/nesting.h"

#include <string>

#include "reader/syntax/syntax_fault.h"

namespace speak {

NestingLevel::NestingLevel(NestingDepth& depth, std::size_t offset) : depth_(depth) {
  if (depth_.levels_ == kMaxNesting)
    Fail(offset, FaultCode::NestingTooDeep, {std::to_string(kMaxNesting)});
  ++depth_.levels_;
}

}  // namespace speak
