// A check that no two source files of one unity-batched target (the library, the suite, the pack
// builder, the tools, the benchmarks) give a file-private name the same spelling in one namespace.
//
// Unity builds compile several sources as one translation unit, so a helper in an anonymous
// namespace, a `static` function or a namespace-scope constant of one file meets those of the files
// batched with it: two with one spelling in one namespace break the batch, or silently pick the
// other file's helper when the overloads differ. Which files share a batch changes whenever a file
// is added, so every such name must be unique across its target's files, or live once in a shared
// header.
//
// The scan is a light reading of the source, not a compiler: it knows namespaces, anonymous
// namespaces, `static`, `const`/`constexpr` variables, types and aliases at namespace scope, and skips
// class and function bodies, comments, strings and preprocessor lines.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace private_names {
namespace {

namespace fs = std::filesystem;

struct Token {
  std::string text;
  int line = 0;
};

bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Identifiers, numbers, "::" and single punctuation; a string or character literal becomes "\"".
std::vector<Token> tokenize(std::string_view src) {
  std::vector<Token> out;
  int line = 1;
  bool lineStart = true;
  std::size_t i = 0;
  const auto skipLine = [&] {  // to the end of a preprocessor line, with its continuations
    while (i < src.size() && src[i] != '\n') {
      if (src[i] == '\\' && i + 1 < src.size() && src[i + 1] == '\n') ++line, ++i;
      ++i;
    }
  };
  while (i < src.size()) {
    const char c = src[i];
    if (c == '\n') {
      ++line, ++i, lineStart = true;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '#' && lineStart) {
      skipLine();
      continue;
    }
    lineStart = false;
    if (src.substr(i, 2) == "//") {
      skipLine();
      continue;
    }
    if (src.substr(i, 2) == "/*") {
      const std::size_t end = src.find("*/", i + 2);
      const std::size_t stop = end == std::string_view::npos ? src.size() : end + 2;
      for (; i < stop; ++i) line += src[i] == '\n';
      continue;
    }
    if (isIdentStart(c)) {
      std::size_t j = i;
      while (j < src.size() && isIdentChar(src[j])) ++j;
      const std::string_view word = src.substr(i, j - i);
      const bool prefix = word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
      if (prefix && j < src.size() && src[j] == '"') {  // raw string: R"delim( ... )delim"
        const std::size_t open = src.find('(', j);
        const std::string close = ")" + std::string(src.substr(j + 1, open - j - 1)) + "\"";
        const std::size_t end = src.find(close, open);
        const std::size_t stop = end == std::string_view::npos ? src.size() : end + close.size();
        out.push_back({"\"", line});
        for (i = j; i < stop; ++i) line += src[i] == '\n';
        continue;
      }
      if ((word == "u8" || word == "u" || word == "U" || word == "L") && j < src.size() &&
          (src[j] == '"' || src[j] == '\'')) {
        i = j;  // the literal follows
        continue;
      }
      out.push_back({std::string(word), line});
      i = j;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {  // digit separators are not character literals
      while (i < src.size() && (isIdentChar(src[i]) || src[i] == '.' || src[i] == '\'')) ++i;
      out.push_back({"0", line});
      continue;
    }
    if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < src.size() && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
      out.push_back({"\"", line});
      i = j + 1;
      continue;
    }
    if (src.substr(i, 2) == "::") {
      out.push_back({"::", line});
      i += 2;
      continue;
    }
    out.push_back({std::string(1, c), line});
    ++i;
  }
  return out;
}

struct PrivateName {
  std::string space;  // the named namespace it is declared in, "" for the global one
  std::string name;
  int line = 0;
};

bool isIdent(const Token& t) { return isIdentStart(t.text[0]); }

bool has(const std::vector<Token>& stmt, std::string_view word) {
  for (const Token& t : stmt) {
    if (t.text == word) return true;
  }
  return false;
}

// Index of the first token `text` outside parentheses, brackets, braces and template brackets, or
// the statement's size.
std::size_t topLevel(const std::vector<Token>& stmt, std::string_view text) {
  int depth = 0;
  for (std::size_t i = 0; i < stmt.size(); ++i) {
    const std::string& t = stmt[i].text;
    if (depth == 0 && t == text) return i;
    if (t == "(" || t == "[" || t == "{" || t == "<") ++depth;
    if ((t == ")" || t == "]" || t == "}" || t == ">") && depth > 0) --depth;
  }
  return stmt.size();
}

// The declared name of a declaration statement: the identifier before `stop`, stepping back over an
// array's bounds.
const Token* nameBefore(const std::vector<Token>& stmt, std::size_t stop) {
  std::size_t i = stop;
  while (i > 0) {
    --i;
    if (stmt[i].text == "]") {
      while (i > 0 && stmt[i].text != "[") --i;
      continue;
    }
    if (isIdent(stmt[i])) return &stmt[i];
    return nullptr;
  }
  return nullptr;
}

class Scanner {
 public:
  explicit Scanner(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  std::vector<PrivateName> run() {
    scope("", false);
    return found_;
  }

 private:
  bool atEnd() const { return pos_ >= tokens_.size(); }
  const std::string& peek(std::size_t ahead = 0) const {
    static const std::string none;
    return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead].text : none;
  }

  // Skips a balanced {...} starting at the current "{".
  void skipBraces() {
    int depth = 0;
    do {
      if (peek() == "{") ++depth;
      if (peek() == "}") --depth;
      ++pos_;
    } while (!atEnd() && depth > 0);
  }

  // Consumes balanced tokens up to and including the next ";" at depth 0.
  void skipToSemicolon() {
    int depth = 0;
    while (!atEnd()) {
      const std::string& t = peek();
      ++pos_;
      if (t == "(" || t == "[" || t == "{") ++depth;
      if (t == ")" || t == "]" || t == "}") --depth;
      if (depth <= 0 && t == ";") return;
      if (depth < 0) return;
    }
  }

  // The name of what looks like a function but is a test or benchmark macro (`TEST_F(Suite, Name)
  // {...}`, `BENCHMARK(run);`: an all-capital name), or GoogleTest's printer hook `PrintTo`, which
  // each file overloads by that name for its own types.
  static bool macroOrHook(const Token* name) {
    if (!name) return false;
    if (name->text == "PrintTo") return true;
    for (char c : name->text)
      if (std::islower(static_cast<unsigned char>(c))) return false;
    return true;
  }

  void add(const std::string& space, const Token* name) {
    if (name && name->text != "operator") found_.push_back({space, name->text, name->line});
  }

  // A namespace's declarations, up to its closing "}".
  void scope(const std::string& space, bool anonymous) {
    while (!atEnd()) {
      if (peek() == "}") {
        ++pos_;
        return;
      }
      std::vector<Token> stmt;
      int depth = 0;
      while (!atEnd()) {
        const std::string& t = peek();
        if (depth == 0 && (t == ";" || t == "{" || t == "}")) break;
        if (t == "(" || t == "[" || (depth > 0 && t == "{")) ++depth;
        if (t == ")" || t == "]" || (depth > 0 && t == "}")) --depth;
        stmt.push_back(tokens_[pos_++]);
      }
      if (atEnd()) return;
      if (peek() == "}") {
        continue;
      }
      if (peek() == ";") {
        ++pos_;
        declaration(stmt, space, anonymous);
        continue;
      }
      definition(stmt, space, anonymous);
    }
  }

  // Drops a leading `template <...>`.
  static std::vector<Token> withoutTemplate(std::vector<Token> stmt) {
    if (stmt.empty() || stmt[0].text != "template" || stmt.size() < 2 || stmt[1].text != "<") return stmt;
    int depth = 0;
    std::size_t i = 1;
    for (; i < stmt.size(); ++i) {
      if (stmt[i].text == "<") ++depth;
      if (stmt[i].text == ">" && --depth == 0) break;
    }
    return std::vector<Token>(stmt.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1, stmt.size())), stmt.end());
  }

  static bool isTypeKey(const std::string& t) { return t == "struct" || t == "class" || t == "union" || t == "enum"; }

  // Whether a variable declared by `stmt` (its name at `at`) is const itself, hence private.
  static bool constVariable(const std::vector<Token>& stmt, std::size_t at) {
    if (has(stmt, "extern") || has(stmt, "inline")) return false;
    if (has(stmt, "constexpr")) return true;
    std::size_t lastPointer = 0;
    bool pointer = false;
    for (std::size_t i = 0; i < at; ++i) {
      if (stmt[i].text == "*") lastPointer = i, pointer = true;
    }
    for (std::size_t i = pointer ? lastPointer : 0; i < at; ++i) {
      if (stmt[i].text == "const") return true;
    }
    return false;
  }

  std::size_t indexOf(const std::vector<Token>& stmt, const Token* token) const {
    return static_cast<std::size_t>(token - stmt.data());
  }

  // A statement ending in ";" at namespace scope.
  void declaration(const std::vector<Token>& raw, const std::string& space, bool anonymous) {
    const std::vector<Token> stmt = withoutTemplate(raw);
    if (stmt.empty()) return;
    const std::string& first = stmt[0].text;
    if (first == "static_assert" || first == "namespace" || first == "template" || first == "friend") return;
    if (first == "using") {
      if (stmt.size() > 2 && stmt[2].text == "=" && anonymous) add(space, &stmt[1]);
      return;
    }
    if (first == "typedef") {
      if (anonymous) add(space, nameBefore(stmt, stmt.size()));
      return;
    }
    if (isTypeKey(first) && stmt.size() <= 3) return;  // a forward declaration
    const std::size_t assign = topLevel(stmt, "=");
    const std::size_t paren = topLevel(stmt, "(");
    const Token* name = nameBefore(stmt, assign < stmt.size() ? assign : paren < stmt.size() ? paren : stmt.size());
    if (!name) return;
    const bool function = assign == stmt.size() && paren < stmt.size();
    if (function && macroOrHook(name)) return;
    if (anonymous || has(stmt, "static") || (!function && constVariable(stmt, indexOf(stmt, name)))) {
      add(space, name);
    }
  }

  // A statement ending in "{" at namespace scope: a namespace, a type, a function or a variable.
  void definition(const std::vector<Token>& raw, const std::string& space, bool anonymous) {
    if (!raw.empty() && raw[0].text == "namespace") {
      ++pos_;
      std::string inner = space;
      for (std::size_t i = 1; i < raw.size(); ++i) {
        if (isIdent(raw[i]) && raw[i].text != "inline") inner += (inner.empty() ? "" : "::") + raw[i].text;
      }
      scope(inner, anonymous || raw.size() == 1);
      return;
    }
    if (raw.size() == 2 && raw[0].text == "extern") {  // `extern "C" {`; `extern "C" int f() {` is a function
      ++pos_;
      scope(space, anonymous);
      return;
    }
    const std::vector<Token> stmt = withoutTemplate(raw);
    const std::size_t assign = topLevel(stmt, "=");
    const std::size_t paren = topLevel(stmt, "(");
    std::size_t key = stmt.size();
    for (std::size_t i = 0; i < std::min(assign, paren); ++i) {
      if (isTypeKey(stmt[i].text)) {
        key = i;
        break;
      }
    }
    if (key < stmt.size()) {  // a type, perhaps with declarators after its body
      std::size_t at = key + 1;
      const bool scoped =
          stmt[key].text == "enum" && at < stmt.size() && (stmt[at].text == "class" || stmt[at].text == "struct");
      if (scoped) ++at;
      while (at < stmt.size() && (stmt[at].text == "[" || stmt[at].text == "alignas")) ++at;
      if (anonymous && at < stmt.size() && isIdent(stmt[at])) add(space, &stmt[at]);
      if (stmt[key].text == "enum" && !scoped && anonymous) enumerators(space);
      skipToSemicolon();
      return;
    }
    if (assign < stmt.size() || paren == stmt.size()) {  // a variable with an initialiser
      const Token* name = nameBefore(stmt, assign < stmt.size() ? assign : stmt.size());
      if (name && (anonymous || has(stmt, "static") || constVariable(stmt, indexOf(stmt, name)))) add(space, name);
      skipToSemicolon();
      return;
    }
    // A function. A qualified name (`Type::name`) defines a member, not a private name.
    const Token* name = nameBefore(stmt, paren);
    const bool member = name && indexOf(stmt, name) > 0 && stmt[indexOf(stmt, name) - 1].text == "::";
    if (!member && !macroOrHook(name) && (anonymous || has(stmt, "static"))) add(space, name);
    skipFunctionBody(stmt);
  }

  // Skips a function's body, and before it the braces of a constructor's member initialisers.
  void skipFunctionBody(const std::vector<Token>& stmt) {
    bool initialisers = false;
    for (std::size_t i = 1; i < stmt.size(); ++i) {
      if (stmt[i].text == ":" && (stmt[i - 1].text == ")" || stmt[i - 1].text == "noexcept")) initialisers = true;
    }
    while (!atEnd()) {
      skipBraces();
      if (!initialisers || (peek() != "," && peek() != "{")) return;
      while (!atEnd() && peek() != "{") ++pos_;  // the next initialisers, up to a brace
    }
  }

  // The enumerators of an unscoped enum, which belong to the enclosing namespace.
  void enumerators(const std::string& space) {
    std::size_t i = pos_ + 1;
    bool expectName = true;
    int depth = 0;
    for (; i < tokens_.size(); ++i) {
      const std::string& t = tokens_[i].text;
      if (depth == 0 && t == "}") break;
      if (t == "(" || t == "{") ++depth;
      if (t == ")" || t == "}") --depth;
      if (depth == 0 && t == ",") {
        expectName = true;
      } else if (expectName && isIdent(tokens_[i])) {
        add(space, &tokens_[i]);
        expectName = false;
      }
    }
  }

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  std::vector<PrivateName> found_;
};

std::vector<PrivateName> privateNames(std::string_view source) { return Scanner(tokenize(source)).run(); }

struct SourceFile {
  std::string path;
  std::string text;
};

// One line per name that two or more files declare privately in one namespace, naming each file
// and line.
std::vector<std::string> collisions(const std::vector<SourceFile>& files) {
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> places;
  for (const SourceFile& file : files) {
    std::set<std::pair<std::string, std::string>> seen;  // a prototype and its definition are one
    for (const PrivateName& found : privateNames(file.text)) {
      if (!seen.insert({found.space, found.name}).second) continue;
      places[{found.space, found.name}].push_back(file.path + ":" + std::to_string(found.line));
    }
  }
  std::vector<std::string> out;
  for (const auto& [key, where] : places) {
    if (where.size() < 2) continue;
    std::string message = "`" + key.second + "` (namespace " + (key.first.empty() ? "::" : key.first) +
                          ") is private to " + std::to_string(where.size()) + " files:";
    for (const std::string& place : where) message += " " + place;
    out.push_back(message);
  }
  return out;
}

std::string joinedLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

std::vector<std::string> spellings(const std::vector<PrivateName>& names) {
  std::vector<std::string> out;
  for (const PrivateName& found : names) {
    out.push_back((found.space.empty() ? "" : found.space + "::") + found.name + "@" + std::to_string(found.line));
  }
  return out;
}

TEST(PrivateNames, ScanFindsTheNamesOfAFileOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"namespace app {\nnamespace {\nconstexpr int kA = 1;\nbool helper(int x) { return x > 0; }\n"
       "struct Row { int a; static int b; };\nusing Rows = int;\nenum Kind { kOne, kTwo = 3 };\n}\n}\n",
       {"app::kA@3", "app::helper@4", "app::Row@5", "app::Rows@6", "app::Kind@7", "app::kOne@7", "app::kTwo@7"}},
      // Outside an anonymous namespace: static functions and const variables only.
      {"namespace ui::fonts {\nstatic float cosDeg(float d);\nconst char* const kName = \"a\";\n"
       "const char* kShared = \"b\";\nint counter = 0;\nvoid shared();\nstruct Open {};\n"
       "constexpr std::array<int, 2> kRows{1, 2};\nextern const int kOut;\n}\n",
       {"ui::fonts::cosDeg@2", "ui::fonts::kName@3", "ui::fonts::kRows@8"}},
      // Bodies, members, locals, comments, strings and the preprocessor are not namespace scope.
      {"#define kMacro \\\n  1\n// static int kComment;\n/* static int kBlock; */\n"
       "const char* s = R\"x(static int kRaw;)x\";\n"
       "Foo::Foo() : a_{1}, b_(2) { static int local = 0; }\nint Foo::run() { return 1'000; }\n"
       "class Foo { static constexpr int kMember = 2; void f() {} };\n"
       "namespace {\nconst auto lambda = [](int x) { static int inner; return x; };\n"
       "template <typename T> T twice(T v) { return v + v; }\n}\n",
       {"lambda@10", "twice@11"}},
      // A function of C linkage has a body; a block of C linkage is namespace scope.
      {"extern \"C\" int hook(int n) {\n  const int local = n;\n  return local;\n}\n"
       "extern \"C\" {\nstatic int kept;\n}\n",
       {"kept@6"}},
  };
  for (const Case& c : cases) EXPECT_EQ(spellings(privateNames(c.text)), c.names) << c.text;
}

TEST(PrivateNames, CollisionsNameEveryFileAndLine) {
  const std::vector<SourceFile> files = {
      {"src/a.cpp", "namespace games {\nnamespace {\n\nbool relaxedPlay() { return true; }\n}\n}\n"},
      {"src/b.cpp", "namespace games {\nstatic bool relaxedPlay();\nbool relaxedPlay() { return false; }\n}\n"},
      {"src/c.cpp", "namespace ui {\nnamespace {\nbool relaxedPlay() { return true; }\n}\n}\n"},
      {"src/d.cpp", "namespace games {\nconstexpr double kPi = 3.14;\n}\n"},
      {"src/e.cpp", "namespace games { namespace { constexpr double kPi = 3.14; } }\n"},
  };
  EXPECT_EQ(collisions(files), (std::vector<std::string>{
                                   "`kPi` (namespace games) is private to 2 files: src/d.cpp:2 src/e.cpp:1",
                                   "`relaxedPlay` (namespace games) is private to 2 files: src/a.cpp:4 src/b.cpp:2",
                               }));
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sources of each target that compiles in unity batches, as CMakeLists.txt, tools/ and fuzz/ list
// them: a name must differ only among the files of one target, which never share a batch with another's.
struct BatchedTarget {
  const char* name;
  std::vector<const char*> folders;  // searched recursively, unless the entry ends in "/*"
  bool tests;                        // the *_test.cpp files of src/ only, else all but them
  std::vector<const char*> alone;    // files the target compiles outside its batches
};

std::vector<SourceFile> targetSources(const fs::path& top, const BatchedTarget& target) {
  std::vector<SourceFile> files;
  auto take = [&](const fs::path& file) {
    const std::string path = fs::relative(file, top).generic_string();
    if (file.extension() != ".cpp" || path == "src/main.cpp") return;
    for (const char* alone : target.alone)
      if (path == alone) return;
    if (path.starts_with("src/") && path.ends_with("_test.cpp") != target.tests) return;
    files.push_back({path, readText(file)});
  };
  for (std::string folder : target.folders) {
    if (folder.ends_with("/*")) {
      folder.resize(folder.size() - 2);
      for (const auto& entry : fs::directory_iterator(top / folder))
        if (entry.is_regular_file()) take(entry.path());
    } else {
      for (const auto& entry : fs::recursive_directory_iterator(top / folder))
        if (entry.is_regular_file()) take(entry.path());
    }
  }
  return files;
}

TEST(PrivateNames, NoTwoFilesOfABatchedTargetShareAPrivateName) {
  const fs::path top = QH_SOURCE_DIR;
  const BatchedTarget targets[] = {
      {"qhgame", {"src"}, false, {}},
      {"qh-tests", {"src", "tests"}, true, {}},
      {"qh-packbuilder", {"tools/packbuilder"}, false, {"tools/packbuilder/scenes/scene_people.cpp"}},
      {"qh-harness", {"tools/harness/*"}, false, {}},
      {"qh-solve", {"tools/solver/*"}, false, {}},
      {"qh-bench", {"bench/*"}, false, {}},
      {"qh-fuzz-support", {"fuzz/*"}, false, {}},
      {"qh-fuzz", {"fuzz/targets/*"}, false, {}},
  };
  for (const BatchedTarget& target : targets) {
    const std::vector<SourceFile> files = targetSources(top, target);
    ASSERT_FALSE(files.empty()) << "no sources of " << target.name << " under " << top;
    EXPECT_EQ(collisions(files), std::vector<std::string>{}) << target.name << ":\n" << joinedLines(collisions(files));
  }
}

}  // namespace
}  // namespace private_names
