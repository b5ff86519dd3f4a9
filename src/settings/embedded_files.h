#pragma once
// The files the program carries inside itself (the 25 language files and 48 pictures),
// made known to the built-in file registry under "./data/" + file name.
#include <array>

// Number of built-in files.
inline constexpr int EmbeddedFileCount = 73;

// The built-in files' plain names, in the order they are registered.
extern const std::array<const char*, EmbeddedFileCount> EmbeddedFileNames;

// Registers every built-in file once; a later call does nothing.
void RegisterEmbeddedFiles();
