// The glyphs that the input syntaxes write, one table each: the commands of
// the LaTeX-like syntax that stand for one glyph, the spacing commands that
// stand for nothing, the host's signs for what other editors write, the
// characters the module speaks with words, and the characters that stand for
// others (superscripts, styled letters and digits).
#pragma once

#include <optional>
#include <string_view>

#include "common/characters.h"
#include "common/utf8.h"

namespace speak {

struct GlyphCommandEntry {
  std::u16string_view name;  // without the backslash
  char16_t glyph;
};

// Relation and operation signs as the host's editor writes them ("*" for
// multiplication, ":" for division), and the Greek letters.
inline constexpr GlyphCommandEntry kGlyphCommands[] = {
    {u"le", u'\u2264'},    {u"leq", u'\u2264'},     {u"ge", u'\u2265'},    {u"geq", u'\u2265'},
    {u"ne", u'\u2260'},    {u"neq", u'\u2260'},     {u"lt", u'<'},         {u"gt", u'>'},
    {u"cdot", u'*'},       {u"times", u'*'},        {u"div", u':'},        {u"pm", u'\u00B1'},
    {u"infty", u'\u221E'}, {u"alpha", u'\u03B1'},   {u"beta", u'\u03B2'},  {u"gamma", u'\u03B3'},
    {u"delta", u'\u03B4'}, {u"epsilon", u'\u03B5'}, {u"zeta", u'\u03B6'},  {u"eta", u'\u03B7'},
    {u"theta", u'\u03B8'}, {u"iota", u'\u03B9'},    {u"kappa", u'\u03BA'}, {u"lambda", u'\u03BB'},
    {u"mu", u'\u03BC'},    {u"nu", u'\u03BD'},      {u"xi", u'\u03BE'},    {u"pi", u'\u03C0'},
    {u"rho", u'\u03C1'},   {u"sigma", u'\u03C3'},   {u"tau", u'\u03C4'},   {u"upsilon", u'\u03C5'},
    {u"phi", u'\u03C6'},   {u"chi", u'\u03C7'},     {u"psi", u'\u03C8'},   {u"omega", u'\u03C9'},
    {u"Gamma", u'\u0393'}, {u"Delta", u'\u0394'},   {u"Theta", u'\u0398'}, {u"Lambda", u'\u039B'},
    {u"Xi", u'\u039E'},    {u"Pi", u'\u03A0'},      {u"Sigma", u'\u03A3'}, {u"Phi", u'\u03A6'},
    {u"Psi", u'\u03A8'},   {u"Omega", u'\u03A9'},
};

// The signs of school and university formulas as a LaTeX user writes them,
// each the glyph its MathML character gives: the Greek letters' variant
// forms (as the host's letters), sets, logic and arrows, calculus, geometry
// and relations, brackets and bars, marks and other symbols.
inline constexpr GlyphCommandEntry kSignCommands[] = {
    {u"varepsilon", u'\u03B5'},
    {u"vartheta", u'\u03B8'},
    {u"varpi", u'\u03C0'},
    {u"varrho", u'\u03C1'},
    {u"varsigma", u'\u03C2'},
    {u"varphi", u'\u03C6'},
    {u"in", u'\u2208'},
    {u"notin", u'\u2209'},
    {u"ni", u'\u220B'},
    {u"subset", u'\u2282'},
    {u"subseteq", u'\u2286'},
    {u"subsetneq", u'\u228A'},
    {u"supset", u'\u2283'},
    {u"supseteq", u'\u2287'},
    {u"cup", u'\u222A'},
    {u"cap", u'\u2229'},
    {u"setminus", u'\u2216'},
    {u"emptyset", u'\u2205'},
    {u"varnothing", u'\u2205'},
    {u"{", u'{'},
    {u"}", u'}'},
    {u"lbrace", u'{'},
    {u"rbrace", u'}'},
    {u"#", u'#'},
    {u"forall", u'\u2200'},
    {u"exists", u'\u2203'},
    {u"nexists", u'\u2204'},
    {u"neg", u'\u00AC'},
    {u"lnot", u'\u00AC'},
    {u"land", u'\u2227'},
    {u"wedge", u'\u2227'},
    {u"lor", u'\u2228'},
    {u"vee", u'\u2228'},
    {u"oplus", u'\u2295'},
    {u"therefore", u'\u2234'},
    {u"to", u'\u2192'},
    {u"rightarrow", u'\u2192'},
    {u"longrightarrow", u'\u2192'},
    {u"Rightarrow", u'\u21D2'},
    {u"Longrightarrow", u'\u21D2'},
    {u"implies", u'\u21D2'},
    {u"Leftarrow", u'\u21D0'},
    {u"Longleftarrow", u'\u21D0'},
    {u"impliedby", u'\u21D0'},
    {u"Leftrightarrow", u'\u21D4'},
    {u"Longleftrightarrow", u'\u21D4'},
    {u"iff", u'\u21D4'},
    {u"leftrightarrow", u'\u2194'},
    {u"mapsto", u'\u21A6'},
    {u"longmapsto", u'\u21A6'},
    {u"int", u'\u222B'},
    {u"iint", u'\u222C'},
    {u"iiint", u'\u222D'},
    {u"oint", u'\u222E'},
    {u"sum", u'\u2211'},
    {u"prod", u'\u220F'},
    {u"partial", u'\u2202'},
    {u"nabla", u'\u2207'},
    {u"angle", u'\u2220'},
    {u"measuredangle", u'\u2220'},
    {u"triangle", u'\u25B3'},
    {u"parallel", u'\u2225'},
    {u"perp", u'\u22A5'},
    {u"equiv", u'\u2261'},
    {u"sim", u'\u223C'},
    {u"cong", u'\u2245'},
    {u"approx", u'\u2248'},
    {u"propto", u'\u221D'},
    {u"ll", u'\u226A'},
    {u"gg", u'\u226B'},
    {u"prec", u'\u227A'},
    {u"preceq", u'\u2AAF'},
    {u"mid", u'|'},
    {u"nmid", u'\u2224'},
    {u"circ", u'\u2218'},
    {u"degree", u'\u00B0'},
    {u"langle", u'\u27E8'},
    {u"rangle", u'\u27E9'},
    {u"lfloor", u'\u230A'},
    {u"rfloor", u'\u230B'},
    {u"lceil", u'\u2308'},
    {u"rceil", u'\u2309'},
    {u"vert", u'|'},
    {u"lvert", u'|'},
    {u"rvert", u'|'},
    {u"|", u'\u2016'},
    {u"Vert", u'\u2016'},
    {u"lVert", u'\u2016'},
    {u"rVert", u'\u2016'},
    {u"%", u'%'},
    {u"$", u'$'},
    {u"_", u'_'},
    {u"ldots", u'\u2026'},
    {u"cdots", u'\u2026'},
    {u"dots", u'\u2026'},
    {u"mp", u'\u2213'},
    {u"ell", u'l'},
    {u"aleph", u'\u2135'},
    {u"hbar", u'\u210F'},
    {u"Re", u'\u211C'},
    {u"Im", u'\u2111'},
};

// "\not" before a sign: the negated sign, as the command of its own writes
// it (\not\in is \notin).
struct NegationEntry {
  char16_t sign;
  char16_t negated;
};
inline constexpr NegationEntry kNegations[] = {
    {u'=', u'\u2260'},      {u'\u2208', u'\u2209'}, {u'\u2282', u'\u2284'},
    {u'\u2203', u'\u2204'}, {u'|', u'\u2224'},
};

// Commands that style what they take ("\mathbb{R}", "\mathrm{d}"): the
// host's glyphs carry no style, so their letters are the letters themselves,
// but the double-struck capitals of the number sets, which are signs of their
// own (see kDoubleStruck).
struct StyleCommandEntry {
  std::u16string_view name;
  bool doubleStruck;
};
inline constexpr StyleCommandEntry kStyleCommands[] = {
    {u"mathbb", true},        {u"mathrm", false},     {u"mathbf", false},  {u"mathit", false},
    {u"mathsf", false},       {u"mathtt", false},     {u"mathcal", false}, {u"mathscr", false},
    {u"mathfrak", false},     {u"boldsymbol", false}, {u"bm", false},      {u"text", false},
    {u"operatorname", false},
};

// The named operators ("\sin x", "\log(x)"): the host's editor has no
// element for a function's name, whose letters it types as letters, so
// each command writes the letters of its name, as "sin x" does. LaTeX's
// own, and the Spanish forms that Spanish documents define (\sen, \tg).
inline constexpr std::u16string_view kOperatorNames[] = {
    u"arccos", u"arcsen", u"arcsin", u"arctan", u"arctg", u"arg", u"cos",  u"cosec",
    u"cosh",   u"cot",    u"cotg",   u"coth",   u"csc",   u"deg", u"det",  u"dim",
    u"exp",    u"gcd",    u"hom",    u"inf",    u"ker",   u"lg",  u"lim",  u"ln",
    u"log",    u"max",    u"min",    u"Pr",     u"sec",   u"sen", u"senh", u"sin",
    u"sinh",   u"sup",    u"tan",    u"tanh",   u"tg",
};

// The number sets, the double-struck capitals of the Letterlike Symbols
// block: the same character for "\mathbb{R}", "<mi>&Ropf;</mi>" and
// "<mi mathvariant="double-struck">R</mi>". Other double-struck letters are
// styled letters, read as the letter.
struct DoubleStruckEntry {
  char16_t letter;
  char16_t set;
};
inline constexpr DoubleStruckEntry kDoubleStruck[] = {
    {u'N', u'\u2115'}, {u'Z', u'\u2124'}, {u'Q', u'\u211A'}, {u'R', u'\u211D'},
    {u'C', u'\u2102'}, {u'P', u'\u2119'}, {u'H', u'\u210D'},
};

// Spacing: "\," "\;" "\:" "\!" "\ " "\quad" "\qquad".
inline constexpr std::u16string_view kSpacingCommands[] = {u",", u";",    u":",    u"!",
                                                           u" ", u"quad", u"qquad"};

// A character, or a block of them, that other editors write for one the
// host's editor types otherwise: `first` to `last` stand for `sign` onwards,
// in order (a single character when first is last).
struct HostSignEntry {
  char16_t first;
  char16_t last;
  char16_t sign;
};

// The minus sign as "-", times as "*", divided by as ":", and the look-alikes
// that fonts draw as the host's characters: fullwidth forms, spacing
// modifier letters, dashes, small forms, Greek symbol variants. Both input
// syntaxes map every character through this one table.
inline constexpr HostSignEntry kHostSigns[] = {
    {u'\u2212', u'\u2212', u'-'},       // minus sign
    {u'\u00D7', u'\u00D7', u'*'},       // multiplication sign
    {u'\u00B7', u'\u00B7', u'*'},       // middle dot
    {u'\u22C5', u'\u22C5', u'*'},       // dot operator
    {u'\u2217', u'\u2217', u'*'},       // asterisk operator
    {u'\u2219', u'\u2219', u'*'},       // bullet operator
    {u'\u00F7', u'\u00F7', u':'},       // division sign
    {u'\u2236', u'\u2236', u':'},       // ratio
    {u'\u2266', u'\u2266', u'\u2264'},  // less-than over equal to
    {u'\u2A7D', u'\u2A7D', u'\u2264'},  // less-than or slanted equal to
    {u'\u2267', u'\u2267', u'\u2265'},  // greater-than over equal to
    {u'\u2A7E', u'\u2A7E', u'\u2265'},  // greater-than or slanted equal to
    {u'\uFF01', u'\uFF5E', u'!'},       // fullwidth ASCII, ！ to ～: ｜ is |, ＋ is +
    {u'\u02B9', u'\u02B9', u'\u2032'},  // modifier letter prime: the prime
    {u'\u02BA', u'\u02BA', u'\u2033'},  // modifier letter double prime
    {u'\u02BC', u'\u02BC', u'\''},      // modifier letter apostrophe
    {u'\u2019', u'\u2019', u'\''},      // right single quotation mark, the typeset apostrophe
    {u'\u02C2', u'\u02C2', u'<'},       // modifier letter left arrowhead
    {u'\u02C3', u'\u02C3', u'>'},       // modifier letter right arrowhead
    {u'\u02D6', u'\u02D6', u'+'},       // modifier letter plus sign
    {u'\u02D7', u'\u02D7', u'-'},       // modifier letter minus sign
    {u'\u2010', u'\u2010', u'-'},       // hyphen
    {u'\u2011', u'\u2011', u'-'},       // non-breaking hyphen
    {u'\u2012', u'\u2012', u'-'},       // figure dash
    {u'\u2013', u'\u2013', u'-'},       // en dash, which word processors set for minus
    {u'\uFE59', u'\uFE59', u'('},       // small parentheses
    {u'\uFE5A', u'\uFE5A', u')'},       //
    {u'\uFE62', u'\uFE62', u'+'},       // small plus sign
    {u'\uFE63', u'\uFE63', u'-'},       // small hyphen-minus
    {u'\uFE64', u'\uFE64', u'<'},       // small less-than sign
    {u'\uFE65', u'\uFE65', u'>'},       // small greater-than sign
    {u'\uFE66', u'\uFE66', u'='},       // small equals sign
    {u'\u2223', u'\u2223', u'|'},       // divides, set for the bars of |x|
    {u'\u01C0', u'\u01C0', u'|'},       // Latin letter dental click
    {u'\uFFE8', u'\uFFE8', u'|'},       // halfwidth forms light vertical
    {u'\u2215', u'\u2215', u'/'},       // division slash
    {u'\u2044', u'\u2044', u'/'},       // fraction slash
    {u'\u22EF', u'\u22EF', u'\u2026'},  // midline horizontal ellipsis
    {u'\u03D5', u'\u03D5', u'\u03C6'},  // phi symbol, TeX's \phi
    {u'\u03F5', u'\u03F5', u'\u03B5'},  // lunate epsilon, TeX's \epsilon
    {u'\u03D1', u'\u03D1', u'\u03B8'},  // theta symbol
    {u'\u03D6', u'\u03D6', u'\u03C0'},  // pi symbol
    {u'\u03F1', u'\u03F1', u'\u03C1'},  // rho symbol
    {u'\u00B5', u'\u00B5', u'\u03BC'},  // micro sign
    {u'\u2126', u'\u2126', u'\u03A9'},  // ohm sign
    {u'\u212A', u'\u212A', u'K'},       // Kelvin sign
    {u'\u03F0', u'\u03F0', u'\u03BA'},  // kappa symbol
    {u'\u03F4', u'\u03F4', u'\u0398'},  // capital theta symbol
    // Arrows drawn long, and the angle brackets of other blocks.
    {u'\u27F6', u'\u27F6', u'\u2192'},  // long rightwards arrow
    {u'\u27F7', u'\u27F7', u'\u2194'},  // long left right arrow
    {u'\u27F8', u'\u27F8', u'\u21D0'},  // long leftwards double arrow
    {u'\u27F9', u'\u27F9', u'\u21D2'},  // long rightwards double arrow
    {u'\u27FA', u'\u27FA', u'\u21D4'},  // long left right double arrow
    {u'\u27FC', u'\u27FC', u'\u21A6'},  // long rightwards arrow from bar
    {u'\u2329', u'\u2329', u'\u27E8'},  // left-pointing angle bracket
    {u'\u232A', u'\u232A', u'\u27E9'},  // right-pointing angle bracket
    {u'\u3008', u'\u3008', u'\u27E8'},  // left angle bracket (CJK)
    {u'\u3009', u'\u3009', u'\u27E9'},  // right angle bracket (CJK)
    // Signs that fonts draw alike and that say the same.
    {u'\u2206', u'\u2206', u'\u0394'},  // increment: the capital delta
    {u'\u2221', u'\u2221', u'\u2220'},  // measured angle: the angle
    {u'\u27C2', u'\u27C2', u'\u22A5'},  // perpendicular: the up tack of TeX's \perp
    {u'~', u'~', u'\u223C'},            // tilde (MathML; the LaTeX-like syntax's space)
    {u'\u00D8', u'\u00D8',
     u'\u2205'},  // O with stroke, which word processors set for the empty set
    // The degree as authors type it: the masculine ordinal of Spanish
    // keyboards (30º) and the ring above.
    {u'\u00BA', u'\u00BA', u'\u00B0'},  // masculine ordinal indicator
    {u'\u02DA', u'\u02DA', u'\u00B0'},  // ring above
    // Styled letters of the Letterlike Symbols block, which fill the holes of
    // the Mathematical Alphanumeric Symbols (StyledCharacter): the letter they
    // style. The number sets (kDoubleStruck), the real and imaginary parts
    // ℜ ℑ, ℏ and ℵ keep meanings of their own.
    {u'\u210A', u'\u210A', u'g'},  // script small g
    {u'\u210B', u'\u210B', u'H'},  // script capital H
    {u'\u210C', u'\u210C', u'H'},  // black-letter capital H
    {u'\u210E', u'\u210E', u'h'},  // Planck constant, the italic small h
    {u'\u2110', u'\u2110', u'I'},  // script capital I
    {u'\u2112', u'\u2112', u'L'},  // script capital L
    {u'\u2113', u'\u2113', u'l'},  // script small l, TeX's \ell
    {u'\u211B', u'\u211B', u'R'},  // script capital R
    {u'\u2128', u'\u2128', u'Z'},  // black-letter capital Z
    {u'\u212C', u'\u212C', u'B'},  // script capital B
    {u'\u212D', u'\u212D', u'C'},  // black-letter capital C
    {u'\u212F', u'\u212F', u'e'},  // script small e
    {u'\u2130', u'\u2130', u'E'},  // script capital E
    {u'\u2131', u'\u2131', u'F'},  // script capital F
    {u'\u2133', u'\u2133', u'M'},  // script capital M
    {u'\u2134', u'\u2134', u'o'},  // script small o
    {u'\u2145', u'\u2145', u'D'},  // double-struck italic capital D
    {u'\u2146', u'\u2146', u'd'},  // double-struck italic small d, the differential
    {u'\u2147', u'\u2147', u'e'},  // double-struck italic small e
    {u'\u2148', u'\u2149', u'i'},  // double-struck italic small i and j
};

inline char16_t HostSign(char16_t written) {
  for (const HostSignEntry& entry : kHostSigns) {
    if (written >= entry.first && written <= entry.last)
      return static_cast<char16_t>(entry.sign + (written - entry.first));
  }
  return written;
}

// The characters that the module speaks as a glyph and the recording script
// has words for, after the host's signs above. Both syntaxes refuse any
// other glyph, for which a listener would hear nothing true; the inventory
// probes them, and a test speaks each through the module against the
// script. Digits are not glyphs to the module: runs of them are numbers.
//
// The module's own signs, "!" (which it says nothing for), and the marks and
// symbols that the script names.
inline constexpr std::u16string_view kSpokenSigns =
    u"=<>\u2260\u2264\u2265+-*:()!,.;[]|/?'\"@%\u00B0\u00B1\u20AC\u221E\u2248\u2026";
// The letters that the script names, a capital like its small letter: the
// Latin ones, ñ á é í ó ú ü ç and their capitals, the Greek ones.
inline constexpr std::u16string_view kSpokenLetters =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    u"\u00F1\u00D1\u00E1\u00C1\u00E9\u00C9\u00ED\u00CD"
    u"\u00F3\u00D3\u00FA\u00DA\u00FC\u00DC\u00E7\u00C7"
    u"\u03B1\u03B2\u03B3\u03B4\u03B5\u03B6\u03B7\u03B8\u03B9\u03BA\u03BB\u03BC\u03BD\u03BE\u03BF"
    u"\u03C0\u03C1\u03C2\u03C3\u03C4\u03C5\u03C6\u03C7\u03C8\u03C9"
    u"\u0391\u0392\u0393\u0394\u0395\u0396\u0397\u0398\u0399\u039A\u039B\u039C\u039D\u039E\u039F"
    u"\u03A0\u03A1\u03A3\u03A4\u03A5\u03A6\u03A7\u03A8\u03A9";

// The mathematical signs of school and first-year university formulas that
// the script has words for, each as the module's letter clip (Bukvi\, the
// character, _b): the marks that the LaTeX-like syntax writes as commands,
// sets, logic and arrows, calculus, geometry and relations, brackets, and
// other symbols.
inline constexpr std::u16string_view kSpokenSymbols =
    u"{}#$_"                                                   // { } # $ _
    u"\u2208\u2209\u220B\u2282\u2286\u228A\u2284\u2283\u2287"  // ∈ ∉ ∋ ⊂ ⊆ ⊊ ⊄ ⊃ ⊇
    u"\u222A\u2229\u2216\u2205"                                // ∪ ∩ ∖ ∅
    u"\u2115\u2124\u211A\u211D\u2102\u2119\u210D"              // ℕ ℤ ℚ ℝ ℂ ℙ ℍ
    u"\u2200\u2203\u2204\u00AC\u2227\u2228\u2295\u2234"        // ∀ ∃ ∄ ¬ ∧ ∨ ⊕ ∴
    u"\u2192\u21D2\u21D0\u21D4\u2194\u21A6"                    // → ⇒ ⇐ ⇔ ↔ ↦
    u"\u222B\u222C\u222D\u222E\u2211\u220F\u2202\u2207"        // ∫ ∬ ∭ ∮ ∑ ∏ ∂ ∇
    u"\u2220\u25B3\u2225\u22A5\u2016\u2245\u223C\u2261\u221D"  // ∠ △ ∥ ⊥ ‖ ≅ ∼ ≡ ∝
    u"\u226A\u226B\u227A\u2AAF\u2224"                          // ≪ ≫ ≺ ⪯ ∤
    u"\u27E8\u27E9\u230A\u230B\u2308\u2309"                    // ⟨ ⟩ ⌊ ⌋ ⌈ ⌉
    u"\u2218\u2213\u2030\u2135\u210F\u211C\u2111";             // ∘ ∓ ‰ ℵ ℏ ℜ ℑ

inline bool IsSpokenCharacter(char16_t c) {
  return kSpokenSigns.find(c) != std::u16string_view::npos ||
         kSpokenLetters.find(c) != std::u16string_view::npos ||
         kSpokenSymbols.find(c) != std::u16string_view::npos;
}

// The degree: the degree sign, or a ring written as an exponent (30^\circ,
// <msup><mn>30</mn><mo>&#x2218;</mo></msup>), which is the degree sign after
// its base and no power.
inline constexpr char16_t kDegreeSign = u'\u00B0';
inline constexpr char16_t kRingOperator = u'\u2218';

inline bool IsDegreeExponent(char16_t c) {
  return c == kDegreeSign || c == kRingOperator;
}

// Superscript characters typed for an exponent (x², 10⁻³, xⁿ): the
// exponent's characters.
struct SuperscriptEntry {
  char16_t superscript;
  char16_t plain;
};
inline constexpr SuperscriptEntry kSuperscripts[] = {
    {u'\u2070', u'0'}, {u'\u00B9', u'1'}, {u'\u00B2', u'2'}, {u'\u00B3', u'3'}, {u'\u2074', u'4'},
    {u'\u2075', u'5'}, {u'\u2076', u'6'}, {u'\u2077', u'7'}, {u'\u2078', u'8'}, {u'\u2079', u'9'},
    {u'\u207A', u'+'}, {u'\u207B', u'-'}, {u'\u207F', u'n'},
};

// The character a superscript stands for, or 0 for any other.
inline char16_t SuperscriptOf(char16_t c) {
  for (const SuperscriptEntry& entry : kSuperscripts) {
    if (entry.superscript == c)
      return entry.plain;
  }
  return 0;
}

// The Mathematical Alphanumeric Symbols block (U+1D400 to U+1D7FF), the
// styled letters and digits that MathML writes for 𝑥, 𝐀, 𝟏: each style is a
// run of the same letters or digits in order.
inline constexpr char32_t kStyledLatinRuns[] = {
    0x1D400, 0x1D434, 0x1D468, 0x1D49C, 0x1D4D0, 0x1D504, 0x1D538,
    0x1D56C, 0x1D5A0, 0x1D5D4, 0x1D608, 0x1D63C, 0x1D670,
};  // A to Z, then a to z: bold, italic, bold italic, script, ... monospace
inline constexpr char32_t kStyledGreekRuns[] = {0x1D6A8, 0x1D6E2, 0x1D71C, 0x1D756, 0x1D790};
// The order of each Greek run: the capitals with the theta symbol between
// rho and sigma, nabla, the small letters, the partial differential and the
// symbol variants (which the host's signs map to their letters).
inline constexpr std::u16string_view kStyledGreekOrder =
    u"\u0391\u0392\u0393\u0394\u0395\u0396\u0397\u0398\u0399\u039A\u039B\u039C\u039D\u039E\u039F"
    u"\u03A0\u03A1\u03F4\u03A3\u03A4\u03A5\u03A6\u03A7\u03A8\u03A9\u2207"
    u"\u03B1\u03B2\u03B3\u03B4\u03B5\u03B6\u03B7\u03B8\u03B9\u03BA\u03BB\u03BC\u03BD\u03BE\u03BF"
    u"\u03C0\u03C1\u03C2\u03C3\u03C4\u03C5\u03C6\u03C7\u03C8\u03C9\u2202"
    u"\u03F5\u03D1\u03F0\u03D5\u03F1\u03D6";
inline constexpr char32_t kStyledDotlessI = 0x1D6A4;  // and the dotless j after it
inline constexpr char32_t kStyledDigits = 0x1D7CE;    // five runs of 0 to 9, to U+1D7FF
inline constexpr char32_t kStyledBlockEnd = 0x1D7FF;
// The unassigned places of the Latin runs, whose letters Unicode had
// already (ℎ, ℬ, ℝ, ...: kHostSigns and kDoubleStruck).
inline constexpr char32_t kStyledHoles[] = {
    0x1D455, 0x1D49D, 0x1D4A0, 0x1D4A1, 0x1D4A3, 0x1D4A4, 0x1D4A7, 0x1D4A8,
    0x1D4AD, 0x1D4BA, 0x1D4BC, 0x1D4C4, 0x1D506, 0x1D50B, 0x1D50C, 0x1D515,
    0x1D51D, 0x1D53A, 0x1D53F, 0x1D545, 0x1D547, 0x1D548, 0x1D549, 0x1D551,
};

// The letter or digit that a character of the block styles, or 0 for
// anything else (the holes, the digammas, the unassigned places, any other
// character beyond the Basic Multilingual Plane).
inline char16_t StyledCharacter(char32_t c) {
  for (char32_t hole : kStyledHoles) {
    if (c == hole)
      return 0;
  }
  constexpr char32_t kLatinLetters = 52;
  for (char32_t start : kStyledLatinRuns) {
    if (c >= start && c < start + kLatinLetters) {
      const char32_t at = c - start;
      return static_cast<char16_t>(at < 26 ? u'A' + at : u'a' + (at - 26));
    }
  }
  if (c == kStyledDotlessI || c == kStyledDotlessI + 1)
    return c == kStyledDotlessI ? u'i' : u'j';
  for (char32_t start : kStyledGreekRuns) {
    if (c >= start && c < start + kStyledGreekOrder.size())
      return kStyledGreekOrder[c - start];
  }
  if (c >= kStyledDigits && c <= kStyledBlockEnd)
    return static_cast<char16_t>(u'0' + (c - kStyledDigits) % 10);
  return 0;
}

// The styled letter or digit that the two code units at `i` of `text`
// write, or 0.
inline char16_t StyledCharacterAt(std::u16string_view text, std::size_t i) {
  std::size_t next = i;
  const char32_t c = langmod::NextCodePoint(text, next);
  return next == i + 2 ? StyledCharacter(c) : 0;
}

// A glyph that a listener hears words for: a digit (of a number), or a
// character of the script.
inline bool HasWords(char16_t glyph) {
  return langmod::IsAsciiDigit(glyph) || IsSpokenCharacter(glyph);
}

// The character that a double-struck letter is: a number set, or the letter.
inline char16_t DoubleStruck(char16_t letter) {
  for (const DoubleStruckEntry& entry : kDoubleStruck) {
    if (entry.letter == letter)
      return entry.set;
  }
  return letter;
}

inline std::optional<char16_t> Negation(char16_t sign) {
  for (const NegationEntry& entry : kNegations) {
    if (entry.sign == sign)
      return entry.negated;
  }
  return std::nullopt;
}

inline const StyleCommandEntry* StyleCommand(std::u16string_view name) {
  for (const StyleCommandEntry& entry : kStyleCommands) {
    if (entry.name == name)
      return &entry;
  }
  return nullptr;
}

inline bool IsOperatorName(std::u16string_view name) {
  for (std::u16string_view operatorName : kOperatorNames) {
    if (operatorName == name)
      return true;
  }
  return false;
}

inline std::optional<char16_t> GlyphCommand(std::u16string_view name) {
  for (const GlyphCommandEntry& entry : kGlyphCommands) {
    if (entry.name == name)
      return entry.glyph;
  }
  for (const GlyphCommandEntry& entry : kSignCommands) {
    if (entry.name == name)
      return entry.glyph;
  }
  return std::nullopt;
}

inline bool IsSpacingCommand(std::u16string_view name) {
  for (std::u16string_view spacing : kSpacingCommands) {
    if (spacing == name)
      return true;
  }
  return false;
}

}  // namespace speak
