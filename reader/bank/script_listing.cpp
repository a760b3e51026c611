#include "reader/bank/script_listing.h"

#include <algorithm>
#include <map>

#include "reader/bank/clip_names.h"
#include "reader/bank/recording_bank.h"
#include "reader/bank/script_limits.h"
#include "reader/text/text.h"

namespace speak {

namespace {

void AddNote(std::u16string& note, const std::u16string& more) {
  if (!note.empty())
    note += u"; ";
  note += more;
}

std::u16string ListedNames(const std::vector<std::u16string>& names) {
  std::u16string listed;
  for (const std::u16string& name : names)
    listed += (listed.empty() ? u"" : u", ") + name;
  return listed;
}

// Tabs and line breaks of a field as spaces, so that a line stays a line.
std::string Field(const std::u16string& text) {
  std::u16string flat = text;
  for (char16_t& c : flat) {
    if (c == u'\t' || c == u'\n' || c == u'\r')
      c = u' ';
  }
  return Utf8(flat);
}

// What the proposed bank records anew for a clip or for a name that is one
// file with it on Windows (Bukvi\Y_b with Bukvi\y_b).
const ScriptLine* RecordedAnew(const RecordingScript& script, const std::u16string& name,
                               const std::vector<std::u16string>& sameFile) {
  if (const ScriptLine* anew = script.RecordedAnew(name))
    return anew;
  for (const std::u16string& other : sameFile) {
    if (const ScriptLine* anew = script.RecordedAnew(other))
      return anew;
  }
  return nullptr;
}

}  // namespace

std::vector<ScriptEntry> ScriptFor(const ClipInventory& inventory, const RecordingScript& script) {
  const std::vector<std::u16string> names = InventoryNames(inventory);
  std::map<std::u16string, std::vector<std::u16string>> groupOf;
  for (const std::vector<std::u16string>& group : CaseGroups(names)) {
    for (const std::u16string& name : group)
      groupOf[name] = group;
  }
  const bool proposedBank = std::any_of(names.begin(), names.end(), [&script](const auto& name) {
    const std::optional<ClipWords> words = script.WordsOf(name);
    return words && words->proposed;
  });
  std::vector<ScriptEntry> entries;
  for (const std::u16string& name : names) {
    ScriptEntry entry;
    entry.clip = name;
    if (const std::optional<ClipWords> words = script.WordsOf(name)) {
      entry.words = words->words;
      entry.note = words->note;
      if (const ScriptLine* anew =
              proposedBank ? RecordedAnew(script, name, groupOf[name]) : nullptr) {
        entry.words = anew->words;
        entry.note = std::u16string(kAnewClipNote);
        AddNote(entry.note, anew->note);
      }
      entry.byRule = words->byRule;
      entry.proposed = words->proposed;
      if (entry.proposed) {
        const std::u16string note = entry.note;
        entry.note = std::u16string(kNewClipNote);
        if (!note.empty())
          AddNote(entry.note, note);
      }
      entry.twoForms =
          std::any_of(words->limits.begin(), words->limits.end(),
                      [](const ClipLimit& limit) { return limit.context != kBothCasesContext; });
    } else {
      entry.note = u"NO WORDS IN THE SCRIPT";
    }
    const RecordingPlace place = PlaceOf(name);
    if (place.safe) {
      entry.file = place.relativePath;
      entry.file[entry.file.find(u'\\')] = u'/';
    } else {
      AddNote(entry.note, u"no file: " + Utf16(place.refusal));
    }
    for (const std::u16string& other : groupOf[name]) {
      if (other != name)
        entry.sameFile.push_back(other);
    }
    if (!entry.sameFile.empty()) {
      AddNote(entry.note, u"one file on Windows with " + ListedNames(entry.sameFile));
      entry.twoForms = true;
    }
    entries.push_back(entry);
  }
  return entries;
}

std::string RenderScript(const std::vector<ScriptEntry>& entries) {
  std::string out = "clip\twords\tfile\tnote\n";
  for (const ScriptEntry& entry : entries) {
    out += Field(entry.clip) + "\t" + Field(entry.words) + "\t" + Field(entry.file) + "\t" +
           Field(entry.note) + "\n";
  }
  return out;
}

std::string RenderScriptJson(const std::vector<ScriptEntry>& entries) {
  std::string out = "{\"clips\":[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ScriptEntry& entry = entries[i];
    out += i > 0 ? ",\n " : "\n ";
    out += "{\"clip\":" + JsonString(entry.clip) + ",\"words\":" + JsonString(entry.words);
    out += ",\"file\":" + (entry.file.empty() ? std::string("null") : JsonString(entry.file));
    out += ",\"note\":" + JsonString(entry.note);
    out += ",\"byRule\":" + std::string(entry.byRule ? "true" : "false");
    if (entry.proposed)
      out += ",\"new\":true";
    out += ",\"twoForms\":" + std::string(entry.twoForms ? "true" : "false");
    out += ",\"sameFile\":[";
    for (std::size_t k = 0; k < entry.sameFile.size(); ++k)
      out += (k > 0 ? "," : "") + JsonString(entry.sameFile[k]);
    out += "]}";
  }
  return out + "],\n\"count\":" + std::to_string(entries.size()) + "}\n";
}

}  // namespace speak
