/* The exports of booklang.dll, the sample-book editor's module, as a host
 * declares them: four undecorated cdecl names (ordinals 1 to 4 in
 * alphabetical order). A host binds them by name (GetProcAddress);
 * docs/contract.md says what each call writes. Plain C (C99 for int32_t);
 * in C++ the names keep C linkage. The identity exports are declared as in
 * tutorlang.h, so a host may include both. */
#ifndef BOOKLANG_H
#define BOOKLANG_H

#include <stdint.h>

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Identity: the language 1034 (0x040A) and the decimal comma, L','. */
LANGID __cdecl GetLangID(void);
WCHAR __cdecl GetFloatDelimiter(void);

/* Writes all 92 bytes of the host's font record. */
void __cdecl SetSampleFont(LOGFONTW* record);

/* The sample font file's name: returns the characters it needs with its
 * terminator and copies it only into a buffer of at least that capacity
 * (capacity 0 and a null buffer ask for the size). */
int32_t __cdecl GetSampleFontFile(WCHAR* buffer, int32_t capacity);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* BOOKLANG_H */
