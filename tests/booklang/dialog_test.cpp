// The sample-book module's dialog 157, parsed byte by byte as an extended
// dialog template (DLGTEMPLATEEX and one DLGITEMTEMPLATEEX per control) and
// compared field by field with the dialog the host expects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/resources/module_resources.h"

namespace resources {
namespace {

using ::testing::ElementsAre;

const LPCWSTR kDialog = MAKEINTRESOURCEW(5);
const LPCWSTR kSampleDialog = MAKEINTRESOURCEW(157);

// The predefined window classes as ordinal atoms.
constexpr std::uint16_t kButton = 0x0080;
constexpr std::uint16_t kEdit = 0x0081;
constexpr std::uint16_t kStatic = 0x0082;
constexpr std::uint16_t kComboBox = 0x0085;

struct Control {
  std::uint32_t id;
  std::uint16_t window_class;
  std::wstring text;
  std::int16_t x, y, cx, cy;
  std::uint32_t style;
};

bool operator==(const Control& a, const Control& b) {
  return a.id == b.id && a.window_class == b.window_class && a.text == b.text && a.x == b.x &&
         a.y == b.y && a.cx == b.cx && a.cy == b.cy && a.style == b.style;
}

void PrintTo(const Control& c, std::ostream* out) {
  *out << "{id " << c.id << ", class 0x" << std::hex << c.window_class << std::dec << ", \""
       << std::string(c.text.begin(), c.text.end()) << "\", " << c.x << "," << c.y << " " << c.cx
       << "x" << c.cy << ", style 0x" << std::hex << c.style << std::dec << "}";
}

// In template order, which is the tab order.
const std::vector<Control> kControls = {
    {1009, kButton, L"OK", 109, 218, 81, 14, 0x50010000},
    {1010, kButton, L"Cancel", 193, 218, 81, 14, 0x50010000},
    {57670, kButton, L"Help", 277, 218, 81, 14, 0x50010000},
    {1011, kStatic, L"Sample:", 39, 36, 52, 8, 0x50020000},
    {1012, kStatic, L"Group:", 39, 138, 49, 8, 0x50020000},
    {1013, kStatic, L"Comments:", 39, 154, 50, 8, 0x50020000},
    {1014, kComboBox, L"", 99, 135, 295, 131, 0x50210102},
    {1015, kEdit, L"", 99, 153, 295, 39, 0x50A11044},
    {1021, kEdit, L"", 99, 37, 295, 91, 0x40800080},
    {1023, kStatic, L"Book:", 39, 17, 50, 8, 0x50020000},
    {1022, kEdit, L"", 99, 15, 295, 14, 0x50810880},
    {1017, kButton, L"including inside books", 99, 201, 127, 10, 0x50010003},
};

// A name-or-ordinal field (menu, class, title): 0x0000 none, 0xFFFF and an
// ordinal, or a zero-terminated text.
struct NameOrOrdinal {
  bool is_ordinal = false;
  std::uint16_t ordinal = 0;
  std::wstring text;
};

NameOrOrdinal ReadNameOrOrdinal(TemplateReader& reader) {
  NameOrOrdinal field;
  const std::uint16_t first = reader.Word();
  if (first == 0xFFFF) {
    field.is_ordinal = true;
    field.ordinal = reader.Word();
  } else if (first != 0) {
    field.text.push_back(static_cast<wchar_t>(first));
    field.text += reader.Text();
  }
  return field;
}

class SampleDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ResourceBytes(BookLang(), kDialog, kSampleDialog, kRussian);
    ASSERT_FALSE(bytes_.empty());
  }
  Bytes bytes_;
};

TEST_F(SampleDialog, IsTheOnlyDialogAndIsRussianOnly) {
  EXPECT_THAT(NamesOf(BookLang(), kDialog), ElementsAre(L"#157"));
  EXPECT_THAT(LanguagesOf(BookLang(), kDialog, kSampleDialog), ElementsAre(kRussian));
  EXPECT_TRUE(NamesOf(TutorLang(), kDialog).empty());
}

TEST_F(SampleDialog, HeaderAndControlsFieldByField) {
  TemplateReader reader(bytes_);
  EXPECT_EQ(reader.Word(), 1) << "dlgVer";
  EXPECT_EQ(reader.Word(), 0xFFFF) << "signature of the extended template";
  EXPECT_EQ(reader.Dword(), 0u) << "helpID";
  EXPECT_EQ(reader.Dword(), 0x00010000u) << "exStyle";
  EXPECT_EQ(reader.Dword(), 0x00C000C0u) << "style";
  const std::uint16_t count = reader.Word();
  EXPECT_EQ(count, kControls.size());
  EXPECT_EQ(reader.Short(), 0) << "x";
  EXPECT_EQ(reader.Short(), 0) << "y";
  EXPECT_EQ(reader.Short(), 460) << "cx";
  EXPECT_EQ(reader.Short(), 238) << "cy";
  EXPECT_EQ(reader.Word(), 0) << "no menu";
  EXPECT_EQ(reader.Word(), 0) << "no class";
  EXPECT_EQ(reader.Text(), L"Sample editor");
  // DS_SETFONT: point size, weight, italic, charset, typeface.
  EXPECT_EQ(reader.Word(), 8);
  EXPECT_EQ(reader.Word(), 0);
  EXPECT_EQ(reader.Byte(), 0);
  EXPECT_EQ(reader.Byte(), 1);
  EXPECT_EQ(reader.Text(), L"MS Sans Serif");

  std::vector<Control> controls;
  for (int i = 0; i < count && !reader.overrun(); ++i) {
    reader.AlignToDword();
    EXPECT_EQ(reader.offset() % 4, 0u);
    EXPECT_EQ(reader.Dword(), 0u) << "helpID of control " << i;
    EXPECT_EQ(reader.Dword(), 0u) << "exStyle of control " << i;
    Control control{};
    control.style = reader.Dword();
    control.x = reader.Short();
    control.y = reader.Short();
    control.cx = reader.Short();
    control.cy = reader.Short();
    control.id = reader.Dword();
    const NameOrOrdinal window_class = ReadNameOrOrdinal(reader);
    EXPECT_TRUE(window_class.is_ordinal) << "class of control " << i << " is a text, not an atom";
    control.window_class = window_class.ordinal;
    const NameOrOrdinal title = ReadNameOrOrdinal(reader);
    EXPECT_FALSE(title.is_ordinal) << "title of control " << i;
    control.text = title.text;
    EXPECT_EQ(reader.Word(), 0) << "extraCount of control " << i;
    controls.push_back(control);
  }
  EXPECT_FALSE(reader.overrun());
  EXPECT_LT(reader.remaining(), 4u) << "bytes after the last control";
  EXPECT_EQ(controls, kControls);
}

}  // namespace
}  // namespace resources
