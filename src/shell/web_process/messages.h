#pragma once
// What the window says to the page's web process, beside the page itself.

namespace shell {

// The page has let go of a large amount of data: hand back what is unused.
inline constexpr const char* kReleaseMemoryMessage = "release-memory";

// The folder, beside the executable, that holds the web process extension.
inline constexpr const char* kWebProcessFolder = "web-process";

}  // namespace shell
