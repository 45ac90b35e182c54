/*
 * Splits a text into arguments at spaces, tabs and newlines, with quotes grouping blanks.
 */
#include "support/ProgramRun.h"

namespace fendrel::test {

std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) arguments.push_back(current);
            current.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        // Quotes are dropped, and an empty pair still makes an argument. Inside double quotes, \"
        // gives a quote; an unclosed quote runs to the end.
        if (c == '\'' || c == '"') {
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (c == '"' && text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') ++i;
                current += text[i];
            }
            continue;
        }
        current += c;
    }
    if (inWord) arguments.push_back(current);
    return arguments;
}

}  // namespace fendrel::test
