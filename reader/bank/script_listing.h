// The recording script for the clips of an inventory: one entry per clip, in
// the inventory's order, with its words, the file its recording takes in a
// bank and the notes the recording needs. An inventory that holds a new clip
// of the proposed bank (the extended module's) is the proposed bank's: its
// clips that the script's anew lines name take the words recorded anew.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reader/bank/inventory.h"
#include "reader/bank/script.h"

namespace speak {

inline constexpr std::u16string_view kNewClipNote = u"NEW, the proposed bank";
inline constexpr std::u16string_view kAnewClipNote = u"RECORDED ANEW, the proposed bank";

struct ScriptEntry {
  std::u16string clip;
  std::u16string words;  // empty: the script has no words for it
  std::u16string file;   // "<folder>/<stem>.wav", empty when the name cannot be a file
  std::u16string note;
  bool byRule = false;
  // A new clip of the proposed bank (docs/spanish-bank.md), which only the
  // extended module says: its note begins with kNewClipNote.
  bool proposed = false;
  // One recording cannot serve every use: the script names contexts where it
  // is wrong, or the name is one file with another on Windows.
  bool twoForms = false;
  std::vector<std::u16string> sameFile;  // other names that are this file on Windows
};

std::vector<ScriptEntry> ScriptFor(const ClipInventory& inventory, const RecordingScript& script);

// Tab-separated, a header line first: clip, words, file, note.
std::string RenderScript(const std::vector<ScriptEntry>& entries);
std::string RenderScriptJson(const std::vector<ScriptEntry>& entries);

}  // namespace speak
