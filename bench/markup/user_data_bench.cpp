#include <benchmark/benchmark.h>

#include <string>

#include "markup/user_data.h"

namespace {

// A player with a long history: one key per level result, tower upgrade and counter.
void fillPlayerData(UserData& data, int keys) {
    for (int i = 0; i < keys; ++i) data.write("counter_" + std::to_string(i), i);
}

// Some battle states write a key every frame; the cost must not grow with the file.
void BM_UserDataWriteEveryFrame(benchmark::State& state) {
    UserData data;
    fillPlayerData(data, int(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        data.write("lastgameresult", ++frame);
        benchmark::DoNotOptimize(data.get_int("lastgameresult"));
    }
}
BENCHMARK(BM_UserDataWriteEveryFrame)->Arg(10)->Arg(1000)->Arg(10000);

void BM_UserDataSave(benchmark::State& state) {
    UserData data;
    fillPlayerData(data, int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(data.document().text());
}
BENCHMARK(BM_UserDataSave)->Arg(1000);

}  // namespace
