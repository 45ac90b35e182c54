file(READ "${IN}" content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
file(WRITE "${OUT}"
"// Generated from the site data file; do not edit.\n"
"#include \"app/EmbeddedSite.h\"\n"
"namespace fendrel {\n"
"namespace { const char kBytes[] = {${bytes} 0}; }\n"
"std::string_view EmbeddedSiteText() { return std::string_view(kBytes, sizeof(kBytes) - 1); }\n"
"std::string_view EmbeddedSiteName() { return \"built-in site data\"; }\n"
"}\n")
