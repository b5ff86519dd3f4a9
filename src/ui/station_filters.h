#pragma once
// The rows of GenreFilterCombo, top to bottom, in one table: the filter each row stands
// for and the element of GenreTexts that names it. Row k is filter k. With no row
// chosen (the user typed text) the combo's row is NoFilterRow: the text is searched.
//
// Filters: all stations, newest station file first, rated 5 then rated 4, the stations
// played in this run, random order, then genres 1..24.
#include "ui/genres.h"

#include <array>

inline constexpr int NoFilterRow = -1;
inline constexpr int FilterAll = 0;
inline constexpr int FilterRecentlyAdded = 1;
inline constexpr int FilterHighestRated = 2;
inline constexpr int FilterMyPlaylist = 3;
inline constexpr int FilterRandom = 4;
inline constexpr int FilterFirstGenre = 5;
inline constexpr int FilterLastGenre = FilterFirstGenre + GenreCount - 1;

// The genre a genre filter lists (1..GenreCount).
constexpr int GenreOfFilter(int filter)
{
    return filter - FilterFirstGenre + 1;
}

struct StationFilterRow {
    int filter;
    int textKey;  // element of GenreTexts
};

inline constexpr std::array<StationFilterRow, FilterLastGenre + 1> StationFilterRows = [] {
    std::array<StationFilterRow, FilterLastGenre + 1> rows{};
    rows[FilterAll] = {FilterAll, 1};                      // "(All Genre)"
    rows[FilterRecentlyAdded] = {FilterRecentlyAdded, 3};  // "(Recently Added)"
    rows[FilterHighestRated] = {FilterHighestRated, 4};    // "(Highest Rated)"
    rows[FilterMyPlaylist] = {FilterMyPlaylist, 5};        // "(My Playlist)"
    rows[FilterRandom] = {FilterRandom, 6};                // "(Random)"
    for (int filter = FilterFirstGenre; filter <= FilterLastGenre; ++filter)
        rows[filter] = {filter, GenreElement(GenreOfFilter(filter))};
    return rows;
}();
