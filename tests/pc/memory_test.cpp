#include <gtest/gtest.h>

#include "pc/memory.h"

namespace {

TEST(MemoryPoolTest, BlocksComeFromWhatTheProgramLeavesFree) {
  pc::MemoryPool pool(0x9900);
  // The program holds all memory until it shrinks its own block.
  EXPECT_FALSE(pool.allocate(0x1000));
  ASSERT_TRUE(pool.resize_program(0x0800));
  auto block = pool.allocate(0x3000);
  ASSERT_TRUE(block);
  EXPECT_EQ(block.value.size(), 0x30000u);
  block.value[0x2FFFF] = 1;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pool.allocate(0x1000));
}

TEST(MemoryPoolTest, EachBlockCostsAHeaderParagraph) {
  pc::MemoryPool pool(0x2001);
  ASSERT_TRUE(pool.resize_program(0));
  // 0x2001 paragraphs hold one block of 0x1000 with its header, not two.
  EXPECT_TRUE(pool.allocate(0x1000));
  EXPECT_FALSE(pool.allocate(0x1000));
  EXPECT_EQ(pool.allocate(0x1000).error, pc::dos_error::InsufficientMemory);
}

}  // namespace
