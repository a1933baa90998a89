// The benchmark programs' entry: every benchmark warms up and repeats unless the command line says otherwise
// (half a second of warm-up before the timed runs, five repetitions, and only the aggregates reported: mean,
// median, standard deviation and coefficient of variation), so steady state is reported apart from cold costs,
// which the benchmarks that care measure on their own.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string_view>
#include <vector>

int main(int argc, char **argv) {
    static char warmUp[] = "--benchmark_min_warmup_time=0.5";
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    std::vector<char *> args(argv, argv + argc);
    for (char *flag : {warmUp, repetitions, aggregates}) {
        std::string_view name(flag, std::strchr(flag, '=') - flag);
        bool given = false;
        for (int i = 1; i < argc; i++)
            given = given || std::string_view(argv[i]).starts_with(name);
        if (!given) args.insert(args.begin() + 1, flag);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
