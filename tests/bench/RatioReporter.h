// The console reporter of our benchmarks, which also keeps each
// benchmark's time per iteration (the median when the run is repeated, else
// the single run) so that main can print ratios against a baseline measured
// in the same run.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median) medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration) singles[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per iteration of the named benchmark ("name" or
    // "name/args"); 0 when it did not run.
    double time(const std::string& name) const {
        auto m = medians.find(name);
        if (m != medians.end()) return m->second;
        auto s = singles.find(name);
        return s == singles.end() ? 0 : s->second;
    }

    // "what: measured / baseline", or nothing when either did not run.
    void printRatio(const char* what, const std::string& measured, const std::string& baseline) const {
        const double m = time(measured), b = time(baseline);
        if (m > 0 && b > 0) std::printf("%s: %.2f\n", what, m / b);
    }

private:
    std::map<std::string, double> medians, singles;
};
