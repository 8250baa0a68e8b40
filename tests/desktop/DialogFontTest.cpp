#include <gtest/gtest.h>

#include <filesystem>

#include "platform/desktop/DialogFont.h"

// The setup installs DejaVu; fontconfig must find it wherever the system
// keeps it, as an outline face ImGui can read.
TEST(DialogFont, FontconfigFindsAnOutlineFaceThatExists) {
    std::string file = desktop::dialogFontFile();
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    std::string extension = std::filesystem::path(file).extension().string();
    EXPECT_TRUE(extension == ".ttf" || extension == ".otf") << file;
    EXPECT_NE(file.find("DejaVuSans"), std::string::npos) << file;
}
