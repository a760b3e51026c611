#include "reader/output/renderer.h"

#include "reader/text/text.h"

namespace speak {

namespace {

// Every line that is not empty, two spaces in.
std::string Indented(const std::string& text) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
    out += (stop - start > 1 ? "  " : "") + text.substr(start, stop - start);
    start = stop;
  }
  return out;
}

}  // namespace

std::string Renderer::InBatch(const BatchEntry& entry, const ReadPart& reading) const {
  return entry.formula.where + ": " + Utf8(entry.formula.text) + "\n" +
         Indented(Formula(reading, entry.formula.text));
}

std::string Renderer::RefusedInBatch(const BatchEntry&) const {
  return {};
}

std::string Renderer::InputRefused(const Fault&) const {
  return {};
}

std::unique_ptr<RunReport> Renderer::NewReport() const {
  return nullptr;
}

}  // namespace speak
