#include "reader/syntax/element.h"

#include <utility>

namespace speak {

bool Element::operator==(const Element& other) const {
  return kind == other.kind && glyph == other.glyph && readMode == other.readMode &&
         items == other.items && operands == other.operands;
}

Element GlyphOf(char16_t character, std::int32_t readMode) {
  Element glyph;
  glyph.kind = Kind::Glyph;
  glyph.glyph = character;
  glyph.readMode = readMode;
  return glyph;
}

Element RowOf(std::vector<Element> items) {
  Element row;
  row.items = std::move(items);
  return row;
}

Element GlyphRowOf(std::u16string_view characters) {
  std::vector<Element> glyphs;
  for (char16_t character : characters)
    glyphs.push_back(GlyphOf(character));
  return RowOf(std::move(glyphs));
}

namespace {

Element Structure(Kind kind, std::vector<Element> operands) {
  Element element;
  element.kind = kind;
  element.operands = std::move(operands);
  return element;
}

}  // namespace

Element FractionOf(Element numerator, Element denominator) {
  return Structure(Kind::Fraction, {std::move(numerator), std::move(denominator)});
}
Element RootOf(Element radicand, Element index) {
  return Structure(Kind::Root, {std::move(radicand), std::move(index)});
}
Element SquareRootOf(Element radicand) {
  return Structure(Kind::SquareRoot, {std::move(radicand)});
}
Element PowerOf(Element exponent) {
  return Structure(Kind::Power, {std::move(exponent)});
}
Element BracketOf(Element content) {
  return Structure(Kind::Bracket, {std::move(content)});
}
Element ApplicationOf(char16_t letter, Element argument) {
  return Structure(Kind::Application, {GlyphOf(letter), BracketOf(std::move(argument))});
}
Element PrimedApplicationOf(char16_t letter, std::size_t primes, Element argument) {
  return Structure(
      Kind::PrimedApplication,
      {GlyphOf(letter), GlyphRowOf(std::u16string(primes, u'\'')), BracketOf(std::move(argument))});
}

namespace {

const char16_t* OutlineName(Kind kind) {
  switch (kind) {
    case Kind::Bracket:
      return u"bracket";
    case Kind::Fraction:
      return u"frac";
    case Kind::Root:
      return u"root";
    case Kind::Power:
      return u"power";
    case Kind::SquareRoot:
      return u"sqrt";
    case Kind::PrimedApplication:
      return u"primed";
    case Kind::Application:
      return u"apply";
    default:
      return u"?";
  }
}

}  // namespace

std::u16string Outline(const Element& element) {
  std::u16string text;
  auto joined = [&text](const std::vector<Element>& elements) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (i > 0)
        text += u' ';
      text += Outline(elements[i]);
    }
  };
  switch (element.kind) {
    case Kind::Glyph:
      text += element.glyph;
      if (element.readMode == kListReadMode)
        text += u'~';
      break;
    case Kind::Row:
      text += u'[';
      joined(element.items);
      text += u']';
      break;
    default:
      text += OutlineName(element.kind);
      text += u'(';
      joined(element.operands);
      text += u')';
      break;
  }
  return text;
}

}  // namespace speak
