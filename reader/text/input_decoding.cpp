#include "reader/text/input_decoding.h"

#include "common/utf8.h"

namespace speak {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// True while `held` could still become `mark` with more bytes.
bool CouldBe(std::string_view held, std::string_view mark) {
  return held.size() < mark.size() && mark.substr(0, held.size()) == held;
}

// An ASCII character and a zero byte, in either order: UTF-16 written
// without its byte order mark.
bool LooksLikeUtf16(std::string_view start) {
  if (start.size() < 2)
    return false;
  const auto first = static_cast<unsigned char>(start[0]);
  const auto second = static_cast<unsigned char>(start[1]);
  return (first != 0 && first < 0x80 && second == 0) ||
         (first == 0 && second != 0 && second < 0x80);
}

}  // namespace

bool InputDecoder::Decode(std::string_view bytes, std::string& out) {
  if (refused())
    return false;
  if (encoding_ == Encoding::Utf8) {
    out.append(bytes);
    return true;
  }
  held_.append(bytes);
  if (encoding_ == Encoding::Unknown && !Detect(out, false))
    return !refused();
  return encoding_ == Encoding::Utf8 || DecodeUtf16(out);
}

bool InputDecoder::Finish(std::string& out) {
  if (refused())
    return false;
  if (encoding_ == Encoding::Unknown && !Detect(out, true))
    return !refused();
  if (encoding_ == Encoding::Utf8 || !DecodeUtf16(out))
    return !refused();
  if (!held_.empty())
    return Refuse(DecodingFault::Kind::CutOff, heldFrom_);
  return true;
}

// Decides the encoding from the first bytes; false while they do not tell
// yet (or when the input is refused).
bool InputDecoder::Detect(std::string& out, bool atEnd) {
  if (!atEnd && (CouldBe(held_, kUtf8Mark) || CouldBe(held_, kUtf16LittleMark) ||
                 CouldBe(held_, kUtf16BigMark) || held_.size() < 2)) {
    return false;
  }
  if (StartsWith(held_, kUtf8Mark)) {
    encoding_ = Encoding::Utf8;
    markLength_ = kUtf8Mark.size();
  } else if (StartsWith(held_, kUtf16LittleMark)) {
    encoding_ = Encoding::Utf16Little;
    markLength_ = kUtf16LittleMark.size();
  } else if (StartsWith(held_, kUtf16BigMark)) {
    encoding_ = Encoding::Utf16Big;
    markLength_ = kUtf16BigMark.size();
  } else if (LooksLikeUtf16(held_)) {
    return Refuse(DecodingFault::Kind::Utf16WithoutMark, 0);
  } else {
    encoding_ = Encoding::Utf8;
  }
  held_.erase(0, markLength_);
  heldFrom_ = markLength_;
  if (encoding_ == Encoding::Utf8) {
    out.append(held_);
    held_.clear();
  }
  return true;
}

bool InputDecoder::DecodeUtf16(std::string& out) {
  const bool little = encoding_ == Encoding::Utf16Little;
  std::size_t i = 0;
  auto unitAt = [&](std::size_t at) {
    const auto a = static_cast<unsigned char>(held_[at]);
    const auto b = static_cast<unsigned char>(held_[at + 1]);
    return static_cast<char32_t>(little ? a | (b << 8) : (a << 8) | b);
  };
  while (i + 2 <= held_.size()) {
    char32_t c = unitAt(i);
    std::size_t length = 2;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 4 > held_.size())
        break;  // its low half comes with the next bytes
      const char32_t low = unitAt(i + 2);
      if (low < 0xDC00 || low > 0xDFFF)
        return Refuse(DecodingFault::Kind::LoneHighSurrogate, heldFrom_ + i);
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      length = 4;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return Refuse(DecodingFault::Kind::LoneLowSurrogate, heldFrom_ + i);
    }
    langmod::AppendUtf8(out, c);
    i += length;
  }
  held_.erase(0, i);
  heldFrom_ += i;
  return true;
}

bool InputDecoder::Refuse(DecodingFault::Kind kind, std::size_t byte) {
  fault_ = {kind, byte};
  held_.clear();
  return false;
}

}  // namespace speak
