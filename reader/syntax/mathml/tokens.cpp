// The text of the token elements (mi, mn, mo, mtext) and of attributes:
// glyph pieces through the host's signs, the function-application and
// invisible-times marks, the stretchy parentheses that pair into brackets
// (fences.cpp), and the marks of numbers by what they are (numbers.cpp).
#include "common/characters.h"
#include "reader/syntax/characters.h"
#include "reader/syntax/glyph_table.h"
#include "reader/syntax/mathml/references.h"
#include "reader/syntax/mathml/translation.h"
#include "reader/syntax/syntax_fault.h"
#include "reader/text/text.h"

namespace speak {

namespace {

constexpr char16_t kFunctionApplication = 0x2061;
constexpr char16_t kInvisibleTimes = 0x2062;

// The text of a token with its references resolved, and the offset of
// every UTF-16 unit in the document.
PlacedText TokenText(const pugi::xml_node& token, Translation& translation) {
  PlacedText text;
  for (pugi::xml_node child = token.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata) {
      AppendResolved(child.value(), translation.OffsetOf(child.value()), text);
    } else if (child.type() == pugi::node_cdata) {
      AppendLiteral(child.value(), translation.OffsetOf(child.value()), text);
    } else if (child.type() == pugi::node_element) {
      const NestingLevel level(translation.depth, NodeOffset(child));
      const std::string name(LocalName(child));
      translation.LeaveOut(name, NodeOffset(child), FaultCode::ElementInToken, {name});
    }
  }
  return text;
}

// What a token keeps of its text: all but the characters it drops; the two
// marks stay. A styled letter or digit (two code units) is the letter or
// digit it styles.
PlacedText KeptText(const PlacedText& text) {
  PlacedText kept;
  for (std::size_t i = 0; i < text.text.size(); ++i) {
    const char16_t c = text.text[i];
    if (const char16_t styled = StyledCharacterAt(text.text, i)) {
      kept.text += styled;
      kept.offsets.push_back(text.offsets[i]);
      ++i;
    } else if (c == kInvisibleTimes || !IsDroppedInToken(c)) {
      kept.text += c;
      kept.offsets.push_back(text.offsets[i]);
    }
  }
  return kept;
}

// The text [begin, end) of a token's.
PlacedText Part(const PlacedText& text, std::size_t begin, std::size_t end) {
  PlacedText part;
  part.text = text.text.substr(begin, end - begin);
  part.offsets.assign(text.offsets.begin() + static_cast<std::ptrdiff_t>(begin),
                      text.offsets.begin() + static_cast<std::ptrdiff_t>(end));
  return part;
}

// <mi mathvariant="double-struck">R</mi> is the sign of the reals, as
// <mi>&Ropf;</mi> is.
void MapDoubleStruck(const pugi::xml_node& token, PlacedText& text) {
  if (std::string_view(token.attribute("mathvariant").value()) != "double-struck")
    return;
  for (char16_t& c : text.text)
    c = DoubleStruck(c);
}

// A blank to fill in is written as a run of underscores: one blank.
void JoinBlanks(PlacedText& text) {
  for (std::size_t i = 1; i < text.text.size();) {
    if (HostSign(text.text[i]) == u'_' && HostSign(text.text[i - 1]) == u'_') {
      text.text.erase(i, 1);
      text.offsets.erase(text.offsets.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

Piece MarkPiece(Piece::Type type, std::size_t offset) {
  Piece mark;
  mark.type = type;
  mark.offset = offset;
  return mark;
}

// One character of a token: a mark, or a glyph; with `fences`, a
// parenthesis is a stretchy fence.
void AppendCharacter(char16_t c, std::size_t offset, bool fences, Pieces& out,
                     Translation& translation) {
  if (c == kFunctionApplication || c == kInvisibleTimes) {
    out.push_back(MarkPiece(
        c == kFunctionApplication ? Piece::Type::ApplyMark : Piece::Type::TimesMark, offset));
    return;
  }
  if (!AppendGlyph(c, offset, out, translation))
    return;
  Piece& glyph = out.back();
  if (fences && (glyph.element.glyph == u'(' || glyph.element.glyph == u')'))
    glyph.type = glyph.element.glyph == u'(' ? Piece::Type::OpenFence : Piece::Type::CloseFence;
}

// An <mn>: its marks by their roles (numbers.cpp), the decimal point as the
// host's decimal comma. A number that reads two ways is listed when the
// document's decimal mark is a guess.
void NumberPieces(const PlacedText& text, std::size_t tokenOffset, Pieces& out,
                  Translation& translation) {
  std::u16string signs;
  for (char16_t c : text.text)
    signs += HostSign(c);
  const NumberMarks marks = ReadMarks(signs, translation.decimal);
  std::u16string read;
  for (std::size_t i = 0; i < signs.size(); ++i) {
    const char16_t c = signs[i];
    const std::size_t offset = text.offsets[i];
    if (c != u',' && c != u'.') {
      AppendCharacter(text.text[i], offset, false, out, translation);
      read += c;
      continue;
    }
    switch (marks.roles[i]) {
      case MarkRole::Decimal:
        AppendGlyph(u',', offset, out, translation);
        out.back().decimalMark = true;
        read += u',';
        break;
      case MarkRole::Grouping:
        break;
      case MarkRole::Separator:
        AppendGlyph(u',', offset, out, translation);
        read += u',';
        break;
      case MarkRole::Literal:
        AppendGlyph(u'.', offset, out, translation);
        read += u'.';
        break;
    }
  }
  if (marks.ambiguous && translation.decimalGuessed) {
    translation.guessed.push_back(
        {Utf8(text.text), Utf8(read), translation.places.At(tokenOffset)});
  }
}

}  // namespace

bool IsDroppedInToken(char16_t c) {
  return IsXmlSpace(c) || c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000 || (c >= 0x2062 && c <= 0x2064);
}

bool AppendGlyph(char16_t c, std::size_t offset, Pieces& out, Translation& translation) {
  if (const char* refusal = CharacterRefusal(c))
    Fail(offset, FaultCode::RefusedCharacter, {refusal});
  const char16_t glyph = HostSign(c);
  const bool prime = PrimeCount(glyph) > 0;
  if (!prime && !HasWords(glyph)) {
    const std::string codePoint = CodePointName(glyph);
    translation.LeaveOut(codePoint, offset, FaultCode::NoWords,
                         {Utf8(std::u16string(1, glyph)), codePoint});
    return false;
  }
  Piece piece = ElementPiece(GlyphOf(glyph), offset);
  piece.isPrimeGlyph = prime;
  out.push_back(std::move(piece));
  return true;
}

std::u16string AttributeText(const pugi::xml_node& node, const char* name, const char16_t* fallback,
                             const Translation& translation) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute)
    return fallback;
  PlacedText value;
  AppendResolved(attribute.value(), translation.OffsetOf(attribute.value()), value);
  return std::move(value.text);
}

void TokenPieces(const pugi::xml_node& token, std::string_view name, Pieces& out,
                 Translation& translation) {
  PlacedText text = KeptText(TokenText(token, translation));
  MapDoubleStruck(token, text);
  JoinBlanks(text);
  const std::size_t first = out.size();
  const bool fences =
      name == "mo" && std::string_view(token.attribute("stretchy").value()) != "false";
  // The text between superscripts as the token reads it; each run of
  // superscripts (x², 10⁻³) is a power of what they stand for.
  for (std::size_t begin = 0; begin < text.text.size();) {
    std::size_t end = begin;
    const bool superscripts = SuperscriptOf(text.text[begin]) != 0;
    while (end < text.text.size() && (SuperscriptOf(text.text[end]) != 0) == superscripts)
      ++end;
    if (superscripts) {
      std::u16string exponent;
      for (std::size_t i = begin; i < end; ++i)
        exponent += SuperscriptOf(text.text[i]);
      out.push_back(ElementPiece(PowerOf(GlyphRowOf(exponent)), text.offsets[begin]));
    } else if (name == "mn") {
      NumberPieces(Part(text, begin, end), NodeOffset(token), out, translation);
    } else {
      for (std::size_t i = begin; i < end; ++i)
        AppendCharacter(text.text[i], text.offsets[i], fences, out, translation);
    }
    begin = end;
  }
  if (name == "mi" && out.size() == first + 1 && out[first].type == Piece::Type::Element &&
      IsFunctionLetter(out[first].element.glyph)) {
    out[first].wholeLetter = true;
  }
}

std::u16string NumberText(const pugi::xml_node& number) {
  PlacedText text;
  try {
    for (pugi::xml_node child = number.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_pcdata)
        AppendResolved(child.value(), 0, text);
      else if (child.type() == pugi::node_cdata)
        AppendLiteral(child.value(), 0, text);
    }
  } catch (const Fault&) {
    return {};
  }
  std::u16string signs;
  for (char16_t c : KeptText(text).text)
    signs += HostSign(c);
  return signs;
}

}  // namespace speak
