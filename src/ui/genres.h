#pragma once
// The station genres: a station file stores 0 (none) or 1..GenreCount, and each genre is
// named by an element of the language's GenreTexts.

inline constexpr int GenreCount = 24;
// The element of GenreTexts that names "no genre".
inline constexpr int NoGenreElement = 2;

// The element of GenreTexts that names genre 1..GenreCount: genre k is element k + 6.
constexpr int GenreElement(int genre)
{
    return genre + 6;
}
