// Every export leaves its arguments on the stack for the caller to remove
// (cdecl): a callee that removed them itself would shift the host's stack by
// four bytes per argument on every call.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/objects.h"
#include "host/module.h"

namespace {

#if defined(__GNUC__) && defined(__i386__)

// Pushes `count` arguments (the last one first), calls `function`, removes
// the arguments as a cdecl caller does and returns how far the stack pointer
// ended up from where it was before the pushes: 0 for a cdecl callee.
extern "C" std::int32_t CallAndMeasureStack(void* function, std::int32_t count,
                                            const std::uint32_t* arguments);
asm(R"(
    .text
    .globl _CallAndMeasureStack
_CallAndMeasureStack:
    pushl %ebp
    movl  %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl  %esp, %esi
    movl  12(%ebp), %ecx
    movl  16(%ebp), %edx
1:  testl %ecx, %ecx
    jz    2f
    decl  %ecx
    pushl (%edx,%ecx,4)
    jmp   1b
2:  call  *8(%ebp)
    movl  12(%ebp), %ecx
    leal  (%esp,%ecx,4), %esp
    movl  %esp, %eax
    subl  %esi, %eax
    movl  %esi, %esp
    popl  %ebx
    popl  %edi
    popl  %esi
    popl  %ebp
    ret
)");

std::uint32_t Word(const void* pointer) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

TEST(CallingConvention, EveryExportLeavesItsArgumentsToTheCaller) {
  host::Tree tree;
  host::Object& emptyRow = tree.Row({});
  host::Object& glyph = tree.Glyph(u'x');
  host::Object& table = tree.Grid(1, 1, {&tree.Glyph(u'a')}, true);
  host::Object& tableRow = tree.Row({&table});
  LOGFONTW record;
  wchar_t buffer[16];
  void* entries[1] = {glyph.address()};

  struct Call {
    const char* name;
    std::vector<std::uint32_t> arguments;
  };
  const std::vector<Call> calls = {
      {"GetLangID", {}},
      {"GetFloatDelimiter", {}},
      {"SetLogFont", {Word(&record)}},
      {"SetFormulaLogFont", {Word(&record)}},
      {"SetCommLogFont", {Word(&record)}},
      {"GetFontFile", {Word(buffer), 16}},
      {"GetFormulaFontFile", {Word(buffer), 16}},
      {"GetCommentsFontFile", {Word(buffer), 16}},
      {"PrepareSound", {Word(emptyRow.address())}},
      {"Sound", {Word(emptyRow.address())}},
      {"OrderFormula", {Word(glyph.address())}},
      {"OrderTable", {Word(tableRow.address())}},
      {"OrderGraph2D", {Word(tableRow.address())}},
      {"OrderComments", {Word(emptyRow.address())}},
      {"OrderAxis", {Word(emptyRow.address())}},
      {"OrderCommentsArray", {Word(entries), 1}},
  };
  for (const Call& call : calls) {
    void* function = reinterpret_cast<void*>(host::Module().library.Export(call.name));
    ASSERT_NE(function, nullptr) << call.name;
    EXPECT_EQ(CallAndMeasureStack(function, static_cast<std::int32_t>(call.arguments.size()),
                                  call.arguments.data()),
              0)
        << call.name << " removed arguments from the stack";
  }
}

#else

TEST(CallingConvention, EveryExportLeavesItsArgumentsToTheCaller) {
  GTEST_SKIP() << "the stack probe is written for GNU-style 32-bit x86 compilers";
}

#endif

}  // namespace
