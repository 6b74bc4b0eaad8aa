#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressBar;
class QWidget;

// Work that keeps its window from taking events for a while (a paste of tens
// of thousands of program lines): once it has gone on for longer than
// afterMs, a bar across the widget it concerns says what it does and how far
// it has come. The bar is painted at once at each step, without letting any
// event in (a key or a click in the middle of the work would find it half
// done), and goes with the work.
class WorkProgress {
  public:
    static constexpr int kAfterMs = 1000;

    explicit WorkProgress(QWidget* over, int afterMs = kAfterMs);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // A step of the work: what it does ("Checking the lines"), done of total.
    // All of it done, the bar goes.
    void step(const QString& what, qint64 done, qint64 total);

  private:
    QPointer<QWidget> over_;
    QPointer<QProgressBar> bar_;
    QElapsedTimer clock_;
    int afterMs_;
    qint64 shownAt_ = -1;
    QString what_;
};
