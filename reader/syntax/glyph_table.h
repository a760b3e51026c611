// The glyphs that the input syntaxes write, one table each: the commands of
// the LaTeX-like syntax that stand for one glyph, the spacing commands that
// stand for nothing, and the host's signs for what other editors write.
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

struct HostSignEntry {
  char16_t written;
  char16_t sign;
};

// Characters that other editors write for a sign the host's editor types
// otherwise: the minus sign as "-", times as "*", divided by as ":". Both
// input syntaxes map every character through this one table.
inline constexpr HostSignEntry kHostSigns[] = {
    {u'\u2212', u'-'},       // minus sign
    {u'\u00D7', u'*'},       // multiplication sign
    {u'\u00B7', u'*'},       // middle dot
    {u'\u22C5', u'*'},       // dot operator
    {u'\u2217', u'*'},       // asterisk operator
    {u'\u00F7', u':'},       // division sign
    {u'\u2236', u':'},       // ratio
    {u'\u2266', u'\u2264'},  // less-than over equal to
    {u'\u2A7D', u'\u2264'},  // less-than or slanted equal to
    {u'\u2267', u'\u2265'},  // greater-than over equal to
    {u'\u2A7E', u'\u2265'},  // greater-than or slanted equal to
};

inline char16_t HostSign(char16_t written) {
  for (const HostSignEntry& entry : kHostSigns) {
    if (entry.written == written)
      return entry.sign;
  }
  return written;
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
