// The input of a batch: a file, or standard input, read once in pieces as
// they come, so that a document of any size goes through in bounded memory
// and each formula can be answered as soon as it is in.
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

  // The next bytes into `piece`: at most a piece's size, and from a pipe or
  // a terminal what has come in so far (at least one byte), without waiting
  // for more; false at the end. Throws InputError.
  bool Read(std::string& piece);

  // The file's size, for the progress shown; 0 for standard input.
  std::uint64_t size() const { return size_; }
  std::uint64_t done() const { return done_; }

 private:
  HANDLE handle_;
  bool owned_;
  bool ended_ = false;  // the input gave its end
  std::string what_;    // how messages name the input
  std::uint64_t size_ = 0;
  std::uint64_t done_ = 0;
};

// True when `path` names a folder.
bool IsFolder(const std::u16string& path);

}  // namespace speak
