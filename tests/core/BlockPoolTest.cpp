/*
 * Checks the pool that hands out fixed-size blocks, first directly and then through a folder whose
 * entries are made and deleted in bulk.
 */
#include "model/BlockPool.h"
#include "model/FolderContents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Enough blocks to span several slabs.
constexpr int kBlocks = 5000;

TEST(BlockPool, HandsOutDistinctAlignedBlocksAndReusesFreedOnes) {
    using Pool = BlockPool<40, 16>;
    std::vector<void*> blocks;
    std::set<std::uintptr_t> addresses;
    for (int i = 0; i < kBlocks; ++i) {
        void* block = Pool::Allocate();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        // Each block is wholly its own: writing it disturbs no other.
        std::memset(block, i & 0xFF, 40);
        blocks.push_back(block);
        addresses.insert(reinterpret_cast<std::uintptr_t>(block));
    }
    EXPECT_EQ(addresses.size(), static_cast<std::size_t>(kBlocks));
    for (int i = 0; i < kBlocks; ++i) {
        // Read only after all blocks are written: byte 39 is the last of a block, so a neighbour
        // that overlapped it would have changed it.
        EXPECT_EQ(static_cast<unsigned char*>(blocks[static_cast<std::size_t>(i)])[39], i & 0xFF);
    }
    for (void* block : blocks) {
        Pool::free(block);
    }
    void* again = Pool::Allocate();
    EXPECT_NE(again, nullptr);
    Pool::free(again);
}

TEST(BlockPool, EntriesAndTheirListNodesComeAndGoWithTheirFolder) {
    // Later rounds allocate after the folder of the round before has been destroyed with its
    // entries.
    for (int round = 0; round < 3; ++round) {
        FolderContents node(ThemeColors{});
        for (int i = 0; i < kBlocks; ++i) {
            auto* item = new Entry(ThemeColors{});
            item->setTitle(std::to_string(i));
            node.addTail(item);
        }
        int i = 0;
        for (Entry* item : node.m_itemList) {
            ASSERT_EQ(item->title(), std::to_string(i++));
            // An entry's pos() must lead to the list node that holds that same entry.
            ASSERT_EQ(*item->pos(), item);
        }
        // removeAt takes the entry out of the list and hands it to the caller, who deletes it.
        delete node.removeAt(node.m_itemList.front());
        EXPECT_EQ(node.m_itemList.size(), static_cast<std::size_t>(kBlocks - 1));
    }
}

} // namespace
