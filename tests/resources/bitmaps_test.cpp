// The toolbar bitmaps of both modules: format, palette, strip geometry, and
// the rule by which the sample-book module's strips follow the formula
// module's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/resources/module_resources.h"

namespace resources {
namespace {

using ::testing::ElementsAre;

const LPCWSTR kBitmap = MAKEINTRESOURCEW(2);
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 15;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kPaletteSize = 16 * 4;

// The standard 16-colour palette as RGBQUAD bytes: blue, green, red, 0.
const std::uint8_t kStandardPalette[kPaletteSize] = {
    0x00, 0x00, 0x00, 0, 0x00, 0x00, 0x80, 0, 0x00, 0x80, 0x00, 0, 0x00, 0x80, 0x80, 0,
    0x80, 0x00, 0x00, 0, 0x80, 0x00, 0x80, 0, 0x80, 0x80, 0x00, 0, 0xC0, 0xC0, 0xC0, 0,
    0x80, 0x80, 0x80, 0, 0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0, 0x00, 0xFF, 0xFF, 0,
    0xFF, 0x00, 0x00, 0, 0xFF, 0x00, 0xFF, 0, 0xFF, 0xFF, 0x00, 0, 0xFF, 0xFF, 0xFF, 0,
};

std::size_t RowStride(std::size_t width) {
  return (width * 4 + 31) / 32 * 4;
}

// Palette indices, top row first, of a 4-bit bottom-up DIB whose header has
// already been checked.
using Pixels = std::vector<std::vector<std::uint8_t>>;

Pixels DecodePixels(const Bytes& dib, std::size_t width, std::size_t height) {
  Pixels rows(height, std::vector<std::uint8_t>(width));
  const std::size_t stride = RowStride(width);
  const std::size_t start = kInfoHeaderSize + kPaletteSize;
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* row = dib.data() + start + (height - 1 - y) * stride;
    for (std::size_t x = 0; x < width; ++x) {
      rows[y][x] = static_cast<std::uint8_t>(x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
    }
  }
  return rows;
}

struct Strip {
  const char* name;
  HMODULE (*module)();
  int id;
  std::size_t width, height, cell_width, cells;
};

const Strip kStrips[] = {
    {"tutorlang_177", TutorLang, 177, 448, 16, 16, 28},
    {"tutorlang_178", TutorLang, 178, 192, 20, 24, 8},
    {"tutorlang_179", TutorLang, 179, 588, 20, 49, 12},
    {"booklang_177", BookLang, 177, 432, 16, 16, 27},
    {"booklang_178", BookLang, 178, 168, 20, 24, 7},
};

Bytes StripBytes(HMODULE module, int id) {
  return ResourceBytes(module, kBitmap, MAKEINTRESOURCEW(id), kRussian);
}

std::uint32_t Dword(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Word(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// One cell of a strip: its columns cut out of every row.
Pixels Cell(const Pixels& strip, std::size_t cell_width, std::size_t index) {
  Pixels cell;
  for (const auto& row : strip) {
    cell.emplace_back(row.begin() + index * cell_width, row.begin() + (index + 1) * cell_width);
  }
  return cell;
}

class ToolbarStrip : public ::testing::TestWithParam<Strip> {
 protected:
  void SetUp() override {
    bytes_ = StripBytes(GetParam().module(), GetParam().id);
    ASSERT_GE(bytes_.size(), kInfoHeaderSize + kPaletteSize);
  }
  Bytes bytes_;
};

TEST_P(ToolbarStrip, IsRussianOnly) {
  EXPECT_THAT(LanguagesOf(GetParam().module(), kBitmap, MAKEINTRESOURCEW(GetParam().id)),
              ElementsAre(kRussian));
}

TEST_P(ToolbarStrip, FourBitUncompressedBottomUpWithTheStandardPalette) {
  const Strip& strip = GetParam();
  const std::size_t image_size = RowStride(strip.width) * strip.height;
  EXPECT_EQ(Dword(bytes_, 0), kInfoHeaderSize) << "biSize";
  EXPECT_EQ(Dword(bytes_, 4), strip.width) << "biWidth";
  EXPECT_EQ(Dword(bytes_, 8), strip.height) << "biHeight, positive: bottom-up";
  EXPECT_EQ(Word(bytes_, 12), 1) << "biPlanes";
  EXPECT_EQ(Word(bytes_, 14), 4) << "biBitCount";
  EXPECT_EQ(Dword(bytes_, 16), 0u) << "biCompression BI_RGB";
  EXPECT_EQ(Dword(bytes_, 20), image_size) << "biSizeImage";
  EXPECT_EQ(Dword(bytes_, 24), 0u) << "biXPelsPerMeter";
  EXPECT_EQ(Dword(bytes_, 28), 0u) << "biYPelsPerMeter";
  EXPECT_EQ(Dword(bytes_, 32), 0u) << "biClrUsed: the full palette";
  EXPECT_EQ(Dword(bytes_, 36), 0u) << "biClrImportant";
  EXPECT_TRUE(std::equal(kStandardPalette, kStandardPalette + kPaletteSize,
                         bytes_.begin() + kInfoHeaderSize));
  EXPECT_EQ(bytes_.size(), kInfoHeaderSize + kPaletteSize + image_size);
}

TEST_P(ToolbarStrip, BlackOnWhiteOnlyAndNoCellBlank) {
  const Strip& strip = GetParam();
  ASSERT_EQ(bytes_.size(), kInfoHeaderSize + kPaletteSize + RowStride(strip.width) * strip.height);
  ASSERT_EQ(strip.width % strip.cell_width, 0u);
  ASSERT_EQ(strip.width / strip.cell_width, strip.cells);
  const Pixels pixels = DecodePixels(bytes_, strip.width, strip.height);
  for (std::size_t y = 0; y < strip.height; ++y) {
    for (std::size_t x = 0; x < strip.width; ++x) {
      const std::uint8_t index = pixels[y][x];
      ASSERT_TRUE(index == kBlack || index == kWhite)
          << "index " << int{index} << " at " << x << "," << y;
    }
  }
  for (std::size_t i = 0; i < strip.cells; ++i) {
    const Pixels cell = Cell(pixels, strip.cell_width, i);
    const bool drawn = std::any_of(cell.begin(), cell.end(), [](const auto& row) {
      return std::find(row.begin(), row.end(), kBlack) != row.end();
    });
    EXPECT_TRUE(drawn) << "cell " << i << " is blank";
  }
}

TEST_P(ToolbarStrip, RowPaddingIsZero) {
  const Strip& strip = GetParam();
  const std::size_t used = (strip.width * 4 + 7) / 8;
  const std::size_t stride = RowStride(strip.width);
  ASSERT_EQ(bytes_.size(), kInfoHeaderSize + kPaletteSize + stride * strip.height);
  for (std::size_t y = 0; y < strip.height; ++y) {
    for (std::size_t at = used; at < stride; ++at) {
      EXPECT_EQ(bytes_[kInfoHeaderSize + kPaletteSize + y * stride + at], 0) << "row " << y;
    }
  }
}

TEST_P(ToolbarStrip, PlatformLoadsItAsABitmapOfTheStripsSize) {
  HANDLE image = LoadImageW(GetParam().module(), MAKEINTRESOURCEW(GetParam().id), IMAGE_BITMAP, 0,
                            0, LR_CREATEDIBSECTION);
  ASSERT_NE(image, nullptr);
  DIBSECTION section{};
  ASSERT_EQ(GetObjectW(image, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmWidth, static_cast<LONG>(GetParam().width));
  EXPECT_EQ(section.dsBm.bmHeight, static_cast<LONG>(GetParam().height));
  EXPECT_EQ(section.dsBm.bmBitsPixel, 4);
  DeleteObject(image);
}

INSTANTIATE_TEST_SUITE_P(BothModules, ToolbarStrip, ::testing::ValuesIn(kStrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolbarStrips, EachModuleHoldsItsOwnAndNoOthers) {
  EXPECT_THAT(NamesOf(TutorLang(), kBitmap), ElementsAre(L"#177", L"#178", L"#179"));
  EXPECT_THAT(NamesOf(BookLang(), kBitmap), ElementsAre(L"#177", L"#178"));
}

// The sample-book module's strips, cell for cell, from the formula module's.
class DerivedStrips : public ::testing::Test {
 protected:
  static Pixels Load(HMODULE module, int id, std::size_t width, std::size_t height) {
    const Bytes bytes = StripBytes(module, id);
    if (bytes.size() != kInfoHeaderSize + kPaletteSize + RowStride(width) * height)
      return {};
    return DecodePixels(bytes, width, height);
  }
};

TEST_F(DerivedStrips, Book177DropsTheTriangleAndShiftsTheSignsOnePixelRight) {
  const Pixels formula = Load(TutorLang(), 177, 448, 16);
  const Pixels book = Load(BookLang(), 177, 432, 16);
  ASSERT_FALSE(formula.empty());
  ASSERT_FALSE(book.empty());
  for (std::size_t i = 0; i <= 12; ++i) {
    EXPECT_EQ(Cell(book, 16, i), Cell(formula, 16, i)) << "cell " << i;
  }
  for (std::size_t i = 13; i <= 26; ++i) {
    const Pixels source = Cell(formula, 16, i + 1);
    const Pixels shifted = Cell(book, 16, i);
    for (std::size_t y = 0; y < 16; ++y) {
      EXPECT_EQ(source[y][15], kWhite) << "formula cell " << i + 1 << " loses its column 15";
      EXPECT_EQ(shifted[y][0], kWhite) << "book cell " << i << " row " << y;
      EXPECT_TRUE(std::equal(source[y].begin(), source[y].end() - 1, shifted[y].begin() + 1))
          << "book cell " << i << " row " << y << " is not formula cell " << i + 1
          << " one pixel to the right";
    }
  }
}

TEST_F(DerivedStrips, Book178IsTheFormulaStripWithoutItsLastCell) {
  const Pixels formula = Load(TutorLang(), 178, 192, 20);
  const Pixels book = Load(BookLang(), 178, 168, 20);
  ASSERT_FALSE(formula.empty());
  ASSERT_FALSE(book.empty());
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(Cell(book, 24, i), Cell(formula, 24, i)) << "cell " << i;
  }
}

}  // namespace
}  // namespace resources
