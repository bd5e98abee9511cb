#pragma once

#include "ModelHelpers.h"

#include "model/TreeDump.h"
#include "platform/IoResult.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pinbox::test {

// Checks that `read` (a reader of `what`, "CSV") refuses `text` as no
// bookmark file, with a reason holding `why`, and adds nothing to the tree.
template <typename Read>
void expectRefusal(Read read, std::string_view what, std::string_view text, std::string_view why) {
    Model model;
    const std::string before = dumpTree(model.tree, model.root);
    IoResult result = read(text, model.tree, model.root, kColors);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.kind, IoResult::Kind::NotBookmarkFile);
    const std::string start = "the file is not a " + std::string(what) + " bookmark file: ";
    EXPECT_TRUE(result.reason.starts_with(start)) << result.reason;
    EXPECT_NE(result.reason.find(why, start.size()), std::string::npos) << result.reason;
    EXPECT_EQ(dumpTree(model.tree, model.root), before);
}

} // namespace pinbox::test
