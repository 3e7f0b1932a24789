#pragma once

namespace tavlo {

// The most frequent hanzi, as reading_score.cpp weighs them: about 1200 characters that make up
// most of any Chinese text, in simplified and in traditional form.
extern const char16_t* const kFrequentSimplified;
extern const char16_t* const kFrequentTraditional;

}  // namespace tavlo
