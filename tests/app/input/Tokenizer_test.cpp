/*
 * Checks how a command line is split into words, and that a word written by quoteWord is read back
 * by tokenize unchanged.
 */
#include "app/input/Tokenizer.hpp"

#include <gtest/gtest.h>

TEST(Tokenizer, SplitsWordsQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // An empty pair of quotes still makes a word, while blank space alone makes none. A # starts a
    // comment only outside quotes, and a backslash in quotes keeps the quote or backslash after it
    // as text.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"click Canvas/Play", {"click", "Canvas/Play"}},
        {"  wait\t2s  ", {"wait", "2s"}},
        {R"(expect log info "Renk kodu alındı: #ff0000")",
         {"expect", "log", "info", "Renk kodu alındı: #ff0000"}},
        {R"(expect log "say \"hi\" \\ there")", {"expect", "log", R"(say "hi" \ there)"}},
        {R"(set X Y.z "")", {"set", "X", "Y.z", ""}},
        {"state # show it", {"state"}},
        {"# only a comment", {}},
        {R"(expect log "# not a comment")", {"expect", "log", "# not a comment"}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto words = app::tokenize(c.line, error);
        ASSERT_TRUE(words) << c.line;
        EXPECT_EQ(*words, c.words) << c.line;
    }
}

TEST(Tokenizer, RefusesAnOpenQuote) {
    std::string error;
    EXPECT_FALSE(app::tokenize(R"(expect log "unfinished)", error));
    EXPECT_EQ(error, "unclosed quote");
}

// The window names objects in the commands it makes: any name comes back as that one word.
TEST(Tokenizer, ReadsAQuotedWordBackAsItWas) {
    // The path ending in a backslash is the hard case: left as it is, that backslash would escape
    // the closing quote and the word would stay open.
    for (const std::string word :
         {"", "Canvas/Play", "a b", R"(say "hi")", R"(back\slash\)", "# not a comment"}) {
        std::string error;
        const auto words = app::tokenize("click " + app::quoteWord(word), error);
        ASSERT_TRUE(words) << word << ": " << error;
        EXPECT_EQ(*words, (std::vector<std::string>{"click", word}));
    }
}
