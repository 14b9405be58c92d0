/*
 * Draws a prize by walking the table with a running sum of shares, and checks the same shares for
 * faults in the data. Both go through Share, so the check adds up what the draw will use.
 */
#include "data/DailyBonus.h"

#include <cmath>

#include <fmt/format.h>

#include "data/ServerStatic.h"
#include "platform/Random.h"

namespace Server::Static {

namespace {
float Share(const DailyBonus& row) {
    return std::max(row.probability, 0.0f);
}
} // namespace

const DailyBonus* DailyBonus::GetTodayReward() {
    float x = float(Platform::Random::Range(0, 10000)) / 10000.0f;
    return Draw(x);
}

const DailyBonus* DailyBonus::Draw(float x) {
    const auto& keys = ServerStatic::GetKeys<DailyBonus>();
    const DailyBonus* last = nullptr;
    float sum = 0;
    for (int32_t key : keys) {
        last = ServerStatic::Get<DailyBonus>(key);
        sum += Share(*last);
        // The strict comparison keeps a leading row with share 0 from winning at x = 0. With
        // shares 0.2 and 0.5, x = 0.2 passes the first row and takes the second, as 0.7 exceeds
        // it.
        if (sum > x) return last;
    }
    return last;
}

void DailyBonus::CheckTable(const std::vector<const DailyBonus*>& rows,
                            std::vector<std::string>& faults) {
    // The messages below name the last row, which an empty table does not have.
    if (rows.empty()) return;
    double sum = 0;
    for (const DailyBonus* row : rows) {
        if (row->probability < 0)
            faults.push_back(fmt::format("row {} \"probability\": {} is negative, counts as 0",
                                         row->id, row->probability));
        sum += Share(*row);
    }
    // The shipped shares are written with two decimals; float sums of them land within 1e-6.
    constexpr double kTolerance = 1e-4;
    if (sum < 1 - kTolerance)
        faults.push_back(fmt::format("the shares sum to {:.4g}, not 1: the rest of every draw "
                                     "gives row {}",
                                     sum, rows.back()->id));
    else if (sum > 1 + kTolerance)
        faults.push_back(fmt::format("the shares sum to {:.4g}, not 1: the rows past the first 1 "
                                     "never come up",
                                     sum));
}

} // namespace Server::Static
