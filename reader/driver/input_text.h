// The input of a batch: a file, or standard input, read in pieces so that a
// document of any size goes through in bounded memory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "reader/driver/options.h"

namespace speak {

class InputSource {
 public:
  // The options' file, or standard input. Throws InputError: no such file,
  // a folder, a file that cannot be opened.
  explicit InputSource(const Options& options);
  ~InputSource();
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;

  // The next bytes into `piece`; false at the end. Throws InputError.
  bool Read(std::string& piece);

  // Back to the first byte, for another reading of the whole input. A file
  // is read again. Other input (a pipe, a terminal) cannot be: what it
  // gave is kept from the start until Forget, and from the first Rewind on
  // it is kept in a temporary file, deleted when the input is closed.
  // Throws InputError.
  void Rewind();
  // No other reading will be asked for: what was kept is let go.
  void Forget();

  // The file's size, for the progress shown; 0 for standard input.
  std::uint64_t size() const { return size_; }
  std::uint64_t done() const { return done_; }

 private:
  bool ReadFrom(HANDLE handle, std::string& piece);
  void Keep(const std::string& piece);

  HANDLE handle_;
  bool owned_;
  bool rereadable_ = false;  // a file on disk, which can be read from its start again
  std::string kept_;         // what was read, while it may be needed again
  bool keeping_ = true;
  HANDLE copy_ = INVALID_HANDLE_VALUE;  // the temporary file of what was read
  std::uint64_t copied_ = 0;            // its size
  std::uint64_t replayed_ = 0;          // how much of it this reading has read
  bool replaying_ = false;
  bool ended_ = false;  // the input gave its end
  std::string what_;    // how messages name the input
  std::uint64_t size_ = 0;
  std::uint64_t done_ = 0;
};

// True when `path` names a folder.
bool IsFolder(const std::u16string& path);

}  // namespace speak
