// win32_helpers_test.cpp - the GDI owners: an object is deleted with its
// owner, a selection is undone into the same device context before the
// object goes, and a null object selects nothing.
#include "win32_helpers.h"

#include <gtest/gtest.h>

namespace kelora::shell {
namespace {

class MemoryDc : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(dc, nullptr); }
  void TearDown() override { DeleteDC(dc); }
  HDC dc = CreateCompatibleDC(nullptr);
};

TEST(ScopedGdiObject, DeletesItsObject) {
  HPEN pen = CreatePen(PS_SOLID, 6, RGB(0, 136, 0));
  ASSERT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  { const ScopedGdiObject<HPEN> owner(pen); }
  EXPECT_EQ(GetObjectType(pen), 0u);
}

TEST(ScopedGdiObject, ResetDeletesTheOldObjectAndKeepsTheNew) {
  HFONT first = CreateTimesFont(40, 15);
  HFONT second = CreateTimesFont(35, 20);
  ScopedGdiObject<HFONT> owner(first);
  owner.Reset(second);
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_EQ(GetObjectType(second), static_cast<DWORD>(OBJ_FONT));
  EXPECT_EQ(owner.get(), second);
  owner.Reset();
  EXPECT_EQ(GetObjectType(second), 0u);
  EXPECT_EQ(owner.get(), nullptr);
}

TEST_F(MemoryDc, SelectionIsUndoneBeforeTheOwnerDeletes) {
  HGDIOBJ original_font = GetCurrentObject(dc, OBJ_FONT);
  HGDIOBJ original_pen = GetCurrentObject(dc, OBJ_PEN);
  HFONT font = CreateTimesFont(35, 20);
  HPEN pen = CreatePen(PS_SOLID, 6, RGB(0, 136, 0));
  {
    const ScopedGdiObject<HFONT> font_owner(font);
    const ScopedSelect select_font(dc, font_owner.get());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    {
      const ScopedGdiObject<HPEN> pen_owner(pen);
      const ScopedSelect select_pen(dc, pen_owner.get());
      EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), original_pen);
    EXPECT_EQ(GetObjectType(pen), 0u);
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), original_font);
  EXPECT_EQ(GetObjectType(font), 0u);
}

TEST_F(MemoryDc, NullObjectSelectsNothing) {
  HGDIOBJ original_font = GetCurrentObject(dc, OBJ_FONT);
  {
    const ScopedSelect select(dc, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), original_font);
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), original_font);
}

TEST(CreateTimesFont, RegularTimesInTheCentralEuropeanSet) {
  const ScopedGdiObject<HFONT> font(CreateTimesFont(35, 13));
  LOGFONTA log{};
  ASSERT_EQ(GetObjectA(font.get(), sizeof log, &log),
            static_cast<int>(sizeof log));
  EXPECT_EQ(log.lfHeight, 35);
  EXPECT_EQ(log.lfWidth, 13);
  EXPECT_EQ(log.lfWeight, 400);
  EXPECT_EQ(log.lfCharSet, EASTEUROPE_CHARSET);
  EXPECT_FALSE(log.lfItalic);
  EXPECT_FALSE(log.lfUnderline);
  EXPECT_FALSE(log.lfStrikeOut);
  EXPECT_STREQ(log.lfFaceName, "Times");
}

// The font that the system actually gives reads texts as code page 1250.
TEST(CreateTimesFont, DrawsCodePage1250Texts) {
  const ScopedGdiObject<HFONT> font(CreateTimesFont(40, 15));
  const HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  {
    const ScopedSelect select(dc, font.get());
    EXPECT_EQ(GetTextCharset(dc), EASTEUROPE_CHARSET);
  }
  DeleteDC(dc);
}

}  // namespace
}  // namespace kelora::shell
