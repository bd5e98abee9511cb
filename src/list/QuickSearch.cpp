#include "list/QuickSearch.h"

#include "model/FolderNode.h"
#include "model/FolderTree.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <utility>

QuickSearch::QuickSearch(Decode decode) : m_decode(std::move(decode)) {}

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
    for (const QString& word : folded.split(QRegularExpression(QStringLiteral("\\s+")),
                                            Qt::SkipEmptyParts)) {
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
    for (const std::string* field : {&entry->m_szTitle, &entry->m_strURL, &entry->m_strComment}) {
        if (!joined.empty()) {
            joined += '\n';
        }
        joined += m_decode ? m_decode(*field) : *field;
    }
    return m_folded.emplace(entry, Fold(QString::fromStdString(joined))).first->second;
}

bool QuickSearch::Matches(const CBookmarkItem* entry, const std::vector<std::string>& words) {
    const std::string& text = FoldedOf(entry);
    return std::all_of(words.begin(), words.end(), [&text](const std::string& word) {
        return memmem(text.data(), text.size(), word.data(), word.size()) != nullptr;
    });
}

bool QuickSearch::Narrows(const std::vector<std::string>& words) const {
    // Each old word within a new one: whatever holds the new words holds
    // the old ones too.
    return m_hitsValid && !m_words.empty() &&
           std::all_of(m_words.begin(), m_words.end(), [&words](const std::string& old) {
               return std::any_of(words.begin(), words.end(), [&old](const std::string& word) {
                   return word.find(old) != std::string::npos;
               });
           });
}

const std::vector<SearchHit>& QuickSearch::Run(const FolderTree& tree, CTreeItem* root,
                                               const QString& query) {
    std::vector<std::string> words = Words(query);
    if (words.empty()) {
        m_hits.clear();
        m_hitsValid = false;
        m_words.clear();
        return m_hits;
    }
    if (Narrows(words)) {
        std::erase_if(m_hits, [this, &words](const SearchHit& hit) {
            return !Matches(hit.entry, words);
        });
    } else {
        m_hits.clear();
        m_folders.clear();
        // The order the file is written in: a folder's subfolders, then its
        // own entries.
        struct Step {
            CTreeItem* folder;
            bool entered;
        };
        std::vector<Step> pending{{root, false}};
        while (!pending.empty()) {
            Step step = pending.back();
            pending.pop_back();
            if (!step.entered) {
                pending.push_back({step.folder, true});
                for (int row = tree.ChildCount(step.folder) - 1; row >= 0; --row) {
                    pending.push_back({tree.Child(step.folder, row), false});
                }
                continue;
            }
            CFolderNode* node = tree.GetItemData(step.folder);
            if (node == nullptr) {
                continue;
            }
            m_folders.emplace(node, step.folder);
            for (CBookmarkItem* entry : node->m_itemList) {
                if (!entry->m_bSeparator && Matches(entry, words)) {
                    m_hits.push_back({entry, node});
                }
            }
        }
    }
    m_words = std::move(words);
    m_hitsValid = true;
    return m_hits;
}

CTreeItem* QuickSearch::FolderOf(const CFolderNode* node) const {
    auto found = m_folders.find(node);
    return found == m_folders.end() ? nullptr : found->second;
}

void QuickSearch::Forget(const CBookmarkItem* entry) {
    m_folded.erase(entry);
    m_hitsValid = false;
}

void QuickSearch::Clear() {
    m_folded.clear();
    m_folders.clear();
    m_hits.clear();
    m_words.clear();
    m_hitsValid = false;
}
