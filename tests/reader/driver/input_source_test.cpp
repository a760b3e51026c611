// The input of a batch read again from its first byte, as the survey of a
// guessed decimal mark needs: a file by seeking, standard input that is a
// pipe from what it kept and from its temporary copy.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "reader/driver/input_text.h"
#include "reader/driver/options.h"
#include "reader/driver/statuses.h"

namespace {

// Standard input made a pipe that holds `bytes` and then ends, for the
// test's life; the process's own standard input is put back after it.
class PipedStandardInput {
 public:
  explicit PipedStandardInput(const std::string& bytes) : saved_(GetStdHandle(STD_INPUT_HANDLE)) {
    HANDLE write = nullptr;
    EXPECT_TRUE(CreatePipe(&read_, &write, nullptr, static_cast<DWORD>(bytes.size() + 4096)));
    DWORD written = 0;
    EXPECT_TRUE(
        WriteFile(write, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    CloseHandle(write);
    SetStdHandle(STD_INPUT_HANDLE, read_);
  }
  ~PipedStandardInput() {
    SetStdHandle(STD_INPUT_HANDLE, saved_);
    CloseHandle(read_);
  }

 private:
  HANDLE saved_;
  HANDLE read_ = nullptr;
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

TEST(InputSource, APipeIsReadAgainFromWhatItKeptAndItsCopy) {
  const std::string bytes = Bytes(200000);
  const PipedStandardInput piped(bytes);
  speak::InputSource input(FromStandardInput());
  std::string first;
  ASSERT_TRUE(input.Read(first));  // kept until the reading knows it may need it again
  input.Rewind();                  // into a temporary copy, and on from the pipe
  EXPECT_EQ(ReadToEnd(input), bytes);
  EXPECT_EQ(input.done(), bytes.size());
  input.Rewind();  // all from the copy now, the pipe having ended
  EXPECT_EQ(ReadToEnd(input), bytes);
  std::string piece;
  EXPECT_FALSE(input.Read(piece));  // the end stays the end
}

TEST(InputSource, WhatWasLetGoCannotBeReadAgain) {
  const PipedStandardInput piped(Bytes(1000));
  speak::InputSource input(FromStandardInput());
  std::string piece;
  ASSERT_TRUE(input.Read(piece));
  input.Forget();
  try {
    input.Rewind();
    FAIL() << "read again";
  } catch (const speak::InputError& error) {
    EXPECT_EQ(error.message, "cannot read standard input again: it was let go");
  }
}

// Without a temporary folder the reading says why, and how to read once.
TEST(InputSource, NoTemporaryCopyIsNamedWithTheWayAround) {
  const PipedStandardInput piped(Bytes(1000));
  wchar_t saved[MAX_PATH + 1];
  const DWORD length = GetEnvironmentVariableW(L"TMP", saved, MAX_PATH + 1);
  SetEnvironmentVariableW(L"TMP", L"C:\\no such folder of the test");
  speak::InputSource input(FromStandardInput());
  std::string piece;
  ASSERT_TRUE(input.Read(piece));
  std::string message;
  try {
    input.Rewind();
  } catch (const speak::InputError& error) {
    message = error.message;
  }
  SetEnvironmentVariableW(L"TMP", length > 0 && length <= MAX_PATH ? saved : nullptr);
  EXPECT_EQ(message.rfind("cannot keep standard input for the second reading that a guessed "
                          "decimal mark needs (",
                          0),
            0u)
      << message;
  EXPECT_NE(message.find("); --decimal point or --decimal comma reads it once"), std::string::npos)
      << message;
}

TEST(InputSource, AFileIsReadAgainFromItsStart) {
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
    EXPECT_EQ(ReadToEnd(input), bytes);
    input.Forget();  // a file needs nothing kept
    input.Rewind();
    EXPECT_EQ(ReadToEnd(input), bytes);
  }
  DeleteFileW(name);
}

}  // namespace
