#include "reader/module/reading.h"

namespace speak {

namespace {

void CollectSpoken(const ReadPart& part, std::vector<const ReadPart*>& spoken) {
  if (part.speech && part.speech->spoken)
    spoken.push_back(&part);
  for (const ReadPart& inner : part.parts)
    CollectSpoken(inner, spoken);
}

}  // namespace

const char* SlotWord(PartKind kind) {
  return kind == PartKind::OpeningList ? "open" : kind == PartKind::ClosingList ? "close" : "own";
}

std::vector<const ReadPart*> SpokenParts(const ReadPart& reading) {
  std::vector<const ReadPart*> spoken;
  CollectSpoken(reading, spoken);
  return spoken;
}

std::vector<std::u16string> ClipNames(const std::u16string& list) {
  std::vector<std::u16string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(u',', start);
    if (comma == std::u16string::npos)
      comma = list.size();
    const std::u16string piece = list.substr(start, comma - start);
    // Every clip name holds a folder and a backslash: a piece without one is
    // the rest of a name whose stem holds a comma (the letter clip of ",").
    if (!piece.empty() && piece.find(u'\\') == std::u16string::npos && !names.empty()) {
      names.back() += u',' + piece;
    } else if (!piece.empty()) {
      names.push_back(piece);
    }
    start = comma + 1;
  }
  return names;
}

std::size_t SilentParts(const ReadPart& reading) {
  std::size_t silent = reading.speech && !reading.speech->spoken ? 1 : 0;
  for (const ReadPart& inner : reading.parts)
    silent += SilentParts(inner);
  return silent;
}

}  // namespace speak
