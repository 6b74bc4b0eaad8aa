#pragma once

// The outcome of a file routine. A cancelled dialog is neither success nor
// failure: callers keep a record's unsaved state on Cancelled and Failed alike.
enum class FileResult { Done, Cancelled, Failed };
