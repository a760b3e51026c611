#include "tests/tutorlang/numbers/golden/golden_file.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

// The files, compiled in (cmake/EmbedText.cmake).
namespace speak {
extern const std::string_view kGolden_cardinals;
extern const std::string_view kGolden_numbers;
extern const std::string_view kGolden_number_lists;
extern const std::string_view kGolden_ordinals;
}  // namespace speak

namespace golden {

namespace {

// UTF-8 to UTF-16; the files are written by people, so a bad sequence is an
// error, not a replacement character.
std::u16string Utf16(const std::string& text, const std::string& where) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : 3;
    if ((byte >= 0x80 && byte < 0xC0) || byte >= 0xF8 || i + extra >= text.size())
      throw std::runtime_error(where + ": not UTF-8");
    char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2)
        throw std::runtime_error(where + ": not UTF-8");
      code = (code << 6) | (next & 0x3F);
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += 1 + extra;
  }
  return out;
}

std::string_view FileText(const std::string& name) {
  const std::map<std::string, std::string_view> files = {
      {"cardinals", speak::kGolden_cardinals},
      {"numbers", speak::kGolden_numbers},
      {"number_lists", speak::kGolden_number_lists},
      {"ordinals", speak::kGolden_ordinals},
  };
  const auto found = files.find(name);
  if (found == files.end())
    throw std::runtime_error("no golden readings named " + name);
  return found->second;
}

std::vector<Case> Load(const std::string& name) {
  std::istringstream file{std::string(FileText(name))};
  std::vector<Case> cases;
  std::string text;
  for (int number = 1; std::getline(file, text); ++number) {
    if (!text.empty() && text.back() == '\r')
      text.pop_back();
    if (text.empty() || text[0] == '#')
      continue;
    const std::string where = name + ".txt:" + std::to_string(number);
    const std::size_t first = text.find('\t');
    const std::size_t second = first == std::string::npos ? first : text.find('\t', first + 1);
    if (second == std::string::npos || text.compare(second + 1, 1, "#") != 0)
      throw std::runtime_error(where + ": not input, tab, clip list, tab, # comment");
    Case line;
    line.input = Utf16(text.substr(0, first), where);
    line.expected = Utf16(text.substr(first + 1, second - first - 1), where);
    const std::size_t comment = text.find_first_not_of(" #", second + 1);
    line.pins = comment == std::string::npos ? "" : text.substr(comment);
    line.line = number;
    cases.push_back(std::move(line));
  }
  if (cases.empty())
    throw std::runtime_error(name + ".txt holds no case");
  return cases;
}

}  // namespace

const std::vector<Case>& Cases(const std::string& name) {
  static std::map<std::string, std::vector<Case>> loaded;
  auto found = loaded.find(name);
  if (found == loaded.end())
    found = loaded.emplace(name, Load(name)).first;
  return found->second;
}

std::string Where(const std::string& name, const Case& line) {
  return name + ".txt:" + std::to_string(line.line) + " (" + line.pins + "): ";
}

}  // namespace golden
