// Shows a language module's resources as the host uses them, for people to
// look at: a window with the module's menu bar, one toolbar per toolbar
// bitmap, and dialog 157 when the module has it. With --popup it opens one
// popup of the menu instead of the dialog (a path of positions, e.g. 3 or
// 3.14). It closes itself after a while so that a script can take
// screenshots.
//
// usage: resource_viewer MODULE.dll [--popup P[.P...]] [--seconds S]
//        resource_viewer MODULE.dll --list-popups
// Prints "ready" on standard output once everything is on screen; with
// --list-popups it only prints the path and text of every popup, one a line.
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

namespace {

struct ToolbarStrip {
  int id;
  int cell_width;
};

// The modules' toolbar bitmaps and the width of their cells.
const ToolbarStrip kStrips[] = {{177, 16}, {178, 24}, {179, 49}};
constexpr int kSampleDialog = 157;

constexpr UINT_PTR kReadyTimer = 1;
constexpr UINT_PTR kCloseTimer = 2;
constexpr UINT kOpenPopup = WM_APP + 1;
constexpr int kMargin = 8;

struct Options {
  std::wstring module_path;
  std::vector<int> popup_path;  // empty: no popup
  int seconds = 6;
  bool list_popups = false;
};

struct Viewer {
  HMODULE module = nullptr;
  HWND window = nullptr;
  HWND dialog = nullptr;
  Options options;
  int content_bottom = kMargin;
};

Viewer viewer;

// "3.14": position 3 of the menu bar, then position 14 of that popup.
std::vector<int> ParsePath(const std::wstring& text) {
  std::vector<int> path;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find(L'.', start);
    path.push_back(_wtoi(text.substr(start, dot - start).c_str()));
    if (dot == std::wstring::npos)
      return path;
    start = dot + 1;
  }
}

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--popup" && i + 1 < argc) {
      options.popup_path = ParsePath(argv[++i]);
    } else if (arg == L"--list-popups") {
      options.list_popups = true;
    } else if (arg == L"--seconds" && i + 1 < argc) {
      options.seconds = _wtoi(argv[++i]);
    } else if (options.module_path.empty()) {
      options.module_path = arg;
    } else {
      return false;
    }
  }
  return !options.module_path.empty();
}

SIZE BitmapSize(HMODULE module, int id) {
  SIZE size{0, 0};
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr)
    return size;
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  DeleteObject(bitmap);
  size.cx = info.bmWidth;
  size.cy = info.bmHeight;
  return size;
}

// A toolbar whose buttons are the cells of one bitmap, one button a cell.
void AddToolbar(HWND parent, const ToolbarStrip& strip) {
  const SIZE size = BitmapSize(viewer.module, strip.id);
  if (size.cx == 0)
    return;
  const int cells = size.cx / strip.cell_width;
  HWND toolbar = CreateWindowExW(
      0, TOOLBARCLASSNAMEW, nullptr,
      WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_WRAPABLE,
      kMargin, viewer.content_bottom, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(strip.cell_width, size.cy));
  TBADDBITMAP bitmap{viewer.module, static_cast<UINT_PTR>(strip.id)};
  SendMessageW(toolbar, TB_ADDBITMAP, cells, reinterpret_cast<LPARAM>(&bitmap));
  std::vector<TBBUTTON> buttons(cells);
  for (int i = 0; i < cells; ++i) {
    buttons[i].iBitmap = i;
    buttons[i].idCommand = 1000 * strip.id + i;
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = BTNS_BUTTON;
  }
  SendMessageW(toolbar, TB_ADDBUTTONS, cells, reinterpret_cast<LPARAM>(buttons.data()));
  const DWORD button = static_cast<DWORD>(SendMessageW(toolbar, TB_GETBUTTONSIZE, 0, 0));
  const int width = LOWORD(button) * cells + 8;
  const int height = HIWORD(button) + 4;
  SetWindowPos(toolbar, nullptr, kMargin, viewer.content_bottom, width, height, SWP_NOZORDER);
  viewer.content_bottom += height + kMargin;
}

INT_PTR CALLBACK DialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The dialog beside the main window's lower left corner: it is a window of
// its own (no WS_CHILD), not visible at creation, as the host creates it.
void ShowSampleDialog() {
  if (FindResourceW(viewer.module, MAKEINTRESOURCEW(kSampleDialog), MAKEINTRESOURCEW(5)) ==
      nullptr) {
    return;
  }
  viewer.dialog = CreateDialogParamW(viewer.module, MAKEINTRESOURCEW(kSampleDialog), viewer.window,
                                     DialogProc, 0);
  if (viewer.dialog == nullptr)
    return;
  RECT frame;
  GetWindowRect(viewer.window, &frame);
  SetWindowPos(viewer.dialog, nullptr, frame.left + kMargin, frame.bottom + kMargin, 0, 0,
               SWP_NOZORDER | SWP_NOSIZE);
  ShowWindow(viewer.dialog, SW_SHOWNOACTIVATE);
}

void ListPopups(HMENU menu, const std::string& prefix) {
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    HMENU popup = GetSubMenu(menu, position);
    if (popup == nullptr)
      continue;
    const std::string path = prefix + std::to_string(position);
    wchar_t text[128] = {};
    GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    std::printf("%s %ls\n", path.c_str(), text);
    ListPopups(popup, path + ".");
  }
}

HMENU PopupAt(HMENU menu, const std::vector<int>& path) {
  for (int position : path) {
    menu = menu == nullptr ? nullptr : GetSubMenu(menu, position);
  }
  return menu;
}

// Opens the popup under its menu bar item; returns when the menu closes.
void OpenPopup(HWND window) {
  HMENU bar = GetMenu(window);
  HMENU popup = PopupAt(bar, viewer.options.popup_path);
  if (popup == nullptr) {
    std::printf("no popup at that path\n");
    std::fflush(stdout);
    PostMessageW(window, WM_CLOSE, 0, 0);
    return;
  }
  const int top = viewer.options.popup_path.front();
  RECT item{};
  GetMenuItemRect(window, bar, top, &item);
  HiliteMenuItem(window, bar, top, MF_BYPOSITION | MF_HILITE);
  const int x = item.left + 40 * (static_cast<int>(viewer.options.popup_path.size()) - 1);
  TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NONOTIFY, x, item.bottom, window,
                   nullptr);
}

void OnTimer(HWND window, UINT_PTR timer) {
  KillTimer(window, timer);
  if (timer == kReadyTimer) {
    std::printf("ready\n");
    std::fflush(stdout);
    SetTimer(window, kCloseTimer, viewer.options.seconds * 1000, nullptr);
  } else if (timer == kCloseTimer) {
    EndMenu();
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      OnTimer(window, wparam);
      return 0;
    case kOpenPopup:
      OpenPopup(window);
      return 0;
    case WM_COMMAND:
      return 0;  // the host's commands: nothing to do here
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

HWND CreateMainWindow(const std::wstring& title) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"LanguageModuleResources";
  RegisterClassW(&window_class);
  HMENU menu = LoadMenuW(viewer.module, L"MAINMENU");
  return CreateWindowExW(0, window_class.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0,
                         760, 200, nullptr, menu, window_class.hInstance, nullptr);
}

// The window's client area is made just tall enough for the toolbars.
void FitToToolbars(HWND window) {
  RECT frame{0, 0, 760, viewer.content_bottom};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOMOVE);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (!ParseOptions(argc, argv, viewer.options)) {
    std::fprintf(stderr,
                 "usage: resource_viewer MODULE.dll [--popup P[.P...]] [--seconds S]\n"
                 "       resource_viewer MODULE.dll --list-popups\n");
    return 2;
  }
  viewer.module = LoadLibraryW(viewer.options.module_path.c_str());
  if (viewer.module == nullptr) {
    std::fprintf(stderr, "cannot load the module\n");
    return 1;
  }
  if (viewer.options.list_popups) {
    HMENU menu = LoadMenuW(viewer.module, L"MAINMENU");
    if (menu != nullptr)
      ListPopups(menu, "");
    return 0;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);

  const std::wstring& path = viewer.options.module_path;
  viewer.window = CreateMainWindow(path.substr(path.find_last_of(L"\\/") + 1));
  for (const ToolbarStrip& strip : kStrips)
    AddToolbar(viewer.window, strip);
  FitToToolbars(viewer.window);
  ShowWindow(viewer.window, SW_SHOW);
  UpdateWindow(viewer.window);
  // An open popup is the picture's subject: no dialog to cover it.
  if (viewer.options.popup_path.empty())
    ShowSampleDialog();

  SetTimer(viewer.window, kReadyTimer, 1500, nullptr);
  if (!viewer.options.popup_path.empty())
    PostMessageW(viewer.window, kOpenPopup, 0, 0);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (viewer.dialog != nullptr && IsDialogMessageW(viewer.dialog, &message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  FreeLibrary(viewer.module);
  return 0;
}
