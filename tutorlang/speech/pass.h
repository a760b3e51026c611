#pragma once

namespace tutorlang {

// The two speech passes over one formula: the first measures every clip
// list, the host then allocates the buffers, the second fills them.
enum class Pass : int { Measure = 0, Fill = 1 };

}  // namespace tutorlang
