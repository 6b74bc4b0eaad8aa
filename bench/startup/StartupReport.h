#pragma once

// The application's figures as the start-up benchmark prints them.
//
// Each figure is taken on one build: by this build's probes, which drive the
// application from inside (the keys, the windows, the instructions up to the
// first frame), or on the program itself, timed from outside on an X server
// (its start and its memory after it). With --program the report is about
// another build: a figure taken on this build is not that build's, however
// close, so its place says that it was not measured.

#include <QString>

#include <optional>

namespace StartupReport {

enum class Build {
    This,   // this build's probes, or its own program
    Named,  // the program --program names
};

struct Figure {
    Build build = Build::This;
    std::optional<double> value;  // none when no figure came
};

// What the benchmark measures of samples taken (negative: none came).
inline Figure taken(Build build, double sample) {
    return {build, sample < 0 ? std::nullopt : std::optional<double>(sample)};
}

// A figure taken as the difference of two taken on one build.
inline Figure difference(const Figure& a, const Figure& b) {
    if (a.build != b.build || !a.value || !b.value) return {a.build, std::nullopt};
    return {a.build, *a.value - *b.value};
}

// The figure in the report about the reported build, its value in format
// ("%.1f MiB"): "not measured" when it was taken on another build.
inline QString shown(const Figure& f, Build reported, const char* format) {
    if (f.build != reported) return QStringLiteral("not measured");
    if (!f.value) return QStringLiteral("no figure");
    return QString::asprintf(format, *f.value);
}

}  // namespace StartupReport
