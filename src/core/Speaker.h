#pragma once

#include <QString>

// Speech synthesis of short texts: interrupt cuts off what is being said,
// otherwise the text is queued behind it.
class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void say(const QString& text, bool interrupt) = 0;
};
