#include "reader/syntax/linear_writer.h"

#include <string_view>
#include <utility>
#include <vector>

#include "common/characters.h"
#include "reader/syntax/characters.h"

namespace speak {

namespace {

bool IsLetterGlyph(const Element& element) {
  return element.kind == Kind::Glyph && IsFunctionLetter(element.glyph);
}

// Letters, digits and the decimal comma are written without spaces between.
bool IsWordGlyph(const Element& element) {
  const char16_t c = element.glyph;
  return IsLetterGlyph(element) ||
         (element.kind == Kind::Glyph && (langmod::IsAsciiDigit(c) || c == u','));
}

class Writer {
 public:
  std::u16string Write(Element& formula) {
    Items(formula);
    formula.source = {0, text_.size()};
    return std::move(text_);
  }

 private:
  // The items of a row: a space between two items, except inside a run of
  // letters and digits and before an exponent. "{}" keeps a letter and a
  // "(" glyph from being parsed as a function, and two powers in a row as a
  // double exponent.
  enum class Place { Row, Argument, Index };

  void Items(Element& row, Place place = Place::Row) {
    const std::vector<bool> braced = place == Place::Argument ? UnpairedParentheses(row)
                                     : place == Place::Index  ? ClosingSquareBrackets(row)
                                                              : std::vector<bool>();
    row.source.begin = text_.size();
    std::size_t runEnd = 0;  // the end of the last run of digits met that is no list
    for (std::size_t i = 0; i < row.items.size(); ++i) {
      Element& item = row.items[i];
      const std::size_t list = i < runEnd ? 0 : ListEnd(row.items, i, runEnd);
      if (list != 0) {
        List(row.items, i, list);
        i = list - 1;
        continue;
      }
      if (i > 0) {
        const Element& before = row.items[i - 1];
        if ((IsLetterGlyph(before) && item.kind == Kind::Glyph &&
             (item.glyph == u'(' || item.glyph == u'\'' || item.glyph == u'\u2032')) ||
            (before.kind == Kind::Power && item.kind == Kind::Power)) {
          text_ += u"{}";  // not a function, not a double exponent
        } else if (item.kind != Kind::Power && !(IsWordGlyph(before) && IsWordGlyph(item))) {
          text_ += u' ';
        }
      }
      if (!braced.empty() && braced[i]) {
        text_ += u'{';
        Item(item);
        text_ += u'}';
      } else {
        Item(item);
      }
    }
    row.source.end = text_.size();
  }

  // In a function's argument a ")" glyph with no "(" before it would end
  // the argument, and a "(" with no ")" would leave it open: such glyphs are
  // written in braces, which the syntax reads as the glyph alone.
  static std::vector<bool> UnpairedParentheses(const Element& row) {
    std::vector<bool> unpaired(row.items.size(), false);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < row.items.size(); ++i) {
      const Element& item = row.items[i];
      if (item.kind != Kind::Glyph)
        continue;
      if (item.glyph == u'(') {
        open.push_back(i);
      } else if (item.glyph == u')') {
        if (open.empty())
          unpaired[i] = true;
        else
          open.pop_back();
      }
    }
    for (std::size_t i : open)
      unpaired[i] = true;
    return unpaired;
  }

  // In a root's index a "]" glyph would end the index: it is written in
  // braces, which the syntax reads as the glyph alone.
  static std::vector<bool> ClosingSquareBrackets(const Element& row) {
    std::vector<bool> closing(row.items.size(), false);
    for (std::size_t i = 0; i < row.items.size(); ++i)
      closing[i] = row.items[i].kind == Kind::Glyph && row.items[i].glyph == u']';
    return closing;
  }

  static bool IsNumberGlyph(const Element& element) {
    return element.kind == Kind::Glyph &&
           (langmod::IsAsciiDigit(element.glyph) || element.glyph == u',');
  }

  // The end of the run of digit and comma glyphs at `i` when the module
  // reads it as a list of whole numbers (its last glyph says so), else 0
  // with the run's end in `runEnd`. Runs are met from their start: a run
  // that is no list is written glyph by glyph, and each of its glyphs would
  // end it at the same last glyph, so the run is looked at once.
  static std::size_t ListEnd(const std::vector<Element>& items, std::size_t i,
                             std::size_t& runEnd) {
    if (items[i].kind != Kind::Glyph || !langmod::IsAsciiDigit(items[i].glyph))
      return 0;
    std::size_t end = i + 1;
    while (end < items.size() && IsNumberGlyph(items[end]))
      ++end;
    if (items[end - 1].readMode == kListReadMode)
      return end;
    runEnd = end;
    return 0;
  }

  // "\list{1,5,7}": a space before it as before any glyph that is no word.
  void List(std::vector<Element>& items, std::size_t begin, std::size_t end) {
    if (begin > 0 && !IsWordGlyph(items[begin - 1]))
      text_ += u' ';
    text_ += u"\\list{";
    for (std::size_t i = begin; i < end; ++i)
      Item(items[i]);
    text_ += u'}';
  }

  void Braced(Element& row, char16_t open, char16_t close, Place place = Place::Row) {
    text_ += open;
    Items(row, place);
    text_ += close;
  }

  void Item(Element& element) {
    const std::size_t begin = text_.size();
    switch (element.kind) {
      case Kind::Glyph:
        Glyph(element.glyph);
        break;
      case Kind::Fraction:
        text_ += u"\\frac";
        Braced(element.operands[operand::kNumerator], u'{', u'}');
        Braced(element.operands[operand::kDenominator], u'{', u'}');
        break;
      case Kind::SquareRoot:
        text_ += u"\\sqrt";
        Braced(element.operands[operand::kRadicand], u'{', u'}');
        break;
      case Kind::Root:
        text_ += u"\\sqrt";
        Braced(element.operands[operand::kIndex], u'[', u']', Place::Index);
        Braced(element.operands[operand::kRadicand], u'{', u'}');
        break;
      case Kind::Power:
        Exponent(element.operands[operand::kExponent]);
        break;
      case Kind::Bracket:
        Bracket(element, u"\\left(", u"\\right)");
        break;
      case Kind::Application:
      case Kind::PrimedApplication:
        Application(element);
        break;
      case Kind::Row:
        Items(element);
        break;
    }
    element.source = {begin, text_.size()};
  }

  // A glyph as typed; the characters that the syntax reads otherwise ("{"
  // groups, "%" is refused) as the commands that write the glyph: "\{".
  void Glyph(char16_t glyph) {
    if (std::u16string_view(u"{}#$%_").find(glyph) != std::u16string_view::npos)
      text_ += u'\\';
    text_ += glyph;
  }

  // "^2" for one glyph, "^{...}" otherwise.
  void Exponent(Element& row) {
    text_ += u'^';
    if (row.items.size() == 1 && row.items[0].kind == Kind::Glyph) {
      row.source.begin = text_.size();
      Item(row.items[0]);
      row.source.end = text_.size();
    } else {
      Braced(row, u'{', u'}');
    }
  }

  void Bracket(Element& bracket, std::u16string_view open, std::u16string_view close,
               Place place = Place::Row) {
    bracket.open = {text_.size(), text_.size() + open.size()};
    text_ += open;
    Items(bracket.operands[operand::kContent], place);
    bracket.close = {text_.size(), text_.size() + close.size()};
    text_ += close;
  }

  void Application(Element& application) {
    const std::size_t begin = text_.size();
    Item(application.operands[operand::kLetter]);
    if (application.kind == Kind::PrimedApplication) {
      Element& primes = application.operands[operand::kPrimes];
      primes.source.begin = text_.size();
      for (Element& prime : primes.items)
        Item(prime);
      primes.source.end = text_.size();
    }
    Element& argument = application.operands.back();
    Bracket(argument, u"(", u")", Place::Argument);
    argument.source = {argument.open.begin, text_.size()};
    application.source = {begin, text_.size()};
  }

  std::u16string text_;
};

}  // namespace

std::u16string WriteLinear(Element& formula) {
  return Writer().Write(formula);
}

}  // namespace speak
