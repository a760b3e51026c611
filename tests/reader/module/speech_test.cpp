// The reader's own checks of the speech protocol, against modules that leave
// it: fills that differ from the measure, parts without a position.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "host/layout.h"
#include "reader/module/speech.h"
#include "reader/syntax/element.h"

namespace {

using namespace speak;
using testing::ElementsAre;

// A module that leaves the protocol, written against the host's offsets.
namespace misbehaving {

using host::offsets::kOrder;
using host::offsets::kRowOwnOrder;
using host::offsets::kSpeechLength;
using host::offsets::kSpeechText;

void Put(void* object, std::size_t offset, std::int32_t value) {
  std::memcpy(static_cast<char*>(object) + offset, &value, sizeof value);
}
void* FirstItem(void* row) {
  void** items;
  std::memcpy(&items, static_cast<char*>(row) + host::offsets::kRowItems, sizeof items);
  return items[0];
}

void __cdecl Order(void* row) {
  Put(row, kRowOwnOrder, 0);
  Put(FirstItem(row), kOrder, 1);
}
void __cdecl OrderNothing(void*) {}
void __cdecl MeasureFive(void* row) {
  Put(FirstItem(row), kSpeechLength, 5);
}
void __cdecl FillTwo(void* row) {
  char16_t* text;
  std::memcpy(&text, static_cast<char*>(FirstItem(row)) + kSpeechText, sizeof text);
  text[0] = u'a';
  text[1] = u'\0';
}
void __cdecl FillPastTheEnd(void* row) {
  char16_t* text;
  std::memcpy(&text, static_cast<char*>(FirstItem(row)) + kSpeechText, sizeof text);
  for (int i = 0; i < 5; ++i)
    text[i] = u'a';
  text[5] = u'\0';
}

}  // namespace misbehaving

TEST(ProtocolChecks, ReportFillsThatDifferFromTheMeasure) {
  const Element formula = GlyphRowOf(u"x");
  ModuleCalls calls{misbehaving::Order, misbehaving::MeasureFive, misbehaving::FillTwo};
  EXPECT_THAT(SpeakFormula(calls, formula).problems,
              ElementsAre(testing::HasSubstr("did not write exactly the 4 measured characters")));

  calls.sound = misbehaving::FillPastTheEnd;
  EXPECT_THAT(SpeakFormula(calls, formula).problems,
              testing::Contains(testing::HasSubstr("past the measured length")));
}

TEST(ProtocolChecks, ReportPartsWithoutPosition) {
  const Element formula = GlyphRowOf(u"x");
  const ModuleCalls calls{misbehaving::OrderNothing, misbehaving::MeasureFive,
                          misbehaving::FillPastTheEnd};
  EXPECT_THAT(SpeakFormula(calls, formula).problems,
              testing::IsSupersetOf({testing::HasSubstr("no position to the own clip list"),
                                     testing::HasSubstr("no position to the glyph")}));
}

}  // namespace
