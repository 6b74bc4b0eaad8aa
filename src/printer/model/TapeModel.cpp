#include "printer/model/TapeModel.h"

void TapeModel::setCurrentRow(int row) {
    current_ = (row >= 0 && row < rowCount()) ? row : -1;
}

void TapeModel::append(const QString& left, const QString& right) {
    const bool leftAligned = right.startsWith(QLatin1Char('"'));
    rows_.push_back(Row{left, right, leftAligned});
    current_ = rowCount() - 1;
    if (onAppended) onAppended(current_);
}

void TapeModel::clear() {
    setRows({});
}

void TapeModel::setRows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    current_ = rows_.empty() ? -1 : rowCount() - 1;
    if (onReset) onReset();
}
