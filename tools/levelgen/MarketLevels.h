#pragma once
// Every board of one market: 500 days of five sizes, built day by day from one seed, so that the
// same word list and seed always give the same boards.

#include <cstdint>
#include <functional>
#include <string>

#include "BlockList.h"
#include "LevelBoard.h"
#include "WordList.h"

namespace LevelGen {

using BoardSink = std::function<void(int size, int day, const LevelBoard& board)>;

// Hands every board to `sink`, day 1 first; no board shows a word of `blocked`. False, with the
// reason in `error`, when the list cannot fill a board.
bool GenerateMarket(const WordList& list, const BlockList& blocked, uint64_t seed,
                    const BoardSink& sink, std::string& error);

// Generates the market into `folder` (which must exist), one file per board, each written whole
// from one buffer. False, with the reason in `error`, when a board cannot be built or a file
// cannot be written.
bool WriteMarketFiles(const WordList& list, const BlockList& blocked, uint64_t seed,
                      const std::string& folder, std::string& error);

} // namespace LevelGen
