/*
 * Checks an in-place shuffle through its effects: no random draw for lists too short to reorder,
 * an even spread over all orders of three, and no element lost or repeated in a longer list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/framework/ShuffleList.h"

using game::ShuffleList;

TEST(ShuffleListTest, ShortListsStayAndDrawNothing) {
    // A copy of the whole generator state; a single draw would make the comparison at the end
    // fail.
    const std::mt19937 before = ShuffleList::Rng();
    std::vector<std::string> empty;
    std::vector<std::string> one{"only"};
    ShuffleList::Shuffle(empty);
    ShuffleList::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<std::string>{"only"});
    EXPECT_TRUE(ShuffleList::Rng() == before);
}

TEST(ShuffleListTest, EveryOrderComesUpAboutEquallyOften) {
    // A draw over the wrong range (e.g. 0..n-2) would only ever give the two cyclic orders.
    std::map<std::vector<int>, int> seen;
    // Three elements have 3! = 6 orders, so each is expected about 1000 times. The bounds of 800
    // and 1200 leave wide room for chance, as the standard deviation is about 29.
    const int trials = 6000;
    for (int i = 0; i < trials; ++i) {
        std::vector<int> list{0, 1, 2};
        ShuffleList::Shuffle(list);
        ++seen[list];
    }
    // An order that never came up has no entry in the map, so the loop below could not notice it.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 800) << "order " << order[0] << order[1] << order[2];
        EXPECT_LT(count, 1200) << "order " << order[0] << order[1] << order[2];
    }
}

TEST(ShuffleListTest, KeepsEveryElement) {
    std::vector<int> list(50);
    for (int i = 0; i < 50; ++i)
        list[size_t(i)] = i;
    ShuffleList::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(sorted[size_t(i)], i);
}
