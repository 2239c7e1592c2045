/*
 * Turns a commit graph into compact JSON by appending to one string passed down by reference.
 * graph_wire_text writes the outer frame and walks the commits, then the edges; each record's
 * writer sends its strings through put_text and its numbers through put_number. Each writer emits
 * a complete value, and the commas between values belong to the loop that calls it.
 */
#include "git/log/wire.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "git/log.h"

namespace git::log {
namespace {

// Texts come from git's output, already decoded to valid UTF-8; only quotes,
// backslashes and control characters need escaping, as in the JSON dump.
bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void put_escaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
  }
}

// Whether any of the eight bytes of `word` needs escaping, tested at once.
bool word_needs_escape(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  auto has_zero_byte = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  // A borrow can wrongly flag only a byte above one that truly matched, so the answer for the
  // whole word is exact. `~word` drops bytes from 0x80 up, which lets UTF-8 sequences pass as
  // plain.
  const bool below_space = ((word - kOnes * 0x20) & ~word & kHighs) != 0;
  return below_space || has_zero_byte(word ^ (kOnes * '"')) || has_zero_byte(word ^ (kOnes * '\\'));
}

// Runs of plain characters are copied whole; they are found eight bytes at
// a time, since most texts (hashes, names, dates) hold nothing to escape.
void put_text(std::string& out, const std::string& value) {
  out.push_back('"');
  // Start of the run not yet copied. For `ab"cd`, the quote at index 2 copies `ab`, writes the
  // escape and moves this to 3; the append after the loop copies `cd`.
  std::size_t plain = 0;
  std::size_t i = 0;
  while (i < value.size()) {
    if (value.size() - i >= 8) {
      std::uint64_t word;
      // Copied because the text may not be aligned for an eight-byte read. Byte order doesn't
      // matter, since the test asks about any byte.
      std::memcpy(&word, value.data() + i, 8);
      if (!word_needs_escape(word)) {
        i += 8;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(value[i]);
    if (needs_escape(c)) {
      out.append(value, plain, i - plain);
      put_escaped(out, c);
      plain = i + 1;
    }
    ++i;
  }
  out.append(value, plain, std::string::npos);
  out.push_back('"');
}

void put_number(std::string& out, std::uint64_t value) {
  // The largest 64-bit value has 20 digits, so the conversion cannot run out of room.
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

void put_texts(std::string& out, const std::vector<std::string>& values) {
  out.push_back('[');
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out.push_back(',');
    put_text(out, values[i]);
  }
  out.push_back(']');
}

void put_commit(std::string& out, const GraphCommit& c) {
  out += "{\"hash\":";
  put_text(out, c.hash);
  out += ",\"parents\":";
  put_texts(out, c.parents);
  out += ",\"author\":";
  put_text(out, c.author);
  out += ",\"date\":";
  put_text(out, c.date);
  out += ",\"message\":";
  put_text(out, c.message);
  out += ",\"refs\":";
  put_texts(out, c.refs);
  out += ",\"lane\":";
  put_number(out, c.lane);
  out += ",\"row\":";
  put_number(out, c.row);
  out += c.on_remote ? ",\"on_remote\":true}" : ",\"on_remote\":false}";
}

void put_edge(std::string& out, const GraphEdge& e) {
  out += "{\"from\":";
  put_text(out, e.from);
  out += ",\"to\":";
  put_text(out, e.to);
  out += ",\"from_lane\":";
  put_number(out, e.from_lane);
  out += ",\"from_row\":";
  put_number(out, e.from_row);
  out += ",\"to_lane\":";
  put_number(out, e.to_lane);
  out += ",\"to_row\":";
  put_number(out, e.to_row);
  out.push_back('}');
}

}  // namespace

std::string graph_wire_text(const CommitGraphData& graph) {
  std::string out;
  // Only an estimate to avoid regrowth; longer texts make the string grow as usual.
  out.reserve(64 + graph.commits.size() * 320 + graph.edges.size() * 140);
  out += "{\"commits\":[";
  for (std::size_t i = 0; i < graph.commits.size(); ++i) {
    if (i) out.push_back(',');
    put_commit(out, graph.commits[i]);
  }
  out += "],\"edges\":[";
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    if (i) out.push_back(',');
    put_edge(out, graph.edges[i]);
  }
  out += "],\"lane_count\":";
  put_number(out, graph.lane_count);
  out += graph.has_more ? ",\"has_more\":true}" : ",\"has_more\":false}";
  return out;
}

}  // namespace git::log
