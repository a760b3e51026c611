// The text of the token elements (mi, mn, mo, mtext) and of attributes:
// glyph pieces through the host's signs, the function-application mark, and
// the stretchy parentheses that pair into brackets (fences.cpp).
#include "reader/syntax/characters.h"
#include "reader/syntax/glyph_table.h"
#include "reader/syntax/mathml/references.h"
#include "reader/syntax/mathml/translation.h"
#include "reader/syntax/syntax_fault.h"

namespace speak {

namespace {

constexpr char16_t kFunctionApplication = 0x2061;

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
      translation.LeaveOut(std::string(LocalName(child)), NodeOffset(child),
                           std::string(LocalName(child)) + " inside a token has no element");
    }
  }
  return text;
}

}  // namespace

bool IsDroppedInToken(char16_t c) {
  return IsXmlSpace(c) || c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000 || (c >= 0x2062 && c <= 0x2064);
}

Piece GlyphPiece(char16_t c, std::size_t offset) {
  if (const char* refusal = CharacterRefusal(c))
    Fail(offset, refusal);
  Piece piece = ElementPiece(GlyphOf(HostSign(c)), offset);
  piece.isPrimeGlyph = PrimeCount(c) > 0;
  return piece;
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
  const PlacedText text = TokenText(token, translation);
  const bool number = name == "mn";
  const bool stretchy = std::string_view(token.attribute("stretchy").value()) != "false";
  const std::size_t first = out.size();
  for (std::size_t i = 0; i < text.text.size(); ++i) {
    const char16_t c = text.text[i];
    const std::size_t offset = text.offsets[i];
    if (IsDroppedInToken(c))
      continue;
    if (c == kFunctionApplication) {
      Piece mark;
      mark.type = Piece::Type::ApplyMark;
      mark.offset = offset;
      out.push_back(std::move(mark));
      continue;
    }
    // The host's editor writes the decimal comma.
    Piece piece = GlyphPiece(number && c == u'.' ? u',' : c, offset);
    if (name == "mo" && stretchy && (c == u'(' || c == u')')) {
      piece.type = c == u'(' ? Piece::Type::OpenFence : Piece::Type::CloseFence;
    }
    out.push_back(std::move(piece));
  }
  if (name == "mi" && out.size() == first + 1 && out[first].type == Piece::Type::Element &&
      IsFunctionLetter(out[first].element.glyph)) {
    out[first].wholeLetter = true;
  }
}

}  // namespace speak
