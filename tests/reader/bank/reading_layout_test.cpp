// The reading as the bank's tests see it: its clip names are the lists'
// names as ClipNames gives them, held as views into the lists, a name that
// a list's commas split (the letter clip of ",") joined again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/bank/reading_layout.h"
#include "reader/bank/script.h"
#include "reader/module/reading.h"
#include "reader/syntax/element.h"
#include "reader/text/text.h"

namespace {

std::vector<std::u16string> LaidOutNames(const std::u16string& list) {
  const speak::Element glyph = speak::GlyphOf(u'x');
  const speak::HostNode node{&glyph, nullptr, speak::Role::Glyph, {}};
  const speak::ReadPart part{speak::PartKind::Element, 0, &node, speak::SlotSpeech{true, list}, {}};
  const speak::ReadingLayout layout(part, speak::RecordingScript::Spanish());
  const speak::ReadingLayout::Part& laidOut = layout.parts().at(0);
  std::vector<std::u16string> names;
  for (std::size_t k = 0; k < laidOut.clipCount; ++k)
    names.emplace_back(layout.Name(layout.ClipAt(laidOut, static_cast<std::ptrdiff_t>(k))));
  return names;
}

TEST(ReadingLayout, ClipNamesAreTheListsNames) {
  for (const std::u16string list : {
           u"",
           u",,",
           u"Bukvi\\x_b",
           u"Bukvi\\,_b",
           u"Znaki\\pl,Bukvi\\,_b,Znaki\\pl",
           // empty pieces between a name and the rest of it
           u"Bukvi\\,,_b",
           u"A\\x,b,,c",
           u"A\\x,,b,c\\d,e",
           u",A\\x,,",
           u"b,A\\x",
           // the same name twice
           u"M_MN_C\\001_p,M_GN_P\\2_b,M_MN_C\\001_p",
       }) {
    EXPECT_EQ(LaidOutNames(list), speak::ClipNames(list)) << speak::Utf8(list);
  }
}

}  // namespace
