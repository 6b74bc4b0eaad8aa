#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Every file the calculator writes goes through here: the bytes go to a
// temporary file beside the target, which replaces the target only after the
// writer reported success and every byte reached the disk. A crash, a full
// disk or a failed write leaves the previous file as it was. A new file gets
// the user's default permissions; an existing one keeps its own.
namespace AtomicSave {

enum class Outcome { Written, CannotCreate, WriteFailed };

// body writes the whole file into the device and says whether it succeeded.
Outcome write(const QString& path, const std::function<bool(QIODevice&)>& body);

}  // namespace AtomicSave
