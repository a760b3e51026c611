// A MathML document: which <math> elements it holds, each translated on its
// own (elements.cpp), and the faults of the document as a whole.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include <pugixml.hpp>

#include "reader/syntax/linear_writer.h"
#include "reader/syntax/mathml/mathml.h"
#include "reader/syntax/mathml/places.h"
#include "reader/syntax/mathml/translation.h"
#include "reader/syntax/syntax_fault.h"

namespace speak {

namespace {

constexpr char kMathmlNamespace[] = "http://www.w3.org/1998/Math/MathML";

std::size_t SkipOpening(std::string_view text) {
  std::size_t i = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    i = 3;
  while (i < text.size() && IsXmlSpace(static_cast<unsigned char>(text[i])))
    ++i;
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
  // No LaTeX-like formula starts with a tag, and MathML comes in many
  // wrappers (a comment, a document type, an XHTML page, another root):
  // whatever starts with "<" is read as XML, and one without <math> is
  // refused as not MathML rather than spoken letter by letter.
  const std::string_view text = utf8.substr(SkipOpening(utf8));
  return !text.empty() && text[0] == '<';
}

MathmlDocument ReadMathml(std::string_view utf8, const MathmlOptions& options) {
  MathmlDocument document;
  const DocumentPlaces places(utf8);
  // Parsed in place: the XML parser only ends names and texts with a zero, so a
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
  const bool guessed = options.decimal == DecimalMark::Guess;
  if (guessed)
    document.decimal = GuessDecimalMark(maths);
  const DecimalMark decimal = guessed ? document.decimal.mark : options.decimal;
  for (const pugi::xml_node& math : maths) {
    MathmlFormula formula;
    formula.number = document.formulas.size() + 1;
    const std::size_t offset =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, math.offset_debug()) - 1);
    formula.place = places.At(offset);
    try {
      if (HasForeignNamespace(math))
        Fail(offset, "this <math> is not in the MathML namespace");
      Translation translation{buffer.data(), options.lenient, formula.dropped, places,
                              decimal,       guessed,         formula.guessed, {}};
      formula.formula = TranslateMath(math, translation);
      formula.text = WriteLinear(formula.formula);
      formula.ok = true;
    } catch (const SyntaxFault& fault) {
      formula.error = fault.message;
      formula.errorPlace = places.At(fault.offset);
      formula.dropped.clear();
      formula.guessed.clear();
    }
    document.formulas.push_back(std::move(formula));
  }
  return document;
}

}  // namespace speak
