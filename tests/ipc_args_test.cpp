// The argument kinds: what each accepts and what it rejects, and how the
// rejection names the key and the command.

#include <gtest/gtest.h>

#include <functional>

#include "ipc/command.h"

namespace {

using nlohmann::json;

// Pins down how JSON arguments become typed C++ values and how a command turns a bad argument into
// an error answer. The kinds are first read directly, through tables of accepted and rejected JSON
// or single calls, where a rejection is a thrown ipc::InvalidArgument. Whole commands then go
// through ipc::run_command, which hands back failures as an error value instead of throwing. The
// last tables feed texts holding U+0000 to the kinds that carry text.
struct KindCase {
  // Becomes the end of the test's name, so within a table it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  const char* args;  // JSON arguments object
  bool accepted;
};

// Turns a read into yes or no by dropping the value. Only InvalidArgument counts as a rejection;
// another exception type passes through and fails the test instead of looking like a refusal.
template <typename Spec>
bool accepts(const Spec& spec, const json& args) {
  try {
    spec.read(args, "cmd");
    return true;
  } catch (const ipc::InvalidArgument&) {
    return false;
  }
}

class UnsignedKind : public ::testing::TestWithParam<KindCase> {};
TEST_P(UnsignedKind, AcceptsOnlyWholeNonNegativeNumbers) {
  EXPECT_EQ(accepts(ipc::Unsigned{"hunkIndex"}, json::parse(GetParam().args)), GetParam().accepted);
}
// The largest accepted value is 2^64 - 1. One more no longer fits 64 bits, so the JSON parser
// holds it as a floating-point number, as it does 2.0 and 2e0; these are refused for their form,
// even where the value is whole.
INSTANTIATE_TEST_SUITE_P(Table, UnsignedKind,
                         ::testing::Values(KindCase{"two", R"({"hunkIndex":2})", true},
                                           KindCase{"zero", R"({"hunkIndex":0})", true},
                                           KindCase{"max", R"({"hunkIndex":18446744073709551615})", true},
                                           KindCase{"too_large", R"({"hunkIndex":18446744073709551616})", false},
                                           KindCase{"fraction_form", R"({"hunkIndex":2.0})", false},
                                           KindCase{"exponent", R"({"hunkIndex":2e0})", false},
                                           KindCase{"negative", R"({"hunkIndex":-1})", false},
                                           KindCase{"string", R"({"hunkIndex":"2"})", false},
                                           KindCase{"null", R"({"hunkIndex":null})", false},
                                           KindCase{"absent", R"({})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class BoolKind : public ::testing::TestWithParam<KindCase> {};
TEST_P(BoolKind, AcceptsOnlyTheLiterals) {
  EXPECT_EQ(accepts(ipc::Bool{"staged"}, json::parse(GetParam().args)), GetParam().accepted);
}
// Nothing is coerced: neither 0 nor the text "true" stands in for a literal, and null is not read
// as false.
INSTANTIATE_TEST_SUITE_P(Table, BoolKind,
                         ::testing::Values(KindCase{"true_literal", R"({"staged":true})", true},
                                           KindCase{"false_literal", R"({"staged":false})", true},
                                           KindCase{"zero", R"({"staged":0})", false},
                                           KindCase{"word", R"({"staged":"true"})", false},
                                           KindCase{"null", R"({"staged":null})", false},
                                           KindCase{"absent", R"({})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArgumentKinds, StringAllowsEmptyButNotNullOrOtherTypes) {
  EXPECT_EQ(ipc::String{"repoPath"}.read(json::parse(R"({"repoPath":""})"), "status"), "");
  EXPECT_FALSE(accepts(ipc::String{"repoPath"}, json::parse(R"({"repoPath":null})")));
  EXPECT_FALSE(accepts(ipc::String{"repoPath"}, json::parse(R"({"repoPath":1})")));
  EXPECT_FALSE(accepts(ipc::String{"repoPath"}, json::parse(R"({})")));
}

TEST(ArgumentKinds, OptionalStringTreatsAbsentAndNullAsNone) {
  ipc::OptionalString spec{"remoteUrl"};
  EXPECT_EQ(spec.read(json::parse(R"({})"), "init_repo"), std::nullopt);
  EXPECT_EQ(spec.read(json::parse(R"({"remoteUrl":null})"), "init_repo"), std::nullopt);
  EXPECT_EQ(spec.read(json::parse(R"({"remoteUrl":"u"})"), "init_repo"), std::optional<std::string>("u"));
  // None is only for an absent key or null; a value of the wrong type is still an error.
  EXPECT_FALSE(accepts(spec, json::parse(R"({"remoteUrl":5})")));
}

TEST(ArgumentKinds, OptionalBoolTreatsAbsentAndNullAsNoneAndTakesOnlyTheLiterals) {
  ipc::OptionalBool spec{"expectedUncommitted"};
  EXPECT_EQ(spec.read(json::parse(R"({})"), "c"), std::nullopt);
  EXPECT_EQ(spec.read(json::parse(R"({"expectedUncommitted":null})"), "c"), std::nullopt);
  // A given false must come back as a held false, distinct from the none of an absent key.
  EXPECT_EQ(spec.read(json::parse(R"({"expectedUncommitted":false})"), "c"), std::optional<bool>(false));
  EXPECT_EQ(spec.read(json::parse(R"({"expectedUncommitted":true})"), "c"), std::optional<bool>(true));
  EXPECT_FALSE(accepts(spec, json::parse(R"({"expectedUncommitted":0})")));
  EXPECT_FALSE(accepts(spec, json::parse(R"({"expectedUncommitted":"true"})")));
}

TEST(ArgumentKinds, OptionalStringArrayKeepsEmptyApartFromNone) {
  ipc::OptionalStringArray spec{"paths"};
  auto empty = spec.read(json::parse(R"({"paths":[]})"), "stash");
  // Has to stop the test on failure, because the next line dereferences the optional.
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(spec.read(json::parse(R"({"paths":null})"), "stash"), std::nullopt);
  // One bad element refuses the whole array; it is not skipped to return just "a".
  EXPECT_FALSE(accepts(spec, json::parse(R"({"paths":["a",1]})")));
  EXPECT_FALSE(accepts(spec, json::parse(R"({"paths":"a"})")));
}

TEST(ArgumentKinds, UnsignedArrayRejectsAnyBadElement) {
  ipc::UnsignedArray spec{"lineIndices"};
  EXPECT_EQ(spec.read(json::parse(R"({"lineIndices":[0,3]})"), "c"), (std::vector<std::uint64_t>{0, 3}));
  // An empty array is a valid value here, but null is not, unlike in the optional kinds.
  EXPECT_TRUE(spec.read(json::parse(R"({"lineIndices":[]})"), "c").empty());
  EXPECT_FALSE(accepts(spec, json::parse(R"({"lineIndices":[1,-1]})")));
  EXPECT_FALSE(accepts(spec, json::parse(R"({"lineIndices":null})")));
}

// A command with three string parameters, as the table writes its rows.
std::string g_seen;
// Leaves a trace in g_seen so that a test can tell whether it ran, and joins its parameters with
// bars so that a swapped order shows in the answer.
std::expected<std::string, std::string> echo_worker(std::string a, std::string b, std::string c) {
  g_seen = a + b + c;
  return a + "|" + b + "|" + c;
}
// The specs are listed in the order of the worker's parameters; that order, not the order of keys
// in the JSON, decides which value goes where.
const ipc::AsyncCommand kEcho{"echo_three", [](const ipc::Args& a) {
                                return ipc::call(echo_worker, a, ipc::String{"first"}, ipc::String{"second"},
                                                 ipc::String{"third"});
                              }};

TEST(CommandBody, ReadsArgumentsInOrderAndIgnoresExtraKeys) {
  // The keys come as third, first, second, yet the worker gets 1, 2, 3. The unknown key "other"
  // causes no error.
  auto answer = ipc::run_command(kEcho, json::parse(R"({"third":"3","first":"1","second":"2","other":7})"));
  ASSERT_TRUE(answer.has_value());
  // The answer is JSON text, so the quotes around 1|2|3 are part of it.
  EXPECT_EQ(*answer, R"("1|2|3")");
}

TEST(CommandBody, NamesTheFirstMissingKeyAndDoesNotRunTheWorker) {
  // The worker leaves its text here whenever it runs, so a value from an earlier test in the same
  // process would spoil the emptiness check below.
  g_seen.clear();
  auto answer = ipc::run_command(kEcho, json::parse(R"({"second":"2"})"));
  ASSERT_FALSE(answer.has_value());
  EXPECT_NE(answer.error().find("`first`"), std::string::npos) << answer.error();
  EXPECT_NE(answer.error().find("echo_three"), std::string::npos) << answer.error();
  // Both first and third are missing, but the error names just the first in parameter order.
  EXPECT_EQ(answer.error().find("third"), std::string::npos) << answer.error();
  EXPECT_TRUE(g_seen.empty());
}

TEST(CommandBody, AThrowingWorkerFailsOnlyItsOwnCall) {
  // The body throws an ordinary exception, not InvalidArgument, to show that run_command turns
  // this too into an error answer, keeping the exception's text after its own prefix.
  const ipc::AsyncCommand boom{"boom", [](const ipc::Args&) -> ipc::Answer { throw std::runtime_error("kaput"); }};
  auto failed = ipc::run_command(boom, json::object());
  ASSERT_FALSE(failed.has_value());
  EXPECT_TRUE(failed.error().starts_with("internal error: ")) << failed.error();
  EXPECT_NE(failed.error().find("kaput"), std::string::npos);
  // A later command still answers normally after the failure.
  EXPECT_TRUE(ipc::run_command(kEcho, json::parse(R"({"first":"a","second":"b","third":"c"})")).has_value());
}

}  // namespace

namespace {

// U+0000 in any text argument is refused: the program hands texts to git and
// to the system as C strings, where ".git\0" would pass as something other than
// ".git" and then name ".git".
struct NulCase {
  const char* name;
  // Wraps the read so that kinds of different types fit in one table. The value read is dropped,
  // since only the exception matters.
  std::function<void(const json&)> read;
  json args;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const NulCase& c, std::ostream* os) { *os << c.name; }

class NulInText : public ::testing::TestWithParam<NulCase> {};

TEST_P(NulInText, IsTheInvalidArgumentRejection) {
  try {
    GetParam().read(GetParam().args);
    // Reached only if the read returned. It records a failure without throwing, so the handler
    // below cannot mistake it for a rejection.
    ADD_FAILURE() << "accepted";
  } catch (const ipc::InvalidArgument& e) {
    // The same start is expected for every row: even when the NUL sits in an array element or a
    // record's member, the message names the argument's key, `path`.
    EXPECT_TRUE(std::string(e.what()).starts_with("invalid args `path` for command `discard_file`: invalid value: "))
        << e.what();
  }
}

struct Named {
  std::string name;
};
// The JSON library finds this by the type of its argument when it converts an object to Named;
// at() throws if the member is missing.
void from_json(const json& j, Named& n) { n.name = j.at("name").get<std::string>(); }

// The length is given because a string built from the literal alone would end at the NUL and be
// empty.
const std::string kNul("\0", 1);

// The NUL stands at the end, alone, in the middle, in the second element after a good one, and
// inside a record, where the argument is an array of one object with a "name" member. Looking only
// at the top-level value or the first element would miss the last two.
INSTANTIATE_TEST_SUITE_P(
    Table, NulInText,
    ::testing::Values(
        NulCase{"string", [](const json& a) { ipc::String{"path"}.read(a, "discard_file"); },
                json{{"path", ".git" + kNul}}},
        NulCase{"string_only_nul", [](const json& a) { ipc::String{"path"}.read(a, "discard_file"); },
                json{{"path", kNul}}},
        NulCase{"optional_string", [](const json& a) { ipc::OptionalString{"path"}.read(a, "discard_file"); },
                json{{"path", "a" + kNul + "b"}}},
        NulCase{"string_array_element",
                [](const json& a) { ipc::OptionalStringArray{"path"}.read(a, "discard_file"); },
                json{{"path", {"fine.txt", ".git" + kNul}}}},
        NulCase{"record_array_member", [](const json& a) { ipc::RecordArray<Named>{"path"}.read(a, "discard_file"); },
                json{{"path", {{{"name", "x" + kNul}}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NulInText, OtherControlCharactersStay) {
  // The literal is split before b because b is a hex digit and would otherwise be taken into the
  // \x1f escape.
  EXPECT_EQ(ipc::String{"path"}.read(json{{"path", "a\x01\x1f" "b"}}, "discard_file"), "a\x01\x1f" "b");
}

}  // namespace
