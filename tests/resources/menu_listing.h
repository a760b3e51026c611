// A menu written as lines, one an item, indented two spaces a level:
//   "Sample >"             a popup, its items follow one level deeper
//   "  40010 New"          a command: identifier and text
//   "  ---"                a separator (identifier 0, empty text)
//   "  40052 Auto [checked]"
// Flags other than the popup, end and checked bits show as "[flags 0x...]"
// (template) or "[type 0x...]" / "[state 0x...]" (loaded menu), so nothing
// unexpected goes unseen.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "tests/resources/module_resources.h"

namespace resources {

using MenuListing = std::vector<std::wstring>;

// The menu as the platform's menu API reports it.
MenuListing ListLoadedMenu(HMENU menu);

// The menu as a standard menu template holds it; an extended template or a
// broken one shows as a single line saying so.
MenuListing ListMenuTemplate(const Bytes& bytes);

}  // namespace resources
