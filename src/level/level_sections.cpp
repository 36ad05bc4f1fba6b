/*
 * Splits a level file's lines into bracketed sections and reports their faults as tLevelFileError.
 * The constructor scans the lines once. It collects each section's lines under their file line
 * numbers and records close tags that match no open section. find and require then look sections
 * up by name, and require throws through fail. Declared clashes live in a process-wide list, and
 * the last refusal text a clash produced is held per thread until takeClashOf claims it.
 */
#include "level/level_sections.h"

#include <utility>

#include "platform/text.h"

namespace level {

namespace {

// Either part can drop out: an empty file gives no prefix, and a line of 0 or less gives no "line
// N: ", so errorText("", 0, m) is just m.
std::string errorText(const std::string& file, int line, const std::string& message) {
  std::string out = file.empty() ? std::string() : file + ": ";
  if (line > 0) out += "line " + std::to_string(line) + ": ";
  return out + message;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

namespace {
// A function-local static, so the list exists on first use; each clash's id is its index here.
std::vector<tClash>& clashes() {
  static std::vector<tClash> all;
  return all;
}

// The last refusal a declared clash wrote, until a file error takes it.
struct MarkedRefusal {
  int clash = -1;
  std::string text;
};
// One slot per thread, so each new refusal overwrites the one before it.
thread_local MarkedRefusal markedRefusal;
}  // namespace

tClash declareClash(tClash clash) {
  clash.id = static_cast<int>(clashes().size());
  clashes().push_back(clash);
  return clash;
}

std::string tClash::refusal(std::string_view text) const {
  std::string problem = std::string(text) + std::string(reason());
  markedRefusal = {id, problem};
  return problem;
}

int takeClashOf(std::string_view problem) {
  // Only the exact text refusal returned gives the clash back. The slot is cleared either way, so
  // a second call gives -1.
  const int clash = markedRefusal.clash >= 0 && markedRefusal.text == problem ? markedRefusal.clash : -1;
  markedRefusal = {};
  return clash;
}

const std::vector<tClash>& declaredClashes() { return clashes(); }

tLevelFileError::tLevelFileError(std::string file, int line, std::string key, std::string message, int clash)
    : std::runtime_error(errorText(file, line, message)),
      file_(std::move(file)),
      line_(line),
      key_(std::move(key)),
      message_(std::move(message)),
      clash_(clash) {}

std::string tLevelFileError::located() const { return errorText("", line_, message_); }

std::string sectionTag(std::string_view line) {
  if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  std::string bare;
  for (char c : line)
    if (static_cast<unsigned char>(c) > 32) bare += c;
  // Every byte up to a blank is dropped, not only at the ends, so " [ cus tom ] " becomes
  // "[CUSTOM]".
  if (bare.size() < 3 || bare.front() != '[' || bare.back() != ']') return {};
  return platform::upperText(bare);
}

tLevelSections::tLevelSections(std::span<const std::string> lines, std::string file, int firstLine, std::string part)
    : file_(std::move(file)), part_(std::move(part)) {
  tLevelSection* open = nullptr;
  std::string closeTag;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view text = lines[i];
    // The byte-order mark is removed only from the first line.
    if (i == 0 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    if (text.ends_with('\r')) text.remove_suffix(1);
    const int number = firstLine + static_cast<int>(i);
    const std::string tag = sectionTag(text);
    // While a section is open, every line belongs to it until its own close tag, bracketed lines
    // included. Sections do not nest, and one left open runs to the last line.
    if (open) {
      if (tag == closeTag) {
        open->closeLine = number;
        open = nullptr;
      } else {
        open->lines.push_back({number, std::string(text)});
      }
    } else if (tag.empty()) {
      continue;
    } else if (tag[1] == '/') {
      strayCloses_.push_back(number);
    } else {
      // A new section is begun only when none is open, so no emplace_back moves the section that
      // open points to.
      open = &sections_.emplace_back();
      open->name = tag.substr(1, tag.size() - 2);
      open->openLine = number;
      closeTag = open->closeTag();
    }
  }
}

// When names repeat, the first section wins.
const tLevelSection* tLevelSections::find(std::string_view name) const {
  for (const tLevelSection& s : sections_)
    if (s.name == name) return &s;
  return nullptr;
}

const tLevelSection& tLevelSections::require(std::string_view name, std::string_view what, bool mustClose) const {
  const std::string tag = "[" + std::string(name) + "]";
  const tLevelSection* s = find(name);
  // fail throws, so s is not null past here.
  if (!s) fail(0, tag, "no " + tag + " " + std::string(what));
  if (mustClose && !s->closed()) fail(s->openLine, tag, "the " + tag + " section has no " + s->closeTag() + " line");
  return *s;
}

void tLevelSections::fail(int line, std::string key, std::string message) const {
  if (!part_.empty()) message += " in " + part_;
  throw tLevelFileError(file_, line, std::move(key), std::move(message));
}

}  // namespace level
