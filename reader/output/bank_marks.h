// The marks of what a bank of one recording per clip name says wrongly
// (bank/bank_limits.h), as the words view and the JSON documents show them
// after each marked part.
#pragma once

#include <string>
#include <vector>

#include "reader/bank/bank_limits.h"

namespace speak {

// Each view that shows every part of a reading takes its marks by part
// (MarksByPart, once per formula); the forms with the marks' list find one
// part's among them.

// The marks of one part as lines of the words view:
// "! unnatural: <why>; Spanish: <words> [<context>]".
std::vector<std::string> MarkLines(const MarksByPart& marks, const ReadPart* part);
std::vector<std::string> MarkLines(const std::vector<BankMark>& marks, const ReadPart* part);

// The marks of one part as a field of its JSON object: empty for a part
// without marks (its object stays as it was), else
// ,"bank":[{"clip","context","class","why","spanish"}, ...].
std::string MarksJsonField(const MarksByPart& marks, const ReadPart* part);
std::string MarksJsonField(const std::vector<BankMark>& marks, const ReadPart* part);

// The same field as the review page carries it: each mark also with its
// context's texts for a teacher, in Spanish (..., "teacherWhy",
// "teacherSays").
std::string TeacherMarksJsonField(const MarksByPart& marks, const ReadPart* part);

}  // namespace speak
