#pragma once

namespace testing_support {

// A port on 127.0.0.1 on which nothing listens.
unsigned closed_port();

}  // namespace testing_support
