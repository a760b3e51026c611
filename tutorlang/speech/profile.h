// The speech profile: which bank of recordings the readings are made for.
//
// The standard profile speaks the host's bank, one recording per clip name
// as the host's contract fixes them. The proposed profile is the same
// module with the readings that the proposal to the host team
// (docs/spanish-bank.md) gives the clips it adds, so that the proposal can
// be heard and measured: it is chosen by one compile definition,
// TUTORLANG_PROPOSED_BANK, which tutorlang/CMakeLists.txt sets for the
// extended build alone. The readers consult the constants below with
// `if constexpr`: the standard build compiles none of the proposal's code.
// A reading that one profile alone calls is marked [[maybe_unused]], which
// changes nothing of the code built.
#pragma once

namespace tutorlang::profile {

#ifdef TUTORLANG_PROPOSED_BANK
inline constexpr bool kProposedBank = true;
#else
inline constexpr bool kProposedBank = false;
#endif

// Each reading of the proposal, by the number of its item in the proposal.
inline constexpr bool kSaysUn = kProposedBank;              // 1: un before a noun
inline constexpr bool kSingularMagnitudes = kProposedBank;  // 2: un millón
inline constexpr bool kSingularPartitives = kProposedBank;  // 3: un medio
inline constexpr bool kOrdinalAfterRoot = kProposedBank;    // 4: raíz cúbica
inline constexpr bool kEntreAfterHead = kProposedBank;      // 5: uno entre treinta y dos
inline constexpr bool kThirdPrime = kProposedBank;          // 6: efe tercera
inline constexpr bool kSquaredCubed = kProposedBank;        // 7: al cuadrado, al cubo
inline constexpr bool kMilAlone = kProposedBank;            // 8: mil, dos mil quinientos millones
inline constexpr bool kSaysCapital = kProposedBank;         // 9: a mayúscula
inline constexpr bool kPauseBetweenItems = kProposedBank;   // 10: dos mil, quinientos
inline constexpr bool kSaysFactorial = kProposedBank;       // 11: cinco factorial
inline constexpr bool kMixedNumberY = kProposedBank;        // 12: dos y tres cuartos
inline constexpr bool kDecimalsInGroups = kProposedBank;    // 13: tres coma catorce
inline constexpr bool kDecimalZerosSaid = kProposedBank;    // 14: tres coma cero cero
inline constexpr bool kThousandths = kProposedBank;         // 15: tres milésimos
inline constexpr bool kNounSigns = kProposedBank;           // 17: un grado, millones de euros
inline constexpr bool kEndsOfRows = kProposedBank;          // 18: abre ... cierra paréntesis
inline constexpr bool kSlashSaidEntre = kProposedBank;      // 19: equis entre dos
inline constexpr bool kAbsoluteValue = kProposedBank;       // 20: valor absoluto de
inline constexpr bool kInverseFunction = kProposedBank;     // 21: efe inversa de
inline constexpr bool kFunctionNames = kProposedBank;       // 22: seno de equis
inline constexpr bool kEnclosedFractions = kProposedBank;   // 23: abre paréntesis equis entre dos

}  // namespace tutorlang::profile
