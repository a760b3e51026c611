// The recording script: what the recording of each clip name says, read from
// the script file of the repository (clips/es.tsv, compiled into the
// program). Fixed clips have a line of their own; open families (letters,
// the ordinal of a one-letter root index, magnitudes) are given by rules.
// The script also says where one recording is wrong (script_limits.h) and
// how Spanish writes the words that clips run together.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader/bank/script_limits.h"

namespace speak {

// The script file's text, embedded at build time.
extern const std::string_view kSpanishScriptText;

// A word that ends in this mark is joined to the words that follow it
// ("veinti-" "uno" is heard as "veintiuno").
inline constexpr char16_t kJoinMark = u'-';
// The words of a pause, written after the word before it: dos mil, quinientos.
inline constexpr std::u16string_view kPauseWords = u",";

struct ScriptLine {
  std::u16string key;  // a clip name, or a rule's pattern
  std::u16string words;
  std::u16string note;
  std::size_t lineNumber = 0;
  std::vector<ClipLimit> limits;  // where the recording is wrong
  bool proposed = false;          // a new clip of the proposed bank (a "new" line)
};

// What the script says for one clip name.
struct ClipWords {
  std::u16string words;
  std::u16string note;
  bool byRule = false;
  bool unnamed = false;  // a character without a name: said as itself
  std::vector<ClipLimit> limits;
  bool proposed = false;  // a new clip of the proposed bank, which the extended module says
};

class RecordingScript {
 public:
  // Throws std::runtime_error naming the line of a malformed entry.
  explicit RecordingScript(std::string_view text);

  // The embedded Spanish script.
  static const RecordingScript& Spanish();

  // Words for `clip`: its own line, else the first rule that matches it.
  std::optional<ClipWords> WordsOf(std::u16string_view clip) const;
  // The line that WordsOf takes them from, or nullptr: its limits name the
  // contexts of the clip's, in their order.
  const ScriptLine* LineOf(std::u16string_view clip) const;

  const std::vector<ScriptLine>& clips() const { return clips_; }
  const std::vector<ScriptLine>& rules() const { return rules_; }
  const std::vector<ContextEntry>& contexts() const { return contexts_; }
  const std::vector<ClipSet>& sets() const { return sets_; }

  // What the proposed bank records anew for a clip of the host's bank (an
  // "anew" line: Bukvi\y_b, i griega), or nullptr.
  const ScriptLine* RecordedAnew(std::u16string_view clip) const;

  // How Spanish writes a word that clips run together ("veintidos" is
  // written "veintidós"); the word itself when the script has no join line.
  std::u16string Spelling(std::u16string_view joined) const;

  // True when `pattern` (a rule's key) matches `clip`.
  static bool RuleMatches(std::u16string_view pattern, std::u16string_view clip);

 private:
  std::optional<ClipWords> ApplyRule(const ScriptLine& rule, std::u16string_view clip) const;
  // The name line of a character, else of its small letter, else nothing.
  const ScriptLine* NameOf(char16_t character) const;
  // The first clip line of a name, found by the index below.
  const ScriptLine* ClipLineOf(std::u16string_view clip) const;

  std::vector<ScriptLine> clips_;
  // The clip lines by the hash of their keys: every clip of every formula
  // is looked up.
  std::unordered_multimap<std::size_t, std::size_t> clipsByHash_;
  std::vector<ScriptLine> rules_;
  std::vector<ScriptLine> names_;  // key: one character
  std::vector<ScriptLine> joins_;  // key: the words run together; words: the spelling
  std::vector<ScriptLine> anew_;   // key: a clip; words: what the proposed bank records
  std::vector<ContextEntry> contexts_;
  std::vector<ClipSet> sets_;
};

// The words of a list of clips as heard: separated by spaces, a word that
// ends in the join mark run together with the next one and spelt as the
// script's join lines say, a pause (the words ",") written after the word
// before it; a clip the script has no words for is shown as [name].
std::u16string SpokenWords(const RecordingScript& script, const std::vector<std::u16string>& clips);

// The words of one clip, or [name] when the script has none.
std::u16string WordsOrName(const RecordingScript& script, const std::u16string& clip);

}  // namespace speak
