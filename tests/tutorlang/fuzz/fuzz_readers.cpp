// A libFuzzer target for one number reader, built natively under
// AddressSanitizer and UndefinedBehaviorSanitizer. FUZZ_READER names the
// reader: Number, NumberList, Cardinal or Ordinal.
//
// Input: a control byte, then the text. Control bit 0 clear: the bytes are
// mapped onto the characters a digit run can hold ("0" to "9" and ","), and
// the strict checks apply, including agreement with the tests' reference
// reader. Bit 0 set: the bytes are taken as UTF-16 code units, anything at
// all, and only what must hold for every text is checked (no crash, no
// undefined behaviour, bounded output, a sink's join). Bit 1: a caller's clip
// name is in the sink before the reading. The readers are called as the tests
// call them (tests/tutorlang/numbers/reader_test_support.h): on the text made
// into glyphs, into sinks with buffers of their own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tutorlang/numbers/reader_test_support.h"
#include "tests/tutorlang/property/reference_numbers.h"
#include "tutorlang/speech/clip_accumulator.h"

namespace {

using reader_test::TextSink;
using tutorlang::clipAccumulator;

enum class Reader { Number, NumberList, Cardinal, Ordinal };
constexpr Reader kReader = Reader::FUZZ_READER;

const std::u16string kCallerEntry = u"Znaki\\st";
const std::u16string kCardinalFolder = u"M_MN_C\\";
const std::u16string kMagnitudeFolder = u"M_GN_P\\";
const std::u16string kSeparatorClip = u"M_P_GN\\celoe";
const std::u16string kOrdinalFolder = u"M_MN_O\\";

// Every clip name is short; a reading never says more than this many
// characters per character read, whatever the text.
constexpr std::size_t kCharactersPerInput = 24;
constexpr std::size_t kOutputSlack = 32;

struct Input {
  std::u16string text;
  bool strict = true;
  bool callerEntry = false;
};

Input Decode(const std::uint8_t* data, std::size_t size) {
  Input input;
  input.strict = (data[0] & 1) == 0;
  input.callerEntry = (data[0] & 2) != 0;
  if (input.strict) {
    // Byte values 0x30 to 0x39 and 0x2C read as themselves, so that seeds
    // are plain text; the rest leans towards zeros and separators.
    static constexpr char16_t kAlphabet[16] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                                               u'8', u'9', u'0', u'0', u',', u'0', u',', u'0'};
    for (std::size_t i = 1; i < size; ++i)
      input.text.push_back(kAlphabet[data[i] & 15]);
  } else {
    for (std::size_t i = 1; i + 1 < size; i += 2) {
      input.text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    }
  }
  return input;
}

std::string Printable(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char escape[12];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out;
}

const Input* current = nullptr;

// A broken rule ends the run; libFuzzer keeps the input that broke it.
void Require(bool holds, const char* rule, std::u16string_view output = {}) {
  if (holds)
    return;
  std::fprintf(stderr, "rule broken: %s\n  input (%s%s): \"%s\"\n  output: \"%s\"\n", rule,
               current->strict ? "strict" : "any UTF-16",
               current->callerEntry ? ", caller's entry first" : "",
               Printable(current->text).c_str(), Printable(output).c_str());
  std::abort();
}

std::vector<std::u16string> Pieces(std::u16string_view list) {
  std::vector<std::u16string> pieces(1);
  for (const char16_t c : list) {
    if (c == u',') {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(c);
    }
  }
  return pieces;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool InFolders(const std::u16string& clip, std::initializer_list<const std::u16string*> folders) {
  for (const std::u16string* folder : folders) {
    if (StartsWith(clip, *folder) && clip.size() > folder->size())
      return true;
  }
  return false;
}

std::size_t Count(std::u16string_view text, char16_t c) {
  std::size_t count = 0;
  for (const char16_t each : text)
    count += each == c;
  return count;
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// The clips of the reading itself, once the caller's entry is checked and
// taken off the front.
std::u16string_view AfterCallerEntry(std::u16string_view list) {
  if (!current->callerEntry)
    return list;
  Require(StartsWith(list, kCallerEntry), "the caller's entry stays first", list);
  list.remove_prefix(kCallerEntry.size());
  if (list.empty())
    return list;
  Require(list[0] == u',', "the reading follows the caller's entry after a comma", list);
  return list.substr(1);
}

void RequireBounded(std::u16string_view own) {
  Require(own.size() <= kCharactersPerInput * current->text.size() + kOutputSlack,
          "output length is linear in the input length", own);
}

// A digit clip of a cardinal: "M_MN_C\" + three characters + "_p" or "_b".
bool IsCardinalDigitClip(const std::u16string& clip) {
  return clip.size() == kCardinalFolder.size() + 5 &&
         (StartsWith(clip.substr(clip.size() - 2), u"_p") ||
          StartsWith(clip.substr(clip.size() - 2), u"_b"));
}

// The measuring and filling passes of a slot count and write the reading
// without building its text: the count must be the text's length, and the
// text written into a buffer of any room its beginning, never more than the
// room and never past it.
template <class Count, class Write>
void CheckCountAndWrite(const std::u16string& text, const std::u16string& expected, Count count,
                        Write write) {
  Require(count(text) == expected.size(), "the count is the length of the text", expected);
  constexpr char16_t kUntouched = 0xA5A5;
  for (const std::size_t room : {expected.size(), expected.size() / 3, std::size_t{0}}) {
    // Exactly `room` characters on the heap: one more would be an overflow.
    std::vector<char16_t> buffer(room + 1, kUntouched);
    std::unique_ptr<char16_t[]> exact(new char16_t[room + (room == 0)]);
    const std::size_t written = write(text, exact.get(), room);
    Require(written == room, "as many characters are written as there is room for", expected);
    Require(
        std::u16string_view(exact.get(), written) == std::u16string_view(expected).substr(0, room),
        "what is written is the beginning of the text", expected);
    const std::size_t spare = write(text, buffer.data(), room);
    Require(spare == room && buffer[room] == kUntouched, "nothing is written past the room",
            expected);
  }
}

// The reading of the input into a sink of its own, behind the caller's clip
// name when the input asks for one.
template <class Reader>
std::u16string ReadIntoSink(const Input& input, Reader reader) {
  TextSink sink(reader_test::RoomFor(input.text.size()) + kCallerEntry.size() + 1);
  if (input.callerEntry)
    sink.Append(kCallerEntry);
  reader(sink, input.text);
  return sink.Text();
}

using SinkReader = void (*)(tutorlang::ClipSink&, std::u16string_view);

void CheckCardinal(const Input& input) {
  const std::u16string joined =
      ReadIntoSink(input, static_cast<SinkReader>(reader_test::ReadCardinal));
  const std::u16string_view own = AfterCallerEntry(joined);
  RequireBounded(own);
  if (!input.strict)
    return;
  Require(own == reference::Join(reference::Cardinal(input.text)), "agrees with the reference",
          own);
  if (Count(input.text, u',') != 0)
    return;
  const bool silent =
      input.text.empty() ||
      (input.text.size() >= 4 && input.text.find_first_not_of(u'0') == std::u16string::npos);
  Require(own.empty() == silent, "only the empty text and four or more zeros say nothing", own);
  if (own.empty())
    return;
  for (const std::u16string& clip : Pieces(own)) {
    Require(InFolders(clip, {&kCardinalFolder, &kMagnitudeFolder}),
            "cardinal clips lie in M_MN_C\\ and M_GN_P\\", own);
    if (StartsWith(clip, kCardinalFolder)) {
      Require(IsCardinalDigitClip(clip), "a digit clip has a three-character stem", own);
    }
  }
}

void CheckOrdinal(const Input& input) {
  const std::u16string joined =
      ReadIntoSink(input, static_cast<SinkReader>(reader_test::ReadOrdinal));
  const std::u16string_view own = AfterCallerEntry(joined);
  RequireBounded(own);
  if (!input.strict)
    return;
  Require(own == reference::Join(reference::Ordinal(input.text)), "agrees with the reference", own);
  if (input.text.empty() || Count(input.text, u',') != 0)
    return;
  // An ordinal clip ends the reading unless the last non-zero digit is
  // followed by three zeros or more (or the text is four zeros or more).
  const std::size_t lastNonZero = input.text.find_last_not_of(u'0');
  const std::size_t trailingZeros =
      lastNonZero == std::u16string::npos ? input.text.size() : input.text.size() - 1 - lastNonZero;
  const bool ordinalClip =
      lastNonZero == std::u16string::npos ? input.text.size() <= 3 : trailingZeros <= 2;
  const std::vector<std::u16string> clips =
      own.empty() ? std::vector<std::u16string>{} : Pieces(own);
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const std::u16string& clip = clips[i];
    Require(InFolders(clip, {&kCardinalFolder, &kMagnitudeFolder, &kOrdinalFolder}),
            "ordinal clips lie in M_MN_C\\, M_GN_P\\ and M_MN_O\\", own);
    if (!StartsWith(clip, kOrdinalFolder))
      continue;
    Require(i + 1 == clips.size(), "the one ordinal clip comes last", own);
    Require(clip.size() == kOrdinalFolder.size() + 5, "an ordinal clip has a three-character stem",
            own);
    const std::u16string stem = clip.substr(kOrdinalFolder.size(), 3);
    const std::u16string ending = clip.substr(kOrdinalFolder.size() + 3);
    Require(ending == (stem == u"002" ? u"_2" : u"_1"), "only the stem 002 ends in _2", own);
  }
  const bool endsInOrdinal = !clips.empty() && StartsWith(clips.back(), kOrdinalFolder);
  Require(endsInOrdinal == ordinalClip, "an ordinal clip exactly when the tail has one", own);
}

void CheckNumber(const Input& input) {
  const std::u16string result =
      ReadIntoSink(input, static_cast<SinkReader>(reader_test::ReadNumber));
  const std::u16string own(AfterCallerEntry(result));
  RequireBounded(own);
  CheckCountAndWrite(input.text, reader_test::ReadNumber(input.text), reader_test::NumberLength,
                     reader_test::WriteNumber);
  if (!input.strict)
    return;
  Require(own == reference::Number(input.text), "agrees with the reference", own);
  const std::size_t separators = Count(input.text, u',');
  Require(own.empty() == input.text.empty(), "a number is never read as nothing", own);
  if (own.empty())
    return;
  // However many separators the run holds, no "," gets inside a clip name:
  // every piece between commas is a whole name of a number folder.
  const std::vector<std::u16string> clips = Pieces(own);
  std::size_t separatorClips = 0;
  for (const std::u16string& clip : clips) {
    Require(!clip.empty(), "no empty clip name", own);
    Require(InFolders(clip, {&kCardinalFolder, &kMagnitudeFolder}) || clip == kSeparatorClip,
            "number clips lie in M_MN_C\\, M_GN_P\\ and M_P_GN\\", own);
    separatorClips += clip == kSeparatorClip;
  }
  if (separators > 1)
    return;
  Require(separatorClips == separators, "the separator is spoken exactly when there is one", own);
  if (separators == 0) {
    // A trailing separator adds its clip; zeros behind it add nothing.
    const std::u16string trailing = reader_test::ReadNumber(input.text + u",");
    const std::u16string zeros = reader_test::ReadNumber(input.text + u",000");
    const std::u16string expected = own + u"," + kSeparatorClip;
    Require(trailing == expected, "a trailing separator adds only the separator clip", trailing);
    Require(zeros == expected, "fractional zeros at the end are silent", zeros);
  }
}

void CheckNumberList(const Input& input) {
  const std::u16string result =
      ReadIntoSink(input, static_cast<SinkReader>(reader_test::ReadNumberList));
  RequireBounded(result);
  CheckCountAndWrite(input.text, result, reader_test::NumberListLength,
                     reader_test::WriteNumberList);
  Require(result.empty() == input.text.empty(), "only the empty run gives the empty list", result);
  if (!result.empty())
    Require(result.back() == u',', "a list ends with \",\"", result);

  // The list is ReadNumber of each stretch of digits, each followed by ",".
  std::u16string composed;
  std::size_t start = 0;
  while (start < input.text.size()) {
    std::size_t end = start;
    while (end < input.text.size() && IsDigit(input.text[end]))
      ++end;
    composed += reader_test::ReadNumber(input.text.substr(start, end - start)) + u",";
    start = end + 1;
  }
  Require(result == composed, "the list is the numbers of its parts", result);
  if (!input.strict)
    return;
  Require(result == reference::NumberList(input.text), "agrees with the reference", result);
  for (const std::u16string& clip : Pieces(result)) {
    Require(clip.empty() || InFolders(clip, {&kCardinalFolder, &kMagnitudeFolder}),
            "list clips lie in M_MN_C\\ and M_GN_P\\", result);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const Input input = Decode(data, size);
  // A list is read into a sink of its own, as its callers read it.
  Input checked = input;
  checked.callerEntry = input.callerEntry && kReader != Reader::NumberList;
  current = &checked;
  switch (kReader) {
    case Reader::Number:
      CheckNumber(checked);
      break;
    case Reader::NumberList:
      CheckNumberList(checked);
      break;
    case Reader::Cardinal:
      CheckCardinal(checked);
      break;
    case Reader::Ordinal:
      CheckOrdinal(checked);
      break;
  }
  Require(clipAccumulator.IsEmpty(), "the readers leave the module's accumulator alone");
  return 0;
}
