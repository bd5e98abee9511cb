#include "model/BookmarkReader.h"

#include "model/ByteScan.h"
#include "model/ColourPrefix.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "platform/Charset.h"
#include "platform/MappedFile.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>

namespace {

enum class Tag { Other, List, EndList, Term, Bookmark, Folder, Rule, Description };

bool isNameByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// How far past a tag's "<" Classify looks.
constexpr std::size_t kClassifyReach = 6;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The tag whose "<" is at `at`; `afterName` is set just past its name.
Tag classify(std::string_view t, std::size_t at, std::size_t& afterName) {
    std::size_t pos = at + 1;
    bool closing = pos < t.size() && t[pos] == '/';
    if (closing) {
        ++pos;
    }
    std::size_t nameStart = pos;
    while (pos < t.size() && isNameByte(t[pos]) && pos - nameStart < 3) {
        ++pos;
    }
    if (pos < t.size() && isNameByte(t[pos])) {
        return Tag::Other; // longer than any name looked for
    }
    afterName = pos;
    std::string_view name = t.substr(nameStart, pos - nameStart);
    if (closing) {
        return equalsNoCase(name, "DL") ? Tag::EndList : Tag::Other;
    }
    if (equalsNoCase(name, "DL")) {
        return Tag::List;
    }
    if (equalsNoCase(name, "DT")) {
        return Tag::Term;
    }
    if (equalsNoCase(name, "A")) {
        return Tag::Bookmark;
    }
    if (equalsNoCase(name, "H3")) {
        return Tag::Folder;
    }
    if (equalsNoCase(name, "HR")) {
        return Tag::Rule;
    }
    if (equalsNoCase(name, "DD")) {
        return Tag::Description;
    }
    return Tag::Other;
}

// The tags that end a description.
bool endsDescription(Tag tag) {
    return tag == Tag::List || tag == Tag::EndList || tag == Tag::Term || tag == Tag::Rule ||
           tag == Tag::Description;
}

// A description as the file holds it, without the blank rest of its last
// line and that line's end; each line break inside it (CR LF, or a CR
// alone) becomes LF, which a save writes as the file's line end.
void assignDescription(SharedText& comment, TextBlock* block, std::string_view text) {
    std::size_t lastBreak = text.find_last_of("\r\n");
    if (lastBreak != std::string_view::npos &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(lastBreak) + 1, text.end(),
                    [](char c) { return c == ' ' || c == '\t'; })) {
        bool crlf = text[lastBreak] == '\n' && lastBreak > 0 && text[lastBreak - 1] == '\r';
        text = text.substr(0, crlf ? lastBreak - 1 : lastBreak);
    }
    if (text.find('\r') == std::string_view::npos) {
        comment = SharedText(block, text);
        return;
    }
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            joined += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            joined += '\n';
        }
    }
    comment = joined;
}

// The attributes an entry keeps: in the common case one run of the file's
// bytes, which the entry then shares; pieces put together otherwise.
class KeptText {
public:
    explicit KeptText(std::string_view whole) : m_whole(whole) {}

    void keep(std::string_view piece) {
        if (piece.empty()) {
            return;
        }
        std::size_t start = static_cast<std::size_t>(piece.data() - m_whole.data());
        if (!m_joined && (m_run.empty() || start == m_runEnd)) {
            m_runStart = m_run.empty() ? start : m_runStart;
            m_runEnd = start + piece.size();
            m_run = m_whole.substr(m_runStart, m_runEnd - m_runStart);
            return;
        }
        join();
        if (start != m_runEnd) {
            // Where an attribute was left out, the pieces on either side
            // must not run together.
            std::size_t first = piece.find_first_not_of(" \t\r\n\f");
            if (first != std::string_view::npos && piece[first] == '=') {
                m_text += " /";
            } else if (first == 0) {
                m_text += ' ';
            }
        }
        m_text.append(piece.data(), piece.size());
        m_runEnd = start + piece.size();
    }
    void add(char c) {
        join();
        m_text += c;
    }
    // An attribute's bytes; a value that nothing closed gets its closing
    // quote, or the ">" written after it would fall inside the value.
    void keep(const TagAttribute& attribute) {
        keep(attribute.text);
        if (attribute.openQuote != 0) {
            add(attribute.openQuote);
        }
    }
    SharedText Result(TextBlock* block) const {
        SharedText result;
        if (m_joined) {
            result = m_text;
        } else if (!m_run.empty()) {
            result = SharedText(block, m_run);
        }
        return result;
    }

private:
    void join() {
        if (!m_joined) {
            m_text.assign(m_run.data(), m_run.size());
            m_joined = true;
        }
    }

    std::string_view m_whole;
    std::string_view m_run;
    std::size_t m_runStart = 0;
    std::size_t m_runEnd = 0;
    bool m_joined = false;
    std::string m_text;
};

} // namespace

BookmarkReader::BookmarkReader(FolderTree& tree, Folder* root, const ThemeColors& colors)
    : m_tree(tree), m_root(root), m_colors(colors) {
    m_slot[0] = root;
}

Folder* BookmarkReader::currentFolder() const {
    if (m_level <= 0) {
        return m_root;
    }
    // Slot 0 always holds a folder, so the walk down ends there at the latest.
    std::int64_t slot = std::min<std::int64_t>(m_level, kSlots) - 1;
    while (m_slot[static_cast<std::size_t>(slot)] == nullptr) {
        --slot;
    }
    return m_slot[static_cast<std::size_t>(slot)];
}

void BookmarkReader::append(Entry* item) {
    tellMadeLast();
    Folder* folder = currentFolder();
    m_tree.contentsOf(folder)->addTail(item);
    m_current = item;
    m_described = false;
    m_untoldIn = folder;
    m_sawEntry = true;
}

// What was made last is told of once the next is made: until then a
// description may still be added to it.
void BookmarkReader::tellMadeLast() {
    if (m_follower == nullptr) {
        return;
    }
    if (m_untoldFolder != nullptr) {
        m_follower->folderRead(m_untoldFolder);
    } else if (m_untoldIn != nullptr) {
        m_follower->entryRead(m_untoldIn, *m_current);
    }
    m_untoldFolder = nullptr;
    m_untoldIn = nullptr;
    // What the follower has is not read again: a mapped file's pages before
    // it may leave memory, a step behind, as the follower may lag a little.
    constexpr std::size_t kLetGoStep = 32 << 20;
    if (m_block != nullptr && m_block->File() != nullptr && m_pos >= m_letGoFrom + kLetGoStep) {
        m_block->File()->letGo(static_cast<std::size_t>(m_text.data() - m_block->data()) +
                               m_letGoFrom);
        m_letGoFrom = m_pos;
    }
}

std::size_t BookmarkReader::tagEnd(std::size_t afterName) {
    TagAttributeScanner scanner(m_text, afterName, m_whole ? &m_quotes : nullptr);
    TagAttribute attribute;
    while (next(scanner, attribute)) {
    }
    return scanner.end();
}

// The scanner's next attribute; notes a quote that the text so far leaves
// open, as its close may still come.
bool BookmarkReader::next(TagAttributeScanner& scanner, TagAttribute& attribute) {
    bool more = scanner.next(attribute);
    m_openQuote = m_openQuote || (more && attribute.openQuote != 0);
    return more;
}

// Whether a step that goes on at `next` must wait for more of the text: it
// ran into the end of the start read so far, so its result may change.
bool BookmarkReader::comesLater(std::size_t next) const {
    return !m_whole && (m_openQuote || next >= m_text.size());
}

// The text from `from` to the closing tag named `closing`, over line breaks
// too (a title can run over several lines); gives the position after the
// closing tag. When a line break comes first and then a tag of the
// structure, or the end, the text ends at that first line break; on the
// first line every tag but the closing one is part of the text.
std::size_t BookmarkReader::content(std::size_t from, std::string_view closing, SharedText& into) {
    const std::string_view t = m_text;
    const char* data = t.data();
    from = std::min(from, t.size());
    std::size_t firstBreak = std::string_view::npos;
    bool structure = false;
    for (std::size_t pos = from; pos < t.size() && !structure; ++pos) {
        pos = findFirstOf<'\n', '\r', '<'>(t, pos);
        if (pos >= t.size()) {
            break;
        }
        char c = data[pos];
        if (c == '\n' || c == '\r') {
            firstBreak = std::min(firstBreak, pos);
            continue;
        }
        if (pos + 1 < t.size() && data[pos + 1] == '/') {
            std::string_view name = t.substr(pos + 2, closing.size());
            std::size_t after = pos + 2 + closing.size();
            if (equalsNoCase(name, closing) && (after >= t.size() || !isNameByte(t[after]))) {
                into = SharedText(m_block, t.substr(from, pos - from));
                return std::min(t.size(), tagEnd(after) + 1);
            }
        }
        if (firstBreak != std::string_view::npos) {
            if (!m_whole && pos + kClassifyReach > t.size()) {
                return t.size(); // what the tag is comes later
            }
            std::size_t afterName = 0;
            structure = classify(t, pos, afterName) != Tag::Other;
        }
    }
    if (!structure && !m_whole) {
        return t.size(); // the closing tag may still come
    }
    if (firstBreak != std::string_view::npos) {
        into = SharedText(m_block, t.substr(from, firstBreak - from));
        return firstBreak;
    }
    into = SharedText(m_block, t.substr(from));
    return t.size();
}

std::size_t BookmarkReader::makeFolder(std::size_t afterName) {
    KeptText attributes(m_text);
    TagAttributeScanner scanner(m_text, afterName, m_whole ? &m_quotes : nullptr);
    TagAttribute attribute;
    std::size_t lastEnd = afterName;
    while (next(scanner, attribute)) {
        // The writer puts FOLDED in every folder tag.
        if (!equalsNoCase(attribute.name, "FOLDED")) {
            attributes.keep(attribute);
        }
        lastEnd =
            static_cast<std::size_t>(attribute.text.data() - m_text.data()) + attribute.text.size();
    }
    attributes.keep(m_text.substr(lastEnd, scanner.end() - lastEnd));

    SharedText name;
    std::size_t next = content(std::min(m_text.size(), scanner.end() + 1), "H3", name);
    if (comesLater(next)) {
        return kLater;
    }
    // A folder outside any list stands in the top one, as if the file had
    // opened it: its own list then follows, and its depth is its level.
    m_level = std::max<std::int64_t>(m_level, 1);
    tellMadeLast();
    Folder* parent = currentFolder();
    Folder* folder = insertFolder(m_tree, name.str(), FolderKind::Ordinary, parent, m_colors);
    FolderContents* node = m_tree.contentsOf(folder);
    node->m_entriesBefore = m_tree.contentsOf(parent)->m_itemList.size();
    node->m_record->setAttributes(attributes.Result(m_block));
    if (m_level < kSlots) {
        m_slot[static_cast<std::size_t>(m_level)] = folder;
    }
    m_current = node->m_record;
    m_described = false;
    m_untoldFolder = folder;
    m_sawEntry = true;
    return next;
}

std::size_t BookmarkReader::makeBookmark(std::size_t afterName) {
    KeptText attributes(m_text);
    TagAttributeScanner scanner(m_text, afterName, m_whole ? &m_quotes : nullptr);
    TagAttribute attribute;
    std::size_t lastEnd = afterName;
    std::string_view address;
    bool haveAddress = false;
    while (next(scanner, attribute)) {
        if (equalsNoCase(attribute.name, "HREF")) {
            // The first is the address; the writer puts it back in front.
            if (!haveAddress) {
                address = attribute.value;
                haveAddress = true;
            }
        } else {
            attributes.keep(attribute);
        }
        lastEnd =
            static_cast<std::size_t>(attribute.text.data() - m_text.data()) + attribute.text.size();
    }
    attributes.keep(m_text.substr(lastEnd, scanner.end() - lastEnd));
    SharedText title;
    std::size_t next = content(std::min(m_text.size(), scanner.end() + 1), "A", title);
    if (comesLater(next)) {
        return kLater;
    }
    auto* item = new Entry(m_colors);
    if (haveAddress) {
        item->setUrl(SharedText(m_block, address));
    }
    item->setAttributes(attributes.Result(m_block));
    item->setTitle(std::move(title));
    append(item);
    return next;
}

void BookmarkReader::makeSeparator() {
    auto* item = new Entry(m_colors);
    item->setTitle(kSeparatorTitle);
    item->setComment(kSeparatorComment);
    item->setSeparator(true);
    append(item);
}

std::size_t BookmarkReader::readDescription(std::size_t from) {
    const std::string_view t = m_text;
    std::size_t end = t.size();
    for (std::size_t pos = from; pos < t.size();) {
        const void* lt = std::memchr(t.data() + pos, '<', t.size() - pos);
        if (lt == nullptr) {
            break;
        }
        std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lt) - t.data());
        if (!m_whole && at + kClassifyReach > t.size()) {
            return kLater;
        }
        std::size_t afterName = 0;
        if (endsDescription(classify(t, at, afterName))) {
            end = at;
            break;
        }
        pos = at + 1;
    }
    if (comesLater(end)) {
        return kLater;
    }
    if (m_current == nullptr) {
        return end;
    }
    std::string_view text = t.substr(from, end - from);
    if (m_described) {
        // A second description is kept, on a line of its own.
        SharedText more;
        assignDescription(more, m_block, text);
        if (m_current->comment().empty()) {
            m_current->setComment(std::move(more));
        } else if (!more.empty()) {
            m_current->setComment(m_current->comment().str() + "\n" + more.str());
        }
        return end;
    }
    // Only an entry's comment carries colours; a folder's is all text.
    bool record = !m_current->isLinked();
    if (!record) {
        PackedColor foreground = m_current->textColor();
        PackedColor background = m_current->backColor();
        takeColourPrefix(text, foreground, background);
        m_current->setTextColor(foreground);
        m_current->setBackColor(background);
    }
    SharedText comment = m_current->comment();
    assignDescription(comment, m_block, text);
    m_current->setComment(std::move(comment));
    m_described = true;
    return end;
}

// Reads the tags from where the last call stopped. Unless `whole`, `text` is
// only the start of the text, and a step that may reach past it is left for
// the next call, which then sees more; a step changes nothing before it is
// sure of its end, so that reading in any number of calls gives what one
// call gives. False when the text is refused.
bool BookmarkReader::scan(TextBlock* block, std::string_view text, bool whole) {
    m_block = block;
    m_whole = whole;
    if (!m_started) {
        if (!whole && text.size() < 3) {
            return true;
        }
        m_started = true;
        m_bom = text.starts_with("\xEF\xBB\xBF");
    }
    if (m_bom) {
        text.remove_prefix(3);
    }
    if (!whole && text.size() < m_waitFor) {
        return !m_refused;
    }
    m_text = text;
    const std::string_view t = text;
    // A step left for later is tried again once the text after its start
    // has doubled, so that one reaching far ahead is not scanned again for
    // every piece that comes: the time stays linear in the size of the text.
    auto later = [&](std::size_t at) {
        m_pos = at;
        m_waitFor = t.size() + (t.size() - at);
    };
    while (!m_refused && m_pos < t.size()) {
        const void* lt = std::memchr(t.data() + m_pos, '<', t.size() - m_pos);
        if (lt == nullptr) {
            m_pos = t.size();
            break;
        }
        std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lt) - t.data());
        // The text was just copied in and is out of the cache: ask for
        // what the next entries will read.
        __builtin_prefetch(t.data() + std::min(t.size(), at + 2048));
        __builtin_prefetch(t.data() + std::min(t.size(), at + 2112));
        if (!whole && at + kClassifyReach > t.size()) {
            later(at);
            break;
        }
        std::size_t afterName = at + 1;
        Tag tag = classify(t, at, afterName);
        if (tag == Tag::Other) {
            m_pos = at + 1;
            continue;
        }
        if (m_headerEnd == std::string_view::npos) {
            // Binary data before the first tag: a program or an image whose
            // bytes happen to hold a tag is still no bookmark file. A zero
            // tail after the lists, as a crash can leave, does not count.
            if (std::memchr(t.data(), '\0', at) != nullptr) {
                m_refused = true;
                break;
            }
            m_headerEnd = at;
            if (m_follower != nullptr) {
                m_follower->headerRead(t.substr(0, at), m_bom);
            }
        }
        m_openQuote = false;
        std::size_t next = kLater;
        switch (tag) {
        case Tag::List:
        case Tag::EndList:
            next = std::min(t.size(), tagEnd(afterName) + 1);
            if (!comesLater(next)) {
                m_sawList = true;
                m_level += tag == Tag::List ? 1 : -1;
            }
            break;
        case Tag::Term:
            next = std::min(t.size(), tagEnd(afterName) + 1);
            break;
        case Tag::Bookmark:
            next = makeBookmark(afterName);
            break;
        case Tag::Folder:
            next = makeFolder(afterName);
            break;
        case Tag::Rule:
            next = std::min(t.size(), tagEnd(afterName) + 1);
            if (!comesLater(next)) {
                makeSeparator();
            }
            break;
        case Tag::Description:
            next = std::min(t.size(), tagEnd(afterName) + 1);
            next = comesLater(next) ? kLater : readDescription(next);
            break;
        default:
            break;
        }
        if (next == kLater || comesLater(next)) {
            later(at);
            break;
        }
        m_pos = next;
    }
    return !m_refused;
}

void BookmarkReader::readStart(TextBlock* block, std::string_view start) {
    scan(block, start, false);
}

bool BookmarkReader::read(TextBlock* block, std::string_view text, BookmarkFileFormat& format) {
    bool scanned = scan(block, text, true);
    tellMadeLast();
    format.bom = format.bom || m_bom;
    if (!scanned) {
        return false;
    }
    if (m_headerEnd != std::string_view::npos) {
        format.header.assign(m_text.data(), m_headerEnd);
    }
    // The file's first line end is the one it is written back with.
    if (std::size_t end = m_text.find_first_of("\r\n"); end != std::string_view::npos) {
        format.lineEnd = m_text[end] == '\n'                                  ? "\n"
                         : end + 1 < m_text.size() && m_text[end + 1] == '\n' ? "\r\n"
                                                                              : "\r";
    }
    return m_sawList || m_sawEntry || std::all_of(m_text.begin(), m_text.end(), isBlank);
}

namespace {

pinbox::IoResult readBlock(BookmarkReader& reader, TextBlock* block, std::string_view text,
                           BookmarkFileFormat* format) {
    // Entries that keep bytes of the block hold it; this holds it until then.
    SharedText whole(block, text);
    BookmarkFileFormat ignored;
    if (!reader.read(block, text, format != nullptr ? *format : ignored)) {
        return pinbox::IoResult::notBookmarkFile();
    }
    return pinbox::IoResult::success();
}

} // namespace

pinbox::IoResult readBookmarkText(std::string_view text, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors, BookmarkFileFormat* format) {
    TextBlock* block = TextBlock::create(text.size());
    std::memcpy(block->data(), text.data(), text.size());
    BookmarkReader reader(tree, root, colors);
    return readBlock(reader, block, std::string_view(block->data(), text.size()), format);
}

namespace {

// Reads the bytes of a file, which lie in `block`, in `encoding` or the one
// they are in: UTF-8 where it lies (what `reader` read of its start counts),
// any other encoding converted first into a block of its own.
pinbox::IoResult readFileBytes(BookmarkReader& reader, TextBlock* block, std::string_view bytes,
                               std::string_view encoding, BookmarkFileFormat* format,
                               ReadFollower* follower) {
    std::string used;
    TextBlock* converted = nullptr;
    std::string_view text;
    pinbox::IoResult read = pinbox::decodeText(
        bytes, encoding, used,
        [&](std::size_t size) {
            converted = TextBlock::create(size);
            return converted->data();
        },
        text);
    SharedText holder(converted, {});
    if (read && follower != nullptr) {
        follower->encodingRead(used);
    }
    if (read) {
        read = converted == nullptr ? readBlock(reader, block, bytes, format)
                                    : readBlock(reader, converted, text, format);
    }
    if (read && format != nullptr) {
        format->encoding = used;
    }
    return read;
}

// Reads a file from its mapping, which the model's texts then share.
pinbox::IoResult readMapped(std::unique_ptr<pinbox::MappedFile> mapped, FolderTree& tree,
                            Folder* root, const ThemeColors& colors, BookmarkFileFormat* format,
                            std::string_view encoding, ReadFollower* follower) {
    TextBlock* block = TextBlock::create(std::move(mapped));
    SharedText holder(block, {});
    BookmarkReader reader(tree, root, colors);
    reader.setFollower(follower);
    pinbox::IoResult read = readFileBytes(
        reader, block, std::string_view(block->data(), block->Size()), encoding, format, follower);
    // Bytes lost while read (the file shrank) read as zeros: that is no
    // result, whatever it parsed to.
    if (block->File()->damaged()) {
        return pinbox::IoResult::refusal("cannot read the file",
                                         "the file changed while it was read");
    }
    return read;
}

pinbox::IoResult readWholeFile(const std::string& path, FolderTree& tree, Folder* root,
                               const ThemeColors& colors, BookmarkFileFormat* format,
                               std::string_view encoding, pinbox::FileIdentity* identity,
                               ReadFollower* follower) {
    pinbox::TextFileReader file;
    if (pinbox::IoResult opened = file.open(path); !opened) {
        return opened;
    }
    if (identity != nullptr) {
        *identity = file.identity();
    }
    // A large file is read where the kernel keeps it: no copy, no fresh pages.
    if (auto mapped = pinbox::MappedFile::map(file.descriptor(), file.sizeHint())) {
        file.close();
        return readMapped(std::move(mapped), tree, root, colors, format, encoding, follower);
    }
    // The bytes go straight into the block the model keeps.
    TextBlock* block = TextBlock::create(file.sizeHint());
    SharedText holder(block, {});
    // Its start says whether a large file can be read into the model while
    // the rest of it still comes: when it is UTF-8 by its own word or the
    // caller's. Any other waits for all of its bytes, which decide its
    // encoding or are converted first.
    std::size_t got = 0;
    if (!file.readInto(block->data(), std::min(block->Size(), pinbox::kEncodingHeadBytes), got)) {
        return file.Status();
    }
    const std::size_t head = got;
    BookmarkReader reader(tree, root, colors);
    reader.setFollower(follower);
    std::function<void(std::size_t)> ready;
    bool told = false;
    if (pinbox::isUtf8(encoding.empty()
                           ? pinbox::namedEncoding(std::string_view(block->data(), head))
                           : std::string(encoding))) {
        ready = [&](std::size_t inPlace) {
            if (follower != nullptr && !told) {
                follower->encodingRead(pinbox::kUtf8);
                told = true;
            }
            reader.readStart(block, std::string_view(block->data(), head + inPlace));
        };
    }
    std::size_t more = 0;
    std::string_view rest;
    if (!file.readInto(block->data() + head, block->Size() - head, more, ready) ||
        !file.readAll(rest)) {
        return file.Status();
    }
    got += more;
    if (!rest.empty()) {
        // The file grew while it was read.
        TextBlock* larger = TextBlock::create(got + rest.size());
        std::memcpy(larger->data(), block->data(), got);
        std::memcpy(larger->data() + got, rest.data(), rest.size());
        holder = SharedText(larger, {});
        block = larger;
        got += rest.size();
    }
    // Once told, the follower is not told again.
    return readFileBytes(reader, block, std::string_view(block->data(), got), encoding, format,
                         told ? nullptr : follower);
}

} // namespace

pinbox::IoResult readBookmarkFile(const std::string& path, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors, BookmarkFileFormat* format,
                                  std::string_view encoding, pinbox::FileIdentity* identity,
                                  ReadFollower* follower) {
    try {
        return readWholeFile(path, tree, root, colors, format, encoding, identity, follower);
    } catch (const std::bad_alloc&) {
        // A file larger than the memory there is: the caller's document stays.
        pinbox::IoResult failed = pinbox::IoResult::failure("not enough memory to read the file");
        failed.doing = "not enough memory to read the file";
        return failed;
    }
}
