// The spoken formula as text for people and for programs.
#pragma once

#include <string>
#include <string_view>

#include "speech.h"

namespace speak {

// One line per part that received speech, in reading order: the element it
// belongs to, then its clip list.
std::string RenderLines(const ReadPart& reading, std::u16string_view input);
// What the listener hears: one line per spoken part with the script's words
// for its clips, then a blank line and the whole formula as one line.
std::string RenderWords(const ReadPart& reading, std::u16string_view input);
// Every clip name in reading order, comma-joined, on one line.
std::string RenderFlat(const ReadPart& reading);
// The element tree: every part of every element in rising position.
std::string RenderTree(const ReadPart& reading, std::u16string_view input);
// The parts in reading order and the tree, as one JSON document.
std::string RenderJson(const ReadPart& reading, std::u16string_view input);
// The same document on one line (JSON Lines), with `leadingFields` (such as
// "\"line\":3,") before the formula.
std::string RenderJsonLine(const ReadPart& reading, std::u16string_view input,
                           std::string_view leadingFields);

}  // namespace speak
