#include "reader/syntax/mathml/extents.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace speak {

namespace {

constexpr std::size_t kNoFrame = static_cast<std::size_t>(-1);
constexpr std::string_view kCdata = "CDATA[";

bool IsMarkupSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool EndsName(char c) {
  return IsMarkupSpace(c) || c == '>' || c == '/';
}

// What may start a tag's name: XML's name start characters, every byte of a
// character outside ASCII among them.
bool StartsName(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' ||
         byte == ':' || byte >= 0x80;
}

bool IsMathName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return (colon == std::string_view::npos ? name : name.substr(colon + 1)) == "math";
}

}  // namespace

void ExtentScanner::Scan(std::string_view bytes) {
  const std::uint64_t base = at_;
  std::size_t i = 0;
  while (i < bytes.size()) {
    at_ = base + i;
    Step(bytes, i);
  }
  at_ = base + bytes.size();
  if (InRest())
    SkipRestTo(std::min(at_, settled()));
}

void ExtentScanner::Finish() {
  // Markup that the input ends within is the parsers' to refuse.
  lex_ = Lex::Text;
  while (!open_.empty()) {
    const OpenFormula formula = open_.back();
    open_.pop_back();
    if (formula.cut)
      SkipRestTo(at_);
    else
      Found(formula, at_, false, FaultCode::UnclosedMath, "the end of the input");
    restFrom_ = at_;
  }
  PopTo(0);
}

std::uint64_t ExtentScanner::settled() const {
  if (!open_.empty() && !open_.back().cut)
    return open_.back().begin;  // a formula is handed on whole
  switch (lex_) {
    case Lex::Lt:
    case Lex::StartName:
    case Lex::EndName:
    case Lex::EndTag:
      return tagBegin_;  // it may start or end a formula, or end the rest of one
    case Lex::StartTag:
    case Lex::StartSlash:
    case Lex::Quoted:
      return tagIsMath_ ? tagBegin_ : at_;
    default:
      return at_;
  }
}

// One step of the scan at bytes[i], moving `i` on; at_ is bytes[i]'s offset.
// "<!" that opens neither a comment nor CDATA: a declaration, read to its
// ">" outside quotes.
void ExtentScanner::EnterDeclaration() {
  marks_ = 0;
  declarationQuote_ = 0;
  lex_ = Lex::Declaration;
}

void ExtentScanner::Step(std::string_view bytes, std::size_t& i) {
  const char c = bytes[i];
  switch (lex_) {
    case Lex::Text: {
      const void* lt = std::memchr(bytes.data() + i, '<', bytes.size() - i);
      if (lt == nullptr) {
        i = bytes.size();
        return;
      }
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lt) - bytes.data());
      tagBegin_ = at_ + (at - i);
      i = at + 1;
      lex_ = Lex::Lt;
      return;
    }
    case Lex::Lt:
      if (c == '/') {
        name_.clear();
        lex_ = Lex::EndName;
        ++i;
      } else if (c == '!') {
        lex_ = Lex::Bang;
        ++i;
      } else if (c == '?') {
        marks_ = 0;
        lex_ = Lex::Instruction;
        ++i;
      } else if (StartsName(c)) {
        name_.clear();
        lex_ = Lex::StartName;
      } else {
        lex_ = Lex::Text;  // a "<" that starts no markup: the parsers refuse it
      }
      return;
    case Lex::StartName:
    case Lex::EndName: {
      std::size_t end = i;
      while (end < bytes.size() && !EndsName(bytes[end]))
        ++end;
      name_.append(bytes.data() + i, end - i);
      i = end;
      if (end == bytes.size())
        return;
      if (lex_ == Lex::StartName) {
        tagIsMath_ = IsMathName(name_);
        lex_ = Lex::StartTag;
      } else {
        lex_ = Lex::EndTag;
      }
      return;
    }
    case Lex::StartTag:
      ++i;
      if (c == '"' || c == '\'') {
        quote_ = c;
        lex_ = Lex::Quoted;
      } else if (c == '/') {
        lex_ = Lex::StartSlash;
      } else if (c == '>') {
        lex_ = Lex::Text;
        StartTag(at_ + 1, false);
      }
      return;
    case Lex::StartSlash:
      if (c == '>') {
        ++i;
        lex_ = Lex::Text;
        StartTag(at_ + 1, true);
      } else {
        lex_ = Lex::StartTag;
      }
      return;
    case Lex::Quoted: {
      const void* quote = std::memchr(bytes.data() + i, quote_, bytes.size() - i);
      if (quote == nullptr) {
        i = bytes.size();
        return;
      }
      i = static_cast<std::size_t>(static_cast<const char*>(quote) - bytes.data()) + 1;
      lex_ = Lex::StartTag;
      return;
    }
    case Lex::EndTag:
      ++i;
      if (c == '>') {
        lex_ = Lex::Text;
        EndTag(at_ + 1);
      }
      return;
    case Lex::Bang:
      if (c == '-') {
        lex_ = Lex::BangDash;
        ++i;
      } else if (c == '[') {
        marks_ = 0;
        lex_ = Lex::CdataOpen;
        ++i;
      } else {
        EnterDeclaration();
      }
      return;
    case Lex::BangDash:
      if (c == '-') {
        marks_ = 0;
        lex_ = Lex::Comment;
        ++i;
      } else {
        EnterDeclaration();
      }
      return;
    case Lex::Comment:
      ++i;
      if (c == '>' && marks_ >= 2)
        lex_ = Lex::Text;
      marks_ = c == '-' ? std::min(marks_ + 1, 2) : 0;
      return;
    case Lex::CdataOpen:
      if (c == kCdata[static_cast<std::size_t>(marks_)]) {
        ++i;
        if (++marks_ == static_cast<int>(kCdata.size())) {
          marks_ = 0;
          lex_ = Lex::Cdata;
        }
      } else {
        EnterDeclaration();
      }
      return;
    case Lex::Cdata:
      ++i;
      if (c == '>' && marks_ >= 2)
        lex_ = Lex::Text;
      marks_ = c == ']' ? std::min(marks_ + 1, 2) : 0;
      return;
    case Lex::Instruction:
      ++i;
      if (c == '>' && marks_ == 1)
        lex_ = Lex::Text;
      marks_ = c == '?' ? 1 : 0;
      return;
    case Lex::Declaration:
      ++i;
      if (declarationQuote_ != 0) {
        if (c == declarationQuote_)
          declarationQuote_ = 0;
      } else if (c == '"' || c == '\'') {
        declarationQuote_ = c;
      } else if (c == '[') {
        ++marks_;
      } else if (c == ']') {
        marks_ = std::max(marks_ - 1, 0);
      } else if (c == '>' && marks_ == 0) {
        lex_ = Lex::Text;
      }
      return;
  }
}

void ExtentScanner::StartTag(std::uint64_t end, bool empty) {
  const std::uint64_t begin = tagBegin_;
  const std::uint64_t owner = open_.empty() ? 0 : open_.back().serial;
  if (tagIsMath_ && !empty) {
    if (!open_.empty() && !open_.back().cut) {
      Found(open_.back(), begin, false, FaultCode::MathInsideMath, {});
      open_.back().cut = true;
    } else if (InRest()) {
      SkipRestTo(begin);
    }
    open_.push_back({++serials_, begin, frames_.size(), name_, false});
    Push(name_, serials_);
    return;
  }
  if (tagIsMath_ && open_.empty()) {
    Found({++serials_, begin, frames_.size(), name_, false}, end, true, FaultCode::UnclosedMath,
          {});
    return;
  }
  if (!empty)
    Push(name_, owner);
}

void ExtentScanner::EndTag(std::uint64_t end) {
  const std::uint64_t begin = tagBegin_;
  while (true) {
    const std::size_t frame = Topmost(name_);
    if (frame == kNoFrame)
      return;  // it closes nothing: a formula's fault, or the document's
    if (!open_.empty() && frames_[frame].owner != open_.back().serial) {
      // It closes an element around the innermost formula, which ends
      // before it without its end tag.
      const OpenFormula formula = open_.back();
      open_.pop_back();
      if (formula.cut)
        SkipRestTo(begin);
      else
        Found(formula, begin, false, FaultCode::UnclosedMath, "</" + name_ + ">");
      PopTo(formula.frame);
      restFrom_ = begin;
      continue;
    }
    const bool closesFormula = !open_.empty() && frame == open_.back().frame;
    PopTo(frame);
    if (closesFormula) {
      const OpenFormula formula = open_.back();
      open_.pop_back();
      if (formula.cut)
        SkipRestTo(end);
      else
        Found(formula, end, true, FaultCode::UnclosedMath, {});
      restFrom_ = end;
    }
    return;
  }
}

void ExtentScanner::Found(const OpenFormula& formula, std::uint64_t end, bool whole, FaultCode cut,
                          std::string before) {
  extents_.push_back({formula.begin, end, formula.name, whole, cut, std::move(before)});
  blanks_.push_back({formula.begin, end, true});
}

void ExtentScanner::Push(std::string name, std::uint64_t owner) {
  ++openNames_[name];
  frames_.push_back({std::move(name), owner});
}

void ExtentScanner::PopTo(std::size_t size) {
  while (frames_.size() > size) {
    const auto named = openNames_.find(frames_.back().name);
    if (--named->second == 0)
      openNames_.erase(named);
    frames_.pop_back();
  }
}

// The innermost open element of that name: a search from the top, as long
// as the frames it passes, which the end tag then closes.
std::size_t ExtentScanner::Topmost(const std::string& name) const {
  if (openNames_.find(name) == openNames_.end())
    return kNoFrame;
  for (std::size_t i = frames_.size(); i-- > 0;) {
    if (frames_[i].name == name)
      return i;
  }
  return kNoFrame;
}

void ExtentScanner::SkipRestTo(std::uint64_t end) {
  if (end > restFrom_)
    blanks_.push_back({restFrom_, end, false});
  restFrom_ = std::max(restFrom_, end);
}

}  // namespace speak
