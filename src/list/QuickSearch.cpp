#include "list/QuickSearch.h"

#include "model/Entities.h"
#include "model/FolderNode.h"
#include "model/FolderTree.h"

#include <QRegularExpression>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Where `word` first lies in the text, or null. The word's first byte is
// looked for by memchr, many bytes at a step, which beats memmem's byte by
// byte search for the short words typed into a search.
const char* Find(const char* text, std::size_t length, const std::string& word) {
    std::size_t at = std::string_view(text, length).find(word);
    return at == std::string_view::npos ? nullptr : text + at;
}

} // namespace

std::string QuickSearch::Fold(const QString& text) {
    // Case folding after NFKC may leave text that is no longer normalised
    // ("ﬃ" folds to three letters, some capitals fold to decomposed forms),
    // so it is normalised once more.
    return text.normalized(QString::NormalizationForm_KC)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_KC)
        .toStdString();
}

std::vector<std::string> QuickSearch::Words(const QString& query) {
    std::vector<std::string> words;
    // Blanks of every width split, the full-width space too, so they are
    // split after folding.
    const QString folded = QString::fromStdString(Fold(query));
    for (const QString& word :
         folded.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        words.push_back(word.toStdString());
    }
    return words;
}

const std::string& QuickSearch::FoldedOf(const CBookmarkItem* entry) {
    auto found = m_folded.find(entry);
    if (found != m_folded.end()) {
        return found->second;
    }
    // The fields joined by a line break, which no word holds, so that no
    // word is found across two fields.
    std::string joined;
    for (const SharedText* field : {&entry->m_szTitle, &entry->m_strURL, &entry->m_strComment}) {
        if (!joined.empty()) {
            joined += '\n';
        }
        std::string_view text = field->View();
        if (text.find('&') == std::string_view::npos) {
            joined += text;
        } else {
            joined += DecodeEntities(text);
        }
    }
    // ASCII is its own compatibility form and folds to lower case, which
    // spares most addresses and many titles the conversions.
    if (std::all_of(joined.begin(), joined.end(),
                    [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
        for (char& byte : joined) {
            if (byte >= 'A' && byte <= 'Z') {
                byte = static_cast<char>(byte - 'A' + 'a');
            }
        }
        return m_folded.emplace(entry, std::move(joined)).first->second;
    }
    return m_folded.emplace(entry, Fold(QString::fromStdString(joined))).first->second;
}

void QuickSearch::Index(const FolderTree& tree, CTreeItem* folder) {
    CFolderNode* node = tree.GetItemData(folder);
    if (node == nullptr) {
        return;
    }
    m_folders.emplace(node, folder);
    // In the order the file holds them, subfolders among the entries.
    VisitInFileOrder(
        tree, folder, [&](CTreeItem* child) { Index(tree, child); },
        [&](CBookmarkItem* entry) {
            if (entry->m_bSeparator) {
                return;
            }
            const std::string& folded = FoldedOf(entry);
            m_index.push_back({entry, node, m_text.size(), folded.size()});
            // A line break after each, which no word holds: no word is found
            // across two entries.
            m_text += folded;
            m_text += '\n';
        });
}

void QuickSearch::BuildIndex(const FolderTree& tree, CTreeItem* root) {
    m_text.clear();
    m_index.clear();
    m_folders.clear();
    Index(tree, root);
    m_indexValid = true;
}

bool QuickSearch::Matches(const Indexed& indexed, const std::vector<std::string>& words) const {
    const char* text = m_text.data() + indexed.offset;
    return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
        return Find(text, indexed.length, word) != nullptr;
    });
}

bool QuickSearch::Narrows(const std::vector<std::string>& words) const {
    // Each old word within a new one: whatever holds the new words holds
    // the old ones too.
    return m_indexValid && !m_words.empty() &&
           std::all_of(m_words.begin(), m_words.end(), [&words](const std::string& old) {
               return std::any_of(words.begin(), words.end(), [&old](const std::string& word) {
                   return word.find(old) != std::string::npos;
               });
           });
}

const std::vector<SearchHit>& QuickSearch::Run(const FolderTree& tree, CTreeItem* root,
                                               const QString& query) {
    std::vector<std::string> words = Words(query);
    m_hits.clear();
    if (words.empty()) {
        m_hitIndex.clear();
        m_words.clear();
        return m_hits;
    }
    if (Narrows(words)) {
        std::erase_if(m_hitIndex,
                      [this, &words](std::size_t at) { return !Matches(m_index[at], words); });
    } else {
        if (!m_indexValid) {
            BuildIndex(tree, root);
        }
        m_hitIndex.clear();
        // The first word found through the whole buffer at once; the others
        // checked in each entry it is found in.
        const std::string& first = words.front();
        const char* begin = m_text.data();
        const char* end = begin + m_text.size();
        auto next = m_index.begin();
        for (const char* from = begin; from < end;) {
            const char* found = Find(from, static_cast<std::size_t>(end - from), first);
            if (found == nullptr) {
                break;
            }
            std::size_t offset = static_cast<std::size_t>(found - begin);
            next = std::prev(std::upper_bound(
                next, m_index.end(), offset,
                [](std::size_t at, const Indexed& indexed) { return at < indexed.offset; }));
            if (Matches(*next, words)) {
                m_hitIndex.push_back(static_cast<std::size_t>(next - m_index.begin()));
            }
            from = begin + next->offset + next->length + 1;
            ++next;
            if (next == m_index.end()) {
                break;
            }
        }
    }
    m_hits.reserve(m_hitIndex.size());
    for (std::size_t at : m_hitIndex) {
        m_hits.push_back({m_index[at].entry, m_index[at].folder});
    }
    m_words = std::move(words);
    return m_hits;
}

CTreeItem* QuickSearch::FolderOf(const CFolderNode* node) const {
    auto found = m_folders.find(node);
    return found == m_folders.end() ? nullptr : found->second;
}

void QuickSearch::Forget(const CBookmarkItem* entry) {
    m_folded.erase(entry);
    m_indexValid = false;
}

void QuickSearch::Clear() {
    m_folded.clear();
    m_folders.clear();
    m_text.clear();
    m_index.clear();
    m_indexValid = false;
    m_hitIndex.clear();
    m_hits.clear();
    m_words.clear();
}
