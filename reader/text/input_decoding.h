// The bytes of an input (a file, standard input) as UTF-8 text, decoded as
// they come in. A byte order mark says the encoding, UTF-8 or UTF-16 of
// either byte order, and is dropped; without one the input is taken to be
// UTF-8 and passed on as it is (each syntax checks it where it reads it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace speak {

// Why an input is refused, and at which of its bytes (from 0): the syntax
// layer words it (reader/syntax/fault.h).
struct DecodingFault {
  enum class Kind {
    None,
    Utf16WithoutMark,   // ASCII and zero bytes at the start, without a byte order mark
    CutOff,             // the input ends within a UTF-16 character
    LoneHighSurrogate,  // a high surrogate without its low half
    LoneLowSurrogate,   // a low surrogate without its high half
  };
  Kind kind = Kind::None;
  std::size_t byte = 0;
};

class InputDecoder {
 public:
  // Appends the text of the next `bytes` to `out`. False once the input is
  // refused: fault() says why.
  bool Decode(std::string_view bytes, std::string& out);
  // The end of the input: bytes held back that end nothing are a fault.
  bool Finish(std::string& out);

  const DecodingFault& fault() const { return fault_; }
  // The input's bytes before its text (its byte order mark): a byte of
  // UTF-8 text is this many bytes further into the input.
  std::size_t markLength() const { return markLength_; }

 private:
  enum class Encoding { Unknown, Utf8, Utf16Little, Utf16Big };

  bool Detect(std::string& out, bool atEnd);
  bool DecodeUtf16(std::string& out);
  bool Refuse(DecodingFault::Kind kind, std::size_t byte);
  bool refused() const { return fault_.kind != DecodingFault::Kind::None; }

  Encoding encoding_ = Encoding::Unknown;
  std::string held_;          // bytes not decoded yet
  std::size_t heldFrom_ = 0;  // the input's byte where held_ starts
  std::size_t markLength_ = 0;
  DecodingFault fault_;
};

}  // namespace speak
