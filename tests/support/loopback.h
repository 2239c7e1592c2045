#pragma once
// Ports of 127.0.0.1 for tests that need a remote which refuses or never answers.

namespace testing_support {

// Binds the TCP socket `fd` to a free port of 127.0.0.1 and answers the port.
int bind_loopback(int fd);

// A port of 127.0.0.1 that nothing listens on.
int closed_loopback_port();

}  // namespace testing_support
