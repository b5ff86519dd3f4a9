#pragma once
// Filling the station list by filter, and the button that leads back to the playing
// station.
//
// Filters are the rows of GenreFilterCombo: 0 all stations, 1 newest station file
// first, 2 rated 5 then rated 4, 3 RecentlyPlayedList, 4 random order, 5..28 genre
// 1..24; any other number lists nothing. favouritesOnly keeps the favourites alone.
inline constexpr int FilterAll = 0;
inline constexpr int FilterRecentlyAdded = 1;
inline constexpr int FilterHighestRated = 2;
inline constexpr int FilterMyPlaylist = 3;
inline constexpr int FilterRandom = 4;
inline constexpr int FilterFirstGenre = 5;
inline constexpr int FilterLastGenre = 28;

void FillStationList(int favouritesOnly, int filter);
// Disabled with tooltip "*" while no station name is known, else enabled with it.
void UpdateNowPlayingButton();
