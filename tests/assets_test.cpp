// Serving the embedded front end: the path rules, fallbacks and headers.

#include <gtest/gtest.h>

#include <brotli/encode.h>

#include "shell/assets.h"

namespace {

// BrotliEncoderCompress takes size as the room in out and sets it to the bytes written. The buffer
// therefore starts at the worst-case length and is cut to the real one at the end.
std::vector<unsigned char> compress(std::string_view s) {
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(s.size()) + 16);
  std::size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, s.size(),
                        reinterpret_cast<const uint8_t*>(s.data()), &size, out.data());
  out.resize(size);
  return out;
}

const std::string kPage = "<!doctype html>\n<html lang=\"en\"><body><div id=\"root\"></div></body></html>\n";
const std::string kScript = "console.log('hi');";
const std::string kStyle = "body{margin:0}";

class AssetServing : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared: compressed bytes, then entries made
  // from them, then table made from entries. Reordering these lines would build a member from one
  // that isn't ready yet.
  std::vector<unsigned char> page = compress(kPage), script = compress(kScript), style = compress(kStyle);
  std::vector<shell::EmbeddedAsset> entries{{"/index.html", page},
                                            {"/assets/index-abc_-.js", script},
                                            {"/assets/index-B7Pl6y6k.css", style}};
  shell::AssetTable table{entries, {}};
  // The path is appended to the origin as it stands, so an empty path asks for the bare origin
  // with no slash after it.
  shell::AssetResponse get(std::string_view path) {
    return shell::serve_asset(table, std::string("vostrel://app") + std::string(path), "vostrel://app");
  }
};

TEST_F(AssetServing, RootPageAndTrailingSlashGiveThePage) {
  // The last path shows that a trailing slash is dropped before the lookup.
  for (const char* path : {"", "/", "/index.html", "/index.html/"}) {
    auto r = get(path);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.body, kPage) << path;
    EXPECT_EQ(r.content_type, "text/html") << path;
    EXPECT_EQ(r.headers["Access-Control-Allow-Origin"], "vostrel://app");
    // The table's second initialiser is empty here, and the header must then be absent, not
    // present with a blank value.
    EXPECT_FALSE(r.headers.contains("Content-Security-Policy"));
  }
}

TEST_F(AssetServing, QueryAndFragmentAreIgnored) {
  // An unknown path also answers 200, so the body is what tells a real hit from the fallback page.
  EXPECT_EQ(get("/assets/index-abc_-.js?v=3").body, kScript);
  EXPECT_EQ(get("/assets/index-abc_-.js#top").body, kScript);
  EXPECT_EQ(get("/assets/index-abc_-.js").content_type, "text/javascript");
}

TEST_F(AssetServing, PercentEncodingIsDecoded) {
  // %2D is the code for "-", so this decodes to /assets/index-B7Pl6y6k.css. Looked up undecoded,
  // it would miss and the page would come back instead of the style sheet.
  auto r = get("/assets/index%2DB7Pl6y6k.css");
  EXPECT_EQ(r.body, kStyle);
  EXPECT_EQ(r.content_type, "text/css");
}

TEST_F(AssetServing, UnknownPathsFallBackToThePage) {
  // Even a missing script answers 200 with the page. /INDEX.HTML gets here as a miss too, since
  // names are matched by case.
  for (const char* path : {"/settings", "/INDEX.HTML", "/assets/missing.js"}) {
    auto r = get(path);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.body, kPage) << path;
  }
}

TEST_F(AssetServing, AUrlOutsideTheOriginIsTheEmptyPath) {
  // The path names an entry that exists, yet the page is expected: the origin doesn't match, so
  // nothing after it is looked up.
  auto r = shell::serve_asset(table, "https://example.com/assets/index-abc_-.js", "vostrel://app");
  EXPECT_EQ(r.body, kPage);
}

TEST_F(AssetServing, LookupAddsTheLeadingSlash) {
  EXPECT_EQ(table.get("index.html"), table.get("/index.html"));
  // The fallback belongs to serve_asset; the table itself answers nullopt for an unknown name.
  EXPECT_EQ(table.get("/INDEX.HTML"), std::nullopt);
}

TEST_F(AssetServing, FilesPreparedAheadAreServedOnceThenDecompressedAgain) {
  // Another table with the same paths and other bytes takes nothing prepared for this one.
  const std::vector<unsigned char> other_script = compress("other();");
  const shell::EmbeddedAsset other_entries[] = {{"/assets/index-abc_-.js", other_script}};
  const shell::AssetTable other{other_entries, {}};
  // This runs before the other table is asked, so that prepared content for the same path exists
  // and could be mixed up with it.
  shell::prepare_assets_ahead(table);
  EXPECT_EQ(other.get("/assets/index-abc_-.js"), "other();");
  // Two rounds cover both ways to a body: the first may use up the prepared copies, the second has
  // to decompress, and the bytes must be equal.
  for (int request = 0; request < 2; ++request) {
    EXPECT_EQ(get("/").body, kPage) << request;
    EXPECT_EQ(get("/assets/index-abc_-.js").body, kScript) << request;
    EXPECT_EQ(get("/assets/index-B7Pl6y6k.css").body, kStyle) << request;
  }
}

TEST(AssetServingWithoutPage, MissingEverywhereIsStatus500) {
  // With no /index.html the fallback fails as well, which is the case that gives 500.
  shell::AssetTable empty{{}, {}};
  auto r = shell::serve_asset(empty, "vostrel://app/nothing/", "vostrel://app");
  EXPECT_EQ(r.status, 500);
  // "/nothing/" is reported without its leading and trailing slash.
  EXPECT_EQ(r.body, "asset not found: nothing");
  EXPECT_EQ(r.headers["Access-Control-Allow-Origin"], "vostrel://app");
}

TEST(AssetServingWithoutPage, UndecodableBytesCountAsAbsent) {
  // These bytes are no Brotli stream, so the entry exists but can't be unpacked; get must answer
  // nullopt, not partial output.
  const unsigned char junk[] = {1, 2, 3, 4, 5};
  shell::EmbeddedAsset entries[] = {{"/index.html", junk}};
  shell::AssetTable table{entries, {}};
  EXPECT_EQ(table.get("/index.html"), std::nullopt);
}

TEST(EmbeddedTable, HoldsTheBuiltFrontEnd) {
  shell::AssetTable table = shell::embedded_asset_table();
  auto page = table.get("/index.html");
  ASSERT_TRUE(page.has_value());
  EXPECT_NE(page->find("<div id=\"root\"></div>"), std::string::npos);
  // An entry that was embedded damaged would show up here by its path.
  for (const auto& entry : table.entries)
    EXPECT_TRUE(table.get(entry.path).has_value()) << entry.path;
}

}  // namespace
