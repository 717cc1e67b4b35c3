/*
 * Output, exit, processor-clock and sample-database helpers for the benchmark programs. say writes
 * one UTF-8 line and flushes it, and fail prints through say and then exits with status 1. The two
 * time functions read POSIX processor-time clocks. ensureSample generates the sample with seed 7
 * only when the folder lacks its database file.
 */
#include "benchsupport.h"

#include "lib/sampledb.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bench {

void say(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void fail(const QString& text) {
    say(QStringLiteral("error: ") + text);
    std::exit(1);
}

namespace {
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    // Seconds and nanoseconds are combined into milliseconds: 2 s and 500000 ns give 2000.5.
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}
} // namespace

double processCpuMs() {
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

double threadCpuMs() {
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

void ensureSample(const QString& dir, int documents, const QDate& today, int months) {
    if (QDir(dir).exists(QString::fromLatin1(sampledb::kBuhFile)))
        return;
    say(QStringLiteral("generating %1 documents over %2 months in %3 ...")
            .arg(documents)
            .arg(months)
            .arg(dir));
    QElapsedTimer t;
    t.start();
    sampledb::Options o;
    o.documents = documents;
    o.seed = 7;
    o.today = today;
    o.months = months;
    sampledb::create(dir, o);
    say(QStringLiteral("  generated in %1 s").arg(t.elapsed() / 1000));
}

} // namespace bench
