// The commands of the program, one file each, and the dispatch to them. What
// the option checks know of each command is in command_table.h.
#pragma once

#include <string>
#include <vector>

#include "reader/bank/inventory.h"
#include "reader/driver/options.h"
#include "reader/module/module_loader.h"

namespace speak {

using RunCommand = int (*)(const Options& options, const LoadedModule& module);

// The file's function that runs `command`.
RunCommand RunnerOf(Command command);

// speak_command.cpp: formulas read through the module and shown, one or a
// batch.
int SpeakFormulas(const Options& options, const LoadedModule& module);
// audition_command.cpp: one formula's clips from a bank into a WAV file.
int WriteAudition(const Options& options, const LoadedModule& module);
// inventory_command.cpp: every clip name the module produces.
int ListInventory(const Options& options, const LoadedModule& module);
// script_command.cpp: the recording script for the inventory's clips.
int ListScript(const Options& options, const LoadedModule& module);
// check_clips_command.cpp: the inventory's clips that a bank lacks.
int CheckClips(const Options& options, const LoadedModule& module);
// check_bank_command.cpp: the faults of the recordings of a bank.
int CheckBank(const Options& options, const LoadedModule& module);
// page_command.cpp: the review page of formulas read through the module.
int WritePage(const Options& options, const LoadedModule& module);

// The groups of inventory names that differ only by case and so share one
// recording on Windows, as the checks of a bank report them (empty: none).
std::string SharedRecordings(const std::vector<std::u16string>& names);

// The clip names that the module speaks for the probes of the options'
// letters and magnitudes.
ClipInventory InventoryOf(const Options& options, const LoadedModule& module);

}  // namespace speak
