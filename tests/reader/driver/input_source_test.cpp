// The input of a batch read once, in pieces as they come: a pipe gives what
// has come in without waiting for its end, so that a formula can be
// answered before the next one is written; a file is read to its end.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "reader/driver/input_text.h"
#include "reader/driver/options.h"
#include "reader/driver/statuses.h"

namespace {

// Standard input made a pipe whose writing end the test holds; the
// process's own standard input is put back after it.
class PipedStandardInput {
 public:
  PipedStandardInput() : saved_(GetStdHandle(STD_INPUT_HANDLE)) {
    EXPECT_TRUE(CreatePipe(&read_, &write_, nullptr, 1 << 20));
    SetStdHandle(STD_INPUT_HANDLE, read_);
  }
  ~PipedStandardInput() {
    SetStdHandle(STD_INPUT_HANDLE, saved_);
    Close();
    CloseHandle(read_);
  }

  void Write(const std::string& bytes) {
    DWORD written = 0;
    EXPECT_TRUE(
        WriteFile(write_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
  }
  void Close() {
    if (write_ != nullptr)
      CloseHandle(write_);
    write_ = nullptr;
  }

 private:
  HANDLE saved_;
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
};

speak::Options FromStandardInput() {
  speak::Options options;
  options.standardInput = true;
  return options;
}

// What the input gives from where it stands to its end.
std::string ReadToEnd(speak::InputSource& input) {
  std::string all;
  std::string piece;
  while (input.Read(piece))
    all += piece;
  return all;
}

// More than one piece of the reading (64 KB), each byte told by its place.
std::string Bytes(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i)
    bytes += static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return bytes;
}

// A line written and the pipe left open: the reading has it at once (were
// it to wait for a whole piece or the pipe's end, the test would hang).
TEST(InputSource, APipeGivesWhatHasComeInWithoutWaitingForMore) {
  PipedStandardInput piped;
  speak::InputSource input(FromStandardInput());
  piped.Write("x^2\n");
  std::string piece;
  ASSERT_TRUE(input.Read(piece));
  EXPECT_EQ(piece, "x^2\n");
  const std::string rest = Bytes(200000);
  piped.Write(rest);
  piped.Close();
  EXPECT_EQ(ReadToEnd(input), rest);
  EXPECT_EQ(input.done(), rest.size() + 4);
  EXPECT_EQ(input.size(), 0u);
  EXPECT_FALSE(input.Read(piece));  // the end stays the end
}

TEST(InputSource, AFileIsReadToItsEndInPieces) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, folder), 0u);
  ASSERT_NE(GetTempFileNameW(folder, L"src", 0, name), 0u);
  const std::string bytes = Bytes(70000);
  const HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(file);
  {
    speak::Options options;
    options.file = std::u16string(reinterpret_cast<const char16_t*>(name));
    speak::InputSource input(options);
    EXPECT_EQ(input.size(), bytes.size());
    std::string piece;
    ASSERT_TRUE(input.Read(piece));
    EXPECT_EQ(piece, bytes.substr(0, 1 << 16));
    EXPECT_EQ(piece + ReadToEnd(input), bytes);
    EXPECT_EQ(input.done(), bytes.size());
  }
  DeleteFileW(name);
}

}  // namespace
