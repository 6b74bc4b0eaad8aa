/*
 * Answers text queries from shownText(), asked anew on each call.
 */
#include "controls/ReadOnlyTextInterface.h"

QString ReadOnlyTextInterface::text(int start, int end) const {
    // The end is exclusive: 2 to 5 gives three characters from index 2.
    return shownText().mid(start, end - start);
}

int ReadOnlyTextInterface::characterCount() const {
    return int(shownText().size());
}

QString ReadOnlyTextInterface::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

void ReadOnlyTextInterface::selection(int, int* start, int* end) const {
    *start = *end = 0;
}
