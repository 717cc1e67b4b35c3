#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <algorithm>
#include <vector>

// What every benchmark program needs: printing its figures at once, giving up with a reason,
// the median of its runs, processor time, and the generated sample it measures on.
namespace bench {

// One line on standard output, flushed, so that a long run shows its progress.
void say(const QString& text);
// "error: " + text, and the program ends with status 1.
[[noreturn]] void fail(const QString& text);

// Processor time in milliseconds of the whole process (every thread), or of the calling
// thread: figures that other programs on a busy machine disturb far less than the wall clock.
double processCpuMs();
double threadCpuMs();

template <typename Container> auto median(Container v) -> typename Container::value_type {
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const auto n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The sample database of a folder (seed 7, the day `today`), generated first when the folder
// holds none; says so and how long it took.
void ensureSample(const QString& dir, int documents, const QDate& today, int months = 3);

} // namespace bench
