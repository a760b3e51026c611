// Whole requests as the host makes them: ordering, both speech passes, then
// the clip lists played in reading order. Also what the filling pass does
// with a host that breaks the protocol by shrinking a length between the
// passes.
#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/tutorlang/module_checks.h"

namespace {

using checks::ModuleTest;
using checks::Write;
using host::Object;
using host::SlotName;
using host::Tree;
namespace offsets = host::offsets;

// Plays a formula as the host does: the parts of every element in rising
// position (children by their `order`, the element's own clip lists by its
// position fields), each measured clip list once.
class Player {
 public:
  Player(const Tree& tree, const host::SpeechResult& speech) : speech_(speech) {
    for (const auto& object : tree.objects())
      byAddress_[object->raw()] = object.get();
  }

  std::vector<std::u16string> PlayRow(const Object& row) {
    played_.clear();
    Play(row);
    return played_;
  }

 private:
  void Own(const Object& object, SlotName slot = SlotName::Own) {
    if (speech_.Has(object, slot))
      played_.push_back(speech_.Text(object, slot));
  }

  void Play(const Object& element) {
    if (element.kind() == host::CodeOf(host::Kind::Glyph)) {
      Own(element);
      return;
    }
    for (const host::Part& part : host::PartsInReadingOrder(element)) {
      if (part.slot)
        Own(element, *part.slot);
      else
        Play(*byAddress_.at(part.child));
    }
  }

  const host::SpeechResult& speech_;
  std::map<const void*, const Object*> byAddress_;
  std::vector<std::u16string> played_;
};

using RequestTest = ModuleTest;

// The row x, a power with the exponent 2, "=", and 1 over 2.
TEST_F(RequestTest, TypicalRequestPlaysInReadingOrder) {
  Object& x = tree.Glyph(u'x');
  Object& exponentTwo = tree.Glyph(u'2');
  Object& exponent = tree.Row({&exponentTwo});
  Object& power = tree.Power(exponent);
  Object& equals = tree.Glyph(u'=');
  Object& one = tree.Glyph(u'1');
  Object& two = tree.Glyph(u'2');
  Object& numerator = tree.Row({&one});
  Object& denominator = tree.Row({&two});
  Object& fraction = tree.Fraction(numerator, denominator);
  Object& row = tree.Row({&x, &power, &equals, &fraction});

  ExpectWrites([&] { module().OrderFormula(row.address()); },
               {{row.raw(), offsets::kRowOwnOrder, 0},
                {x.raw(), offsets::kOrder, 1},
                {power.raw(), offsets::kOrder, 2},
                {equals.raw(), offsets::kOrder, 3},
                {fraction.raw(), offsets::kOrder, 4},
                {power.raw(), offsets::kPowerOwnOrder, 0},
                {exponent.raw(), offsets::kOrder, 1},
                {exponent.raw(), offsets::kRowOwnOrder, 0},
                {exponentTwo.raw(), offsets::kOrder, 1},
                {fraction.raw(), offsets::kFractionOwnOrder, 0},
                {numerator.raw(), offsets::kOrder, 1},
                {numerator.raw(), offsets::kRowOwnOrder, 0},
                {one.raw(), offsets::kOrder, 1},
                {denominator.raw(), offsets::kOrder, 2},
                {denominator.raw(), offsets::kRowOwnOrder, 0},
                {two.raw(), offsets::kOrder, 1}});

  const host::SpeechResult speech = ExpectSpeech(row, {{&x, u"Bukvi\\x_b"},
                                                       {&power, u"Znaki\\st,M_MN_C\\002_p"},
                                                       {&equals, u"Znaki\\equal"},
                                                       {&numerator, u"M_MN_C\\001_p"},
                                                       {&denominator, u"M_MN_O\\002_2"}});

  EXPECT_THAT(Player(tree, speech).PlayRow(row),
              ::testing::ElementsAre(u"Bukvi\\x_b", u"Znaki\\st,M_MN_C\\002_p", u"Znaki\\equal",
                                     u"M_MN_C\\001_p", u"M_MN_O\\002_2"));
}

// The parts that are not read first: a root's index before its own part, a
// letter fraction's "divided by" between its operands, a general fraction's
// word ahead of its rows, a bracket around its content.
TEST_F(RequestTest, ReorderedPartsPlayWhereTheirPositionsPutThem) {
  Object& root = tree.Root(tree.GlyphRow(u"x"), tree.GlyphRow(u"3"));
  Object& letter = tree.Fraction(tree.GlyphRow(u"a"), tree.GlyphRow(u"b"));
  Object& general = tree.Fraction(tree.GlyphRow(u"x+1"), tree.GlyphRow(u"2"));
  Object& bracket = tree.Bracket(tree.GlyphRow(u"y"));
  Object& row = tree.Row({&root, &tree.Glyph(u'+'), &letter, &general, &bracket});

  module().OrderFormula(row.address());
  const host::SpeechResult speech = host::Speak(module(), tree, row);
  EXPECT_THAT(speech.failures, ::testing::IsEmpty());

  EXPECT_THAT(Player(tree, speech).PlayRow(row),
              ::testing::ElementsAre(u"M_MN_O\\003_1,Znaki\\korenn", u"Znaki\\iz", u"Bukvi\\x_b",
                                     u"Znaki\\pl", u"Bukvi\\a_b", u"Znaki\\di", u"Bukvi\\b_b",
                                     u"Znaki\\drob", u"Znaki\\chisl", u"Bukvi\\x_b", u"Znaki\\pl",
                                     u"M_MN_C\\001_p", u"Znaki\\znamen", u"M_MN_C\\002_p",
                                     u"Znaki\\skobk1", u"Bukvi\\y_b", u"Znaki\\skobk3"));
}

// A host that shrinks a slot's length between the passes gets at most that
// many characters, the terminator included, and nothing when the length is
// not positive; the length field itself is not touched by the filling pass.
struct ShortCase {
  std::int32_t length;
  bool nothing;  // the buffer stays as the host left it
};

class ShrunkLengths : public ModuleTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShrunkLengths, AreObeyedByTheFillingPass) {
  Object& x = tree.Glyph(u'x');
  Object& bracket = tree.Bracket(tree.Row({}));
  // Numbers and lists are written into the buffer by a path of their own.
  Object& five = tree.Glyph(u'5');
  Object& seven = tree.Glyph(u'7', 2);
  Object& row = tree.Row({&x, &bracket, &tree.Glyph(u'3'), &tree.Glyph(u','), &five,
                          &tree.Glyph(u'!'), &tree.Glyph(u'1'), &tree.Glyph(u','), &seven});
  module().PrepareSound(row.address());
  ASSERT_EQ(x.Int(offsets::kSpeechLength), 10);            // "Bukvi\x_b"
  ASSERT_EQ(bracket.Int(offsets::kOpenSpeechLength), 13);  // "Znaki\skobk1"
  const std::u16string decimal = u"M_MN_C\\003_p,M_P_GN\\celoe,M_MN_C\\005_p";
  const std::u16string list = u"M_MN_C\\001_p,M_MN_C\\007_p,";
  ASSERT_EQ(five.Int(offsets::kSpeechLength), static_cast<std::int32_t>(decimal.size() + 1));
  ASSERT_EQ(seven.Int(offsets::kSpeechLength), static_cast<std::int32_t>(list.size() + 1));

  constexpr char16_t kUntouched = 0xA5A5;
  std::u16string own(24, kUntouched);
  std::u16string open(24, kUntouched);
  x.SetPointer(offsets::kSpeechText, own.data());
  x.SetInt(offsets::kSpeechLength, GetParam().length);
  bracket.SetPointer(offsets::kOpenSpeechText, open.data());
  bracket.SetInt(offsets::kOpenSpeechLength, GetParam().length);
  std::u16string close(24, kUntouched);
  bracket.SetPointer(offsets::kCloseSpeechText, close.data());
  std::u16string decimalBuffer(24, kUntouched);
  std::u16string listBuffer(24, kUntouched);
  for (auto [glyph, buffer] : {std::pair{&five, &decimalBuffer}, std::pair{&seven, &listBuffer}}) {
    glyph->SetPointer(offsets::kSpeechText, buffer->data());
    glyph->SetInt(offsets::kSpeechLength, GetParam().length);
  }

  module().Sound(row.address());

  auto expected = [&](const std::u16string& full) {
    std::u16string buffer(24, kUntouched);
    if (GetParam().nothing)
      return buffer;
    const std::size_t kept = std::min<std::size_t>(full.size(), GetParam().length - 1);
    buffer.replace(0, kept + 1, full.substr(0, kept) + u'\0');
    return buffer;
  };
  EXPECT_EQ(own, expected(u"Bukvi\\x_b"));
  EXPECT_EQ(open, expected(u"Znaki\\skobk1"));
  EXPECT_EQ(decimalBuffer, expected(decimal));
  EXPECT_EQ(listBuffer, expected(list));
  EXPECT_EQ(close, std::u16string(u"Znaki\\skobk3") + u'\0' + std::u16string(11, kUntouched));
  EXPECT_EQ(x.Int(offsets::kSpeechLength), GetParam().length);
  EXPECT_EQ(bracket.Int(offsets::kOpenSpeechLength), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Speech, ShrunkLengths,
                         ::testing::Values(ShortCase{20, false}, ShortCase{10, false},
                                           ShortCase{4, false}, ShortCase{1, false},
                                           ShortCase{0, true}, ShortCase{-1, true},
                                           ShortCase{INT_MIN, true}),
                         [](const auto& info) {
                           const std::int64_t length = info.param.length;
                           return length < 0 ? "LengthMinus" + std::to_string(-length)
                                             : "Length" + std::to_string(length);
                         });

}  // namespace
