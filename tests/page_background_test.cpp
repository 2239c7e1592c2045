// The colour the web view shows before the page's first frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shell/page_background.h"

namespace {

// Checks the two halves of the web view's first colour: whether the page counts as dark, and which
// colour belongs to each scheme. The scheme cases feed a preference, a GTK_THEME value and a theme
// name to page_prefers_dark, with a null pointer for a value that is unset. The colours are
// compared with those read from the stylesheet in the source tree, so changing them in one place
// alone fails the test.
struct SchemeCase {
  bool prefer_dark;
  const char* gtk_theme_env;
  const char* theme_name;
  bool dark;
};

class PageScheme : public testing::TestWithParam<SchemeCase> {};

TEST_P(PageScheme, FollowsGtkAsTheWebViewDoes) {
  const SchemeCase& c = GetParam();
  EXPECT_EQ(shell::page_prefers_dark(c.prefer_dark, c.gtk_theme_env, c.theme_name), c.dark);
}

// GTK_THEME replaces the theme's name but not the dark preference: "Adwaita" over "Adwaita-dark"
// gives light, yet the last case is dark because the preference is set.
INSTANTIATE_TEST_SUITE_P(PageBackground, PageScheme,
                         testing::Values(SchemeCase{false, nullptr, "Adwaita", false},
                                         SchemeCase{true, nullptr, "Adwaita", true},
                                         SchemeCase{false, nullptr, "Adwaita-dark", true},
                                         SchemeCase{false, nullptr, nullptr, false},
                                         SchemeCase{false, "Adwaita:dark", "Adwaita", true},
                                         SchemeCase{false, "Arc-dark", "Adwaita", true},
                                         // GTK_THEME, once set, outranks the theme's name
                                         SchemeCase{false, "Adwaita", "Adwaita-dark", false},
                                         SchemeCase{true, "Adwaita", "Adwaita", true}));

std::string hex(const GdkRGBA& c) {
  // Room for "#", six digits and the closing zero.
  char out[8];
  // Adding 0.5 rounds to the nearest step; the cast alone would cut 25.99 down to 25. The digits
  // come out in lower case and are compared as text, so the stylesheet has to use lower case too.
  std::snprintf(out, sizeof out, "#%02x%02x%02x", int(c.red * 255 + 0.5), int(c.green * 255 + 0.5),
                int(c.blue * 255 + 0.5));
  return out;
}

// The stylesheet's surface-0, light first, then the dark one.
std::vector<std::string> stylesheet_grounds() {
  std::ifstream in(VOSTREL_SOURCE_DIR "/frontend/src/frame/theme.css");
  std::stringstream text;
  text << in.rdbuf();
  std::string css = text.str();
  std::vector<std::string> found;
  // Matches six-digit hex colours only; a shorthand or a named colour would go uncounted.
  std::regex ground("--surface-0:\\s*(#[0-9a-fA-F]{6})");
  for (auto it = std::sregex_iterator(css.begin(), css.end(), ground); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

TEST(PageBackground, IsThePagesOwnGroundInEachScheme) {
  auto grounds = stylesheet_grounds();
  // Stops before the indexing below. An unreadable stylesheet ends here as well, since it yields
  // no matches.
  ASSERT_EQ(grounds.size(), 2u);
  EXPECT_EQ(hex(shell::page_background(false)), grounds[0]);
  EXPECT_EQ(hex(shell::page_background(true)), grounds[1]);
  EXPECT_EQ(shell::page_background(true).alpha, 1.0);
}

}  // namespace
