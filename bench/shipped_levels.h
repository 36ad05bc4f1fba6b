#pragma once

namespace bench {

// Registers BM_ShippedLevel/<level> for every level of the game's level table (from data.bnk in the
// working folder): bench/shipped_levels_bench.cpp. Without `judgeFrames` a row's frames are measured
// and shown but never fail it.
void registerShippedLevels(bool judgeFrames);

}  // namespace bench
