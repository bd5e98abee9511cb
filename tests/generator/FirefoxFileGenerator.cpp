#include "FirefoxFileGenerator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// splitmix64: fixed output for a seed on every platform, unlike the standard
// distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A value in [low, high].
    int between(int low, int high) {
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& from) {
        return from[next() % N];
    }

private:
    std::uint64_t m_state;
};

constexpr std::array<std::string_view, 32> kEnglish = {
    "Home",    "News",   "Guide",     "How to",  "Linux",    "Kernel",  "Recipes", "Travel",
    "Weather", "Music",  "Open",      "Source",  "Library",  "Manual",  "Release", "Notes",
    "Blog",    "Forum",  "Search",    "Project", "Tutorial", "Article", "Video",   "Map",
    "Shop",    "Review", "Benchmark", "Design",  "Garden",   "History", "Science", "Photo"};
constexpr std::array<std::string_view, 24> kJapanese = {
    "ニュース", "天気予報", "東京",   "料理",           "レシピ", "旅行",         "音楽", "映画",
    "図書館",   "入門",     "使い方", "ブログ",         "掲示板", "検索",         "地図", "写真",
    "歴史",     "科学",     "日本語", "プログラミング", "設定",   "トップページ", "公式", "まとめ"};
constexpr std::array<std::string_view, 24> kAccented = {
    "Café",    "Crème brûlée", "Zürich",   "São Paulo",    "Málaga",   "naïve",
    "Résumé",  "Über uns",     "Straße",   "Bibliothèque", "Économie", "Français",
    "Español", "Größe",        "Ærø",      "Kraków",       "Dvořák",   "Þingvellir",
    "Mañana",  "Açaí",         "Göteborg", "Smörgåsbord",  "Château",  "Øresund"};
constexpr std::array<std::string_view, 16> kHosts = {
    "www.example.com",  "news.example.org",   "docs.kernel.org",  "ja.wikipedia.org",
    "fr.wikipedia.org", "github.com",         "www.youtube.com",  "stackoverflow.com",
    "www.nhk.or.jp",    "www.lemonde.fr",     "www.spiegel.de",   "blog.example.net",
    "maps.example.com", "shop.example.co.jp", "forum.example.de", "www.bbc.co.uk"};
constexpr std::array<std::string_view, 16> kPathWords = {
    "articles", "2023",      "2024",  "docs",    "index",    "en",    "ja",   "wiki",
    "watch",    "questions", "story", "archive", "products", "users", "tags", "view"};
constexpr std::array<std::string_view, 8> kDescriptions = {
    "A page worth reading again later.",
    "Référence utile pour le projet, à relire.",
    "あとで読む。とても参考になる記事です。",
    "Shared by a colleague &amp; still relevant.",
    "Quick reference for the command-line options.",
    "Receta de la abuela, versión corta.",
    "週末に試すこと：設定の見直し",
    "Long read about the history of the place."};

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

class Generator {
public:
    Generator(std::FILE* file, int bookmarks, std::uint64_t seed, int maxIconBytes,
              int duplicates = -1)
        : m_file(file), m_remaining(bookmarks), m_maxIconQuads(std::max(75, maxIconBytes / 4)),
          m_rng(seed), m_total(bookmarks), m_duplicates(duplicates) {}

    GeneratedFile run() {
        put("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
            "<!-- This is an automatically generated file.\n"
            "     It will be read and overwritten.\n"
            "     DO NOT EDIT! -->\n"
            "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; "
            "script-src 'none'; img-src data: *; object-src 'none'\"></meta>\n"
            "<TITLE>Bookmarks</TITLE>\n"
            "<H1>Bookmarks Menu</H1>\n"
            "\n"
            "<DL><p>\n");
        folder(1, "Bookmarks Toolbar", " PERSONAL_TOOLBAR_FOLDER=\"true\"");
        while (m_remaining > 0) {
            folder(1, folderName(), "");
        }
        put("</DL>\n");
        flush();
        m_result.bytes = m_written;
        return m_result;
    }

private:
    static constexpr int kMaxDepth = 4;
    static constexpr std::size_t kFlushAt = 1 << 20;

    void put(std::string_view text) {
        m_out.append(text);
        if (m_out.size() >= kFlushAt) {
            flush();
        }
    }
    void flush() {
        if (std::fwrite(m_out.data(), 1, m_out.size(), m_file) != m_out.size()) {
            throw std::runtime_error("cannot write the generated file");
        }
        m_written += m_out.size();
        m_out.clear();
    }
    void indent(int depth) { m_out.append(static_cast<std::size_t>(depth) * 4, ' '); }
    void Number(std::uint64_t value) { m_out.append(std::to_string(value)); }

    // Seconds since 1970, between 2015 and 2024.
    std::uint64_t date() { return 1420070400u + m_rng.next() % 300000000u; }

    std::string words(int count) {
        int script = m_rng.between(1, 4); // half ASCII, a quarter each of the others
        std::string text;
        for (int i = 0; i < count; ++i) {
            std::string_view word = script <= 2   ? m_rng.pick(kEnglish)
                                    : script == 3 ? m_rng.pick(kJapanese)
                                                  : m_rng.pick(kAccented);
            if (!text.empty() && script != 3) {
                text += ' ';
            }
            text.append(word);
        }
        return text;
    }
    std::string folderName() { return words(m_rng.between(1, 3)); }

    std::string address() {
        std::string url = "https://";
        url.append(m_rng.pick(kHosts));
        for (int i = m_rng.between(1, 5); i > 0; --i) {
            url += '/';
            url.append(m_rng.pick(kPathWords));
        }
        if (m_rng.chance(30)) {
            url += "?id=";
            url.append(std::to_string(m_rng.next() % 1000000));
            url += "&amp;lang=";
            url.append(m_rng.chance(50) ? "en" : "ja");
        }
        return url;
    }

    // A PNG as Firefox inlines it: signature and header, then random data.
    void Icon() {
        put(" ICON=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAABAAAAAQ");
        int quads = m_rng.between(75, m_maxIconQuads);
        for (int i = 0; i < quads; ++i) {
            std::uint64_t bits = m_rng.next();
            for (int j = 0; j < 4; ++j) {
                m_out += kBase64[(bits >> (6 * j)) & 63];
            }
        }
        put("\"");
    }

    // Unique addresses but for the scheduled repeats; only then does this
    // draw more numbers, so that the plain files stay as they were.
    std::string nextAddress() {
        std::string url = address();
        if (m_duplicates < 0) {
            return url;
        }
        const std::int64_t index = m_result.bookmarks - 1;
        const bool repeat = !m_addresses.empty() &&
                            (index + 1) * m_duplicates / m_total > index * m_duplicates / m_total;
        if (!repeat) {
            url.insert(url.find('/', 8), "/n" + std::to_string(m_addresses.size()));
            m_addresses.push_back(url);
            return url;
        }
        std::string copy = m_addresses[m_rng.next() % m_addresses.size()];
        const std::size_t hostEnd = copy.find('/', 8);
        switch (m_rng.between(0, 4)) {
        case 0:
            std::transform(copy.begin() + 8, copy.begin() + static_cast<std::ptrdiff_t>(hostEnd),
                           copy.begin() + 8, [](char c) {
                               return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
                           });
            break;
        case 1:
            copy.insert(hostEnd, ":443");
            break;
        case 2:
            copy += "#section";
            break;
        case 3:
            copy.insert(std::min(copy.find('?'), copy.size()), "/");
            break;
        default:
            break;
        }
        return copy;
    }

    void Bookmark(int depth) {
        --m_remaining;
        ++m_result.bookmarks;
        std::uint64_t added = date();
        std::string url = nextAddress();
        indent(depth);
        put("<DT><A HREF=\"");
        put(url);
        put("\" ADD_DATE=\"");
        Number(added);
        put("\" LAST_MODIFIED=\"");
        Number(added + m_rng.next() % 10000000u);
        put("\"");
        if (m_rng.chance(33)) {
            put(" ICON_URI=\"https://");
            put(m_rng.pick(kHosts));
            put("/favicon.ico\"");
            Icon();
        }
        if (m_rng.chance(5)) {
            put(" TAGS=\"");
            put(m_rng.pick(kPathWords));
            put("\"");
        }
        put(">");
        put(words(m_rng.between(2, 7)));
        put("</A>\n");
        if (m_rng.chance(10)) {
            indent(depth);
            put("<DD>");
            put(m_rng.pick(kDescriptions));
            put("\n");
        }
    }

    void folder(int depth, const std::string& name, std::string_view attributes) {
        ++m_result.folders;
        std::uint64_t added = date();
        indent(depth);
        put("<DT><H3 ADD_DATE=\"");
        Number(added);
        put("\" LAST_MODIFIED=\"");
        Number(added + m_rng.next() % 10000000u);
        put("\"");
        put(attributes);
        put(">");
        put(name);
        put("</H3>\n");
        if (m_rng.chance(5)) {
            indent(depth);
            put("<DD>");
            put(m_rng.pick(kDescriptions));
            put("\n");
        }
        indent(depth);
        put("<DL><p>\n");

        int count = std::min(m_remaining, m_rng.between(50, 150));
        int subfolders = depth < kMaxDepth ? m_rng.between(0, 3) : 0;
        int nextSubfolder = 0;
        for (int i = 0; i < count; ++i) {
            // Subfolders sit among the bookmarks, as a user files them.
            if (nextSubfolder < subfolders && i == count * (nextSubfolder + 1) / (subfolders + 1)) {
                ++nextSubfolder;
                if (m_remaining > 0) {
                    folder(depth + 1, folderName(), "");
                }
            }
            if (m_remaining > 0) {
                Bookmark(depth + 1);
            }
            if (m_rng.chance(1)) {
                indent(depth + 1);
                put("<HR>\n");
            }
        }
        indent(depth);
        put("</DL><p>\n");
    }

    std::FILE* m_file;
    int m_remaining;
    int m_maxIconQuads;
    Rng m_rng;
    std::string m_out;
    std::uint64_t m_written = 0;
    GeneratedFile m_result;
    std::int64_t m_total;
    std::int64_t m_duplicates; // -1: addresses as they come
    std::vector<std::string> m_addresses;
};

GeneratedFile generate(const std::string& path, int bookmarks, std::uint64_t seed, int maxIconBytes,
                       int duplicates) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) {
        throw std::runtime_error("cannot create " + path);
    }
    GeneratedFile result = Generator(file.get(), bookmarks, seed, maxIconBytes, duplicates).run();
    if (std::fclose(file.release()) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
    return result;
}

} // namespace

GeneratedFile generateFirefoxFile(const std::string& path, int bookmarks, std::uint64_t seed,
                                  int maxIconBytes) {
    return generate(path, bookmarks, seed, maxIconBytes, -1);
}

GeneratedFile generateFirefoxFileWithDuplicates(const std::string& path, int bookmarks,
                                                int duplicates, std::uint64_t seed,
                                                int maxIconBytes) {
    return generate(path, bookmarks, seed, maxIconBytes, std::max(0, duplicates));
}
