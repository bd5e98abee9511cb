#include "model/BookmarkRewrite.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "platform/SafeSave.h"

#include <algorithm>
#include <vector>

namespace {

// Writes each folder and entry as the reader tells of it. That is what the
// writer makes of the model as long as each comes at the end of a folder
// still open: the open folders are a path down from the root, and a folder
// the path leaves is closed for good. Anything else gives up.
class FollowingWriter : public ReadFollower {
public:
    FollowingWriter(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* root,
                    const ThemeColors& colors)
        : m_file(file), m_tree(tree), m_colors(colors), m_open{root} {}

    void Encoding(std::string_view encoding) override {
        m_following = m_following && m_file.setEncoding(encoding);
    }
    void Header(std::string_view header, bool bom) override {
        BookmarkFileFormat format;
        format.header = header;
        format.bom = bom;
        Start(format);
    }
    void visitFolder(Folder* folder) override {
        if (CloseDownTo(m_tree.parentItem(folder))) {
            WriteFolderHead(m_file, m_tree, folder);
            m_open.push_back(folder);
        }
    }
    void visitEntry(Folder* folder, const Entry& entry) override {
        if (CloseDownTo(folder)) {
            writeEntry(m_file, entry, m_colors);
        }
    }

    // Ends the file; false when it could not follow the reader.
    bool Finish(const BookmarkFileFormat& format) {
        Start(format);
        if (m_following) {
            for (std::size_t open = m_open.size(); open > 0; --open) {
                WriteListEnd(m_file);
            }
        }
        return m_following;
    }

private:
    void Start(const BookmarkFileFormat& format) {
        if (!m_started && m_following) {
            WriteDocumentHead(m_file, format);
        }
        m_started = true;
    }

    // Closes the folders below `folder`, which must be open.
    bool CloseDownTo(Folder* folder) {
        auto at = std::find(m_open.begin(), m_open.end(), folder);
        m_following = m_following && m_started && at != m_open.end();
        if (!m_following) {
            return false;
        }
        for (auto open = m_open.end() - 1; open != at; --open) {
            WriteListEnd(m_file);
        }
        m_open.erase(at + 1, m_open.end());
        return true;
    }

    pinbox::TextFileWriter& m_file;
    const FolderTree& m_tree;
    ThemeColors m_colors;
    std::vector<Folder*> m_open; // from the root down
    bool m_started = false;
    bool m_following = true;
};

} // namespace

RewriteResult RewriteBookmarkFile(const std::string& in, const std::string& out, FolderTree& tree,
                                  Folder* root, const ThemeColors& colors) {
    RewriteResult result;
    BookmarkFileFormat format;
    bool read = false;
    bool followed = false;
    result.written = pinbox::saveFileSafely(out,
                                            [&](pinbox::TextFileWriter& file) {
                                                FollowingWriter writer(file, tree, root, colors);
                                                result.read = readBookmarkFile(
                                                    in, tree, root, colors, &format, {}, &writer);
                                                read = true;
                                                followed = result.read && writer.Finish(format);
                                                if (!followed) {
                                                    file.Abandon();
                                                }
                                            },
                                            {});
    if (!read) {
        // The output could not even be begun: the input's faults come first.
        result.read = readBookmarkFile(in, tree, root, colors, &format);
    }
    if (result.read && !followed) {
        result.written = writeBookmarkFile(out, tree, root, colors, {}, format);
    }
    return result;
}
