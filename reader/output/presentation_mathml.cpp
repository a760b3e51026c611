#include "reader/output/presentation_mathml.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "common/characters.h"
#include "reader/syntax/characters.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// Glyphs drawn otherwise than the character the host holds: its signs for
// minus and times, the prime typed as an apostrophe, and what markup
// reserves.
struct DrawnGlyph {
  char16_t glyph;
  std::string_view drawn;  // UTF-8 or a character reference
};
constexpr DrawnGlyph kDrawnGlyphs[] = {
    {u'-', "\u2212"}, {u'*', "\u22C5"}, {u'\'', "\u2032"},
    {u'<', "&lt;"},   {u'>', "&gt;"},   {u'&', "&amp;"},
};

// Glyphs drawn as identifiers besides the letters.
constexpr std::u16string_view kIdentifierSigns = u"\u221E";

constexpr std::string_view kApplyFunction = "<mo>&#x2061;</mo>";

std::string Drawn(char16_t glyph) {
  for (const DrawnGlyph& entry : kDrawnGlyphs) {
    if (entry.glyph == glyph)
      return std::string(entry.drawn);
  }
  return Utf8(std::u16string(1, glyph));
}

bool IsRunGlyph(const Element& element, bool first) {
  if (element.kind != Kind::Glyph)
    return false;
  return langmod::IsAsciiDigit(element.glyph) || (!first && element.glyph == u',');
}

// The indices of the parts each element shows, by slot.
struct ShownParts {
  std::vector<std::size_t> own, open, close;
};

class Writer {
 public:
  explicit Writer(const ReadPart& reading) {
    const std::vector<ListedPart> parts = EveryPart(reading);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const ReadPart& part = *parts[i].part;
      ShownParts& shown = shown_[part.node->element];
      (part.kind == PartKind::OpeningList   ? shown.open
       : part.kind == PartKind::ClosingList ? shown.close
                                            : shown.own)
          .push_back(i);
    }
  }

  std::string Math(const Element& formula) {
    return "<math display=\"block\"" + Mark(Own(formula)) + ">" + Items(formula) + "</math>";
  }

 private:
  const ShownParts& Of(const Element& element) {
    return shown_[&element];  // an element without parts shows none
  }
  const std::vector<std::size_t>& Own(const Element& element) { return Of(element).own; }

  static std::string Mark(std::vector<std::size_t> parts) {
    if (parts.empty())
      return {};
    std::sort(parts.begin(), parts.end());
    std::string mark = " data-part=\"";
    for (std::size_t i = 0; i < parts.size(); ++i)
      mark += (i > 0 ? " " : "") + std::to_string(parts[i]);
    return mark + "\"";
  }

  static std::string Tag(const char* name, const std::vector<std::size_t>& parts,
                         const std::string& inner) {
    return std::string("<") + name + Mark(parts) + ">" + inner + "</" + name + ">";
  }

  std::string Row(const Element& row, std::vector<std::size_t> extra = {}) {
    const std::vector<std::size_t>& own = Own(row);
    extra.insert(extra.begin(), own.begin(), own.end());
    return Tag("mrow", extra, Items(row));
  }

  // A row's items: each digit run one mn, a power around the item before it.
  std::string Items(const Element& row) {
    std::vector<std::string> written;
    for (std::size_t i = 0; i < row.items.size(); ++i) {
      const Element& item = row.items[i];
      if (IsRunGlyph(item, true)) {
        written.push_back(Number(row, i));
      } else if (item.kind == Kind::Power) {
        std::string base = written.empty() ? "<mrow></mrow>" : written.back();
        if (!written.empty())
          written.pop_back();
        written.push_back("<msup>" + base + Row(item.operands[operand::kExponent], Own(item)) +
                          "</msup>");
      } else {
        written.push_back(Item(item));
      }
    }
    std::string out;
    for (const std::string& piece : written)
      out += piece;
    return out;
  }

  // The digit run that starts at `i`, as the module reads it: digits, and
  // decimal commas after the first digit. Moves `i` to its last glyph.
  std::string Number(const Element& row, std::size_t& i) {
    std::vector<std::size_t> parts;
    std::string digits;
    for (bool first = true; i < row.items.size() && IsRunGlyph(row.items[i], first);
         ++i, first = false) {
      const std::vector<std::size_t>& own = Own(row.items[i]);
      parts.insert(parts.end(), own.begin(), own.end());
      digits += Drawn(row.items[i].glyph);
    }
    --i;
    return Tag("mn", parts, digits);
  }

  std::string Glyph(const Element& glyph) {
    const char16_t c = glyph.glyph;
    const bool identifier =
        IsFunctionLetter(c) || kIdentifierSigns.find(c) != std::u16string_view::npos;
    return Tag(identifier ? "mi" : "mo", Own(glyph), Drawn(c));
  }

  std::string Item(const Element& element) {
    switch (element.kind) {
      case Kind::Glyph:
        return Glyph(element);
      case Kind::Fraction:
        return Tag("mfrac", Own(element),
                   Row(element.operands[operand::kNumerator]) +
                       Row(element.operands[operand::kDenominator]));
      case Kind::SquareRoot:
        return Tag("msqrt", Own(element), Row(element.operands[operand::kRadicand]));
      case Kind::Root:
        return Tag(
            "mroot", Own(element),
            Row(element.operands[operand::kRadicand]) + Row(element.operands[operand::kIndex]));
      case Kind::Power:  // written with its base by Items
        return Tag("msup", {}, "<mrow></mrow>" + Row(element.operands[operand::kExponent]));
      case Kind::Bracket:
        return Bracket(element);
      case Kind::Application:
        return Tag("mrow", Own(element),
                   Glyph(element.operands[operand::kLetter]) + std::string(kApplyFunction) +
                       Bracket(element.operands[operand::kArgument]));
      case Kind::PrimedApplication:
        return Tag("mrow", Own(element),
                   "<msup>" + Glyph(element.operands[operand::kLetter]) +
                       Row(element.operands[operand::kPrimes]) + "</msup>" +
                       std::string(kApplyFunction) +
                       Bracket(element.operands[operand::kPrimedArgument]));
      case Kind::Row:
        return Row(element);
    }
    return {};
  }

  std::string Bracket(const Element& bracket) {
    const ShownParts& parts = Of(bracket);
    return Tag("mrow", parts.own,
               Tag("mo", parts.open, "(") + Row(bracket.operands[operand::kContent]) +
                   Tag("mo", parts.close, ")"));
  }

  std::map<const Element*, ShownParts> shown_;
};

void CollectParts(const ReadPart& part, std::vector<std::int32_t>& path,
                  std::vector<ListedPart>& out) {
  if (part.speech)
    out.push_back({&part, path});
  for (const ReadPart& inner : part.parts) {
    path.push_back(inner.position);
    CollectParts(inner, path, out);
    path.pop_back();
  }
}

}  // namespace

std::vector<ListedPart> EveryPart(const ReadPart& reading) {
  std::vector<ListedPart> parts;
  std::vector<std::int32_t> path;
  CollectParts(reading, path, parts);
  return parts;
}

std::string PresentationMathml(const ReadPart& reading) {
  return Writer(reading).Math(*reading.node->element);
}

}  // namespace speak
