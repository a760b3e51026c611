#include "mathml.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include <pugixml.hpp>

#include "commands.h"
#include "entities.h"
#include "linear.h"
#include "text.h"

namespace speak {

namespace {

constexpr char kMathmlNamespace[] = "http://www.w3.org/1998/Math/MathML";

// Byte offsets into the document become lines and columns.
class Places {
 public:
  explicit Places(std::string_view text) : text_(text) {
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n')
        lineStarts_.push_back(i + 1);
    }
  }

  // Places are asked for mostly in document order: the count of characters
  // goes on from the last place when it is on the same line, so that a
  // document on one long line is not counted again for every formula.
  TextPlace At(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const std::size_t line = static_cast<std::size_t>(next - lineStarts_.begin());
    std::size_t from = lineStarts_[line - 1];
    std::size_t column = 1;
    if (last_.line == line && lastOffset_ <= offset) {
      from = lastOffset_;
      column = last_.column;
    }
    for (std::size_t i = from; i < offset; ++i) {
      if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80)
        ++column;
    }
    last_ = {line, column};
    lastOffset_ = offset;
    return last_;
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> lineStarts_;
  mutable TextPlace last_;
  mutable std::size_t lastOffset_ = 0;
};

// A fault in one formula, at a byte offset of the document.
struct Fault {
  std::size_t offset;
  std::string message;
};

[[noreturn]] void Fail(std::size_t offset, std::string message) {
  throw Fault{offset, std::move(message)};
}

std::string_view LocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// How each MathML element maps onto the host's elements.
enum class Mapping {
  Group,       // its children join the row
  FirstChild,  // semantics: its first child joins the row, annotations do not
  Token,       // mi, mn, mo, mtext: a glyph per character
  Silent,      // mspace: nothing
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
    {"mphantom", Mapping::Unsupported},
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

// Characters a token drops: XML white space and the spaces that typesetting
// puts between digit groups or words, and the invisible operators (U+2061
// function application is kept as a mark, see Piece).
bool IsDroppedInToken(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x00A0 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000 ||
         (c >= 0x2062 && c <= 0x2064);
}

constexpr char16_t kFunctionApplication = 0x2061;

// Primes as characters, and how many each one writes.
std::size_t PrimeCount(char16_t c) {
  switch (c) {
    case u'\'':
    case 0x2032:
      return 1;
    case 0x2033:
      return 2;
    case 0x2034:
      return 3;
    case 0x2057:
      return 4;
    default:
      return 0;
  }
}

// What a MathML element gives to the row it stands in, before the row is
// put together: elements, the function-application mark, and the stretchy
// parentheses that pair into a bracket.
struct Piece {
  enum class Type { Element, ApplyMark, OpenFence, CloseFence };
  Type type = Type::Element;
  Element element;            // Element; the fences keep their glyph here
  bool wholeLetter = false;   // a glyph that is an <mi> of one letter
  std::size_t primes = 0;     // a letter with primes (msup of the letter)
  std::size_t offset = 0;     // where it was written
  bool isPrimeGlyph = false;  // a prime written as an operator of its own
};

using Pieces = std::vector<Piece>;

class FormulaReader {
 public:
  FormulaReader(const char* base, bool lenient, std::vector<DroppedConstruct>& dropped,
                const Places& places)
      : base_(base), lenient_(lenient), dropped_(dropped), places_(places) {}

  Element Formula(const pugi::xml_node& math) {
    Pieces pieces;
    Children(math, pieces);
    return Row(pieces, 0, pieces.size());
  }

 private:
  // One more level of nesting while it lives; refuses the level past the limit.
  class Nesting {
   public:
    Nesting(std::size_t& depth, std::size_t offset) : depth_(depth) {
      if (++depth_ > kMaxNesting) {
        --depth_;
        Fail(offset, "nested deeper than " + std::to_string(kMaxNesting) + " levels");
      }
    }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    std::size_t& depth_;
  };

  std::size_t OffsetOf(const pugi::xml_node& node) const {
    const std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0)
      return 0;
    // An element's offset is its name's; the place shown is its "<".
    return node.type() == pugi::node_element && offset > 0 ? static_cast<std::size_t>(offset) - 1
                                                           : static_cast<std::size_t>(offset);
  }

  std::size_t OffsetOf(const char* text) const { return static_cast<std::size_t>(text - base_); }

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
  // XML reader already.
  void TextOutsideToken(const pugi::xml_node& text) {
    for (const char* c = text.value(); *c != 0; ++c) {
      if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
        Fail(OffsetOf(c), "text outside a token element (mi, mn, mo, mtext)");
    }
  }

  void Node(const pugi::xml_node& node, Pieces& out) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      TextOutsideToken(node);
      return;
    }
    if (node.type() != pugi::node_element)
      return;  // comments and processing instructions are not read
    const Nesting nesting(depth_, OffsetOf(node));
    const std::string_view name = LocalName(node);
    const MappingEntry* entry = MappingOf(name);
    if (entry == nullptr) {
      Unsupported(node, "<" + std::string(name) + "> is not a MathML element");
      return;
    }
    switch (entry->mapping) {
      case Mapping::Group:
        if (name == "math")
          Fail(OffsetOf(node), "a <math> element inside a formula");
        Children(node, out);
        break;
      case Mapping::FirstChild:
        Semantics(node, out);
        break;
      case Mapping::Token:
        Token(node, name, out);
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
        Unsupported(node, std::string(name) + " has no element in the formula");
        break;
    }
  }

  void Unsupported(const pugi::xml_node& node, const std::string& message) {
    if (!lenient_)
      Fail(OffsetOf(node), message);
    dropped_.push_back({std::string(LocalName(node)), places_.At(OffsetOf(node))});
  }

  void Semantics(const pugi::xml_node& node, Pieces& out) {
    const std::vector<pugi::xml_node> children = ChildElements(node);
    if (!children.empty())
      Node(children.front(), out);
  }

  // The operands of mfrac, mroot and msup: exactly `count` child elements.
  std::vector<pugi::xml_node> Operands(const pugi::xml_node& node, std::size_t count) {
    std::vector<pugi::xml_node> children = ChildElements(node);
    if (children.size() != count) {
      Fail(OffsetOf(node), std::string(LocalName(node)) + " takes " + std::to_string(count) +
                               " child elements, not " + std::to_string(children.size()));
    }
    return children;
  }

  // One child element as a row of its own.
  Element OperandRow(const pugi::xml_node& node) {
    Pieces pieces;
    Node(node, pieces);
    return Row(pieces, 0, pieces.size());
  }

  static Piece ElementPiece(Element element, std::size_t offset) {
    Piece piece;
    piece.element = std::move(element);
    piece.offset = offset;
    return piece;
  }

  void Fraction(const pugi::xml_node& node, Pieces& out) {
    const std::vector<pugi::xml_node> operands = Operands(node, 2);
    const std::string_view thickness = node.attribute("linethickness").value();
    if (thickness == "0" || thickness == "0px" || thickness == "0em" || thickness == "0pt") {
      Unsupported(node, "mfrac without a line (a binomial coefficient) has no element");
      return;
    }
    Element numerator = OperandRow(operands[0]);
    Element denominator = OperandRow(operands[1]);
    out.push_back(
        ElementPiece(FractionOf(std::move(numerator), std::move(denominator)), OffsetOf(node)));
  }

  void SquareRoot(const pugi::xml_node& node, Pieces& out) {
    Pieces pieces;
    Children(node, pieces);
    out.push_back(ElementPiece(SquareRootOf(Row(pieces, 0, pieces.size())), OffsetOf(node)));
  }

  void Root(const pugi::xml_node& node, Pieces& out) {
    const std::vector<pugi::xml_node> operands = Operands(node, 2);
    Element radicand = OperandRow(operands[0]);
    Element index = OperandRow(operands[1]);
    out.push_back(ElementPiece(RootOf(std::move(radicand), std::move(index)), OffsetOf(node)));
  }

  // msup: the base joins the row and a power follows with the exponent; a
  // letter with primes as the exponent is the start of a primed function.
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
    out.push_back(ElementPiece(PowerOf(Row(exponent, 0, exponent.size())), OffsetOf(node)));
  }

  // How many primes an exponent writes when it is nothing but primes.
  static std::size_t PrimesOf(const Pieces& exponent) {
    std::size_t primes = 0;
    for (const Piece& piece : exponent) {
      if (!piece.isPrimeGlyph)
        return 0;
      primes += PrimeCount(piece.element.glyph);
    }
    return primes;
  }

  // mfenced: its children between the opening and closing strings, with the
  // separators between them. Round parentheses make a bracket element, as
  // the host's bracket; any other fences are glyphs, as typed.
  void Fenced(const pugi::xml_node& node, Pieces& out) {
    const std::u16string open = Attribute(node, "open", u"(");
    const std::u16string close = Attribute(node, "close", u")");
    std::u16string separators = Attribute(node, "separators", u",");
    separators.erase(std::remove_if(separators.begin(), separators.end(), IsDroppedInToken),
                     separators.end());
    const std::size_t offset = OffsetOf(node);
    Pieces content;
    std::size_t index = 0;
    for (const pugi::xml_node& child : ChildElements(node)) {
      if (index > 0 && !separators.empty()) {
        const char16_t separator = separators[std::min(index - 1, separators.size() - 1)];
        content.push_back(GlyphPiece(separator, offset));
      }
      Node(child, content);
      ++index;
    }
    if (open == u"(" && close == u")") {
      const Nesting nesting(depth_, offset);
      out.push_back(ElementPiece(BracketOf(Row(content, 0, content.size())), offset));
      return;
    }
    for (char16_t c : open)
      out.push_back(GlyphPiece(c, offset));
    for (Piece& piece : content)
      out.push_back(std::move(piece));
    for (char16_t c : close)
      out.push_back(GlyphPiece(c, offset));
  }

  Piece GlyphPiece(char16_t c, std::size_t offset) {
    if (const char* refusal = CharacterRefusal(c))
      Fail(offset, refusal);
    Piece piece = ElementPiece(GlyphOf(HostSign(c)), offset);
    piece.isPrimeGlyph = PrimeCount(c) > 0;
    return piece;
  }

  std::u16string Attribute(const pugi::xml_node& node, const char* name, const char16_t* fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
      return fallback;
    std::vector<std::size_t> offsets;
    return Resolve(attribute.value(), offsets);
  }

  // The text of a token with its references resolved, and the offset of
  // every UTF-16 unit in the document.
  std::u16string TokenText(const pugi::xml_node& token, std::vector<std::size_t>& offsets) {
    std::u16string text;
    for (pugi::xml_node child = token.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_pcdata) {
        text += Resolve(child.value(), offsets);
      } else if (child.type() == pugi::node_cdata) {
        text += Literal(child.value(), offsets);
      } else if (child.type() == pugi::node_element) {
        const Nesting nesting(depth_, OffsetOf(child));
        Unsupported(child, std::string(LocalName(child)) + " inside a token has no element");
      }
    }
    return text;
  }

  void Token(const pugi::xml_node& node, std::string_view name, Pieces& out) {
    std::vector<std::size_t> offsets;
    const std::u16string text = TokenText(node, offsets);
    const bool number = name == "mn";
    const bool stretchy = std::string_view(node.attribute("stretchy").value()) != "false";
    const std::size_t first = out.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      const std::size_t offset = offsets[i];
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

  // Text of a CDATA section, as it stands.
  std::u16string Literal(const char* raw, std::vector<std::size_t>& offsets) {
    std::u16string text;
    const std::string_view view(raw);
    for (std::size_t i = 0; i < view.size();) {
      const std::size_t at = i;
      char32_t c = 0;
      if (!DecodeUtf8(view, i, c))
        Fail(OffsetOf(raw + at), "the text is not UTF-8");
      Append(text, offsets, c, OffsetOf(raw + at));
    }
    return text;
  }

  static void Append(std::u16string& text, std::vector<std::size_t>& offsets, char32_t c,
                     std::size_t offset) {
    const std::size_t before = text.size();
    AppendUtf16(text, c);
    offsets.resize(offsets.size() + (text.size() - before), offset);
  }

  // Parsed character data with its references resolved: "&#x2212;",
  // "&#8722;" and "&minus;" from the complete list of names. What a
  // reference gives is text, never markup or another reference.
  std::u16string Resolve(const char* raw, std::vector<std::size_t>& offsets) {
    std::u16string text;
    const std::string_view view(raw);
    for (std::size_t i = 0; i < view.size();) {
      const std::size_t at = OffsetOf(raw + i);
      if (view[i] == '&') {
        const std::size_t before = text.size();
        text += Reference(view, i, at);
        offsets.resize(offsets.size() + (text.size() - before), at);
        continue;
      }
      char32_t c = 0;
      if (!DecodeUtf8(view, i, c))
        Fail(at, "the text is not UTF-8");
      Append(text, offsets, c, at);
    }
    return text;
  }

  // The characters of the reference at `i` ("&...;"), moving `i` past it.
  std::u16string Reference(std::string_view view, std::size_t& i, std::size_t offset) {
    constexpr std::size_t kLongestName = 64;
    const std::size_t end = view.find(';', i);
    if (end == std::string_view::npos || end == i + 1 || end - i - 1 > kLongestName)
      Fail(offset, "an & that starts no character reference (write &amp; for the character)");
    const std::string_view name = view.substr(i + 1, end - i - 1);
    i = end + 1;
    if (name[0] == '#') {
      std::u16string text;
      AppendUtf16(text, NumericReference(name, offset));
      return text;
    }
    const std::optional<std::u16string_view> characters = NamedCharacters(name);
    if (!characters)
      Fail(offset, "unknown entity &" + std::string(name) + ";");
    return std::u16string(*characters);
  }

  char32_t NumericReference(std::string_view name, std::size_t offset) {
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
      Fail(offset, "a character reference without digits");
    char32_t value = 0;
    for (char d : digits) {
      int digit = -1;
      if (d >= '0' && d <= '9')
        digit = d - '0';
      else if (hex && d >= 'a' && d <= 'f')
        digit = d - 'a' + 10;
      else if (hex && d >= 'A' && d <= 'F')
        digit = d - 'A' + 10;
      if (digit < 0)
        Fail(offset, "a malformed character reference &" + std::string(name) + ";");
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
      if (value > 0x10FFFF)
        Fail(offset, "a character reference past U+10FFFF");
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
      Fail(offset, "a character reference to no character (&" + std::string(name) + ";)");
    return value;
  }

  // Puts a row together: stretchy parentheses that pair become brackets, a
  // letter, U+2061 and a parenthesised argument become a function.
  Element Row(Pieces& pieces, std::size_t begin, std::size_t end) {
    const std::vector<std::size_t> matches = MatchFences(pieces, begin, end);
    Element row;
    for (std::size_t i = begin; i < end;) {
      Piece& piece = pieces[i];
      const std::size_t match = matches[i - begin];
      if (piece.type == Piece::Type::OpenFence && match != kNoMatch) {
        const Nesting nesting(depth_, piece.offset);
        row.items.push_back(BracketOf(Row(pieces, i + 1, match)));
        i = match + 1;
      } else if (piece.type == Piece::Type::ApplyMark) {
        ++i;  // an application mark after no letter is invisible
      } else if (piece.wholeLetter) {
        i = Letter(pieces, i, end, matches, begin, row);
      } else if (piece.isPrimeGlyph) {
        DroppedPrimes(piece);
        ++i;
      } else {
        row.items.push_back(std::move(piece.element));
        ++i;
      }
    }
    return row;
  }

  static constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);

  // For each opening stretchy parenthesis, the index of its closing one.
  static std::vector<std::size_t> MatchFences(const Pieces& pieces, std::size_t begin,
                                              std::size_t end) {
    std::vector<std::size_t> matches(end - begin, kNoMatch);
    std::vector<std::size_t> open;
    for (std::size_t i = begin; i < end; ++i) {
      if (pieces[i].type == Piece::Type::OpenFence) {
        open.push_back(i);
      } else if (pieces[i].type == Piece::Type::CloseFence && !open.empty()) {
        matches[open.back() - begin] = i;
        open.pop_back();
      }
    }
    return matches;
  }

  // A letter of its own: with primes and U+2061 and an argument in
  // parentheses it is a function; otherwise a glyph. Returns the index after
  // what it took.
  std::size_t Letter(Pieces& pieces, std::size_t i, std::size_t end,
                     const std::vector<std::size_t>& matches, std::size_t begin, Element& row) {
    Piece& letter = pieces[i];
    std::size_t primes = letter.primes;
    std::size_t next = i + 1;
    while (next < end && pieces[next].isPrimeGlyph && pieces[next].type == Piece::Type::Element) {
      primes += PrimeCount(pieces[next].element.glyph);
      ++next;
    }
    if (next < end && pieces[next].type == Piece::Type::ApplyMark) {
      const std::size_t open = next + 1;
      const std::size_t close = ArgumentEnd(pieces, open, end, matches, begin);
      if (close != kNoMatch) {
        const Nesting nesting(depth_, letter.offset);
        Element argument = ArgumentAt(pieces, open, close);
        Element application = primes > 0
                                  ? PrimedApplicationOf(letter.element.glyph, primes, Element())
                                  : ApplicationOf(letter.element.glyph, Element());
        application.operands.back() = std::move(argument);
        row.items.push_back(std::move(application));
        return close + 1;
      }
      next += 1;  // the mark is dropped
    }
    if (primes > 0)
      DroppedPrimes(letter.primes > 0 ? letter : pieces[i + 1]);
    row.items.push_back(std::move(letter.element));
    return next;
  }

  // The closing parenthesis of an argument that starts at `open`: a paired
  // stretchy fence, or a "(" glyph and its matching ")" glyph.
  static std::size_t ArgumentEnd(const Pieces& pieces, std::size_t open, std::size_t end,
                                 const std::vector<std::size_t>& matches, std::size_t begin) {
    if (open >= end)
      return kNoMatch;
    if (pieces[open].type == Piece::Type::OpenFence)
      return matches[open - begin];
    if (pieces[open].element.kind == Kind::Bracket && pieces[open].type == Piece::Type::Element)
      return open;  // an mfenced argument
    if (!IsGlyph(pieces[open], u'('))
      return kNoMatch;
    int depth = 0;
    for (std::size_t i = open; i < end; ++i) {
      if (IsGlyph(pieces[i], u'('))
        ++depth;
      if (IsGlyph(pieces[i], u')') && --depth == 0)
        return i;
    }
    return kNoMatch;
  }

  static bool IsGlyph(const Piece& piece, char16_t c) {
    return piece.type == Piece::Type::Element && piece.element.kind == Kind::Glyph &&
           piece.element.glyph == c;
  }

  Element ArgumentAt(Pieces& pieces, std::size_t open, std::size_t close) {
    if (open == close)
      return std::move(pieces[open].element);  // already a bracket
    return BracketOf(Row(pieces, open + 1, close));
  }

  // Primes that belong to no function: the host has no element for them.
  void DroppedPrimes(const Piece& piece) {
    if (!lenient_) {
      Fail(piece.offset,
           "a prime belongs to a function applied to its argument: f, prime, U+2061, (x)");
    }
    dropped_.push_back({"prime", places_.At(piece.offset)});
  }

  const char* base_;
  bool lenient_;
  std::vector<DroppedConstruct>& dropped_;
  const Places& places_;
  std::size_t depth_ = 0;
};

std::size_t SkipOpening(std::string_view text) {
  std::size_t i = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    i = 3;
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
    ++i;
  }
  return i;
}

bool IsMath(const pugi::xml_node& node) {
  return node.type() == pugi::node_element && LocalName(node) == "math";
}

// The <math> elements of the document in document order, without looking
// inside them; an explicit stack, for documents of any depth.
std::vector<pugi::xml_node> MathElements(const pugi::xml_node& root) {
  std::vector<pugi::xml_node> found;
  std::vector<pugi::xml_node> stack{root};
  while (!stack.empty()) {
    const pugi::xml_node node = stack.back();
    stack.pop_back();
    if (IsMath(node)) {
      found.push_back(node);
      continue;
    }
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element)
        children.push_back(child);
    }
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return found;
}

// A <math> that declares a namespace must declare MathML's (an unprefixed
// one its own; a prefix where it is declared).
bool HasForeignNamespace(const pugi::xml_node& math) {
  const std::string_view name = math.name();
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) {
    const pugi::xml_attribute own = math.attribute("xmlns");
    return own && std::strcmp(own.value(), kMathmlNamespace) != 0;
  }
  const std::string declaration = "xmlns:" + std::string(name.substr(0, colon));
  for (pugi::xml_node node = math; node; node = node.parent()) {
    const pugi::xml_attribute attribute = node.attribute(declaration.c_str());
    if (attribute)
      return std::strcmp(attribute.value(), kMathmlNamespace) != 0;
  }
  return false;
}

}  // namespace

bool LooksLikeMathml(std::string_view utf8) {
  const std::string_view text = utf8.substr(SkipOpening(utf8));
  if (text.substr(0, 5) == "<?xml")
    return true;
  if (text.empty() || text[0] != '<')
    return false;
  std::size_t i = 1;
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '-' ||
                             text[i] == '_' || text[i] == '.'))
    ++i;
  std::size_t start = 1;
  if (i < text.size() && text[i] == ':')
    start = ++i;
  if (text.substr(start, 4) != "math")
    return false;
  const std::size_t after = start + 4;
  return after == text.size() || text[after] == '>' || text[after] == '/' || text[after] == ' ' ||
         text[after] == '\t' || text[after] == '\n' || text[after] == '\r';
}

MathmlDocument ReadMathml(std::string_view utf8, const MathmlOptions& options) {
  MathmlDocument document;
  const Places places(utf8);
  // Parsed in place: the reader only ends names and texts with a zero, so a
  // pointer into the buffer is an offset into the document.
  std::vector<char> buffer(utf8.begin(), utf8.end());
  buffer.push_back(0);
  pugi::xml_document xml;
  const unsigned int flags = pugi::parse_cdata | pugi::parse_doctype;
  const pugi::xml_parse_result parsed =
      xml.load_buffer_inplace(buffer.data(), utf8.size(), flags, pugi::encoding_utf8);
  if (!parsed) {
    document.error = std::string("malformed XML: ") + parsed.description();
    document.errorPlace =
        places.At(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, parsed.offset)));
    return document;
  }
  for (pugi::xml_node node = xml.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_doctype) {
      document.error =
          "a document type declaration (<!DOCTYPE ...>) is refused: no DTD or entity "
          "declaration is read";
      document.errorPlace =
          places.At(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, node.offset_debug())));
      return document;
    }
  }
  const pugi::xml_node root = xml.document_element();
  const std::vector<pugi::xml_node> maths = MathElements(root);
  if (maths.empty()) {
    document.error = "no <math> element: the document is not MathML (its root is <" +
                     std::string(root.name()) + ">)";
    document.errorPlace =
        places.At(static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, root.offset_debug()) - 1));
    return document;
  }
  document.ok = true;
  for (const pugi::xml_node& math : maths) {
    MathmlFormula formula;
    formula.number = document.formulas.size() + 1;
    const std::size_t offset =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, math.offset_debug()) - 1);
    formula.place = places.At(offset);
    try {
      if (HasForeignNamespace(math))
        Fail(offset, "this <math> is not in the MathML namespace");
      FormulaReader reader(buffer.data(), options.lenient, formula.dropped, places);
      formula.formula = reader.Formula(math);
      formula.text = WriteLinear(formula.formula);
      formula.ok = true;
    } catch (const Fault& fault) {
      formula.error = fault.message;
      formula.errorPlace = places.At(fault.offset);
      formula.dropped.clear();
    }
    document.formulas.push_back(std::move(formula));
  }
  return document;
}

}  // namespace speak
