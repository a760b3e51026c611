// The glyphs that the input syntaxes write, one table each: the commands of
// the LaTeX-like syntax that stand for one glyph, the spacing commands that
// stand for nothing, the host's signs for what other editors write, and the
// characters the module speaks with words.
#pragma once

#include <optional>
#include <string_view>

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
};

inline char16_t HostSign(char16_t written) {
  for (const HostSignEntry& entry : kHostSigns) {
    if (written >= entry.first && written <= entry.last)
      return static_cast<char16_t>(entry.sign + (written - entry.first));
  }
  return written;
}

// The characters that the module speaks as a glyph and the recording script
// has words for, after the host's signs above. The MathML reading refuses any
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

inline bool IsSpokenCharacter(char16_t c) {
  return kSpokenSigns.find(c) != std::u16string_view::npos ||
         kSpokenLetters.find(c) != std::u16string_view::npos;
}

inline std::optional<char16_t> GlyphCommand(std::u16string_view name) {
  for (const GlyphCommandEntry& entry : kGlyphCommands) {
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
