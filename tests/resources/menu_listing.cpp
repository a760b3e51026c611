#include "tests/resources/menu_listing.h"

#include <cwchar>

namespace resources {
namespace {

constexpr unsigned kTemplatePopup = 0x0010;    // MF_POPUP
constexpr unsigned kTemplateChecked = 0x0008;  // MF_CHECKED
constexpr unsigned kTemplateEnd = 0x0080;      // MF_END: last item of its level

std::wstring Hex(unsigned value) {
  wchar_t text[16];
  std::swprintf(text, 16, L"0x%X", value);
  return text;
}

std::wstring Indent(int level) {
  return std::wstring(2 * level, L' ');
}

std::wstring CommandLine(int level, unsigned id, const std::wstring& text) {
  if (id == 0 && text.empty())
    return Indent(level) + L"---";
  return Indent(level) + std::to_wstring(id) + L" " + text;
}

std::wstring Marks(bool checked, const wchar_t* other, unsigned other_bits) {
  std::wstring marks = checked ? L" [checked]" : L"";
  if (other_bits != 0)
    marks += L" [" + std::wstring(other) + L" " + Hex(other_bits) + L"]";
  return marks;
}

std::wstring ItemText(HMENU menu, int position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  GetMenuItemInfoW(menu, position, TRUE, &info);
  std::wstring text(info.cch + 1, L'\0');
  info.dwTypeData = text.data();
  info.cch = static_cast<UINT>(text.size());
  GetMenuItemInfoW(menu, position, TRUE, &info);
  text.resize(info.cch);
  return text;
}

void ListLoadedLevel(HMENU menu, int level, MenuListing& lines) {
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(menu, position, TRUE, &info)) {
      lines.push_back(Indent(level) + L"[unreadable item]");
      continue;
    }
    const bool separator = (info.fType & MFT_SEPARATOR) != 0;
    const std::wstring text = separator ? L"" : ItemText(menu, position);
    const bool checked = (info.fState & MFS_CHECKED) != 0;
    std::wstring line = info.hSubMenu != nullptr ? Indent(level) + text + L" >"
                        : separator              ? Indent(level) + L"---"
                                                 : CommandLine(level, info.wID, text);
    if (separator && info.wID != 0)
      line += L" [id " + std::to_wstring(info.wID) + L"]";
    // The menu manager itself greys separators; the template's own flags are
    // checked in ListMenuTemplate.
    const UINT own_state = separator ? info.fState & ~MFS_GRAYED : info.fState;
    line += Marks(checked, L"state", own_state & ~MFS_CHECKED);
    if (info.fType & ~MFT_SEPARATOR)
      line += Marks(false, L"type", info.fType & ~MFT_SEPARATOR);
    lines.push_back(line);
    if (info.hSubMenu != nullptr)
      ListLoadedLevel(info.hSubMenu, level + 1, lines);
  }
}

// One level of a standard template: items until the one flagged as the end.
void ListTemplateLevel(TemplateReader& reader, int level, MenuListing& lines) {
  for (;;) {
    const unsigned flags = reader.Word();
    const bool popup = (flags & kTemplatePopup) != 0;
    const unsigned id = popup ? 0 : reader.Word();
    const std::wstring text = reader.Text();
    if (reader.overrun()) {
      lines.push_back(L"[template ends inside an item]");
      return;
    }
    std::wstring line = popup ? Indent(level) + text + L" >" : CommandLine(level, id, text);
    line += Marks((flags & kTemplateChecked) != 0, L"flags",
                  flags & ~(kTemplatePopup | kTemplateChecked | kTemplateEnd));
    lines.push_back(line);
    if (popup)
      ListTemplateLevel(reader, level + 1, lines);
    if (flags & kTemplateEnd)
      return;
  }
}

}  // namespace

MenuListing ListLoadedMenu(HMENU menu) {
  MenuListing lines;
  ListLoadedLevel(menu, 0, lines);
  return lines;
}

MenuListing ListMenuTemplate(const Bytes& bytes) {
  TemplateReader reader(bytes);
  const unsigned version = reader.Word();
  const unsigned header_size = reader.Word();
  if (version != 0 || header_size != 0) {
    return {L"[not a standard menu template: version " + std::to_wstring(version) + L", header " +
            std::to_wstring(header_size) + L"]"};
  }
  MenuListing lines;
  ListTemplateLevel(reader, 0, lines);
  if (reader.remaining() != 0)
    lines.push_back(L"[bytes after the menu bar's last item]");
  return lines;
}

}  // namespace resources
