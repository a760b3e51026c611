// The XML walk of the MathML translation: each element of a <math> element
// by its mapping onto the host's elements, into the pieces that its row is
// put together from (fences.cpp).
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <utility>

#include "reader/syntax/glyph_table.h"
#include "reader/syntax/mathml/translation.h"
#include "reader/syntax/syntax_fault.h"

namespace speak {

namespace {

// How each MathML element maps onto the host's elements.
enum class Mapping {
  Group,       // its children join the row
  FirstChild,  // semantics: its presentation child joins the row, annotations do not
  Token,       // mi, mn, mo, mtext: a glyph per character
  Silent,      // mspace, mphantom: nothing, not even what is inside
  Fraction,
  SquareRoot,
  Root,
  Power,
  Fenced,
  Unsupported,  // MathML without a host element
};

struct MappingEntry {
  std::string_view name;
  Mapping mapping;
};

constexpr MappingEntry kMappings[] = {
    {"math", Mapping::Group},
    {"mrow", Mapping::Group},
    {"mstyle", Mapping::Group},
    {"mpadded", Mapping::Group},
    {"semantics", Mapping::FirstChild},
    {"mi", Mapping::Token},
    {"mn", Mapping::Token},
    {"mo", Mapping::Token},
    {"mtext", Mapping::Token},
    {"mspace", Mapping::Silent},
    {"mphantom", Mapping::Silent},
    {"mfrac", Mapping::Fraction},
    {"msqrt", Mapping::SquareRoot},
    {"mroot", Mapping::Root},
    {"msup", Mapping::Power},
    {"mfenced", Mapping::Fenced},
    // Presentation MathML that the host has no element for.
    {"msub", Mapping::Unsupported},
    {"msubsup", Mapping::Unsupported},
    {"munder", Mapping::Unsupported},
    {"mover", Mapping::Unsupported},
    {"munderover", Mapping::Unsupported},
    {"mmultiscripts", Mapping::Unsupported},
    {"mprescripts", Mapping::Unsupported},
    {"none", Mapping::Unsupported},
    {"mtable", Mapping::Unsupported},
    {"mtr", Mapping::Unsupported},
    {"mlabeledtr", Mapping::Unsupported},
    {"mtd", Mapping::Unsupported},
    {"maligngroup", Mapping::Unsupported},
    {"malignmark", Mapping::Unsupported},
    {"menclose", Mapping::Unsupported},
    {"merror", Mapping::Unsupported},
    {"maction", Mapping::Unsupported},
    {"ms", Mapping::Unsupported},
    {"mglyph", Mapping::Unsupported},
    {"mstack", Mapping::Unsupported},
    {"mlongdiv", Mapping::Unsupported},
    {"msgroup", Mapping::Unsupported},
    {"msrow", Mapping::Unsupported},
    {"mscarries", Mapping::Unsupported},
    {"mscarry", Mapping::Unsupported},
    {"msline", Mapping::Unsupported},
    {"annotation", Mapping::Unsupported},
    {"annotation-xml", Mapping::Unsupported},
};

const MappingEntry* MappingOf(std::string_view name) {
  for (const MappingEntry& entry : kMappings) {
    if (entry.name == name)
      return &entry;
  }
  return nullptr;
}

// A length of zero in any unit ("0", "0.0em", "-0mm", "0%"): a fraction
// without a line, which is a binomial coefficient.
bool IsZeroLength(std::string_view length) {
  std::size_t i = 0;
  auto skipSpace = [&length, &i] {
    while (i < length.size() && IsXmlSpace(static_cast<unsigned char>(length[i])))
      ++i;
  };
  skipSpace();
  if (i < length.size() && (length[i] == '-' || length[i] == '+'))
    ++i;
  bool digits = false;
  bool point = false;
  for (; i < length.size(); ++i) {
    if (length[i] == '0') {
      digits = true;
    } else if (length[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits || (i < length.size() && length[i] >= '1' && length[i] <= '9'))
    return false;
  while (i < length.size() &&
         (std::isalpha(static_cast<unsigned char>(length[i])) || length[i] == '%'))
    ++i;
  skipSpace();
  return i == length.size();
}

class ElementWalker {
 public:
  explicit ElementWalker(Translation& translation) : translation_(translation) {}

  Element Math(const pugi::xml_node& math) {
    Pieces pieces;
    Children(math, pieces);
    return Row(pieces);
  }

 private:
  Element Row(Pieces& pieces) { return AssembleRow(pieces, 0, pieces.size(), translation_); }

  std::size_t OffsetOf(const char* text) const { return translation_.OffsetOf(text); }

  void Children(const pugi::xml_node& parent, Pieces& out) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
      Node(child, out);
  }

  std::vector<pugi::xml_node> ChildElements(const pugi::xml_node& parent) {
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element) {
        elements.push_back(child);
      } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        TextOutsideToken(child);
      }
    }
    return elements;
  }

  // Only tokens hold text; white space between elements is dropped by the
  // XML parser already.
  void TextOutsideToken(const pugi::xml_node& text) {
    for (const char* c = text.value(); *c != 0; ++c) {
      if (!IsXmlSpace(static_cast<unsigned char>(*c)))
        Fail(OffsetOf(c), FaultCode::TextOutsideToken);
    }
  }

  void Node(const pugi::xml_node& node, Pieces& out) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      TextOutsideToken(node);
      return;
    }
    if (node.type() != pugi::node_element)
      return;  // comments and processing instructions are not read
    const NestingLevel level(translation_.depth, NodeOffset(node));
    const std::string_view name = LocalName(node);
    const MappingEntry* entry = MappingOf(name);
    if (entry == nullptr) {
      Unsupported(node, FaultCode::UnknownElement, {name});
      return;
    }
    switch (entry->mapping) {
      case Mapping::Group:
        if (name == "math")
          Fail(NodeOffset(node), FaultCode::MathInsideMath);
        Children(node, out);
        break;
      case Mapping::FirstChild:
        Semantics(node, out);
        break;
      case Mapping::Token:
        TokenPieces(node, name, out, translation_);
        break;
      case Mapping::Silent:
        ChildElements(node);
        break;
      case Mapping::Fraction:
        Fraction(node, out);
        break;
      case Mapping::SquareRoot:
        SquareRoot(node, out);
        break;
      case Mapping::Root:
        Root(node, out);
        break;
      case Mapping::Power:
        Power(node, out);
        break;
      case Mapping::Fenced:
        Fenced(node, out);
        break;
      case Mapping::Unsupported:
        Unsupported(node, FaultCode::UnsupportedElement, {name});
        break;
    }
  }

  void Unsupported(const pugi::xml_node& node, FaultCode refusal,
                   std::initializer_list<std::string_view> details = {}) {
    translation_.LeaveOut(std::string(LocalName(node)), NodeOffset(node), refusal, details);
  }

  // semantics: its first child that is not an annotation, else an
  // annotation-xml that holds presentation MathML; an annotation alone (TeX,
  // content MathML) is nothing the host can show.
  void Semantics(const pugi::xml_node& node, Pieces& out) {
    const std::vector<pugi::xml_node> children = ChildElements(node);
    for (const pugi::xml_node& child : children) {
      if (!IsAnnotation(child)) {
        Node(child, out);
        return;
      }
    }
    for (const pugi::xml_node& child : children) {
      if (HoldsPresentation(child)) {
        const NestingLevel level(translation_.depth, NodeOffset(child));
        Children(child, out);
        return;
      }
    }
    Unsupported(node, FaultCode::AnnotationsOnly);
  }

  static bool IsAnnotation(const pugi::xml_node& node) {
    const std::string_view name = LocalName(node);
    return name == "annotation" || name == "annotation-xml";
  }

  static bool HoldsPresentation(const pugi::xml_node& node) {
    const std::string_view encoding = node.attribute("encoding").value();
    return LocalName(node) == "annotation-xml" &&
           (encoding == "MathML-Presentation" || encoding == "application/mathml-presentation+xml");
  }

  // The operands of mfrac, mroot and msup: exactly `count` child elements.
  std::vector<pugi::xml_node> Operands(const pugi::xml_node& node, std::size_t count) {
    std::vector<pugi::xml_node> children = ChildElements(node);
    if (children.size() != count) {
      Fail(NodeOffset(node), FaultCode::WrongChildCount,
           {LocalName(node), std::to_string(count), std::to_string(children.size())});
    }
    return children;
  }

  // One child element as a row of its own.
  Element OperandRow(const pugi::xml_node& node) {
    Pieces pieces;
    Node(node, pieces);
    return Row(pieces);
  }

  void Fraction(const pugi::xml_node& node, Pieces& out) {
    const std::vector<pugi::xml_node> operands = Operands(node, 2);
    if (IsZeroLength(node.attribute("linethickness").value())) {
      Unsupported(node, FaultCode::Binomial);
      return;
    }
    Element numerator = OperandRow(operands[0]);
    Element denominator = OperandRow(operands[1]);
    out.push_back(
        ElementPiece(FractionOf(std::move(numerator), std::move(denominator)), NodeOffset(node)));
  }

  void SquareRoot(const pugi::xml_node& node, Pieces& out) {
    Pieces pieces;
    Children(node, pieces);
    out.push_back(ElementPiece(SquareRootOf(Row(pieces)), NodeOffset(node)));
  }

  void Root(const pugi::xml_node& node, Pieces& out) {
    const std::vector<pugi::xml_node> operands = Operands(node, 2);
    Element radicand = OperandRow(operands[0]);
    Element index = OperandRow(operands[1]);
    out.push_back(ElementPiece(RootOf(std::move(radicand), std::move(index)), NodeOffset(node)));
  }

  // msup: the base joins the row and a power follows with the exponent; a
  // letter with primes as the exponent is the start of a primed function,
  // and a ring or a degree sign is the degree sign after its base (30°).
  void Power(const pugi::xml_node& node, Pieces& out) {
    const std::vector<pugi::xml_node> operands = Operands(node, 2);
    Pieces base;
    Node(operands[0], base);
    Pieces exponent;
    Node(operands[1], exponent);
    const std::size_t primes = PrimesOf(exponent);
    if (primes > 0 && base.size() == 1 && base[0].wholeLetter && base[0].primes == 0) {
      base[0].primes = primes;
      out.push_back(std::move(base[0]));
      return;
    }
    for (Piece& piece : base)
      out.push_back(std::move(piece));
    if (IsDegree(exponent)) {
      out.push_back(ElementPiece(GlyphOf(kDegreeSign), exponent[0].offset));
      return;
    }
    out.push_back(ElementPiece(PowerOf(Row(exponent)), NodeOffset(node)));
  }

  static bool IsDegree(const Pieces& exponent) {
    return exponent.size() == 1 && exponent[0].type == Piece::Type::Element &&
           exponent[0].element.kind == Kind::Glyph && IsDegreeExponent(exponent[0].element.glyph);
  }

  // mfenced: its children between the opening and closing strings, with the
  // separators between them. Round parentheses make a bracket element, as
  // the host's bracket; any other fences are glyphs, as typed.
  void Fenced(const pugi::xml_node& node, Pieces& out) {
    const std::u16string open = Visible(AttributeText(node, "open", u"(", translation_));
    const std::u16string close = Visible(AttributeText(node, "close", u")", translation_));
    const std::u16string separators =
        Visible(AttributeText(node, "separators", u",", translation_));
    const std::size_t offset = NodeOffset(node);
    Pieces content;
    std::size_t index = 0;
    for (const pugi::xml_node& child : ChildElements(node)) {
      if (index > 0 && !separators.empty()) {
        const char16_t separator = separators[std::min(index - 1, separators.size() - 1)];
        AppendGlyph(separator, offset, content, translation_);
      }
      Node(child, content);
      ++index;
    }
    if (open == u"(" && close == u")") {
      const NestingLevel level(translation_.depth, offset);
      out.push_back(ElementPiece(
          BracketOf(AssembleRow(content, 0, content.size(), translation_, true)), offset));
      return;
    }
    for (char16_t c : open)
      AppendGlyph(c, offset, out, translation_);
    for (Piece& piece : content)
      out.push_back(std::move(piece));
    for (char16_t c : close)
      AppendGlyph(c, offset, out, translation_);
  }

  // An attribute's characters without the spaces a token drops: a blank
  // fence is no fence.
  static std::u16string Visible(std::u16string text) {
    text.erase(std::remove_if(text.begin(), text.end(), IsDroppedInToken), text.end());
    return text;
  }

  Translation& translation_;
};

}  // namespace

std::size_t NodeOffset(const pugi::xml_node& node) {
  const std::ptrdiff_t offset = node.offset_debug();
  if (offset < 0)
    return 0;
  // An element's offset is its name's; the place shown is its "<".
  return node.type() == pugi::node_element && offset > 0 ? static_cast<std::size_t>(offset) - 1
                                                         : static_cast<std::size_t>(offset);
}

Piece ElementPiece(Element element, std::size_t offset) {
  Piece piece;
  piece.element = std::move(element);
  piece.offset = offset;
  return piece;
}

std::string_view LocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

void Translation::LeaveOut(std::string name, std::size_t offset, FaultCode refusal,
                           std::initializer_list<std::string_view> details) {
  if (!lenient)
    Fail(offset, refusal, details);
  dropped.push_back({std::move(name), places.At(offset)});
}

Element TranslateMath(const pugi::xml_node& math, Translation& translation) {
  return ElementWalker(translation).Math(math);
}

}  // namespace speak
