#include <gtest/gtest.h>

#include "pc/extended_memory.h"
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

TEST(ExtendedMemoryTest, BlocksComeFromThePoolUpToItsLimit) {
  pc::ExtendedMemory pool(1024);
  const auto first = pool.allocate(384);
  ASSERT_TRUE(first);
  EXPECT_EQ(pool.block(first.value).size(), 384u * 1024);
  EXPECT_EQ(pool.free_kib(), 640u);
  EXPECT_EQ(pool.allocate(641).error, pc::dos_error::InsufficientMemory);
  EXPECT_FALSE(pool.allocate(0));
  const auto second = pool.allocate(640);
  ASSERT_TRUE(second);
  EXPECT_NE(second.value, first.value);
  EXPECT_EQ(pool.free_kib(), 0u);
  // A released block's memory and handle can be had again; the old handle is refused.
  ASSERT_TRUE(pool.release(first.value));
  EXPECT_TRUE(pool.block(first.value).empty());
  EXPECT_EQ(pool.release(first.value).error, pc::dos_error::InvalidBlock);
  EXPECT_EQ(pool.free_kib(), 384u);
  EXPECT_TRUE(pool.allocate(384));
}

TEST(ExtendedMemoryTest, AResizedBlockKeepsItsContent) {
  pc::ExtendedMemory pool(2048);
  const auto handle = pool.allocate(256);
  ASSERT_TRUE(handle);
  auto bytes = pool.block(handle.value);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(pool.resize(handle.value, 1024));
  bytes = pool.block(handle.value);
  ASSERT_EQ(bytes.size(), 1024u * 1024);
  for (std::size_t i = 0; i < 256 * 1024; ++i) {
    ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i * 7)) << i;
  }
  EXPECT_EQ(pool.free_kib(), 1024u);
  // Beyond the pool the block stays as it was.
  EXPECT_EQ(pool.resize(handle.value, 2049).error, pc::dos_error::InsufficientMemory);
  EXPECT_EQ(pool.block(handle.value).data(), bytes.data());
  EXPECT_TRUE(pool.resize(handle.value, 2048));
  EXPECT_EQ(pool.resize(0, 1).error, pc::dos_error::InvalidBlock);
}
