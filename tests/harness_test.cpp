// The test harness runs every program with the code pages Vorta is made for.
#include <windows.h>

#include <gtest/gtest.h>

TEST(Harness, RunsWithRussianCodePages) {
  EXPECT_EQ(GetACP(), 1251u) << "ANSI code page";
  EXPECT_EQ(GetOEMCP(), 866u) << "OEM code page";
}

TEST(Harness, NarrowLiteralsAreWindows1251) {
  const std::string text = "Выход";
  ASSERT_EQ(text.size(), 5u);
  EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xC2);
}
