// How a run ends: the exit statuses, and the faults that end it early.
#pragma once

#include <string>
#include <vector>

namespace speak {

constexpr int kSuccess = 0;
constexpr int kClipsMissing = 1;       // --check-clips, --wav: some clip has no usable recording
constexpr int kBadInput = 2;           // a fault in the formula or the options
constexpr int kModuleUnavailable = 3;  // the module cannot be loaded or lacks an export
constexpr int kProtocolBroken = 4;     // the module broke the host's protocol or crashed
constexpr int kWriteFailed = 5;        // the output (or --wav's file) could not be written
constexpr int kOutOfMemory = 6;        // the reader ran out of memory

// A fault in the options: exit status 2 with the usage.
struct UsageError {
  std::string message;
};

// A fault in what the options name (exit status 2, without the usage).
struct InputError {
  std::string message;
};

// A file the run writes (--wav's) could not be written: exit status 5, the
// system's reason in the message.
struct WriteError {
  std::string message;
};

// Memory ran out while the run read `where` ("line 12", "formula 3 (line
// 40, column 1)"; empty when not in a batch): exit status 6.
struct OutOfMemory {
  std::string where;
};

// The module left the protocol: exit status 4.
struct ProtocolError {
  std::vector<std::string> problems;
};

}  // namespace speak
