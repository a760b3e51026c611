// The version of the modules and their programs as a person reads it: the
// VERSION file and the commit the build was made from, "1.0.0+g1a2b3c4"
// (".dirty" after it when the tree had uncommitted changes). The build
// writes its definition (target langmod_version), so that a new commit
// relinks the programs that print it and recompiles nothing else; the
// modules themselves carry no version.
#pragma once

namespace langmod {

extern const char kVersion[];

}  // namespace langmod
