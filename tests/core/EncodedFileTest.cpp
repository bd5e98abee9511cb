// Bookmark files in encodings other than UTF-8, through the reader and the
// writer.

#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"
#include "platform/Charset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;

std::string Fixture(std::string_view name) {
    return std::string(PINBOX_TEST_DATA_DIR) + "/encodings/" + std::string(name);
}

// What every fixture of tests/data/encodings holds, as the model has it.
const char* const kFixtureDump =
    "+ \"Bookmark\"\n"
    "  + \"日本語のフォルダ\" // \"フォルダの説明\"\n"
    "    - \"ﾆｭｰｽ &amp; 天気～①\" <\"https://example.jp/?q=検索&amp;page=2\"> text=255 "
    "back=16777215 // \"毎日読む\"\n"
    "  - \"Example\" <\"https://example.org/\"> text=0 back=16777215\n";

struct FixtureCase {
    const char* file;
    const char* chosen; // the encoding the user picked, or none
    // The name the reader must report in the format, whether it was found out or chosen.
    const char* encoding;
};

const FixtureCase kFixtures[] = {
    {"shift_jis.htm", "", "Shift_JIS"},
    {"utf-16le.htm", "", "UTF-16LE"},
    {"utf-16be.htm", "", "UTF-16BE"},
    // Without a declaration EUC-JP is not told from Shift_JIS; the user picks it.
    {"euc-jp.htm", "EUC-JP", "EUC-JP"},
    // Declared by its META line, which is written back as read.
    {"euc-jp-declared.htm", "", "EUC-JP"},
};

TEST(EncodedFile, FixturesReadIntoUtf8AndSaveBackByteForByte) {
    pinbox::test::TempDir dir;
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        Model model;
        // Filled in by the reader and handed on to the writer below; it is what carries the
        // encoding from the loaded file to the saved one.
        BookmarkFileFormat format;
        ASSERT_TRUE(
            readBookmarkFile(Fixture(c.file), model.tree, model.root, kColors, &format, c.chosen));
        EXPECT_EQ(format.encoding, c.encoding);
        // One dump serves all the fixtures, so the model's text must not depend on the file's
        // encoding. The title includes ①, which is a vendor extension of the Japanese character
        // set: a converter limited to the plain standard would fail here.
        EXPECT_EQ(dumpTree(model.tree, model.root), kFixtureDump);

        const std::string saved = dir / c.file;
        ASSERT_TRUE(writeBookmarkFile(saved, model.tree, model.root, kColors, {}, format));
        EXPECT_EQ(pinbox::test::readFile(saved), pinbox::test::readFile(Fixture(c.file)));
    }
}

TEST(EncodedFile, ADeclaredEncodingIsReadFromTheMetaLine) {
    Model model;
    BookmarkFileFormat format;
    ASSERT_TRUE(
        readBookmarkFile(Fixture("euc-jp-declared.htm"), model.tree, model.root, kColors, &format));
    // No encoding is passed in this call, so the name can come from nowhere but the file.
    EXPECT_EQ(format.encoding, "EUC-JP");
    EXPECT_EQ(dumpTree(model.tree, model.root), kFixtureDump);
}

TEST(EncodedFile, AnEditedTitleIsSavedInTheFilesEncoding) {
    pinbox::test::TempDir dir;
    Model model;
    BookmarkFileFormat format;
    ASSERT_TRUE(
        readBookmarkFile(Fixture("shift_jis.htm"), model.tree, model.root, kColors, &format));
    // The fixture's one subfolder, whose first entry is given the new title below.
    Folder* folder = model.tree.firstChild(model.root);
    // "新しい名前" and a euro sign, which Shift_JIS cannot hold.
    model.tree.contentsOf(folder)->m_itemList.front()->setTitle("新しい名前 €");
    const std::string saved = dir / "saved.htm";
    ASSERT_TRUE(writeBookmarkFile(saved, model.tree, model.root, kColors, {}, format));

    std::string bytes = pinbox::test::readFile(saved);
    // The five Japanese characters take two bytes each. The euro sign is U+20AC, 8364 in decimal,
    // and is saved as that numeric reference instead of being lost.
    EXPECT_NE(bytes.find(">\x90\x56\x82\xb5\x82\xa2\x96\xbc\x91\x4f &#8364;</A>"),
              std::string::npos);
    // The fixed head lines are in Shift_JIS too.
    EXPECT_NE(bytes.find("<TITLE>\x83\x75\x83\x62\x83\x4e\x83\x7d\x81\x5b\x83\x4e</TITLE>"),
              std::string::npos);

    Model again;
    BookmarkFileFormat againFormat;
    ASSERT_TRUE(readBookmarkFile(saved, again.tree, again.root, kColors, &againFormat));
    EXPECT_EQ(againFormat.encoding, "Shift_JIS");
    // The reference is kept as text when read, like &amp; elsewhere, so the title comes back with
    // &#8364; and not with the sign itself.
    EXPECT_NE(dumpTree(again.tree, again.root).find("\"新しい名前 &#8364;\""), std::string::npos);
}

TEST(EncodedFile, AFileThatCannotBeDecodedIsRefusedNotReadAsEmpty) {
    pinbox::test::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* chosen;
    };
    // In the first case 0x81 opens a two-byte Shift_JIS character, but 0x20 cannot be its second
    // byte. The second has a byte-order mark, two whole characters and half of a third: seven
    // bytes, with the length given because the text contains NULs.
    const Case cases[] = {
        {"declared Shift_JIS with a broken character",
         "<META charset=\"Shift_JIS\">\n<DL><p>\n<DT><A HREF=\"x\">\x81\x20</A>\n</DL><p>\n", ""},
        {"UTF-16 cut in the middle of a character", std::string("\xFF\xFE<\0D\0L", 7), ""},
        {"EUC-JP chosen for a Shift_JIS file", pinbox::test::readFile(Fixture("shift_jis.htm")),
         "EUC-JP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pinbox::test::writeFile(dir / "bad.htm", c.bytes);
        Model model;
        // The format pointer may be null when the caller has no use for it.
        pinbox::IoResult read =
            readBookmarkFile(dir / "bad.htm", model.tree, model.root, kColors, nullptr, c.chosen);
        EXPECT_FALSE(read.ok);
        // The kind sets a decoding failure apart from other read errors, so a caller need not
        // search the reason text.
        EXPECT_EQ(read.kind, pinbox::IoResult::Kind::Undecodable);
        EXPECT_NE(read.reason.find("cannot be read as"), std::string::npos) << read.reason;
    }
}

TEST(EncodedFile, ALongFileIsConvertedWhole) {
    pinbox::test::TempDir dir;
    // Far more than any buffer of the reader: every bookmark must come.
    std::string text = "<DL><p>\r\n";
    constexpr int kBookmarks = 20000;
    for (int i = 0; i < kBookmarks; ++i) {
        // The four escaped bytes are 日本 in Shift_JIS. The last, 0x7B, is also the ASCII code of a
        // brace, so the pairs must be read as units.
        text += "<DT><A HREF=\"http://a/" + std::to_string(i) + "\">\x93\xFA\x96\x7B " +
                std::to_string(i) + "</A>\r\n";
    }
    text += "</DL><p>\r\n";
    pinbox::test::writeFile(dir / "long.htm", text);
    Model model;
    BookmarkFileFormat format;
    ASSERT_TRUE(readBookmarkFile(dir / "long.htm", model.tree, model.root, kColors, &format));
    // Nothing in the text declares an encoding, so this one is worked out from the bytes.
    EXPECT_EQ(format.encoding, "Shift_JIS");
    const auto& entries = model.tree.contentsOf(model.root)->m_itemList;
    // Must hold before back() is used, which is undefined on an empty list. The last title then
    // shows that the end of the file arrived too.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kBookmarks));
    EXPECT_EQ(std::string(entries.back()->title()), "日本 " + std::to_string(kBookmarks - 1));
}

TEST(EncodedFile, AWriterThatCannotUseTheEncodingFailsAndWritesNothing) {
    pinbox::test::TempDir dir;
    Model model;
    pinbox::test::writeFile(dir / "kept.htm", "old bytes");
    BookmarkFileFormat format;
    format.encoding = "no-such-encoding";
    // The target already exists, and the failure must come before its content is touched: the old
    // bytes are compared below.
    pinbox::IoResult written =
        writeBookmarkFile(dir / "kept.htm", model.tree, model.root, kColors, {}, format);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(pinbox::test::readFile(dir / "kept.htm"), "old bytes");
}

} // namespace

namespace {

// Read again in another encoding than its META line declares, a file is
// saved declaring the one it is written in; only that charset changes.
TEST(EncodedFile, ASaveDeclaresTheEncodingTheFileIsWrittenIn) {
    // The pieces join around the label: this one stops right after "charset=" and rest starts with
    // the closing quote, so head + meta + label + rest is a complete file.
    const std::string meta = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=";
    const std::string head = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<!-- a comment -->\n";
    const std::string rest = "\">\n<TITLE>T</TITLE>\n\n<DL><p>\n<DT><A HREF=\"u\">t</A>\n"
                             "</DL><p>\n";
    struct Case {
        const char* what;
        std::string declared; // the file's header
        const char* chosen;   // the encoding it is read in; empty: as it says
        std::string saved;    // the header it is saved with
    };
    // The text is plain ASCII, which has the same bytes in all the encodings used here, so the
    // label is all that can differ. Labels are compared by the encoding they stand for: latin1 and
    // x-sjis stay because they are other names for Windows-1252 and Shift_JIS.
    const Case cases[] = {
        {"reopened in another encoding", head + meta + "Shift_JIS" + rest, "EUC-JP",
         head + meta + "EUC-JP" + rest},
        {"reopened as UTF-8", head + meta + "iso-8859-1" + rest, "UTF-8",
         head + meta + "UTF-8" + rest},
        {"read as declared: the label's own spelling stays", head + meta + "x-sjis" + rest, "",
         head + meta + "x-sjis" + rest},
        {"a label for the same encoding stays", head + meta + "latin1" + rest, "Windows-1252",
         head + meta + "latin1" + rest},
        {"the HTML5 form", head + "<meta charset='Shift_JIS'>\n<DL><p>\n</DL><p>\n", "Windows-1252",
         head + "<meta charset='Windows-1252'>\n<DL><p>\n</DL><p>\n"},
        {"no declaration: none is added", head + "<DL><p>\n</DL><p>\n", "Shift_JIS",
         head + "<DL><p>\n</DL><p>\n"},
    };
    pinbox::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pinbox::test::writeFile(dir / "in.htm", c.declared);
        Model model;
        BookmarkFileFormat format;
        ASSERT_TRUE(
            readBookmarkFile(dir / "in.htm", model.tree, model.root, kColors, &format, c.chosen));
        // Must be true exactly for the cases whose saved header differs from the one read, so the
        // two columns of the table also give the expected answer here.
        const bool differs = pinbox::declaresOtherCharset(format.header, format.encoding);
        EXPECT_EQ(differs, c.saved != c.declared);
        ASSERT_TRUE(
            writeBookmarkFile(dir / "out.htm", model.tree, model.root, kColors, {}, format));
        EXPECT_EQ(pinbox::test::readFile(dir / "out.htm"), c.saved);
    }
    // A UTF-16 file is told by its byte-order mark, whatever it declares.
    EXPECT_FALSE(pinbox::declaresOtherCharset(head + meta + "UTF-16" + rest, "UTF-16LE"));
}

// Each line of a saved file ends as the file's first line did, whatever the
// encoding; a file Pinbox makes ends its lines with CR LF.
TEST(EncodedFile, ASaveKeepsTheLineEndsTheFileWasReadWith) {
    // The template uses LF throughout. It has line breaks inside the two DD comments as well as
    // between tags, so text from the model and lines the writer adds are both covered.
    const std::string lf = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                           "charset=Shift_JIS\">\n"
                           "<DL><p>\n"
                           "<DT><H3 FOLDED>F</H3>\n"
                           "<DD>about\nF\n"
                           "<DL><p>\n"
                           "<DT><A HREF=\"u\">\x93\xFA\x96\x7B</A>\n"
                           "<DD>two\nlines\n"
                           "<HR>\n"
                           "</DL><p>\n"
                           "</DL><p>\n";
    auto ending = [&](const std::string& end) {
        std::string out;
        for (char c : lf) {
            // Replacing byte by byte leaves the Shift_JIS title whole, since the second byte of a
            // two-byte character there is 0x40 or higher and cannot be a line feed.
            out += c == '\n' ? end : std::string(1, c);
        }
        return out;
    };
    pinbox::test::TempDir dir;
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        // PrintToString shows the line end as an escape, which keeps the trace readable when a
        // case fails.
        SCOPED_TRACE(testing::PrintToString(end));
        const std::string bytes = ending(end);
        pinbox::test::writeFile(dir / "in.htm", bytes);
        Model model;
        BookmarkFileFormat format;
        ASSERT_TRUE(readBookmarkFile(dir / "in.htm", model.tree, model.root, kColors, &format));
        EXPECT_EQ(format.encoding, "Shift_JIS");
        ASSERT_TRUE(
            writeBookmarkFile(dir / "out.htm", model.tree, model.root, kColors, {}, format));
        // Compares the whole file: for "\r", say, a single "\n" left inside a comment would fail.
        EXPECT_EQ(pinbox::test::readFile(dir / "out.htm"), bytes);
    }
}

} // namespace
