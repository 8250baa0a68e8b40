// The five information texts and their captions, each in one language:
// 0 rules (Swedish), 1 competition rules (Swedish), 2 about Plomek
// (Swedish), 3 about Plomek (English), 4 how to play (English). Paragraphs
// are separated by an empty line; every line ends with CR LF, as the
// read-only edit wants it.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t INFORMATION_PAGE_COUNT = 5;

// A page outside 0..4 gives page 0.
const char* informationCaption(int32_t page);
std::string informationText(int32_t page);
