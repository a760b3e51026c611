// A MathML document read as a stream. A tolerant scan of its bytes finds
// its formulas (extents.h); expat checks the text outside them as XML, each
// formula standing in it as an empty element followed by spaces, so that
// offsets stay the document's; a formula whose stand-in the check reaches
// is checked by expat on its own and translated (elements.cpp) from its own
// bytes. A malformed formula is refused and the reading goes on; a fault
// outside every formula ends it. Only the formula being read and the text
// not yet parsed are held, whatever the document's size.
#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <initializer_list>
#include <new>
#include <optional>
#include <utility>

#include <pugixml.hpp>

#include "reader/syntax/linear_writer.h"
#include "reader/syntax/mathml/extents.h"
#include "reader/syntax/mathml/mathml.h"
#include "reader/syntax/mathml/places.h"
#include "reader/syntax/mathml/translation.h"
#include "reader/syntax/syntax_fault.h"
#include "reader/text/text.h"

namespace speak {

namespace {

constexpr char kMathmlNamespace[] = "http://www.w3.org/1998/Math/MathML";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The most that one call of the XML parser takes (its lengths are ints).
constexpr std::size_t kParseSlice = 1 << 20;
// What the document's check reads in place of a formula: an empty element,
// then spaces to the formula's end.
constexpr std::string_view kStandIn = "<m/>";

using Offset = std::uint64_t;

// True when the bytes from `at` to the end are the start of one sequence
// that the next bytes may complete.
bool CutOff(std::string_view text, std::size_t at) {
  const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
  if (length == 0 || text.size() - at >= length)
    return false;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
      return false;
  }
  return true;
}

// The length of the longest prefix of `text` that is whole UTF-8; `bad` is
// set when what follows it is malformed, not merely cut off at the end.
std::size_t Utf8Prefix(std::string_view text, bool& bad) {
  bad = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    char32_t c = 0;
    if (!DecodeUtf8(text, i, c)) {
      bad = !CutOff(text, at);
      return at;
    }
  }
  return text.size();
}

// A prefix declaration of an open element outside the formulas.
struct Scope {
  std::size_t depth;
  std::string prefix;
  std::string uri;
};

// One <math> element's own bytes parsed into `xml`, in place: the XML
// parser only ends names and texts with a zero, so a pointer into `buffer`
// is an offset into the formula's text.
pugi::xml_parse_result ParseMath(std::string_view text, std::vector<char>& buffer,
                                 pugi::xml_document& xml) {
  buffer.assign(text.begin(), text.end());
  buffer.push_back(0);
  return xml.load_buffer_inplace(buffer.data(), text.size(),
                                 pugi::parse_cdata | pugi::parse_doctype, pugi::encoding_utf8);
}

// An expat parser, freed with its owner.
class OwnedParser {
 public:
  OwnedParser() : parser_(XML_ParserCreate("UTF-8")) {
    if (parser_ == nullptr)
      throw std::bad_alloc();
  }
  ~OwnedParser() { XML_ParserFree(parser_); }
  OwnedParser(const OwnedParser&) = delete;
  OwnedParser& operator=(const OwnedParser&) = delete;

  operator XML_Parser() const { return parser_; }

 private:
  XML_Parser parser_;
};

// A formula whose stand-in the document's check has read.
struct ConfirmedMath {
  FormulaExtent extent;
  // The namespace that its prefix has around it, when it has a prefix
  // declared there.
  std::optional<std::string> scopeUri;
};

// A formula's own checks and its XML: the fault that refuses it before any
// translation, placed by its offset in the document.
struct CheckedMath {
  std::optional<Fault> fault;
  std::vector<char> buffer;
  pugi::xml_document xml;
};

}  // namespace

class MathmlStream::Document {
 public:
  Document(const MathmlOptions& options, FormulaSink sink, std::size_t firstByte)
      : options_(options),
        sink_(std::move(sink)),
        firstByte_(firstByte),
        decided_(options.decimal != DecimalMark::Guess) {
    StartPart(0);
  }

  bool Feed(std::string_view bytes) {
    if (failed_)
      return false;
    pending_.append(bytes);
    fed_ += bytes.size();
    scanner_.Scan(bytes);
    Advance(false);
    return !failed_;
  }

  bool Finish() {
    if (failed_)
      return false;
    scanner_.Finish();
    ended_ = true;
    Advance(true);
    if (!failed_ && formulas_ == 0) {
      failed_ = true;
      fault_ = MakeFault(FaultCode::NotMathml, {rootOffset_, rootPlace_, false}, {rootName_});
    }
    return !failed_;
  }

  bool failed() const { return failed_; }
  const Fault& fault() const { return fault_; }
  bool sawElement() const { return sawElement_; }
  std::size_t heldBytes() const { return pending_.size(); }
  const DecimalGuess& decimal() const { return guess_; }

 private:
  // Checks and parses what the scan has settled, then hands on the
  // formulas that the check has reached.
  void Advance(bool final) {
    std::optional<Fault> notUtf8;
    const Offset limit = CheckOutside(scanner_.settled(), final, notUtf8);
    // A formula found, a fault about to be reported, or the end of the
    // decimal mark's look-ahead: the check must have read all it was given.
    const bool whole = !scanner_.extents().empty() || notUtf8 || (holding_ && limit >= holdEnd_);
    Parse(limit, final && !notUtf8, whole);
    if (!failed_ && notUtf8) {
      failed_ = true;
      fault_ = std::move(*notUtf8);
      placePending_ = true;
    }
    Release();
    if (failed_)
      PlaceFault();
    else
      Trim();
  }

  // A new parser for the text from `start` on: the first part, or an
  // element that follows the previous part's last one.
  void StartPart(Offset start) {
    XML_ParserReset(parser_, "UTF-8");
    partStart_ = start;
    depth_ = 0;
    rootEnded_ = false;
    scopes_.clear();
    XML_SetUserData(parser_, this);
    // Taken as if the document had a DTD that is never read: a reference to
    // an entity it would declare (&minus;) is left for the formula's own
    // reading, and nothing is ever fetched (there is no handler to fetch).
    XML_UseForeignDTD(parser_, XML_TRUE);
    XML_SetElementHandler(parser_, StartElement, EndElement);
    XML_SetCommentHandler(parser_, Comment);
    XML_SetProcessingInstructionHandler(parser_, Instruction);
    XML_SetStartDoctypeDeclHandler(parser_, StartDoctype);
    XML_SetEntityDeclHandler(parser_, EntityDeclaration);
  }

  // The offset up to which the text outside the formulas, from where the
  // last check stopped to `settled`, is whole UTF-8; a byte that is not is
  // the document's fault, `notUtf8`.
  Offset CheckOutside(Offset settled, bool final, std::optional<Fault>& notUtf8) {
    Offset at = checkedTo_;
    for (const BlankedStretch& blank : scanner_.blanks()) {
      if (at >= settled)
        break;
      if (blank.end <= at)
        continue;
      if (blank.begin > at &&
          !CheckText(at, std::min(blank.begin, settled), settled, final, notUtf8, at)) {
        return at;
      }
      at = std::max(at, std::min(blank.end, settled));
    }
    if (at < settled && !CheckText(at, settled, settled, final, notUtf8, at))
      return at;
    checkedTo_ = std::max(checkedTo_, settled);
    return settled;
  }

  // Whether [from, to) is whole UTF-8; else `stop` is where it is not, and
  // `notUtf8` is set unless the text is only cut off at the end of what has
  // come in so far.
  bool CheckText(Offset from, Offset to, Offset settled, bool final, std::optional<Fault>& notUtf8,
                 Offset& stop) {
    const std::string_view text = Text(from, to);
    bool bad = false;
    const std::size_t valid = Utf8Prefix(text, bad);
    if (valid == text.size())
      return true;
    stop = from + valid;
    checkedTo_ = stop;
    if (!bad && to == settled && !final)
      return false;  // the next bytes may complete it
    const FaultCode code = bad || to < settled ? FaultCode::NotUtf8 : FaultCode::Utf8CutOff;
    notUtf8 = MakeFault(code, {stop, {}, false}, {std::to_string(firstByte_ + stop + 1)});
    return false;
  }

  // Gives the check the text up to `limit`, a formula's stand-in in its
  // place. expat puts off trying a token cut by the end of its input again
  // until its input has doubled (against reading a long token over and over
  // as it comes in pieces); `whole` has it try at once, so that what it has
  // read never depends on where the input was cut.
  void Parse(Offset limit, bool final, bool whole) {
    Offset from = parsedTo_;
    limit = std::max(limit, from);
    bool tried = false;
    while (true) {
      const auto size = static_cast<std::size_t>(std::min<Offset>(limit - from, kParseSlice));
      const bool last = final && from + size == limit;
      if (size == 0 && !last && (!whole || tried))
        break;
      tried = size == 0;
      const std::string piece = CheckedText(from, from + size);
      XML_SetReparseDeferralEnabled(parser_, tried ? XML_FALSE : XML_TRUE);
      const XML_Status status =
          XML_Parse(parser_, piece.data(), static_cast<int>(size), last ? XML_TRUE : XML_FALSE);
      from += size;
      if (status != XML_STATUS_OK) {
        const Offset restart = Stopped();
        if (failed_)
          break;
        StartPart(restart);
        from = restart;
        continue;
      }
      if (last)
        break;
    }
    parsedTo_ = std::max(parsedTo_, std::min(from, limit));
  }

  // The document's bytes [from, to) as the check reads them.
  std::string CheckedText(Offset from, Offset to) const {
    std::string text(Text(from, to));
    for (const BlankedStretch& blank : scanner_.blanks()) {
      if (blank.begin >= to)
        break;
      if (blank.end <= from)
        continue;
      const Offset begin = std::max(blank.begin, from);
      const Offset end = std::min(blank.end, to);
      std::fill(text.begin() + static_cast<std::ptrdiff_t>(begin - from),
                text.begin() + static_cast<std::ptrdiff_t>(end - from), ' ');
      for (std::size_t i = 0; blank.element && i < kStandIn.size(); ++i) {
        if (blank.begin + i >= from && blank.begin + i < to)
          text[static_cast<std::size_t>(blank.begin + i - from)] = kStandIn[i];
      }
    }
    return text;
  }

  std::string_view Text(Offset from, Offset to) const {
    return std::string_view(pending_).substr(static_cast<std::size_t>(from - pendingStart_),
                                             static_cast<std::size_t>(to - from));
  }

  // Why the parser stopped: another element after the last one (where to
  // go on), or a fault (failed_).
  Offset Stopped() {
    if (thrown_) {
      const std::exception_ptr thrown = thrown_;
      thrown_ = nullptr;
      std::rethrow_exception(thrown);
    }
    if (refusal_) {
      Stop(*refusal_, refusalOffset_);
      return 0;
    }
    const XML_Error code = XML_GetErrorCode(parser_);
    if (code == XML_ERROR_NO_MEMORY)
      throw std::bad_alloc();
    if (rootEnded_ && depth_ == 0) {
      // After the part's element: another element starts the next part;
      // anything else is text after the document. (Where expat stops, and
      // what it calls the fault, there depends on where its input was cut:
      // the fault is placed where the text after the element starts.)
      const Offset at = EpilogEnd();
      if (at < fed_ && ByteAt(at) == '<')
        return at;
      Stop(FaultCode::TextAfterDocument, at);
      return 0;
    }
    Stop(FaultCode::MalformedXml, CurrentOffset(), {XML_ErrorString(code)});
    return 0;
  }

  // The first byte after the part's element and the comments, processing
  // instructions and white space that follow it, as the check reads them.
  Offset EpilogEnd() const {
    for (Offset at = epilogFrom_; at < fed_;) {
      const Offset to = std::min<Offset>(fed_, at + kParseSlice);
      const std::string text = CheckedText(at, to);
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsXmlSpace(static_cast<unsigned char>(text[i])))
          return at + i;
      }
      at = to;
    }
    return fed_;
  }

  // What the check has read of the text after the part's element.
  void EpilogReadTo() {
    if (rootEnded_ && depth_ == 0)
      epilogFrom_ = CurrentOffset() + static_cast<Offset>(XML_GetCurrentByteCount(parser_));
  }

  Offset CurrentOffset() const {
    const XML_Index index = XML_GetCurrentByteIndex(parser_);
    return partStart_ + static_cast<Offset>(index < 0 ? 0 : index);
  }

  char ByteAt(Offset at) const { return pending_[static_cast<std::size_t>(at - pendingStart_)]; }

  // Gives up the text that no formula, no later token of the check and no
  // place still to count can need.
  void Trim() {
    // What the check has taken after the part's element is white space,
    // comments and instructions: the text after it starts past them.
    if (rootEnded_ && depth_ == 0)
      epilogFrom_ = std::max(epilogFrom_, CurrentOffset());
    // (and what is not checked as UTF-8 yet, from a character's start)
    Offset keep = std::min({CurrentOffset(), parsedTo_, scanner_.settled(), checkedTo_});
    if (!ready_.empty())
      keep = std::min(keep, ready_.front().extent.begin);
    if (!scanner_.extents().empty())
      keep = std::min(keep, scanner_.extents().front().begin);
    keep = std::max(keep, pendingStart_);
    CountTo(keep);
    pending_.erase(0, static_cast<std::size_t>(keep - pendingStart_));
    pendingStart_ = keep;
    std::deque<BlankedStretch>& blanks = scanner_.blanks();
    while (!blanks.empty() && blanks.front().end <= keep)
      blanks.pop_front();
  }

  // The places of the text, counted forward as it is read.
  void CountTo(Offset offset) {
    for (; countedTo_ < offset; ++countedTo_) {
      const auto c = static_cast<unsigned char>(ByteAt(countedTo_));
      if (c == '\n') {
        ++counted_.line;
        counted_.column = 1;
      } else if ((c & 0xC0) != 0x80) {
        ++counted_.column;
      }
    }
  }

  TextPlace PlaceAt(Offset offset) {
    CountTo(std::min(std::max(offset, countedTo_), fed_));
    return counted_;
  }

  // The place is counted once the formulas read before the fault have been
  // handed on, as places are counted forward.
  void Stop(FaultCode code, Offset offset, std::initializer_list<std::string_view> details = {}) {
    failed_ = true;
    fault_ = MakeFault(code, {offset, {}, false}, details);
    placePending_ = true;
  }

  void PlaceFault() {
    if (placePending_)
      fault_.place.at = PlaceAt(fault_.place.offset);
    placePending_ = false;
  }

  // Hands on the formulas the check has reached, in order. While the
  // decimal mark is left to a guess, each is surveyed for the numbers that
  // show it and read under the point, which names every number whose
  // reading the mark decides (a lone mark before three digits in an <mn>;
  // thousands written as tokens, joined under the point only): the first
  // formula that names one waits, with those after it, until the document
  // is in past the look-ahead (or ends or is refused), and is read again
  // under the guess made then.
  void Release() {
    while (!ready_.empty()) {
      if (!decided_ && !holding_) {
        CheckedMath checked;
        Check(ready_.front(), checked);
        Survey(checked);
        MathmlFormula formula = Read(ready_.front(), checked, DecimalMark::Point);
        if (formula.guessed.empty()) {
          HandOn(formula);
          ready_.pop_front();
          continue;
        }
        holding_ = true;
        holdEnd_ = ready_.front().extent.end + kDecimalLookAhead;
        surveyed_ = 1;
      }
      if (holding_) {
        for (; surveyed_ < ready_.size() && ready_[surveyed_].extent.end <= holdEnd_; ++surveyed_) {
          CheckedMath checked;
          Check(ready_[surveyed_], checked);
          Survey(checked);
        }
        if (!ended_ && !failed_ && parsedTo_ < holdEnd_)
          return;
        holding_ = false;
        decided_ = true;
      }
      CheckedMath checked;
      Check(ready_.front(), checked);
      MathmlFormula formula =
          Read(ready_.front(), checked,
               options_.decimal == DecimalMark::Guess ? guess_.mark : options_.decimal);
      HandOn(formula);
      ready_.pop_front();
    }
  }

  // Counts what a formula's numbers show of the decimal mark.
  void Survey(const CheckedMath& checked) {
    if (!checked.fault)
      CountDecimalMarks(checked.xml.document_element(), guess_);
  }

  // The formula's bytes as UTF-8, its own check as XML, whether it was cut
  // short, and its XML parsed.
  void Check(const ConfirmedMath& math, CheckedMath& checked) {
    const FormulaExtent& extent = math.extent;
    const std::string_view text = Text(extent.begin, extent.end);
    bool bad = false;
    const std::size_t valid = Utf8Prefix(text, bad);
    if (valid < text.size()) {
      const Offset at = extent.begin + valid;
      checked.fault = MakeFault(bad ? FaultCode::NotUtf8 : FaultCode::Utf8CutOff, {at, {}, false},
                                {std::to_string(firstByte_ + at + 1)});
      return;
    }
    XML_ParserReset(formulaParser_, "UTF-8");
    XML_UseForeignDTD(formulaParser_, XML_TRUE);
    for (std::size_t at = 0; at < text.size() || at == 0; at += kParseSlice) {
      const std::size_t size = std::min(text.size() - at, kParseSlice);
      const bool last = extent.whole && at + size == text.size();
      if (XML_Parse(formulaParser_, text.data() + at, static_cast<int>(size),
                    last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
        const XML_Error code = XML_GetErrorCode(formulaParser_);
        if (code == XML_ERROR_NO_MEMORY)
          throw std::bad_alloc();
        const XML_Index index = XML_GetCurrentByteIndex(formulaParser_);
        checked.fault =
            MakeFault(FaultCode::MalformedXml,
                      {extent.begin + static_cast<Offset>(index < 0 ? 0 : index), {}, false},
                      {XML_ErrorString(code)});
        return;
      }
    }
    if (!extent.whole) {
      checked.fault = extent.cut == FaultCode::MathInsideMath
                          ? MakeFault(extent.cut, {extent.end, {}, false})
                          : MakeFault(extent.cut, {extent.end, {}, false}, {extent.before});
      return;
    }
    const pugi::xml_parse_result parsed = ParseMath(text, checked.buffer, checked.xml);
    if (!parsed) {
      checked.fault =
          MakeFault(FaultCode::MalformedXml,
                    {extent.begin + static_cast<Offset>(std::max<std::ptrdiff_t>(0, parsed.offset)),
                     {},
                     false},
                    {parsed.description()});
    }
  }

  // The formula read, or refused, under the decimal mark `decimal`.
  MathmlFormula Read(const ConfirmedMath& math, CheckedMath& checked, DecimalMark decimal) {
    const FormulaExtent& extent = math.extent;
    const std::string_view text = Text(extent.begin, extent.end);
    MathmlFormula formula;
    formula.place = PlaceAt(extent.begin);
    const DocumentPlaces places(text, formula.place);
    try {
      if (checked.fault) {
        Fault fault = std::move(*checked.fault);
        fault.place.at = places.At(static_cast<std::size_t>(fault.place.offset - extent.begin));
        throw fault;
      }
      Translate(math, checked, places, decimal, formula);
      // The formula is spoken within the sink: its XML is no longer needed
      // (the tree's spans point into its text), and a wide one holds much.
      checked.xml.reset();
      std::vector<char>().swap(checked.buffer);
    } catch (Fault& fault) {
      formula.ok = false;
      formula.formula = Element();
      formula.text = Utf16(text);
      formula.fault = std::move(fault);
      formula.dropped.clear();
      formula.guessed.clear();
    }
    return formula;
  }

  void HandOn(MathmlFormula& formula) {
    formula.number = ++formulas_;
    sink_(formula);
  }

  void Translate(const ConfirmedMath& math, CheckedMath& checked, const DocumentPlaces& places,
                 DecimalMark decimal, MathmlFormula& formula) {
    const pugi::xml_node root = checked.xml.document_element();
    try {
      if (Foreign(math, root))
        Fail(0, FaultCode::ForeignMath);
      const bool guessed = options_.decimal == DecimalMark::Guess;
      Translation translation{checked.buffer.data(),
                              options_.lenient,
                              formula.dropped,
                              places,
                              decimal,
                              guessed,
                              formula.guessed,
                              {}};
      formula.formula = TranslateMath(root, translation);
      formula.text = WriteLinear(formula.formula);
      formula.decimal = guess_;
      formula.ok = true;
    } catch (Fault& fault) {
      fault.place.at = places.At(static_cast<std::size_t>(fault.place.offset));
      fault.place.offset += math.extent.begin;
      throw;
    }
  }

  // A <math> that declares a namespace must declare MathML's (an unprefixed
  // one its own; a prefix where it is declared, on it or around it).
  static bool Foreign(const ConfirmedMath& math, const pugi::xml_node& root) {
    const std::string& name = math.extent.name;
    const std::size_t colon = name.find(':');
    const std::string declaration =
        colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
    if (const pugi::xml_attribute own = root.attribute(declaration.c_str()))
      return std::strcmp(own.value(), kMathmlNamespace) != 0;
    return math.scopeUri && *math.scopeUri != kMathmlNamespace;
  }

  // The namespace that the prefix of a formula's name has among the
  // elements open around it.
  std::optional<std::string> ScopeUri(const std::string& name) const {
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
      return std::nullopt;
    const std::string prefix = name.substr(0, colon);
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
      if (scope->prefix == prefix)
        return scope->uri;
    }
    return std::nullopt;
  }

  void OpenScopes(const XML_Char** attributes) {
    constexpr std::string_view kPrefixDeclaration = "xmlns:";
    for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
      const std::string_view name = attribute[0];
      if (name.substr(0, kPrefixDeclaration.size()) == kPrefixDeclaration)
        scopes_.push_back(
            {depth_, std::string(name.substr(kPrefixDeclaration.size())), attribute[1]});
    }
  }

  void CloseScopes() {
    while (!scopes_.empty() && scopes_.back().depth == depth_)
      scopes_.pop_back();
  }

  // An element of the check: a formula's stand-in where the scan found
  // one (a formula the check never reaches there, as the two read the
  // markup alike, is never read), or an element outside the formulas.
  void OnStart(const XML_Char* name, const XML_Char** attributes) {
    const Offset at = CurrentOffset();
    std::deque<FormulaExtent>& extents = scanner_.extents();
    while (!extents.empty() && extents.front().begin < at)
      extents.pop_front();
    const bool standIn = !extents.empty() && extents.front().begin == at;
    if (!sawElement_) {
      sawElement_ = true;
      rootName_ = standIn ? extents.front().name : name;
      rootOffset_ = at;
      rootPlace_ = PlaceAt(at);
    }
    ++depth_;
    if (standIn) {
      ready_.push_back({std::move(extents.front()), std::nullopt});
      ready_.back().scopeUri = ScopeUri(ready_.back().extent.name);
      extents.pop_front();
      return;
    }
    OpenScopes(attributes);
  }

  void OnEnd() {
    CloseScopes();
    --depth_;
    if (depth_ == 0)
      rootEnded_ = true;
    EpilogReadTo();
  }

  // An internal subset would declare entities: refused before any is read.
  void OnDoctype(int hasInternalSubset) {
    if (!hasInternalSubset)
      return;
    Refuse(FaultCode::InternalSubset);
  }

  void Refuse(FaultCode refusal) {
    if (!refusal_) {
      refusal_ = refusal;
      refusalOffset_ = CurrentOffset();
    }
    XML_StopParser(parser_, XML_FALSE);
  }

  // No C++ exception crosses the XML parser's C frames: one thrown in a
  // handler stops the parser and is thrown again when it has returned.
  template <typename Handler>
  static void Guarded(void* data, Handler handler) {
    Document& document = *static_cast<Document*>(data);
    try {
      handler(document);
    } catch (...) {
      document.thrown_ = std::current_exception();
      XML_StopParser(document.parser_, XML_FALSE);
    }
  }
  static void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    Guarded(data, [&](Document& document) { document.OnStart(name, attributes); });
  }
  static void XMLCALL EndElement(void* data, const XML_Char*) {
    Guarded(data, [](Document& document) { document.OnEnd(); });
  }
  static void XMLCALL Comment(void* data, const XML_Char*) {
    Guarded(data, [](Document& document) { document.EpilogReadTo(); });
  }
  static void XMLCALL Instruction(void* data, const XML_Char*, const XML_Char*) {
    Guarded(data, [](Document& document) { document.EpilogReadTo(); });
  }
  static void XMLCALL StartDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                   int hasInternalSubset) {
    Guarded(data, [&](Document& document) { document.OnDoctype(hasInternalSubset); });
  }
  static void XMLCALL EntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                        const XML_Char*, const XML_Char*, const XML_Char*,
                                        const XML_Char*) {
    Guarded(data, [](Document& document) { document.Refuse(FaultCode::EntityDeclaration); });
  }

  MathmlOptions options_;
  FormulaSink sink_;
  std::size_t firstByte_;
  OwnedParser parser_;         // the document's check
  OwnedParser formulaParser_;  // each formula's own
  ExtentScanner scanner_;
  std::string pending_;  // the document from pendingStart_ on, still needed
  Offset pendingStart_ = 0;
  Offset fed_ = 0;        // the document's bytes come in
  Offset checkedTo_ = 0;  // the text outside the formulas found whole UTF-8
  Offset parsedTo_ = 0;   // the text given to the check
  Offset partStart_ = 0;  // where the check's current part starts
  Offset countedTo_ = 0;
  TextPlace counted_{1, 1};
  std::size_t depth_ = 0;   // elements open in the check's part
  bool rootEnded_ = false;  // the part's element has ended
  Offset epilogFrom_ = 0;   // what the check has read after it
  std::vector<Scope> scopes_;
  std::deque<ConfirmedMath> ready_;  // reached by the check, not yet handed on
  std::size_t formulas_ = 0;
  bool sawElement_ = false;
  std::string rootName_;
  Offset rootOffset_ = 0;
  TextPlace rootPlace_;
  std::optional<FaultCode> refusal_;  // why a handler stopped the parser
  Offset refusalOffset_ = 0;
  std::exception_ptr thrown_;
  bool ended_ = false;
  bool failed_ = false;
  Fault fault_;
  bool placePending_ = false;
  // The decimal mark: given, or the guess; while the first number that
  // needs the guess waits, the formulas from it on are held until the
  // document is in to holdEnd_, those that end by then surveyed.
  bool decided_;
  DecimalGuess guess_;
  bool holding_ = false;
  Offset holdEnd_ = 0;
  std::size_t surveyed_ = 0;  // of ready_, from its front
};

MathmlStream::MathmlStream(const MathmlOptions& options, FormulaSink formulaRead,
                           std::size_t firstByte)
    : document_(std::make_unique<Document>(options, std::move(formulaRead), firstByte)) {}

MathmlStream::~MathmlStream() = default;

bool MathmlStream::Feed(std::string_view utf8) {
  return document_->Feed(utf8);
}
bool MathmlStream::Finish() {
  return document_->Finish();
}
bool MathmlStream::ok() const {
  return !document_->failed();
}
const Fault& MathmlStream::fault() const {
  return document_->fault();
}
bool MathmlStream::sawElement() const {
  return document_->sawElement();
}
std::size_t MathmlStream::heldBytes() const {
  return document_->heldBytes();
}
const DecimalGuess& MathmlStream::decimal() const {
  return document_->decimal();
}

bool LooksLikeXml(std::string_view utf8) {
  // No LaTeX-like formula starts with a tag, and MathML comes in many
  // wrappers (a comment, a document type, an XHTML page, another root):
  // whatever starts with "<" is read as XML, and one without <math> is
  // refused as not MathML rather than spoken letter by letter.
  std::size_t i =
      utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  while (i < utf8.size() && IsXmlSpace(static_cast<unsigned char>(utf8[i])))
    ++i;
  return i < utf8.size() && utf8[i] == '<';
}

MathmlDocument ReadMathml(std::string_view utf8, const MathmlOptions& options) {
  std::size_t firstByte = 0;
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    utf8.remove_prefix(kByteOrderMark.size());
    firstByte = kByteOrderMark.size();
  }
  MathmlDocument document;
  MathmlStream stream(
      options,
      [&document](MathmlFormula& formula) { document.formulas.push_back(std::move(formula)); },
      firstByte);
  constexpr std::size_t kPiece = 1 << 16;
  bool ok = true;
  for (std::size_t at = 0; ok && at < utf8.size(); at += kPiece)
    ok = stream.Feed(utf8.substr(at, kPiece));
  document.ok = ok && stream.Finish();
  if (!document.ok)
    document.fault = stream.fault();
  document.decimal = stream.decimal();
  return document;
}

}  // namespace speak
