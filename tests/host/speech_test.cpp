// The host library's speech driver and reading order against stand-in
// exports whose behaviour each test sets: what the driver reports when the
// filling pass leaves the protocol, and the order in which parts are played.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/speech.h"

namespace {

using host::Object;
using host::SlotName;
using host::Tree;
using testing::ElementsAre;
using testing::HasSubstr;
namespace offsets = host::offsets;

// What the stand-in exports do to the first item of the row they get.
struct Script {
  std::int32_t measure = 4;      // the length PrepareSound stores
  std::u16string fill = u"abc";  // what Sound writes, its terminator included if wanted
  bool changeLength = false;     // Sound also rewrites the length field
  bool touchOrder = false;       // PrepareSound also writes `order`
};
Script script;

void* FirstItem(void* row) {
  void* items;
  std::memcpy(&items, static_cast<std::uint8_t*>(row) + offsets::kRowItems, sizeof items);
  void* first;
  std::memcpy(&first, items, sizeof first);
  return first;
}
void Put(void* object, std::size_t offset, std::int32_t value) {
  std::memcpy(static_cast<std::uint8_t*>(object) + offset, &value, sizeof value);
}
void __cdecl Measure(void* row) {
  Put(FirstItem(row), offsets::kSpeechLength, script.measure);
  if (script.touchOrder)
    Put(FirstItem(row), offsets::kOrder, 7);
}
void __cdecl Fill(void* row) {
  std::int32_t length;
  std::memcpy(&length, static_cast<std::uint8_t*>(FirstItem(row)) + offsets::kSpeechLength,
              sizeof length);
  if (length < 1)
    return;  // no buffer was given
  char16_t* text;
  std::memcpy(&text, static_cast<std::uint8_t*>(FirstItem(row)) + offsets::kSpeechText,
              sizeof text);
  std::memcpy(text, script.fill.data(), script.fill.size() * sizeof(char16_t));
  if (script.changeLength)
    Put(FirstItem(row), offsets::kSpeechLength, 1);
}
const host::SpeechExports kStandIn{Measure, Fill};

class Driver : public testing::Test {
 protected:
  void SetUp() override { script = Script{}; }
  host::SpeechResult SpeakX() { return host::Speak(kStandIn, tree, tree.Row({&x})); }

  Tree tree;
  Object& x = tree.Glyph(u'x');
};

TEST_F(Driver, ReadsBackExactlyTheMeasuredText) {
  script.fill = std::u16string(u"abc") + u'\0';
  const host::SpeechResult result = SpeakX();
  EXPECT_THAT(result.failures, testing::IsEmpty());
  EXPECT_EQ(result.Text(x), u"abc");
  EXPECT_TRUE(result.measureChanges.empty());
  EXPECT_TRUE(result.unwritten.empty());
}

TEST_F(Driver, ReportsShortLongAndUnterminatedFills) {
  script.fill = std::u16string(u"ab") + u'\0';
  EXPECT_THAT(SpeakX().failures,
              ElementsAre(HasSubstr("did not write exactly the 3 measured characters")));
  script.fill = std::u16string(u"abcd") + u'\0';
  EXPECT_THAT(SpeakX().failures, testing::Contains(HasSubstr("past the measured length")));
  script.fill = u"abc";  // no terminator
  EXPECT_THAT(SpeakX().failures, ElementsAre(HasSubstr("did not write exactly")));
}

TEST_F(Driver, ReportsSlotsMeasuredButNotFilled) {
  script.fill = u"";
  const host::SpeechResult result = SpeakX();
  EXPECT_EQ(result.unwritten.count({&x, SlotName::Own}), 1u);
  EXPECT_THAT(result.failures, ElementsAre(HasSubstr("did not write exactly")));
}

TEST_F(Driver, ReportsNonPositiveLengthsAndLengthsChangedByTheFillingPass) {
  script.measure = 0;
  EXPECT_THAT(SpeakX().failures, ElementsAre(HasSubstr("measured length 0")));
  script = Script{};
  script.fill = std::u16string(u"abc") + u'\0';
  script.changeLength = true;
  EXPECT_THAT(SpeakX().failures, ElementsAre(HasSubstr("changed the measured length")));
}

TEST_F(Driver, NamesFieldsTheMeasuringPassWroteBesideTheLengths) {
  script.fill = std::u16string(u"abc") + u'\0';
  script.touchOrder = true;
  EXPECT_EQ(host::Describe(SpeakX().measureChanges), x.label() + "@52 ");
}

TEST(ReadingOrder, RisingPositionOwnListsFirstAmongEquals) {
  Tree tree;
  Object& radicand = tree.GlyphRow(u"x");
  Object& index = tree.GlyphRow(u"3");
  Object& root = tree.Root(radicand, index);
  root.SetInt(offsets::kRootOwnOrder, 1);
  index.SetInt(offsets::kOrder, 0);
  radicand.SetInt(offsets::kOrder, 2);
  const std::vector<host::Part> parts = host::PartsInReadingOrder(root);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].child, index.address());
  EXPECT_EQ(parts[1].slot, SlotName::Own);
  EXPECT_EQ(parts[2].child, radicand.address());

  Object& bracket = tree.Bracket(tree.Row({}));
  for (std::size_t field :
       {offsets::kBracketOwnOrder, offsets::kBracketOpenOrder, offsets::kBracketCloseOrder}) {
    bracket.SetInt(field, 5);
  }
  std::vector<SlotName> slots;
  for (const host::Part& part : host::PartsInReadingOrder(bracket)) {
    if (part.slot)
      slots.push_back(*part.slot);
  }
  EXPECT_THAT(slots, ElementsAre(SlotName::Own, SlotName::Open, SlotName::Close));
  EXPECT_TRUE(host::PartsInReadingOrder(tree.Glyph(u'y')).empty());
}

}  // namespace
