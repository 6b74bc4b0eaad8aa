#include "shell/ThrowStack.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

constexpr int kFrames = 64;

// The stack of one throw: the thrown object names it.
struct Throw {
    void* object = nullptr;
    int count = 0;
    std::array<void*, kFrames> frames{};
};

// The last few throws of this thread: an exception may be thrown while
// another is on its way (in a destructor, or caught and replaced).
struct Recent {
    std::array<Throw, 4> throws;
    size_t next = 0;
};

thread_local Recent recent;

// "binary(_ZN3Foo3barEv+0x1c) [0x...]" with the name demangled.
QString readable(const char* frame) {
    QString text = QString::fromLocal8Bit(frame);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype plus = text.indexOf(QLatin1Char('+'), open);
    if (open < 0 || plus <= open + 1) return text;
    const QByteArray mangled = text.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !name) return text;
    return text.left(open + 1) + QString::fromLocal8Bit(name.get()) + text.mid(plus);
}

QStringList symbols(void* const* frames, int count) {
    QStringList stack;
    std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, count),
                                                       &std::free);
    for (int i = 0; i < count; ++i)
        stack.append(names ? readable(names.get()[i]) : QStringLiteral("?"));
    return stack;
}

// The frames after the one in function: a sanitizer may add frames of its
// own above the caller of backtrace(). All of them when none is in it.
int after(void* const* frames, int count, const void* function) {
    for (int i = 0; i < count; ++i) {
        Dl_info info;
        if (dladdr(frames[i], &info) != 0 && info.dli_saddr == function) return i + 1;
    }
    return 0;
}

// The thrown object of the exception being handled: an exception_ptr holds
// just the pointer to it, in the C++ run-times this builds with.
void* currentObject() {
    static_assert(sizeof(std::exception_ptr) == sizeof(void*));
    const std::exception_ptr current = std::current_exception();
    void* object = nullptr;
    std::memcpy(&object, &current, sizeof object);
    return object;
}

}  // namespace

// The throw hook: takes the place of the run-time's own __cxa_throw (the
// program's definition comes first), records the stack and throws on.
void __cxxabiv1::__cxa_throw(void* object, std::type_info* type, void (*destroy)(void*)) {
    using Real = void (*)(void*, std::type_info*, void (*)(void*));
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "__cxa_throw"));
    Throw& t = recent.throws[recent.next];
    recent.next = (recent.next + 1) % recent.throws.size();
    t.object = object;
    t.count = backtrace(t.frames.data(), kFrames);
    real(object, type, destroy);
    std::abort();
}

namespace ThrowStack {

QStringList ofCurrentException() {
    if (void* object = currentObject()) {
        const void* hook = reinterpret_cast<const void*>(&__cxxabiv1::__cxa_throw);
        for (const Throw& t : recent.throws) {
            if (t.object != object) continue;
            const int first = after(t.frames.data(), t.count, hook);
            return symbols(t.frames.data() + first, t.count - first);
        }
    }
    return here();
}

QStringList here() {
    std::array<void*, kFrames> frames{};
    const int count = backtrace(frames.data(), kFrames);
    const int first = after(frames.data(), count, reinterpret_cast<const void*>(&here));
    return symbols(frames.data() + first, count - first);
}

}  // namespace ThrowStack
