/* The exports of tutorlang.dll, the formula module, as a host declares
 * them: sixteen undecorated cdecl names (ordinals 1 to 16 in alphabetical
 * order, thirteen entry points; an alias is the same entry under another
 * name). A host binds them by name (GetProcAddress). Host objects cross as
 * plain pointers; docs/contract.md gives their byte layout and what each
 * call reads and writes. Plain C (C99 for int32_t); in C++ the names keep
 * C linkage. */
#ifndef TUTORLANG_H
#define TUTORLANG_H

#include <stdint.h>

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Identity: the language 1034 (0x040A) and the decimal comma, L','. */
LANGID __cdecl GetLangID(void);
WCHAR __cdecl GetFloatDelimiter(void);

/* Each writes all 92 bytes of the host's font record. */
void __cdecl SetLogFont(LOGFONTW* record);
void __cdecl SetFormulaLogFont(LOGFONTW* record);
void __cdecl SetCommLogFont(LOGFONTW* record);

/* The font file's name: returns the characters it needs with its
 * terminator and copies it only into a buffer of at least that capacity
 * (capacity 0 and a null buffer ask for the size). One entry point under
 * three names. */
int32_t __cdecl GetFontFile(WCHAR* buffer, int32_t capacity);
int32_t __cdecl GetFormulaFontFile(WCHAR* buffer, int32_t capacity);
int32_t __cdecl GetCommentsFontFile(WCHAR* buffer, int32_t capacity);

/* The reading order: of a whole formula tree, a table row, a graph row, a
 * comment row (OrderAxis is the same entry as OrderComments) and an array
 * of comment entries. */
void __cdecl OrderFormula(void* node);
void __cdecl OrderTable(void* row);
void __cdecl OrderGraph2D(void* row);
void __cdecl OrderComments(void* row);
void __cdecl OrderAxis(void* row);
void __cdecl OrderCommentsArray(void** entries, int32_t count);

/* Formula speech over one top row: PrepareSound measures every clip list,
 * then Sound fills the host's buffers. */
void __cdecl PrepareSound(void* row);
void __cdecl Sound(void* row);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TUTORLANG_H */
