/*
 * Checks that the address options survive a write to the settings file and a read back, with a
 * missing file giving the defaults.
 */
#include "duplicates/AddressSettings.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using pinbox::test::TempDir;

TEST(AddressSettings, EachOptionIsKeptInTheSettingsFile) {
    TempDir dir;
    const std::string ini = dir / "Pinbox.ini";
    EXPECT_EQ(readAddressOptions(ini), AddressOptions{}) << "a missing file: every option off";
    // Another section is there first, so that the write is seen to add its own and leave TopMost
    // alone.
    pinbox::test::writeFile(ini, "[Settings]\nTopMost=1\n");
    AddressOptions options;
    options.ignoreWww = true;
    options.ignoreTracking = true;
    ASSERT_TRUE(writeAddressOptions(options, ini));
    EXPECT_EQ(readAddressOptions(ini), options);
    const std::string text = pinbox::test::readFile(ini);
    EXPECT_NE(text.find("TopMost=1"), std::string::npos) << text;
    EXPECT_NE(text.find("[Duplicates]"), std::string::npos) << text;
    EXPECT_NE(text.find("IgnoreWww=1"), std::string::npos) << text;
    // An option that is off is written as 0 rather than left out.
    EXPECT_NE(text.find("SameScheme=0"), std::string::npos) << text;

    // This write goes over values already there: SameScheme must change from 0 to 1.
    AddressOptions every{true, true, true, true, true};
    ASSERT_TRUE(writeAddressOptions(every, ini));
    EXPECT_EQ(readAddressOptions(ini), every);
}

} // namespace
