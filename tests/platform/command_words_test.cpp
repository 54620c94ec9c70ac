/*
 * Checks how KommandoZerlegen() cuts a command line into words: quotes and backslashes protect or
 * join text, while $, backticks, wildcards, ; and | stay ordinary characters.
 */
#include "platform/os/command_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kalmo::platform {
namespace {

TEST(KommandoZerlegen, SplitsLikeAShellWithoutExpanding) {
  struct Fall {
    std::string zeile;
    std::vector<std::string> worte;
  };
  const Fall faelle[] = {
      {"lpr -P kessel", {"lpr", "-P", "kessel"}},
      {"  lpr\t -P  kessel  ", {"lpr", "-P", "kessel"}},
      {"cp /dev/stdin 'Ordner mit Blank/x'", {"cp", "/dev/stdin", "Ordner mit Blank/x"}},
      {"a \"b c\" d", {"a", "b c", "d"}},
      {"a b\\ c", {"a", "b c"}},
      {"a'b'\"c\"d", {"abcd"}},
      {"x '' \"\"", {"x", "", ""}},
      {"'\\n' '\"'", {"\\n", "\""}},
      {"\"\\$HOME \\\" \\\\ \\x\"", {"$HOME \" \\ \\x"}},
      {"echo $HOME `id` $(id) *.txt ~", {"echo", "$HOME", "`id`", "$(id)", "*.txt", "~"}},
      {"a;b|c", {"a;b|c"}},
      {"a \\\nb", {"a", "b"}},
      {"", {}},
  };
  for (const Fall& f : faelle) {
    // Filled beforehand to show that the call replaces the old content, even for an empty line,
    // which succeeds with no words.
    std::vector<std::string> worte{"alt"};
    EXPECT_TRUE(KommandoZerlegen(f.zeile, &worte)) << f.zeile;
    EXPECT_EQ(worte, f.worte) << f.zeile;
  }
}

// In the last case the backslash protects the second quote, so the first one is never closed.
TEST(KommandoZerlegen, UnterminatedQuoteOrTrailingBackslashIsNoCommand) {
  for (const char* zeile : {"lpr 'kessel", "lpr \"kessel", "lpr kessel\\", "\"a\\\""}) {
    std::vector<std::string> worte;
    EXPECT_FALSE(KommandoZerlegen(zeile, &worte)) << zeile;
  }
}

}  // namespace
}  // namespace kalmo::platform
