#pragma once

#include "printer/model/Printout.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// A printout measure for plans made without a printer: every character 6
// units wide, every line 10 high; a wrapped line breaks where its characters
// pass the width.
class GridMeasure : public Printout::Measure {
  public:
    double width(const QString& text, Printout::Style) const override {
        double widest = 0;
        for (const QString& line : text.split('\n'))
            widest = std::max(widest, 6.0 * line.size());
        return widest;
    }
    double height(const QString& text, Printout::Style, double wrap) const override {
        double lines = 0;
        for (const QString& line : text.split('\n'))
            lines += wrap > 0 ? std::max(1.0, std::ceil(6.0 * line.size() / wrap)) : 1;
        return 10 * lines;
    }
};
