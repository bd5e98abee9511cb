/*
 * Runs one recorded change, three removals and one field edit, against a real tree and checks both
 * the tree and the editor calls it makes. The tree is dumped first, the change is collected
 * without touching the editor, then applied and reverted twice each. The dump taken at the start
 * must come back exactly, and the call log must hold one round of work.
 */
#include "duplicates/TreeChange.h"

#include "ModelHelpers.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;

// The editor's calls, as the document would hear them.
class RecordingEditor : public TreeEditor {
public:
    using TreeEditor::TreeEditor;
    std::vector<std::unique_ptr<Entry>> unlinkEntries(FolderContents& node,
                                                      const std::vector<Entry*>& entries) override {
        // Logged before the base call, which does the real work, so the tree still changes as it
        // would without the log.
        calls.push_back("unlink " + std::to_string(entries.size()));
        return TreeEditor::unlinkEntries(node, entries);
    }
    void linkEntries(FolderContents& node, std::vector<std::unique_ptr<Entry>> entries,
                     Entry* before) override {
        // Both texts are built before the move below, after which the vector no longer holds the
        // entries to count.
        calls.push_back("link " + std::to_string(entries.size()) +
                        (before != nullptr ? " before " + before->title().str() : " last"));
        TreeEditor::linkEntries(node, std::move(entries), before);
    }
    // Reads the title at the time of the call, so the log shows whether the fields were already
    // replaced.
    void entryChanged(Entry* entry) override { calls.push_back("changed " + entry->title().str()); }
    std::vector<std::string> calls;
};

TEST(TreeChange, RemovalsGoInRunsAndComeBackInPlace) {
    Model model;
    ASSERT_TRUE(readBookmarkText("<DL><p><DT><A HREF=\"1\">a</A><DT><A HREF=\"2\">b</A>"
                                 "<DT><A HREF=\"3\">c</A><DT><A HREF=\"4\">d</A>"
                                 "<DT><A HREF=\"5\">e</A></DL>",
                                 model.tree, model.root, kColors)
                    .ok);
    const std::string before = dumpTree(model.tree, model.root);
    // A copy of the pointers, so the indexes keep their meaning once entries leave the list.
    std::vector<Entry*> entries(model.tree.contentsOf(model.root)->m_itemList.begin(),
                                model.tree.contentsOf(model.root)->m_itemList.end());
    TreeChange change;
    // Out of order and one twice.
    change.removeEntry(model.root, entries[4]);
    change.removeEntry(model.root, entries[1]);
    change.removeEntry(model.root, entries[2]);
    change.removeEntry(model.root, entries[1]);
    change.setFields(entries[0], {SharedText(), SharedText(), SharedText()});
    EXPECT_FALSE(change.isEmpty());

    RecordingEditor editor(model.tree);
    change.apply(editor);
    change.apply(editor); // once only
    EXPECT_TRUE(change.isApplied());
    EXPECT_EQ(model.tree.contentsOf(model.root)->m_itemList.size(), 2u);
    EXPECT_EQ(entries[0]->title(), "");
    change.revert(editor);
    change.revert(editor);
    EXPECT_EQ(dumpTree(model.tree, model.root), before);
    // Entries b, c and e leave in one call. On the way back b and c are neighbours and go in
    // before d, while e has nothing after it and goes last. The edit is undone after the links.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"changed ", "unlink 3", "link 2 before d",
                                                      "link 1 last", "changed a"}));
}

} // namespace
