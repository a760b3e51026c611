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
constexpr int kWriteFailed = 5;        // the output could not be written

// A fault in the options: exit status 2 with the usage.
struct UsageError {
  std::string message;
};

// A fault in what the options name (exit status 2, without the usage).
struct InputError {
  std::string message;
};

// The module left the protocol: exit status 4.
struct ProtocolError {
  std::vector<std::string> problems;
};

}  // namespace speak
