// The reader's main command: formulas read through the module and shown in
// the output asked for, one formula from the command line's words or a
// batch from a file, standard input or a MathML document.
#include <optional>

#include "reader/driver/batch_run.h"
#include "reader/driver/commands.h"
#include "reader/driver/console.h"
#include "reader/driver/input_text.h"
#include "reader/driver/speaking.h"
#include "reader/driver/statuses.h"
#include "reader/syntax/mathml/mathml.h"
#include "reader/text/text.h"

namespace speak {

int SpeakFormulas(const Options& options, const LoadedModule& module) {
  if (options.FromSource()) {
    InputSource input(options);
    return SpeakInput(options, module, input);
  }
  const std::u16string input = JoinWords(options.formulaWords);
  const std::string text = Utf8(input);
  if (options.mathml || LooksLikeXml(text))
    return SpeakText(options, module, text);
  const std::optional<Element> formula = ParseTyped(input, options.lenient);
  if (!formula)
    return kBadInput;
  const Speech speech = SpeakChecked(module, *formula);
  Console::Out(options.Output().Formula(speech.reading, input));
  return kSuccess;
}

}  // namespace speak
