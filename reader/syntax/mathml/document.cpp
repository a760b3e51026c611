// A MathML document read as a stream: expat checks the document and finds
// its outermost <math> elements, each of which is then translated on its
// own (elements.cpp) from its own bytes, so that only the formula being read
// and the text not yet parsed are held, whatever the document's size.
#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <new>
#include <optional>
#include <utility>

#include <pugixml.hpp>

#include "reader/syntax/linear_writer.h"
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

using Offset = std::uint64_t;

std::string_view LocalNameOf(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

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

// A <math> element whose end tag is read, not yet translated.
struct ReadMath {
  Offset begin;
  Offset end;
  bool foreign;  // declared in another namespace
};

}  // namespace

class MathmlStream::Document {
 public:
  Document(const MathmlOptions& options, FormulaSink sink, DecimalGuess* survey,
           std::size_t firstByte)
      : options_(options), sink_(std::move(sink)), survey_(survey), firstByte_(firstByte) {
    StartPart(0);
  }
  ~Document() {
    if (parser_ != nullptr)
      XML_ParserFree(parser_);
  }

  bool Feed(std::string_view bytes) {
    if (failed_)
      return false;
    std::string joined;
    if (!utf8Tail_.empty()) {
      joined = utf8Tail_ + std::string(bytes);
      bytes = joined;
    }
    bool bad = false;
    const std::size_t valid = Utf8Prefix(bytes, bad);
    const Offset badAt = fed_ + valid;
    Parse(bytes.substr(0, valid), false);
    utf8Tail_ = bad ? std::string() : std::string(bytes.substr(valid));
    if (!failed_ && bad) {
      Stop(FaultCode::NotUtf8, badAt, {std::to_string(firstByte_ + badAt + 1)});
      PlaceFault();
    }
    return !failed_;
  }

  bool Finish() {
    if (failed_)
      return false;
    if (!utf8Tail_.empty()) {
      Parse({}, false);
      if (!failed_) {
        Stop(FaultCode::Utf8CutOff, fed_, {std::to_string(firstByte_ + fed_ + 1)});
        PlaceFault();
      }
      return false;
    }
    Parse({}, true);
    if (!failed_ && formulas_ == 0 && survey_ == nullptr) {
      failed_ = true;
      fault_ = MakeFault(FaultCode::NotMathml, {rootOffset_, rootPlace_, false}, {rootName_});
    }
    return !failed_;
  }

  bool failed() const { return failed_; }
  const Fault& fault() const { return fault_; }
  bool sawElement() const { return sawElement_; }
  std::size_t heldBytes() const { return pending_.size() + utf8Tail_.size(); }

 private:
  // A new parser for the text from `start` on: the first part, or an
  // element that follows the previous part's last one.
  void StartPart(Offset start) {
    if (parser_ == nullptr) {
      parser_ = XML_ParserCreate("UTF-8");
      if (parser_ == nullptr)
        throw std::bad_alloc();
    } else {
      XML_ParserReset(parser_, "UTF-8");
    }
    partStart_ = start;
    depth_ = 0;
    scopes_.clear();
    XML_SetUserData(parser_, this);
    // Taken as if the document had a DTD that is never read: a reference to
    // an entity it would declare (&minus;) is left for the formula's own
    // reading, and nothing is ever fetched (there is no handler to fetch).
    XML_UseForeignDTD(parser_, XML_TRUE);
    XML_SetElementHandler(parser_, StartElement, EndElement);
    XML_SetStartDoctypeDeclHandler(parser_, StartDoctype);
    XML_SetEntityDeclHandler(parser_, EntityDeclaration);
  }

  // Gives the parser the next text and translates the formulas it read.
  void Parse(std::string_view text, bool final) {
    Offset from = fed_;
    pending_.append(text);
    fed_ += text.size();
    do {
      const auto size = static_cast<std::size_t>(std::min<Offset>(fed_ - from, kParseSlice));
      const bool last = final && from + size == fed_;
      const XML_Status status = XML_Parse(parser_, pending_.data() + (from - pendingStart_),
                                          static_cast<int>(size), last ? XML_TRUE : XML_FALSE);
      from += size;
      if (status != XML_STATUS_OK) {
        const Offset restart = Stopped();
        if (failed_)
          break;
        StartPart(restart);
        from = restart;
      }
    } while (from < fed_);
    TranslateRead();
    if (failed_)
      PlaceFault();
    else
      Trim();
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
    const Offset at = CurrentOffset();
    if (code == XML_ERROR_JUNK_AFTER_DOC_ELEMENT && at < fed_ && ByteAt(at) == '<')
      return at;
    if (code == XML_ERROR_JUNK_AFTER_DOC_ELEMENT) {
      Stop(FaultCode::TextAfterDocument, at);
    } else {
      Stop(FaultCode::MalformedXml, at, {XML_ErrorString(code)});
    }
    return 0;
  }

  Offset CurrentOffset() const {
    const XML_Index index = XML_GetCurrentByteIndex(parser_);
    return partStart_ + static_cast<Offset>(index < 0 ? 0 : index);
  }

  char ByteAt(Offset at) const { return pending_[static_cast<std::size_t>(at - pendingStart_)]; }

  // Gives up the text that no formula and no later token can need.
  void Trim() {
    Offset keep = inMath_ ? mathBegin_ : std::min(CurrentOffset(), fed_);
    keep = std::max(keep, pendingStart_);
    CountTo(keep);
    pending_.erase(0, static_cast<std::size_t>(keep - pendingStart_));
    pendingStart_ = keep;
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
  // translated (Parse), as places are counted forward.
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

  void TranslateRead() {
    for (const ReadMath& math : read_)
      Translate(math);
    read_.clear();
  }

  void Translate(const ReadMath& math) {
    const std::string_view text(pending_.data() + (math.begin - pendingStart_),
                                static_cast<std::size_t>(math.end - math.begin));
    if (survey_ != nullptr) {
      Survey(text);
      return;
    }
    MathmlFormula formula;
    formula.number = ++formulas_;
    formula.place = PlaceAt(math.begin);
    const DocumentPlaces places(text, formula.place);
    std::vector<char> buffer;
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = ParseMath(text, buffer, xml);
    try {
      if (!parsed) {
        Fail(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, parsed.offset)),
             FaultCode::MalformedXml, {parsed.description()});
      }
      if (math.foreign)
        Fail(0, FaultCode::ForeignMath);
      const bool guessed = options_.decimal == DecimalMark::Guess;
      const DecimalMark decimal =
          guessed ? options_.guess.value_or(DecimalGuess{}).mark : options_.decimal;
      Translation translation{buffer.data(), options_.lenient, formula.dropped, places,
                              decimal,       guessed,          formula.guessed, {}};
      formula.formula = TranslateMath(xml.document_element(), translation);
      formula.text = WriteLinear(formula.formula);
      formula.ok = true;
    } catch (Fault& fault) {
      fault.place.at = places.At(static_cast<std::size_t>(fault.place.offset));
      fault.place.offset += math.begin;
      formula.fault = std::move(fault);
      formula.dropped.clear();
      formula.guessed.clear();
    }
    sink_(formula);
  }

  // A formula's numbers counted; one that is not even XML shows none (the
  // reading refuses it).
  void Survey(std::string_view text) {
    ++formulas_;
    std::vector<char> buffer;
    pugi::xml_document xml;
    if (ParseMath(text, buffer, xml))
      CountDecimalMarks(xml.document_element(), *survey_);
  }

  // A <math> that declares a namespace must declare MathML's (an unprefixed
  // one its own; a prefix where it is declared, on it or around it).
  bool Foreign(std::string_view name, const XML_Char** attributes) const {
    const std::size_t colon = name.find(':');
    const std::string declaration =
        colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
    for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
      if (declaration == attribute[0])
        return std::strcmp(attribute[1], kMathmlNamespace) != 0;
    }
    if (colon == std::string_view::npos)
      return false;
    const std::string_view prefix = name.substr(0, colon);
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
      if (scope->prefix == prefix)
        return scope->uri != kMathmlNamespace;
    }
    return false;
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

  void OnStart(const XML_Char* name, const XML_Char** attributes) {
    const Offset at = CurrentOffset();
    if (!sawElement_) {
      sawElement_ = true;
      rootName_ = name;
      rootOffset_ = at;
      rootPlace_ = PlaceAt(at);
    }
    ++depth_;
    if (inMath_)
      return;
    if (LocalNameOf(name) == "math") {
      inMath_ = true;
      mathDepth_ = depth_;
      mathBegin_ = at;
      mathForeign_ = Foreign(name, attributes);
      return;
    }
    OpenScopes(attributes);
  }

  void OnEnd() {
    if (inMath_ && depth_ == mathDepth_) {
      // The end tag's bytes, or none for <math/>, whose tag was all.
      const Offset end = CurrentOffset() + static_cast<Offset>(XML_GetCurrentByteCount(parser_));
      read_.push_back({mathBegin_, end, mathForeign_});
      inMath_ = false;
    } else if (!inMath_) {
      CloseScopes();
    }
    --depth_;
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
  DecimalGuess* survey_;  // a survey's counts, or nullptr when reading
  std::size_t firstByte_;
  XML_Parser parser_ = nullptr;
  Offset partStart_ = 0;  // where the parser's text starts
  std::string pending_;   // the text from pendingStart_ on, still needed
  Offset pendingStart_ = 0;
  Offset fed_ = 0;        // the text given to the parser
  std::string utf8Tail_;  // a character cut off by the end of the last bytes
  Offset countedTo_ = 0;
  TextPlace counted_{1, 1};
  std::size_t depth_ = 0;  // elements open in the parser's part
  bool inMath_ = false;
  std::size_t mathDepth_ = 0;
  Offset mathBegin_ = 0;
  bool mathForeign_ = false;
  std::vector<Scope> scopes_;
  std::vector<ReadMath> read_;
  std::size_t formulas_ = 0;
  bool sawElement_ = false;
  std::string rootName_;
  Offset rootOffset_ = 0;
  TextPlace rootPlace_;
  std::optional<FaultCode> refusal_;  // why a handler stopped the parser
  Offset refusalOffset_ = 0;
  std::exception_ptr thrown_;
  bool failed_ = false;
  Fault fault_;
  bool placePending_ = false;
};

MathmlStream::MathmlStream(const MathmlOptions& options, FormulaSink formulaRead,
                           std::size_t firstByte)
    : document_(std::make_unique<Document>(options, std::move(formulaRead), nullptr, firstByte)) {}

MathmlStream::MathmlStream(DecimalGuess& survey, std::size_t firstByte)
    : document_(std::make_unique<Document>(MathmlOptions{}, nullptr, &survey, firstByte)) {
  survey = {};
}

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

namespace {

// Feeds the whole of a text to a stream in pieces, as a stream comes.
bool FeedWhole(MathmlStream& stream, std::string_view utf8) {
  constexpr std::size_t kPiece = 1 << 16;
  bool ok = true;
  for (std::size_t at = 0; ok && at < utf8.size(); at += kPiece)
    ok = stream.Feed(utf8.substr(at, kPiece));
  return ok && stream.Finish();
}

}  // namespace

MathmlDocument ReadMathml(std::string_view utf8, const MathmlOptions& options) {
  std::size_t firstByte = 0;
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    utf8.remove_prefix(kByteOrderMark.size());
    firstByte = kByteOrderMark.size();
  }
  MathmlDocument document;
  MathmlOptions reading = options;
  if (options.decimal == DecimalMark::Guess && !options.guess) {
    DecimalGuess guess;
    MathmlStream survey(guess, firstByte);
    FeedWhole(survey, utf8);
    reading.guess = guess;
  }
  document.decimal = reading.guess.value_or(DecimalGuess{});
  MathmlStream stream(
      reading,
      [&document](MathmlFormula& formula) { document.formulas.push_back(std::move(formula)); },
      firstByte);
  document.ok = FeedWhole(stream, utf8);
  if (!document.ok)
    document.fault = stream.fault();
  return document;
}

}  // namespace speak
