// redoubt-balance: the content author's balance report. See tools/balance/balance_report.h.
#include <iostream>

#include "tools/balance/balance_report.h"

// Exits with 2 for bad arguments or a folder without playable levels, and with 0 once the report
// is out, even if every battle was lost.
int main(int argc, char** argv) {
    std::string error;
    auto options = parseBalanceOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "redoubt-balance: " << error << '\n' << kBalanceUsage;
        return 2;
    }
    // An explicit empty `--data` also ends up at the built-in folder.
    if (options->data.empty()) options->data = REDOUBT_CONTENT_DIR;
    std::vector<BalanceLevel> levels = findBalanceLevels(options->data);
    if (levels.empty()) {
        std::cerr << "redoubt-balance: " << options->data << ": no level to play\n";
        return 2;
    }
    std::vector<BalanceRow> rows;
    // Rows follow level number, then mode, in both outputs.
    for (const BalanceLevel& level : levels)
        for (GameMode mode : level.modes) rows.push_back(playBalanceRow(*options, level.level, mode));
    std::cout << balanceTable(*options, rows) << '\n' << balanceCsv(*options, rows);
    return 0;
}
