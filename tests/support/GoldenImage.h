#pragma once

#include <string>

// Compares a picture a test drew (a PNG file) with a committed golden one:
// a pixel differs when a channel is off by more than 24, and up to half a
// percent of the pixels may (rasteriser and font hinting differences between
// library versions). A missing golden fails, unless WUMPO_UPDATE_GOLDENS=1
// asks for it to be written (then look at it and commit it on purpose).
// Reports through gtest; call it with EXPECT/ASSERT-free code around it.
void expectMatchesGolden(const std::string& drawnPng, const std::string& goldenPng);

// Writes the picture `drawnPng` shrunk `factor` times each way (each pixel the
// mean of a factor x factor square; a partial square at the right or bottom
// edge is dropped) as `shrunkPng`, so goldens of whole screens stay small.
// False, with a gtest failure, when it cannot be read or written.
bool writeShrunkPng(const std::string& drawnPng, const std::string& shrunkPng, int factor);
