// The desktop's colour-scheme value as the settings portal sends it.

#include <gtest/gtest.h>

#include "shell/color_scheme.h"

namespace {

struct PortalCase {
  const char* text;  // the value in GVariant text form
  std::optional<bool> dark;
};

class PortalValue : public testing::TestWithParam<PortalCase> {};

TEST_P(PortalValue, ReadsDarkOnlyFromOne) {
  GVariant* value = g_variant_parse(nullptr, GetParam().text, nullptr, nullptr, nullptr);
  ASSERT_NE(value, nullptr);
  g_variant_ref_sink(value);
  EXPECT_EQ(shell::portal_value_prefers_dark(value), GetParam().dark);
  g_variant_unref(value);
}

INSTANTIATE_TEST_SUITE_P(ColorScheme, PortalValue,
                         testing::Values(PortalCase{"uint32 1", true}, PortalCase{"uint32 2", false},
                                         PortalCase{"uint32 0", false}, PortalCase{"uint32 7", false},
                                         // older portals answer Read with the value wrapped twice
                                         PortalCase{"<<uint32 1>>", true}, PortalCase{"<uint32 2>", false},
                                         PortalCase{"'dark'", std::nullopt}, PortalCase{"<int32 1>", std::nullopt}));

}  // namespace
