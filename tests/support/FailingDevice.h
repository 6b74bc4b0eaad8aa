#pragma once

#include <QIODevice>

// A write-only device that takes the first `capacity` bytes and then fails
// every write, as a full disk or a pulled drive would. With a target it
// passes the bytes it takes on.
class FailingDevice : public QIODevice {
  public:
    explicit FailingDevice(qint64 capacity, QIODevice* target = nullptr)
        : capacity_(capacity), target_(target) {
        open(QIODevice::WriteOnly);
    }

    qint64 written() const { return written_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 room = capacity_ - written_;
        if (room <= 0) return -1;
        const qint64 n = std::min(room, size);
        if (target_ && target_->write(data, n) != n) return -1;
        written_ += n;
        return n;
    }

  private:
    qint64 capacity_;
    QIODevice* target_;
    qint64 written_ = 0;
};
