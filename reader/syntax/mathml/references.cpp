#include "reader/syntax/mathml/references.h"

#include <optional>

#include "common/characters.h"
#include "reader/syntax/mathml/entities.h"
#include "reader/syntax/syntax_fault.h"
#include "reader/text/text.h"

namespace speak {

namespace {

void Append(PlacedText& out, char32_t c, std::size_t offset) {
  const std::size_t before = out.text.size();
  AppendUtf16(out.text, c);
  out.offsets.resize(out.offsets.size() + (out.text.size() - before), offset);
}

int DigitValue(char d, bool hex) {
  if (langmod::IsAsciiDigit(static_cast<char16_t>(d)))
    return d - '0';
  if (hex && d >= 'a' && d <= 'f')
    return d - 'a' + 10;
  if (hex && d >= 'A' && d <= 'F')
    return d - 'A' + 10;
  return -1;
}

char32_t NumericReference(std::string_view name, std::size_t offset) {
  const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty())
    Fail(offset, FaultCode::ReferenceWithoutDigits);
  char32_t value = 0;
  for (char d : digits) {
    const int digit = DigitValue(d, hex);
    if (digit < 0)
      Fail(offset, FaultCode::MalformedReference, {name});
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    if (value > 0x10FFFF)
      Fail(offset, FaultCode::ReferenceTooLarge);
  }
  if (value == 0 || langmod::IsSurrogate(value))
    Fail(offset, FaultCode::ReferenceToNoCharacter, {name});
  return value;
}

// The characters of the reference at `i` ("&...;"), moving `i` past it.
std::u16string Reference(std::string_view view, std::size_t& i, std::size_t offset) {
  constexpr std::size_t kLongestName = 64;
  const std::size_t end = view.find(';', i);
  if (end == std::string_view::npos || end == i + 1 || end - i - 1 > kLongestName)
    Fail(offset, FaultCode::StrayAmpersand);
  const std::string_view name = view.substr(i + 1, end - i - 1);
  i = end + 1;
  if (name[0] == '#') {
    std::u16string text;
    AppendUtf16(text, NumericReference(name, offset));
    return text;
  }
  const std::optional<std::u16string_view> characters = NamedCharacters(name);
  if (!characters)
    Fail(offset, FaultCode::UnknownEntity, {name});
  return std::u16string(*characters);
}

}  // namespace

void AppendResolved(std::string_view raw, std::size_t offset, PlacedText& out) {
  for (std::size_t i = 0; i < raw.size();) {
    const std::size_t at = offset + i;
    if (raw[i] == '&') {
      const std::size_t before = out.text.size();
      out.text += Reference(raw, i, at);
      out.offsets.resize(out.offsets.size() + (out.text.size() - before), at);
      continue;
    }
    char32_t c = 0;
    if (!DecodeUtf8(raw, i, c))
      Fail(at, FaultCode::TextNotUtf8);
    Append(out, c, at);
  }
}

void AppendLiteral(std::string_view raw, std::size_t offset, PlacedText& out) {
  for (std::size_t i = 0; i < raw.size();) {
    const std::size_t at = offset + i;
    char32_t c = 0;
    if (!DecodeUtf8(raw, i, c))
      Fail(at, FaultCode::TextNotUtf8);
    Append(out, c, at);
  }
}

}  // namespace speak
